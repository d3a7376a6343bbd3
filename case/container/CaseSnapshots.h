// Whole-case snapshots with which studies put the case back as it was. The snapshot record
// itself (every element's state) is made through a factory that the container's system
// state installs; until it does, stores keep no snapshot and restores find none.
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
// Null restores the default, which makes no snapshot.
void SetSystemStateFactory(TSystemStateFactory factory);
std::unique_ptr<ISystemState> MakeSystemState(TPowerSystem& ps, bool storeMWTransactions);
