// What an interface contains: the objects its elements name or touch, its branches and
// devices by class, its bus-group membership and whether a network equivalent keeps it.
#include <vector>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/PSShuntObject.h"
#include "case/groups/BusGroup.h"
#include "case/groups/InjectionGroup.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"

namespace {
bool IsBranchKind(std::uint8_t kind) { return kind == iekBranch || kind == iekBranchOpen || kind == iekBranchClose; }
bool IsGroupKind(std::uint8_t kind) { return kind == iekArea || kind == iekZone; }
bool IsDeviceKind(std::uint8_t kind) {
  return kind == iekGen || kind == iekLoad || kind == iekGenOpen || kind == iekLoadOpen;
}

// The AC branches of the tie lines between the two groups of an area or zone element.
std::vector<TTRLine*> TieBranches(const TInterfaceElement& e) {
  std::vector<TTRLine*> ties;
  if (const auto* group = dynamic_cast<const TBusGroup*>(e.data_Element))
    group->BGGetListOfACTieLines(ties, dynamic_cast<const TBusGroup*>(e.data_Element2));
  return ties;
}

// The object, a device at one of the buses, or one of the buses.
bool TouchesBuses(const TKsObject* object, std::initializer_list<const TBus*> buses) {
  const TBus* bus = dynamic_cast<const TBus*>(object);
  if (bus == nullptr)
    if (const auto* device = dynamic_cast<const TPSShuntObject*>(object)) bus = device->TheBus;
  if (bus == nullptr) return false;
  for (const TBus* b : buses)
    if (b == bus) return true;
  return false;
}
bool BranchContains(const TTRLine* line, const TKsObject* object) {
  return line && (line == object || TouchesBuses(object, {line->pfbs, line->ptbs}));
}

bool ElementContains(const TInterfaceElement& e, const TKsObject* object) {
  const TKsObject* o = e.data_Element;
  // Every kind but the group pairs and nested interfaces contains its own object.
  if (o == object && !IsGroupKind(e.data_ElementType) && e.data_ElementType != iekInterface) return true;
  switch (e.data_ElementType) {
    case iekBranch:
    case iekBranchOpen:
    case iekBranchClose: return BranchContains(dynamic_cast<const TTRLine*>(o), object);
    case iekArea:
    case iekZone:
      for (const TTRLine* tie : TieBranches(e))
        if (BranchContains(tie, object)) return true;
      return false;
    case iekDCLine: {
      const auto* dc = dynamic_cast<const TDCLine*>(o);
      return dc && (dc == object || TouchesBuses(object, {dc->pRBus, dc->pIBus}));
    }
    case iekInjGroup: {
      const auto* group = dynamic_cast<const TInjectionGroup*>(o);
      if (group == nullptr) return false;
      if (dynamic_cast<const TInjectionGroup*>(object)) return group == object;
      return group->ContainsObject(object);
    }
    case iekGen:
    case iekLoad:
    case iekGenOpen:
    case iekLoadOpen: {
      const auto* device = dynamic_cast<const TPSShuntObject*>(o);
      if (device == nullptr) return false;
      if (device == object || (device->TheBus && device->TheBus == object)) return true;
      if (const auto* line = dynamic_cast<const TTRLine*>(object))
        return device->TheBus && (line->pfbs == device->TheBus || line->ptbs == device->TheBus);
      if (const auto* group = dynamic_cast<const TInjectionGroup*>(object)) return group->ContainsObject(device);
      return false;
    }
    case iekMSLine: {
      const auto* ms = dynamic_cast<const TMSLine*>(o);
      if (ms == nullptr) return false;
      if (ms == object || TouchesBuses(object, {ms->pfbs, ms->ptbs})) return true;
      for (const TBus* bus : ms->vDumBus)
        if (bus && TouchesBuses(object, {bus})) return true;
      return false;
    }
    case iekInterface: {
      if (e.theInterface && e.theInterface->CircularReferenceFound) return false;
      const auto* nested = dynamic_cast<const TInterface*>(o);
      return nested && nested->ContainsObject(object);
    }
    default: return false;
  }
}

bool BusInGroup(const TBus* bus, const TBusGroup* group) {
  return bus && const_cast<TBus*>(bus)->InBusGroup(const_cast<TBusGroup*>(group));
}

// Injection-group participants of one kind that are the device, each adding the weight.
void AddThroughGroups(const TInterface& in, const TKsObject* device, const TKsObject* injGroup, TPartPointType kind,
                      std::uint8_t ownKind, double& multiplier, bool& found) {
  multiplier = 0;
  found = false;
  for (const auto& e : in.ElementList) {
    if (e->data_ElementType == iekInjGroup && (injGroup == nullptr || e->data_Element == injGroup)) {
      const auto* group = dynamic_cast<const TInjectionGroup*>(e->data_Element);
      if (group == nullptr) continue;
      std::vector<TPSElement*> participants;
      group->GetListOfParticipants(participants, PartPointTypeBit(kind));
      for (const TPSElement* p : participants)
        if (p == device) {
          multiplier += e->data_Multiplier;
          found = true;
        }
    } else if (injGroup == nullptr && e->data_ElementType == ownKind && e->data_Element == device) {
      multiplier += e->data_Multiplier;
      found = true;
    }
  }
}

bool OpenInside(const TInterface& in, const TKsObject* device, std::uint8_t kind, float& dFlowdInj) {
  dFlowdInj = 0;
  for (const auto& e : in.ElementList)
    if (e->data_ElementType == kind && e->data_Element == device && device) {
      dFlowdInj = e->CalculatedPostCTGdFlowdInj;
      return true;
    }
  return false;
}
}  // namespace

bool TInterface::ContainsObject(const TKsObject* object) const {
  if (object == nullptr) return false;
  for (const auto& e : ElementList)
    if (e->data_Element && ElementContains(*e, object)) return true;
  return false;
}

bool TInterface::InBusGroup(const TBusGroup* group) const {
  if (group == nullptr) return false;
  for (const auto& e : ElementList) {
    const std::uint8_t kind = e->data_ElementType;
    if (IsBranchKind(kind)) {
      if (const auto* line = dynamic_cast<const TTRLine*>(e->data_Element); line && line->InBusGroup(group)) return true;
    } else if (IsGroupKind(kind)) {
      if (e->data_Element == group || e->data_Element2 == group) return true;
    } else if (IsDeviceKind(kind)) {
      if (const auto* device = dynamic_cast<const TPSShuntObject*>(e->data_Element);
          device && BusInGroup(device->TheBus, group))
        return true;
    }
  }
  return false;
}

// Branch, DC-line and measured multi-section-line elements decide by their own test (code 1:
// all kept, code 2: one kept); the other kinds keep the interface, a nested interface gives
// its own answer.
bool TInterface::IncludeInEquiv(int code) const {
  if (dynamic_cast<const TNomogramInterface*>(this) != nullptr) return false;
  if (code == 0) return true;
  bool anyTested = false, anyKept = false, allKept = true, othersKeep = false;
  for (const auto& e : ElementList) {
    const std::uint8_t kind = e->data_ElementType;
    int answer = -1;  // -1: not a tested kind
    if (IsBranchKind(kind)) {
      if (const auto* line = dynamic_cast<const TTRLine*>(e->data_Element)) answer = line->IncludeInEquiv(code);
    } else if (kind == iekDCLine) {
      if (const auto* dc = dynamic_cast<const TDCLine*>(e->data_Element)) answer = dc->IncludeInEquiv(code);
    } else if (kind == iekMSLine) {
      TBus* terminal = nullptr;
      if (const TTRLine* section = e->GetMSLineSegment(terminal)) answer = section->IncludeInEquiv(code);
    } else if (kind == iekInterface) {
      if (CircularReferenceFound) continue;
      if (const auto* nested = dynamic_cast<const TInterface*>(e->data_Element)) answer = nested->IncludeInEquiv(code);
    } else if (IsGroupKind(kind) || kind == iekInjGroup || IsDeviceKind(kind)) {
      othersKeep = true;
    }
    if (answer < 0) continue;
    anyTested = true;
    anyKept = anyKept || answer == 1;
    allKept = allKept && answer == 1;
  }
  if (!anyTested) return othersKeep;
  return code == 1 ? allKept : anyKept;
}

void TInterface::ReturnListOfElementsOfType(TKsObjectClass cls, std::vector<TKsObject*>& list) const {
  list.clear();
  for (const auto& e : ElementList) {
    const std::uint8_t kind = e->data_ElementType;
    if (e->data_Element == nullptr) continue;
    if (cls == &TTRLine::ClassObject) {
      if (IsBranchKind(kind)) list.push_back(e->data_Element);
      if (IsGroupKind(kind))
        for (TTRLine* tie : TieBranches(*e)) list.push_back(tie);
      continue;
    }
    const bool take = (cls == &TDCLine::ClassObject && kind == iekDCLine) ||
                      (cls == &TInjectionGroup::ClassObject && kind == iekInjGroup) ||
                      (cls == &TGen::ClassObject && (kind == iekGen || kind == iekGenOpen)) ||
                      (cls == &TBusLoad::ClassObject && (kind == iekLoad || kind == iekLoadOpen)) ||
                      (cls == &TMSLine::ClassObject && kind == iekMSLine) ||
                      (cls == &TInterface::ClassObject && kind == iekInterface);
    if (take) list.push_back(e->data_Element);
  }
}

void TInterface::AddTTRLinesToList(std::vector<TTRLine*>& list) const {
  for (const auto& e : ElementList) {
    switch (e->data_ElementType) {
      case iekBranch:
        if (auto* line = dynamic_cast<TTRLine*>(e->data_Element)) list.push_back(line);
        break;
      case iekArea:
      case iekZone:
        for (TTRLine* tie : TieBranches(*e)) list.push_back(tie);
        break;
      case iekMSLine: {
        TBus* terminal = nullptr;
        if (TTRLine* section = e->GetMSLineSegment(terminal)) list.push_back(section);
        break;
      }
      case iekInterface:
        if (CircularReferenceFound) break;
        if (const auto* nested = dynamic_cast<const TInterface*>(e->data_Element)) nested->AddTTRLinesToList(list);
        break;
      default: break;
    }
  }
}

void TInterface::GetListOfElementsThatCanBeConnectedByBreakers(std::vector<TKsObject*>& list, bool onlyACBranches) const {
  for (const auto& e : ElementList) {
    TKsObject* o = e->data_Element;
    if (o == nullptr) continue;
    const std::uint8_t kind = e->data_ElementType;
    if (IsGroupKind(kind)) {
      // Two-terminal DC tie lines join once bus groups list them.
      for (TTRLine* tie : TieBranches(*e)) list.push_back(tie);
    } else if (IsBranchKind(kind)) {
      list.push_back(o);
    } else if (kind == iekDCLine || IsDeviceKind(kind)) {
      if (!onlyACBranches) list.push_back(o);
    } else if (kind == iekInjGroup) {
      if (const auto* group = dynamic_cast<const TInjectionGroup*>(o); group && !onlyACBranches)
        group->GetListOfElementsThatCanBeConnectedByBreakers(list);
    } else if (kind == iekMSLine) {
      if (const auto* ms = dynamic_cast<const TMSLine*>(o); ms && ms->nsections > 0)
        for (int i = 1; i <= ms->nsections + 1; ++i)
          if (TTRLine* section = ms->GetTheLines(i)) list.push_back(section);
    } else if (kind == iekInterface && !CircularReferenceFound) {
      if (const auto* nested = dynamic_cast<const TInterface*>(o))
        nested->GetListOfElementsThatCanBeConnectedByBreakers(list, onlyACBranches);
    }
  }
}

bool TInterface::HasGenOpenInside(const TKsObject* gen, float& dFlowdInj) const {
  return OpenInside(*this, gen, iekGenOpen, dFlowdInj);
}
bool TInterface::HasLoadOpenInside(const TKsObject* load, float& dFlowdInj) const {
  return OpenInside(*this, load, iekLoadOpen, dFlowdInj);
}
bool TInterface::HasGenInside(const TKsObject* gen, const TKsObject* injGroup, double& multiplier) const {
  bool found = false;
  AddThroughGroups(*this, gen, injGroup, ppntGen, iekGen, multiplier, found);
  return found;
}
bool TInterface::HasLoadInside(const TKsObject* load, const TKsObject* injGroup, double& multiplier) const {
  bool found = false;
  AddThroughGroups(*this, load, injGroup, ppntLoad, iekLoad, multiplier, found);
  return found;
}
bool TInterface::HasInjectionGroupInside() const {
  for (const auto& e : ElementList)
    if (e->data_ElementType == iekInjGroup && e->data_Element) return true;
  return false;
}
