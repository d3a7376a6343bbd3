// A branch's ratings, the limit group's choices of rating set, unit and monitored end, the
// flow-against-limit comparison of limit monitoring, contingency analysis and the OPF, the
// shown violations, pie-chart loading and the OPF's MVA-binding state.
#include <cmath>
#include <cstdlib>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "foundation/fields/FieldNames.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"

namespace {
// Ratings convert to amperes with this fixed root of three.
constexpr double kSqrt3 = 1.732051;

double PowerBase() {
  const double b = GetSystemMVABaseInPowerUnits();
  return b > 0 ? b : CaseSystemMVABase();
}
double MVABase() {
  const double b = GetSystemMVABase();
  return b > 0 ? b : CaseSystemMVABase();
}
TPowerSystem* CaseOf(const TTRLine& l) { return l.pfbs ? l.pfbs->BusPS : nullptr; }
bool DCModeOf(const TTRLine& l) {
  const TPowerSystem* ps = CaseOf(l);
  return ps && ps->DCPFMode();
}
double AmpsPerPU(double kv) { return kv > 0 ? MVABase() / (kv * kSqrt3) * 1000.0 : 0.0; }
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
}  // namespace

// ---- Ratings

void TTRLine::SetLim(int ratingSet, float value) {
  if (ratingSet < 1 || ratingSet > kBranchLimitCount) return;
  lim[static_cast<std::size_t>(ratingSet - 1)] = value;
}
void TTRLine::SetLimAmp(int ratingSet, float amps) {
  if (ratingSet < 1 || ratingSet > kBranchLimitCount) return;
  const double kv = pfbs ? pfbs->fnomvoltage : 0.0;
  SetLim(ratingSet, static_cast<float>(Finite(amps * kSqrt3 * kv / (MVABase() * 1000.0))));
}
float TTRLine::GetLimSpecified(int ratingSet) const {
  if (ratingSet == 0) return MostRestrictiveLimit();
  if (ratingSet < 1 || ratingSet > kBranchLimitCount) return 0;
  return lim[static_cast<std::size_t>(ratingSet - 1)];
}
double TTRLine::GetLimSpecifiedAmp(int ratingSet) const {
  return GetLimSpecified(ratingSet) * AmpsPerPU(pfbs ? pfbs->fnomvoltage : 0.0);
}
float TTRLine::MostRestrictiveLimit() const {
  float best = 0;
  for (float l : lim)
    if (l > 0 && (best == 0 || l < best)) best = l;
  return best;
}

TLimitSet* TTRLine::LimitGroup() const {
  const TPowerSystem* ps = CaseOf(*this);
  return ps ? ps->LimitSetMonEle(MonEle == 0 ? 1 : MonEle) : nullptr;
}
int TTRLine::TheRatingSet() const {
  const TLimitSet* g = LimitGroup();
  return g ? g->LineRateSet : 1;
}
int TTRLine::TheCTGRatingSet() const {
  const TLimitSet* g = LimitGroup();
  return g ? g->PostCTGLineRateSet() : 1;
}
void TTRLine::SetTheRatingSet(int ratingSet) {
  if (TLimitSet* g = LimitGroup(); g && ratingSet >= 0 && ratingSet <= kBranchLimitCount)
    g->LineRateSet = static_cast<std::uint8_t>(ratingSet);
}
double TTRLine::TheBranchLimPercent() const {
  const TLimitSet* g = LimitGroup();
  return g ? g->LinePercent * 100.0 : 100.0;
}
int TTRLine::TheLimBranchAmpMVA() const {
  const TLimitSet* g = LimitGroup();
  return g ? g->LimBranchAmpMVA : 1;
}

double TTRLine::GetTheLim(int, int ratingSet) const { return GetLimSpecified(ratingSet); }
double TTRLine::GetTheLimAmp(int outputType, int ratingSet, const TBus* nearBus) const {
  return GetTheLim(outputType, ratingSet) * AmpsPerPU(nearBus ? nearBus->fnomvoltage : 0.0);
}
double TTRLine::GetPercent(int ratingSet, const TBus* nearBus, bool forDCPF) const {
  const double rating = GetLimSpecified(ratingSet);
  if (rating == 0) return 0;
  return Finite(MVA(nearBus, forDCPF) / rating * 100.0);
}
double TTRLine::MaxPercent(int ratingSet, bool forDCPF) const {
  return std::max(GetPercent(ratingSet, pfbs, forDCPF), GetPercent(ratingSet, ptbs, forDCPF));
}

bool TTRLine::UsesAmpLimits(int limBranchAmpMVA) const {
  if (limBranchAmpMVA == 1 || pxf) return false;
  return pfbs && ptbs && pfbs->fnomvoltage != 0 && pfbs->fnomvoltage == ptbs->fnomvoltage;
}
double TTRLine::GetLimAmpMVA(int ratingSet, int limBranchAmpMVA) const {
  if (UsesAmpLimits(limBranchAmpMVA)) return GetLimSpecifiedAmp(ratingSet);
  return GetLimSpecified(ratingSet) * PowerBase();
}

// ---- Limit reporting and monitoring

bool TTRLine::ReportLimits(TKsAppType theApp, bool ignoreRadials, bool checkMonEle, bool ignoreStatus) const {
  if (!pfbs || !ptbs) return false;
  if (!ignoreStatus && (FullyOpen() || pfbs->fstatus == 0 || ptbs->fstatus == 0)) return false;
  if (PRIVATE_LineBypass == 0) return false;
  const auto qualifies = [](TBus* b) {
    return b->BusArea && b->BusZone && b->BusArea->fReportLimits && b->BusZone->fReportLimits &&
           b->WithinBusGroupKVLims();
  };
  if (!qualifies(pfbs) && !qualifies(ptbs)) return false;
  if (ignoreRadials && IsRadial(true, 0)) return false;
  if (checkMonEle && MonEle <= 0) return false;
  if (theApp == ksaLPOPF || theApp == ksaNOPF) {
    const bool fromEnforces = pfbs->BusArea && pfbs->BusArea->OPFEnforceBranchLim();
    const bool toEnforces = ptbs->BusArea && ptbs->BusArea->OPFEnforceBranchLim();
    return fromEnforces || toEnforces;
  }
  return true;
}

bool TTRLine::MonitorActual() const {
  const TPowerSystem* ps = CaseOf(*this);
  if (MonEle <= 0 || !ps) return false;
  const TLimitSet* g = ps->LimitSetMonEle(MonEle);
  return g && !g->Disabled && ReportLimits(ksaPF, ps->GetNoRadialOptionConsideringITP(), true, false);
}

bool TTRLine::ViolatedNormalInPresentCase() const {
  if (!MonitorActual() || !pfbs->IslandSolved()) return false;
  if (fStatus != 1 && !ptbs->IslandSolved()) return false;
  const TLimitSet* g = LimitGroup();
  if (!g) return false;
  const bool dc = DCModeOf(*this);
  TypeOfLimitViol kind;
  double value = 0, limit = 0;
  const TBus* end = nullptr;
  return LimitViolation(dc, false, dc ? 1 : g->LimBranchAmpMVA, g->LimBranchEndMonitor, g->LineRateSet,
                        g->LinePercent, kind, value, limit, end);
}

void TTRLine::LimitFLows(bool forDCPF, bool useMW, int limBranchAmpMVA, int limitSet, double& fromFlow,
                         double& toFlow, double& tLim, bool& inMVA) const {
  if (UsesAmpLimits(limBranchAmpMVA) && !useMW) {
    fromFlow = ActAmps(pfbs, forDCPF);
    toFlow = ActAmps(ptbs, forDCPF);
    inMVA = false;
    tLim = GetLimAmpMVA(limitSet, limBranchAmpMVA);
    return;
  }
  inMVA = true;
  const double base = PowerBase();
  if (useMW) {
    fromFlow = MW(pfbs, forDCPF) * base;
    toFlow = MW(ptbs, forDCPF) * base;
    tLim = GetLimAmpMVA(limitSet, limBranchAmpMVA);
    return;
  }
  fromFlow = MVA(pfbs, forDCPF) * base;
  toFlow = MVA(ptbs, forDCPF) * base;
  if (forDCPF && TTavSolutionOptions::getDCVarCorrLimit())
    tLim = GetCVoltMWLimit(limBranchAmpMVA, limitSet);
  else
    tLim = GetLimAmpMVA(limitSet, limBranchAmpMVA);
}

bool TTRLine::LimitViolation(bool forDCPF, bool useMW, int limBranchAmpMVA, int limBranchEndMonitor,
                             int branchLimitSet, double branchLim, TypeOfLimitViol& theLimitType, double& value,
                             double& limit, const TBus*& theEnd) const {
  double fromFlow = 0, toFlow = 0;
  bool inMVA = true;
  LimitFLows(forDCPF, useMW, limBranchAmpMVA, branchLimitSet, fromFlow, toFlow, limit, inMVA);
  theEnd = nullptr;
  value = 0;
  theLimitType = inMVA ? lmBranchMVA : lmBranchAmp;
  bool atFrom = false;
  if (limBranchEndMonitor == 0)
    atFrom = std::fabs(fromFlow) >= std::fabs(toFlow);
  else if (limBranchEndMonitor == 1)
    atFrom = std::fabs(fromFlow) <= std::fabs(toFlow);
  else
    return false;
  value = atFrom ? fromFlow : toFlow;
  theEnd = atFrom ? pfbs : ptbs;
  if (limit <= 0) return false;
  return std::fabs(value) > branchLim * limit;
}

namespace {
bool TapAtMin(const TTRLine& l) {
  if (!l.pxf) return false;
  if (l.btype == kXFTypeLTC || l.btype == kXFTypeMvar) return l.taprat() <= l.pxf->fTapMin;
  return l.btype == kXFTypePhase && l.phase <= l.pxf->fTapMin;
}
bool TapAtMax(const TTRLine& l) {
  if (!l.pxf) return false;
  if (l.btype == kXFTypeLTC || l.btype == kXFTypeMvar) return l.taprat() >= l.pxf->fTapMax;
  return l.btype == kXFTypePhase && l.phase >= l.pxf->fTapMax;
}
bool EndPercentViolated(const TTRLine& l, std::int32_t location) {
  const TPowerSystem* ps = CaseOf(l);
  bool valid = false;
  const double v = l.SGGetValueObj(ksfield::LinePercent, location, ps ? ps->OutputType() : otPresent, valid);
  return valid && v >= l.TheBranchLimPercent();
}
bool MaxPercentViolated(const TTRLine& l, std::int32_t) {
  return l.MaxPercent(l.TheRatingSet(), DCModeOf(l)) >= l.TheBranchLimPercent();
}
constexpr struct {
  TSGFieldType field;
  bool (*rule)(const TTRLine&, std::int32_t);
} kViolationRules[] = {
    {ksfield::XFTapMin, [](const TTRLine& l, std::int32_t) { return TapAtMin(l); }},
    {ksfield::XFTapMax, [](const TTRLine& l, std::int32_t) { return TapAtMax(l); }},
    {ksfield::LineMW, &EndPercentViolated},
    {ksfield::LineMVR, &EndPercentViolated},
    {ksfield::LineMVA, &EndPercentViolated},
    {ksfield::LinePercent, &EndPercentViolated},
    {ksfield::LineMaxPercent, &MaxPercentViolated},
};
}  // namespace

bool TTRLine::LimitViolField(TSGFieldType field, std::int32_t location) const {
  for (const auto& r : kViolationRules)
    if (r.field == field) return r.rule(*this, location);
  return false;
}

double TTRLine::GetPercentForPieChart(int, const TBus* nearBus, int pieChartStyle, int pieChartShowMax) const {
  const TPowerSystem* ps = CaseOf(*this);
  if (!ps || pieChartStyle < 0 || pieChartStyle > 5) return 0;
  if (pieChartStyle == 4) return MaxFlowOverAllContingencies >= 0 ? std::fabs(MaxFlowOverAllContingencies) : 0.0;
  if (pieChartStyle == 5) return std::fabs(nearBus == ptbs ? PTDFT(Energized()) : PTDFF(Energized()));
  const bool forDC = ps->DCPFMode();
  const double base = PowerBase();
  double p = 0, q = 0;
  PQ(nearBus, p, q, forDC);
  p *= base;
  q *= base;
  double s2 = p * p + q * q;
  const bool amps = pieChartStyle == 3 && UsesAmpLimits(0);
  double a = amps ? ActAmps(nearBus, forDC) : 0.0;
  if (pieChartShowMax == 1) {
    const TBus* other = nearBus == pfbs ? ptbs : pfbs;
    double p2 = 0, q2 = 0;
    PQ(other, p2, q2, forDC);
    p2 *= base;
    q2 *= base;
    const double s22 = p2 * p2 + q2 * q2;
    const double a2 = amps ? std::fabs(ActAmps(other, forDC)) : 0.0;
    const TLimitSet* g = MonEle == 0 ? nullptr : LimitGroup();
    const int monitor = g ? g->LimBranchEndMonitor : 0;
    if (monitor == 0 || monitor == 1) {
      // The end the group judges: the larger flow for 0, the smaller for 1.
      const auto wins = [monitor](double candidate, double present) {
        return monitor == 0 ? candidate > present : candidate < present;
      };
      if (pieChartStyle == 0 || (pieChartStyle == 3 && !amps)) {
        if (wins(s22, s2)) s2 = s22;
      } else if (pieChartStyle == 1) {
        if (wins(std::fabs(p2), std::fabs(p))) p = p2;
      } else if (pieChartStyle == 2) {
        if (wins(std::fabs(q2), std::fabs(q))) q = q2;
      } else if (wins(a2, a)) {
        a = a2;
      }
    }
  }
  const double rating = GetLimSpecified(TheRatingSet()) * base;
  if (!(rating > 0)) return 0;
  double fraction = 0;
  if (pieChartStyle == 1)
    fraction = p / rating;
  else if (pieChartStyle == 2)
    fraction = q / rating;
  else if (amps) {
    const double ampLimit = GetLimAmpMVA(TheRatingSet(), 0);
    fraction = ampLimit > 0 ? a / ampLimit : 0.0;
  } else
    fraction = std::sqrt(s2) / rating;
  return Finite(std::fabs(fraction));
}

// ---- OPF binding state

std::uint8_t TTRLine::MVABinding(float theLimit) const {
  const TPowerSystem* ps = CaseOf(*this);
  if (!ps || !FullyClosed() || theLimit == 0) return 0;
  return ReportLimits(ksaLPOPF, ps->GetNoRadialOptionConsideringITP(), false, false) ? fMVABinding : 0;
}
std::string TTRLine::MVABindingString(std::uint8_t state) {
  switch (state) {
    case 0: return "No";
    case 1: return "Yes";
    case 2: return "Always";
    default: return {};
  }
}
bool TTRLine::SetMVABinding(double theFlow, double theLimit, double autoReleasePercent) {
  const std::uint8_t b = MVABinding(static_cast<float>(theLimit));
  if (b != 1) return b == 2;
  if (std::fabs(theFlow) > autoReleasePercent / 100.0 * theLimit) return true;
  fMVABinding = 0;
  return false;
}

// The base-case record answers for itself once the base-case comparison is built.
bool TTRLine::HasTapOrPhaseInBaseCase() const {
  return std::fabs(PRIVATE_TapRat - 1.0) > 1e-6 || std::fabs(phase) > 1e-6;
}

// ---- Radial test

bool TTRLine::IsRadial(bool ignoreStatus, int levelsToCheck) const {
  if (!pfbs || !ptbs) return false;
  return pfbs->IsRadial(ignoreStatus, levelsToCheck) || ptbs->IsRadial(ignoreStatus, levelsToCheck);
}
