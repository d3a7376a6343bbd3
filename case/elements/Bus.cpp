#include "case/elements/Bus.h"

#include <cmath>
#include <numbers>

#include "case/base/OwnerObject.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TBus, .Name = "Bus", .PrettyName = "Bus", .Keys = KsKeys({ksfield::BusNum, 0}),
              .DisplayFiltered = true)

namespace {
bool SameID(const std::string& a, const std::string& b) { return UpperCase(Trim(a)) == UpperCase(Trim(b)); }
}  // namespace

TBus::TBus() {
  fpNode = this;
  ZBRBus_MyFellowsList = std::make_unique<std::vector<TBus*>>();
  VoltageControlLoopRegulators = std::make_unique<std::vector<TPSElement*>>();
  TSLoadCharacteristicModelList = std::make_unique<TTSLoadCharacteristicModelList>();
  TSLoadRelayModelList = std::make_unique<TTSLoadRelayModelList>();
  TSLoadDistGenModelList = std::make_unique<TTSLoadDistGenModelList>();
}

TBus::TBus(TPowerSystem* ps, const std::string& name, std::int32_t number, std::int32_t areaNum,
           std::int32_t balancingAuthorityNum, std::int32_t zoneNum, double voltPU, double angleDeg, float nomKV,
           float g, float b)
    : TBus() {
  BusPS = ps;
  fnum = number;
  fMyCat = 0;
  fstatus = 1;
  fvolt = voltPU;
  fangle = angleDeg * std::numbers::pi / 180.0;
  ToRectangular();
  fname = Trim(name).empty() ? std::to_string(number) : name;
  fareanum = areaNum;
  fzonenum = zoneNum;
  fBalancingAuthorityNum = balancingAuthorityNum;
  fnomvoltage = nomKV;
  fLongName = fname;
  fg = g;
  fbcap = b;
  fMonEle = 1;
  fDevOwner = 1;
}

TBus::~TBus() {
  fpNode = nullptr;
  UpdateOwnersList(false);
  if (ShuntList) ShuntList->DoClear();
  BLDeleteAll();
  while (RegBuses) {
    TRegBus* next = RegBuses->next;
    delete RegBuses;
    RegBuses = next;
  }
  while (conhd) {
    TConnection* next = conhd->next;
    delete conhd;
    conhd = next;
  }
}

// The case is the bus's data model once the container answers for it.
IKsDataModel* TBus::getDataModel() const { return nullptr; }

void TBus::ToRectangular() {
  if (fangle == 0) {
    fe = fvolt;
    ff = 0;
    return;
  }
  fe = fvolt * std::cos(fangle);
  ff = fvolt * std::sin(fangle);
}

void TBus::ToPolar() {
  fvolt = std::sqrt(fe * fe + ff * ff);
  fangle = (fe == 0 && ff == 0) ? 0 : std::atan2(ff, fe);
}

void TBus::SetVoltP(double volt, double angle) {
  fvolt = volt;
  fangle = angle;
  ToRectangular();
}

// ---- Owners

void TBus::SetDevOwner(std::uint16_t number) { fDevOwner = number; }

void TBus::UpdateOwnersList(bool add) {
  if (TheOwner) {
    if (add)
      TheOwner->AddBusToSubsystem(this, false);
    else
      TheOwner->RemoveBusFromSubsystem(this);
  }
  UpdateConnectedDeviceOwnersList(add);
}

// Generators and branches follow once the bus lists them; loads are held here.
void TBus::UpdateConnectedDeviceOwnersList(bool add) {
  for (TBusLoad* load = BusLoad; load; load = load->next)
    if (load->GetDefaultOwner()) load->UpdateOwnersList(add);
}

void TBus::RemoveOwner(TOwnerObject* owner) {
  if (TheOwner == owner) TheOwner = nullptr;
}

void TBus::UpdateDeviceOwnerPointers() {
  TOwnersList* owners = TOwnersList::OfCase(BusPS);
  TheOwner = owners ? owners->FindOwner(fDevOwner) : nullptr;
  if (TheOwner) TheOwner->AddBusToSubsystem(this, false);
}

// ---- Loads

TBusLoad* TBus::BLAdd(TBusLoad* load, bool overwrite) {
  if (!load) return nullptr;
  if (TBusLoad* existing = BLFind(load->fID); existing && SameID(existing->fID, load->fID)) {
    if (!overwrite) return nullptr;
    BLRemoveByLoadPointer(existing);
    TKsObject::Free(existing);
  }
  load->next = nullptr;
  if (!BusLoad) {
    BusLoad = load;
  } else {
    TBusLoad* last = BusLoad;
    while (last->next) last = last->next;
    last->next = load;
  }
  return load;
}

TBusLoad* TBus::BLFind(const std::string& id) const {
  if (BusLoad && (id.empty() || (id == "  " && !BusLoad->next))) return BusLoad;
  for (TBusLoad* load = BusLoad; load; load = load->next)
    if (SameID(load->fID, id)) return load;
  return nullptr;
}

TBusLoad* TBus::BLRemove(const std::string& id) {
  for (TBusLoad* load = BusLoad; load; load = load->next)
    if (SameID(load->fID, id)) {
      BLRemoveByLoadPointer(load);
      return load;
    }
  return nullptr;
}

bool TBus::BLRemoveByLoadPointer(TBusLoad* load) {
  TBusLoad** link = &BusLoad;
  while (*link && *link != load) link = &(*link)->next;
  if (!*link) return false;
  *link = load->next;
  load->next = nullptr;
  return true;
}

void TBus::BLDeleteAll() {
  while (BusLoad) {
    TBusLoad* next = BusLoad->next;
    BusLoad->next = nullptr;
    TKsObject::Free(BusLoad);
    BusLoad = next;
  }
}

int TBus::BLCount(bool onlyClosed) const {
  int n = 0;
  for (const TBusLoad* load = BusLoad; load; load = load->next)
    if (!onlyClosed || load->fstatus != 0) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------
// TBus: operations that answer the neutral value until their behaviour is built

// Answers none for now.
TBus* TBus::ACRadialBusTo() { return nullptr; }
// Does nothing for now.
void TBus::AddGen(TGen*) {}
// Does nothing for now.
void TBus::AddToConnect(Ltype, TBus*, TPSElement*) {}
// Answers 0 for now.
float TBus::BCap() { return 0; }
// Does nothing for now.
void TBus::BLDelete(TBusLoad*&) {}
// Answers 0 for now.
double TBus::BLDerivative(std::int32_t, bool) { return 0; }
// Answers 0 for now.
double TBus::BLDistMW(bool) { return 0; }
// Answers 0 for now.
double TBus::BLDistMvr(bool) { return 0; }
// Answers none for now.
TBusLoad* TBus::BLFirstOnline() { return nullptr; }
// Answers 0 for now.
double TBus::BLGetMVRCNST(bool, bool, bool) { return 0; }
// Answers 0 for now.
double TBus::BLGetMWCNST(bool, bool, bool) { return 0; }
// Answers 0 for now.
double TBus::BLGetNominalMW(bool) { return 0; }
// Answers 0 for now.
double TBus::BLGetNominalMvr(bool) { return 0; }
// Answers 0 for now.
double TBus::BLMW(bool) { return 0; }
// Answers 0 for now.
double TBus::BLMvr(bool) { return 0; }
// Answers an empty text for now.
std::string TBus::BLNextID(const std::string&, const std::string&) { return {}; }
// Answers none for now.
TBusLoad* TBus::BuildEquivalentLoadAtBus(const std::string&, float, float) { return nullptr; }
// Answers 0 for now.
double TBus::BusShunt(TPowerType, bool) { return 0; }
// Answers false for now.
bool TBus::BusVoltagePhasorUpdatedOnReadAux() { return false; }
// Does nothing for now.
void TBus::BusVoltagePhasorUpdatedOnReadAuxSet(bool) {}
// Does nothing for now.
void TBus::ChangeShunts(std::int32_t, TYBusStorage&, bool, bool, bool) {}
// Answers false for now.
bool TBus::CheckGenLineDropCompdQdVAndChangeToPQBusIfNecessary() { return false; }
// Answers the empty value for now.
std::vector<TPSElement*> TBus::ConnectionsOfType(TKsObject*, Ltype) { return {}; }
// Answers none for now.
TSwitchedSHunt* TBus::ControllableSwitchedShunt(bool) { return nullptr; }
// Does nothing for now.
void TBus::DeadenBus() {}
// Does nothing for now.
void TBus::DisposeOfBusGenPtrList() {}
// Answers false for now.
bool TBus::DummyBus() { return false; }
// Answers false for now.
bool TBus::Equiv() { return false; }
// Answers none for now.
T3WXFormer* TBus::Find3WXF(TBus*, TBus*, const std::string&) { return nullptr; }
// Answers an empty text for now.
std::string TBus::FindFreeGenID() { return {}; }
// Answers none for now.
TKsObject* TBus::FindGEMotor(const std::string&) { return nullptr; }
// Answers none for now.
TGen* TBus::FindGen(const std::string&) { return nullptr; }
// Answers none for now.
TTRLine* TBus::FindLine(TBus*, const std::string&) { return nullptr; }
// Answers none for now.
TMSLine* TBus::FindMSLine(TBus*, const std::string&) { return nullptr; }
// Answers none for now.
TTRLine* TBus::FindMSSegment(TBus*, const std::string&, std::int32_t) { return nullptr; }
// Answers an empty text for now.
std::string TBus::FirstUnusedCircuit(TBus*) { return {}; }
// Answers 0 for now.
float TBus::G() { return 0; }
// Answers 0 for now.
double TBus::GIC_BusToNeutralDCVolt() { return 0; }
// Answers false for now.
bool TBus::GIC_ConstantCurrentModel() { return false; }
// Answers false for now.
bool TBus::GIC_GetThreeWindingBusesInOrder(TBus*&, TBus*&, TBus*&) { return false; }
// Answers false for now.
bool TBus::GIC_IsLikelyStarBus() { return false; }
// Answers 0 for now.
double TBus::GIC_QLossesPU(bool, bool) { return 0; }
// Answers 0 for now.
double TBus::GIC_QPUDerivative(std::int32_t) { return 0; }
// Does nothing for now.
void TBus::GenAllocateVars(double, bool) {}
// Answers false for now.
bool TBus::GenAvrable() { return false; }
// Does nothing for now.
void TBus::GenCalcOutput(std::int32_t, std::int32_t, bool) {}
// Does nothing for now.
void TBus::GenCalcOutputPrivate(double&, double&) {}
// Answers false for now.
bool TBus::GenChkVarLim(std::int32_t, bool, bool, bool) { return false; }
// Answers 0 for now.
int TBus::GenCount(bool) { return 0; }
// Answers false for now.
bool TBus::GenLineDropCompSetMVAR() { return false; }
// Answers false for now.
bool TBus::GenLineDropCompdQdV(double&) { return false; }
// Answers false for now.
bool TBus::GenLocalReg() { return false; }
// Answers 0 for now.
double TBus::GenMWAllocate(double&, double, bool) { return 0; }
// Answers 0 for now.
double TBus::GenMaxMW(bool, bool) { return 0; }
// Answers an empty text for now.
std::string TBus::GenNextID(const std::string&) { return {}; }
// Answers false for now.
bool TBus::GenNoVarRange() { return false; }
// Answers 0 for now.
int TBus::GenNumberOnline(bool) { return 0; }
// Answers 0 for now.
double TBus::GenOPFProfit(double, bool, bool) { return 0; }
// Answers 0 for now.
double TBus::GenProductionCost(bool, bool) { return 0; }
// Answers 0 for now.
int TBus::GenRegGroupAVRAble() { return 0; }
// Does nothing for now.
void TBus::GenRegGroupAdd(TBus*) {}
// Does nothing for now.
void TBus::GenRegGroupChangeSetVolt(float) {}
// Answers false for now.
bool TBus::GenRegGroupCheckSolutionIntegrity() { return false; }
// Does nothing for now.
void TBus::GenRegGroupDelete(TBus*) {}
// Does nothing for now.
void TBus::GenRegGroupDestroy() {}
// Does nothing for now.
void TBus::GenRegGroupGetMasterBus() {}
// Answers false for now.
bool TBus::GenRegGroupMember(TBus*) { return false; }
// Answers false for now.
bool TBus::GenRegGroupRevaluateSetOffAVR(std::vector<TKsObject*>&, bool) { return false; }
// Does nothing for now.
void TBus::GenRegGroupSetMasterBus() {}
// Does nothing for now.
void TBus::GenVarRange(double&, double&) {}
// Answers 0 for now.
float TBus::GenVoltSet() { return 0; }
// Answers an empty text for now.
std::string TBus::GetBusAUXStringID(std::uint8_t, const std::string&, bool) { return {}; }
// Answers false for now.
bool TBus::GetBusStatusJustChanged() { return false; }
// Answers an empty text for now.
std::string TBus::GetCat() { return {}; }
// Answers false for now.
bool TBus::GetDataMaintainerInheritBlock() { return false; }
// Answers 0 for now.
float TBus::GetGICDCVolt() { return 0; }
// Answers 0 for now.
double TBus::GetGenMaxMVar(bool) { return 0; }
// Answers 0 for now.
double TBus::GetGenMaxMW(bool) { return 0; }
// Answers 0 for now.
double TBus::GetGenMinMW(bool) { return 0; }
// Answers 0 for now.
double TBus::GetGenMinMvar(bool) { return 0; }
// Answers false for now.
bool TBus::GetHasValidMWMarginalCost() { return false; }
// Answers 0 for now.
double TBus::GetSelfSensVQ() { return 0; }
// Answers 0 for now.
double TBus::GetShuntMVR() { return 0; }
// Answers none for now.
TSubstation* TBus::GetSubstation() { return nullptr; }
// Answers none for now.
TSwitchedSHunt* TBus::GetSwitchedShuntAtPos(int) { return nullptr; }
// Answers 0 for now.
double TBus::GetTotCapB() { return 0; }
// Answers 0 for now.
double TBus::GetTotalLineMWFlow(bool) { return 0; }
// Answers 0 for now.
double TBus::GetTotalShuntNomMW(bool) { return 0; }
// Answers false for now.
bool TBus::GetWhetherAllGeneratorsRegulatingThisBusAreSetOffAVR(float&) { return false; }
// Answers false for now.
bool TBus::HasAConnectedGen() { return false; }
// Answers false for now.
bool TBus::HasAConnectedGenInLinearCTG() { return false; }
// Answers false for now.
bool TBus::HasAConnectedLoadInLinearCTG() { return false; }
// Answers false for now.
bool TBus::HasAGenOnLineDropComp(bool) { return false; }
// Answers false for now.
bool TBus::HasAttachedDevices() { return false; }
// Answers false for now.
bool TBus::InBusGroup(TKsObject*) { return false; }
// Answers false for now.
bool TBus::IncludedInLPOPF() { return false; }
// Answers 0 for now.
double TBus::IncrementalVarInjectionAtSlave(TBus*, double) { return 0; }
// Answers false for now.
bool TBus::IsDead() { return false; }
// Answers none for now.
TMSLine* TBus::IsIntermediateBusOfThisMSLine() { return nullptr; }
// Answers false for now.
bool TBus::IsPVBus() { return false; }
// Answers false for now.
bool TBus::IsRadial(bool, int) { return false; }
// Answers false for now.
bool TBus::IsSlack() { return false; }
// Answers false for now.
bool TBus::IsStarBus() { return false; }
// Answers false for now.
bool TBus::IsViableRemoteRegulator() { return false; }
// Does nothing for now.
void TBus::IsViableRemoteRegulatorSet(bool) {}
// Answers 0 for now.
double TBus::LatitudeBySubIfNecessary(bool&) { return 0; }
// Answers false for now.
bool TBus::LatitudeIsValid() { return false; }
// Answers 0 for now.
double TBus::LineDropCompVoltage() { return 0; }
// Answers false for now.
bool TBus::LongitudeIsValid() { return false; }
// Answers false for now.
bool TBus::Modified() { return false; }
// Does nothing for now.
void TBus::ModifiedSet(bool) {}
// Does nothing for now.
void TBus::MoveDevicesToOrigBuses() {}
// Answers an empty text for now.
std::string TBus::NameNomKVString() { return {}; }
// Answers false for now.
bool TBus::NomkVTreatSame(float, float) { return false; }
// Answers false for now.
bool TBus::NotPVBus() { return false; }
// Answers false for now.
bool TBus::NotSlack() { return false; }
// Answers false for now.
bool TBus::NotSlackAndNotDead() { return false; }
// Answers 0 for now.
int TBus::NumSwitchedShunts() { return 0; }
// Answers 0 for now.
int TBus::NumberOfConnections() { return 0; }
// Answers 0 for now.
int TBus::NumberOfIncidentLines(Ltype, bool) { return 0; }
// Answers none for now.
TGen* TBus::OnlineGen() { return nullptr; }
// Answers 0 for now.
float TBus::PVBusVoltSet() { return 0; }
// Answers none for now.
TGen* TBus::PVGen_Old() { return nullptr; }
// Answers none for now.
TBus* TBus::PVRegBus(bool) { return nullptr; }
// Answers none for now.
TBus* TBus::PVRegBusIgnoreAVR(bool) { return nullptr; }
// Answers none for now.
TSwitchedSHunt* TBus::PVSS(bool) { return nullptr; }
// Answers false for now.
bool TBus::PermitDataMaintainerInheritanceFromBus() { return false; }
// Answers 0 for now.
int TBus::ReactiveEquationType() { return 0; }
// Answers false for now.
bool TBus::RegGenViabilityCheck() { return false; }
// Does nothing for now.
void TBus::RegGenViabilityCheckSet(bool) {}
// Does nothing for now.
void TBus::RemoveFromConnect(TPSElement*) {}
// Does nothing for now.
void TBus::RemoveGen(const std::string&) {}
// Does nothing for now.
void TBus::ResetVoltageHasBeenSet() {}
// Does nothing for now.
void TBus::ResurrectBus(double, double) {}
// Does nothing for now.
void TBus::SSCheckContinuousLimitFields(bool, bool&) {}
// Answers 0 for now.
int TBus::SSCount() { return 0; }
// Answers none for now.
TSwitchedSHunt* TBus::SSFirstOnline() { return nullptr; }
// Answers an empty text for now.
std::string TBus::SSNextID(const std::string&, const std::string&) { return {}; }
// Answers false for now.
bool TBus::SSOnContinuousVoltageControl() { return false; }
// Does nothing for now.
void TBus::SSPVSetOutput() {}
// Answers none for now.
TSwitchedSHunt* TBus::SShuntFind(const std::string&) { return nullptr; }
// Does nothing for now.
void TBus::SetBCap(float, bool) {}
// Does nothing for now.
void TBus::SetBusStatusJustChanged(bool) {}
// Does nothing for now.
void TBus::SetEquiv(bool) {}
// Does nothing for now.
void TBus::SetG(float, bool) {}
// Does nothing for now.
void TBus::SetGenVoltSet(float) {}
// Does nothing for now.
void TBus::SetLineDropCompVoltSetToPresent() {}
// Does nothing for now.
void TBus::SetMonEle(std::int32_t, bool) {}
// Does nothing for now.
void TBus::SetScaleMe(bool) {}
// Does nothing for now.
void TBus::SetSelfSensVQ(float) {}
// Does nothing for now.
void TBus::SetSensVQ(float) {}
// Does nothing for now.
void TBus::SetSetOffAVR(bool, bool) {}
// Does nothing for now.
void TBus::SetTSFeederType(TKsObject*) {}
// Does nothing for now.
void TBus::SetToSlack() {}
// Answers false for now.
bool TBus::SlackOrDead() { return false; }
// Answers 0 for now.
double TBus::SumGenMVR(bool) { return 0; }
// Answers 0 for now.
double TBus::SumGenMW(bool) { return 0; }
// Answers false for now.
bool TBus::TempEquiv() { return false; }
// Does nothing for now.
void TBus::TempEquivSet(bool) {}
// Answers none for now.
TBus* TBus::TheGenRegBus(bool) { return nullptr; }
// Answers 0 for now.
double TBus::TotalSwitchedShuntValue(TPowerType, bool, bool) { return 0; }
// Answers 0 for now.
double TBus::TotalSwitchedShuntValueLimit(TPowerType, bool, bool, bool) { return 0; }
// Answers 0 for now.
double TBus::VarInjectionAtSlave() { return 0; }
// Answers 0 for now.
float TBus::VoltHighLim() { return 0; }
// Answers 0 for now.
float TBus::VoltLowLim() { return 0; }
// Answers false for now.
bool TBus::WithinBusGroupKVLims() { return false; }
// Does nothing for now.
void TBus::ZBRBusListSetVolt(double, double) {}
// Answers none for now.
TKsObject* TBus::addQVCurve(TKsObject*) { return nullptr; }
// Answers none for now.
TDCLine* TBus::findDCLine(TBus*, const std::string&) { return nullptr; }
// Answers none for now.
TKsObject* TBus::findQVCurve(TKsObject*) { return nullptr; }
// Answers an empty text for now.
std::string TBus::firstUnusedDCCircuit(TBus*) { return {}; }
// Answers 0 for now.
double TBus::getFrequency() { return 0; }
// Answers false for now.
bool TBus::hasGen() { return false; }
// Answers false for now.
bool TBus::hasLoad() { return false; }
// Answers false for now.
bool TBus::hasShunt() { return false; }
// Does nothing for now.
void TBus::setIsStarBus(bool) {}

// ---------------------------------------------------------------------------------------
// TConnection: operations that answer the neutral value until their behaviour is built

// Answers false for now.
bool TConnection::BranchInService() const { return false; }
// Answers none for now.
TBus* TConnection::MyBus() const { return nullptr; }
// Answers none for now.
TTRLine* TConnection::TheLine() const { return nullptr; }
