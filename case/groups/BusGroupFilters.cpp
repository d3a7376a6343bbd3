// Bus groups filtered by filters of other classes through their related objects: member
// buses, branches at them, their devices and DC lines, and the other groups of their buses.
#include <algorithm>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "objects/core/FilterClass.h"
#include "objects/core/KsObject.h"

// Multi-section lines, three-winding transformers, GIC transformers, multi-terminal DC
// records, superbuses and subnets relate through their own lists once those are reachable.
void TBusGroup::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TPSElement::TClass::SecondaryFilterClasses(list);
  for (TKsObjectClass c : {static_cast<TKsObjectClass>(&TBus::ClassObject), static_cast<TKsObjectClass>(&TGen::ClassObject),
                           static_cast<TKsObjectClass>(&TBusLoad::ClassObject),
                           static_cast<TKsObjectClass>(&TSwitchedSHunt::ClassObject),
                           static_cast<TKsObjectClass>(&TTRLine::ClassObject), static_cast<TKsObjectClass>(&TDCLine::ClassObject)})
    list.push_back(c);
  for (TKsObjectClass c : {static_cast<TKsObjectClass>(&TSubstation::ClassObject), static_cast<TKsObjectClass>(&TArea::ClassObject),
                           static_cast<TKsObjectClass>(&TBalancingAuthority::ClassObject),
                           static_cast<TKsObjectClass>(&TZone::ClassObject)})
    if (c != this) list.push_back(c);
  if (this != &TZone::ClassObject && this != &TBalancingAuthority::ClassObject)
    list.push_back(&TSuperArea::ClassObject);
}

namespace {

// Walks the related objects of one class; visit answers true to stop.
template <class Visit>
bool WalkRelated(const TBusGroup& g, TKsObjectClass cls, Visit&& visit) {
  std::vector<const TBus*> buses;
  for (const TBusGroupBusNode* n = g.Buses; n != nullptr; n = n->Next)
    if (n->TheBus != nullptr) buses.push_back(n->TheBus);
  std::vector<const TKsObject*> seen;
  const auto once = [&](const TKsObject* o) {
    if (o == nullptr || std::find(seen.begin(), seen.end(), o) != seen.end()) return false;
    seen.push_back(o);
    return visit(const_cast<TKsObject*>(o));
  };
  auto& group = const_cast<TBusGroup&>(g);
  if (cls == &TBus::ClassObject) {
    for (const TBus* b : buses)
      if (once(b)) return true;
  } else if (cls == &TTRLine::ClassObject) {
    for (const TBus* b : buses)
      for (const TConnection* c = b->conhd; c != nullptr; c = c->next)
        if (once(c->TheLine())) return true;
  } else if (cls == &TGen::ClassObject) {
    group.SetBGGens(false, false);
    for (const TGen* x : std::vector<TGen*>(group.BGGens))
      if (once(x)) return true;
  } else if (cls == &TBusLoad::ClassObject) {
    group.SetBGLoads();
    for (const TBusLoad* x : std::vector<TBusLoad*>(group.BGLoads))
      if (once(x)) return true;
  } else if (cls == &TSwitchedSHunt::ClassObject) {
    std::vector<TSwitchedSHunt*> shunts;
    group.BGGetListOfShunts(shunts, true);
    for (const TSwitchedSHunt* x : shunts)
      if (once(x)) return true;
  } else if (cls == &TDCLine::ClassObject) {
    if (g.ThePS != nullptr)
      for (std::int32_t i = 1; i <= g.ThePS->lvdc(); ++i)
        if (const TDCLine* dc = g.ThePS->DC(i); dc != nullptr && (g.InBusGroup(dc->pRBus) || g.InBusGroup(dc->pIBus)))
          if (once(dc)) return true;
  } else if (cls == &TSubstation::ClassObject || cls == &TArea::ClassObject ||
             cls == &TBalancingAuthority::ClassObject || cls == &TZone::ClassObject ||
             cls == &TSuperArea::ClassObject) {
    if (cls == g.ClassType()) return false;  // filtered directly, not through its buses
    for (const TBus* b : buses) {
      const TKsObject* other = nullptr;
      if (cls == &TSubstation::ClassObject) other = b->fSubstation;
      else if (cls == &TArea::ClassObject) other = b->BusArea;
      else if (cls == &TBalancingAuthority::ClassObject) other = b->BusBalancingAuthority;
      else if (cls == &TZone::ClassObject) other = b->BusZone;
      else if (b->BusArea != nullptr) other = b->BusArea->SuperArea;
      if (once(other)) return true;
    }
  }
  return false;
}
bool Relates(const TBusGroup& g, TKsObjectClass cls) {
  if (cls == nullptr) return false;
  static const TKsObjectClass kClasses[] = {&TBus::ClassObject,       &TTRLine::ClassObject,   &TGen::ClassObject,
                                            &TBusLoad::ClassObject,   &TSwitchedSHunt::ClassObject,
                                            &TDCLine::ClassObject,    &TSubstation::ClassObject,
                                            &TArea::ClassObject,      &TBalancingAuthority::ClassObject,
                                            &TZone::ClassObject,      &TSuperArea::ClassObject};
  return std::find(std::begin(kClasses), std::end(kClasses), cls) != std::end(kClasses) && cls != g.ClassType();
}
}  // namespace

bool TBusGroup::MeetsFilter(const TKsObject* filter) const {
  const TKsObjectClass cls = FilterClassOf(filter);
  if (!Relates(*this, cls)) return TPSElement::MeetsFilter(filter);
  return WalkRelated(*this, cls, [filter](TKsObject* o) { return o->MeetsFilter(filter); });
}

void TBusGroup::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                            std::vector<TKsObject*>& W, int& n) const {
  if (!Relates(*this, filterClass)) {
    TPSElement::SecondaryFilterClassObjects(filterClass, filter, W, n);
    return;
  }
  n = 0;
  AddRelatedObjectsOfClass(filterClass, filter, W, n);
}

bool TBusGroup::AddRelatedObjectsOfClass(TKsObjectClass filterClass, const TKsObject* filter,
                                         std::vector<TKsObject*>& W, int& n) const {
  if (!Relates(*this, filterClass)) return false;
  const int start = n;
  WalkRelated(*this, filterClass, [&](TKsObject* o) {
    if (start != 0 && std::find(W.begin(), W.begin() + start, o) != W.begin() + start) return false;
    CheckSecondaryFilterObject(o, filter, W, n);
    return false;
  });
  return true;
}
