// Angle smoothing across a just-closed branch against the solution of the closed network.
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/TRLine.h"
#include "powerflow/solution/AngleSmoothing.h"
#include "powerflow/solution/JacobianAngleSmoothing.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

class JacobianAngleSmoothingTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
    std::string msg;
    ASSERT_TRUE(Opt::setConvergenceTol(1e-8, msg));
    InstallJacobianAngleSmoother();
  }
  void TearDown() override {
    SetAngleSmoother({});
    TSolutionTest::TearDown();
  }
  // Slack 1 feeds loads at 3 and 4 through 1-2-3 and 1-4; the tie 3-4 is the branch closed.
  std::unique_ptr<TPowerSystem> Case() {
    auto ps = std::make_unique<TPowerSystem>("tie");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 100, 300, 1.0).Load(3, "1", 80, 10).Load(4, "1", 10, 2);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(1, 4, "1", 0.01, 0.05, 0);
    b.Line(3, 4, "1", 0.01, 0.08, 0);
    tie = b.LastLine();
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    return ps;
  }
  void Solve(TPowerSystem& ps) {
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, ps, changed, false, ksaPF, false, true, -1, false, false, true);
    ASSERT_EQ(ps.error, 0);
  }
  TTRLine* tie = nullptr;
};

TEST_F(JacobianAngleSmoothingTest, EstimateComesCloseToTheClosedSolution) {
  auto closedCase = Case();
  Solve(*closedCase);
  const double target = closedCase->PSFindBus(3)->fangle - closedCase->PSFindBus(4)->fangle;

  auto ps = Case();
  tie->ChangeStatus(ps->YBus, 0);
  Solve(*ps);
  const double before = ps->PSFindBus(3)->fangle - ps->PSFindBus(4)->fangle;
  tie->ChangeStatus(ps->YBus, 1);
  TSmoothAngleList list;
  double r = 0, x = 0;
  tie->RXBeingUsed(r, x, false, false, 1.0);
  list.Add(tie, tie->pfbs, tie->ptbs, r, x, 0, {tie->pfbs, tie->ptbs});
  SmoothAnglesAcrossClosedLines(list, *ps, {tie}, {});
  const double after = ps->PSFindBus(3)->fangle - ps->PSFindBus(4)->fangle;
  // Most of the way from the open network's angle gap to the closed network's.
  EXPECT_LT(std::fabs(after - target), 0.2 * std::fabs(before - target));
  EXPECT_EQ(tie->getStatus(), 1);  // the branch is closed again afterwards
  EXPECT_FALSE(ps->JFactored);
}

TEST_F(JacobianAngleSmoothingTest, FailuresMoveNothing) {
  auto ps = Case();
  TBus* three = ps->PSFindBus(3);
  EXPECT_TRUE(SmoothAngleAcrossLine(*ps, tie, three, three, 0.01, 0.08, 0));
  three->fe = three->ff = 0;
  three->ToPolar();
  EXPECT_TRUE(SmoothAngleAcrossLine(*ps, tie, three, ps->PSFindBus(4), 0.01, 0.08, 0));
  EXPECT_EQ(ps->PSFindBus(4)->fangle, 0);
}
}  // namespace
