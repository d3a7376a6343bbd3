// Branch flow and admittance derivatives against central differences of the flows and of
// the block, and their guards (open branches, DC, slack ends).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"

namespace {
constexpr double kStep = 1e-6;

struct TSensFixture : ::testing::Test {
  TBus from{nullptr, "F", 1, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TBus to{nullptr, "T", 2, 1, 1, 1, 1.0, 0, 138, 0, 0};
  BranchLimitArray lims{};
  std::unique_ptr<TTRLine> line;

  void SetUp() override {
    from.fybspos = 1;
    to.fybspos = 2;
    from.SetVoltP(1.03, 0.12);
    to.SetVoltP(0.97, -0.05);
    TTRLine* cursor = nullptr;
    // A tapped phase shifter with charging and a line shunt, so every term shows.
    line = std::make_unique<TTRLine>(&from, &to, " 1", 0, 1, 2, 0.02, 0.15, 0.1, 1.04, 8.0, lims, 1, cursor, false);
    line->SetLineShunts(0.01f, 0.05f, "1", true, 1, false);
  }
  void Flow(const TBus* at, double& p, double& q) const { line->CalculatePQAtBus(at, p, q, false); }
  // Central difference of the flow at a bus while change(+h) and change(-h) move something.
  void Diff(const TBus* at, const std::function<void(double)>& change, double& dp, double& dq) const {
    double p1, q1, p2, q2;
    change(kStep);
    Flow(at, p1, q1);
    change(-kStep);
    Flow(at, p2, q2);
    change(0);
    dp = (p1 - p2) / (2 * kStep);
    dq = (q1 - q2) / (2 * kStep);
  }
};

void Near(double a, double b, const std::string& what) { EXPECT_NEAR(a, b, 2e-4 * (1 + std::fabs(b))) << what; }
}  // namespace

TEST_F(TSensFixture, TapAndPhaseDerivativesMatchDifferences) {
  const float tap = line->taprat(), ph = line->phase;
  const auto moveTap = [&](double h) { line->PRIVATE_TapRat = static_cast<float>(tap + h * 1000); };
  const auto movePhase = [&](double h) { line->phase = static_cast<float>(ph + h * 1000 * 180 / std::numbers::pi); };
  Complex atF{}, atT{};
  for (bool tapmag : {true, false}) {
    line->dPQdTap(atF, atT, tapmag);
    for (const TBus* b : {&from, &to}) {
      double dp, dq;
      Diff(b, tapmag ? std::function<void(double)>(moveTap) : movePhase, dp, dq);
      dp /= 1000;
      dq /= 1000;
      const Complex& got = b == &from ? atF : atT;
      const std::string what = std::string(tapmag ? "tap" : "phase") + (b == &from ? " from" : " to");
      EXPECT_NEAR(got.re, dp, 2e-3 * (1 + std::fabs(dp))) << what;
      EXPECT_NEAR(got.im, dq, 2e-3 * (1 + std::fabs(dq))) << what;
      double p, q;
      line->dPQdXFTap(b, tapmag ? OPFXFTap : OPFXFPhase, false, p, q);
      EXPECT_NEAR(p, dp, 2e-3 * (1 + std::fabs(dp))) << "OPF " << what;
      EXPECT_NEAR(q, dq, 2e-3 * (1 + std::fabs(dq))) << "OPF " << what;
    }
  }
  // The block derivative: a line with tap 1 and no phase gives dG22 = -2R/e, dG21 = R/e.
  line->PRIVATE_TapRat = 1;
  line->phase = 0;
  double v[8];
  line->dYNodedTap(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  const double e = 0.02 * 0.02 + 0.15 * 0.15;
  Near(v[6], -2 * 0.02 / e, "dG22");
  Near(v[4], 0.02 / e, "dG21");
  Near(v[2], 0.02 / e, "dG12");
}

TEST_F(TSensFixture, VoltageAndReactanceDerivativesMatchDifferences) {
  const double v0[2] = {from.fvolt, to.fvolt}, a0[2] = {from.fangle, to.fangle};
  TBus* buses[2] = {&from, &to};
  for (int near = 0; near < 2; ++near)
    for (int which = 0; which < 2; ++which) {
      TBus* b = buses[which];
      double dp, dq, p, q;
      Diff(buses[near], [&](double h) { b->SetVoltP(v0[which] + h, a0[which]); }, dp, dq);
      line->dPQdVoltPolar(buses[near], b, opfBusVolt, false, p, q, false);
      Near(p, dp, "dP/dV");
      Near(q, dq, "dQ/dV");
      Diff(buses[near], [&](double h) { b->SetVoltP(v0[which], a0[which] + h); }, dp, dq);
      line->dPQdVoltPolar(buses[near], b, opfBusAngle, false, p, q, false);
      Near(p, dp, "dP/dangle");
      Near(q, dq, "dQ/dangle");
      // Rectangular chain products: one unit change of one part at a time.
      const double e0 = b->fe, f0 = b->ff;
      for (int part = 0; part < 2; ++part) {
        Diff(buses[near], [&](double h) {
          b->fe = e0 + (part == 0 ? h : 0);
          b->ff = f0 + (part == 1 ? h : 0);
          b->ToPolar();
        }, dp, dq);
        double d[4] = {0, 0, 0, 0};
        d[(which == near ? 0 : 2) + part] = 1;
        double damp;
        line->dFlowdVoltDVoltDirect(true, buses[near], p, q, damp, d[0], d[1], d[2], d[3]);
        Near(p, dp, "dP/d rectangular");
        Near(q, dq, "dQ/d rectangular");
      }
    }
  // Series reactance: a branch without tap, phase or correction.
  line->PRIVATE_TapRat = 1;
  line->phase = 0;
  const float x0 = line->x();
  for (TBus* b : buses) {
    double dp, dq, p, q;
    Diff(b, [&](double h) { line->PRIVATE_x = static_cast<float>(x0 + h * 1000); }, dp, dq);
    line->dPQdX_direct(b, p, q);
    EXPECT_NEAR(p, dp / 1000, 2e-3 * (1 + std::fabs(dp / 1000)));
    EXPECT_NEAR(q, dq / 1000, 2e-3 * (1 + std::fabs(dq / 1000)));
  }
}

TEST_F(TSensFixture, GuardsAndDCTerms) {
  double p = 1, q = 1;
  line->dPQdVoltPolar(&from, &from, opfBusVolt, true, p, q, false);
  EXPECT_EQ(p, 0) << "no AC derivative in DC";
  line->dPQdXFTap(&from, OPFXFTap, true, p, q);
  EXPECT_EQ(p, 0);
  line->d2PQdXFTap2(&from, OPFXFTap, true, p, q);
  EXPECT_NE(p, 0) << "the second derivative does not test DC";

  // The DC derivatives: the to bus as slack sets only the from-end term.
  to.fMyCat = 3;
  std::int32_t ps = -1;
  double f = 0, t = 0, s = 0;
  line->DCdFlowdVolt(&from, ps, f, t, s, false, 1.0);
  EXPECT_NEAR(f, -1.0 / line->TotalXforDCPF(), 1e-9);
  EXPECT_EQ(t, 0);
  Complex bf{0, 0}, bt{0, 0};
  line->dFlowdVoltPolarSetBMismatch(0, true, &from, false, bf, bt, false, 1.0);
  EXPECT_NE(bf.re, 0);
  EXPECT_EQ(bt.re, 0) << "nothing for a slack end";
  EXPECT_EQ(bt.im, 0);

  std::vector<double> angles{0, 0.2, -0.1};
  const double atFrom = line->dFlowdAngleDC(0, true, &from, angles, 0.05);
  EXPECT_NEAR(atFrom, (0.2 + 0.1 - 0.05) * line->InvXForDCPD(0), 1e-12);
  EXPECT_EQ(line->dFlowdAngleDC(0, true, &to, angles, 0.05), -atFrom);
  EXPECT_NE(line->CalculatedPdControlDC(angles, &from, 1.0), 0);

  // Open at one end: the control chain products are 0; fully open: every flow derivative.
  line->fStatus = 2;
  EXPECT_EQ(line->CalculatedPdControlDC(angles, &from, 1.0), 0);
  BusComplex dv(3, Complex{0.01f, 0.01f});
  line->CalculatedPQdControl(dv, p, q, true, &from, 1.0);
  EXPECT_EQ(p, 0);
  line->fStatus = 0;
  line->dPQdVoltPolar(&from, &to, opfBusVolt, false, p, q, false);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(line->dMVAdVoltPolar(&from, &to, opfBusVolt, false, false), 0);
  line->dPQdVoltPolar(&from, &to, opfBusVolt, false, p, q, true);
  EXPECT_NE(p, 0) << "ignoring the status";
}
