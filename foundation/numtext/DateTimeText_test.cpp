#include "foundation/numtext/DateTimeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Locale.h"

TEST(DateTimeText, FormatPatterns) {
  const TFormatSettings& us = UsFormatSettings();
  struct Case { const char* pattern; double dt; const char* text; };
  const Case cases[] = {
      {"yyyy-mm-dd hh:nn", 36526.5, "2000-01-01 12:00"},
      {"d/m/yy", 36526.5, "1/1/00"},
      {"dddd, mmmm d", 36526, "Saturday, January 1"},
      {"h:nn am/pm", 36526.75, "6:00 pm"},
      {"hh:mm:ss.zzz", 36526.5 + 1.5 / 86400, "12:00:01.500"},
      {"'day' d", 36527, "day 2"},
      {"c", 36526, "1/1/2000"},
      {"c", 36526.25, "1/1/2000 6:00:00 AM"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, c.dt, us), c.text) << c.pattern;
}

TEST(DateTimeText, ValuesOutsideTheCalendarGiveTheEmptyText) {
  const TFormatSettings& us = UsFormatSettings();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double dt : {inf, -inf, std::nan(""), 2958466.0, -693594.0, 1e300, -1e18})
    for (const char* pattern : {"ddd", "dddd d", "c", "yyyy-mm-dd hh:nn:ss.zzz", ""})
      EXPECT_EQ(FormatDateTime(pattern, dt, us), "") << dt << " " << pattern;
  // The first and last days of the calendar still have their parts.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd ddd", -693593.5, us), "0001-01-01 Mon");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd ddd hh:nn", 2958465.75, us), "9999-12-31 Fri 18:00");
}

TEST(DateTimeText, DayNamesBeforeDayZeroMatchTheirDate) {
  const TFormatSettings& us = UsFormatSettings();
  // The date is the integer part toward zero: -1.5 is 29 December 1899 (a Friday), 12:00.
  EXPECT_EQ(FormatDateTime("dddd d hh:nn", -1.5, us), "Friday 29 12:00");
  EXPECT_EQ(FormatDateTime("dddd d", -1, us), "Friday 29");
  EXPECT_EQ(FormatDateTime("ddd d", -0.25, us), "Sat 30");
}

TEST(DateTimeText, ParseDatesAndTimes) {
  const TFormatSettings& us = UsFormatSettings();
  TFormatSettings dmy = us;
  dmy.ShortDateFormat = "dd/MM/yyyy";
  struct Case { const TFormatSettings* fs; const char* text; bool ok; double value; };
  const Case cases[] = {
      {&us, "1/1/2000", true, 36526},          {&us, "1/1/2000 12:00", true, 36526.5},
      {&dmy, "31/12/1999", true, 36525},       {&us, "31/12/1999", false, 0},
      {&us, "12:00", true, 0.5},               {&us, "6:00 PM", true, 0.75},
      {&us, "12:30 am", true, 0.5 / 24},       {&us, "not a date", false, 0},
      {&us, "", false, 0},                     {&us, "2/30/2000", false, 0},
      {&us, "25:00", false, 0},                {&us, "12", false, 0},
      {&us, "1/1/2000 6:00:00 AM", true, 36526.25},
  };
  for (const Case& c : cases) {
    TDateTime dt = -99;
    EXPECT_EQ(TryStrToDateTime(c.text, dt, *c.fs), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(dt, c.value, 1e-9) << c.text;
    }
  }
  TDateTime dt;
  EXPECT_TRUE(TryStrToDateTime(FormatDateTime("c", 36526.25, us), dt, us));
  EXPECT_NEAR(dt, 36526.25, 1e-9);
}
