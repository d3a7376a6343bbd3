// The objects of each case class, as the auxiliary-file writer, grids, scripts and analyses
// ask for them: one row per class (or class family) saying where its objects live and in
// which order they come.
#include <algorithm>
#include <iterator>

#include "case/base/OwnerObject.h"
#include "case/branches/CaseInformation.h"
#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/KeyLookup.h"
#include "case/container/LimitSet.h"
#include "case/elements/BidCurve.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusPair.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LoadModelGroups.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "platform/StrUtils.h"

namespace {

// Collects the objects of one row; Add applies the filter rule, AddAll does not.
struct TListing {
  TPowerSystem& ps;
  TKsObjectClass cls;
  TAuxDataFilterMethod how;
  const TKsObject* filter;
  std::vector<TKsObject*>& list;

  void Add(TKsObject* obj) const {
    if (obj && TKsGenericDataModel::MeetsAuxFilter(*obj, how, filter)) list.push_back(obj);
  }
  void AddAll(TKsObject* obj) const {
    if (obj) list.push_back(obj);
  }
  // Lists left out what consolidation set apart only while asked to.
  bool WithConsolidationExtras() const {
    return !ps.PreventSpecialHandlingInGetListOfForConsolidationStatus &&
           ps.ConsolidationStatus == cstConsolidated;
  }
};

template <class F>
void ForEachBus(const TListing& l, F&& f) {
  for (std::int32_t i = 1; i <= l.ps.lvbus(); ++i)
    if (TBus* bus = l.ps.Bus(i)) f(bus);
}

void ListBuses(const TListing& l) {
  ForEachBus(l, [&](TBus* bus) { l.Add(bus); });
  if (l.WithConsolidationExtras())
    for (TBus* bus : l.ps.NonPnodeList) l.Add(bus);
}

void ListGens(const TListing& l) {
  for (std::int32_t i = 1; i <= l.ps.lvgen(); ++i)
    if (TGen* gen = l.ps.Gen(i); gen && !gen->HideGenInGUI()) l.Add(gen);
}

void ListGenVarLims(const TListing& l) {
  for (std::int32_t i = 1; i <= l.ps.lvgen(); ++i)
    if (TGen* gen = l.ps.Gen(i); gen && gen->VarLim)
      for (int k = 0; k < gen->VarLim->Count(); ++k) l.Add(gen->VarLim->Item(k));
}

// Every load visited is numbered in the walk, listed or not.
void ListLoads(const TListing& l) {
  std::int32_t n = 0;
  ForEachBus(l, [&](TBus* bus) {
    for (TBusLoad* load = bus->BusLoad; load; load = load->next) {
      load->posIn = ++n;
      l.Add(load);
    }
  });
}

void ListShunts(const TListing& l) {
  ForEachBus(l, [&](TBus* bus) {
    if (bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i) l.Add(bus->ShuntList->Item(i));
  });
}

template <class Keep>
void ListBranches(const TListing& l, Keep&& keep) {
  auto walk = [&](TTRLine* head) {
    for (TTRLine* line = head; line; line = line->next)
      if (keep(*line)) l.Add(line);
  };
  walk(l.ps.Lines);
  if (l.WithConsolidationExtras()) {
    walk(l.ps.Breakers);
    walk(l.ps.ConsBranches);
  }
}

void ListLineShunts(const TListing& l) {
  for (TTRLine* line = l.ps.Lines; line; line = line->next)
    if (line->LineShuntList)
      for (const auto& shunt : *line->LineShuntList) l.Add(shunt.get());
}

void ListAreas(const TListing& l) {
  for (std::int32_t i = 1; i <= l.ps.lvarea(); ++i) l.Add(l.ps.Area(i));
}
void ListZones(const TListing& l) {
  for (std::int32_t i = 1; i <= l.ps.lvzone(); ++i) l.Add(l.ps.Zone(i));
}
void ListBalancingAuthorities(const TListing& l) {
  if (l.ps.BalancingAuthorityList)
    for (int i = 0; i < l.ps.BalancingAuthorityList->Count(); ++i)
      l.Add(l.ps.BalancingAuthorityList->Item(i));
}

void ListIslands(const TListing& l) {
  for (TIsland* island = l.ps.Islands; island; island = island->next)
    if (island->ShowIslandInIslandTable()) l.Add(island);
}

// Every DC line visited is numbered in the walk.
void ListDCLines(const TListing& l) {
  for (std::int32_t i = 1; i <= l.ps.lvdc(); ++i)
    if (TDCLine* line = l.ps.DC(i)) {
      line->posIn = i;
      l.Add(line);
    }
}

template <class TPart>
void ListMTDCParts(const TListing& l, const TMTDCPartList<TPart>& (*parts)(const TMultiTerminalDC&)) {
  for (const auto& network : l.ps.MultiTerminalDCList)
    for (const auto& part : parts(*network)) l.Add(part.get());
}

void ListVoltageControlGroups(const TListing& l) {
  if (!l.ps.VoltageControlGroupList) return;
  const std::size_t first = l.list.size();
  for (TVoltageControlGroup* group : l.ps.VoltageControlGroupList->Groups()) l.Add(group);
  std::stable_sort(l.list.begin() + static_cast<std::ptrdiff_t>(first), l.list.end(),
                   [](const TKsObject* a, const TKsObject* b) {
                     return UpperCase(Trim(static_cast<const TVoltageControlGroup*>(a)->fName)) <
                            UpperCase(Trim(static_cast<const TVoltageControlGroup*>(b)->fName));
                   });
}

void ListSubstations(const TListing& l) {
  if (l.ps.SubStations)
    for (int i = 0; i < l.ps.SubStations->Count(); ++i) l.Add(l.ps.SubStations->Item(i));
}

// A tie is listed once: from the group that sees it leaving.
template <class Each>
void ListTieLines(const TListing& l, Each&& eachGroup) {
  eachGroup([&](TBusGroup* group) {
    if (!group || !group->PRIVATE_tiepnts) return;
    for (const auto& tie : group->PRIVATE_tiepnts->Items)
      if (tie->Dir() > 0) l.Add(tie.get());
  });
}

void ListAreaTieLines(const TListing& l) {
  l.ps.UpdateAreaZoneTielinesIfNeeded();
  ListTieLines(l, [&](auto&& f) {
    for (std::int32_t i = 1; i <= l.ps.lvarea(); ++i) f(l.ps.Area(i));
  });
}
void ListZoneTieLines(const TListing& l) {
  l.ps.UpdateAreaZoneTielinesIfNeeded();
  ListTieLines(l, [&](auto&& f) {
    for (std::int32_t i = 1; i <= l.ps.lvzone(); ++i) f(l.ps.Zone(i));
  });
}
void ListBalancingAuthorityTieLines(const TListing& l) {
  l.ps.UpdateAreaZoneTielinesIfNeeded();
  ListTieLines(l, [&](auto&& f) {
    if (l.ps.BalancingAuthorityList)
      for (int i = 0; i < l.ps.BalancingAuthorityList->Count(); ++i)
        f(l.ps.BalancingAuthorityList->Item(i));
  });
}

void ListInterfaces(const TListing& l) {
  for (const auto& iface : l.ps.InterfacesSortedList)
    if (!dynamic_cast<const TNomogramInterface*>(iface.get())) l.Add(iface.get());
}
void ListNomogramInterfaces(const TListing& l) {
  for (const auto& iface : l.ps.InterfacesSortedList)
    if (dynamic_cast<const TNomogramInterface*>(iface.get())) l.Add(iface.get());
}
void ListInterfaceElements(const TListing& l) {
  for (const auto& iface : l.ps.InterfacesSortedList)
    for (const auto& element : iface->ElementList)
      if (element && element->KsClass().InheritsFrom(l.cls)) l.Add(element.get());
}

// A transaction is listed once: while walking the area of the lower number.
void ListStudyTransactions(const TListing& l) {
  for (std::int32_t i = 1; i <= l.ps.lvarea(); ++i) {
    TArea* area = l.ps.Area(i);
    for (TStudyTrans* t = area->HdStudyTrans; t; t = t->next)
      if (t->OtherArea && t->OtherArea->fnum > area->fnum) l.Add(t);
  }
}

void ListOwners(const TListing& l) {
  if (TOwnersList* owners = TOwnersList::OfCase(&l.ps))
    for (int i = 0; i < owners->Count(); ++i) l.Add(owners->Item(i));
}

void ListPartPoints(const TListing& l) {
  for (const auto& group : l.ps.PartGroups)
    for (const auto& point : group->Points)
      if (point && point->KsClass().InheritsFrom(l.cls)) l.Add(point.get());
}

void ListNomograms(const TListing& l) {
  if (l.ps.NomoGramList)
    for (int i = 0; i < l.ps.NomoGramList->Count(); ++i) l.Add(l.ps.NomoGramList->Item(i));
}

void ListBusPairs(const TListing& l) {
  if (l.ps.BusPairs)
    for (TBusPair* pair : l.ps.BusPairs->Items()) l.Add(pair);
}

// The bid points of one kind on every object that kind is offered on.
void ListSpecificObjectBids(const TListing& l) {
  const TKsObjectClass ownerClass = SpecificObjectClassOfBid(l.cls);
  if (!ownerClass) return;
  auto owners = l.ps.GetListOf(ownerClass, auxdatafilterNONE, nullptr);
  if (!owners) return;
  for (TKsObject* owner : *owners)
    for (TGenBid* bid = TSpecificObjectBid::GetObjectBid(l.cls, owner); bid; bid = bid->Next) l.Add(bid);
}

struct TClassListRow {
  TKsObjectClass Class;
  bool Descendants;
  void (*List)(const TListing& l);
};

const TClassListRow kClassLists[] = {
    {&TBus::ClassObject, false, &ListBuses},
    {&TGen::ClassObject, false, &ListGens},
    {&TGenVarLim::ClassObject, false, &ListGenVarLims},
    {&TBusLoad::ClassObject, false, &ListLoads},
    {&TSwitchedSHunt::ClassObject, false, &ListShunts},
    {&TTRLine::ClassObject, false, [](const TListing& l) { ListBranches(l, [](const TTRLine&) { return true; }); }},
    {&TXFormer::ClassObject, false,
     [](const TListing& l) { ListBranches(l, [](const TTRLine& line) { return line.pxf != nullptr; }); }},
    {&TLineShunts::ClassObject, false, &ListLineShunts},
    {&TArea::ClassObject, false, &ListAreas},
    {&TBalancingAuthority::ClassObject, false, &ListBalancingAuthorities},
    {&TIsland::ClassObject, false, &ListIslands},
    {&TDCLine::ClassObject, false, &ListDCLines},
    {&TVSCDCLine::ClassObject, false,
     [](const TListing& l) {
       for (const auto& line : l.ps.VSCDCLines) l.Add(line.get());
     }},
    {&TMultiTerminalDC::ClassObject, false,
     [](const TListing& l) {
       for (const auto& network : l.ps.MultiTerminalDCList) l.Add(network.get());
     }},
    {&TMTDCBus::ClassObject, false,
     [](const TListing& l) {
       ListMTDCParts<TMTDCBus>(l, [](const TMultiTerminalDC& n) -> const TMTDCPartList<TMTDCBus>& {
         return n.DCBusList;
       });
     }},
    {&TMTDCConverter::ClassObject, false,
     [](const TListing& l) {
       ListMTDCParts<TMTDCConverter>(
           l, [](const TMultiTerminalDC& n) -> const TMTDCPartList<TMTDCConverter>& { return n.ConverterList; });
     }},
    {&TMTDCLine::ClassObject, false,
     [](const TListing& l) {
       ListMTDCParts<TMTDCLine>(l, [](const TMultiTerminalDC& n) -> const TMTDCPartList<TMTDCLine>& {
         return n.DCLineList;
       });
     }},
    {&TTSClimateLoadModelGroup::ClassObject, false,
     [](const TListing& l) {
       if (l.ps.TSClimateLoadModelGroupList)
         for (int i = 0; i < l.ps.TSClimateLoadModelGroupList->Count(); ++i)
           l.Add(l.ps.TSClimateLoadModelGroupList->Item(i));
     }},
    {&TVoltageControlGroup::ClassObject, false, &ListVoltageControlGroups},
    {&TBusPair::ClassObject, false, &ListBusPairs},
    {&TSubstation::ClassObject, false, &ListSubstations},
    {&TZone::ClassObject, false, &ListZones},
    {&TSuperArea::ClassObject, false,
     [](const TListing& l) {
       for (const auto& superArea : l.ps.SuperAreas) l.Add(superArea.get());
     }},
    {&TAreaTieLine::ClassObject, false, &ListAreaTieLines},
    {&TBalancingAuthorityTieLine::ClassObject, false, &ListBalancingAuthorityTieLines},
    {&TZoneTieLine::ClassObject, false, &ListZoneTieLines},
    {&TInterface::ClassObject, false, &ListInterfaces},
    {&TInterfaceElement::ClassObject, true, &ListInterfaceElements},
    {&TNomogramInterface::ClassObject, false, &ListNomogramInterfaces},
    {&TNomogram::ClassObject, false, &ListNomograms},
    {&TStudyTrans::ClassObject, false, &ListStudyTransactions},
    {&TOwnerObject::ClassObject, false, &ListOwners},
    {&TMSLine::ClassObject, false,
     [](const TListing& l) {
       for (TMSLine* line = l.ps.MSLines; line; line = line->next) l.Add(line);
     }},
    {&T3WXFormer::ClassObject, false,
     [](const TListing& l) {
       for (const auto& xf : l.ps.ThreeWindingXF) l.Add(xf.get());
     }},
    {&TInjectionGroup::ClassObject, false,
     [](const TListing& l) {
       for (const auto& group : l.ps.PartGroups) l.Add(group.get());
     }},
    {&TPartPoint::ClassObject, true, &ListPartPoints},
    {&TXFCorrection::ClassObject, false,
     [](const TListing& l) {
       for (std::int32_t i = 1; i <= l.ps.lvXFCor(); ++i) l.Add(l.ps.XFCor(i));
     }},
    {&TKsCaseInformation::ClassObject, false,
     [](const TListing& l) { l.AddAll(l.ps.KsCaseInformation.get()); }},
    {&TSpecificObjectBid::ClassObject, true, &ListSpecificObjectBids},
    {&TLimitSet::ClassObject, false,
     [](const TListing& l) {
       for (const auto& set : l.ps.LimitSets) l.Add(set.get());
     }},
};

const TClassListRow* ClassListRowFor(TKsObjectClass cls) {
  for (const TClassListRow& row : kClassLists)
    if (row.Class == cls || (row.Descendants && cls->InheritsFrom(row.Class))) return &row;
  return nullptr;
}

// Filters (and the model's other criteria) hand themselves to each object; any other object
// given as filter names its own class or its secondary objects.
bool IsCriteriaObject(const TKsObject& obj) {
  for (TKsObjectClass c = obj.ClassType(); c; c = c->ClassParent()) {
    const std::string name = c->ClassName();
    if (name == "TFilter" || name == "TCriteria") return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<std::vector<TKsObject*>> TPowerSystem::GetListOf(TKsObjectClass cls,
                                                                 TAuxDataFilterMethod how,
                                                                 const TKsObject* filter) {
  if (!cls) return TKsDataModel::GetListOf(cls, how, filter);
  if (filter && !IsCriteriaObject(*filter)) {
    if (filter->ClassType() == cls)
      return std::make_unique<std::vector<TKsObject*>>(1, const_cast<TKsObject*>(filter));
    if (filter->KsClass().HasSpecificSecondaryFilterClass(cls)) {
      std::vector<TKsObject*> found;
      int n = 0;
      filter->SecondaryFilterClassObjects(cls, nullptr, found, n);
      found.resize(static_cast<std::size_t>(std::clamp<int>(n, 0, static_cast<int>(found.size()))));
      std::erase(found, nullptr);
      return std::make_unique<std::vector<TKsObject*>>(std::move(found));
    }
  }
  const TClassListRow* row = ClassListRowFor(cls);
  if (!row) return TKsDataModel::GetListOf(cls, how, filter);
  auto list = std::make_unique<std::vector<TKsObject*>>();
  row->List(TListing{*this, cls, how, filter, *list});
  return list;
}

std::unique_ptr<std::vector<TKsObject*>> TPowerSystem::GetListOfNoSpecialConsolidationStatus(
    TKsObjectClass cls, TAuxDataFilterMethod how, const TKsObject* filter) {
  const bool was = PreventSpecialHandlingInGetListOfForConsolidationStatus;
  PreventSpecialHandlingInGetListOfForConsolidationStatus = true;
  auto list = GetListOf(cls, how, filter);
  PreventSpecialHandlingInGetListOfForConsolidationStatus = was;
  return list;
}
