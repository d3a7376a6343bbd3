// Whole-case snapshots with which studies put the case back as it was. The snapshot record
// is the container's system state (SystemState.h); tests may install another factory.
#pragma once

#include <memory>

class TPowerSystem;

class ISystemState {
 public:
  virtual ~ISystemState() = default;
  virtual void StoreStates(bool recalculateLossPercent) = 0;
  // May raise the program's Exception when the case no longer fits the snapshot.
  virtual void RestoreStates(bool removeCTGSetIslandsForGenDispatch, bool redoJacobian,
                             bool recalculateLossPercent, bool removeCTGCreatedLoads) = 0;
};

using TSystemStateFactory = std::unique_ptr<ISystemState> (*)(TPowerSystem& ps,
                                                               bool storeMWTransactions);
// Null restores the default, the case's system state.
void SetSystemStateFactory(TSystemStateFactory factory);
std::unique_ptr<ISystemState> MakeSystemState(TPowerSystem& ps, bool storeMWTransactions);
