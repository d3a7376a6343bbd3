// Branch and transformer behaviour that reads the terminal buses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/branches/Island.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct TTwoBuses : ::testing::Test {
  TBus b1{nullptr, "One", 1, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TBus b2{nullptr, "Two", 2, 1, 1, 1, 0.98, 0, 69, 0, 0};
  TTRLine* chain = nullptr;
  BranchLimitArray lims{};
  std::unique_ptr<TTRLine> Line(TBus* from, TBus* to, const std::string& ckt, double tap = 1.0) {
    return std::make_unique<TTRLine>(from, to, ckt, 0, 0, 0, 0.01, 0.1, 0, tap, 0, lims, 1, chain, false);
  }
};
}  // namespace

TEST_F(TTwoBuses, EndsNominalVoltagesAndTerminalQueries) {
  auto l = Line(&b1, &b2, " 1");
  EXPECT_EQ(l->OtherEnd(&b1), &b2);
  EXPECT_EQ(l->OtherEnd(&b2), &b1);
  TBus other{nullptr, "X", 3, 1, 1, 1, 1, 0, 13.8f, 0, 0};
  EXPECT_EQ(l->OtherEnd(&other), nullptr);
  EXPECT_EQ(l->HighNomVoltageBus(), &b1);
  TBus* high = nullptr;
  EXPECT_DOUBLE_EQ(l->NominalTurnsRatio(high), 2.0);
  EXPECT_EQ(high, &b1);
  EXPECT_FLOAT_EQ(l->MaxNomVoltage(), 138);
  EXPECT_FLOAT_EQ(l->MaxNomVoltage(100, 200), 69);  // the from bus's kV is excluded
  EXPECT_FLOAT_EQ(l->MinNomVoltage(), 69);
  EXPECT_EQ(l->MinBusNum(), 1);
  EXPECT_FLOAT_EQ(l->getMinPUTerminalVoltage(), 0.98f);
  EXPECT_TRUE(l->Energized());
  b2.fstatus = 0;
  EXPECT_FALSE(l->Energized());
  b2.fstatus = 1;
  EXPECT_NEAR(l->AmpPUBase(&b1, false), 100.0 / (std::sqrt(3.0) * 138) * 1000, 1e-9);
  TBus dead{nullptr, "D", 4, 1, 1, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(l->AmpPUBase(&dead, false), 0.0);
}

TEST_F(TTwoBuses, KeyTextsAndOrdering) {
  auto l = Line(&b1, &b2, " 1");
  const std::string f = b1.whoAmI(idNum, 0), t = b2.whoAmI(idNum, 0);
  EXPECT_EQ(l->whoAmI(idNum, 0), f + "  TO  " + t + " CKT 1");
  const std::string f6 = b1.whoAmI(idNum, 6), t6 = b2.whoAmI(idNum, 6);
  EXPECT_EQ(l->whoAmI(idNum, -6), t6 + " FROM " + f6 + " CKT 1");
  EXPECT_EQ(l->whoAmI(1, idNum, 0), f + "  FROM  " + t + " CKT 1");
  EXPECT_EQ(l->whoAmI(1, idNum, -1), t + " TO " + f + " CKT 1");

  // Opposite directions compare equal in bus numbers and are ordered by circuit.
  auto a = Line(&b2, &b1, "1");
  EXPECT_EQ(a->whoAmINumericCompare(*l), 1);  // "1" sorts after " 1"
  EXPECT_EQ(l->whoAmINumericCompare(*a), -1);
  auto same = Line(&b2, &b1, " 1");
  EXPECT_EQ(same->whoAmINumericCompare(*l), 0);

  // A line shunt names the branch, its own bus and its id.
  TLineShunts* sh = l->SetLineShunts(0, 0.1f, "7", false, 1, false);
  EXPECT_EQ(sh->whoAmI(idNum, 0), f + "  TO  " + t + " " + t + " CKT 1 ID 7");

  // Circuit " 1": K = 32 + 256 * 49.
  EXPECT_DOUBLE_EQ(l->GetUniqueCode(0), std::sqrt(1 + 2 * 250000.0 + (32 + 256.0 * 49) * 62500000000.0));
}

TEST_F(TTwoBuses, TransformerTakesTerminalKVAndJoinsItsRegulatedBus) {
  auto l = Line(&b1, &b2, " 1", 1.05);
  ASSERT_NE(l->pxf, nullptr);
  TXFormer& xf = *l->pxf;
  EXPECT_FLOAT_EQ(xf.NomKVFrom, 138);
  EXPECT_FLOAT_EQ(xf.PRIVATE_NomKVTo, 69);
  EXPECT_EQ(xf.HighSideBus(), &b1);
  EXPECT_EQ(xf.LowSideBus(), &b2);
  // Windings at the buses' kV: ratios on the two bases agree.
  EXPECT_NEAR(xf.ConvertTapFromTransformerToSystem(1.05, false), 1.05, 1e-6);
  xf.NomKVFrom = 140;
  EXPECT_NEAR(xf.ConvertTapFromTransformerToSystem(1.05, false), 1.05 * 140 / 138, 1e-5);
  EXPECT_NEAR(xf.ConvertTapFromSystemToTransformer(xf.ConvertTapFromTransformerToSystem(1.03, false), false), 1.03,
              1e-5);
  xf.NomKVFrom = 138;

  xf.SetRegBus(&b2);
  auto& regs = *b2.VoltageControlLoopRegulators;
  EXPECT_EQ(std::count(regs.begin(), regs.end(), &xf), 1);
  EXPECT_FALSE(b2.RegBusesAreValid);
  EXPECT_TRUE(xf.RegBusIsATerminal());
  xf.SetRegBus(&b1);
  EXPECT_TRUE(b2.VoltageControlLoopRegulators->empty());
  l.reset();  // destroying the branch takes its transformer off the regulator list
  EXPECT_TRUE(b1.VoltageControlLoopRegulators->empty());
}

TEST_F(TTwoBuses, LTCNeedsAMoveOnlyOutsideItsRangeAndNotAtTheSlack) {
  auto l = Line(&b1, &b2, " 1", 1.0);
  l->pxf = std::make_unique<TXFormer>(kXFTypeLTC, l.get(), &b2, 0.9, 1.1, 0.99, 1.01, 0.00625, 0, 0);
  EXPECT_TRUE(l->pxf->NeedLTCTapChange());  // 0.98 below the range
  EXPECT_DOUBLE_EQ(l->pxf->RegValue(false), 0.98);
  b2.fvolt = 1.0;
  EXPECT_FALSE(l->pxf->NeedLTCTapChange());
  b2.fvolt = 1.05;
  b2.fMyCat = 3;
  EXPECT_FALSE(l->pxf->NeedLTCTapChange());
}

TEST_F(TTwoBuses, MoveToConsolidatedNodesAndBack) {
  TBus n1{nullptr, "N1", 11, 1, 1, 1, 1, 0, 138, 0, 0}, n2{nullptr, "N2", 12, 1, 1, 1, 1, 0, 69, 0, 0};
  auto l = Line(&b1, &b2, " 3", 1.05);
  l->pxf->SetRegBus(&b2);
  b1.fpNode = &n1;
  b2.fpNode = &n2;
  l->MoveToPnode(true, 2);
  EXPECT_EQ(l->pfbs, &n1);
  EXPECT_EQ(l->ptbs, &n2);
  EXPECT_EQ(l->OrigPfbs, &b1);
  EXPECT_EQ(l->OrigPtbs, &b2);
  EXPECT_EQ(l->OrigCircuit, " 3");
  EXPECT_EQ(l->pxf->RegBus(), &n2);
  EXPECT_EQ(l->pxf->OrigRegBus, &b2);
  l->MoveToOrigBus(2);
  EXPECT_EQ(l->pfbs, &b1);
  EXPECT_EQ(l->ptbs, &b2);
  EXPECT_EQ(l->circuit, " 3");
  EXPECT_EQ(l->pxf->RegBus(), &b2);
  // Buses that are their own nodes stay where they are; only the asked end moves.
  b1.fpNode = &b1;
  l->MoveToPnode(true, 0);
  EXPECT_EQ(l->pfbs, &b1);
  l->MoveToPnode(false, 1);
  EXPECT_EQ(l->ptbs, &n2);
  b2.fpNode = &b2;
}

TEST(BranchInACase, CaseMatrixAndBusesFromBeforeConsolidation) {
  TPowerSystem ps("two buses");
  TCaseBuilder b(ps);
  b.Bus(1, "ONE", 138).Bus(2, "TWO", 138).Bus(3, "NODE", 138).Transformer(1, 2, "1", 0.01, 0.1, 1.05, 0);
  TTRLine* l = b.LastLine();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->CaseYBus(), &ps.YBus);
  TBus* one = ps.PSFindBus(1);
  TBus* node = ps.PSFindBus(3);
  const std::string before = l->whoAmI(idNum, 0);
  l->OrigPfbs = one;
  l->OrigCircuit = l->circuit;
  l->pfbs = node;
  EXPECT_EQ(l->OriginalFromBus(), node);  // full topology: the present bus
  ps.ConsolidationStatus = cstConsolidated;
  EXPECT_EQ(l->OriginalFromBus(), one);
  EXPECT_EQ(l->whoAmI(idNum, 0), before);  // named by the buses from before the move
  l->pxf->SetRegBusFullTopology(one);
  EXPECT_EQ(l->pxf->OrigRegBus, one);
  EXPECT_EQ(l->pxf->GetRegBusFullTopology(), one);
  l->pfbs = one;
  ps.ConsolidationStatus = cstFullTopology;

  // Islands name their slack bus, else their first bus in the case's order.
  TIsland island(&ps, 1, true, nullptr, 0);
  ps.PSFindBus(2)->pIsland = &island;
  node->pIsland = &island;
  EXPECT_EQ(island.whoAmI(idNum, 0), "Island with bus " + ps.PSFindBus(2)->whoAmI(idNum, 0));
  EXPECT_EQ(island.MinBusNum(), 2);
  EXPECT_EQ(island.MaxBusNum(), 3);
  island.slack = node;
  EXPECT_EQ(island.whoAmI(idNum, 0), "Island with Slack Bus " + node->whoAmI(idNum, 0));
  ps.PSFindBus(2)->pIsland = nullptr;
  node->pIsland = nullptr;
}
