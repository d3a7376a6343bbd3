// Load power at voltage, distributed generation, scaling, derivatives and status changes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/ElementTestOptions.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct TLoadPower : ::testing::Test {
  TFactoryOptions options;
  TPowerSystem ps{"loads"};
  TCaseBuilder b{ps};
  TBus* bus = nullptr;
  TBusLoad* load = nullptr;
  void SetUp() override {
    b.Bus(1, "ONE").Load(1, "1", 0, 0);
    bus = b.LastBus();
    load = b.LastLoad();
  }
  void Parts(float s, float i, float z) {
    load->fsmw = s;
    load->fimw = i;
    load->fzmw = z;
    load->fsmvr = s / 2;
    load->fimvr = i / 2;
    load->fzmvr = z / 2;
  }
  void SetVolt(double v) {
    bus->fvolt = v;
    bus->fe = v;
    bus->ff = 0;
  }
};
}  // namespace

// Constant power fades below 0.7 pu along half a cosine, constant current below 0.5 pu along a
// quarter sine, constant impedance with V squared; zero thresholds switch the fades off.
TEST_F(TLoadPower, PartsFollowTheVoltage) {
  const double pi = std::numbers::pi;
  const struct {
    float s, i, z;
    double v, minS, minI, mw;
  } cases[] = {
      {1, 0, 0, 0.35, 0.7, 0.5, 0.5},   {1, 0, 0, 0.7, 0.7, 0.5, 1.0},
      {1, 0, 0, 1.1, 0.7, 0.5, 1.0},    {1, 0, 0, 0.0, 0.7, 0.5, 0.0},
      {0, 1, 0, 0.8, 0.7, 0.5, 0.8},    {0, 1, 0, 0.25, 0.7, 0.5, 0.25 * std::sin(pi / 4)},
      {0, 0, 1, 0.9, 0.7, 0.5, 0.81},   {1, 0, 0, 0.35, 0.0, 0.5, 1.0},
      {0, 1, 0, 0.25, 0.7, 0.0, 0.25},  {1, 1, 1, 0.5, 0.7, 0.5, 0.5 * (1 - std::cos(pi * 0.5 / 0.7)) + 0.5 + 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s << "/" << c.i << "/" << c.z << " at " << c.v);
    std::string msg;
    TTavSolutionOptions::setMinVoltSLoad(c.minS, msg);
    TTavSolutionOptions::setMinVoltILoad(c.minI, msg);
    Parts(c.s, c.i, c.z);
    SetVolt(c.v);
    EXPECT_NEAR(load->MW(false), c.mw, 1e-6);
    EXPECT_NEAR(load->MVR(false), c.mw / 2, 1e-6);
    // Without the low-voltage switch nothing fades.
    EXPECT_NEAR(load->CnstMW(false, false), c.z * c.v * c.v + c.s + c.i * c.v, 1e-6);
  }
}

TEST_F(TLoadPower, OpenLoadsAndBusesDrawNothingButReportWhatTheyWould) {
  Parts(0.5f, 0.2f, 0.1f);
  load->fDistMWInput = 0.1f;
  SetVolt(1.0);
  EXPECT_NEAR(load->MW(false), 0.8, 1e-6);
  load->fstatus = 0;
  EXPECT_EQ(load->MW(false), 0);
  EXPECT_EQ(load->MVR(false), 0);
  EXPECT_EQ(load->DistGenMW(false), 0);
  EXPECT_NEAR(load->MWIS(false), 0.8, 1e-6);
  EXPECT_NEAR(load->MVRIS(false), 0.4, 1e-6);
  EXPECT_NEAR(load->DistGenMWIS(false), 0.1, 1e-7);
  load->fstatus = 1;
  bus->fstatus = 0;
  EXPECT_EQ(load->MW(false), 0);
  EXPECT_EQ(load->NominalMW(false, false), 0);
  EXPECT_NEAR(load->NominalMW(true, false), 0.8, 1e-6);
  EXPECT_EQ(load->Reserves(1, false, true), 0);
}

// Own, area and zone scales multiply; the DC loss multiplier of the bus joins in DC mode.
TEST_F(TLoadPower, ScalesAndDCMode) {
  Parts(1, 0, 0);
  SetVolt(1.0);
  TArea* area = ps.FindArea(1);
  TZone* zone = ps.FindZone(1);
  ASSERT_TRUE(area && zone);
  area->fmwscale = 2;
  zone->fmwscale = 0.5f;
  EXPECT_NEAR(load->MW(false), 1.0, 1e-6);
  load->fmwscale = 1.5f;
  area->fmvrscale = 3;
  EXPECT_NEAR(load->MW(false), 1.5, 1e-6);
  EXPECT_NEAR(load->MVR(false), 1.5, 1e-6);

  load->fimw = 1;
  load->fzmw = 1;
  SetVolt(0.3);
  bus->fDCLossMult = 1.1f;
  // The DC power flow's MW is the plain sum of the parts; the case's DC mode adds the losses.
  EXPECT_NEAR(load->MW(true), 3 * 1.5 * (ps.DCPFMode() ? 1.1 : 1.0), 1e-5);
  EXPECT_EQ(load->MVR(true), 0);
}

TEST_F(TLoadPower, DistributedGenerationFadesLikeConstantPower) {
  load->fDistMWInput = 0.4f;
  load->fDistMvarInput = 0.2f;
  SetVolt(0.35);
  EXPECT_NEAR(load->DistGenMW(false), 0.2, 1e-6);
  EXPECT_NEAR(load->DistGenMVR(false), 0.1, 1e-6);
  EXPECT_NEAR(load->DistGenMW(true), 0.4, 1e-7);
  load->fDistStatus = 0;
  EXPECT_EQ(load->DistGenMW(false), 0);
}

// Each derivative against a central difference of the power over the voltage.
TEST_F(TLoadPower, DerivativesMatchTheSlopeOfThePower) {
  Parts(0.6f, 0.3f, 0.2f);
  load->fDistMWInput = 0.1f;
  load->fDistMvarInput = 0.05f;
  for (double v : {0.3, 0.45, 0.6, 0.95}) {
    SCOPED_TRACE(v);
    const double h = 1e-5;
    auto at = [&](double vv, bool p) {
      SetVolt(vv);
      return p ? load->CnstMW(false, true) - load->DistGenMW(false) : load->CnstMVR(false, true) - load->DistGenMVR(false);
    };
    const double dp = (at(v + h, true) - at(v - h, true)) / (2 * h);
    const double dq = (at(v + h, false) - at(v - h, false)) / (2 * h);
    SetVolt(v);
    EXPECT_NEAR(load->Derivative(dPdV), dp, 2e-2);
    EXPECT_NEAR(load->Derivative(dQdV), dq, 2e-2);
    // With the voltage all real, d/de is d/dV and d/df is 0 apart from the impedance part.
    EXPECT_NEAR(load->Derivative(dPdE), load->Derivative(dPdV), 1e-9);
    EXPECT_NEAR(load->Derivative(dQdF), 0, 1e-9);
  }
  load->fstatus = 0;
  EXPECT_EQ(load->Derivative(dPdV), 0);
}

TEST_F(TLoadPower, SettingMWScalesThePartsOrSetsConstantPower) {
  SetVolt(1.0);
  load->setMW(30, false);  // nothing drawn yet: only the constant-power part
  EXPECT_FLOAT_EQ(load->fsmw, 0.3f);
  load->fzmw = 0.3f;
  load->fsmvr = 0.1f;
  load->setMW(120, true);
  EXPECT_FLOAT_EQ(load->fsmw, 0.6f);
  EXPECT_FLOAT_EQ(load->fzmw, 0.6f);
  EXPECT_FLOAT_EQ(load->fsmvr, 0.2f);
  load->setMVR(40, false);
  EXPECT_FLOAT_EQ(load->fsmvr, 0.4f);
  EXPECT_FLOAT_EQ(load->fsmw, 0.6f);
}

TEST(LoadScaling, ScaleLoadsInListByTheFourRules) {
  TFactoryOptions options;
  TPowerSystem ps{"scale"};
  TCaseBuilder b{ps};
  b.Bus(1).Load(1, "1", 50, 10).Load(1, "2", 50, 10).Load(1, "3", 20, 0);
  TBus* bus = b.LastBus();
  std::vector<TBusLoad*> loads{bus->BLFind("1"), bus->BLFind("2"), bus->BLFind("3")};
  for (TBusLoad* l : loads) ASSERT_NE(l, nullptr);
  loads[0]->fOPFByte = 1;  // AGC-able
  loads[2]->fsmw = 0.2f;
  loads[2]->fstatus = 0;   // open: left out of the sums
  const struct {
    double mw, mvar;
    bool inMW, constPF, onlyAGC;
    float mw0, mw1, mvr0;
  } cases[] = {
      {1.1, 1.0, false, false, true, 0.6f, 0.5f, 0.1f},   // AGC-able take 10 MW: factor 1.2
      {1.2, 0.1, true, true, true, 0.7f, 0.5f, 0.14f},    // total 120 MW wanted
      {0.5, 0.1, true, false, false, 0.25f, 0.25f, 0.05f},
      {2.0, 3.0, false, false, false, 1.0f, 1.0f, 0.3f},
  };
  for (const auto& c : cases) {
    loads[0]->fsmw = loads[1]->fsmw = 0.5f;
    loads[0]->fsmvr = loads[1]->fsmvr = 0.1f;
    TBusLoad::ScaleLoadsInList(loads, c.mw, c.mvar, c.inMW, c.constPF, false, c.onlyAGC);
    EXPECT_NEAR(loads[0]->fsmw, c.mw0, 1e-6);
    EXPECT_NEAR(loads[1]->fsmw, c.mw1, 1e-6);
    EXPECT_NEAR(loads[0]->fsmvr, c.mvr0, 1e-6);
    EXPECT_FLOAT_EQ(loads[2]->fsmw, 0.2f);  // open and not included
  }
  // Closed loads summing to nothing leave every load alone, open ones too.
  loads[0]->fsmw = loads[1]->fsmw = loads[0]->fsmvr = loads[1]->fsmvr = 0;
  TBusLoad::ScaleLoadsInList(loads, 2, 2, false, false, true, false);
  EXPECT_FLOAT_EQ(loads[2]->fsmw, 0.2f);
  // Parts that cancel to a zero total give no factor: the MW stay, never a non-finite part.
  loads[0]->fsmw = 0.5f;
  loads[1]->fsmw = -0.5f;
  loads[0]->fsmvr = loads[1]->fsmvr = 0.1f;
  TBusLoad::ScaleLoadsInList(loads, 1, 0.4, true, false, false, false);
  EXPECT_FLOAT_EQ(loads[0]->fsmw, 0.5f);
  EXPECT_FLOAT_EQ(loads[1]->fsmw, -0.5f);
  EXPECT_FLOAT_EQ(loads[0]->fsmvr, 0.2f);
}

TEST_F(TLoadPower, ContingencyCloseReportsNetChange) {
  Parts(0, 0, 0);
  load->fsmw = 0.2f;
  load->fDistMWInput = 0.05f;
  load->SetStatus(0);
  EXPECT_TRUE(ps.UpdateDerivedStatus);
  bool needed = false;
  float change = 0;
  load->OpenOrCloseForCTGAction(needed, 1, change);
  EXPECT_TRUE(needed);
  EXPECT_NEAR(change, 0.15, 1e-6);
  load->OpenOrCloseForCTGAction(needed, 1, change);
  EXPECT_FALSE(needed);
}

TEST_F(TLoadPower, ReservesBenefitAndCurrent) {
  Parts(0, 0, 0);
  load->fsmw = 0.5f;
  EXPECT_FALSE(load->HasReservesInDirectionForCTG(1, false, false));  // both limits 0
  EXPECT_TRUE(load->HasReservesInDirectionForCTG(-1, false, false));
  load->fMaxLoadMW = 0.8f;
  load->fMinLoadMW = 0.1f;
  EXPECT_NEAR(load->Reserves(1, false, true), 0.3, 1e-6);
  EXPECT_NEAR(load->Reserves(0, false, true), 0.4, 1e-6);
  load->fMinFixedBenefit = 7;
  EXPECT_DOUBLE_EQ(load->HourlyBenefit(true, 0.5), 7);
  bus->fMWMarginalCost = 2;
  EXPECT_DOUBLE_EQ(load->OPFSurplus(true, 0.5), 7 - 2 * 0.5 * 100);
  bus->fnomvoltage = 138;
  EXPECT_NEAR(load->Amps(false), 100 * 1000 * 0.5 / (std::sqrt(3.0) * 138), 1e-3);
  bus->fvolt = 0;
  EXPECT_EQ(load->Amps(false), 0);
  load->fsmw = 0;
  load->SetIGInitPF(false, false, false);
  EXPECT_TRUE(std::isfinite(load->IGInitPF));
}
