// The case's lists besides the element arrays: two-terminal DC lines, correction tables,
// substations, super areas, injection groups, interfaces, nomograms and three-winding
// transformers, with their lookups, insertion and deletion.
#include <algorithm>

#include "case/branches/BranchDataObject.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "foundation/captions/CaptionLookup.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

inline constexpr const char* kMsgTooManyDCLines =
    "Maximum Number of DC Lines Reached for this Version";
inline constexpr const char* kMsgTooManyXFCorrections =
    "Maximum Number of Transformer Correction Tables Reached for this Version";

// ---------------------------------------------------------------------------------------
// Two-terminal DC lines

TDCLine* TPowerSystem::DC(std::int32_t pos) const {
  return (pos >= 1 && pos <= lvdc()) ? dcLines_[static_cast<std::size_t>(pos - 1)].get()
                                     : nullptr;
}

std::int32_t TPowerSystem::FindDCLinePos(const TDCLine* line) const {
  for (std::size_t i = 0; i < dcLines_.size(); ++i)
    if (dcLines_[i].get() == line) return static_cast<std::int32_t>(i) + 1;
  return 0;
}

std::int32_t TPowerSystem::InsertDCLine(TDCLine* line) {
  if (!line) return 0;
  if (lvdc() >= kMaxDCLines) {
    Refuse(kMsgTooManyDCLines);
    return 0;
  }
  dcLines_.emplace_back(line);
  return lvdc();
}

bool TPowerSystem::DeleteDCLine(TDCLine* line) { return DeleteDCLine(FindDCLinePos(line)); }

void TPowerSystem::RemoveConnectionsTo(const TPSElement* element) {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (!bus) continue;
    for (TConnection** link = &bus->conhd; *link;) {
      if ((*link)->TheBranch == element) {
        TConnection* gone = *link;
        *link = gone->next;
        delete gone;
      } else {
        link = &(*link)->next;
      }
    }
  }
}

bool TPowerSystem::DeleteDCLine(std::int32_t pos) {
  TDCLine* line = DC(pos);
  if (!line) return false;
  TKsBranchDataObject::RemoveFromConnectAndTieLines(line->pRBus, line->pIBus, line);
  RemoveConnectionsTo(line);
  dcLines_.erase(dcLines_.begin() + (pos - 1));
  return true;
}

bool TPowerSystem::DeleteVSCDCLine(TVSCDCLine* line) {
  const auto it = std::find_if(VSCDCLines.begin(), VSCDCLines.end(),
                               [line](const auto& l) { return l.get() == line; });
  if (it == VSCDCLines.end()) return false;
  TKsBranchDataObject::RemoveFromConnectAndTieLines(line->GetFromConvBus(), line->GetToConvBus(), line);
  RemoveConnectionsTo(line);
  VSCDCLines.erase(it);
  return true;
}

bool TPowerSystem::DeleteMTDCLine(TMultiTerminalDC* network) {
  const auto it = std::find_if(MultiTerminalDCList.begin(), MultiTerminalDCList.end(),
                               [network](const auto& l) { return l.get() == network; });
  if (it == MultiTerminalDCList.end()) return false;
  RemoveConnectionsTo(network);
  for (const auto& converter : network->ConverterList) RemoveConnectionsTo(&*converter);
  MultiTerminalDCList.erase(it);
  DeleteTieLines(true, true, true);
  return true;
}

// ---------------------------------------------------------------------------------------
// Transformer impedance correction tables, in number order

TXFCorrection* TPowerSystem::XFCor(std::int32_t pos) const {
  return (pos >= 1 && pos <= lvXFCor()) ? xfCor_[static_cast<std::size_t>(pos - 1)].get()
                                        : nullptr;
}

bool TPowerSystem::InsertXFCorrection(TXFCorrection* table) {
  if (!table || FindXFCorrection(table->TableNumber)) return false;
  if (lvXFCor() >= kMaxXFCorrections) {
    Refuse(kMsgTooManyXFCorrections);
    return false;
  }
  const auto it = std::lower_bound(
      xfCor_.begin(), xfCor_.end(), table->TableNumber,
      [](const TKsOwned<TXFCorrection>& t, std::int32_t n) { return t->TableNumber < n; });
  xfCor_.emplace(it, table);
  return true;
}

TXFCorrection* TPowerSystem::AddXFCorrection(std::int32_t number, const std::string& name) {
  auto* table = new TXFCorrection(this, number, name);
  if (InsertXFCorrection(table)) return table;
  TKsObject::Free(table);
  return nullptr;
}

TXFCorrection* TPowerSystem::FindXFCorrection(std::int32_t tableNumber) const {
  for (const auto& t : xfCor_)
    if (t->TableNumber == tableNumber) return t.get();
  return nullptr;
}

std::int32_t TPowerSystem::XFCorrectionFindPosinXFCor(const TXFCorrection* table) const {
  for (std::size_t i = 0; i < xfCor_.size(); ++i)
    if (xfCor_[i].get() == table) return static_cast<std::int32_t>(i) + 1;
  return 0;
}

bool TPowerSystem::DeleteXFCorrection(std::int32_t pos, bool updateTransformers) {
  TXFCorrection* table = XFCor(pos);
  if (!table) return false;
  // Transformers never keep a freed table: with the update they lose its number too (and
  // their admittances follow), without it only the reference goes.
  for (TTRLine* line = Lines; line; line = line->next)
    if (line->pxf && line->pxf->xftable == table) {
      if (updateTransformers) line->ChangeXFTableNumAndUpdateYBus(0);
      line->pxf->xftable = nullptr;
    }
  xfCor_.erase(xfCor_.begin() + (pos - 1));
  return true;
}

// Clears every table's mark; the marks of an equivalent come with equivalencing.
void TPowerSystem::XFCorrectionUsed(std::int32_t) {
  for (auto& t : xfCor_) t->Used = false;
}

// ---------------------------------------------------------------------------------------
// Substations

TSubstation* TPowerSystem::FindSub(std::int32_t number) const {
  int index = -1;
  return SubStations ? SubStations->FindbyNum(number, index) : nullptr;
}
TSubstation* TPowerSystem::FindSubByName(const std::string& name) const {
  if (Trim(name).empty()) return nullptr;
  auto* self = const_cast<TPowerSystem*>(this);
  if (self->SubListSortedByName()) {
    int insertAt = -1;
    const int i = SearchSubListSortedByName(name, insertAt);
    return i >= 0 ? (*PRIVATE_SubListSortedByName)[static_cast<std::size_t>(i)] : nullptr;
  }
  return SubStations ? SubStations->FindByName(name) : nullptr;
}
TSubstation* TPowerSystem::FindSubBySubID(const std::string& id) const {
  return SubStations ? SubStations->FindBySubID(id) : nullptr;
}

TSubstation* TPowerSystem::AddSub(TSubstation* given, std::int32_t number,
                                  const std::string& name, const std::string& id) {
  const std::int32_t key = given ? given->fnum : number;
  if (TSubstation* existing = FindSub(key)) {
    if (given && given != existing) TKsObject::Free(given);
    return existing;
  }
  std::unique_ptr<TSubstation> sub(given ? given : new TSubstation(number, name, id, this));
  TSubstation* added = SubStations->AddSorted(sub);
  SubIndexInsert(added);
  return added;
}

void TPowerSystem::AddBusToSub(TBus* bus, TSubstation* sub, int promptMode) {
  if (!bus || bus->fSubstation == sub) return;
  RemoveBusFromItsSub(bus, promptMode);
  if (!sub) return;
  sub->AddBus(bus);
  bus->fSubstation = sub;
}

TSubstation* TPowerSystem::AddBusToSubbyNum(TBus* bus, std::int32_t number,
                                            const std::string& name, const std::string& id,
                                            int promptMode, bool useBusName) {
  TSubstation* sub = FindSub(number);
  if (!sub) {
    std::string subName = name;
    if (subName.empty()) subName = (useBusName && bus) ? bus->fname : TSubstation::DefaultName(number);
    sub = AddSub(nullptr, number, subName, id);
  }
  AddBusToSub(bus, sub, promptMode);
  return sub;
}

// Under automation the question of mode 2 takes its default answer, Yes.
void TPowerSystem::RemoveBusFromItsSub(TBus* bus, int promptMode) {
  if (!bus || !bus->fSubstation) return;
  TSubstation* sub = bus->fSubstation;
  sub->RemoveBus(bus);
  bus->fSubstation = nullptr;
  if (sub->Buses || (promptMode != 1 && promptMode != 2)) return;
  bool deleteEmpty = promptMode == 1 || PromptForDeleteEmptySubstations == 1;
  if (promptMode == 2 && PromptForDeleteEmptySubstations != 1 && PromptForDeleteEmptySubstations != 2) {
    const std::string text =
        GetMSGCaption("PwrSys", "KsT_Msg_SubstationnolongerhasanybusesassignedtoitWouldyoul:1") + Trim(sub->fname) +
        GetMSGCaption("PwrSys", "KsT_Msg_SubstationnolongerhasanybusesassignedtoitWouldyoul:2") + "\n" +
        GetMSGCaption("PwrSys", "KsT_Msg_SubstationnolongerhasanybusesassignedtoitWouldyoul:3") + "\n" +
        GetMSGCaption("PwrSys", "KsT_Msg_SubstationnolongerhasanybusesassignedtoitWouldyoul:4");
    const TModalResult answer =
        ShowMessageDialog(text, mtConfirmation, mbYes | mbNo | mbNoToAll | mbYesToAll, 0, mrYes, false);
    deleteEmpty = answer == mrYes || answer == mrYesToAll;
    if (answer == mrYesToAll) PromptForDeleteEmptySubstations = 1;
    if (answer == mrNoToAll) PromptForDeleteEmptySubstations = 2;
  }
  if (deleteEmpty) DeleteSub(sub);
}

void TPowerSystem::UpdateStarBusestoPrimarySub(TBus* bus, TSubstation* oldSub,
                                               TSubstation* newSub) {
  if (!bus || oldSub == newSub) return;
  if (oldSub && bus->fSubstation == oldSub) RemoveBusFromItsSub(bus, 0);
  AddBusToSub(bus, newSub, 0);
}

bool TPowerSystem::DeleteSub(TSubstation* sub) {
  if (!sub || !SubStations) return false;
  for (int i = 0; i < SubStations->Count(); ++i) {
    if (SubStations->Item(i) != sub) continue;
    for (auto* node = sub->Buses; node; node = node->Next)
      if (node->TheBus && node->TheBus->fSubstation == sub) node->TheBus->fSubstation = nullptr;
    // Neither the name index nor a stored state may keep the freed substation.
    SubIndexRemove(sub);
    ForgetRecordsOf(*sub);
    ++SubStations->ListTimeStamp;
    SubStations->Extract(i);  // freed here
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Super areas and injection groups

TSuperArea* TPowerSystem::SuperAreaFind(const std::string& name) const {
  std::int32_t position = 0;
  return SuperAreaFind(name, position);
}

TSuperArea* TPowerSystem::SuperAreaFind(const std::string& name, std::int32_t& position) const {
  const std::string key = Trim(name);
  for (std::size_t i = 0; i < SuperAreas.size(); ++i)
    if (SameText(Trim(SuperAreas[i]->fname), key)) {
      position = static_cast<std::int32_t>(i) + 1;
      return SuperAreas[i].get();
    }
  position = 0;
  return nullptr;
}

TSuperArea* TPowerSystem::SuperAreaAdd(TSuperArea* superArea) {
  if (!superArea) return nullptr;
  if (TSuperArea* existing = SuperAreaFind(superArea->fname)) return existing;
  SuperAreas.emplace_back(superArea);
  superArea->fPosIn = static_cast<std::int32_t>(SuperAreas.size());
  NeedToSetSingleSuperAreaForAllIslands = true;
  return superArea;
}

bool TPowerSystem::SuperAreaDelete(TSuperArea* superArea) {
  const auto it = std::find_if(SuperAreas.begin(), SuperAreas.end(),
                               [superArea](const auto& s) { return s.get() == superArea; });
  if (!superArea || it == SuperAreas.end()) return false;
  SuperAreas.erase(it);
  SuperAreaSetPosIn();
  NeedToSetSingleSuperAreaForAllIslands = true;
  return true;
}

void TPowerSystem::SuperAreaDeleteAll() {
  if (SuperAreas.empty()) return;
  SuperAreas.clear();
  NeedToSetSingleSuperAreaForAllIslands = true;
}

void TPowerSystem::SuperAreaDeleteUnUsed() {
  const auto before = SuperAreas.size();
  std::erase_if(SuperAreas, [](const auto& s) { return s->TheSuperAreaAreas.empty(); });
  if (SuperAreas.size() == before) return;
  SuperAreaSetPosIn();
  NeedToSetSingleSuperAreaForAllIslands = true;
}

void TPowerSystem::SuperAreaSetPosIn() {
  for (std::size_t i = 0; i < SuperAreas.size(); ++i)
    SuperAreas[i]->fPosIn = static_cast<std::int32_t>(i) + 1;
}

// Each area joins the super area its own reference names again.
void TPowerSystem::SuperAreaSetAreaLists() {
  for (auto& s : SuperAreas) s->ClearAreas(false);
  for (std::int32_t pos = 1; pos <= lvarea(); ++pos) {
    TArea* area = Area(pos);
    if (area && area->SuperArea) area->SuperArea->AddArea(area, -1, false, false);
  }
}



// ---------------------------------------------------------------------------------------
// Interfaces, nomograms, three-winding transformers

TNomogram* TPowerSystem::FindNomogram(const std::string& name) const {
  return NomoGramList ? NomoGramList->FindNomogram(name) : nullptr;
}

namespace {
// The terminal bus number of a winding: the end that is not the star bus.
std::int32_t TerminalNumber(const TTRLine* winding, const TBus* star) {
  if (!winding) return 0;
  const TBus* end = winding->pfbs == star ? winding->ptbs : winding->pfbs;
  return end ? end->fnum : 0;
}
TBus* StarBusOf(const T3WXFormer& xf) {
  const TTRLine* a = xf.PriXF;
  const TTRLine* b = xf.SecXF ? xf.SecXF : xf.TerXF;
  if (!a || !b) return nullptr;
  return (a->pfbs == b->pfbs || a->pfbs == b->ptbs) ? a->pfbs : a->ptbs;
}
}  // namespace

void TPowerSystem::Delete3WXF(T3WXFormer* xf) {
  if (!xf) return;
  const auto it = std::find_if(ThreeWindingXF.begin(), ThreeWindingXF.end(),
                               [xf](const auto& x) { return x.get() == xf; });
  if (it != ThreeWindingXF.end())
    ThreeWindingXF.erase(it);
  else
    TKsObject::Free(xf);
}

T3WXFormer* TPowerSystem::Find3WXF(std::int32_t primary, std::int32_t secondary,
                                   std::int32_t tertiary, const std::string& id) const {
  const std::string key = UpperCase(Trim(id));
  for (const auto& xf : ThreeWindingXF) {
    const TBus* star = StarBusOf(*xf);
    const std::int32_t nums[3] = {TerminalNumber(xf->PriXF, star), TerminalNumber(xf->SecXF, star),
                                  TerminalNumber(xf->TerXF, star)};
    const auto has = [&nums](std::int32_t n) { return std::find(nums, nums + 3, n) != nums + 3; };
    if (!has(primary) || !has(secondary) || (tertiary != 0 && !has(tertiary))) continue;
    if (!key.empty() && UpperCase(Trim(xf->ID)) != key) continue;
    return xf.get();
  }
  return nullptr;
}
