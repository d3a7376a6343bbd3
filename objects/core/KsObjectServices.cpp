#include "objects/core/KsObjectServices.h"

#include "foundation/fields/FieldTypeTable.h"
#include "objects/core/KsObject.h"

namespace {
IKsDataModel* gDataModelSystem = nullptr;
IKsCustomExpressionList* gExpressionLists[2] = {nullptr, nullptr};
IKsCalculatedFieldList* gCalculatedFields = nullptr;
IKsSupplementalServices* gSupplemental = nullptr;
IKsMetaDataColumns* gMetaDataColumns = nullptr;
IKsObjectCaptions* gCaptions = nullptr;
IKsObjectUi* gObjectUi = nullptr;

std::string ObjectNameOf(TKsObjectClass cls) {
  return cls ? static_cast<const TKsObjectClassInfo*>(cls)->objectName() : std::string();
}

// The table's variable name, with ":" and the location when it is not 0.
std::string TableVariableName(TSGFieldType field, std::int32_t location) {
  std::string name(SGFieldTypeInfo(field).VariableName);
  if (location != 0) name += ":" + std::to_string(location);
  return name;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}
}  // namespace

IKsDataModel* GetDataModelHolderSystem() { return gDataModelSystem; }
void SetDataModelHolderSystem(IKsDataModel* model) { gDataModelSystem = model; }

IKsCustomExpressionList* GetCustomExpressionList(bool stringExpressions) {
  return gExpressionLists[stringExpressions ? 1 : 0];
}
void SetCustomExpressionList(bool stringExpressions, IKsCustomExpressionList* list) {
  gExpressionLists[stringExpressions ? 1 : 0] = list;
}

IKsCalculatedFieldList* GetCalculatedFieldList() { return gCalculatedFields; }
void SetCalculatedFieldList(IKsCalculatedFieldList* list) { gCalculatedFields = list; }

IKsDataMaintainer* AsDataMaintainer(TKsObject* obj) { return dynamic_cast<IKsDataMaintainer*>(obj); }

IKsSupplementalServices& SupplementalServices() {
  static IKsSupplementalServices none;
  return gSupplemental ? *gSupplemental : none;
}
void SetSupplementalServices(IKsSupplementalServices* services) { gSupplemental = services; }

TKsLaterClasses& KsLaterClasses() {
  static TKsLaterClasses classes;
  return classes;
}

IKsMetaDataColumns* GetMetaDataColumns() { return gMetaDataColumns; }
void SetMetaDataColumns(IKsMetaDataColumns* columns) { gMetaDataColumns = columns; }

std::string IKsObjectCaptions::GetObjectFieldCaption(TKsObjectClass cls, TSGFieldType field, std::int32_t location) {
  return "FLD::" + ObjectNameOf(cls) + "_" + TableVariableName(field, location);
}
std::string IKsObjectCaptions::GetObjectFieldHeader(TKsObjectClass cls, TSGFieldType field, std::int32_t location) {
  return "HDR::" + ObjectNameOf(cls) + "_" + TableVariableName(field, location);
}
std::string IKsObjectCaptions::GetObjectFieldDescription(TKsObjectClass cls, TSGFieldType field,
                                                         std::int32_t location) {
  return "DSC::" + ObjectNameOf(cls) + "_" + TableVariableName(field, location);
}
std::string IKsObjectCaptions::GetCaseObjectNamePrettyCaption(const std::string&) { return {}; }
std::string IKsObjectCaptions::GetAdvancedFilterExplanationCaption(const std::string& filterClassName,
                                                                   const std::string& objectClassName) {
  return "FILADV_EXP::" + filterClassName + "/" + objectClassName;
}
std::string IKsObjectCaptions::GetDeviceFilterExplanationCaption(const std::string& filterClassName,
                                                                 const std::string& objectClassName) {
  return "FILDEV_EXP::" + filterClassName + "/" + objectClassName;
}
std::string IKsObjectCaptions::GetFieldCaptionWithUnits(TSGFieldType field) {
  std::string s(SGFieldTypeInfo(field).Caption);
  ReplaceAll(s, "ppp", "MW");
  ReplaceAll(s, "qqq", "Mvar");
  ReplaceAll(s, "sss", "MVA");
  return s;
}

IKsObjectCaptions& ObjectCaptions() {
  static IKsObjectCaptions fallback;
  return gCaptions ? *gCaptions : fallback;
}
void SetObjectCaptions(IKsObjectCaptions* captions) { gCaptions = captions; }

IKsObjectUi& ObjectUi() {
  static IKsObjectUi headless;
  return gObjectUi ? *gObjectUi : headless;
}
void SetObjectUi(IKsObjectUi* ui) { gObjectUi = ui; }
