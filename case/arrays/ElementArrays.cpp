// Insertion, renumbering and deletion of buses, branches, multi-section lines and loads,
// keeping the bus order, fybspos, the branch chain and the connection lists consistent.
#include <algorithm>
#include <cstdlib>

#include "case/branches/Island.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/ElementHelpers.h"
#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

// ---------------------------------------------------------------------------------------
// Buses

std::int32_t TPowerSystem::InsertTheBusIntoBusArray(TBus* bus, bool addToAreaAndZone,
                                                    bool addToBalancingAuthority) {
  if (!bus) return 0;
  if (lvbus() >= kMaxBuses) {
    Refuse(kMsgTooManyBuses);
    return 0;
  }
  DestroyYBusAndJacobians();
  const std::int32_t p = PSFindBusPos(bus->fnum, true);
  buses_.insert(buses_.begin() + (p - 1), TKsOwned<TBus>(bus));
  busNums_.insert(busNums_.begin() + (p - 1), bus->fnum);
  if (!bus->BusPS) bus->BusPS = this;
  AddJustCreatedBusToTemporaryBusListSortedByName(bus);
  if (addToAreaAndZone) {
    AddBusToArea(bus, bus->fareanum);
    AddBusToZone(bus, bus->fzonenum);
  }
  // Balancing authorities join through their own list once the container keeps one.
  (void)addToBalancingAuthority;
  RenumberBusPositions(p);
  return p;
}

void TPowerSystem::UpdateBusListForRenaming(TBus* bus, const std::string& newName) {
  if (!bus || Trim(newName).empty() || BusNameKey(newName) == BusNameKey(bus->fname)) return;
  RemoveBusFromBusListSortedByName(bus);
  bus->fname = newName;
  AddJustCreatedBusToTemporaryBusListSortedByName(bus);
}

void TPowerSystem::UpdateBusArrayForRenumbering(TBus* bus, std::int32_t newNumber,
                                                const std::string& newName) {
  if (!bus) return;
  const std::int32_t old = bus->fybspos;
  if (old < 1 || old > lvbus() || Bus(old) != bus) return;
  DestroyYBusAndJacobians();
  TKsOwned<TBus> held = std::move(buses_[static_cast<std::size_t>(old - 1)]);
  buses_.erase(buses_.begin() + (old - 1));
  busNums_.erase(busNums_.begin() + (old - 1));
  RenumberBusPositions(old);
  const bool rename = !newName.empty() && BusNameKey(newName) != BusNameKey(bus->fname);
  if (rename) RemoveBusFromBusListSortedByName(bus);
  bus->fnum = newNumber;
  const std::int32_t p = PSFindBusPos(newNumber, true);
  buses_.insert(buses_.begin() + (p - 1), std::move(held));
  busNums_.insert(busNums_.begin() + (p - 1), newNumber);
  RenumberBusPositions(std::min(p, old));
  if (rename) {
    bus->fname = newName;
    AddJustCreatedBusToTemporaryBusListSortedByName(bus);
  }
}

bool TPowerSystem::CanDeleteBusFromBusArray(const TBus* bus) const {
  if (!bus) return true;
  return !(bus->gens && !bus->gens->empty()) && !bus->hasShunt() && bus->BusLoad == nullptr &&
         bus->conhd == nullptr;
}

void TPowerSystem::DeleteBusFromBusArray(TBus* bus) {
  if (!bus || bus->fybspos < 1 || Bus(bus->fybspos) != bus) return;
  DeleteBusAtPos(bus->fybspos, true);
}

void TPowerSystem::DeleteBusConnectedDevices(TBus* bus) {
  if (!bus) return;
  while (TConnection* c = bus->conhd) {
    if (c->TheBus) c->TheBus->ModifiedSet(true);
    TPSElement* element = c->TheBranch;
    TTRLine* line = c->cat == ac ? dynamic_cast<TTRLine*>(element) : nullptr;
    // A deletion removes the element's entries from every bus; an entry whose object the
    // case does not hold goes by itself.
    bool deleted = false;
    if (line && InChainOfLines(line)) {
      DeleteLine(line);
      deleted = true;
    } else if (c->cat == ltdcline) {
      if (auto* dc = dynamic_cast<TDCLine*>(element)) deleted = DeleteDCLine(dc);
    } else if (c->cat == mtdcl) {
      if (auto* network = dynamic_cast<TMultiTerminalDC*>(element)) deleted = DeleteMTDCLine(network);
    } else if (c->cat == ltVSCDCLine) {
      if (auto* vsc = dynamic_cast<TVSCDCLine*>(element)) deleted = DeleteVSCDCLine(vsc);
    }
    if (!deleted) {
      bus->conhd = c->next;
      delete c;
    }
  }
  // Branches whose connection entries are missing still end at this bus; none may outlive it.
  for (TTRLine* line = Lines; line;) {
    TTRLine* next = line->next;
    if (line->pfbs == bus || line->ptbs == bus) DeleteLineFromLines(line);
    line = next;
  }
  while (bus->gens && !bus->gens->empty()) {
    TGen* gen = bus->gens->front();
    const std::int32_t pos = FindGenPosIncludingFakeGens(bus->fnum, gen->fID);
    if (pos >= 1 && Gen(pos) == gen) {
      DeleteGenAtPos(pos, false);
    } else {
      bus->gens->erase(
          bus->gens->begin());  // a generator the array does not hold is not ours to free
    }
  }
  bus->DisposeOfBusGenPtrList();
  for (TBusLoad* load = bus->BusLoad; load; load = load->next) ForgetObjectBeforeFree(*load);
  bus->BLDeleteAll();
  if (bus->hasShunt()) {
    DestroyYBusAndJacobians();
    for (int i = 0; i < bus->ShuntList->Count(); ++i) {
      ForgetStatusBranchShunt(bus->ShuntList->Item(i));
      ForgetObjectBeforeFree(*bus->ShuntList->Item(i));
    }
    bus->ShuntList.reset();
  }
}

void TPowerSystem::DeleteBusAtPos(std::int32_t pos, bool pack) {
  TBus* bus = Bus(pos);
  if (!bus) return;
  DestroyYBusAndJacobians();
  DeleteBusConnectedDevices(bus);
  if (bus->BusArea) bus->BusArea->RemoveBus(bus);
  if (bus->BusBalancingAuthority) bus->BusBalancingAuthority->RemoveBus(bus);
  if (bus->BusZone) bus->BusZone->RemoveBus(bus);
  if (bus->fSubstation) bus->fSubstation->RemoveBus(bus);
  bus->BusArea = nullptr;
  bus->BusZone = nullptr;
  bus->BusBalancingAuthority = nullptr;
  bus->fSubstation = nullptr;
  const auto slackIt = std::find(OrgSlackBusList.begin(), OrgSlackBusList.end(), bus);
  const bool wasOrgSlack = slackIt != OrgSlackBusList.end();
  if (wasOrgSlack) OrgSlackBusList.erase(slackIt);
  if ((wasOrgSlack || bus->fMyCat == 3) && bus->pIsland && bus->pIsland->slack == bus) {
    bus->pIsland->forgslackbuscat = bus->fMyCat;
    bus->pIsland->slack = nullptr;
  }
  for (TIsland* island = Islands; island; island = island->next)
    if (island->slack == bus) island->slack = nullptr;
  for (TRegBus* r = bus->RegBuses; r; r = r->next)
    if (r->TheBus && r->TheBus->RegHead == bus) r->TheBus->RegHead = nullptr;
  if (bus->RegHead && bus->RegHead != bus && bus->RegHead->RegBuses)
    bus->RegHead->GenRegGroupDelete(bus);
  // No other bus may keep a link to the bus that goes.
  for (auto& other : buses_) {
    if (!other || other.get() == bus) continue;
    if (other->RegHead == bus) other->RegHead = nullptr;
    if (other->RegSSBus == bus) other->RegSSBus = nullptr;
    if (other->DummyMasterBus == bus) other->DummyMasterBus = nullptr;
    if (other->fpNode == bus) other->fpNode = other.get();
  }
  RemoveBusFromBusListSortedByName(bus);
  ForgetObjectBeforeFree(*bus);
  buses_[static_cast<std::size_t>(pos - 1)].reset();
  if (pack) PackBuses();
  OwnersOutOfDate = true;
}

void TPowerSystem::PackBuses() {
  buses_.erase(std::remove(buses_.begin(), buses_.end(), nullptr), buses_.end());
  SyncBusNumbers();
  RenumberBusPositions(1);
}

// ---------------------------------------------------------------------------------------
// Loads

void TPowerSystem::DeleteLoads(TBusLoad* load) {
  if (load && load->TheBus) {
    ForgetObjectBeforeFree(*load);
    load->UpdateOwnersList(false);
    load->TheBus->BLDelete(load);
  }
  RebuildOrgSystemState = true;
  OwnersOutOfDate = true;
}

// ---------------------------------------------------------------------------------------
// Branches

namespace {
void EndPair(const TTRLine* line, std::int32_t& lo, std::int32_t& hi) {
  const std::int32_t a = line->pfbs ? line->pfbs->fnum : 0;
  const std::int32_t b = line->ptbs ? line->ptbs->fnum : 0;
  lo = std::min(a, b);
  hi = std::max(a, b);
}

bool InChain(const TTRLine* head, const TTRLine* line) {
  for (const TTRLine* l = head; l; l = l->next)
    if (l == line) return true;
  return false;
}
}  // namespace

namespace {
bool HasClosedACBranch(const TBus* bus) {
  for (const TConnection* c = bus->conhd; c; c = c->next)
    if (c->cat == ac)
      if (const auto* line = dynamic_cast<const TTRLine*>(c->TheBranch);
          line && line->FullyClosed())
        return true;
  return false;
}
}  // namespace

bool TPowerSystem::InChainOfLines(const TTRLine* line) const { return InChain(Lines, line); }

TTRLine* TPowerSystem::InsertLineIntoLines(TTRLine* branch, bool maintainSort) {
  if (!branch) return nullptr;
  if (POWERSYSTEM_ALLOW_INSERTLINEINTOLINES_TO_MODIFY_BUS_VOLTAGES && branch->pfbs &&
      branch->ptbs) {
    if (!HasClosedACBranch(branch->pfbs))
      branch->pfbs->ResurrectBus(branch->ptbs->fvolt, branch->ptbs->fangle);
    if (!HasClosedACBranch(branch->ptbs))
      branch->ptbs->ResurrectBus(branch->pfbs->fvolt, branch->pfbs->fangle);
  }
  std::int32_t lo = 0, hi = 0;
  EndPair(branch, lo, hi);
  TTRLine* before = nullptr;
  TTRLine* last = nullptr;
  if (maintainSort) {
    for (TTRLine* b = Lines; b; b = b->next) {
      std::int32_t blo = 0, bhi = 0;
      EndPair(b, blo, bhi);
      if (blo > lo || (blo == lo && bhi >= hi)) {
        before = b;
        break;
      }
      last = b;
    }
  } else {
    before = Lines;
  }
  if (before) {
    branch->next = before;
    branch->prev = before->prev;
    if (before->prev)
      before->prev->next = branch;
    else
      Lines = branch;
    before->prev = branch;
  } else {
    branch->prev = last;
    branch->next = nullptr;
    if (last)
      last->next = branch;
    else
      Lines = branch;
  }
  if (maintainSort) LinesSetPosIn();
  for (TBus* end : {branch->pfbs, branch->ptbs}) {
    if (!end) continue;
    TMSLine* ms = end->IsIntermediateBusOfThisMSLine();
    if (!ms) continue;
    AddToMessageLogWithColors(
        "Multi-section line " + ms->whoAmI(idNameKV, 2) + " has been deleted. " +
            "A new branch has been connected to dummy bus " + end->whoAmI(idNameKV, 2) + ".",
        clBlack, clWhite, false);
    MSLineDelete(ms);
  }
  if (branch->pfbs && branch->ptbs)
    TKsBranchDataObject::AddToConnectAndTieLines(branch->pfbs, branch->ptbs, ac, branch, true);
  DestroyYBusAndJacobians();
  return branch;
}

bool TPowerSystem::DeleteLineFromLines(TTRLine* branch) {
  if (!branch || !InChain(Lines, branch)) return false;
  if (T3WXFormer* xf = branch->xf3w) {
    for (TTRLine** link : {&xf->PriXF, &xf->SecXF, &xf->TerXF}) {
      TTRLine* winding = *link;
      *link = nullptr;
      if (!winding || !InChain(Lines, winding)) continue;
      UnlinkBranchFromChain(Lines, winding);
      RemoveStatusBranchFromStatusBranchDictionary(winding);
      TKsBranchDataObject::RemoveFromConnectAndTieLines(winding->pfbs, winding->ptbs, winding);
      winding->xf3w = nullptr;
      ForgetObjectBeforeFree(*winding);
      TKsObject::Free(winding);
    }
    Delete3WXF(xf);
  } else {
    UnlinkBranchFromChain(Lines, branch);
    RemoveStatusBranchFromStatusBranchDictionary(branch);
    if (branch->TheMSLine) MSLineDelete(branch->TheMSLine);
    TKsBranchDataObject::RemoveFromConnectAndTieLines(branch->pfbs, branch->ptbs, branch);
    branch->UpdateOwnersList(false);
    ForgetObjectBeforeFree(*branch);
    TKsObject::Free(branch);
  }
  DestroyYBusAndJacobians();
  OwnersOutOfDate = true;
  return true;
}

bool TPowerSystem::DeleteLine(TTRLine* branch) {
  if (branch && branch->pfbs) branch->pfbs->RemoveFromConnect(branch);
  if (branch && branch->ptbs) branch->ptbs->RemoveFromConnect(branch);
  DeleteLineFromLines(branch);
  return true;
}

std::int32_t TPowerSystem::LinesSetPosIn() {
  std::int32_t n = 0, nxf = 0;
  for (TTRLine* line = Lines; line; line = line->next) {
    line->PosIn = ++n;
    if (line->pxf) line->pxf->fPosIn = ++nxf;
  }
  return n;
}

std::int32_t TPowerSystem::NumberOfLines() const {
  std::int32_t n = 0;
  for (const TTRLine* line = Lines; line; line = line->next) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------
// Multi-section lines

bool TPowerSystem::MSLineInsert(TMSLine* line) {
  if (!line) return false;
  const std::int32_t from = line->pfbs ? line->pfbs->fnum : 0;
  TMSLine* prev = nullptr;
  TMSLine* at = MSLines;
  while (at && (at->pfbs ? at->pfbs->fnum : 0) < from) {
    prev = at;
    at = at->next;
  }
  line->next = at;
  line->prev = prev;
  if (at) at->prev = line;
  if (prev)
    prev->next = line;
  else
    MSLines = line;
  return true;
}

bool TPowerSystem::MSLineDelete(TMSLine* line) {
  if (!line) return false;
  TMSLine* prev = nullptr;
  TMSLine* at = MSLines;
  while (at && at != line) {
    prev = at;
    at = at->next;
  }
  if (!at) return false;
  if (prev)
    prev->next = line->next;
  else
    MSLines = line->next;
  if (line->next) line->next->prev = prev;
  line->next = line->prev = nullptr;
  line->DereferenceLines();
  ForgetObjectBeforeFree(*line);
  TKsObject::Free(line);
  return true;
}

void TPowerSystem::MSLineDeleteAll() {
  while (MSLines) {
    TMSLine* line = MSLines;
    MSLines = line->next;
    line->next = line->prev = nullptr;
    line->DereferenceLines();
    TKsObject::Free(line);
  }
}

TMSLine* TPowerSystem::MSLineLast() const {
  TMSLine* line = MSLines;
  while (line && line->next) line = line->next;
  return line;
}

std::int32_t TPowerSystem::NumberOfMSLines(bool onlyOld) const {
  std::int32_t n = 0;
  for (const TMSLine* line = MSLines; line; line = line->next)
    if (!onlyOld || line->nsections < 10) ++n;
  return n;
}

TMSLine* TPowerSystem::MSLineFind(std::int32_t a, std::int32_t b, const std::string& id) const {
  const std::string key = BusNameKey(id.substr(0, std::min<std::size_t>(id.size(), 2)));
  for (TMSLine* line = MSLines; line; line = line->next) {
    const std::int32_t f = line->pfbs ? line->pfbs->fnum : 0;
    const std::int32_t t = line->ptbs ? line->ptbs->fnum : 0;
    if (((f == a && t == b) || (f == b && t == a)) && BusNameKey(line->id) == key) return line;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Generators

std::int32_t TPowerSystem::InsertGenAt(std::int32_t pos, TGen* gen) {
  if (!gen) return 0;
  if (lvgen() >= kMaxGens) {
    Refuse(kMsgTooManyGens);
    return 0;
  }
  gens_.insert(gens_.begin() + (pos - 1), gen);
  if (gen->TheBus) gen->TheBus->AddGen(gen);
  return pos;
}

std::int32_t TPowerSystem::InsertGenIntoGenArray(TGen* gen) {
  if (!gen) return 0;
  return InsertGenAt(
      FindGenPosIncludingFakeGens(gen->TheBus ? gen->TheBus->fnum : 0, gen->fID, true), gen);
}

std::int32_t TPowerSystem::InsertGenIntoGenArrayAtEnd(TGen* gen) {
  return InsertGenAt(lvgen() + 1, gen);
}

namespace {
// The switched shunt whose fictitious generator this is, or none.
TSwitchedSHunt* ShuntOfFakeGen(const TPowerSystem& ps, const TGen* gen) {
  for (std::int32_t p = 1; p <= ps.lvbus(); ++p) {
    const TBus* bus = ps.Bus(p);
    if (!bus || !bus->ShuntList) continue;
    for (int i = 0; i < bus->ShuntList->Count(); ++i)
      if (bus->ShuntList->Item(i)->fFakeGen == gen) return bus->ShuntList->Item(i);
  }
  return nullptr;
}

// The VSC DC line and the switched shunt that stand behind a fictitious generator let go of
// it, so neither keeps a pointer to a freed generator.
void UnlinkGenFromDevices(TPowerSystem& ps, TGen* gen) {
  for (const auto& line : ps.VSCDCLines) line->UnlinkGenWhichIsBeingDeleted(gen);
  while (TSwitchedSHunt* shunt = ShuntOfFakeGen(ps, gen)) {
    shunt->UnlinkGenWhichIsBeingDeleted();
    shunt->fFakeGen = nullptr;
  }
}
}  // namespace

void TPowerSystem::RemoveGenAt(std::int32_t pos, bool /*updateDisplays*/) {
  // One-line windows drop their links through the object's own before-destruction step.
  TGen* gen = Gen(pos);
  if (!gen) return;
  UnlinkGenFromDevices(*this, gen);
  ForgetObjectBeforeFree(*gen);
  gen->UpdateOwnersList(false);
  if (gen->TheBus) gen->TheBus->RemoveGen(gen->fID);
  gens_.erase(gens_.begin() + (pos - 1));
  TKsObject::Free(gen);
  OwnersOutOfDate = true;
  RebuildOrgSystemState = true;
}

void TPowerSystem::DeleteGenAtPos(std::int32_t pos, bool updateDisplays) {
  RemoveGenAt(pos, updateDisplays);
}

void TPowerSystem::DeleteGenFromBusGenArrays(TGen* gen, bool updateDisplays) {
  if (!gen) return;
  // The VSC DC line or switched shunt behind it lets go of it on the way out.
  std::int32_t pos = FindGenPosIncludingFakeGens(gen->TheBus ? gen->TheBus->fnum : 0, gen->fID);
  if (Gen(pos) != gen) {
    const auto it = std::find(gens_.begin(), gens_.end(), gen);
    pos = it == gens_.end() ? 0 : static_cast<std::int32_t>(it - gens_.begin()) + 1;
  }
  DeleteGenAtPos(pos, updateDisplays);
}

void TPowerSystem::DeleteSpecialIDGenFromBusGenArrays(const std::string& id, bool updateDisplays) {
  const std::string key = BusNameKey(id);
  for (std::int32_t k = lvgen(); k >= 1; --k) {
    TGen* gen = Gen(k);
    const std::string genKey = BusNameKey(gen->fID);
    // "<0" marks a generator a static var system no longer claims; one still claimed stays.
    if (genKey == "<0") {
      if (!ShuntOfFakeGen(*this, gen)) RemoveGenAt(k, updateDisplays);
    } else if (genKey == key) {
      RemoveGenAt(k, updateDisplays);
    }
  }
}

// Generators that stand for a static var system of the second kind go; the shunt lets go of
// its generator first.
void TPowerSystem::DeleteFakeGenforSVCsvsmo2FromBusGenArrays(bool updateDisplays) {
  for (std::int32_t k = lvgen(); k >= 1; --k) {
    TGen* gen = Gen(k);
    const TSwitchedSHunt* shunt = ShuntOfFakeGen(*this, gen);
    if (shunt && shunt->fSVCType == tsvsmo2) RemoveGenAt(k, updateDisplays);
  }
}

// ---------------------------------------------------------------------------------------
// Switched shunts

void TPowerSystem::DeleteShunts(TSwitchedSHunt* shunt) {
  if (shunt && shunt->TheBus && shunt->TheBus->ShuntList) {
    DestroyYBusAndJacobians();
    ForgetStatusBranchShunt(shunt);
    ForgetObjectBeforeFree(*shunt);
    shunt->TheBus->ShuntList->Remove(shunt).reset();
  }
  RebuildOrgSystemState = true;
  OwnersOutOfDate = true;
}

// ---------------------------------------------------------------------------------------
// Counters and walkers

std::int32_t TPowerSystem::NumberOfXFs(bool useFilter, const TKsObject* filter, bool justLTC,
                                       bool justPS) const {
  std::int32_t count = 0;
  for (const TTRLine* line = Lines; line; line = line->next) {
    if (!line->pxf) continue;
    if (useFilter && !line->MeetsFilter(filter)) continue;
    const int kind = std::abs(static_cast<int>(line->btype));
    if ((justLTC || justPS) && !((justLTC && kind == 2) || (justPS && kind == 4))) continue;
    ++count;
  }
  return count;
}

void TPowerSystem::MSLineSetTempfieldIntToNil() {
  for (TMSLine* line = MSLines; line; line = line->next) line->tempFieldInt = 0;
}

// Each pair of mirrored transactions counts once: from the area with the smaller number.
std::int32_t TPowerSystem::NumberOfStudyTransactions(int eCode, const TArea* singleArea) const {
  std::int32_t count = 0;
  for (const auto& area : areas_) {
    if (eCode != 0 && area->fTempNumberOfBuses <= 0) continue;
    for (const TStudyTrans* t = area->HdStudyTrans; t; t = t->next) {
      const TArea* other = t->OtherArea;
      if (!other || other->fnum <= area->fnum) continue;
      if (eCode != 0 && other->fTempNumberOfBuses <= 0) continue;
      if (singleArea && area.get() != singleArea && other != singleArea) continue;
      ++count;
    }
  }
  return count;
}
