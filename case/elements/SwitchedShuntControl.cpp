// Switched shunt control, the shunt's side: band and targets (the control group's when group
// control applies), the voltage error test, the deadband and the step arithmetic.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"
#include "foundation/captions/CaptionLookup.h"
#include "platform/UiServices.h"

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

TSwitchedShuntRegType TSwitchedSHunt::getRegType() { return fregType; }

// The regulated bus, or the shunt's own when none is given.
namespace {
TBus* RegulatedBus(const TSwitchedSHunt& s) { return s.fRegBus ? s.fRegBus : s.TheBus; }
}  // namespace

double TSwitchedSHunt::GetRegValue() {
  TBus* reg = RegulatedBus(*this);
  if (!reg) return 0;
  switch (fregType) {
    case ssrtVoltage: return reg->fvolt;
    case ssrtGenMVAr: return reg->SumGenMVR(false);  // the generators holding the regulated bus
    case ssrtCustomControl: return 0;  // custom expressions join with the expression engine
  }
  return 0;
}

bool TSwitchedSHunt::ShuntEnabledForControl(bool ignoreSolutionOptionsSSEnabled) {
  if (fAutoControl == sctForce) return true;
  if (fAutoControl != sctYes) return false;
  if (TheBus && TheBus->BusArea && !TheBus->BusArea->fAutoShunt) return false;
  if (ignoreSolutionOptionsSSEnabled) return true;
  return PRIVATE_ConMode == 4 ? TTavSolutionOptions::getEnableSVCControl() : TTavSolutionOptions::getEnableSSControl();
}

bool TSwitchedSHunt::ShuntHasSomethingToControl(bool writeToLogOnError) {
  if (fregType != ssrtGenMVAr) return true;
  TBus* reg = RegulatedBus(*this);
  if (reg && reg->GenNumberOnline(false) > 0) return true;
  if (writeToLogOnError)
    AddToMessageLogWithColors("Warning: switched shunt at bus " + std::to_string(TheBus ? TheBus->fnum : 0) +
                                  " is set to control generator Mvar, but no generator regulates its bus; it is "
                                  "not switched",
                              TTavSolutionOptions::getColorSwitchedShuntMessages(), clWhite, false);
  return false;
}

bool TSwitchedSHunt::ShuntNeedsToBeCheckedForAdjustment(double target, double rv) {
  if (!StatusIncludingReferenceLineStatusBoolean()) return false;
  if (fForceSolutionIgnoreMinMax) return true;
  const bool custom = fregType == ssrtCustomControl;
  float low = fVLow, high = fVHigh;
  bool continuous = GetUseContinuousElement();
  if (const TSwitchedShuntControlGroup* g = GroupInUse(*this)) {
    if (g->ForceSolutionIgnoreMinMax) return true;
    low = g->VLow;
    high = g->VHigh;
    continuous = g->HasContinuousElement;
  }
  const bool outside = rv < low || rv > high;
  switch (PRIVATE_ConMode) {
    case 1:
      if (custom) return false;
      return continuous ? (high >= low && rv != target) : (high > low && outside);
    case 2: return !custom && high >= low && rv != target;
    case 4:
      if (fSVCType == tsvsmo2) return high > low && outside;
      return !custom && high >= low && rv != target;
    default: return false;
  }
}

bool TSwitchedSHunt::DiscreteShuntCanSwitchInInnerPFLoop() {
  if (!Online() || !Discrete(*this)) return false;
  return ShuntEnabledForControl(false) && MaxMVR(false, false) > MinMVR(false, false) &&
         TTavSolutionOptions::getSSContPFInnerLoop() && CanBeSwitchedInInnerPowerFlowLoop;
}

void TSwitchedSHunt::RoundDiscreteUpToNextStep(TYBusStorage& ybus) {
  if (!Discrete(*this)) return;
  // A value on a step stays; one between steps goes to the step above it.
  const float same = NextStepOrSameStep(true);
  if (std::fabs(same - PRIVATE_NomValue) <= 1e-5f) return;
  changeNomValue(ybus, NextStep(true));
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

// ---------------------------------------------------------------------------------------
// Changing the nominal value

namespace {
// The candidate walk: cumulative nominal values of the steps of ref's sign in block and step
// order; it goes on while |sum| is within |ref| (at most, or below when strict) and answers
// the sum after the walk (after) and the one before its last step (before).
void CandidateWalk(const TSwitchedSHunt& s, double ref, bool strict, double& before, double& after) {
  double sum = 0;
  before = 0;
  auto goOn = [&] { return strict ? std::fabs(sum) < std::fabs(ref) : std::fabs(sum) <= std::fabs(ref); };
  for (int i = 1; i <= std::min<int>(s.fnblocks, 10) && goOn(); ++i) {
    if (Sign(s.blocks[i]) != Sign(ref) || Sign(ref) == 0) continue;
    for (int j = 0; j < s.steps[i] && goOn(); ++j) {
      before = sum;
      sum = static_cast<float>(sum + s.blocks[i]);
    }
  }
  after = sum;
}
// Sums of the first j steps of one sign, in block and step order.
double FirstSteps(const TSwitchedSHunt& s, bool positive, int j) {
  double sum = 0;
  for (int i = 1; i <= std::min<int>(s.fnblocks, 10) && j > 0; ++i) {
    if ((s.blocks[i] > 0) != positive) continue;
    for (int k = 0; k < s.steps[i] && j > 0; ++k, --j) sum += s.blocks[i];
  }
  return sum;
}
bool AllOrNothingDiscrete(const TSwitchedSHunt& s) {
  return (s.PRIVATE_ConMode == 1 || (s.PRIVATE_ConMode == 4 && s.fSVCType == tsvsmo2)) && KsBit(s.PRIVATE_BooByte, 2);
}
bool NoMoreSwitching(const TSwitchedSHunt& s) { return KsBit(s.PRIVATE_BooByte, 2) && KsBit(s.PRIVATE_BooByte, 3); }
// More steps than this are not enumerated into combinations; their single step values serve.
constexpr std::size_t kMaxCombinations = 100000;
}  // namespace

float TSwitchedSHunt::NextStepOrSameStep(bool roundToClosest) const {
  const double n = PRIVATE_NomValue;
  double b = 0, a = 0;
  CandidateWalk(*this, n, true, b, a);
  if (roundToClosest) return static_cast<float>(std::fabs(b - n) < std::fabs(a - n) ? b : a);
  const double lower = std::min(a, b), upper = std::max(a, b);
  return static_cast<float>(std::fabs(n - lower) <= 0.05 * std::fabs(lower) ? lower : upper);
}

void TSwitchedSHunt::GetNominalValueRangeBySpecifiedNumberOfSteps(int k, double& maxNom, double& minNom) const {
  const double n = PRIVATE_NomValue;
  int p = 0, q = 0;
  for (int i = 1; i <= std::min<int>(fnblocks, 10); ++i) (blocks[i] > 0 ? p : q) += steps[i];
  if (n == 0) {
    if (k < 1) return;
    maxNom = FirstSteps(*this, true, k);
    minNom = FirstSteps(*this, false, k);
    return;
  }
  // The steps in at present: those the walk passes before its sum reaches |n|.
  int s = 0;
  double sum = 0;
  for (int i = 1; i <= std::min<int>(fnblocks, 10) && std::fabs(sum) < std::fabs(n); ++i) {
    if (Sign(blocks[i]) != Sign(n)) continue;
    for (int j = 0; j < steps[i] && std::fabs(sum) < std::fabs(n); ++j, ++s) sum += blocks[i];
  }
  if (n > 0) {
    maxNom = p < k + s ? FirstSteps(*this, true, p) : FirstSteps(*this, true, k + s);
    minNom = s >= k ? FirstSteps(*this, true, s - k) : FirstSteps(*this, false, k - s);
  } else {
    minNom = q < k + s ? FirstSteps(*this, false, q) : FirstSteps(*this, false, k + s);
    maxNom = s >= k ? FirstSteps(*this, false, s - k) : FirstSteps(*this, true, k - s);
  }
}

void TSwitchedSHunt::CalculateMVARsEffect(double tolerance) {
  if (!theMVARSCombinations) theMVARSCombinations = std::make_unique<std::vector<float>>();
  if (PRIVATE_ConMode != 4 || fSVCType != tsvsmo2) return;
  std::vector<float> stepValues;
  for (int i = 1; i <= std::min<int>(fnblocks, 10); ++i)
    for (int j = 0; j < steps[i]; ++j) stepValues.push_back(blocks[i]);
  // The sums of the non-empty step combinations, each value once.
  std::vector<float> sums;
  bool zero = false;
  for (float step : stepValues) {
    std::vector<float> next = sums;
    next.push_back(step);
    for (float s : sums) next.push_back(static_cast<float>(s + step));
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    if (next.size() > kMaxCombinations) break;
    sums = std::move(next);
  }
  for (float s : sums) zero = zero || std::fabs(s) < tolerance;
  auto& v = *theMVARSCombinations;
  v.insert(v.end(), sums.begin(), sums.end());
  if (stepValues.size() >= 2 && !zero) v.push_back(0.0f);
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

float TSwitchedSHunt::CheckHowClosewithVector(double amount, double tolerance) const {
  const std::vector<float> none;
  const std::vector<float>& v = theMVARSCombinations ? *theMVARSCombinations : none;
  const auto i = static_cast<std::size_t>(std::lower_bound(v.begin(), v.end(), amount,
                                                           [](float x, double a) { return x < a; }) - v.begin());
  auto truncated = [&](std::size_t pos) { return pos < v.size() ? std::trunc(v[pos] * 1e6) / 1e6 : 0.0; };
  // Positions count from 1 here: the lower neighbour is used from the third position on.
  const double a = truncated(i);
  const double b = i + 1 >= 3 ? truncated(i - 1) : -99999.0;
  if (std::fabs(a - amount) <= tolerance) return static_cast<float>(a);
  return static_cast<float>(std::fabs(b - amount) < std::fabs(a - amount) ? b : a);
}

bool TSwitchedSHunt::ChangeShunt(double desiredChange, bool ignoreMinimumChange, TYBusStorage& ybus,
                                 double& actualChange, bool useLowHigh, double lowChangeToMeetVoltage,
                                 double highChangeToMeetVoltage, bool changeGroupIfAvailable,
                                 double& nominalValueForVoltageEstimate) {
  if (changeGroupIfAvailable && SSControlGroup)
    return SSControlGroup->ChangeShunt(desiredChange, ignoreMinimumChange, ybus, actualChange, useLowHigh,
                                       lowChangeToMeetVoltage, highChangeToMeetVoltage, nominalValueForVoltageEstimate);
  actualChange = 0;
  const double n = PRIVATE_NomValue;
  nominalValueForVoltageEstimate = n;
  if (!StatusIncludingReferenceLineStatusBoolean() || !std::isfinite(desiredChange)) return false;
  const bool custom = fregType == ssrtCustomControl;
  bool proceeds = false;
  switch (PRIVATE_ConMode) {
    case 1: proceeds = !NoMoreSwitching(*this) && !custom; break;
    case 2: proceeds = !custom; break;
    case 4: proceeds = fSVCType == tsvsmo1 || fSVCType == tsvsmo3 || (fSVCType == tsvsmo2 && !NoMoreSwitching(*this)); break;
    default: break;
  }
  if (!proceeds) return false;
  double upB = 0, downB = 0;
  ShuntRange(upB, downB, false);
  const bool allOrNothing = AllOrNothingDiscrete(*this);
  double t = n + desiredChange;
  if (desiredChange > upB || (t > n && allOrNothing)) t = n + upB;
  if (desiredChange < -downB || (t < n && allOrNothing)) t = n - downB;
  const double dead = ChangeShuntDeadband();
  bool change = std::fabs(t - n) > dead || ignoreMinimumChange;
  const bool discrete = PRIVATE_ConMode == 1 || (PRIVATE_ConMode == 4 && fSVCType == tsvsmo2);
  if (change && discrete && !allOrNothing) {
    const double e = t;
    if (PRIVATE_ConMode == 1) {
      double b = 0, a = 0;
      CandidateWalk(*this, t, false, b, a);
      const bool aNearer = std::fabs(a - t) < std::fabs(b - t);
      const double c = aNearer ? a : b, o = aNearer ? b : a;
      if (!useLowHigh) {
        t = c;
      } else {
        const double lo = n + lowChangeToMeetVoltage, hi = n + highChangeToMeetVoltage;
        if (lo <= c && c <= hi) {
          t = c;
        } else {
          const double cMiss = c < lo ? lo - c : c - hi;
          const double oMiss = std::min(std::fabs(o - lo), std::fabs(o - hi));
          t = (o > lo && o < hi) || oMiss < cMiss ? o : c;
        }
      }
      if (GetUseContinuousElement() && PRIVATE_MinContinuousElement != 0 && PRIVATE_MaxContinuousElement != 0) {
        if (e > t)
          t = e < t + PRIVATE_MaxContinuousElement ? e : t + PRIVATE_MaxContinuousElement;
        else if (e < t)
          t = e > t + PRIVATE_MinContinuousElement ? e : t + PRIVATE_MinContinuousElement;
      }
    } else {
      const bool made = !theMVARSCombinations;
      if (made) CalculateMVARsEffect(1e-4);
      t = CheckHowClosewithVector(t, 0.001);
      if (made) theMVARSCombinations.reset();
    }
    change = std::fabs(t - n) > dead;
  }
  if (change && fMaxAllowedStepsToMove > 0 && fModelSwitchingDelayInTSS) {
    double maxNom = n, minNom = n;
    GetNominalValueRangeBySpecifiedNumberOfSteps(fMaxAllowedStepsToMove, maxNom, minNom);
    t = ClampToRange(t, minNom, maxNom);
    change = std::fabs(t - n) > dead;
  }
  if (change) {
    actualChange = t - n;
    changeNomValue(ybus, static_cast<float>(t));
    if (allOrNothing) PRIVATE_BooByte = static_cast<std::uint8_t>(PRIVATE_BooByte | KsBitMask(3));
  }
  nominalValueForVoltageEstimate = PRIVATE_NomValue;
  return change;
}

void TSwitchedSHunt::FixOscillations(double newDel, bool setConModeFixed) {
  if (newDel == 0 || newDel != -fprevdel) {
    fOscCnt = 0;
    return;
  }
  if (fOscCnt < 255) ++fOscCnt;
  if (fOscCnt < 3) return;
  const std::string id = whoAmI(TTavSolutionOptions::GetMessLogIDType(), 1);
  std::string text = GetLOGCaption("Globals", "KsT_Log_Controlofappearstobeoscillatingandwillbesetoffcont:1") + id;
  if (setConModeFixed) {
    text += GetLOGCaption("Globals", "KsT_Log_Controlofappearstobeoscillatingandwillbesetoffcont:4");
    SetConMode(0, false);
  } else {
    text += GetLOGCaption("Globals", "KsT_Log_Controlofappearstobeoscillatingandwillbesetoffcont:3");
    fAutoControl = sctNo;
  }
  AddToMessageLogWithColors(text, TTavSolutionOptions::getColorSwitchedShuntMessages(), clWhite, false);
}
