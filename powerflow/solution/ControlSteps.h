// The voltage and generation controls the solution loops call between inner solutions:
// switched shunts, static var systems, transformer taps and phase shifters, distributed
// FACTS devices, DC lines, area and island generation control, and what the driver does
// around a solution (post-solution actions, contingent interface flows, topology-group
// flows). Until each control is built its step answers "nothing changed"; the control
// installs its own steps here.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/fields/globtype.h"
#include "powerflow/solution/SolutionStatus.h"

class TPowerSystem;
class TBus;
struct TStaticVarSystemLists;
class TSwitchedSHunt;

class TPowerFlowControls {
 public:
  virtual ~TPowerFlowControls() = default;

  // ---- The user interface during a solution
  // Told at the start of a solution and after every iteration (the main window's progress
  // message).
  virtual void NotifyIterationProgress(TPowerSystem&) {}
  // Lets the user interface handle its pending messages between iterations of the analyses
  // that ask for it.
  virtual void ProcessPendingMessages() {}

  // ---- Around the whole loop
  // Oscillation counters cleared (and dynamic tap limits set) before a solution.
  virtual void InitAutomaticControls(TPowerSystem&);
  virtual void InitAutomaticControlsGensOnly(TPowerSystem&);
  // Taps and phase angles outside their limits go back onto them.
  virtual void MoveTransformersInsideLimits(TPowerSystem&, bool ltc, bool phaseShifters);
  // D-FACTS devices (DFactsDevices.h): the per-solution histories cleared.
  virtual void SetUpDFACTSDevices(TPowerSystem&);
  // Every DC line solved (reset: from scratch; else converter limits tested); false when one
  // did not solve.
  virtual bool SolveAllDCLines(TPowerSystem&, bool reset);
  // The DC lines of the DC power flow, solved once from scratch in DC mode.
  virtual void SolveAllDCLinesForDCPowerFlow(TPowerSystem&);
  virtual void GenCheckNoVarRange(TPowerSystem&);

  // ---- After a converged inner solution; true when something changed
  virtual bool ProcessVoltageControlGroups(TPowerSystem&) { return false; }
  // Switched shunts outside their bands step toward their targets.
  virtual bool CheckSwitchedShunts(TPowerSystem&);
  // Before each mismatch calculation: shunts coordinated with a wind generator whose reactive
  // limits just changed move at once.
  virtual void ForceCoordinateWithWind(TPowerSystem&);
  // Transformer taps and phase shifters move toward their targets (stepping: each by its own
  // sensitivity).
  virtual bool CheckTransformerControl(TPowerSystem&, bool ltc, bool phaseShifters, bool dfacts, bool stepping,
                                       bool checkMessages);
  // DFACTS changed; tempMode when a device was frozen for the solution.
  virtual bool UpdateDFACTSAfterSolution(TPowerSystem&, bool& tempMode);
  virtual void ResetDFACTSOpModeAfterSolution(TPowerSystem&);
  // Discrete shunts that may act as continuous ones inside the first inner solution
  // (SwitchedShuntStep.h): made continuous (true when there were any), then discrete again.
  virtual bool MakeDiscreteShuntsContinuous(TPowerSystem&, std::vector<TSwitchedSHunt*>& shunts);
  virtual void MakeShuntsDiscreteAgain(TPowerSystem&, const std::vector<TSwitchedSHunt*>& shunts);

  // ---- Static var systems (StaticVarSystems.h); the loop owns the lists of one solution
  // Lists and prepares the systems at the start of a solution.
  virtual void BeginStaticVarSystems(TPowerSystem&, TStaticVarSystemLists&);
  // After an inner solution: fixed-shunt switching, slow control and the generators' limits.
  // True when the inner solution must run again; svcChanged tells whether a system changed,
  // refresh whether the mismatches must be computed again.
  virtual bool StaticVarSystemsAfterInnerSolution(TPowerSystem&, TStaticVarSystemLists&, bool& svcChanged,
                                                  bool& refresh);
  // In each pass after the switched shunts: the second-model systems; answers controls changed.
  virtual bool StaticVarSystemsOuterStep(TPowerSystem&, TStaticVarSystemLists&, bool controlsChanged,
                                         bool& svcChanged);
  // At the end of a pass: the fictitious generators against their limits; true when one changed.
  virtual bool StaticVarSystemLimitsAfterPass(TPowerSystem&, TStaticVarSystemLists&, bool& refresh);
  // At the end of the solution, normal or not: the systems become shunts again.
  virtual void EndStaticVarSystems(TPowerSystem&, TStaticVarSystemLists&);

  // ---- Generation control of the driver
  virtual bool AreaEstimateGen(TPowerSystem&, double /*timeStep*/, bool /*forDCOPFGens*/) { return false; }
  virtual bool IslandEstimateGen(TPowerSystem&, double /*timeStep*/, TKsAppType) { return false; }
  // Area, super-area and island generation control (GenerationControl.h).
  virtual bool CalcAreaInterchangeControl(TPowerSystem&, double deltaMinutes, bool forOPF);
  virtual bool CalcIslandAGC(TPowerSystem&, double deltaMinutes, TKsAppType);
  virtual void UpdateGenEDLossPenaltyFactors(TPowerSystem&) {}

  // ---- Around the driver
  virtual bool PrepareCaseForSolution(TPowerSystem&, TSolutionType, TKsAppType);
  // Which buses may regulate a remote bus, judged on the zero-impedance groups of the network
  // as it stands.
  virtual void CheckRemoteRegGensViability(TPowerSystem&);
  // Post-solution actions of the case; true when they were applied (and solved again).
  virtual bool ApplyPostSolutionActions(TPowerSystem&, TKsAppType, bool /*forOPF*/, bool /*estimateGen*/) {
    return false;
  }
  // Islands whose angles drifted beyond 160 degrees are turned back around zero.
  virtual void PostProcessVoltageAngles(TPowerSystem&);
  virtual void UpdateContingentInterfaceFlows(TPowerSystem&) {}
  // Flows of the switching devices inside each superbus of the consolidated case.
  virtual void CalculateTopologyGroupFlows(TPowerSystem& ps, bool dcMode);
  // Buses merged into pnodes by consolidation take their pnode's voltage.
  virtual void MapPnodeVoltages(TPowerSystem& ps);
  // In-service buses below the minimum voltages of constant-power (sLow) or constant-current
  // (iLow) load, whose loads the load model reduces.
  virtual void GetLoadBusesBelowMinVoltages(TPowerSystem&, std::vector<TBus*>& /*buses*/, bool& sLow, bool& iLow) {
    sLow = iLow = false;
  }
};

// The installed controls (the neutral ones until the controls install theirs).
TPowerFlowControls& PowerFlowControls();
// Installs controls (not owned); null restores the neutral ones.
void SetPowerFlowControls(TPowerFlowControls* controls);
