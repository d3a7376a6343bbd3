// Reactive limits of the generators holding bus voltages, checked between iterations: buses
// switch between voltage control and fixed output at their generators' limits, and the
// voltages are corrected at once so the next iteration starts near the new solution.
#pragma once

#include <cstdint>

#include "powerflow/solution/SolutionStatus.h"

class TPowerSystem;

// True when some bus changed (a generator fixed at or released from a limit, a regulating
// group re-evaluated, a continuous shunt at a limit); the islands concerned are marked.
bool CheckPVLimits(TPowerSystem& ps, TSolutionType method, bool allowUnitToHitLimits, bool checkMessages);
// Corrects the voltages through the factored rectangular Jacobian so that the reactive output
// at buspos changes by deltaQGen; false when the correction missed by more than a fifth and
// was undone.
bool dVdQGen(TPowerSystem& ps, std::int32_t buspos, double deltaQGen, double orgQGen, bool doingBackOff);
// (The decoupled method moves the magnitudes through B'' instead: the kernel's
// ApplyBusVarChangeByBDoublePrime.)
// Some online voltage-controlling generator uses line-drop compensation.
bool CheckAllGenForLineDropComp(TPowerSystem& ps);
// Every bus checks its line-drop generators; true when any bus changed.
bool CheckAllGenLineDropdQdVAndChangeToPQBusIfNecessary(TPowerSystem& ps);
