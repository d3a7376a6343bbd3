// Multi-terminal DC networks in the power flow: DC bus voltages, setpoint reallocation and
// limits, the DC power-flow model, converter powers and bad data.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "case/branches/Island.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/hvdc/MultiTerminalDC.h"

namespace {
// Converters on four AC buses (the first holds the DC voltage), DC buses 1 to 4 on them.
class TMTDCSolution : public ::testing::Test {
 protected:
  TFactoryOptions options;  // MVA base 100
  TIsland island;
  std::array<TBus, 4> ac;
  TMultiTerminalDC net{nullptr, 1, 1, nullptr, 0, 0, 1};

  void SetUp() override {
    island.fViable = true;
    for (TBus& b : ac) {
      b.pIsland = &island;
      b.fvolt = 1;
    }
    net.SetVconvBus(&ac[0]);
    net.OriginalVConvBus = &ac[0];
  }
  TMTDCConverter& Conv(std::size_t at, char type, float setpoint, float partFact = 0) {
    auto c = std::make_unique<TMTDCConverter>();
    c->MTDCRec = &net;
    c->ACBus = &ac[at];
    c->ConvType = type;
    c->N = 2;
    c->EBas = 230;
    c->XComm = 5;
    c->AlphaMin = 5;
    c->AlphaMax = 30;
    c->GammaMin = 15;
    c->GammaMax = 30;
    c->TPMX = 1.5f;
    c->TPMN = 0.8f;
    c->TSTP = 0.00625f;
    c->SchedVolt = 500;
    c->ConverterPartFact = partFact;
    c->SetSetVL(setpoint);
    return *net.ConverterList.Add(std::move(c));
  }
  void Bus(std::size_t at) {
    auto b = std::make_unique<TMTDCBus>();
    b->MTDCRec = &net;
    b->IDC = static_cast<std::int16_t>(at + 1);
    b->ACBus = &ac[at];
    net.DCBusList.Add(std::move(b));
  }
  TMTDCLine& Line(int from, int to, float r) {
    auto l = std::make_unique<TMTDCLine>();
    l->MTDCRec = &net;
    l->FromDC = static_cast<std::int16_t>(from);
    l->ToDC = static_cast<std::int16_t>(to);
    l->SetRDC(r);
    return *net.DCLineList.Add(std::move(l));
  }
  // Inverter holding 500 kV at bus 1, a 300 MW rectifier at 2, a 100 MW inverter at 3, meshed.
  void ThreeTerminals() {
    Conv(0, 'I', 500);
    Conv(1, 'R', 300);
    Conv(2, 'I', -100);
    for (std::size_t i = 0; i < 3; ++i) Bus(i);
    Line(1, 2, 5);
    Line(2, 3, 10);
    Line(1, 3, 8);
  }
  double Volt(int dcBus) const { return net.FindDCBus(dcBus)->DCVolt; }
};
}  // namespace

TEST_F(TMTDCSolution, DCVoltagesSatisfyTheNetworkEquations) {
  ThreeTerminals();
  net.SolveDCNetwork(false, false);
  const double v1 = Volt(1), v2 = Volt(2), v3 = Volt(3);
  EXPECT_DOUBLE_EQ(v1, 500);
  // Power injected at each DC bus (MW) equals what its lines carry away.
  EXPECT_NEAR(300, v2 * (v2 - v1) / 5 + v2 * (v2 - v3) / 10, 1e-2);
  EXPECT_NEAR(-100, v3 * (v3 - v1) / 8 + v3 * (v3 - v2) / 10, 1e-2);
  EXPECT_GT(v2, v1);
  EXPECT_NEAR(net.DCLineList.Item(0)->PRIVATE_CalculateCurrent, (v1 - v2) / 5, 1e-5);
  EXPECT_NEAR(net.DCLineList.Item(1)->PRIVATE_CalculateCurrent, (v2 - v3) / 10, 1e-5);
  const TMTDCConverter& rect = *net.ConverterList.Item(1);
  const TMTDCConverter& inv = *net.ConverterList.Item(2);
  EXPECT_NEAR(rect.SchedVolt, v2, 1e-3);
  EXPECT_NEAR(rect.IDC, 300 / v2, 1e-6);
  EXPECT_NEAR(inv.IDC, 100 / v3, 1e-6);
  EXPECT_NEAR(net.ConverterList.Item(0)->IDC, 300 / v2 - 100 / v3, 1e-5);  // the controller balances
}

TEST_F(TMTDCSolution, SolveGivesConverterPowersAndSettles) {
  ThreeTerminals();
  EXPECT_FALSE(net.Solve(true, false));
  const TMTDCConverter& ctl = *net.ConverterList.Item(0);
  const TMTDCConverter& rect = *net.ConverterList.Item(1);
  const TMTDCConverter& inv = *net.ConverterList.Item(2);
  EXPECT_NEAR(rect.SetP, rect.IDC * rect.SchedVolt / 100, 1e-5);  // no converter losses here
  EXPECT_NEAR(rect.SetP, 3.0, 1e-3);
  EXPECT_NEAR(inv.SetP, -1.0, 1e-3);
  EXPECT_LT(ctl.SetP, 0);
  for (const TMTDCConverter* c : {&ctl, &rect, &inv}) {
    EXPECT_GT(c->SetQ, 0);  // every converter absorbs reactive power
    EXPECT_GE(c->FiringAngle, c->AngMN() * 3.14159265358979 / 180 - 1e-6);
  }
  EXPECT_TRUE(net.Solve(false, false));
  double p = 0, q = 0;
  net.StaticPQ(&ac[1], p, q);
  EXPECT_NEAR(p, rect.SetP, 1e-3);
}

TEST_F(TMTDCSolution, DeadConverterSetpointMovesToItsTypeByParticipation) {
  net.MTDCMode = 2;  // current control: setpoints in A
  struct Case {
    const char* what;
    float f2, f3;
    double a2, a3;
  };
  const Case cases[] = {
      {"in proportion to the factors", 1, 3, 225, 275},
      {"in equal shares without factors", 0, 0, 250, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net.ConverterList.Clear();
    net.DCBusList.Clear();
    net.DCLineList.Clear();
    Conv(0, 'I', 500);
    TMTDCConverter& r2 = Conv(1, 'R', 200, c.f2);
    TMTDCConverter& r3 = Conv(2, 'R', 200, c.f3);
    TMTDCConverter& dead = Conv(3, 'R', 100, 5);
    for (std::size_t i = 0; i < 4; ++i) Bus(i);
    Line(1, 2, 5);
    Line(1, 3, 5);
    Line(1, 4, 5);
    for (TBus& b : ac) b.fvolt = 1;
    ac[3].fvolt = 0;
    ASSERT_TRUE(net.InitializeDCSystem(false));
    EXPECT_NEAR(r2.GetSetVL(false), c.a2, 1e-3);
    EXPECT_NEAR(r3.GetSetVL(false), c.a3, 1e-3);
    EXPECT_EQ(dead.GetSetVL(false), 0);
    EXPECT_TRUE(dead.ForceConvStatusOut);
    EXPECT_FLOAT_EQ(dead.GetSetVL(true), 100);  // the user's setpoint stays
  }
}

TEST_F(TMTDCSolution, SetpointsHeldToMaxCurrent) {
  net.MTDCMode = 2;
  Conv(0, 'I', 500);
  TMTDCConverter& r2 = Conv(1, 'R', 200, 1);
  TMTDCConverter& r3 = Conv(2, 'R', 200, 1);
  for (std::size_t i = 0; i < 3; ++i) Bus(i);
  Line(1, 2, 5);
  Line(1, 3, 5);
  r2.MaxCurrent = 200.3f;  // 0.3 A above the setpoint: counts as at its maximum
  r2.EnforceCurrentLimit = true;
  EXPECT_FLOAT_EQ(net.SetpointCurrent(r2), 0.2003f);
  r2.MaxCurrent = 150;
  ASSERT_TRUE(net.InitializeDCSystem(false));
  EXPECT_NEAR(r2.GetSetVL(false), 150, 1e-3);
  EXPECT_NEAR(r3.GetSetVL(false), 250, 1e-3);  // the excess goes to the other rectifier
}

TEST_F(TMTDCSolution, NothingToCarryZeroesTheNetwork) {
  ThreeTerminals();
  net.ConverterList.Item(1)->SetSetVL(0);
  net.ConverterList.Item(2)->SetSetVL(0);
  net.ConverterList.Item(1)->SetP = 1;
  EXPECT_FALSE(net.InitializeDCSystem(false));
  EXPECT_TRUE(net.Solve(true, false));
  for (const auto& c : net.ConverterList) {
    EXPECT_EQ(c->SetP, 0);
    EXPECT_EQ(c->IDC, 0);
  }
  EXPECT_EQ(Volt(2), 0);
}

TEST_F(TMTDCSolution, DCPowerFlowBalancesAtTheControllerAndSplitsCurrentsEvenly) {
  ThreeTerminals();
  Line(2, 3, 1000);  // a second path 2-3: resistance does not count in this model
  EXPECT_FALSE(net.Solve(true, true));
  const TMTDCConverter& ctl = *net.ConverterList.Item(0);
  for (const auto& c : net.ConverterList) EXPECT_FLOAT_EQ(c->SchedVolt, 500);
  EXPECT_NEAR(net.ConverterList.Item(1)->SetP, 3.0, 1e-6);
  EXPECT_NEAR(ctl.SetP, -(3.0 - 1.0), 1e-6);
  EXPECT_EQ(net.ConverterList.Item(1)->SetQ, 0);
  EXPECT_FLOAT_EQ(net.DCLineList.Item(1)->PRIVATE_CalculateCurrent,
                  net.DCLineList.Item(3)->PRIVATE_CalculateCurrent);
}

TEST_F(TMTDCSolution, TooSmallANetworkIsLeftAlone) {
  Conv(0, 'I', 500);
  Conv(1, 'R', 300);
  Bus(0);
  Bus(1);
  net.DCBusList.Item(1)->DCVolt = 123;
  net.SolveDCNetwork(false, false);  // no DC line
  EXPECT_EQ(Volt(2), 123);
}

TEST_F(TMTDCSolution, ConverterRelations) {
  Conv(0, 'R', 100);
  TMTDCConverter& c = *net.ConverterList.Item(0);
  c.Tap = 0.5f;
  c.FixedTapAC = 0.5f;
  EXPECT_EQ(c.GetTapUsed(), 1.0);  // a zero tap reads as 1
  c.fVdiode = 0.01f;
  c.RComm = 0.5f;
  c.IDC = 2;
  EXPECT_NEAR(c.MTDCConverterLoss(), 0.0804, 1e-6);
  c.ConvStatus = 0;  // open: the middle of the range, rounded to a whole degree (halves to even)
  c.AlphaMax = 20;
  c.AlphaMin = 15;
  EXPECT_NEAR(c.FiringAngleFromTap(1), 18 * 3.14159265358979 / 180, 1e-9);
  c.AlphaMax = 15.005f;
  EXPECT_NEAR(c.FiringAngleFromTap(1), 15 * 3.14159265358979 / 180, 1e-6);
  c.MinDCVoltForPowerControl = 400;
  EXPECT_NEAR(c.DCPowerAtVoltage(0.9f, 500), 1.0, 1e-6);
  EXPECT_NEAR(c.DCPowerAtVoltage(0.7f, 500), 0.875, 1e-6);
  EXPECT_NEAR(c.DCPowerDerivative(0.9f, 500), 0, 1e-9);
  EXPECT_NEAR(c.DCPowerDerivative(0.7f, 500), 1.25, 1e-6);
}

TEST_F(TMTDCSolution, BadDataNeverLeavesNaN) {
  struct Case {
    const char* what;
    void (*spoil)(TMultiTerminalDC&);
  };
  const Case cases[] = {
      {"controller without voltage", [](TMultiTerminalDC& n) { n.ConverterList.Item(0)->SchedVolt = 0; n.ConverterList.Item(0)->SetSetVL(0); }},
      {"no bridges", [](TMultiTerminalDC& n) { for (const auto& c : n.ConverterList) c->N = 0; }},
      {"no AC base", [](TMultiTerminalDC& n) { for (const auto& c : n.ConverterList) c->EBas = 0; }},
      {"negative resistance", [](TMultiTerminalDC& n) { n.DCLineList.Item(0)->SetRDC(-5); }},
      {"huge order", [](TMultiTerminalDC& n) { n.ConverterList.Item(1)->SetSetVL(1e9f); }},
      {"zero tap range with a step", [](TMultiTerminalDC& n) { for (const auto& c : n.ConverterList) c->TPMX = c->TPMN = 1; }},
      {"no controller at the controller bus", [](TMultiTerminalDC& n) { n.SetVconvBus(nullptr); n.OriginalVConvBus = nullptr; }},
      {"not a mode", [](TMultiTerminalDC& n) { n.MTDCMode = 9; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net.ConverterList.Clear();
    net.DCBusList.Clear();
    net.DCLineList.Clear();
    net.MTDCMode = 1;
    SetUp();
    ThreeTerminals();
    for (TBus& b : ac) b.fvolt = 1;
    c.spoil(net);
    for (bool dcpf : {false, true}) {
      net.Solve(true, dcpf);
      net.Solve(false, dcpf);
      net.SetPQ(dcpf);
      for (const auto& cv : net.ConverterList) {
        double p = 0, q = 0;
        cv->StaticPQ(p, q);
        for (double v : {p, q, static_cast<double>(cv->IDC), static_cast<double>(cv->SchedVolt),
                         static_cast<double>(cv->FiringAngle), static_cast<double>(cv->Tap), cv->dQdV(), cv->dPdV()})
          EXPECT_TRUE(std::isfinite(v));
      }
      for (const auto& b : net.DCBusList) EXPECT_TRUE(std::isfinite(b->DCVolt));
      for (const auto& l : net.DCLineList) EXPECT_TRUE(std::isfinite(l->PRIVATE_CalculateCurrent));
    }
  }
}

TEST_F(TMTDCSolution, ControllerThatCannotReachItsVoltageHoldsItsMost) {
  ThreeTerminals();
  ac[0].fvolt = 0.5;  // the controller's AC side holds up some 370 kV at most
  ASSERT_TRUE(net.InitializeDCSystem(false));
  const TMTDCConverter& ctl = *net.ConverterList.Item(0);
  EXPECT_TRUE(net.VoltageControllerAtVoltageLimit);
  EXPECT_EQ(net.VconvBus(), &ac[0]);
  const double tMin = 0.8;
  const double vMax = 2 * (3 * std::sqrt(2.0) / 3.14159265358979 * 0.5 * 230 / tMin * std::cos(15 * 3.14159265358979 / 180) -
                           ctl.CommutatingDrop(ctl.IDC));
  EXPECT_LT(ctl.SchedVolt, 500);
  EXPECT_NEAR(ctl.SchedVolt, vMax, 5);  // the current moved with the last solution
}

TEST_F(TMTDCSolution, RectifierOnAWeakBusGivesItsCurrentToTheOthers) {
  ThreeTerminals();
  TMTDCConverter& weak = *net.ConverterList.Item(1);
  weak.Marg = 0.5f;  // it may drop to half its setpoint
  TMTDCConverter& other = Conv(3, 'R', 0, 1);
  Bus(3);
  Line(2, 4, 5);
  ac[1].fvolt = 0.5;
  ASSERT_TRUE(net.InitializeDCSystem(false));
  EXPECT_NEAR(weak.GetSetVL(false), 150, 1e-3);
  EXPECT_GT(other.GetSetVL(false), 0);  // the other rectifier takes the reduction up
  EXPECT_FLOAT_EQ(weak.GetSetVL(true), 300);
}
