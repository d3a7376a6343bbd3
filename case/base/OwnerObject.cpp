#include "case/base/OwnerObject.h"

#include <algorithm>
#include <unordered_map>

#include "case/base/DeviceOwners.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

namespace {
constexpr std::int32_t kCommonPartVersion = 92;     // from: the common element part
constexpr std::int32_t kLongNameVersion = 58;       // from: the name as a case-file string
constexpr std::int32_t kShortNameBytes = 8;         // before: a length byte and 8 characters
constexpr std::int32_t kFlagsVersion = 98;          // from: the flags byte
constexpr std::int32_t kForeignRecordVersion = 123;  // from: flag bit 2 announces a foreign record
constexpr std::int32_t kFeederBlockVersion = 479;   // from: the feeder block

// The case's owners list, found from the case (the container owns the list).
std::unordered_map<const TPowerSystem*, TOwnersList*>& OwnersRegistry() {
  static std::unordered_map<const TPowerSystem*, TOwnersList*> registry;
  return registry;
}

void NoElements(TPowerSystem*, std::vector<TBus*>&, std::vector<TPSElement*>&, std::vector<TPSElement*>&) {}
TCaseElementLister gLister = &NoElements;

std::unique_ptr<std::vector<TKsObjectClass>> gClassesThatSupportOwners;

using TItem = TOwnerObject;

std::string FeederTypeName(const TItem& o) {
  return o.PRIVATE_TSFeederType ? o.PRIVATE_TSFeederType->whoAmI(idName, false) : std::string();
}
// Feeder types are looked up in the case's feeder-type list, which arrives with the dynamic
// models; until then no name is found, an empty text clears the feeder type.
bool SetFeederTypeName(TItem& o, const std::string& text) {
  if (Trim(text).empty()) o.SetTSFeederType(nullptr);
  return true;
}
std::int32_t OwnerNumberOf(const TItem& o) { return o.fNum; }
bool SetOwnerNumberOf(TItem& o, std::int32_t number) {
  if (number < 1 || number > 65535) return false;
  o.fNum = number;
  return true;
}
const std::string& OwnerNameOf(const TItem& o) { return o.fName; }
void SetOwnerNameOf(TItem& o, const std::string& name) { o.fName = name; }

constexpr TKsFieldRow kOwnerRows[] = {
    KsProperty<&OwnerNumberOf, &SetOwnerNumberOf>(ksfield::OwnerNum, "Number").Auth(10),
    KsProperty<&OwnerNameOf, &SetOwnerNameOf>(ksfield::OwnerName, "Name").Auth(10),
    KsField<&TItem::fDisplayFilter>(ksfield::BGDisplayFilter, "Filter").Auth(1000),
    KsField<&TPSSubsystem::fTimeDomainSelected>(ksfield::TimeDomainSelected, "TimeStepSelected").Auth(1000),
    KsField<&TPSSubsystem::fScaleMe>(ksfield::BGScale, "Scale").Auth(1000),
    KsField<&TItem::TSFeederMVABase>(ksfield::MVABase, "TSDistEquivMVABase").Auth(1000).PresentOnBadText(),
    KsProperty<&FeederTypeName, &SetFeederTypeName>(ksfield::DistributionEquivalentType, "TSDistEquiv")
        .Auth(1000)
        .Blanks(),
};
}  // namespace

KS_CLASS_IMPL(TOwnerObject, .Name = "Owner", .PrettyName = "Owner", .Path = "Aggregations", .Fields = kOwnerRows,
              .Keys = KsKeys({ksfield::OwnerNum, 0}), .SecondaryKeys = KsKeys({ksfield::OwnerName, 0}))

// ---------------------------------------------------------------------------------------
// Class-level answers

void TOwnerObject::TClass::SGRegisterVariableNames() const { TPSSubsystem::TClass::SGRegisterVariableNames(); }

bool TOwnerObject::TClass::PutDataAllowBlanksClass(TSGFieldType field) const {
  return field == ksfield::DistributionEquivalentType || TPSSubsystem::TClass::PutDataAllowBlanksClass(field);
}

void TOwnerObject::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  fieldList.addfield(ksfield::OwnerNum, 0);
  fieldList.addfield(ksfield::OwnerName, 0);
}

void TOwnerObject::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TPSSubsystem::TClass::SecondaryFilterClasses(list);
  list.push_back(&TBus::ClassObject);
  list.push_back(&TBusLoad::ClassObject);
  for (TKsObjectClass cls : ClassesThatSupportOwners()) list.push_back(cls);
}

// ---------------------------------------------------------------------------------------
// Owner object

TOwnerObject::TOwnerObject() { CreateModelLists(); }

TOwnerObject::TOwnerObject(TPowerSystem* ps, std::uint16_t number, const std::string& name)
    : TPSSubsystem(ps, number, Trim(name).empty() ? std::to_string(number) : name) {
  CreateModelLists();
}

void TOwnerObject::CreateModelLists() {
  TSLoadCharacteristicModelList = std::make_unique<TTSLoadCharacteristicModelList>();
  TSLoadRelayModelList = std::make_unique<TTSLoadRelayModelList>();
  TSLoadDistGenModelList = std::make_unique<TTSLoadDistGenModelList>();
}

TOwnerObject::TOwnerObject(TKsRecordReader& r, TPowerSystem* ps)
    : TPSSubsystem(r, ps, r.Version() >= kCommonPartVersion) {
  CreateModelLists();
  const std::int32_t v = r.Version();
  fNum = r.ReadWord();
  if (v < kLongNameVersion) {
    const std::uint8_t len = r.ReadByte();
    std::string name;
    for (int i = 0; i < kShortNameBytes; ++i) {
      const char c = static_cast<char>(r.ReadByte());
      if (i < len) name.push_back(c);
    }
    fName = name;
  } else {
    fName = r.ReadString();
  }
  if (Trim(fName).empty()) fName = DefaultName();
  if (v >= kFeederBlockVersion) {
    const std::int32_t size = r.ReadInteger();
    if (size > 0) {
      r.Require(size);
      const std::int64_t before = r.Remaining();
      TSFeederMVABase = r.ReadSingle();
      const std::string feederName = r.ReadUTF8String();
      SetFeederTypeName(*this, feederName);
      const std::int64_t used = before - r.Remaining();
      // A block shorter than its own two fields cannot be right.
      if (used > size) throw EReadError("File Format is Incorrect");
      r.Skip(size - used);
    }
  }
  fDisplayFilter = true;
  if (v >= kFlagsVersion) {
    const std::uint8_t flags = r.ReadByte();
    fDisplayFilter = (flags & 1u) != 0;
    // The foreign owner record carries no length of its own and is not read here.
    if (v >= kForeignRecordVersion && (flags & 2u) != 0) throw EReadError("File Format is Incorrect");
  }
}

TOwnerObject::~TOwnerObject() {
  // No element may keep a reference to a freed owner.
  const TKsObjectClass order[] = {&TBus::ClassObject, &TBusLoad::ClassObject};
  for (TKsObjectClass cls : order)
    if (const std::vector<TPSElement*>* list = GetKsVector(cls))
      for (TPSElement* e : std::vector<TPSElement*>(*list)) e->RemoveOwner(this);
  for (TKsObjectClass cls : ClassesThatSupportOwners())
    if (const std::vector<TPSElement*>* list = GetKsVector(cls))
      for (TPSElement* e : std::vector<TPSElement*>(*list)) e->RemoveOwner(this);
  theGEOwnerData.reset();
  SetTSFeederType(nullptr);
}

void TOwnerObject::SetTSFeederType(TKsObject* feederType) {
  ManageReferences(PRIVATE_TSFeederType, feederType);
  PRIVATE_TSFeederType = feederType;
}

void TOwnerObject::ObjectNotify(TKsObject* sender, TNotificationType notification) {
  TPSSubsystem::ObjectNotify(sender, notification);
  if (notification == ntFree && sender == PRIVATE_TSFeederType) PRIVATE_TSFeederType = nullptr;
}

void TOwnerObject::AddBus(TBus* bus) {
  if (!bus) return;
  TOwnersList* owners = TOwnersList::OfCase(ThePS);
  const std::uint16_t old = bus->fDevOwner;
  TOwnerObject* oldOwner = (owners && old != 0) ? owners->FindOwner(old) : nullptr;
  if (oldOwner) oldOwner->RemoveBusFromSubsystem(bus);
  for (TBusLoad* load = bus->BusLoad; load; load = load->next) {
    if (load->GetDevOwner() != old) continue;
    if (oldOwner) oldOwner->RemovePSElementFromSubsystem(load);
    AddPSElementToSubsystem(load);
    load->fDevOwner = static_cast<std::uint16_t>(fNum);
    load->fTheOwner = this;
  }
  AddBusToSubsystem(bus, false);
  bus->fDevOwner = static_cast<std::uint16_t>(fNum);
  bus->TheOwner = this;
}

void TOwnerObject::AddLoad(TBusLoad* load) {
  if (!load) return;
  TOwnersList* owners = TOwnersList::OfCase(ThePS);
  const std::uint16_t old = load->GetDevOwner();
  if (old != 0 && owners)
    if (TOwnerObject* oldOwner = owners->FindOwner(old)) oldOwner->RemovePSElementFromSubsystem(load);
  AddPSElementToSubsystem(load);
  load->fDevOwner = static_cast<std::uint16_t>(fNum);
  load->fTheOwner = this;
}

void TOwnerObject::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kCommonPartVersion) TPSSubsystem::Store(w);
  w.WriteWord(static_cast<std::uint16_t>(fNum));
  if (v < kLongNameVersion) {
    const std::string name = fName.substr(0, kShortNameBytes);
    w.WriteByte(static_cast<std::uint8_t>(name.size()));
    for (int i = 0; i < kShortNameBytes; ++i)
      w.WriteByte(i < static_cast<int>(name.size()) ? static_cast<std::uint8_t>(name[static_cast<std::size_t>(i)]) : 0);
  } else {
    w.WriteString(fName);
  }
  if (v >= kFeederBlockVersion) {
    const std::string feederName = FeederTypeName(*this);
    w.WriteInteger(static_cast<std::int32_t>(8 + feederName.size()));
    w.WriteSingle(TSFeederMVABase);
    w.WriteUTF8String(feederName);
  }
  if (v >= kFlagsVersion) w.WriteByte(fDisplayFilter ? 1 : 0);
}


// ---------------------------------------------------------------------------------------
// Owners list

TOwnersList::TOwnersList(TPowerSystem* ps) : ThePS(ps) {
  if (ps) OwnersRegistry()[ps] = this;
}

TOwnersList::~TOwnersList() {
  while (!items_.empty()) items_.pop_back();
  if (ThePS) {
    auto it = OwnersRegistry().find(ThePS);
    if (it != OwnersRegistry().end() && it->second == this) OwnersRegistry().erase(it);
  }
}

TOwnersList* TOwnersList::OfCase(const TPowerSystem* ps) {
  if (!ps) return nullptr;
  auto it = OwnersRegistry().find(ps);
  return it == OwnersRegistry().end() ? nullptr : it->second;
}

TOwnerObject* TOwnersList::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

TOwnerObject* TOwnersList::AddSorted(TKsOwned<TOwnerObject> owner) {
  if (!owner) return nullptr;
  const auto number = static_cast<std::uint16_t>(owner->fNum);
  auto it = std::find_if(items_.begin(), items_.end(), [number](const TKsOwned<TOwnerObject>& o) {
    return static_cast<std::uint16_t>(o->fNum) >= number;
  });
  return items_.insert(it, std::move(owner))->get();
}

TOwnerObject* TOwnersList::CheckAdd(std::uint16_t number, const std::string& name, bool alwaysReplaceName) {
  if (TOwnerObject* owner = FindOwner(number)) {
    if (alwaysReplaceName || Trim(owner->fName).empty()) owner->fName = name;
    return owner;
  }
  return AddSorted(TKsOwned<TOwnerObject>(new TOwnerObject(ThePS, number, name)));
}

TOwnerObject* TOwnersList::FindOwner(std::uint16_t number) const { return Item(FindOwnerIndex(number)); }

TOwnerObject* TOwnersList::FindOwnerByName(const std::string& name) const { return Item(FindOwnerIndexByName(name)); }

std::string TOwnersList::FindOwnerName(std::uint16_t number) const {
  const TOwnerObject* owner = FindOwner(number);
  return owner ? owner->fName : std::string();
}

int TOwnersList::FindOwnerIndex(std::uint16_t number) const {
  if (number == 0) return -1;
  auto numberAt = [this](int i) { return static_cast<std::uint16_t>(items_[static_cast<std::size_t>(i)]->fNum); };
  if (!Sorted) {
    for (int i = 0; i < Count(); ++i)
      if (numberAt(i) == number) return i;
    return -1;
  }
  if (items_.empty()) return -1;
  int low = 0, high = Count() - 1, mid = (low + high) / 2;
  while (numberAt(mid) != number && high - low > 1) {
    if (numberAt(mid) > number)
      high = mid;
    else
      low = mid;
    mid = (low + high) / 2;
  }
  for (int i : {mid, high, low})
    if (numberAt(i) == number) return i;
  return -1;
}

int TOwnersList::FindOwnerIndexByName(const std::string& name) const {
  const std::string wanted = UpperCase(Trim(name));
  for (int i = 0; i < Count(); ++i)
    if (UpperCase(Trim(items_[static_cast<std::size_t>(i)]->fName)) == wanted) return i;
  return -1;
}

std::uint16_t TOwnersList::FirstUnusedNumber() const {
  if (items_.empty()) return 1;
  std::int32_t next = 1;
  if (Sorted) {
    next = static_cast<std::uint16_t>(items_.back()->fNum) + 1;
  } else {
    for (const auto& o : items_) next = std::max<std::int32_t>(next, static_cast<std::uint16_t>(o->fNum) + 1);
  }
  // Owner numbers are 16 bits and 0 means no owner: past 65535 there is no number left.
  return next > 65535 ? 0 : static_cast<std::uint16_t>(next);
}

void TOwnersList::RemoveAllElements() {
  for (auto& o : items_) o->RemoveAllElements();
}

void SetCaseElementLister(TCaseElementLister lister) { gLister = lister ? lister : &NoElements; }

void TOwnersList::Rebuild(bool removeEmptyOwners) {
  std::vector<TBus*> buses;
  std::vector<TPSElement*> gens, branches;
  gLister(ThePS, buses, gens, branches);
  RebuildFrom(removeEmptyOwners, buses, gens, branches);
}

void TOwnersList::RebuildFrom(bool removeEmptyOwners, const std::vector<TBus*>& buses,
                              const std::vector<TPSElement*>& gens, const std::vector<TPSElement*>& branches) {
  OutOfDate = false;
  RemoveAllElements();
  for (TBus* bus : buses) {
    TOwnerObject* owner = bus->fDevOwner != 0 ? CheckAdd(bus->fDevOwner, "", false) : nullptr;
    bus->TheOwner = owner;
    if (owner) owner->AddBusToSubsystem(bus, false);
    for (TBusLoad* load = bus->BusLoad; load; load = load->next) {
      if (load->GetDevOwner() == bus->fDevOwner) {
        load->SetDefaultOwner(true);
      } else {
        TOwnerObject* loadOwner = CheckAdd(load->GetDevOwner(), "", false);
        load->SetTheOwner(loadOwner);
        loadOwner->AddPSElementToSubsystem(load);
      }
    }
  }
  auto fileDevices = [this](const std::vector<TPSElement*>& devices, bool checkDefault) {
    for (TPSElement* e : devices) {
      TBus* bus = nullptr;
      TDeviceOwnerList* list = nullptr;
      e->GetDeviceOwnerListAndDefaultBus(bus, list);
      if (e->GetDefaultOwner()) {
        if (bus && bus->TheOwner) bus->TheOwner->AddPSElementToSubsystem(e);
        continue;
      }
      e->OwnerRemoveDuplicates(true);
      e->GetDeviceOwnerListAndDefaultBus(bus, list);
      const int n = TDeviceOwnerList::ClassOwnerCount(list, bus);
      for (int pos = 1; pos <= n; ++pos) {
        const std::int32_t number = TDeviceOwnerList::ClassOwnerNumber(list, bus, pos);
        if (number < 1 || number > 65535) continue;
        TOwnerObject* owner = CheckAdd(static_cast<std::uint16_t>(number), "", false);
        if (TDeviceOwner* entry = TDeviceOwnerList::ClassDeviceOwner(list, bus, pos)) entry->fTheOwner = owner;
        owner->AddPSElementToSubsystem(e);
        if (checkDefault) {
          e->CheckDefaultOwner();
          e->GetDeviceOwnerListAndDefaultBus(bus, list);
        }
      }
    }
  };
  fileDevices(gens, true);
  fileDevices(branches, false);
  if (removeEmptyOwners) RemoveEmptyOwners(nullptr);
}

void TOwnersList::RemoveEmptyOwners(TOwnerObject* owner) {
  for (std::size_t i = items_.size(); i-- > 0;) {
    TOwnerObject* o = items_[i].get();
    if ((owner == nullptr || o == owner) && o->TotalCount() == 0) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool TOwnersList::RemoveOwnerFromList(TOwnerObject* owner) {
  RemoveEmptyOwners(owner);
  return true;
}

bool TOwnersList::ChangeOwnerNumber(TOwnerObject* oldOwner, std::int32_t newNumber) {
  if (!oldOwner || newNumber == oldOwner->fNum) return false;
  if (newNumber >= 0 && newNumber <= 65535 && FindOwner(static_cast<std::uint16_t>(newNumber))) return false;
  const std::int32_t oldNumber = oldOwner->fNum;
  std::vector<TBus*> buses;
  std::vector<TPSElement*> gens, branches;
  gLister(ThePS, buses, gens, branches);
  for (TBus* bus : buses) {
    if (bus->fDevOwner == oldNumber) {
      bus->fDevOwner = static_cast<std::uint16_t>(newNumber);
      bus->TheOwner = oldOwner;
    }
    for (TBusLoad* load = bus->BusLoad; load; load = load->next)
      if (load->GetDevOwner() == oldNumber) {
        load->fDevOwner = static_cast<std::uint16_t>(newNumber);
        load->fTheOwner = oldOwner;
      }
  }
  for (const auto* devices : {&gens, &branches})
    for (TPSElement* e : *devices) {
      TBus* bus = nullptr;
      TDeviceOwnerList* list = nullptr;
      if (!e->GetDeviceOwnerListAndDefaultBus(bus, list) || !list) continue;
      for (int i = 0; i < list->Count(); ++i)
        if (list->Item(i)->fOwnNum == oldNumber) list->Item(i)->fOwnNum = newNumber;
    }
  oldOwner->fNum = newNumber;
  SortByNumber();
  return true;
}

void TOwnersList::SortByNumber() {
  Sorted = true;
  std::stable_sort(items_.begin(), items_.end(), [](const TKsOwned<TOwnerObject>& a, const TKsOwned<TOwnerObject>& b) {
    return static_cast<std::uint16_t>(a->fNum) < static_cast<std::uint16_t>(b->fNum);
  });
}

void TOwnersList::LoadSection(TKsRecordReader& r) {
  // Each record holds at least its number and a name length.
  const std::int32_t count = r.ReadCount32(3);
  for (std::int32_t i = 0; i < count; ++i) {
    TKsOwned<TOwnerObject> loaded(new TOwnerObject(r, ThePS));
    TOwnerObject* kept = FindOwner(static_cast<std::uint16_t>(loaded->fNum));
    if (kept) {
      kept->fName = loaded->fName;
    } else {
      kept = AddSorted(std::move(loaded));
    }
    kept->finishStreamLoad(r, kept->getDataModel());
  }
  Rebuild(false);
}

void TOwnersList::StoreSection(TKsRecordWriter& w) const {
  w.WriteInteger(Count());
  for (const auto& o : items_) {
    o->Store(w);
    o->finishStreamStore(w);
  }
}

const std::vector<TKsObjectClass>& ClassesThatSupportOwners() {
  static const std::vector<TKsObjectClass> kNone;
  return gClassesThatSupportOwners ? *gClassesThatSupportOwners : kNone;
}

void BuildClassesThatSupportOwners(std::span<const TKsObjectClassInfo* const> caseClasses) {
  CleanupClassesThatSupportOwners();
  gClassesThatSupportOwners = std::make_unique<std::vector<TKsObjectClass>>();
  for (const TKsObjectClassInfo* cls : caseClasses)
    if (cls->InheritsFrom(&TPSElement::ClassObject) &&
        static_cast<const TPSElement::TClass*>(cls)->SupportsMultipleOwners() > 0)
      gClassesThatSupportOwners->push_back(cls);
}

void CleanupClassesThatSupportOwners() {
  gClassesThatSupportOwners.reset();
}
