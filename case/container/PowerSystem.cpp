#include "case/container/PowerSystem.h"

#include "case/container/OPFSolutionSummary.h"
#include "case/container/SystemState.h"

#include <algorithm>

#include "case/base/BusJacobianMatrix.h"
#include "case/branches/Island.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/ElementHelpers.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "case/container/LimitSet.h"
#include "case/branches/LineShunts.h"
#include "case/container/SmoothConnection.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/FactsDevice.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/groups/LoadModelGroups.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusPair.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "case/container/CaseSnapshots.h"
#include "case/container/Direction.h"
#include "foundation/matrix/SparMatN.h"

KS_DATA_MODEL_CLASS_IMPL(TPowerSystem)

TPowerSystem::TPowerSystem(const std::string& name)
    : SubStations(std::make_unique<TSubstationList>()),
      BalancingAuthorityList(std::make_unique<TBalancingAuthorityList>(this)),
      NomoGramList(std::make_unique<TNomogramList>()),
      BusPairs(std::make_unique<TBusPairList>(this)),
      FactsDeviceList(std::make_unique<TFactsDeviceList>()),
      ConnStatusList(std::make_unique<TConnStatusList>()),
      VoltageControlGroupList(std::make_unique<TVoltageControlGroupList>()),
      TSClimateLoadModelGroupList(std::make_unique<TTSClimateLoadModelGroupList>()) {
  setName(name);
  BJacobian = std::make_unique<TBusJacobianMatrix>(0, this);
  LPOPFSolutionSummary = std::make_unique<TOPFSolutionSummary>();
  LimitSetAdd("Default");
  // The outage statuses of scheduled outages, each with whether it counts as active.
  static const std::pair<const char*, bool> kOutageStatuses[] = {
      {"Preliminary", true}, {"Submitted", true},        {"Withdrawn", false},
      {"Negotiate", true},   {"Study", true},            {"Interim Approved", true},
      {"Approved", true},    {"Denied", false},          {"Cancelled", false},
      {"Implemented", true}, {"Completed", false},       {"Recalled", false}};
  for (const auto& status : kOutageStatuses) {
    const bool present = std::any_of(ScheduledOutageStatuses.begin(), ScheduledOutageStatuses.end(),
                                     [&status](const auto& e) { return e.first == status.first; });
    if (!present) ScheduledOutageStatuses.emplace_back(status.first, status.second);
  }
  SetCheckTopology(false);
}

TPowerSystem::~TPowerSystem() {
  // Devices and branches refer to buses and groups, so they go first; groups before buses
  // because a group's destructor walks its member list.
  ClearTemporaryBusListSortedByName();
  // A case closed while consolidated gives its kept-apart branches and buses back first.
  RestoreOriginalShuntsAfterConverting();
  ReleaseConsolidatedLists();
  ReleaseEnergizingPlans();
  // Lists that refer to elements go before the elements.
  LODFCalcObject.reset();
  fACLineVector.reset();
  FactsDeviceList.reset();
  ConnStatusList.reset();
  VoltageControlGroupList.reset();
  TSClimateLoadModelGroupList.reset();
  // Snapshots may refer to the elements, so they go first.
  BaseCaseState.reset();
  CTGPrimaryBaseState.reset();
  TavAutoSystemState.reset();
  OutageSystemState.reset();
  for (auto* state : {&lastState, &LastSolution, &OrgSystemState, &OrigState, &OtherSolution,
                      &TS_PreTSSystemState})
    state->reset();
  OPFSystemState.reset();
  ATCInitialState.reset();
  DestroyLimitViol(LimitViolHD, LimitViolTL, LimitViolTimeStamp);
  DestroyInterfaces();
  NomoGramList.reset();
  BusPairs.reset();
  InjectionGroupDeleteALl();
  SuperAreas.clear();
  ThreeWindingXF.clear();
  // The buses go below, so their connection entries to DC lines are not searched out.
  dcLines_.clear();
  VSCDCLines.clear();
  MultiTerminalDCList.clear();
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    if (TBus* bus = Bus(pos)) bus->fSubstation = nullptr;
  SubStations.reset();
  DestroyYBusAndJacobians();
  DestroyIslands();
  MSLineDeleteAll();
  for (TGen* gen : gens_) {
    if (gen->TheBus) gen->TheBus->RemoveGen(gen->fID);
    TKsObject::Free(gen);
  }
  gens_.clear();
  while (Lines) {
    TTRLine* line = Lines;
    Lines = line->next;
    if (Lines) Lines->prev = nullptr;
    TKsObject::Free(line);
  }
  for (auto& area : areas_) area->DestroyBusesLinkedList();
  for (auto& zone : zones_) zone->DestroyBusesLinkedList();
  for (auto& bus : buses_) {
    if (!bus) continue;
    bus->BusArea = nullptr;
    bus->BusZone = nullptr;
    bus->BusBalancingAuthority = nullptr;
  }
  for (auto it = areas_.rbegin(); it != areas_.rend(); ++it) it->reset();
  areas_.clear();
  for (auto it = zones_.rbegin(); it != zones_.rend(); ++it) it->reset();
  zones_.clear();
  for (auto& bus : buses_) bus.reset();
  buses_.clear();
  busNums_.clear();
  BalancingAuthorityList.reset();
  xfCor_.clear();
  LimitSetClear();
}

void TPowerSystem::Refuse(const char* message) {
  lastRefusal_ = message;
  // Shown without halting: a full array refuses the one element and the case goes on.
  ShowErrorAndOptionallyHalt(message, "Warning", true, false, 1);
}

void TPowerSystem::DestroyYBusAndJacobians(bool keepRowArrays, bool clearVectors) {
  // The matrices built from the Y-bus keep links in its elements: they go first.
  if (BJacobian) BJacobian->Clear(true);
  // Phase shifters keep links into B': they must not outlive it.
  if (BPMatrix)
    for (TTRLine* line = Lines; line; line = line->next)
      if (line->pxf) {
        line->pxf->TapPosInBMatrix = 0;
        line->pxf->JacBPDiag = line->pxf->JacBPFrom = line->pxf->JacBPTo = nullptr;
      }
  BPMatrix.reset();
  BPPMatrix.reset();
  if (keepRowArrays) {
    YBus.Reset(YBus.RowCount());
    YBus.YBusBuilt = false;
  } else {
    YBus.Destroy();
  }
  JFactored = false;
  if (clearVectors) {
    BMismatch.clear();
    TempBCPtr.clear();
  }
}

// ---------------------------------------------------------------------------------------
// Areas and zones

namespace {
// Binary search of a group array by number (same answers as the bus search).
template <class T>
std::int32_t FindGroupPos(const std::vector<TKsOwned<T>>& list, std::int32_t number,
                          bool insertPos) {
  const auto it =
      std::lower_bound(list.begin(), list.end(), number,
                       [](const TKsOwned<T>& g, std::int32_t n) { return g->fnum < n; });
  const auto pos = static_cast<std::int32_t>(it - list.begin()) + 1;
  if (it != list.end() && (*it)->fnum == number) return pos;
  return insertPos ? pos : 0;
}

template <class T>
void InsertGroupAt(std::vector<TKsOwned<T>>& list, std::int32_t pos, T* group) {
  list.insert(list.begin() + (pos - 1), TKsOwned<T>(group));
  for (auto i = static_cast<std::size_t>(pos - 1); i < list.size(); ++i)
    list[i]->fPosIn = static_cast<std::int32_t>(i) + 1;
}
}  // namespace

TArea* TPowerSystem::Area(std::int32_t pos) const {
  return (pos >= 1 && pos <= lvarea()) ? areas_[static_cast<std::size_t>(pos - 1)].get() : nullptr;
}
TZone* TPowerSystem::Zone(std::int32_t pos) const {
  return (pos >= 1 && pos <= lvzone()) ? zones_[static_cast<std::size_t>(pos - 1)].get() : nullptr;
}
std::int32_t TPowerSystem::FindAreaPos(std::int32_t number, bool returnInsertPosition) const {
  return FindGroupPos(areas_, number, returnInsertPosition);
}
std::int32_t TPowerSystem::FindZonePos(std::int32_t number, bool returnInsertPosition) const {
  return FindGroupPos(zones_, number, returnInsertPosition);
}

TArea* TPowerSystem::InsertArea(TArea* area) {
  if (!area) return nullptr;
  if (TArea* existing = FindArea(area->fnum)) return existing;
  if (lvarea() >= kMaxAreas) {
    Refuse(kMsgTooManyAreas);
    return nullptr;
  }
  InsertGroupAt(areas_, FindAreaPos(area->fnum, true), area);
  return area;
}

TZone* TPowerSystem::InsertZone(TZone* zone) {
  if (!zone) return nullptr;
  if (TZone* existing = FindZone(zone->fnum)) return existing;
  if (lvzone() >= kMaxZones) {
    Refuse(kMsgTooManyZones);
    return nullptr;
  }
  InsertGroupAt(zones_, FindZonePos(zone->fnum, true), zone);
  return zone;
}

TArea* TPowerSystem::AreaOfNumber(std::int32_t number) {
  if (number < 1) return nullptr;
  if (TArea* area = FindArea(number)) return area;
  if (lvarea() >= kMaxAreas) {
    Refuse(kMsgTooManyAreas);
    return nullptr;
  }
  return InsertArea(new TArea(number, std::to_string(number), acNoControl, nullptr, 0, 10, this));
}

TZone* TPowerSystem::ZoneOfNumber(std::int32_t number) {
  if (number < 1) return nullptr;
  if (TZone* zone = FindZone(number)) return zone;
  if (lvzone() >= kMaxZones) {
    Refuse(kMsgTooManyZones);
    return nullptr;
  }
  return InsertZone(new TZone(number, std::to_string(number), this));
}

void TPowerSystem::AddBusToArea(TBus* bus, std::int32_t number) {
  // Joining only; merging transactions and moving device areas come with the area registry.
  if (!bus) return;
  TArea* area = AreaOfNumber(number);
  if (!area || bus->BusArea == area) return;
  if (bus->BusArea) bus->BusArea->RemoveBus(bus);
  area->AddBus(bus);
  bus->BusArea = area;
  bus->fareanum = area->fnum;
}

void TPowerSystem::AddBusToZone(TBus* bus, std::int32_t number) {
  if (!bus) return;
  TZone* zone = ZoneOfNumber(number);
  if (!zone || bus->BusZone == zone) return;
  if (bus->BusZone) bus->BusZone->RemoveBus(bus);
  zone->AddBus(bus);
  bus->BusZone = zone;
  bus->fzonenum = zone->fnum;
}

// ---------------------------------------------------------------------------------------
// Data model

bool TPowerSystem::MakeANewOne(const TAuxKeyPositions& keys, const std::vector<std::string>& values,
                               int keyCount, TKsObjectClass cls, const std::vector<int>& extraKeys,
                               const std::vector<int>& requiredFields, int& createMode,
                               std::string& message) {
  if (ConsolidationStatus != cstFullTopology) {
    message = kMsgConsolidatedNoCreate;
    return false;
  }
  return TKsDataModel::MakeANewOne(keys, values, keyCount, cls, extraKeys, requiredFields,
                                   createMode, message);
}

