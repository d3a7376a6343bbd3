#include "objects/core/KsObjectSettings.h"

#include "objects/core/KsObjectContext.h"
#include "objects/core/KsObjectText.h"


namespace {
using TReplacementMap = std::map<TSGFieldReplacementRecord, TSGFieldReplacerRecord>;
std::unique_ptr<TReplacementMap>& Replacements() { return KsObjectContext().FieldReplacements; }

constexpr std::string_view kMetaNames[] = {"None",           "Point Name", "Quality", "Data Source",
                                           "Previous Value", "Quality Source"};
}  // namespace

void RegisterFieldReplacement(TKsObjectClass cls, TSGFieldType fieldFrom, TSGFieldType fieldTo,
                              std::int32_t locationFrom, std::int32_t locationTo) {
  auto& map = Replacements();
  if (!map) map = std::make_unique<TReplacementMap>();
  map->try_emplace(TSGFieldReplacementRecord{cls, fieldFrom, locationFrom}, TSGFieldReplacerRecord{fieldTo, locationTo});
}

void ApplyFieldReplacement(TKsObjectClass cls, TSGFieldType& field, std::int32_t& location) {
  const TKsObjectContext& context = KsObjectContext();
  const auto& map = context.FieldReplacements;
  if (!context.Settings.FieldReplacementActive || !map) return;
  const auto it = map->find(TSGFieldReplacementRecord{cls, field, location});
  if (it == map->end()) return;
  field = it->second.theField;
  location = it->second.theBusloc;
}

void ClearFieldReplacements() { Replacements().reset(); }

std::vector<TKsObject*>& TListByClass::ListFor(TKsObjectClass cls) {
  auto& list = (*this)[cls];
  if (!list) list = std::make_unique<std::vector<TKsObject*>>();
  return *list;
}

std::unique_ptr<TListByClass> CreateListByClass() { return std::make_unique<TListByClass>(); }

std::string_view MetaTypeDisplayName(TMetaType kind) {
  return kind <= mtQualitySource ? kMetaNames[kind] : kMetaNames[0];
}

int StrToMetaDataKind(const std::string& name) {
  const std::string key = ks_detail::TrimUpper(name);
  for (int i = 0; i < 6; ++i)
    if (ks_detail::TrimUpper(kMetaNames[i]) == key) return i;
  return 0;
}

TMetaType FindMetaTypeValue(const std::string& TheString) {
  return static_cast<TMetaType>(StrToMetaDataKind(TheString));
}

TSpreadsheetExportState& SpreadsheetExportState() {
  static TSpreadsheetExportState state;
  return state;
}

TSpreadsheetExportState& OfficeSpreadsheetExportState() {
  static TSpreadsheetExportState state;
  return state;
}
