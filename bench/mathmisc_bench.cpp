// Time-stamp stepping, curve evaluation along a run, index sorting and tagged stream writes.
#include <benchmark/benchmark.h>

#include <random>

#include "foundation/containers/KsVector.h"
#include "foundation/math/IndexSorts.h"
#include "foundation/math/PiecewiseLinear.h"
#include "foundation/math/StreamCodecs.h"
#include "foundation/math/TimeStamp.h"

namespace {

void BM_TimeStampSteps(benchmark::State& state) {
  for (auto _ : state) {
    TKsTimeStamp t = ZeroTimeStamp();
    for (int i = 0; i < 10000; ++i) t = TimeStampAddMicroseconds(t, 4167);
    benchmark::DoNotOptimize(t);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TimeStampSteps);

void BM_CurveWalkWithSlope(benchmark::State& state) {
  TKsPieceWiseLinearFunctionObject f;
  for (int i = 0; i <= 50; ++i) f.AddPointAtEnd(i, i * i, false);
  for (auto _ : state) {
    int hint = 0;
    double slope = 0, sum = 0;
    for (int i = 0; i < 10000; ++i) {
      int idx = 0;
      sum += f.XtoYWithSlope(hint, i * 0.005, idx, slope);
      hint = idx;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CurveWalkWithSlope);

void BM_HeapSortIndexByReal(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TKsDVector values;
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < n; ++i) values.Add(u(rng));
  TKsIVector idx;
  for (auto _ : state) {
    state.PauseTiming();
    idx.Clear();
    for (int i = 1; i <= n; ++i) idx.Add(i);
    state.ResumeTiming();
    HeapSortIndexByReal(n, true, idx, values);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HeapSortIndexByReal)->Arg(1000)->Arg(100000);

void BM_TaggedWrites(benchmark::State& state) {
  for (auto _ : state) {
    TBufferedMemoryStream s(1 << 16);
    for (int i = 0; i < 10000; ++i) {
      s.CheckBufferSize(16);
      WriteTaggedDouble(s, 4001, i * 0.5);
    }
    benchmark::DoNotOptimize(s.Memory());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TaggedWrites);

}  // namespace
