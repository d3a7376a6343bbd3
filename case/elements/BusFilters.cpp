// Filters of related classes on buses: a bus meets a filter of generators, loads, shunts,
// branches, multi-section lines, three-winding transformers, DC lines or of its groups when
// one of those related objects does, and gathers those objects for a filter.
#include <algorithm>
#include <vector>

#include "case/base/OwnerObject.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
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
#include "case/branches/Island.h"
#include "objects/core/FilterClass.h"

namespace {
template <class T>
bool IsClass(TKsObjectClass cls) {
  return cls == &T::ClassObject;
}
// The bus's single related objects: substation, superbus, subnet, area, balancing
// authority, zone, owner and island.
std::vector<TKsObject*> RelatedGroups(const TBus& b) {
  return {b.fSubstation, b.fSuperBus, b.fSubnet, b.BusArea, b.BusBalancingAuthority, b.BusZone, b.TheOwner, b.pIsland};
}
// Each device, branch or owner-like object of the class at the bus, in the bus's order.
template <class Each>
void ForRelated(const TBus& b, TKsObjectClass cls, Each each) {
  if (IsClass<TGen>(cls)) {
    if (b.gens)
      for (TGen* g : *b.gens) each(g);
  } else if (IsClass<TBusLoad>(cls)) {
    for (TBusLoad* l = b.BusLoad; l; l = l->next) each(l);
  } else if (IsClass<TSwitchedSHunt>(cls)) {
    for (int i = 0; i < b.NumSwitchedShunts(); ++i) each(b.GetSwitchedShuntAtPos(i));
  } else if (IsClass<TTRLine>(cls)) {
    for (const TConnection* c = b.conhd; c; c = c->next)
      if (c->cat == ac && c->TheLine()) each(c->TheLine());
  } else if (IsClass<TMSLine>(cls)) {
    for (const TConnection* c = b.conhd; c; c = c->next)
      if (TTRLine* l = c->cat == ac ? c->TheLine() : nullptr; l && l->TheMSLine) each(l->TheMSLine);
  } else if (IsClass<T3WXFormer>(cls)) {
    for (const TConnection* c = b.conhd; c; c = c->next)
      if (TTRLine* l = c->cat == ac ? c->TheLine() : nullptr; l && l->xf3w) each(l->xf3w);
  } else if (IsClass<TDCLine>(cls)) {
    for (const TConnection* c = b.conhd; c; c = c->next)
      if (c->cat == ltdcline && c->TheBranch) each(c->TheBranch);
  } else if (IsClass<TMultiTerminalDC>(cls)) {
    if (b.BusPS)
      for (const auto& network : b.BusPS->MultiTerminalDCList)
        if (network)
          for (const auto& conv : network->ConverterList)
            if (conv && conv->ACBus == &b) each(network.get());
  } else if (IsClass<TSuperArea>(cls)) {
    if (b.BusArea && b.BusArea->SuperArea) each(b.BusArea->SuperArea);
  } else {
    for (TKsObject* g : RelatedGroups(b))
      if (g && g->InheritsFrom(cls)) each(g);
  }
}
bool Handled(TKsObjectClass cls) {
  if (!cls) return false;
  return IsClass<TGen>(cls) || IsClass<TBusLoad>(cls) || IsClass<TSwitchedSHunt>(cls) || IsClass<TTRLine>(cls) ||
         IsClass<TMSLine>(cls) || IsClass<T3WXFormer>(cls) || IsClass<TDCLine>(cls) ||
         IsClass<TMultiTerminalDC>(cls) || IsClass<TSubstation>(cls) || IsClass<TArea>(cls) ||
         IsClass<TBalancingAuthority>(cls) || IsClass<TZone>(cls) || IsClass<TOwnerObject>(cls) ||
         IsClass<TIsland>(cls);
}
}  // namespace

void TBus::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TPSElement::TClass::SecondaryFilterClasses(list);
  for (TKsObjectClass c : {static_cast<TKsObjectClass>(&TGen::ClassObject), static_cast<TKsObjectClass>(&TBusLoad::ClassObject),
                           static_cast<TKsObjectClass>(&TSwitchedSHunt::ClassObject), static_cast<TKsObjectClass>(&TTRLine::ClassObject),
                           static_cast<TKsObjectClass>(&TSubstation::ClassObject), static_cast<TKsObjectClass>(&TArea::ClassObject),
                           static_cast<TKsObjectClass>(&TBalancingAuthority::ClassObject), static_cast<TKsObjectClass>(&TZone::ClassObject),
                           static_cast<TKsObjectClass>(&TOwnerObject::ClassObject), static_cast<TKsObjectClass>(&TInterface::ClassObject),
                           static_cast<TKsObjectClass>(&TInjectionGroup::ClassObject), static_cast<TKsObjectClass>(&TMSLine::ClassObject),
                           static_cast<TKsObjectClass>(&TDCLine::ClassObject), static_cast<TKsObjectClass>(&TMultiTerminalDC::ClassObject),
                           static_cast<TKsObjectClass>(&T3WXFormer::ClassObject), static_cast<TKsObjectClass>(&TSuperArea::ClassObject),
                           static_cast<TKsObjectClass>(&TIsland::ClassObject)})
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

bool TBus::MeetsFilter(const TKsObject* filter) const {
  const TKsObjectClass cls = FilterClassOf(filter);
  if (!Handled(cls) || InheritsFrom(cls)) return TPSElement::MeetsFilter(filter);
  bool met = false;
  ForRelated(*this, cls, [&](TKsObject* o) { met = met || (o && o->MeetsFilter(filter)); });
  return met;
}

void TBus::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                       int& n) const {
  n = 0;
  SecondaryFilterClassObjectsContinueCount(filterClass, filter, W, n);
}

void TBus::SecondaryFilterClassObjectsContinueCount(TKsObjectClass filterClass, const TKsObject* filter,
                                                    std::vector<TKsObject*>& W, int& n) const {
  if (!Handled(filterClass) && !IsClass<TSuperArea>(filterClass)) {
    TPSElement::SecondaryFilterClassObjects(filterClass, filter, W, n);
    return;
  }
  ForRelated(*this, filterClass, [&](TKsObject* o) {
    if (!o || std::find(W.begin(), W.begin() + n, o) != W.begin() + n) return;  // each once
    CheckSecondaryFilterObject(o, filter, W, n);
  });
}
