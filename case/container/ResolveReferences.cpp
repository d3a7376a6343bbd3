// After a read, records of groups, interfaces and DC lines hold their members by key (bus
// numbers, area numbers, IDs, names). This resolves the keys the case can find through its
// lookups; keys that find nothing stay as read so that the record is written back unchanged.
#include <algorithm>

#include "case/branches/BranchDataObject.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BusPair.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Subsystem.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "foundation/numtext/NumberParse.h"

namespace {
// A bus number kept as text; 0 when the text is not a number.
std::int32_t NumberOfText(const std::string& text) {
  return static_cast<std::int32_t>(StrToIntDefault(text, 0));
}
}  // namespace

void TPowerSystem::ResolveReadReferences() {
  // Substations: member numbers become members (added last first: the member list puts the
  // newest at its head, and the record is written in member-list order).
  if (SubStations)
    for (int i = 0; i < SubStations->Count(); ++i) {
      TSubstation* sub = SubStations->Item(i);
      std::vector<std::int32_t> unresolved;
      for (auto it = sub->PendingBusNumbers.rbegin(); it != sub->PendingBusNumbers.rend(); ++it) {
        TBus* bus = PSFindBus(*it);
        if (bus && !bus->fSubstation) {
          sub->AddBus(bus);
          bus->fSubstation = sub;
        } else if (!bus) {
          unresolved.insert(unresolved.begin(), *it);
        }
      }
      sub->PendingBusNumbers = std::move(unresolved);
    }

  for (auto& superArea : SuperAreas) {
    std::vector<std::pair<std::int32_t, float>> unresolved;
    for (const auto& [number, factor] : superArea->PendingAreas) {
      if (TArea* area = FindArea(number))
        superArea->AddArea(area, factor, true, true);
      else
        unresolved.emplace_back(number, factor);
    }
    superArea->PendingAreas = std::move(unresolved);
  }

  if (BusPairs)
    for (TBusPair* pair : BusPairs->Items()) {
      if (!pair->fBusFrom) pair->SetBusFrom(PSFindBus(pair->PendingBusFromNumber));
      if (!pair->fBusTo) pair->SetBusTo(PSFindBus(pair->PendingBusToNumber));
      if (!pair->fLimitSet && !pair->PendingLimitSetName.empty())
        pair->SetLimitSet(LimitSetFind(pair->PendingLimitSetName));
    }

  for (auto& group : PartGroups)
    for (auto& point : group->Points) {
      if (point->Participant || point->IsUnlinked()) continue;
      const std::int32_t busNum = NumberOfText(point->UnlinkedElement[1]);
      const std::string& id = point->UnlinkedElement[2];
      TPSElement* found = nullptr;
      switch (point->PointType) {
        case ppntGen: found = FindGen(busNum, id); break;
        case ppntLoad: found = FindLoadByBusNum(busNum, id); break;
        case ppntSShunt: found = findSwitchedShunt(busNum, id, true); break;
        case ppntBus: found = PSFindBus(busNum); break;
        case ppntInjGroup: found = FindInjectionGroupByName(id); break;
        default: break;
      }
      if (!found) continue;
      point->Participant = found;
      found->AddAssocPartPoint(point.get());
    }

  for (auto& iface : InterfacesSortedList)
    for (auto& e : iface->ElementList) {
      if (e->data_Element) continue;
      TKsObject* found = nullptr;
      switch (e->data_ElementType) {
        case iekBranch:
        case iekBranchOpen:
        case iekBranchClose: found = FindLineFast(e->KeyA, e->KeyB, e->KeyC); break;
        case iekArea: found = FindArea(e->KeyA); break;
        case iekZone: found = FindZone(e->KeyA); break;
        case iekDCLine:
          for (const auto& dc : dcLines_)
            if (dc->pRBus && dc->pIBus && dc->pRBus->fnum == e->KeyA && dc->pIBus->fnum == e->KeyB)
              found = dc.get();
          break;
        case iekInjGroup: found = FindInjectionGroupByName(e->KeyName); break;
        case iekGen:
        case iekGenOpen: found = FindGen(e->KeyA, e->KeyC); break;
        case iekLoad:
        case iekLoadOpen: found = FindLoadByBusNum(e->KeyA, e->KeyC); break;
        case iekMSLine: found = MSLineFind(e->KeyA, e->KeyB, e->KeyC); break;
        case iekInterface: found = FindInterface(e->KeyName); break;
        default: break;
      }
      if (found != iface.get()) e->setElement(found);
    }

  for (const auto& dc : dcLines_) {
    const bool wasConnected = dc->pRBus && dc->pIBus;
    if (!dc->pRBus) dc->pRBus = PSFindBus(dc->RectifierBusNumber);
    if (!dc->pIBus) dc->pIBus = PSFindBus(dc->InverterBusNumber);
    if (!wasConnected && dc->pRBus && dc->pIBus)
      TKsBranchDataObject::AddToConnectAndTieLines(dc->pRBus, dc->pIBus, ltdcline, dc.get(), false);
  }

  for (const auto& line : VSCDCLines)
    for (TVSCDCConverter* conv : {&line->FromConv, &line->ToConv}) {
      if (!conv->ConvBus) conv->ConvBus = PSFindBus(conv->GenBusNumber);
      if (!conv->fFakeGen) conv->fFakeGen = FindGenIncludingFakeGens(conv->GenBusNumber, conv->GenID);
    }

  for (const auto& network : MultiTerminalDCList) {
    for (const auto& conv : network->ConverterList)
      if (!conv->ACBus) conv->ACBus = PSFindBus(conv->ACBusNumber);
    for (const auto& dcBus : network->DCBusList)
      if (!dcBus->ACBus && dcBus->ACBusNumber != 0) dcBus->ACBus = PSFindBus(dcBus->ACBusNumber);
  }
}

// The bus numbers stay: the record is written from them.
void TPowerSystem::ResolveSubsystemReferences(TPSSubsystem& subsystem) {
  std::vector<TPSElement*>& buses = subsystem.MyObjects[&TBus::ClassObject];
  buses.clear();
  for (std::int32_t number : subsystem.PendingBusNumbers)
    if (TBus* bus = PSFindBus(number)) buses.push_back(bus);
}

void TPowerSystem::ResolveSubsystemReferences(TSubsystem& subsystem) {
  for (const TSubsystem::TEntry& e : subsystem.PendingEntries) {
    TPSElement* element = nullptr;
    switch (e.Kind) {
      case sekArea: element = FindArea(e.Number); break;
      case sekZone: element = FindZone(e.Number); break;
      case sekBus: element = PSFindBus(e.Number); break;
    }
    subsystem.ElementAdd(e.Kind, element, std::string(), e.MinKV, e.MaxKV);
  }
}
