// Small bus queries: the bus's two scratch lists, radial and neighbour tests, and whether it
// has online devices of a kind.
#include <memory>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Substation.h"
#include "case/hvdc/MultiTerminalDC.h"

std::vector<TKsObject*>* TBus::CreateTemporaryObjectList(std::vector<TKsObject*>*& anotherList) {
  TemporaryObjectList = std::make_unique<std::vector<TKsObject*>>();
  AnotherTemporaryObjectList = std::make_unique<std::vector<TKsObject*>>();
  anotherList = AnotherTemporaryObjectList.get();
  return TemporaryObjectList.get();
}

void TBus::DestroyTemporaryObjectList() {
  TemporaryObjectList.reset();
  AnotherTemporaryObjectList.reset();
}

std::vector<TKsObject*>* TBus::GetTemporaryObjectList(std::vector<TKsObject*>*& anotherList) const {
  anotherList = AnotherTemporaryObjectList.get();
  return TemporaryObjectList.get();
}

bool TBus::BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt() const {
  if (hasGen() || hasLoad() || hasShunt()) return false;
  if (!conhd || conhd->next) return false;
  const TTRLine* line = conhd->cat == ac ? conhd->TheLine() : nullptr;
  if (!line || !line->FullyOpen()) return false;
  if (BusPS)
    for (const auto& network : BusPS->MultiTerminalDCList)
      if (network)
        for (const auto& conv : network->ConverterList)
          if (conv && conv->ACBus == this) return false;
  return true;
}

bool TBus::IsNeighborOf(const TKsObject* object) const {
  if (!object || object == this || (fSubstation && object == static_cast<const TKsObject*>(fSubstation)))
    return false;
  for (const TConnection* c = conhd; c; c = c->next) {
    const TBus* other = c->TheBus;
    if (!other) continue;
    if (other == object) return true;
    if (other->fSubstation && static_cast<const TKsObject*>(other->fSubstation) == object) return true;
  }
  return false;
}

bool TBus::ObjectStatus(int objectType) const {
  if (fstatus == 0) return false;
  switch (objectType) {
    case 1:
      if (gens)
        for (const TGen* g : *gens)
          if (g && g->Online(false)) return true;
      return false;
    case 2:
      for (const TBusLoad* l = BusLoad; l; l = l->next)
        if (l->fstatus == 1) return true;
      return false;
    case 3:
      for (int i = 0; i < NumSwitchedShunts(); ++i)
        if (const TSwitchedSHunt* sh = GetSwitchedShuntAtPos(i); sh && sh->fstatus == 1) return true;
      return false;
    default: return true;
  }
}
