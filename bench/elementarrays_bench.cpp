// Element arrays: appending a generator at the end of the generator array and a bus above
// the highest number costs the same at every size (the readers append a whole case this
// way), while an insertion at the front moves everything after it.
// Links: ks_case
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/CaseBenchSupport.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"

namespace {

TGen* NewGen(std::int32_t k) {
  return new TGen(std::to_string(k % 100), nullptr, nullptr, k, 0, 0, 1, 0, 0, 0, 0, 1);
}

// One append into an array already holding state.range(0) generators.
void BM_AppendGeneratorAtEnd(benchmark::State& state) {
  RegisterCaseOnce();
  const auto size = static_cast<std::int32_t>(state.range(0));
  TPowerSystem ps("bench");
  for (std::int32_t k = 0; k < size; ++k) ps.InsertGenIntoGenArrayAtEnd(NewGen(k));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ps.InsertGenIntoGenArrayAtEnd(NewGen(size)));
    state.PauseTiming();
    ps.DeleteGenAtPos(ps.lvgen(), false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AppendGeneratorAtEnd)->RangeMultiplier(10)->Range(100, 90000);

// Filling the whole array by appends: linear in the count, so O(1) per append.
void BM_FillGeneratorArrayByAppending(benchmark::State& state) {
  RegisterCaseOnce();
  const auto count = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    TPowerSystem ps("bench");
    for (std::int32_t k = 0; k < count; ++k) ps.InsertGenIntoGenArrayAtEnd(NewGen(k));
    benchmark::DoNotOptimize(ps.lvgen());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillGeneratorArrayByAppending)
    ->RangeMultiplier(4)
    ->Range(1024, 65536)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Buses numbered upwards go at the end of the bus array: linear in the count as well.
void BM_FillBusArrayInNumberOrder(benchmark::State& state) {
  RegisterCaseOnce();
  const auto count = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    TPowerSystem ps("bench");
    for (std::int32_t n = 1; n <= count; ++n)
      ps.InsertTheBusIntoBusArray(
          new TBus(&ps, std::string(), n, 1, 1, 1, 1.0, 0, 138, 0, 0), false, false);
    benchmark::DoNotOptimize(ps.lvbus());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillBusArrayInNumberOrder)
    ->RangeMultiplier(4)
    ->Range(1024, 65536)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
