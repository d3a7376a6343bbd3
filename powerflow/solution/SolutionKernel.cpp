#include "powerflow/solution/SolutionKernel.h"

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "powerflow/solution/AngleProcessing.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/NetworkKernel.h"

namespace {
TNetworkKernel gNetworkKernel;
TPowerFlowKernel* gKernel = &gNetworkKernel;
TPowerFlowControls gNeutralControls;
TPowerFlowControls* gControls = &gNeutralControls;
}  // namespace

TPowerFlowKernel& PowerFlowKernel() { return *gKernel; }
void SetPowerFlowKernel(TPowerFlowKernel* kernel) { gKernel = kernel ? kernel : &gNetworkKernel; }

TPowerFlowControls& PowerFlowControls() { return *gControls; }
void SetPowerFlowControls(TPowerFlowControls* controls) { gControls = controls ? controls : &gNeutralControls; }

// A slack bus needs an online generator to hold the island's balance; without one no
// solution is possible.
bool TPowerFlowControls::PrepareCaseForSolution(TPowerSystem& ps, TSolutionType, TKsAppType) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (!bus || bus->fstatus == 0 || !bus->IsSlack()) continue;
    bool online = false;
    if (bus->gens)
      for (const TGen* gen : *bus->gens) online = online || gen->getStatus() != 0;
    if (!online) {
      ps.error = pfstatus::NoSolutionPossible;
      return false;
    }
  }
  return true;
}

void TPowerFlowControls::CheckRemoteRegGensViability(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i)
    if (TBus* bus = ps.Bus(i); bus->gens && !bus->gens->empty()) bus->IsViableRemoteRegulatorSet(true);
}

void TPowerFlowControls::PostProcessVoltageAngles(TPowerSystem& ps) { ::PostProcessVoltageAngles(ps); }
