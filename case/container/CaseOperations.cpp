// Operations of the case that the solution, consolidation, contingency and registry layers
// fill in. Until those layers exist each does the least: lookups answer none, questions
// answer no, and rebuilds only clear their flags.
#include <algorithm>
#include <cmath>

#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/PowerSystem.h"
#include "case/container/SmoothConnection.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/FactsDevice.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "platform/StrUtils.h"


void TPowerSystem::AddCTGLinearInterfaceObject(TKsObject* object) {
  if (!object) return;
  if (!CTGLinearInterfaceDict) CTGLinearInterfaceDict = std::make_unique<std::vector<TKsObject*>>();
  if (std::find(CTGLinearInterfaceDict->begin(), CTGLinearInterfaceDict->end(), object) ==
      CTGLinearInterfaceDict->end())
    CTGLinearInterfaceDict->push_back(object);
}

// ---------------------------------------------------------------------------------------
// Merit-order drops: per generator the MW recorded, a use count and whether it is valid

double TPowerSystem::GetCTGGenDropDueToMeritOrder(const TGen* gen, bool& genFound) {
  genFound = false;
  if (!meritOrderDrops_) return 0;
  const auto it = meritOrderDrops_->find(gen);
  if (it == meritOrderDrops_->end() || !it->second.valid) return 0;
  genFound = true;
  ++it->second.count;
  return it->second.amount;
}

void TPowerSystem::StoreCTGMeritOrderGenDrop(const TGen* gen, float amount) {
  if (!meritOrderDrops_) meritOrderDrops_ = std::make_unique<std::map<const TGen*, TMeritOrderDrop>>();
  TMeritOrderDrop& e = (*meritOrderDrops_)[gen];
  if (e.valid) {
    ++e.count;
    return;
  }
  e = TMeritOrderDrop{amount, 1, true};
}


// ---------------------------------------------------------------------------------------
// LODF outaged-line record

void TPowerSystem::SetLODFOutagedLine(TTRLine* line) {
  if (!LODFCalcObject) LODFCalcObject.reset(new TLODFCalcObject);
  LODFCalcObject->UseBreakers = false;
  LODFCalcObject->ManageReferences(LODFCalcObject->TheLine, line);
  LODFCalcObject->TheLine = line;
}
TTRLine* TPowerSystem::GetLODFOutagedLine() const {
  return LODFCalcObject ? LODFCalcObject->TheLine : nullptr;
}
double TPowerSystem::GetLODFDeltaP() const {
  return LODFCalcObject ? LODFCalcObject->LODFDeltaP : 0.0;
}
bool TPowerSystem::GetLODFFlowToFromBus() const {
  return LODFCalcObject && LODFCalcObject->LODFFlowToFromBus;
}
bool TPowerSystem::LODFOutagedLineIsOpen() const {
  return LODFCalcObject && LODFCalcObject->TheLineIsOpen;
}
bool TPowerSystem::CalculateMWIgnoreStatusFromImpedancesForLODF() const {
  return LODFCalcObject && LODFCalcObject->UseBreakers;
}
bool TPowerSystem::LODFOutagedLineConnectsDifferentIslands() const {
  return LODFCalcObject && LODFCalcObject->ConnectsDifferentIslands;
}
bool TPowerSystem::AllowedToSaveLODFOutagedLineToBinary() const {
  return LODFCalcObject && !LODFCalcObject->UseBreakers;
}
void TPowerSystem::SetLODFOutagedLineToUseBreakers() {
  if (LODFCalcObject) LODFCalcObject->UseBreakers = true;
}
void TPowerSystem::LODFOutagedLineSetSwitchTypes(TBranchDeviceTypeSet types) {
  if (LODFCalcObject) LODFCalcObject->AllowedSwitchTypes = types;
}
void TPowerSystem::SetLODFDeltaP(double value) {
  if (LODFCalcObject) LODFCalcObject->LODFDeltaP = value;
}
void TPowerSystem::SetLODFFlowToFromBus(bool value) {
  if (LODFCalcObject) LODFCalcObject->LODFFlowToFromBus = value;
}

// ---------------------------------------------------------------------------------------
// Fixed shunts switched by static var compensators

bool TPowerSystem::FindFixedShuntsToSVCs(const TSwitchedSHunt* shunt,
                                         const std::string& text) const {
  if (!TheListofShuntsToLink) return false;
  return std::any_of(TheListofShuntsToLink->begin(), TheListofShuntsToLink->end(),
                     [&](const TSwitchedShuntLinkerObject& r) {
                       return r.Shunt == shunt && r.SVCID == text;
                     });
}

namespace {
void DropFromSVCList(TSwitchedSHunt* svc, TSwitchedSHunt* shunt) {
  if (svc && svc->theSVDFixedShuntsList) std::erase(*svc->theSVDFixedShuntsList, shunt);
}
}  // namespace

// A request names its compensator by bus number and ID (the text lookup by object ID
// applies to texts that are not a plain ID).
void TPowerSystem::LinkFixedShuntsToSVCs(bool isFromGEfile) {
  constexpr std::uint8_t kSVCMode = 4;
  if (!TheListofShuntsToLink) return;
  auto requests = std::move(TheListofShuntsToLink);
  for (const TSwitchedShuntLinkerObject& r : *requests) {
    TSwitchedSHunt* shunt = r.Shunt;
    if (!shunt) continue;
    TSwitchedSHunt* previous = shunt->SVCControllingShunt;
    if (shunt->ConMode() == kSVCMode) {
      DropFromSVCList(previous, shunt);
      shunt->SVCControllingShunt = nullptr;
      continue;
    }
    TSwitchedSHunt* svc = nullptr;
    if (!isFromGEfile && r.SVCID.size() > 2) svc = findSwitchedShuntbyObjectID(r.SVCID);
    if (!svc) svc = findSwitchedShunt(r.SVCBusNum, r.SVCID, true);
    if (!svc || svc == shunt) continue;
    if (previous && previous != svc) DropFromSVCList(previous, shunt);
    if (!svc->theSVDFixedShuntsList)
      svc->theSVDFixedShuntsList = std::make_unique<std::vector<TSwitchedSHunt*>>();
    if (std::find(svc->theSVDFixedShuntsList->begin(), svc->theSVDFixedShuntsList->end(),
                  shunt) == svc->theSVDFixedShuntsList->end())
      svc->theSVDFixedShuntsList->push_back(shunt);
    shunt->SVCControllingShunt = svc;
  }
}

TSwitchedSHunt* TPowerSystem::findSwitchedShuntbyObjectID(const std::string& text) const {
  const std::string key = Trim(text);
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    const TBus* bus = Bus(pos);
    if (!bus || !bus->ShuntList) continue;
    for (int i = 0; i < bus->ShuntList->Count(); ++i) {
      TSwitchedSHunt* shunt = bus->ShuntList->Item(i);
      if (SameText(Trim(shunt->WhoAmIByKeyFieldStatus(adktPrimary)), key)) return shunt;
    }
  }
  return nullptr;
}

// Nothing to clear until the shunts keep zero blocks of the Jacobian.
void TPowerSystem::ClearAllShuntZeroBlocks() {}

// ---------------------------------------------------------------------------------------
// Topology, consolidation and breakers: full topology until consolidation is built


bool TPowerSystem::DoSomeBreakersExist(TBranchDeviceTypeSet types) const {
  for (const TTRLine* line = Lines; line; line = line->next)
    if (types & BranchDeviceTypeBit(line->BranchDeviceType())) return true;
  return false;
}

void TPowerSystem::DoConditionVoltagePockets() { PreProcessZeroVoltagesAndRadialBreakers(); }
// Leaves voltages as they are until the voltage pre-processing is built.
void TPowerSystem::PreProcessZeroVoltagesAndRadialBreakers() {}

void TPowerSystem::LinesSetPrevField(TTRLine* head) {
  TTRLine* previous = nullptr;
  for (TTRLine* line = head; line; line = line->next) {
    line->prev = previous;
    previous = line;
  }
}

void TPowerSystem::RebuildACLineVector(bool forceRebuild) {
  if (!fACLineVector) fACLineVector = std::make_unique<TACLineVector>(&Lines);
  fACLineVector->Rebuild(forceRebuild);
}
// The count as last built, without a rebuild.
std::int32_t TPowerSystem::lvACLines() const { return fACLineVector ? fACLineVector->Count() : 0; }
TTRLine* TPowerSystem::ACLine(std::int32_t index) {
  if (!fACLineVector) RebuildACLineVector(true);
  return fACLineVector->Item(index);
}
void TPowerSystem::DestroyYBus() { DestroyYBusAndJacobians(false, false); }


// ---------------------------------------------------------------------------------------
// Areas, zones and islands

void TPowerSystem::AreaSetLossPercent() {}

double TPowerSystem::GetIslandAGCTolerance() const {
  return std::max(IslandBasedAGCTolerance, 4 * ConvergenceTol);
}

bool TPowerSystem::AreaONAGC(const TArea* area) const {
  return area && area->ControlStatus != acNoControl;
}

TStudyTrans* TPowerSystem::FindStudyTrans(const TArea* exporting, const TArea* other,
                                          const std::string& id) const {
  if (!exporting) return nullptr;
  bool found = false;
  TStudyTrans* previous = nullptr;
  TStudyTrans* t = exporting->FindStudyTrans(other, id, found, previous);
  return found ? t : nullptr;
}

std::int32_t TPowerSystem::NumberOfStudyTransactions() const {
  std::int32_t count = 0;
  for (const auto& area : areas_)
    for (const TStudyTrans* t = area->HdStudyTrans; t; t = t->next) ++count;
  return count;
}

void TPowerSystem::ConvertLoadVariationAssignmentToScheduleSubscription(std::int32_t, TArea*) {}

void TPowerSystem::OPFStoreTemporaryAGCStatus() {
  opfAGCStatus_.clear();
  for (const auto& area : areas_) opfAGCStatus_.emplace_back(area.get(), area->ControlStatus);
}
void TPowerSystem::OPFRestoreTemporaryAGCStatus() {
  for (const auto& [area, status] : opfAGCStatus_)
    if (FindAreaPos(area->fnum) > 0 && Area(FindAreaPos(area->fnum)) == area)
      area->ControlStatus = status;
  opfAGCStatus_.clear();
}


// ---------------------------------------------------------------------------------------
// Power-flow support

void TPowerSystem::InitializeForPF() {}

double TPowerSystem::TapMinSense(std::int32_t numberOfOutOfRangeXFs) {
  if (numberOfOutOfRangeXFs <= 100) return 0.00005;
  return std::min(0.00005 * numberOfOutOfRangeXFs / 100.0, 0.0005);
}

bool TPowerSystem::ScriptAbort(int) const { return false; }

// ---------------------------------------------------------------------------------------
// Branches and their parts

std::int32_t TPowerSystem::NumberOfXFs() const {
  std::int32_t count = 0;
  for (const TTRLine* line = Lines; line; line = line->next)
    if (line->pxf) ++count;
  return count;
}

bool TPowerSystem::DeleteLineShunt(TLineShunts* shunt) {
  TTRLine* line = shunt ? shunt->theLine : nullptr;
  if (!line || !line->LineShuntList) return false;
  auto& list = *line->LineShuntList;
  const auto it = std::find_if(list.begin(), list.end(), [shunt](const auto& s) {
    return s->id == shunt->id && s->ShuntAtFromBus() == shunt->ShuntAtFromBus();
  });
  if (it == list.end()) return false;
  line->SubtractOriginalLineShuntsFromYBus(YBus, true);
  list.erase(it);
  if (list.empty()) line->LineShuntList.reset();
  line->AddNewLineShuntsToYBus(YBus, true);
  return true;
}


void TPowerSystem::ThreeWXFCreateTempVectorUnModeled() {}

// ---------------------------------------------------------------------------------------
// DC lines


// ---------------------------------------------------------------------------------------
// Registry services

TKsObject* TPowerSystem::getApplication(int) const { return nullptr; }
TConnStatus* TPowerSystem::FindConnStatus(std::int32_t number) const {
  return ConnStatusList ? ConnStatusList->FindbyNum(number) : nullptr;
}

void TPowerSystem::GetListOfTSModelsOfType(TKsObjectClass, std::vector<TKsObject*>&,
                                           const TKsObject*) const {}
TKsObject* TPowerSystem::GetTSGenericObjectListFromTSClassAndObject(TKsObjectClass,
                                                                     TKsObject*) const {
  return nullptr;
}
TKsObject* TPowerSystem::findContingencyFromWhoAmI(const std::string&) const { return nullptr; }
TKsObject* TPowerSystem::TSCreateDynamicModelByModelType(const std::string&, TKsObject*) {
  return nullptr;
}
void TPowerSystem::TSAddEquivGen(TGen*) {}


