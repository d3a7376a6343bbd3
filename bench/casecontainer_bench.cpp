// Case container: bus lookup by number and bus insertion at the sizes of large cases.
// Links: ks_case
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bench/CaseBenchSupport.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"

namespace {

// Bus numbers 10, 20, 30 ... as cases number them with gaps.
std::unique_ptr<TPowerSystem> MakeCase(std::int32_t buses, bool withGroups) {
  auto ps = std::make_unique<TPowerSystem>("bench");
  for (std::int32_t n = 1; n <= buses; ++n)
    ps->InsertTheBusIntoBusArray(
        new TBus(ps.get(), std::string(), n * 10, 1 + n % 50, 1, 1 + n % 200, 1.0, 0, 138, 0, 0),
        withGroups, false);
  return ps;
}

void BM_PSFindBus(benchmark::State& state) {
  RegisterCaseOnce();
  const auto buses = static_cast<std::int32_t>(state.range(0));
  auto ps = MakeCase(buses, false);
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::int32_t> pick(1, buses * 10);
  std::vector<std::int32_t> numbers(4096);
  for (auto& n : numbers) n = pick(rng);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ps->PSFindBus(numbers[i++ & 4095]));
  }
}
BENCHMARK(BM_PSFindBus)->Arg(1000)->Arg(100000);

// A reader inserts buses in file order, which is nearly always ascending.
void BM_InsertBusesAscending(benchmark::State& state) {
  RegisterCaseOnce();
  const auto buses = static_cast<std::int32_t>(state.range(0));
  const bool groups = state.range(1) != 0;
  for (auto _ : state) {
    auto ps = MakeCase(buses, groups);
    benchmark::DoNotOptimize(ps->lvbus());
    state.PauseTiming();
    ps.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * buses);
}
BENCHMARK(BM_InsertBusesAscending)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// Shuffled numbers: every insertion shifts the tail of the array.
void BM_InsertBusesShuffled(benchmark::State& state) {
  RegisterCaseOnce();
  const auto buses = static_cast<std::int32_t>(state.range(0));
  std::vector<std::int32_t> numbers(static_cast<std::size_t>(buses));
  for (std::int32_t n = 0; n < buses; ++n) numbers[static_cast<std::size_t>(n)] = (n + 1) * 10;
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(11));
  for (auto _ : state) {
    auto ps = std::make_unique<TPowerSystem>("bench");
    for (std::int32_t n : numbers)
      ps->InsertTheBusIntoBusArray(new TBus(ps.get(), std::string(), n, 1, 1, 1, 1.0, 0, 138, 0, 0),
                                   false, false);
    benchmark::DoNotOptimize(ps->lvbus());
    state.PauseTiming();
    ps.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * buses);
}
BENCHMARK(BM_InsertBusesShuffled)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
