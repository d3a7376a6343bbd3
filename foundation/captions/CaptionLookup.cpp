#include "foundation/captions/CaptionLookup.h"

#include <atomic>

#include "foundation/captions/CaptionFile.h"
#include "foundation/captions/CaptionLists.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/fields/FieldTypeTable.h"
#include "foundation/fields/VariableNameManager.h"
#include "foundation/numtext/NumberFormat.h"

namespace {
enum class TTextPart { Field, Header, Descr };

// The entry's text in the active language; the secondary language falls back to the primary.
const std::string& ChooseText(const TKsGeneralEntryCaption& e, TTextPart part) {
  const std::string& primary = part == TTextPart::Field ? e.Field1() : part == TTextPart::Header ? e.Header1() : e.Descr1();
  if (GetCaptionLanguage() == 1) return primary;
  const std::string& secondary = part == TTextPart::Field ? e.Field2() : part == TTextPart::Header ? e.Header2() : e.Descr2();
  return secondary.empty() ? primary : secondary;
}

const TKsGeneralEntryCaption* FindEntry(TSGType kind, std::string_view id1, std::string_view id2) {
  const TKsCaptionList* captions = GetCaptionList();
  const TKsGeneralEntryCaptionList* list = captions ? captions->ListByType(kind) : nullptr;
  return list ? list->FindGeneralEntryCaption(id1, id2) : nullptr;
}

// The single-entry lookup: found text with units filled, else prefix + id1 + "_" + id2 (or
// empty without fallback). No list at all answers empty, without fallback.
std::string Lookup(TSGType kind, std::string_view id1, std::string_view id2, TTextPart part, std::string_view prefix,
                   bool withFallback = true) {
  const TKsCaptionList* captions = GetCaptionList();
  const TKsGeneralEntryCaptionList* list = captions ? captions->ListByType(kind) : nullptr;
  if (list == nullptr) return {};
  if (const TKsGeneralEntryCaption* e = list->FindGeneralEntryCaption(id1, id2)) {
    const std::string& text = ChooseText(*e, part);
    if (!text.empty()) return ReplaceUnitPlaceholders(text);
  }
  if (!withFallback) return {};
  std::string fallback;
  fallback.reserve(prefix.size() + id1.size() + id2.size() + 1);
  fallback.append(prefix).append(id1).append("_").append(id2);
  return fallback;
}

std::string DefaultObjectNameOfClass(TKsObjectClass cls) {
  if (cls == nullptr) return {};
  const std::string_view name = cls->ClassName();
  return name.empty() ? std::string() : std::string(name.substr(1));
}

std::atomic<TObjectNameOfClassFunc> objectNameOfClass{nullptr};

std::string ObjectNameOf(TKsObjectClass cls) {
  TObjectNameOfClassFunc f = objectNameOfClass.load(std::memory_order_acquire);
  return f ? f(cls) : DefaultObjectNameOfClass(cls);
}

std::string ObjectFieldText(TSGType kind, TTextPart part, std::string_view prefix, TKsObjectClass cls,
                            TSGFieldType fieldType, std::int32_t location) {
  const std::string objectType = ObjectNameOf(cls);
  std::string name;
  if (cls != nullptr && GetVariableNameManager().TryGetVariableName(cls, TSGFieldTypeRec{fieldType, location}, name)) {
    std::string text = Lookup(kind, objectType, name, part, prefix, false);
    if (!text.empty()) return text;
  }
  name = SGFieldTypeInfo(fieldType).VariableName;
  if (location != 0) name += ":" + IntToStrWidth(location, 0);
  return Lookup(kind, objectType, name, part, prefix, true);
}

std::string FilterExplanation(std::string_view filterClassName, std::string_view objectClassName, TTextPart part,
                              std::string_view prefix) {
  std::string result;
  const TKsCaptionList* captions = GetCaptionList();
  if (const TKsCOPCaptionList* cop = captions ? captions->GetCOPCapList() : nullptr) {
    if (const auto* e = cop->FindGeneralEntryCaption("PREFIX", objectClassName)) result = ChooseText(*e, part);
    if (const auto* e = cop->FindGeneralEntryCaption(filterClassName, objectClassName)) result += ChooseText(*e, part);
  }
  if (!result.empty()) return ReplaceUnitPlaceholders(result);
  std::string fallback(prefix);
  fallback.append(filterClassName).append("/").append(objectClassName);
  return fallback;
}

std::string PrettyName(TSGType kind, std::string_view id1, std::string_view objectName) {
  const TKsGeneralEntryCaption* e = FindEntry(kind, id1, objectName);
  return e ? ChooseText(*e, TTextPart::Field) : std::string();
}

constexpr std::string_view kModelExplorerNodes = "ModelExplorerGUINodes";
}  // namespace

std::string GetVarFieldCaption(std::string_view objectType, std::string_view variable, bool withFallback) {
  return Lookup(sgtVAR, objectType, variable, TTextPart::Field, "FLD::", withFallback);
}
std::string GetVarHeaderCaption(std::string_view objectType, std::string_view variable, bool withFallback) {
  return Lookup(sgtVAR, objectType, variable, TTextPart::Header, "HDR::", withFallback);
}
std::string GetVarDescriptionCaption(std::string_view objectType, std::string_view variable, bool withFallback) {
  return Lookup(sgtVAR, objectType, variable, TTextPart::Descr, "DSC::", withFallback);
}
std::string GetDisFieldCaption(std::string_view displayType, std::string_view variable, bool withFallback) {
  return Lookup(sgtDIS, displayType, variable, TTextPart::Field, "DFL::", withFallback);
}
std::string GetDisHeaderCaption(std::string_view displayType, std::string_view variable, bool withFallback) {
  return Lookup(sgtDIS, displayType, variable, TTextPart::Header, "DHD::", withFallback);
}
std::string GetDisDescriptionCaption(std::string_view displayType, std::string_view variable, bool withFallback) {
  return Lookup(sgtDIS, displayType, variable, TTextPart::Descr, "DDS::", withFallback);
}

std::string GetLOGCaption(std::string_view unitTag, std::string_view key) {
  return Lookup(sgtLOG, unitTag, key, TTextPart::Field, "LOG::");
}
std::string GetMSGCaption(std::string_view unitTag, std::string_view key) {
  return Lookup(sgtMSG, unitTag, key, TTextPart::Field, "MSG::");
}
std::string GetPMICaption(std::string_view unitTag, std::string_view key) {
  return Lookup(sgtPMI, unitTag, key, TTextPart::Field, "PMI::");
}
std::string GetBMCCaption(std::string_view unitTag, std::string_view key) {
  return Lookup(sgtBMC, unitTag, key, TTextPart::Field, "BMC::");
}

std::string GetModelExplorerNodeCaption(std::string_view nodeName) {
  return Lookup(sgtMEX, kModelExplorerNodes, nodeName, TTextPart::Field, "MEX_FLD::");
}
std::string GetModelExplorerNodeTabCaption(std::string_view nodeName) {
  return Lookup(sgtMEX, kModelExplorerNodes, nodeName, TTextPart::Header, "MEX_TAB::");
}

std::string GetAdvancedFilterExplanationCaption(std::string_view filterClassName, std::string_view objectClassName) {
  return FilterExplanation(filterClassName, objectClassName, TTextPart::Field, "FILADV_EXP::");
}
std::string GetDeviceFilterExplanationCaption(std::string_view filterClassName, std::string_view objectClassName) {
  return FilterExplanation(filterClassName, objectClassName, TTextPart::Header, "FILDEV_EXP::");
}

std::string GetCaseObjectNamePrettyCaption(std::string_view objectName) {
  return PrettyName(sgtCOP, "CaseObjectNamePretty", objectName);
}
std::string GetDisplayObjectNamePrettyCaption(std::string_view objectName) {
  return PrettyName(sgtDOP, "DisplayObjectNamePretty", objectName);
}
std::string GetCaseObjectPathCaption(std::string_view) { return {}; }
std::string GetDisplayObjectPathCaption(std::string_view) { return {}; }

std::string GetObjectFieldCaption(TKsObjectClass objectClass, TSGFieldType fieldType, std::int32_t location) {
  return ObjectFieldText(sgtVAR, TTextPart::Field, "FLD::", objectClass, fieldType, location);
}
std::string GetObjectFieldHeader(TKsObjectClass objectClass, TSGFieldType fieldType, std::int32_t location) {
  return ObjectFieldText(sgtVAR, TTextPart::Header, "HDR::", objectClass, fieldType, location);
}
std::string GetObjectFieldDescription(TKsObjectClass objectClass, TSGFieldType fieldType, std::int32_t location) {
  return ObjectFieldText(sgtVAR, TTextPart::Descr, "DSC::", objectClass, fieldType, location);
}
std::string GetDisplayObjectFieldCaption(TKsObjectClass displayClass, TSGFieldType fieldType, std::int32_t location) {
  return ObjectFieldText(sgtDIS, TTextPart::Field, "DFL::", displayClass, fieldType, location);
}
std::string GetDisplayObjectFieldHeader(TKsObjectClass displayClass, TSGFieldType fieldType, std::int32_t location) {
  return ObjectFieldText(sgtDIS, TTextPart::Header, "DHD::", displayClass, fieldType, location);
}
std::string GetDisplayObjectFieldDescription(TKsObjectClass displayClass, TSGFieldType fieldType,
                                             std::int32_t location) {
  return ObjectFieldText(sgtDIS, TTextPart::Descr, "DDS::", displayClass, fieldType, location);
}

void SetObjectNameOfClassFunction(TObjectNameOfClassFunc func) {
  objectNameOfClass.store(func, std::memory_order_release);
}
