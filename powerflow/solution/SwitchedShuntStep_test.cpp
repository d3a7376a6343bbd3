// The switched-shunt step inside whole Newton solutions of a small radial case: a shunt
// switches blocks until its bus is inside the band, and a case already in band costs one
// pass and touches nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/Island.h"
#include "case/elements/SwitchedShunt.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"
#include "powerflow/solution/SwitchedShuntStep.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

// Counts the outer loop's shunt checks and passes them on.
class TCountingControls : public TPowerFlowControls {
 public:
  int shuntChecks = 0;
  bool CheckSwitchedShunts(TPowerSystem& ps) override {
    ++shuntChecks;
    return TPowerFlowControls::CheckSwitchedShunts(ps);
  }
};

class SwitchedShuntStepTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
    Opt::setEnableSSControl(true);
    Opt::setEnableLTCControl(false);
    Opt::setEnablePSControl(false);
    std::string msg;
    ASSERT_TRUE(Opt::setConvergenceTol(1e-6, msg));
    SetPowerFlowControls(&controls);
  }

  // Slack at bus 1, a load of 50 MW and 40 Mvar at the end of two lines (bus 3 near 0.91 pu),
  // and a discrete shunt of six 10-Mvar blocks at bus 3 holding [low, high] around target.
  std::unique_ptr<TPowerSystem> RadialCase(float low, float high, float target) {
    auto ps = std::make_unique<TPowerSystem>("radial");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 50, 200, 1.0).Load(3, "1", 50, 40);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0);
    b.Shunt(3, "1", 0);
    shunt = b.LastShunt();
    shunt->PRIVATE_ConMode = 1;
    shunt->fAutoControl = sctYes;
    shunt->fregType = ssrtVoltage;
    shunt->fnblocks = 1;
    shunt->blocks[1] = 0.1f;
    shunt->steps[1] = 6;
    shunt->fVLow = low;
    shunt->fVHigh = high;
    shunt->PRIVATE_Vdesired = shunt->PRIVATE_VdesiredHigh = target;
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    return ps;
  }

  void Solve(TPowerSystem& ps) {
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, ps, changed, false, ksaPF, false, true, -1, false, false, true);
    ASSERT_EQ(ps.error, 0);
  }

  TCountingControls controls;
  TSwitchedSHunt* shunt = nullptr;
};

TEST_F(SwitchedShuntStepTest, ShuntStepsUntilItsBusIsInBand) {
  auto ps = RadialCase(0.98f, 1.02f, 1.0f);
  Solve(*ps);
  TBus* bus = ps->PSFindBus(3);
  EXPECT_GE(bus->fvolt, 0.98);
  EXPECT_LE(bus->fvolt, 1.02);
  // Whole blocks only, and a capacitive move to raise the voltage.
  const double blocks = shunt->PRIVATE_NomValue / 0.1;
  EXPECT_GT(shunt->PRIVATE_NomValue, 0.1);
  EXPECT_NEAR(blocks, std::round(blocks), 1e-4);
  EXPECT_GE(controls.shuntChecks, 2);
  EXPECT_TRUE(Logged("Switched shunt at bus"));
  EXPECT_TRUE(Logged("Mvars"));
}

TEST_F(SwitchedShuntStepTest, ShuntInBandNeedsNoStep) {
  auto ps = RadialCase(0.85f, 1.05f, 0.95f);
  Solve(*ps);
  EXPECT_EQ(controls.shuntChecks, 1);
  EXPECT_EQ(shunt->PRIVATE_NomValue, 0);
  ASSERT_NE(ps->PSFindBus(3)->pIsland, nullptr);
  EXPECT_FALSE(ps->PSFindBus(3)->pIsland->SolutionInformation().SwitchedShuntChange);
  const bool factored = ps->JFactored;
  EXPECT_FALSE(DoCheckSwitchedShunts(*ps));
  EXPECT_EQ(ps->JFactored, factored);
  EXPECT_FALSE(Logged("Switched shunt at bus"));
}

// One direct step after a solve: the island is marked, the voltages take the linear estimate
// (close to the solved result), and a shunt out of control or out of range stays put.
TEST_F(SwitchedShuntStepTest, StepMarksIslandAndEstimatesVoltages) {
  struct Row {
    const char* name;
    TShuntControlType control;
    int steps;
    bool moves;
  };
  const Row rows[] = {
      {"controlled", sctYes, 6, true},
      {"control off", sctNo, 6, false},
      {"no range left", sctYes, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Opt::setEnableSSControl(false);
    auto ps = RadialCase(0.98f, 1.02f, 1.0f);
    Solve(*ps);
    shunt->fAutoControl = r.control;
    shunt->steps[1] = static_cast<std::int16_t>(r.steps);
    Opt::setEnableSSControl(true);
    TBus* bus = ps->PSFindBus(3);
    const double before = bus->fvolt;
    EXPECT_EQ(DoCheckSwitchedShunts(*ps), r.moves);
    EXPECT_EQ(bus->pIsland->SolutionInformation().SwitchedShuntChange, r.moves);
    if (!r.moves) {
      EXPECT_EQ(shunt->PRIVATE_NomValue, 0);
      EXPECT_EQ(bus->fvolt, before);
      continue;
    }
    EXPECT_GT(shunt->fdVdB, 0);
    const double estimate = bus->fvolt;
    EXPECT_GT(estimate, before);
    Opt::setEnableSSControl(false);
    Solve(*ps);
    // The linear estimate is within a fifth of the true rise.
    EXPECT_NEAR(estimate, bus->fvolt, 0.2 * (bus->fvolt - before));
  }
}
}  // namespace

namespace {
// A shunt regulating the Mvar of the generator holding its bus: the generator's Mvar is
// pushed into the band by adding capacitance (the wanted change of the generators' Mvar is
// the negative of the shunt's).
TEST_F(SwitchedShuntStepTest, ShuntPullsGeneratorMvarIntoBand) {
  auto ps = std::make_unique<TPowerSystem>("mvar");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Gen(1, "1", 50, 200, 1.0).Gen(2, "1", 0, 100, 1.0).Load(2, "1", 20, 60);
  b.Line(1, 2, "1", 0.01, 0.1, 0);
  b.Shunt(2, "1", 0);
  shunt = b.LastShunt();
  shunt->PRIVATE_ConMode = 1;
  shunt->fAutoControl = sctYes;
  shunt->fregType = ssrtGenMVAr;
  shunt->fnblocks = 1;
  shunt->blocks[1] = 0.1f;
  shunt->steps[1] = 8;
  shunt->fVLow = -0.1f;
  shunt->fVHigh = 0.1f;
  shunt->PRIVATE_Vdesired = shunt->PRIVATE_VdesiredHigh = 0;
  ps->Bus(1)->fMyCat = 3;
  ps->SetBusTopology();
  Solve(*ps);
  TBus* bus = ps->PSFindBus(2);
  const double genMvar = bus->SumGenMVR(false);
  EXPECT_GT(shunt->PRIVATE_NomValue, 0.2);
  EXPECT_GE(genMvar, -0.1 - 1e-3);
  EXPECT_LE(genMvar, 0.1 + 1e-3);
  EXPECT_NEAR(bus->fvolt, 1.0, 1e-4);  // the generator still holds its bus
}
}  // namespace

namespace {
// Shunts allowed to switch inside the inner loop become continuous and come back discrete,
// rounded up to a whole block step, never down.
TEST_F(SwitchedShuntStepTest, InnerLoopShuntsRoundUpToAStep) {
  auto ps = RadialCase(0.98f, 1.02f, 1.0f);
  Opt::setSSContPFInnerLoop(true);
  std::vector<TSwitchedSHunt*> list;
  EXPECT_FALSE(GetListOfDiscreteShuntsThatCanSwitchInInnerPFLoop(*ps, list));
  shunt->CanBeSwitchedInInnerPowerFlowLoop = true;
  EXPECT_TRUE(GetListOfDiscreteShuntsThatCanSwitchInInnerPFLoop(*ps, list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], shunt);
  ChangeDiscreteShuntsForInnerPFLoop(*ps, list, 2);
  EXPECT_EQ(shunt->ConMode(), 2);
  const struct {
    float inner, after;
  } rows[] = {{0.23f, 0.3f}, {0.201f, 0.3f}, {0.3f, 0.3f}, {0.0f, 0.0f}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.inner);
    shunt->SetConMode(2, true);
    shunt->PRIVATE_NomValue = r.inner;
    ChangeDiscreteShuntsForInnerPFLoop(*ps, list, 1);
    EXPECT_EQ(shunt->ConMode(), 1);
    EXPECT_NEAR(shunt->PRIVATE_NomValue, r.after, 1e-6);
  }
  ChangeDiscreteShuntsForInnerPFLoop(*ps, list, 3);  // no such mode: nothing changes
  EXPECT_EQ(shunt->ConMode(), 1);
  Opt::setSSContPFInnerLoop(false);
  list.clear();
  EXPECT_FALSE(GetListOfDiscreteShuntsThatCanSwitchInInnerPFLoop(*ps, list));
}
}  // namespace

namespace {
// In a whole solution the shunt acts continuously in the first inner solution, goes back to
// a whole step and the case is solved again at that step.
TEST_F(SwitchedShuntStepTest, InnerLoopShuntSolvesContinuouslyThenAtItsStep) {
  auto ps = RadialCase(0.98f, 1.02f, 1.0f);
  Opt::setSSContPFInnerLoop(true);
  shunt->CanBeSwitchedInInnerPowerFlowLoop = true;
  Solve(*ps);
  EXPECT_TRUE(Logged("KsT_Log_Settingselecteddiscreteshuntstocontinuousshunts"));
  EXPECT_TRUE(Logged("KsT_Log_Settingselectedshuntsbacktodiscreteshunts"));
  EXPECT_EQ(shunt->ConMode(), 1);
  const float steps = shunt->PRIVATE_NomValue / 0.1f;
  EXPECT_NEAR(steps, std::round(steps), 1e-4);
  EXPECT_GT(shunt->PRIVATE_NomValue, 0.0f);
  // The voltages are those of the case solved at the final step.
  const double v = ps->PSFindBus(3)->fvolt;
  Opt::setSSContPFInnerLoop(false);
  Opt::setEnableSSControl(false);
  Solve(*ps);
  EXPECT_NEAR(ps->PSFindBus(3)->fvolt, v, 1e-5);
}
}  // namespace

namespace {
// A wind generator's new reactive limits move the shunts coordinated with it (signed) at once;
// without the flags nothing moves.
TEST_F(SwitchedShuntStepTest, ForcedWindCoordinationMovesTheShuntAtOnce) {
  auto ps = RadialCase(0.98f, 1.02f, 1.0f);
  TCaseBuilder b(*ps);
  b.Gen(3, "W", 0, 10, 1.0);
  Solve(*ps);
  shunt->fregType = ssrtGenMVAr;
  shunt->fRegBus = ps->PSFindBus(3);
  shunt->fVLow = -0.05f;
  shunt->fVHigh = 0.05f;
  shunt->PRIVATE_Vdesired = shunt->PRIVATE_VdesiredHigh = 0;
  shunt->PRIVATE_BooByte = static_cast<std::uint8_t>(1u << 4);  // signed wind coordination
  const double g = shunt->GetRegValue();
  ASSERT_GT(std::fabs(g), 0.05);  // the generator holds its bus with Mvar outside the band
  shunt->changeNomValue(ps->YBus, 0.3f);  // room to move either way
  const float before = shunt->PRIVATE_NomValue;
  DoCheckSwitchedShuntForceCoordinateWithWind(*ps);  // no flags: nothing
  EXPECT_EQ(shunt->PRIVATE_NomValue, before);
  ps->SwitchedShuntForceCoordinateWithWind = true;
  shunt->PRIVATE_BooByte = static_cast<std::uint8_t>(shunt->PRIVATE_BooByte | (1u << 5));  // forced
  DoCheckSwitchedShuntForceCoordinateWithWind(*ps);
  EXPECT_FALSE(ps->SwitchedShuntForceCoordinateWithWind);
  EXPECT_EQ(shunt->PRIVATE_BooByte & (1u << 5), 0);
  // Signed: the shunt moves the way the generators' Mvar must go.
  EXPECT_NE(shunt->PRIVATE_NomValue, before);
  EXPECT_EQ((shunt->PRIVATE_NomValue - before) > 0, g < 0);
}
}  // namespace
