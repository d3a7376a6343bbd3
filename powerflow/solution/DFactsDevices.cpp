#include "powerflow/solution/DFactsDevices.h"

#include "case/branches/DFactsObject.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/LimitViolations.h"

namespace {
template <class F>
void ForEachDevice(const TPowerSystem& ps, F&& f) {
  for (TTRLine* line = ps.Lines; line; line = line->next)
    if (auto* d = dynamic_cast<TDFactsObject*>(line->fDFacts.get())) f(*line, *d);
}
}  // namespace

void SetUpDFACTSDevices(TPowerSystem& ps) {
  ForEachDevice(ps, [](TTRLine&, TDFactsObject& d) { d.SetUpDFACTSDevice(); });
}

bool UpdateDFACTSAfterSolution(TPowerSystem& ps, bool& usingTempMode) {
  bool any = false;
  ForEachDevice(ps, [&](TTRLine& line, TDFactsObject&) {
    if (!BusInActiveIsland(line.pfbs)) return;
    bool changed = false;
    line.ChangeDFactsObjectAndUpdateYBus(changed, usingTempMode);
    if (!changed) return;
    any = true;
    SetIslandDFactsChange(line.pfbs->pIsland);
  });
  return any;
}

void ResetDFACTSOpModeAfterSolution(TPowerSystem& ps) {
  ForEachDevice(ps, [](TTRLine&, TDFactsObject& d) {
    if (d.fOperationMode == tdTempFixed) d.SetForNewResponseMode(tdLimit, false);
  });
}

std::int32_t DFACTSDevicesUsedCount(const TPowerSystem& ps) {
  std::int32_t n = 0;
  ForEachDevice(ps, [&](TTRLine&, TDFactsObject&) { ++n; });
  return n;
}

void TPowerFlowControls::SetUpDFACTSDevices(TPowerSystem& ps) { ::SetUpDFACTSDevices(ps); }
bool TPowerFlowControls::UpdateDFACTSAfterSolution(TPowerSystem& ps, bool& tempMode) {
  tempMode = false;
  return ::UpdateDFACTSAfterSolution(ps, tempMode);
}
void TPowerFlowControls::ResetDFACTSOpModeAfterSolution(TPowerSystem& ps) { ::ResetDFACTSOpModeAfterSolution(ps); }
