// Auxiliary-file text of fields: parsing variable names, cutting record lines into tokens and
// writing one object's record line.
// Links: ks_objects_core
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "objects/core/KsFieldListText.h"

namespace {
class TTextElement : public TKsObject {
  KS_CLASS(TTextElement, TKsObject)
 public:
  std::int32_t FNumber = 42;
  std::string FName = "North Bus";
  double FValue = 1.2345;
};

constexpr TKsFieldRow kTextRows[] = {
    KsField<&TTextElement::FNumber>(ksfield::BusNum, "BusNum").Auth(1000),
    KsField<&TTextElement::FName>(ksfield::BusName, "BusName").Auth(1000),
    KsField<&TTextElement::FValue>(ksfield::BusPUVolt, "BusPUVolt").Auth(1000).Locations(4),
};
}  // namespace

KS_CLASS_IMPL(TTextElement, .Fields = kTextRows)

namespace {
void BM_ParseVariableNames(benchmark::State& state) {
  const std::vector<std::string> names{"BusNum", "BusName", "BusPUVolt:2", "BusPUVolt:3:10:4", "BusRGVars"};
  std::size_t i = 0;
  for (auto _ : state) {
    TSGFieldType field = 0;
    std::int32_t location = 0;
    int digits = 0, decimals = 0;
    benchmark::DoNotOptimize(ParseFieldVariableNameForClassFull(&TTextElement::ClassObject, names[i], field, location,
                                                                digits, decimals, false, nullptr));
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_ParseVariableNames);

void BM_ReadRecordLine(benchmark::State& state) {
  const std::string line = "   42 \"North Bus\"  1.2345  0.98  1.01 \"A, B\" // comment";
  for (auto _ : state) benchmark::DoNotOptimize(ReadFieldListString(line, ' '));
}
BENCHMARK(BM_ReadRecordLine);

void BM_WriteRecordLine(benchmark::State& state) {
  TTextElement obj;
  TSGFieldList fields;
  for (int loc = 0; loc < 4; ++loc) fields.addfield(3, loc);
  fields.addfield(1, 0);
  fields.addfield(2, 0);
  for (auto _ : state) benchmark::DoNotOptimize(writeFieldList(obj, fields, " ", 10, 4, nullptr, false, true, nullptr));
}
BENCHMARK(BM_WriteRecordLine);
}  // namespace
