// The DC lines inside the power flow: two-terminal lines, multi-terminal networks and VSC
// lines solved from the present AC voltages, each setting the injections the mismatch and
// the Jacobian read.
#include "case/container/PowerSystem.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/SolutionLog.h"

bool TPowerFlowControls::SolveAllDCLines(TPowerSystem& ps, bool reset) {
  bool solved = true;
  for (std::int32_t pos = 1; pos <= ps.lvdc(); ++pos)
    if (TDCLine* dc = ps.DC(pos); dc && !dc->Solve(reset, false)) solved = false;
  for (const auto& network : ps.MultiTerminalDCList)
    if (network && !network->Solve(reset, false)) solved = false;
  const double tolerance = 1.1 * TTavSolutionOptions::getConvergenceTol();
  for (const auto& vsc : ps.VSCDCLines) {
    if (!vsc) continue;
    if (reset)
      vsc->SolveVSCDC(false, true);
    else if (!vsc->CheckSmaxIMaxConverterLimits(false, tolerance))
      solved = false;
  }
  if (!solved) pflog::Line(pflog::Caption(pflog::kSolvePwr, "KsT_Log_DCLineFlowAdjustment"));
  return solved;
}

void TPowerFlowControls::SolveAllDCLinesForDCPowerFlow(TPowerSystem& ps) {
  for (const auto& network : ps.MultiTerminalDCList)
    if (network) network->Solve(true, true);
  for (std::int32_t pos = 1; pos <= ps.lvdc(); ++pos)
    if (TDCLine* dc = ps.DC(pos)) dc->Solve(true, true);
  for (const auto& vsc : ps.VSCDCLines)
    if (vsc) vsc->SolveVSCDC(true, true);
}
