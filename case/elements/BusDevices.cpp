// What a bus answers and does about its loads, its switched shunts and its own fixed shunt,
// and the flag bits it keeps in its flag bytes.
#include <algorithm>
#include <cmath>

#include "case/branches/BranchTypes.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusInternal.h"
#include "case/elements/BusLoad.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

using ks_bus::NormID;
using ks_bus::SameID;
using ks_bus::SetBit8;

double ks_bus::PowerBase() {
  const double b = GetSystemMVABaseInPowerUnits();
  return b > 0 ? b : CaseSystemMVABase();
}

namespace {
// A new load of the bus with the bus's area and zone numbers and both scales 1.
TBusLoad* NewLoadAt(TBus& bus, const std::string& id, float smw, float smvr, float imw, float imvr, float zmw,
                    float zmvr) {
  auto* load = new TBusLoad(&bus, id, 1, smw, smvr, imw, imvr, zmw, zmvr);
  load->PRIVATE_ShuntObjectAreanum = bus.fareanum;
  load->PRIVATE_ShuntObjectZonenum = bus.fzonenum;
  load->PRIVATE_ShuntObjectBalancingAuthoritynum = bus.fBalancingAuthorityNum;
  if (!bus.BLAdd(load, false)) {
    TKsObject::Free(load);
    return nullptr;
  }
  return load;
}

bool ShuntInService(TSwitchedSHunt* s) { return s->StatusIncludingReferenceLineStatusBoolean(); }
bool ControlledMode(TSwitchedSHunt* s) {
  const std::uint8_t m = s->ConMode();
  return m == 1 || m == 2 || m == 4;
}

// The shunt's reactive limits without its continuous element or an SVC's fixed shunts;
// the minimum is what its range down leaves of its nominal value.
double ShuntMaxMvar(TSwitchedSHunt* s) { return s->MaxMVR(false, false); }
double ShuntMinMvar(TSwitchedSHunt* s) {
  double up = 0, down = 0;
  s->ShuntRange(up, down, false);
  return s->PRIVATE_NomValue - down;
}

TYBusStorage& CaseYBus(TBus& bus) {
  static thread_local TYBusStorage unbuilt;
  return bus.BusPS ? bus.BusPS->YBus : unbuilt;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Loads

TBusLoad* TBus::BLLast() const {
  TBusLoad* last = BusLoad;
  while (last && last->next) last = last->next;
  return last;
}

TBusLoad* TBus::BLLargestMW() const {
  TBusLoad* best = nullptr;
  float bestMW = 0;
  for (TBusLoad* load = BusLoad; load; load = load->next) {
    if (load->fstatus != 1) continue;
    const float mw = load->MW(false);
    if (!best || mw > bestMW) {
      best = load;
      bestMW = mw;
    }
  }
  return best;
}

bool TBus::BLMove(const std::string& id, TBus* target) {
  TBusLoad* load = BLRemove(id);
  if (!load) return false;
  if (target) {
    load->TheBus = target;
    if (target->BLAdd(load, false)) return true;
    // The target already has that ID: the load stays where it was rather than being lost.
    load->TheBus = this;
    BLAdd(load, false);
    return false;
  }
  TKsObject::Free(load);
  return false;
}

std::string TBus::BLNextID(const std::string& id, const std::string&) {
  if (!BusLoad) return id;
  std::string largest;
  for (const TBusLoad* load = BusLoad; load; load = load->next) largest = std::max(largest, NormID(load->fID));
  return StringClass::GoToNextCircuitID(largest, 2);
}

TBusLoad* TBus::BuildEquivalentLoadAtBus(const std::string& id, float p, float q) {
  std::string candidate = id;
  // Two characters give at most 36 * 36 IDs; the bound keeps a full bus finite.
  for (int guard = 0; guard < 1400 && BLFind(candidate) && !NormID(candidate).empty(); ++guard)
    candidate = StringClass::GoToNextCircuitID(candidate, 2);
  if (NormID(candidate).empty() && BusLoad) candidate = StringClass::GoToNextCircuitID(candidate, 2);
  return NewLoadAt(*this, candidate, p, q, 0, 0, 0, 0);
}

bool TBus::HasAConnectedLoadInLinearCTG() {
  // The linear contingency's own device statuses join once contingency processing is built.
  for (const TBusLoad* load = BusLoad; load; load = load->next)
    if (load->fstatus == 1) return true;
  return false;
}

void TBus::BLSetStatus(std::uint8_t status) {
  for (TBusLoad* load = BusLoad; load; load = load->next) load->fstatus = status;
}
void TBus::BLSetMWScale(float scale) {
  for (TBusLoad* load = BusLoad; load; load = load->next) load->fmwscale = scale;
}
void TBus::BLSetMVRScale(float scale) {
  for (TBusLoad* load = BusLoad; load; load = load->next) load->fmvrscale = scale;
}
void TBus::BLZeroLoad() {
  for (TBusLoad* load = BusLoad; load; load = load->next) load->ZeroAll();
}

void TBus::BLSetMWCnst(float value) {
  if (BusLoad)
    BusLoad->fsmw = value;
  else
    NewLoadAt(*this, "1 ", value, 0, 0, 0, 0, 0);
}

void TBus::BLSetMVRCnst(float value) {
  if (BusLoad)
    BusLoad->fsmvr = value;
  else
    NewLoadAt(*this, "1 ", 0, value, 0, 0, 0, 0);
}

void TBus::BLAddNominalLoad(float pConst, float pCurrent, float pImpedance, float qConst, float qCurrent,
                            float qImpedance, bool ignoreStatus, bool calledByCTG) {
  if (!BusLoad) {
    if (TBusLoad* load = NewLoadAt(*this, "1 ", pConst, qConst, pCurrent, qCurrent, pImpedance, qImpedance))
      load->CreatedByCTG_CanBeDeletedDuringSystemRestore = calledByCTG;
    return;
  }
  if (!ignoreStatus && BusLoad->fstatus == 0) {
    BusLoad->fstatus = 1;
    BusLoad->ZeroAll();
  }
  BusLoad->AddLoad(pConst, qConst, pCurrent, qCurrent, pImpedance, qImpedance);
}

void TBus::BLGetPercentNominalLoad(float percent, float& pConst, float& pCurrent, float& pImpedance, float& qConst,
                                   float& qCurrent, float& qImpedance, bool removeMW, bool removeMvar,
                                   bool onlyOnline) {
  pConst = pCurrent = pImpedance = qConst = qCurrent = qImpedance = 0;
  for (const TBusLoad* load = BusLoad; load; load = load->next) {
    if (onlyOnline && load->fstatus != 1) continue;
    pConst += load->fsmw;
    pCurrent += load->fimw;
    pImpedance += load->fzmw;
    qConst += load->fsmvr;
    qCurrent += load->fimvr;
    qImpedance += load->fzmvr;
  }
  const float f = percent / 100.0f;
  for (float* part : {&pConst, &pCurrent, &pImpedance, &qConst, &qCurrent, &qImpedance}) *part *= f;
  BLSetPercentNominalLoad((1.0f - f) * 100.0f, removeMW, removeMvar);
}

void TBus::BLSetPercentNominalLoad(float percent, bool scaleMW, bool scaleMvar) {
  const float f = percent / 100.0f;
  for (TBusLoad* load = BusLoad; load; load = load->next) {
    if (scaleMW) {
      load->fsmw *= f;
      load->fimw *= f;
      load->fzmw *= f;
    }
    if (scaleMvar) {
      load->fsmvr *= f;
      load->fimvr *= f;
      load->fzmvr *= f;
    }
  }
}

float TBus::BLMWScaling() { return BusLoad ? BusLoad->MWScaling(1) : 1.0f; }
float TBus::BLMVRScaling() { return BusLoad ? BusLoad->MVRScaling() : 1.0f; }

namespace {
// Sums in single precision over the chain, as the loads hold their parts.
template <class F>
double SumLoads(const TBusLoad* first, F part) {
  float sum = 0;
  for (const TBusLoad* load = first; load; load = load->next) sum += part(const_cast<TBusLoad*>(load));
  return sum;
}
}  // namespace

double TBus::BLMW(bool forDCPF) {
  return fstatus == 0 ? 0 : SumLoads(BusLoad, [&](TBusLoad* l) { return l->MW(forDCPF); });
}
double TBus::BLMvr(bool forDCPF) {
  return fstatus == 0 ? 0 : SumLoads(BusLoad, [&](TBusLoad* l) { return l->MVR(forDCPF); });
}
double TBus::BLDistMW(bool forDCPF) {
  return fstatus == 0 ? 0 : SumLoads(BusLoad, [&](TBusLoad* l) { return l->DistGenMW(forDCPF); });
}
double TBus::BLDistMvr(bool forDCPF) {
  return fstatus == 0 ? 0 : SumLoads(BusLoad, [&](TBusLoad* l) { return l->DistGenMVR(forDCPF); });
}
double TBus::BLMWwithSbase(bool forDCPF) { return BLMW(forDCPF) * ks_bus::PowerBase(); }
double TBus::BLMvrwithSbase(bool forDCPF) { return BLMvr(forDCPF) * ks_bus::PowerBase(); }
double TBus::BLMWIS(bool forDCPF) {
  return SumLoads(BusLoad, [&](TBusLoad* l) { return l->MWIS(forDCPF); });
}
double TBus::BLAbsMWIS(bool forDCPF) {
  return SumLoads(BusLoad, [&](TBusLoad* l) { return std::abs(l->MWIS(forDCPF)); });
}
double TBus::BLGetNominalMW(bool forDCPF) {
  if (fstatus != 1) return 0;
  return SumLoads(BusLoad, [&](TBusLoad* l) { return l->NominalMW(0, forDCPF); });
}
double TBus::BLGetNominalMvr(bool forDCPF) {
  if (fstatus != 1) return 0;
  return SumLoads(BusLoad, [&](TBusLoad* l) { return l->NominalMVR(0, forDCPF); });
}
double TBus::BLTotalMVACapacityPU(bool includeOutOfService, bool forDCPF) {
  if (fstatus != 1 && !includeOutOfService) return 0;
  double sum = 0;
  for (const TBusLoad* load = BusLoad; load; load = load->next)
    sum += load->DeviceTotalMVACapacityPU(includeOutOfService, forDCPF);
  return sum;
}

// ---------------------------------------------------------------------------------------
// Fixed bus shunt

bool TBus::HasShunts() const { return std::abs(fbcap) > 1e-4 || std::abs(fg) > 1e-4; }

void TBus::ChangeShunts(std::int32_t position, TYBusStorage& ybus, bool yBusBuilt, float newG, float newB) {
  if (yBusBuilt && position >= 1 && position <= ybus.RowCount() &&
      static_cast<std::size_t>(position) < ybus.YbsDg.size())
    if (ybspnt dg = ybus.YbsDg[static_cast<std::size_t>(position)]) {
      dg->B += static_cast<double>(newB) - fbcap;
      dg->G += static_cast<double>(newG) - fg;
    }
  fg = newG;
  fbcap = newB;
}

void TBus::SetG(float value, bool updateYBus) {
  TYBusStorage& ybus = CaseYBus(*this);
  ChangeShunts(fybspos, ybus, updateYBus && ybus.YBusBuilt, value, fbcap);
}

void TBus::SetBCap(float value, bool updateYBus) {
  TYBusStorage& ybus = CaseYBus(*this);
  ChangeShunts(fybspos, ybus, updateYBus && ybus.YBusBuilt, fg, value);
}

double TBus::BusShunt(TPowerType kind, bool nominal) {
  const double g = fg, b = fbcap;
  const double v2 = nominal ? 1.0 : fvolt * fvolt;
  if (!nominal && fstatus != 1) return 0;
  switch (kind) {
    case ptP: return v2 * g;
    case ptQ: return v2 * b;
    case ptS: return v2 * std::sqrt(g * g + b * b);
    default: return 0;
  }
}

double TBus::GetShuntMVR() {
  double sum = -BusShunt(ptQ, false);
  for (int i = 0; i < NumSwitchedShunts(); ++i) sum -= GetSwitchedShuntAtPos(i)->MVR();
  return sum;
}

double TBus::GetTotCapB() { return fbcap + TotalSwitchedShuntValue(ptQ, true, false, false); }

namespace {
// The nominal fixed and in-service switched shunt of the bus, MW (G) or Mvar (B); with the
// branch shunts, the energized branches add their shunts at this end (and, for MW, half
// their series conductance; a transformer's magnetizing part counts at its from bus).
double NominalShuntTotal(TBus& bus, bool mw, bool includeLineShunts) {
  double sum = mw ? bus.fg : bus.fbcap;
  for (int i = 0; i < bus.NumSwitchedShunts(); ++i)
    if (TSwitchedSHunt* s = bus.GetSwitchedShuntAtPos(i); ShuntInService(s))
      sum += mw ? s->PRIVATE_NomValueG : s->PRIVATE_NomValue;
  if (!includeLineShunts) return sum;
  for (const TConnection* c = bus.conhd; c; c = c->next) {
    TTRLine* line = c->TheLine();
    if (!line || !line->Energized()) continue;
    const bool atFrom = line->pfbs == &bus;
    if (mw) sum += line->PRIVATE_g / 2;
    if (line->pxf && atFrom) sum += mw ? line->pxf->magnetG : line->pxf->magnetB;
    if (line->HasLineShunts()) sum += mw ? (atFrom ? line->gf() : line->gt()) : (atFrom ? line->bf() : line->bt());
  }
  return sum;
}
}  // namespace

double TBus::GetTotalShuntNomMW(bool includeLineShunts) { return NominalShuntTotal(*this, true, includeLineShunts); }
double TBus::GetTotalShuntNomMvar(bool includeLineShunts) { return NominalShuntTotal(*this, false, includeLineShunts); }

double TBus::ShuntDeviceTotalMVACapacityPU(bool includeOutOfService, bool forDCPF) {
  double sum = BLTotalMVACapacityPU(includeOutOfService, forDCPF) + GenTotalMVACapacityPU(includeOutOfService, forDCPF);
  for (int i = 0; i < NumSwitchedShunts(); ++i)
    sum += GetSwitchedShuntAtPos(i)->DeviceTotalMVACapacityPU(includeOutOfService, forDCPF);
  return sum;
}

// ---------------------------------------------------------------------------------------
// Switched shunts

bool TBus::SShuntDelete(const std::string& id) {
  TSwitchedSHunt* s = SShuntFind(id);
  if (!s) return false;
  ShuntList->Remove(s);  // the owning handle it answers frees the shunt
  return true;
}

TSwitchedSHunt* TBus::SShuntFindAllowDefault(const std::string& id) const {
  if (NumSwitchedShunts() == 0) return nullptr;
  if (id.empty() || id == " " || id == "  ") return GetSwitchedShuntAtPos(0);
  return SShuntFind(id);
}

TSwitchedSHunt* TBus::SSFirstOnline() {
  for (int i = 0; i < NumSwitchedShunts(); ++i)
    if (TSwitchedSHunt* s = GetSwitchedShuntAtPos(i); s->Online()) return s;
  return nullptr;
}

bool TBus::HasAConnectedSS() {
  for (int i = 0; i < NumSwitchedShunts(); ++i)
    if (ShuntInService(GetSwitchedShuntAtPos(i))) return true;
  return false;
}

TSwitchedSHunt* TBus::FindFirstNonBusShunt() const {
  for (int i = 0; i < NumSwitchedShunts(); ++i)
    if (TSwitchedSHunt* s = GetSwitchedShuntAtPos(i); s->ConMode() != 3) return s;
  return nullptr;
}

std::string TBus::SSNextID(const std::string& id, const std::string&) {
  if (!SShuntFind(id)) return id;
  std::string largest;
  for (int i = 0; i < NumSwitchedShunts(); ++i) largest = std::max(largest, NormID(GetSwitchedShuntAtPos(i)->fID));
  return StringClass::GoToNextCircuitID(largest, 2);
}

std::string TBus::SSNextIDFromStartingID(const std::string& start) const {
  std::string candidate = start;
  for (int guard = 0; guard < 1400 && SShuntFind(candidate); ++guard)
    candidate = StringClass::GoToNextCircuitID(candidate, 2);
  return candidate;
}

double TBus::TotalSwitchedShuntValue(TPowerType kind, bool nominal, bool ignoreStatus, bool checkControlMode) {
  double sum = 0;
  for (int i = 0; i < NumSwitchedShunts(); ++i) {
    TSwitchedSHunt* s = GetSwitchedShuntAtPos(i);
    if (!ignoreStatus && !ShuntInService(s)) continue;
    if (checkControlMode && !ControlledMode(s)) continue;
    const double g = nominal ? s->PRIVATE_NomValueG : s->MW();
    const double b = nominal ? s->PRIVATE_NomValue : s->MVR();
    switch (kind) {
      case ptP: sum += g; break;
      case ptQ: sum += b; break;
      case ptS: sum += std::sqrt(g * g + b * b); break;
      default: break;
    }
  }
  return sum;
}

double TBus::TotalSwitchedShuntValueLimit(TPowerType kind, bool maxLimit, bool ignoreStatus, bool checkControlMode) {
  if (kind != ptS && kind != ptQ) return 0;
  double sum = 0;
  for (int i = 0; i < NumSwitchedShunts(); ++i) {
    TSwitchedSHunt* s = GetSwitchedShuntAtPos(i);
    if (!ignoreStatus && !ShuntInService(s)) continue;
    if (checkControlMode && !ControlledMode(s)) continue;
    if (s->getRegType() == ssrtCustomControl) continue;
    sum += maxLimit ? ShuntMaxMvar(s) : ShuntMinMvar(s);
  }
  return sum;
}

void TBus::ShuntGetAllShunts(double& mw, double& mvar, bool ignoreStatus) {
  mw = TotalSwitchedShuntValue(ptP, true, ignoreStatus, false);
  mvar = TotalSwitchedShuntValue(ptQ, true, ignoreStatus, false);
}

void TBus::CTGSetSwitchedShuntNomValue(float mvar, float mw, bool calledByCTG) {
  if (NumSwitchedShunts() == 0) {
    BLAddNominalLoad(0, 0, mw, 0, 0, mvar, false, calledByCTG);
    return;
  }
  const double b0 = TotalSwitchedShuntValue(ptQ, true, false, false);
  const double g0 = TotalSwitchedShuntValue(ptP, true, false, false);
  TYBusStorage& ybus = CaseYBus(*this);
  TSwitchedSHunt* s = nullptr;
  if (b0 != 0) {
    for (int i = 0; i < NumSwitchedShunts() && !s; ++i)
      if (ShuntInService(GetSwitchedShuntAtPos(i))) s = GetSwitchedShuntAtPos(i);
    if (!s) return;
  } else {
    s = GetSwitchedShuntAtPos(0);
    if (!ShuntInService(s)) {
      s->changeNomValue(ybus, 0);
      s->PRIVATE_NomValueG = 0;
    }
    s->fstatus = 1;
  }
  s->changeNomValue(ybus, static_cast<float>(s->PRIVATE_NomValue + (mvar - b0)));
  s->PRIVATE_NomValueG = static_cast<float>(s->PRIVATE_NomValueG + (mw - g0));
  s->fAutoControl = sctNo;
  s->fstatus = 1;
}

void TBus::CTGDeltaSwitchedShuntNomValue(float deltaMvar, float deltaMW, bool calledByCTG) {
  const double b0 = TotalSwitchedShuntValue(ptQ, true, false, false);
  const double g0 = TotalSwitchedShuntValue(ptP, true, false, false);
  CTGSetSwitchedShuntNomValue(static_cast<float>(b0 + deltaMvar), static_cast<float>(g0 + deltaMW), calledByCTG);
}

TSwitchedSHunt* TBus::ControllableSwitchedShunt(bool useControlGroups) {
  (void)useControlGroups;  // control groups join once the case builds them
  TSwitchedSHunt* first = nullptr;
  for (int i = 0; i < NumSwitchedShunts(); ++i) {
    TSwitchedSHunt* s = GetSwitchedShuntAtPos(i);
    if (!s->Online() || !ControlledMode(s)) continue;
    if (s->fRegBus && s->fRegBus->fstatus != 1) continue;
    if (s->ShuntEnabledForControl(false)) return s;
    if (!first) first = s;
  }
  return first;
}

float TBus::ControllableShuntTargetValue() {
  TSwitchedSHunt* s = ControllableSwitchedShunt(false);
  return s ? s->getVdesired(true) : 1.0f;
}

namespace {
void SetShuntTarget(TSwitchedSHunt* s, float v) {
  s->PRIVATE_Vdesired = v;
  s->PRIVATE_VdesiredHigh = v;
  if (s->fVLow > v) s->fVLow = v;
  if (s->fVHigh < v) s->fVHigh = v;
}
}  // namespace

void TBus::SetControllableShuntTargetValue(float v) {
  if (TSwitchedSHunt* s = ControllableSwitchedShunt(false)) SetShuntTarget(s, v);
}
void TBus::SetTargetValueForAllShunts(float v) {
  for (int i = 0; i < NumSwitchedShunts(); ++i) SetShuntTarget(GetSwitchedShuntAtPos(i), v);
}
void TBus::SetControllableShuntForceSolutionIgnoreMinMax() {
  if (TSwitchedSHunt* s = ControllableSwitchedShunt(false)) s->fForceSolutionIgnoreMinMax = true;
}
void TBus::ForceSolutionIgnoreMinMaxForAllShunts() {
  for (int i = 0; i < NumSwitchedShunts(); ++i) GetSwitchedShuntAtPos(i)->fForceSolutionIgnoreMinMax = true;
}

// ---------------------------------------------------------------------------------------
// Flag bits

bool TBus::Modified() { return KsBit(BooByte, 1); }
void TBus::ModifiedSet(bool value) { BooByte = SetBit8(BooByte, 1, value); }
bool TBus::GenerDyn() const { return KsBit(BooByte, 2); }
void TBus::GenerDynSet(bool value) { BooByte = SetBit8(BooByte, 2, value); }
bool TBus::TempEquiv() { return KsBit(BooByte, 3); }
void TBus::TempEquivSet(bool value) { BooByte = SetBit8(BooByte, 3, value); }
bool TBus::RegGenViabilityCheck() { return KsBit(BooByte, 4); }
void TBus::RegGenViabilityCheckSet(bool value) { BooByte = SetBit8(BooByte, 4, value); }
bool TBus::IsViableRemoteRegulator() { return IsSlack() || KsBit(BooByte, 5); }
void TBus::IsViableRemoteRegulatorSet(bool value) { BooByte = SetBit8(BooByte, 5, value); }
bool TBus::Equiv() const { return KsBit(BooByte, 6); }
void TBus::SetEquiv(bool value) { BooByte = SetBit8(BooByte, 6, value); }
bool TBus::ScaleMe() const { return KsBit(BooByte, 7); }
void TBus::SetScaleMe(bool value) { BooByte = SetBit8(BooByte, 7, value); }
bool TBus::Drawn() const { return KsBit(BooByte, 8); }
void TBus::SetDrawn(bool value) { BooByte = SetBit8(BooByte, 8, value); }

bool TBus::UnlimMVAR() const { return KsBit(fOPFByteB, 3); }
void TBus::SetUnlimMVAR(bool value) { fOPFByteB = SetBit8(fOPFByteB, 3, value); }
bool TBus::VoltLPOPFUnenforceable() const { return KsBit(fOPFByteB, 4); }
void TBus::SetVoltLPOPFUnenforceable(bool value) { fOPFByteB = SetBit8(fOPFByteB, 4, value); }
std::uint8_t TBus::VoltBinding() const {
  if (fstatus == 0) return 0;
  return static_cast<std::uint8_t>((fOPFByteB >> 4) & 3u);
}
void TBus::SetVoltBinding(std::uint8_t value) {
  fOPFByteB = static_cast<std::uint8_t>((fOPFByteB & ~0x30u) | ((value & 3u) << 4));
}
std::string TBus::VoltBindingString(std::uint8_t value) {
  switch (value) {
    case 0: return "No";
    case 1: return "High Lim";
    case 2: return "Low Lim";
    default: return {};
  }
}
void TBus::SetVoltBindingFromString(const std::string& text) {
  const std::string t = UpperCase(text);
  if (t.empty()) return;
  if (t[0] == 'H') SetVoltBinding(1);
  else if (t[0] == 'L') SetVoltBinding(2);
  else if (t[0] == 'N') SetVoltBinding(0);
}
bool TBus::areaslack() const { return KsBit(fOPFByteB, 7); }
void TBus::Setareaslack(bool value) { fOPFByteB = SetBit8(fOPFByteB, 7, value); }
bool TBus::IsStarBus() const { return KsBit(fOPFByteB, 8); }
void TBus::setIsStarBus(bool value) { fOPFByteB = SetBit8(fOPFByteB, 8, value); }

bool TBus::GetUseDeviceVoltageLimits() const { return KsBit(BooByteC, 1); }
bool TBus::IsAngleReference() const { return KsBit(BooByteC, 2); }
void TBus::SetAsAngleReference(bool value) { BooByteC = SetBit8(BooByteC, 2, value); }
bool TBus::GetBusStatusJustChanged() { return KsBit(BooByteC, 3); }
void TBus::SetBusStatusJustChanged(bool value) { BooByteC = SetBit8(BooByteC, 3, value); }
bool TBus::BusVoltagePhasorUpdatedOnReadAux() { return KsBit(BooByteC, 4); }
// A zero magnitude is no voltage an auxiliary file set.
void TBus::BusVoltagePhasorUpdatedOnReadAuxSet(bool value) {
  BooByteC = SetBit8(BooByteC, 4, value && fvolt != 0);
}
bool TBus::GetDataMaintainerInheritBlock() { return KsBit(BooByteC, 5); }
void TBus::SetDataMaintainerInheritBlock(bool value) { BooByteC = SetBit8(BooByteC, 5, value); }

bool TBus::GetHasValidMWMarginalCost() { return KsBit(fOPFByteA, 1); }
void TBus::SetHasValidMWMarginalCost(bool value) { fOPFByteA = SetBit8(fOPFByteA, 1, value); }
bool TBus::GetHasValidMvarMarginalCost() const { return KsBit(fOPFByteA, 2); }
void TBus::SetHasValidMvarMarginalCost(bool value) { fOPFByteA = SetBit8(fOPFByteA, 2, value); }

bool TBus::GetPVMon(int bit) const { return bit >= 1 && bit <= 8 && KsBit(fBooBytePVMon, bit); }
void TBus::SetPVMon(int bit, bool value) {
  if (bit >= 1 && bit <= 8) fBooBytePVMon = SetBit8(fBooBytePVMon, bit, value);
}

// ---------------------------------------------------------------------------------------
// Groups and monitoring

void TBus::SetMonEle(std::int32_t value, bool doIncidentLines) {
  fMonEle = value;
  if (!doIncidentLines) return;
  for (const TConnection* c = conhd; c; c = c->next)
    if (TTRLine* line = c->TheLine()) line->MonEle = value;
}

void TBus::ZBRBusListSetVolt(double magnitude, double) {
  if (!ZBRBus_MyFellowsList) return;
  for (TBus* bus : *ZBRBus_MyFellowsList) {
    if (!bus) continue;
    bus->fvolt = magnitude;
    bus->ToRectangular();
  }
}

// ---------------------------------------------------------------------------------------
// Continuous regulation by switched shunts

namespace {
// Whether the shunt holds its voltage continuously and whether it has room both ways; the
// shunt's own continuous-control rule (deadbands, SVC kinds) joins when shunt control is built.
bool ShuntOnContinuousControl(TSwitchedSHunt* s, bool& inRange) {
  inRange = false;
  const std::uint8_t mode = s->ConMode();
  // Continuous shunts and the static var systems held inside the iteration; a second-model
  // system is switched between solutions like a discrete shunt.
  if (mode != 2 && !(mode == 4 && (s->fSVCType == tsvsmo1 || s->fSVCType == tsvsmo3))) return false;
  if (!s->StatusIncludingReferenceLineStatusBoolean() || s->fregType != ssrtVoltage) return false;
  if (s->fRegBus && s->fRegBus != s->TheBus) return false;
  if (!(s->MaxMVR(false, false) > s->MinMVR(false, false)) || s->SSControlGroup) return false;
  if (TBus* bus = s->TheBus)
    for (int i = 0; i < bus->NumSwitchedShunts(); ++i) {
      TSwitchedSHunt* other = bus->GetSwitchedShuntAtPos(i);
      const std::uint8_t m = other ? other->ConMode() : 0;
      if (other && other != s && other->StatusIncludingReferenceLineStatusBoolean() && (m == 1 || m == 2 || m == 4))
        return false;
    }
  double up = 0, down = 0;
  s->ShuntRange(up, down, true);
  inRange = up > 1e-7 && down > 1e-7;
  return true;
}

bool ZBRGroupHasRegulatingGen(TBus* bus) {
  TBus* head = bus->ZBRBus ? bus->ZBRBus : bus;
  if (head->GenAvrable()) return true;
  if (head->ZBRBus_MyFellowsList)
    for (TBus* b : *head->ZBRBus_MyFellowsList)
      if (b && b->GenAvrable()) return true;
  return false;
}

// Visits the shunts that regulate continuously at the bus; stops when visit answers true.
template <class F>
bool ForQualifyingShunts(TBus& bus, F visit) {
  if (bus.NumSwitchedShunts() == 0) return false;
  if (!(TTavSolutionOptions::getEnableSSControl() || TTavSolutionOptions::getEnableSVCControl()) ||
      !TTavSolutionOptions::getSSContPFInnerLoop())
    return false;
  if (bus.GenAvrable() || ZBRGroupHasRegulatingGen(&bus)) return false;
  for (int i = 0; i < bus.NumSwitchedShunts(); ++i) {
    TSwitchedSHunt* s = bus.GetSwitchedShuntAtPos(i);
    bool inRange = false;
    if (!s->ShuntEnabledForControl(false) || !ShuntOnContinuousControl(s, inRange)) continue;
    if (TBus* reg = s->fRegBus; reg && reg != &bus && (ZBRGroupHasRegulatingGen(reg) || reg->GenAvrable())) continue;
    if (visit(s, inRange)) return true;
  }
  return false;
}
}  // namespace

bool TBus::SSOnContinuousVoltageControl(bool& inRange) {
  inRange = false;
  bool any = false;
  ForQualifyingShunts(*this, [&](TSwitchedSHunt*, bool within) {
    any = true;
    inRange = inRange || within;
    return false;
  });
  return any;
}

TSwitchedSHunt* TBus::PVSS(bool ignoreLimits) {
  TSwitchedSHunt* found = nullptr;
  ForQualifyingShunts(*this, [&](TSwitchedSHunt* s, bool within) {
    if (within || ignoreLimits) found = s;
    return found != nullptr;
  });
  return found;
}

void TBus::SSPVSetOutput() {
  TSwitchedSHunt* s = PVSS(false);
  if (!s) return;
  double mw = 0, mvar = 0;
  GenCalcOutputPrivate(fybspos, false, mw, mvar);
  const double v2 = fvolt * fvolt;
  if (mvar == 0 || v2 == 0) return;
  double actual = 0, estimate = 0;
  s->ChangeShunt(mvar / v2, true, CaseYBus(*this), actual, false, 0, 0, true, estimate);
}

bool TBus::SSCheckContinuousLimitFields(bool checkBackOff, std::string& message) {
  message.clear();
  TSwitchedSHunt* s = PVSS(true);
  if (!s) return false;
  const std::uint8_t mode = s->ConMode();
  const bool continuous = mode == 2 && s->getRegType() != ssrtCustomControl;
  const bool svc = mode == 4 && (s->fSVCType == tsvsmo1 || s->fSVCType == tsvsmo3);
  if (!continuous && !svc) return false;
  const std::string key = "KsT_Log_ContinuousSwitchedshuntatbus:";
  const std::string prefix =
      GetLOGCaption("Globals", key + "1") + whoAmI(TTavSolutionOptions::GetMessLogIDType(), 0);
  auto text = [&](const char* ending) { return prefix + GetLOGCaption("Globals", key + ending); };
  double up = 0, down = 0;
  s->ShuntRange(up, down, true);
  bool changed = false;
  if (up < 1e-7) {
    changed = !s->fContAtHighLim;
    s->fContAtHighLim = true;
    message = text("2");
  } else if (s->fContAtHighLim) {
    message = text("4");
    changed = true;
    s->fContAtHighLim = false;
  }
  if (down < 1e-7) {
    changed = changed || !s->fContAtLowLim;
    s->fContAtLowLim = true;
    message = text("3");
  } else if (s->fContAtLowLim) {
    message = text("4");
    changed = true;
    s->fContAtLowLim = false;
  }
  if (!changed && checkBackOff) {
    const TBus* reg = s->fRegBus ? s->fRegBus : this;
    const double desired = s->getVdesired(true);
    if (s->fContAtHighLim && reg->fvolt > desired) {
      s->fContAtHighLim = false;
      message = text("4");
      ++s->fOscCnt;
      changed = true;
    } else if (s->fContAtLowLim && reg->fvolt < desired) {
      s->fContAtLowLim = false;
      message = text("5");
      ++s->fOscCnt;
      changed = true;
    }
  }
  if (s->fOscCnt >= 5) {
    const std::string osc = "KsT_Log_Controlofappearstobeoscillatingandwillbesetoffcont:";
    const std::string line = GetLOGCaption("Globals", osc + "1") + whoAmI(TTavSolutionOptions::GetMessLogIDType(), 1) +
                             GetLOGCaption("Globals", osc + "2");
    const TColor color = TTavSolutionOptions::getColorSwitchedShuntMessages() != 0
                             ? static_cast<TColor>(TTavSolutionOptions::getColorSwitchedShuntMessages())
                             : clBlack;
    AddToMessageLogWithColors(line, color, clWhite, false);
    s->fAutoControl = sctNo;
  }
  return changed;
}

void TBus::SSCheckContinuousLimitFields(bool checkBackOff, bool& changed) {
  std::string message;
  changed = SSCheckContinuousLimitFields(checkBackOff, message);
}
