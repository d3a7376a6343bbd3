// Breakers and devices: which breakers may decide the derived status of the devices behind
// them, the nearest breakers that can energize a lone switched shunt or generator, the
// switched-shunt control groups and the islands remembered before breakers close.
#include <algorithm>
#include <cmath>
#include <memory>
#include <deque>
#include <unordered_set>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/InjectionGroup.h"
#include "objects/options/ATCOptions.h"
#include "objects/options/PVOptions.h"
#include "objects/options/SolutionOptions.h"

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

// ---------------------------------------------------------------------------------------
// Closing breakers to energize switched shunts for voltage support, and opening them again

namespace {
bool ShuntOnline(const TSwitchedSHunt* s) { return s->fstatus == 1 && s->TheBus && s->TheBus->fstatus == 1; }

// The plan for a dead device: the first open breaker of its list with one end energized and
// the other dead; the dead side's buses it would energize (a walk that stays off breakers).
std::unique_ptr<TCloseBreakerObject> PlanToEnergize(TPSElement* device, TBus* deviceBus,
                                                    const std::vector<TTRLine*>& breakers) {
  auto plan = std::make_unique<TCloseBreakerObject>(device);
  for (TTRLine* line : breakers) {
    if (!line || line->FullyClosed() || !line->pfbs || !line->ptbs) continue;
    TBus* live = line->pfbs->fstatus == 1 ? line->pfbs : (line->ptbs->fstatus == 1 ? line->ptbs : nullptr);
    TBus* dead = live ? line->OtherEnd(live) : nullptr;
    if (!live || !dead || dead->fstatus == 1) continue;
    plan->BreakersToClose = std::make_unique<std::vector<TTRLine*>>(1, line);
    plan->EnergizedBusList = std::make_unique<std::vector<TBus*>>();
    plan->TheBusToConnect = live;
    // The dead side: buses reached from the breaker's dead end over closed branches.
    std::unordered_set<TBus*> seen{dead};
    std::deque<TBus*> queue{dead};
    while (!queue.empty()) {
      TBus* bus = queue.front();
      queue.pop_front();
      plan->EnergizedBusList->push_back(bus);
      for (const TConnection* c = bus->conhd; c; c = c->next)
        if (TTRLine* l = ACBranch(c); l && l->FullyClosed() && c->TheBus && c->TheBus->fstatus == 0 &&
                                       seen.insert(c->TheBus).second)
          queue.push_back(c->TheBus);
    }
    plan->CanBeEnergized = seen.contains(deviceBus);
    if (plan->CanBeEnergized) return plan;
  }
  plan->CanBeEnergized = false;
  return plan;
}
}  // namespace

// Closes the plan's breakers; the buses they energize take the live end's voltage and island.
void TPowerSystem::ClosePlannedBreakers(const TCloseBreakerObject& plan) {
  for (TTRLine* line : *plan.BreakersToClose) line->ChangeStatus(YBus, 1);
  for (TBus* bus : *plan.EnergizedBusList) {
    bus->fstatus = 1;
    bus->fvolt = plan.TheBusToConnect->fvolt;
    bus->fangle = plan.TheBusToConnect->fangle;
    bus->ToRectangular();
    bus->pIsland = plan.TheBusToConnect->pIsland;
  }
  fCheckTopology = true;
}

// Opens them again; the buses go back dead to the islands they had before.
void TPowerSystem::OpenPlannedBreakers(const TCloseBreakerObject& plan) {
  for (TTRLine* line : *plan.BreakersToClose) line->ChangeStatus(YBus, 0);
  for (TBus* b : *plan.EnergizedBusList) {
    const auto at = static_cast<std::size_t>(b->fybspos - 1);
    b->pIsland = b->fybspos >= 1 && at < OriginalIslandPointers.size() ? OriginalIslandPointers[at] : nullptr;
    b->DeadenBus();
  }
  fCheckTopology = true;
}

void TPowerSystem::CloseAllSwitchedShuntsThatCanBeEnergizedAndSetOriginalIslandPointers() {
  AtLeastOneBreakerClosedForSwitchedShunts = false;
  SetOriginalIslandPointers();
  std::vector<TSwitchedSHunt*> planned;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (!bus->ShuntList) continue;
    for (int i = 0; i < bus->ShuntList->Count(); ++i) {
      TSwitchedSHunt* s = bus->ShuntList->Item(i);
      const std::uint8_t mode = s->PRIVATE_ConMode;
      if (ShuntOnline(s) || mode == 0 || mode == 3 || s->fAutoControl == sctNo || !s->BreakersToEnergizeMeList) continue;
      std::unique_ptr<TCloseBreakerObject> plan = PlanToEnergize(s, bus, *s->BreakersToEnergizeMeList);
      if (!plan->CanBeEnergized) continue;
      plan->OriginalDeviceStatus = s->fstatus;
      delete s->TempCloseBreakerObject;
      s->TempCloseBreakerObject = plan.release();
      planned.push_back(s);
    }
  }
  if (planned.empty()) return;
  ValidSwitchedShuntControlGroupList = false;
  for (TSwitchedSHunt* s : planned) {
    AtLeastOneBreakerClosedForSwitchedShunts = true;
    ClosePlannedBreakers(*s->TempCloseBreakerObject);
    s->fstatus = 1;
    s->PRIVATE_NomValue = 0;  // the solution sets what it needs
  }
}

bool TPowerSystem::OpenAllSwitchedShuntsThatAreNotNeeded() {
  if (!AtLeastOneBreakerClosedForSwitchedShunts) return false;
  ValidSwitchedShuntControlGroupList = false;
  bool opened = false;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (!bus->ShuntList) continue;
    for (int i = 0; i < bus->ShuntList->Count(); ++i) {
      TSwitchedSHunt* s = bus->ShuntList->Item(i);
      std::unique_ptr<TCloseBreakerObject> plan(s->TempCloseBreakerObject);
      s->TempCloseBreakerObject = nullptr;
      if (!plan || std::fabs(s->PRIVATE_NomValue) >= 1e-5f) continue;
      OpenPlannedBreakers(*plan);
      if (plan->OriginalDeviceStatus == 0) s->fstatus = 0;
      opened = true;
    }
  }
  AtLeastOneBreakerClosedForSwitchedShunts = false;
  return opened;
}

void TPowerSystem::ReleaseEnergizingPlans() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i) {
        TSwitchedSHunt* s = bus->ShuntList->Item(i);
        delete s->TempCloseBreakerObject;
        s->TempCloseBreakerObject = nullptr;
      }
  }
  for (std::int32_t k = 1; k <= lvgen(); ++k) {
    delete Gen(k)->TempCloseBreakerObject;
    Gen(k)->TempCloseBreakerObject = nullptr;
  }
}

// ---------------------------------------------------------------------------------------
// Generators of the island AGC's sink injection group, closed in for PV and ATC transfers

namespace {
// The answer of a group that carries its own scaling options; false without one.
bool GroupAnswer(const TInjectionGroup* group, bool& answer, bool& enforceAGC) {
  if (!group || !group->fscaleUseOptions) return false;
  answer = group->fscaleMeritOrder && group->fscaleEconomicMeritOrder != igemotNo;
  enforceAGC = group->fscaleOnlyAGCableGeneration;
  return true;
}
std::vector<TGen*> GensOfGroup(const TInjectionGroup* group) {
  std::vector<TGen*> gens;
  if (!group) return gens;
  std::vector<TPSElement*> list;
  group->GetListOfParticipants(list, PartPointTypeBit(ppntGen));
  for (TPSElement* e : list)
    if (auto* g = KsDynCast<TGen>(e)) gens.push_back(g);
  return gens;
}
}  // namespace

TInjectionGroup* TPowerSystem::SinkInjectionGroup() const {
  return FindInjectionGroupByName(TTavSolutionOptions::getIslandBasedAGCInjectionGroupName());
}

bool TPowerSystem::ShouldCloseGeneratorsInSinkIGForPV(bool& enforceAGC) {
  bool answer = false;
  if (GroupAnswer(SinkInjectionGroup(), answer, enforceAGC)) return answer;
  enforceAGC = TPVDefaults::Live.EnforceAGC;
  return TPVDefaults::Live.UseGenMeritOrderSink && TPVDefaults::Live.UseEconomicMeritOrderSink != 0;
}

bool TPowerSystem::ShouldCloseGeneratorsInSinkIGForATC(bool& enforceAGC) {
  enforceAGC = false;
  if (TTavSolutionOptions::getIslandBasedAGC() != 3) return false;
  bool answer = false;
  if (GroupAnswer(SinkInjectionGroup(), answer, enforceAGC)) return answer;
  enforceAGC = TTavSolutionDefaults::Live.IslandBasedAGCEnforceAGC;
  return TATCDefaults::Live.UseEconomicMeritOrderSink != 0;
}

void TPowerSystem::CloseGeneratorsInSinkIGForPVorATC(bool enforceAGC) {
  AtLeastOneBreakerClosedForIGGenerators = false;
  TInjectionGroup* group = SinkInjectionGroup();
  if (!group) return;
  std::vector<TGen*> planned;
  for (TGen* g : GensOfGroup(group)) {
    if (!g->TheBus || g->TheBus->fstatus != 0 || (enforceAGC && !g->fAGCable) || g->fEconomicMaxMW <= 0 ||
        !g->BreakersToEnergizeMeList)
      continue;
    std::unique_ptr<TCloseBreakerObject> plan = PlanToEnergize(g, g->TheBus, *g->BreakersToEnergizeMeList);
    if (!plan->CanBeEnergized) continue;
    plan->OriginalDeviceStatus = g->fGstatus;
    delete g->TempCloseBreakerObject;
    g->TempCloseBreakerObject = plan.release();
    planned.push_back(g);
  }
  for (TGen* g : planned) {
    AtLeastOneBreakerClosedForIGGenerators = true;
    ClosePlannedBreakers(*g->TempCloseBreakerObject);
    g->fGstatus = 0;  // the transfer switches it on when its merit order reaches it
  }
}

bool TPowerSystem::OpenAllGeneratorsInSinkIGThatAreNotNeeded() {
  bool opened = false;
  if (AtLeastOneBreakerClosedForIGGenerators)
    if (TInjectionGroup* group = SinkInjectionGroup())
      for (TGen* g : GensOfGroup(group)) {
        std::unique_ptr<TCloseBreakerObject> plan(g->TempCloseBreakerObject);
        g->TempCloseBreakerObject = nullptr;
        if (!plan || g->fGstatus != 0) continue;
        OpenPlannedBreakers(*plan);
        opened = true;
      }
  AtLeastOneBreakerClosedForIGGenerators = false;
  return opened;
}
