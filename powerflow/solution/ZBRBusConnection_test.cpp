// Parallel transformers between groups of buses joined by zero-impedance branches: the sets,
// their orientation, the common range of parallel LTCs for one control step and the balancing
// of their taps.
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/BranchTypes.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"
#include "powerflow/solution/ZBRBusConnection.h"
#include "powerflow/solution/ZeroImpedanceGroups.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

class ZBRBusConnectionTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
    Opt::setEnableSSControl(false);
    Opt::setEnableLTCControl(true);
    Opt::setEnablePSControl(false);
    Opt::setEnableLTCTapBalance(true);
    std::string msg;
    ASSERT_TRUE(Opt::setConvergenceTol(1e-7, msg));
  }

  // Slack 1 feeds the group {2, 4} (a breaker joins them); transformers from that group to
  // bus 3 regulate bus 3: one from 2 to 3, the others from 3 back to 4 (backward).
  std::unique_ptr<TPowerSystem> Case(int transformers) {
    auto ps = std::make_unique<TPowerSystem>("parallel");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 50, 300, 1.0).Load(3, "1", 60, 30);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 4, "1", 0, 0, 0);
    for (int k = 0; k < transformers; ++k) {
      const bool forward = k == 0;
      b.Transformer(forward ? 2 : 3, forward ? 3 : 4, std::to_string(k + 1), 0.005, 0.08 * (k + 1), 1.0);
      TTRLine* line = b.LastLine();
      line->pxf = std::make_unique<TXFormer>(kXFTypeLTC, line, ps->PSFindBus(3), 0.9, 1.1, 0.98, 1.02, 0.00625, 0, 0);
      line->pxf->SetLocalControlMode(xflcmYesPowerFlow);
      xf.push_back(line);
    }
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    SetZBRS(*ps);
    return ps;
  }
  std::int32_t GroupPos(TPowerSystem&) { return xf[0]->LowNumZBRBus()->fybspos; }

  std::vector<TTRLine*> xf;
};

TEST_F(ZBRBusConnectionTest, SetsHoldParallelBranchesWithTheirOrientation) {
  auto ps = Case(2);
  xf[0]->PRIVATE_TapRat = 1.05f;
  xf[1]->PRIVATE_TapRat = static_cast<float>(1 / 1.05);
  TZBRBusConnection set(*ps, TEnumWhichLines::LTCs);
  const std::int32_t pos = GroupPos(*ps);
  EXPECT_EQ(set.NumberOfLines(pos), 2);
  EXPECT_GT(set.NumberOfParallelLines(pos), 0);
  set.InitGetParallelLines(pos);
  set.SetNextParallelLines(pos, false);
  ASSERT_EQ(set.Count(), 2);
  EXPECT_EQ(set.ALine(1), xf[0]);
  EXPECT_EQ(set.ALine(3), nullptr);
  EXPECT_FALSE(set.Backward(1));
  EXPECT_TRUE(set.Backward(2));
  EXPECT_TRUE(set.HasConflictingXfmrs());
  EXPECT_NEAR(set.TransformedTap(2), 1.05, 1e-6);
  EXPECT_NEAR(set.UnTransformNewTap(2, 1.05), 1 / 1.05, 1e-9);
  EXPECT_NEAR(set.TransformedX(2), 1 / (0.16 * std::pow(1 / 1.05, 2)), 1e-3);
  set.SetNextParallelLines(pos, false);
  EXPECT_EQ(set.Count(), 0);
  // Opposite orientations at the same ratio are balanced: nothing moves.
  std::vector<TRegRangeRestore> restore;
  EXPECT_FALSE(BalanceParallelLTCs(*ps, true, restore));
  EXPECT_FLOAT_EQ(xf[0]->PRIVATE_TapRat, 1.05f);
}

TEST_F(ZBRBusConnectionTest, SingleBranchesFormNoSet) {
  auto ps = Case(1);
  TZBRBusConnection set(*ps, TEnumWhichLines::All);
  const std::int32_t pos = GroupPos(*ps);
  EXPECT_EQ(set.NumberOfParallelLines(pos), 0);  // the line 1-2 and the transformer lead elsewhere
  set.InitGetParallelLines(pos);
  set.SetNextParallelLines(pos, false);
  EXPECT_EQ(set.Count(), 0);
  set.InitGetParallelLines(pos);
  set.SetNextParallelLines(pos, true);
  EXPECT_EQ(set.Count(), 1);
  EXPECT_EQ(set.NumberOfLines(0), 0);
  EXPECT_EQ(set.NumberOfLines(999), 0);
}

TEST_F(ZBRBusConnectionTest, TapRangeAndPhaseEqualization) {
  auto ps = Case(2);
  xf[0]->pxf->fTapMin = 0.95f;
  xf[0]->pxf->fTapMax = 1.0f;
  xf[1]->pxf->fTapMin = 0.97f;
  xf[1]->pxf->fTapMax = 1.05f;
  TZBRBusConnection set(*ps, TEnumWhichLines::LTCs);
  set.InitGetParallelLines(GroupPos(*ps));
  set.SetNextParallelLines(GroupPos(*ps), false);
  double lo = 0, hi = 0;
  ASSERT_TRUE(set.TapRange(lo, hi));
  EXPECT_FLOAT_EQ(lo, 0.97f);
  EXPECT_FLOAT_EQ(hi, 1.0f);
  xf[1]->pxf->fTapMin = 1.01f;
  EXPECT_FALSE(set.TapRange(lo, hi));  // empty intersection
  xf[0]->phase = 2;
  xf[1]->phase = 6;
  set.EqualizePhase(-10, 3);
  EXPECT_FLOAT_EQ(xf[0]->phase, 3);
  EXPECT_FLOAT_EQ(xf[1]->phase, 3);
}

TEST_F(ZBRBusConnectionTest, CommonRangeForOneStepAndWarningsOnce) {
  auto ps = Case(2);
  xf[1]->pxf->reglow = 0.99f;
  xf[1]->pxf->reghigh = 1.03f;
  std::vector<TRegRangeRestore> restore;
  BalanceParallelLTCs(*ps, true, restore);
  for (TTRLine* l : xf) {
    EXPECT_FLOAT_EQ(l->pxf->reglow, 0.99f);
    EXPECT_FLOAT_EQ(l->pxf->reghigh, 1.02f);
  }
  EXPECT_TRUE(Logged("KsT_Log_TransformerRegRangespecified"));
  RestoreRegRanges(restore);
  EXPECT_FLOAT_EQ(xf[0]->pxf->reglow, 0.98f);
  EXPECT_FLOAT_EQ(xf[1]->pxf->reghigh, 1.03f);
  LogLines().clear();
  BalanceParallelLTCs(*ps, true, restore);
  EXPECT_FALSE(Logged("KsT_Log_TransformerRegRangespecified"));  // once per transformer
  RestoreRegRanges(restore);
}

TEST_F(ZBRBusConnectionTest, RangesThatDoNotOverlapTakeTheSetOffControlButStillBalance) {
  auto ps = Case(2);
  xf[0]->pxf->reglow = 0.95f;
  xf[0]->pxf->reghigh = 0.97f;
  xf[0]->PRIVATE_TapRat = 1.0f;
  xf[1]->PRIVATE_TapRat = static_cast<float>(1 / 1.05);  // 1.05 seen from the first
  std::vector<TRegRangeRestore> restore;
  EXPECT_TRUE(BalanceParallelLTCs(*ps, true, restore));
  EXPECT_TRUE(restore.empty());
  for (TTRLine* l : xf) EXPECT_EQ(l->pxf->GetLocalControlMode(), xflcmNone);
  EXPECT_TRUE(Logged("KsT_Log_ThefollowingparalleltransformershavecontrolDoNotOverlap"));
  // Both met near the admittance-weighted mean (the first carries twice the admittance).
  const double mean = (1.0 * (1 / 0.08) + 1.05 * (1 / (0.16 * std::pow(1 / 1.05, 2)))) /
                      (1 / 0.08 + 1 / (0.16 * std::pow(1 / 1.05, 2)));
  EXPECT_NEAR(xf[0]->PRIVATE_TapRat, mean, 0.00625 / 2 + 1e-6);
  EXPECT_NEAR(1 / xf[1]->PRIVATE_TapRat, mean, 0.00625 / 2 + 1e-3);
}

TEST_F(ZBRBusConnectionTest, MeanOutsideALimitMovesNothing) {
  auto ps = Case(3);
  xf[0]->PRIVATE_TapRat = 1.0f;
  xf[1]->PRIVATE_TapRat = static_cast<float>(1 / 1.08);
  xf[2]->PRIVATE_TapRat = static_cast<float>(1 / 1.08);
  xf[2]->pxf->fTapMin = 0.99f;  // backward: 1/mean is about 0.94
  std::vector<TRegRangeRestore> restore;
  EXPECT_FALSE(BalanceParallelLTCs(*ps, false, restore));
  EXPECT_FLOAT_EQ(xf[0]->PRIVATE_TapRat, 1.0f);
  RestoreRegRanges(restore);
}

TEST_F(ZBRBusConnectionTest, SolutionEndsWithParallelTapsTogether) {
  auto ps = Case(2);
  xf[0]->PRIVATE_TapRat = 1.0f;
  xf[1]->PRIVATE_TapRat = static_cast<float>(1 / 1.05);
  bool changed = false;
  SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
  ASSERT_EQ(ps->error, 0);
  EXPECT_NEAR(xf[0]->PRIVATE_TapRat, 1 / xf[1]->PRIVATE_TapRat, 0.00625 * 1.01 + 1e-3);
  EXPECT_GE(ps->PSFindBus(3)->fvolt, 0.98 - 1e-3);
  EXPECT_LE(ps->PSFindBus(3)->fvolt, 1.02 + 1e-3);
  EXPECT_FLOAT_EQ(xf[1]->pxf->reghigh, 1.02f);  // ranges back after each step
}
}  // namespace
