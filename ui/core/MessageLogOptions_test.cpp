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
  } reads[] = {{1006, "YES"}, {1007, "0"}, {1008, "0"}, {1009, "0"}, {1010, "NO "}, {1011, ""}, {1678, "YES"}};
  for (const TCase& c : reads) EXPECT_EQ(Read(c.field), c.text) << c.field;
  EXPECT_FALSE(options.PutData(1007, "50", "", 0));
  EXPECT_FALSE(options.PutData(1006, "NO", "", 0));
  EXPECT_TRUE(options.PutData(1011, "run.log", "", 0));  // succeeds and changes nothing
  EXPECT_EQ(Read(1011), "");
}

TEST_F(MessageLogOptionsTest, FieldsReadAndWriteTheAttachedList) {
  TCircularListBoxGeneric list(true);
  options.thelist = &list;
  EXPECT_EQ(Read(1006), "NO ");
  EXPECT_EQ(Read(1008), "10");
  EXPECT_EQ(Read(1009), "10");
  EXPECT_EQ(Read(1678), "NO ");
  struct TCase {
    TSGFieldType field;
    std::string written, read;
  } writes[] = {
      {1007, "250", "250"}, {1007, "many", "250"},  // no integer: the value stays
      {1008, " 5", "5"},    {1009, "30", "30"},     {1006, "yes", "YES"}, {1006, "0", "NO "},
      {1678, "True", "YES"}, {1011, " my.log", " my.log"}, {1011, "   ", " my.log"},  // blanks keep the file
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
  EXPECT_TRUE(options.ToggleAllow(1010, 0));
  EXPECT_FALSE(options.ToggleAllow(1007, 0));
  options.ToggleToNext(1010, 0);
  EXPECT_TRUE(list.getEnableTimedSaving());
  options.ToggleToNext(1010, 0);
  EXPECT_FALSE(list.getEnableTimedSaving());
  EXPECT_EQ(options.EnterAuthorityLevel(1011, 0), 1000);
  options.thelist = nullptr;
}

TEST_F(MessageLogOptionsTest, OnlyTheLogFieldsAreAvailable) {
  std::int32_t maxLoc = -1;
  struct TCase {
    TSGFieldType field;
    const char* caption;
  } captions[] = {{1006, "Disable Logging"},         {1007, "Max Entries"},      {1008, "Autowrite Every X Lines"},
                  {1009, "Autowrite Every X Seconds"}, {1010, "Autowrite Enable"}, {1011, "Autowrite Filename"},
                  {1678, "Log: Use Time Stamps"}};
  for (const TCase& c : captions) {
    maxLoc = -1;
    EXPECT_EQ(TMessLogOptions::ClassObject.SGGetFieldAvail(c.field, 0, maxLoc, nullptr), c.caption);
    EXPECT_EQ(maxLoc, 0);
  }
  EXPECT_EQ(TMessLogOptions::ClassObject.SGGetFieldAvail(1009, 1, maxLoc, nullptr), "");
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
