// Per-branch results of the system-wide analyses: PTDF and the headroom it implies, LODF and
// the post-outage flow, MW-mile contributions, the limit and tap states along PV and QV
// curves, GIC quantities, fault currents and D-FACTS suitability.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "case/base/TrackRecords.h"
#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "foundation/fields/FieldNames.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SolutionOptions.h"

namespace {
TPowerSystem* CaseOf(const TTRLine& l) { return l.pfbs ? l.pfbs->BusPS : nullptr; }
double MVABase() {
  const double b = GetSystemMVABase();
  return b > 0 ? b : CaseSystemMVABase();
}
}  // namespace

// ---- PTDF

double TTRLine::PTDFF(bool isEnergized) const { return isEnergized ? fPTDFF : 0.0; }
double TTRLine::PTDFT(bool isEnergized) const { return isEnergized ? fPTDFT : 0.0; }

double TTRLine::PTDFMaxFlow(int branchLimitSet, bool forDCPF) const {
  double p = 0, q = 0;
  PQ(pfbs, p, q, forDCPF);
  const double l = GetLimSpecified(branchLimitSet);
  double d = l * l - q * q;
  // With more Mvar than the rating there is no MW room at all.
  d = d > 0 ? std::sqrt(d) : 0.0;
  const double phi = PTDFF(Energized());
  if (phi > 0) return d > p ? (d - p) / phi : 0.0;
  if (phi == 0) return 1e10;
  return p >= -d ? std::fabs((d + p) / phi) : 0.0;
}

bool TTRLine::PTDFIntoBus(const TBus* bus, double zeroTol, double& ptdf, bool& isZero) const {
  ptdf = 0;
  isZero = false;
  if (!bus || (bus != pfbs && bus != ptbs)) return false;
  ptdf = bus == pfbs ? fPTDFT : fPTDFF;
  isZero = std::fabs(ptdf) < zeroTol;
  return ptdf > zeroTol;
}

float TTRLine::MWMileContrib(bool aTie, bool atFromEnd, float transSize, float theLength, bool onlyIncrease,
                             bool discountReductions, bool forDCPF) const {
  const bool e = Energized();
  const float m = static_cast<float>((atFromEnd ? PTDFF(e) : PTDFT(e)) * transSize * theLength);
  const double f = MW(atFromEnd ? pfbs : ptbs, forDCPF);
  if (aTie) onlyIncrease = discountReductions = false;
  if (!onlyIncrease && !discountReductions) return m;
  const bool sameDirection = m * f >= 0;
  if (sameDirection) return onlyIncrease ? std::fabs(m) : 0.0f;
  return discountReductions ? -std::fabs(m) : 0.0f;
}

// ---- LODF

double TTRLine::GetLODF() const {
  if (!Energized()) return 0;
  const TPowerSystem* ps = CaseOf(*this);
  const TTRLine* out = ps ? ps->GetLODFOutagedLine() : nullptr;
  if (out && ps->LODFOutagedLineIsOpen() && out->fLODF != 0) return fLODF / out->fLODF;
  return fLODF;
}

double TTRLine::LODFCTGMW(const TBus* nearBus) const {
  if (FullyOpen()) return 0;
  const TPowerSystem* ps = CaseOf(*this);
  const bool dc = ps && ps->DCPFMode();
  const double a = MW(nearBus, dc);
  const TTRLine* out = ps ? ps->GetLODFOutagedLine() : nullptr;
  if (!out) return a;
  double c = 0;
  const TLODFCalcObject* calc = ps->LODFCalcObject.get();
  if (ps->CalculateMWIgnoreStatusFromImpedancesForLODF() && calc && calc->FromLCDFBus && calc->ToLCDFBus) {
    // The outaged group's own impedance decides its flow before the outage.
    if (calc->X != 0)
      c = (calc->FromLCDFBus->fangle - calc->ToLCDFBus->fangle - calc->Phase * std::numbers::pi / 180.0) / calc->X;
  } else {
    c = out->MWIgnoreStatus(ps->GetLODFFlowToFromBus() ? out->ptbs : out->pfbs, dc);
  }
  const double result = nearBus == pfbs ? a + fLODF * c : a - fLODF * c;
  return std::isfinite(result) ? result : a;
}

// ---- GIC

float TTRLine::GetGICDCAmpsFrom() const { return fGIC_DCAmps_F3 / 3.0f; }
float TTRLine::GetGICDCAmpsTo() const { return fGIC_DCAmps_T3 / 3.0f; }

void TTRLine::GIC_ClearInput() {
  fGIC_G3 = 0;
  fGIC_DCVoltInput = 0;
  fGIC_UsePFR = true;
  fGIC_CustomR1 = 0;
  if (pxf) pxf->GIC_ClearInput();
  if (LineShuntList)
    for (auto& sh : *LineShuntList) sh->GIC_ClearInput();
}

namespace {
float LineShuntGIC(const TTRLine& l, bool atFrom) {
  float sum = 0;
  if (l.LineShuntList)
    for (const auto& sh : *l.LineShuntList)
      if (sh->ShuntAtFromBus() == atFrom) sum += sh->GIC_DCAmpFlowToNeutral();
  return sum;
}
}  // namespace
float TTRLine::getTotalLineShuntGIC_From3() const { return LineShuntGIC(*this, true); }
float TTRLine::getTotalLineShuntGIC_To3() const { return LineShuntGIC(*this, false); }

double TTRLine::GIC_PFR1() const {
  const double kv = pfbs ? pfbs->fnomvoltage : 0.0;
  return RBeingUsed(false) * kv * kv / MVABase();
}
double TTRLine::GIC_UsedR1() const {
  if (!fGIC_UsePFR && fGIC_CustomR1 != 0) return fGIC_CustomR1;
  return GIC_PFR1();
}
double TTRLine::GIC_Get3PhaseGMhosLine() {
  double g = 0;
  const bool seriesCapInUse = IsSeriesCap && PRIVATE_LineBypass != 0;
  const bool sameKV = pfbs && ptbs && pfbs->fnomvoltage == ptbs->fnomvoltage;
  if (!seriesCapInUse && sameKV) g = 1.0 / std::max(GIC_UsedR1() / 3.0, 5e-4);
  fGIC_G3 = static_cast<float>(g);
  return g;
}
float TTRLine::GIC_DCAmpFlowFromToTo() const {
  if (!inService() || !pfbs || !ptbs) return 0;
  return static_cast<float>((pfbs->GetGICDCVolt() + fGIC_DCVoltInput - ptbs->GetGICDCVolt()) * fGIC_G3);
}

// The fault analysis keeps its results beside the case; without them every current is 0.
double TTRLine::FaultPUAmps(int, const TBus*) const { return 0; }

// ---- D-FACTS suitability

namespace {
// Before the simulation options are read their frequency is 0; the usual 60 Hz stands in.
constexpr double kDefaultNominalHz = 60.0;
// The smallest reactance a D-FACTS device may sit on: 47 uH at the nominal frequency, per unit
// of the from bus's impedance base.
double MinDFactsX(const TTRLine& l) {
  const double kv = l.pfbs ? l.pfbs->fnomvoltage : 0.0;
  const double zbase = kv * kv / MVABase();
  if (zbase <= 0) return 0;
  const double f = TTavSimulationOptions::getSysNominalFrequency();
  return 2 * std::numbers::pi * (f > 0 ? f : kDefaultNominalHz) * 47e-6 / zbase;
}
}  // namespace

bool TTRLine::LineOKforDFACTS() const {
  if (MinDFactsX(*this) >= PRIVATE_x) return false;
  return !pxf && !IsSeriesCap;
}
std::string TTRLine::MsgWhyLineIsNotOKForDFACTS() const {
  std::string text;
  if (pxf) text = "the line is a transformer";
  if (IsSeriesCap) text = "the line is a series cap";
  if (MinDFactsX(*this) >= PRIVATE_x) text = "the line x is smaller than 47 \xC2\xB5H";
  return text;
}

// ---- PV and QV tracking

void TTRLine::TogglePVMonitoring(std::int16_t& theParam, std::string& theString) {
  theParam = theParam >= 0 && theParam < 2 ? static_cast<std::int16_t>(theParam + 1) : std::int16_t{0};
  static constexpr const char* kTexts[] = {"NO", "FROM-TO", "TO-FROM"};
  theString = kTexts[theParam];
}

namespace {
struct TTrackPair {
  std::unique_ptr<std::vector<std::uint8_t>>* status = nullptr;
  std::unique_ptr<std::vector<float>>* transf = nullptr;
};
TTrackPair Pair(TTRLine& l, TKsAppType type, bool limitKind) {
  if (type == ksaPVC)
    return limitKind ? TTrackPair{&l.PVTrackStatusVectorLim, &l.PVTrackTransfVectorLim}
                     : TTrackPair{&l.PVTrackStatusVectorMvar, &l.PVTrackTransfVectorMvar};
  if (type == ksaQVC)
    return limitKind ? TTrackPair{&l.QVTrackStatusVectorLim, &l.QVTrackTransfVectorLim}
                     : TTrackPair{&l.QVTrackStatusVectorMvar, &l.QVTrackTransfVectorMvar};
  return {};
}
}  // namespace

void TTRLine::InitializePVQVTrackVectors(TKsAppType theType, bool limitKind) {
  const TTrackPair p = Pair(*this, theType, limitKind);
  if (!p.status) return;
  if (!*p.status) *p.status = std::make_unique<std::vector<std::uint8_t>>();
  if (!*p.transf) *p.transf = std::make_unique<std::vector<float>>();
  (*p.status)->clear();
  (*p.transf)->clear();
}
void TTRLine::CleanPVQVTrackVectors(TKsAppType theType, bool limitKind) {
  const TTrackPair p = Pair(*this, theType, limitKind);
  if (!p.status) return;
  if (*p.status) (*p.status)->clear();
  if (*p.transf) (*p.transf)->clear();
}
bool TTRLine::GetPVQVTrackVectors(TKsAppType theType, bool limitKind, std::vector<std::uint8_t>*& statuses,
                                  std::vector<float>*& transfers) {
  statuses = nullptr;
  transfers = nullptr;
  const TTrackPair p = Pair(*this, theType, limitKind);
  if (!p.status) return false;
  if (!*p.status || !*p.transf) InitializePVQVTrackVectors(theType, limitKind);
  statuses = p.status->get();
  transfers = p.transf->get();
  return true;
}

void TTRLine::RecordPVQVCurrentLimit(TKsAppType theType, bool limitKind, float currentTransf, bool mustOrder) {
  std::uint8_t s = 0;
  if (limitKind) {
    bool valid = false;
    const double percent = SGGetValueObj(ksfield::LineMaxPercent, 0, otPresent, valid);
    if (!valid || !std::isfinite(percent)) return;
    s = percent / 100.0 >= 1 ? 3 : 2;
  } else {
    if (!pxf) return;
    const double tap = pxf->ConvertTapFromSystemToTransformer(PRIVATE_TapRat, false);
    const double mx = pxf->ConvertTapFromSystemToTransformer(pxf->fTapMax, false);
    const double mn = pxf->ConvertTapFromSystemToTransformer(pxf->fTapMin, false);
    s = tap >= mx ? 3 : tap <= mn ? 1 : 2;
  }
  std::vector<std::uint8_t>* st = nullptr;
  std::vector<float>* tr = nullptr;
  if (GetPVQVTrackVectors(theType, limitKind, st, tr)) RecordTrackState(*st, *tr, s, currentTransf, mustOrder);
}

std::uint8_t TTRLine::GetPVQVLimitByteAtTransfer(TKsAppType theType, bool limitKind, float transf) const {
  const TTrackPair p = Pair(const_cast<TTRLine&>(*this), theType, limitKind);
  if (!p.status || !*p.status || !*p.transf) return 0;
  return TrackStateAtTransfer(**p.status, **p.transf, transf);
}

std::string TTRLine::GetPVQVLimitStringAtTransfer(TKsAppType theType, bool limitKind, float transf) const {
  const std::uint8_t s = GetPVQVLimitByteAtTransfer(theType, limitKind, transf);
  if (limitKind) {
    if (s == 1 || s == 2) return "Within Limits";
    return s == 3 ? "At Max" : std::string();
  }
  switch (s) {
    case 1: return "At Min";
    case 2: return "Within Range";
    case 3: return "At Max";
    default: return {};
  }
}

bool TTRLine::ShouldBeIncludedInTrackPVQVResults(TKsAppType theType, bool limitKind,
                                                  bool onlyIncludeIfChanging) const {
  const TTrackPair p = Pair(const_cast<TTRLine&>(*this), theType, limitKind);
  return p.status && TrackRecordWorthListing(p.status->get(), onlyIncludeIfChanging);
}
