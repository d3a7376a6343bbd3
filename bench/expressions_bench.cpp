// Evaluation of compiled expressions, the hot path of conditions, filters and calculated
// fields: evaluations per second and heap allocations per evaluation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "objects/expressions/ExpressionProgram.h"
#include "objects/expressions/MathParserFunctions.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// The replacements below pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every heap allocation of the binary passes here and is counted.
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

double gX = 3.25;
double gY = 17.5;
std::string gName = "GENERATOR_BUS_1042";

IExpressionPtr Compile(const char* text) {
  RegisterExpressionFunctions();
  BindExpressionFloatVariable("x", &gX);
  BindExpressionFloatVariable("y", &gY);
  BindExpressionStringVariable("name", &gName);
  IExpressionPtr e = CreateExpressionFromText(text);
  UnbindExpressionVariable("x");
  UnbindExpressionVariable("y");
  UnbindExpressionVariable("name");
  return e;
}

void Run(benchmark::State& state, const char* text) {
  IExpressionPtr e = Compile(text);
  e->Evaluate();  // warm the value stack's text slots
  const long long before = gAllocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    gX += 0.5;  // the bound storage changes between evaluations
    benchmark::DoNotOptimize(e->Evaluate());
  }
  const long long allocations = gAllocations.load(std::memory_order_relaxed) - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_eval"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["steps"] = std::dynamic_pointer_cast<TExpression>(e)->StepCount();
}

void BM_Arithmetic(benchmark::State& state) { Run(state, "(x * 2.5 + y / 3 - 1) ^ 2 + SQRT(x * y)"); }
void BM_ComparisonChain(benchmark::State& state) {
  Run(state, "x > 1 and y <= 100 and not (x == y) or MIN(x, y, 5) > 4");
}
void BM_Text(benchmark::State& state) {
  Run(state, "UPPER(LEFT(name, 9)) + '-' + STR(x, 0, 2) + IIF(FIND('BUS', name) > 0, ' bus', '')");
}

BENCHMARK(BM_Arithmetic)->Iterations(1000000);
BENCHMARK(BM_ComparisonChain)->Iterations(1000000);
BENCHMARK(BM_Text)->Iterations(1000000);

}  // namespace
