// Key-field rules of the groups and lists the case keeps: areas, zones, balancing
// authorities, substations and owners by number or name; limit sets, super areas, injection
// groups, interfaces and their elements, nomograms, bus pairs, voltage-control groups,
// correction tables, study transactions and the case information by their keys.
#include <algorithm>

#include "case/base/OwnerObject.h"
#include "case/branches/CaseInformation.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/XFCorrection.h"
#include "case/container/KeyLookup.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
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
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "platform/StrUtils.h"

namespace {

// ---- Numbered groups: the number-or-name rule

template <class TList, class TItem>
std::int32_t HighestOf(const TList& list, std::int32_t TItem::*number) {
  std::int32_t highest = 0;
  for (int i = 0; i < list.Count(); ++i)
    if (const TItem* item = list.Item(i)) highest = std::max(highest, item->*number);
  return highest;
}

const TNumberedGroupKind kAreaKind{
    [](TPowerSystem& ps, std::int32_t n) -> TKsObject* { return ps.FindArea(n); },
    [](TPowerSystem& ps, const std::string& name) -> TKsObject* { return ps.FindAreaByName(name); },
    [](const TPowerSystem& ps) {
      std::int32_t highest = 0;
      for (std::int32_t i = 1; i <= ps.lvarea(); ++i) highest = std::max(highest, ps.Area(i)->fnum);
      return highest;
    },
    [](TPowerSystem& ps, std::int32_t n, const std::string& name) -> TKsObject* {
      return ps.AddArea(n, name, acNoControl, nullptr, 0, 0.01f);
    }};

const TNumberedGroupKind kZoneKind{
    [](TPowerSystem& ps, std::int32_t n) -> TKsObject* { return ps.FindZone(n); },
    [](TPowerSystem& ps, const std::string& name) -> TKsObject* { return ps.FindZoneByName(name); },
    [](const TPowerSystem& ps) {
      std::int32_t highest = 0;
      for (std::int32_t i = 1; i <= ps.lvzone(); ++i) highest = std::max(highest, ps.Zone(i)->fnum);
      return highest;
    },
    [](TPowerSystem& ps, std::int32_t n, const std::string& name) -> TKsObject* {
      return ps.Addzone(n, name);
    }};

const TNumberedGroupKind kBalancingAuthorityKind{
    [](TPowerSystem& ps, std::int32_t n) -> TKsObject* {
      return ps.BalancingAuthorityList->FindBalancingAuthority(n);
    },
    [](TPowerSystem& ps, const std::string& name) -> TKsObject* {
      return ps.BalancingAuthorityList->FindBalancingAuthorityByName(name);
    },
    [](const TPowerSystem& ps) {
      return HighestOf(*ps.BalancingAuthorityList, &TBalancingAuthority::fnum);
    },
    [](TPowerSystem& ps, std::int32_t n, const std::string& name) -> TKsObject* {
      return ps.BalancingAuthorityList->AddBalancingAuthority(nullptr, n, name, acNoControl,
                                                              nullptr, 0, 0.01f, true);
    }};

const TNumberedGroupKind kSubstationKind{
    [](TPowerSystem& ps, std::int32_t n) -> TKsObject* { return ps.FindSub(n); },
    [](TPowerSystem& ps, const std::string& name) -> TKsObject* { return ps.FindSubByName(name); },
    [](const TPowerSystem& ps) { return HighestOf(*ps.SubStations, &TSubstation::fnum); },
    [](TPowerSystem& ps, std::int32_t n, const std::string& name) -> TKsObject* {
      return ps.AddSub(nullptr, n, name, std::string());
    }};

// Owner numbers are 16-bit: a number beyond finds nothing and makes nothing.
const TNumberedGroupKind kOwnerKind{
    [](TPowerSystem& ps, std::int32_t n) -> TKsObject* {
      TOwnersList* owners = TOwnersList::OfCase(&ps);
      return owners && n >= 0 && n <= UINT16_MAX ? owners->FindOwner(static_cast<std::uint16_t>(n))
                                                 : nullptr;
    },
    [](TPowerSystem& ps, const std::string& name) -> TKsObject* {
      TOwnersList* owners = TOwnersList::OfCase(&ps);
      return owners ? owners->FindOwnerByName(name) : nullptr;
    },
    [](const TPowerSystem& ps) {
      const TOwnersList* owners = TOwnersList::OfCase(&ps);
      std::int32_t highest = 0;
      for (int i = 0; owners && i < owners->Count(); ++i)
        if (const TOwnerObject* o = owners->Item(i)) highest = std::max(highest, o->fNum);
      return highest;
    },
    [](TPowerSystem& ps, std::int32_t n, const std::string& name) -> TKsObject* {
      TOwnersList* owners = TOwnersList::OfCase(&ps);
      if (!owners || n > UINT16_MAX) return nullptr;
      return owners->CheckAdd(static_cast<std::uint16_t>(n), name, false);
    }};

TKsObject* FindAreaFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  return FindNumberedGroupFromKeyFields(ps, lookup, kAreaKind);
}
TKsObject* FindZoneFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  return FindNumberedGroupFromKeyFields(ps, lookup, kZoneKind);
}
TKsObject* FindBalancingAuthorityFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  if (!ps.BalancingAuthorityList) return nullptr;
  return FindNumberedGroupFromKeyFields(ps, lookup, kBalancingAuthorityKind);
}
TKsObject* FindSubstationFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  if (!ps.SubStations) return nullptr;
  return FindNumberedGroupFromKeyFields(ps, lookup, kSubstationKind);
}
TKsObject* FindOwnerFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  return FindNumberedGroupFromKeyFields(ps, lookup, kOwnerKind);
}

// ---- Named lists

TKsObject* FindLimitSetFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = Trim(lookup.record.Key(1));
  if (name.empty()) return nullptr;
  if (TLimitSet* set = ps.LimitSetFind(name)) return set;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  lookup.record.created = true;
  return ps.LimitSetAdd(name);
}

TKsObject* FindSuperAreaFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = lookup.record.Key(1);
  if (TSuperArea* superArea = ps.SuperAreaFind(name)) return superArea;
  if (Trim(name).empty() || !lookup.record.MayCreate(ps)) return nullptr;
  TSuperArea* made = ps.SuperAreaAdd(new TSuperArea(acNoControl, Trim(name), &ps));
  if (made) lookup.record.created = true;
  return made;
}

TKsObject* FindInjectionGroupFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = lookup.record.Key(1);
  if (TInjectionGroup* group = ps.FindInjectionGroupByName(name)) return group;
  if (Trim(name).empty() || !lookup.record.MayCreate(ps)) return nullptr;
  lookup.record.created = true;
  return ps.AddInjectionGroup(new TInjectionGroup(Trim(name), &ps));
}

TKsObject* FindInterfaceFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  std::int32_t number = 1;
  const std::string key = lookup.record.Key(1);
  if (TInterface* iface = InterfaceFromKeyText(ps, lookup.keyType, number, key)) return iface;
  if (number < 1 || (lookup.keyType == adktPrimary && Trim(key).empty()) ||
      !lookup.record.MayCreate(ps))
    return nullptr;
  TInterface* made = NewInterfaceFromKeyText(ps, lookup.keyType, number, key);
  if (made) lookup.record.created = true;
  return made;
}

// An element of an interface: the interface by its key, the element by its description.
TKsObject* FindInterfaceElementFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  std::int32_t number = 1;
  const std::string key = lookup.record.Key(1);
  const std::string description = lookup.record.Key(2);
  TInterface* iface = InterfaceFromKeyText(ps, lookup.keyType, number, key);
  if (iface)
    if (TInterfaceElement* element = iface->FindElement(description, ' ')) return element;
  if (number < 1 || (lookup.keyType == adktPrimary && Trim(key).empty()) ||
      !lookup.record.MayCreate(ps))
    return nullptr;
  if (!iface) iface = NewInterfaceFromKeyText(ps, lookup.keyType, number, key);
  TInterfaceElement* made = iface ? iface->AddElement(description, ' ') : nullptr;
  if (made) lookup.record.created = true;
  return made;
}

// Nomogram interfaces belong to their nomogram and are never made by a record.
TKsObject* FindNomogramInterfaceFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  std::int32_t segment = 0;
  if (!KeyTextToInteger(lookup.record.Key(2), segment)) return nullptr;
  const std::string name = Trim(lookup.record.Key(1));
  for (const auto& iface : ps.InterfacesSortedList)
    if (auto* ni = dynamic_cast<TNomogramInterface*>(iface.get()))
      if (ni->NomogramSegment() == segment && ni->Nomogram() &&
          SameText(Trim(ni->Nomogram()->GetName()), name))
        return ni;
  return nullptr;
}

TKsObject* FindNomogramFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = lookup.record.Key(1);
  if (Trim(name).empty()) return nullptr;
  if (TNomogram* nomogram = ps.FindNomogram(name)) return nomogram;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  lookup.record.created = true;
  return ps.NomoGramList->Add(std::make_unique<TNomogram>(name, &ps));
}

// Tie lines follow from the network; a record cannot name one.
TKsObject* FindTieLineFromKeyFields(TPowerSystem&, const TCaseKeyLookup& lookup) {
  const auto* cls = dynamic_cast<const TKsObjectClassInfo*>(lookup.record.cls);
  lookup.record.message =
      (cls ? cls->objectNamePretty() : std::string("Tie Line")) + " can not be edited this way";
  return nullptr;
}

TKsObject* FindBusPairFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = Trim(lookup.record.Key(1));
  if (!ps.BusPairs || name.empty()) return nullptr;
  if (TBusPair* pair = ps.BusPairs->FindBusPair(name)) return pair;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  auto pair = std::make_unique<TBusPair>(name, ps.BusPairs.get());
  TBusPair* made = pair.get();
  if (!ps.BusPairs->Add(std::move(pair))) return nullptr;
  lookup.record.created = true;
  return made;
}

TKsObject* FindVoltageControlGroupFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = Trim(lookup.record.Key(1));
  if (!ps.VoltageControlGroupList || name.empty()) return nullptr;
  if (TVoltageControlGroup* group = ps.VoltageControlGroupList->Find(name)) return group;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  TKsOwned<TVoltageControlGroup> group(new TVoltageControlGroup(name, &ps));
  TVoltageControlGroup* made = group.get();
  if (!ps.VoltageControlGroupList->Add(std::move(group))) return nullptr;
  lookup.record.created = true;
  return made;
}

TKsObject* FindClimateLoadModelGroupFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = Trim(lookup.record.Key(1));
  if (!ps.TSClimateLoadModelGroupList || name.empty()) return nullptr;
  if (TTSClimateLoadModelGroup* group = ps.TSClimateLoadModelGroupList->FindByName(name)) return group;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  TTSClimateLoadModelGroup* made = ps.TSClimateLoadModelGroupList->AddClimateLoadModelGroupByName(&ps, name);
  if (made) lookup.record.created = true;
  return made;
}

// Correction tables by number (made when missing, also from a key that reads only in part) or
// by name (never made).
TKsObject* FindXFCorrectionFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string key = lookup.record.Key(1);
  if (lookup.keyType == adktSecondary) {
    for (std::int32_t i = 1; i <= ps.lvXFCor(); ++i)
      if (SameText(Trim(ps.XFCor(i)->TableName), Trim(key))) return ps.XFCor(i);
    return nullptr;
  }
  if (lookup.keyType != adktPrimary) return nullptr;
  std::int32_t number = 0;
  if (!KeyTextToInteger(key, number)) number = LeadingInteger(key);
  if (TXFCorrection* table = ps.FindXFCorrection(number)) return table;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  TXFCorrection* made = ps.AddXFCorrection(number, "New Table");
  if (made) lookup.record.created = true;
  return made;
}

// A study transaction: its two areas by number or name, its ID as the first extra key.
TKsObject* FindStudyTransFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TArea* areas[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    const std::string key = lookup.record.Key(i + 1);
    std::int32_t number = 0;
    if (lookup.keyType == adktPrimary)
      areas[i] = KeyTextToInteger(key, number) ? ps.FindArea(number) : nullptr;
    else if (lookup.keyType == adktSecondary)
      areas[i] = ps.FindAreaByName(key);
    if (!areas[i]) return nullptr;
  }
  if (areas[0] == areas[1]) {
    const auto* cls = dynamic_cast<const TKsObjectClassInfo*>(lookup.record.cls);
    lookup.record.message = "Error: Can not create " +
                            (cls ? cls->objectNamePretty() : std::string("Transaction")) +
                            ": AreaNum = AreaNum:1";
    return nullptr;
  }
  std::string id = "1";
  if (lookup.record.extraKeys.size() >= 1 && lookup.record.extraKeys[0] >= 0 &&
      static_cast<std::size_t>(lookup.record.extraKeys[0]) < lookup.record.values.size())
    id = Trim(lookup.record.values[static_cast<std::size_t>(lookup.record.extraKeys[0])]);
  if (TStudyTrans* t = ps.FindStudyTrans(areas[0], areas[1], id)) return t;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  TStudyTrans* made = areas[0]->AddStudyTrans(areas[1], 0, id, false, nullptr);
  if (made) lookup.record.created = true;
  return made;
}

// The case information is one object, made on first use without asking.
TKsObject* FindCaseInformationFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  if (!ps.KsCaseInformation) {
    ps.KsCaseInformation.reset(new TKsCaseInformation(&ps));
    lookup.record.created = true;
  }
  return ps.KsCaseInformation.get();
}


// ---- Participation points

// The point kind a specific point class stands for; false for the general point class.
bool ForcedPointType(TKsObjectClass cls, TPartPointType& type) {
  struct TRow {
    TKsObjectClass Class;
    TPartPointType Type;
  };
  const TRow rows[] = {{&TGenPartPoint::ClassObject, ppntGen},
                       {&TLoadPartPoint::ClassObject, ppntLoad},
                       {&TSShuntPartPoint::ClassObject, ppntSShunt},
                       {&TBusPartPoint::ClassObject, ppntBus},
                       {&TInjectionGroupPartPoint::ClassObject, ppntInjGroup}};
  for (const TRow& row : rows)
    if (cls && cls->InheritsFrom(row.Class)) {
      type = row.Type;
      return true;
    }
  return false;
}

// The member a point names by a bus text and an ID (or group name) text.
TPSElement* PointElement(TPowerSystem& ps, TPartPointType type, const std::string& busText, const std::string& id) {
  if (type == ppntInjGroup) {
    if (auto* labelled = dynamic_cast<TInjectionGroup*>(
            ps.getAssociatedKsObjectUsingLabel(busText, &TInjectionGroup::ClassObject)))
      return labelled;
    return ps.FindInjectionGroupByName(id);
  }
  std::int32_t number = 0;
  TBus* bus = KeyTextToInteger(busText, number) ? ps.PSFindBus(number) : ps.FindBusByName_KV(busText);
  if (!bus) {
    const TKsObjectClass labelClass = type == ppntGen    ? &TGen::ClassObject
                                      : type == ppntLoad ? &TBusLoad::ClassObject
                                      : type == ppntSShunt ? &TSwitchedSHunt::ClassObject
                                                           : static_cast<TKsObjectClass>(&TBus::ClassObject);
    if (auto* labelled = dynamic_cast<TPSElement*>(ps.getAssociatedKsObjectUsingLabel(busText, labelClass)))
      return labelled;
    bus = dynamic_cast<TBus*>(ps.getAssociatedKsObjectUsingLabel(busText, &TBus::ClassObject));
    if (!bus) return nullptr;
  }
  const std::string shortID = Trim(id).substr(0, 2);
  switch (type) {
    case ppntGen:
      return ps.FindGen(bus->fnum, shortID);
    case ppntLoad:
      return ps.FindLoadByBusNum(bus->fnum, shortID);
    case ppntSShunt:
      return ps.findSwitchedShunt(bus->fnum, shortID, true);
    case ppntBus:
      return bus;
    default:
      return nullptr;
  }
}

// A participation point: its group by the first extra key, its member by the keys.
TKsObject* FindPartPointFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const TKsKeyLookup& record = lookup.record;
  std::string groupName;
  if (!record.extraKeys.empty() && record.extraKeys[0] >= 0 &&
      static_cast<std::size_t>(record.extraKeys[0]) < record.values.size())
    groupName = Trim(record.values[static_cast<std::size_t>(record.extraKeys[0])]);
  if (groupName.empty()) {
    record.message = "The input data does not adequately define each object.";
    return nullptr;
  }
  TPartPointType type = ppntGen;
  TPSElement* element = nullptr;
  if (lookup.keyType == adktSecondary) {
    if (ForcedPointType(record.cls, type))
      element = PointElement(ps, type, record.Key(1), record.Key(2));
    else if (StringToPPointType(record.Key(1), type))
      element = PointElement(ps, type, record.Key(2), record.Key(3));
  } else if (lookup.keyType == adktPrimary) {
    TKsObject* named = ps.FindObjectFromSimpleString(record.Key(1));
    if (auto* group = dynamic_cast<TInjectionGroup*>(named)) element = group, type = ppntInjGroup;
    else if (auto* gen = dynamic_cast<TGen*>(named)) element = gen, type = ppntGen;
    else if (auto* load = dynamic_cast<TBusLoad*>(named)) element = load, type = ppntLoad;
    else if (auto* bus = dynamic_cast<TBus*>(named)) element = bus, type = ppntBus;
    else if (auto* shunt = dynamic_cast<TSwitchedSHunt*>(named)) element = shunt, type = ppntSShunt;
  }
  if (!element) return nullptr;
  std::int32_t busNumber = 0;
  std::string idText;
  if (auto* group = dynamic_cast<TInjectionGroup*>(element)) {
    idText = group->fName;
  } else if (auto* device = dynamic_cast<TPSShuntObject*>(element)) {
    busNumber = device->TheBus ? device->TheBus->fnum : 0;
    idText = device->ID();
  } else if (auto* bus = dynamic_cast<TBus*>(element)) {
    busNumber = bus->fnum;
    idText = bus->fname;
  }
  TInjectionGroup* group = ps.FindInjectionGroupByName(groupName);
  if (group) {
    // A linked point is its member's; the stored keys serve points whose member is missing.
    for (const auto& point : group->Points)
      if (point && point->Participant == element) return point.get();
    if (TPartPoint* point = group->FindPartPointFromPartPointKeyFields(type, busNumber, idText)) return point;
  }
  if (!record.MayCreate(ps)) return nullptr;
  if (!group) group = ps.AddInjectionGroup(new TInjectionGroup(groupName, &ps));
  TPartPoint* made = group ? group->AddPartPoint(element, 1.0, type, pfSpecified, false, std::string()) : nullptr;
  if (made) record.created = true;
  return made;
}

}  // namespace

void RegisterGroupKeyRules() {
  constexpr TKeyFieldRule kRules[] = {
      {&TArea::ClassObject, false, &FindAreaFromKeyFields},
      {&TBalancingAuthority::ClassObject, false, &FindBalancingAuthorityFromKeyFields},
      {&TTSClimateLoadModelGroup::ClassObject, false, &FindClimateLoadModelGroupFromKeyFields},
      {&TBusPair::ClassObject, false, &FindBusPairFromKeyFields},
      {&TVoltageControlGroup::ClassObject, false, &FindVoltageControlGroupFromKeyFields},
      {&TSubstation::ClassObject, false, &FindSubstationFromKeyFields},
      {&TZone::ClassObject, false, &FindZoneFromKeyFields},
      {&TSuperArea::ClassObject, false, &FindSuperAreaFromKeyFields},
      {&TTieLine::ClassObject, true, &FindTieLineFromKeyFields},
      {&TInterface::ClassObject, false, &FindInterfaceFromKeyFields},
      {&TInterfaceElement::ClassObject, true, &FindInterfaceElementFromKeyFields},
      {&TNomogramInterface::ClassObject, false, &FindNomogramInterfaceFromKeyFields},
      {&TNomogram::ClassObject, false, &FindNomogramFromKeyFields},
      {&TXFCorrection::ClassObject, false, &FindXFCorrectionFromKeyFields},
      {&TStudyTrans::ClassObject, false, &FindStudyTransFromKeyFields},
      {&TOwnerObject::ClassObject, false, &FindOwnerFromKeyFields},
      {&TInjectionGroup::ClassObject, false, &FindInjectionGroupFromKeyFields},
      {&TPartPoint::ClassObject, true, &FindPartPointFromKeyFields},
      {&TLimitSet::ClassObject, false, &FindLimitSetFromKeyFields},
      {&TKsCaseInformation::ClassObject, false, &FindCaseInformationFromKeyFields},
  };
  for (const TKeyFieldRule& rule : kRules) RegisterKeyFieldRule(rule);
}
