#include "powerflow/solution/DCPowerFlow.h"

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/SolutionKernel.h"
#include "powerflow/solution/SolutionLog.h"
#include "powerflow/solution/SolutionStatus.h"

namespace {
// The last pass allowed; one more means the phase shifters could not be held within limits.
constexpr int kMaxPasses = 10;
}  // namespace

std::int32_t SolveDCPowerFlow(TPowerSystem& ps, bool flatVoltages) {
  TPowerFlowKernel& kernel = PowerFlowKernel();
  TPowerFlowControls& controls = PowerFlowControls();
  kernel.NotifyOfNewSolution(ps);
  ps.TTRLineFromToPQAreValid = false;
  if (flatVoltages)
    for (std::int32_t i = 1; i <= ps.lvbus(); ++i)
      if (TBus* bus = ps.Bus(i); bus->fstatus != 0) {
        bus->fvolt = 1;
        bus->ToRectangular();
      }
  controls.SolveAllDCLinesForDCPowerFlow(ps);
  controls.SetUpDFACTSDevices(ps);
  int pass = 0;
  std::int32_t result = 0;
  for (;;) {
    const bool phaseShifterMoved = kernel.SolveDCAngles(ps);
    if (kernel.DCLineFlowsWithExcessiveAngles(ps)) result = pfstatus::DCExcessiveAngles;
    bool tempMode = false;
    const bool dfactsChanged = controls.UpdateDFACTSAfterSolution(ps, tempMode);
    if (tempMode) ps.PFSolutionHasDFACTSinTempMode = true;
    ++pass;
    if (result != 0 || pass > kMaxPasses) break;
    if (!phaseShifterMoved && !dfactsChanged) break;
  }
  if (pass > kMaxPasses) result = pfstatus::DCPhaseShifterLimits;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) ps.Bus(i)->ToRectangular();
  kernel.CalculatePQAtFromToForAllLines(ps, true);
  kernel.CalThePVBusOutput(ps, 1, ps.lvbus(), 3);
  for (TBus* bus : ps.NonPnodeList)
    if (bus && bus->fpNode) {
      bus->fangle = bus->fpNode->fangle;
      bus->ToRectangular();
    }
  if (result == pfstatus::DCPhaseShifterLimits)
    pflog::Colored(pflog::Caption(pflog::kSolvePwr, "KsT_Log_DCpowerflowerrorUnabletocorrectlyenforcephaseshift"),
                   clRed, clWhite);
  else if (result == pfstatus::DCExcessiveAngles)
    pflog::Colored(pflog::Caption(pflog::kSolvePwr, "KsT_Log_DCpowerflowerrorLineanglesdifferencesdegrees"), clRed,
                   clWhite);
  return result;
}
