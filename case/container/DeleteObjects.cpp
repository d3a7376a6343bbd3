// Deleting objects from the case: a pre-pass over the list the user chose (buses and
// three-winding transformer windings are deleted there, with what goes with them), the
// deletion of one object by its class, the deletion of an object with its contents, and
// the post-pass for the class.
//
// An object the case does not hold, or a class no rule handles, answers false and leaves the
// case unchanged; nothing is reported to the user here.
#include <algorithm>
#include <unordered_set>

#include "case/base/OwnerObject.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/Direction.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"

namespace {
template <class T>
T* As(TKsObject& obj) {
  return dynamic_cast<T*>(&obj);
}

// Bus marks of the pre-pass.
constexpr std::int64_t kMarkDelete = 1;
constexpr std::int64_t kMarkStarQueued = 2;
}  // namespace

namespace {
using THeld = std::unordered_set<const TKsObject*>;

// Every object the case holds that a deletion may free with another one.
THeld HeldObjects(const TPowerSystem& ps) {
  THeld held;
  const auto add = [&held](const TKsObject* obj) {
    if (obj) held.insert(obj);
  };
  for (std::int32_t p = 1; p <= ps.lvbus(); ++p) {
    const TBus* bus = ps.Bus(p);
    if (!bus) continue;
    add(bus);
    for (const TBusLoad* load = bus->BusLoad; load; load = load->next) add(load);
    if (bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i) add(bus->ShuntList->Item(i));
  }
  for (std::int32_t p = 1; p <= ps.lvgen(); ++p) {
    const TGen* gen = ps.Gen(p);
    add(gen);
    if (gen->VarLim)
      for (int i = 0; i < gen->VarLim->Count(); ++i) add(gen->VarLim->Item(i));
  }
  for (const TTRLine* line = ps.Lines; line; line = line->next) {
    add(line);
    add(line->pxf.get());
    if (line->LineShuntList)
      for (const auto& shunt : *line->LineShuntList) add(shunt.get());
  }
  for (const TMSLine* ms = ps.MSLines; ms; ms = ms->next) add(ms);
  for (const auto& xf : ps.ThreeWindingXF) add(xf.get());
  for (std::int32_t p = 1; p <= ps.lvdc(); ++p) add(ps.DC(p));
  for (const auto& line : ps.VSCDCLines) add(line.get());
  for (const auto& network : ps.MultiTerminalDCList) {
    add(network.get());
    for (const auto& part : network->ConverterList) add(part.get());
    for (const auto& part : network->DCBusList) add(part.get());
    for (const auto& part : network->DCLineList) add(part.get());
  }
  for (std::int32_t p = 1; p <= ps.lvarea(); ++p) add(ps.Area(p));
  for (std::int32_t p = 1; p <= ps.lvzone(); ++p) add(ps.Zone(p));
  for (const auto& superArea : ps.SuperAreas) add(superArea.get());
  for (const auto& entry : ps.InterfacesSortedList) {
    add(entry.get());
    for (const auto& element : entry->ElementList) add(element.get());
  }
  for (const auto& group : ps.PartGroups) {
    add(group.get());
    for (const auto& point : group->Points) add(point.get());
  }
  return held;
}

// Takes out of the list every entry the case held before and holds no more: it was freed
// with something else and must never be touched again. Entries the case never held
// (objects of the registry) stay.
void DropFreedEntries(std::vector<TKsObject*>& list, const THeld& before, const TPowerSystem& ps) {
  const THeld after = HeldObjects(ps);
  std::erase_if(list, [&](const TKsObject* obj) {
    return before.contains(obj) && !after.contains(obj);
  });
}
}  // namespace

namespace {
// A multi-terminal network held by the case, or none.
TMultiTerminalDC* HeldNetwork(const TPowerSystem& ps, TMultiTerminalDC* rec) {
  for (const auto& network : ps.MultiTerminalDCList)
    if (network.get() == rec) return rec;
  return nullptr;
}

// The voltage-controlling role moves to the first converter left when its converter goes.
void RemoveConverter(TPowerSystem& ps, TMultiTerminalDC& rec, TMTDCConverter* conv) {
  if (rec.VconvBus() && rec.VconvBus() == conv->ACBus) rec.SetVconvBus(nullptr);
  ps.ForgetObjectBeforeFree(*conv);
  rec.ConverterList.Remove(conv);
  if (!rec.VconvBus() && rec.ConverterList.Count() > 0)
    rec.SetVconvBus(rec.ConverterList.Item(0)->ACBus);
}
}  // namespace

// The create level of the object's class against the case's level: deleting a class is
// allowed where creating it is, without the cap at 1000 that creation has.
static bool DeletionAllowed(const TPowerSystem& ps, const TKsObject& obj) {
  return ps.ModelClass().GetObjectClassCreateAuthorityLevel(obj.ClassType()) >=
         ps.GetAuthorityLevel();
}

namespace {
template <class List, class T>
bool Holds(const List& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const auto& i) { return i.get() == item; });
}
}  // namespace

bool TPowerSystem::DeleteObject(TKsObject& obj) {
  if (TKsDataModel::DeleteObject(obj)) return true;
  if (!DeletionAllowed(*this, obj)) return false;
  // Deletions that free the object without cleaning up after it: the references to it are
  // cleaned up first, once it is certain the deletion will go ahead.
  const auto cleanThenDelete = [this, &obj](bool willGo, const auto& remove) {
    if (!willGo) return false;
    ForgetObjectBeforeFree(obj);
    return static_cast<bool>(remove());
  };
  if (auto* area = As<TArea>(obj))
    return cleanThenDelete(Area(FindAreaPos(area->fnum)) == area && !area->Buses,
                           [&] { return DeleteArea(area); });
  if (auto* ba = As<TBalancingAuthority>(obj))
    return BalancingAuthorityList && BalancingAuthorityList->DeleteBalancingAuthority(ba);
  if (auto* t = As<TStudyTrans>(obj))
    return t->ExportingArea && t->ExportingArea->RemoveStudyTrans(t->OtherArea, t->fID);
  if (auto* bus = As<TBus>(obj)) {
    if (Bus(bus->fybspos) != bus) return false;
    DeleteBusFromBusArray(bus);
    return true;
  }
  if (auto* load = As<TBusLoad>(obj)) {
    if (!load->TheBus || Bus(load->TheBus->fybspos) != load->TheBus) return false;
    DeleteLoads(load);
    return true;
  }
  if (auto* gen = As<TGen>(obj)) {
    if (FindGenPosByGen(gen) < 1) return false;
    DeleteGenFromBusGenArrays(gen, false);
    return true;
  }
  if (auto* point = As<TGenVarLim>(obj)) {
    TGen* gen = point->TheGenVarLimGen;
    if (!gen || !gen->VarLim) return false;
    gen->VarLim->RemoveCapabilityPoint(point);
    if (gen->VarLim->Count() == 0) {
      gen->VarLim.reset();
      gen->UseCapCurve = false;
    }
    return true;
  }
  if (auto* shunt = As<TSwitchedSHunt>(obj)) {
    if (!shunt->TheBus || Bus(shunt->TheBus->fybspos) != shunt->TheBus) return false;
    DestroyYBusAndJacobians(false, true);
    DeleteShunts(shunt);
    return true;
  }
  if (auto* line = As<TTRLine>(obj)) {
    if (!InChainOfLines(line)) return false;
    return DeleteLine(line);
  }
  if (As<TXFormer>(obj)) return false;  // transformer data goes with its branch
  if (auto* shunt = As<TLineShunts>(obj)) return DeleteLineShunt(shunt);
  if (auto* dc = As<TDCLine>(obj))
    return cleanThenDelete(FindDCLinePos(dc) >= 1, [&] { return DeleteDCLine(dc); });
  if (auto* vsc = As<TVSCDCLine>(obj))
    return cleanThenDelete(Holds(VSCDCLines, vsc), [&] { return DeleteVSCDCLine(vsc); });
  if (auto* sub = As<TSubstation>(obj)) {
    bool held = false;
    for (int i = 0; SubStations && i < SubStations->Count() && !held; ++i)
      held = SubStations->Item(i) == sub;
    return cleanThenDelete(held, [&] { return DeleteSub(sub); });
  }
  if (auto* zone = As<TZone>(obj))
    return cleanThenDelete(Zone(FindZonePos(zone->fnum)) == zone && !zone->Buses,
                           [&] { return DeleteZone(zone); });
  if (auto* superArea = As<TSuperArea>(obj))
    return cleanThenDelete(Holds(SuperAreas, superArea), [&] { return SuperAreaDelete(superArea); });
  if (auto* iface = As<TInterface>(obj)) {
    if (FindInterfaceIndexInSortedListByNameAndPointer(iface) < 0) return false;
    DeleteInterface(iface, false);
    return true;
  }
  if (auto* element = As<TInterfaceElement>(obj)) {
    TInterface* owner = element->getInterface();
    if (!owner) return false;
    owner->DeleteElement(element);
    return true;
  }
  if (auto* table = As<TXFCorrection>(obj)) {
    const std::int32_t pos = XFCorrectionFindPosinXFCor(table);
    return cleanThenDelete(pos >= 1, [&] { return DeleteXFCorrection(pos, true); });
  }
  if (auto* ms = As<TMSLine>(obj)) return MSLineDelete(ms);
  if (auto* network = As<TMultiTerminalDC>(obj))
    return cleanThenDelete(Holds(MultiTerminalDCList, network),
                           [&] { return DeleteMTDCLine(network); });
  if (auto* dcBus = As<TMTDCBus>(obj)) {
    TMultiTerminalDC* rec = HeldNetwork(*this, dcBus->GetMTDCRec());
    if (!rec || !rec->DCBusList.Contains(dcBus)) return false;
    if (dcBus->ACBus)
      if (TMTDCConverter* conv = rec->ConverterList.FindConverterByBus(dcBus->ACBus))
        RemoveConverter(*this, *rec, conv);
    std::vector<TMTDCLine*> lines;
    for (const auto& line : rec->DCLineList)
      if (line->FromDC == dcBus->IDC || line->ToDC == dcBus->IDC) lines.push_back(line.get());
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      ForgetObjectBeforeFree(**it);
      rec->DCLineList.Remove(*it);
    }
    ForgetObjectBeforeFree(*dcBus);
    rec->DCBusList.Remove(dcBus);
    return true;
  }
  if (auto* conv = As<TMTDCConverter>(obj)) {
    TMultiTerminalDC* rec = HeldNetwork(*this, conv->GetMTDCRec());
    if (!rec || !rec->ConverterList.Contains(conv)) return false;
    for (const auto& dcBus : rec->DCBusList)
      if (dcBus->ACBus && dcBus->ACBus == conv->ACBus) {
        dcBus->ACBus = nullptr;
        break;
      }
    RemoveConverter(*this, *rec, conv);
    return true;
  }
  if (auto* dcLine = As<TMTDCLine>(obj)) {
    TMultiTerminalDC* rec = HeldNetwork(*this, dcLine->GetMTDCRec());
    if (!rec || !rec->DCLineList.Contains(dcLine)) return false;
    ForgetObjectBeforeFree(*dcLine);
    return rec->DCLineList.Remove(dcLine);
  }
  if (auto* group = As<TVoltageControlGroup>(obj))
    return VoltageControlGroupList && VoltageControlGroupList->Remove(group->Name());
  if (auto* bid = As<TGenBid>(obj))
    return bid->InheritsFrom(&TSpecificObjectBid::ClassObject) &&
           TSpecificObjectBid::DeleteBid(bid->ClassType(), bid);
  if (auto* xf = As<T3WXFormer>(obj)) {
    // The windings end at the star bus: deleting it takes all three and the transformer.
    TTRLine* winding = xf->PriXF ? xf->PriXF : (xf->SecXF ? xf->SecXF : xf->TerXF);
    if (winding && winding->ptbs) DeleteBusFromBusArray(winding->ptbs);
    return true;
  }
  if (auto* group = As<TInjectionGroup>(obj)) {
    std::int32_t index = 0;
    return DeleteInjectionGroup(group, index);
  }
  if (auto* point = As<TPartPoint>(obj)) {
    TInjectionGroup* group = point->TheGroup;
    return group && group->DeletePartPoint(point, true, true);
  }
  if (auto* direction = As<TDirection>(obj)) {
    const auto it = std::find_if(Directions.begin(), Directions.end(),
                                 [direction](const auto& d) { return d.get() == direction; });
    if (it == Directions.end()) return false;
    TKsOwned<TDirection> gone = std::move(*it);
    Directions.erase(it);
    gone.reset();
    return true;
  }
  if (auto* set = As<TLimitSet>(obj))
    return cleanThenDelete(Holds(LimitSets, set) && LimitSets.front().get() != set,
                           [&] { return LimitSetDelete(set); });
  return false;
}

bool TPowerSystem::DeleteObjectAndContents(TKsObject& obj) {
  if (TKsDataModel::DeleteObjectAndContents(obj)) return true;
  if (!DeletionAllowed(*this, obj)) return false;
  if (auto* ms = As<TMSLine>(obj)) return MSLineDeleteAndContents(ms);
  return false;
}

// The multi-section line and every section of it go through the deletion protocol.
bool TPowerSystem::MSLineDeleteAndContents(TMSLine* line) {
  if (!line) return false;
  std::vector<TKsObject*> list;
  line->ReturnListForDeleteObjectAndContents(list);
  if (list.empty()) list.push_back(line);
  PreProcessDeleteObjectsList(list);
  bool ok = true;
  // A deletion may free later entries of the list (a section takes its line with it).
  while (!list.empty()) {
    TKsObject* obj = list.front();
    list.erase(list.begin());
    const THeld before = HeldObjects(*this);
    if (!DeleteObject(*obj)) ok = false;
    DropFreedEntries(list, before, *this);
  }
  return ok;
}

void TPowerSystem::PreProcessDeleteObjectsList(std::vector<TKsObject*>& list) {
  TKsDataModel::PreProcessDeleteObjectsList(list);
  for (auto& bus : buses_)
    if (bus) bus->ftempfieldInt = 0;
  for (auto& group : PartGroups) group->tempFieldInt = 0;

  bool busTaken = false;
  bool groupMarked = false;
  for (std::size_t i = list.size(); i-- > 0;) {
    TKsObject* obj = list[i];
    if (!obj) continue;
    if (auto* line = dynamic_cast<TTRLine*>(obj); line && line->xf3w) {
      if (line->ptbs) line->ptbs->ftempfieldInt = kMarkDelete;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      busTaken = true;
    } else if (auto* bus = dynamic_cast<TBus*>(obj)) {
      bus->ftempfieldInt = kMarkDelete;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      busTaken = true;
    } else if (auto* group = dynamic_cast<TInjectionGroup*>(obj)) {
      group->tempFieldInt = 1;
      groupMarked = true;
    }
  }

  // Points that make one marked group a participant of another go before the groups do.
  if (groupMarked) {
    bool removed = false;
    for (auto& group : PartGroups) {
      for (std::size_t k = group->Points.size(); k-- > 0;) {
        TPartPoint* point = group->Points[k].get();
        const auto* participant = dynamic_cast<const TInjectionGroup*>(point->Participant);
        if (!participant || participant->tempFieldInt != 1) continue;
        group->DeletePartPoint(point, true, false);
        removed = true;
      }
    }
    if (removed)
      for (auto& group : PartGroups) group->PerformCircularReferenceCheck();
  }
  if (!busTaken) return;

  // A marked terminal bus of a three-winding transformer takes its star bus with it.
  std::vector<TBus*> collected;
  for (TTRLine* line = Lines; line; line = line->next) {
    if (!line->xf3w || !line->ptbs) continue;
    TBus* star = line->ptbs;
    const bool starMarked = star->ftempfieldInt == kMarkDelete;
    const bool terminalMarked = line->pfbs && line->pfbs->ftempfieldInt == kMarkDelete;
    if (starMarked || (terminalMarked && star->ftempfieldInt != kMarkStarQueued)) {
      if (star->ftempfieldInt == kMarkStarQueued) continue;
      star->ftempfieldInt = kMarkStarQueued;
      collected.push_back(star);
    }
  }
  for (auto& bus : buses_)
    if (bus && bus->ftempfieldInt == kMarkDelete) collected.push_back(bus.get());

  // Branches at a marked bus go with it.
  std::erase_if(list, [](TKsObject* obj) {
    const auto* line = dynamic_cast<const TTRLine*>(obj);
    return line && ((line->pfbs && line->pfbs->ftempfieldInt != 0) ||
                    (line->ptbs && line->ptbs->ftempfieldInt != 0));
  });

  // Whatever else the bus deletions free (loads, generators, DC lines, transformers ...)
  // leaves the list, so the caller never meets a freed object in it.
  const THeld before = HeldObjects(*this);
  for (TBus* bus : collected)
    if (Bus(bus->fybspos) == bus) DeleteObject(*bus);
  DropFreedEntries(list, before, *this);
}

void TPowerSystem::PostProcessDeleteObject(TKsObjectClass cls) {
  TKsDataModel::PostProcessDeleteObject(cls);
  if (cls == &TBus::ClassObject) SetPnodePointers(false, false);
}
