// VSC DC lines in the power flow: the DC side from the converters' modes, the generators'
// orders, the MVA limits with the re-dispatch of the other converter, and bad data.
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/Island.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/Gen.h"
#include "case/hvdc/VSCDCLine.h"

namespace {
class TVSCSolution : public ::testing::Test {
 protected:
  TFactoryOptions options;  // MVA base 100
  TBus fromBus, toBus;
  TIsland fromIsland, toIsland;
  TGen fromGen, toGen;
  TVSCDCLine line{"Link", nullptr};
  TVSCDCConverter& F = line.FromConv;
  TVSCDCConverter& T = line.ToConv;

  void SetUp() override {
    for (TBus* b : {&fromBus, &toBus}) b->fnomvoltage = 230;
    fromBus.pIsland = &fromIsland;
    toBus.pIsland = &toIsland;
    F.ConvBus = &fromBus;
    T.ConvBus = &toBus;
    F.fFakeGen = &fromGen;
    T.fFakeGen = &toGen;
    // The from converter holds 200 kV; the to converter feeds 100 MW into its AC system.
    F.fDCMode = vscDCModeVoltage;
    F.fDCSet = 200;
    T.fDCMode = vscDCModePower;
    T.fDCSet = 100;
    line.fRDC = 10;
  }
  void ResetIslands() {
    fromIsland.SolutionInformation().DCLinesSolved = true;
    toIsland.SolutionInformation().DCLinesSolved = true;
  }
};
}  // namespace

TEST_F(TVSCSolution, VoltageAtOneEndPowerAtTheOther) {
  line.SolveVSCDC(false, false);
  EXPECT_NEAR(T.fDCVoltkV, 194.868, 1e-3);  // V2^2 - 200 V2 + 1000 = 0
  EXPECT_NEAR(line.fDCCurrent_kAmp, 0.51317, 1e-5);
  EXPECT_NEAR(F.fDCMW, 102.633, 1e-3);
  EXPECT_FLOAT_EQ(T.fDCMW, -100);
  EXPECT_NEAR(toGen.MWRef, 1.0, 1e-6);  // the to generator produces 100 MW
  EXPECT_NEAR(fromGen.MWRef, -1.02633, 1e-5);
  EXPECT_EQ(fromGen.gstatus(), 1);
  EXPECT_EQ(toGen.gstatus(), 1);
  EXPECT_TRUE(fromGen.AVRAble());

  // The mirror: the to converter holds 200 kV and the from converter draws 100 MW.
  F.fDCMode = vscDCModePower;
  F.fDCSet = -100;
  T.fDCMode = vscDCModeVoltage;
  T.fDCSet = 200;
  line.SolveVSCDC(false, false);
  EXPECT_NEAR(F.fDCVoltkV * line.fDCCurrent_kAmp, 100, 1e-3);
  EXPECT_NEAR(F.fDCVoltkV - T.fDCVoltkV, line.fDCCurrent_kAmp * 10, 1e-6);
  EXPECT_NEAR(T.fDCMW, -200 * line.fDCCurrent_kAmp, 1e-4);

  // Nearly no resistance: lossless.
  line.fRDC = 5e-6f;
  line.SolveVSCDC(false, false);
  EXPECT_DOUBLE_EQ(F.fDCVoltkV, 200);
  EXPECT_NEAR(line.fDCCurrent_kAmp, 0.5, 1e-9);
}

TEST_F(TVSCSolution, AnACSideOrderCoversTheConverterLosses) {
  line.fPowerSetPointOnDCSide = false;
  T.fALoss = 500;  // kW
  T.fBLoss = 2;    // kW per A
  line.SolveVSCDC(false, false);
  const double amps = 1000 * line.fDCCurrent_kAmp;
  EXPECT_NEAR(T.fDCMW + T.ConverterLossMW(amps), -100, 1e-3);  // 100 MW reach the AC system
  EXPECT_NEAR(toGen.MWRef, 1.0, 1e-5);
  EXPECT_NEAR(T.fDCVoltkV, 200 - line.fDCCurrent_kAmp * 10, 1e-6);

  T.fMinLoss = 5000;  // above 0.5 + 2 x ~510 A: the minimum loss holds
  line.SolveVSCDC(false, false);
  EXPECT_NEAR(T.fDCMW + 5.0, -100, 1e-3);

  // Without any loss coefficient the DC-side formula holds even for an AC-side order.
  T.fALoss = T.fBLoss = T.fMinLoss = 0;
  line.SolveVSCDC(false, false);
  EXPECT_FLOAT_EQ(T.fDCMW, -100);
}

TEST_F(TVSCSolution, ModesThatCannotCarryPowerSwitchConvertersOff) {
  struct Case {
    const char* what;
    TVSCDCConvDCMode fromDC, toDC;
    TVSCDCConvACMode fromAC, toAC;
    int fromOn, toOn;
  };
  const Case cases[] = {
      {"both hold voltage", vscDCModeVoltage, vscDCModeVoltage, vscACModeVoltage, vscACModeVoltage, 0, 0},
      {"both hold power", vscDCModePower, vscDCModePower, vscACModeVoltage, vscACModeVoltage, 0, 0},
      {"both out", vscDCModeOut, vscDCModeOut, vscACModeVoltage, vscACModeVoltage, 0, 0},
      {"from out, to regulates voltage", vscDCModeOut, vscDCModePower, vscACModeVoltage, vscACModeVoltage, 0, 1},
      {"from out, to follows a power factor", vscDCModeOut, vscDCModePower, vscACModeVoltage, vscACModePowerFactor,
       0, 0},
      {"to out, from regulates voltage", vscDCModeVoltage, vscDCModeOut, vscACModeVoltage, vscACModeVoltage, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    F.fDCMode = c.fromDC;
    T.fDCMode = c.toDC;
    F.fACMode = c.fromAC;
    T.fACMode = c.toAC;
    F.fALoss = T.fALoss = 300;
    F.fMinLoss = T.fMinLoss = 800;
    line.SolveVSCDC(false, false);
    EXPECT_EQ(fromGen.gstatus(), c.fromOn);
    EXPECT_EQ(toGen.gstatus(), c.toOn);
    EXPECT_EQ(line.fDCCurrent_kAmp, 0);
    EXPECT_EQ(F.fDCMW, 0);
    EXPECT_EQ(T.fDCVoltkV, 0);
    // A converter left on draws its no-load losses.
    if (c.toOn) {
      EXPECT_NEAR(toGen.MWRef, -0.8 / 100, 1e-7);
    }
  }
  line.SetStatus(0);
  F.fDCMode = vscDCModeVoltage;
  T.fDCMode = vscDCModePower;
  line.SolveVSCDC(false, false);
  EXPECT_EQ(fromGen.gstatus(), 0);
}

TEST_F(TVSCSolution, ConverterHeldOnItsMVALimitAndTheOtherRedispatched) {
  struct Case {
    const char* what;
    float pwf, mvar, sMax;
    double p, q;  // expected AC power of the to converter afterwards (per unit, drawn)
  };
  const Case cases[] = {
      {"MW kept, Mvar cut", 1, 50, 110, -1.0, -std::sqrt(1.21 - 1.0)},
      {"Mvar kept, MW cut", 0, 50, 110, -std::sqrt(1.21 - 0.25), -0.5},
      {"Mvar beyond the limit: MW to nothing", 0, 120, 110, 0, -1.1},
      {"MW beyond the limit: Mvar to nothing", 1, 50, 90, -0.9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    line.SolveVSCDC(false, false);
    T.fPWF = c.pwf;
    T.fSMax = c.sMax;
    toGen.mvr = c.mvar / 100;
    ResetIslands();
    EXPECT_FALSE(line.CheckSmaxIMaxConverterLimits(false, 1e-4));
    EXPECT_NEAR(T.GetACMW(), c.p, 1e-5);
    EXPECT_NEAR(T.GetACMvar(), c.q, 1e-5);
    EXPECT_FALSE(toGen.AVRAble());
    EXPECT_FALSE(toIsland.SolutionInformation().DCLinesSolved);
    // The DC side follows: the to converter's DC power is its new AC power, the from
    // converter supplies it with the line's loss.
    EXPECT_NEAR(T.fDCMW, T.GetACMW() * 100, 1e-3);
    EXPECT_NEAR(F.GetACMW() * 100, F.fDCMW, 1e-3);
    EXPECT_NEAR(F.fDCMW + T.fDCMW, line.fDCCurrent_kAmp * line.fDCCurrent_kAmp * 10, 1e-3);
  }
}

TEST_F(TVSCSolution, WeightedLimitLandsOnTheCircle) {
  line.SolveVSCDC(false, false);
  T.fPWF = 0.7f;
  T.fSMax = 100;
  toGen.mvr = 0.4f;
  line.CheckSmaxIMaxConverterLimits(false, 1e-4);
  EXPECT_NEAR(std::hypot(T.GetACMW(), T.GetACMvar()), 1.0, 1e-5);
  // Along dP = G dQ from (-1, -0.4) with G = (P/Q)(1 - w)/w.
  const double G = (-1.0 / -0.4) * 0.3 / 0.7;
  EXPECT_NEAR((T.GetACMW() + 1.0) / (T.GetACMvar() + 0.4), G, 1e-3);
}

TEST_F(TVSCSolution, EqualExcessAtBothVoltageConvertersCutsNeither) {
  line.SolveVSCDC(false, false);
  F.fSMax = 90;
  T.fSMax = 90;
  fromGen.MWRef = -1.0f;  // both at 1.0 per unit, each 0.1 over
  toGen.MWRef = 1.0f;
  fromGen.mvr = toGen.mvr = 0;
  EXPECT_TRUE(line.CheckSmaxIMaxConverterLimits(false, 1e-4));
  EXPECT_FLOAT_EQ(toGen.MWRef, 1.0f);
  T.fSMax = 95;  // now the from converter is further over: it alone is cut
  EXPECT_FALSE(line.CheckSmaxIMaxConverterLimits(false, 1e-4));
  EXPECT_NEAR(std::hypot(F.GetACMW(), F.GetACMvar()), 0.9, 1e-5);
}

TEST_F(TVSCSolution, SolvingWithLimitsAlwaysMarksBothIslands) {
  ResetIslands();
  line.SolveVSCDC(false, true);
  EXPECT_FALSE(fromIsland.SolutionInformation().DCLinesSolved);
  EXPECT_FALSE(toIsland.SolutionInformation().DCLinesSolved);
  EXPECT_DOUBLE_EQ(TVSCDCLine::ConverterMVALimit(0, 1000, &toBus), std::sqrt(3.0) * 230 / 100);
  EXPECT_DOUBLE_EQ(TVSCDCLine::ConverterMVALimit(50, 1000, &toBus), 0.5);
}

TEST_F(TVSCSolution, BadDataNeverLeavesNaN) {
  struct Case {
    const char* what;
    void (*spoil)(TVSCDCLine&);
  };
  const Case cases[] = {
      {"zero voltage setpoint", [](TVSCDCLine& l) { l.FromConv.fDCSet = 0; }},
      {"order beyond what the line carries", [](TVSCDCLine& l) { l.ToConv.fDCSet = 5000; }},
      {"negative resistance", [](TVSCDCLine& l) { l.fRDC = -10; }},
      {"no converter bus", [](TVSCDCLine& l) { l.ToConv.ConvBus = nullptr; }},
      {"no generators", [](TVSCDCLine& l) { l.FromConv.fFakeGen = l.ToConv.fFakeGen = nullptr; }},
      {"zero weighting with a tiny limit", [](TVSCDCLine& l) { l.ToConv.fPWF = 0.3f; l.ToConv.fSMax = 1e-3f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    line.fPowerSetPointOnDCSide = true;
    c.spoil(line);
    for (bool dcpf : {false, true}) {
      line.SolveVSCDC(dcpf, true);
      line.CheckSmaxIMaxConverterLimits(dcpf, 1e-4);
      line.UpdateDCFromACPower(dcpf);
      for (double v : {line.fDCCurrent_kAmp, F.fDCVoltkV, T.fDCVoltkV, static_cast<double>(F.fDCMW),
                       static_cast<double>(T.fDCMW), F.GetACMW(), T.GetACMW(), F.GetACMvar(), T.GetACMvar()})
        EXPECT_TRUE(std::isfinite(v));
    }
  }
}
