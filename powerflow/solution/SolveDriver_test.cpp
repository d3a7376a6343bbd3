#include <gtest/gtest.h>

#include <cmath>

#include "case/elements/Gen.h"
#include "powerflow/solution/DCPowerFlow.h"
#include "powerflow/solution/GenVarLimits.h"
#include "powerflow/solution/OuterLoop.h"
#include "powerflow/solution/SolutionStatus.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

TEST(SolutionStatusText, EveryCode) {
  struct Row {
    std::int32_t code;
    const char* text;
  };
  const Row rows[] = {
      {0, ""},
      {1, "Negative voltage magnitude"},
      {2, ""},
      {3, "NR PowerFlow - Exceeded maximum number of iterations"},
      {4, "NR PowerFlow - Power flow unable to converge"},
      {5, "NR PowerFlow - Single iteration complete"},
      {6, "NR PowerFlow - Exceeded maximum iterations for external limit checking"},
      {7, ""},
      {8, ""},
      {10, "NR PowerFlow - Solution interrupted by user"},
      {20, "Dynamics - Power flow did not converge - simulation paused"},
      {99, ""},
      {101, ""},
      {102, ""},
      {-1, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(PowerFlowStatusText(r.code), r.text) << r.code;
}

class SolveDriverTest : public TSolutionTest {
 protected:
  std::int32_t Solve(TPowerSystem& ps, TSolutionType method = stNRRect, bool onePass = false) {
    bool changed = false;
    return SolvePowerFlowByMethod(method, ps, changed, false, ksaPF, false, true, -1, false, onePass, true);
  }
};

// The outcome of the Newton loop for a script of mismatches, by iteration.
TEST_F(SolveDriverTest, StatusAndIterationsFollowTheMismatch) {
  struct Row {
    const char* name;
    std::vector<double> mismatch;
    std::int32_t maxIterations;
    bool oneIteration;
    std::int32_t error;
    std::int32_t nitr;
    const char* logged;
  };
  const Row rows[] = {
      {"converges in two", {1.0, 0.1, 0.0001}, 50, false, 0, 2, nullptr},
      {"never converges", {1.0, 0.5}, 7, false, 3, 7, "NR PowerFlow - Exceeded maximum number of iterations"},
      {"diverges", {1.0, 1e3, 1e11}, 50, false, 7, 2, nullptr},
      {"not a number is divergence", {1.0, kNaN}, 50, false, 7, 1, nullptr},
      {"single iteration", {1.0, 0.5}, 50, true, 5, 1, "NR PowerFlow - Single iteration complete"},
      {"single iteration that converged", {1.0, 0.0001}, 50, true, 5, 1, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LogLines().clear();
    auto ps = ThreeBusCase();
    kernel.mismatch = r.mismatch;
    std::string msg;
    ASSERT_TRUE(Opt::setMaxIterations(r.maxIterations, msg));
    Opt::setDoOneIteration(r.oneIteration);
    const std::int32_t iterations = Solve(*ps);
    EXPECT_EQ(ps->error, r.error);
    EXPECT_EQ(ps->nitr, r.nitr);
    EXPECT_EQ(iterations, r.nitr);
    if (r.logged) {
      EXPECT_TRUE(Logged(r.logged));
    }
    EXPECT_EQ(ps->Islands->SolutionInformation().IslandSolved, r.mismatch.back() < 0.001);
    EXPECT_TRUE(ps->Islands->SolutionInformation().SolutionAttempted);
  }
}

// An iteration that leaves values that are not numbers ends with the divergence status and
// the voltages the solution started from.
TEST_F(SolveDriverTest, DivergedSolutionLeavesNoNaN) {
  auto ps = ThreeBusCase();
  ps->PSFindBus(2)->fvolt = 0.98;
  ps->PSFindBus(2)->fangle = -0.05;
  ps->PSFindBus(2)->ToRectangular();
  kernel.mismatch = {1.0, kNaN};
  kernel.onStep = [](TPowerSystem& p, std::int32_t) {
    for (std::int32_t i = 1; i <= p.lvbus(); ++i) p.Bus(i)->fe = p.Bus(i)->ff = kNaN;
  };
  Solve(*ps);
  EXPECT_EQ(ps->error, pfstatus::Diverged);
  for (std::int32_t i = 1; i <= ps->lvbus(); ++i) {
    const TBus* bus = ps->Bus(i);
    EXPECT_TRUE(std::isfinite(bus->fvolt) && std::isfinite(bus->fangle) && std::isfinite(bus->fe) &&
                std::isfinite(bus->ff))
        << i;
  }
  EXPECT_DOUBLE_EQ(ps->PSFindBus(2)->fvolt, 0.98);
  EXPECT_DOUBLE_EQ(ps->PSFindBus(2)->fangle, -0.05);
}

// A negative magnitude stops the solution with status 1 even when the mismatch is small.
TEST_F(SolveDriverTest, NegativeVoltageStops) {
  struct TNegative : TScriptedKernel {
    void FastDecoupledStep(TPowerSystem& p, bool&, bool&) override { p.PSFindBus(3)->fvolt = -0.5; }
  } negative;
  negative.mismatch = {1.0, 0.0001};
  SetPowerFlowKernel(&negative);
  auto ps = ThreeBusCase();
  Solve(*ps, stFastDecoupled);
  EXPECT_EQ(ps->error, pfstatus::NegativeVoltage);
  EXPECT_TRUE(Logged("Negative voltage magnitude"));
}

TEST_F(SolveDriverTest, ConvergedCaseNeedsNoIteration) {
  auto ps = ThreeBusCase();
  kernel.mismatch = {0.0001};
  EXPECT_EQ(Solve(*ps), 0);
  EXPECT_EQ(ps->error, 0);
  EXPECT_EQ(ps->nitr, 0);
  EXPECT_TRUE(ps->NoChange);
  EXPECT_EQ(kernel.newtonSteps, 0);
}

// Voltage equations not yet met at the start keep the case unconverged whatever the tolerance.
TEST_F(SolveDriverTest, VoltageMismatchAtStartForcesAnIteration) {
  auto ps = ThreeBusCase();
  kernel.mismatch = {0.0001};
  struct TPV : TScriptedKernel {
    void CalcMismatch(TSolutionType m, TPowerSystem& p, bool s) override {
      TScriptedKernel::CalcMismatch(m, p, s);
      p.Maxmis.pvval = p.nitr == 0 ? 0.001 : 0;
      for (TIsland* island : SolutionInformationByIsland(p).Islands())
        island->SolutionInformation().Maxmis.pvval = p.Maxmis.pvval;
    }
  } pv;
  pv.mismatch = {0.0001};
  SetPowerFlowKernel(&pv);
  Solve(*ps);
  EXPECT_EQ(ps->error, 0);
  EXPECT_EQ(ps->nitr, 1);
}

TEST_F(SolveDriverTest, InterruptBeforeTheFirstIterationIsNeverASolution) {
  // A request waiting when the solution starts stops it at once; the status says so instead
  // of keeping whatever the last solution left (a solved case would read as solved again).
  for (const std::int32_t before : {0, 3}) {
    auto ps = ThreeBusCase();
    kernel.mismatch = {1.0, 0.0001};
    kernel.newtonSteps = 0;
    ps->error = before;
    RequestPowerFlowInterrupt();
    Solve(*ps);
    EXPECT_EQ(ps->error, pfstatus::Interrupted) << before;
    EXPECT_EQ(kernel.newtonSteps, 0) << before;
    EXPECT_FALSE(PowerFlowInterruptPending()) << before;
  }
  EXPECT_TRUE(Logged("NR PowerFlow - Solution interrupted by user"));
}

TEST_F(SolveDriverTest, InterruptDuringTheSolution) {
  auto ps = ThreeBusCase();
  kernel.mismatch = {1.0, 0.5};
  kernel.onStep = [](TPowerSystem&, std::int32_t k) {
    if (k == 2) RequestPowerFlowInterrupt();
  };
  Solve(*ps);
  EXPECT_EQ(ps->error, pfstatus::Interrupted);
  EXPECT_EQ(ps->nitr, 2);
  EXPECT_TRUE(Logged("NR PowerFlow - Solution interrupted by user"));
}

TEST_F(SolveDriverTest, CasesThatCannotBeSolved) {
  TPowerSystem empty("empty");
  EXPECT_EQ(Solve(empty), 0);
  EXPECT_EQ(empty.error, pfstatus::NoSolutionPossible);

  auto ps = ThreeBusCase();
  ps->PSFindBus(1)->gens->front()->fGstatus = 0;
  kernel.mismatch = {1.0, 0.0001};
  EXPECT_EQ(Solve(*ps), 0);
  EXPECT_EQ(ps->error, pfstatus::NoSolutionPossible);
  EXPECT_EQ(kernel.newtonSteps, 0);
}

// Judged island by island, an island that cannot converge is abandoned with its own message
// while the other is solved; the case reports a partial solution.
TEST_F(SolveDriverTest, IslandByIslandAbandonsTheFailingIsland) {
  auto ps = std::make_unique<TPowerSystem>("two islands");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 50, 100).Gen(3, "1", 50, 100);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0);
  AddIsland(*ps, 1, {1, 2}, 1);
  TIsland* bad = AddIsland(*ps, 2, {3, 4}, 3);
  Opt::setEvalSolutionIsland(true);
  std::string msg;
  ASSERT_TRUE(Opt::setMaxIterations(5, msg));
  kernel.mismatch = {1.0, 0.0001};
  kernel.fixedIslands = {{bad, 0.5}};
  Solve(*ps);
  EXPECT_EQ(ps->error, 0);
  EXPECT_EQ(ps->nitr, 5);
  EXPECT_TRUE(bad->SolutionInformation().GivenUpSolving);
  EXPECT_FALSE(bad->SolutionInformation().IslandSolved);
  EXPECT_TRUE(ps->Islands->SolutionInformation().IslandSolved);
  EXPECT_TRUE(Logged("Maximum iteration count for convergence has been reached and island with slack at bus 3. "
                     "Solution of this island is abandoned."));
  EXPECT_TRUE(Logged("Simulation: Partial Solution found."));
}

// An island without a slack takes no part: its buses do not move and it is never solved.
TEST_F(SolveDriverTest, IslandWithoutSlackTakesNoPart) {
  auto ps = std::make_unique<TPowerSystem>("dead island");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 50, 100);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0);
  AddIsland(*ps, 1, {1, 2}, 1);
  TIsland* dead = AddIsland(*ps, 2, {3, 4}, 0);
  kernel.mismatch = {1.0, 0.0001};
  kernel.onStep = [](TPowerSystem& p, std::int32_t) {
    for (std::int32_t i = 1; i <= p.lvbus(); ++i) p.BMismatch[static_cast<std::size_t>(i)] = Complex{0.01f, 0.02f};
  };
  Opt::setDisableOptMultiplier(true);
  Solve(*ps);
  EXPECT_EQ(ps->error, 0);
  EXPECT_DOUBLE_EQ(ps->PSFindBus(4)->fe, 1.0);
  EXPECT_DOUBLE_EQ(ps->PSFindBus(4)->ff, 0.0);
  EXPECT_NEAR(ps->PSFindBus(2)->fe, 0.99, 1e-6);
  EXPECT_NEAR(ps->PSFindBus(2)->ff, -0.02, 1e-6);
  EXPECT_FALSE(dead->SolutionInformation().IslandSolved);
  EXPECT_FALSE(dead->SolutionInformation().SolutionAttempted);
}

// Controls that keep changing end the passes at the limit: an inner iteration in the last pass
// allowed ends the solution with status 6.
TEST_F(SolveDriverTest, VoltageControlPassLimit) {
  struct TAlwaysMoving : TPowerFlowControls {
    int checks = 0;
    bool CheckSwitchedShunts(TPowerSystem& p) override {
      ++checks;
      p.ForceInnerLoopDueToMWChange = true;
      SetIslandSwitchedShuntChange(p.Islands);
      return true;
    }
  } moving;
  SetPowerFlowControls(&moving);
  struct Row {
    std::int32_t maxPasses;
    bool onePass;
    int checks;
    std::int32_t error;
  };
  for (const Row r : {Row{0, false, 1, 0}, Row{3, false, 3, 6}, Row{3, true, 0, 0}}) {
    moving.checks = 0;
    TTavSolutionDefaults::Live.MaxControlLoopIterations = r.maxPasses;
    auto ps = ThreeBusCase();
    kernel.mismatch = {1.0, 0.0001};
    Solve(*ps, stNRRect, r.onePass);
    EXPECT_EQ(moving.checks, r.checks) << r.maxPasses << r.onePass;
    EXPECT_EQ(ps->error, r.error) << r.maxPasses << r.onePass;
  }
}

// The user interface hears of every iteration; it handles its messages only for the
// analyses that ask for it.
TEST_F(SolveDriverTest, ProgressAndMessagesDuringTheSolution) {
  struct TCounting : TPowerFlowControls {
    int progress = 0, messages = 0;
    void NotifyIterationProgress(TPowerSystem&) override { ++progress; }
    void ProcessPendingMessages() override { ++messages; }
  } counting;
  SetPowerFlowControls(&counting);
  struct Row {
    TKsAppType analysis;
    bool messages;
  };
  for (const Row r : {Row{ksaPF, false}, Row{ksaCTG, true}, Row{ksaPVC, true}}) {
    counting.progress = counting.messages = 0;
    auto ps = ThreeBusCase();
    kernel.mismatch = {1.0, 0.1, 0.0001};
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, *ps, changed, false, r.analysis, false, true, -1, false, false, true);
    EXPECT_EQ(ps->error, 0);
    EXPECT_EQ(counting.progress, 1 + ps->nitr) << static_cast<int>(r.analysis);
    EXPECT_EQ(counting.messages > 0, r.messages) << static_cast<int>(r.analysis);
  }
}

TEST_F(SolveDriverTest, DCPowerFlow) {
  struct TDC : TScriptedKernel {
    int solves = 0;
    bool moves = false;
    bool excessive = false;
    bool SolveDCAngles(TPowerSystem& p) override {
      ++solves;
      p.PSFindBus(2)->fangle = -0.1;
      return moves;
    }
    bool DCLineFlowsWithExcessiveAngles(TPowerSystem&) override { return excessive; }
  };
  struct Row {
    bool moves, excessive;
    std::int32_t error;
    int solves;
  };
  for (const Row r : {Row{false, false, 0, 1}, Row{true, false, 101, 11}, Row{true, true, 102, 1}}) {
    TDC dc;
    dc.moves = r.moves;
    dc.excessive = r.excessive;
    SetPowerFlowKernel(&dc);
    Opt::setDCPFMode(true);
    auto ps = ThreeBusCase();
    ps->PSFindBus(3)->fvolt = 0.9;
    bool changed = false;
    EXPECT_EQ(SolvePowerFlowByMethod(stDCPowerFlow, *ps, changed, false, ksaPF, false, true, -1, false, false, true),
              1);
    EXPECT_EQ(ps->error, r.error);
    EXPECT_EQ(dc.solves, r.solves);
    EXPECT_DOUBLE_EQ(ps->PSFindBus(3)->fvolt, 1.0);  // flat voltages
    EXPECT_NEAR(ps->PSFindBus(2)->ff, std::sin(-0.1), 1e-12);
  }
  EXPECT_TRUE(Logged("Solution is using the DC Approximation"));
}

TEST_F(SolveDriverTest, SolveRequests) {
  auto ps = ThreeBusCase();
  kernel.mismatch = {1.0, 0.5};
  std::string msg;
  ASSERT_TRUE(Opt::setMaxIterations(4, msg));
  bool changed = true;
  std::int32_t iterations = -1;
  EXPECT_FALSE(solveMe(*ps, true, ksaPF, changed, iterations));
  EXPECT_EQ(iterations, 4);
  EXPECT_TRUE(changed);
  // Without solving: the present status, and the system never reported changed.
  EXPECT_FALSE(solveMe(*ps, false, ksaPF, changed));
  EXPECT_FALSE(changed);
  kernel.mismatch = {1.0, 0.0001};
  EXPECT_TRUE(solveMe(*ps, true, ksaPF));

  TColor color = 0;
  std::string longText;
  EXPECT_EQ(SpecialModelMessage(*ps, color, longText), "AC");
  EXPECT_EQ(color, -1);
  EXPECT_TRUE(longText.empty());
  EXPECT_FLOAT_EQ(totalGenMWCapability(*ps), 100.0f);
  EXPECT_FLOAT_EQ(totalGenMWCapability(TPowerSystem("none")), 0.0f);
  EXPECT_TRUE(hasSufficientGeneration(TPowerSystem("none")));
}

}  // namespace

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

// Records which method each loop run used.
struct TMethodLog : TScriptedKernel {
  std::vector<TSolutionType> runs;
  void NotifyOfNewSolution(TPowerSystem&) override { pending = true; }
  void CalcMismatch(TSolutionType m, TPowerSystem& p, bool s) override {
    if (pending) runs.push_back(m);
    pending = false;
    TScriptedKernel::CalcMismatch(m, p, s);
  }
  bool pending = false;
};

class StagedSolutionTest : public TSolutionTest {};

// Every control off first, then back one at a time, each solved; the options end as they were.
TEST_F(StagedSolutionTest, ControlsComeBackOneAtATime) {
  TMethodLog log;
  log.mismatch = {0.0001};
  SetPowerFlowKernel(&log);
  Opt::setDisableGenMVRCheck(false);
  Opt::setEnableSSControl(true);
  Opt::setEnableSVCControl(true);
  Opt::setEnableLTCControl(true);
  Opt::setEnablePSControl(true);
  Opt::setEnableAreaInt(true);
  const TTavSolutionDefaults before = TTavSolutionDefaults::Live;
  auto ps = ThreeBusCase();
  bool changed = true;
  SolvePowerFlowInStages(*ps, changed, false, ksaPF, false);
  const std::vector<TSolutionType> expected = {stFastDecoupled, stNRRect, stNRRect, stNRRect, stNRRect,
                                               stNRRect,        stFastDecoupled, stFastDecoupled, stNRRect};
  EXPECT_EQ(log.runs, expected);
  EXPECT_EQ(Opt::getEnableSSControl(), before.EnableSSControl);
  EXPECT_EQ(Opt::getDisableGenMVRCheck(), before.DisableGenMVRCheck);
  EXPECT_EQ(Opt::getEnablePSControl(), before.EnablePSControl);
  EXPECT_EQ(Opt::getEnableAreaInt(), before.EnableAreaInt);
  EXPECT_EQ(Opt::getCheckGenMVRImmediately(), before.CheckGenMVRImmediately);
  EXPECT_FALSE(changed);
}

// A hopeless first solution skips the Newton attempt with every control off.
TEST_F(StagedSolutionTest, HopelessStartSkipsTheSecondSolution) {
  TMethodLog log;
  log.mismatch = {1e6};
  SetPowerFlowKernel(&log);
  std::string msg;
  ASSERT_TRUE(Opt::setMaxIterations(2, msg));
  Opt::setEnableSSControl(false);
  Opt::setEnableSVCControl(false);
  Opt::setEnableLTCControl(false);
  Opt::setEnablePSControl(false);
  Opt::setEnableAreaInt(false);
  Opt::setDisableGenMVRCheck(true);
  auto ps = ThreeBusCase();
  bool changed = false;
  SolvePowerFlowInStages(*ps, changed, false, ksaPF, false);
  const std::vector<TSolutionType> expected = {stFastDecoupled, stNRRect};
  EXPECT_EQ(log.runs, expected);
}

// Reduced loads are listed up to 30 buses, then one line with the rest.
TEST_F(StagedSolutionTest, LowVoltageLoadReport) {
  struct TLowBuses : TPowerFlowControls {
    std::size_t count = 0;
    void GetLoadBusesBelowMinVoltages(TPowerSystem& p, std::vector<TBus*>& buses, bool& sLow, bool& iLow) override {
      for (std::size_t k = 0; k < count; ++k) buses.push_back(p.PSFindBus(3));
      sLow = true;
      iLow = count > 1;
    }
  } low;
  SetPowerFlowControls(&low);
  kernel.mismatch = {0.0001};
  for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{31}}) {
    low.count = count;
    LogLines().clear();
    auto ps = ThreeBusCase();
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
    std::size_t busLines = 0, etc = 0, below = 0;
    for (const std::string& line : LogLines()) {
      busLines += line.find("<--") != std::string::npos;
      etc += line.find("KsT_Log_Etc") != std::string::npos;
      below += line.find("KsT_Log_Below") != std::string::npos;
    }
    EXPECT_EQ(busLines, std::min<std::size_t>(count, 30)) << count;
    EXPECT_EQ(etc, count > 30 ? 1u : 0u) << count;
    EXPECT_EQ(below, count == 0 ? 0u : (count > 1 ? 2u : 1u)) << count;
  }
}

}  // namespace

namespace {
using namespace pftest;

// The immediate voltage correction at a generator fixed at a limit: scaled to the requested
// change, and withdrawn when the output then misses it by more than a fifth.
class VoltageCorrectionTest : public TSolutionTest {};

TEST_F(VoltageCorrectionTest, CorrectionIsScaledAndWithdrawnWhenItMisses) {
  struct TLinear : TScriptedKernel {
    bool available = true;
    bool SolveWithRectangularJacobian(TPowerSystem&, std::vector<Complex>& rhs) override {
      if (!available) return false;
      for (std::size_t k = 1; k < rhs.size(); ++k) rhs[k] = Complex{0.01f * static_cast<float>(k), -0.02f};
      return true;
    }
    double ReactiveInjectionChange(TPowerSystem&, std::int32_t, const std::vector<Complex>&) override { return 2.0; }
  } linear;
  SetPowerFlowKernel(&linear);
  auto ps = ThreeBusCase();
  const double e2 = ps->PSFindBus(2)->fe, f2 = ps->PSFindBus(2)->ff;
  // Backing off moves nothing (the scale is 0) and always holds.
  EXPECT_TRUE(dVdQGen(*ps, 2, 0.5, 0, true));
  EXPECT_DOUBLE_EQ(ps->PSFindBus(2)->fe, e2);
  // The output does not follow the correction here: it is withdrawn exactly.
  EXPECT_FALSE(dVdQGen(*ps, 2, 0.5, 0, false));
  EXPECT_NEAR(ps->PSFindBus(2)->fe, e2, 1e-12);
  EXPECT_NEAR(ps->PSFindBus(2)->ff, f2, 1e-12);
  // Without a Jacobian nothing is corrected.
  linear.available = false;
  EXPECT_FALSE(dVdQGen(*ps, 2, 0.5, 0, false));
  EXPECT_FALSE(dVdQGen(*ps, 99, 0.5, 0, false));
}

TEST_F(VoltageCorrectionTest, ReactiveCheckDisabledLeavesGeneratorsAlone) {
  auto ps = ThreeBusCase();
  InitializeSolutionInformationByIsland(*ps, false);
  Opt::setDisableGenMVRCheck(true);
  EXPECT_FALSE(CheckPVLimits(*ps, stNRRect, true, false));
  EXPECT_FALSE(ps->Islands->SolutionInformation().Varlim);
  EXPECT_FALSE(CheckAllGenForLineDropComp(*ps));
}

}  // namespace
