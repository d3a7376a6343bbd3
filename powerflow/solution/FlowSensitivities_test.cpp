// Tap and phase sensitivities of metered flows: the network terms from the adjoint, the
// terminals that drop out (slack, PV buses) and the direct term of a metered control branch.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "case/branches/BranchTypes.h"
#include "case/branches/DFactsObject.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "powerflow/Jacobian.h"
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
// The reactance sensitivity of a branch with a D-FACTS device: minus the adjoint-weighted
// derivatives (no reactive term at a PV end), plus the direct term when it is metered itself.
TEST_F(FlowSensitivitiesTest, DFactsReactanceTerms) {
  auto ps = Case(kXFTypeLTC, false);
  TTRLine* line = nullptr;
  for (TTRLine* l = ps->Lines; l; l = l->next)
    if (l->pfbs->fnum == 1 && l->ptbs->fnum == 2) line = l;
  ASSERT_NE(line, nullptr);
  const BusComplex none(static_cast<std::size_t>(ps->lvbus()) + 1, Complex{0, 0});
  EXPECT_EQ(CalculateDFACTSXinjSensitivity(*ps, line, line, line->pfbs, nullptr, 0, none), 0);  // no device yet
  EXPECT_EQ(CalculateDFACTSXinjSensitivity(*ps, nullptr, nullptr, nullptr, nullptr, 0, none), 0);
  new TDFactsObject(line, nullptr, 1);
  ASSERT_TRUE(line->fDFacts);
  double dpF = 0, dqF = 0, dpT = 0, dqT = 0;
  line->dPQdX_direct(line->pfbs, dpF, dqF);
  line->dPQdX_direct(line->ptbs, dpT, dqT);
  ASSERT_NE(dpF, 0);
  EXPECT_NEAR(CalculateDFACTSXinjSensitivity(*ps, line, line, line->pfbs, nullptr, 0, none), dpF, 1e-5 * std::max(1.0, std::fabs(dpF)));
  EXPECT_NEAR(CalculateDFACTSXinjSensitivity(*ps, line, line, line->ptbs, nullptr, 1, none), dqT, 1e-5 * std::max(1.0, std::fabs(dpF)));
  EXPECT_NEAR(CalculateDFACTSXinjSensitivity(*ps, line, nullptr, nullptr, nullptr, 0, Unit(*ps, line->ptbs, false)),
              -dqT, 1e-5 * std::max(1.0, std::fabs(dqT)));
  EXPECT_NEAR(CalculateDFACTSXinjSensitivity(*ps, line, nullptr, nullptr, nullptr, 0, Unit(*ps, line->pfbs, true)),
              -dpF, 1e-5 * std::max(1.0, std::fabs(dpF)));
  // The slack regulates its voltage: no reactive term there.
  ASSERT_TRUE(line->pfbs->IsPVBus() || line->pfbs->IsSlack());
  if (line->pfbs->IsPVBus()) {
    EXPECT_EQ(CalculateDFACTSXinjSensitivity(*ps, line, nullptr, nullptr, nullptr, 0, Unit(*ps, line->pfbs, false)), 0);
  }
  // The DC form: the direct derivative at the metered end is taken off.
  std::vector<double> rho(static_cast<std::size_t>(ps->lvbus()) + 1, 0.0);
  EXPECT_NEAR(DCCalculateDFACTSXinjSensitivity(*ps, line, line, line->ptbs, nullptr, rho),
              -line->DCdPQdX_direct(line->ptbs), 1e-5 * std::max(1.0, std::fabs(dpF)));
  rho[static_cast<std::size_t>(line->pfbs->fybspos)] = 1;
  EXPECT_NEAR(DCCalculateDFACTSXinjSensitivity(*ps, line, nullptr, nullptr, nullptr, rho),
              line->DCdPQdX_direct(line->pfbs), 1e-5 * std::max(1.0, std::fabs(dpF)));
}
// The diagonal pair of a load bus's rectangular Jacobian row, as the Newton fill gives it.
TEST_F(FlowSensitivitiesTest, DiagonalDerivativesMatchTheJacobian) {
  auto ps = Case(kXFTypeLTC, false);
  ASSERT_EQ(ps->error, 0);
  TBus* two = ps->PSFindBus(2);
  FillRectangularJacobian(*ps);
  BJacPnt d = JacobianFindElement(*ps, two->fybspos, two->fybspos);
  ASSERT_NE(d, nullptr);
  double de = 0, df = 0;
  GendSGendV(*ps, two->fybspos, true, de, df);
  EXPECT_NEAR(de, d->b.ul, 1e-4 * std::max(1.0, std::fabs(de)));
  EXPECT_NEAR(df, d->b.ur, 1e-4 * std::max(1.0, std::fabs(df)));
  GendSGendV(*ps, two->fybspos, false, de, df);
  EXPECT_NEAR(de, d->b.ll, 1e-4 * std::max(1.0, std::fabs(de)));
  EXPECT_NEAR(df, d->b.lr, 1e-4 * std::max(1.0, std::fabs(df)));
  GendSGendV(*ps, 0, true, de, df);  // no such row
  EXPECT_EQ(de, 0);
  GendSGendV(*ps, ps->lvbus() + 1, true, de, df);
  EXPECT_EQ(df, 0);
}

// One branch at 150 % of its limit gives an overload rank of 2.25; branches without a limit
// count only in the reactance-weighted rank.
TEST_F(FlowSensitivitiesTest, OverloadRank) {
  auto ps = Case(kXFTypeLTC, false);
  for (TTRLine* l = ps->Lines; l; l = l->next) l->SetLim(1, 0);
  float orank = 1, vrank = 1;
  CalculateOverloadRank(*ps, orank, vrank);
  EXPECT_EQ(orank, 0);
  EXPECT_GT(vrank, 0);
  TTRLine* line = ps->Lines;
  TypeOfLimitViol kind{};
  double flow = 0, limit = 0;
  const TBus* end = nullptr;
  line->SetLim(1, 1);
  line->LimitViolation(false, true, 1, 0, 1, 1.0, kind, flow, limit, end);
  ASSERT_GT(std::fabs(flow), 1);
  line->SetLim(1, static_cast<float>(std::fabs(flow) / 1.5 / limit));
  float vrank2 = 0;
  CalculateOverloadRank(*ps, orank, vrank2);
  EXPECT_NEAR(orank, 2.25, 1e-4);
  EXPECT_NEAR(vrank2, vrank, 1e-6);
}
}  // namespace
