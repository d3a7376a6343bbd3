// Contingency accounting on the case: overlapping merit-order drops, devices lost, islanding
// records and special ratings.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class CTGAccountingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    b.Bus(1).Bus(2).Gen(1, "1", 50, 100).Gen(2, "1", 30, 100).Load(2, "1", 20, 5).Line(1, 2, "1", 0, 0.1, 0);
  }
  TPowerSystem ps{"accounting"};
  TCaseBuilder b{ps};
};

TEST_F(CTGAccountingTest, OverlapsAndLostDevices) {
  TGen* g1 = ps.FindGen(1, "1");
  ps.StoreCTGMeritOrderGenDrop(g1, 10);
  ps.StoreCTGMeritOrderGenDrop(g1, 99);  // a second action takes the same generator
  ps.CTGShuntObjectOnlineDictionary = std::make_unique<std::map<const TPSShuntObject*, float>>();
  (*ps.CTGShuntObjectOnlineDictionary)[ps.FindGen(2, "1")] = 30;
  (*ps.CTGShuntObjectOnlineDictionary)[ps.FindLoadByBusNum(2, "1")] = 20;
  (*ps.CTGShuntObjectOnlineDictionary)[g1] = 50;  // still energized: counts nowhere
  ps.FindGen(2, "1")->Setgstatus(0);
  ps.FindLoadByBusNum(2, "1")->SetStatus(0);
  float drop = 0, overlap = 0, loadUsed = 0, reduced = 0;
  EXPECT_FLOAT_EQ(ps.SumAllGenCTGMWUsed(drop, overlap, loadUsed, reduced), 30);
  EXPECT_FLOAT_EQ(drop, 10);
  EXPECT_FLOAT_EQ(overlap, 10);
  EXPECT_FLOAT_EQ(loadUsed, 20);
  EXPECT_EQ(ps.CTGShuntObjectOnlineDictionary, nullptr);

  ps.StoreCTGMeritOrderGenDrop(g1, 10);
  ps.InitializeCTGMeritOrderGenDrop();
  bool found = true;
  EXPECT_EQ(ps.GetCTGGenDropDueToMeritOrder(g1, found), 0.0);
  EXPECT_FALSE(found);
  ps.StoreCTGMeritOrderGenDrop(g1, 7);
  EXPECT_DOUBLE_EQ(ps.GetCTGGenDropDueToMeritOrder(g1, found), 7.0);
}

TEST_F(CTGAccountingTest, IslandingRecordsAndRatings) {
  const TBus* bus = ps.PSFindBus(2);
  ps.StoreCTGBusIslanding(bus, 5, 6);
  ps.StoreCTGBusIslanding(bus, 50, 60);  // the first record stays
  float gen = 100, load = 100;
  ps.RemoveCTGBusIslanding(ps.PSFindBus(1), gen, load);
  EXPECT_FLOAT_EQ(gen, 100);
  ps.RemoveCTGBusIslanding(bus, gen, load);
  EXPECT_FLOAT_EQ(gen, 95);
  EXPECT_FLOAT_EQ(load, 94);

  TTRLine* line = ps.FindLineFast(1, 2, "1");
  ps.StoreCTGLineRating(line, 120);
  EXPECT_FALSE(line->CTGHasSpecialLineRating);
  ps.CTGAllowSetLineRatingDict = true;
  ps.StoreCTGLineRating(line, 120);
  EXPECT_TRUE(line->CTGHasSpecialLineRating);
  EXPECT_FLOAT_EQ(ps.GetCTGLineRating(line), 120);
  ps.CleanUpCTGLineRating();
  EXPECT_FALSE(line->CTGHasSpecialLineRating);
  EXPECT_FLOAT_EQ(ps.GetCTGLineRating(line), 0);
}

}  // namespace
