// Injection-group shifting over a 5,000-point group, proportional and in order: after the
// first call the scratch lists come from the pool, so a call allocates nothing (counted
// below). Pairing two chains of 10,000 violations by queues per element against the
// first-unpaired scan, and copying a chain.
// Links: ks_case ks_case_testing
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/CaseBenchSupport.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LimitViol.h"
#include "case/testing/CaseBuilder.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// The replacements pair malloc with free themselves; g++ cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// 2,500 buses, each with a generator and a load: 5,000 points.
struct TBigGroup {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("bench");
  TInjectionGroup* group = nullptr;
  TBigGroup() {
    RegisterCaseOnce();
    TCaseBuilder b(*ps);
    group = ps->AddInjectionGroup(new TInjectionGroup("Big", ps.get()));
    for (int n = 1; n <= 2500; ++n) {
      b.Bus(n).Gen(n, "1", 50, 100).Load(n, "1", 40, 10);
      b.LastGen()->fAGCable = true;
      group->AddPartPoint(b.LastGen(), 1 + n % 7, ppntGen, pfSpecified, true, "");
      group->AddPartPoint(b.LastLoad(), 1 + n % 5, ppntLoad, pfSpecified, true, "");
    }
  }
};

void Shift(benchmark::State& state, bool inOrder) {
  TBigGroup g;
  TInjectionGroup::TShiftOptions o;
  o.PointTypeToMove = 0;
  o.dispatchInOrder = inOrder;
  double slack = 0;
  bool maxed = false;
  double amt = 0.5;
  g.group->ShiftPower(amt, o, slack, maxed);  // warms the pool
  const long long before = gAllocations.load();
  long long calls = 0;
  for (auto _ : state) {
    amt = -amt;  // back and forth keeps the case where it is
    benchmark::DoNotOptimize(g.group->ShiftPower(amt, o, slack, maxed));
    ++calls;
  }
  state.counters["allocs_per_call"] =
      calls > 0 ? static_cast<double>(gAllocations.load() - before) / static_cast<double>(calls) : 0.0;
}
void BM_ShiftPowerProportional(benchmark::State& state) { Shift(state, false); }
void BM_ShiftPowerInOrder(benchmark::State& state) { Shift(state, true); }
BENCHMARK(BM_ShiftPowerProportional)->Iterations(10000);
BENCHMARK(BM_ShiftPowerInOrder)->Iterations(10000);

// Two chains of 10,000 violations over 2,000 elements in a shuffled order.
struct TChains {
  std::vector<TKsObject> elements = std::vector<TKsObject>(2000);
  TLimitViol *run = nullptr, *comparison = nullptr;
  TChains() {
    TLimitViol *runTail = nullptr, *cmpTail = nullptr;
    for (int i = 0; i < 10000; ++i) {
      auto* a = new TLimitViol(nullptr, &elements[(i * 7) % 2000], nullptr, 0, i % 2 ? lmBranchMVA : lmVLow, 1, 1,
                               runTail, false);
      if (run == nullptr) run = a;
      auto* b = new TLimitViol(nullptr, &elements[(i * 13) % 2000], nullptr, 0, i % 2 ? lmBranchMVA : lmVLow, 1, 1,
                               cmpTail, false);
      if (comparison == nullptr) comparison = b;
    }
  }
  ~TChains() {
    TLimitViol::FreeChain(run);
    TLimitViol::FreeChain(comparison);
  }
};

void BM_PairByQueues(benchmark::State& state) {
  TChains c;
  for (auto _ : state) TLimitViol::PairWithComparison(c.run, c.comparison);
}
BENCHMARK(BM_PairByQueues)->Unit(benchmark::kMillisecond);

// The first-unpaired scan over the comparison chain for each violation.
void BM_PairByScan(benchmark::State& state) {
  TChains c;
  std::vector<char> used;
  for (auto _ : state) {
    std::vector<TLimitViol*> comparison;
    for (TLimitViol* v = c.comparison; v; v = v->next) comparison.push_back(v);
    used.assign(comparison.size(), 0);
    for (TLimitViol* v = c.run; v; v = v->next) {
      v->compareLimitViol = nullptr;
      for (std::size_t k = 0; k < comparison.size(); ++k)
        if (!used[k] && v->SameAs(*comparison[k])) {
          used[k] = 1;
          v->compareLimitViol = comparison[k];
          break;
        }
    }
  }
}
BENCHMARK(BM_PairByScan)->Unit(benchmark::kMillisecond);

void BM_CopyChain(benchmark::State& state) {
  TChains c;
  for (auto _ : state) {
    TLimitViol* copy = c.run->Copy();
    TLimitViol::FreeChain(copy);
  }
}
BENCHMARK(BM_CopyChain)->Unit(benchmark::kMillisecond);

}  // namespace
