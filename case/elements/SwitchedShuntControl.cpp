// Switched shunt control, the shunt's side: band and targets (the control group's when group
// control applies), the voltage error test, the deadband and the step arithmetic.
#include <algorithm>
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"

namespace {
const TSwitchedShuntControlGroup* GroupInUse(const TSwitchedSHunt& s) {
  const TPowerSystem* ps = s.TheBus ? s.TheBus->BusPS : nullptr;
  if (!ps || !ps->UseSwitchedShuntControlGroupIfAvailable || !ps->ValidSwitchedShuntControlGroupList) return nullptr;
  return s.SSControlGroup;
}
// Limits to [lo, hi]; a range whose lower end lies above the upper by 1e-7 or more limits
// nothing.
double ClampToRange(double v, double lo, double hi) {
  if (lo - hi >= 1e-7) return v;
  return std::min(std::max(v, lo), hi);
}
bool Discrete(const TSwitchedSHunt& s) {
  return (s.PRIVATE_ConMode == 1 && s.fregType != ssrtCustomControl) ||
         (s.PRIVATE_ConMode == 4 && s.fSVCType == tsvsmo2);
}
int Sign(double v) { return (v > 0) - (v < 0); }
}  // namespace

float TSwitchedSHunt::GetVHigh() const {
  const TSwitchedShuntControlGroup* g = GroupInUse(*this);
  return g ? g->VHigh : fVHigh;
}

float TSwitchedSHunt::GetVLow() const {
  const TSwitchedShuntControlGroup* g = GroupInUse(*this);
  return g ? g->VLow : fVLow;
}

float TSwitchedSHunt::getVdesired(bool enforceLimits) const {
  const TSwitchedShuntControlGroup* g = GroupInUse(*this);
  const double v = g ? g->VDesired : PRIVATE_Vdesired;
  return static_cast<float>(enforceLimits ? ClampToRange(v, GetVLow(), GetVHigh()) : v);
}

float TSwitchedSHunt::getVdesiredHigh(bool enforceLimits) const {
  const TSwitchedShuntControlGroup* g = GroupInUse(*this);
  const double v = g ? g->VDesiredHigh : PRIVATE_VdesiredHigh;
  return static_cast<float>(enforceLimits ? ClampToRange(v, GetVLow(), GetVHigh()) : v);
}

double TSwitchedSHunt::CalculatedelVForShuntControl(double target, double targetHigh, double v) {
  if (const TSwitchedShuntControlGroup* g = GroupInUse(*this))
    return (!g->HasContinuousElement && v > g->VHigh ? targetHigh : target) - v;
  const bool highTarget = (PRIVATE_ConMode == 1 && !GetUseContinuousElement()) ||
                          (PRIVATE_ConMode == 4 && fSVCType == tsvsmo2);
  return (highTarget && v > fVHigh ? targetHigh : target) - v;
}

bool TSwitchedSHunt::ShuntHasVoltageError(double v) {
  if (const TSwitchedShuntControlGroup* g = GroupInUse(*this)) {
    if (g->ForceSolutionIgnoreMinMax) return true;
    const bool usable = g->HasContinuousElement ? g->VHigh >= g->VLow : g->VHigh > g->VLow;
    return usable && (v < g->VLow || v > g->VHigh);
  }
  if (!StatusIncludingReferenceLineStatusBoolean()) return false;
  if (fForceSolutionIgnoreMinMax) return true;
  if (PRIVATE_ConMode == 4 && fSVCType == tsvsmo2 && fVHigh >= fVLow) return true;
  const bool outside = v < fVLow || v > fVHigh;
  const bool custom = fregType == ssrtCustomControl;
  switch (PRIVATE_ConMode) {
    case 1: return outside && fVHigh > fVLow && !custom;
    case 2: return outside && fVHigh >= fVLow && !custom;
    case 4: return outside && fSVCType != tsvsmo2 && fVHigh >= fVLow;
    default: return false;
  }
}

double TSwitchedSHunt::ChangeShuntDeadband() const {
  double d = std::fabs(PRIVATE_NomValue) * 0.005;
  if (Discrete(*this) && fnblocks > 0 && blocks[1] != 0) {
    d = std::fabs(blocks[1]) / 10;
    for (int i = 2; i <= std::min<int>(fnblocks, 10); ++i)
      if (blocks[i] != 0 && std::fabs(blocks[i]) / 10 < d) d = std::fabs(blocks[i]) / 10;
  }
  if (GetUseContinuousElement())
    for (float limit : {PRIVATE_MinContinuousElement, PRIVATE_MaxContinuousElement})
      if (limit != 0 && d > std::fabs(limit) / 10) d = std::fabs(limit) / 10;
  d = std::clamp(d, 1e-4, 0.01);
  return std::max(d, static_cast<double>(TTavSolutionOptions::getConvergenceTol()));
}

float TSwitchedSHunt::NextStep(bool up) const {
  const double n = PRIVATE_NomValue;
  const int count = std::min<int>(fnblocks, 10);
  if (n == 0) {
    double a = 0, b = 0;
    for (int i = 1; i <= count; ++i)
      if (blocks[i] < 0) b = blocks[i];
    for (int i = 1; i <= count; ++i)
      if (blocks[i] > 0) {
        a = blocks[i];
        break;
      }
    return static_cast<float>(up ? a : b);
  }
  const double dead = ChangeShuntDeadband();
  double sum = 0, before = 0;
  for (int i = 1; i <= count && std::fabs(sum) <= std::fabs(n); ++i) {
    if (Sign(blocks[i]) != Sign(n)) continue;
    for (int j = 0; j < steps[i] && std::fabs(sum) <= std::fabs(n); ++j) {
      if (std::fabs(sum - n) > dead) before = sum;
      sum += blocks[i];
    }
  }
  return static_cast<float>(up ? sum : before);
}

bool TSwitchedSHunt::MoveToNextStep(bool up, TYBusStorage& ybus) {
  if (PRIVATE_ConMode != 0 && fAutoControl != sctNo) return false;
  const float next = NextStep(up);
  if (!(std::fabs(static_cast<double>(next) - PRIVATE_NomValue) > ChangeShuntDeadband())) return false;
  changeNomValue(ybus, next);
  return true;
}
