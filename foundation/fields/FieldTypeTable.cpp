#include "foundation/fields/FieldTypeTable.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

namespace {

constexpr TSGFieldTypeType Single = SGFieldTypeSingle;
constexpr TSGFieldTypeType Integer = SGFieldTypeInteger;
constexpr TSGFieldTypeType String = SGFieldTypeString;
constexpr TSGFieldTypeType SingleComplexMag = SGFieldTypeSingleComplexMag;
constexpr TSGFieldTypeType Vector = sgFieldTypeVector;

struct Row {
  int number;
  TSGFieldTypeInfo info;
};

constexpr Row kRows[] = {
#define KS_FIELD(number, name, caption, kind, units) {number, {caption, kind, units, name}},
#include "foundation/fields/FieldTypeTable.def"
#undef KS_FIELD
};

constexpr int kRowCount = SGFieldTypeMax - SGFieldTypeMin + 1;
static_assert(std::size(kRows) == kRowCount, "one row per field number");

constexpr bool RowsInOrder() {
  for (int i = 0; i < kRowCount; ++i)
    if (kRows[i].number != SGFieldTypeMin + i) return false;
  return true;
}
static_assert(RowsInOrder(), "rows are in field-number order without gaps");

constexpr std::array<TSGFieldTypeInfo, kRowCount> MakeTable() {
  std::array<TSGFieldTypeInfo, kRowCount> t{};
  for (int i = 0; i < kRowCount; ++i) t[i] = kRows[i].info;
  return t;
}
constexpr std::array<TSGFieldTypeInfo, kRowCount> kTable = MakeTable();


}  // namespace

const TSGFieldTypeInfo& SGFieldTypeInfo(TSGFieldType field) {
  if (field < SGFieldTypeMin || field > SGFieldTypeMax) field = 0;
  return kTable[field - SGFieldTypeMin];
}

std::span<const TSGFieldTypeInfo> SGFieldTypeTable() { return kTable; }

void CheckVariableNamesUnique(std::span<const std::string_view> names) {
  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return CompareText(names[a], names[b]) < 0;
  });
  for (std::size_t i = 1; i < order.size(); ++i)
    if (CompareText(names[order[i - 1]], names[order[i]]) == 0)
      throw Exception("Duplicate variable name = " + std::string(names[order[i]]));
}

void InitializeFieldTypeTable() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::vector<std::string_view> names;
    names.reserve(SGFieldTypeMax);
    for (TSGFieldType f = 1; f <= SGFieldTypeMax; ++f) names.push_back(SGFieldTypeInfo(f).VariableName);
    CheckVariableNamesUnique(names);
  });
}
