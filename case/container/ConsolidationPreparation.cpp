// Before breakers are consolidated: which buses and branches contingencies name, which
// branches must stay branches, and what an interface element on a vanishing branch refers to
// instead.
#include <algorithm>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/interfaces/Interface.h"
#include "platform/UiServices.h"

void TPowerSystem::ClearInContingencyFlags(std::uint8_t mode) {
  if (mode == 0 || mode == 2)
    for (std::int32_t pos = 1; pos <= lvbus(); ++pos) Bus(pos)->fInCTG = false;
  if (mode == 1 || mode == 2)
    for (TTRLine* line = Lines; line; line = line->next) line->InCTGSet(false);
}

// The contingency set marks what its contingencies and actions name once it is built; until
// then no element is named.
void TPowerSystem::FlagElementsInContingencies(std::uint8_t /*mode*/, std::string& /*errors*/) {}

namespace {
bool AtMTDCConverter(const TPowerSystem& ps, const TBus* bus) {
  return std::any_of(ps.MultiTerminalDCList.begin(), ps.MultiTerminalDCList.end(),
                     [bus](const auto& mt) { return mt && mt->IsConnectedToACBus(bus); });
}
int ConnectionCount(const TBus* bus) {
  int n = 0;
  for (const TConnection* c = bus->conhd; c; c = c->next) ++n;
  return n;
}
}  // namespace

TKsObject* TPowerSystem::FindConsolidationReplacementFromBus(TBus* bus, TBus* cameFrom, bool& endFlag) const {
  endFlag = false;
  // A chain of vanishing branches through plain two-connection buses is followed in a loop;
  // the step bound keeps a closed ring of such branches finite.
  for (std::int32_t steps = 0; bus && steps <= lvbus() + 1; ++steps) {
    if (AtMTDCConverter(*this, bus)) return nullptr;
    const int gens = bus->gens ? static_cast<int>(bus->gens->size()) : 0;
    const int shunts = bus->NumSwitchedShunts();
    const int loads = bus->BLCount(false);
    const int singles = (gens == 1) + (shunts == 1) + (loads == 1);
    const bool hasDevice = gens > 0 || shunts > 0 || loads > 0;
    TKsObject* candidate = nullptr;
    if (singles == 1 && gens + shunts + loads == 1) {
      if (gens == 1) candidate = bus->gens->front();
      else if (shunts == 1) candidate = bus->GetSwitchedShuntAtPos(0);
      else candidate = bus->BusLoad;
    }
    const int connections = ConnectionCount(bus);
    if (connections == 0) return nullptr;
    if (connections == 1) {
      endFlag = candidate != nullptr;
      return candidate;
    }
    if (connections != 2 || hasDevice) return nullptr;
    const TConnection* c = bus->conhd;
    if (c->TheBus == cameFrom) c = c->next;
    if (c->cat == ac && c->TheBranch) {
      auto* line = static_cast<TTRLine*>(c->TheBranch);
      endFlag = line->pfbs != bus;
      if (!BranchCanConsolidate(*line)) return line;
      cameFrom = bus;
      bus = line->OtherEnd(bus);
      continue;
    }
    if (c->cat == ltdcline && c->TheBranch) {
      auto* dc = static_cast<TDCLine*>(c->TheBranch);
      endFlag = dc->pRBus != bus;
      return dc;
    }
    return nullptr;
  }
  return nullptr;
}

TKsObject* TPowerSystem::FindConsolidationReplacement(TTRLine& branch, int& side, bool& endFlag) const {
  side = -1;
  endFlag = false;
  if (!BranchCanConsolidate(branch)) return nullptr;
  bool fromEnd = false, toEnd = false;
  TKsObject* fromSide = FindConsolidationReplacementFromBus(branch.pfbs, branch.ptbs, fromEnd);
  TKsObject* toSide = FindConsolidationReplacementFromBus(branch.ptbs, branch.pfbs, toEnd);
  auto rank = [](TKsObject* o) {
    if (!o) return 0;
    if (KsDynCast<TTRLine>(o)) return 4;
    if (KsDynCast<TDCLine>(o)) return 3;
    if (KsDynCast<TPSShuntObject>(o)) return 2;
    return 0;
  };
  const int rf = rank(fromSide), rt = rank(toSide);
  if (rf >= rt && rf > 0) {
    side = 0;
    endFlag = fromEnd;
    return fromSide;
  }
  if (rt > 0) {
    side = 1;
    endFlag = toEnd;
    return toSide;
  }
  return nullptr;
}

void TPowerSystem::ModifyElementsWhichReferToBranchesWhichCanConsolidate() {
  for (auto& iface : InterfacesSortedList) {
    if (!iface) continue;
    for (std::size_t k = iface->ElementList.size(); k-- > 0;) {
      if (k >= iface->ElementList.size()) continue;
      TInterfaceElement* old = iface->ElementList[k].get();
      if (old->data_ElementType != iekBranch) continue;
      auto* branch = KsDynCast<TTRLine>(old->data_Element);
      if (!branch || !BranchCanConsolidate(*branch)) continue;
      int side = -1;
      bool endFlag = false;
      TKsObject* replacement = FindConsolidationReplacement(*branch, side, endFlag);
      if (!replacement) continue;
      std::uint8_t kind = old->data_ElementType;
      if (KsDynCast<TGen>(replacement))
        kind = iekGen;
      else if (KsDynCast<TBusLoad>(replacement))
        kind = iekLoad;
      else if (KsDynCast<TDCLine>(replacement))
        kind = iekDCLine;
      else if (!KsDynCast<TTRLine>(replacement))
        continue;  // a switched shunt cannot stand for a branch flow
      float multiplier = old->data_Multiplier;
      if ((side == 1) == endFlag) multiplier = -multiplier;
      if (!old->data_FromIsFrom) multiplier = -multiplier;
      if (iface->FindElement(kind, replacement, nullptr)) continue;
      const std::string line = "Note: In interface, " + iface->whoAmI(idNumName, 0) + ", " +
                               TTRLine::BranchDeviceTypeString(branch->BranchDeviceType()) + " " +
                               branch->whoAmI(idNumName, 0) + ", has been changed to use element, " +
                               replacement->whoAmI(idNumName, 0);
      iface->DeleteElement(old);
      AddToMessageLogWithColors(line, clBlack, clWhite, false);
      iface->AddElement(kind, replacement, nullptr, endFlag, true, multiplier);
    }
  }
}

void TPowerSystem::MarkBranchesPreventedFromConsolidating() {
  for (TTRLine* line = Lines; line; line = line->next)
    line->ModelPreventingConsolidationSet(line->pfbs && line->ptbs && line->pfbs->BusArea != line->ptbs->BusArea);
  // Parallel connections to one far bus that mix switching devices with other branches.
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    const TConnection* c = Bus(pos)->conhd;
    while (c) {
      const TConnection* groupEnd = c;
      bool switching = false, other = false;
      for (; groupEnd && groupEnd->TheBus == c->TheBus; groupEnd = groupEnd->next) {
        const auto* line = groupEnd->cat == ac ? static_cast<const TTRLine*>(groupEnd->TheBranch) : nullptr;
        if (line && line->IsSwitchingDevice())
          switching = true;
        else
          other = true;
      }
      if (switching && other)
        for (const TConnection* g = c; g != groupEnd; g = g->next)
          if (g->cat == ac && g->TheBranch) static_cast<TTRLine*>(g->TheBranch)->ModelPreventingConsolidationSet(true);
      c = groupEnd;
    }
  }
  if (!InterfacesSortedList.empty()) {
    ModifyElementsWhichReferToBranchesWhichCanConsolidate();
    for (auto& iface : InterfacesSortedList)
      if (iface)
        for (auto& e : iface->ElementList) {
          if (e->data_ElementType != iekBranch && e->data_ElementType != iekBranchOpen &&
              e->data_ElementType != iekBranchClose)
            continue;
          if (auto* line = KsDynCast<TTRLine>(e->data_Element)) line->ModelPreventingConsolidationSet(true);
        }
  }
  if (!MultiTerminalDCList.empty())
    for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
      const TBus* bus = Bus(pos);
      if (!AtMTDCConverter(*this, bus)) continue;
      for (const TConnection* c = bus->conhd; c; c = c->next)
        if (c->cat == ac && c->TheBranch) static_cast<TTRLine*>(c->TheBranch)->ModelPreventingConsolidationSet(true);
    }
  // Model conditions, solution actions, custom expressions and transient-stability
  // contingencies name their branches once those lists are reachable from the case.
}
