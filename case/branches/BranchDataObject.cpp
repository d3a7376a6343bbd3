#include "case/branches/BranchDataObject.h"

#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/Zone.h"

KS_CLASS_IMPL(TKsBranchDataObject, .Name = "KsBranchDataObject")

std::int32_t TKsBranchDataObject::getBusLocFromObject(const TKsObject*) const { return -1; }

// Only AC branches can be zero-impedance branches.
bool TKsBranchDataObject::IsZBR(bool, double) const { return false; }

// Tie lines of the groups the buses straddle join with the group tie-line lists.
void TKsBranchDataObject::AddToConnectAndTieLines(TBus* bus1, TBus* bus2, Ltype kind, TPSElement* element, bool) {
  if (!bus1 || !bus2) return;
  bus1->AddToConnect(kind, bus2, element);
  bus2->AddToConnect(kind, bus1, element);
}
// The element leaves the tie lists of its buses' groups too, so that no tie record outlives it.
void TKsBranchDataObject::RemoveFromConnectAndTieLines(TBus* bus1, TBus* bus2, TPSElement* element) {
  for (TBus* bus : {bus1, bus2}) {
    if (!bus) continue;
    bus->RemoveFromConnect(element);
    if (bus->BusArea) bus->BusArea->DeleteTieLine(element);
    if (bus->BusZone) bus->BusZone->DeleteTieLine(element);
    if (bus->BusBalancingAuthority) bus->BusBalancingAuthority->DeleteTieLine(element);
  }
}
