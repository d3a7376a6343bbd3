// Dense matrix hot paths: products, LU factorization and solution, singular values.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/matrix/DenseMatrix.h"

namespace {

std::unique_ptr<TKsFullMatrix> Filled(int n) {
  auto a = TKsFullMatrix::CreateKnownSize("a", false, n, n);
  unsigned s = 12345;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) {
      s = s * 1103515245u + 12345u;
      a->SetValueFast(r, c, static_cast<double>((s >> 8) % 1000) / 100.0 + (r == c ? n : 0));
    }
  return a;
}

void BM_Multiply(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto a = Filled(n), b = Filled(n);
  TKsFullMatrix r("r", false);
  for (auto _ : state) {
    a->Multiply(b.get(), &r);
    benchmark::DoNotOptimize(r.GetValueFast(1, 1));
  }
}
BENCHMARK(BM_Multiply)->Arg(20)->Arg(100);

void BM_FactorSolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto src = Filled(n);
  TKsFullMatrix a("a", false);
  auto b = TKsDVector::CreateAndFill(n, false);
  for (auto _ : state) {
    src->CopyTo(&a);
    a.Factor(false, 0);
    for (int i = 1; i <= n; ++i) b->Put(i, 1.0);
    a.ForwardBackward(b.get());
    benchmark::DoNotOptimize(b->Get(1));
  }
}
BENCHMARK(BM_FactorSolve)->Arg(6)->Arg(50)->Arg(200);

void BM_SVD(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto src = Filled(n);
  TKsFullMatrix a("a", false);
  std::unique_ptr<TKsDVector> W;
  std::unique_ptr<TKsFullMatrix> V;
  for (auto _ : state) {
    src->CopyTo(&a);
    a.SVDcomp(W, V);
    benchmark::DoNotOptimize(W->Get(1));
  }
}
BENCHMARK(BM_SVD)->Arg(10)->Arg(50);

}  // namespace
