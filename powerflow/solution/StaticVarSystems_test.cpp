// Static var systems in whole Newton solutions of a small radial case: a system held by its
// fictitious generator holds its bus exactly and is a shunt again afterwards, runs out of
// range, switches its fixed shunts, moves its target under slow control; and the list
// builder's rules for inverted data and wind-coordinated shunts.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"
#include "powerflow/solution/StaticVarSystems.h"
#include "powerflow/testing/MatPowerReference.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

class StaticVarSystemsTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
    Opt::setEnableSSControl(true);
    Opt::setEnableSVCControl(true);
    Opt::setEnableLTCControl(false);
    Opt::setEnablePSControl(false);
    std::string msg;
    ASSERT_TRUE(Opt::setConvergenceTol(1e-6, msg));
  }

  // Slack at bus 1, 50 MW and 40 Mvar at the end of two lines (bus 3 near 0.91 pu without
  // support), and a static var system at bus 3 regulating it at target with range [bmin, bmax].
  std::unique_ptr<TPowerSystem> RadialCase(TSVCType type, float bmin, float bmax, float target) {
    auto ps = std::make_unique<TPowerSystem>("radial");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 50, 200, 1.0).Load(3, "1", 50, 40);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0);
    b.Shunt(3, "1", 0);
    svs = b.LastShunt();
    svs->PRIVATE_ConMode = 4;
    svs->fSVCType = type;
    svs->fAutoControl = sctYes;
    svs->fregType = ssrtVoltage;
    svs->PRIVATE_MinContinuousElement = bmin;
    svs->PRIVATE_MaxContinuousElement = bmax;
    svs->SVDXc = 0;
    svs->fVLow = 0.9f;
    svs->fVHigh = 1.1f;
    svs->PRIVATE_Vdesired = svs->PRIVATE_VdesiredHigh = target;
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    return ps;
  }
  // A fixed shunt of the system at bus 3, out of service.
  TSwitchedSHunt* AddFixedShunt(TPowerSystem& ps, const std::string& id, float nominal) {
    TCaseBuilder b(ps);
    b.Shunt(3, id, nominal);
    TSwitchedSHunt* f = b.LastShunt();
    f->fstatus = 0;
    f->SVDSTSV = 2;
    if (!svs->theSVDFixedShuntsList) svs->theSVDFixedShuntsList = std::make_unique<std::vector<TSwitchedSHunt*>>();
    svs->theSVDFixedShuntsList->push_back(f);
    f->SVCControllingShunt = svs;
    return f;
  }

  void Solve(TPowerSystem& ps) {
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, ps, changed, false, ksaPF, false, true, -1, false, false, true);
    ASSERT_EQ(ps.error, 0);
  }

  TSwitchedSHunt* svs = nullptr;
};

TEST_F(StaticVarSystemsTest, FakeGeneratorHoldsTheBusAndTheShuntTakesItsOutputBack) {
  auto ps = RadialCase(tsvsmo1, -1.0f, 1.0f, 1.0f);
  Solve(*ps);
  TBus* bus = ps->PSFindBus(3);
  EXPECT_NEAR(bus->fvolt, 1.0, 1e-4);
  ASSERT_NE(svs->fFakeGen, nullptr);
  EXPECT_EQ(svs->fFakeGen->fGstatus, 0);  // the generator stood in for the solution only
  EXPECT_EQ(svs->fFakeGen->ShuntSVC567, svs);
  EXPECT_EQ(svs->fstatus, 1);
  EXPECT_GT(svs->PRIVATE_NomValue, 0.2f);  // capacitive support
  EXPECT_FLOAT_EQ(svs->blocks[1], svs->PRIVATE_NomValue);
  EXPECT_FLOAT_EQ(svs->PRIVATE_Vdesired, 1.0f);

  // The shunt at the susceptance reached is the same solution without the system's control.
  Opt::setEnableSVCControl(false);
  Opt::setEnableSSControl(false);
  const double held = bus->fvolt;
  Solve(*ps);
  EXPECT_NEAR(bus->fvolt, held, 1e-4);

  // A second solution with control reuses the same fictitious generator.
  Opt::setEnableSVCControl(true);
  TGen* gen = svs->fFakeGen;
  Solve(*ps);
  EXPECT_EQ(svs->fFakeGen, gen);
  EXPECT_NEAR(bus->fvolt, 1.0, 1e-4);
}

TEST_F(StaticVarSystemsTest, SystemOutOfRangeStopsAtItsLimit) {
  auto ps = RadialCase(tsvsmo1, 0.0f, 0.1f, 1.0f);
  Solve(*ps);
  TBus* bus = ps->PSFindBus(3);
  EXPECT_LT(bus->fvolt, 0.98);
  EXPECT_NEAR(svs->PRIVATE_NomValue, 0.1, 2e-3);
  EXPECT_EQ(svs->fstatus, 1);
}

TEST_F(StaticVarSystemsTest, FixedShuntSwitchesInWhenTheOutputLeavesTheBand) {
  auto ps = RadialCase(tsvsmo1, -0.3f, 0.3f, 1.0f);
  svs->SVDBminsh = -0.05f;
  svs->SVDBmaxsh = 0.05f;
  TSwitchedSHunt* fixed = AddFixedShunt(*ps, "2", 0.3f);
  Solve(*ps);
  EXPECT_EQ(fixed->fstatus, 1);
  EXPECT_NEAR(ps->PSFindBus(3)->fvolt, 1.0, 1e-4);
  EXPECT_LT(svs->PRIVATE_NomValue, 0.3f);  // the fixed shunt carries part of the support
  EXPECT_EQ(svs->SVCMSSSwitchingCounter, 0);  // counters are reset at the end
}

TEST_F(StaticVarSystemsTest, InvertedDataIsSwappedWithALogLine) {
  auto ps = RadialCase(tsvsmo1, 1.0f, -1.0f, 1.0f);
  svs->SVDBminsh = 0.05f;
  svs->SVDBmaxsh = -0.05f;
  TStaticVarSystemLists lists;
  GetListOfSVDandSVD2ShuntsThatCanSwitchInInnerPFLoop(*ps, lists, 0);
  ASSERT_EQ(lists.fakeGen.size(), 1u);
  EXPECT_TRUE(lists.canSwitch);
  EXPECT_FLOAT_EQ(svs->PRIVATE_MinContinuousElement, -1.0f);
  EXPECT_FLOAT_EQ(svs->SVDBminsh, -0.05f);
  EXPECT_TRUE(Logged("The Maximum Switching Bsh was greater than Minimum Bsh in"));
  EXPECT_TRUE(Logged("The Maximum Continuous B was greater than Minimum B in"));
  // Held by the generator: the shunt is out, the generator in, with the range at 1 pu.
  EXPECT_EQ(svs->fstatus, 0);
  EXPECT_EQ(svs->PRIVATE_NomValue, 0);
  ASSERT_NE(svs->fFakeGen, nullptr);
  EXPECT_EQ(svs->fFakeGen->fGstatus, 1);
  EXPECT_NEAR(svs->fFakeGen->PRIVATE_maxvar, 1.0, 1e-6);
  EXPECT_NEAR(svs->fFakeGen->PRIVATE_minvar, -1.0, 1e-6);
  SVCUpdateBlocksAfterSolution(*ps, lists.fakeGen, &lists.wind);
  EXPECT_EQ(svs->fstatus, 1);
  EXPECT_EQ(svs->fFakeGen->fGstatus, 0);
}

TEST_F(StaticVarSystemsTest, ListingFollowsStatusGroupAndOptions) {
  struct Row {
    bool ss, svc;
    std::uint8_t status;
    TShuntControlType control;
    std::size_t listed;
  };
  const Row rows[] = {
      {true, true, 1, sctYes, 1}, {false, true, 1, sctYes, 1}, {true, false, 1, sctYes, 0},
      {true, true, 0, sctYes, 0}, {true, true, 1, sctNo, 0},
  };
  for (const Row& row : rows) {
    auto ps = RadialCase(tsvsmo2, -1.0f, 1.0f, 1.0f);
    Opt::setEnableSSControl(row.ss);
    Opt::setEnableSVCControl(row.svc);
    svs->fstatus = row.status;
    svs->fAutoControl = row.control;
    svs->fregType = ssrtCustomControl;
    TStaticVarSystemLists lists;
    GetListOfSVDandSVD2ShuntsThatCanSwitchInInnerPFLoop(*ps, lists, 0);
    EXPECT_EQ(lists.second.size(), row.listed) << row.ss << row.svc << int(row.status);
    EXPECT_EQ(lists.secondModel, row.listed == 1);
    // Only a listed system is set to regulate voltage.
    EXPECT_EQ(svs->fregType, row.listed ? ssrtVoltage : ssrtCustomControl);
    EXPECT_EQ(svs->fFakeGen, nullptr);  // a second-model system has no generator
  }
}

TEST_F(StaticVarSystemsTest, WindShuntWithNothingToControlSitsOutTheSolution) {
  struct Row {
    bool ss, svc, setAside;
  };
  for (const Row row : {Row{false, false, true}, Row{false, true, false}, Row{true, false, true}}) {
    auto ps = RadialCase(tsvsmo1, -1.0f, 1.0f, 1.0f);
    svs->PRIVATE_ConMode = 1;
    svs->fregType = ssrtGenMVAr;
    svs->PRIVATE_BooByte = 1u << 4;  // signed wind coordination
    svs->PRIVATE_NomValue = 0.2f;
    svs->fRegBus = ps->PSFindBus(3);  // no generator regulates it
    Opt::setEnableSSControl(row.ss);
    Opt::setEnableSVCControl(row.svc);
    TStaticVarSystemLists lists;
    GetListOfSVDandSVD2ShuntsThatCanSwitchInInnerPFLoop(*ps, lists, 0);
    ASSERT_EQ(lists.wind.size(), row.setAside ? 1u : 0u);
    if (!row.setAside) continue;
    EXPECT_EQ(svs->PRIVATE_NomValue, 0);
    EXPECT_EQ(svs->fVHigh, 0);
    SVCUpdateBlocksAfterSolution(*ps, lists.fakeGen, &lists.wind);
    EXPECT_FLOAT_EQ(svs->fVHigh, 1.1f);
    EXPECT_FLOAT_EQ(svs->PRIVATE_Vdesired, 1.0f);
    EXPECT_EQ(svs->PRIVATE_NomValue, 0);  // the susceptance stays 0
  }
}

TEST_F(StaticVarSystemsTest, SlowControlMovesOnlyTheFirstSystemOutsideItsBand) {
  auto ps = RadialCase(tsvsmo2, -1.0f, 1.0f, 1.0f);
  TCaseBuilder b(*ps);
  b.Shunt(2, "1", 0);
  TSwitchedSHunt* other = b.LastShunt();
  for (TSwitchedSHunt* s : {svs, other}) {
    s->fSVCType = tsvsmo2;
    s->SVDStsbBoolean = true;
    s->SVDBminsb = -0.15f;
    s->SVDBmaxsb = 0.15f;
    s->SVDdvdb = 0.05f;
    s->SVDVrefmin = 0.95f;
    s->SVDVrefmax = 1.05f;
    s->fVLow = 0.9f;
    s->fVHigh = 1.1f;
    s->PRIVATE_Vdesired = 1.0f;
    s->PRIVATE_NomValue = 0.55f;  // 0.4 above the band
  }
  const std::vector<TSwitchedSHunt*> list = {svs, other};
  EXPECT_TRUE(SVDModificationsForInnerPFLoop(*ps, list));
  EXPECT_NEAR(svs->PRIVATE_Vdesired, 1.0 - 0.4 * 0.05, 1e-6);
  EXPECT_EQ(svs->SVCSlowControlCounter, 1);
  EXPECT_FLOAT_EQ(other->PRIVATE_Vdesired, 1.0f);
  // The second move stops at the voltage range and ends slow control with its log line.
  EXPECT_TRUE(SVDModificationsForInnerPFLoop(*ps, list));
  EXPECT_NEAR(svs->PRIVATE_Vdesired, 0.96, 1e-6);
  EXPECT_EQ(svs->SVCSlowControlCounter, 2);
  EXPECT_TRUE(Logged("SVC slow control is now disabled because is ocsillating."));
  EXPECT_TRUE(SVDModificationsForInnerPFLoop(*ps, list));  // now the other one
  EXPECT_NEAR(other->PRIVATE_Vdesired, 0.98, 1e-6);
  // A slope product of 0.001 or less moves nothing.
  other->SVCSlowControlCounter = 0;
  other->SVDdvdb = 0.002f;
  EXPECT_FALSE(SVDModificationsForInnerPFLoop(*ps, {other}));
}

TEST_F(StaticVarSystemsTest, SecondModelFixedShuntsTakePartOfThePendingChange) {
  auto ps = RadialCase(tsvsmo2, -0.5f, 0.5f, 1.0f);
  svs->SVDBminsh = -0.05f;
  svs->SVDBmaxsh = 0.05f;
  svs->PRIVATE_NomValue = 0;
  svs->fnblocks = 1;  // the system's own range for the fixed shunts' test: 0 to 0.5
  svs->blocks[1] = 0.1f;
  svs->steps[1] = 5;
  TSwitchedSHunt* inService = AddFixedShunt(*ps, "2", 0.1f);
  inService->fstatus = 1;
  TSwitchedSHunt* cap = AddFixedShunt(*ps, "3", 0.2f);
  TSwitchedSHunt* cap2 = AddFixedShunt(*ps, "4", 0.2f);
  // The pending change of 0.45: the capacitor in service counts 0.1 without switching, the
  // next takes 0.2 and the walk stops once the output after the change is at 0.05 or below.
  double wanted = 0.45;
  EXPECT_TRUE(SwitchSVCFixedShunts(*svs, wanted));
  EXPECT_EQ(cap->fstatus, 1);
  EXPECT_NEAR(wanted, 0.15, 1e-6);
  EXPECT_EQ(cap2->fstatus, 0);
  // Below the band a capacitor in service goes out, and the walk ends once the output after
  // the change is back at the band.
  svs->PRIVATE_NomValue = 0.1f;
  wanted = -0.2;
  EXPECT_TRUE(SwitchSVCFixedShunts(*svs, wanted));
  EXPECT_EQ(inService->fstatus, 0);
  EXPECT_EQ(cap->fstatus, 1);
  EXPECT_NEAR(wanted, -0.1, 1e-6);
  // Not a second-model system: nothing.
  svs->fSVCType = tsvsmo1;
  wanted = 0.45;
  EXPECT_FALSE(SwitchSVCFixedShunts(*svs, wanted));
  EXPECT_DOUBLE_EQ(wanted, 0.45);
}

TEST_F(StaticVarSystemsTest, SecondModelMovesLikeASwitchedShuntWithItsFixedShunts) {
  auto ps = RadialCase(tsvsmo2, 0, 0, 1.0f);
  svs->fnblocks = 1;
  svs->blocks[1] = 0.1f;
  svs->steps[1] = 4;
  svs->fVLow = 0.98f;
  svs->fVHigh = 1.02f;
  svs->SVDBminsh = -0.05f;
  svs->SVDBmaxsh = 0.25f;
  TSwitchedSHunt* fixed = AddFixedShunt(*ps, "2", 0.2f);
  Solve(*ps);
  TBus* bus = ps->PSFindBus(3);
  EXPECT_GE(bus->fvolt, 0.98);
  EXPECT_LE(bus->fvolt, 1.02);
  // The system's own blocks alone cannot hold the bus: its fixed shunt came in.
  EXPECT_EQ(fixed->fstatus, 1);
  EXPECT_EQ(svs->fFakeGen, nullptr);
  const float steps = svs->PRIVATE_NomValue / 0.1f;
  EXPECT_NEAR(steps, std::round(steps), 1e-4);  // whole blocks
  EXPECT_EQ(svs->theMVARSCombinations, nullptr);  // freed at the end of the solution
}

TEST_F(StaticVarSystemsTest, RestorationAtLowVoltageWithoutOutputGivesZero) {
  auto ps = RadialCase(tsvsmo1, -1.0f, 1.0f, 1.0f);
  TStaticVarSystemLists lists;
  GetListOfSVDandSVD2ShuntsThatCanSwitchInInnerPFLoop(*ps, lists, 0);
  ASSERT_NE(svs->fFakeGen, nullptr);
  ps->PSFindBus(3)->fvolt = 0.2;
  svs->fFakeGen->mvr = 1e-8f;
  SVCUpdateBlocksAfterSolution(*ps, lists.fakeGen, &lists.wind);
  EXPECT_EQ(svs->PRIVATE_NomValue, 0);
}

TEST_F(StaticVarSystemsTest, GeneratorAndShuntForgetEachOtherWhenOneGoes) {
  auto ps = RadialCase(tsvsmo1, -1.0f, 1.0f, 1.0f);
  svs->SetFakeGenforSVCs(svs->fRegBus);
  ASSERT_NE(svs->fFakeGen, nullptr);
  EXPECT_EQ(svs->fFakeGen->fID, "<0");
  EXPECT_FALSE(svs->fFakeGen->fAGCable);
  ps.reset();  // the case goes with both, in whatever order: no dangling link is followed
}
// On a public 30-bus case: a system added at load bus 24 holds it at its target inside the
// Newton iteration, and the susceptance it leaves solves to the same voltage without control.
TEST_F(StaticVarSystemsTest, SystemHoldsALoadBusOfAPublicCase) {
  auto ps = LoadMatPowerCase(std::string(KS_POWERFLOW_TEST_DATA_DIR) + "/case30.m");
  ps->SetBusTopology();
  TCaseBuilder b(*ps);
  b.Shunt(24, "S", 0);
  svs = b.LastShunt();
  svs->PRIVATE_ConMode = 4;
  svs->fSVCType = tsvsmo1;
  svs->fAutoControl = sctYes;
  svs->fregType = ssrtVoltage;
  svs->PRIVATE_MinContinuousElement = -1.0f;
  svs->PRIVATE_MaxContinuousElement = 1.0f;
  svs->SVDXc = 0;
  svs->fVLow = 0.9f;
  svs->fVHigh = 1.1f;
  svs->PRIVATE_Vdesired = 1.03f;
  Opt::setEnableAreaInt(false);
  Solve(*ps);
  TBus* bus = ps->PSFindBus(24);
  EXPECT_NEAR(bus->fvolt, 1.03, 1e-4);
  EXPECT_GT(svs->PRIVATE_NomValue, 0.0f);
  EXPECT_LT(svs->PRIVATE_NomValue, 1.0f);
  const double held = bus->fvolt;
  Opt::setEnableSVCControl(false);
  Opt::setEnableSSControl(false);
  Solve(*ps);
  EXPECT_NEAR(bus->fvolt, held, 1e-4);
}
// A solution that ends by an exception still gives the system back to the case as a shunt.
class TThrowingControls : public TPowerFlowControls {
 public:
  bool CheckSwitchedShunts(TPowerSystem&) override { throw std::runtime_error("stop"); }
};

TEST_F(StaticVarSystemsTest, SystemIsAShuntAgainAfterAnException) {
  auto ps = RadialCase(tsvsmo1, -1.0f, 1.0f, 1.0f);
  TThrowingControls controls;
  SetPowerFlowControls(&controls);
  bool changed = false, thrown = false;
  try {
    SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
  } catch (const std::exception&) {
    thrown = true;
  }
  SetPowerFlowControls(nullptr);
  EXPECT_TRUE(thrown);
  EXPECT_EQ(svs->fstatus, 1);
  ASSERT_NE(svs->fFakeGen, nullptr);
  EXPECT_EQ(svs->fFakeGen->fGstatus, 0);
  EXPECT_GT(svs->PRIVATE_NomValue, 0.2f);  // the output the generator had reached
}
// A change of the model sets the fictitious generators up and leaves every system a shunt at the
// output it had; wind-coordinated shunts keep their values.
TEST_F(StaticVarSystemsTest, ModelChangeSetsUpTheGeneratorsOnly) {
  auto ps = RadialCase(tsvsmo1, -1.0f, 1.0f, 1.0f);
  svs->PRIVATE_NomValue = 0.3f;
  TCaseBuilder b(*ps);
  b.Shunt(2, "W", 0.2f);
  TSwitchedSHunt* wind = b.LastShunt();
  wind->fAutoControl = sctYes;
  wind->fregType = ssrtGenMVAr;
  wind->PRIVATE_BooByte = 1u << 4;
  wind->fVHigh = 1.1f;
  PrepareStaticVarSystemsAfterModelChange(*ps);
  ASSERT_NE(svs->fFakeGen, nullptr);
  EXPECT_EQ(svs->fFakeGen->fGstatus, 0);
  EXPECT_EQ(svs->fstatus, 1);
  EXPECT_NEAR(svs->PRIVATE_NomValue, 0.3, 1e-6);
  EXPECT_FLOAT_EQ(wind->PRIVATE_NomValue, 0.2f);
  EXPECT_FLOAT_EQ(wind->fVHigh, 1.1f);
}
}  // namespace
