#include "platform/Locale.h"

#include <gtest/gtest.h>

namespace {

TEST(Locale, UserSettingsChangeWhileUsSettingsStayFixed) {
  const TFormatSettings saved = UserFormatSettings();
  const TFormatSettings& before = UserFormatSettings();
  EXPECT_EQ(before.DecimalSeparator, '.');
  EXPECT_EQ(before.ThousandSeparator, ',');

  TFormatSettings german = saved;
  german.DecimalSeparator = ',';
  german.ThousandSeparator = '.';
  german.LongMonthNames[0] = "Januar";
  SetUserFormatSettings(german);
  EXPECT_EQ(UserFormatSettings().DecimalSeparator, ',');
  EXPECT_EQ(UserFormatSettings().LongMonthNames[0], "Januar");
  // A reference taken earlier still reads the settings of its moment.
  EXPECT_EQ(before.DecimalSeparator, '.');

  EXPECT_EQ(UsFormatSettings().DecimalSeparator, '.');
  EXPECT_EQ(UsFormatSettings().ThousandSeparator, ',');
  EXPECT_EQ(UsFormatSettings().LongMonthNames[11], "December");
  SetUserFormatSettings(saved);
  EXPECT_EQ(UserFormatSettings().DecimalSeparator, '.');
}

}  // namespace
