// Generator dispatch, status and reserves: the MW reference with ramp and limit enforcement,
// AGC participation, status changes, terminal quantities and MW and Mvar reserves.
#include <algorithm>
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "foundation/fields/FieldNames.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SolutionOptions.h"
#include "objects/core/KsRecordStream.h"

namespace {
// Limits to [lo, hi]; a range whose lower end lies above the upper by 1e-7 or more limits
// nothing.
double ClampToRange(double v, double lo, double hi) {
  if (lo - hi >= 1e-7) return v;
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

std::int16_t AccelPowerMode(const TBus* bus) { return bus && bus->BusPS ? bus->BusPS->GenAccelPowerMode : 0; }
}  // namespace

bool TGen::GetOPFFastStart() const { return OPFFlag(kFastStartBit); }
bool TGen::OPFFastStart() const { return GetOPFFastStart(); }

bool TGen::Online(bool alsoIncludeFastStart) const {
  const bool energized = !TheBus || TheBus->fstatus == 1;
  if (!energized) return false;
  return fGstatus == 1 || (alsoIncludeFastStart && OPFFastStart());
}

float TGen::GetMWRef() const { return Online(false) ? MWRef : 0.0f; }

void TGen::SetMWRef(double tmw) {
  MWRef = static_cast<float>(tmw);
  UpdateMVRLimits();
}

float TGen::GetMechMW() const { return Online(false) ? GetMWRef() : 0.0f; }

double TGen::ChangeMWRef(double delmw, TGenMWLimitEnforcementType limitEnforcementType, double delminutes,
                         bool enforceSlack) {
  bool didEnforce = false;
  return ChangeMWRefWithSlackLimitEnforced(delmw, limitEnforcementType, delminutes, enforceSlack, didEnforce);
}

double TGen::ChangeMWRefWithSlackLimitEnforced(double delmw, TGenMWLimitEnforcementType limitEnforcementType,
                                               double delminutes, bool enforceSlack, bool& didEnforceSlackLimit) {
  const float before = MWRef;
  didEnforceSlackLimit = false;
  if (!std::isfinite(delmw)) return 0;
  if (TTavMiscOptions::getEnforceRampLimits() && mwuprate > 0 && mwdownrate > 0 && delminutes >= 0) {
    if (delmw > 0)
      delmw = std::min(delmw, static_cast<double>(mwuprate) * delminutes);
    else
      delmw = std::max(delmw, -static_cast<double>(mwdownrate) * delminutes);
  }
  double mw = static_cast<double>(MWRef) + delmw;
  switch (limitEnforcementType) {
    case gmleIgnore:
      break;
    case gmleForce:
      mw = ClampToRange(mw, fMinMW, fMaxMW);
      break;
    case gmleCheck:
      if (TheBus && GetShouldEnforceMWLimits()) {
        if (!TheBus->IsSlack()) {
          mw = ClampToRange(mw, fMinMW, fMaxMW);
        } else if (enforceSlack) {
          const double limited = ClampToRange(mw, fMinMW, fMaxMW);
          didEnforceSlackLimit = limited != mw;
          mw = limited;
        }
      }
      break;
    case gmleForceEconomicMax:
      mw = ClampToRange(mw, 0, fEconomicMaxMW);
      break;
    case gmleForceEconomicMin:
      mw = ClampToRange(mw, fEconomicMinMW, 9999999.0);
      break;
  }
  MWRef = static_cast<float>(mw);
  UpdateMVRLimits();
  return static_cast<double>(MWRef) - before;
}

double TGen::ChangeMvar(float delMvar) {
  const float before = mvr;
  mvr = static_cast<float>(ClampToRange(static_cast<double>(mvr) + delMvar, PRIVATE_minvar, PRIVATE_maxvar));
  return static_cast<double>(mvr) - before;
}

float TGen::GetLPOrgMW(bool valueSet) { return valueSet ? LPOrgMW : TermMW(false); }
float TGen::GetLPOrgCost(bool valueSet) {
  return valueSet ? LPOrgCost : static_cast<float>(ProductionCost(true, TermMW(false), false));
}
float TGen::GetLPOrgUnscaledCost(bool valueSet) {
  return valueSet ? LPOrgUnscaledCost : static_cast<float>(ProductionCost(false, TermMW(false), false));
}

// ---------------------------------------------------------------------------------------
// AGC participation

float TGen::GetParFac(double delmw) const {
  if (RecentStatusChange && TTavEnvironmentOptions::getDisableAGCWhenManuallyChangingGenMW()) return 0;
  if (GetShouldEnforceMWLimits()) {
    const float term = TermMW(false);
    if ((term == fMaxMW && delmw > 0) || (term == fMinMW && delmw < 0)) return 0;
  }
  return parfac;
}

float TGen::TotalParFac(bool checkAGCable, TGenLimitType genLimType) const {
  if (!Online(false) || (checkAGCable && !fAGCable)) return 0;
  if (genLimType == gltMaxLim && GetShouldEnforceMWLimits() && MWRef >= fMaxMW) return 0;
  if (genLimType == gltMinLim && GetShouldEnforceMWLimits() && fMinMW >= MWRef) return 0;
  return parfac;
}

void TGen::SetParFacForPVCurves() {
  const float top = static_cast<float>(1.02 * fMaxMW);
  parfac = fGstatus == 1 && top > MWRef ? top - MWRef : 0.0f;
}

double TGen::GenMvarRangeProportionalToAllGensAtThisBus() const {
  if (!Online(false) || !fAvrable || PRIVATE_maxvar < PRIVATE_minvar || !TheBus) return 0;
  double maxSum = 0, minSum = 0;
  TheBus->GenVarRange(maxSum, minSum);
  const double total = maxSum - minSum;
  // A bus without Mvar range gives no share.
  if (!(total > 0)) return 0;
  return (static_cast<double>(PRIVATE_maxvar) - PRIVATE_minvar) / total;
}

// ---------------------------------------------------------------------------------------
// Status

void TGen::Setgstatus(std::uint8_t value) {
  if (value != fGstatus && TheBus && TheBus->RegHead) TheBus->RegHead->RegBusesAreValid = false;
  fGstatus = value;
  if (TheBus && TheBus->BusPS) {
    if (GetShuntObjectArea()) TheBus->BusPS->SetCheckTopology(true);
    TheBus->BusPS->UpdateDerivedStatus = true;
  }
}

bool TGen::ChangeStatus(std::uint8_t newStatus) {
  if (newStatus == fGstatus) return false;
  Setgstatus(newStatus);
  if (fGstatus == 1 && TTavMiscOptions::getEnforceRampLimits()) MWRef = fMinMW;
  TPowerSystem* ps = TheBus ? TheBus->BusPS : nullptr;
  if (ps && TheBus->fstatus == 0) ps->SetCheckTopology(true);
  RecentStatusChange = true;
  if (ps) ps->UpdateDerivedStatus = true;
  return true;
}

void TGen::OpenOrCloseForCTGAction(bool& pwrFlowNeeded, std::uint8_t lstatus, float& mWChange) {
  const float before = TermMW(false);
  pwrFlowNeeded = ChangeStatus(lstatus);
  mWChange = TermMW(false) - before;
}

// ---------------------------------------------------------------------------------------
// Terminal quantities

float TGen::TermMW(bool ignoreStatus) const {
  if (!ignoreStatus && !Online(false)) return 0;
  if (AccelPowerMode(TheBus) == 0) return MWRef;
  return GetMechMW() - mwaccel;
}

float TGen::TermMvr(bool ignoreStatus) const { return ignoreStatus || Online(false) ? mvr : 0.0f; }

float TGen::TermMVA() const { return static_cast<float>(std::hypot(TermMW(false), TermMvr(false))); }

double TGen::DeviceTotalMVACapacityPU(bool includeOutOfService, bool) const {
  if (!includeOutOfService && !Online(false)) return 0;
  const double base = GetSystemMVABaseInPowerUnits();
  return base > 0 ? TheBase / base : 0.0;
}

bool TGen::AtMWLimits() const {
  const float term = TermMW(false);
  return term <= fMinMW || term >= fMaxMW;
}

// ---------------------------------------------------------------------------------------
// Reserves

float TGen::Reserves(std::int32_t dir, bool useEconomicLimits) const {
  if (!Online(false)) return 0;
  const float hi = useEconomicLimits ? fEconomicMaxMW : fMaxMW;
  const float lo = useEconomicLimits ? fEconomicMinMW : fMinMW;
  return dir >= 1 ? hi - TermMW(false) : TermMW(false) - lo;
}

float TGen::ReservesWithinLimits(std::int32_t dir, bool useEconomicLimits) const {
  const float r = Reserves(dir, useEconomicLimits);
  return r > 0 ? r : 0.0f;
}

float TGen::ReservesIgnoreOnline(std::int32_t dir) const { return dir >= 1 ? fMaxMW - MWRef : MWRef - fMinMW; }

bool TGen::hasReservesInDirection(std::int32_t dir) const { return dir != 0 && Reserves(dir, false) > 0; }

bool TGen::hasReservesInDirectionIgnoreOnline(std::int32_t dir) const {
  return dir != 0 && ReservesIgnoreOnline(dir) > 0;
}

float TGen::MVRReserves(int dir) const {
  if (!fAvrable) return 0;
  const float r = dir >= 1 ? PRIVATE_maxvar - TermMvr(false) : TermMvr(false) - PRIVATE_minvar;
  return std::max(r, 0.0f);
}

std::vector<TKsObject*>* TGen::CreateTemporaryObjectList(std::vector<TKsObject*>*& anotherList) {
  anotherList = nullptr;
  TemporaryObjectList = std::make_unique<std::vector<TKsObject*>>();
  return TemporaryObjectList.get();
}

// ---- Report line

std::string TGen::Pout(TOutputType outputType, int, bool justShowDCPF, double& tmw, double& tmvr,
                       bool includeGICFlows) const {
  const double base = GetSystemMVABaseInPowerUnits() > 0 ? GetSystemMVABaseInPowerUnits() : 100.0;
  const auto value = [&](TSGFieldType f) {
    bool valid = false;
    const double v = SGGetValueObj(f, 0, outputType, valid);
    return valid && std::isfinite(v) ? v : 0.0;
  };
  const double mw = value(ksfield::GenMW), mvar = value(ksfield::GenMVR);
  tmw = mw / base;
  tmvr = mvar / base;
  const double tol = TTavSolutionOptions::getConvergenceTol();
  char flag = ' ';
  if (ONAVR())
    flag = 'R';
  else if (!Online(false))
    flag = ' ';
  else if (!AVRAble())
    flag = 'N';
  else if (tmvr >= MaxVar() - tol)
    flag = 'H';
  else if (MinVar() + tol >= tmvr)
    flag = 'L';
  std::string s = " GENERATOR " + LeftJustifyText(fID, 2) + std::string(13, ' ') + FloatToStrWidth(mw, 8, 2);
  if (!justShowDCPF) s += FloatToStrWidth(mvar, 8, 2) + flag + SGGetFieldObj(ksfield::GenMVA, 0, 7, 1);
  if (includeGICFlows)
    s += std::string(5, ' ') + FloatToStrWidth(const_cast<TGen*>(this)->GIC_DCAmpFlowToNeutral() / 3.0, 7, 1) + "  ";
  std::string reason;
  if (GetFieldEnabled(outputType, 0, 0, reason) <= 0) s += " (OPEN)";
  return s;
}

// The fault analysis keeps its results beside the case; without them the current is 0.
double TGen::FaultPUAmps(int) const { return 0; }
