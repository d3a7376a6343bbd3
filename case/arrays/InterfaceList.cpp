// The case's interface list: interfaces sorted by trimmed name with letter case ignored,
// lookups, insertion that merges a same-named interface, deletion and the case-wide passes
// (contingent flows, circular references).
#include <algorithm>

#include "case/container/PowerSystem.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "foundation/captions/CaptionLookup.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
std::string InterfaceKey(const std::string& name) { return UpperCase(Trim(name)); }

using TEntries = std::vector<TInterfaceListEntry>;

bool KeyLess(const TInterfaceListEntry& e, const std::string& key) {
  return InterfaceKey(e.Name) < key;
}

// The first entry of that name (letter case ignored), or end.
TEntries::const_iterator FirstOfName(const TEntries& list, const std::string& name) {
  const std::string key = InterfaceKey(name);
  const auto it = std::lower_bound(list.begin(), list.end(), key, KeyLess);
  return (it != list.end() && InterfaceKey(it->Name) == key) ? it : list.end();
}

void SortEntries(TEntries& list) {
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return InterfaceKey(a.Name) < InterfaceKey(b.Name);
  });
}
}  // namespace

void TPowerSystem::DestroyInterfaces() {
  AllowCleanUpInterfaces = false;
  // Each interface leaves the list before it is freed, so no clean-up pass meets a freed one.
  while (!InterfacesSortedList.empty()) {
    TKsOwned<TInterface> last = std::move(InterfacesSortedList.back().Object);
    InterfacesSortedList.pop_back();
    last.reset();
  }
  AllowCleanUpInterfaces = true;
}

TInterface* TPowerSystem::FindInterface(const std::string& name) const {
  const auto it = FirstOfName(InterfacesSortedList, name);
  return it == InterfacesSortedList.end() ? nullptr : it->get();
}

TInterface* TPowerSystem::FindInterface(const std::string& nomogramName,
                                        std::int16_t segment) const {
  const std::string key = InterfaceKey(nomogramName);
  for (const auto& entry : InterfacesSortedList) {
    const auto* ni = dynamic_cast<const TNomogramInterface*>(entry.get());
    if (ni && ni->Nomogram() && ni->NomogramSegment() == segment &&
        InterfaceKey(ni->Nomogram()->GetName()) == key)
      return entry.get();
  }
  return nullptr;
}

TInterface* TPowerSystem::FindInterfaceByNum(std::int32_t number) const {
  for (const auto& entry : InterfacesSortedList)
    if (entry->Num == number) return entry.get();
  return nullptr;
}

std::int32_t TPowerSystem::FindInterfacePos(const std::string& name) const {
  const auto it = FirstOfName(InterfacesSortedList, name);
  return it == InterfacesSortedList.end()
             ? -1
             : static_cast<std::int32_t>(it - InterfacesSortedList.begin());
}

TInterface* TPowerSystem::FindInterfaceWithPos(std::int32_t pos) const {
  if (pos < 0 || pos >= InterfaceCount()) return nullptr;
  return InterfacesSortedList[static_cast<std::size_t>(pos)].get();
}

TInterface* TPowerSystem::FindInterfaceWithBusGroups(const TKsObject* group1,
                                                     const TKsObject* group2) const {
  for (const auto& entry : InterfacesSortedList)
    if (entry->FindWithObjects(group1, group2)) return entry.get();
  return nullptr;
}

// Searched among the entries of the interface's name first; an interface renamed without
// its entry being told is still found by a scan, so that it is never freed while listed.
std::int32_t TPowerSystem::FindInterfaceIndexInSortedListByNameAndPointer(
    const TInterface* iface) const {
  if (!iface) return -1;
  const auto first = FirstOfName(InterfacesSortedList, iface->name);
  const std::string key = InterfaceKey(iface->name);
  for (auto it = first; it != InterfacesSortedList.end() && InterfaceKey(it->Name) == key; ++it)
    if (it->get() == iface) return static_cast<std::int32_t>(it - InterfacesSortedList.begin());
  for (std::size_t i = 0; i < InterfacesSortedList.size(); ++i)
    if (InterfacesSortedList[i].get() == iface) return static_cast<std::int32_t>(i);
  return -1;
}

void TPowerSystem::ReplaceInterfaceSortedListString(const TInterface* iface,
                                                    const std::string& newName) {
  const std::int32_t p = FindInterfaceIndexInSortedListByNameAndPointer(iface);
  if (p < 0) return;
  InterfacesSortedList[static_cast<std::size_t>(p)].Name = Trim(newName);
  SortEntries(InterfacesSortedList);
  InterfacesSetPosIn();
}

TInterface* TPowerSystem::DeleteInterface(TInterface*& iface, bool addToLog) {
  // The entry of this very interface: with duplicate names the first entry of the name may
  // hold another one, which must neither lose its entry nor be freed.
  const std::int32_t p = FindInterfaceIndexInSortedListByNameAndPointer(iface);
  if (p < 0) return nullptr;
  const auto at = static_cast<std::size_t>(p);
  TInterface* next = nullptr;
  if (p > 0)
    next = InterfacesSortedList[at - 1].get();
  else if (InterfacesSortedList.size() > 1)
    next = InterfacesSortedList[1].get();
  TKsOwned<TInterface> gone = std::move(InterfacesSortedList[at].Object);
  InterfacesSortedList.erase(InterfacesSortedList.begin() + p);
  if (addToLog)
    AddToMessageLogWithColors(GetLOGCaption("PwrSys", "KsT_Log_DeletingInterface") + gone->name,
                              clBlack, clWhite, true);
  ForgetObjectBeforeFree(*gone);
  gone.reset();
  iface = nullptr;
  if (AllowInterfacesSetPosIn) InterfacesSetPosIn();
  return next;
}

void TPowerSystem::DeleteInterfacesWithNoElements(bool addToLog) {
  int count = 0;
  for (std::int32_t i = InterfaceCount() - 1; i >= 0; --i) {
    if (i >= InterfaceCount()) continue;  // a clean-up pass may have taken more than one
    TInterface* iface = InterfacesSortedList[static_cast<std::size_t>(i)].get();
    if (!iface->ElementList.empty()) continue;
    // One-line windows drop their links through the interface's own before-destruction step.
    DeleteInterface(iface, addToLog);
    ++count;
  }
  if (count > 0)
    AddToMessageLogWithColors(
        GetLOGCaption("PwrSys", "KsT_Log_Deletedinterfaceswithnoelements:1") +
            std::to_string(count) +
            GetLOGCaption("PwrSys", "KsT_Log_Deletedinterfaceswithnoelements:2"),
        clBlack, clWhite, false);
}

TInterface* TPowerSystem::InsertInterface(TInterface* iface) {
  if (!iface) return nullptr;
  if (TInterface* existing = FindInterface(iface->name)) {
    if (existing == iface) return existing;
    existing->Assign(*iface);
    TKsObject::Free(iface);
    return existing;
  }
  const std::string name = Trim(iface->name);
  const auto it = std::lower_bound(InterfacesSortedList.begin(), InterfacesSortedList.end(),
                                   InterfaceKey(name), KeyLess);
  InterfacesSortedList.insert(it, TInterfaceListEntry{name, TKsOwned<TInterface>(iface)});
  if (AllowInterfacesSetPosIn) InterfacesSetPosIn();
  return iface;
}

void TPowerSystem::InterfacesSetPosIn() {
  for (std::size_t i = 0; i < InterfacesSortedList.size(); ++i)
    InterfacesSortedList[i]->PosIn = static_cast<std::int32_t>(i);
}

std::int32_t TPowerSystem::NumberOfInterfaces(int code) const {
  std::int32_t n = 0;
  for (const auto& entry : InterfacesSortedList)
    if (!dynamic_cast<const TNomogramInterface*>(entry.get()) && entry->IncludeInEquiv(code)) ++n;
  return n;
}

void TPowerSystem::InterfacesResetCTGMatrices() {
  for (const auto& entry : InterfacesSortedList) entry->ForceRebuildOfCTGMatricesBuilt();
}

bool TPowerSystem::InterfacesHasCTGFlows(bool reset) {
  bool found = false;
  for (const auto& entry : InterfacesSortedList) {
    if (reset) entry->ResetCaculatedPostCTGMW();
    if (!found && entry->NumberOfContingentElements(true, false) > 0) {
      found = true;
      if (!reset) break;
    }
  }
  return found;
}

void TPowerSystem::InterfacesDetermineCTGFlows(bool forceReset) {
  if (forceReset) InterfacesResetCTGMatrices();
  // One build-and-factor flag for the whole pass: the matrix is built at most once.
  bool buildAndFactor = true;
  const bool dc = DCPFMode();
  for (const auto& entry : InterfacesSortedList)
    entry->DetermineCalculatedPostCTGMW(buildAndFactor, dc);
}

void TPowerSystem::InterfacePerformCircularReferenceCheck() {
  for (const auto& entry : InterfacesSortedList) entry->PerformCircularReferenceCheck();
}
