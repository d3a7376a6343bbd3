// The devices regulating a bus: group queries, releasing remote regulation, EPC set points,
// the zero-impedance representative and load throw-over.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"

namespace {
TEST(BusRegulation, RepresentativePriority) {
  TBus a, b;
  const struct {
    std::uint32_t userA, userB, hardA, hardB;
    std::int32_t numA, numB;
    std::int16_t catA, catB;
    bool preferred;
  } cases[] = {
      {0, 0, 0, 0, 5, 5, 0, 0, true},   {0, 0, 0, 0, 7, 5, 0, 0, false}, {0, 0, 2, 1, 7, 5, 0, 0, true},
      {2, 1, 0, 0, 7, 5, 0, 0, true},   {2, 1, 0, 0, 7, 5, 0, 3, false},  // the slack keeps the lead
      {1, 2, 0, 0, 5, 7, 3, 0, true},   {1, 2, 0, 0, 5, 7, 0, 0, false},
  };
  for (const auto& c : cases) {
    a.UserBusZBRNodePriority = c.userA, b.UserBusZBRNodePriority = c.userB;
    a.HardCodedBusZBRNodePriority = c.hardA, b.HardCodedBusZBRNodePriority = c.hardB;
    a.fnum = c.numA, b.fnum = c.numB, a.fMyCat = c.catA, b.fMyCat = c.catB;
    EXPECT_EQ(TBus::CompareBusZBRNodePriority(&a, &b), c.preferred) << c.userA << c.userB << c.numA << c.catB;
  }
}

struct RegulatedCase : ::testing::Test {
  TPowerSystem ps{"regulated"};
  TCaseBuilder b{ps};
  void SetUp() override {
    b.Bus(1).Bus(2).Bus(3).Bus(4).Line(1, 2, "1", 0, 0.0001, 0).Line(2, 3, "1", 0.01, 0.1, 0);
    b.Gen(1, "1", 10, 50).Gen(2, "1", 10, 50);
  }
  TBus* Bus(int n) { return ps.PSFindBus(n); }
  TGen* Gen(int n) { return ps.FindGen(n, "1"); }
  // Buses 1 and 2 as one zero-impedance group represented by bus 1.
  void Group() {
    Bus(1)->ZBRBus_MyFellowsList = std::make_unique<std::vector<TBus*>>(std::vector<TBus*>{Bus(1), Bus(2)});
    Bus(1)->ZBRBus = Bus(1);
    Bus(2)->ZBRBus = Bus(1);
  }
};

TEST_F(RegulatedCase, GroupAnswersOverItsBuses) {
  Group();
  Gen(1)->SetAVRAble(true);
  Gen(1)->setoffAVR = true;
  Gen(1)->ChangeVoltSet(1.01f);
  Gen(2)->SetAVRAble(true);
  Gen(2)->ChangeVoltSet(1.03f);
  float setPoint = 0;
  EXPECT_FALSE(Bus(2)->GetWhetherAllGeneratorsRegulatingThisBusAreSetOffAVR(setPoint));
  EXPECT_FLOAT_EQ(setPoint, 1.03f);
  Gen(2)->setoffAVR = true;
  EXPECT_TRUE(Bus(2)->GetWhetherAllGeneratorsRegulatingThisBusAreSetOffAVR(setPoint));
  EXPECT_TRUE(Bus(3)->GetWhetherAllGeneratorsRegulatingThisBusAreSetOffAVR(setPoint));  // no group

  EXPECT_TRUE(Bus(2)->ZBRGroupHasRegulatingGen(false, true));
  EXPECT_FALSE(Bus(2)->ZBRGroupHasRegulatingGen(true, true));  // no wind modes
  Gen(1)->mvr = 0.2f;
  Gen(2)->mvr = 0.1f;
  EXPECT_NEAR(Bus(1)->ZBRGroupRegulatingGenMvar(false), 0.3, 1e-6);

  std::vector<TBus*> buses{Bus(4)};
  EXPECT_EQ(Bus(2)->GetABusWithGeneratorsRegulatingThisBus(&buses, 1), nullptr);  // not the representative
  EXPECT_TRUE(buses.empty());
  EXPECT_EQ(Bus(1)->GetABusWithGeneratorsRegulatingThisBus(&buses, 2), Bus(2));
  EXPECT_EQ(buses.size(), 2u);
  EXPECT_EQ(Bus(1)->GetABusWithGeneratorsRegulatingThisBus(nullptr, 3), nullptr);
  EXPECT_EQ(Bus(1)->GetABusWithGeneratorsRegulatingThisBus(nullptr, 0), nullptr);
}

TEST_F(RegulatedCase, RemovingRemoteRegulationReleasesEveryDevice) {
  b.Transformer(3, 4, "1", 0, 0.1, 1.0).Shunt(4, "1", 10);
  TTRLine* line = b.LastLine();
  if (!line->pxf) line->SwitchTransformerOn();
  TXFormer& xf = *line->pxf;
  xf.SetRegBus(Bus(2));
  xf.SetLocalControlMode(xflcmYesPowerFlow);
  Gen(1)->SetAVRAble(true);
  Gen(1)->SetRegBusSpecified(Bus(2));
  TSwitchedSHunt* shunt = b.LastShunt();
  shunt->SetRegBus(Bus(2));
  Bus(2)->AddVoltageControlLoopRegulator(shunt);
  shunt->fAutoControl = sctYes;
  ASSERT_TRUE(Bus(2)->HasSomeVoltageControlLoopRegulators());

  Bus(2)->RemoveRemoteRegulationToThisBus();
  EXPECT_FALSE(Bus(2)->HasSomeVoltageControlLoopRegulators());
  EXPECT_EQ(shunt->fRegBus, Bus(4));
  EXPECT_EQ(shunt->fAutoControl, sctNo);
  EXPECT_EQ(xf.RegBus(), Bus(4));
  EXPECT_EQ(xf.fLocalControlMode, xflcmNone);
  EXPECT_EQ(Gen(1)->RegBusSpecified(), Bus(1));
  EXPECT_FALSE(Gen(1)->AVRAble());
}

TEST_F(RegulatedCase, EPCSetPointKeepsTheShuntBand) {
  b.Shunt(3, "1", 10);
  TSwitchedSHunt* shunt = b.LastShunt();
  shunt->fVHigh = 1.04f;
  shunt->fVLow = 0.98f;
  Bus(3)->AddVoltageControlLoopRegulator(shunt);
  Gen(2)->SetRegBusSpecified(Bus(3));
  Bus(3)->ModifyVschedForEPCFormat(1.02f);
  EXPECT_NEAR(shunt->fVHigh, 1.05, 1e-6);
  EXPECT_NEAR(shunt->fVLow, 0.99, 1e-6);
  EXPECT_FLOAT_EQ(shunt->PRIVATE_Vdesired, 1.02f);
  EXPECT_FLOAT_EQ(Gen(2)->GetVoltSet(), 1.02f);
  EXPECT_FLOAT_EQ(Bus(3)->fRegVolt, 1.02f);
  Bus(3)->RemoveVoltageControlLoopRegulator(shunt);
}

TEST_F(RegulatedCase, LoadThrowOverMovesOnlyInServiceLoads) {
  b.Load(3, "1", 30, 10).Load(3, "2", 20, 5);
  ps.PSFindBus(3)->BLFind("2")->fstatus = 0;
  EXPECT_FALSE(Bus(3)->CTGPerformLoadThrowOver());  // no throw-over bus
  Bus(3)->SetLoadThrowOverBus(Bus(4));
  EXPECT_EQ(Bus(3)->LoadThrowOverBus(), Bus(4));
  Bus(4)->fstatus = 0;
  EXPECT_FALSE(Bus(3)->CTGPerformLoadThrowOver());
  EXPECT_NEAR(Bus(3)->BLFind("1")->fsmw, 0.3, 1e-6);
  Bus(4)->fstatus = 1;
  EXPECT_TRUE(Bus(3)->CTGPerformLoadThrowOver());
  EXPECT_EQ(Bus(3)->BLFind("1")->fsmw, 0);
  EXPECT_NEAR(Bus(3)->BLFind("2")->fsmw, 0.2, 1e-6);  // out of service: stays
  ASSERT_NE(Bus(4)->BusLoad, nullptr);
  EXPECT_NEAR(Bus(4)->BusLoad->fsmw, 0.3, 1e-6);
  EXPECT_NEAR(Bus(4)->BusLoad->fsmvr, 0.1, 1e-6);
}
}  // namespace
