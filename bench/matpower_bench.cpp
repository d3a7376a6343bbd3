// Reading MATPOWER case text: the whole reader against merely loading the file and splitting
// it into lines, on the PEGASE cases of the shared peer data (skipped when absent).
// Links: ks_caseio_text
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/MatPowerData.h"
#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "caseio/text/MatPowerReader.h"
#include "foundation/files/FileStringList.h"
#include "objects/core/ObjectsCore.h"

namespace {

std::string CaseFile(const char* name) { return MatPowerCaseFile(name); }

void Register() {
  static const bool once = [] {
    RegisterObjectsCore();
    RegisterCase();
    return true;
  }();
  (void)once;
}

// Loading the file into a line list and copying the lines out: the floor of any reader.
void BM_LoadLines(benchmark::State& state, const char* name) {
  const std::string file = CaseFile(name);
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("MATPOWER data not found");
    return;
  }
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(file));
  for (auto _ : state) {
    auto list = TFileStringList::CreateAndLoadAvoidNulls(file);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(list->Count()));
    for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Strings(i));
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// The whole read into an empty case.
void BM_ReadMatPower(benchmark::State& state, const char* name) {
  Register();
  const std::string file = CaseFile(name);
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("MATPOWER data not found");
    return;
  }
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(file));
  std::int32_t buses = 0;
  for (auto _ : state) {
    auto ps = std::make_unique<TPowerSystem>("bench");
    ReadMatPowerCaseFile(file, *ps);
    buses = ps->lvbus();
    benchmark::DoNotOptimize(buses);
    // Freeing the case is not part of reading it.
    state.PauseTiming();
    ps.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["buses"] = buses;
}

}  // namespace

BENCHMARK_CAPTURE(BM_LoadLines, case1354pegase, "case1354pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMatPower, case1354pegase, "case1354pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLines, case9241pegase, "case9241pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMatPower, case9241pegase, "case9241pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLines, case13659pegase, "case13659pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMatPower, case13659pegase, "case13659pegase.m")->Unit(benchmark::kMillisecond);
