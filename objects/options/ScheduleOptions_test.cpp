#include "objects/options/ScheduleOptions.h"

#include <gtest/gtest.h>

#include "objects/options/ApplicationClasses.h"
#include "objects/options/OptionSets.h"
#include "objects/options/OptionsTestSupport.h"

namespace {
TEST(ScheduleOptions, UnitCommitment) {
  RegisterOptionClasses();
  TUCOptions uc;
  uc.resetCaseSpecificOptions();
  CheckOptionWrites(uc, {
      {ksfield::TimeStep, 0, "0", false, "60"},
      {ksfield::TimeStep, 0, "abc", true, "60"},
      {ksfield::UCLambdaTolerance, 0, "0", false, "0.1000"},
      {ksfield::UCStoreTPGenMW, 0, "no", true, "NO"},
  });
  EXPECT_EQ(Refusal(&TUCOptions::setUCTimeStep, 0), "Timestep must be great than zero");
  EXPECT_EQ(Refusal(&TUCOptions::setUCLambdaTolerance, 0.0), "Lambda tolerance must be great than zero");
  EXPECT_EQ(Refusal(&TUCOptions::setUCMaxItr, 0), "Maximum iterations must be great than zero");
  EXPECT_EQ(Refusal(&TUCOptions::setUCDualityGapTol, 0.0), "Duality gap tolerance must be great than zero");
  TLimMonOptions lms;
  EXPECT_TRUE(lms.PutData(ksfield::LMS_IgnoreRadial, "yes", "", 0));
  EXPECT_TRUE(TLimMonOptions::getNoRadial());
  ResetOptionSetsForNewCase();
  EXPECT_TRUE(TLimMonOptions::getNoRadial());  // never reset
}

TEST(ScheduleOptions, ScheduledActionsUnitsAndTimes) {
  RegisterOptionClasses();
  TScheduledActionsOptions sa;
  sa.resetCaseSpecificOptions();
  CheckOptionWrites(sa, {
      {ksfield::SAResolution, 0, "", false, "1.0000"},
      {ksfield::SAResolutionUnits, 0, "Hours", true, "Hours"},
      {ksfield::SAResolution, 0, "", false, "1.0000"},
      {ksfield::SAResolutionUnits, 0, "weeks", true, "Days"},
      {ksfield::SAAnimationUnits, 0, "minutes", true, "Minutes"},
      {ksfield::SAAnimation, 0, "2", true, "2.0000"},
      {ksfield::SAStartTime, 0, "03/04/2024 05:06", true, "03/04/2024 05:06"},
  });
  EXPECT_EQ(TScheduledActionsDefaults::Live.Animation, 120000);
  EXPECT_DOUBLE_EQ(TScheduledActionsDefaults::Live.Resolution, 1.0);  // "1" shown again in days
  ASSERT_TRUE(sa.PutData(ksfield::SAResolutionUnits, "hours", "", 0));
  EXPECT_DOUBLE_EQ(TScheduledActionsDefaults::Live.Resolution, 1.0 / 24);
  EXPECT_FALSE(sa.PutData(ksfield::SAStartTime, "not a time", "", 0));
  EXPECT_EQ(TrimmedField(sa, ksfield::SAStartTime, 0, 0), "03/04/2024 05:06");  // refused, kept
  sa.ToggleToNext(ksfield::SAResolutionUnits, 0);  // hours step to days, days to minutes
  EXPECT_EQ(TrimmedField(sa, ksfield::SAResolutionUnits, 0, 0), "Days");
  sa.ToggleToNext(ksfield::SAResolutionUnits, 0);
  EXPECT_EQ(TrimmedField(sa, ksfield::SAResolutionUnits, 0, 0), "Minutes");
  EXPECT_EQ(TSAApplication().objectName(), "ScheduledActions_Options");
  EXPECT_NE(TSAApplication().FindOptionByName("ResolutionUnit"), nullptr);
}
}  // namespace
