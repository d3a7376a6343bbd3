// Breaker consolidation: buses joined by closed switching devices collapse into one primary
// node (pnode) for solving, and expand back afterwards with every device, branch and bus
// where it was. Nested requests count; only the outermost pair consolidates and expands.
#include <algorithm>
#include <numeric>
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
#include "case/groups/Substation.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/DateParts.h"
#include "foundation/numtext/DateTimeText.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {

constexpr TColor kTopologyFill = 0xC8FFC8;  // red 200, green 255, blue 200

void LogTopologyLine(const std::string& text) { AddToMessageLogWithColors(text, clBlack, kTopologyFill, true); }

std::string NowText() { return FormatDateTime("c", detail::PartsToDateTime(detail::NowParts())); }

TBus* PnodeOf(TBus* bus) { return bus && bus->fpNode ? bus->fpNode : bus; }
bool IsPnode(const TBus* bus) { return !bus->fpNode || bus->fpNode == bus; }

// The ID itself when nothing at the bus takes it, else the next free one of two characters.
template <class Taken>
std::string FreeID(const std::string& id, Taken taken) {
  if (!taken(id)) return id;
  std::string candidate = "1";
  for (int guard = 0; guard < 1400; ++guard) {  // 36 * 36 two-character IDs at most
    if (!taken(candidate)) return candidate;
    candidate = StringClass::GoToNextCircuitID(candidate, 2);
  }
  return id;
}

void MoveGenTo(TGen* gen, TBus* to, const std::string& id) {
  if (TBus* from = gen->TheBus; from && from->gens)
    std::erase(*from->gens, gen);
  gen->TheBus = to;
  gen->fID = id;
  to->AddGen(gen);
}

void MoveLoadTo(TBusLoad* load, TBus* to, const std::string& id) {
  if (load->TheBus) load->TheBus->BLRemoveByLoadPointer(load);
  load->TheBus = to;
  load->fID = id;
  to->BLAdd(load, false);
}

void MoveShuntTo(TSwitchedSHunt* shunt, TBus* to, const std::string& id) {
  TKsOwned<TSwitchedSHunt> owned;
  if (TBus* from = shunt->TheBus; from && from->ShuntList) owned = from->ShuntList->Remove(shunt);
  if (!owned) return;
  shunt->TheBus = to;
  shunt->fID = id;
  if (!to->ShuntList) to->ShuntList = std::make_unique<TSwitchedShuntList>();
  to->ShuntList->Add(std::move(owned));
}

std::vector<TSwitchedSHunt*> ShuntsOf(const TBus* bus) {
  std::vector<TSwitchedSHunt*> list;
  if (bus->ShuntList)
    for (int i = 0; i < bus->ShuntList->Count(); ++i) list.push_back(bus->ShuntList->Item(i));
  return list;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Which branches may vanish inside a superbus

bool TPowerSystem::BranchCanConsolidate(const TTRLine& line) {
  // Zero-impedance branches collapse like the switching devices.
  return line.fConsolidateBranch && (line.IsSwitchingDevice() || line.BranchDeviceType() == btZBR);
}

// ---------------------------------------------------------------------------------------
// Pnode pointers

void TPowerSystem::ResetPnodePointers() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) Bus(pos)->fpNode = Bus(pos);
}

void TPowerSystem::SetPnodePointers(bool setBranchConsolidationStatus, bool preserveBreakers) {
  MarkBranchesPreventedFromConsolidating();
  ClearInContingencyFlags(2);
  if (preserveBreakers) {
    std::string errors;
    FlagElementsInContingencies(2, errors);
  }
  SetHardCodedBusZBRNodePriority();
  BuildSuperBuses(setBranchConsolidationStatus, preserveBreakers, false);
}

void TPowerSystem::SetPnodePointersConsolidatingEverything(bool setBranchConsolidationStatus) {
  for (TTRLine* line = Lines; line; line = line->next) line->ModelPreventingConsolidationSet(false);
  SetHardCodedBusZBRNodePriority();
  BuildSuperBuses(setBranchConsolidationStatus, false, true);
}

void TPowerSystem::SetHardCodedBusZBRNodePriority() {
  // What a bus holds ranks above its branches; the first rule that applies decides.
  std::unordered_set<const TBus*> genReg, shuntReg, xfReg, dcBus;
  for (std::int32_t k = 1; k <= lvgen(); ++k)
    if (const TGen* g = Gen(k); g->fRegBusSpecified) genReg.insert(g->fRegBusSpecified);
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    for (const TSwitchedSHunt* s : ShuntsOf(Bus(pos)))
      if (s->fRegBus) shuntReg.insert(s->fRegBus);
  for (const TTRLine* line = Lines; line; line = line->next)
    if (line->pxf && line->pxf->fRegBus) xfReg.insert(line->pxf->fRegBus);
  for (std::int32_t k = 1; k <= lvdc(); ++k) {
    dcBus.insert(DC(k)->pRBus);
    dcBus.insert(DC(k)->pIBus);
  }
  for (const auto& vsc : VSCDCLines)
    if (vsc) {
      dcBus.insert(vsc->FromConvBus());
      dcBus.insert(vsc->ToConvBus());
    }
  auto branchRank = [](TBranchDeviceType t) -> std::uint32_t {
    switch (t) {
      case btSeriesCap: return 9;
      case btXfrmr: return 8;
      case btLine: return 7;
      case btZBR: return 6;
      case btBreaker: return 5;
      case btLoadBreakDisconnect: return 4;
      case btDisconnect: return 3;
      case btFuse: return 1;
      case btGroundDisconnect: return 0;
      default: return 10;
    }
  };
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    std::uint32_t p = 0;
    if (bus->fMyCat == 3) p = 19;
    else if (std::any_of(MultiTerminalDCList.begin(), MultiTerminalDCList.end(),
                         [bus](const auto& mt) { return mt && mt->IsConnectedToACBus(bus); })) p = 18;
    else if (genReg.contains(bus)) p = 17;
    else if (shuntReg.contains(bus)) p = 16;
    else if (xfReg.contains(bus)) p = 15;
    else if (dcBus.contains(bus)) p = 14;
    else if (bus->hasGen()) p = 13;
    else if (bus->hasShunt()) p = 12;
    else if (bus->hasLoad()) p = 11;
    else
      for (const TConnection* c = bus->conhd; c; c = c->next) {
        if (c->cat != ac || !c->TheBranch) continue;
        const std::uint32_t r = branchRank(static_cast<const TTRLine*>(c->TheBranch)->BranchDeviceType());
        p = std::max(p, r);
        if (r == 10) break;
      }
    bus->HardCodedBusZBRNodePriority = p;
  }
}

bool TPowerSystem::BetterPnode(const TBus* x, const TBus* y) {
  const bool xs = x->fMyCat == 3, ys = y->fMyCat == 3;
  if (xs != ys) return xs;
  if (x->UserBusZBRNodePriority != y->UserBusZBRNodePriority)
    return x->UserBusZBRNodePriority > y->UserBusZBRNodePriority;
  if (x->HardCodedBusZBRNodePriority != y->HardCodedBusZBRNodePriority)
    return x->HardCodedBusZBRNodePriority > y->HardCodedBusZBRNodePriority;
  return x->fnum < y->fnum;
}

// Moves with the ID given (or, when it is taken there or empty, the next free one).
void TPowerSystem::MoveDeviceToBus(TGen* gen, TBus* to, const std::string& id) {
  const std::string want = id.empty() ? gen->fID : id;
  MoveGenTo(gen, to, FreeID(want, [to, gen](const std::string& x) { TGen* g = to->FindGen(x); return g && g != gen; }));
}
void TPowerSystem::MoveDeviceToBus(TSwitchedSHunt* shunt, TBus* to, const std::string& id) {
  const std::string want = id.empty() ? shunt->fID : id;
  MoveShuntTo(shunt, to, FreeID(want, [to, shunt](const std::string& x) {
                TSwitchedSHunt* s = to->SShuntFind(x);
                return s && s != shunt;
              }));
}
void TPowerSystem::MoveDeviceToBus(TBusLoad* load, TBus* to, const std::string& id) {
  const std::string want = id.empty() ? load->fID : id;
  MoveLoadTo(load, to, FreeID(want, [to, load](const std::string& x) {
               TBusLoad* l = to->BLFind(x);
               return l && l != load;
             }));
}

// Groups the buses joined by closed branches that may vanish (union by size over bus
// positions, no recursion) and gives every group its pnode: a slack first, then the higher
// user and hard-coded node priorities, then the lowest number.
void TPowerSystem::BuildSuperBuses(bool setBranchConsolidationStatus, bool preserveBreakers, bool everything) {
  BuildSubnets();
  const std::int32_t n = lvbus();
  TBusPositionSets sets(n);
  auto find = [&sets](std::int32_t x) { return sets.Find(x); };
  auto inArray = [this, n](const TBus* bus) { return bus && bus->fybspos >= 1 && bus->fybspos <= n && Bus(bus->fybspos) == bus; };
  for (TTRLine* line = Lines; line; line = line->next) {
    if (!line->FullyClosed() || !BranchCanConsolidate(*line) || !inArray(line->pfbs) || !inArray(line->ptbs)) continue;
    if (!everything && (line->ModelPreventingConsolidation() || line->IncrementalTPPreventConsolidationClosedBreaker()))
      continue;
    if (preserveBreakers && (line->InCTG() || line->pfbs->fInCTG || line->ptbs->fInCTG)) continue;
    sets.Join(line->pfbs->fybspos, line->ptbs->fybspos);
  }
  std::vector<TBus*> best(static_cast<std::size_t>(n) + 1, nullptr);
  for (std::int32_t pos = 1; pos <= n; ++pos) {
    TBus*& b = best[static_cast<std::size_t>(find(pos))];
    if (!b || BetterPnode(Bus(pos), b)) b = Bus(pos);
  }
  std::vector<std::int32_t> size(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t pos = 1; pos <= n; ++pos) {
    TBus* bus = Bus(pos);
    const std::int32_t root = find(pos);
    bus->fpNode = best[static_cast<std::size_t>(root)];
    bus->fConsolidated = bus->fpNode != bus;
    ++size[static_cast<std::size_t>(root)];
  }
  SuperBusCount = static_cast<std::int32_t>(std::count_if(size.begin(), size.end(), [](std::int32_t k) { return k > 1; }));
  if (setBranchConsolidationStatus)
    for (TTRLine* line = Lines; line; line = line->next)
      line->ConsolidationStatus =
          line->pfbs && line->ptbs && inArray(line->pfbs) && inArray(line->ptbs) && PnodeOf(line->pfbs) == PnodeOf(line->ptbs)
              ? 1
              : 0;
}

// ---------------------------------------------------------------------------------------
// Original data and moves

void TPowerSystem::InitializeOrigData() {
  for (TTRLine* line = Lines; line; line = line->next) {
    line->OrigPfbs = line->pfbs;
    line->OrigPtbs = line->ptbs;
    line->OrigCircuit = line->circuit;
    if (line->pxf) line->pxf->OrigRegBus = line->pxf->fRegBus;
    line->IncrementalTPPreventConsolidationClosedBreakerSet(false);
  }
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (bus->gens)
      for (TGen* g : *bus->gens) {
        g->OrigBus = bus;
        g->OrigID = g->fID;
        g->OrigRegBus = g->fRegBusSpecified;
      }
    for (TSwitchedSHunt* s : ShuntsOf(bus)) {
      s->OrigBus = bus;
      s->OrigID = s->fID;
      s->OrigRegBus = s->fRegBus;
    }
    for (TBusLoad* load = bus->BusLoad; load; load = load->next) {
      load->OrigBus = bus;
      load->OrigID = load->fID;
    }
  }
}

void TPowerSystem::MoveAllGensToPnodes() {
  for (std::int32_t k = 1; k <= lvgen(); ++k) {
    TGen* gen = Gen(k);
    TBus* pnode = PnodeOf(gen->TheBus);
    if (pnode && pnode != gen->TheBus) MoveDeviceToBus(gen, pnode, std::string());
    if (gen->fRegBusSpecified) gen->fRegBusSpecified = PnodeOf(gen->fRegBusSpecified);
  }
  OrderGens();
  RebuildOrgSystemState = true;
}

void TPowerSystem::MoveAllGensToOrigBuses() {
  for (std::int32_t k = 1; k <= lvgen(); ++k) {
    TGen* gen = Gen(k);
    if (gen->OrigBus && gen->OrigBus != gen->TheBus) MoveGenTo(gen, gen->OrigBus, gen->OrigID);
    else if (gen->OrigBus) gen->fID = gen->OrigID;
    gen->fRegBusSpecified = gen->OrigRegBus;
  }
  OrderGens();
  RebuildOrgSystemState = true;
}

void TPowerSystem::MoveAllShuntsToPnodes() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    TBus* pnode = PnodeOf(bus);
    std::vector<TSwitchedSHunt*> shunts = ShuntsOf(bus);
    for (auto it = shunts.rbegin(); it != shunts.rend(); ++it) {
      TSwitchedSHunt* s = *it;
      if (pnode != bus) MoveDeviceToBus(s, pnode, std::string());
      if (s->fRegBus) s->fRegBus = PnodeOf(s->fRegBus);
    }
  }
}

void TPowerSystem::MoveAllShuntsToOrigBuses() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    for (TSwitchedSHunt* s : ShuntsOf(bus)) {
      TBus* orig = s->OrigBus;
      if (orig && orig != bus)
        MoveDeviceToBus(s, orig, s->OrigID);
      else if (orig)
        s->fID = s->OrigID;
      s->fRegBus = s->OrigRegBus;
    }
  }
}

void TPowerSystem::MoveAllFixedShuntsToPnodes() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    bus->OrigBCap = bus->fbcap;
    bus->OrigG = bus->fg;
  }
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    TBus* pnode = PnodeOf(bus);
    if (pnode == bus) continue;
    // A value that is not a number moves too: it is not equal to 0.
    if (bus->fbcap != 0) {
      pnode->SetBCap(pnode->fbcap + bus->fbcap, true);
      bus->SetBCap(0, true);
    }
    if (bus->fg != 0) {
      pnode->SetG(pnode->fg + bus->fg, true);
      bus->SetG(0, true);
    }
  }
}

void TPowerSystem::MoveAllFixedShuntsToOrigBuses(const std::vector<TBus*>& buses) {
  for (TBus* bus : buses) {
    bus->fbcap = bus->OrigBCap;
    bus->fg = bus->OrigG;
  }
}

void TPowerSystem::MoveAllLoadsToPnodes() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    TBus* pnode = PnodeOf(bus);
    if (pnode == bus) continue;
    while (TBusLoad* load = bus->BusLoad) MoveDeviceToBus(load, pnode, std::string());
  }
}

void TPowerSystem::MoveAllLoadsToOrigBuses() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    std::vector<TBusLoad*> loads;
    for (TBusLoad* load = bus->BusLoad; load; load = load->next) loads.push_back(load);
    for (TBusLoad* load : loads) {
      if (load->OrigBus && load->OrigBus != bus)
        MoveLoadTo(load, load->OrigBus, load->OrigID);
      else if (load->OrigBus)
        load->fID = load->OrigID;
    }
  }
}

void TPowerSystem::MoveAllLinesToPnodes() {
  for (TTRLine* line = Lines; line; line = line->next)
    if (line->ConsolidationStatus == 0) line->MoveToPnode(false, 2);
}

void TPowerSystem::MoveAllLinesToOrigBuses() {
  for (TTRLine* chain : {Lines, Breakers, ConsBranches})
    for (TTRLine* line = chain; line; line = line->next) {
      if (line->ConsolidationStatus == 0) line->MoveToOrigBus(2);
      line->IncrementalTPPreventConsolidationClosedBreakerSet(false);
    }
}

void TPowerSystem::MoveAllDCLinesToPnodes() {
  for (std::int32_t k = 1; k <= lvdc(); ++k) {
    TDCLine* dc = DC(k);
    dc->OrigpRBus = dc->pRBus;
    dc->OrigpIBus = dc->pIBus;
    dc->OrigTheID = dc->TheID;
    if (!IsPnode(dc->pRBus) || !IsPnode(dc->pIBus)) {
      dc->pRBus = PnodeOf(dc->pRBus);
      dc->pIBus = PnodeOf(dc->pIBus);
    }
  }
}

void TPowerSystem::MoveAllDCLinesToOrigBuses() {
  for (std::int32_t k = 1; k <= lvdc(); ++k) {
    TDCLine* dc = DC(k);
    if (dc->OrigpRBus && (dc->OrigpRBus != dc->pRBus || dc->OrigpIBus != dc->pIBus)) {
      dc->pRBus = dc->OrigpRBus;
      dc->pIBus = dc->OrigpIBus;
      dc->TheID = dc->OrigTheID;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Branch lists and the bus array

void TPowerSystem::SplitLineBreakerConsBranchLists() {
  const std::int32_t before = NumberOfLines();
  TTRLine* tails[3] = {};
  TTRLine* heads[3] = {};
  std::int32_t counts[3] = {};
  for (TTRLine* line = Lines; line;) {
    TTRLine* next = line->next;
    std::uint8_t list = 0;
    if (line->ConsolidationStatus == 1) list = BranchCanConsolidate(*line) ? 1 : 2;
    line->InLines_Breakers_orConsBranches = list;
    line->next = nullptr;
    line->prev = tails[list];
    if (tails[list])
      tails[list]->next = line;
    else
      heads[list] = line;
    tails[list] = line;
    ++counts[list];
    line = next;
  }
  Lines = heads[0];
  Breakers = heads[1];
  ConsBranches = heads[2];
  if (before != counts[0] + counts[1] + counts[2])
    LogTopologyLine("Number of Branches (" + std::to_string(before) + ") <> " + std::to_string(counts[0]) +
                    " Lines + " + std::to_string(counts[1]) + " Breakers + " + std::to_string(counts[2]) +
                    "ConsBranches.");
}

// Appends Breakers and then ConsBranches to the end of Lines and empties both heads.
void TPowerSystem::AppendKeptBranchLists() {
  TTRLine* tail = Lines;
  while (tail && tail->next) tail = tail->next;
  for (TTRLine** list : {&Breakers, &ConsBranches}) {
    if (!*list) continue;
    if (tail)
      tail->next = *list;
    else
      Lines = *list;
    (*list)->prev = tail;
    tail = *list;
    while (tail->next) tail = tail->next;
    *list = nullptr;
  }
}

void TPowerSystem::JoinLineBreakerConsBranchLists() {
  AppendKeptBranchLists();
  for (TTRLine* line = Lines; line; line = line->next) line->InLines_Breakers_orConsBranches = 0;
  BuildConnect();
}

void TPowerSystem::SplitPNodeAndNonPnodeLists(bool setOrigData) {
  if (setOrigData) {
    NonPnodeList.clear();
    setAsideBuses_.clear();
    OrigLvbus = lvbus();
    for (std::int32_t pos = 1; pos <= lvbus(); ++pos) Bus(pos)->OrigArrayPos = pos;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < buses_.size(); ++i) {
    TBus* bus = buses_[i].get();
    if (IsPnode(bus)) {
      if (kept != i) buses_[kept] = std::move(buses_[i]);
      buses_[kept]->fybspos = static_cast<std::int32_t>(kept) + 1;
      ++kept;
    } else {
      bus->fybspos = -1;
      NonPnodeList.push_back(bus);
      setAsideBuses_.push_back(std::move(buses_[i]));
    }
  }
  buses_.resize(kept);
  SyncBusNumbers();
  busesByName_.reset();
}

void TPowerSystem::JoinPnodeAndNonPNodeLists() {
  if (NonPnodeList.empty() && setAsideBuses_.empty()) return;
  std::vector<TKsOwned<TBus>> all(static_cast<std::size_t>(std::max<std::int32_t>(OrigLvbus, 0)));
  auto place = [&all](TKsOwned<TBus>& owned) {
    const auto at = static_cast<std::size_t>(owned->OrigArrayPos - 1);
    if (owned->OrigArrayPos >= 1 && at < all.size() && !all[at]) {
      all[at] = std::move(owned);
    } else {
      all.push_back(std::move(owned));  // a bus added while consolidated goes last
    }
  };
  for (auto it = buses_.rbegin(); it != buses_.rend(); ++it) place(*it);
  for (auto& owned : setAsideBuses_) place(owned);
  std::erase_if(all, [](const TKsOwned<TBus>& b) { return !b; });
  buses_ = std::move(all);
  for (std::size_t i = 0; i < buses_.size(); ++i) buses_[i]->fybspos = static_cast<std::int32_t>(i) + 1;
  setAsideBuses_.clear();
  NonPnodeList.clear();
  SyncBusNumbers();
  busesByName_.reset();
}

void TPowerSystem::RebuildSubstationBusLists() {
  if (!SubStations) return;
  for (int i = 0; i < SubStations->Count(); ++i) {
    TSubstation* sub = SubStations->Item(i);
    while (TBusGroupBusNode* node = sub->Buses) {
      sub->Buses = node->Next;
      delete node;
    }
  }
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    if (TBus* bus = Bus(pos); bus->fSubstation) bus->fSubstation->AddBus(bus);
}

void TPowerSystem::CTGIdentifyBreakersThatAreNotConsolidatedAndAttachedToGenerators() {
  if (!CTGIncreaseImpedanceOnNotConsolidatedBreakersAttachedToGenerators) return;
  for (TTRLine* line = Lines; line; line = line->next) line->IncreaseImpedanceOnNotConsolidatedBreaker = false;
  for (std::int32_t k = 1; k <= lvgen(); ++k) {
    const TBus* bus = Gen(k)->TheBus;
    if (!bus || !bus->conhd || bus->conhd->next || bus->conhd->cat != ac) continue;
    auto* line = static_cast<TTRLine*>(bus->conhd->TheBranch);
    if (line && line->IsSwitchingDevice() && !line->ModelPreventingConsolidation())
      line->IncreaseImpedanceOnNotConsolidatedBreaker = true;
  }
}

void TPowerSystem::InitBreakerStatus() {
  for (TTRLine* line = Lines; line; line = line->next)
    if (BranchCanConsolidate(*line)) line->StatusJustChangedSet(false);
}

// Runs the topology again when the stored islands no longer fit the network.
void TPowerSystem::RefreshTopologyIfNeeded() {
  if (BusTopologyError()) SetBusTopology(true, true, false, false, false, 0);
}

// ---------------------------------------------------------------------------------------
// The whole case

void TPowerSystem::ConsolidateSystem(bool preserveCTGCB) {
  if (ConsolidationStatus != cstFullTopology) return;
  if (BreakersNeedValidationForDerivedStatus) {
    bool breakersExist = false;
    ValidateBreakersForDerivedStatus(breakersExist);
  }
  ConsolidationStatus = cstConsolidated;
  const std::int32_t before = lvbus();
  SetPnodePointers(true, preserveCTGCB);
  InitializeOrigData();
  MoveAllGensToPnodes();
  MoveAllShuntsToPnodes();
  MoveAllFixedShuntsToPnodes();
  MoveAllLoadsToPnodes();
  MoveAllLinesToPnodes();
  MoveAllDCLinesToPnodes();
  SplitLineBreakerConsBranchLists();
  DestroyYBusAndJacobians(false, true);
  SplitPNodeAndNonPnodeLists(true);
  for (TSubnet& subnet : Subnets) subnet.ConsolidationStatus = cstConsolidated;
  BuildConnect();
  RebuildSubstationBusLists();
  CTGIdentifyBreakersThatAreNotConsolidatedAndAttachedToGenerators();
  int errors = 0, warnings = 0;
  BuildAndValidateSystem(*this, errors, warnings, false, false, true);
  ValidationErrors = errors;
  ValidationWarnings = warnings;
  RefreshTopologyIfNeeded();
  InitializeForPF();
  LogTopologyLine(GetLOGCaption("PwrSys", "KsT_Log_ConsolidatedNodesIntoBusesAt:1") + std::to_string(before) +
                  GetLOGCaption("PwrSys", "KsT_Log_ConsolidatedNodesIntoBusesAt:2") + std::to_string(lvbus()) +
                  GetLOGCaption("PwrSys", "KsT_Log_ConsolidatedNodesIntoBusesAt:3") + NowText());
}

void TPowerSystem::DeconsolidateSystem(bool doSetPnodePointers, bool makingEquivalent) {
  // A partly expanded case is consolidated again first, so that nothing stays set aside.
  if (ConsolidationStatus == cstExpanded) IncrementallyConsolidateSystem(false, false, false);
  if (ConsolidationStatus != cstConsolidated) return;
  ConsolidationStatus = cstFullTopology;
  const std::int32_t before = lvbus();
  // The set-aside buses keep their pnodes for the voltages below.
  std::vector<TBus*> setAside = NonPnodeList;
  JoinPnodeAndNonPNodeLists();
  MoveAllGensToOrigBuses();
  MoveAllShuntsToOrigBuses();
  std::vector<TBus*> all;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) all.push_back(Bus(pos));
  MoveAllFixedShuntsToOrigBuses(all);
  MoveAllLoadsToOrigBuses();
  MoveAllLinesToOrigBuses();
  MoveAllDCLinesToOrigBuses();
  JoinLineBreakerConsBranchLists();
  for (TTRLine* line = Lines; line; line = line->next) line->ConsolidationStatus = 0;
  if (doSetPnodePointers) SetPnodePointers(false, false);
  for (TBus* bus : setAside) {
    const TBus* pnode = bus->fpNode;
    if (!pnode || pnode == bus) continue;
    bus->fvolt = pnode->fvolt;
    bus->fangle = pnode->fangle;
    bus->fe = pnode->fe;
    bus->ff = pnode->ff;
    bus->fstatus = pnode->fstatus;
  }
  for (TSubnet& subnet : Subnets) subnet.ConsolidationStatus = cstFullTopology;
  RebuildSubstationBusLists();
  int errors = 0, warnings = 0;
  BuildAndValidateSystem(*this, errors, warnings, false, makingEquivalent, false);
  ValidationErrors = errors;
  ValidationWarnings = warnings;
  RefreshTopologyIfNeeded();
  InitializeForPF();
  LogTopologyLine(GetLOGCaption("PwrSys", "KsT_Log_DeconsolidatedBusesIntoNodesAt:1") + std::to_string(before) +
                  GetLOGCaption("PwrSys", "KsT_Log_DeconsolidatedBusesIntoNodesAt:2") + std::to_string(lvbus()) +
                  GetLOGCaption("PwrSys", "KsT_Log_DeconsolidatedBusesIntoNodesAt:3") + NowText());
}

bool TPowerSystem::ConsolidateSystemIfNecessary(bool preserveCTGCB, bool actuallyDoConsolidate) {
  if (!TTavSolutionOptions::getUseConsolidation()) return false;
  const bool outermost = ConsolidationLevel == 0;
  if (outermost && actuallyDoConsolidate) ConsolidateSystem(preserveCTGCB);
  if (actuallyDoConsolidate || !outermost) ++ConsolidationLevel;
  return outermost;
}

bool TPowerSystem::DeconsolidateSystemIfNecessary() {
  if (!TTavSolutionOptions::getUseConsolidation()) return false;
  if (ConsolidationLevel == 1) {
    DeconsolidateSystem(false, false);
    ConsolidationLevel = 0;
    return true;
  }
  if (ConsolidationLevel > 0) --ConsolidationLevel;
  return false;
}

// Frees the branches kept apart while consolidated and puts the set-aside buses back, so that
// a case closed while consolidated releases everything.
void TPowerSystem::ReleaseConsolidatedLists() {
  AppendKeptBranchLists();
  JoinPnodeAndNonPNodeLists();
}
