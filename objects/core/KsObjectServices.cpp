#include "objects/core/KsObjectServices.h"

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectContext.h"

namespace {
TKsObjectServices& Services() { return KsObjectContext().Services; }
}  // namespace

IKsDataModel* GetDataModelHolderSystem() { return Services().DataModelSystem; }
void SetDataModelHolderSystem(IKsDataModel* model) { Services().DataModelSystem = model; }

IKsCustomExpressionList* GetCustomExpressionList(bool stringExpressions) {
  return Services().ExpressionLists[stringExpressions ? 1 : 0];
}
void SetCustomExpressionList(bool stringExpressions, IKsCustomExpressionList* list) {
  Services().ExpressionLists[stringExpressions ? 1 : 0] = list;
}

IKsCalculatedFieldList* GetCalculatedFieldList() { return Services().CalculatedFields; }
void SetCalculatedFieldList(IKsCalculatedFieldList* list) { Services().CalculatedFields = list; }

IKsDataMaintainer* AsDataMaintainer(TKsObject* obj) { return dynamic_cast<IKsDataMaintainer*>(obj); }

IKsSupplementalServices& SupplementalServices() {
  static IKsSupplementalServices none;
  return Services().Supplemental ? *Services().Supplemental : none;
}
void SetSupplementalServices(IKsSupplementalServices* services) { Services().Supplemental = services; }

TKsLaterClasses& KsLaterClasses() { return Services().LaterClasses; }

IKsMetaDataColumns* GetMetaDataColumns() { return Services().MetaDataColumns; }
void SetMetaDataColumns(IKsMetaDataColumns* columns) { Services().MetaDataColumns = columns; }

IKsObjectUi& ObjectUi() {
  static IKsObjectUi headless;
  return Services().ObjectUi ? *Services().ObjectUi : headless;
}
void SetObjectUi(IKsObjectUi* ui) { Services().ObjectUi = ui; }
