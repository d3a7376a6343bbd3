// Generator MW and Mvar limits: temporary MW limits, enforcement, the contingency make-up
// limit, OPF limit bindings, the reactive capability curve and the wind power-factor modes.
#include <algorithm>
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "objects/options/SolutionOptions.h"

namespace {
// The Mvar of a MW at a power factor: MW × tan(arccos(pf)); negative factors absorb.
double MvarAtPowerFactor(double mw, double pf) {
  const double q = mw * std::tan(std::acos(std::clamp(pf, -1.0, 1.0)));
  return std::isfinite(q) ? q : 0.0;
}
}  // namespace

float TGen::OrgMaxMW() const { return IsUsingTempMWLimits() ? fOrgMaxMW : fMaxMW; }
float TGen::OrgMinMW() const { return IsUsingTempMWLimits() ? fOrgMinMW : fMinMW; }

bool TGen::IsUsingTempMWLimits() const {
  return fUsingTempMWLimits != 0 && (fOrgMaxMW != fMaxMW || fOrgMinMW != fMinMW);
}

void TGen::SetUsingTempMWLimits(std::uint8_t value) {
  const bool inForce = IsUsingTempMWLimits();
  if (!inForce && value != 0) {
    fOrgMaxMW = fMaxMW;
    fOrgMinMW = fMinMW;
  } else if (inForce && value == 0) {
    fMaxMW = fOrgMaxMW;
    fMinMW = fOrgMinMW;
  }
  fUsingTempMWLimits = value;
}

void TGen::SetMaxVar(float value) {
  if (setoffAVR && PRIVATE_maxvar == PRIVATE_minvar && value != PRIVATE_maxvar) setoffAVR = false;
  PRIVATE_maxvar = value;
}

void TGen::SetMinVar(float value) {
  if (setoffAVR && PRIVATE_maxvar == PRIVATE_minvar && value != PRIVATE_minvar) setoffAVR = false;
  PRIVATE_minvar = value;
}

void TGen::SetWindMachineControlMode(TWindMachineControlMode mode) {
  fWindMachineControlMode = mode;
  if (mode != wmcmNone) UpdateMVRLimits();
}

void TGen::SetWindMachineControlPowerFactor(double value) {
  if (!std::isfinite(value)) return;
  const double sign = value < 0 ? -1.0 : 1.0;
  fWindMachineControlPowerFactor = sign * std::clamp(std::fabs(value), 0.01, 1.0);
  UpdateMVRLimits();
}

bool TGen::GetShouldEnforceMWLimits() const {
  if (!TheBus || !fShouldEnforceMWLimits || !TTavSolutionOptions::getEnforceGenLimits()) return false;
  // A unit without any area has nothing that asks for enforcement.
  const TArea* area = GetShuntObjectArea();
  return area && area->fAreaEnforceGenMW != 0;
}

float TGen::GetCTGMakeUpGenMaxPercent() const {
  return CTGMakeUpGenMax > 0 && fMaxMW > 0 ? CTGMakeUpGenMax / fMaxMW : 0.0f;
}

void TGen::SetCTGMakeUpGenMaxPercent(float how) { CTGMakeUpGenMax = how >= 0 ? fMaxMW * how : -1.0f; }

bool TGen::SetMWMaxLimitBinding(double theTotalMW, double theLimit, double autoReleasePercent) {
  switch (fOPFReserveMaxLimitIsBinding) {
    case 1:
      if (theTotalMW > autoReleasePercent / 100.0 * theLimit) return true;
      fOPFReserveMaxLimitIsBinding = 0;
      return false;
    case 2:
      return true;
    default:
      return false;
  }
}

bool TGen::SetMWMinLimitBinding(double theTotalMW, double theLimit, double autoReleasePercent) {
  switch (fOPFReserveMinLimitIsBinding) {
    case 1: {
      const double release = std::fabs(theLimit) > 0.05 ? autoReleasePercent / 100.0 * theLimit : theLimit + 0.05;
      if (theTotalMW < release) return true;
      fOPFReserveMinLimitIsBinding = 0;
      return false;
    }
    case 2:
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------
// Reactive capability curve

TGenVarLim* TGen::CapabilityCurveAddPoint(float tMW, float tMinVar, float tMaxVar) {
  if (!VarLim) VarLim = std::make_unique<TGenVarLimList>();
  TKsOwned<TGenVarLim> point(new TGenVarLim(this, tMW, std::min(tMinVar, tMaxVar), std::max(tMinVar, tMaxVar)));
  TGenVarLim* p = point.get();
  VarLim->AddCapabilityPoint(std::move(point));
  return p;
}

std::uint8_t TGen::NumOfCapabilityPoints() const {
  return VarLim ? static_cast<std::uint8_t>(std::min(VarLim->Count(), 255)) : 0;
}

void TGen::InitializeVarLim() {
  if (!VarLim) VarLim = std::make_unique<TGenVarLimList>();
  if (VarLim->Count() > 0) return;
  CapabilityCurveAddPoint(fMinMW, PRIVATE_minvar, PRIVATE_maxvar);
  CapabilityCurveAddPoint(fMaxMW, PRIVATE_minvar, PRIVATE_maxvar);
}

void TGen::SetMaxMWFromReactiveCapabilityCurve() {
  if (!VarLim || VarLim->Count() < 2 || !UseCapCurve) return;
  const TGenVarLim* last = VarLim->Item(VarLim->Count() - 1);
  const double base = GetSystemMVABase();
  if (!(base > 0) || std::fabs(last->fmaxvar) >= 0.001 / base) return;
  fMaxMW = std::max(VarLim->Item(VarLim->Count() - 2)->fmw, GetMWRef());
}

void TGen::GetMVRLimits(float theMW, float& theminvar, float& themaxvar) {
  if (fWindMachineControlMode == wmcmPowerFactorUnsigned) {
    float q = static_cast<float>(MvarAtPowerFactor(MWRef, std::fabs(fWindMachineControlPowerFactor)));
    if (q >= 0 && q < 0.002f)
      q = 0.002f;
    else if (q < 0 && q > -0.002f)
      q = -0.002f;
    themaxvar = q;
    theminvar = -q;
    return;
  }
  if (fWindMachineControlMode == wmcmPowerFactorSigned) {
    themaxvar = theminvar = static_cast<float>(MvarAtPowerFactor(MWRef, fWindMachineControlPowerFactor));
    mvr = themaxvar;
    return;
  }
  if (VarLim && VarLim->Count() > 0 && UseCapCurve) {
    const int n = VarLim->Count();
    int i = 0;
    while (i < n && !(VarLim->Item(i)->fmw > theMW)) ++i;
    if (i == n) {
      theminvar = VarLim->Item(n - 1)->fminvar;
      themaxvar = VarLim->Item(n - 1)->fmaxvar;
    } else if (i == 0) {
      theminvar = VarLim->Item(0)->fminvar;
      themaxvar = VarLim->Item(0)->fmaxvar;
    } else {
      const TGenVarLim* q = VarLim->Item(i - 1);
      const TGenVarLim* p = VarLim->Item(i);
      const float d = p->fmw - q->fmw;
      const float slopeMax = (p->fmaxvar - q->fmaxvar) / d;
      const float slopeMin = (p->fminvar - q->fminvar) / d;
      themaxvar = q->fmaxvar + (theMW - q->fmw) * slopeMax;
      theminvar = q->fminvar + (theMW - q->fmw) * slopeMin;
    }
  } else {
    theminvar = PRIVATE_minvar;
    themaxvar = PRIVATE_maxvar;
  }
  if (fWindMachineControlMode == wmcmFollowMinVar) {
    themaxvar = theminvar;
    mvr = theminvar;
  }
}

void TGen::GetAbsoluteMVRLimits(float& theminvar, float& themaxvar) {
  if (fWindMachineControlMode == wmcmPowerFactorUnsigned || fWindMachineControlMode == wmcmPowerFactorSigned) {
    GetMVRLimits(fMaxMW, theminvar, themaxvar);
    return;
  }
  if (VarLim && VarLim->Count() > 0 && UseCapCurve) {
    theminvar = VarLim->Item(0)->fminvar;
    themaxvar = fWindMachineControlMode == wmcmFollowMinVar ? VarLim->Item(0)->fminvar : VarLim->Item(0)->fmaxvar;
    for (int i = 1; i < VarLim->Count(); ++i) {
      const TGenVarLim* p = VarLim->Item(i);
      theminvar = std::min(theminvar, p->fminvar);
      themaxvar = std::max(themaxvar, fWindMachineControlMode == wmcmFollowMinVar ? p->fminvar : p->fmaxvar);
    }
    return;
  }
  GetMVRLimits(0, theminvar, themaxvar);
}

void TGen::UpdateMVRLimits() {
  const bool atMin = mvr == PRIVATE_minvar;
  const bool atMax = mvr == PRIVATE_maxvar;
  const float oldMin = PRIVATE_minvar;
  const float oldMax = PRIVATE_maxvar;
  float newMin = 0, newMax = 0;
  GetMVRLimits(MWRef, newMin, newMax);
  SetMinVar(newMin);
  SetMaxVar(newMax);
  if (setoffAVR && fAvrable && (oldMin != PRIVATE_minvar || oldMax != PRIVATE_maxvar)) {
    if (atMin)
      mvr = PRIVATE_minvar;
    else if (atMax)
      mvr = PRIVATE_maxvar;
  }
  if ((fWindMachineControlMode == wmcmPowerFactorSigned || fWindMachineControlMode == wmcmFollowMinVar) &&
      fRegBusSpecified && fRegBusSpecified->ZBRBus) {
    // The shunts of the jumper group are forced to coordinate by the bus's regulation pass,
    // which reads this flag.
    TBus* zbr = fRegBusSpecified->ZBRBus;
    if (zbr->BusPS) zbr->BusPS->SwitchedShuntForceCoordinateWithWind = true;
  }
}

void TGen::RoundVarsToLimitIfNearLimit() {
  const double base = GetSystemMVABase();
  if (fGstatus != 1 || !(base > 0)) return;
  const double range = static_cast<double>(PRIVATE_maxvar) - PRIVATE_minvar;
  if (!(range > 0.01 / base)) return;
  if (!(mvr > PRIVATE_minvar && mvr < PRIVATE_maxvar)) return;
  const double p = 100.0 * (mvr - PRIVATE_minvar) / range;
  if (p < 0.1)
    mvr = PRIVATE_minvar;
  else if (p > 99.9)
    mvr = PRIVATE_maxvar;
}
