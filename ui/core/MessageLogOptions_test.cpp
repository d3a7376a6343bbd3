#include "ui/core/MessageLogOptions.h"

#include <gtest/gtest.h>

#include "objects/core/ObjectsCore.h"
#include "ui/core/UiCore.h"
#include "ui/core/MessageLogList.h"

namespace {

struct MessageLogOptionsTest : ::testing::Test {
  static void SetUpTestSuite() { RegisterObjectsCore(); }
  TMessLogOptions options;
  std::string Read(TSGFieldType field) const { return options.SGGetFieldObj(field, 0, 0, 0); }
};

TEST_F(MessageLogOptionsTest, WithoutAListReadsDefaultsAndRefusesWrites) {
  EXPECT_EQ(options.objectName(), "MessLog_Options");
  struct TCase {
    TSGFieldType field;
    std::string text;
  } reads[] = {{ksfield::LogDisableLogging, "YES"}, {ksfield::LogMaxEntries, "0"}, {ksfield::LogAutoWriteEveryXlines, "0"}, {ksfield::LogAutoWriteEveryXSeconds, "0"}, {ksfield::LogAutoEnableAuto, "NO "}, {ksfield::LogAutoFileName, ""}, {ksfield::LogUseTimeStamps, "YES"}};
  for (const TCase& c : reads) EXPECT_EQ(Read(c.field), c.text) << c.field;
  EXPECT_FALSE(options.PutData(ksfield::LogMaxEntries, "50", "", 0));
  EXPECT_FALSE(options.PutData(ksfield::LogDisableLogging, "NO", "", 0));
  EXPECT_TRUE(options.PutData(ksfield::LogAutoFileName, "run.log", "", 0));  // succeeds and changes nothing
  EXPECT_EQ(Read(ksfield::LogAutoFileName), "");
}

TEST_F(MessageLogOptionsTest, FieldsReadAndWriteTheAttachedList) {
  TCircularListBoxGeneric list(true);
  options.thelist = &list;
  EXPECT_EQ(Read(ksfield::LogDisableLogging), "NO ");
  EXPECT_EQ(Read(ksfield::LogAutoWriteEveryXlines), "10");
  EXPECT_EQ(Read(ksfield::LogAutoWriteEveryXSeconds), "10");
  EXPECT_EQ(Read(ksfield::LogUseTimeStamps), "NO ");
  struct TCase {
    TSGFieldType field;
    std::string written, read;
  } writes[] = {
      {ksfield::LogMaxEntries, "250", "250"}, {ksfield::LogMaxEntries, "many", "250"},  // no integer: the value stays
      {ksfield::LogAutoWriteEveryXlines, " 5", "5"},    {ksfield::LogAutoWriteEveryXSeconds, "30", "30"},     {ksfield::LogDisableLogging, "yes", "YES"}, {ksfield::LogDisableLogging, "0", "NO "},
      {ksfield::LogUseTimeStamps, "True", "YES"}, {ksfield::LogAutoFileName, " my.log", " my.log"}, {ksfield::LogAutoFileName, "   ", " my.log"},  // blanks keep the file
  };
  for (const TCase& c : writes) {
    EXPECT_TRUE(options.PutData(c.field, c.written, "", 0)) << c.field << " " << c.written;
    EXPECT_EQ(Read(c.field), c.read) << c.field << " " << c.written;
  }
  EXPECT_EQ(list.getMaximumEntries(), 250);
  EXPECT_EQ(list.TimerIntervalMs(), 30000);
  EXPECT_TRUE(list.ShowTimeStamp);
  EXPECT_EQ(list.getSaveFileName(), " my.log");

  // Boolean fields toggle between YES and NO; the others do not.
  EXPECT_TRUE(options.ToggleAllow(ksfield::LogAutoEnableAuto, 0));
  EXPECT_FALSE(options.ToggleAllow(ksfield::LogMaxEntries, 0));
  options.ToggleToNext(ksfield::LogAutoEnableAuto, 0);
  EXPECT_TRUE(list.getEnableTimedSaving());
  options.ToggleToNext(ksfield::LogAutoEnableAuto, 0);
  EXPECT_FALSE(list.getEnableTimedSaving());
  EXPECT_EQ(options.EnterAuthorityLevel(ksfield::LogAutoFileName, 0), 1000);
  options.thelist = nullptr;
}

TEST_F(MessageLogOptionsTest, OnlyTheLogFieldsAreAvailable) {
  std::int32_t maxLoc = -1;
  struct TCase {
    TSGFieldType field;
    const char* caption;
  } captions[] = {{ksfield::LogDisableLogging, "Disable Logging"},         {ksfield::LogMaxEntries, "Max Entries"},      {ksfield::LogAutoWriteEveryXlines, "Autowrite Every X Lines"},
                  {ksfield::LogAutoWriteEveryXSeconds, "Autowrite Every X Seconds"}, {ksfield::LogAutoEnableAuto, "Autowrite Enable"}, {ksfield::LogAutoFileName, "Autowrite Filename"},
                  {ksfield::LogUseTimeStamps, "Log: Use Time Stamps"}};
  for (const TCase& c : captions) {
    maxLoc = -1;
    EXPECT_EQ(TMessLogOptions::ClassObject.SGGetFieldAvail(c.field, 0, maxLoc, nullptr), c.caption);
    EXPECT_EQ(maxLoc, 0);
  }
  EXPECT_EQ(TMessLogOptions::ClassObject.SGGetFieldAvail(ksfield::LogAutoWriteEveryXSeconds, 1, maxLoc, nullptr), "");
  EXPECT_EQ(TMessLogOptions::ClassObject.SGGetFieldAvail(1, 0, maxLoc, nullptr), "");
  EXPECT_EQ(TMessLogOptions::ClassObject.SGGetFieldAvail(ksfield::Selected, 0, maxLoc, nullptr), "");
}

}  // namespace

TEST(MessageLogOptionClassTest, IsTheOptionSetOfTheMessageLogAnalysis) {
  RegisterUiCore();
  EXPECT_EQ(OptionsClassFor(ksaMessLog), &TMessLogOptions::ClassObject);
  auto options = CreateOptionsFor(ksaMessLog);
  EXPECT_TRUE(KsIsA<TMessLogOptions>(options.get()));
}
