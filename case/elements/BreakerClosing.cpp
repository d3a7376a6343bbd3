#include "case/elements/BreakerClosing.h"

KS_CLASS_IMPL(TLODFCalcObject, .Name = "LODFCalcObject")

// Breaker switching arrives with the branch status operations; nothing closes yet.
void TCloseBreakerObject::CloseBreakers(TPowerSystem*, bool) {}

void TLODFCalcObject::ObjectNotify(TKsObject* sender, TNotificationType notification) {
  TKsObject::ObjectNotify(sender, notification);
  if (notification == ntFree && sender == reinterpret_cast<TKsObject*>(TheLine)) TheLine = nullptr;
}

double TLODFCalcObject::MWIgnoreStatus(bool, bool) const { return 0; }
