// Filters of related classes on branches: through the two end buses, the multi-section line or
// three-winding transformer the branch belongs to, and scheduled outages; the branch's label
// built from its buses' labels.
#include <algorithm>
#include <memory>
#include <vector>

#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/container/ScheduledOutages.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/interfaces/Interface.h"
#include "objects/core/FilterClass.h"

namespace {
TPowerSystem* CaseOf(const TTRLine& l) { return l.pfbs ? l.pfbs->BusPS : nullptr; }
template <class T>
bool IsClass(TKsObjectClass cls) {
  return cls == &T::ClassObject;
}
// Classes a branch meets through either end bus.
bool ThroughEndBuses(TKsObjectClass c) {
  return IsClass<TBus>(c) || IsClass<TSubstation>(c) || IsClass<TArea>(c) || IsClass<TBalancingAuthority>(c) ||
         IsClass<TZone>(c) || IsClass<TGen>(c) || IsClass<TBusLoad>(c) || IsClass<TSwitchedSHunt>(c) ||
         IsClass<TInjectionGroup>(c) || IsClass<TDCLine>(c) || IsClass<TMultiTerminalDC>(c);
}
// Classes whose objects sit at the buses themselves.
bool AtEndBuses(TKsObjectClass c) {
  return IsClass<TGen>(c) || IsClass<TBusLoad>(c) || IsClass<TSwitchedSHunt>(c) || IsClass<TInjectionGroup>(c) ||
         IsClass<TDCLine>(c) || IsClass<TMultiTerminalDC>(c);
}
// The group of a kind a bus belongs to; nil for other kinds.
TKsObject* GroupOfBus(const TBus& b, TKsObjectClass c) {
  if (IsClass<TSubstation>(c)) return b.fSubstation;
  if (IsClass<TArea>(c)) return b.BusArea;
  if (IsClass<TBalancingAuthority>(c)) return b.BusBalancingAuthority;
  if (IsClass<TZone>(c)) return b.BusZone;
  if (IsClass<TSuperArea>(c)) return b.BusArea ? b.BusArea->SuperArea : nullptr;
  return nullptr;
}
bool IsGroupOfBus(TKsObjectClass c) {
  return IsClass<TSubstation>(c) || IsClass<TArea>(c) || IsClass<TBalancingAuthority>(c) || IsClass<TZone>(c) ||
         IsClass<TSuperArea>(c);
}
std::string QuotedLabel(const std::string& label) {
  std::string out = "'";
  for (char ch : label) {
    out += ch;
    if (ch == '\'') out += '\'';
  }
  return out + "'";
}
}  // namespace

void TTRLine::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TKsBranchDataObject::TClass::SecondaryFilterClasses(list);
  const TKsObjectClass mine[] = {
      &TBus::ClassObject,         &TSubstation::ClassObject,   &TGen::ClassObject,
      &TBusLoad::ClassObject,     &TSwitchedSHunt::ClassObject, &TArea::ClassObject,
      &TBalancingAuthority::ClassObject, &TZone::ClassObject, &TInterface::ClassObject,
      &TInjectionGroup::ClassObject, &TMSLine::ClassObject,   &TDCLine::ClassObject,
      &TMultiTerminalDC::ClassObject, &T3WXFormer::ClassObject, &TSuperArea::ClassObject,
      &TScheduledOutageAction::ClassObject, &TScheduledOutage::ClassObject};
  for (TKsObjectClass c : mine)
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

bool TTRLine::MeetsFilter(const TKsObject* filter) const {
  if (!filter) return TKsBranchDataObject::MeetsFilter(filter);  // the display filter
  if (!pfbs || !ptbs) return false;
  const TKsObjectClass cls = FilterClassOf(filter);
  if (!cls || InheritsFrom(cls)) return TKsBranchDataObject::MeetsFilter(filter);
  if (ThroughEndBuses(cls)) return pfbs->MeetsFilter(filter) || ptbs->MeetsFilter(filter);
  if (IsClass<TMSLine>(cls)) return TheMSLine && TheMSLine->MeetsFilter(filter);
  if (IsClass<T3WXFormer>(cls)) return xf3w && xf3w->MeetsFilter(filter);
  if (IsClass<TScheduledOutageAction>(cls) || IsClass<TScheduledOutage>(cls)) {
    TPowerSystem* ps = CaseOf(*this);
    std::unique_ptr<std::vector<TScheduledOutageAction*>> actions;
    return ps && ps->FindScheduledActionsByObject(this, filter, actions);
  }
  return TKsBranchDataObject::MeetsFilter(filter);
}

void TTRLine::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                          std::vector<TKsObject*>& W, int& n) const {
  n = 0;
  if (!pfbs || !ptbs) return;
  TBus* metered = FromEndMetered ? pfbs : ptbs;
  TBus* other = FromEndMetered ? ptbs : pfbs;
  auto take = [&](TKsObject* o) {
    if (o && std::find(W.begin(), W.begin() + n, o) == W.begin() + n) CheckSecondaryFilterObject(o, filter, W, n);
  };
  if (IsClass<TBus>(filterClass)) {
    take(metered);
    take(other);
  } else if (IsGroupOfBus(filterClass)) {
    take(GroupOfBus(*other, filterClass));
    take(GroupOfBus(*metered, filterClass));
  } else if (IsClass<TMSLine>(filterClass)) {
    take(TheMSLine);
  } else if (IsClass<T3WXFormer>(filterClass)) {
    take(xf3w);
  } else if (AtEndBuses(filterClass)) {
    other->SecondaryFilterClassObjectsContinueCount(filterClass, filter, W, n);
    metered->SecondaryFilterClassObjectsContinueCount(filterClass, filter, W, n);
  } else {
    TKsBranchDataObject::SecondaryFilterClassObjects(filterClass, filter, W, n);
  }
}

std::string TTRLine::GetPrimaryLabelFromRelatedObjects() const {
  std::string from, to;
  if (!pfbs || !pfbs->GetPrimaryLabelOnly(from) || from.empty()) return {};
  std::string out = QuotedLabel(from);
  if (!ptbs || !ptbs->GetPrimaryLabelOnly(to) || to.empty()) return out;
  return out + " " + QuotedLabel(to) + " " + TrimmedCircuit();
}
