// How controlled quantities respond to the controls, from the solved network: the voltage at a
// regulated bus per unit of reactive or real injection at a regulating bus (solved along the
// factorization paths of the Newton Jacobian), direct tap and phase changes within limits, and
// the dynamic tap limits of the transformers.
#pragma once

#include <cstdint>

#include "case/base/YBus.h"
#include "powerflow/PowerFlowTypes.h"

class TPowerSystem;
class TBus;
class TTRLine;

// Response of the regulated bus's voltage magnitude (its square with vSquared) to one unit on
// the regulator's reactive mismatch equation, that is one unit of load: negative where injecting
// raises the voltage, in either Jacobian form. From the factored Jacobian; work is a per-position
// scratch vector (resized when short, left zeroed). dThetadQ gets the angle response in the
// polar form (0 otherwise). 0 in the DC mode or without a factored Jacobian.
double dVdQFFFB(TPowerSystem& ps, TSolutionType solutionType, TBus* regulator, TBus* regulated, BusComplex& work,
                bool vSquared, double& dThetadQ);
// The same for one unit of real injection; dThetadP gets the angle response.
double dVdPFFFB(TPowerSystem& ps, TSolutionType solutionType, TBus* regulator, TBus* regulated, BusComplex& work,
                bool vSquared, double& dThetadP);

// Applies a new tap ratio (tap-changing transformers) or phase angle in degrees (phase shifters)
// to the branch and the Y-bus, limited to the transformer's range when it has one.
void ChangeXFTap(TTRLine& line, double newTap, double newPhase);

// Every transformer's tap limits in force for the present control mode.
void SetDynamicTapMinMax(TPowerSystem& ps);

// Branches carrying a distributed FACTS device.
std::int32_t DFACTSLinesCount(const TPowerSystem& ps);
