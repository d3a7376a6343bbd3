// The area and zone registries beyond plain lookup: names to numbers, number order, empty
// groups, moving buses with their devices, relinking groups by number, and the groups' bus
// lists.
#include <algorithm>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "platform/StrUtils.h"

namespace {

// Calls f on every load, generator and switched shunt of the bus.
template <class F>
void ForEachDevice(TBus& bus, F&& f) {
  for (TBusLoad* load = bus.BusLoad; load; load = load->next) f(*load);
  if (bus.gens)
    for (TGen* gen : *bus.gens)
      if (gen) f(*gen);
  if (bus.ShuntList)
    for (int i = 0; i < bus.ShuntList->Count(); ++i)
      if (TSwitchedSHunt* shunt = bus.ShuntList->Item(i)) f(*shunt);
}

// Stable sort by number; true when the order changed.
template <class TGroup>
bool SortGroupsByNumber(std::vector<TKsOwned<TGroup>>& groups) {
  const bool sorted = std::is_sorted(groups.begin(), groups.end(),
                                     [](const auto& a, const auto& b) { return a->fnum < b->fnum; });
  if (sorted) return false;
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a->fnum < b->fnum; });
  for (std::size_t i = 0; i < groups.size(); ++i) groups[i]->fPosIn = static_cast<std::int32_t>(i) + 1;
  return true;
}

std::string GroupNameKey(const std::string& name) { return Trim(UpperCase(name)); }

// Bisection over a list sorted by name key; -1 and the insertion index when absent.
template <class TGroup>
int SearchByName(const std::vector<TGroup*>* list, const std::string& name, int& insertAt) {
  insertAt = -1;
  if (!list) return -1;
  const std::string key = GroupNameKey(name);
  const int count = static_cast<int>(list->size());
  auto keyAt = [&](int i) { return GroupNameKey((*list)[static_cast<std::size_t>(i)]->fname); };
  if (count == 0 || key.empty()) {
    insertAt = 0;
    return -1;
  }
  if (key > keyAt(count - 1)) {
    insertAt = count;
    return -1;
  }
  if (key < keyAt(0)) {
    insertAt = 0;
    return -1;
  }
  int lo = 0, hi = count - 1, index = hi / 2;
  while (keyAt(index) != key && lo < hi) {
    if (keyAt(index) > key)
      hi = index;
    else
      lo = index + 1;
    index = (lo + hi) / 2;
  }
  if (keyAt(index) == key) {
    insertAt = index;
    return index;
  }
  insertAt = keyAt(index) < key ? index + 1 : index;
  return -1;
}

template <class TGroup>
std::unique_ptr<std::vector<TGroup*>> SortedByName(const std::vector<TKsOwned<TGroup>>& groups) {
  auto list = std::make_unique<std::vector<TGroup*>>();
  for (const auto& g : groups) list->push_back(g.get());
  std::stable_sort(list->begin(), list->end(),
                   [](const TGroup* a, const TGroup* b) { return GroupNameKey(a->fname) < GroupNameKey(b->fname); });
  return list;
}

template <class TGroup>
void ForgetInIndex(std::vector<TGroup*>* list, const TGroup* group) {
  if (list) std::erase(*list, group);
}

}  // namespace

void TPowerSystem::SetupTemporaryAreaListSortedByName() { PRIVATE_AreaListSortedByName = SortedByName(areas_); }
void TPowerSystem::SetupTemporaryZoneListSortedByName() { PRIVATE_ZoneListSortedByName = SortedByName(zones_); }

int TPowerSystem::SearchAreaListSortedByName(const std::string& name, int& insertAt) const {
  return SearchByName(PRIVATE_AreaListSortedByName.get(), name, insertAt);
}
int TPowerSystem::SearchZoneListSortedByName(const std::string& name, int& insertAt) const {
  return SearchByName(PRIVATE_ZoneListSortedByName.get(), name, insertAt);
}

TZone* TPowerSystem::Addzone(std::int32_t number, const std::string& name, bool allowModifyExisting) {
  if (TZone* zone = FindZone(number)) {
    if (allowModifyExisting) {
      zone->fname = name;
      if (PRIVATE_ZoneListSortedByName) SetupTemporaryZoneListSortedByName();
    }
    return zone;
  }
  return Addzone(number, name);
}

std::int32_t TPowerSystem::FindAreaNumByName(const std::string& name) const {
  const TArea* area = FindAreaByName(name);
  return area ? area->fnum : -1;
}

std::int32_t TPowerSystem::FindZoneNumByName(const std::string& name) const {
  const TZone* zone = FindZoneByName(name);
  return zone ? zone->fnum : 0;
}

bool TPowerSystem::SortAreasByNumber() { return SortGroupsByNumber(areas_); }
bool TPowerSystem::SortZonesByNumber() { return SortGroupsByNumber(zones_); }

void TPowerSystem::SetPosInArea() {
  for (std::size_t i = 0; i < areas_.size(); ++i) areas_[i]->fPosIn = static_cast<std::int32_t>(i) + 1;
}

void TPowerSystem::SetPosInZone() {
  for (std::size_t i = 0; i < zones_.size(); ++i) zones_[i]->fPosIn = static_cast<std::int32_t>(i) + 1;
}

bool TPowerSystem::DeleteArea(TArea* area) {
  const std::int32_t pos = area ? FindAreaPos(area->fnum) : 0;
  if (pos < 1 || Area(pos) != area || area->GroupNotEmpty()) return false;
  if (area->SuperArea) area->SuperArea->RemoveArea(area);
  area->ClearAllStudyTrans(true);
  area->fUnSpecifiedStudyMW = 0;
  ForgetInIndex(PRIVATE_AreaListSortedByName.get(), area);
  areas_.erase(areas_.begin() + (pos - 1));
  SetPosInArea();
  return true;
}

bool TPowerSystem::DeleteZone(TZone* zone) {
  const std::int32_t pos = zone ? FindZonePos(zone->fnum) : 0;
  if (pos < 1 || Zone(pos) != zone || zone->GroupNotEmpty()) return false;
  ForgetInIndex(PRIVATE_ZoneListSortedByName.get(), zone);
  zones_.erase(zones_.begin() + (pos - 1));
  SetPosInZone();
  return true;
}

bool TPowerSystem::DeleteOrphanAreas() {
  for (const auto& superArea : SuperAreas)
    for (const auto& area : areas_)
      if (!area->GroupNotEmpty() && area->SuperArea == superArea.get()) superArea->RemoveArea(area.get());
  const std::size_t before = areas_.size();
  std::erase_if(areas_, [&](const TKsOwned<TArea>& area) {
    if (area->GroupNotEmpty()) return false;
    area->ClearAllStudyTrans(true);
    ForgetInIndex(PRIVATE_AreaListSortedByName.get(), area.get());
    return true;
  });
  for (std::int32_t i = 1; i <= lvbus(); ++i) Bus(i)->BusArea = FindArea(Bus(i)->fareanum);
  SetPosInArea();
  return areas_.size() != before;
}

bool TPowerSystem::DeleteOrphanZones() {
  const std::size_t before = zones_.size();
  std::erase_if(zones_, [&](const TKsOwned<TZone>& zone) {
    if (zone->GroupNotEmpty()) return false;
    ForgetInIndex(PRIVATE_ZoneListSortedByName.get(), zone.get());
    return true;
  });
  for (std::int32_t i = 1; i <= lvbus(); ++i) Bus(i)->BusZone = FindZone(Bus(i)->fzonenum);
  SetPosInZone();
  return zones_.size() != before;
}

// Devices assigned to the bus's old area follow the bus; those of a third area stay. When the
// old area loses its last bus, its transactions move with it.
void TPowerSystem::AddBusToAreaByPointer(TBus* bus, TArea* area, bool mergeTransactions,
                                         bool changeShuntObjects) {
  if (!bus || !area || bus->BusArea == area) return;
  TArea* old = bus->BusArea;
  if (old) {
    if (changeShuntObjects)
      ForEachDevice(*bus, [&](TPSShuntObject& device) {
        if (device.GetShuntObjectArea() == old) {
          device.PRIVATE_ShuntObjectArea = area;
          device.PRIVATE_ShuntObjectAreanum = area->fnum;
        }
      });
    old->RemoveBus(bus);
    if (mergeTransactions && !old->GroupNotEmpty()) {
      for (TStudyTrans* t = old->HdStudyTrans; t; t = t->next)
        if (t->OtherArea && t->OtherArea != area) area->AddStudyTrans(t->OtherArea, t->fMW, t->fID, true, nullptr);
      area->fUnSpecifiedStudyMW += old->fUnSpecifiedStudyMW;
      old->ClearAllStudyTrans(true);
      old->fUnSpecifiedStudyMW = 0;
    }
  }
  bus->BusArea = area;
  bus->fareanum = area->fnum;
  area->AddBus(bus);
  InvalidateAreaZoneTieLinesAreUpToDate();
}

void TPowerSystem::AddBusToZoneByPointer(TBus* bus, TZone* zone, bool changeShuntObjects) {
  if (!bus || !zone || bus->BusZone == zone) return;
  if (TZone* old = bus->BusZone) {
    if (changeShuntObjects)
      ForEachDevice(*bus, [&](TPSShuntObject& device) {
        if (device.GetShuntObjectZone() == old) {
          device.PRIVATE_ShuntObjectZone = zone;
          device.PRIVATE_ShuntObjectZonenum = zone->fnum;
        }
      });
    old->RemoveBus(bus);
  }
  bus->BusZone = zone;
  bus->fzonenum = zone->fnum;
  zone->AddBus(bus);
  InvalidateAreaZoneTieLinesAreUpToDate();
}

// A missing bus area is made without control; a missing device area on economic dispatch.
void TPowerSystem::SetShuntObjectAreaPointers(bool addNonexistentAreas) {
  auto areaOf = [&](std::int32_t number, TAreaControl control) -> TArea* {
    if (TArea* area = FindArea(number)) return area;
    if (!addNonexistentAreas || number < 1) return nullptr;
    return AddArea(number, std::string(), control, nullptr, 0, 0.01f);
  };
  for (std::int32_t i = 1; i <= lvbus(); ++i) {
    TBus* bus = Bus(i);
    bus->BusArea = areaOf(bus->fareanum, acNoControl);
    ForEachDevice(*bus, [&](TPSShuntObject& device) {
      // A device without an area of its own answers its bus's.
      if (device.PRIVATE_ShuntObjectAreanum == 0) return;
      if (device.PRIVATE_ShuntObjectAreanum == bus->fareanum)
        device.PRIVATE_ShuntObjectArea = bus->BusArea;
      else
        device.PRIVATE_ShuntObjectArea = areaOf(device.PRIVATE_ShuntObjectAreanum, acED);
    });
  }
}

void TPowerSystem::SetShuntObjectZonePointers(bool addNonexistentZones) {
  auto zoneOf = [&](std::int32_t number) -> TZone* {
    if (TZone* zone = FindZone(number)) return zone;
    if (!addNonexistentZones || number < 1) return nullptr;
    return Addzone(number, std::string());
  };
  for (std::int32_t i = 1; i <= lvbus(); ++i) {
    TBus* bus = Bus(i);
    bus->BusZone = zoneOf(bus->fzonenum);
    ForEachDevice(*bus, [&](TPSShuntObject& device) {
      if (device.PRIVATE_ShuntObjectZonenum == 0) return;
      if (device.PRIVATE_ShuntObjectZonenum == bus->fzonenum)
        device.PRIVATE_ShuntObjectZone = bus->BusZone;
      else
        device.PRIVATE_ShuntObjectZone = zoneOf(device.PRIVATE_ShuntObjectZonenum);
    });
  }
}

// Walking the buses from the last puts each group's list in bus order, since a group adds a
// bus at the head of its list.
void TPowerSystem::AreaZoneSetBuses() {
  for (const auto& area : areas_) area->DestroyBusesLinkedList();
  for (const auto& zone : zones_) zone->DestroyBusesLinkedList();
  if (BalancingAuthorityList)
    for (int i = 0; i < BalancingAuthorityList->Count(); ++i)
      BalancingAuthorityList->Item(i)->DestroyBusesLinkedList();
  for (std::int32_t i = lvbus(); i >= 1; --i) {
    TBus* bus = Bus(i);
    if (bus->BusArea) bus->BusArea->AddBus(bus);
    if (bus->BusBalancingAuthority) bus->BusBalancingAuthority->AddBus(bus);
    if (bus->BusZone) bus->BusZone->AddBus(bus);
  }
}
