#include "powerflow/solution/BreakerSearches.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "case/branches/BranchTypes.h"
#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "powerflow/solution/TopologyGroups.h"

namespace {
bool InSet(TBranchDeviceTypeSet set, TBranchDeviceType t) { return (set & BranchDeviceTypeBit(t)) != 0; }
TTRLine* Branch(const TConnection* c) { return c->cat == ac ? KsDynCast<TTRLine>(c->TheBranch) : nullptr; }
bool IsDCConnection(const TConnection* c) { return c->cat == ltdcline || c->cat == ltVSCDCLine; }
bool Closed(const TPSElement* e) { return e && e->getStatus() == 1; }

// Visit marks by Y-bus position, for one search.
class TMarks {
 public:
  explicit TMarks(const TPowerSystem& ps) : marks_(static_cast<std::size_t>(std::max(ps.lvbus(), 0)) + 1, 0) {}
  bool Marked(const TBus* b) const { return b && Slot(b) < marks_.size() && marks_[Slot(b)]; }
  void Mark(const TBus* b) {
    if (b && Slot(b) < marks_.size()) marks_[Slot(b)] = 1;
  }

 private:
  static std::size_t Slot(const TBus* b) { return b->fybspos > 0 ? static_cast<std::size_t>(b->fybspos) : 0; }
  std::vector<char> marks_;
};

int ConnectionCount(const TBus& bus) {
  int n = 0;
  for (const TConnection* c = bus.conhd; c; c = c->next) ++n;
  return n;
}

bool HasShunt(TBus& b) { return b.NumSwitchedShunts() > 0; }

// Running multi-terminal DC networks' in-service converters' AC buses.
template <class F>
void ForRunningConverters(TPowerSystem& ps, bool any, F visit) {
  for (const auto& net : ps.MultiTerminalDCList) {
    if (!net || !(any || net->StatusIsClosedAndModeIsNotBlocked())) continue;
    for (const auto& conv : net->ConverterList)
      if (conv && conv->ACBus && (any || conv->ConvStatus == 1)) visit(*net, *conv);
  }
}

// The neighbourhood test of a bus behind a breaker that is valid for derived status.
bool NeighbourhoodFound(TPowerSystem& ps, TBus& bus, const TMarks& marks, bool ctg) {
  if ((ctg ? bus.HasAConnectedGenInLinearCTG() : bus.HasAConnectedGen()) ||
      (ctg ? bus.HasAConnectedLoadInLinearCTG() : bus.BLFirstOnline() != nullptr) || bus.SSFirstOnline())
    return true;
  for (const TConnection* c = bus.conhd; c; c = c->next) {
    if (marks.Marked(c->TheBus)) continue;
    if (IsDCConnection(c) && Closed(c->TheBranch)) return true;
    if (TTRLine* l = Branch(c); l && (ctg ? l->StatusInCTG : l->getStatus()) == 1) return true;
  }
  bool found = false;
  ForRunningConverters(ps, false, [&](TMultiTerminalDC&, TMTDCConverter& conv) { found = found || conv.ACBus == &bus; });
  return found;
}

// Whether the start bus's region would need the device: the record's rules for what a dead
// region may carry besides the device.
bool OtherDeviceAborts(TBus& bus, TKsObject* device) {
  if (device == &bus) return false;
  const int gens = bus.GenCount(false);
  if (gens > 0) {
    auto* g = KsDynCast<TGen>(device);
    if (!(g && g->TheBus == &bus && gens == 1)) return true;
  }
  int loads = 0;
  for (TBusLoad* l = bus.BusLoad; l; l = l->next) ++loads;
  if (loads > 0) {
    auto* l = KsDynCast<TBusLoad>(device);
    if (!(l && l->TheBus == &bus && loads == 1)) return true;
  }
  if (HasShunt(bus)) {
    auto* s = KsDynCast<TSwitchedSHunt>(device);
    if (!(s && s->TheBus == &bus && bus.NumSwitchedShunts() <= 1)) return true;
  }
  return false;
}

// Appends the device, or moves it from the old entries to the front of the new ones (the
// boundary between them shifts down), moving its parallel element alike; true when moved.
template <class T>
bool AppendOrMove(std::vector<T*>& list, std::vector<TKsObject*>* parallel, std::size_t& boundary, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) {
    list.push_back(item);
    return false;
  }
  const std::size_t at = static_cast<std::size_t>(it - list.begin());
  if (at >= boundary) return false;  // already a new entry
  const bool withParallel = parallel && parallel->size() == list.size();
  std::rotate(list.begin() + static_cast<std::ptrdiff_t>(at), list.begin() + static_cast<std::ptrdiff_t>(at) + 1,
              list.begin() + static_cast<std::ptrdiff_t>(boundary));
  if (withParallel)
    std::rotate(parallel->begin() + static_cast<std::ptrdiff_t>(at), parallel->begin() + static_cast<std::ptrdiff_t>(at) + 1,
                parallel->begin() + static_cast<std::ptrdiff_t>(boundary));
  --boundary;
  return true;
}

template <class T>
void CutBack(std::vector<T*>& list, std::vector<TKsObject*>* parallel, std::size_t count) {
  const bool withParallel = parallel && parallel->size() == list.size();
  if (list.size() > count) list.resize(count);
  if (withParallel && parallel->size() > count) parallel->resize(count);
}

// A device opened for the duration of a search, and how to put it back.
struct TOpened {
  TPSElement* device;
  std::uint8_t status;
};
void SetStatus(TPSElement* device, std::uint8_t status) {
  if (auto* g = KsDynCast<TGen>(device)) g->fGstatus = status;
  else if (auto* l = KsDynCast<TTRLine>(device)) l->fStatus = status;
  else if (auto* d = KsDynCast<TDCLine>(device)) d->SetStatus(status);
  else if (auto* v = KsDynCast<TVSCDCLine>(device)) v->SetStatus(status);
}

TBus* LiveEnd(TTRLine& l, TBus& here) {
  TBus* far = l.pfbs == &here ? l.ptbs : l.pfbs;
  if (far && far->fstatus == 1) return far;
  if (here.fstatus == 1) return &here;
  return nullptr;
}
}  // namespace

bool FoundAClosedBreaker(TPowerSystem& ps, TBus* startBus, bool shuntDeviceNotAtStartBus, bool ctg, TTRLine* lineDevice) {
  if (!startBus) return false;
  TMarks marks(ps);
  std::deque<TBus*> queue{startBus};
  std::vector<TTRLine*> openBranches;
  bool found = false, genHere = false, someShunt = false;
  while (!queue.empty() && !found) {
    TBus* bus = queue.front();
    queue.pop_front();
    if (marks.Marked(bus)) continue;
    marks.Mark(bus);
    if (!(shuntDeviceNotAtStartBus && bus == startBus)) {
      genHere = ctg ? bus->HasAConnectedGenInLinearCTG() : bus->HasAConnectedGen();
      if (!genHere && !someShunt)
        someShunt = (ctg ? bus->HasAConnectedLoadInLinearCTG() : bus->BLFirstOnline() != nullptr) || bus->SSFirstOnline();
    }
    if (genHere) {
      found = true;
      break;
    }
    // In a consolidated case a superbus holding a breaker valid for derived status answers
    // from the bus's own neighbourhood.
    if (ps.ConsolidationStatus != cstFullTopology) {
      const auto* superbus = KsDynCast<TSuperbus>(bus->fSuperBus);
      if (superbus && superbus->ValidBreakersForDerivedStatus) {
        found = NeighbourhoodFound(ps, *bus, marks, ctg);
        continue;
      }
    }
    for (const TConnection* c = bus->conhd; c && !found; c = c->next) {
      if (IsDCConnection(c)) {
        found = Closed(c->TheBranch);
        continue;
      }
      TTRLine* l = Branch(c);
      if (!l || !c->TheBus) continue;
      const std::uint8_t s = ctg ? l->StatusInCTG : l->getStatus();
      if (s == 1) {
        if (l->BranchDeviceType() == btBreaker && l->fValidBreakerForDerivedStatus == vbtValid)
          found = NeighbourhoodFound(ps, *c->TheBus, marks, ctg);
        else if (!marks.Marked(c->TheBus))
          queue.push_back(c->TheBus);
      } else if (s == 0 && lineDevice && l != lineDevice && l->fValidBreakerForDerivedStatus != vbtParallel &&
                 l->fValidBreakerForDerivedStatus != vbtNonBreakerInSeriesWithShuntDevice) {
        openBranches.push_back(l);
      }
    }
  }
  if (!found && lineDevice && someShunt)
    found = std::all_of(openBranches.begin(), openBranches.end(),
                        [&](TTRLine* l) { return marks.Marked(l->pfbs) && marks.Marked(l->ptbs); });
  if (!found)
    ForRunningConverters(ps, false, [&](TMultiTerminalDC&, TMTDCConverter& conv) { found = found || marks.Marked(conv.ACBus); });
  return found;
}

bool PopulateListOfBreakersThatDisconnectABusFromGeneration(TPowerSystem& ps, TIsolationSearch& a) {
  a.repeatBreakers = a.repeatGenerators = 0;
  a.reasonCanNotIsolate.clear();
  if (!a.breakersToOpen || !a.generatorsToOpen || !a.disconnectThisBus) return false;
  auto& breakers = *a.breakersToOpen;
  auto& gens = *a.generatorsToOpen;
  const std::size_t breakersOnEntry = breakers.size(), gensOnEntry = gens.size();
  std::size_t breakerBoundary = breakersOnEntry, genBoundary = gensOnEntry;

  std::vector<TOpened> opened;
  if (a.devicesAboutToOpen) {
    auto& list = *a.devicesAboutToOpen;
    for (std::size_t k = list.size(); k-- > 0;) {
      TPSElement* d = list[k];
      if (d && d->getStatus() == 1) {
        opened.push_back({d, 1});
        SetStatus(d, 0);
      } else {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
  }
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) ps.Bus(i)->fExamined = false;

  std::deque<TBus*> queue{a.disconnectThisBus};
  int genBuses = 0;
  TBus* firstGenBus = nullptr;
  bool foundLoad = false, cannotIsolate = false;
  auto failed = [&](const TTRLine* l) {
    return a.breakerFailureList &&
           std::find(a.breakerFailureList->begin(), a.breakerFailureList->end(), l) != a.breakerFailureList->end();
  };
  auto walk = [&]() {
    while (!queue.empty() && !cannotIsolate) {
      TBus* bus = queue.front();
      queue.pop_front();
      if (bus->fExamined) continue;
      bus->fExamined = true;
      if (a.useNormalStatus ? bus->BusLoad != nullptr : bus->BLFirstOnline() != nullptr) foundLoad = true;
      const bool hasGens = a.useNormalStatus ? bus->hasGen() : bus->OnlineGen() != nullptr;
      if (hasGens) {
        if (!firstGenBus) firstGenBus = bus;
        ++genBuses;
        if (bus->gens)
          for (TGen* g : *bus->gens)
            if ((a.useNormalStatus || g->Online(false)) && AppendOrMove(gens, a.elementsForGenerators, genBoundary, g))
              ++a.repeatGenerators;
        if (genBuses >= 10) {
          cannotIsolate = true;
          a.reasonCanNotIsolate = "Can not be isolated from online generation at " + bus->whoAmI(idNameNum, 1);
          break;
        }
      }
      for (const TConnection* c = bus->conhd; c; c = c->next) {
        TBus* far = c->TheBus;
        if (!far) continue;
        if (IsDCConnection(c)) {
          if ((a.useNormalStatus || Closed(c->TheBranch)) && !far->fExamined) queue.push_back(far);
          continue;
        }
        TTRLine* l = Branch(c);
        if (!l || !(l->getStatus() == 1 || (a.useNormalStatus && l->NormallyOpen()))) continue;
        const TBranchDeviceType type = l->BranchDeviceType();
        const bool operable = l->OpenOrCloseBreakersAllow &&
                              (InSet(a.branchTypes, type) ||
                               (a.openNormallyOpenDisconnects && type == btDisconnect && l->NormallyOpen()));
        if (!operable) {
          if (!far->fExamined) queue.push_back(far);
          continue;
        }
        if (failed(l)) {
          if (!far->fExamined) queue.push_back(far);
          continue;
        }
        if (InSet(a.branchTypes, type) && a.excludeRadialSwitchedShuntBreakers &&
            BreakerConnectsOnlyRadialSwitchedShunts(*l, bus))
          continue;
        if (AppendOrMove(breakers, a.elementsForBreakers, breakerBoundary, l)) ++a.repeatBreakers;
      }
    }
  };
  walk();
  // Multi-terminal DC networks carry the region over to the AC buses of their converters.
  for (bool queued = !ps.MultiTerminalDCList.empty(); queued && !cannotIsolate;) {
    queued = false;
    for (const auto& net : ps.MultiTerminalDCList) {
      if (!net || !(a.useNormalStatus || net->StatusIsClosedAndModeIsNotBlocked())) continue;
      int seen = 0, total = 0;
      for (const auto& conv : net->ConverterList)
        if (conv && conv->ACBus && (a.useNormalStatus || conv->ConvStatus == 1)) {
          ++total;
          if (conv->ACBus->fExamined) ++seen;
        }
      if (seen == 0 || seen == total) continue;
      for (const auto& conv : net->ConverterList)
        if (conv && conv->ACBus && (a.useNormalStatus || conv->ConvStatus == 1) && !conv->ACBus->fExamined) {
          queue.push_back(conv->ACBus);
          queued = true;
        }
    }
    if (queued) walk();
  }
  // Devices with both terminals inside the cut-off region need not open.
  for (std::size_t k = breakers.size(); k-- > breakerBoundary;) {
    TTRLine* l = breakers[k];
    if (l->pfbs && l->ptbs && l->pfbs->fExamined && l->ptbs->fExamined) {
      const bool withParallel = a.elementsForBreakers && a.elementsForBreakers->size() == breakers.size();
      breakers.erase(breakers.begin() + static_cast<std::ptrdiff_t>(k));
      if (withParallel) a.elementsForBreakers->erase(a.elementsForBreakers->begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  const bool noneNew = breakers.size() <= breakerBoundary && breakers.size() <= breakersOnEntry;
  bool result = true;
  if (noneNew && genBuses >= 10 && !cannotIsolate) {
    cannotIsolate = true;
    a.reasonCanNotIsolate = "Can not be isolated because more than 10 buses with online generation were encountered "
                            "including " +
                            (firstGenBus ? firstGenBus->whoAmI(idNameNum, 1) : std::string());
  }
  if (!cannotIsolate && noneNew) a.reasonCanNotIsolate = "No part of the system can be isolated";
  if (cannotIsolate || noneNew) {
    CutBack(breakers, a.elementsForBreakers, breakersOnEntry);
    CutBack(gens, a.elementsForGenerators, gensOnEntry);
    a.repeatBreakers = a.repeatGenerators = 0;
    result = false;
  } else if (!foundLoad) {
    CutBack(gens, a.elementsForGenerators, gensOnEntry);
    a.repeatGenerators = 0;
  }
  for (const TOpened& o : opened) SetStatus(o.device, o.status);
  return result;
}

void PopulateListOfBreakersThatConnectBuses(TPowerSystem& ps, TBus* busToConnect, std::vector<TTRLine*>& breakersToClose,
                                            std::vector<TBus*>* energized, bool farMustBeEnergized,
                                            bool canOnlyCloseOneDevice, TKsObject* device, bool& abort,
                                            TBranchDeviceTypeSet types, bool excludeRadialSwitchedShuntBreakers,
                                            bool closeNormallyClosedDisconnects) {
  abort = false;
  if (!busToConnect) return;
  TMarks marks(ps);
  std::deque<TBus*> queue{busToConnect};
  auto add = [&](TTRLine* l, TBus& here) {
    breakersToClose.push_back(l);
    if (energized) energized->push_back(LiveEnd(*l, here));
  };
  // The chain of normally closed disconnects behind a candidate, on buses of two connections.
  auto chain = [&](TBus* bus, TBus* from) {
    for (int guard = 0; bus && guard <= ps.lvbus(); ++guard) {
      if (ConnectionCount(*bus) != 2) return;
      const TConnection* onward = nullptr;
      for (const TConnection* c = bus->conhd; c; c = c->next)
        if (c->TheBus != from) onward = c;
      TTRLine* l = onward ? Branch(onward) : nullptr;
      if (!l || l->BranchDeviceType() != btDisconnect) return;
      if (l->getStatus() == 0) {
        if (l->NormallyOpen() || !l->OpenOrCloseBreakersAllow) return;
        if (std::find(breakersToClose.begin(), breakersToClose.end(), l) == breakersToClose.end()) add(l, *bus);
      }
      from = bus;
      bus = onward->TheBus;
    }
  };
  while (!queue.empty() && !abort) {
    TBus* bus = queue.front();
    queue.pop_front();
    if (marks.Marked(bus)) continue;
    marks.Mark(bus);
    if (canOnlyCloseOneDevice && device && device != bus && OtherDeviceAborts(*bus, device)) {
      abort = true;
      break;
    }
    for (const TConnection* c = bus->conhd; c && !abort; c = c->next) {
      TTRLine* l = Branch(c);
      TBus* far = c->TheBus;
      if (!l || !far) continue;
      if (canOnlyCloseOneDevice && !l->IsSwitchingDevice() && static_cast<TKsObject*>(l) != device) {
        abort = true;
        break;
      }
      const TBranchDeviceType type = l->BranchDeviceType();
      const bool operable = InSet(types, type) && l->OpenOrCloseBreakersAllow;
      if (l->getStatus() == 1) {
        if (!marks.Marked(far) && !operable) queue.push_back(far);
        continue;
      }
      const bool normallyClosedDisconnect = closeNormallyClosedDisconnects && type == btDisconnect && !l->NormallyOpen();
      if (!l->OpenOrCloseBreakersAllow || !(InSet(types, type) || normallyClosedDisconnect)) continue;
      if (farMustBeEnergized && far->fstatus != 1) continue;
      if (std::find(breakersToClose.begin(), breakersToClose.end(), l) != breakersToClose.end()) continue;
      if (!(InSet(types, type) && excludeRadialSwitchedShuntBreakers && BreakerConnectsOnlyRadialSwitchedShunts(*l, bus)))
        add(l, *bus);
      if (InSet(types, type)) {
        if (closeNormallyClosedDisconnects && !farMustBeEnergized) chain(far, bus);
      } else if (!marks.Marked(far)) {
        queue.push_back(far);
      }
    }
  }
  for (std::size_t k = breakersToClose.size(); k-- > 0;) {
    TTRLine* l = breakersToClose[k];
    if (!(marks.Marked(l->pfbs) && marks.Marked(l->ptbs))) continue;
    if (closeNormallyClosedDisconnects && l->BranchDeviceType() == btDisconnect) continue;
    breakersToClose.erase(breakersToClose.begin() + static_cast<std::ptrdiff_t>(k));
    if (energized && k < energized->size()) energized->erase(energized->begin() + static_cast<std::ptrdiff_t>(k));
  }
}

bool FoundEnergizedBus(TPowerSystem& ps, TBus* startBus) {
  if (!startBus) return false;
  TMarks marks(ps);
  std::deque<TBus*> queue{startBus};
  bool found = false;
  auto walk = [&]() {
    while (!queue.empty() && !found) {
      TBus* bus = queue.front();
      queue.pop_front();
      if (marks.Marked(bus)) continue;
      marks.Mark(bus);
      for (const TConnection* c = bus->conhd; c && !found; c = c->next) {
        if (!c->TheBus || !(c->cat == ac || IsDCConnection(c)) || !Closed(c->TheBranch)) continue;
        if (c->TheBus->fstatus == 1) found = true;
        else if (!marks.Marked(c->TheBus)) queue.push_back(c->TheBus);
      }
    }
  };
  walk();
  for (bool queued = !ps.MultiTerminalDCList.empty(); queued && !found;) {
    queued = false;
    for (const auto& net : ps.MultiTerminalDCList) {
      if (!net || !net->StatusIsClosedAndModeIsNotBlocked()) continue;
      int seen = 0, total = 0;
      for (const auto& conv : net->ConverterList)
        if (conv && conv->ACBus && conv->ConvStatus == 1) {
          ++total;
          if (marks.Marked(conv->ACBus)) ++seen;
        }
      if (seen == 0 || seen == total) continue;
      for (const auto& conv : net->ConverterList) {
        if (!conv || !conv->ACBus || conv->ConvStatus != 1) continue;
        if (conv->ACBus->fstatus == 1) found = true;
        else if (!marks.Marked(conv->ACBus)) {
          queue.push_back(conv->ACBus);
          queued = true;
        }
      }
    }
    if (queued && !found) walk();
  }
  return found;
}

void FindBreakersToCloseFromBreakersToEnergizeMeList(TPowerSystem& ps, const std::vector<TTRLine*>* breakers,
                                                     TCloseBreakerObject& record, bool& abort,
                                                     TBranchDeviceTypeSet types) {
  if (!breakers || breakers->empty()) return;
  abort = false;
  TBus* target = record.TheBusToConnect;
  if (!target) {
    record.CanBeEnergized = false;
    return;
  }
  // The dead region around the device may carry nothing else.
  {
    TMarks marks(ps);
    std::deque<TBus*> queue{target};
    while (!queue.empty() && !abort) {
      TBus* bus = queue.front();
      queue.pop_front();
      if (marks.Marked(bus)) continue;
      marks.Mark(bus);
      if (OtherDeviceAborts(*bus, record.TheDevice)) abort = true;
      for (const TConnection* c = bus->conhd; c && !abort; c = c->next) {
        if (IsDCConnection(c)) {
          abort = true;
          break;
        }
        TTRLine* l = Branch(c);
        if (!l || !c->TheBus) continue;
        if (!l->IsSwitchingDevice()) {
          abort = true;
          break;
        }
        if (l->getStatus() == 1 && !InSet(types, l->BranchDeviceType()) && !marks.Marked(c->TheBus))
          queue.push_back(c->TheBus);
      }
    }
  }
  if (abort) {
    record.CanBeEnergized = false;
    return;
  }
  // Whether the target lies behind the dead terminal across closed devices outside the set.
  auto reaches = [&](TBus* from) {
    if (from == target) return true;
    TMarks marks(ps);
    std::deque<TBus*> queue{from};
    while (!queue.empty()) {
      TBus* bus = queue.front();
      queue.pop_front();
      if (marks.Marked(bus)) continue;
      if (bus == target) return true;
      marks.Mark(bus);
      for (const TConnection* c = bus->conhd; c; c = c->next) {
        TTRLine* l = Branch(c);
        if (l && c->TheBus && l->IsSwitchingDevice() && l->getStatus() == 1 && !InSet(types, l->BranchDeviceType()) &&
            !marks.Marked(c->TheBus))
          queue.push_back(c->TheBus);
      }
    }
    return false;
  };
  std::vector<TTRLine*> chosen;
  const TIsland* firstIsland = nullptr;
  bool haveFirst = false, conflict = false;
  for (TTRLine* l : *breakers) {
    if (!l || l->getStatus() != 0 || l->ConsolidationStatus != 0) continue;
    TBus* live = l->pfbs && l->pfbs->fstatus == 1 ? l->pfbs : (l->ptbs && l->ptbs->fstatus == 1 ? l->ptbs : nullptr);
    if (!live) continue;
    TBus* dead = live == l->pfbs ? l->ptbs : l->pfbs;
    if (!haveFirst) {
      firstIsland = live->pIsland;
      haveFirst = true;
    } else if (live->pIsland != firstIsland) {
      conflict = true;
      break;
    }
    if (dead && reaches(dead)) chosen.push_back(l);
  }
  const bool anyNormallyClosed =
      std::any_of(chosen.begin(), chosen.end(), [](TTRLine* l) { return !l->NormallyOpen(); });
  if (conflict || chosen.empty() || (chosen.size() > 1 && !anyNormallyClosed)) {
    record.CanBeEnergized = false;
    return;
  }
  record.CanBeEnergized = true;
  if (!record.BreakersToClose) record.BreakersToClose = std::make_unique<std::vector<TTRLine*>>();
  if (!record.EnergizedBusList) record.EnergizedBusList = std::make_unique<std::vector<TBus*>>();
  for (TTRLine* l : chosen) {
    if (chosen.size() > 1 && l->NormallyOpen()) continue;
    record.BreakersToClose->push_back(l);
    TBus* live = l->pfbs && l->pfbs->fstatus == 1 ? l->pfbs : (l->ptbs && l->ptbs->fstatus == 1 ? l->ptbs : nullptr);
    record.EnergizedBusList->push_back(live);
  }
}

bool BreakerConnectsOnlyRadialSwitchedShunts(TTRLine& breaker, TBus* notThisBus) {
  TBus* bus = breaker.pfbs == notThisBus ? breaker.ptbs : breaker.pfbs;
  TBus* from = notThisBus;
  bool answer = false;
  // A chain never revisits a bus of two connections; the guard only bounds bad data.
  for (int guard = 0; bus && guard < 1000000; ++guard) {
    const int n = ConnectionCount(*bus);
    if (n == 1) return HasShunt(*bus) && !bus->hasGen() && !bus->hasLoad();
    if (n != 2) return false;
    const TConnection* onward = nullptr;
    for (const TConnection* c = bus->conhd; c; c = c->next)
      if (c->TheBus != from) onward = c;
    if (!onward || !onward->TheBus) return false;
    TBus* next = onward->TheBus;
    if (HasShunt(*next)) answer = true;
    if (next->hasGen() || next->hasLoad()) return false;
    TTRLine* l = Branch(onward);
    if (!l) return answer;
    if (l->BranchDeviceType() != btDisconnect) return false;
    from = bus;
    bus = next;
  }
  return answer;
}

void UpdateBranchOpenOrCloseBreakersAllow(TPowerSystem& ps) {
  for (TTRLine* l = ps.Lines; l; l = l->next) l->OpenOrCloseBreakersAllow = true;
  for (TTRLine* cap = ps.Lines; cap; cap = cap->next) {
    if (cap->BranchDeviceType() != btSeriesCap || !cap->pfbs || !cap->ptbs) continue;
    std::vector<TTRLine*> chainBranches;
    TBus* ends[2] = {nullptr, nullptr};
    for (int side = 0; side < 2; ++side) {
      TBus* bus = side == 0 ? cap->pfbs : cap->ptbs;
      TTRLine* came = cap;
      for (int guard = 0; guard <= ps.lvbus(); ++guard) {
        if (ConnectionCount(*bus) != 2) break;
        TTRLine* onward = nullptr;
        for (const TConnection* c = bus->conhd; c; c = c->next)
          if (TTRLine* l = Branch(c); l && l != came) onward = l;
        if (!onward) break;
        const TBranchDeviceType t = onward->BranchDeviceType();
        if (t != btSeriesCap && t != btDisconnect && t != btZBR && t != btFuse) break;
        chainBranches.push_back(onward);
        TBus* next = onward->pfbs == bus ? onward->ptbs : onward->pfbs;
        if (!next) break;
        came = onward;
        bus = next;
      }
      ends[side] = bus;
    }
    for (const TConnection* c = ends[0]->conhd; c; c = c->next) {
      TTRLine* l = Branch(c);
      if (!l || l == cap || c->TheBus != ends[1]) continue;
      const TBranchDeviceType t = l->BranchDeviceType();
      if (t != btBreaker && t != btDisconnect && t != btLoadBreakDisconnect) continue;
      l->OpenOrCloseBreakersAllow = false;
      for (TTRLine* member : chainBranches)
        if (member->BranchDeviceType() != btSeriesCap) member->OpenOrCloseBreakersAllow = false;
    }
  }
}
