#include "case/base/DeviceOwners.h"

#include "case/base/OwnerObject.h"
#include "case/elements/Bus.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/StrUtils.h"

namespace {
constexpr std::int32_t kMaxOwnerNumber = 65535;

TOwnersList* OwnersOf(TPowerSystem* ps) { return ps ? TOwnersList::OfCase(ps) : nullptr; }

// The entry at a 1-based owner position, or null.
TDeviceOwner* AtPosition(const TDeviceOwnerList* list, int ownerPos) {
  return (list && ownerPos >= 1) ? list->Item(ownerPos - 1) : nullptr;
}
}  // namespace

TDeviceOwner* TDeviceOwnerList::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void TDeviceOwnerList::FreeAndDeleteItem(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
}

bool TDeviceOwnerList::Renumber(TOwnerObject* owner, std::int32_t newNumber) {
  if (!owner || items_.empty()) return false;
  bool changed = false;
  for (auto& e : items_)
    if (e->fOwnNum == owner->fNum) {
      e->fOwnNum = newNumber;
      e->fTheOwner = owner;
      changed = true;
    }
  return changed;
}

void TDeviceOwnerList::CopySelf(const TDeviceOwnerList& other) {
  // Copy first: the other list may be this one.
  std::vector<std::unique_ptr<TDeviceOwner>> copies;
  for (const auto& e : other.items_) copies.push_back(std::make_unique<TDeviceOwner>(e->fOwnNum, e->fPercent));
  for (auto& c : copies) items_.push_back(std::move(c));
}

float TDeviceOwnerList::GetFrac(const TOwnerObject* subsystem) const {
  float frac = 0;
  for (const auto& e : items_)
    if (e->fTheOwner == subsystem) frac = e->Fraction();
  return frac;
}

void TDeviceOwnerList::SetOwnerIndex(TOwnerObject* theOwner, int index, std::int32_t num, float percent,
                                     bool removeDup) {
  if (num >= 0 && num <= kMaxOwnerNumber) {
    TDeviceOwner* e = nullptr;
    if (index > Count() || index < 1) {
      items_.push_back(std::make_unique<TDeviceOwner>());
      e = items_.back().get();
    } else {
      e = Item(index - 1);
    }
    e->fOwnNum = num;
    e->fPercent = percent;
    e->fTheOwner = theOwner;
  }
  if (removeDup) RemoveDuplicates(false);
}

void TDeviceOwnerList::RemoveDuplicates(bool doScaling) {
  const std::size_t n = items_.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      if (items_[i]->fOwnNum != items_[j]->fOwnNum) continue;
      float sum = 0;
      for (const auto& e : items_) sum += e->fPercent;
      if (sum > 100) {
        float others = 0;
        for (std::size_t k = 0; k < n; ++k)
          if (k != i && k != j) others += items_[k]->fPercent;
        items_[i]->fPercent = 100 - others;
      } else {
        items_[i]->fPercent += items_[j]->fPercent;
      }
      items_[j]->fOwnNum = 0;
      items_[j]->fPercent = 0;
    }
  for (std::size_t k = items_.size(); k-- > 0;)
    if (items_[k]->fOwnNum == 0) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(k));
  if (doScaling) ScaleOwnership();
}

void TDeviceOwnerList::ScaleOwnership() {
  if (items_.empty()) return;
  float sum = 0;
  for (auto& e : items_) {
    if (e->fPercent < 0) e->fPercent = 0;
    sum += e->fPercent;
  }
  if (sum == 100.0f) return;
  if (sum != 0) {
    for (auto& e : items_) e->fPercent = e->fPercent * 100.0f / sum;
  } else {
    const float each = 100.0f / static_cast<float>(items_.size());
    for (auto& e : items_) e->fPercent = each;
  }
}

// ---------------------------------------------------------------------------------------
// Class-level operations

bool TDeviceOwnerList::ClassGetDefaultDevOwner(const TDeviceOwnerList* list, const TBus* bus) {
  if (!list || list->Count() == 0) return true;
  return list->Count() == 1 && bus && list->Item(0)->fOwnNum == bus->fDevOwner;
}

void TDeviceOwnerList::ClassSetDefaultDevOwner(TDeviceOwnerList* list) {
  if (list) list->ClearAll();
}

int TDeviceOwnerList::ClassOwnerCount(const TDeviceOwnerList* list, const TBus* bus) {
  return ClassGetDefaultDevOwner(list, bus) ? 1 : list->Count();
}

float TDeviceOwnerList::ClassFractionOwner(const TDeviceOwnerList* list, const TBus* bus, const TOwnerObject* owner) {
  return ClassGetDefaultDevOwner(list, bus) ? 1.0f : list->GetFrac(owner);
}

TDeviceOwner* TDeviceOwnerList::ClassGetOwnerInfo(const TDeviceOwnerList* list, const TBus* bus, TPowerSystem* ps,
                                                  int ownerPos, std::int32_t& ownerNumber, std::string& ownerName,
                                                  float& ownerPercent) {
  ownerNumber = 0;
  ownerName.clear();
  ownerPercent = 100;
  if (ClassGetDefaultDevOwner(list, bus)) {
    if (bus && ownerPos == 1) {
      ownerNumber = bus->fDevOwner;
      if (bus->TheOwner) ownerName = bus->TheOwner->fName;
    }
    return nullptr;
  }
  TDeviceOwner* e = AtPosition(list, ownerPos);
  if (!e) return nullptr;
  ownerNumber = e->fOwnNum;
  if (!e->fTheOwner && ps)
    if (TOwnersList* owners = OwnersOf(ps)) e->fTheOwner = owners->FindOwner(static_cast<std::uint16_t>(e->fOwnNum));
  if (e->fTheOwner) ownerName = e->fTheOwner->fName;
  ownerPercent = e->fPercent;
  return e;
}

TDeviceOwner* TDeviceOwnerList::ClassDeviceOwner(const TDeviceOwnerList* list, const TBus* bus, int ownerPos) {
  if (ClassGetDefaultDevOwner(list, bus)) return nullptr;
  return AtPosition(list, ownerPos);
}

std::int32_t TDeviceOwnerList::ClassOwnerNumber(const TDeviceOwnerList* list, const TBus* bus, int ownerPos) {
  std::int32_t number = 0;
  std::string name;
  float percent = 100;
  ClassGetOwnerInfo(list, bus, nullptr, ownerPos, number, name, percent);
  return number;
}

float TDeviceOwnerList::ClassOwnerPercent(const TDeviceOwnerList* list, const TBus* bus, int ownerPos) {
  std::int32_t number = 0;
  std::string name;
  float percent = 100;
  ClassGetOwnerInfo(list, bus, nullptr, ownerPos, number, name, percent);
  return percent;
}

TOwnerObject* TDeviceOwnerList::ClassTheOwnerByIndex(const TDeviceOwnerList* list, const TBus* bus, int ownerPos,
                                                     TPowerSystem* ps) {
  if (ClassGetDefaultDevOwner(list, bus)) return (bus && ownerPos <= 1) ? bus->TheOwner : nullptr;
  TDeviceOwner* e = AtPosition(list, ownerPos);
  if (!e) return nullptr;
  if (!e->fTheOwner)
    if (TOwnersList* owners = OwnersOf(ps)) e->fTheOwner = owners->FindOwner(static_cast<std::uint16_t>(e->fOwnNum));
  return e->fTheOwner;
}

void TDeviceOwnerList::ClassSetOwnerNumber(std::unique_ptr<TDeviceOwnerList>& list, const TBus* bus,
                                           TPowerSystem* ps, int ownerPos, std::int32_t ownerNumber) {
  if (!list) list = std::make_unique<TDeviceOwnerList>();
  TOwnersList* owners = OwnersOf(ps);
  if (ownerNumber > 0) {
    TOwnerObject* owner = nullptr;
    if (owners && ownerNumber <= kMaxOwnerNumber) owner = owners->CheckAdd(static_cast<std::uint16_t>(ownerNumber), "", false);
    if (ownerPos == 0) ownerPos = list->Count() + 1;
    if (ownerPos > list->Count()) {
      const float percent = ownerPos == 1 ? 100.0f : 0.0f;
      if (ownerPos > 1 && list->Count() == 0 && bus)
        list->SetOwnerIndex(bus->TheOwner, 1, bus->fDevOwner, 100.0f, false);
      list->SetOwnerIndex(owner, list->Count() + 1, ownerNumber, percent, true);
    } else if (TDeviceOwner* e = AtPosition(list.get(), ownerPos); e && e->fOwnNum != ownerNumber) {
      e->fOwnNum = ownerNumber;
      e->fTheOwner = owner;
    }
  } else if (ownerPos >= 1 && list->Count() >= ownerPos) {
    list->FreeAndDeleteItem(ownerPos - 1);
    ClassCheckDefaultOwner(list.get(), bus);
  }
  if (owners) owners->OutOfDate = true;
}

void TDeviceOwnerList::ClassAddOwner(std::unique_ptr<TDeviceOwnerList>& list, const TBus* bus, TPowerSystem* ps,
                                     std::int32_t ownerNumber, float ownerPercent) {
  if (ownerNumber <= 0) return;
  const int before = list ? list->Count() : 0;
  ClassSetOwnerNumber(list, bus, ps, 0, ownerNumber);
  // An owner the list already held merged into its entry; that entry takes the percentage.
  TDeviceOwner* target = nullptr;
  if (list->Count() > before) {
    target = list->Item(list->Count() - 1);
  } else {
    for (int i = 0; i < list->Count(); ++i)
      if (list->Item(i)->fOwnNum == ownerNumber) target = list->Item(i);
  }
  if (target) target->fPercent = ownerPercent;
}

void TDeviceOwnerList::ClassSetOwnerName(const TDeviceOwnerList* list, int ownerPos, const std::string& ownerName) {
  TDeviceOwner* e = AtPosition(list, ownerPos);
  if (e && e->fTheOwner && !Trim(ownerName).empty()) e->fTheOwner->fName = ownerName;
}

void TDeviceOwnerList::ClassSetOwnerPercent(TDeviceOwnerList* list, const TBus* bus, int ownerPos, float ownerPercent,
                                            TPSElement* element) {
  if (TDeviceOwner* e = AtPosition(list, ownerPos)) e->fPercent = ownerPercent;
  ClassUpdateOwnersList(list, bus, false, element);
  ClassUpdateOwnersList(list, bus, true, element);
}

void TDeviceOwnerList::ClassScaleOwnership(TDeviceOwnerList* list, const TBus* bus) {
  if (!ClassGetDefaultDevOwner(list, bus)) list->ScaleOwnership();
}

void TDeviceOwnerList::ClassOwnerRemoveDuplicates(TDeviceOwnerList* list, bool doScaling) {
  if (list) list->RemoveDuplicates(doScaling);
}

void TDeviceOwnerList::ClassCheckDefaultOwner(TDeviceOwnerList* list, const TBus* bus) {
  if (!list || list->Count() != 1 || !bus) return;
  const std::int32_t n = list->Item(0)->fOwnNum;
  if (n == bus->fDevOwner || n == 0) list->ClearAll();
}

void TDeviceOwnerList::ClassRemoveAllOwners(std::unique_ptr<TDeviceOwnerList>& list) { list.reset(); }

void TDeviceOwnerList::ClassRemoveOwner(TDeviceOwnerList* list, const TBus* /*bus*/, const TOwnerObject* ownerToRemove) {
  if (!list) return;
  for (int i = 0; i < list->Count(); ++i)
    if (list->Item(i)->fTheOwner == ownerToRemove) list->Item(i)->fTheOwner = nullptr;
}

void TDeviceOwnerList::ClassUpdateOwnersList(const TDeviceOwnerList* list, const TBus* bus, bool addToOwners,
                                             TPSElement* element) {
  auto apply = [&](TOwnerObject* owner) {
    if (!owner) return;
    if (addToOwners)
      owner->AddPSElementToSubsystem(element);
    else
      owner->RemovePSElementFromSubsystem(element);
  };
  if (ClassGetDefaultDevOwner(list, bus)) {
    if (bus) apply(bus->TheOwner);
    return;
  }
  for (int i = 0; i < list->Count(); ++i) apply(list->Item(i)->fTheOwner);
}

void TDeviceOwnerList::ClassUpdateDeviceOwnerPointers(TDeviceOwnerList* list, const TBus* bus, TPSElement* element) {
  if (list && list->Count() > 0) {
    TOwnersList* owners = bus ? OwnersOf(bus->BusPS) : nullptr;
    for (int i = 0; i < list->Count(); ++i) {
      TDeviceOwner* e = list->Item(i);
      e->fTheOwner = (owners && e->fOwnNum >= 0 && e->fOwnNum <= kMaxOwnerNumber)
                         ? owners->FindOwner(static_cast<std::uint16_t>(e->fOwnNum))
                         : nullptr;
      if (e->fTheOwner) e->fTheOwner->AddPSElementToSubsystem(element);
    }
  } else if (bus && bus->TheOwner) {
    bus->TheOwner->AddPSElementToSubsystem(element);
  }
}

bool TDeviceOwnerList::ClassOwnerDisplayFilter(const TDeviceOwnerList* list, const TBus* bus, TPowerSystem* ps) {
  const int n = ClassOwnerCount(list, bus);
  for (int pos = 1; pos <= n; ++pos) {
    TOwnerObject* owner = ClassTheOwnerByIndex(list, bus, pos, ps);
    if (!owner || owner->SubSysDisplayFilter()) return true;
  }
  return false;
}

void TDeviceOwnerList::ClassOwnerSetDisplayFilter(const TDeviceOwnerList* list, const TBus* bus, TPowerSystem* ps) {
  const int n = ClassOwnerCount(list, bus);
  for (int pos = 1; pos <= n; ++pos)
    if (TOwnerObject* owner = ClassTheOwnerByIndex(list, bus, pos, ps)) owner->SetDisplayFilter(true);
}

std::string TDeviceOwnerList::ClassBusLocToID(const TKsObjectClassInfo* cls, std::int32_t location,
                                              std::int32_t& maxBusLoc) {
  const auto* elementClass = static_cast<const TPSElement::TClass*>(cls);
  maxBusLoc = (elementClass ? elementClass->SupportsMultipleOwners() : -1) - 1;
  if (location < 0 || location > maxBusLoc) return {};
  return IntToStrWidth2(location + 1, 2);
}
