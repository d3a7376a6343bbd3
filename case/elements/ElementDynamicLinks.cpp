// Links of elements to their dynamic models and engine objects, and the transformer's
// identity through its branch.
#include <string>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TSModelLists.h"

TKsObject* TSwitchedSHunt::GetTSGenericObjectByFieldState(TSGFieldType) const {
  return TSSwitchedShuntModelList ? TSSwitchedShuntModelList->GetActive(const_cast<TSwitchedSHunt*>(this)) : nullptr;
}

std::string TXFormer::whoAmI(TIDType IDby, int option) const {
  return TheLine ? TheLine->whoAmI(IDby, option) : TPSElement::whoAmI(IDby, option);
}

std::string TXFormer::whoAmI(std::int32_t busLoc, TIDType idBy, int option) const {
  return TheLine ? TheLine->whoAmI(busLoc, idBy, option) : TPSElement::whoAmI(busLoc, idBy, option);
}

TKsObject* TXFormer::GetTXObject() const { return TheLine ? TheLine->GetTXObject() : nullptr; }
