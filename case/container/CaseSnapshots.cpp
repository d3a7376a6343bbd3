// The case's four whole-case snapshots: stored before a study changes the case and put back
// after it, the reference cases re-solved and the main window told of the change.
#include "case/container/CaseSnapshots.h"

#include "case/base/PowerFlowServices.h"
#include "case/container/PowerSystem.h"
#include "case/container/SystemState.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "foundation/captions/CaptionLookup.h"
#include "platform/MainQueue.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {
TSystemStateFactory gFactory = nullptr;

// A stored snapshot is the reference: no load present now is removed later as one that a
// contingency created.
void KeepPresentLoads(TPowerSystem& ps) {
  for (std::int32_t p = 1; p <= ps.lvbus(); ++p)
    for (TBusLoad* load = ps.Bus(p) ? ps.Bus(p)->BusLoad : nullptr; load; load = load->next)
      load->CreatedByCTG_CanBeDeletedDuringSystemRestore = false;
}

void Store(TPowerSystem& ps, std::unique_ptr<ISystemState>& slot, bool recalculateLossPercent) {
  slot.reset();
  slot = MakeSystemState(ps, true);
  if (slot) slot->StoreStates(recalculateLossPercent);
}

// Restores the reference, re-solves it and tells the main window; false with the message
// when the re-solved case did not converge.
bool RestoreReference(TPowerSystem& ps, ISystemState* state, std::string& errMsg) {
  errMsg.clear();
  if (state) state->RestoreStates(true, false, true, true);
  PFSolvePowerFlow(ps);
  const bool converged = ps.error == 0;
  if (!converged) errMsg = "The reference case did not converge.";
  if (ps.CaseStateChangeTarget != 0) PostMessage(ps.CaseStateChangeTarget, 1130, 0, 0);
  return converged;
}
}  // namespace

void SetSystemStateFactory(TSystemStateFactory factory) { gFactory = factory; }

std::unique_ptr<ISystemState> MakeSystemState(TPowerSystem& ps, bool storeMWTransactions) {
  if (gFactory) return gFactory(ps, storeMWTransactions);
  return std::make_unique<TSystemState>(ps, storeMWTransactions);
}

// The contingency set's calculated-initial-values flags are cleared here once the case
// keeps its contingency set.
void TPowerSystem::CTGStoreBaseCase() {
  BaseCaseState.reset();
  KeepPresentLoads(*this);
  Store(*this, BaseCaseState, true);
}

void TPowerSystem::CTGStorePrimaryBaseState() {
  CTGPrimaryBaseState.reset();
  KeepPresentLoads(*this);
  Store(*this, CTGPrimaryBaseState, true);
}

bool TPowerSystem::CTGRestoreBaseCase(std::string& errMsg) {
  return RestoreReference(*this, BaseCaseState.get(), errMsg);
}

bool TPowerSystem::CTGRestorePrimaryBaseState(std::string& errMsg) {
  return RestoreReference(*this, CTGPrimaryBaseState.get(), errMsg);
}

void TPowerSystem::TavAutoStoreCase() { Store(*this, TavAutoSystemState, false); }

bool TPowerSystem::TavAutoRestoreCase(std::string& errMsg) {
  errMsg.clear();
  if (!TavAutoSystemState) return true;
  try {
    TavAutoSystemState->RestoreStates(true, false, true, true);
  } catch (const Exception& e) {
    errMsg = GetLOGCaption("PwrSys", "KsT_Log_CaughtinTavAutoRestoreCase") + e.Message();
    AddToMessageLogWithColors(errMsg, clBlack, clWhite, false);
    return false;
  }
  return true;
}

// Scheduled-outage actions cache and put back their fields here once the case keeps them.
void TPowerSystem::OutageStoreCase() { Store(*this, OutageSystemState, false); }

void TPowerSystem::OutageRestoreCase() {
  if (!OutageSystemState) return;
  try {
    OutageSystemState->RestoreStates(true, false, true, true);
  } catch (const Exception& e) {
    AddToMessageLogWithColors(
        GetLOGCaption("PwrSys", "KsT_Log_CaughtinOutageRestoreCase") + e.Message(), clBlack,
        clWhite, false);
  }
}
