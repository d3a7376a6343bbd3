// Incremental topology processing: while the case is consolidated, only the subnets whose
// breakers changed are expanded to their buses and consolidated again, instead of the whole
// case. A subnet is a group of buses joined by switching devices of any status.
#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "case/branches/CaseChecks.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/BusPositionSets.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "platform/UiServices.h"

namespace {

constexpr TColor kTopologyFill = 0xC8FFC8;  // red 200, green 255, blue 200
void LogTopologyLine(const std::string& text) { AddToMessageLogWithColors(text, clBlack, kTopologyFill, true); }

std::vector<TSwitchedSHunt*> ShuntsOn(const TBus* bus) {
  std::vector<TSwitchedSHunt*> list;
  if (bus->ShuntList)
    for (int i = 0; i < bus->ShuntList->Count(); ++i) list.push_back(bus->ShuntList->Item(i));
  return list;
}
}  // namespace

// Subnets of the bus array: buses joined by branches that may consolidate, whatever their
// status and whatever prevents them. Only groups of two buses or more are kept.
void TPowerSystem::BuildSubnets() {
  Subnets.clear();
  const std::int32_t n = lvbus();
  TBusPositionSets sets(n);
  auto find = [&sets](std::int32_t x) { return sets.Find(x); };
  auto inArray = [this, n](const TBus* bus) { return bus && bus->fybspos >= 1 && bus->fybspos <= n && Bus(bus->fybspos) == bus; };
  std::vector<TTRLine*> switching;
  for (TTRLine* line = Lines; line; line = line->next) {
    if (!BranchCanConsolidate(*line) || !inArray(line->pfbs) || !inArray(line->ptbs)) continue;
    switching.push_back(line);
    sets.Join(line->pfbs->fybspos, line->ptbs->fybspos);
  }
  std::unordered_map<std::int32_t, std::size_t> index;
  std::vector<std::int32_t> size(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t pos = 1; pos <= n; ++pos) ++size[static_cast<std::size_t>(find(pos))];
  for (std::int32_t pos = 1; pos <= n; ++pos) {
    const std::int32_t root = find(pos);
    if (size[static_cast<std::size_t>(root)] < 2) continue;
    auto [it, added] = index.emplace(root, Subnets.size());
    if (added) Subnets.emplace_back();
    Subnets[it->second].Buses.push_back(Bus(pos));
  }
  for (TTRLine* line : switching)
    if (auto it = index.find(find(line->pfbs->fybspos)); it != index.end()) Subnets[it->second].Breakers.push_back(line);
}

int TPowerSystem::IncrementallyExpandSystem(bool doTheLog) {
  if (ConsolidationStatus != cstConsolidated || Subnets.empty()) return 0;
  const bool allowVoltages = POWERSYSTEM_ALLOW_INSERTLINEINTOLINES_TO_MODIFY_BUS_VOLTAGES;
  POWERSYSTEM_ALLOW_INSERTLINEINTOLINES_TO_MODIFY_BUS_VOLTAGES = false;
  int count = 0;
  for (TSubnet& subnet : Subnets) {
    if (subnet.ConsolidationStatus != cstConsolidated) continue;
    const bool changed = subnet.UpdatedByIncTP ||
                         std::any_of(subnet.Breakers.begin(), subnet.Breakers.end(), [](const TTRLine* l) {
                           return l->StatusJustChanged() || l->IncrementalTPPreventConsolidationClosedBreaker();
                         });
    if (!changed) continue;
    subnet.ConsolidationStatus = cstExpanded;
    ++count;
    const std::unordered_set<const TBus*> members(subnet.Buses.begin(), subnet.Buses.end());
    // Set-aside buses return to the array at their place by number.
    for (TBus* bus : subnet.Buses) {
      if (bus->fybspos >= 1) continue;
      std::erase(NonPnodeList, bus);
      auto owned = std::find_if(setAsideBuses_.begin(), setAsideBuses_.end(), [bus](const auto& b) { return b.get() == bus; });
      if (owned == setAsideBuses_.end()) continue;
      TKsOwned<TBus> taken = std::move(*owned);
      setAsideBuses_.erase(owned);
      const std::int32_t at = PSFindBusPos(bus->fnum, true);
      const auto index = static_cast<std::size_t>(std::max(at, 1) - 1);
      buses_.insert(buses_.begin() + static_cast<std::ptrdiff_t>(std::min(index, buses_.size())), std::move(taken));
      SyncBusNumbers();
      RenumberBusPositions(1);
    }
    // Devices on the subnet's buses go back to their own buses.
    for (TBus* bus : subnet.Buses) {
      bus->fbcap = bus->OrigBCap;
      bus->fg = bus->OrigG;
    }
    for (TBus* bus : subnet.Buses) {
      if (bus->gens)
        for (TGen* g : std::vector<TGen*>(*bus->gens))
          if (g->OrigBus && g->OrigBus != bus && members.contains(g->OrigBus)) MoveDeviceToBus(g, g->OrigBus, g->OrigID);
      for (TSwitchedSHunt* s : ShuntsOn(bus))
        if (s->OrigBus && s->OrigBus != bus && members.contains(s->OrigBus)) MoveDeviceToBus(s, s->OrigBus, s->OrigID);
      std::vector<TBusLoad*> loads;
      for (TBusLoad* load = bus->BusLoad; load; load = load->next) loads.push_back(load);
      for (TBusLoad* load : loads)
        if (load->OrigBus && load->OrigBus != bus && members.contains(load->OrigBus))
          MoveDeviceToBus(load, load->OrigBus, load->OrigID);
    }
    for (TTRLine* line = Lines; line; line = line->next) {
      const bool from = line->OrigPfbs && members.contains(line->OrigPfbs) && line->OrigPfbs != line->pfbs;
      const bool to = line->OrigPtbs && members.contains(line->OrigPtbs) && line->OrigPtbs != line->ptbs;
      if (from || to) line->MoveToOrigBus(from && to ? 2 : (from ? 0 : 1));
    }
    for (std::int32_t k = 1; k <= lvdc(); ++k) {
      TDCLine* dc = DC(k);
      if (dc->OrigpRBus && members.contains(dc->OrigpRBus)) dc->pRBus = dc->OrigpRBus;
      if (dc->OrigpIBus && members.contains(dc->OrigpIBus)) dc->pIBus = dc->OrigpIBus;
    }
    for (TBus* bus : subnet.Buses) bus->fpNode = bus;
    // The subnet's absorbed breakers rejoin the network, last to first.
    for (auto it = subnet.Breakers.rbegin(); it != subnet.Breakers.rend(); ++it) {
      TTRLine* line = *it;
      if (line->ConsolidationStatus != 1) continue;
      line->ConsolidationStatus = 0;
      if (line->InLines_Breakers_orConsBranches == 1) UnlinkBranchFromChain(Breakers, line);
      else if (line->InLines_Breakers_orConsBranches == 2) UnlinkBranchFromChain(ConsBranches, line);
      else continue;
      line->InLines_Breakers_orConsBranches = 0;
      InsertLineIntoLines(line, false);
    }
  }
  POWERSYSTEM_ALLOW_INSERTLINEINTOLINES_TO_MODIFY_BUS_VOLTAGES = allowVoltages;
  if (count > 0) {
    ConsolidationStatus = cstExpanded;
    OrderGens();
    if (doTheLog) LogTopologyLine("Incremental TP Expanded: " + std::to_string(count) + " Subnet(s).");
    DestroyYBusAndJacobians(true, true);
    BuildConnect();
  }
  return count;
}

int TPowerSystem::IncrementallyConsolidateSystem(bool doTheLog, bool setOrigData, bool setUpdatedByIncTP) {
  if (ConsolidationStatus != cstExpanded) return 0;
  SetHardCodedBusZBRNodePriority();
  int count = 0;
  for (TSubnet& subnet : Subnets) {
    if (subnet.ConsolidationStatus != cstExpanded) continue;
    const std::unordered_set<const TBus*> members(subnet.Buses.begin(), subnet.Buses.end());
    // Superbuses of the subnet over its closed breakers that nothing keeps apart.
    std::unordered_map<TBus*, TBus*> parent;
    for (TBus* bus : subnet.Buses) parent[bus] = bus;
    auto find = [&parent](TBus* x) {
      while (parent[x] != x) x = parent[x] = parent[parent[x]];
      return x;
    };
    for (TTRLine* line : subnet.Breakers) {
      if (!line->FullyClosed() || line->ModelPreventingConsolidation() ||
          line->IncrementalTPPreventConsolidationClosedBreaker() || !members.contains(line->pfbs) ||
          !members.contains(line->ptbs))
        continue;
      TBus* a = find(line->pfbs);
      TBus* b = find(line->ptbs);
      if (a != b) parent[b] = a;
    }
    std::unordered_map<TBus*, TBus*> best;
    for (TBus* bus : subnet.Buses) {
      TBus*& p = best[find(bus)];
      if (!p || BetterPnode(bus, p)) p = bus;
    }
    for (TBus* bus : subnet.Buses) bus->fpNode = best[find(bus)];
    if (setOrigData)
      for (TBus* bus : subnet.Buses) {
        bus->OrigBCap = bus->fbcap;
        bus->OrigG = bus->fg;
      }
    for (TBus* bus : subnet.Buses) {
      TBus* pnode = bus->fpNode;
      if (pnode == bus) continue;
      bus->fConsolidated = true;
      if (bus->gens)
        for (TGen* g : std::vector<TGen*>(*bus->gens)) {
          if (setOrigData) { g->OrigBus = bus; g->OrigID = g->fID; g->OrigRegBus = g->fRegBusSpecified; }
          MoveDeviceToBus(g, pnode, std::string());
        }
      for (TSwitchedSHunt* s : ShuntsOn(bus)) {
        if (setOrigData) { s->OrigBus = bus; s->OrigID = s->fID; s->OrigRegBus = s->fRegBus; }
        MoveDeviceToBus(s, pnode, std::string());
      }
      while (TBusLoad* load = bus->BusLoad) {
        if (setOrigData) { load->OrigBus = bus; load->OrigID = load->fID; }
        MoveDeviceToBus(load, pnode, std::string());
      }
      if (bus->fbcap != 0) { pnode->fbcap += bus->fbcap; bus->fbcap = 0; }
      if (bus->fg != 0) { pnode->fg += bus->fg; bus->fg = 0; }
    }
    // Breakers inside one superbus leave the network; other branches move to the pnodes.
    for (TTRLine* line = Lines; line;) {
      TTRLine* next = line->next;
      const bool fromIn = members.contains(line->pfbs), toIn = members.contains(line->ptbs);
      if (fromIn || toIn) {
        TBus* f = fromIn ? line->pfbs->fpNode : line->pfbs;
        TBus* t = toIn ? line->ptbs->fpNode : line->ptbs;
        if (f == t) {
          line->ConsolidationStatus = 1;
          UnlinkBranchFromChain(Lines, line);
          const std::uint8_t list = BranchCanConsolidate(*line) ? 1 : 2;
          line->InLines_Breakers_orConsBranches = list;
          TTRLine*& head = list == 1 ? Breakers : ConsBranches;
          line->next = head;
          if (head) head->prev = line;
          head = line;
        } else {
          line->ConsolidationStatus = 0;
          const bool fromMoves = fromIn && f != line->pfbs, toMoves = toIn && t != line->ptbs;
          if (fromMoves || toMoves) line->MoveToPnode(false, fromMoves && toMoves ? 2 : (fromMoves ? 0 : 1));
        }
      }
      line = next;
    }
    for (std::int32_t k = 1; k <= lvdc(); ++k) {
      TDCLine* dc = DC(k);
      if (members.contains(dc->pRBus)) dc->pRBus = dc->pRBus->fpNode;
      if (members.contains(dc->pIBus)) dc->pIBus = dc->pIBus->fpNode;
    }
    for (TTRLine* line : subnet.Breakers) line->StatusJustChangedSet(false);
    subnet.UpdatedByIncTP = setUpdatedByIncTP;
    subnet.ConsolidationStatus = cstConsolidated;
    ++count;
  }
  if (count > 0) {
    ConsolidationStatus = cstConsolidated;
    OrderGens();
    DestroyYBusAndJacobians(false, true);
    SplitPNodeAndNonPnodeLists(false);
    // Regulated buses follow their pnodes.
    for (TTRLine* line = Lines; line; line = line->next)
      if (line->pxf && line->pxf->fRegBus && line->pxf->OrigRegBus && line->pxf->OrigRegBus->fpNode)
        line->pxf->SetRegBus(line->pxf->OrigRegBus->fpNode);
    for (std::int32_t k = 1; k <= lvgen(); ++k)
      if (TGen* g = Gen(k); g->fRegBusSpecified && g->fRegBusSpecified->fpNode && g->fRegBusSpecified->fpNode != g->fRegBusSpecified)
        g->fRegBusSpecified = g->fRegBusSpecified->fpNode;
    for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
      for (TSwitchedSHunt* s : ShuntsOn(Bus(pos)))
        if (s->fRegBus && s->fRegBus->fpNode && s->fRegBus->fpNode != s->fRegBus) s->fRegBus = s->fRegBus->fpNode;
    BuildConnect();
    CTGIdentifyBreakersThatAreNotConsolidatedAndAttachedToGenerators();
    int errors = 0, warnings = 0;
    BuildAndValidateSystem(*this, errors, warnings, false, false, true);
    ValidationErrors = errors;
    ValidationWarnings = warnings;
    RefreshTopologyIfNeeded();
    InitializeForPF();
    if (doTheLog)
      LogTopologyLine("Incremental TP Consolidated " + std::to_string(count) + " Subnet(s). ->" + std::to_string(lvbus()) +
                      " Buses.");
  }
  return count;
}

void TPowerSystem::IncrementallyExpandAndConsolidateSystem(bool setOrigData, bool setUpdatedByIncTP) {
  const std::int32_t before = lvbus();
  const int expanded = IncrementallyExpandSystem(false);
  SetHardCodedBusZBRNodePriority();
  const int consolidated = IncrementallyConsolidateSystem(false, setOrigData, setUpdatedByIncTP);
  const int count = std::max(expanded, consolidated);
  if (count <= 0) return;
  const std::int32_t after = lvbus();
  std::string line = setUpdatedByIncTP ? "Incremental Topology Processing" : "Restoring Topology";
  line += ": " + std::to_string(count) + " Subnet processed; ";
  if (after > before)
    line += std::to_string(after - before) + " Superbuses added";
  else
    line += std::to_string(before - after) + " Superbuses removed";
  LogTopologyLine(line);
}
