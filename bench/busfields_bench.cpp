// Bus fields: values and texts read through the field table against the same data read
// directly, over a set of buses (the cost grids and auxiliary files pay per cell).
// Links: ks_case
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/CaseBenchSupport.h"
#include "case/elements/Bus.h"
#include "foundation/numtext/NumberFormat.h"

namespace {

struct TBusSet {
  std::vector<std::unique_ptr<TBus>> buses;
  explicit TBusSet(int count) {
    for (int i = 0; i < count; ++i)
      buses.push_back(std::make_unique<TBus>(nullptr, "B" + std::to_string(i), i + 1, 1, 1, 1, 1.0 + i * 1e-6,
                                             i * 1e-3, 138, 0.01f, 0.2f));
  }
};

constexpr int kBuses = 4096;

// Vpu, angle in degrees, nominal kV and the nominal shunt B: four plain numbers per bus.
void BM_BusFieldsThroughTable(benchmark::State& state) {
  RegisterCaseOnce();
  TBusSet set(kBuses);
  const struct {
    TSGFieldType field;
    std::int32_t loc;
  } cells[] = {{ksfield::BusPUVolt, 0}, {ksfield::BusAngle, 0}, {ksfield::BusNomVolt, 0}, {ksfield::BusB, 1}};
  for (auto _ : state) {
    double sum = 0;
    for (const auto& b : set.buses)
      for (const auto& c : cells) {
        bool valid = false;
        sum += b->SGGetValueObj(c.field, c.loc, otPresent, valid);
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBuses * 4);
}
BENCHMARK(BM_BusFieldsThroughTable);

void BM_BusFieldsDirect(benchmark::State& state) {
  RegisterCaseOnce();
  TBusSet set(kBuses);
  for (auto _ : state) {
    double sum = 0;
    for (const auto& b : set.buses) {
      benchmark::DoNotOptimize(b.get());
      sum += b->fvolt + b->fangle * 180.0 / std::numbers::pi + b->fnomvoltage + b->BusShunt(ptQ, true) * 100.0;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBuses * 4);
}
BENCHMARK(BM_BusFieldsDirect);

// The same four cells as text (width 8, 4 decimals), the grid's and the writer's form.
void BM_BusFieldTextsThroughTable(benchmark::State& state) {
  RegisterCaseOnce();
  TBusSet set(kBuses);
  const struct {
    TSGFieldType field;
    std::int32_t loc;
  } cells[] = {{ksfield::BusPUVolt, 0}, {ksfield::BusAngle, 0}, {ksfield::BusNomVolt, 0}, {ksfield::BusB, 1}};
  for (auto _ : state) {
    std::size_t length = 0;
    for (const auto& b : set.buses)
      for (const auto& c : cells) length += b->SGGetFieldObj(c.field, c.loc, 8, 4).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * kBuses * 4);
}
BENCHMARK(BM_BusFieldTextsThroughTable);

void BM_BusFieldTextsDirect(benchmark::State& state) {
  RegisterCaseOnce();
  TBusSet set(kBuses);
  for (auto _ : state) {
    std::size_t length = 0;
    for (const auto& b : set.buses) {
      length += FloatToStrWidth(b->fvolt, 8, 4).size();
      length += FloatToStrWidth(b->fangle * 180.0 / std::numbers::pi, 8, 4).size();
      length += FloatToStrWidth(b->fnomvoltage, 8, 4).size();
      length += FloatToStrWidth(b->BusShunt(ptQ, true) * 100.0, 8, 4).size();
    }
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * kBuses * 4);
}
BENCHMARK(BM_BusFieldTextsDirect);

}  // namespace
