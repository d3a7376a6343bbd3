#include "case/elements/Bus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "case/branches/TRLine.h"
#include "foundation/text/StringClassUnit.h"

#include "case/base/OwnerObject.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/math/SignificantDigits.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TBus, .Name = "Bus", .PrettyName = "Bus", .Keys = KsKeys({ksfield::BusNum, 0}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}), .DisplayFiltered = true)

namespace {
bool SameID(const std::string& a, const std::string& b) { return UpperCase(Trim(a)) == UpperCase(Trim(b)); }
std::uint8_t SetBit8(std::uint8_t flags, int n, bool on) {
  return on ? static_cast<std::uint8_t>(flags | KsBitMask(n)) : static_cast<std::uint8_t>(flags & ~KsBitMask(n));
}
}  // namespace

TBus::TBus() { InitOwnedLists(); }

void TBus::InitOwnedLists() {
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
  fLongName = fname + " " + FloatToStrSignificant(nomKV, 6);
  fg = g;
  fbcap = b;
  fDCLossMult = 1.0f;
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

std::string TBus::whoAmI(TIDType IDby, int option) const {
  const std::string number = RightJustifyText(std::to_string(fnum), option);
  const std::string kv = FloatToStrWidth(fnomvoltage, 5, 1);
  switch (IDby) {
    case idName: return fname;
    case idNum: return number;
    case idNameNum: return fname + " (" + number + ")";
    case idNumName: return number + " (" + fname + ")";
    case idNameKV: return fname + "_" + kv;
    case idNumKV: return number + "_" + kv;
    case idNameNumKV: return fname + "_" + kv + " (" + number + ")";
    case idNumNameKV: return number + " (" + fname + "_" + kv + ")";
    case idLabel: {
      const std::string byLabel = WhoAmIByLabel();
      return byLabel.empty() ? number : byLabel;
    }
  }
  return number;
}

int TBus::whoAmINumericCompare(const TKsObject& other) const {
  const int byName = objectName().compare(other.objectName());
  if (byName != 0) return byName < 0 ? -1 : 1;
  const auto& bus = static_cast<const TBus&>(other);
  if (fnum == bus.fnum) return 0;
  return fnum > bus.fnum ? 1 : -1;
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
void TBus::AddGen(TGen* gen) {
  if (!gen || FindGen(gen->fID)) return;
  if (!gens) gens = std::make_unique<std::vector<TGen*>>();
  const std::string id = UpperCase(Trim(gen->fID));
  auto it = std::find_if(gens->begin(), gens->end(), [&id](const TGen* g) { return UpperCase(Trim(g->fID)) > id; });
  gens->insert(it, gen);
}
// Parallel branches to one neighbour stay adjacent: a new one goes after the last of them.
void TBus::AddToConnect(Ltype category, TBus* otherBus, TPSElement* branch) {
  auto* c = new TConnection;
  c->cat = category;
  c->TheBus = otherBus;
  c->TheBranch = branch;
  TConnection** link = &conhd;
  TConnection** after = nullptr;
  for (; *link; link = &(*link)->next)
    if ((*link)->TheBus == otherBus) after = &(*link)->next;
  if (after) {
    c->next = *after;
    *after = c;
  } else {
    *link = c;
  }
}
float TBus::BCap() const { return fbcap; }
void TBus::BLDelete(TBusLoad*& load) {
  if (!load) return;
  if (BLRemoveByLoadPointer(load)) TKsObject::Free(load);
  load = nullptr;
}
// Answers 0 for now.
double TBus::BLDerivative(std::int32_t, bool) { return 0; }
// Answers 0 for now.
double TBus::BLDistMW(bool) { return 0; }
// Answers 0 for now.
double TBus::BLDistMvr(bool) { return 0; }
TBusLoad* TBus::BLFirstOnline() const {
  for (TBusLoad* load = BusLoad; load; load = load->next)
    if (load->fstatus == 1) return load;
  return nullptr;
}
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
void TBus::DeadenBus() {
  fstatus = 0;
  fvolt = fangle = fe = ff = 0;
  fMyCat = 4;
}
void TBus::DisposeOfBusGenPtrList() { gens.reset(); }
// Answers false for now.
bool TBus::DummyBus() { return false; }
bool TBus::Equiv() const { return KsBit(BooByte, 6); }
// Answers none for now.
T3WXFormer* TBus::Find3WXF(TBus*, TBus*, const std::string&) { return nullptr; }
// Answers an empty text for now.
std::string TBus::FindFreeGenID() { return {}; }
// Answers none for now.
TKsObject* TBus::FindGEMotor(const std::string&) { return nullptr; }
TGen* TBus::FindGen(const std::string& id) const {
  if (!gens) return nullptr;
  const std::string wanted = UpperCase(Trim(id));
  for (TGen* g : *gens)
    if (UpperCase(Trim(g->fID)) == wanted) return g;
  return nullptr;
}
TTRLine* TBus::FindLine(TBus* otherBus, const std::string& circuit) {
  const std::string wanted = UpperCase(Trim(circuit));
  for (TConnection* c = conhd; c; c = c->next) {
    if (c->cat != ac || c->TheBus != otherBus) continue;
    auto* line = dynamic_cast<TTRLine*>(c->TheBranch);
    if (line && (circuit.empty() || UpperCase(Trim(line->circuit)) == wanted)) return line;
  }
  return nullptr;
}
// Answers none for now.
TMSLine* TBus::FindMSLine(TBus*, const std::string&) { return nullptr; }
// Answers none for now.
TTRLine* TBus::FindMSSegment(TBus*, const std::string&, std::int32_t) { return nullptr; }
// The search starts after the circuit of the first branch to the other bus, not at "1".
std::string TBus::FirstUnusedCircuit(TBus* otherBus) {
  TTRLine* first = FindLine(otherBus, std::string());
  if (!first) return "1";
  std::string candidate = StringClass::GoToNextCircuitID(first->circuit, 2);
  // Two characters give at most 36 * 36 candidates; the bound keeps a full bus pair finite.
  for (int guard = 0; guard < 1400 && FindLine(otherBus, candidate); ++guard)
    candidate = StringClass::GoToNextCircuitID(candidate, 2);
  return Trim(candidate);
}
float TBus::G() const { return fg; }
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
int TBus::GenCount(bool onlyOnline) const {
  if (!gens) return 0;
  if (!onlyOnline) return static_cast<int>(gens->size());
  return static_cast<int>(std::count_if(gens->begin(), gens->end(), [](const TGen* g) { return g->fGstatus != 0; }));
}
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
std::string TBus::GenNextID(const std::string& defaultID) {
  if (!FindGen(defaultID)) return defaultID;
  std::string greatest = UpperCase(Trim(defaultID));
  for (const TGen* g : *gens) {
    const std::string id = UpperCase(Trim(g->fID));
    if (id > greatest) greatest = id;
  }
  return StringClass::GoToNextCircuitID(greatest, 2);
}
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
TSwitchedSHunt* TBus::GetSwitchedShuntAtPos(int position) const {
  return ShuntList ? ShuntList->Item(position) : nullptr;
}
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
bool TBus::HasAttachedDevices() const { return hasGen() || hasLoad() || hasShunt() || fbcap != 0 || fg != 0; }
// Answers false for now.
bool TBus::InBusGroup(TKsObject*) { return false; }
// Answers false for now.
bool TBus::IncludedInLPOPF() { return false; }
// Answers 0 for now.
double TBus::IncrementalVarInjectionAtSlave(TBus*, double) { return 0; }
bool TBus::IsDead() const { return fMyCat == 4; }
// Answers none for now.
TMSLine* TBus::IsIntermediateBusOfThisMSLine() { return nullptr; }
// Answers false for now.
bool TBus::IsPVBus() { return false; }
// Answers false for now.
bool TBus::IsRadial(bool, int) { return false; }
bool TBus::IsSlack() const { return fMyCat == 3; }
bool TBus::IsStarBus() const { return KsBit(fOPFByteB, 8); }
// Answers false for now.
bool TBus::IsViableRemoteRegulator() { return false; }
// Does nothing for now.
void TBus::IsViableRemoteRegulatorSet(bool) {}
// Answers 0 for now.
double TBus::LatitudeBySubIfNecessary(bool&) { return 0; }
bool TBus::LatitudeIsValid() const { return std::abs(flatitude) <= 90; }
// Answers 0 for now.
double TBus::LineDropCompVoltage() { return 0; }
bool TBus::LongitudeIsValid() const { return std::abs(flongitude) <= 180; }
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
bool TBus::NotSlack() const { return fMyCat != 3; }
bool TBus::NotSlackAndNotDead() const { return fMyCat < 3; }
int TBus::NumSwitchedShunts() const { return ShuntList ? ShuntList->Count() : 0; }
int TBus::NumberOfConnections() const {
  int n = 0;
  for (const TConnection* x = conhd; x; x = x->next) ++n;
  return n;
}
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
void TBus::RemoveFromConnect(TPSElement* branch) {
  for (TConnection** link = &conhd; *link; link = &(*link)->next)
    if ((*link)->TheBranch == branch) {
      TConnection* gone = *link;
      *link = gone->next;
      delete gone;
      return;
    }
}
void TBus::RemoveGen(const std::string& id) {
  if (TGen* g = FindGen(id)) gens->erase(std::find(gens->begin(), gens->end(), g));
}
// Does nothing for now.
void TBus::ResetVoltageHasBeenSet() {}
// Does nothing for now.
void TBus::ResurrectBus(double, double) {}
// Does nothing for now.
void TBus::SSCheckContinuousLimitFields(bool, bool&) {}
int TBus::SSCount() const { return NumSwitchedShunts(); }
// Answers none for now.
TSwitchedSHunt* TBus::SSFirstOnline() { return nullptr; }
// Answers an empty text for now.
std::string TBus::SSNextID(const std::string&, const std::string&) { return {}; }
// Answers false for now.
bool TBus::SSOnContinuousVoltageControl() { return false; }
// Does nothing for now.
void TBus::SSPVSetOutput() {}
TSwitchedSHunt* TBus::SShuntFind(const std::string& id) const { return ShuntList ? ShuntList->SSFind(id) : nullptr; }
// The admittance matrix follows once the container keeps one; until then only the value.
void TBus::SetBCap(float value, bool) { fbcap = value; }
// Does nothing for now.
void TBus::SetBusStatusJustChanged(bool) {}
void TBus::SetEquiv(bool value) { BooByte = SetBit8(BooByte, 6, value); }
// The admittance matrix follows once the container keeps one; until then only the value.
void TBus::SetG(float value, bool) { fg = value; }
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
void TBus::SetToSlack() { fMyCat = 3; }
bool TBus::SlackOrDead() const { return fMyCat > 2; }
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
bool TBus::hasGen() const { return GenCount(false) > 0; }
bool TBus::hasLoad() const { return BusLoad != nullptr; }
bool TBus::hasShunt() const { return NumSwitchedShunts() > 0; }
void TBus::setIsStarBus(bool value) { fOPFByteB = SetBit8(fOPFByteB, 8, value); }

// ---------------------------------------------------------------------------------------
// TConnection: operations that answer the neutral value until their behaviour is built

// Answers false for now.
bool TConnection::BranchInService() const { return false; }
// Answers none for now.
TBus* TConnection::MyBus() const { return nullptr; }
// Answers none for now.
TTRLine* TConnection::TheLine() const { return nullptr; }
