#include "case/container/CrossCompound.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/EnvironmentOptions.h"

namespace {

TEST(CrossCompoundTest, PairsAreKeptByDescription) {
  struct Row {
    const char* id1;
    const char* id2;
    const char* description;
    int index;  // -1: refused
  } rows[] = {
      {"2", "1", "1 & 2", 0},  {"1", "2", "1 & 2", -1}, {"10", " 3", "1 & 3", 1},
      {" ", "4", "", -1},      {"B", "A", "A & B", 2},
  };
  TCrossCompoundIDList list;
  for (const Row& r : rows) {
    std::string description;
    EXPECT_EQ(list.AddIDPair(r.id1, r.id2, description), r.index) << r.id1 << "/" << r.id2;
    EXPECT_EQ(description, r.description);
  }
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Item(0)->ID1, '1');
  EXPECT_EQ(list.Item(3), nullptr);
  // Only the first identifier of a pair names a candidate.
  std::unique_ptr<TCrossCompoundIDList> possible;
  EXPECT_TRUE(list.IsACandidate(" 1", possible));
  ASSERT_NE(possible, nullptr);
  EXPECT_EQ(possible->Count(), 2);
  EXPECT_FALSE(list.IsACandidate("2", possible));
  EXPECT_EQ(possible, nullptr);
  EXPECT_TRUE(list.DeleteIDPair("1 & 3"));
  EXPECT_FALSE(list.DeleteIDPair("1 & 3"));
  EXPECT_EQ(list.FindByDescription("A & B"), list.Item(1));
}

TEST(CrossCompoundTest, BranchLengthsConvertOnlyForKilometresAndSomeLength) {
  RegisterObjectsCore();
  RegisterCase();
  TPowerSystem ps{"lengths"};
  TCaseBuilder(ps).Bus(1).Bus(2).Line(1, 2, "1", 0, 0.1, 0).Line(1, 2, "2", 0, 0.1, 0);
  std::string msg;
  const auto before = TTavEnvironmentOptions::getMeasurementSystem();
  ASSERT_TRUE(TTavEnvironmentOptions::setMeasurementSystem(1, msg));
  EXPECT_FALSE(SetLineLengthsAccordingToMeasurementSystem(ps));  // every length is 0
  ps.FindLineFast(1, 2, "1")->length = 16.09344f;
  EXPECT_TRUE(SetLineLengthsAccordingToMeasurementSystem(ps));  // answered Yes without a user
  EXPECT_NEAR(ps.FindLineFast(1, 2, "1")->length, 10.0f, 1e-4);
  ASSERT_TRUE(TTavEnvironmentOptions::setMeasurementSystem(0, msg));
  EXPECT_FALSE(SetLineLengthsAccordingToMeasurementSystem(ps));
  EXPECT_NEAR(ps.FindLineFast(1, 2, "1")->length, 10.0f, 1e-4);
  TTavEnvironmentOptions::setMeasurementSystem(before, msg);
}

}  // namespace
