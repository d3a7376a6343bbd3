// Small questions about the case and case-wide operations other parts of the program call:
// QV results, the fault device, emptiness, load buses below the minimum load voltages,
// branches switched as breakers, the width of object numbers, graphs of buses and
// substations, and the bridge to a running simulation.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "case/base/OwnerObject.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/GraphTheory.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "objects/options/SolutionOptions.h"

void TPowerSystem::clearQVCurves(bool justSelected) {
  for (std::int32_t p = 1; p <= lvbus(); ++p)
    if (TBus* bus = Bus(p); bus && (!justSelected || bus->QVSelected)) bus->qvResults.reset();
}

bool TPowerSystem::thereAreQVResults() const {
  for (std::int32_t p = 1; p <= lvbus(); ++p)
    if (const TBus* bus = Bus(p); bus && bus->qvResults) return true;
  return false;
}

bool TPowerSystem::mustSupportCOIPDCISplit() const {
  return FindInterface("COI") && FindInterface("PDCI") && !MultiTerminalDCList.empty();
}

void TPowerSystem::ChangeBreakerStatus(float lowVoltage, std::uint8_t toStatus) {
  for (TTRLine* line = Lines; line; line = line->next) {
    const std::uint8_t status = line->getStatus();
    if (status > 1 || status == toStatus) continue;
    if (!(line->getMinPUTerminalVoltage() < lowVoltage)) continue;
    const std::string marker = line->GetCustomString(0);
    if (marker.empty() || marker[0] != 'B') continue;
    line->ChangeStatus(YBus, toStatus, true);
  }
}

void TPowerSystem::ClearAllBusVoltageSetFlags() {
  for (std::int32_t p = 1; p <= lvbus(); ++p)
    if (TBus* bus = Bus(p)) bus->ResetVoltageHasBeenSet();
}

bool TPowerSystem::SystemIsCompletelyEmpty() const {
  if (lvbus() > 0 || lvarea() > 0 || lvzone() > 0) return false;
  if (SubStations && SubStations->Count() > 0) return false;
  if (!SuperAreas.empty() || !PartGroups.empty() || !InterfacesSortedList.empty()) return false;
  if (const TOwnersList* owners = TOwnersList::OfCase(this); owners && owners->Count() > 0) return false;
  return !(NomoGramList && NomoGramList->Count() > 0);
}

std::vector<TKsObjectClass> TPowerSystem::getPSElementClasses() const {
  return {&TBus::ClassObject,          &TGen::ClassObject,     &TBusLoad::ClassObject,
          &TTRLine::ClassObject,       &TXFormer::ClassObject, &TSwitchedSHunt::ClassObject,
          &TArea::ClassObject,         &TZone::ClassObject,    &TInterface::ClassObject,
          &TInjectionGroup::ClassObject};
}

void TPowerSystem::GetLoadBusesBelowMinVoltages(std::vector<TBus*>& buses, bool& hasILoadBelowMin,
                                                bool& hasSLoadBelowMin) const {
  buses.clear();
  hasILoadBelowMin = hasSLoadBelowMin = false;
  if (DCPFMode()) return;
  const double minS = TTavSolutionOptions::getMinVoltSLoad();
  const double minI = TTavSolutionOptions::getMinVoltILoad();
  for (std::int32_t p = 1; p <= lvbus(); ++p) {
    TBus* bus = Bus(p);
    if (!bus || bus->fstatus == 0) continue;
    const bool belowS = bus->fvolt < minS, belowI = bus->fvolt < minI;
    if (!belowS && !belowI) continue;
    bool hasS = false, hasI = false;
    for (const TBusLoad* l = bus->BusLoad; l; l = l->next) {
      if (l->fstatus == 0) continue;
      hasS = hasS || l->fsmw != 0;
      hasI = hasI || l->fimw != 0;
    }
    bool listed = false;
    if (hasS && belowS) {
      hasSLoadBelowMin = true;
      buses.push_back(bus);
      listed = true;
    }
    if (hasI && belowI) {
      hasILoadBelowMin = true;
      if (!listed) buses.push_back(bus);
    }
  }
}

namespace {
std::int32_t DigitsOf(std::int32_t largest) {
  std::int32_t digits = 1;
  for (std::int64_t v = largest; v >= 10; v /= 10) ++digits;
  return digits;
}

// Classes named by their bus numbers; some live in layers above the case, so the table
// compares class names (exact class, not descendants).
constexpr const char* kBusNumberedClasses[] = {
    "TBus",       "TBusLoad", "TGen",        "TTRLine", "T3WXFormer", "TSwitchedSHunt", "TDCLine",
    "TVSCDCLine", "TMSLine",  "TLineShunts", "TGenBid", "TSuperbus",  "TSubnet"};

bool IsNamed(TKsObjectClass cls, const char* name) {
  return cls && cls->ClassName() && std::strcmp(cls->ClassName(), name) == 0;
}
}  // namespace

std::int32_t TPowerSystem::MaxDigitsForWhoAmi(TKsObjectClass cls) const {
  std::int32_t largest = 1;
  const auto take = [&largest](std::int32_t n) { largest = std::max(largest, n); };
  if (std::any_of(std::begin(kBusNumberedClasses), std::end(kBusNumberedClasses),
                  [cls](const char* name) { return IsNamed(cls, name); })) {
    for (std::int32_t p = 1; p <= lvbus(); ++p)
      if (const TBus* bus = Bus(p)) take(bus->fnum);
  } else if (cls == &TSubstation::ClassObject) {
    for (int i = 0; SubStations && i < SubStations->Count(); ++i) take(SubStations->Item(i)->fnum);
  } else if (cls == &TArea::ClassObject) {
    for (std::int32_t p = 1; p <= lvarea(); ++p) take(Area(p)->fnum);
  } else if (cls == &TBalancingAuthority::ClassObject) {
    for (int i = 0; BalancingAuthorityList && i < BalancingAuthorityList->Count(); ++i)
      take(BalancingAuthorityList->Item(i)->fnum);
  } else if (cls == &TZone::ClassObject) {
    for (std::int32_t p = 1; p <= lvzone(); ++p) take(Zone(p)->fnum);
  } else if (cls == &TInterface::ClassObject) {
    for (const TInterfaceListEntry& e : InterfacesSortedList)
      if (e) take(e->Num);
  } else {
    return 0;
  }
  return DigitsOf(largest);
}

void TPowerSystem::KsGraphMainPopulateBus(TKsGraphMainObject& graph, const TKsObject* filter) const {
  graph.ClearAll();
  graph.fUsesPosition = false;
  std::vector<const TBus*> kept;
  for (std::int32_t p = 1; p <= lvbus(); ++p) {
    const TBus* bus = Bus(p);
    if (!bus || bus->fstatus == 0 || !bus->MeetsFilter(filter)) continue;
    graph.NodeAdd(bus->fnum, 0, 0, bus);
    kept.push_back(bus);
  }
  graph.NodeSortByNumber();
  graph.NodeSetPosIn();
  for (const TBus* bus : kept) {
    TKsGraphNodeObject* near = graph.NodeFindByNumber(bus->fnum);
    for (const TConnection* c = bus->conhd; c; c = c->next) {
      const TBus* far = c->TheBus;
      if (!far || !c->TheBranch || !c->BranchInService() || bus->fnum >= far->fnum) continue;
      if (!far->MeetsFilter(filter)) continue;
      TKsGraphNodeObject* other = graph.NodeFindByNumber(far->fnum);
      if (near && other) graph.LineSegmentAdd(near, other, true, true, true);
    }
  }
  graph.LineSegmentSetPosIn();
}

void TPowerSystem::KsGraphMainPopulateSubstation(TKsGraphMainObject& graph, const TKsObject* filter) const {
  graph.ClearAll();
  graph.fUsesPosition = false;
  const auto kept = [filter](const TSubstation* sub) {
    return sub && sub->MeetsFilter(filter) && sub->BGBusEnergized();
  };
  for (int i = 0; SubStations && i < SubStations->Count(); ++i)
    if (const TSubstation* sub = SubStations->Item(i); kept(sub)) graph.NodeAdd(sub->fnum, 0, 0, sub);
  graph.NodeSortByNumber();
  graph.NodeSetPosIn();
  for (const TTRLine* line = Lines; line; line = line->next) {
    if (!line->pfbs || !line->ptbs || !line->Energized()) continue;
    const TSubstation* a = line->pfbs->fSubstation;
    const TSubstation* b = line->ptbs->fSubstation;
    if (a == b || !kept(a) || !kept(b)) continue;
    TKsGraphNodeObject* na = graph.NodeFindByNumber(a->fnum);
    TKsGraphNodeObject* nb = graph.NodeFindByNumber(b->fnum);
    if (na && nb) graph.LineSegmentAdd(na, nb, true, true, true);
  }
  graph.LineSegmentSetPosIn();
}

bool TPowerSystem::TSControlFromPFAllowed() const { return false; }

bool TPowerSystem::TSEventAddAfterLastProcessed(const TTSEventRequest&) { return false; }

void TPowerSystem::SetFaultDevice(TKsObject* element) { FaultDevice = element; }
