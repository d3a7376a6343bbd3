// Branch ratings, the limit group's choices, violation tests, pie-chart loading, the OPF
// binding state and the power-circle and line-parameter estimates.
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"

namespace {
struct TLimits : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("limits");
  TCaseBuilder b{*ps};
  TTRLine* line = nullptr;
  TLimitSet* group = nullptr;

  void SetUp() override {
    b.Bus(1, "ONE", 138).Bus(2, "TWO", 138).Bus(3, "THREE", 69, 2, 2).Line(1, 2, "1", 0.01, 0.1, 0.02);
    line = b.LastLine();
    group = ps->LimitSetMonEle(1);
    ASSERT_NE(group, nullptr);
  }
};

// The flow at an end in MVA, from the bus voltages.
double MVAAt(const TTRLine& l, const TBus* b) { return l.MVA(b, false) * 100; }
}  // namespace

TEST_F(TLimits, RatingsAndTheMostRestrictive) {
  BranchLimitArray lims{};
  lims[1] = 1.2f;
  lims[2] = 0.8f;
  line->SetLimitArray(lims);
  EXPECT_FLOAT_EQ(line->GetLimSpecified(0), 0.8f);
  EXPECT_FLOAT_EQ(line->GetLimSpecified(16), 0);
  line->SetLim(0, 5);
  line->SetLim(16, 5);
  EXPECT_FLOAT_EQ(line->GetLimSpecified(0), 0.8f);
  line->SetLimitArray(BranchLimitArray{});
  EXPECT_FLOAT_EQ(line->GetLimSpecified(0), 0);

  // Amperes at the from bus's nominal voltage use the fixed root of three.
  line->SetLimAmp(1, 418.37f);
  EXPECT_NEAR(line->GetLimSpecified(1), 418.37 * 1.732051 * 138 / 100000, 1e-6);
  EXPECT_NEAR(line->GetLimSpecifiedAmp(1), 418.37, 1e-3);

  // The group's rating set, percent and unit.
  group->LineRateSet = 3;
  group->LinePercent = 0.9f;
  EXPECT_EQ(line->TheRatingSet(), 3);
  EXPECT_NEAR(line->TheBranchLimPercent(), 90, 1e-4);
  line->SetTheRatingSet(2);
  EXPECT_EQ(group->LineRateSet, 2);
  line->MonEle = -1;
  EXPECT_EQ(line->TheRatingSet(), 2) << "a negative MonEle keeps its group";
}

TEST_F(TLimits, AmperesOnlyForLinesBetweenOneVoltage) {
  EXPECT_FALSE(line->UsesAmpLimits(1));
  EXPECT_TRUE(line->UsesAmpLimits(0));
  b.Line(2, 3, "1", 0.01, 0.1, 0);
  EXPECT_FALSE(b.LastLine()->UsesAmpLimits(0)) << "different nominal voltages";
  line->SetIsXF(true);
  EXPECT_FALSE(line->UsesAmpLimits(0)) << "a transformer";
}

TEST_F(TLimits, ViolationTakesTheEndTheGroupMonitors) {
  // An angle gives the two ends different flows (charging and losses).
  TBus* one = line->pfbs;
  one->SetVoltP(1.0, 0.1);
  const double fromMVA = MVAAt(*line, line->pfbs), toMVA = MVAAt(*line, line->ptbs);
  ASSERT_NE(fromMVA, toMVA);
  const double larger = std::max(fromMVA, toMVA), smaller = std::min(fromMVA, toMVA);
  line->SetLim(1, static_cast<float>((larger + smaller) / 2 / 100));
  TypeOfLimitViol kind;
  double value = 0, limit = 0;
  const TBus* end = nullptr;
  EXPECT_TRUE(line->LimitViolation(false, false, 1, 0, 1, 1.0, kind, value, limit, end));
  EXPECT_EQ(kind, lmBranchMVA);
  EXPECT_NEAR(std::fabs(value), larger, 1e-6);
  EXPECT_EQ(end, fromMVA > toMVA ? line->pfbs : line->ptbs);
  EXPECT_FALSE(line->LimitViolation(false, false, 1, 1, 1, 1.0, kind, value, limit, end));
  EXPECT_NEAR(std::fabs(value), smaller, 1e-6);
  EXPECT_FALSE(line->LimitViolation(false, false, 1, 7, 1, 1.0, kind, value, limit, end));
  // Exactly at the limit is no violation; a zero rating never is.
  line->SetLim(1, static_cast<float>(larger / 100));
  const double atLimit = line->GetLimSpecified(1) * 100;
  EXPECT_EQ(line->LimitViolation(false, false, 1, 0, 1, larger / atLimit, kind, value, limit, end),
            std::fabs(value) > larger / atLimit * limit);
  line->SetLim(1, 0);
  EXPECT_FALSE(line->LimitViolation(false, false, 1, 0, 1, 1.0, kind, value, limit, end));
  // Amperes where the group asks and the line qualifies.
  line->SetLim(1, 0.01f);
  EXPECT_TRUE(line->LimitViolation(false, false, 0, 0, 1, 1.0, kind, value, limit, end));
  EXPECT_EQ(kind, lmBranchAmp);
}

TEST_F(TLimits, MonitoringAndReporting) {
  line->pfbs->SetVoltP(1.0, 0.1);
  line->SetLim(1, 0.01f);
  EXPECT_TRUE(line->ReportLimits(ksaPF, false, true, false));
  EXPECT_TRUE(line->MonitorActual());
  EXPECT_TRUE(line->ViolatedNormalInPresentCase());
  // One end qualifying is enough: the from bus's zone stops reporting (a tie to area 2).
  b.Line(1, 3, "1", 0.01, 0.1, 0);
  TTRLine* tie = b.LastLine();
  tie->pfbs->BusZone->fReportLimits = false;
  EXPECT_TRUE(tie->ReportLimits(ksaPF, false, false, false));
  tie->ptbs->BusArea->fReportLimits = false;
  EXPECT_FALSE(tie->ReportLimits(ksaPF, false, false, false));
  tie->ptbs->BusArea->fReportLimits = true;
  tie->pfbs->BusZone->fReportLimits = true;
  // Bypassed, open, unmonitored or in a disabled group: not reported or not violated.
  line->SetLineByPass(0);
  EXPECT_FALSE(line->ReportLimits(ksaPF, false, false, false));
  line->SetLineByPass(1);
  line->fStatus = 0;
  EXPECT_FALSE(line->ReportLimits(ksaPF, false, false, false));
  EXPECT_TRUE(line->ReportLimits(ksaPF, false, false, true));
  line->fStatus = 1;
  line->MonEle = -1;
  EXPECT_FALSE(line->ViolatedNormalInPresentCase());
  line->MonEle = 1;
  group->Disabled = true;
  EXPECT_FALSE(line->ViolatedNormalInPresentCase());
  group->Disabled = false;
  // The OPF needs an area enforcing branch limits.
  EXPECT_FALSE(line->ReportLimits(ksaLPOPF, false, false, false));
}

TEST_F(TLimits, PieChartAndBinding) {
  line->pfbs->SetVoltP(1.0, 0.1);
  const double s = MVAAt(*line, line->pfbs);
  line->SetLim(1, static_cast<float>(s / 85.0));  // 85 % at the from end
  EXPECT_NEAR(line->GetPercentForPieChart(0, line->pfbs, 0, 0), 0.85, 1e-5);
  EXPECT_NEAR(line->GetPercent(1, line->pfbs, false), 85, 1e-3);
  const double p = line->MW(line->pfbs, false) * 100;
  EXPECT_NEAR(line->GetPercentForPieChart(0, line->pfbs, 1, 0), std::fabs(p) / (s / 0.85), 1e-5);
  EXPECT_NEAR(line->GetPercentForPieChart(0, line->ptbs, 1, 0),
              std::fabs(line->MW(line->ptbs, false) * 100) / (s / 0.85), 1e-5) << "negative flows count";
  EXPECT_EQ(line->GetPercentForPieChart(0, line->pfbs, 6, 0), 0);

  EXPECT_EQ(TTRLine::MVABindingString(2), "Always");
  EXPECT_EQ(TTRLine::MVABindingString(3), "");
  // Binding state: only with an area enforcing limits in the OPF does the state count.
  line->fMVABinding = 1;
  EXPECT_EQ(line->MVABinding(100), 0);
  EXPECT_FALSE(line->SetMVABinding(85, 100, 90)) << "not binding: reads as state 0";
}

TEST_F(TLimits, PowerCirclesAndLineParameters) {
  // A limit far beyond the circle: the circle's extreme point with Q at its centre.
  float ppf, qqf, ppt, qqt;
  line->DetermineIntersectionOfOperatingCircleAndLimitingCircle(1, 1000, false, ppf, qqf, ppt, qqt);
  double r = 0, x = 0;
  line->RXBeingUsed(r, x);
  const double e = r * r + x * x, rho = std::sqrt(r * r / (e * e) + x * x / (e * e));
  const double u = r / e, v = -(0.01 - x / e);  // half the charging at each end
  EXPECT_NEAR(ppf, u + rho, 1e-3);
  EXPECT_NEAR(qqf, v, 1e-3);
  // A limit inside: the point lies on the limit circle.
  line->DetermineIntersectionOfOperatingCircleAndLimitingCircle(1, 1.0f, false, ppf, qqf, ppt, qqt);
  EXPECT_NEAR(std::hypot(ppf, qqf), 1.0, 1e-3);
  EXPECT_GT(ppf, 0);
  // Amperes at 0.95 per unit act as 0.95 per unit MVA.
  line->pfbs->SetVoltP(0.95, 0);
  line->ptbs->SetVoltP(0.95, 0);
  float a[4], m[4];
  line->DetermineIntersectionOfOperatingCircleAndLimitingCircle(1, 1.0f, true, a[0], a[1], a[2], a[3]);
  line->DetermineIntersectionOfOperatingCircleAndLimitingCircle(1, 0.95f, false, m[0], m[1], m[2], m[3]);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[k], m[k], 1e-4) << k;
  // An MW flow outside the circle gives the centre's Q.
  float qf = 0, qt = 0;
  line->DetermineMVAREstimateUsingPowerCircles(1e4f, -1e4f, qf, qt);
  line->DetermineIntersectionOfOperatingCircleAndLimitingCircle(1, 1e6f, false, ppf, qqf, ppt, qqt);
  EXPECT_NEAR(qf, qqf, 1e-3);
  EXPECT_NEAR(qt, qqt, 1e-3);
  // In amperes the limit comes back unchanged.
  line->SetLim(1, 0.5f);
  EXPECT_NEAR(line->GetCVoltMWLimit(0, 1), line->GetLimSpecifiedAmp(1), 1e-3);
  EXPECT_GT(line->GetCVoltMWLimit(1, 1), 0);
  EXPECT_LE(line->GetCVoltMWLimit(1, 1), 50.0 + 1e-3);

  // Surge impedance loading and charging.
  EXPECT_NEAR(line->CalculateSurgeImpedanceLoading(), 100 / std::sqrt(std::hypot(0.01, 0.1) / 0.02), 1e-6);
  double fa, ta, fv, tv;
  line->CalculateOpenEndedChargingAmpsAtNominal(fa, ta, fv, tv);
  EXPECT_GT(fa, 0);
  EXPECT_GT(fv, 1.0) << "an open end rises (Ferranti)";
  TTRLine* chain = nullptr;
  BranchLimitArray none{};
  TTRLine bare(line->pfbs, line->ptbs, "9", 0, 1, 2, 0.01, 0.1, 0, 1, 0, none, 1, chain, false);
  EXPECT_EQ(bare.CalculateSurgeImpedanceLoading(), 0);

  // Distributed parameters give back the lumped model when the sections join again.
  KsDComplex gl, zc;
  EXPECT_FALSE(bare.GetDistributedLineParameters(gl, zc));
  EXPECT_EQ(gl.re, 0);
  EXPECT_TRUE(line->GetDistributedLineParameters(gl, zc));
  TTRLine s1(line->pfbs, line->ptbs, "7", 0, 1, 2, 0.01, 0.1, 0, 1, 0, none, 1, chain, false);
  TTRLine s2(line->pfbs, line->ptbs, "8", 0, 1, 2, 0.01, 0.1, 0, 1, 0, none, 1, chain, false);
  line->GetImpedancesForTap(s1, s2, 100, false);
  EXPECT_NEAR(s1.r(), 0.01, 1e-6);
  EXPECT_NEAR(s1.x(), 0.1, 1e-6);
  EXPECT_NEAR(s1.c(), 0.02, 1e-6);
  line->GetImpedancesForTap(s1, s2, 40, false);
  EXPECT_NEAR(s1.x() + s2.x(), 0.1, 1e-4);
  bare.GetImpedancesForTap(s1, s2, 40, false);
  EXPECT_NEAR(s1.x(), 0.04, 1e-7);
  EXPECT_EQ(s2.c(), 0);

  // Voltage profile: the from end first, the to end last.
  std::vector<double> f, vm;
  ASSERT_TRUE(line->GetLineVoltageProfile(5, f, vm));
  EXPECT_NEAR(vm[1], 0.95, 1e-6);
  EXPECT_NEAR(f[5], 1.0, 1e-12);
  EXPECT_NEAR(vm[5], 0.95, 1e-4);
  ASSERT_TRUE(line->GetLineVoltageProfile(1, f, vm));
  EXPECT_NEAR(vm[1], 0.95, 1e-6) << "one point is the from end";
  line->SetIsXF(true);
  f.assign(2, 7.0);
  EXPECT_FALSE(line->GetLineVoltageProfile(5, f, vm));
  EXPECT_EQ(f[1], 7.0) << "left unchanged";
}

TEST_F(TLimits, LimitFieldsReadTheGroupsChoices) {
  line->pfbs->SetVoltP(1.0, 0.1);
  line->SetLim(1, 0.5f);
  line->SetLim(2, 0.25f);
  const auto value = [&](TSGFieldType f, std::int32_t loc) {
    bool valid = false;
    const double v = line->SGGetValueObj(f, loc, otPresent, valid);
    EXPECT_TRUE(valid) << f << ":" << loc;
    return v;
  };
  const double pf = line->GetPercent(1, line->pfbs, false), pt = line->GetPercent(1, line->ptbs, false);
  EXPECT_NEAR(value(ksfield::LinePercent, 0), pf, 1e-4);
  EXPECT_NEAR(value(ksfield::LinePercent, 1), pt, 1e-4);
  EXPECT_NEAR(value(ksfield::LinePercent, 4), line->GetPercent(2, line->pfbs, false), 1e-4) << "set B";
  EXPECT_NEAR(value(ksfield::LineMaxPercent, 0), std::max(pf, pt), 1e-4);
  EXPECT_NEAR(value(ksfield::LineLimitPercent, 2), std::max(pf, pt), 1e-3) << "the larger end by default";
  group->LimBranchEndMonitor = 1;
  EXPECT_NEAR(value(ksfield::LineLimitPercent, 2), std::min(pf, pt), 1e-3);
  EXPECT_NEAR(value(ksfield::LineLimitValue, 0), 50, 1e-4);
  EXPECT_EQ(line->SGGetFieldObj(ksfield::LSName, 0, 0, 0), "Default");
  line->SetLim(1, 0.001f);
  EXPECT_EQ(value(ksfield::LineMonEle, 2), 1) << "violated";
  EXPECT_TRUE(line->LimitViolField(ksfield::LineMaxPercent, 0));
  EXPECT_TRUE(line->LimitViolField(ksfield::LinePercent, 0));
  EXPECT_FALSE(line->LimitViolField(ksfield::XFTapMin, 0)) << "no transformer record";
  line->MonEle = 0;
  bool valid = true;
  line->SGGetValueObj(ksfield::LineLimitFlow, 2, otPresent, valid);
  EXPECT_FALSE(valid) << "no group monitors the branch";
}

TEST_F(TLimits, TerminalGroupAndResultFields) {
  b.Line(1, 3, "1", 0.01, 0.1, 0.02);
  TTRLine* tie = b.LastLine();
  EXPECT_EQ(tie->SGGetFieldObj(ksfield::AreaName, 1, 0, 0), tie->ptbs->SGGetFieldObj(ksfield::AreaName, 0, 0, 0));
  EXPECT_NE(tie->SGGetFieldObj(ksfield::AreaName, 0, 0, 0), tie->SGGetFieldObj(ksfield::AreaName, 1, 0, 0));
  bool valid = false;
  EXPECT_NEAR(tie->SGGetValueObj(ksfield::SurgeImpedanceLoading, 0, otPresent, valid),
              tie->CalculateSurgeImpedanceLoading(), 1e-9);
  EXPECT_TRUE(valid);
  tie->SetIsXF(true);
  tie->SGGetValueObj(ksfield::SurgeImpedanceLoading, 0, otPresent, valid);
  EXPECT_FALSE(valid) << "lines only";
  tie->fGIC_DCAmps_F3 = 30;
  tie->fGIC_DCAmps_T3 = -45;
  EXPECT_NEAR(tie->SGGetValueObj(ksfield::GICLineDCFlow, 2, otPresent, valid), 15, 1e-6) << "the larger magnitude";
  EXPECT_NEAR(tie->SGGetValueObj(ksfield::GICLineDCFlowMag, 1, otPresent, valid), 15, 1e-6);
  double fa, ta, fv, tv;
  line->CalculateOpenEndedChargingAmpsAtNominal(fa, ta, fv, tv);
  EXPECT_NEAR(line->SGGetValueObj(ksfield::ChargingAmpsOpenEnded, 0, otPresent, valid), ta, 1e-9) << "to end's amps first";
}
