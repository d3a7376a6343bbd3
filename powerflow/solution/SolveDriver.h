// The one entry through which every analysis solves the case's power flow, the staged
// solution of hard cases, and the solve requests of the case.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/fields/globtype.h"
#include "platform/Types.h"
#include "powerflow/solution/SolutionStatus.h"

class TPowerSystem;

// Solves the case with the method; the status is left in the case's error. Answers the total
// number of inner iterations of all loop runs (1 for the DC power flow). timeStep: callers
// pass -1.
std::int32_t SolvePowerFlowByMethod(TSolutionType method, TPowerSystem& ps, bool& systemChanged, bool forOPF,
                                    TKsAppType analysis, bool estimateGeneration, bool updateContingentInterfaceFlows,
                                    double timeStep, bool preserveCTGCB, bool onePass, bool computeBreakerFlows);

// Solves with every control off first, then switches the controls back one at a time.
std::int32_t SolvePowerFlowInStages(TPowerSystem& ps, bool& systemChanged, bool forOPF, TKsAppType analysis,
                                    bool estimateGeneration);

// The session's clock as the generation control reads it: the present time and the seconds
// since the previous solution (-1: none to go by).
struct TPowerFlowSessionTime {
  double PresentTime = 0;
  double ElapsedSeconds = -1;
};
TPowerFlowSessionTime& PowerFlowSessionTime();

// ---- Solve requests on the case
// Runs the driver with the solution-method option (DC when the DC approximation is on) when
// justSolve; otherwise only answers the present status and leaves systemChanged false.
// Answers whether the case's error is 0.
bool solveMe(TPowerSystem& ps, bool justSolve, TKsAppType appType, bool& systemChanged, std::int32_t& numIterations);
bool solveMe(TPowerSystem& ps, bool justSolve, TKsAppType appType, bool& systemChanged);
bool solveMe(TPowerSystem& ps, bool justSolve, TKsAppType appType);
// Without a window to hand the request to, answers the present status.
bool solveMe(TPowerSystem& ps, TKsAppType appType);
// MW the in-service generators can produce.
float totalGenMWCapability(const TPowerSystem& ps);
// Whether the present load (MW) is within that capability.
bool hasSufficientGeneration(const TPowerSystem& ps);
// The kind of solution in force: "DC", "GIC" or "AC", with the long text and colour (-1:
// none) of the case's status indicator.
std::string SpecialModelMessage(const TPowerSystem& ps, TColor& theColor, std::string& longMessage);

// Installs the network algorithms' services and the solve driver as the case's power-flow
// service.
void RegisterPowerFlowSolution();
