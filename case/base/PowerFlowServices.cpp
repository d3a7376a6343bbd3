#include "case/base/PowerFlowServices.h"

namespace {
// Until the power flow is installed: nothing computed, nothing found, zero sensitivity.
void NoMismatch(int, std::int32_t, std::int32_t, TPowerSystem&, bool) {}
double NoSensitivity(TPowerSystem&, int, TBus*, TBus*, bool, double& dThetadQ) {
  dThetadQ = 0;
  return 0;
}
bool NoClosedBreaker(TPowerSystem&, TBus*, bool, bool, bool, TTRLine*) { return false; }
void NoBreakersToClose(TPowerSystem&, std::vector<TCloseBreakerObject*>&, bool& abortDueToOtherDevices, bool,
                       TBranchDeviceTypeSet, bool) {
  abortDueToOtherDevices = false;
}
bool NoJacobian(TPowerSystem&, std::int32_t, std::int32_t, TJacobianElement& element) {
  element = {};
  return false;
}
void NoRegulators(TPowerSystem&) {}
bool NotSolved(TPowerSystem&) { return false; }

constexpr TPowerFlowServices kDefaults{&NoMismatch,        &NoSensitivity, &NoClosedBreaker, &NoBreakersToClose,
                                       &NoJacobian,        &NoRegulators,  &NotSolved};
TPowerFlowServices gServices = kDefaults;

template <class F>
void Take(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}
}  // namespace

const TPowerFlowServices& PowerFlowServices() { return gServices; }

void SetPowerFlowServices(const TPowerFlowServices& s) {
  Take(gServices.CalcMismatchForBusRange, s.CalcMismatchForBusRange, kDefaults.CalcMismatchForBusRange);
  Take(gServices.dVdQFFFB, s.dVdQFFFB, kDefaults.dVdQFFFB);
  Take(gServices.FoundAClosedBreaker, s.FoundAClosedBreaker, kDefaults.FoundAClosedBreaker);
  Take(gServices.FindDevicesThatCanBeEnergizedByClosingBreakers, s.FindDevicesThatCanBeEnergizedByClosingBreakers,
       kDefaults.FindDevicesThatCanBeEnergizedByClosingBreakers);
  Take(gServices.JacobianFindElement, s.JacobianFindElement, kDefaults.JacobianFindElement);
  Take(gServices.SetTheRegGensSSs, s.SetTheRegGensSSs, kDefaults.SetTheRegGensSSs);
  Take(gServices.SolvePowerFlow, s.SolvePowerFlow, kDefaults.SolvePowerFlow);
}

void PFCalcMismatchForBusRange(int method, std::int32_t firstPos, std::int32_t lastPos, TPowerSystem& ps, bool flag) {
  gServices.CalcMismatchForBusRange(method, firstPos, lastPos, ps, flag);
}
double PFdVdQFFFB(TPowerSystem& ps, int solutionType, TBus* regulator, TBus* regulated, bool vSquared,
                  double& dThetadQ) {
  return gServices.dVdQFFFB(ps, solutionType, regulator, regulated, vSquared, dThetadQ);
}
bool PFFoundAClosedBreaker(TPowerSystem& ps, TBus* bus, bool flag, bool isSwitchedShunt, bool inLinearCTG,
                           TTRLine* branchToIgnore) {
  return gServices.FoundAClosedBreaker(ps, bus, flag, isSwitchedShunt, inLinearCTG, branchToIgnore);
}
void PFFindDevicesThatCanBeEnergizedByClosingBreakers(TPowerSystem& ps, std::vector<TCloseBreakerObject*>& objects,
                                                      bool& abortDueToOtherDevices, bool canOnlyCloseOneDevice,
                                                      TBranchDeviceTypeSet branchTypes,
                                                      bool closeNormallyClosedDisconnects) {
  gServices.FindDevicesThatCanBeEnergizedByClosingBreakers(ps, objects, abortDueToOtherDevices, canOnlyCloseOneDevice,
                                                           branchTypes, closeNormallyClosedDisconnects);
}
bool PFJacobianFindElement(TPowerSystem& ps, std::int32_t rowPos, std::int32_t colPos, TJacobianElement& element) {
  return gServices.JacobianFindElement(ps, rowPos, colPos, element);
}
void PFSetTheRegGensSSs(TPowerSystem& ps) { gServices.SetTheRegGensSSs(ps); }
bool PFSolvePowerFlow(TPowerSystem& ps) { return gServices.SolvePowerFlow(ps); }
