// Typed vectors: growth by appending, and sorted insertion into the self-sorting double
// vector and the object vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/containers/KsVector.h"

namespace {

// Deterministic spread of values so that sorted inserts land all over the vector.
std::vector<double> Spread(int n) {
  std::vector<double> v(static_cast<std::size_t>(n));
  std::uint32_t s = 2463534242u;
  for (auto& x : v) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    x = static_cast<double>(s);
  }
  return v;
}

void BM_DVectorAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TKsDVector v(0);
    for (int k = 0; k < n; ++k) v.Add(k);
    benchmark::DoNotOptimize(v.Vector());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DVectorAdd)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

void BM_IVectorAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TKsIVector v(0);
    for (int k = 0; k < n; ++k) v.Add(k);
    benchmark::DoNotOptimize(v.Vector());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IVectorAdd)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

void BM_DVectorSortedAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto values = Spread(n);
  for (auto _ : state) {
    TKsDVector v(0);
    v.SetKeepSorted(true);
    v.SetDuplicates(dupAccept);
    for (double x : values) v.Add(x);
    benchmark::DoNotOptimize(v.Vector());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DVectorSortedAdd)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 16);

struct Keyed {
  double key;
};

int CompareKeyed(void* a, void* b) {
  const double x = static_cast<Keyed*>(a)->key;
  const double y = static_cast<Keyed*>(b)->key;
  return x < y ? -1 : (x > y ? 1 : 0);
}

void BM_VectorInsertSorted(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto values = Spread(n);
  std::vector<Keyed> items;
  items.reserve(values.size());
  for (double x : values) items.push_back({x});
  for (auto _ : state) {
    TKsVector v(0);
    bool inserted = false;
    for (auto& it : items) v.InsertSorted(CompareKeyed, &it, inserted);
    benchmark::DoNotOptimize(v.Vector());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorInsertSorted)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 16);

}  // namespace
