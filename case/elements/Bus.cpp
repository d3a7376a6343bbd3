#include "case/elements/Bus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "case/branches/TRLine.h"
#include "foundation/text/StringClassUnit.h"

#include "case/base/OwnerObject.h"
#include "case/elements/BusInternal.h"
#include "case/elements/BusLoad.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/math/SignificantDigits.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

using ks_bus::SameID;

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

// The case is the bus's data model once the owner lists look their owners up through it.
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
float TBus::BCap() const { return fbcap; }
void TBus::BLDelete(TBusLoad*& load) {
  if (!load) return;
  if (BLRemoveByLoadPointer(load)) TKsObject::Free(load);
  load = nullptr;
}
// Answers 0 for now.
double TBus::BLDerivative(std::int32_t, bool) { return 0; }
TBusLoad* TBus::BLFirstOnline() const {
  for (TBusLoad* load = BusLoad; load; load = load->next)
    if (load->fstatus == 1) return load;
  return nullptr;
}
// Answers 0 for now.
double TBus::BLGetMVRCNST(bool, bool, bool) { return 0; }
// Answers 0 for now.
double TBus::BLGetMWCNST(bool, bool, bool) { return 0; }
void TBus::DeadenBus() {
  fstatus = 0;
  fvolt = fangle = fe = ff = 0;
  fMyCat = 4;
}
// Answers false for now.
bool TBus::DummyBus() { return false; }
// Answers none for now.
TKsObject* TBus::FindGEMotor(const std::string&) { return nullptr; }
TTRLine* TBus::FindLine(TBus* otherBus, const std::string& circuit) {
  const std::string wanted = UpperCase(Trim(circuit));
  for (TConnection* c = conhd; c; c = c->next) {
    if (c->cat != ac || c->TheBus != otherBus) continue;
    auto* line = dynamic_cast<TTRLine*>(c->TheBranch);
    if (line && (circuit.empty() || UpperCase(Trim(line->circuit)) == wanted)) return line;
  }
  return nullptr;
}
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
// Answers an empty text for now.
namespace {
// A text in the encloser, each encloser inside doubled (with the apostrophe, a double quote
// too).
std::string EncloseAux(const std::string& text, const std::string& encloser) {
  if (encloser.empty()) return text;
  std::string out = encloser;
  for (char c : text) {
    out += c;
    if (encloser.find(c) != std::string::npos || (encloser == "'" && c == '"')) out += c;
  }
  return out + encloser;
}
}  // namespace

std::string TBus::GetBusAUXStringID(std::uint8_t keyFieldStatus, const std::string& encloser, bool padNumber) {
  if (keyFieldStatus == 1) return EncloseAux(SGGetField(ksfield::BusName_NomVolt, 0, 6, 2), encloser);
  if (keyFieldStatus == 2) {
    std::string label;
    if (GetPrimaryLabelOnly(label)) return EncloseAux(label, encloser);
  }
  if (!padNumber || !BusPS || BusPS->lvbus() < 1) return std::to_string(fnum);
  const TBus* last = BusPS->Bus(BusPS->lvbus());
  const std::int32_t largest = last ? std::abs(last->fnum) : 0;
  const int width = largest > 0 ? static_cast<int>(std::floor(std::log10(static_cast<double>(largest)))) + 1 : 1;
  return IntToStrWidth(fnum, width);
}
TSwitchedSHunt* TBus::GetSwitchedShuntAtPos(int position) const {
  return ShuntList ? ShuntList->Item(position) : nullptr;
}
bool TBus::HasAttachedDevices() const { return hasGen() || hasLoad() || hasShunt() || fbcap != 0 || fg != 0; }
bool TBus::IsDead() const { return fMyCat == 4; }
bool TBus::IsSlack() const { return fMyCat == 3; }
bool TBus::LatitudeIsValid() const { return std::abs(flatitude) <= 90; }
bool TBus::LongitudeIsValid() const { return std::abs(flongitude) <= 180; }
// Does nothing for now.
void TBus::MoveDevicesToOrigBuses() {}
bool TBus::NotSlack() const { return fMyCat != 3; }
bool TBus::NotSlackAndNotDead() const { return fMyCat < 3; }
int TBus::NumSwitchedShunts() const { return ShuntList ? ShuntList->Count() : 0; }
int TBus::NumberOfConnections() const {
  int n = 0;
  for (const TConnection* x = conhd; x; x = x->next) ++n;
  return n;
}
// Does nothing for now.
void TBus::ResetVoltageHasBeenSet() {}
int TBus::SSCount() const { return NumSwitchedShunts(); }
TSwitchedSHunt* TBus::SShuntFind(const std::string& id) const { return ShuntList ? ShuntList->SSFind(id) : nullptr; }
// Does nothing for now.
void TBus::SetTSFeederType(TKsObject*) {}
void TBus::SetToSlack() { fMyCat = 3; }
bool TBus::SlackOrDead() const { return fMyCat > 2; }
// Answers none for now.
TKsObject* TBus::addQVCurve(TKsObject*) { return nullptr; }
// Answers none for now.
TKsObject* TBus::findQVCurve(TKsObject*) { return nullptr; }
bool TBus::hasGen() const { return GenCount(false) > 0; }
bool TBus::hasLoad() const { return BusLoad != nullptr; }
bool TBus::hasShunt() const { return NumSwitchedShunts() > 0; }

// ---------------------------------------------------------------------------------------
// TConnection: operations that answer the neutral value until their behaviour is built


// ---------------------------------------------------------------------------------------
// Names and categories

std::string TBus::NomKVString(float kv) {
  const double v = kv;
  int decimals = 0;
  if (v < 0.001) decimals = 7;
  else if (v < 0.01) decimals = 6;
  else if (v < 0.1) decimals = 5;
  else if (v < 1) decimals = 4;
  else if (v < 10) decimals = 3;
  else if (v < 100) decimals = 2;
  else if (v < 1000) decimals = 1;
  return Trim(FloatToStrWidth(v, 8, decimals));
}

std::string TBus::NameNomKVString() { return Trim(fname) + "_" + NomKVString(fnomvoltage); }

bool TBus::NomkVTreatSame(float kv1, float kv2) {
  if (kv1 < 1e-6f) return std::abs(kv1 - kv2) < 1e-6f;
  return std::abs(kv1 - kv2) / kv1 < 0.001f;
}

std::string TBus::GetCat() {
  if (IsSlack()) return "Slack";
  if (IsDead()) return "Dead";
  return "P" + GetCatQ();
}

// Devices represented by a generator of their own (SVCs) join once switched shunts keep it.
std::string TBus::GetCatQ() {
  if (IsSlack()) return "Slack";
  if (HasAGenOnLineDropComp(false)) return "Q (Line Drop Comp)";
  if (IsPVBus()) {
    if (!RegHead) return "V";
    if (fRegSlave) return "Q (Remote Reg Slave)";
    if (RegHead == this) {
      for (TRegBus* r = RegBuses; r; r = r->next)
        if (r->TheBus != this && r->TheBus->OnlineGen()) return "V (Local/Remote Reg Master)";
      return "V";
    }
    return "V (Remote Reg Master)";
  }
  if (RegBuses && !(RegBuses->TheBus == this && !RegBuses->next)) {
    double mx = 0, mn = 0;
    GenRegGroupVarRange(mx, mn, false);
    const double q = GenRegGroupVars(true);
    return (q <= mn || q >= mx) ? "Q (Remotely Regulated at Var Limit)" : "Q (Remotely Regulated)";
  }
  if (GenAvrable()) return "Q (Gens at Var Limit)";
  bool inRange = false;
  if (SSOnContinuousVoltageControl(inRange)) return "Q (Continuous Shunts at Var Limit)";
  return "Q";
}
