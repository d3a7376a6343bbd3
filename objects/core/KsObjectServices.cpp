#include "objects/core/KsObjectServices.h"

#include "objects/core/KsObject.h"

namespace {
IKsDataModel* gDataModelSystem = nullptr;
IKsCustomExpressionList* gExpressionLists[2] = {nullptr, nullptr};
IKsCalculatedFieldList* gCalculatedFields = nullptr;
IKsSupplementalServices* gSupplemental = nullptr;
IKsMetaDataColumns* gMetaDataColumns = nullptr;
IKsObjectUi* gObjectUi = nullptr;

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

IKsObjectUi& ObjectUi() {
  static IKsObjectUi headless;
  return gObjectUi ? *gObjectUi : headless;
}
void SetObjectUi(IKsObjectUi* ui) { gObjectUi = ui; }
