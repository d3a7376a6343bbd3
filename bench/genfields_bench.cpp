// Generator fields: values read through the field table against the same values read
// directly, over many generators of one bus (grids and auxiliary files pay per cell).
// Links: ks_case
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/CaseBenchSupport.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "objects/options/SolutionOptions.h"

namespace {

struct TGenSet {
  std::unique_ptr<TBus> bus = std::make_unique<TBus>(nullptr, "ONE", 1, 1, 1, 1, 1.0, 0, 138, 0, 0);
  std::vector<std::unique_ptr<TGen>> gens;
  explicit TGenSet(int count) {
    for (int i = 0; i < count; ++i)
      gens.push_back(std::make_unique<TGen>(std::to_string(i % 99), bus.get(), bus.get(), 1, 0.5 + i * 1e-6, 0.1,
                                            1.0, 0.5, -0.5, 1.0, 0.1, 1));
  }
};

constexpr int kGens = 4096;

// MW, Mvar, the maximum MW and the voltage setpoint: four numbers per generator.
void BM_GenFieldsThroughTable(benchmark::State& state) {
  RegisterCaseOnce();
  TGenSet set(kGens);
  const TSGFieldType fields[] = {ksfield::GenMW, ksfield::GenMVR, ksfield::GenMWMax, ksfield::GenVoltSet};
  for (auto _ : state) {
    double sum = 0;
    for (const auto& g : set.gens)
      for (TSGFieldType f : fields) {
        bool valid = false;
        sum += g->SGGetValueObj(f, 0, otPresent, valid);
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGens * 4);
}
BENCHMARK(BM_GenFieldsThroughTable);

void BM_GenFieldsDirect(benchmark::State& state) {
  RegisterCaseOnce();
  TGenSet set(kGens);
  for (auto _ : state) {
    double sum = 0;
    for (const auto& g : set.gens) {
      benchmark::DoNotOptimize(g.get());
      const double base = GetSystemMVABase() > 0 ? GetSystemMVABase() : 100.0;
      sum += g->TermMW(false) * base + g->TermMvr(false) * base + g->MaxMW() * base + g->GetVoltSet();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGens * 4);
}
BENCHMARK(BM_GenFieldsDirect);

// The same four fields as text, as an auxiliary file writes them.
void BM_GenFieldTextsThroughTable(benchmark::State& state) {
  RegisterCaseOnce();
  TGenSet set(kGens);
  const TSGFieldType fields[] = {ksfield::GenMW, ksfield::GenMVR, ksfield::GenMWMax, ksfield::GenVoltSet};
  for (auto _ : state) {
    std::size_t length = 0;
    for (const auto& g : set.gens)
      for (TSGFieldType f : fields) length += g->SGGetFieldObj(f, 0, 0, 4).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * kGens * 4);
}
BENCHMARK(BM_GenFieldTextsThroughTable);

}  // namespace
