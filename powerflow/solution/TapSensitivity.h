// Sensitivities of regulated quantities to the controls that act between power-flow
// solutions, from the solved case's rectangular Jacobian: the linear voltage response of the
// network to a change of bus injections, and the tap and phase sensitivity of a transformer.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/KsComplex.h"

class TPowerSystem;
class TBus;
class TTRLine;

// rhs holds, by Y-bus position, the change of each bus's network injection (re P, im Q) per
// unit of a control, voltages held. It is replaced by the rectangular voltage change (re the
// real part, im the imaginary part) per unit of the control once the network settles again;
// voltage-controlled reactive rows and slack rows are held. False when no Jacobian exists.
bool ControlVoltageResponse(TPowerSystem& ps, std::vector<Complex>& rhs);

// The voltage-magnitude change of a bus for its rectangular voltage change d; 0 at a bus
// without voltage.
double VoltageMagnitudeChange(const TBus& bus, const Complex& d);

// The change of the branch's flow from nearBus into it (per unit) for the rectangular voltage
// changes delta (by Y-bus position).
void BranchFlowChange(TTRLine& line, const TBus& nearBus, const std::vector<Complex>& delta, double& dp, double& dq);

// The change of the flows from both terminals into the branch per unit of its control, the
// voltages held: the tap ratio, or the phase angle in degrees when phase is set.
void BranchFlowPerControl(TTRLine& line, bool phase, Complex& atFrom, Complex& atTo);

// The sensitivity of the quantity a controlling transformer regulates to its own control:
// an LTC's regulated-bus voltage per unit of tap ratio (bus: the regulated bus), a Mvar
// control's flow at bus per unit of tap ratio, a phase shifter's MW flow at bus per degree.
// refactor asks for the Jacobian to be filled and factored at the present voltages first.
// 0 for a branch that controls nothing, without transformer data, without bus, or when no
// Jacobian is available; a phase shifter metered at a bus that is none of its terminals
// answers 0.
double CalculateXFTapSense(TTRLine& line, TBus* bus, TPowerSystem& ps, bool refactor);
