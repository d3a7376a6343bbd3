// Test support of the solution loops: a small case with hand-made islands, a scripted
// numeric kernel and a captured message log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseModel.h"
#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/SolutionKernel.h"

namespace pftest {

inline std::vector<std::string>& LogLines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void CaptureLine(const std::string& text, TColor, TColor, bool) { LogLines().push_back(text); }
inline bool Logged(const std::string& part) {
  for (const std::string& line : LogLines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Islands as the topology step leaves them: a chain, viable when it has a slack.
inline TIsland* AddIsland(TPowerSystem& ps, std::int32_t number, const std::vector<std::int32_t>& busNumbers,
                          std::int32_t slackNumber) {
  TBus* slack = slackNumber ? ps.PSFindBus(slackNumber) : nullptr;
  auto* island = new TIsland(&ps, number, slack != nullptr, slack, 3);
  for (std::int32_t n : busNumbers) {
    TBus* bus = ps.PSFindBus(n);
    island->IslandBuses.push_back(bus);
    bus->pIsland = island;
  }
  if (slack) slack->fMyCat = 3;
  TIsland** tail = &ps.Islands;
  while (*tail) tail = &(*tail)->next;
  *tail = island;
  ++ps.TheNumberOfIslands;
  return island;
}

// A numeric kernel whose mismatches follow a script by iteration number; each Newton step
// may also change the voltages.
class TScriptedKernel : public TPowerFlowKernel {
 public:
  // Largest mismatch after iteration k (k = 0 before the first); the last value repeats.
  std::vector<double> mismatch;
  // Called on every Newton step with the iteration number.
  std::function<void(TPowerSystem&, std::int32_t)> onStep;
  // Islands whose mismatch stays at this value whatever the script (none when empty).
  std::vector<std::pair<TIsland*, double>> fixedIslands;
  int mismatchCalls = 0;
  int newtonSteps = 0;

  void CalcMismatch(TSolutionType, TPowerSystem& ps, bool) override {
    ++mismatchCalls;
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(ps.nitr), mismatch.size() - 1);
    const double m = mismatch[k];
    ps.Maxmis.ZeroOut();
    ps.Maxmis.max = m;
    for (TIsland* island : SolutionInformationByIsland(ps).Islands()) {
      double value = m;
      for (auto& [fixed, v] : fixedIslands)
        if (fixed == island) value = v;
      island->SolutionInformation().Maxmis.max = value;
      if (!(value <= ps.Maxmis.max)) ps.Maxmis.max = value;
    }
  }
  void SolveRectangularNewton(TPowerSystem& ps) override {
    ++newtonSteps;
    ps.BMismatch.assign(static_cast<std::size_t>(ps.lvbus()) + 1, Complex{0, 0});
    if (onStep) onStep(ps, ps.nitr);
  }
  void SolvePolarNewton(TPowerSystem& ps) override { SolveRectangularNewton(ps); }
};

// Saves and restores the solution options, installs the kernel, captures the log.
class TSolutionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    saved_ = TTavSolutionDefaults::Live;
    TTavSolutionDefaults::Live = TTavSolutionOptions::Factory();
    LogLines().clear();
    SetMessageLogSink(&CaptureLine);
    SetPowerFlowKernel(&kernel);
  }
  void TearDown() override {
    SetPowerFlowKernel(nullptr);
    SetPowerFlowControls(nullptr);
    SetMessageLogSink(nullptr);
    TTavSolutionDefaults::Live = saved_;
  }
  // Three buses in one island with its slack (and an online generator) at bus 1.
  std::unique_ptr<TPowerSystem> ThreeBusCase() {
    auto ps = std::make_unique<TPowerSystem>("three");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 50, 100, 1.0).Load(3, "1", 50, 10);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0);
    AddIsland(*ps, 1, {1, 2, 3}, 1);
    return ps;
  }

  TScriptedKernel kernel;

 private:
  TTavSolutionDefaults saved_;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace pftest
