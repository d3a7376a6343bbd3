#include "objects/core/KsBCDataMaintainer.h"

#include "objects/core/KsDataMaintainers.h"

TBCDataMaintainer::TBCDataMaintainer(TDataMaintainer& maintainer) : fMaintainer(&maintainer) {
  fName = maintainer.Name();
  maintainer.CopyProperties(fStringProperties);
  maintainer.BCase = this;
  ManageReferences(nullptr, &maintainer);
}

TBCDataMaintainer::~TBCDataMaintainer() {
  if (fMaintainer != nullptr) {
    if (fMaintainer->BCase == this) fMaintainer->BCase = nullptr;
    ManageReferences(fMaintainer, nullptr);
  }
}

TKsObject* TBCDataMaintainer::PresentObject() const { return fMaintainer; }

void TBCDataMaintainer::LinkToPresent(TDataMaintainer* maintainer) {
  if (maintainer != fMaintainer) {
    if (fMaintainer != nullptr && fMaintainer->BCase == this) fMaintainer->BCase = nullptr;
    ManageReferences(fMaintainer, maintainer);
    fMaintainer = maintainer;
  }
  if (maintainer != nullptr) maintainer->BCase = this;
  LinkValid = maintainer != nullptr ? 0 : 1;
}

std::string TBCDataMaintainer::LinkValidString() const {
  if (LinkValid == 0) return "Valid";
  return LinkValid == 1 ? "No Data Maintainer" : std::string();
}

void TBCDataMaintainer::UpdateCustom(const TKsObject& present, IKsDataModel* dataModel) {
  TBCKsDataObject::UpdateCustom(present, dataModel);
  if (const auto* maintainer = KsDynCast<TDataMaintainer>(&present)) {
    fName = maintainer->Name();
    maintainer->CopyProperties(fStringProperties);
  }
}

std::string TBCDataMaintainer::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (field == ksfield::String) {
    if (location == 0) return fName;
    const auto i = static_cast<std::size_t>(location - 1);
    return location >= 1 && i < fStringProperties.size() ? fStringProperties[i] : std::string();
  }
  return TBCKsDataObject::SGGetFieldObj(field, location, digits, rod);
}

void TBCDataMaintainer::ObjectNotify(TKsObject* notifier, TNotificationType notification) {
  TBCKsDataObject::ObjectNotify(notifier, notification);
  if (notification == ntFree && notifier == fMaintainer) fMaintainer = nullptr;
}

TKsObjectClass TBCDataMaintainer::TClass::AssociatedObjectClass() const { return &TDataMaintainer::ClassObject; }

std::string TBCDataMaintainer::TClass::CompareSGGetField(const TKsObject& obj, TOutputType outputType,
                                                         TSGFieldType field, std::int32_t location, int digits,
                                                         int rod) const {
  // The name identifies the maintainer: shown even when unchanged.
  if (field == ksfield::String)
    return ks_basecase::CompareSGGetFieldStringCommon(location == 0, obj, outputType, field, location, digits, rod);
  return TBCKsDataObject::TClass::CompareSGGetField(obj, outputType, field, location, digits, rod);
}

KS_CLASS_IMPL(TBCDataMaintainer)
