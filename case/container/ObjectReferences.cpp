// References across the case: what other objects hold to an object that is about to be
// freed is cleared, and unlinked elements find an object again when it comes back.
//
// Contingencies, custom monitors, the optimal power flow, transfer-capability scenarios,
// directions and the transient-stability setup keep references too; they are cleared here
// once those objects live in the case (until then the case holds none of them).
#include <algorithm>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/Direction.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LoadModelGroups.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"

namespace {
template <class T>
bool Is(const TKsObject& obj) {
  return dynamic_cast<const T*>(&obj) != nullptr;
}
}  // namespace

// Step A: interface elements that name the object go.
void TPowerSystem::RemoveInterfaceElementsWithObject(const TKsObject& obj) {
  for (const auto& entry : InterfacesSortedList)
    if (entry.get() != &obj) entry->DeleteElementWithObject(&obj);
}

// Step D: a direction whose source or sink goes keeps no end there.
void TPowerSystem::ClearDirectionEndsOfObject(const TKsObject& obj) {
  for (const auto& d : Directions) {
    if (d->Source == &obj) d->SetSource(nullptr);
    if (d->Sink == &obj) d->SetSink(nullptr);
  }
}

// Participation points of any injection group whose participant is the object go.
void TPowerSystem::RemovePartPointsOfParticipant(const TKsObject& obj) {
  for (const auto& group : PartGroups) {
    if (group.get() == &obj) continue;
    for (std::size_t k = group->Points.size(); k-- > 0;) {
      TPartPoint* point = group->Points[k].get();
      if (point->Participant == &obj) group->DeletePartPoint(point, true, true);
    }
  }
}

void TPowerSystem::CleanUpObjectReferences(TKsObject& obj) {
  TKsDataModel::CleanUpObjectReferences(obj);
  RemovePartPointsOfParticipant(obj);
  RemoveLimitViolsOfObject(obj);
  ClearDirectionEndsOfObject(obj);
  if (LODFCalcObject && LODFCalcObject->TheLine == &obj) LODFCalcObject->TheLine = nullptr;
  if (FaultDevice == &obj) FaultDevice = nullptr;

  const bool tieLines = Is<TBus>(obj) || Is<TBusLoad>(obj) || Is<TGen>(obj) || Is<TTRLine>(obj) ||
                        Is<TSwitchedSHunt>(obj) || Is<TDCLine>(obj) || Is<TVSCDCLine>(obj) ||
                        Is<TMTDCLine>(obj);
  // A bus's remote regulation by others is undone by the bus deletion itself.
  if (Is<TBus>(obj)) {
  } else if (Is<TInterface>(obj)) {
    if (AllowCleanUpInterfaces) RemoveInterfaceElementsWithObject(obj);
  } else if (Is<TSuperArea>(obj)) {
    for (std::int32_t p = 1; p <= lvarea(); ++p)
      if (Area(p)->SuperArea == &obj) Area(p)->SuperArea = nullptr;
  } else if (Is<TTSClimateLoadModelGroup>(obj)) {
    for (std::int32_t p = 1; p <= lvbus(); ++p)
      for (TBusLoad* load = Bus(p) ? Bus(p)->BusLoad : nullptr; load; load = load->next)
        if (load->theClimateLoadModelGroup == &obj) load->theClimateLoadModelGroup = nullptr;
  } else if (Is<TBusLoad>(obj) || Is<TGen>(obj) || Is<TTRLine>(obj) || Is<TArea>(obj) ||
             Is<TZone>(obj) || Is<TInjectionGroup>(obj) || Is<TDCLine>(obj) || Is<TMSLine>(obj)) {
    RemoveInterfaceElementsWithObject(obj);
  }
  if (tieLines) DeleteTieLines(true, true, true);
}

// A deletion through the element arrays frees the objects that go with it; an object that
// does not reach its case on its own as it is freed is cleaned up here first.
void TPowerSystem::ForgetObjectBeforeFree(TKsObject& obj) {
  ForgetRecordsOf(obj);
  if (obj.getDataModel() != this) CleanUpObjectReferences(obj);
}

void TPowerSystem::RemoveModelExpressionReferences(TKsObject&) {}

void TPowerSystem::RestoreObjectReferences(TKsObject& obj, TKsObjectClass cls) {
  TKsDataModel::RestoreObjectReferences(obj, cls);
  if (!cls || cls == &TInjectionGroup::ClassObject)
    for (auto it = PartGroups.rbegin(); it != PartGroups.rend(); ++it)
      (*it)->RestoreLinksOfUnlinkedElement(&obj);
  if (!cls || cls == &TInterface::ClassObject)
    for (const auto& entry : InterfacesSortedList) entry->RestoreLinksOfUnlinkedElement(&obj);
}

bool TPowerSystem::HasUnlinkedElements(TKsObjectClass cls) const {
  if (!cls || cls == &TInjectionGroup::ClassObject)
    for (const auto& group : PartGroups)
      if (group->HasUnlinkedElements()) return true;
  if (!cls || cls == &TInterface::ClassObject)
    for (const auto& entry : InterfacesSortedList)
      if (entry->HasUnlinkedElements()) return true;
  return false;
}

// Only contingencies and transient-stability contingencies count here; neither is kept by
// the case yet.
bool TPowerSystem::FoundReferenceToObjectRelevantForSavingConsolidatedCase(
    const TKsObject& obj) const {
  return TKsDataModel::FoundReferenceToObjectRelevantForSavingConsolidatedCase(obj);
}
