// Bus topology: which buses are energized, the islands they form with their slack buses, the
// areas' record of the viable islands their buses and controls sit in, the cheap check that
// tells whether the stored topology still fits the statuses, and the derived statuses.
// Every walk is breadth-first over an explicit queue: a long radial case never deepens the
// call stack.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/ElementHelpers.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {

// ---- What the topology needs to know of a bus's devices, read from the devices themselves.

bool GenClosed(const TGen* g) { return g && g->fGstatus == 1; }

bool HasConnectedGen(const TBus* bus) {
  if (!bus->gens) return false;
  return std::any_of(bus->gens->begin(), bus->gens->end(), GenClosed);
}
int GenCount(const TBus* bus) { return bus->gens ? static_cast<int>(bus->gens->size()) : 0; }
double GenMaxMWSum(const TBus* bus) {
  double sum = 0;
  if (bus->gens)
    for (const TGen* g : *bus->gens) sum += g->fMaxMW;
  return sum;
}
double GenMinMWSum(const TBus* bus) {
  double sum = 0;
  if (bus->gens)
    for (const TGen* g : *bus->gens) sum += g->fMinMW;
  return sum;
}
// A closed generator holding voltage (AVR on).
const TGen* PVGen(const TBus* bus) {
  if (!bus->gens) return nullptr;
  for (const TGen* g : *bus->gens)
    if (GenClosed(g) && g->fAvrable) return g;
  return nullptr;
}
bool HasOnlineLoadAbove(const TBus* bus, double threshold) {
  for (const TBusLoad* load = bus->BusLoad; load; load = load->next)
    if (load->fstatus != 0 && (std::fabs(load->fsmw) > threshold || std::fabs(load->fsmvr) > threshold)) return true;
  return false;
}
// Loads keep their values in MW; generator outputs and bus shunts are in per unit.
double OnlineLoadMW(const TBus* bus) {
  double sum = 0;
  for (const TBusLoad* load = bus->BusLoad; load; load = load->next)
    if (load->fstatus != 0) sum += load->fsmw;
  return sum;
}

TTRLine* ClosedACBranch(const TConnection* c) {
  if (c->cat != ac || !c->TheBranch) return nullptr;
  auto* line = static_cast<TTRLine*>(c->TheBranch);
  return line->FullyClosed() ? line : nullptr;
}

// An AC branch fully closed, a DC line or VSC line in service.
bool ConnectionInService(const TConnection* c) {
  if (!c->TheBranch) return false;
  if (c->cat == ac) return static_cast<const TTRLine*>(c->TheBranch)->FullyClosed();
  return c->TheBranch->getStatus() == 1;
}

void LogRed(const std::string& text) { AddToMessageLogWithColors(text, clRed, clWhite, false); }
std::string Caption(std::string_view key) { return GetLOGCaption("PwrSys", key); }
std::string BusText(const TBus* bus) { return bus ? bus->whoAmI(idNumName, 2) : std::string(); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Island numbering shared by the full pass and the status-only pass

namespace {
// The islands of one pass by number, so that joining every bus to its island stays linear.
struct TIslandIndex {
  std::unordered_map<std::int32_t, TIsland*> byNumber;
  TIsland* tail = nullptr;
};
}  // namespace

void TPowerSystem::PropagateIslandNumbers(const std::vector<TBus*>& candidates) {
  const std::int32_t n = lvbus();
  std::vector<std::uint8_t> visited(static_cast<std::size_t>(n) + 1, 0);
  std::deque<TBus*> queue;
  auto flood = [&](TBus* start) {
    if (!start || start->fybspos < 1 || start->fybspos > n || visited[static_cast<std::size_t>(start->fybspos)])
      return;
    visited[static_cast<std::size_t>(start->fybspos)] = 1;
    queue.push_back(start);
    while (!queue.empty()) {
      TBus* bus = queue.front();
      queue.pop_front();
      for (const TConnection* c = bus->conhd; c; c = c->next) {
        if (!ClosedACBranch(c) || !c->TheBus) continue;
        TBus* far = c->TheBus;
        const std::int32_t pos = far->fybspos;
        if (pos < 1 || pos > n || Bus(pos) != far || visited[static_cast<std::size_t>(pos)]) continue;
        far->fIsland = bus->fIsland;
        visited[static_cast<std::size_t>(pos)] = 1;
        queue.push_back(far);
      }
    }
  };
  for (TBus* candidate : candidates) flood(candidate);
  for (std::int32_t pos = 1; pos <= n; ++pos) flood(Bus(pos));
}

struct TPowerSystem::TKeptIslandInformation {
  std::vector<std::pair<TBus*, std::unique_ptr<TSolutionInformation>>> Items;
};

void TPowerSystem::StoreIslandSolutionInformation(TKeptIslandInformation& kept) {
  for (TIsland* island = Islands; island; island = island->next) {
    if (!island->fSolutionInformation) continue;
    const TSolutionInformation& info = *island->fSolutionInformation;
    if (!info.SolutionAttempted && !info.IslandSolutionNotAttemptedDueToReserveLimits) continue;
    TBus* key = island->slack ? island->slack : island->SlackIfItWasViable;
    if (!key) continue;
    kept.Items.emplace_back(key, std::move(island->fSolutionInformation));
    island->fSolutionInformation = std::make_unique<TSolutionInformation>();
  }
}

void TPowerSystem::RestoreIslandSolutionInformation(TKeptIslandInformation& kept) {
  if (kept.Items.empty()) return;
  for (TIsland* island = Islands; island; island = island->next) {
    island->fSolutionInformation->SolutionAttempted = false;
    island->fSolutionInformation->IslandSolutionNotAttemptedDueToReserveLimits = false;
  }
  for (auto& [bus, info] : kept.Items)
    if (bus && bus->pIsland && FindIslandByPointer(bus->pIsland)) bus->pIsland->fSolutionInformation = std::move(info);
  kept.Items.clear();
}

// Creates the islands of the candidates that kept their numbers and joins every bus of the
// array to its island (creating non-viable ones as the options allow). Answers the index.
namespace {
TIsland* AppendIsland(TPowerSystem& ps, TIslandIndex& index, std::int32_t number, bool viable, TBus* slack,
                      std::int16_t orgCat) {
  auto* island = new TIsland(&ps, number, viable, slack, orgCat);
  island->fSolutionInformation = std::make_unique<TSolutionInformation>();
  island->next = nullptr;
  if (index.tail)
    index.tail->next = island;
  else
    ps.Islands = island;
  index.tail = island;
  index.byNumber[number] = island;
  ++ps.TheNumberOfIslands;
  return island;
}
}  // namespace

void TPowerSystem::BuildIslandsFromNumbers(const std::vector<TBus*>& candidates, bool createAtLeastOne,
                                           bool usePnodes) {
  TIslandIndex index;
  TheNumberOfIslands = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    TBus* c = candidates[k];
    if (c->fIsland == static_cast<std::int32_t>(k)) AppendIsland(*this, index, c->fIsland, true, c, c->fMyCat);
  }
  const bool multiple = TTavSolutionOptions::getAllowMultIslands();
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (!bus) continue;
    if (usePnodes && bus->fpNode && bus->fpNode != bus) continue;  // joins its pnode's island below
    TIsland* island = nullptr;
    if (auto it = index.byNumber.find(bus->fIsland); it != index.byNumber.end()) island = it->second;
    if (!island && (multiple || !Islands || (createAtLeastOne && !Islands)))
      island = AppendIsland(*this, index, bus->fIsland, false, nullptr, 0);
    bus->pIsland = island;
    if (island) island->IslandBuses.push_back(bus);
  }
  if (usePnodes)
    for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
      TBus* bus = Bus(pos);
      if (!bus || !bus->fpNode || bus->fpNode == bus) continue;
      bus->fIsland = bus->fpNode->fIsland;
      bus->pIsland = bus->fpNode->pIsland;
      if (bus->pIsland) bus->pIsland->IslandBuses.push_back(bus);
    }
}

// ---------------------------------------------------------------------------------------
// The slack of an island without one

bool TPowerSystem::IslandHasClosedDCTie(const TIsland* island) const {
  auto tie = [island](const TBus* a, const TBus* b) {
    return a && b && a->pIsland != b->pIsland && (a->pIsland == island || b->pIsland == island);
  };
  for (std::int32_t k = 1; k <= lvdc(); ++k)
    if (const TDCLine* dc = DC(k); dc && dc->fStatus == 1 && tie(dc->pRBus, dc->pIBus)) return true;
  for (const auto& vsc : VSCDCLines)
    if (vsc && vsc->fStatus == 1 && tie(vsc->FromConvBus(), vsc->ToConvBus())) return true;
  return false;
}

bool TPowerSystem::IslandLacksControllableGeneration(TIsland& island, double tolerance, double& shortfall) const {
  shortfall = 0;
  double load = 0, shunt = 0, fixed = 0, gmax = 0, gmin = 0;
  for (const TBus* bus : island.IslandBuses) {
    load += OnlineLoadMW(bus);  // loads hold per-unit values
    shunt += bus->fg;
    if (bus->gens)
      for (const TGen* g : *bus->gens) {
        if (!GenClosed(g)) continue;
        if (!g->fAGCable || g->parfac <= 1e-6) {
          fixed += g->MWRef;
        } else {
          gmax += g->fMaxMW;
          gmin += g->fMinMW;
        }
      }
  }
  const double need = load + shunt - fixed + island.LossesCalculatingLossesDirectlyUsingBusListTemp();
  if (need > gmax)
    shortfall = need - gmax;
  else if (gmin > need)
    shortfall = need - gmin;
  const double tenth = 0.1 * tolerance;
  const double threshold = tenth > 0.01 * load ? tenth : std::min(tolerance, 0.01 * load);
  if (std::fabs(shortfall) <= threshold) return false;
  // An island holding a tenth of the case's load or more is never held short.
  double caseLoad = 0;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) caseLoad += OnlineLoadMW(Bus(pos));
  if (caseLoad > 0 && load >= 0.1 * caseLoad) {
    shortfall = 0;
    return false;
  }
  return true;
}

bool TPowerSystem::ChooseIslandSlackBus(TIsland& island, bool autoIslandSlack, bool makingEquivalent,
                                        bool allow1BusIsland, bool preventWithoutControllableGen, double tolerance) {
  island.fSolutionInformation->IslandSolutionNotAttemptedDueToReserveLimits = false;
  island.slack = nullptr;
  for (TBus* bus : island.IslandBuses)
    if (bus->fMyCat == 3) {
      island.slack = bus;
      return true;
    }
  if (!autoIslandSlack) return false;

  const double base = CaseSystemMVABase();
  bool anyConnected = false, anyLoad = false;
  std::int32_t bestPriority = 0;
  TBus* chosen = nullptr;
  int chosenClass = -1;
  double chosenMax = 0;
  TBus* keptByClass[6] = {};
  double keptMax[6] = {};
  for (TBus* bus : island.IslandBuses) {
    const std::uint8_t saved = bus->fstatus;
    bus->fstatus = 1;
    anyConnected = anyConnected || saved == 1;
    anyLoad = anyLoad || HasOnlineLoadAbove(bus, 0.001);
    const std::int32_t priority = HasConnectedGen(bus) ? bus->fSlackBusPriority : -1;
    bool takesPart = false;
    if (bus->gens)
      for (const TGen* g : *bus->gens)
        if (g->fWindMachineControlMode == wmcmNone) takesPart = true;
    if (takesPart && !(priority < bestPriority && bestPriority != 0)) {
      if (priority > bestPriority) {
        bestPriority = priority;
        chosen = nullptr;
        chosenClass = -1;
        chosenMax = 0;
        std::fill(std::begin(keptByClass), std::end(keptByClass), nullptr);
        std::fill(std::begin(keptMax), std::end(keptMax), 0.0);
      }
      const double maxOut = GenMaxMWSum(bus);
      int cls = 0;
      const TGen* pv = PVGen(bus);
      if (pv) {
        cls = 2;
        if (maxOut <= 5000.0 / base && GenMinMWSum(bus) > -0.1 / base) {
          cls = 3;
          const TBus* reg = pv->fRegBusSpecified ? pv->fRegBusSpecified : bus;
          if (reg == bus) cls = GenCount(bus) == 1 ? 5 : 4;
        }
      } else if (bus->gens && !bus->gens->empty()) {
        const TBus* reg = bus->gens->front()->fRegBusSpecified;
        if (reg && reg->pIsland == &island) cls = 1;
      }
      if ((cls > chosenClass && maxOut > 1e-5) || (cls == chosenClass && maxOut > chosenMax)) {
        chosen = bus;
        chosenClass = cls;
        chosenMax = maxOut;
      }
      if (cls >= 1 && maxOut > 1e-5 && maxOut > keptMax[cls]) {
        keptByClass[cls] = bus;
        keptMax[cls] = maxOut;
      }
    }
    bus->fstatus = saved;
  }
  // A bigger unit of a slightly worse class wins.
  if (chosenClass == 5 && keptByClass[4] && keptMax[4] > 5 * keptMax[5]) {
    chosen = keptByClass[4];
    chosenClass = 4;
  }
  if (chosenClass > 3 && keptByClass[3] && keptMax[3] > 5 * keptMax[chosenClass]) {
    chosen = keptByClass[3];
    chosenClass = 3;
  }
  if (chosen && bestPriority <= 0) {
    const bool dcTie = IslandHasClosedDCTie(&island);
    if (!anyLoad && (!makingEquivalent || !anyConnected) && !dcTie) chosen = nullptr;
    if (chosen && island.Islandnbuses() == 1 && lvbus() > 1 && !allow1BusIsland && !dcTie) chosen = nullptr;
    double shortfall = 0;
    if (chosen && preventWithoutControllableGen && !dcTie &&
        IslandLacksControllableGeneration(island, tolerance, shortfall)) {
      island.SlackIfItWasViable = chosen;
      island.fSolutionInformation->Maxmis.max = shortfall;
      island.fSolutionInformation->IslandSolutionNotAttemptedDueToReserveLimits = true;
      chosen = nullptr;
    }
  }
  if (!chosen) return false;
  LogRed(Caption("KsT_Log_Theislandofbusdoesnothaveaslack:1") + BusText(chosen) +
         Caption("KsT_Log_Theislandofbusdoesnothaveaslack:2"));
  LogRed(Caption("KsT_Log_Buschangedtoslackbus:1") + BusText(chosen) + Caption("KsT_Log_Buschangedtoslackbus:2"));
  island.slack = chosen;
  island.forgslackbuscat = chosen->fMyCat;
  chosen->SetToSlack();
  if (makingEquivalent && chosen->gens)
    for (TGen* g : *chosen->gens)
      if (GenClosed(g)) {
        g->fRegBusSpecified = chosen;
        break;
      }
  return true;
}

// ---------------------------------------------------------------------------------------
// The whole topology pass

void TPowerSystem::SetBusTopology(bool setBusStatus, bool autoIslandSlack, bool makingEquivalent, bool allow1BusIsland,
                                  bool preventWithoutControllableGen, float tolerance) {
  fCheckTopology = false;
  TKeptIslandInformation kept;
  StoreIslandSolutionInformation(kept);

  std::vector<TBus*> candidates;
  for (TBus* bus : OrgSlackBusList)
    if (bus && bus->fybspos >= 1 && Bus(bus->fybspos) == bus && HasConnectedGen(bus)) candidates.push_back(bus);

  struct TRemembered {
    TBus* slack;
    float loss, lossWithState;
  };
  std::vector<TRemembered> remembered;
  for (TIsland* island = Islands; island; island = island->next)
    if (island->fViable && island->slack)
      remembered.push_back({island->slack, island->fIslandLossPercent, island->fIslandLossPercentWithSystemState});

  DestroyIslands();
  const auto ncand = static_cast<std::int32_t>(candidates.size());
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    // Pnodes group buses only while the case is consolidated; in full topology a pnode left
    // from an earlier pass may no longer be joined to the bus.
    const TBus* pnode = ConsolidationStatus != cstFullTopology && bus->fpNode ? bus->fpNode : bus;
    bus->fIsland = (pnode->fybspos >= 1 ? pnode->fybspos : pos) + ncand - 1;
  }
  for (std::int32_t k = 0; k < ncand; ++k) {
    candidates[static_cast<std::size_t>(k)]->fIsland = k;
    candidates[static_cast<std::size_t>(k)]->SetToSlack();
  }
  PropagateIslandNumbers(candidates);
  BuildIslandsFromNumbers(candidates, false, false);

  // Slack conflicts: the bus with the larger generation keeps the role.
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    TIsland* island = bus->pIsland;
    if (bus->fMyCat != 3 || !island || island->slack == bus) continue;
    if (!island->slack) {
      island->slack = bus;
      island->fViable = true;
      island->forgslackbuscat = bus->fMyCat;
      continue;
    }
    TBus* old = island->slack;
    TBus* demoted = bus;
    if (GenMaxMWSum(bus) > GenMaxMWSum(old)) {
      old->fMyCat = island->forgslackbuscat;
      if (old->fMyCat == 3) old->fMyCat = 2;
      island->slack = bus;
      island->forgslackbuscat = bus->fMyCat;
      demoted = old;
    } else {
      bus->fMyCat = 2;
    }
    LogRed(Caption("KsT_Log_Userinputspecifiesasaslackbus:1") + BusText(demoted) +
           Caption("KsT_Log_Userinputspecifiesasaslackbus:2"));
    LogRed(Caption("KsT_Log_Theislandofthisbusalreadyhasaslackat") + BusText(island->slack) + ".");
    LogRed(Caption("KsT_Log_BuschangedtoaPVbus:1") + BusText(demoted) + Caption("KsT_Log_BuschangedtoaPVbus:2"));
  }

  for (TIsland* island = Islands; island; island = island->next)
    if (!island->slack)
      island->fViable = ChooseIslandSlackBus(*island, autoIslandSlack, makingEquivalent, allow1BusIsland,
                                             preventWithoutControllableGen, tolerance);

  if (setBusStatus) {
    for (std::int32_t k = 1; k <= lvarea(); ++k) Area(k)->fStatus = 0;
    for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
      TBus* bus = Bus(pos);
      const bool connected = bus->pIsland && bus->pIsland->fViable;
      const bool justChanged = connected && bus->fstatus == 0;
      if (justChanged) bus->SetBusStatusJustChanged(true);
      bus->fstatus = connected ? 1 : 0;
      if (!connected) {
        bus->DeadenBus();
      } else {
        if (bus->fMyCat == 4) bus->fMyCat = GenCount(bus) > 0 ? 2 : 0;
        if (justChanged && bus->fe == 0 && bus->ff == 0) {
          bus->fvolt = 1.0;
          bus->fangle = 0;
          bus->fe = 1.0;
          bus->ff = 0;
        }
      }
      if (bus->pIsland && bus->pIsland->slack == bus) {
        bus->pIsland->forgslackbuscat = bus->fMyCat;
        if (bus->pIsland->fViable) bus->SetToSlack();
      }
      if (connected && bus->BusArea) bus->BusArea->fStatus = 1;
    }
  }

  SetIslandAreaRecords();

  // Set-aside buses follow their pnodes.
  for (TBus* bus : NonPnodeList) {
    if (!bus) continue;
    if (bus->fpNode && bus->fpNode != bus) {
      bus->pIsland = bus->fpNode->pIsland;
      bus->fIsland = bus->fpNode->fIsland;
    } else {
      bus->pIsland = nullptr;
      bus->fIsland = -1;
    }
  }

  bool someLossInvalid = false;
  for (TIsland* island = Islands; island; island = island->next)
    if (island->fViable && !island->ValidIslandLossPercent()) someLossInvalid = true;
  SetIslandGroupNumbers();
  CheckAllViableIslandsAndSetOffControlIfNecessary();

  // An area on area-slack control that already has its slack in a candidate's island.
  for (TBus* candidate : candidates) {
    TArea* area = candidate->BusArea;
    if (!area || area->ControlStatus != acASlack || !area->slack || !candidate->pIsland) continue;
    if (area->slack->pIsland != candidate->pIsland) continue;
    const TColor color = static_cast<TColor>(TTavSolutionOptions::getColorAGCMessages());
    AddToMessageLogWithColors(Caption("KsT_Log_AreaissettoAreaSlackcontrolbutalreadyhasapredefine:1") +
                                  area->whoAmI(idNumName, 0) +
                                  Caption("KsT_Log_AreaissettoAreaSlackcontrolbutalreadyhasapredefine:2"),
                              color, clWhite, false);
    AddToMessageLogWithColors(Caption("KsT_Log_SettingcontroltoOffAGCtoallowonlycontrolbythesyste"), color,
                              clWhite, false);
    area->ControlStatus = acNoControl;
  }

  LinesSetPosIn();
  InterfacesSetPosIn();

  for (const TRemembered& r : remembered)
    if (r.slack->pIsland && FindIslandByPointer(r.slack->pIsland)) {
      r.slack->pIsland->fIslandLossPercent = r.loss;
      r.slack->pIsland->fIslandLossPercentWithSystemState = r.lossWithState;
    }
  if (someLossInvalid)
    for (TIsland* island = Islands; island; island = island->next) {
      if (!island->fViable || island->ValidIslandLossPercent()) continue;
      double loadSum = 0, weighted = 0;
      for (std::int32_t k = 1; k <= lvarea(); ++k) {
        TArea* area = Area(k);
        if (!area->ValidLossPercent()) continue;
        if (std::find(area->fViableIslands.begin(), area->fViableIslands.end(), island) == area->fViableIslands.end())
          continue;
        const double load = area->TotalLoad(ptP, true);
        loadSum += load;
        weighted += load * area->LossPercent;
      }
      if (loadSum > 0) island->fIslandLossPercent = static_cast<float>(weighted / loadSum);
    }

  SetRadialPhaseShifterFlags();
  ClearDerivedStatus();
  RestoreIslandSolutionInformation(kept);
}

// Steps 12 and 13 of the pass: island aggregates and the areas' viable islands.
void TPowerSystem::SetIslandAreaRecords() {
  for (TIsland* island = Islands; island; island = island->next) {
    island->fSingleArea = true;
    island->fSingleSuperArea = true;
    island->NumberOfOnlineBusLoadsInTheIsland = 0;
  }
  auto record = [](TArea* area, TIsland* island, bool control) {
    const std::size_t before = area->fViableIslands.size();
    const int index = area->ViableIslandsAdd(island);
    if (control || area->fViableIslands.size() > before) {
      const bool present = static_cast<std::size_t>(index) <= area->fControlInViableIslands.size() &&
                           area->fControlInViableIslands[static_cast<std::size_t>(index) - 1];
      area->ControlInViableIslandsAddOrUpdate(index, control || (area->fViableIslands.size() == before && present));
    }
  };
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    TIsland* island = bus->pIsland;
    if (bus->fstatus != 1 || !island || !island->fViable || !bus->BusArea) continue;
    island->NumberOfOnlineBusLoadsInTheIsland += bus->BLCount(true);
    record(bus->BusArea, island, false);
    const TArea* slackArea = island->slack ? island->slack->BusArea : nullptr;
    if (bus->BusArea != slackArea) island->fSingleArea = false;
    if (!slackArea || !slackArea->SuperArea || bus->BusArea->SuperArea != slackArea->SuperArea)
      island->fSingleSuperArea = false;
  }
  NeedToSetSingleSuperAreaForAllIslands = false;

  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    TIsland* island = bus->pIsland;
    if (!island || !island->fViable || !bus->BusArea) continue;
    if (bus->gens)
      for (TGen* g : *bus->gens) {
        TArea* area = g->GetShuntObjectArea();
        if (!area || !GenClosed(g)) continue;
        if (area != bus->BusArea || g->fAGCable) record(area, island, g->fAGCable);
      }
    for (TBusLoad* load = bus->BusLoad; load; load = load->next) {
      TArea* area = load->GetShuntObjectArea();
      if (area && load->fstatus != 0) record(area, island, true);
    }
    if (bus->fstatus == 1 && bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i) {
        TArea* area = bus->ShuntList->Item(i)->GetShuntObjectArea();
        if (area && area != bus->BusArea) record(area, island, false);
      }
  }
  for (std::int32_t k = 1; k <= lvarea(); ++k) Area(k)->fViableIslandsAreValid = true;
}

// Viable islands joined by closed DC ties share the larger group number.
void TPowerSystem::SetIslandGroupNumbers() {
  std::int32_t viable = 0;
  for (TIsland* island = Islands; island; island = island->next)
    island->fIslandGroupNumber = island->fViable ? viable++ : -1;
  if (viable <= 1) return;
  auto join = [](const TBus* a, const TBus* b) {
    if (!a || !b || !a->pIsland || !b->pIsland || !a->pIsland->fViable || !b->pIsland->fViable) return false;
    std::int32_t& ga = a->pIsland->fIslandGroupNumber;
    std::int32_t& gb = b->pIsland->fIslandGroupNumber;
    if (ga == gb) return false;
    ga = gb = std::max(ga, gb);
    return true;
  };
  // Each round raises at least one group number, so at most as many rounds as viable islands.
  for (std::int32_t round = 0; round <= viable; ++round) {
    bool changed = false;
    for (std::int32_t k = 1; k <= lvdc(); ++k)
      if (const TDCLine* dc = DC(k); dc && dc->fStatus == 1) changed = join(dc->pRBus, dc->pIBus) || changed;
    for (const auto& vsc : VSCDCLines)
      if (vsc && vsc->fStatus == 1) changed = join(vsc->FromConvBus(), vsc->ToConvBus()) || changed;
    if (!changed) break;
  }
}

void TPowerSystem::CheckAreaViableIslandsAndSetOffControlIfNecessary() {
  for (std::int32_t k = 1; k <= lvarea(); ++k) Area(k)->CheckViableIslandsAndSetOffControlIfNecessary(false);
}

void TPowerSystem::CheckAllViableIslandsAndSetOffControlIfNecessary() {
  CheckAreaViableIslandsAndSetOffControlIfNecessary();
  CheckSuperAreaViableIslandsAndSetOffControlIfNecessary();
}

void TPowerSystem::CheckSuperAreaViableIslandsAndSetOffControlIfNecessary() {
  for (auto& superArea : SuperAreas)
    if (superArea) superArea->CheckViableIslandsAndSetOffControlIfNecessary(false);
}

void TPowerSystem::SetSingleSuperAreaForAllIslands() {
  if (!NeedToSetSingleSuperAreaForAllIslands) return;
  for (TIsland* island = Islands; island; island = island->next) island->fSingleSuperArea = true;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    const TBus* bus = Bus(pos);
    const TIsland* island = bus->pIsland;
    if (bus->fstatus != 1 || !island || !island->fViable || !bus->BusArea) continue;
    const TArea* slackArea = island->slack ? island->slack->BusArea : nullptr;
    if (!slackArea || !slackArea->SuperArea || bus->BusArea->SuperArea != slackArea->SuperArea)
      bus->pIsland->fSingleSuperArea = false;
  }
  NeedToSetSingleSuperAreaForAllIslands = false;
}

// ---------------------------------------------------------------------------------------
// Islands and statuses only

void TPowerSystem::SetBusTopologyJustStatus(bool /*setBusStatus*/, bool autoIslandSlack, bool usePnodes,
                                            bool createAtLeastOneIsland) {
  TKeptIslandInformation kept;
  StoreIslandSolutionInformation(kept);
  std::vector<TBus*> candidates;
  for (TBus* bus : OrgSlackBusList) {
    if (!bus || bus->fybspos < 1 || Bus(bus->fybspos) != bus || !HasConnectedGen(bus)) continue;
    const TIsland* island = bus->pIsland && FindIslandByPointer(bus->pIsland) ? bus->pIsland : nullptr;
    if (!island || island->NumberOfOnlineBusLoadsInTheIsland > 0 || IslandHasClosedDCTie(island))
      candidates.push_back(bus);
  }
  DestroyIslands();
  const auto ncand = static_cast<std::int32_t>(candidates.size());
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) Bus(pos)->fIsland = pos + ncand - 1;
  for (std::int32_t k = 0; k < ncand; ++k) {
    candidates[static_cast<std::size_t>(k)]->fIsland = k;
    candidates[static_cast<std::size_t>(k)]->SetToSlack();
  }
  PropagateIslandNumbers(candidates);
  if (usePnodes)
    for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
      if (TBus* bus = Bus(pos); bus->fpNode && bus->fpNode != bus) bus->fIsland = bus->fpNode->fIsland;
  BuildIslandsFromNumbers(candidates, createAtLeastOneIsland, usePnodes);
  for (TIsland* island = Islands; island; island = island->next)
    if (!island->slack) island->fViable = ChooseIslandSlackBus(*island, autoIslandSlack, false, false, false, 0);
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    bus->fstatus = bus->pIsland && bus->pIsland->fViable ? 1 : 0;
  }
  RestoreIslandSolutionInformation(kept);
}

// ---------------------------------------------------------------------------------------
// The cheap check

bool TPowerSystem::BusTopologyError() {
  bool error = false;
  for (TIsland* island = Islands; island; island = island->next) {
    if (island->fViable && island->NumberOfOnlineBusLoadsInTheIsland <= 0 && !IslandHasClosedDCTie(island))
      error = true;
    if (TBus* slack = island->slack) {
      if (slack->fMyCat != 3) {
        island->slack = nullptr;
        error = true;
      } else if (!HasConnectedGen(slack)) {
        island->slack = nullptr;
        slack->fMyCat = 0;
        error = true;
      }
    }
  }
  for (TBus* bus : OrgSlackBusList) {
    if (!bus || bus->fMyCat == 3 || !HasConnectedGen(bus)) continue;
    bus->SetToSlack();
    error = true;
    if (bus->pIsland && bus->pIsland->slack &&
        std::find(OrgSlackBusList.begin(), OrgSlackBusList.end(), bus->pIsland->slack) == OrgSlackBusList.end()) {
      LogRed(Caption("KsT_Log_Buswaspreviouslydefinedasaslackbusbutlostgeneratio:1") + BusText(bus) +
             Caption("KsT_Log_Buswaspreviouslydefinedasaslackbusbutlostgeneratio:2"));
      LogRed(Caption("KsT_Log_Generationhasbeenrestoredsobuschangedbacktoaslackb:1") + BusText(bus) +
             Caption("KsT_Log_Generationhasbeenrestoredsobuschangedbacktoaslackb:2"));
    }
  }
  if (!error)
    for (const TTRLine* line = Lines; line; line = line->next)
      if (line->FullyClosed() && line->pfbs && line->ptbs && line->pfbs->pIsland != line->ptbs->pIsland) {
        error = true;
        break;
      }
  LinesSetPosIn();
  InterfacesSetPosIn();
  if (!error) {
    const std::int32_t n = lvbus();
    std::vector<std::int32_t> label(static_cast<std::size_t>(n) + 1, 0);
    std::vector<TBus*> queue;
    queue.reserve(static_cast<std::size_t>(n));
    for (TIsland* island = Islands; island && !error; island = island->next) {
      if (!island->fViable) continue;
      TBus* slack = island->slack;
      if (!slack || slack->fybspos < 1 || slack->fybspos > n) {
        error = true;
        break;
      }
      queue.clear();
      queue.push_back(slack);
      label[static_cast<std::size_t>(slack->fybspos)] = slack->fnum;
      for (std::size_t head = 0; head < queue.size(); ++head)
        for (const TConnection* c = queue[head]->conhd; c; c = c->next) {
          if (!ClosedACBranch(c) || !c->TheBus) continue;
          const std::int32_t pos = c->TheBus->fybspos;
          if (pos < 1 || pos > n || label[static_cast<std::size_t>(pos)] == slack->fnum) continue;
          label[static_cast<std::size_t>(pos)] = slack->fnum;
          queue.push_back(c->TheBus);
        }
    }
    for (std::int32_t pos = 1; pos <= n && !error; ++pos) {
      const TBus* bus = Bus(pos);
      if (!bus->pIsland) {
        error = true;
      } else if (bus->pIsland->fViable &&
                 (!bus->pIsland->slack || label[static_cast<std::size_t>(pos)] != bus->pIsland->slack->fnum)) {
        error = true;
      }
    }
    std::map<const TArea*, std::int32_t> scratch;
    for (std::int32_t k = 1; k <= lvarea() && !error; ++k)
      if (!Area(k)->fViableIslandsAreValid) error = true;
    for (std::int32_t pos = 1; pos <= n && !error; ++pos) {
      const TBus* bus = Bus(pos);
      if (bus->fstatus != 1 || !bus->BusArea || !bus->gens) continue;
      for (const TGen* g : *bus->gens) {
        if (!GenClosed(g) || !g->fAGCable) continue;
        std::int32_t& s = scratch[bus->BusArea];
        if (s == 0) s = bus->fIsland;
        if (bus->fIsland != s) error = true;
      }
    }
  }
  if (!error) {
    bool anyViable = false;
    for (const TIsland* island = Islands; island; island = island->next) anyViable = anyViable || island->fViable;
    error = !anyViable;
  }
  if (!error) SetRadialPhaseShifterFlags();
  return error;
}

// ---------------------------------------------------------------------------------------
// Derived status

void TPowerSystem::ClearDerivedStatus() {
  const bool breakers = DoSomeBreakersExist(BranchDeviceTypeBit(btBreaker));
  for (TTRLine* line = Lines; line; line = line->next) ResetDerivedStatus(breakers, line->PROTECTED_DerivedStatus);
  for (TTRLine* line = Breakers; line; line = line->next) ResetDerivedStatus(breakers, line->PROTECTED_DerivedStatus);
  for (TTRLine* line = ConsBranches; line; line = line->next) ResetDerivedStatus(breakers, line->PROTECTED_DerivedStatus);
  auto busDevices = [breakers](TBus* bus) {
    if (!bus) return;
    if (bus->gens)
      for (TGen* g : *bus->gens) ResetDerivedStatus(breakers, g->PROTECTED_DerivedStatus);
    for (TBusLoad* load = bus->BusLoad; load; load = load->next)
      ResetDerivedStatus(breakers, load->PROTECTED_DerivedStatus);
    if (bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i)
        ResetDerivedStatus(breakers, bus->ShuntList->Item(i)->PROTECTED_DerivedStatus);
  };
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) busDevices(Bus(pos));
  for (TBus* bus : NonPnodeList) busDevices(bus);
  for (std::int32_t k = 1; k <= lvdc(); ++k)
    if (TDCLine* dc = DC(k)) ResetDerivedStatus(breakers, dc->PROTECTED_DerivedStatus);
  for (auto& vsc : VSCDCLines)
    if (vsc) ResetDerivedStatus(breakers, vsc->PROTECTED_DerivedStatus);
  UpdateDerivedStatus = false;
}

// ---------------------------------------------------------------------------------------
// Buses cut off by a set of opened branches

bool TPowerSystem::SetBusStatusBasedOnSpecifiedLineOpens(const std::vector<TTRLine*>& lineOpens,
                                                         std::vector<TBus*>* isolatedBuses, bool useStatusInCTG,
                                                         bool doSetBusStatus) {
  bool shuntDeviceIsolated = false;
  const std::int32_t n = lvbus();
  std::vector<std::int32_t> groupOf(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::uint8_t> expanded(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::vector<TBus*>> groups(1);
  std::vector<std::size_t> cursor(1, 0);
  auto validPos = [&](const TBus* bus) { return bus && bus->fybspos >= 1 && bus->fybspos <= n && Bus(bus->fybspos) == bus; };
  auto startGroup = [&](TBus* bus) {
    groups.emplace_back();
    cursor.push_back(0);
    if (!validPos(bus) || groupOf[static_cast<std::size_t>(bus->fybspos)] != 0) return;
    groupOf[static_cast<std::size_t>(bus->fybspos)] = static_cast<std::int32_t>(groups.size() - 1);
    groups.back().push_back(bus);
  };
  for (TTRLine* line : lineOpens) {
    if (!line) continue;
    startGroup(line->pfbs);
    startGroup(line->ptbs);
  }
  auto counts = [useStatusInCTG](const TConnection* c) {
    if (ConnectionInService(c)) return true;
    return useStatusInCTG && c->cat == ac && c->TheBranch && static_cast<const TTRLine*>(c->TheBranch)->StatusInCTG == 1;
  };
  // Merging moves the smaller group's buses into the larger; a bus is moved at most log n
  // times, so the whole search stays near linear.
  auto merge = [&](std::size_t from, std::size_t into) {
    for (TBus* b : groups[from]) {
      groupOf[static_cast<std::size_t>(b->fybspos)] = static_cast<std::int32_t>(into);
      groups[into].push_back(b);
    }
    groups[from].clear();
    cursor[from] = 0;
  };
  for (;;) {
    int expandedThisRound = 0;
    for (std::size_t g = 1; g < groups.size(); ++g) {
      while (cursor[g] < groups[g].size() && expanded[static_cast<std::size_t>(groups[g][cursor[g]]->fybspos)])
        ++cursor[g];
      if (cursor[g] >= groups[g].size()) continue;
      TBus* bus = groups[g][cursor[g]++];
      expanded[static_cast<std::size_t>(bus->fybspos)] = 1;
      ++expandedThisRound;
      std::size_t own = g;
      for (const TConnection* c = bus->conhd; c && !groups[own].empty(); c = c->next) {
        if (!counts(c) || !validPos(c->TheBus)) continue;
        const auto farPos = static_cast<std::size_t>(c->TheBus->fybspos);
        const auto other = static_cast<std::size_t>(groupOf[farPos]);
        if (other == 0) {
          groupOf[farPos] = static_cast<std::int32_t>(own);
          groups[own].push_back(c->TheBus);
        } else if (other != own && !groups[other].empty()) {
          if (groups[other].size() > groups[own].size()) {
            merge(own, other);
            own = other;
          } else {
            merge(other, own);
          }
        }
      }
    }
    if (expandedThisRound <= 1) break;
  }
  // A group whose every bus has been expanded reached no farther: it is cut off. A last
  // lone growing group is the rest of the network.
  for (std::size_t g = 1; g < groups.size(); ++g)
    while (cursor[g] < groups[g].size() && expanded[static_cast<std::size_t>(groups[g][cursor[g]]->fybspos)])
      ++cursor[g];
  const double base = CaseSystemMVABase();
  const double threshold = 0.01 / base;
  for (std::size_t g = 1; g < groups.size(); ++g) {
    if (groups[g].empty() || cursor[g] < groups[g].size()) continue;
    for (TBus* bus : groups[g]) {
      if (isolatedBuses && (useStatusInCTG || bus->fstatus == 1)) isolatedBuses->push_back(bus);
      if (doSetBusStatus) {
        if (useStatusInCTG)
          bus->StatusInCTG = 0;
        else
          bus->fstatus = 0;
      }
      if (!shuntDeviceIsolated) {
        double gen = 0;
        if (bus->gens)
          for (const TGen* gg : *bus->gens)
            if (GenClosed(gg)) gen += gg->MWRef;
        const double net = OnlineLoadMW(bus) + bus->fg - gen;
        if (std::fabs(net) > threshold) shuntDeviceIsolated = true;
      }
    }
  }
  return shuntDeviceIsolated;
}
