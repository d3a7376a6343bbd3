#include "powerflow/solution/SolutionKernel.h"

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "powerflow/solution/AngleProcessing.h"
#include "powerflow/solution/CasePreparation.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/GenerationControl.h"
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

bool TPowerFlowControls::PrepareCaseForSolution(TPowerSystem& ps, TSolutionType method, TKsAppType analysis) {
  return ::PrepareCaseForSolution(ps, method, analysis);
}

bool TPowerFlowControls::CalcAreaInterchangeControl(TPowerSystem& ps, double deltaMinutes, bool forOPF) {
  return ::CalcAreaInterchangeControl(ps, deltaMinutes, forOPF);
}

bool TPowerFlowControls::CalcIslandAGC(TPowerSystem& ps, double deltaMinutes, TKsAppType analysis) {
  return ::CalcIslandAGC(ps, deltaMinutes, analysis);
}

void TPowerFlowControls::CheckRemoteRegGensViability(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i)
    if (TBus* bus = ps.Bus(i); bus->gens && !bus->gens->empty()) bus->IsViableRemoteRegulatorSet(true);
}

void TPowerFlowControls::PostProcessVoltageAngles(TPowerSystem& ps) { ::PostProcessVoltageAngles(ps); }
