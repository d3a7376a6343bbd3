// The base-case store: building, filling and linking the records, and the lists of removed,
// new and common objects.
#include "caseio/basecase/BaseCaseStore.h"

#include "case/base/OwnerObject.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "case/groups/InjectionGroup.h"
#include "case/branches/MSLine.h"
#include "case/branches/XFCorrection.h"
#include "case/container/LimitSet.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Nomogram.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/StrUtils.h"

namespace {
std::unique_ptr<TPSBaseCase>& Current() {
  static std::unique_ptr<TPSBaseCase> current;
  return current;
}

// The copy a bus or load keeps in its own member.
TKsObject* BaseCaseOf(const TKsObject& present) {
  if (const auto* bus = dynamic_cast<const TBus*>(&present)) return bus->BCase;
  if (const auto* load = dynamic_cast<const TBusLoad*>(&present)) return load->BCase;
  if (const auto* gen = dynamic_cast<const TGen*>(&present)) return gen->BCase;
  if (const auto* shunt = dynamic_cast<const TSwitchedSHunt*>(&present)) return shunt->BCase;
  if (const auto* line = dynamic_cast<const TTRLine*>(&present)) return line->BCase;
  if (const auto* group = dynamic_cast<const TBusGroup*>(&present)) return group->BCase;
  return nullptr;
}

// The present bus of a bus record by numbers or by names.
TBus* PresentBusOf(TPowerSystem& ps, const TBCBus* rec, TAuxDataKeyTypes keyType) {
  if (!rec) return nullptr;
  return keyType == adktSecondary ? ps.FindBusByNameandBaseKV(rec->Name, rec->NomVoltage, false)
                                  : ps.PSFindBus(rec->Num);
}

// Finds the present object of a record keyed by two terminal buses: by its label in label mode,
// else through both buses. LinkValid: 0 found, 100 label unknown, 1 / 2 / 3 from, to or both
// buses missing, 4 no such object between them.
template <class T, class Rec, class Find>
T* FindByTerminals(TPowerSystem& ps, Rec& rec, const TBCBus* fromRec, const TBCBus* toRec,
                   TAuxDataKeyTypes keyType, Find find) {
  T* found = nullptr;
  if (keyType == adktLabel) {
    found = dynamic_cast<T*>(ps.getAssociatedKsObjectUsingLabel(rec.GetPrimaryLabel(), &T::ClassObject));
    rec.LinkValid = found ? 0 : 100;
    return found;
  }
  TBus* from = PresentBusOf(ps, fromRec, keyType);
  TBus* to = PresentBusOf(ps, toRec, keyType);
  if (!from || !to) {
    rec.LinkValid = !from && !to ? 3 : (!from ? 1 : 2);
    return nullptr;
  }
  found = find(from, to);
  rec.LinkValid = found ? 0 : 4;
  return found;
}

void ClearOtherGroupLinks(TPowerSystem& ps) {
  for (auto& group : ps.PartGroups) group->BCase = nullptr;
  for (auto& vsc : ps.VSCDCLines) vsc->BCase = nullptr;
  for (auto& set : ps.LimitSets) set->BCase = nullptr;
  if (ps.NomoGramList)
    for (int i = 0; i < ps.NomoGramList->Count(); ++i) ps.NomoGramList->Item(i)->BCase = nullptr;
  for (std::int32_t i = 1; i <= ps.lvXFCor(); ++i) ps.XFCor(i)->BCase = nullptr;
  if (TOwnersList* owners = TOwnersList::OfCase(&ps))
    for (int i = 0; i < owners->Count(); ++i) owners->Item(i)->BCase = nullptr;
  if (ps.BalancingAuthorityList)
    for (int i = 0; i < ps.BalancingAuthorityList->Count(); ++i) ps.BalancingAuthorityList->Item(i)->BCase = nullptr;
  if (ps.SubStations)
    for (int i = 0; i < ps.SubStations->Count(); ++i) ps.SubStations->Item(i)->BCase = nullptr;
}

void ClearBusLinks(TPowerSystem& ps, bool buses, bool loads, bool shunts) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (buses) bus->BCase = nullptr;
    if (loads)
      for (TBusLoad* load = bus->BusLoad; load; load = load->next) load->BCase = nullptr;
    if (shunts && bus->ShuntList)
      for (int k = 0; k < bus->ShuntList->Count(); ++k) bus->ShuntList->Item(k)->BCase = nullptr;
  }
}
}  // namespace

TPSBaseCase::TPSBaseCase(TPowerSystem& ps, bool update) : ThePS(&ps) {
  lvbus = ps.lvbus();
  lvgen = ps.lvgen();
  lvarea = ps.lvarea();
  lvzone = ps.lvzone();
  StoreLimitNames(&ps);
  const auto makeGroup = [this](auto* rec, TBusGroup& group, auto& list) {
    rec->MyBCPS = this;
    rec->Num = group.fnum;
    rec->Name = group.fname;
    group.BCase = rec;
    list.emplace_back(rec);
  };
  for (std::int32_t i = 1; i <= lvarea; ++i) makeGroup(new TBCArea, *ps.Area(i), BCArea);
  for (std::int32_t i = 1; i <= lvzone; ++i) makeGroup(new TBCZone, *ps.Zone(i), BCZone);
  if (ps.BalancingAuthorityList)
    for (int i = 0; i < ps.BalancingAuthorityList->Count(); ++i)
      makeGroup(new TBCBalancingAuthority, *ps.BalancingAuthorityList->Item(i), BCBalancingAuthorityList);
  if (ps.SubStations)
    for (int i = 0; i < ps.SubStations->Count(); ++i)
      makeGroup(new TBCSubstation, *ps.SubStations->Item(i), BCSubstations);
  const auto makeNamed = [this](auto* rec, const std::string& name, TKsObject*& presentCopy, auto& list) {
    rec->MyBCPS = this;
    rec->Name = name;
    presentCopy = rec;
    list.emplace_back(rec);
  };
  for (auto& group : ps.PartGroups) makeNamed(new TBCInjectionGroup, group->fName, group->BCase, BCInjectionGroups);
  for (auto& vsc : ps.VSCDCLines) makeNamed(new TBCVSCDCLine, vsc->fName, vsc->BCase, BCVSCDCLines);
  for (auto& set : ps.LimitSets) makeNamed(new TBCLimitSet, set->Name, set->BCase, BCLimitSets);
  if (ps.NomoGramList)
    for (int i = 0; i < ps.NomoGramList->Count(); ++i) {
      TNomogram* nomogram = ps.NomoGramList->Item(i);
      makeNamed(new TBCNomogram, nomogram->Name, nomogram->BCase, BCNomograms);
    }
  for (std::int32_t i = 1; i <= ps.lvXFCor(); ++i) {
    TXFCorrection* table = ps.XFCor(i);
    makeNamed(new TBCXFCorrection, table->TableName, table->BCase, BCXFCor);
    BCXFCor.back()->Num = table->TableNumber;
  }
  if (TOwnersList* owners = TOwnersList::OfCase(&ps))
    for (int i = 0; i < owners->Count(); ++i) {
      TOwnerObject* owner = owners->Item(i);
      auto* rec = new TBCOwner;
      rec->MyBCPS = this;
      rec->Num = owner->fNum;
      rec->Name = owner->fName;
      owner->BCase = rec;
      BCOwners.emplace_back(rec);
    }
  BCBus.reserve(static_cast<std::size_t>(lvbus));
  for (std::int32_t i = 1; i <= lvbus; ++i) {
    TBus* bus = ps.Bus(i);
    auto* rec = new TBCBus(*bus);
    rec->MyBCPS = this;
    rec->Num = bus->fnum;
    for (TBCLoad* l = rec->BusLoad; l; l = l->next) l->MyBCPS = this;
    BCBus.emplace_back(rec);
  }
  BCGen.reserve(static_cast<std::size_t>(lvgen));
  for (std::int32_t i = 1; i <= lvgen; ++i) {
    TGen* gen = ps.Gen(i);
    auto* rec = new TBCGen(*gen);
    rec->MyBCPS = this;
    gen->BCase = rec;
    rec->thebus = gen->TheBus ? static_cast<TBCBus*>(gen->TheBus->BCase) : nullptr;
    if (rec->thebus) rec->thebus->GenList.push_back(rec);
    BCGen.emplace_back(rec);
  }
  for (std::int32_t i = 1; i <= ps.lvdc(); ++i) {
    TDCLine* dc = ps.DC(i);
    auto* rec = new TBCDCLine;
    rec->MyBCPS = this;
    rec->TheID = dc->TheID;
    rec->theRbus = dc->pRBus ? static_cast<TBCBus*>(dc->pRBus->BCase) : nullptr;
    rec->theIbus = dc->pIBus ? static_cast<TBCBus*>(dc->pIBus->BCase) : nullptr;
    dc->BCase = rec;
    BCDC.emplace_back(rec);
  }
  for (TMSLine* ms = ps.MSLines; ms; ms = ms->next) {
    auto* rec = new TBCMSLine;
    rec->MyBCPS = this;
    rec->id = ms->id;
    rec->thefbus = ms->pfbs ? static_cast<TBCBus*>(ms->pfbs->BCase) : nullptr;
    rec->thetbus = ms->ptbs ? static_cast<TBCBus*>(ms->ptbs->BCase) : nullptr;
    ms->BCase = rec;
    BCMSLines.emplace_back(rec);
  }
  for (const TInterfaceListEntry& entry : ps.InterfacesSortedList) {
    if (!entry) continue;
    auto* rec = new TBCInterface;
    rec->MyBCPS = this;
    rec->name = entry->name;
    entry->BCase = rec;
    BCInterfaces.emplace_back(rec);
  }
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    auto* rec = new TBCTRLine;
    rec->MyBCPS = this;
    rec->circuit = line->circuit;
    rec->thefbus = line->pfbs ? static_cast<TBCBus*>(line->pfbs->BCase) : nullptr;
    rec->thetbus = line->ptbs ? static_cast<TBCBus*>(line->ptbs->BCase) : nullptr;
    line->BCase = rec;
    BCLines.emplace_back(rec);
  }
  if (update) UpdateFromPowerSystem(ps);
}

TPSBaseCase::~TPSBaseCase() {
  if (!ThePS) return;
  ClearBusLinks(*ThePS, true, true, true);
  for (std::int32_t i = 1; i <= ThePS->lvgen(); ++i) ThePS->Gen(i)->BCase = nullptr;
  for (TTRLine* line = ThePS->Lines; line; line = line->next) line->BCase = nullptr;
  for (std::int32_t i = 1; i <= ThePS->lvarea(); ++i) ThePS->Area(i)->BCase = nullptr;
  for (std::int32_t i = 1; i <= ThePS->lvzone(); ++i) ThePS->Zone(i)->BCase = nullptr;
  ClearOtherGroupLinks(*ThePS);
  for (const TInterfaceListEntry& entry : ThePS->InterfacesSortedList)
    if (entry) entry->BCase = nullptr;
  for (std::int32_t i = 1; i <= ThePS->lvdc(); ++i) ThePS->DC(i)->BCase = nullptr;
  for (TMSLine* ms = ThePS->MSLines; ms; ms = ms->next) ms->BCase = nullptr;
}

void TPSBaseCase::UpdateFromPowerSystem(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= lvbus && i <= ps.lvbus(); ++i)
    BCBus[static_cast<std::size_t>(i - 1)]->UpdateAsPartOfCreate(*ps.Bus(i), ps);
  for (std::int32_t i = 1; i <= lvgen && i <= ps.lvgen(); ++i)
    BCGen[static_cast<std::size_t>(i - 1)]->UpdateAsPartOfCreate(*ps.Gen(i), ps);
  for (TTRLine* line = ps.Lines; line; line = line->next)
    if (auto* rec = dynamic_cast<TBCTRLine*>(line->BCase)) rec->UpdateAsPartOfCreate(*line, ps);
  ps.TotalLoad(loadmw, loadmvr);
  ps.TotalGen(genmw, genmvr);
  ps.TotalShunt(shuntmw, shuntmvr);
  ps.TotalLoss(lossmw, lossmvr);
  ps.TotalLoadDistGen(DistMW, DistMvar);
  auto& t = ps.BaseCaseTotals;
  t.LoadMW = loadmw;
  t.LoadMvar = loadmvr;
  t.GenMW = genmw;
  t.GenMvar = genmvr;
  t.ShuntMW = shuntmw;
  t.ShuntMvar = shuntmvr;
  t.LossMW = lossmw;
  t.LossMvar = lossmvr;
  t.DistMW = DistMW;
  t.DistMvar = DistMvar;
  t.LastHourCost = LastHourCost;
}

void TPSBaseCase::SetBusLinks(TPowerSystem& ps, bool buses, bool loads, bool shunts) {
  ClearBusLinks(ps, buses, loads, shunts);
  for (auto& rec : BCBus) {
    TBus* bus = KeyType == adktLabel ? dynamic_cast<TBus*>(ps.getAssociatedKsObjectUsingLabel(
                                           rec->GetPrimaryLabel(), &TBus::ClassObject))
                                     : PresentBusOf(ps, rec.get(), KeyType);
    if (buses) {
      rec->LinkValid = bus ? 0 : (KeyType == adktLabel ? 100 : 1);
      if (bus) bus->BCase = rec.get();
    }
    if (shunts && rec->ShuntList)
      for (auto& h : *rec->ShuntList) {
        TSwitchedSHunt* shunt = nullptr;
        if (KeyType == adktLabel) {
          shunt = dynamic_cast<TSwitchedSHunt*>(
              ps.getAssociatedKsObjectUsingLabel(h->GetPrimaryLabel(), &TSwitchedSHunt::ClassObject));
          h->LinkValid = shunt ? 0 : 100;
        } else if (bus) {
          shunt = bus->SShuntFind(h->id);
          h->LinkValid = shunt ? 0 : 2;
        } else {
          h->LinkValid = 1;
        }
        if (shunt) shunt->BCase = h.get();
      }
    if (!loads) continue;
    for (TBCLoad* l = rec->BusLoad; l; l = l->next) {
      TBusLoad* load = nullptr;
      if (KeyType == adktLabel) {
        load = dynamic_cast<TBusLoad*>(
            ps.getAssociatedKsObjectUsingLabel(l->GetPrimaryLabel(), &TBusLoad::ClassObject));
        l->LinkValid = load ? 0 : 100;
      } else if (bus) {
        load = bus->BLFind(l->id);
        l->LinkValid = load ? 0 : 2;
      } else {
        l->LinkValid = 1;
      }
      if (load) load->BCase = l;
    }
  }
}

void TPSBaseCase::SetGenLinks(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvgen(); ++i) ps.Gen(i)->BCase = nullptr;
  for (auto& rec : BCGen) {
    TGen* gen = nullptr;
    if (KeyType == adktLabel) {
      gen = dynamic_cast<TGen*>(ps.getAssociatedKsObjectUsingLabel(rec->GetPrimaryLabel(), &TGen::ClassObject));
      rec->LinkValid = gen ? 0 : 100;
    } else if (TBus* bus = PresentBusOf(ps, rec->thebus, KeyType)) {
      gen = bus->FindGen(rec->id);
      rec->LinkValid = gen ? 0 : 2;
    } else {
      rec->LinkValid = 1;
    }
    if (gen) gen->BCase = rec.get();
  }
}

void TPSBaseCase::SetBranchLinks(TPowerSystem& ps) {
  for (TTRLine* line = ps.Lines; line; line = line->next) line->BCase = nullptr;
  for (auto& rec : BCLines) {
    TTRLine* line = FindByTerminals<TTRLine>(ps, *rec, rec->thefbus, rec->thetbus, KeyType,
                                             [&](TBus* from, TBus* to) { return from->FindLine(to, rec->circuit); });
    // A branch found from its other end that is or was a transformer is not the same branch.
    if (line && KeyType != adktLabel && (line->pfbs->BCase != rec->thefbus || line->ptbs->BCase != rec->thetbus) &&
        (line->pxf || rec->IsTransformer)) {
      rec->LinkValid = 200;
      line = nullptr;
    }
    if (line) line->BCase = rec.get();
  }
}

void TPSBaseCase::SetGroupLinks(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvarea(); ++i) ps.Area(i)->BCase = nullptr;
  for (std::int32_t i = 1; i <= ps.lvzone(); ++i) ps.Zone(i)->BCase = nullptr;
  const bool byName = KeyType == adktSecondary;
  for (auto& rec : BCArea) {
    TArea* area = byName ? ps.FindAreaByName(rec->Name) : ps.FindArea(rec->Num);
    rec->LinkValid = area ? 0 : 1;
    if (area) area->BCase = rec.get();
  }
  for (auto& rec : BCZone) {
    TZone* zone = byName ? ps.FindZoneByName(rec->Name) : ps.FindZone(rec->Num);
    rec->LinkValid = zone ? 0 : 1;
    if (zone) zone->BCase = rec.get();
  }
  ClearOtherGroupLinks(ps);
  for (auto& rec : BCBalancingAuthorityList) {
    TBalancingAuthority* ba = nullptr;
    if (ps.BalancingAuthorityList)
      ba = byName ? ps.BalancingAuthorityList->FindBalancingAuthorityByName(rec->Name)
                  : ps.BalancingAuthorityList->FindBalancingAuthority(rec->Num);
    rec->LinkValid = ba ? 0 : 1;
    if (ba) ba->BCase = rec.get();
  }
  // Injection groups and VSC DC lines by name whatever the key type (letter case ignored for
  // the lines).
  for (auto& rec : BCInjectionGroups) {
    TInjectionGroup* group = ps.FindInjectionGroupByName(rec->Name);
    rec->LinkValid = group ? 0 : 1;
    if (group) group->BCase = rec.get();
  }
  for (auto& rec : BCVSCDCLines) {
    TVSCDCLine* found = nullptr;
    for (auto& vsc : ps.VSCDCLines)
      if (UpperCase(vsc->fName) == UpperCase(rec->Name)) {
        found = vsc.get();
        break;
      }
    rec->LinkValid = found ? 0 : 1;
    if (found) found->BCase = rec.get();
  }
  // Limit sets and nomograms by name; correction tables by name with names as the key, else by
  // number.
  const auto link = [](auto& rec, auto* present) {
    rec->LinkValid = present ? 0 : 1;
    if (present) present->BCase = rec.get();
  };
  for (auto& rec : BCLimitSets) link(rec, ps.LimitSetFind(rec->Name));
  for (auto& rec : BCNomograms) link(rec, ps.FindNomogram(rec->Name));
  for (auto& rec : BCXFCor) link(rec, byName ? ps.FindXFCorByName(rec->Name) : ps.FindXFCorrection(rec->Num));
  // Owners and substations by number whatever the key type.
  TOwnersList* owners = TOwnersList::OfCase(&ps);
  for (auto& rec : BCOwners) {
    TOwnerObject* owner = owners && rec->Num >= 0 && rec->Num <= 65535
                              ? owners->FindOwner(static_cast<std::uint16_t>(rec->Num))
                              : nullptr;
    rec->LinkValid = owner ? 0 : 1;
    if (owner) owner->BCase = rec.get();
  }
  for (auto& rec : BCSubstations) {
    int index = 0;
    TSubstation* sub = ps.SubStations ? ps.SubStations->FindbyNum(rec->Num, index) : nullptr;
    rec->LinkValid = sub ? 0 : 1;
    if (sub) sub->BCase = rec.get();
  }
}

void TPSBaseCase::SetInterfaceLinks(TPowerSystem& ps) {
  for (const TInterfaceListEntry& entry : ps.InterfacesSortedList)
    if (entry) entry->BCase = nullptr;
  for (auto& rec : BCInterfaces) {
    TInterface* iface = ps.FindInterface(rec->name);
    rec->LinkValid = iface ? 0 : 1;
    if (iface) iface->BCase = rec.get();
  }
}

void TPSBaseCase::SetDCLineLinks(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvdc(); ++i) ps.DC(i)->BCase = nullptr;
  for (auto& rec : BCDC) {
    TDCLine* dc = FindByTerminals<TDCLine>(ps, *rec, rec->theRbus, rec->theIbus, KeyType, [&](TBus* rect, TBus* inv) {
      return rect->findDCLine(inv, std::string(1, rec->TheID));
    });
    if (dc) dc->BCase = rec.get();
  }
}

void TPSBaseCase::SetMSLineLinks(TPowerSystem& ps) {
  for (TMSLine* ms = ps.MSLines; ms; ms = ms->next) ms->BCase = nullptr;
  for (auto& rec : BCMSLines) {
    TMSLine* found = FindByTerminals<TMSLine>(ps, *rec, rec->thefbus, rec->thetbus, KeyType, [&](TBus* from, TBus* to) {
      for (TMSLine* ms = ps.MSLines; ms; ms = ms->next)
        if (((ms->pfbs == from && ms->ptbs == to) || (ms->pfbs == to && ms->ptbs == from)) &&
            Trim(ms->id) == Trim(rec->id))
          return ms;
      return static_cast<TMSLine*>(nullptr);
    });
    if (found) found->BCase = rec.get();
  }
}

void TPSBaseCase::SetLinksToPowerSystem(TPowerSystem& ps) {
  if (KeyType == adktSecondary) ps.SetupTemporaryBusListSortedByName();
  SetLimitNameLinksToBaseCase();
  SetGroupLinks(ps);
  SetBusLinks(ps, true, true);
  SetGenLinks(ps);
  SetBranchLinks(ps);
  SetDCLineLinks(ps);
  SetMSLineLinks(ps);
  SetInterfaceLinks(ps);
  ThePS = &ps;
  OutOfDate = false;
}

std::unique_ptr<std::vector<TKsObject*>> TPSBaseCase::GetListOf(bool relink, TKsObjectClass recordClass,
                                                                int filterMode) {
  auto list = std::make_unique<std::vector<TKsObject*>>();
  // A record is listed when it found its present object (and, in filter mode 1, is selected).
  const auto keep = [&](auto* rec) {
    if (rec->LinkValid != 0 && (filterMode != 1 || rec->getRecordSelected())) list->push_back(rec);
  };
  const auto keepAll = [&](auto& records) {
    for (auto& rec : records) keep(rec.get());
  };
  const auto linked = [&](void (TPSBaseCase::*setLinks)(TPowerSystem&), auto& records) {
    if (relink && ThePS) (this->*setLinks)(*ThePS);
    keepAll(records);
    return std::move(list);
  };
  const bool buses = recordClass == &TBCBus::ClassObject;
  const bool loads = recordClass == &TBCLoad::ClassObject;
  const bool shunts = recordClass == &TBCSwitchedShunt::ClassObject;
  if (recordClass == &TBCGen::ClassObject) {
    if (relink && ThePS) {
      if (KeyType == adktSecondary) ThePS->SetupTemporaryBusListSortedByName();
      SetGenLinks(*ThePS);
    }
    for (auto& rec : BCGen)
      if (!rec->HideGenInGUI) keep(rec.get());
    return list;
  }
  if (recordClass == &TBCArea::ClassObject) return linked(&TPSBaseCase::SetGroupLinks, BCArea);
  if (recordClass == &TBCZone::ClassObject) return linked(&TPSBaseCase::SetGroupLinks, BCZone);
  if (recordClass == &TBCBalancingAuthority::ClassObject)
    return linked(&TPSBaseCase::SetGroupLinks, BCBalancingAuthorityList);
  if (recordClass == &TBCSubstation::ClassObject) return linked(&TPSBaseCase::SetGroupLinks, BCSubstations);
  if (recordClass == &TBCOwner::ClassObject) return linked(&TPSBaseCase::SetGroupLinks, BCOwners);
  if (recordClass == &TBCInjectionGroup::ClassObject) return linked(&TPSBaseCase::SetGroupLinks, BCInjectionGroups);
  if (recordClass == &TBCVSCDCLine::ClassObject) return linked(&TPSBaseCase::SetGroupLinks, BCVSCDCLines);
  if (recordClass == &TBCLimitSet::ClassObject) return linked(&TPSBaseCase::SetGroupLinks, BCLimitSets);
  if (recordClass == &TBCNomogram::ClassObject) return linked(&TPSBaseCase::SetGroupLinks, BCNomograms);
  if (recordClass == &TBCXFCorrection::ClassObject) return linked(&TPSBaseCase::SetGroupLinks, BCXFCor);
  if (recordClass == &TBCMSLine::ClassObject) return linked(&TPSBaseCase::SetMSLineLinks, BCMSLines);
  if (recordClass == &TBCDCLine::ClassObject) return linked(&TPSBaseCase::SetDCLineLinks, BCDC);
  if (recordClass == &TBCInterface::ClassObject) return linked(&TPSBaseCase::SetInterfaceLinks, BCInterfaces);
  if (recordClass == &TBCTRLine::ClassObject) return linked(&TPSBaseCase::SetBranchLinks, BCLines);
  if (!buses && !loads && !shunts) return nullptr;
  if (relink && ThePS) {
    if (KeyType == adktSecondary) ThePS->SetupTemporaryBusListSortedByName();
    SetBusLinks(*ThePS, buses, loads, shunts);
  }
  for (auto& rec : BCBus) {
    if (buses) keep(rec.get());
    if (loads)
      for (TBCLoad* l = rec->BusLoad; l; l = l->next) keep(l);
    if (shunts && rec->ShuntList)
      for (auto& h : *rec->ShuntList) keep(h.get());
  }
  return list;
}

bool TPSBaseCase::ShowInGUI(const TKsObject& present, bool newOnes) {
  if (const auto* gen = dynamic_cast<const TGen*>(&present); gen && gen->HideGenInGUI()) return false;
  const bool hasRecord = present.getBCasePointer() != nullptr;
  return newOnes ? !hasRecord : hasRecord;
}

void TPSBaseCase::ShowInGUICounts(TKsObjectClass presentClass, std::int32_t& both, std::int32_t& fresh) {
  both = fresh = 0;
  if (!ThePS) return;
  const auto count = [&](const TKsObject& obj) {
    if (ShowInGUI(obj, true))
      ++fresh;
    else if (ShowInGUI(obj, false))
      ++both;
  };
  if (presentClass == &TTRLine::ClassObject)
    for (TTRLine* line = ThePS->Lines; line; line = line->next) count(*line);
  if (presentClass == &TGen::ClassObject)
    for (std::int32_t i = 1; i <= ThePS->lvgen(); ++i) count(*ThePS->Gen(i));
  for (std::int32_t i = 1; i <= ThePS->lvbus(); ++i) {
    TBus* bus = ThePS->Bus(i);
    if (presentClass == &TBus::ClassObject) count(*bus);
    if (presentClass == &TBusLoad::ClassObject)
      for (TBusLoad* load = bus->BusLoad; load; load = load->next) count(*load);
  }
}

void TPSBaseCase::CreateListOfRemovedNewBothObjects(const std::vector<TKsObjectClass>& recordClasses,
                                                    std::vector<TByClass>& removed, std::vector<TByClass>& fresh,
                                                    std::vector<TByClass>& both, int filterMode) {
  for (TKsObjectClass cls : recordClasses) {
    const auto records = GetListOf(false, cls, filterMode);
    removed.push_back({cls, records ? *records : std::vector<TKsObject*>{}});
    const TKsObjectClass present = static_cast<const TBCKsObject::TClass*>(cls)->AssociatedObjectClass();
    if (!present || !ThePS) continue;
    TByClass freshOnes{present, {}}, bothOnes{present, {}};
    const auto objects = ThePS->GetListOf(present, filterMode == 1 ? auxdatafilterSELECTED : auxdatafilterNONE,
                                          nullptr);
    if (objects)
      for (TKsObject* obj : *objects) {
        if (ShowInGUI(*obj, true))
          freshOnes.Objects.push_back(obj);
        else if (ShowInGUI(*obj, false))
          bothOnes.Objects.push_back(obj);
      }
    fresh.push_back(std::move(freshOnes));
    both.push_back(std::move(bothOnes));
  }
}

TPSBaseCase* CurrentBaseCase() { return Current().get(); }

TPSBaseCase& SetPresentAsBaseCase(TPowerSystem& ps) {
  Current().reset();
  Current() = std::make_unique<TPSBaseCase>(ps, true);
  return *Current();
}

void ClearBaseCase() {
  if (TPSBaseCase* store = Current().get(); store && store->ThePS) store->ThePS->SetOutputType(otPresent, false);
  Current().reset();
}

void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) {
  // In the order of the full list of record classes (owners and groups first, buses, devices,
  // branches, then areas and zones).
  list.push_back(&TBCOwner::ClassObject);
  list.push_back(&TBCSubstation::ClassObject);
  list.push_back(&TBCXFCorrection::ClassObject);
  list.push_back(&TBCLimitSet::ClassObject);
  list.push_back(&TBCBranchLimitName::ClassObject);
  list.push_back(&TBCInterfaceLimitName::ClassObject);
  list.push_back(&TBCBusLimitName::ClassObject);
  list.push_back(&TBCBusPairLimitName::ClassObject);
  list.push_back(&TBCBus::ClassObject);
  list.push_back(&TBCGen::ClassObject);
  list.push_back(&TBCLoad::ClassObject);
  list.push_back(&TBCSwitchedShunt::ClassObject);
  list.push_back(&TBCTRLine::ClassObject);
  list.push_back(&TBCMSLine::ClassObject);
  list.push_back(&TBCDCLine::ClassObject);
  list.push_back(&TBCVSCDCLine::ClassObject);
  list.push_back(&TBCInjectionGroup::ClassObject);
  list.push_back(&TBCArea::ClassObject);
  list.push_back(&TBCBalancingAuthority::ClassObject);
  list.push_back(&TBCZone::ClassObject);
  list.push_back(&TBCInterface::ClassObject);
  list.push_back(&TBCNomogram::ClassObject);
}

void RegisterBaseCaseRecordClasses() {
  RegisterBaseCaseClass(&TBus::ClassObject, &TBCBus::ClassObject);
  RegisterBaseCaseClass(&TBusLoad::ClassObject, &TBCLoad::ClassObject);
  RegisterBaseCaseClass(&TGen::ClassObject, &TBCGen::ClassObject);
  RegisterBaseCaseClass(&TSwitchedSHunt::ClassObject, &TBCSwitchedShunt::ClassObject);
  RegisterBaseCaseClass(&TTRLine::ClassObject, &TBCTRLine::ClassObject);
  RegisterBaseCaseClass(&TArea::ClassObject, &TBCArea::ClassObject);
  RegisterBaseCaseClass(&TZone::ClassObject, &TBCZone::ClassObject);
  RegisterBaseCaseClass(&TBalancingAuthority::ClassObject, &TBCBalancingAuthority::ClassObject);
  RegisterBaseCaseClass(&TSubstation::ClassObject, &TBCSubstation::ClassObject);
  RegisterBaseCaseClass(&TInterface::ClassObject, &TBCInterface::ClassObject);
  RegisterBaseCaseClass(&TDCLine::ClassObject, &TBCDCLine::ClassObject);
  RegisterBaseCaseClass(&TMSLine::ClassObject, &TBCMSLine::ClassObject);
  RegisterBaseCaseClass(&TOwnerObject::ClassObject, &TBCOwner::ClassObject);
  RegisterBaseCaseClass(&TInjectionGroup::ClassObject, &TBCInjectionGroup::ClassObject);
  RegisterBaseCaseClass(&TVSCDCLine::ClassObject, &TBCVSCDCLine::ClassObject);
  RegisterBaseCaseClass(&TLimitSet::ClassObject, &TBCLimitSet::ClassObject);
  RegisterBaseCaseClass(&TNomogram::ClassObject, &TBCNomogram::ClassObject);
  RegisterBaseCaseClass(&TXFCorrection::ClassObject, &TBCXFCorrection::ClassObject);
  SetBaseCasePointerLookup(BaseCaseOf);
}
