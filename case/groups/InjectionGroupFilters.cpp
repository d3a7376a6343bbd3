// Injection groups filtered by filters of another class: the buses, devices and bus groups
// of their members (nested groups followed), each visited once.
#include <algorithm>

#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/InjectionGroupPool.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "objects/core/FilterClass.h"

void TInjectionGroup::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TPSSubsystem::TClass::SecondaryFilterClasses(list);
  for (TKsObjectClass c :
       {static_cast<TKsObjectClass>(&TBus::ClassObject), static_cast<TKsObjectClass>(&TGen::ClassObject),
        static_cast<TKsObjectClass>(&TBusLoad::ClassObject), static_cast<TKsObjectClass>(&TSwitchedSHunt::ClassObject),
        static_cast<TKsObjectClass>(&TSubstation::ClassObject), static_cast<TKsObjectClass>(&TArea::ClassObject),
        static_cast<TKsObjectClass>(&TBalancingAuthority::ClassObject), static_cast<TKsObjectClass>(&TZone::ClassObject)})
    list.push_back(c);
}

namespace {
bool Related(TKsObjectClass cls) {
  return cls == &TBus::ClassObject || cls == &TGen::ClassObject || cls == &TBusLoad::ClassObject ||
         cls == &TSwitchedSHunt::ClassObject || cls == &TSubstation::ClassObject || cls == &TArea::ClassObject ||
         cls == &TBalancingAuthority::ClassObject || cls == &TZone::ClassObject;
}
// The related objects of one member: itself or its bus's devices, its bus, its groups.
template <class Visit>
bool VisitOfMember(TPSElement* e, TKsObjectClass cls, Visit&& visit) {
  auto* bus = KsDynCast<TBus>(e);
  auto* device = KsDynCast<TPSShuntObject>(e);
  TBus* at = device != nullptr ? device->TheBus : bus;
  if (cls == &TBus::ClassObject) return at != nullptr && visit(at);
  if (cls == &TGen::ClassObject || cls == &TBusLoad::ClassObject || cls == &TSwitchedSHunt::ClassObject) {
    if (device != nullptr) return device->ClassType() == cls && visit(device);
    if (bus == nullptr) return false;
    if (cls == &TGen::ClassObject) {
      if (bus->gens)
        for (TGen* g : *bus->gens)
          if (visit(g)) return true;
    } else if (cls == &TBusLoad::ClassObject) {
      for (TBusLoad* l = bus->BusLoad; l != nullptr; l = l->next)
        if (visit(l)) return true;
    }
    return false;
  }
  if (at == nullptr) return false;
  TKsObject* group = nullptr;
  if (cls == &TSubstation::ClassObject) group = device != nullptr ? device->TheBus->fSubstation : at->fSubstation;
  else if (cls == &TArea::ClassObject) group = device != nullptr ? device->GetShuntObjectArea() : at->BusArea;
  else if (cls == &TZone::ClassObject) group = device != nullptr ? device->GetShuntObjectZone() : at->BusZone;
  else group = device != nullptr ? device->GetShuntObjectBalancingAuthority() : at->BusBalancingAuthority;
  return group != nullptr && visit(group);
}
}  // namespace

bool TInjectionGroup::MeetsFilter(const TKsObject* filter) const {
  const TKsObjectClass cls = FilterClassOf(filter);
  if (cls == nullptr || !Related(cls)) return TPSSubsystem::MeetsFilter(filter);
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, 275);
  std::vector<const TKsObject*> seen;
  for (TPSElement* e : *parts)
    if (e != nullptr && VisitOfMember(e, cls, [&](TKsObject* o) {
          if (std::find(seen.begin(), seen.end(), o) != seen.end()) return false;
          seen.push_back(o);
          return o->MeetsFilter(filter);
        }))
      return true;
  return false;
}

void TInjectionGroup::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                                  std::vector<TKsObject*>& W, int& n) const {
  if (filterClass == nullptr || !Related(filterClass)) {
    TPSSubsystem::SecondaryFilterClassObjects(filterClass, filter, W, n);
    return;
  }
  n = 0;
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, 275);
  std::vector<const TKsObject*> seen;
  for (TPSElement* e : *parts)
    if (e != nullptr)
      VisitOfMember(e, filterClass, [&](TKsObject* o) {
        if (std::find(seen.begin(), seen.end(), o) != seen.end()) return false;
        seen.push_back(o);
        CheckSecondaryFilterObject(o, filter, W, n);
        return false;
      });
}
