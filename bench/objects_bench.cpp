// Field reads through the root object's protocol: table rows (shared member accessors), the
// root's own fields, and the walk over every field number that field lists make.
// Links: ks_objects_core
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

namespace {
constexpr int kRows = 200;

class TBenchElement : public TKsObject {
  KS_CLASS(TBenchElement, TKsObject)
 public:
  double FValue = 1.2345;
  std::int32_t FNumber = 42;
};

constexpr std::array<TKsFieldRow, kRows> MakeRows() {
  std::array<TKsFieldRow, kRows> rows{};
  for (int i = 0; i < kRows; ++i)
    rows[static_cast<std::size_t>(i)] =
        i % 2 == 0 ? KsField<&TBenchElement::FValue>(static_cast<TSGFieldType>(10 + 7 * i), nullptr).Auth(1000)
                   : KsField<&TBenchElement::FNumber>(static_cast<TSGFieldType>(10 + 7 * i), nullptr).Auth(1000);
  return rows;
}
constexpr std::array<TKsFieldRow, kRows> kBenchRows = MakeRows();
}  // namespace

KS_CLASS_IMPL(TBenchElement, .Fields = kBenchRows)

namespace {
void BM_SGGetFieldTableRow(benchmark::State& state) {
  TBenchElement obj;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(obj.SGGetField(static_cast<TSGFieldType>(10 + 7 * i), 0, 10, 4));
    i = (i + 1) % kRows;
  }
}
BENCHMARK(BM_SGGetFieldTableRow);

void BM_SGGetValueTableRow(benchmark::State& state) {
  TBenchElement obj;
  int i = 0;
  bool valid = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(obj.SGGetValue(static_cast<TSGFieldType>(10 + 7 * i), 0, otPresent, valid));
    i = (i + 1) % kRows;
  }
}
BENCHMARK(BM_SGGetValueTableRow);

void BM_SGGetFieldRootSelected(benchmark::State& state) {
  TBenchElement obj;
  for (auto _ : state) benchmark::DoNotOptimize(obj.SGGetField(ksfield::Selected, 0, 10, 4));
}
BENCHMARK(BM_SGGetFieldRootSelected);

void BM_AddAllFields(benchmark::State& state) {
  for (auto _ : state) {
    TSGFieldList list;
    TBenchElement::ClassObject.addAllFields(list, nullptr);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_AddAllFields)->Unit(benchmark::kMillisecond);
}  // namespace
