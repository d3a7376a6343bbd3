// Breakers that decide the derived status of devices, switched-shunt control groups and the
// breakers that energize shunts and generators.
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"

// Reports no breakers until the breaker validation is built.
bool TPowerSystem::ValidateBreakersForDerivedStatus(bool& breakersExist) {
  breakersExist = false;
  BreakersNeedValidationForDerivedStatus = false;
  return ConsolidationStatus == cstFullTopology;
}
