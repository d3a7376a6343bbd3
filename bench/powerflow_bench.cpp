// The power flow's numeric core on PEGASE 13659 (MATPOWER's case13659pegase, read with our
// reader from the shared peer data; skipped when absent): the Y-bus build, one mismatch
// calculation, the Jacobian structure with its ordering, and one fill, factor and solve.
// Links: ks_powerflow ks_caseio_text
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "caseio/text/MatPowerReader.h"
#include "objects/core/ObjectsCore.h"
#include "powerflow/Jacobian.h"
#include "powerflow/Mismatch.h"
#include "powerflow/PowerFlowTypes.h"
#include "powerflow/YBusBuild.h"

namespace {

std::string CaseFile(const char* name) {
  if (const char* dir = std::getenv("KS_MATPOWER_DATA")) return std::string(dir) + "/" + name;
  for (const char* up : {"/../shared", "/../../shared"}) {
    const std::string file = std::string(KS_SOURCE_DIR) + up + "/peers/matpower/data/" + name;
    if (std::filesystem::exists(file)) return file;
  }
  return name;
}

// One case read once for every benchmark of the run.
TPowerSystem* Case() {
  static std::unique_ptr<TPowerSystem> ps = [] {
    RegisterObjectsCore();
    RegisterCase();
    const std::string file = CaseFile("case13659pegase.m");
    if (!std::filesystem::exists(file)) return std::unique_ptr<TPowerSystem>();
    auto c = std::make_unique<TPowerSystem>("pegase13659");
    ReadMatPowerCaseFile(file, *c);
    return c;
  }();
  return ps.get();
}

// Second equations from the bus categories (PQ for load buses, own voltage for generator
// buses), so that the benchmark factors a Jacobian of the usual shape.
std::vector<std::int8_t> TypesFromCategories(TPowerSystem& ps) {
  std::vector<std::int8_t> t(static_cast<std::size_t>(ps.lvbus()) + 1, pfetQ);
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    const TBus* bus = ps.Bus(k);
    t[static_cast<std::size_t>(k)] = bus->fMyCat == 3 ? pfetS : (bus->fMyCat == 2 ? pfetV : pfetQ);
  }
  return t;
}

void BM_YBusBuild(benchmark::State& state) {
  TPowerSystem* ps = Case();
  if (!ps) return state.SkipWithError("MATPOWER data not found");
  for (auto _ : state) BuildYBus(*ps);
  state.counters["buses"] = ps->lvbus();
}

void BM_Mismatch(benchmark::State& state) {
  TPowerSystem* ps = Case();
  if (!ps) return state.SkipWithError("MATPOWER data not found");
  BuildYBus(*ps);
  for (auto _ : state) CalcMismatch(stNRRect, *ps, true);
}

void BM_JacobianStructure(benchmark::State& state) {
  TPowerSystem* ps = Case();
  if (!ps) return state.SkipWithError("MATPOWER data not found");
  BuildYBus(*ps);
  for (auto _ : state) BuildJacobianStructure(*ps);
  state.counters["records"] = static_cast<double>(ps->BJacobian->RecordCount());
  // A fingerprint of the elimination order, to compare orderings between versions.
  double order = 0;
  for (std::int32_t k = 1; k <= ps->BJacobian->Size(); ++k) order += static_cast<double>(k) * ps->BJacobian->PermVector(k);
  state.counters["order"] = order;
}

void BM_JacobianFillFactorSolve(benchmark::State& state, bool polar) {
  TPowerSystem* ps = Case();
  if (!ps) return state.SkipWithError("MATPOWER data not found");
  BuildYBus(*ps);
  BuildJacobianStructure(*ps);
  const std::vector<std::int8_t> types = TypesFromCategories(*ps);
  CalcMismatch(polar ? stNRPolar : stNRRect, *ps, true);
  BusComplex b;
  for (auto _ : state) {
    if (polar)
      FillPolarJacobian(*ps, types);
    else
      FillRectangularJacobian(*ps, types);
    b = ps->BMismatch;
    benchmark::DoNotOptimize(FactorAndSolveJacobian(*ps, b, false));
  }
}

void BM_JacobianFactorSolveOnly(benchmark::State& state) {
  TPowerSystem* ps = Case();
  if (!ps) return state.SkipWithError("MATPOWER data not found");
  BuildYBus(*ps);
  BuildJacobianStructure(*ps);
  const std::vector<std::int8_t> types = TypesFromCategories(*ps);
  CalcMismatch(stNRRect, *ps, true);
  BusComplex b;
  for (auto _ : state) {
    state.PauseTiming();
    FillRectangularJacobian(*ps, types);
    b = ps->BMismatch;
    state.ResumeTiming();
    benchmark::DoNotOptimize(FactorAndSolveJacobian(*ps, b, false));
  }
}
}  // namespace

BENCHMARK(BM_YBusBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mismatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JacobianStructure)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JacobianFillFactorSolve, rectangular, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JacobianFillFactorSolve, polar, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JacobianFactorSolveOnly)->Unit(benchmark::kMillisecond);
