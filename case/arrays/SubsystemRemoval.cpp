// Cutting a marked part of the network (buses whose Equiv flag is set) out of the case in
// one pass: remote regulation re-pointed into the kept system, every device touching a
// removed bus deleted, the bus and generator arrays compacted, connection lists, tie lines
// and topology rebuilt.
#include <algorithm>
#include <map>
#include <vector>

#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"

namespace {
bool Removed(const TBus* bus) { return bus && bus->Equiv(); }
// The breaker and consolidated-branch lists judge their ends by their pnodes.
bool RemovedNode(const TBus* bus) { return bus && Removed(bus->fpNode ? bus->fpNode : bus); }

bool HasRemovedBus(const T3WXFormer& xf) {
  for (int w = 1; w <= 3; ++w)
    if (const TTRLine* line = xf.Winding(w); line && (Removed(line->pfbs) || Removed(line->ptbs))) return true;
  return false;
}
// A transformer with a removed bus takes its star bus (every winding's to bus) with it.
bool MarkStarSide(T3WXFormer& xf) {
  if (!HasRemovedBus(xf)) return false;
  bool changed = false;
  for (int w = 1; w <= 3; ++w)
    if (TTRLine* line = xf.Winding(w); line && line->ptbs && !Removed(line->ptbs)) {
      line->ptbs->SetEquiv(true);
      changed = true;
    }
  return changed;
}

void LeaveGroups(TBus& bus) {
  if (bus.BusArea) bus.BusArea->RemoveBus(&bus);
  if (bus.BusBalancingAuthority) bus.BusBalancingAuthority->RemoveBus(&bus);
  if (bus.BusZone) bus.BusZone->RemoveBus(&bus);
  if (bus.fSubstation) bus.fSubstation->RemoveBus(&bus);
  bus.BusArea = nullptr;
  bus.BusZone = nullptr;
  bus.BusBalancingAuthority = nullptr;
  bus.fSubstation = nullptr;
}
}  // namespace

std::int32_t TPowerSystem::CheckRemoteRegulationInEquivSystem(bool retainRegBuses) {
  std::int32_t count = 0;
  for (std::int32_t pos = 1; pos <= lvgen(); ++pos) {
    TGen* g = Gen(pos);
    if (!g || !g->TheBus || Removed(g->TheBus) || !Removed(g->fRegBusSpecified)) continue;
    ++count;
    if (retainRegBuses) {
      g->fRegBusSpecified->SetEquiv(false);
    } else {
      g->SetRegBusSpecified(g->TheBus);
      if (g->ONAVR()) g->ChangeVoltSet(static_cast<float>(g->TheBus->fvolt));
    }
  }
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (!bus || Removed(bus)) continue;
    for (int k = 0; k < bus->NumSwitchedShunts(); ++k) {
      TSwitchedSHunt* s = bus->GetSwitchedShuntAtPos(k);
      if (!s || !Removed(s->fRegBus)) continue;
      if (retainRegBuses)
        s->fRegBus->SetEquiv(false);
      else
        s->SetRegBus(bus);
      break;  // only the first such shunt of a bus
    }
  }
  for (TTRLine* line = Lines; line; line = line->next) {
    if (!line->pxf || Removed(line->pfbs) || Removed(line->ptbs) || !Removed(line->pxf->RegBus())) continue;
    ++count;
    if (retainRegBuses)
      line->pxf->RegBus()->SetEquiv(false);
    else
      line->pxf->SetRegBus(line->pfbs);
  }
  return count;
}

// Unlinks and frees the branches of a chain that removed (by test) and rebuilds the chain's
// backward links.
void TPowerSystem::RemoveBranchesOfChain(TTRLine*& head, bool (*removed)(const TTRLine&)) {
  TTRLine* kept = nullptr;
  TTRLine* tail = nullptr;
  for (TTRLine* line = head; line;) {
    TTRLine* next = line->next;
    line->next = line->prev = nullptr;
    if (removed(*line)) {
      RemoveStatusBranchFromStatusBranchDictionary(line);
      line->TheMSLine = nullptr;
      line->xf3w = nullptr;
      line->UpdateOwnersList(false);
      ForgetObjectBeforeFree(*line);
      TKsObject::Free(line);
    } else {
      (tail ? tail->next : kept) = line;
      tail = line;
    }
    line = next;
  }
  head = kept;
  LinesSetPrevField(head);
}

std::int32_t TPowerSystem::RemoveSubSystem() {
  const std::int32_t before = lvbus();
  DestroyYBusAndJacobians();
  DestroyConnect();
  DeleteTieLines(true, true, true);
  DestroyIslands();
  CheckRemoteRegulationInEquivSystem(false);

  for (TMSLine* ms = MSLines; ms;) {
    TMSLine* next = ms->next;
    if (ms->HasEquivBus()) MSLineDelete(ms);
    ms = next;
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& xf : ThreeWindingXF)
      if (xf && MarkStarSide(*xf)) changed = true;
  }
  for (std::size_t k = ThreeWindingXF.size(); k-- > 0;) {
    T3WXFormer* xf = ThreeWindingXF[k].get();
    if (!xf || !HasRemovedBus(*xf)) continue;
    // Its windings go with the branches below; neither may point at the other once freed.
    for (TTRLine** link : {&xf->PriXF, &xf->SecXF, &xf->TerXF}) {
      if (*link && (*link)->xf3w == xf) (*link)->xf3w = nullptr;
      *link = nullptr;
    }
    Delete3WXF(xf);
  }
  for (std::int32_t pos = 1; pos <= lvdc();) {
    const TDCLine* dc = DC(pos);
    if (dc && (Removed(dc->pRBus) || Removed(dc->pIBus)))
      DeleteDCLine(pos);
    else
      ++pos;
  }
  for (std::size_t k = VSCDCLines.size(); k-- > 0;) {
    TVSCDCLine* vsc = VSCDCLines[k].get();
    if (vsc && (Removed(vsc->GetFromConvBus()) || Removed(vsc->GetToConvBus()))) DeleteVSCDCLine(vsc);
  }
  for (std::size_t k = MultiTerminalDCList.size(); k-- > 0;) {
    TMultiTerminalDC* network = MultiTerminalDCList[k].get();
    if (network && network->IncludeInEquiv(2)) DeleteMTDCLine(network);
  }

  RemoveBranchesOfChain(Lines, [](const TTRLine& l) { return Removed(l.pfbs) || Removed(l.ptbs); });
  RemoveBranchesOfChain(Breakers, [](const TTRLine& l) { return RemovedNode(l.pfbs) || RemovedNode(l.ptbs); });
  RemoveBranchesOfChain(ConsBranches, [](const TTRLine& l) { return RemovedNode(l.pfbs) || RemovedNode(l.ptbs); });

  for (std::int32_t pos = lvgen(); pos >= 1; --pos)
    if (const TGen* g = Gen(pos); g && Removed(g->TheBus)) DeleteGenAtPos(pos, false);
  for (std::int32_t pos = 1; pos <= lvarea(); ++pos)
    if (TArea* area = Area(pos); area && Removed(area->slack)) area->slack = nullptr;

  for (std::size_t k = NonPnodeList.size(); k-- > 0;) {
    TBus* bus = NonPnodeList[k];
    if (!bus || !Removed(bus->fpNode)) continue;
    NonPnodeList.erase(NonPnodeList.begin() + static_cast<std::ptrdiff_t>(k));
    LeaveGroups(*bus);
    ForgetObjectBeforeFree(*bus);
    TKsObject::Free(bus);
  }
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    if (Removed(Bus(pos))) DeleteBusAtPos(pos, false);
  PackBuses();

  if (ConsolidationStatus == cstConsolidated) {
    // A pnode's own shunt is what it carries less what its merged buses bring.
    std::map<const TBus*, std::vector<TBus*>> members;
    for (TBus* b : NonPnodeList)
      if (b && b->fpNode) members[b->fpNode].push_back(b);
    for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
      TBus* bus = Bus(pos);
      if (bus->BCap() == bus->OrigBCap && bus->fg == bus->OrigG) continue;
      bus->OrigBCap = bus->BCap();
      bus->OrigG = bus->fg;
      for (const TBus* other : members[bus]) {
        bus->OrigBCap -= other->OrigBCap;
        bus->OrigG -= other->OrigG;
      }
    }
    std::vector<TBus*> all;
    for (std::int32_t pos = 1; pos <= lvbus(); ++pos) all.push_back(Bus(pos));
    for (TBus* b : NonPnodeList)
      if (b) all.push_back(b);
    std::stable_sort(all.begin(), all.end(), [](const TBus* a, const TBus* b) { return a->fnum < b->fnum; });
    for (std::size_t k = 0; k < all.size(); ++k) all[k]->OrigArrayPos = static_cast<std::int32_t>(k + 1);
    OrigLvbus = static_cast<std::int32_t>(all.size());
  }
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) Bus(pos)->fybspos = pos;

  BuildConnect();
  if (ConsolidationStatus != cstConsolidated) SetPnodePointers(false, false);
  SetupTieLineData(true, true, true, true);
  SetBusTopology();
  return before - lvbus();
}
