// Filters of related classes on multi-section lines: through the sections, the two
// terminals and the dummy buses.
#include <algorithm>
#include <vector>

#include "case/base/OwnerObject.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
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
template <class T>
bool IsClass(TKsObjectClass cls) {
  return cls == &T::ClassObject;
}
// From terminal, to terminal, then the dummy buses in order.
std::vector<const TBus*> LineBuses(const TMSLine& l) {
  std::vector<const TBus*> out{l.pfbs, l.ptbs};
  for (const TBus* b : l.vDumBus) out.push_back(b);
  return out;
}
bool ThroughAllBuses(TKsObjectClass c) {
  return IsClass<TBus>(c) || IsClass<TSubstation>(c) || IsClass<TArea>(c) || IsClass<TBalancingAuthority>(c) ||
         IsClass<TZone>(c) || IsClass<TGen>(c) || IsClass<TBusLoad>(c) || IsClass<TSwitchedSHunt>(c) ||
         IsClass<TInjectionGroup>(c);
}
// The group of a kind a bus belongs to.
TKsObject* GroupOfBus(const TBus& b, TKsObjectClass c) {
  if (IsClass<TSubstation>(c)) return b.fSubstation;
  if (IsClass<TArea>(c)) return b.BusArea;
  if (IsClass<TBalancingAuthority>(c)) return b.BusBalancingAuthority;
  if (IsClass<TZone>(c)) return b.BusZone;
  return nullptr;
}
}  // namespace

void TMSLine::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TPSElement::TClass::SecondaryFilterClasses(list);
  for (TKsObjectClass c : {static_cast<TKsObjectClass>(&TTRLine::ClassObject), static_cast<TKsObjectClass>(&TBus::ClassObject),
                           static_cast<TKsObjectClass>(&TSubstation::ClassObject), static_cast<TKsObjectClass>(&TGen::ClassObject),
                           static_cast<TKsObjectClass>(&TBusLoad::ClassObject), static_cast<TKsObjectClass>(&TSwitchedSHunt::ClassObject),
                           static_cast<TKsObjectClass>(&TArea::ClassObject), static_cast<TKsObjectClass>(&TBalancingAuthority::ClassObject),
                           static_cast<TKsObjectClass>(&TZone::ClassObject), static_cast<TKsObjectClass>(&TOwnerObject::ClassObject),
                           static_cast<TKsObjectClass>(&TInterface::ClassObject), static_cast<TKsObjectClass>(&TInjectionGroup::ClassObject),
                           static_cast<TKsObjectClass>(&TDCLine::ClassObject), static_cast<TKsObjectClass>(&TMultiTerminalDC::ClassObject),
                           static_cast<TKsObjectClass>(&TSuperArea::ClassObject)})
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

bool TMSLine::DisplayFilter() const {
  for (int k = 1; k <= nsections + 1; ++k) {
    if (k <= nsections)
      if (const TBus* b = GetDumBus(k); b && b->DisplayFilter()) return true;
    if (const TTRLine* s = GetTheLines(k); s && s->DisplayFilter()) return true;
  }
  return false;
}

bool TMSLine::MeetsFilter(const TKsObject* filter) const {
  const TKsObjectClass cls = FilterClassOf(filter);
  if (!cls || InheritsFrom(cls)) return TPSElement::MeetsFilter(filter);
  if (!pfbs || !ptbs) return false;
  if (IsClass<TTRLine>(cls) || IsClass<TOwnerObject>(cls)) {
    for (int k = 1; k <= nsections + 1; ++k)
      if (const TTRLine* s = GetTheLines(k); s && s->MeetsFilter(filter)) return true;
    return false;
  }
  if (ThroughAllBuses(cls)) {
    for (const TBus* b : LineBuses(*this))
      if (b && b->MeetsFilter(filter)) return true;
    return false;
  }
  if (IsClass<TDCLine>(cls) || IsClass<TMultiTerminalDC>(cls)) return pfbs->MeetsFilter(filter) || ptbs->MeetsFilter(filter);
  return TPSElement::MeetsFilter(filter);
}

void TMSLine::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                          std::vector<TKsObject*>& W, int& n) const {
  n = 0;
  if (!pfbs || !ptbs) return;
  auto take = [&](TKsObject* o) {
    if (o && std::find(W.begin(), W.begin() + n, o) == W.begin() + n) CheckSecondaryFilterObject(o, filter, W, n);
  };
  if (IsClass<TTRLine>(filterClass)) {
    for (int k = 1; k <= nsections + 1; ++k) take(GetTheLines(k));
  } else if (IsClass<TOwnerObject>(filterClass)) {
    for (int k = 1; k <= nsections + 1; ++k)
      if (const TTRLine* s = GetTheLines(k))
        for (int p = 1; p <= s->OwnerCount(); ++p) take(s->TheOwnerByIndex(p));
  } else if (IsClass<TBus>(filterClass)) {
    take(ptbs);
    take(pfbs);
    for (TBus* b : vDumBus) take(b);
  } else if (IsClass<TSubstation>(filterClass) || IsClass<TArea>(filterClass) ||
             IsClass<TBalancingAuthority>(filterClass) || IsClass<TZone>(filterClass)) {
    for (const TBus* b : LineBuses(*this))
      if (b) take(GroupOfBus(*b, filterClass));
  } else if (IsClass<TSuperArea>(filterClass)) {
    // a super area sees nothing of a line
  } else if (IsClass<TGen>(filterClass) || IsClass<TBusLoad>(filterClass) || IsClass<TSwitchedSHunt>(filterClass) ||
             IsClass<TInjectionGroup>(filterClass)) {
    for (const TBus* b : LineBuses(*this))
      if (b) b->SecondaryFilterClassObjectsContinueCount(filterClass, filter, W, n);
  } else if (IsClass<TDCLine>(filterClass) || IsClass<TMultiTerminalDC>(filterClass)) {
    pfbs->SecondaryFilterClassObjectsContinueCount(filterClass, filter, W, n);
    ptbs->SecondaryFilterClassObjectsContinueCount(filterClass, filter, W, n);
  } else {
    TPSElement::SecondaryFilterClassObjects(filterClass, filter, W, n);
  }
}
