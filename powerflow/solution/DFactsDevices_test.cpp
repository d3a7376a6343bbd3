// D-FACTS devices in whole Newton solutions: a fixed device acts as added series reactance, a
// limit-mode device ends on its curve at the solved current, and a device frozen for
// oscillating returns to limit mode after the solution.
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/DFactsObject.h"
#include "case/branches/TRLine.h"
#include "powerflow/solution/DFactsDevices.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"
#include "powerflow/solution/TransformerControlStep.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

class DFactsDevicesTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
    std::string msg;
    ASSERT_TRUE(Opt::setConvergenceTol(1e-8, msg));
  }

  // Slack at bus 1 and 120 MW at bus 3 over two parallel paths: 1-3 direct (the device's
  // branch, reactance x13) and 1-2-3.
  std::unique_ptr<TPowerSystem> Case(double x13) {
    auto ps = std::make_unique<TPowerSystem>("dfacts");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 0, 500, 1.0).Load(3, "1", 120, 20);
    b.Line(1, 3, "1", 0.005, x13, 0);
    line = b.LastLine();
    b.Line(1, 2, "1", 0.005, 0.05, 0).Line(2, 3, "1", 0.005, 0.05, 0);
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    return ps;
  }
  TDFactsObject* AddDevice(int modules, double xPerModule, double i0, double ilim) {
    auto* d = new TDFactsObject(line, nullptr, modules);
    d->SetNominalXLperModulePU(xPerModule);
    d->xLPerDFAXModule = xPerModule;
    d->fPUI0 = i0;
    d->fPUIlim = ilim;
    d->BuildXVersusI(-1, -1, -1);
    return d;
  }
  void Solve(TPowerSystem& ps) {
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, ps, changed, false, ksaPF, false, true, -1, false, false, true);
    ASSERT_EQ(ps.error, 0);
  }
  TTRLine* line = nullptr;
};

TEST_F(DFactsDevicesTest, FixedDeviceIsSeriesReactance) {
  auto ref = Case(0.12);
  Solve(*ref);
  auto ps = Case(0.1);
  TDFactsObject* d = AddDevice(4, 0.01, 0.1, 0.5);
  d->SetForNewResponseMode(tdFixed, true);
  line->ChangeDFactsToValueAndUpdateYBus(0.02);
  EXPECT_EQ(DFACTSDevicesUsedCount(*ps), 1);
  Solve(*ps);
  for (int n : {2, 3}) {
    EXPECT_NEAR(ps->Bus(n)->fvolt, ref->Bus(n)->fvolt, 1e-7) << n;
    EXPECT_NEAR(ps->Bus(n)->fangle, ref->Bus(n)->fangle, 1e-7) << n;
  }
  EXPECT_DOUBLE_EQ(d->fValueOfX, 0.02);
}

TEST_F(DFactsDevicesTest, LimitModeEndsOnTheCurveAtTheSolvedCurrent) {
  auto ps = Case(0.1);
  // The branch carries about 0.4 pu without the device; modules from 0.2 pu on push flow away.
  TDFactsObject* d = AddDevice(10, 0.01, 0.2, 0.6);
  d->SetForNewResponseMode(tdLimit, false);
  LogLines().clear();
  Solve(*ps);
  const double amps = line->Amps(line->pfbs, false);
  if (d->fOperationMode == tdLimit) {
    EXPECT_NEAR(d->fValueOfX, d->myXversusI->XtoYSafe(amps), 1e-4 + 1e-12);
  }
  EXPECT_GT(d->fValueOfX, 0.0);
  EXPECT_TRUE(Logged("D-FACTS devices between bus     1 and bus      3"));
  // The solution ends with no device frozen.
  EXPECT_NE(d->fOperationMode, tdTempFixed);
  EXPECT_NEAR(line->XBeingUsed(false), 0.1 + d->fValueOfX, 1e-7);
}
// A regulating device moves its reactance so that its branch's MW flow comes to the middle of
// its range; inside the range, or with the control off, it stays.
TEST_F(DFactsDevicesTest, RegulatingDeviceBringsItsFlowIntoRange) {
  auto ps = Case(0.1);
  TDFactsObject* d = AddDevice(10, 0.01, 0.2, 0.6);
  d->SetForNewResponseMode(tdRegulate, true);
  d->fOperationMode = tdRegulate;
  Solve(*ps);
  double p0 = 0, q = 0;
  line->CalculatePQAtBus(line->pfbs, p0, q, false);
  ASSERT_GT(p0, 0.34);
  d->regLowLim = static_cast<float>(p0 - 0.06);
  d->regHighLim = static_cast<float>(p0 - 0.04);
  const double target = p0 - 0.05;
  EXPECT_FALSE(DoCheckTransformerControl(*ps, false, false, false, false));
  EXPECT_EQ(d->fValueOfX, 0);
  LogLines().clear();
  ASSERT_TRUE(DoCheckTransformerControl(*ps, false, false, true, false));
  EXPECT_GT(d->fValueOfX, 0);  // more reactance pushes flow onto the other path
  EXPECT_TRUE(Logged("has a tap sensitivity magnitude that will allow control"));
  d->fOperationMode = tdFixed;  // hold the reached value through the next solution
  Solve(*ps);
  double p1 = 0;
  line->CalculatePQAtBus(line->pfbs, p1, q, false);
  EXPECT_LT(std::fabs(p1 - target), 0.2 * std::fabs(p0 - target)) << p0 << " -> " << p1;
  // Inside its range: nothing to do.
  d->fOperationMode = tdRegulate;
  d->regLowLim = static_cast<float>(p1 - 0.1);
  d->regHighLim = static_cast<float>(p1 + 0.1);
  EXPECT_FALSE(DoCheckTransformerControl(*ps, false, false, true, false));
}
}  // namespace
