// Field enumeration over the availability protocol, lookup by caption and header, field
// meta data kept per object, and saving one object to an auxiliary file.
#include <map>

#include "platform/UiServices.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectInternal.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"

namespace {
using TMetaStore = std::map<const TKsObject*, std::map<TSGFieldLocMetaRecord, std::string>>;
TMetaStore& MetaStore() {
  static TMetaStore store;
  return store;
}

bool PassesDataTypes(TSGFieldType field, unsigned dataTypes) {
  TSGFieldTypeType kind = SGFieldTypeSingle;
  std::string units;
  GetVariableNameManager().TryGetVariableTypeUnits(&TKsObject::ClassObject, TSGFieldTypeRec{field, 0}, kind, units);
  return (dataTypes & FieldTypeTypeBit(kind)) != 0;
}

// The part of a caption up to and including its last backslash that is not doubled.
std::string UpToLastSingleBackslash(const std::string& text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] != '\\') continue;
    const bool doubled = (i > 0 && text[i - 1] == '\\') || (i + 1 < text.size() && text[i + 1] == '\\');
    if (!doubled) return text.substr(0, i + 1);
  }
  return {};
}

// Visits every available (field, location) of a class: fn(field, location, caption).
template <class Fn>
void WalkAvailable(const TKsObjectClassInfo& cls, IKsDataModel* dataModel, bool fullText, Fn&& fn) {
  for (int F = 0; F <= SGFieldTypeMax; ++F) {
    const auto field = static_cast<TSGFieldType>(F);
    std::int32_t maxBusLoc = 0;
    for (std::int32_t L = 0; L <= maxBusLoc; ++L) {
      const std::string caption = cls.SGGetFieldAvailListed(field, L, maxBusLoc, dataModel, fullText);
      if (!caption.empty()) fn(field, L, caption);
    }
  }
}
}  // namespace

// ---- Lists of available fields
void TKsObjectClassInfo::FillAvailFieldList(std::vector<std::string>& list,
                                            std::vector<std::unique_ptr<TSGFieldTypeBusLoc>>* fields,
                                            unsigned dataTypes, IKsDataModel* dataModel, bool fullText) const {
  for (int F = 0; F <= SGFieldTypeMax; ++F) {
    const auto field = static_cast<TSGFieldType>(F);
    if (!PassesDataTypes(field, dataTypes)) continue;
    const bool capped = sgBusLocIncreasesDynamically(field);
    const std::int32_t cap = FillAvailFieldListBusLocIncreasesDynamicallyForceMaxBusLoc();
    std::int32_t highest = 0;
    for (std::int32_t L = 0; L <= highest; ++L) {
      std::int32_t trueMax = 0;
      const std::string caption = SGGetFieldAvailListed(field, L, trueMax, dataModel, fullText);
      highest = capped && cap < trueMax ? cap : trueMax;
      if (caption.empty()) continue;
      list.push_back(caption);
      if (fields) fields->push_back(std::make_unique<TSGFieldTypeBusLoc>(field, L));
      if (capped && L == cap && trueMax > cap) {
        list.push_back(UpToLastSingleBackslash(caption) + "..." + std::to_string(trueMax - cap) +
                       " more fields accessible from AUX or TavAuto");
        if (fields) fields->push_back(std::make_unique<TSGFieldTypeBusLoc>(field, cap + 1));
      }
    }
  }
}

void TKsObjectClassInfo::FillAvailGraphList(std::vector<std::string>& list,
                                            std::vector<std::unique_ptr<TSGFieldTypeBusLoc>>* fields,
                                            unsigned dataTypes, IKsDataModel* dataModel) const {
  for (int F = 0; F <= SGFieldTypeMax; ++F) {
    const auto field = static_cast<TSGFieldType>(F);
    if (!PassesDataTypes(field, dataTypes)) continue;
    std::int32_t maxBusLoc = 0;
    for (std::int32_t L = 0; L <= maxBusLoc; ++L) {
      const std::string caption = SGGetGraphFieldAvail(field, L, maxBusLoc, dataModel);
      if (caption.empty()) continue;
      list.push_back(caption);
      if (fields) fields->push_back(std::make_unique<TSGFieldTypeBusLoc>(field, L));
    }
  }
}

// ---- Lookups
void TKsObjectClassInfo::FindFieldListValue(const std::string& caption, TSGFieldType& field, std::int32_t& location,
                                            IKsDataModel* dataModel) const {
  field = 0;
  location = 0;
  const std::string key = ks_detail::TrimUpper(caption);
  if (key.empty()) return;
  WalkAvailable(*this, dataModel, true, [&](TSGFieldType F, std::int32_t L, const std::string& text) {
    if (ks_detail::TrimUpper(text) == key) {
      field = F;
      location = L;
    }
  });
}

void TKsObjectClassInfo::FindGraphListValue(const std::string& caption, TSGFieldType& field, std::int32_t& location,
                                            IKsDataModel* dataModel) const {
  field = 0;
  location = 0;
  const std::string key = ks_detail::TrimUpper(caption);
  if (key.empty()) return;
  for (int F = 0; F <= SGFieldTypeMax; ++F) {
    std::int32_t maxBusLoc = 0;
    for (std::int32_t L = 0; L <= maxBusLoc; ++L)
      if (ks_detail::TrimUpper(SGGetGraphFieldAvail(static_cast<TSGFieldType>(F), L, maxBusLoc, dataModel)) == key) {
        field = static_cast<TSGFieldType>(F);
        location = L;
      }
  }
}

bool TKsObjectClassInfo::SGFindSGFieldType(const std::string& header, TSGFieldType& field, std::int32_t& location,
                                           IKsDataModel* dataModel) const {
  bool found = false;
  const std::string key = ks_detail::Upper(header);
  for (int F = 0; F <= SGFieldTypeMax; ++F) {
    const auto f = static_cast<TSGFieldType>(F);
    std::int32_t maxBusLoc = 0;
    const std::string first = SGGetFieldAvail(f, 0, maxBusLoc, dataModel);
    if (first.empty() && maxBusLoc <= 0) continue;
    // After the first match only the first location of each further field type is compared.
    const std::int32_t last = found ? 0 : maxBusLoc;
    for (std::int32_t L = 0; L <= last; ++L)
      if (ks_detail::Upper(SGGetColHeader(f, L)) == key) {
        field = f;
        location = L;
        found = true;
        break;
      }
  }
  return found;
}

void TKsObjectClassInfo::sgBuildListOfValidFields(const TKsObject*, std::vector<std::string>& names,
                                                  std::vector<std::unique_ptr<TSGFieldTypeBusLoc>>& fields) const {
  names.clear();
  fields.clear();
  for (int F = 0; F <= SGFieldTypeMax; ++F) {
    const auto f = static_cast<TSGFieldType>(F);
    std::int32_t maxBusLoc = 0;
    const std::string first = SGGetFieldAvail(f, 0, maxBusLoc, nullptr);
    if (first.empty() && maxBusLoc <= 0) continue;
    for (std::int32_t L = 0; L <= maxBusLoc; ++L) {
      names.push_back(ks_detail::TrimUpper(SGGetColHeader(f, L)));
      fields.push_back(std::make_unique<TSGFieldTypeBusLoc>(f, L));
    }
  }
}

std::string TKsObjectClassInfo::ConvertFieldAvailToVariableName(const std::string& fieldAvail,
                                                                IKsDataModel* dataModel) const {
  TSGFieldType field = 0;
  std::int32_t location = 0;
  FindFieldListValue(fieldAvail, field, location, dataModel);
  std::string name;
  if (field != 0) GetVariableNameManager().TryGetVariableName(this, TSGFieldTypeRec{field, location}, name);
  return name;
}

std::string TKsObjectClassInfo::ConvertVariableNameToFieldAvail(const std::string& variableName,
                                                                IKsDataModel* dataModel) const {
  TSGFieldTypeRec rec{};
  int width = -1, decimals = -1;
  if (!ks_detail::ParseFieldVariableName(this, variableName, rec, width, decimals) || rec.TheField == 0) return {};
  std::int32_t maxBusLoc = 0;
  return SGGetFieldAvail(rec.TheField, rec.busloc, maxBusLoc, dataModel);
}

bool TKsObjectClassInfo::IsCommonlyUsedField(TSGFieldType field, std::int32_t location) const {
  TSGFieldList list;
  GetListOfCommonlyUsedFieldTypes(list);
  return list.findfield(field, location) >= 0;
}

void TKsObjectClassInfo::addAllFields(TSGFieldList& fieldList, IKsDataModel* dataModel, bool fullText) const {
  WalkAvailable(*this, dataModel, fullText,
                [&](TSGFieldType F, std::int32_t L, const std::string&) { fieldList.addfield(F, L); });
}

void TKsObjectClassInfo::addFileFormatFields(TSGFieldList& fieldList) const {
  addAllFields(fieldList, nullptr);
  fieldList.RemoveFieldAnyBusLoc(ksfield::ObjectID);
}

void TKsObjectClassInfo::addAllFieldsExcept(TSGFieldList& fieldList,
                                            std::span<const TKsObjectClassInfo* const> classes) const {
  WalkAvailable(*this, nullptr, true, [&](TSGFieldType F, std::int32_t L, const std::string&) {
    for (const TKsObjectClassInfo* other : classes) {
      std::int32_t maxBusLoc = 0;
      if (other != nullptr && !other->SGGetFieldAvail(F, L, maxBusLoc, nullptr).empty()) return;
    }
    fieldList.addfield(F, L);
  });
}

// ---- Meta data
void TKsObject::sgPutMetaData(TSGFieldType field, std::int32_t location, TMetaType kind, const std::string& text) {
  MetaStore()[this][TSGFieldLocMetaRecord{field, location, kind}] = text;
}

std::string TKsObject::sgGetFieldMetaData(TSGFieldType field, std::int32_t location, int, int, TMetaType kind) const {
  const TMetaStore& store = MetaStore();
  const auto object = store.find(this);
  if (object == store.end()) return {};
  const auto entry = object->second.find(TSGFieldLocMetaRecord{field, location, kind});
  return entry == object->second.end() ? std::string() : entry->second;
}

void ForgetFieldMetaData(const TKsObject* obj) { MetaStore().erase(obj); }

// ---- One object to an auxiliary file
bool TKsObject::SaveIntoAuxFileOnlySelected(TKsObjectClass cls, std::uint8_t SpecialSubObjectType) {
  IKsDataModel* model = getDataModel();
  TSGFieldList fields;
  std::vector<std::string> subData;
  if (model == nullptr || !model->AddInputDataFields(ClassType(), fields, subData, SpecialSubObjectType)) {
    fields.Clear();
    subData.clear();
    KsClass().addFileFormatFields(fields);
  }
  IKsDataModel* writer = model ? model : GetDataModelHolderSystem();
  std::string fileName;
  if (writer == nullptr ||
      !UiServices().AskFileName(true, ".aux", "Kestrom Auxiliary Files (*.aux)|*.aux", "", fileName))
    return false;
  const TAuxDataKeyTypes savedKeyType = KsSettings().KeyIdentifierTypeForWriting;
  ObjectUi().SetBusyCursor(true);
  std::string errorText;
  bool written = false;
  try {
    written = writer->WriteObjectsToAuxFile(fileName, cls, fields, subData, {this}, errorText);
  } catch (...) {
    ObjectUi().SetBusyCursor(false);
    KsSettings().KeyIdentifierTypeForWriting = savedKeyType;
    throw;
  }
  ObjectUi().SetBusyCursor(false);
  KsSettings().KeyIdentifierTypeForWriting = savedKeyType;
  return written;
}
