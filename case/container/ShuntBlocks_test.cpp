// Shunt blocks for a merged save and back, the permanent conversion, and shunts that closing
// breakers put on their superbus for a save.
#include <gtest/gtest.h>

#include <memory>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"

namespace {

class ShuntBlocksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    saved_ = TTavSolutionDefaults::Live;
    b.Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  }
  void TearDown() override { TTavSolutionDefaults::Live = saved_; }

  TSwitchedSHunt* Shunt(std::int32_t bus, const std::string& id, float mvar, std::uint8_t status = 1) {
    b.Shunt(bus, id, mvar);
    TSwitchedSHunt* s = ps.PSFindBus(bus)->SShuntFind(id);
    s->fstatus = status;
    return s;
  }
  static void Blocks(TSwitchedSHunt* s, std::initializer_list<std::pair<float, int>> blocks) {
    s->fnblocks = 0;
    for (auto [value, steps] : blocks) {
      ++s->fnblocks;
      s->blocks[s->fnblocks] = value;
      s->steps[s->fnblocks] = static_cast<std::int16_t>(steps);
    }
  }
  std::vector<TSwitchedSHunt*> At(std::int32_t bus) {
    std::vector<TSwitchedSHunt*> list;
    TBus* b1 = ps.PSFindBus(bus);
    for (int i = 0; b1->ShuntList && i < b1->ShuntList->Count(); ++i) list.push_back(b1->ShuntList->Item(i));
    return list;
  }

  TPowerSystem ps{"shunts"};
  TCaseBuilder b{ps};
  TTavSolutionDefaults saved_{};
};

TEST_F(ShuntBlocksTest, TwoEqualShuntsBecomeOneBlockAndComeBack) {
  TSwitchedSHunt* a = Shunt(1, "1", 10);
  TSwitchedSHunt* c = Shunt(1, "2", 10);
  std::int32_t count = 0;
  bool any = false;
  ps.ConvertShuntsToBlocksWithoutCopyingPowerSystem(count, any);
  EXPECT_TRUE(any);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(At(1).size(), 1u);
  const TSwitchedSHunt* merged = At(1)[0];
  EXPECT_EQ(merged->fnblocks, 1);
  EXPECT_FLOAT_EQ(merged->blocks[1], 10);
  EXPECT_EQ(merged->steps[1], 2);
  EXPECT_FLOAT_EQ(merged->PRIVATE_NomValue, 20);
  EXPECT_EQ(merged->OrigID, "1");
  ps.RestoreOriginalShuntsAfterConverting();
  EXPECT_EQ(At(1), (std::vector<TSwitchedSHunt*>{a, c}));
  EXPECT_FLOAT_EQ(a->PRIVATE_NomValue, 10);
  EXPECT_EQ(a->fnblocks, 0);
  ps.RestoreOriginalShuntsAfterConverting();  // nothing left to restore
  EXPECT_EQ(At(1).size(), 2u);
}

TEST_F(ShuntBlocksTest, MergingRules) {
  // A referenced shunt stays beside the merged one; a closed and an open shunt of one value
  // get blocks of their own, closed first; the nominal value is the closed one's.
  TSwitchedSHunt* referenced = Shunt(1, "1", 5);
  TSwitchedSHunt* closed = Shunt(1, "2", 10);
  Shunt(1, "3", 10, 0);
  // Bus 2: ten blocks already on the first shunt; a shunt with a new value stays separate.
  TSwitchedSHunt* full = Shunt(2, "1", 10);
  referenced->SVCControllingShunt = full;  // a link to another device keeps a shunt apart
  Blocks(full, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}});
  TSwitchedSHunt* extra = Shunt(2, "2", 11);
  std::int32_t count = 0;
  bool any = false;
  ps.ConvertShuntsToBlocksWithoutCopyingPowerSystem(count, any);
  // Bus 1: the merged shunt (two blocks) and the referenced one. Bus 2: the merged shunt and the extra.
  ASSERT_EQ(At(1).size(), 2u);
  EXPECT_EQ(At(1)[1], referenced);
  const TSwitchedSHunt* merged = At(1)[0];
  EXPECT_EQ(merged->fnblocks, 2);
  EXPECT_EQ(merged->steps[1], 1);
  EXPECT_EQ(merged->steps[2], 1);
  EXPECT_FLOAT_EQ(merged->PRIVATE_NomValue, 10);
  ASSERT_EQ(At(2).size(), 2u);
  EXPECT_EQ(At(2)[1], extra);
  EXPECT_EQ(At(2)[0]->fnblocks, 10);
  EXPECT_EQ(count, 3);
  ps.RestoreOriginalShuntsAfterConverting();
  EXPECT_EQ(At(1).size(), 3u);
  EXPECT_EQ(At(1)[0], referenced);
  EXPECT_EQ(At(1)[1], closed);
  referenced->SVCControllingShunt = nullptr;
  EXPECT_EQ(At(2), (std::vector<TSwitchedSHunt*>{full, extra}));
}

// A case saved merged keeps its data: consolidate, convert, restore, expand.
TEST_F(ShuntBlocksTest, MergedSaveRoundTrip) {
  TTavSolutionOptions::setAllowMultIslands(true);
  b.Bus(3).Line(2, 3, "2", 0, 0.0001, 0);
  ps.FindLineFast(2, 3, "2")->SetSpecifiedBranchDeviceType(btBreaker);
  TSwitchedSHunt* s2 = Shunt(2, "1", 20);
  TSwitchedSHunt* s3 = Shunt(3, "1", 20);
  ps.ConsolidateSystem(false);
  ASSERT_EQ(ps.lvbus(), 2);
  TBus* pnode = s2->TheBus;
  EXPECT_EQ(s3->TheBus, pnode);
  std::int32_t count = 0;
  bool any = false;
  ps.ConvertShuntsToBlocksWithoutCopyingPowerSystem(count, any);
  ASSERT_TRUE(any);
  EXPECT_EQ(At(pnode->fnum).size(), 1u);
  ps.RestoreOriginalShuntsAfterConverting();
  ps.DeconsolidateSystem(false, false);
  EXPECT_EQ(At(2), std::vector<TSwitchedSHunt*>{s2});
  EXPECT_EQ(At(3), std::vector<TSwitchedSHunt*>{s3});
  EXPECT_EQ(s3->fID, "1");
  EXPECT_FLOAT_EQ(s3->PRIVATE_NomValue, 20);
}

TEST_F(ShuntBlocksTest, PermanentConversion) {
  Shunt(1, "A", 10);
  Shunt(1, "B", 10);
  Shunt(1, "C", -5, 0);
  std::int32_t count = 0;
  std::string errmsg;
  ps.ConvertShuntsToBlocks(count, errmsg);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(errmsg.empty());
  ASSERT_EQ(At(1).size(), 1u);
  const TSwitchedSHunt* s = At(1)[0];
  EXPECT_EQ(s->fID, "1");
  EXPECT_FLOAT_EQ(s->PRIVATE_NomValue, 20);  // the open shunt adds no value
  ASSERT_EQ(s->fnblocks, 2);
  EXPECT_FLOAT_EQ(s->blocks[1], 10);
  EXPECT_EQ(s->steps[1], 2);
  EXPECT_FLOAT_EQ(s->blocks[2], -5);
}

TEST_F(ShuntBlocksTest, DeadShuntJoinsItsSuperbusForTheSave) {
  // Bus 3 with a shunt hangs dead on bus 2 behind an open breaker.
  b.Bus(3).Line(2, 3, "2", 0, 0.0001, 0);
  TTRLine* breaker = ps.FindLineFast(2, 3, "2");
  breaker->SetSpecifiedBranchDeviceType(btBreaker);
  breaker->SetStatus(0);
  ps.PSFindBus(3)->fstatus = 0;
  TSwitchedSHunt* s = Shunt(3, "1", 10);
  ps.MoveShuntsToSuperbusIfTheyAreEnergizedByBreakerClosing();
  EXPECT_EQ(breaker->getStatus(), 1);
  EXPECT_EQ(s->fstatus, 0);
  ps.RestoreChangesForSavingMergedCase();
  EXPECT_EQ(breaker->getStatus(), 0);
  EXPECT_EQ(s->fstatus, 1);
  EXPECT_EQ(ps.TempConsolidationChangeList, nullptr);
  // Nothing dead: an empty record is made and freed.
  ps.PSFindBus(3)->fstatus = 1;
  ps.MoveShuntsToSuperbusIfTheyAreEnergizedByBreakerClosing();
  ASSERT_NE(ps.TempConsolidationChangeList, nullptr);
  EXPECT_TRUE(ps.TempConsolidationChangeList->empty());
  ps.RestoreChangesForSavingMergedCase();
  EXPECT_EQ(ps.TempConsolidationChangeList, nullptr);
}

}  // namespace
