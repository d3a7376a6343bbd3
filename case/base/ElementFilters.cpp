// The element's answers to filters of related classes: interfaces and injection groups that
// contain it, and its owners.
#include <algorithm>
#include <vector>

#include "case/base/OwnerObject.h"
#include "case/base/PSElement.h"
#include "case/container/PowerSystem.h"
#include "case/groups/InjectionGroup.h"
#include "case/interfaces/Interface.h"
#include "objects/core/FilterClass.h"

namespace {
bool Is(const TKsObject& obj, TKsObjectClass cls) { return cls && obj.InheritsFrom(cls); }
TPowerSystem* CaseOf(const TPSElement& e) { return dynamic_cast<TPowerSystem*>(e.getDataModel()); }

// Runs each over the case's interfaces or injection groups that contain the element.
template <class Each>
void ForContainers(const TPSElement& e, TKsObjectClass cls, Each each) {
  TPowerSystem* ps = CaseOf(e);
  if (!ps) return;
  if (cls == &TInterface::ClassObject) {
    for (const auto& entry : ps->InterfacesSortedList)
      if (TInterface* i = entry.get(); i && i->ContainsObject(&e)) each(static_cast<TKsObject*>(i));
  } else {
    for (const auto& g : ps->PartGroups)
      if (g && g->ContainsObject(&e)) each(static_cast<TKsObject*>(g.get()));
  }
}
}  // namespace

bool TPSElement::MeetsFilter(const TKsObject* filter) const {
  const TKsObjectClass cls = FilterClassOf(filter);
  if ((cls == &TInterface::ClassObject || cls == &TInjectionGroup::ClassObject) && !Is(*this, cls)) {
    if (Is(*filter, cls)) {
      if (const auto* i = dynamic_cast<const TInterface*>(filter)) return i->ContainsObject(this);
      return static_cast<const TInjectionGroup*>(filter)->ContainsObject(this);
    }
    bool met = false;
    ForContainers(*this, cls, [&](TKsObject* container) { met = met || container->MeetsFilter(filter); });
    return met;
  }
  if (cls == &TOwnerObject::ClassObject && !Is(*this, cls) && ElementClass().HasOwners()) {
    for (int k = 1; k <= OwnerCount(); ++k)
      if (const TOwnerObject* owner = TheOwnerByIndex(k); owner && owner->MeetsFilter(filter)) return true;
    return false;
  }
  return TKsDataObject::MeetsFilter(filter);
}

void TPSElement::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                             std::vector<TKsObject*>& W, int& n) const {
  const bool container = filterClass == &TInterface::ClassObject || filterClass == &TInjectionGroup::ClassObject;
  if (container && !Is(*this, filterClass) && CaseOf(*this)) {
    const int before = n;
    ForContainers(*this, filterClass, [&](TKsObject* c) {
      if (before > 0 && std::find(W.begin(), W.begin() + before, c) != W.begin() + before) return;
      CheckSecondaryFilterObject(c, filter, W, n);
    });
    return;
  }
  if (filterClass == &TOwnerObject::ClassObject && !Is(*this, filterClass) && ElementClass().HasOwners()) {
    for (int k = 1; k <= OwnerCount(); ++k) CheckSecondaryFilterObject(TheOwnerByIndex(k), filter, W, n);
    return;
  }
  TKsDataObject::SecondaryFilterClassObjects(filterClass, filter, W, n);
}
