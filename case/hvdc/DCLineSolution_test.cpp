// Two-terminal DC line in the power flow: operating point, current margin, converter limits,
// taps and angles, AC-side powers with losses, Jacobian terms and bad data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case/branches/Island.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/hvdc/DCLine.h"
#include "platform/UiServices.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
const double kBridge = std::sqrt(2.0) * 3 / kPi;
double Rad(double deg) { return deg * kPi / 180; }

std::vector<std::string>* gLines = nullptr;
void Collect(const std::string& text, TColor, TColor, bool) {
  if (gLines) gLines->push_back(text);
}

// A 500 kV link of two 2-bridge converters on 230 kV buses, 10 ohms of line.
class TDCLineSolution : public ::testing::Test {
 protected:
  TFactoryOptions options;  // MVA base 100
  TBus rect, inv;
  TIsland rectIsland, invIsland;
  TDCLine line{&rect, &inv, '1'};

  void SetUp() override {
    rect.fnum = 1;
    inv.fnum = 2;
    rect.pIsland = &rectIsland;
    inv.pIsland = &invIsland;
    line.MDC = 1;
    line.SetRDC(10);
    line.VSCHD = 500;
    line.Delti = 0.15f;
    line.RBridges = line.IBridges = 2;
    line.RACBase = line.IACBase = 230;
    line.RTR = line.ITR = 1;
    line.RectXC = line.InvXC = 5;
    line.RALFMN = 5;
    line.RALFMX = 90;
    line.IALFMN = 15;
    line.IALFMX = 90;
    line.RSTP = line.ISTP = 0;
    line.SetRTMX(1.5f);
    line.SetRTMN(0.9f);
    line.SetITMX(1.5f);
    line.SetITMN(0.9f);
  }
  // P and Q at the rectifier bus for its voltage, with the taps as they stand.
  double RectQ(double vb) {
    rect.fvolt = vb;
    line.SetPQ(false);
    return line.sQRect;
  }
  double RectP(double vb) {
    rect.fvolt = vb;
    line.SetPQ(false);
    return line.sPRect;
  }
  double InvP(double vb) {
    inv.fvolt = vb;
    line.SetPQ(false);
    return line.sPInv;
  }
  double InvQ(double vb) {
    inv.fvolt = vb;
    line.SetPQ(false);
    return line.sQInv;
  }
};
}  // namespace

TEST_F(TDCLineSolution, OperatingPointFollowsModeAndSchedulingPoint) {
  struct Case {
    const char* what;
    std::uint8_t mode;
    float setpoint, rcomp;
    double I, Vr, Vi, Vsched;
  };
  const double iRect = (-500 + std::sqrt(250000.0 + 4000)) / 20;
  const Case cases[] = {
      {"100 MW at the rectifier", 1, 100, 0, iRect, 500 + iRect * 10, 500, 500},
      {"100 MW at the inverter", 1, -100, 0, 0.2, 502, 500, 500},
      {"1000 A", 2, 1000, 0, 1.0, 510, 500, 500},
      {"1000 A, voltage held 4 ohms into the line", 2, 1000, 4, 1.0, 506, 496, 500},
      {"compounding beyond the line holds at the rectifier", 2, 1000, 20, 1.0, 500, 490, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    line.MDC = c.mode;
    line.SetSetVLSigned(c.setpoint);
    line.RComp = c.rcomp;
    line.CurrentMarginActiveMode = 0;
    line.CalculateDCOperatingPoint(false);
    EXPECT_EQ(line.CurrentMarginActiveMode, 1);
    EXPECT_EQ(line.VoltageControllerAtVoltageLimit, 0);
    EXPECT_NEAR(line.DCkAmp, c.I, 1e-5);
    EXPECT_NEAR(line.VRect, c.Vr, 1e-3);
    EXPECT_NEAR(line.VInv, c.Vi, 1e-3);
    EXPECT_NEAR(line.VSched_OperatingPoint(), c.Vsched, 1e-3);
  }
}

TEST_F(TDCLineSolution, InverterTakesTheReducedOrderWhenTheRectifierRunsOutOfAngle) {
  std::vector<std::string> lines;
  gLines = &lines;
  const TMessageLogSink before = MessageLogSink();
  SetMessageLogSink(&Collect);
  rect.fvolt = 0.7;  // at its minimum tap the rectifier reaches about 470 kV, short of 510
  line.MDC = 2;
  line.SetSetVLSigned(1000);
  EXPECT_FALSE(line.Solve(false, false));
  EXPECT_EQ(line.CurrentMarginActiveMode, 2);
  EXPECT_EQ(line.VoltageControllerAtVoltageLimit, 1);
  const double I = 0.85;
  const double vr = 2 * (kBridge * 0.7 * 230 / 0.9 * std::cos(Rad(5)) - 5 * 3 / kPi * I);
  EXPECT_NEAR(line.DCkAmp, I, 1e-6);
  EXPECT_NEAR(line.VRect, vr, 1e-3);
  EXPECT_NEAR(line.VInv, vr - I * 10, 1e-3);
  // At its voltage limit the rectifier sits at its minimum tap and angle.
  EXPECT_NEAR(line.GetRTAP(), 0.9, 1e-6);
  EXPECT_NEAR(line.falpha, Rad(5), 1e-9);
  line.Solve(false, false);
  SetMessageLogSink(before);
  gLines = nullptr;
  ASSERT_EQ(lines.size(), 1u);  // the limit is reported when reached, not again
  EXPECT_NE(lines[0].find("Rec: "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" CKT 1"), std::string::npos) << lines[0];
}

TEST_F(TDCLineSolution, PowerOrderHeldAgainstTheInverterVoltageLimit) {
  inv.fvolt = 0.6;  // the inverter cannot hold 500 kV
  line.SetSetVLSigned(400);
  line.CalculateDCOperatingPoint(false);
  EXPECT_EQ(line.VoltageControllerAtVoltageLimit, 2);
  EXPECT_NEAR(line.VInv, line.InverterLimitVoltage(line.DCkAmp), 0.05);
  EXPECT_NEAR(line.VRect * line.DCkAmp, 400, 0.5);  // still 400 MW at the rectifier
  EXPECT_NEAR(line.VRect - line.VInv, line.DCkAmp * 10, 1e-3);
}

TEST_F(TDCLineSolution, DCPowerFlowUsesALosslessFlatModel) {
  line.SetSetVLSigned(200);
  line.VSCHD = 400;
  EXPECT_TRUE(line.Solve(false, true));
  EXPECT_NEAR(line.DCkAmp, 0.5, 1e-7);
  EXPECT_NEAR(line.sPRect, 2.0, 1e-7);
  EXPECT_NEAR(line.sPInv, -2.0, 1e-7);
  EXPECT_EQ(line.sQRect, 0);
  EXPECT_NEAR(line.PDesiredIntoLine(&rect, true), 2.0, 1e-6);
  EXPECT_NEAR(line.PDesiredIntoLine(&inv, true), -2.0, 1e-6);
  EXPECT_EQ(line.PDesiredIntoLine(nullptr, true), 0);
}

TEST_F(TDCLineSolution, ReportRowFromEitherEnd) {
  rect.fname = "NORTH";
  inv.fname = "SOUTH";
  line.name = " Link ";
  line.SetSetVLSigned(200);
  line.VSCHD = 400;
  double mw = 0, mvar = 0;
  EXPECT_EQ(line.Pout(1, true, mw, mvar), " TO      2 SOUTH        1   200.00     ||Link");
  EXPECT_NEAR(mw, 2.0, 1e-6);
  EXPECT_EQ(line.Pout(2, true, mw, mvar), " TO      1 NORTH        1  -200.00     ||Link");
}

TEST_F(TDCLineSolution, SolveSetsTapsForMinimumAnglesAndDrawsReactivePower) {
  line.MDC = 2;
  line.SetSetVLSigned(1000);
  line.fVdiodeRect = 0.5f;
  line.fVdiodeInv = 0.4f;
  line.RectRC = 0.2f;
  line.InvRC = 0.1f;
  EXPECT_FALSE(line.Solve(false, false));
  EXPECT_FALSE(rectIsland.SolutionInformation().DCLinesSolved);
  EXPECT_FALSE(invIsland.SolutionInformation().DCLinesSolved);
  // Continuous taps put both converters at their minimum angles.
  EXPECT_NEAR(line.falpha, Rad(5), 1e-9);
  EXPECT_NEAR(line.fgamma, Rad(15), 1e-9);
  EXPECT_NEAR(line.RectifierFiringAngle(line.GetRTAP()), Rad(5), 1e-5);
  EXPECT_NEAR(line.InverterExtinctionAngle(line.GetITAP()), Rad(15), 1e-5);
  // Real power with the converter losses; both converters consume reactive power.
  const double I = 1.0;
  EXPECT_NEAR(line.sPRect, (I * line.VRect + 2 * (0.5 * I + 2 * 0.2 * I * I)) / 100, 1e-6);
  EXPECT_NEAR(line.sPInv, (-I * line.VInv + 2 * (0.4 * I + 2 * 0.1 * I * I)) / 100, 1e-6);
  EXPECT_GT(line.sQRect, 0);
  EXPECT_GT(line.sQInv, 0);
  EXPECT_LT(line.sQRect, line.sPRect);
  // Nothing moves on the next step: settled.
  rectIsland.SolutionInformation().DCLinesSolved = true;
  EXPECT_TRUE(line.Solve(false, false));
  EXPECT_TRUE(rectIsland.SolutionInformation().DCLinesSolved);
  double p = 0, q = 0;
  line.StaticPQ(&inv, false, p, q);
  EXPECT_NEAR(p, line.sPInv, 1e-9);
  EXPECT_NEAR(q, line.sQInv, 1e-9);
}

TEST_F(TDCLineSolution, ContinuousTapStopsAtItsMaximum) {
  line.SetRTMX(0.95f);
  line.MDC = 2;
  line.SetSetVLSigned(1000);
  line.Solve(false, false);
  EXPECT_FLOAT_EQ(line.GetRTAP(), 0.95f);
  EXPECT_GT(line.falpha, Rad(5));
  EXPECT_NEAR(line.falpha, line.RectifierFiringAngle(line.GetRTAP()), 1e-12);
}

TEST_F(TDCLineSolution, SteppedTapsMoveOnlyOutsideTheirBand) {
  line.MDC = 2;
  line.SetSetVLSigned(1000);
  line.Solve(false, false);  // continuous: angles at their minimum
  const float atMinimum = line.GetRTAP();
  line.RSTP = line.ISTP = 0.00625f;
  line.Solve(false, false);
  EXPECT_FLOAT_EQ(line.GetRTAP(), atMinimum);  // within 0.1 degree: left alone

  line.SetRTAP(0.9f);  // a large firing angle: the tap steps up towards the minimum angle
  line.SetITAP(0.9f);
  line.Solve(false, false);
  const double t = line.GetRTAP();
  EXPECT_GT(t, 0.9);
  EXPECT_LE(t, 1.5);
  EXPECT_GT(line.RectifierFiringAngle(t), Rad(5));
  EXPECT_LT(line.RectifierFiringAngle(t + 2 * 0.00625), Rad(5) + Rad(1));
  EXPECT_NEAR(line.falpha, line.RectifierFiringAngle(t), 1e-12);
  EXPECT_GE(line.InverterExtinctionAngle(line.GetITAP()), Rad(15) - 1e-9);
  EXPECT_LT(line.InverterExtinctionAngle(line.GetITAP() + 0.00625), Rad(15));
}

TEST_F(TDCLineSolution, JacobianTermsMatchFiniteDifferences) {
  line.MDC = 2;
  line.SetSetVLSigned(1000);
  line.Solve(false, false);
  line.SetRTAP(line.GetRTAP() - 0.02f);  // away from the angle limits
  line.SetITAP(line.GetITAP() - 0.02f);
  line.SetPQ(false);
  // DC quantities are kept in single precision: a step that moves them well past its noise.
  const double h = 1e-3;
  const auto near = [](double a, double b) { EXPECT_NEAR(a, b, 2e-3 * std::abs(b)) << a << " vs " << b; };
  EXPECT_EQ(line.dPdVRect(), 0);  // not at a voltage limit: the rectifier's P does not follow V
  const double dqRect = line.dQdVRect(), dqInv = line.dQdVInv();
  near(dqRect, (RectQ(1 + h) - RectQ(1 - h)) / (2 * h));
  rect.fvolt = 1;
  near(dqInv, (InvQ(1 + h) - InvQ(1 - h)) / (2 * h));
  inv.fvolt = 1;

  rect.fvolt = 0.7;  // the rectifier at its voltage limit: P and Q follow its bus voltage
  line.Solve(false, false);
  ASSERT_EQ(line.VoltageControllerAtVoltageLimit, 1);
  line.SetPQ(false);
  const double dp = line.dPdVRect(), dq = line.dQdVRect();
  EXPECT_GT(dp, 0);
  near(dp, (RectP(0.7 + h) - RectP(0.7 - h)) / (2 * h));
  near(dq, (RectQ(0.7 + h) - RectQ(0.7 - h)) / (2 * h));

  rect.fvolt = 1;
  inv.fvolt = 0.6;  // the inverter at its voltage limit, the rectifier holding the current
  line.Solve(false, false);
  ASSERT_EQ(line.VoltageControllerAtVoltageLimit, 2);
  line.SetPQ(false);
  const double dpInv = line.dPdVInv(), dqInvAtLimit = line.dQdVInv();
  EXPECT_LT(dpInv, 0);  // a higher voltage delivers more
  near(dpInv, (InvP(0.6 + h) - InvP(0.6 - h)) / (2 * h));
  near(dqInvAtLimit, (InvQ(0.6 + h) - InvQ(0.6 - h)) / (2 * h));
}

TEST_F(TDCLineSolution, BlockedOrDeEnergizedLinesInjectNothing) {
  line.SetSetVLSigned(100);
  line.MDC = 0;
  EXPECT_TRUE(line.Solve(false, false));
  EXPECT_EQ(line.getStatus(), 0);  // a blocked line is opened
  double p = 9, q = 9;
  line.StaticPQ(&rect, false, p, q);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(q, 0);
  line.SetStatus(1);
  line.MDC = 1;
  inv.fstatus = 0;
  EXPECT_TRUE(line.Solve(false, false));
  EXPECT_EQ(line.sPRect, 0);
  EXPECT_EQ(line.DCkAmp, 0);
  EXPECT_EQ(line.PDesiredIntoLine(&rect, false), 0);
}

TEST_F(TDCLineSolution, BadDataNeverLeavesNaNOrHangs) {
  struct Case {
    const char* what;
    void (*spoil)(TDCLine&, TBus&);
  };
  const Case cases[] = {
      {"no bridges", [](TDCLine& l, TBus&) { l.RBridges = l.IBridges = 0; }},
      {"zero scheduled voltage", [](TDCLine& l, TBus&) { l.VSCHD = 0; }},
      {"negative scheduled voltage", [](TDCLine& l, TBus&) { l.VSCHD = -500; }},
      {"zero AC base", [](TDCLine& l, TBus&) { l.RACBase = l.IACBase = 0; }},
      {"zero taps", [](TDCLine& l, TBus&) { l.SetRTMN(0); l.SetITMN(0); l.SetRTAP(0); l.SetITAP(0); }},
      {"negative resistance", [](TDCLine& l, TBus&) { l.SetRDC(-3); }},
      {"dead rectifier bus", [](TDCLine&, TBus& b) { b.fvolt = 0; }},
      {"negative commutating reactance", [](TDCLine& l, TBus&) { l.RectXC = l.InvXC = -50; }},
      {"huge power order", [](TDCLine& l, TBus&) { l.SetSetVLSigned(-1e9f); }},
      {"negative tap step", [](TDCLine& l, TBus&) { l.RSTP = l.ISTP = -0.01f; }},
      {"tiny tap step over a wide range",
       [](TDCLine& l, TBus&) { l.RSTP = l.ISTP = 1e-9f; l.SetRTMX(1e6f); l.SetITMX(1e6f); }},
      {"not a mode", [](TDCLine& l, TBus&) { l.MDC = 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::uint8_t mode : {1, 2}) {
      SetUp();
      line.MDC = mode;
      line.SetSetVLSigned(mode == 1 ? 300.0f : 1000.0f);
      rect.fvolt = inv.fvolt = 1;
      c.spoil(line, rect);
      for (bool dcpf : {false, true}) {
        line.Solve(false, dcpf);
        line.SetPQ(dcpf);
        const double values[] = {line.sPRect, line.sQRect, line.sPInv, line.sQInv,  line.DCkAmp,
                                 line.VRect,  line.VInv,   line.falpha, line.fgamma, line.GetRTAP(),
                                 line.GetITAP(), line.dQdVRect(), line.dQdVInv(), line.dPdVRect(),
                                 line.dPdVInv(), line.PDesiredIntoLine(&rect, dcpf), line.VSched_OperatingPoint()};
        for (double v : values) EXPECT_TRUE(std::isfinite(v));
      }
    }
  }
}

TEST(DCLineData, TapsResistanceAndSetpointAccessors) {
  TFactoryOptions options;
  TDCLine line(nullptr, nullptr, '1');
  line.fRectTapFixedAC = 1.02f;
  line.SetRTAP(1.05f);
  EXPECT_NEAR(line.fRectTap, 1.03f, 1e-6);
  EXPECT_NEAR(line.GetRTAP(), 1.05f, 1e-6);
  line.SetRDC(5e-8f);
  EXPECT_FLOAT_EQ(line.RDC(), 1e-7f);
  line.fRDC = 0;
  EXPECT_FLOAT_EQ(line.RDC(), 1e-7f);  // read through the floor as well
  line.SetRDC(-3);
  EXPECT_FLOAT_EQ(line.RDC(), -3);
  line.SetRDC(10);
  line.RComp = 12;
  EXPECT_FLOAT_EQ(line.RDC_InvSide(), 10);
  EXPECT_FLOAT_EQ(line.RDC_RectSide(), 0);
  line.SetSetVLSigned(-200);
  line.MDC = 1;
  EXPECT_FLOAT_EQ(line.GetSetVLSigned(), -200);
  line.MDC = 2;
  EXPECT_FLOAT_EQ(line.GetSetVLSigned(), 200);  // a current order has no side
  EXPECT_EQ(TDCLine::GetMDCAsString(2), "Current (Amps)");
  EXPECT_EQ(TDCLine::GetMDCAsString(3), "");
}
