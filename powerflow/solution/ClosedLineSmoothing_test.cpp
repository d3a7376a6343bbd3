// Smoothing of angles across a branch being closed, on the factored Jacobian of a solved
// case, and the reset of the automatic controls.
#include <gtest/gtest.h>

#include <cmath>

#include "case/base/BusJacobianMatrix.h"
#include "case/branches/TRLine.h"
#include "case/elements/Gen.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/ClosedLineSmoothing.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"

namespace {
using namespace pftest;

class ClosedLineSmoothingTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
  }
  // Slack at 1, lines 1-2, 1-3, 3-4, loads at 2 and 4; solved, its Jacobian factored.
  std::unique_ptr<TPowerSystem> Solved() {
    auto ps = std::make_unique<TPowerSystem>("smooth");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 100, 300, 1.0).Load(2, "1", 60, 10).Load(4, "1", 20, 5);
    b.Line(1, 2, "1", 0.01, 0.2, 0).Line(1, 3, "1", 0.01, 0.05, 0).Line(3, 4, "1", 0.01, 0.05, 0);
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
    EXPECT_EQ(ps->error, 0);
    return ps;
  }
};

TEST_F(ClosedLineSmoothingTest, TheAngleAcrossTheClosedPathShrinksTowardsItsReactance) {
  auto ps = Solved();
  ASSERT_TRUE(ps->BJacobian && ps->BJacobian->Factored());
  TBus* b2 = ps->PSFindBus(2);
  TBus* b4 = ps->PSFindBus(4);
  const double before = b2->fangle - b4->fangle;
  ASSERT_GT(std::abs(before), 1e-3);
  bool zeroDet = true;
  SmoothAngleAcrossClosedLine(*ps, nullptr, b2, b4, 0.01, 0.02, zeroDet, 0);
  EXPECT_FALSE(zeroDet);
  const double after = b2->fangle - b4->fangle;
  EXPECT_LT(std::abs(after), std::abs(before));
  EXPECT_GT(after * before, 0);
  // The slack bus holds its voltage.
  EXPECT_NEAR(ps->PSFindBus(1)->fangle, 0, 1e-9);
  EXPECT_NEAR(std::hypot(b2->fe, b2->ff), b2->fvolt, 1e-9);
}

TEST_F(ClosedLineSmoothingTest, AJumperLeavesBothEndsAndTheirJumpersOnOneVoltage) {
  auto ps = Solved();
  TBus* b2 = ps->PSFindBus(2);
  TBus* b4 = ps->PSFindBus(4);
  TBus* b3 = ps->PSFindBus(3);
  // 3-4 becomes a jumper.
  for (TTRLine* l = ps->Lines; l; l = l->next)
    if ((l->pfbs == b3 && l->ptbs == b4) || (l->pfbs == b4 && l->ptbs == b3)) {
      l->PRIVATE_r = 0;
      l->PRIVATE_x = 0;
    }
  bool zeroDet = true;
  SmoothAngleAcrossClosedLine(*ps, nullptr, b2, b4, 0, 0, zeroDet, 0);
  EXPECT_FALSE(zeroDet);
  EXPECT_DOUBLE_EQ(b2->fvolt, b4->fvolt);
  EXPECT_DOUBLE_EQ(b2->fangle, b4->fangle);
  EXPECT_DOUBLE_EQ(b3->fvolt, b4->fvolt);
  EXPECT_DOUBLE_EQ(b3->fangle, b4->fangle);
}

TEST_F(ClosedLineSmoothingTest, WithoutAFactoredJacobianNothingChanges) {
  auto ps = Solved();
  ps->BJacobian->SetFactored(false);
  TBus* b2 = ps->PSFindBus(2);
  const double angle = b2->fangle;
  bool zeroDet = false;
  SmoothAngleAcrossClosedLine(*ps, nullptr, b2, ps->PSFindBus(4), 0, 0.02, zeroDet, 0);
  EXPECT_TRUE(zeroDet);
  EXPECT_EQ(b2->fangle, angle);
}

TEST_F(ClosedLineSmoothingTest, TheDefaultControlsResetTheCounters) {
  auto ps = Solved();
  TGen* g = ps->FindGen(1, "1");
  g->OscCnt = 2;
  ps->Bus(1)->fOscHighLow = 1;
  PowerFlowControls().InitAutomaticControlsGensOnly(*ps);
  EXPECT_EQ(g->OscCnt, 0);
  EXPECT_EQ(ps->Bus(1)->fOscHighLow, 0);
  g->OscCnt = 2;
  PowerFlowControls().InitAutomaticControls(*ps);
  EXPECT_EQ(g->OscCnt, 0);
}
}  // namespace
