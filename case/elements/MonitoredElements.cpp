#include "case/elements/MonitoredElements.h"

KS_CLASS_IMPL(TMonitoredElement, .Name = "MonitoredElement")
KS_CLASS_IMPL(TMWMarginalCostValues, .Name = "MWMarginalCostValues", .Path = "Network")
KS_CLASS_IMPL(TMvarMarginalCostValues, .Name = "MvarMarginalCostValues", .Path = "Network")
KS_CLASS_IMPL(TLPOPFMarginalControls, .Name = "LPOPFMarginalControls", .Path = "Network")

void TYBusMatrixPrimative::Clear() {
  Storage.Destroy();
  fSize = 0;
  fBuilt = false;
}

void TYBusMatrixPrimative::BuildFull(TPowerSystem*) { fBuilt = true; }

// Nothing to refresh in the base matrix.
void TYBusMatrixPrimative::RefreshFull(TPowerSystem*) {}
