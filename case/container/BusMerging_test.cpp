// Tapping branches, free circuits, the merge check and packing buses.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/DCLine.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "platform/UiServices.h"

namespace {

class BusMergingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    b.Bus(101).Bus(205).Bus(300);
    b.Line(101, 205, "1", 0.01, 0.1, 0.2);
    line = b.LastLine();
    line->length = 40;
  }
  TPowerSystem ps{"merging"};
  TCaseBuilder b{ps};
  TTRLine* line = nullptr;
};

TEST_F(BusMergingTest, TappingSplitsImpedanceLengthAndCharging) {
  TTRLine *l1 = nullptr, *l2 = nullptr;
  ASSERT_TRUE(ps.AutoTapTransmissionLine(line, 25, true, ps.PSFindBus(300), l1, l2, true, 0, false));
  ASSERT_NE(l1, nullptr);
  ASSERT_NE(l2, nullptr);
  EXPECT_FLOAT_EQ(l1->r(), 0.0025f);
  EXPECT_FLOAT_EQ(l1->x(), 0.025f);
  EXPECT_FLOAT_EQ(l1->length, 10);
  EXPECT_FLOAT_EQ(l2->r(), 0.0075f);
  EXPECT_FLOAT_EQ(l2->length, 30);
  EXPECT_FLOAT_EQ(l2->taprat(), 1);
  EXPECT_FLOAT_EQ(l1->PRIVATE_c, 0);
  ASSERT_NE(l1->GetLineShunt("", true), nullptr);
  EXPECT_FLOAT_EQ(l1->GetLineShunt("", true)->getB(), 0.1f);
  ASSERT_NE(l2->GetLineShunt("", false), nullptr);
  EXPECT_EQ(ps.FindLineFast(101, 205, "1"), nullptr);  // the original went
  ASSERT_NE(l1->TheMSLine, nullptr);
  EXPECT_EQ(l1->TheMSLine->name, "t101-205");
  EXPECT_EQ(l1->TheMSLine, l2->TheMSLine);
}

TEST_F(BusMergingTest, TappingOutsideTheLineOrATransformerChangesNothing) {
  TTRLine *l1 = nullptr, *l2 = nullptr;
  for (float perc : {0.0f, 100.0f, -5.0f})
    EXPECT_FALSE(ps.AutoTapTransmissionLine(line, perc, false, ps.PSFindBus(300), l1, l2, true, 0, false));
  b.Transformer(205, 300, "1", 0.01, 0.1, 1.05);
  EXPECT_FALSE(ps.AutoTapTransmissionLine(b.LastLine(), 50, false, ps.PSFindBus(101), l1, l2, true, 0, false));
  EXPECT_EQ(l1, nullptr);
  EXPECT_EQ(ps.NumberOfLines(), 2);
}

TEST_F(BusMergingTest, NextCircuitSkipsTakenOnes) {
  b.Line(101, 205, "2", 0.01, 0.1, 0);
  EXPECT_EQ(ps.NextCircuitID(101, 205), 3);
  ps.DeleteLine(ps.FindLineFast(101, 205, "2"));
  b.Line(205, 101, "3", 0.01, 0.1, 0);
  EXPECT_EQ(ps.NextCircuitID(101, 205), 2);
  EXPECT_TRUE(ps.CanMergeBuses({ps.PSFindBus(101), ps.PSFindBus(205)}));
}

TEST_F(BusMergingTest, PackingKeepsTheChosenBusesWithFreshPositions) {
  b.Bus(400);
  ps.PackBuses({4, 2});
  ASSERT_EQ(ps.lvbus(), 2);
  EXPECT_EQ(ps.Bus(1)->fnum, 205);
  EXPECT_EQ(ps.Bus(2)->fnum, 400);
  EXPECT_EQ(ps.Bus(2)->fybspos, 2);
  EXPECT_EQ(ps.PSFindBus(400), ps.Bus(2));
}

TEST_F(BusMergingTest, ADCTerminalIsNotMerged) {
  ClearAutomationMessages();
  ASSERT_GT(ps.AddDCLine(new TDCLine(ps.PSFindBus(205), ps.PSFindBus(300), '1'), false), 0);
  EXPECT_TRUE(ps.CanMergeBuses({ps.PSFindBus(101)}));
  EXPECT_FALSE(ps.CanMergeBuses({ps.PSFindBus(101), ps.PSFindBus(300)}));
  EXPECT_EQ(GetAutomationMessages().size(), 1u);
}

}  // namespace
