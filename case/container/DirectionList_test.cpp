// The case's transfer directions: one per pair of terminals, lookups, numbers and order,
// and no end left at a deleted terminal.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/Direction.h"
#include "case/container/PowerSystem.h"
#include "case/groups/Area.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/globtype.h"
#include "objects/core/ObjectsCore.h"

namespace {

class DirectionListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override { b.Area(1, "A").Area(2, "B").Area(3, "C"); }
  TArea* A(std::int32_t n) const { return ps.FindArea(n); }
  TPowerSystem ps{"directions"};
  TCaseBuilder b{ps};
};

TEST_F(DirectionListTest, OneDirectionPerPairOfTerminalsAtTheEnd) {
  auto* ab = ps.DirectionAdd(new TDirection("A to B", 3, A(1), A(2)));
  auto* ac = ps.DirectionAdd(new TDirection("A to C", 1, A(1), A(3)));
  EXPECT_EQ(ps.DirectionFindByTerminals(A(2), A(1)), ab);
  auto* ba = ps.DirectionAdd(new TDirection("B to A", 2, A(2), A(1)));  // replaces A to B
  ASSERT_EQ(ps.Directions.size(), 2u);
  EXPECT_EQ(ps.Directions[0].get(), ac);
  EXPECT_EQ(ps.Directions[1].get(), ba);
  std::int32_t pos = -1;
  EXPECT_EQ(ps.DirectionFind(" b TO a ", pos), ba);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(ps.DirectionFind("A to B", pos), nullptr);
  EXPECT_EQ(pos, 2);  // the count
  EXPECT_EQ(ps.DirectionMaxNumber(), 2);
  ba->Include = false;
  EXPECT_EQ(ps.DirectionNumIncluded(), 1);
  EXPECT_EQ(TPowerSystem::CompareDirectionsByNumberAndName(*ac, *ba), -1);
  ps.DirectionDeleteAll();
  EXPECT_TRUE(ps.Directions.empty());
  EXPECT_EQ(ps.DirectionMaxNumber(), 0);
  ps.DirectionAdd(new TDirection("neg", -5, A(1), A(2)));
  EXPECT_EQ(ps.DirectionMaxNumber(), 0);  // never below 0
}

TEST_F(DirectionListTest, EqualNumbersAreOrderedByNameWithCase) {
  const TDirection upper("B", 1, nullptr, nullptr), lower("a", 1, nullptr, nullptr);
  EXPECT_EQ(TPowerSystem::CompareDirectionsByNumberAndName(upper, lower), -1);  // 'B' < 'a'
  EXPECT_EQ(TPowerSystem::CompareDirectionsByNumberAndName(lower, lower), 0);
}

TEST_F(DirectionListTest, ADeletedTerminalLeavesNoEnd) {
  SetAppMode(amBuild);
  auto* ab = ps.DirectionAdd(new TDirection("A to B", 1, A(1), A(2)));
  auto* cb = ps.DirectionAdd(new TDirection("C to B", 2, A(3), A(2)));
  EXPECT_TRUE(ps.DeleteObject(*A(2)));
  EXPECT_EQ(ab->Sink, nullptr);
  EXPECT_EQ(cb->Sink, nullptr);
  EXPECT_NE(ab->Source, nullptr);
  EXPECT_TRUE(ps.DeleteObject(*ab));
  EXPECT_EQ(ps.Directions.size(), 1u);
}

}  // namespace
