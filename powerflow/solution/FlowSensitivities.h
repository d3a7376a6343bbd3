// Sensitivities of a metered flow (a branch end, an interface) to a transformer's tap or a
// phase shifter's angle, from an adjoint vector the caller prepared: the response of the
// metered quantity to the real and reactive mismatch of every bus, plus the direct term when
// the control branch is itself metered.
#pragma once

#include <vector>

#include "case/base/YBus.h"

class TPowerSystem;
class TBus;
class TTRLine;
class TInterface;

// flowType: 0 MW, 1 Mvar, 2 MVA.
// Per unit of tap ratio of a tap-changing transformer; lambda is the adjoint (the case's
// mismatch vector). 0 for any other branch.
double SetLTCSensitivity(TPowerSystem& ps, TTRLine& ltc, TTRLine* meteredLine, TBus* meteredBus,
                         TInterface* meteredInterface, int flowType, const BusComplex& lambda);
// Per degree of a phase shifter's angle; 0 for any other branch.
double SetPhaseShifterSensitivity(TPowerSystem& ps, TTRLine& shifter, TTRLine* meteredLine, TBus* meteredBus,
                                  TInterface* meteredInterface, int flowType, const BusComplex& deltaX);
// The DC form, with the real-power adjoint by Y-bus position.
double DCSetPhaseShifterSensitivity(TPowerSystem& ps, TTRLine& shifter, TTRLine* meteredLine, TBus* meteredBus,
                                    TInterface* meteredInterface, const std::vector<double>& pMismatch);
