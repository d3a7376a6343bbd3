#include "case/elements/BreakerClosing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"

KS_CLASS_IMPL(TLODFCalcObject, .Name = "LODFCalcObject")

namespace {
// The bus leaves its island's bus list and joins the new one's.
void MoveBusToIsland(TBus* bus, TIsland* island) {
  if (bus->pIsland) {
    auto& list = bus->pIsland->IslandBuses;
    list.erase(std::remove(list.begin(), list.end(), bus), list.end());
  }
  bus->pIsland = island;
  if (island) island->IslandBuses.push_back(bus);
}

// Walks from start across closed AC branches (its own stack, no recursion); every live bus
// that take() accepts is handed to it and walked on from.
template <class F>
void FloodAcrossClosedBranches(TBus* start, F take) {
  std::vector<TBus*> stack{start};
  while (!stack.empty()) {
    TBus* f = stack.back();
    stack.pop_back();
    for (const TConnection* c = f->conhd; c; c = c->next) {
      if (c->cat != ac || !c->TheBranch || c->TheBranch->getStatus() != 1) continue;
      TBus* n = c->TheBus;
      if (!n || n->fstatus != 1 || !take(n)) continue;
      stack.push_back(n);
    }
  }
}

// Live buses behind closed AC branches join the island.
void FloodIntoIsland(TBus* start, TIsland* island) {
  FloodAcrossClosedBranches(start, [island](TBus* n) {
    if (n->pIsland == island) return false;
    MoveBusToIsland(n, island);
    return true;
  });
}

// Live buses of the island behind closed AC branches go back to their original island dead.
void DeadenFlood(TPowerSystem& ps, TBus* start, TIsland* island) {
  auto original = [&ps](TBus* b) {
    const auto pos = static_cast<std::size_t>(b->fybspos);
    return pos < ps.OriginalIslandPointers.size() ? ps.OriginalIslandPointers[pos] : nullptr;
  };
  FloodAcrossClosedBranches(start, [&](TBus* n) {
    if (n->pIsland != island) return false;
    MoveBusToIsland(n, original(n));
    n->DeadenBus();
    return true;
  });
}

// Each planned breaker with its energized bus, terminal by terminal where that terminal can
// be energized; a normally open breaker is passed over unless it is the only one.
template <class F>
void ForEachPlannedBreaker(const TCloseBreakerObject& plan, F visit) {
  auto walk = [&](const std::vector<TTRLine*>* breakers, const std::vector<TBus*>* energized) {
    const bool single = breakers->size() == 1;
    for (std::size_t i = 0; i < breakers->size(); ++i) {
      TTRLine* b = (*breakers)[i];
      TBus* e = energized && i < energized->size() ? (*energized)[i] : nullptr;
      if (b && (single || !b->NormallyOpen())) visit(b, e);
    }
  };
  if (plan.BreakersToClose && plan.CanBeEnergized) walk(plan.BreakersToClose.get(), plan.EnergizedBusList.get());
  if (plan.BreakersToClose2 && plan.CanBeEnergized2) walk(plan.BreakersToClose2.get(), plan.EnergizedBusList2.get());
}

TYBusStorage& YBusOf(TPowerSystem* ps) {
  static thread_local TYBusStorage unbuilt;
  return ps ? ps->YBus : unbuilt;
}
}  // namespace

TCloseBreakerObject::TCloseBreakerObject(TPSElement* device) : TheDevice(device) {
  SetTheBusToConnect();
  SetOriginalDeviceStatus();
}

void TCloseBreakerObject::SetTheBusToConnect() {
  TheBusToConnect = TheBusToConnect2 = nullptr;
  if (auto* line = KsDynCast<TTRLine>(TheDevice)) {
    TheBusToConnect = line->pfbs;
    TheBusToConnect2 = line->ptbs;
  } else if (auto* dc = KsDynCast<TDCLine>(TheDevice)) {
    TheBusToConnect = dc->pRBus;
    TheBusToConnect2 = dc->pIBus;
  } else if (KsDynCast<TGen>(TheDevice) || KsDynCast<TBusLoad>(TheDevice) || KsDynCast<TSwitchedSHunt>(TheDevice)) {
    TheBusToConnect = static_cast<TPSShuntObject*>(TheDevice)->TheBus;
  } else if (auto* bus = KsDynCast<TBus>(TheDevice)) {
    TheBusToConnect = bus;
  }
}

std::uint8_t TCloseBreakerObject::GetDeviceStatus() const { return TheDevice ? TheDevice->getStatus() : 0; }

bool TCloseBreakerObject::CanEnergizeOtherDevices() const {
  return KsDynCast<TTRLine>(TheDevice) != nullptr || KsDynCast<TDCLine>(TheDevice) != nullptr;
}

void TCloseBreakerObject::SetStatusOfDeviceWhenCheckingForBreakers(std::uint8_t status) {
  if (auto* line = KsDynCast<TTRLine>(TheDevice))
    line->SetStatus(status);
  else if (auto* dc = KsDynCast<TDCLine>(TheDevice))
    dc->SetStatus(status);
}

void TCloseBreakerObject::ChangeStatusOfDevice(std::uint8_t status, TPowerSystem* ps) {
  if (auto* line = KsDynCast<TTRLine>(TheDevice))
    line->ChangeStatus(YBusOf(ps), status);
  else if (auto* gen = KsDynCast<TGen>(TheDevice))
    gen->ChangeStatus(status);
  else if (auto* load = KsDynCast<TBusLoad>(TheDevice))
    load->fstatus = status;
  else if (auto* shunt = KsDynCast<TSwitchedSHunt>(TheDevice))
    shunt->ChangeStatus(status, YBusOf(ps));
  else if (auto* dc = KsDynCast<TDCLine>(TheDevice))
    dc->SetStatus(status);
  else if (auto* bus = KsDynCast<TBus>(TheDevice))
    bus->fstatus = status;
}

bool TCloseBreakerObject::DeviceIsEnergized(const TKsObject* device) {
  if (!device) return false;
  if (auto* line = KsDynCast<TTRLine>(device)) return line->GetDerivedStatus() == 1;
  if (auto* dc = KsDynCast<TDCLine>(device)) return dc->GetDerivedStatus() == 1;
  if (auto* vsc = KsDynCast<TVSCDCLine>(device)) return vsc->GetDerivedStatus() == 1;
  if (auto* xf = KsDynCast<T3WXFormer>(device)) {
    for (const TTRLine* w : {xf->PriXF, xf->SecXF, xf->TerXF})
      if (w && w->GetDerivedStatus() != 1) return false;
    return true;
  }
  return device->DeviceIsEnergized();
}

void TCloseBreakerObject::CloseBreakers(TPowerSystem* ps, bool setIslandPointers) {
  ForEachPlannedBreaker(*this, [&](TTRLine* b, TBus* e) {
    const bool otherDead =
        (e == b->pfbs && b->ptbs && b->ptbs->fstatus == 0) || (e == b->ptbs && b->pfbs && b->pfbs->fstatus == 0);
    b->ChangeStatus(YBusOf(ps), 1);
    if (ps && ps->ConsolidationStatus != cstFullTopology) b->IncrementalTPPreventConsolidationClosedBreakerSet(true);
    if (!setIslandPointers || !e || !otherDead || !e->pIsland) return;
    TBus* other = e == b->pfbs ? b->ptbs : b->pfbs;
    MoveBusToIsland(other, e->pIsland);
    FloodIntoIsland(other, e->pIsland);
  });
}

void TCloseBreakerObject::OpenBreakers(TPowerSystem* ps, bool setIslandPointers) {
  std::vector<TBus*> deadened;
  TIsland* remembered = nullptr;
  ForEachPlannedBreaker(*this, [&](TTRLine* b, TBus* e) {
    const bool otherLive =
        (e == b->pfbs && b->ptbs && b->ptbs->fstatus == 1) || (e == b->ptbs && b->pfbs && b->pfbs->fstatus == 1);
    b->ChangeStatus(YBusOf(ps), 0);
    b->StatusJustChangedSet(false);
    b->IncrementalTPPreventConsolidationClosedBreakerSet(false);
    if (!setIslandPointers || !e || !otherLive || !ps) return;
    TBus* other = e == b->pfbs ? b->ptbs : b->pfbs;
    remembered = other->pIsland;
    const auto pos = static_cast<std::size_t>(other->fybspos);
    MoveBusToIsland(other, pos < ps->OriginalIslandPointers.size() ? ps->OriginalIslandPointers[pos] : nullptr);
    other->DeadenBus();
    deadened.push_back(other);
  });
  if (ps)
    for (TBus* bus : deadened) DeadenFlood(*ps, bus, remembered);
}

bool TCloseBreakerObject::CheckIslandsForPrimaryBreakers() const {
  if (!EnergizedBusList) return true;
  bool haveReference = false;
  TIsland* reference = nullptr;
  for (const TBus* bus : *EnergizedBusList) {
    if (!bus) continue;
    if (!haveReference || !reference) {
      reference = bus->pIsland;
      haveReference = true;
      continue;
    }
    if (bus->pIsland != reference) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// TLODFCalcObject

TLODFCalcObject::TLODFCalcObject(TTRLine* line, bool useBreakers) : TheLine(line), UseBreakers(useBreakers) {
  if (TheLine) TheLine->ReferenceSubscribe(this);
  InitializeParameters();
}

TLODFCalcObject::~TLODFCalcObject() {
  if (TheLine) TheLine->ReferenceUnsubscribe(this);
}

void TLODFCalcObject::ObjectNotify(TKsObject* sender, TNotificationType notification) {
  TKsObject::ObjectNotify(sender, notification);
  if (notification == ntFree && TheLine && sender == static_cast<TKsObject*>(TheLine)) TheLine = nullptr;
}

void TLODFCalcObject::InitializeParameters() {
  R = X = Phase = 0;
  FromLCDFBus = ToLCDFBus = nullptr;
  ConnectsDifferentIslands = false;
  errmsg.clear();
  AllowedSwitchTypes = TBranchDeviceTypeSet{};
  LODFDeltaP = 0;
  LODFFlowToFromBus = false;
}

void TLODFCalcObject::UpdateWithNewLine(TTRLine* line, bool useBreakers) {
  if (line != TheLine) {
    if (TheLine) TheLine->ReferenceUnsubscribe(this);
    if (line) line->ReferenceSubscribe(this);
  }
  TheLine = line;
  UseBreakers = useBreakers;
  InitializeParameters();
}

bool TLODFCalcObject::IsLineOpen() const {
  if (!TheLine) return false;
  return UseBreakers ? !TheLine->Energized() : TheLine->getStatus() == 0;
}

// A zero reactance has no equivalent flow.
double TLODFCalcObject::MWIgnoreStatus(bool atToBus, bool dcMode) const {
  if (!FromLCDFBus || !ToLCDFBus || FromLCDFBus->fstatus == 0 || ToLCDFBus->fstatus == 0 || X == 0) return 0;
  double a = FromLCDFBus->fangle - ToLCDFBus->fangle - Phase * std::numbers::pi / 180;
  if (atToBus) a = -a;
  if (dcMode) {
    const double turn = 2 * std::numbers::pi;
    a -= turn * std::trunc(a / turn);
    return a / X;
  }
  return FromLCDFBus->fvolt * ToLCDFBus->fvolt / X * std::sin(a);
}
