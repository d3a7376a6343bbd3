#include "powerflow/solution/SolutionKernel.h"

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "powerflow/solution/ControlSteps.h"

namespace {
TPowerFlowKernel gNeutralKernel;
TPowerFlowKernel* gKernel = &gNeutralKernel;
TPowerFlowControls gNeutralControls;
TPowerFlowControls* gControls = &gNeutralControls;
}  // namespace

TPowerFlowKernel& PowerFlowKernel() { return *gKernel; }
void SetPowerFlowKernel(TPowerFlowKernel* kernel) { gKernel = kernel ? kernel : &gNeutralKernel; }

TPowerFlowControls& PowerFlowControls() { return *gControls; }
void SetPowerFlowControls(TPowerFlowControls* controls) { gControls = controls ? controls : &gNeutralControls; }

// A slack bus needs an online generator to hold the island's balance; without one no
// solution is possible.
bool TPowerFlowControls::PrepareCaseForSolution(TPowerSystem& ps, TSolutionType, TKsAppType) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (bus && bus->fstatus != 0 && bus->IsSlack() && bus->GenCount(true) == 0) {
      ps.error = pfstatus::NoSolutionPossible;
      return false;
    }
  }
  return true;
}
