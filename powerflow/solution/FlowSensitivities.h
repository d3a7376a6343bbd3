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

// Per unit of the series reactance a D-FACTS device injects on xinjLine; 0 for a branch
// without one.
double CalculateDFACTSXinjSensitivity(TPowerSystem& ps, TTRLine* xinjLine, TTRLine* meteredLine, TBus* meteredBus,
                                      TInterface* meteredInterface, int flowType, const BusComplex& deltaX);
// The DC form, with the real-power adjoint by Y-bus position.
double DCCalculateDFACTSXinjSensitivity(TPowerSystem& ps, TTRLine* xinjLine, TTRLine* meteredLine, TBus* meteredBus,
                                        TInterface* meteredInterface, const std::vector<double>& pMismatch);

// The diagonal pair of the rectangular Jacobian row of the bus at busPos, as for a bus with a
// reactive equation (loads included, no line-drop or induced-current terms): with doP the
// real-power pair (d/de, d/df), else the reactive pair. Zero without a built Y-bus.
void GendSGendV(TPowerSystem& ps, std::int32_t busPos, bool doP, double& dSdE, double& dSdF);
// orank: the sum of (flow/limit)^2 over the monitored branches with a positive limit; vrank:
// the sum of x * (flow/base)^2 over them (MW flows).
void CalculateOverloadRank(TPowerSystem& ps, float& orank, float& vrank);
