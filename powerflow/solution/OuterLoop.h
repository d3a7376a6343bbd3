// The AC power-flow loop: inner iterations of the chosen method to a solution and, around
// each converged inner solution, the voltage-control passes (generator reactive limits, DC
// lines, voltage-control groups, switched shunts, static var systems, transformers, FACTS).
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/fields/globtype.h"
#include "powerflow/solution/SolutionStatus.h"

class TPowerSystem;

// Solves the case's AC power flow; the outcome is the case's error, nitr, voltages and the
// log. solvedSomething is true when an inner iteration ran. The optimal multiplier is used in
// iterations numbered above optMultStart; onePass solves once without any control check.
void SolvePowerFlowLoop(TSolutionType method, TPowerSystem& ps, bool& solvedSomething, TKsAppType analysis,
                        std::int32_t optMultStart, bool onePass);

// Status after an iteration (a nonzero present status stays); logs the status text.
std::int32_t PowerFlowIterationStatus(std::int32_t busCount, std::int32_t presentStatus, std::int32_t iteration,
                                      std::int32_t passCount, TPowerSystem& ps, TSolutionType method);

// The program-wide request to stop a solution at the end of its next iteration.
void RequestPowerFlowInterrupt();
// Whether a request is pending (it is cleared when a solution takes it).
bool PowerFlowInterruptPending();
