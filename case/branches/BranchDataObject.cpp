#include "case/branches/BranchDataObject.h"

KS_CLASS_IMPL(TKsBranchDataObject, .Name = "KsBranchDataObject")

std::int32_t TKsBranchDataObject::getBusLocFromObject(const TKsObject*) const { return -1; }

// Only AC branches can be zero-impedance branches.
bool TKsBranchDataObject::IsZBR(bool, double) const { return false; }

// Connection lists and tie lines join with the bus connection lists; nothing is entered yet.
void TKsBranchDataObject::AddToConnectAndTieLines(TBus*, TBus*, Ltype, TPSElement*, bool) {}
void TKsBranchDataObject::RemoveFromConnectAndTieLines(TBus*, TBus*, TPSElement*) {}
