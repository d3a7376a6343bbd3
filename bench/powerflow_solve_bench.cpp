// Whole Newton solutions of the large PEGASE cases through the solve driver, side by side with
// the peer (MATPOWER under Octave, run by its pf.sh in the same job so that both figures come
// from one machine at one time). Cases and the peer are found in the shared peer data; a
// benchmark without them is skipped.
// Links: ks_powerflow_solution ks_caseio_text
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "caseio/text/MatPowerReader.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/PowerFlowRegistration.h"
#include "powerflow/solution/SolveDriver.h"

namespace {
using Opt = TTavSolutionOptions;

std::string PeerDir() {
  if (const char* dir = std::getenv("KS_MATPOWER_PEER")) return dir;
  for (const char* up : {"/../shared", "/../../shared"}) {
    const std::string dir = std::string(KS_SOURCE_DIR) + up + "/peers/matpower";
    if (std::filesystem::exists(dir + "/pf.sh")) return dir;
  }
  return std::string();
}

void Register() {
  static const bool once = [] {
    RegisterObjectsCore();
    RegisterCase();
    RegisterPowerFlow();
    RegisterPowerFlowSolution();
    return true;
  }();
  (void)once;
}

// The settings of the comparison: controls the peer's plain Newton lacks are off.
void PeerLikeOptions(double tolerance) {
  TTavSolutionDefaults::Live = Opt::Factory();
  Opt::setDisableGenMVRCheck(true);
  Opt::setEnableAreaInt(false);
  Opt::setEnableSSControl(false);
  Opt::setEnableSVCControl(false);
  Opt::setEnableLTCControl(false);
  Opt::setEnablePSControl(false);
  std::string msg;
  Opt::setConvergenceTol(tolerance, msg);
}

struct TLoaded {
  std::unique_ptr<TPowerSystem> ps;
  std::vector<std::array<double, 4>> start;  // the file's voltages
};

TLoaded* Load(const std::string& name) {
  static std::map<std::string, std::unique_ptr<TLoaded>> loaded;
  auto& slot = loaded[name];
  if (slot) return slot.get();
  const std::string file = PeerDir() + "/data/" + name + ".m";
  if (PeerDir().empty() || !std::filesystem::exists(file)) return nullptr;
  Register();
  slot = std::make_unique<TLoaded>();
  slot->ps = std::make_unique<TPowerSystem>(name);
  ReadMatPowerCaseFile(file, *slot->ps);
  slot->ps->SetBusTopology();
  for (std::int32_t k = 1; k <= slot->ps->lvbus(); ++k) {
    const TBus* b = slot->ps->Bus(k);
    slot->start.push_back({b->fvolt, b->fangle, b->fe, b->ff});
  }
  return slot.get();
}

void Restart(TLoaded& c) {
  for (std::int32_t k = 1; k <= c.ps->lvbus(); ++k) {
    TBus* b = c.ps->Bus(k);
    const auto& s = c.start[static_cast<std::size_t>(k - 1)];
    b->fvolt = s[0];
    b->fangle = s[1];
    b->fe = s[2];
    b->ff = s[3];
  }
}

// Newton from the file's voltages; with rebuild the Y-bus and Jacobian structure are made
// again each run, as the peer's runpf does.
void BM_Newton(benchmark::State& state, const char* name, bool rebuild) {
  TLoaded* c = Load(name);
  if (!c) {
    state.SkipWithError("PEGASE case or peer data not found");
    return;
  }
  PeerLikeOptions(0.001);
  std::int32_t iterations = 0, error = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Restart(*c);
    state.ResumeTiming();
    if (rebuild) c->ps->DestroyYBusAndJacobians();
    bool changed = false;
    iterations = SolvePowerFlowByMethod(stNRRect, *c->ps, changed, false, ksaPF, false, false, -1, false, false, false);
    error = c->ps->error;
  }
  state.counters["iterations"] = iterations;
  state.counters["status"] = error;
}

// The peer's median of 7 timed Newton runs at a tolerance, run once and reported per iteration.
void BM_Peer(benchmark::State& state, const char* name, const char* tolerance) {
  const std::string dir = PeerDir();
  if (dir.empty() || std::system("command -v octave-cli >/dev/null 2>&1") != 0) {
    state.SkipWithError("peer or octave-cli not found");
    return;
  }
  // Fixed names from this file only; nothing from outside reaches the command.
  const std::string cmd = dir + "/pf.sh " + name + " nr 7 '' " + tolerance + " 2>/dev/null";
  double median = -1, iterations = -1;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
      std::string text(line);
      const auto at = text.find("min/median/max");
      const auto its = text.find("its=");
      if (its != std::string::npos) iterations = std::atof(text.c_str() + its + 4);
      if (at == std::string::npos) continue;
      std::istringstream in(text.substr(at + 14));
      double mn = 0;
      in >> mn >> median;
    }
    pclose(p);
  }
  if (median < 0) {
    state.SkipWithError("peer gave no timing");
    return;
  }
  for (auto _ : state) state.SetIterationTime(median / 1000.0);
  state.counters["iterations"] = iterations;
}

BENCHMARK_CAPTURE(BM_Newton, case9241pegase_fromScratch, "case9241pegase", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Newton, case9241pegase_matricesKept, "case9241pegase", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, case9241pegase_tol1e8, "case9241pegase", "1e-8")
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, case9241pegase_tol1e3, "case9241pegase", "1e-3")
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Newton, case13659pegase_fromScratch, "case13659pegase", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Newton, case13659pegase_matricesKept, "case13659pegase", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, case13659pegase_tol1e8, "case13659pegase", "1e-8")
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, case13659pegase_tol1e3, "case13659pegase", "1e-3")
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
