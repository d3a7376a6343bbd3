#include "case/base/PSElement.h"

#include <algorithm>

#include "case/base/DeviceOwners.h"
#include "case/base/OwnerObject.h"
#include "case/elements/Bus.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsConditionalFormats.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsObjectHelpers.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

namespace {
// Record gates of the common part.
constexpr std::int32_t kOldMemoBlockVersion = 14;       // above: the old memo block
constexpr std::int32_t kFormatSubscriptionVersion = 126;  // above: dynamic-format names
constexpr std::int32_t kReservedBlockVersion = 412;     // above: a reserved block
constexpr std::int32_t kOwnerBlockVersion = 421;        // above: the owners
constexpr std::int32_t kOwnerEntryBytes = 8;

TPartPointRemover gPartPointRemover = nullptr;

using TItem = TPSElement;

std::int32_t OwnerMaxLoc(TKsObjectClass cls, IKsDataModel*) {
  return static_cast<const TPSElement::TClass*>(cls)->SupportsMultipleOwners() - 1;
}
std::int32_t DefaultOwnerMaxLoc(TKsObjectClass cls, IKsDataModel*) {
  return static_cast<const TPSElement::TClass*>(cls)->HasOwners() ? 0 : -1;
}

// Owner fields at location L show owner position L + 1.
struct TOwnerInfo {
  std::int32_t number = 0;
  std::string name;
  float percent = 100;
};
TOwnerInfo OwnerAt(const TItem& e, std::int32_t location) {
  TOwnerInfo info;
  e.GetOwnerInfo(e.getDataModel(), location + 1, info.number, info.name, info.percent);
  return info;
}
std::string OwnerNumberText(const TKsObject& o, std::int32_t loc, int digits, int) {
  const TOwnerInfo info = OwnerAt(static_cast<const TItem&>(o), loc);
  return info.number > 0 ? IntToStrWidth2(info.number, digits) : std::string();
}
std::string OwnerNameText(const TKsObject& o, std::int32_t loc, int, int) {
  const TOwnerInfo info = OwnerAt(static_cast<const TItem&>(o), loc);
  return info.number > 0 ? info.name : std::string();
}
std::string OwnerPercentText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TOwnerInfo info = OwnerAt(static_cast<const TItem&>(o), loc);
  return info.number > 0 ? FloatToStrWidth(info.percent, digits, rod) : std::string();
}
double OwnerNumberValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TOwnerInfo info = OwnerAt(static_cast<const TItem&>(o), loc);
  valid = info.number >= 1;
  return valid ? info.number : 0;
}
double OwnerPercentValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TOwnerInfo info = OwnerAt(static_cast<const TItem&>(o), loc);
  valid = info.number >= 1;
  return valid ? info.percent : 0;
}
bool PutOwnerNumber(TKsObject& o, std::int32_t loc, const std::string& text) {
  auto& e = static_cast<TItem&>(o);
  e.SetOwnerNumber(e.getDataModel(), loc + 1, StrToIntDefault(text, -1));
  return true;
}
bool PutOwnerName(TKsObject& o, std::int32_t loc, const std::string& text) {
  static_cast<TItem&>(o).SetOwnerName(loc + 1, text);
  return true;
}
bool PutOwnerPercent(TKsObject& o, std::int32_t loc, const std::string& text) {
  static_cast<TItem&>(o).SetOwnerPercent(loc + 1, static_cast<float>(StrToFloatDefault(text, 0)));
  return true;
}
// Growing rows check their own locations: the default-owner flag exists with owners only.
std::string DefaultOwnerText(const TKsObject& o, std::int32_t loc, int, int) {
  const auto& e = static_cast<const TItem&>(o);
  if (loc != 0 || !e.ElementClass().HasOwners()) return {};
  return BoolToYesNo(e.GetDefaultOwner());
}
std::uint8_t InOutageOf(const TItem& e) { return e.InOutage(); }

constexpr std::string_view kInOutageNames[] = {"NONE", "RESTORED", "INACTIVE", "ACTIVE", "APPLIED"};

// The owner rows register their names per owner position (OwnerName1, OwnerNum1, ...), so
// they carry none of their own.
constexpr TKsFieldRow kElementRows[] = {
    KsProperty<&InOutageOf>(ksfield::InOutage, "InOutage").Choices(kInOutageNames),
    KsCustomField(ksfield::OwnerNum, nullptr, SGFieldTypeInteger, &OwnerNumberText, &OwnerNumberValue,
                  &PutOwnerNumber)
        .Growing(&OwnerMaxLoc)
        .Auth(1000)
        .BaseCase(bcfsCustom),
    KsCustomField(ksfield::OwnerName, nullptr, SGFieldTypeString, &OwnerNameText, nullptr, &PutOwnerName)
        .Growing(&OwnerMaxLoc)
        .BaseCase(bcfsCustom),
    KsCustomField(ksfield::OwnPercent, nullptr, SGFieldTypeSingle, &OwnerPercentText, &OwnerPercentValue,
                  &PutOwnerPercent)
        .Growing(&OwnerMaxLoc)
        .Auth(1000)
        .BaseCase(bcfsCustom),
    KsCustomField(ksfield::DevOwnerDefault, nullptr, SGFieldTypeString, &DefaultOwnerText)
        .Growing(&DefaultOwnerMaxLoc),
};

bool IsOwnerPositionField(TSGFieldType field) {
  return field == ksfield::OwnerNum || field == ksfield::OwnerName || field == ksfield::OwnPercent;
}
}  // namespace

KS_CLASS_IMPL(TPSElement, .Name = "PSElement", .Fields = kElementRows, .DataMaintainer = dmsupYes)

void SetPartPointRemover(TPartPointRemover remover) { gPartPointRemover = remover; }

// ---------------------------------------------------------------------------------------
// Class-level answers

// Transient-result choices arrive with their classes; until then no class declares fields.
bool TPSElement::TClass::TSRI_HasSaveField(TSGFieldType) const { return false; }
bool TPSElement::TClass::TSRI_HasValueField(TSGFieldType) const { return false; }
bool TPSElement::TClass::TSRI_ValueFieldIsDynamic(TSGFieldType) const { return false; }

void TPSElement::TClass::SGRegisterVariableNames() const {
  TKsDataObject::TClass::SGRegisterVariableNames();
  const int n = SupportsMultipleOwners();
  if (n <= 0) return;
  IVariableNameManager& m = GetVariableNameManager();
  for (int k = 1; k <= n; ++k) {
    const std::string pos = std::to_string(k);
    m.AddVariableNameTypeUnitsAndBaseCase(this, "OwnerName" + pos, sgFieldTypeUseDefault, "",
                                          {ksfield::OwnerName, k - 1}, bcfsCustom, 0);
    m.AddVariableNameTypeUnitsAndBaseCase(this, "OwnerNum" + pos, sgFieldTypeUseDefault, "",
                                          {ksfield::OwnerNum, k - 1}, bcfsCustom, 0);
    m.AddVariableNameTypeUnitsAndBaseCase(this, "OwnerPerc" + pos, sgFieldTypeUseDefault, "",
                                          {ksfield::OwnPercent, k - 1}, bcfsCustom, 0);
  }
  m.AddVariableNameTypeUnits(this, "OwnerIsDefault", sgFieldTypeUseDefault, "", {ksfield::DevOwnerDefault, 0});
}

// Owner fields read as the text of location 0 followed by the owner position.
std::string TPSElement::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                                IKsDataModel* dataModel) const {
  if (!IsOwnerPositionField(field))
    return TKsDataObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  const std::string pos = TDeviceOwnerList::ClassBusLocToID(this, location, MaxBusLoc);
  if (pos.empty()) return {};
  std::string text = GetObjectFieldCaption(&TPSElement::ClassObject, field, 0) + pos;
  if (field == ksfield::OwnPercent) text += GetObjectFieldCaption(&TPSElement::ClassObject, field, 1);
  return text;
}

std::string TPSElement::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (!IsOwnerPositionField(field)) return TKsDataObject::TClass::SGGetColHeader(field, location);
  std::int32_t maxLoc = 0;
  const std::string pos = TDeviceOwnerList::ClassBusLocToID(this, location, maxLoc);
  return pos.empty() ? std::string() : GetObjectFieldHeader(&TPSElement::ClassObject, field, 0) + pos;
}

std::string TPSElement::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (!IsOwnerPositionField(field)) return TKsDataObject::TClass::sgGetFieldDescription(field, location);
  std::int32_t maxLoc = 0;
  const std::string pos = TDeviceOwnerList::ClassBusLocToID(this, location, maxLoc);
  return pos.empty() ? std::string() : GetObjectFieldDescription(&TPSElement::ClassObject, field, 0) + pos;
}

std::int32_t TPSElement::TClass::sgGetFieldDescriptionMaxBusLoc(TSGFieldType field) const {
  if (IsOwnerPositionField(field)) return SupportsMultipleOwners() - 1;
  return TKsDataObject::TClass::sgGetFieldDescriptionMaxBusLoc(field);
}

std::unique_ptr<TSGFieldList> TPSElement::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                 TAuxDataKeyTypes keyType) const {
  std::unique_ptr<TSGFieldList> list = TKsDataObject::TClass::PriorityFields(pasteFields, keyType);
  const int n = SupportsMultipleOwners();
  if (n <= 0) return list;
  if (!list) list = std::make_unique<TSGFieldList>();
  for (int k = 0; k < n; ++k) list->addfield(ksfield::OwnerNum, k);
  return list;
}

TDataMaintainerSupport TPSElement::TClass::DataMaintainerSupport() const { return dmsupYes; }

void TPSElement::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TKsDataObject::TClass::SecondaryFilterClasses(list);
  if (HasOwners()) list.push_back(&TOwnerObject::ClassObject);
}

// ---------------------------------------------------------------------------------------
// Lifecycle

TPSElement::TPSElement() { InitCommon(); }

TPSElement::TPSElement(TKsRecordReader& r) : TKsDataObject(r) { LoadCommon(r); }

TPSElement::TPSElement(TKsRecordReader& r, bool readCommon) {
  if (!readCommon) {
    InitCommon();
    return;
  }
  fdbNeedsUpdate = false;
  LoadNonConstructor(r);
  LoadCommon(r);
}

void TPSElement::InitCommon() {
  // A class with owners starts without a list (SetDeviceOwnerList reaches only the base
  // here; every class starts its own list empty).
  ModificationStatus = msNone;
  initializePVMonitoring();
  PROTECTED_DerivedStatus = kDerivedStatusNotDerived;
  fInOutage = 0;
}

TPSElement::~TPSElement() {
  PRIVATE_TransientResultInput.reset();
  History.reset();
  if (AssocPartPoints) {
    // The remover may take the point off this list; walk a copy.
    const std::vector<TPartPoint*> points = *AssocPartPoints;
    AssocPartPoints.reset();
    if (gPartPointRemover)
      for (TPartPoint* point : points) gPartPointRemover(point);
  }
}

void TPSElement::WithdrawFromOwners() {
  UpdateOwnersList(false);
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) SetDeviceOwnerList(nullptr);
}

void TPSElement::SetInOutage(std::uint8_t value) {
  if (value <= iosApplied) fInOutage = value;
}

std::string TPSElement::BuildArevaEMSKey(const std::string&) const { return {}; }

void TPSElement::Assign(const TKsObject& source) {
  TKsDataObject::Assign(source);
  const auto* src = KsDynCast<TPSElement>(&source);
  if (!src) return;
  SetInOutage(src->InOutage());
  TBus* srcBus = nullptr;
  TDeviceOwnerList* srcList = nullptr;
  if (!src->GetDeviceOwnerListAndDefaultBus(srcBus, srcList) || !srcList || srcList->Count() < 1) return;
  std::unique_ptr<TDeviceOwnerList> mine = ReleaseDeviceOwnerList();
  if (mine)
    mine->ClearAll();
  else
    mine = std::make_unique<TDeviceOwnerList>();
  mine->CopySelf(*srcList);
  SetDeviceOwnerList(std::move(mine));
}

void TPSElement::CopyToAnotherSystem(const TKsObject& source) {
  TKsDataObject::CopyToAnotherSystem(source);
  if (const auto* src = KsDynCast<TPSElement>(&source)) SetInOutage(src->InOutage());
}

void TPSElement::ClearHistory() {
  if (!History) return;
  while (!History->Entries.empty()) History->Entries.pop_back();
}

void TPSElement::UpdatePMismatchForLinearCTGAction(int index, double value, std::vector<double>* mismatch,
                                                   std::vector<bool>* busEntered, std::vector<int>* busList) {
  if (index < 1) return;
  const auto i = static_cast<std::size_t>(index);
  if (mismatch && i < mismatch->size()) (*mismatch)[i] += value;
  if (busList && busEntered && i < busEntered->size() && !(*busEntered)[i]) {
    busList->push_back(index);
    (*busEntered)[i] = true;
  }
}

// Transient-result save fields exist once the classes have transient-result-input classes.
bool TPSElement::SpecialDirectBooleanPutData(TSGFieldType, bool) { return false; }

void TPSElement::AddAssocPartPoint(TPartPoint* point) {
  if (!point) return;
  if (!AssocPartPoints) AssocPartPoints = std::make_unique<std::vector<TPartPoint*>>();
  AssocPartPoints->push_back(point);
}

void TPSElement::RemoveAssocPartPoint(TPartPoint* point) {
  if (!AssocPartPoints) return;
  auto it = std::find(AssocPartPoints->begin(), AssocPartPoints->end(), point);
  if (it != AssocPartPoints->end()) AssocPartPoints->erase(it);
}

// ---------------------------------------------------------------------------------------
// Owners: each asks the element for its list and default-owner bus, then the class-level
// operations of the owner list.

TPowerSystem* TPSElement::OwnersCase() const {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  GetDeviceOwnerListAndDefaultBus(bus, list);
  return bus ? bus->BusPS : nullptr;
}

bool TPSElement::GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const {
  bus = nullptr;
  list = nullptr;
  return false;
}
void TPSElement::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList>) {}
std::unique_ptr<TDeviceOwnerList> TPSElement::ReleaseDeviceOwnerList() { return nullptr; }

bool TPSElement::GetDefaultOwner() const {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return true;
  return TDeviceOwnerList::ClassGetDefaultDevOwner(list, bus);
}

void TPSElement::SetDefaultOwner(bool) {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) TDeviceOwnerList::ClassSetDefaultDevOwner(list);
}

bool TPSElement::OwnerDisplayFilter() const {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return true;
  return TDeviceOwnerList::ClassOwnerDisplayFilter(list, bus, OwnersCase());
}

void TPSElement::OwnerSetDisplayFilter() {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) TDeviceOwnerList::ClassOwnerSetDisplayFilter(list, bus, OwnersCase());
}

void TPSElement::UpdateOwnersList(bool add) {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) TDeviceOwnerList::ClassUpdateOwnersList(list, bus, add, this);
}

void TPSElement::RemoveOwner(TOwnerObject* owner) {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) TDeviceOwnerList::ClassRemoveOwner(list, bus, owner);
}

void TPSElement::UpdateDeviceOwnerPointers() {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) TDeviceOwnerList::ClassUpdateDeviceOwnerPointers(list, bus, this);
}

TDeviceOwner* TPSElement::GetOwnerInfo(IKsDataModel*, int ownerPos, std::int32_t& ownerNumber,
                                       std::string& ownerName, float& ownerPercent) const {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (!GetDeviceOwnerListAndDefaultBus(bus, list)) {
    ownerNumber = 0;
    ownerName.clear();
    ownerPercent = 100;
    return nullptr;
  }
  return TDeviceOwnerList::ClassGetOwnerInfo(list, bus, OwnersCase(), ownerPos, ownerNumber, ownerName, ownerPercent);
}

std::int32_t TPSElement::OwnerNumber(int ownerPos) const {
  std::int32_t number = 0;
  std::string name;
  float percent = 100;
  GetOwnerInfo(getDataModel(), ownerPos, number, name, percent);
  return number;
}

float TPSElement::OwnerPercent(int ownerPos) const {
  std::int32_t number = 0;
  std::string name;
  float percent = 100;
  GetOwnerInfo(getDataModel(), ownerPos, number, name, percent);
  return percent;
}

int TPSElement::OwnerCount() const {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return 0;
  return TDeviceOwnerList::ClassOwnerCount(list, bus);
}

float TPSElement::FractionOwner(const TOwnerObject* owner) const {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return 1.0f;
  return TDeviceOwnerList::ClassFractionOwner(list, bus, owner);
}

TOwnerObject* TPSElement::TheOwnerByIndex(int ownerPos) const {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return nullptr;
  return TDeviceOwnerList::ClassTheOwnerByIndex(list, bus, ownerPos, OwnersCase());
}

void TPSElement::SetOwnerNumber(IKsDataModel*, int ownerPos, std::int32_t ownerNumber) {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return;
  std::unique_ptr<TDeviceOwnerList> owned = ReleaseDeviceOwnerList();
  TDeviceOwnerList::ClassSetOwnerNumber(owned, bus, OwnersCase(), ownerPos, ownerNumber);
  SetDeviceOwnerList(std::move(owned));
}

void TPSElement::AddOwner(IKsDataModel*, std::int32_t ownerNumber, float ownerPercent) {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (!GetDeviceOwnerListAndDefaultBus(bus, list)) return;
  std::unique_ptr<TDeviceOwnerList> owned = ReleaseDeviceOwnerList();
  TDeviceOwnerList::ClassAddOwner(owned, bus, OwnersCase(), ownerNumber, ownerPercent);
  SetDeviceOwnerList(std::move(owned));
}

void TPSElement::SetOwnerName(int ownerPos, const std::string& ownerName) {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) TDeviceOwnerList::ClassSetOwnerName(list, ownerPos, ownerName);
}

void TPSElement::SetOwnerPercent(int ownerPos, float ownerPercent) {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list))
    TDeviceOwnerList::ClassSetOwnerPercent(list, bus, ownerPos, ownerPercent, this);
}

void TPSElement::ScaleOwnership() {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) TDeviceOwnerList::ClassScaleOwnership(list, bus);
}

void TPSElement::OwnerRemoveDuplicates(bool doScaling) {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) TDeviceOwnerList::ClassOwnerRemoveDuplicates(list, doScaling);
}

void TPSElement::CheckDefaultOwner() {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) TDeviceOwnerList::ClassCheckDefaultOwner(list, bus);
}

void TPSElement::RemoveAllOwners() {
  TBus* bus = nullptr;
  TDeviceOwnerList* list = nullptr;
  if (GetDeviceOwnerListAndDefaultBus(bus, list)) SetDeviceOwnerList(nullptr);
}

// ---------------------------------------------------------------------------------------
// Record

void TPSElement::LoadCommon(TKsRecordReader& r) {
  // The Load constructor starts from zero for these three; a case read never derives status.
  ModificationStatus = msNone;
  PROTECTED_DerivedStatus = 0;
  fInOutage = 0;
  initializePVMonitoring();
  const std::int32_t v = r.Version();
  if (v > kOldMemoBlockVersion) readBinaryMemoAndCustomOldFormat(r);
  if (v > kFormatSubscriptionVersion) {
    const std::int32_t count = r.ReadCount32(v >= KsFirstUTF8StringVersion ? 4 : 2);
    for (std::int32_t i = 0; i < count; ++i) r.ReadString();  // names are read, not used
  }
  if (v > kOwnerBlockVersion) {
    const std::int32_t count = r.ReadCount32(kOwnerEntryBytes);
    PRIVATE_LoadedOwners.reset();
    if (count > 0) PRIVATE_LoadedOwners = std::make_unique<TDeviceOwnerList>();
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t number = r.ReadInteger();
      const float percent = r.ReadSingle();
      if (number != 0) PRIVATE_LoadedOwners->Add(std::make_unique<TDeviceOwner>(number, percent));
    }
  }
  if (v > kReservedBlockVersion) r.Skip(r.ReadCount32(1));
  AssocPartPoints.reset();
  History.reset();
}

std::unique_ptr<TDeviceOwnerList> TPSElement::TakeLoadedOwnerList() {
  std::unique_ptr<TDeviceOwnerList> list = std::move(PRIVATE_LoadedOwners);
  const int maxOwners = ElementClass().SupportsMultipleOwners();
  if (!list || maxOwners <= 0) return nullptr;
  while (list->Count() > maxOwners) list->FreeAndDeleteItem(list->Count() - 1);
  return list;
}

void TPSElement::Store(TKsRecordWriter& w) const {
  TKsDataObject::Store(w);
  const std::int32_t v = w.Version();
  if (v > kOldMemoBlockVersion) writeBinaryMemoAndCustomOldFormat(w);
  if (v > kFormatSubscriptionVersion) {
    std::vector<std::string> names;
    if (DynamicFormattingSubscription)
      for (TKsObject* format : *DynamicFormattingSubscription)
        if (IKsConditionalFormat* f = AsConditionalFormat(format)) names.push_back(f->Name());
    w.WriteInteger(static_cast<std::int32_t>(names.size()));
    for (const std::string& name : names) w.WriteString(name);
  }
  if (v > kOwnerBlockVersion) {
    TBus* bus = nullptr;
    TDeviceOwnerList* list = nullptr;
    const std::int32_t count = GetDeviceOwnerListAndDefaultBus(bus, list) && list ? list->Count() : 0;
    w.WriteInteger(count);
    for (std::int32_t pos = 1; pos <= count; ++pos) {
      w.WriteInteger(OwnerNumber(pos));
      w.WriteSingle(OwnerPercent(pos));
    }
  }
  if (v > kReservedBlockVersion) w.WriteInteger(0);
}

