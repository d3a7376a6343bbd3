// Connectivity of the case: the bus connection lists that topology walks follow, the chains
// of zero-impedance branches marked as dummy lines, the DC power-flow switch and the
// branches' device types from their custom texts.
#include <algorithm>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/options/SolutionOptions.h"
#include "platform/MainQueue.h"

namespace {
void FreeConnections(TBus* bus) {
  while (TConnection* c = bus->conhd) {
    bus->conhd = c->next;
    delete c;
  }
}
void Connect(TBus* a, TBus* b, Ltype kind, TPSElement* element) {
  a->AddToConnect(kind, b, element);
  b->AddToConnect(kind, a, element);
}
}  // namespace

// Set-aside buses keep their lists too: an expansion puts them back into the array.
void TPowerSystem::DestroyConnect() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    if (TBus* bus = Bus(pos)) FreeConnections(bus);
  for (TBus* bus : NonPnodeList)
    if (bus) FreeConnections(bus);
}

void TPowerSystem::BuildConnect() {
  DestroyConnect();
  for (TTRLine* line = Lines; line; line = line->next)
    if (line->pfbs && line->ptbs) Connect(line->pfbs, line->ptbs, ac, line);
  for (std::int32_t k = 1; k <= lvdc(); ++k)
    if (TDCLine* dc = DC(k); dc && dc->pRBus && dc->pIBus) Connect(dc->pRBus, dc->pIBus, ltdcline, dc);
  for (auto& vsc : VSCDCLines)
    if (vsc && vsc->FromConvBus() && vsc->ToConvBus())
      Connect(vsc->FromConvBus(), vsc->ToConvBus(), ltVSCDCLine, vsc.get());
}

// ---------------------------------------------------------------------------------------
// Dummy devices: chains of zero-impedance branches behind a branch that has impedance

void TPowerSystem::ClearDummyDevices() {
  DummyLineCount = 0;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    if (TBus* bus = Bus(pos)) {
      bus->DummyMasterBus = nullptr;
      bus->DummyBuses.reset();
    }
  for (TTRLine* line = Lines; line; line = line->next) {
    line->DummyMasterLine = nullptr;
    line->DummyLinesFrom.reset();
    line->DummyLinesTo.reset();
  }
}

void TPowerSystem::SetDummyDevices(double threshold) {
  ClearDummyDevices();
  for (TTRLine* master = Lines; master; master = master->next) {
    if (master->IsZBR(true, threshold) || !master->pfbs || !master->ptbs) continue;
    for (int side = 0; side < 2; ++side) {
      TBus* start = side == 0 ? master->pfbs : master->ptbs;
      std::vector<TTRLine*> chain;
      TBus* bus = start;
      TTRLine* current = master;
      while (TTRLine* added = CheckAddADummyLine(threshold, master, current, bus, chain)) {
        current = added;
        ++DummyLineCount;
      }
      if (chain.empty()) continue;
      // The far bus: step from the master's end across every dummy line in order.
      TBus* far = start;
      for (TTRLine* d : chain) far = d->OtherEnd(far);
      for (TTRLine* d : chain)
        for (TBus* end : {d->pfbs, d->ptbs}) {
          if (!end || end == far || end->DummyMasterBus) continue;
          end->DummyMasterBus = far;
          if (!far->DummyBuses) far->DummyBuses = std::make_unique<std::vector<TBus*>>();
          far->DummyBuses->push_back(end);
        }
      auto& list = side == 0 ? master->DummyLinesFrom : master->DummyLinesTo;
      list = std::make_unique<std::vector<TTRLine*>>(std::move(chain));
    }
  }
}

TTRLine* TPowerSystem::CheckAddADummyLine(double threshold, TTRLine* masterLine, TTRLine* currentLine,
                                          TBus*& bus, std::vector<TTRLine*>& dummyLines) {
  if (!bus || bus->HasAttachedDevices()) return nullptr;
  TTRLine* other = nullptr;
  int neighbours = 0;
  for (const TConnection* c = bus->conhd; c; c = c->next) {
    ++neighbours;
    if (c->cat == ac && c->TheBranch != currentLine) other = static_cast<TTRLine*>(c->TheBranch);
  }
  if (neighbours != 2 || !other || !other->IsZBR(true, threshold) || other->IsDummyLine()) return nullptr;
  // A chain that comes back round to its master must stop there.
  if (other == masterLine) return nullptr;
  other->DummyMasterLine = masterLine;
  TTRLine::AddDummyLine(dummyLines, other);
  bus = other->OtherEnd(bus);
  return other;
}

// ---------------------------------------------------------------------------------------
// DC power-flow mode and branch device types

bool TPowerSystem::DCPFMode() const { return TTavSolutionOptions::getDCPFMode(); }

void TPowerSystem::SetDCPFMode(bool mode, bool sendRefresh) {
  TTavSolutionOptions::setDCPFMode(mode);
  if (sendRefresh) NotifyMainFormCaseChanged();
}

void TPowerSystem::SetAllBranchDeviceType() {
  for (TTRLine* line = Lines; line; line = line->next) line->SetBranchDeviceTypeFromCustomString();
}

// ---------------------------------------------------------------------------------------
// Islands

void TPowerSystem::DestroyIslands() {
  for (std::int32_t k = 1; k <= lvarea(); ++k) Area(k)->ViableIslandsClear();
  for (auto& bus : buses_)
    if (bus) bus->pIsland = nullptr;
  for (TBus* bus : NonPnodeList)
    if (bus) bus->pIsland = nullptr;
  while (Islands) {
    TIsland* island = Islands;
    Islands = island->next;
    if (island->slack) island->slack->fMyCat = island->forgslackbuscat;
    TKsObject::Free(island);
  }
}

TIsland* TPowerSystem::FindIsland(std::int32_t islandNumber) const {
  for (TIsland* island = Islands; island; island = island->next)
    if (island->fNumber == islandNumber) return island;
  return nullptr;
}

bool TPowerSystem::FindIslandByPointer(const TIsland* theIsland) const {
  for (const TIsland* island = Islands; island; island = island->next)
    if (island == theIsland) return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// The main window's refresh

std::uintptr_t TPowerSystem::MainFormWindow = 0;

void TPowerSystem::NotifyMainFormCaseChanged() const {
  constexpr std::uint32_t kMsgCaseMayHaveChanged = 1130;
  if (MainFormWindow) SendMessage(MainFormWindow, kMsgCaseMayHaveChanged, 0, 0);
}

// ---------------------------------------------------------------------------------------
// Shunts whose status follows a branch

void TPowerSystem::RemoveStatusBranchFromStatusBranchDictionary(TTRLine* branch) {
  auto it = std::find_if(statusBranchShunts_.begin(), statusBranchShunts_.end(),
                         [branch](const auto& e) { return e.first == branch; });
  if (it == statusBranchShunts_.end()) return;
  // The shunts forget the branch too, or they would point at it after it is freed.
  for (TSwitchedSHunt* shunt : it->second)
    if (shunt && shunt->fStatusBranch == branch) shunt->fStatusBranch = nullptr;
  statusBranchShunts_.erase(it);
}
