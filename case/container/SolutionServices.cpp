// Small services of the solution: which values grids show, the relaxed generator var-limit
// check of buses whose generators a shunt's Mvar regulation steers, and the slack
// generators' accumulated MW error.
#include <cmath>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"

void TPowerSystem::SetOutputType(TOutputType how, bool refreshForms) {
  if (how == otRealTime) how = otPresent;  // real-time values are shown as the present ones
  if (how == fOutputType) return;
  fOutputType = how;
  if (refreshForms) NotifyMainFormCaseChanged();
}

bool TPowerSystem::SetupBusDisableGenMVRCheck() const {
  RelaxedLimitList.clear();
  RelaxedLimitListExists = true;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (!bus->ShuntList) continue;
    for (int i = 0; i < bus->ShuntList->Count(); ++i) {
      const TSwitchedSHunt* s = bus->ShuntList->Item(i);
      if (s->fregType != ssrtGenMVAr) continue;
      const TBus* reg = s->fRegBus;
      if (!reg || !reg->RegBuses) {
        bus->fRelaxLimits = true;
        RelaxedLimitList.push_back(bus);
        continue;
      }
      for (const TRegBus* r = reg->RegBuses; r; r = r->next)
        if (r->TheBus) {
          r->TheBus->fRelaxLimits = true;
          RelaxedLimitList.push_back(r->TheBus);
        }
    }
  }
  return !RelaxedLimitList.empty();
}

void TPowerSystem::ResetBusDisableGenMVRCheck() {
  for (TBus* bus : RelaxedLimitList) bus->fRelaxLimits = false;
}

void TPowerSystem::ToggleBusDisableGenMVRCheck() {
  if (!RelaxedLimitListExists) return;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) Bus(pos)->fRelaxLimits = true;
  for (TBus* bus : RelaxedLimitList) bus->fRelaxLimits = false;
}

void TPowerSystem::ResetAllBusesDisableGenMVRCheck() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) Bus(pos)->fRelaxLimits = false;
}

// ---------------------------------------------------------------------------------------
// Accumulated slack error

void TPowerSystem::AccumulatedSlackError_Create() {
  PRIVATE_AccumulatedSlackErrorList = std::make_unique<std::vector<TAccumulatedSlackErrorGen>>();
}
void TPowerSystem::AccumulatedSlackError_Destroy() { PRIVATE_AccumulatedSlackErrorList.reset(); }

void TPowerSystem::AccumulatedSlackError_Populate() {
  if (!PRIVATE_AccumulatedSlackErrorList) return;
  PRIVATE_AccumulatedSlackErrorList->clear();
  for (std::int32_t k = 1; k <= lvgen(); ++k) {
    TGen* g = Gen(k);
    if (!g->TheBus || !g->TheBus->IsSlack()) continue;
    const float error = g->MWRef - g->mwsetpoint;
    if (std::fabs(error) > 1e-7f) PRIVATE_AccumulatedSlackErrorList->push_back({g, error});
  }
}

void TPowerSystem::AccumulatedSlackError_ApplyToSlackFirst(TIsland* island, double& change) {
  if (!PRIVATE_AccumulatedSlackErrorList) return;
  auto& list = *PRIVATE_AccumulatedSlackErrorList;
  for (std::size_t k = list.size(); k-- > 0;) {
    TGen* g = list[k].SlackGen;
    if (!g || !g->TheBus || g->TheBus->pIsland != island) continue;
    const float e = list[k].AccumulatedError;
    g->BaseDispatchMW -= e;
    g->MWRef -= e;
    g->mwsetpoint -= e;
    change += e;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

void TPowerSystem::AccumulatedSlackError_CopyToAnotherList(
    std::unique_ptr<std::vector<TAccumulatedSlackErrorGen>>& list) const {
  if (!PRIVATE_AccumulatedSlackErrorList || PRIVATE_AccumulatedSlackErrorList->empty()) {
    list.reset();
    return;
  }
  list = std::make_unique<std::vector<TAccumulatedSlackErrorGen>>(*PRIVATE_AccumulatedSlackErrorList);
}

void TPowerSystem::AccumulatedSlackError_CopyFromAnotherList(const std::vector<TAccumulatedSlackErrorGen>* list) {
  if (!PRIVATE_AccumulatedSlackErrorList) return;
  PRIVATE_AccumulatedSlackErrorList->clear();
  if (list) *PRIVATE_AccumulatedSlackErrorList = *list;
}
