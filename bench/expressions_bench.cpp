// Evaluation of compiled expressions, the hot path of conditions, filters and calculated
// fields: evaluations per second and heap allocations per evaluation. Where muparser is
// installed, the same numeric expressions run through it in the same job as a yardstick.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "objects/expressions/ExpressionProgram.h"
#include "objects/expressions/MathParserFunctions.h"

#ifdef KS_HAVE_MUPARSER
#include <muParser.h>
#endif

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
// 64 bytes, the longest text that evaluation promises not to allocate for.
std::string gLabel = "Substation North 345 kV / Transformer T4 high side / BUS_1042 A1";

// The numeric expressions in both syntaxes; the text one has no muparser form.
struct TBenchCase {
  const char* Ours;
  const char* Muparser;
};
constexpr TBenchCase kArithmetic = {"(x * 2.5 + y / 3 - 1) ^ 2 + SQRT(x * y)",
                                    "(x * 2.5 + y / 3 - 1) ^ 2 + sqrt(x * y)"};
constexpr TBenchCase kComparisonChain = {
    "x > 1 and y <= 100 and not (x == y) or MIN(x, y, 5) > 4",
    "x > 1 && y <= 100 && !(x == y) || min(x, y, 5) > 4"};
constexpr TBenchCase kMulAdd = {"x*y+3.5", "x*y+3.5"};
constexpr TBenchCase kDifferenceOfSquares = {"(x+y)*(x-y)/2", "(x+y)*(x-y)/2"};
constexpr TBenchCase kLarger = {"IIF(x>y,x,y)", "x>y ? x : y"};
constexpr TBenchCase kHypotenuse = {"SQRT(x*x+y*y)", "sqrt(x*x+y*y)"};
constexpr const char* kText =
    "UPPER(LEFT(name, 9)) + '-' + STR(x, 0, 2) + IIF(FIND('BUS', name) > 0, ' bus', '')";
constexpr const char* kLongText =
    "IIF(FIND('BUS', label) > x, UPPER(label), TRIM(LOWER(label)))";

IExpressionPtr Compile(const char* text) {
  RegisterExpressionFunctions();
  BindExpressionFloatVariable("x", &gX);
  BindExpressionFloatVariable("y", &gY);
  BindExpressionStringVariable("name", &gName);
  BindExpressionStringVariable("label", &gLabel);
  IExpressionPtr e = CreateExpressionFromText(text);
  UnbindExpressionVariable("x");
  UnbindExpressionVariable("y");
  UnbindExpressionVariable("name");
  UnbindExpressionVariable("label");
  return e;
}

void Run(benchmark::State& state, const char* text) {
  IExpressionPtr e = Compile(text);
  gX = 3.25;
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

void Ours(benchmark::State& state, TBenchCase c) { Run(state, c.Ours); }

// A caller that keeps its result between evaluations: a text result reuses its buffer.
void RunInto(benchmark::State& state, const char* text) {
  IExpressionPtr e = Compile(text);
  gX = 3.25;
  TExpressionValue result;
  e->EvaluateInto(result);  // grows the buffers once
  const long long before = gAllocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    gX += 0.5;
    e->EvaluateInto(result);
    benchmark::DoNotOptimize(result);
  }
  const long long allocations = gAllocations.load(std::memory_order_relaxed) - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_eval"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(Ours, Arithmetic, kArithmetic)->Iterations(1000000);
BENCHMARK_CAPTURE(Ours, ComparisonChain, kComparisonChain)->Iterations(1000000);
BENCHMARK_CAPTURE(Ours, MulAdd, kMulAdd)->Iterations(1000000);
BENCHMARK_CAPTURE(Ours, DifferenceOfSquares, kDifferenceOfSquares)->Iterations(1000000);
BENCHMARK_CAPTURE(Ours, Larger, kLarger)->Iterations(1000000);
BENCHMARK_CAPTURE(Ours, Hypotenuse, kHypotenuse)->Iterations(1000000);
BENCHMARK_CAPTURE(Run, Text, kText)->Iterations(1000000);
BENCHMARK_CAPTURE(RunInto, Text, kText)->Iterations(1000000);
BENCHMARK_CAPTURE(RunInto, LongText, kLongText)->Iterations(1000000);

#ifdef KS_HAVE_MUPARSER
double MuNot(double v) { return v == 0 ? 1 : 0; }

void Muparser(benchmark::State& state, TBenchCase c) {
  mu::Parser p;
  p.DefineVar("x", &gX);
  p.DefineVar("y", &gY);
  p.DefineInfixOprt("!", MuNot);
  p.SetExpr(c.Muparser);
  gX = 3.25;
  p.Eval();  // parses on first use
  const long long before = gAllocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    gX += 0.5;
    benchmark::DoNotOptimize(p.Eval());
  }
  const long long allocations = gAllocations.load(std::memory_order_relaxed) - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_eval"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(Muparser, Arithmetic, kArithmetic)->Iterations(1000000);
BENCHMARK_CAPTURE(Muparser, ComparisonChain, kComparisonChain)->Iterations(1000000);
BENCHMARK_CAPTURE(Muparser, MulAdd, kMulAdd)->Iterations(1000000);
BENCHMARK_CAPTURE(Muparser, DifferenceOfSquares, kDifferenceOfSquares)->Iterations(1000000);
BENCHMARK_CAPTURE(Muparser, Larger, kLarger)->Iterations(1000000);
BENCHMARK_CAPTURE(Muparser, Hypotenuse, kHypotenuse)->Iterations(1000000);
#endif

}  // namespace
