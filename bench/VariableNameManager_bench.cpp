// Lookups of variable names by name and by field, the hot path of auxiliary files, grids
// and filters.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/fields/VariableNameManager.h"

namespace {

// A class with every field of the table registered under its global name.
class TAllFieldsClass : public TKsClassInfo {
 public:
  using TKsClassInfo::TKsClassInfo;
  void SGRegisterVariableNames() const override {
    for (TSGFieldType f = 1; f <= SGFieldTypeMax; ++f)
      GetVariableNameManager().AddVariableNameTypeUnits(this, SGFieldTypeInfo(f).VariableName, sgFieldTypeUseDefault,
                                                        "", TSGFieldTypeRec::Create(f, 0));
  }
};
constinit const TAllFieldsClass kAllFields("TAllFields", nullptr);

std::vector<std::string> MixedCaseNames() {
  std::vector<std::string> names;
  for (TSGFieldType f = 1; f <= SGFieldTypeMax; f += 7) {
    std::string n(SGFieldTypeInfo(f).VariableName);
    for (std::size_t i = 0; i < n.size(); i += 2)
      if (n[i] >= 'A' && n[i] <= 'Z') n[i] = char(n[i] + 32);
    names.push_back(std::move(n));
  }
  return names;
}

void BM_TryGetFieldRec(benchmark::State& state) {
  const std::vector<std::string> names = MixedCaseNames();
  IVariableNameManager& m = GetVariableNameManager();
  TSGFieldTypeRec rec{};
  m.TryGetFieldRec(&kAllFields, names[0], rec);  // registers the class
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.TryGetFieldRec(&kAllFields, names[i], rec));
    if (++i == names.size()) i = 0;
  }
}
BENCHMARK(BM_TryGetFieldRec)->ThreadRange(1, 8);

void BM_TryGetVariableName(benchmark::State& state) {
  IVariableNameManager& m = GetVariableNameManager();
  std::string name;
  TSGFieldType f = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.TryGetVariableName(&kAllFields, TSGFieldTypeRec::Create(f, 0), name));
    if (++f > SGFieldTypeMax) f = 1;
  }
}
BENCHMARK(BM_TryGetVariableName);

}  // namespace
