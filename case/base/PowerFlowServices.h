// The few power-flow operations that case elements call, reached through one table of
// functions. The defaults do the least (nothing changed, nothing found, zero sensitivity);
// the power-flow library installs its own at start-up.
#pragma once

#include <cstdint>
#include <vector>

#include "case/base/CaseTypes.h"

// One element of the bus Jacobian: the four numbers of a 2x2 block.
struct TJacobianElement {
  float a11 = 0, a12 = 0, a21 = 0, a22 = 0;
};

struct TPowerFlowServices {
  // P and Q mismatch of the buses at Y-bus positions first..last into the case's mismatch array.
  void (*CalcMismatchForBusRange)(int method, std::int32_t firstPos, std::int32_t lastPos, TPowerSystem& ps,
                                  bool flag) = nullptr;
  // Sensitivity of the regulated bus's voltage (squared when asked) to var injection at the
  // regulator bus.
  double (*dVdQFFFB)(TPowerSystem& ps, int solutionType, TBus* regulator, TBus* regulated, bool vSquared,
                     double& dThetadQ) = nullptr;
  // Whether a closed breaker reaches the bus searching outward through the topology.
  bool (*FoundAClosedBreaker)(TPowerSystem& ps, TBus* bus, bool flag, bool isSwitchedShunt, bool inLinearCTG,
                              TTRLine* branchToIgnore) = nullptr;
  // Fills each close-breaker object with the breakers whose closing energizes its device.
  void (*FindDevicesThatCanBeEnergizedByClosingBreakers)(TPowerSystem& ps, std::vector<TCloseBreakerObject*>& objects,
                                                         bool& abortDueToOtherDevices, bool canOnlyCloseOneDevice,
                                                         TBranchDeviceTypeSet branchTypes,
                                                         bool closeNormallyClosedDisconnects) = nullptr;
  // The Jacobian element of a row and column position; false when there is none.
  bool (*JacobianFindElement)(TPowerSystem& ps, std::int32_t rowPos, std::int32_t colPos,
                              TJacobianElement& element) = nullptr;
  // Re-establishes which generators and switched shunts regulate which buses.
  void (*SetTheRegGensSSs)(TPowerSystem& ps) = nullptr;
  // Solves the power flow of the case; false when it did not solve.
  bool (*SolvePowerFlow)(TPowerSystem& ps) = nullptr;
};

// The installed table (the defaults until the power flow installs its own).
const TPowerFlowServices& PowerFlowServices();
// Installs a table; a null entry keeps the default of that operation.
void SetPowerFlowServices(const TPowerFlowServices& services);

// Calls through the table.
void PFCalcMismatchForBusRange(int method, std::int32_t firstPos, std::int32_t lastPos, TPowerSystem& ps, bool flag);
double PFdVdQFFFB(TPowerSystem& ps, int solutionType, TBus* regulator, TBus* regulated, bool vSquared,
                  double& dThetadQ);
bool PFFoundAClosedBreaker(TPowerSystem& ps, TBus* bus, bool flag, bool isSwitchedShunt, bool inLinearCTG,
                           TTRLine* branchToIgnore);
void PFFindDevicesThatCanBeEnergizedByClosingBreakers(TPowerSystem& ps, std::vector<TCloseBreakerObject*>& objects,
                                                      bool& abortDueToOtherDevices, bool canOnlyCloseOneDevice,
                                                      TBranchDeviceTypeSet branchTypes,
                                                      bool closeNormallyClosedDisconnects);
bool PFJacobianFindElement(TPowerSystem& ps, std::int32_t rowPos, std::int32_t colPos, TJacobianElement& element);
void PFSetTheRegGensSSs(TPowerSystem& ps);
bool PFSolvePowerFlow(TPowerSystem& ps);
