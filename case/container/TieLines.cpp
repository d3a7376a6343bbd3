// Tie lines of areas, zones and balancing authorities: the elements that cross a group's
// boundary, rebuilt for the whole case at once and lazily after membership changes.
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"

namespace {

// One kind of group: its number on a bus, its group of a number, a device's own group.
struct TTieKind {
  std::int32_t (*BusNumber)(const TBus& bus);
  TBusGroup* (*ByNumber)(TPowerSystem& ps, std::int32_t number);
  TBusGroup* (*OfBus)(const TBus& bus);
  TBusGroup* (*OfDevice)(const TPSShuntObject& device);
};

const TTieKind kAreaTies{
    [](const TBus& b) { return b.fareanum; },
    [](TPowerSystem& ps, std::int32_t n) -> TBusGroup* { return ps.FindArea(n); },
    [](const TBus& b) -> TBusGroup* { return b.BusArea; },
    [](const TPSShuntObject& d) -> TBusGroup* { return d.GetShuntObjectArea(); }};

const TTieKind kBalancingAuthorityTies{
    [](const TBus& b) { return b.fBalancingAuthorityNum; },
    [](TPowerSystem& ps, std::int32_t n) -> TBusGroup* {
      return ps.BalancingAuthorityList ? ps.BalancingAuthorityList->FindBalancingAuthority(n) : nullptr;
    },
    [](const TBus& b) -> TBusGroup* { return b.BusBalancingAuthority; },
    [](const TPSShuntObject& d) -> TBusGroup* { return d.GetShuntObjectBalancingAuthority(); }};

const TTieKind kZoneTies{
    [](const TBus& b) { return b.fzonenum; },
    [](TPowerSystem& ps, std::int32_t n) -> TBusGroup* { return ps.FindZone(n); },
    [](const TBus& b) -> TBusGroup* { return b.BusZone; },
    [](const TPSShuntObject& d) -> TBusGroup* { return d.GetShuntObjectZone(); }};

// The chosen kinds, areas first, then balancing authorities, then zones.
std::vector<const TTieKind*> ChosenKinds(bool areas, bool zones, bool authorities) {
  std::vector<const TTieKind*> kinds;
  if (areas) kinds.push_back(&kAreaTies);
  if (authorities) kinds.push_back(&kBalancingAuthorityTies);
  if (zones) kinds.push_back(&kZoneTies);
  return kinds;
}

// An element joining two buses of different groups is a tie of both, each with its own end.
void AddTwoEndedTie(TPowerSystem& ps, const TTieKind& kind, Ltype type, TPSElement* element,
                    TBus* from, TBus* to) {
  const std::int32_t a = kind.BusNumber(*from), b = kind.BusNumber(*to);
  if (a == b) return;
  ps.AddTieline(kind.ByNumber(ps, a), type, element, from);
  ps.AddTieline(kind.ByNumber(ps, b), type, element, to);
}

}  // namespace

void TPowerSystem::AddTieline(TBusGroup* group, Ltype tieType, TPSElement* device, TBus* bus) {
  if (group) group->AddTieline(tieType, device, bus);
}

void TPowerSystem::DeleteTieLine(TBusGroup* group, TPSElement* device) {
  if (group) group->DeleteTieLine(device);
}

void TPowerSystem::DeleteTieLines(bool areas, bool zones, bool balancingAuthorities) {
  AreaZoneTieLinesAreUpToDate = false;
  if (areas)
    for (const auto& area : areas_) area->DeleteTieLines();
  if (zones)
    for (const auto& zone : zones_) zone->DeleteTieLines();
  if (balancingAuthorities && BalancingAuthorityList)
    for (int i = 0; i < BalancingAuthorityList->Count(); ++i)
      BalancingAuthorityList->Item(i)->DeleteTieLines();
}

void TPowerSystem::UpdateAreaZoneTielinesIfNeeded() {
  if (!AreaZoneTieLinesAreUpToDate) SetupTieLineData(true, true, true, true);
}

void TPowerSystem::SetupTieLineData(bool forAreas, bool forZones, bool forBalancingAuthorities,
                                    bool includeDCLines) {
  DeleteTieLines(forAreas, forZones, forBalancingAuthorities);
  AreaZoneTieLinesAreUpToDate = true;
  VerifyTieLineExistanceDuringAddTieLine = false;
  if (forAreas) SetShuntObjectAreaPointers(true);
  if (forBalancingAuthorities && BalancingAuthorityList)
    BalancingAuthorityList->SetShuntObjectBalancingAuthorityPointers(true);
  if (forZones) SetShuntObjectZonePointers(true);
  const auto kinds = ChosenKinds(forAreas, forZones, forBalancingAuthorities);

  // Devices assigned to another group than their bus's.
  for (std::int32_t i = 1; i <= lvbus(); ++i) {
    TBus* bus = Bus(i);
    auto deviceTie = [&](TPSShuntObject& device) {
      for (const TTieKind* kind : kinds) {
        TBusGroup* own = kind->OfDevice(device);
        TBusGroup* ofBus = kind->OfBus(*bus);
        if (own == ofBus) continue;
        AddTieline(own, device.GetShuntObjectLType(), &device, bus);
        AddTieline(ofBus, device.GetShuntObjectLType(), &device, bus);
      }
    };
    for (TBusLoad* load = bus->BusLoad; load; load = load->next) deviceTie(*load);
    if (bus->gens)
      for (TGen* gen : *bus->gens)
        if (gen) deviceTie(*gen);
    if (bus->ShuntList)
      for (int k = 0; k < bus->ShuntList->Count(); ++k)
        if (TSwitchedSHunt* shunt = bus->ShuntList->Item(k)) deviceTie(*shunt);
  }

  // Branches whose ends lie in different groups, open or closed.
  for (TTRLine* line = Lines; line; line = line->next)
    if (line->pfbs && line->ptbs)
      for (const TTieKind* kind : kinds) AddTwoEndedTie(*this, *kind, ac, line, line->pfbs, line->ptbs);

  if (includeDCLines) SetupTieLineDataForDCLines(forAreas, forZones, forBalancingAuthorities);

  VerifyTieLineExistanceDuringAddTieLine = true;
  if (forAreas)
    for (const auto& area : areas_) area->ReSortTieLines();
  if (forBalancingAuthorities && BalancingAuthorityList)
    for (int i = 0; i < BalancingAuthorityList->Count(); ++i)
      BalancingAuthorityList->Item(i)->ReSortTieLines();
  if (forZones)
    for (const auto& zone : zones_) zone->ReSortTieLines();
}

// Two-terminal and VSC lines; multi-terminal networks join their groups through DC buses,
// which carry their own group numbers and are tied with those networks' own records.
void TPowerSystem::SetupTieLineDataForDCLines(bool forAreas, bool forZones,
                                              bool forBalancingAuthorities) {
  const auto kinds = ChosenKinds(forAreas, forZones, forBalancingAuthorities);
  for (std::int32_t i = 1; i <= lvdc(); ++i)
    if (TDCLine* line = DC(i); line && line->pRBus && line->pIBus)
      for (const TTieKind* kind : kinds)
        AddTwoEndedTie(*this, *kind, ltdcline, line, line->pRBus, line->pIBus);
  for (const auto& line : VSCDCLines)
    if (TBus* from = line->GetFromConvBus(), *to = line->GetToConvBus(); from && to)
      for (const TTieKind* kind : kinds) AddTwoEndedTie(*this, *kind, ltVSCDCLine, line.get(), from, to);
}
