#include "case/branches/XFormer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/TRLine.h"

namespace {
BranchLimitArray NoLimits() { return BranchLimitArray{}; }

// A branch with no buses: enough for the record's own arithmetic.
struct TXfFixture : ::testing::Test {
  TTRLine* head = nullptr;
  TTRLine line{nullptr, nullptr, " 1", 0, 0, 0, 0.01, 0.1, 0, 1.0, 0, NoLimits(), 1, head, true};
};
}  // namespace

TEST_F(TXfFixture, CreateDefaultsByControlType) {
  TXFormer ps(kXFTypePhase, &line, nullptr, -30, 30, 0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(ps.Step(), 2.0f);
  EXPECT_EQ(line.btype, kXFTypePhase);

  TXFormer ltc(-kXFTypeLTC, &line, nullptr, 0, 0, 0.95, 1.05, 0, 0.001, -0.002);
  EXPECT_EQ(line.btype, kXFTypeLTC);  // the absolute value of the type
  EXPECT_FLOAT_EQ(ltc.TapMin(), 0.5f);
  EXPECT_FLOAT_EQ(ltc.TapMax(), 1.5f);
  EXPECT_FLOAT_EQ(ltc.Step(), 0.00625f);
  EXPECT_EQ(ltc.GetLocalControlMode(), xflcmNone);
  EXPECT_DOUBLE_EQ(ltc.sense, 0.5);  // no regulated bus
  EXPECT_FLOAT_EQ(ltc.magnetG, 0.001f);
  EXPECT_FLOAT_EQ(ltc.magnetB, -0.002f);
  EXPECT_FLOAT_EQ(ltc.fSecRegMinInTSS, 0.95f);
  EXPECT_FLOAT_EQ(ltc.fSecRegMaxInTSS, 1.05f);
  EXPECT_FLOAT_EQ(ltc.LineDropCompX(), 1e-4f);
}

TEST_F(TXfFixture, LineDropCompXKeepsItsMinimumMagnitude) {
  TXFormer xf(kXFTypeLTC, &line, nullptr, 0.9, 1.1, 0.95, 1.05, 0.00625, 0, 0);
  const struct {
    double in;
    float out;
  } cases[] = {{0, 1e-4f}, {-0.00005, -1e-4f}, {0.0002, 0.0002f}, {-0.3, -0.3f}};
  for (const auto& c : cases) {
    xf.SetLineDropCompX(c.in);
    EXPECT_FLOAT_EQ(xf.LineDropCompX(), c.out) << c.in;
  }
}

TEST_F(TXfFixture, TapRangeAndLargestMove) {
  TXFormer xf(kXFTypeLTC, &line, nullptr, 0.9, 1.1, 0.95, 1.05, 0.00625, 0, 0);
  EXPECT_EQ(xf.Taprange(), 32);
  EXPECT_EQ(xf.MaxTapChange, 21);
  xf.SetStep(0);
  EXPECT_EQ(xf.Taprange(), 0);
  EXPECT_EQ(xf.MaxTapChange, 0);
}

TEST_F(TXfFixture, LocalControlModeToggleAndOPFReading) {
  TXFormer xf(kXFTypeLTC, &line, nullptr, 0.9, 1.1, 0.95, 1.05, 0.00625, 0, 0);
  xf.SetLocalControlMode(xflcmYesPowerFlow);
  xf.ToggleLocalControlMode();
  EXPECT_EQ(xf.GetLocalControlMode(), xflcmNone);
  xf.SetLocalControlMode(xflcmOPF);  // an LTC cannot be an OPF control
  EXPECT_EQ(xf.GetLocalControlMode(), xflcmNone);
  EXPECT_EQ(xf.LocalControlModeString(), "NO");

  line.btype = kXFTypePhase;
  xf.SetLocalControlMode(xflcmYesPowerFlow);
  xf.ToggleLocalControlMode();
  EXPECT_EQ(xf.GetLocalControlMode(), xflcmOPF);
  EXPECT_EQ(xf.LocalControlModeString(), "OPF");
  xf.ToggleLocalControlMode();
  EXPECT_EQ(xf.GetLocalControlMode(), xflcmNone);
}

TEST_F(TXfFixture, RegulationTargetsAndNeedForMoves) {
  TXFormer xf(kXFTypeMvar, &line, nullptr, 0.9, 1.1, 0.98, 1.02, 0.00625, 0, 0);
  xf.XFormerRegRangeTargetType = xfttMaxMinOfRegRange;
  EXPECT_FLOAT_EQ(static_cast<float>(xf.GetRegRangeTarget(0.95)), 0.98f);
  EXPECT_FLOAT_EQ(static_cast<float>(xf.GetRegRangeTarget(1.00)), 1.00f);
  EXPECT_FLOAT_EQ(static_cast<float>(xf.GetRegRangeTarget(1.05)), 1.02f);
  xf.XFormerRegRangeTargetType = xfttMiddleOfRegRange;
  EXPECT_FLOAT_EQ(static_cast<float>(xf.GetRegRangeTarget(0.95)), 1.00f);

  EXPECT_TRUE(xf.NeedLTCMVRTapChange(1.5));
  EXPECT_FALSE(xf.NeedLTCMVRTapChange(1.0));
  xf.reglow = 1.0f;
  xf.reghigh = 1.0004f;  // too narrow a range to act on
  EXPECT_FALSE(xf.NeedLTCMVRTapChange(5.0));
  EXPECT_FALSE(xf.NeedLTCMVRTapChange(-5.0));

  // With a known sensitivity no move is asked at the limit it would have to pass.
  xf.reglow = 0.98f;
  xf.reghigh = 1.02f;
  xf.SetDidCalcSense(true);
  xf.sense = 1;
  line.PRIVATE_TapRat = 1.1f;
  EXPECT_FALSE(xf.NeedLTCMVRTapChange(0.5));
  EXPECT_TRUE(xf.NeedLTCMVRTapChange(1.5));
}

TEST_F(TXfFixture, OscillationGuardStopsControlAfterThreeReversals) {
  TXFormer xf(kXFTypeLTC, &line, nullptr, 0.9, 1.1, 0.95, 1.05, 0.00625, 0, 0);
  xf.SetLocalControlMode(xflcmYesPowerFlow);
  double del = 0.00625;
  for (int i = 0; i < 2; ++i) {
    xf.PrevDel = del;
    del = -del;
    xf.FixOscillations(del);
  }
  EXPECT_EQ(xf.OscCnt, 2);
  EXPECT_EQ(xf.GetLocalControlMode(), xflcmYesPowerFlow);
  xf.PrevDel = del;
  xf.FixOscillations(-del);
  EXPECT_EQ(xf.GetLocalControlMode(), xflcmNone);
  EXPECT_EQ(xf.OscCnt, 0);
  xf.OscCnt = 2;
  xf.FixOscillations(0);
  EXPECT_EQ(xf.OscCnt, 0);
}

TEST_F(TXfFixture, TapSenseFromRegulatedBusPosition) {
  TXFormer xf(kXFTypeLTC, &line, nullptr, 0.9, 1.1, 0.95, 1.05, 0.00625, 0, 0);
  xf.TapSenseInit(5, 5, 7);
  EXPECT_DOUBLE_EQ(xf.sense, 0.8);
  EXPECT_TRUE(xf.GetPTITapSense());
  EXPECT_TRUE(xf.GetValidPTITapSense());
  xf.TapSenseInit(7, 5, 7);
  EXPECT_DOUBLE_EQ(xf.sense, -0.8);
  EXPECT_FALSE(xf.GetPTITapSense());
  xf.TapSenseInit(9, 5, 7);  // a remote bus follows the PTI tap sense
  EXPECT_DOUBLE_EQ(xf.sense, -0.8);
  xf.TapSenseInit(0, 5, 7);
  EXPECT_DOUBLE_EQ(xf.sense, 0.8);
}

TEST(XFormerConversions, TapBetweenTransformerAndSystemBases) {
  using X = TXFormer;
  // Windings at the buses' nominal kV: the ratio is the same on both bases.
  EXPECT_FLOAT_EQ(static_cast<float>(X::ConvertTapFromTransformerToSystemPassIn(1.05, 138, 69, 138, 69, 1, 1, false)),
                  1.05f);
  const double t = X::ConvertTapFromTransformerToSystemPassIn(1.05, 138, 69, 140, 69, 1, 1, false);
  EXPECT_NEAR(t, 1.05 * 140 / 138, 1e-6);
  for (bool incl : {false, true}) {
    const double sys = X::ConvertTapFromTransformerToSystemPassIn(1.0375, 138, 69, 140, 66, 1.025, 0.98, incl);
    const double back = X::ConvertTapFromSystemToTransformerPassIn(sys, 138, 69, 140, 66, 1.025, 0.98, incl);
    EXPECT_NEAR(back, 1.0375, 1e-6) << incl;
  }
  // Zero bases (callers should not pass them) never give an undefined ratio.
  const double z = X::ConvertTapFromTransformerToSystemPassIn(1.05, 0, 0, 0, 0, 1, 1, false);
  EXPECT_TRUE(std::isfinite(z));
}

TEST(XFormerConversions, ImpedanceAndAdmittanceRatios) {
  using X = TXFormer;
  EXPECT_FLOAT_EQ(static_cast<float>(X::SeriesImpedanceRatioSystemOverTransformerPassIn(100, 50, 138, 138, 1)), 2.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(X::SeriesImpedanceRatioSystemOverTransformerPassIn(100, 0, 138, 138, 1)), 1.0f);
  EXPECT_NEAR(X::SeriesImpedanceRatioSystemOverTransformerPassIn(100, 100, 138, 140, 1.05),
              (1.05 * 140 / 138) * (1.05 * 140 / 138), 1e-5);
  EXPECT_FLOAT_EQ(static_cast<float>(X::ShuntAdmittanceRatioSystemOverTransformerPassIn(100, 50, 138, 138)), 0.5f);
  // A zero kV leaves out the voltage factor; a zero MVA base the power factor.
  EXPECT_FLOAT_EQ(static_cast<float>(X::ShuntAdmittanceRatioSystemOverTransformerPassIn(100, 50, 0, 138)), 0.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(X::ShuntAdmittanceRatioSystemOverTransformerPassIn(0, 50, 69, 138)), 0.25f);
}

TEST_F(TXfFixture, TapPositionsAndEMSNumbering) {
  TXFormer xf(kXFTypeLTC, &line, nullptr, 0.9, 1.1, 0.95, 1.05, 0.00625, 0, 0);
  line.PRIVATE_TapRat = 1.0125f;
  EXPECT_NEAR(xf.GetTapPos(), 2.0, 1e-4);
  EXPECT_NEAR(xf.GetTapPosMin(), -16.0, 1e-4);
  EXPECT_EQ(xf.GetTapPosFromRatioAndRound(1.013), 2);
  EXPECT_NEAR(xf.RoundRatioToStep(1.013), 1.0125, 1e-6);
  EXPECT_NEAR(xf.RoundRatioToStep(1.3), 1.1, 1e-6);  // clamped to the limits

  xf.fTapPosEMSNom = 17;
  xf.fTapPosEMSStepSign = false;
  EXPECT_DOUBLE_EQ(xf.EMSPosFromTapPos(3), 14);
  EXPECT_DOUBLE_EQ(xf.TapPosFromEMSPos(14), 3);
  EXPECT_NEAR(xf.GetTapPosEMSMin(), xf.EMSPosFromValue(xf.TapMax()), 1e-4);
  EXPECT_NEAR(xf.GetTapPosEMSMin(), 1, 1e-4);
  xf.SetTapPosEMSMin(0);  // falling numbering: the minimum EMS position sets TapMax
  EXPECT_NEAR(xf.TapMax(), 1.0 + 17 * 0.00625, 1e-5);

  xf.SetTapPos(-4);
  EXPECT_NEAR(line.taprat(), 0.975, 1e-6);
  xf.SetStep(0);
  EXPECT_EQ(xf.GetTapPos(), 0.0f);
  xf.SetTapPos(3);  // no step: nothing moves
  EXPECT_NEAR(line.taprat(), 0.975, 1e-6);
}

TEST_F(TXfFixture, ReachableTapRangeInWholeSteps) {
  TXFormer xf(kXFTypeLTC, &line, nullptr, 0.9, 1.1, 0.95, 1.05, 0.00625, 0, 0);
  line.PRIVATE_TapRat = 1.0125f;
  xf.SetDynTapMinMax(false);
  EXPECT_NEAR(xf.DynamicTapMin(), 0.9, 1e-6);
  EXPECT_NEAR(xf.DynamicTapMax(), 1.1, 1e-6);
  line.PRIVATE_TapRat = 1.01f;
  xf.SetDynTapMinMax(false);
  EXPECT_NEAR(xf.DynamicTapMin(), 0.90375, 1e-5);
  EXPECT_NEAR(xf.DynamicTapMax(), 1.0975, 1e-5);
  // A phase shifter uses its limits unless discrete steps are asked for.
  line.btype = kXFTypePhase;
  xf.SetDynTapMinMax(false);
  EXPECT_FLOAT_EQ(xf.DynamicTapMin(), xf.TapMin());
}

TEST_F(TXfFixture, AssignCopiesControlDataButNotTheRegulatedBusOrFlags) {
  TXFormer a(kXFTypeLTC, &line, nullptr, 0.9, 1.1, 0.95, 1.05, 0.00625, 0.01, 0.02);
  a.SetLocalControlMode(xflcmYesPowerFlow);
  a.SetOPFRegEnforceLimits(true);
  a.fTapPosEMSNom = 9;
  a.SetLineDropCompX(0.05);
  a.fVECGRP = "YNd1";
  TXFormer b;
  b.Assign(a);
  EXPECT_EQ(b.fLocalControlMode, xflcmYesPowerFlow);
  EXPECT_FLOAT_EQ(b.TapMin(), 0.9f);
  EXPECT_EQ(b.MaxTapChange, a.MaxTapChange);
  EXPECT_FLOAT_EQ(b.LineDropCompX(), 0.05f);
  EXPECT_EQ(b.fVECGRP, "YNd1");
  EXPECT_FALSE(b.GetOPFRegEnforceLimits());
  EXPECT_EQ(b.fTapPosEMSNom, 0);
}

TEST_F(TXfFixture, RebasingScalesMagnetizingAndFlowRanges) {
  TXFormer xf(kXFTypeMvar, &line, nullptr, 0.9, 1.1, -0.5, 0.5, 0.00625, 0.01, 0.02);
  xf.SetLineDropCompX(0.1);
  xf.ChangePUValuesForNewSBase(100, 200);
  EXPECT_FLOAT_EQ(xf.magnetG, 0.005f);
  EXPECT_FLOAT_EQ(xf.reghigh, 0.25f);
  EXPECT_FLOAT_EQ(xf.LineDropCompX(), 0.2f);
}

TEST(XFormerFlags, PTIRawCodesPackIntoOneByte) {
  TXFormer xf;
  EXPECT_EQ(xf.PTIRAW_CW(), 1);
  xf.SetPTIRAW_CW(3);
  xf.SetPTIRAW_CZ(2);
  xf.SetPTIRAW_CM(4);
  xf.SetPTIRAW_CZ(7);  // not a code: unchanged
  EXPECT_EQ(xf.PTIRAW_CW(), 3);
  EXPECT_EQ(xf.PTIRAW_CZ(), 2);
  EXPECT_EQ(xf.PTIRAW_CM(), 4);
  EXPECT_EQ(xf.PRIVATE_PTIRAW_CWCZCM, 2 | (1 << 2) | (3 << 4));
}

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/testing/CaseBuilder.h"
#include "objects/options/SolutionOptions.h"

// Whether the power flow may move a tap: mode, energized branch, an area allowing automatic
// control, a live regulated bus and the enable options; data that cannot work switches the
// transformer off control.
TEST(XFormerActiveForControl, RulesAndRefusals) {
  struct Row {
    const char* what;
    std::int16_t kind;
    double tapMin, tapMax;
    bool withRegBus, regBusDead, areaAllows, lineOpen, globalOff;
    bool active;
    bool switchedOff;
  } rows[] = {
      {"LTC in order", kXFTypeLTC, 0.9, 1.1, true, false, true, false, false, true, false},
      {"area forbids", kXFTypeLTC, 0.9, 1.1, true, false, false, false, false, false, false},
      {"regulated bus dead", kXFTypeLTC, 0.9, 1.1, true, true, true, false, false, false, false},
      {"branch open", kXFTypeLTC, 0.9, 1.1, true, false, true, true, false, false, false},
      {"options disable LTCs", kXFTypeLTC, 0.9, 1.1, true, false, true, false, true, false, false},
      {"limits crossed", kXFTypeLTC, 1.1, 0.9, true, false, true, false, false, false, true},
      {"limits equal", kXFTypeLTC, 1.0, 1.0, true, false, true, false, false, false, false},
      {"range over 0.9", kXFTypeLTC, 0.5, 1.5, true, false, true, false, false, false, true},
      {"no regulated bus", kXFTypeLTC, 0.9, 1.1, false, false, true, false, false, false, true},
      {"phase shifter wide range", kXFTypePhase, -30, 30, false, false, true, false, false, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TPowerSystem ps("xf");
    TCaseBuilder b(ps);
    b.Area(1, "A").Bus(1).Bus(2).Bus(3).Line(2, 3, "1", 0, 0.1, 0).Transformer(1, 2, "1", 0, 0.05, 1.0);
    TTRLine* line = b.LastLine();
    TBus* reg = r.withRegBus ? ps.PSFindBus(2) : nullptr;
    line->pxf = std::make_unique<TXFormer>(r.kind, line, reg, r.tapMin, r.tapMax, 0.98, 1.02, 0.00625, 0, 0);
    TXFormer& xf = *line->pxf;
    // The constructor may widen crossed or empty limits; the rules judge the data as entered.
    xf.fTapMin = static_cast<float>(r.tapMin);
    xf.fTapMax = static_cast<float>(r.tapMax);
    xf.SetLocalControlMode(xflcmYesPowerFlow);
    ps.FindArea(1)->fAutoXF = r.areaAllows;
    if (r.regBusDead) ps.PSFindBus(2)->fstatus = 0;
    if (r.lineOpen) line->ChangeStatus(ps.YBus, 0);
    const bool ltcOn = TTavSolutionOptions::getEnableLTCControl();
    TTavSolutionOptions::setEnableLTCControl(!r.globalOff);
    const bool psOn = TTavSolutionOptions::getEnablePSControl();
    TTavSolutionOptions::setEnablePSControl(true);
    EXPECT_EQ(xf.ActiveForControl(true), r.active);
    TTavSolutionOptions::setEnableLTCControl(ltcOn);
    TTavSolutionOptions::setEnablePSControl(psOn);
    EXPECT_EQ(xf.GetLocalControlMode(), r.switchedOff ? xflcmNone : xflcmYesPowerFlow);
    // Without the global flags the options do not count.
    if (r.globalOff) {
      EXPECT_TRUE(xf.ActiveForControl(false));
    }
  }
}
