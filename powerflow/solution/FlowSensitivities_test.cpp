// Tap and phase sensitivities of metered flows: the network terms from the adjoint, the
// terminals that drop out (slack, PV buses) and the direct term of a metered control branch.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "case/branches/BranchTypes.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "powerflow/solution/FlowSensitivities.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"
#include "powerflow/solution/TapSensitivity.h"

namespace {
using namespace pftest;

class FlowSensitivitiesTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
  }
  // Slack at 1, a transformer 2-3 of the given kind (from 2), loads at 2 and 3.
  std::unique_ptr<TPowerSystem> Case(int kind, bool slackAtTo) {
    auto ps = std::make_unique<TPowerSystem>("xf");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Gen(slackAtTo ? 3 : 1, "1", 50, 300, 1.0).Load(2, "1", 30, 10).Load(3, "1", 60, 30);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(1, 3, "1", 0.02, 0.15, 0);
    b.Transformer(2, 3, "1", 0.005, 0.08, 1.02, kind == kXFTypePhase ? 5 : 0);
    xf = b.LastLine();
    xf->pxf = std::make_unique<TXFormer>(kind, xf, kind == kXFTypeLTC ? ps->PSFindBus(3) : nullptr, 0.9, 1.1, 0.95,
                                         1.05, 0.00625, 0, 0);
    ps->Bus(slackAtTo ? 3 : 1)->fMyCat = 3;
    ps->SetBusTopology();
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
    return ps;
  }
  BusComplex Unit(TPowerSystem& ps, TBus* bus, bool real) {
    BusComplex v(static_cast<std::size_t>(ps.lvbus()) + 1, Complex{0, 0});
    (real ? v[static_cast<std::size_t>(bus->fybspos)].re : v[static_cast<std::size_t>(bus->fybspos)].im) = 1;
    return v;
  }
  TTRLine* xf = nullptr;
};

TEST_F(FlowSensitivitiesTest, TapTermsAndTheDirectTerm) {
  auto ps = Case(kXFTypeLTC, false);
  Complex f{0, 0}, t{0, 0};
  BranchFlowPerControl(*xf, false, f, t);
  const BusComplex none(static_cast<std::size_t>(ps->lvbus()) + 1, Complex{0, 0});
  // Metered on itself at its from end: only the direct term, in each flow kind.
  EXPECT_NEAR(SetLTCSensitivity(*ps, *xf, xf, xf->pfbs, nullptr, 0, none), f.re, 1e-9);
  EXPECT_NEAR(SetLTCSensitivity(*ps, *xf, xf, xf->ptbs, nullptr, 1, none), t.im, 1e-9);
  // Network terms: minus the derivative weighted by the adjoint.
  EXPECT_NEAR(SetLTCSensitivity(*ps, *xf, nullptr, nullptr, nullptr, 0, Unit(*ps, xf->ptbs, true)), -t.re, 1e-9);
  EXPECT_NEAR(SetLTCSensitivity(*ps, *xf, nullptr, nullptr, nullptr, 0, Unit(*ps, xf->pfbs, false)), -f.im, 1e-9);
  // Not a tap changer: 0.
  EXPECT_EQ(SetPhaseShifterSensitivity(*ps, *xf, xf, xf->pfbs, nullptr, 0, none), 0);
}

TEST_F(FlowSensitivitiesTest, SlackEndHasNoRealTerm) {
  auto ps = Case(kXFTypeLTC, true);
  EXPECT_EQ(SetLTCSensitivity(*ps, *xf, nullptr, nullptr, nullptr, 0, Unit(*ps, xf->ptbs, true)), 0);
}

TEST_F(FlowSensitivitiesTest, PhaseShifterMeteredOnItself) {
  auto ps = Case(kXFTypePhase, false);
  Complex f{0, 0}, t{0, 0};
  BranchFlowPerControl(*xf, true, f, t);
  const BusComplex lambda = Unit(*ps, xf->ptbs, true);
  // The network term less the direct real-power derivative at the metered end.
  EXPECT_NEAR(SetPhaseShifterSensitivity(*ps, *xf, xf, xf->pfbs, nullptr, 0, lambda), t.re - f.re, 1e-9);
  EXPECT_EQ(SetLTCSensitivity(*ps, *xf, xf, xf->pfbs, nullptr, 0, lambda), 0);
  // The DC form: about 1/x per radian, so 1/0.08 * pi/180 per degree at either end.
  std::vector<double> rho(static_cast<std::size_t>(ps->lvbus()) + 1, 0.0);
  const double direct = -DCSetPhaseShifterSensitivity(*ps, *xf, xf, xf->pfbs, nullptr, rho);
  EXPECT_NEAR(std::fabs(direct), 1 / 0.08 * std::numbers::pi / 180, 0.02 / 0.08 * std::numbers::pi / 180);
  EXPECT_NEAR(DCSetPhaseShifterSensitivity(*ps, *xf, nullptr, nullptr, nullptr, rho), 0, 1e-12);
}
}  // namespace
