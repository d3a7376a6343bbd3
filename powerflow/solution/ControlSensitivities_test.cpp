// Voltage responses from the factored Jacobian against re-solved cases, and direct tap and
// phase changes within the transformer's range.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "powerflow/ControlSensitivities.h"
#include "powerflow/Jacobian.h"
#include "powerflow/PowerFlowTypes.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

class ControlSensitivitiesTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
    Opt::setEnableAreaInt(false);
    std::string msg;
    ASSERT_TRUE(Opt::setConvergenceTol(1e-8, msg)) << msg;
  }
  // Slack 1, load buses 2 and 3 in a triangle.
  static std::unique_ptr<TPowerSystem> Triangle(float mw2 = 60, float mvar2 = 30) {
    auto ps = std::make_unique<TPowerSystem>("triangle");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 0, 500, 1.0).Load(2, "1", mw2, mvar2).Load(3, "1", 40, 20);
    b.Line(1, 2, "1", 0.02, 0.12, 0).Line(2, 3, "1", 0.02, 0.1, 0).Line(1, 3, "1", 0.01, 0.15, 0);
    AddIsland(*ps, 1, {1, 2, 3}, 1);
    return ps;
  }
  static bool Solve(TPowerSystem& ps, TSolutionType method) {
    bool changed = false;
    SolvePowerFlowByMethod(method, ps, changed, false, ksaPF, false, true, -1, false, false, true);
    return ps.error == 0;
  }
};

// A unit on the reactive (or real) equation of bus 2 is a unit of load there: the voltage of
// bus 3 moves as the re-solved case with less load says, the other way, in both Jacobian forms.
TEST_F(ControlSensitivitiesTest, VoltageResponseMatchesTheResolvedCase) {
  const float delta = 0.5f;  // MW or Mvar less load at bus 2
  for (TSolutionType method : {stNRPolar, stNRRect})
    for (bool reactive : {true, false}) {
      SCOPED_TRACE(std::to_string(method) + (reactive ? " Q" : " P"));
      auto ps = Triangle();
      if (ps->PSFindBus(2)->BLMW(false) == 0 || !ps->PSFindBus(2)->NotPVBus())
        GTEST_SKIP() << "bus loads and equation types not in place yet";
      ASSERT_TRUE(Solve(*ps, stNRRect));
      if (method == stNRPolar) {  // a solution leaves the rectangular form factored
        FillPolarJacobian(*ps);
        BusComplex rhs(static_cast<std::size_t>(ps->lvbus()) + 1, Complex{0, 0});
        ASSERT_FALSE(FactorAndSolveJacobian(*ps, rhs, false));  // true on a zero pivot
      }
      TBus* b2 = ps->PSFindBus(2);
      TBus* b3 = ps->PSFindBus(3);
      BusComplex work;
      double dTheta = 0, dThetaSq = 0;
      const double s = reactive ? dVdQFFFB(*ps, method, b2, b3, work, false, dTheta)
                                : dVdPFFFB(*ps, method, b2, b3, work, false, dTheta);
      const double sq = reactive ? dVdQFFFB(*ps, method, b2, b3, work, true, dThetaSq)
                                 : dVdPFFFB(*ps, method, b2, b3, work, true, dThetaSq);
      const double v0 = b3->fvolt, a0 = b3->fangle;

      auto moved = reactive ? Triangle(60, 30 - delta) : Triangle(60 - delta, 30);
      ASSERT_TRUE(Solve(*moved, stNRRect));
      // The injection added at bus 2, per unit.
      TBus* m2 = moved->PSFindBus(2);
      const double perUnit = reactive ? b2->BLMvr(false) - m2->BLMvr(false) : b2->BLMW(false) - m2->BLMW(false);
      ASSERT_GT(perUnit, 0);
      const double dv = (moved->PSFindBus(3)->fvolt - v0) / perUnit;
      EXPECT_NE(s, 0);
      EXPECT_NEAR(-s, dv, 0.02 * std::fabs(dv) + 1e-4);
      EXPECT_NEAR(sq, 2 * v0 * s, 1e-3 * std::fabs(sq) + 1e-6);
      EXPECT_EQ(dThetaSq, 0);
      if (method == stNRPolar)
        EXPECT_NEAR(-dTheta, (moved->PSFindBus(3)->fangle - a0) / perUnit, 0.02 * std::fabs(dTheta) + 1e-4);
      else
        EXPECT_EQ(dTheta, 0);
      for (const Complex& w : work) EXPECT_TRUE(w.re == 0 && w.im == 0);
    }
}

TEST_F(ControlSensitivitiesTest, NoResponseWithoutAFactoredJacobianOrInDCMode) {
  auto ps = Triangle();
  BusComplex work;
  double dTheta = 1;
  EXPECT_EQ(dVdQFFFB(*ps, stNRPolar, ps->PSFindBus(2), ps->PSFindBus(3), work, false, dTheta), 0);
  EXPECT_EQ(dTheta, 0);
  ASSERT_TRUE(Solve(*ps, stNRPolar));
  dTheta = 1;
  EXPECT_EQ(dVdQFFFB(*ps, stDCPowerFlow, ps->PSFindBus(2), ps->PSFindBus(3), work, false, dTheta), 0);
  EXPECT_EQ(dTheta, 0);
  // A bus of another case has no position here.
  auto other = Triangle();
  EXPECT_EQ(dVdPFFFB(*ps, stNRPolar, other->PSFindBus(2), ps->PSFindBus(3), work, false, dTheta), 0);
}

TEST_F(ControlSensitivitiesTest, DirectTapAndPhaseChangesStayInRange) {
  struct Row {
    const char* name;
    int btype;
    float tapMin, tapMax;
    double newTap, newPhase;
    double tap, phase;
  };
  const Row rows[] = {
      {"tap above the range", kXFTypeLTC, 0.9f, 1.1f, 1.2, 0, 1.1, 0},
      {"tap below the range", -kXFTypeLTC, 0.9f, 1.1f, 0.8, 0, 0.9, 0},
      {"tap inside", kXFTypeLTC, 0.9f, 1.1f, 1.05, 0, 1.05, 0},
      {"tap without a range", kXFTypeLTC, 0, 0, 1.3, 0, 1.3, 0},
      {"inverted range leaves the tap", kXFTypeLTC, 1.1f, 0.9f, 1.3, 0, 1.3, 0},
      {"phase above the range", kXFTypePhase, -30, 30, 1, 40, 1, 30},
      {"fixed transformer", 1, 0.9f, 1.1f, 1.3, 5, 1.3, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto ps = std::make_unique<TPowerSystem>("xf");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Transformer(1, 2, "1", 0.01, 0.1, 1.0);
    TTRLine* line = b.LastLine();
    line->btype = static_cast<std::int16_t>(r.btype);
    line->pxf = std::make_unique<TXFormer>();
    line->pxf->fTapMin = r.tapMin;
    line->pxf->fTapMax = r.tapMax;
    ChangeXFTap(*line, r.newTap, r.newPhase);
    EXPECT_NEAR(line->taprat(), r.tap, 1e-6);
    EXPECT_NEAR(line->phase, r.phase, 1e-6);
  }
}
}  // namespace
