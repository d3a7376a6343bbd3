// The snapshots the container keeps for its clients: the undo states around a solution, the
// stored cases of studies and their substation parts, freeing them, and the small study
// transaction services a snapshot relies on.
#include <algorithm>

#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/container/PowerSystem.h"
#include "case/container/SystemState.h"
#include "case/elements/StudyTrans.h"
#include "case/groups/Area.h"
#include "objects/options/SolutionOptions.h"

namespace {
// The six stored states that follow the substations of the case.
template <class F>
void ForEachSubstationState(TPowerSystem& ps, F f) {
  for (ISystemState* state :
       {static_cast<ISystemState*>(ps.LastSolution.get()), static_cast<ISystemState*>(ps.lastState.get()),
        ps.TavAutoSystemState.get(), ps.BaseCaseState.get(), ps.CTGPrimaryBaseState.get(),
        static_cast<ISystemState*>(ps.OrgSystemState.get())})
    if (auto* s = dynamic_cast<TSystemState*>(state)) f(*s);
}

// Whether some viable islands solved and others did not in the last solution.
bool MixOfSolvedAndUnsolvedIslands(const TPowerSystem& ps) {
  bool solved = false, unsolved = false;
  for (const TIsland* i = ps.Islands; i; i = i->next) {
    if (!i->fViable || !i->fSolutionInformation) continue;
    (i->fSolutionInformation->IslandSolved ? solved : unsolved) = true;
  }
  return solved && unsolved;
}
}  // namespace

void TPowerSystem::DestroyGlobalSystemStates() {
  if (GlobalSystemStatesCannotBeDestroyed == gsstAll) return;
  LastSolution.reset();
  lastState.reset();
  TavAutoSystemState.reset();
  BaseCaseState.reset();
  CTGPrimaryBaseState.reset();
  OutageSystemState.reset();
  OPFSystemState.reset();
  if (GlobalSystemStatesCannotBeDestroyed != gsstATCInitial) ATCInitialState.reset();
}

void TPowerSystem::DestroyGlobalSystemStatesJustSubs() {
  ForEachSubstationState(*this, [](TSystemState& s) { s.DestroyJustSubs(); });
}

void TPowerSystem::CreateAndStoreGlobalSystemStatesJustSubs() {
  ForEachSubstationState(*this, [](TSystemState& s) { s.CreateAndStoreJustSubs(); });
}

void TPowerSystem::SetOrDestroyLastState(bool doSet) {
  if (doSet && !TTavSolutionOptions::getDisableRestoreState()) {
    if (!lastState) lastState = std::make_unique<TSystemState>(*this, true);
    lastState->StoreStates(false);
  } else {
    lastState.reset();
  }
}

void TPowerSystem::SetLastSolution() {
  const bool disabled = TTavSolutionOptions::getDisableRestoreSolution();
  if (error != 0) {
    if (disabled) LastSolution.reset();
    return;
  }
  if (MixOfSolvedAndUnsolvedIslands(*this)) return;
  if (!disabled) {
    if (!LastSolution) LastSolution = std::make_unique<TSystemState>(*this, true);
    LastSolution->StoreStates(false);
  }
  lastState.reset();
}

bool TPowerSystem::CheckIfLastStateExistsAndRemoveIfNecessary() {
  if (TTavSolutionOptions::getDisableRestoreState()) lastState.reset();
  return lastState != nullptr;
}

bool TPowerSystem::CheckIfLastSolutionExistsAndRemoveIfNecessary() {
  if (TTavSolutionOptions::getDisableRestoreSolution()) LastSolution.reset();
  return LastSolution != nullptr;
}

TStudyTrans* TPowerSystem::FindStudyTransByNum(std::int32_t area1, std::int32_t area2,
                                               const std::string& id) const {
  TArea* a = FindArea(area1);
  TArea* b = FindArea(area2);
  if (!a || !b) return nullptr;
  return FindStudyTrans(a, b, id);
}

void TPowerSystem::StudyTransSortAll() {
  for (std::int32_t p = 1; p <= lvarea(); ++p)
    if (TArea* a = Area(p)) a->StudyTransDoSort();
}

void TPowerSystem::StudyTransRemoveEmpty() {
  if (fOutputType != otPresent) return;
  for (std::int32_t p = 1; p <= lvarea(); ++p)
    if (TArea* a = Area(p)) a->StudyTransRemoveEmpty(fOutputType);
}

void TPowerSystem::ForgetRecordsOf(const TKsObject& obj) {
  // The contingency working records keyed by the element.
  if (CTGLineRatingDict)
    if (const auto* line = KsDynCast<const TTRLine>(&obj)) CTGLineRatingDict->erase(const_cast<TTRLine*>(line));
  if (CTGBusIslandingDictionary)
    if (const auto* bus = KsDynCast<const TBus>(&obj)) CTGBusIslandingDictionary->erase(bus);
  if (CTGShuntObjectOnlineDictionary)
    if (const auto* device = KsDynCast<const TPSShuntObject>(&obj)) CTGShuntObjectOnlineDictionary->erase(device);
  // Only what a snapshot follows: study transactions, for one, are compared by address only.
  const bool followed = dynamic_cast<const TBus*>(&obj) || dynamic_cast<const TBusLoad*>(&obj) ||
                        dynamic_cast<const TSwitchedSHunt*>(&obj) || dynamic_cast<const TGen*>(&obj) ||
                        dynamic_cast<const TTRLine*>(&obj) || dynamic_cast<const TLineShunts*>(&obj) ||
                        dynamic_cast<const TArea*>(&obj) || dynamic_cast<const TSuperArea*>(&obj) ||
                        dynamic_cast<const TSubstation*>(&obj) || dynamic_cast<const TDCLine*>(&obj) ||
                        dynamic_cast<const TVSCDCLine*>(&obj) ||
                        dynamic_cast<const TMultiTerminalDC*>(&obj) ||
                        dynamic_cast<const TMTDCConverter*>(&obj) || dynamic_cast<const TLimitSet*>(&obj);
  if (!followed || GlobalSystemStatesCannotBeDestroyed == gsstAll) return;
  DestroyGlobalSystemStates();
  OrgSystemState.reset();
  OrigState.reset();
  OtherSolution.reset();
  TS_PreTSSystemState.reset();
}
