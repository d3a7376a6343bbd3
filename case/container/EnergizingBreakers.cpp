// Breakers and devices: which breakers may decide the derived status of the devices behind
// them, the nearest breakers that can energize a lone switched shunt or generator, the
// switched-shunt control groups and the islands remembered before breakers close.
#include <algorithm>
#include <deque>
#include <unordered_set>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"

namespace {
constexpr TBranchDeviceTypeSet kEnergizingBreakerTypes =
    BranchDeviceTypeBit(btBreaker) | BranchDeviceTypeBit(btLoadBreakDisconnect);  // 272

TTRLine* ACBranch(const TConnection* c) { return c->cat == ac ? static_cast<TTRLine*>(c->TheBranch) : nullptr; }
}  // namespace

bool TPowerSystem::ValidateBreakersForDerivedStatus(bool& breakersExist) {
  breakersExist = false;
  if (ConsolidationStatus != cstFullTopology) return false;
  for (TTRLine* line = Lines; line; line = line->next) {
    line->fValidBreakerForDerivedStatus = vbtValid;
    if (line->BranchDeviceType() != btBreaker) continue;
    breakersExist = true;
    if (!line->pfbs) continue;
    // A breaker with a parallel path through a branch that is not a switching device.
    for (const TConnection* c = line->pfbs->conhd; c; c = c->next) {
      const TTRLine* other = ACBranch(c);
      if (other && other != line && c->TheBus == line->ptbs && !other->IsSwitchingDevice()) {
        line->fValidBreakerForDerivedStatus = vbtParallel;
        break;
      }
    }
  }
  // From every device bus outward along a chain: switching devices other than breakers in
  // series with the device are marked; a breaker or an ordinary branch ends the chain.
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (!bus->hasGen() && !bus->hasLoad() && !bus->hasShunt()) continue;
    if (bus->NumberOfConnections() != 1) continue;
    TBus* at = bus;
    TTRLine* came = nullptr;
    for (std::int32_t steps = 0; steps <= lvbus(); ++steps) {
      TTRLine* next = nullptr;
      for (const TConnection* c = at->conhd; c; c = c->next)
        if (TTRLine* l = ACBranch(c); l && l != came) next = l;
      if (!next || next->BranchDeviceType() == btBreaker || !next->IsSwitchingDevice()) break;
      if (next->fValidBreakerForDerivedStatus == vbtValid)
        next->fValidBreakerForDerivedStatus = vbtNonBreakerInSeriesWithShuntDevice;
      at = next->OtherEnd(at);
      came = next;
      if (!at || at->NumberOfConnections() != 2) break;
    }
  }
  BreakersNeedValidationForDerivedStatus = false;
  return true;
}

void TPowerSystem::DestroySwitchedShuntControlGroups() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    if (TBus* bus = Bus(pos); bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i) bus->ShuntList->Item(i)->SSControlGroup = nullptr;
  SwitchedShuntControlGroupList.reset();
  ValidSwitchedShuntControlGroupList = false;
}

// The groups need the zero-impedance groupings of the power flow; until those are reachable
// the whole-case pass only marks the (empty) list valid.
void TPowerSystem::BuildSwitchedShuntControlGroups(TBus* studyBus, TSwitchedSHunt*) {
  if (lvbus() == 0) return;
  if (!studyBus) ValidSwitchedShuntControlGroupList = true;
}

void TPowerSystem::SetOriginalIslandPointers() {
  OriginalIslandPointers.assign(static_cast<std::size_t>(lvbus()), nullptr);
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    OriginalIslandPointers[static_cast<std::size_t>(pos - 1)] = Bus(pos)->pIsland;
}

// The nearest branches of the given types: a breadth-first walk from the bus inside its
// station (across closed switching devices of other types and zero-impedance branches) that
// does not cross them.
void TPowerSystem::FindClosestBreakersToABus(TBus* start, std::vector<TTRLine*>& list, TBranchDeviceTypeSet types) {
  list.clear();
  if (!start) return;
  std::unordered_set<const TBus*> seen{start};
  std::deque<TBus*> queue{start};
  while (!queue.empty()) {
    TBus* bus = queue.front();
    queue.pop_front();
    for (const TConnection* c = bus->conhd; c; c = c->next) {
      TTRLine* line = ACBranch(c);
      if (!line) continue;
      if (types & BranchDeviceTypeBit(line->BranchDeviceType())) {
        if (std::find(list.begin(), list.end(), line) == list.end()) list.push_back(line);
      } else if (line->FullyClosed() && BranchCanConsolidate(*line) && c->TheBus && seen.insert(c->TheBus).second) {
        queue.push_back(c->TheBus);
      }
    }
  }
}

void TPowerSystem::DetermineValidEnergizingBreakersForSwitchedShuntsAndGenerators() {
  if (ConsolidationStatus != cstFullTopology) return;
  const bool some = DoSomeBreakersExist(kEnergizingBreakerTypes);
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    const int shunts = bus->NumSwitchedShunts();
    for (int i = 0; i < shunts; ++i) {
      TSwitchedSHunt* s = bus->ShuntList->Item(i);
      if (some && shunts == 1) {
        if (!s->BreakersToEnergizeMeList) s->BreakersToEnergizeMeList = std::make_unique<std::vector<TTRLine*>>();
        FindClosestBreakersToABus(bus, *s->BreakersToEnergizeMeList, kEnergizingBreakerTypes);
      } else {
        s->BreakersToEnergizeMeList.reset();
      }
    }
    const std::size_t gens = bus->gens ? bus->gens->size() : 0;
    for (std::size_t i = 0; i < gens; ++i) {
      TGen* g = (*bus->gens)[i];
      if (some && gens == 1) {
        if (!g->BreakersToEnergizeMeList) g->BreakersToEnergizeMeList = std::make_unique<std::vector<TTRLine*>>();
        FindClosestBreakersToABus(bus, *g->BreakersToEnergizeMeList, kEnergizingBreakerTypes);
      } else {
        g->BreakersToEnergizeMeList.reset();
      }
    }
  }
}
