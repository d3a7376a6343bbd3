#include "case/groups/PSSubsystem.h"

#include <algorithm>

#include "case/elements/Bus.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TPSSubsystem, .Name = "PSSubsystem")

TPSSubsystem::TPSSubsystem(TPowerSystem* ps, std::int32_t num, const std::string& name)
    : fName(name), fNum(num), ThePS(ps) {}

TPSSubsystem::TPSSubsystem(TKsRecordReader& r, TPowerSystem* ps, bool callInherited)
    : TPSElement(r, callInherited), ThePS(ps) {}

std::string TPSSubsystem::DefaultName() const { return std::to_string(fNum); }

bool TPSSubsystem::HasDefaultName() const {
  const std::string trimmed = Trim(fName);
  return trimmed.empty() || trimmed == DefaultName();
}

TPSSubsystem::TMemberList* TPSSubsystem::GetKsVector(TKsObjectClass cls) const {
  for (const auto& [c, list] : MyObjects)
    if (c == cls) return list.get();
  return nullptr;
}

int TPSSubsystem::GetKsVectorCount(TKsObjectClass cls) const {
  const TMemberList* list = GetKsVector(cls);
  return list ? static_cast<int>(list->size()) : 0;
}

TPSSubsystem::TMemberList& TPSSubsystem::EnsureList(TKsObjectClass cls) {
  if (TMemberList* list = GetKsVector(cls)) return *list;
  MyObjects.emplace_back(cls, std::make_unique<TMemberList>());
  return *MyObjects.back().second;
}

void TPSSubsystem::AddPSElementToSubsystem(TPSElement* element) {
  if (element) EnsureList(element->ClassType()).push_back(element);
}

void TPSSubsystem::RemovePSElementFromSubsystem(TPSElement* element) {
  if (!element) return;
  TMemberList* list = GetKsVector(element->ClassType());
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), element);
  if (it != list->end()) list->erase(it);
}

void TPSSubsystem::RemoveBusFromSubsystem(TBus* bus) { RemovePSElementFromSubsystem(bus); }

// Sorted insertion arrives with the bus-list search; until then buses are appended.
int TPSSubsystem::AddBusToSubsystem(TBus* bus, bool /*addSorted*/) {
  TMemberList& list = EnsureList(&TBus::ClassObject);
  list.push_back(bus);
  return static_cast<int>(list.size());
}

void TPSSubsystem::RemoveAllElements() {
  for (auto& entry : MyObjects) entry.second->clear();
}

int TPSSubsystem::TotalCount() const {
  int n = 0;
  for (const auto& entry : MyObjects) n += static_cast<int>(entry.second->size());
  return n;
}
