#include "case/base/PSElement.h"

#include "case/base/DeviceOwners.h"
#include "objects/core/KsRecordStream.h"

KS_CLASS_IMPL(TPSElement, .Name = "PSElement", .DataMaintainer = dmsupYes)

bool TPSElement::TClass::TSRI_HasSaveField(TSGFieldType) const { return false; }
bool TPSElement::TClass::TSRI_HasValueField(TSGFieldType) const { return false; }
bool TPSElement::TClass::TSRI_ValueFieldIsDynamic(TSGFieldType) const { return false; }
void TPSElement::TClass::SGRegisterVariableNames() const { TKsDataObject::TClass::SGRegisterVariableNames(); }
std::string TPSElement::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                                IKsDataModel* dataModel) const {
  return TKsDataObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
}
std::string TPSElement::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  return TKsDataObject::TClass::SGGetColHeader(field, location);
}
std::string TPSElement::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  return TKsDataObject::TClass::sgGetFieldDescription(field, location);
}
std::int32_t TPSElement::TClass::sgGetFieldDescriptionMaxBusLoc(TSGFieldType field) const {
  return TKsDataObject::TClass::sgGetFieldDescriptionMaxBusLoc(field);
}
std::unique_ptr<TSGFieldList> TPSElement::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                 TAuxDataKeyTypes keyType) const {
  return TKsDataObject::TClass::PriorityFields(pasteFields, keyType);
}
TDataMaintainerSupport TPSElement::TClass::DataMaintainerSupport() const {
  return TKsDataObject::TClass::DataMaintainerSupport();
}
void TPSElement::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TKsDataObject::TClass::SecondaryFilterClasses(list);
}

TPSElement::TPSElement() { InitCommon(); }
TPSElement::TPSElement(TKsRecordReader& r) : TKsDataObject(r) { LoadCommon(r); }
TPSElement::~TPSElement() = default;
void TPSElement::InitCommon() {}
void TPSElement::LoadCommon(TKsRecordReader&) {}
void TPSElement::SetInOutage(std::uint8_t value) {
  if (value <= 4) fInOutage = value;
}
std::string TPSElement::BuildArevaEMSKey(const std::string&) const { return {}; }
bool TPSElement::GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const {
  bus = nullptr;
  list = nullptr;
  return false;
}
void TPSElement::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList>) {}
std::unique_ptr<TDeviceOwnerList> TPSElement::ReleaseDeviceOwnerList() { return nullptr; }
bool TPSElement::GetDefaultOwner() const { return true; }
void TPSElement::SetDefaultOwner(bool) {}
bool TPSElement::OwnerDisplayFilter() const { return true; }
void TPSElement::OwnerSetDisplayFilter() {}
void TPSElement::UpdateOwnersList(bool) {}
void TPSElement::RemoveOwner(TOwnerObject*) {}
void TPSElement::UpdateDeviceOwnerPointers() {}
TDeviceOwner* TPSElement::GetOwnerInfo(IKsDataModel*, int, std::int32_t& ownerNumber, std::string& ownerName,
                                       float& ownerPercent) const {
  ownerNumber = 0;
  ownerName.clear();
  ownerPercent = 100;
  return nullptr;
}
std::int32_t TPSElement::OwnerNumber(int) const { return 0; }
float TPSElement::OwnerPercent(int) const { return 100; }
int TPSElement::OwnerCount() const { return 0; }
float TPSElement::FractionOwner(const TOwnerObject*) const { return 0; }
TOwnerObject* TPSElement::TheOwnerByIndex(int) const { return nullptr; }
void TPSElement::SetOwnerNumber(IKsDataModel*, int, std::int32_t) {}
void TPSElement::AddOwner(IKsDataModel*, std::int32_t, float) {}
void TPSElement::SetOwnerName(int, const std::string&) {}
void TPSElement::SetOwnerPercent(int, float) {}
void TPSElement::ScaleOwnership() {}
void TPSElement::OwnerRemoveDuplicates(bool) {}
void TPSElement::CheckDefaultOwner() {}
void TPSElement::RemoveAllOwners() {}
void TPSElement::Assign(const TKsObject& source) { TKsDataObject::Assign(source); }
void TPSElement::CopyToAnotherSystem(const TKsObject& source) { TKsDataObject::CopyToAnotherSystem(source); }
void TPSElement::ClearHistory() {}
void TPSElement::UpdatePMismatchForLinearCTGAction(int, double, std::vector<double>*, std::vector<bool>*,
                                                   std::vector<int>*) {}
bool TPSElement::SpecialDirectBooleanPutData(TSGFieldType, bool) { return false; }
void TPSElement::AddAssocPartPoint(TPartPoint*) {}
void TPSElement::RemoveAssocPartPoint(TPartPoint*) {}
void TPSElement::Store(TKsRecordWriter& w) const { TKsDataObject::Store(w); }
std::string TPSElement::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  return TKsDataObject::SGGetFieldObj(field, location, digits, rod);
}
double TPSElement::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                                 bool& valid) const {
  return TKsDataObject::SGGetValueObj(field, location, outputType, valid);
}
int TPSElement::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  return TKsDataObject::EnterAuthorityLevel(field, location);
}
bool TPSElement::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                         std::int32_t location) {
  return TKsDataObject::PutData(field, value, header, location);
}
bool TPSElement::MeetsFilter(const TKsObject* filter) const { return TKsDataObject::MeetsFilter(filter); }
