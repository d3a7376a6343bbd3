// Load power: the constant-power, constant-current and constant-impedance parts at the bus
// voltage, distributed generation, scaling, the Jacobian terms, status and OPF benefit.
#include <cmath>
#include <numbers>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kMinDerivativeVolt = 0.0001;

// The share of a constant-power part left at voltage v below the threshold vs: half a cosine
// wave from 0 at v = 0 to 1 at v = vs.
double PowerFade(double v, double vs) {
  if (vs > v && vs > 0) return 0.5 * (1.0 - std::cos(kPi * v / vs));
  return 1.0;
}
// The constant-current part's power per unit of its value: v above vi, pulled to 0 by a
// quarter sine wave below it.
double CurrentFade(double v, double vi) {
  if (vi > v && vi > 0) return std::sin(kPi / 2.0 * v / vi) * v;
  return v;
}

bool BusOpen(const TBus* bus) { return bus && bus->fstatus == 0; }
bool BusClosed(const TBus* bus) { return !bus || bus->fstatus == 1; }
bool InDCMode(const TBus* bus) { return bus && bus->BusPS && bus->BusPS->DCPFMode(); }
double Voltage(const TBus* bus) { return bus ? bus->fvolt : 1.0; }
// Thresholds of the options for a bus that belongs to a case; none otherwise.
double MinVoltS(const TBus* bus) { return bus && bus->BusPS ? TTavSolutionOptions::getMinVoltSLoad() : 0.0; }
double MinVoltI(const TBus* bus) { return bus && bus->BusPS ? TTavSolutionOptions::getMinVoltILoad() : 0.0; }
double Finite(double v, double fallback = 0.0) { return std::isfinite(v) ? v : fallback; }

// The voltage-dependent power of one quantity's three parts.
double PartsAtVoltage(const TBus* bus, bool allowLow, float z, float s, float i) {
  const double v = Voltage(bus);
  const double vs = allowLow ? MinVoltS(bus) : 0.0;
  const double vi = allowLow ? MinVoltI(bus) : 0.0;
  float p = static_cast<float>(z * v * v);
  p = static_cast<float>(p + s * PowerFade(v, vs));
  p = static_cast<float>(p + i * CurrentFade(v, vi));
  return p;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Status

void TBusLoad::SetStatus(std::uint8_t value) {
  TPowerSystem* ps = TheBus ? TheBus->BusPS : nullptr;
  if (ps && value != fstatus) {
    TIsland* island = TheBus->pIsland;
    const bool viable = island && island->fViable;
    if (fstatus == 0 && value != 0) {
      ps->UpdateDerivedStatus = true;
      if (!viable)
        ps->SetCheckTopology(true);
      else
        ++island->NumberOfOnlineBusLoadsInTheIsland;
    } else if (fstatus == 1 && value != 1) {
      ps->UpdateDerivedStatus = true;
      if (viable && --island->NumberOfOnlineBusLoadsInTheIsland < 1) ps->SetCheckTopology(true);
    }
  }
  fstatus = value;
}

bool TBusLoad::Online() const { return fstatus == 1 && TheBus && TheBus->fstatus == 1; }

// ---------------------------------------------------------------------------------------
// Power

double TBusLoad::CnstMW(bool forDCPF, bool allowLowVoltageEffects) const {
  if (forDCPF) return NominalMW(false, true);
  return PartsAtVoltage(TheBus, allowLowVoltageEffects, fzmw, fsmw, fimw);
}

double TBusLoad::CnstMVR(bool forDCPF, bool allowLowVoltageEffects) const {
  if (forDCPF) return NominalMVR(false, true);
  return PartsAtVoltage(TheBus, allowLowVoltageEffects, fzmvr, fsmvr, fimvr);
}

float TBusLoad::NominalMW(bool ignoreStatus, bool) const {
  if (!ignoreStatus && (fstatus != 1 || !BusClosed(TheBus))) return 0;
  return fsmw + fimw + fzmw;
}

float TBusLoad::NominalMVR(bool ignoreStatus, bool forDCPF) const {
  if (!ignoreStatus && (fstatus != 1 || !BusClosed(TheBus) || forDCPF)) return 0;
  return fsmvr + fimvr + fzmvr;
}

float TBusLoad::MW(bool forDCPF) const {
  if (fstatus == 0 || BusOpen(TheBus)) return 0;
  return static_cast<float>(CnstMW(forDCPF, true) * MWScaling(true));
}

float TBusLoad::MVR(bool forDCPF) const {
  if (fstatus == 0 || BusOpen(TheBus)) return 0;
  return static_cast<float>(CnstMVR(forDCPF, true) * MVRScaling());
}

float TBusLoad::MWIS(bool forDCPF) const {
  if (fstatus == 1 && BusClosed(TheBus)) return MW(forDCPF);
  return NominalMW(true, forDCPF) * MWScaling(true);
}

float TBusLoad::MVRIS(bool forDCPF) const {
  if (fstatus == 1 && BusClosed(TheBus)) return MVR(forDCPF);
  return NominalMVR(true, forDCPF) * MVRScaling();
}

float TBusLoad::MWScaling(bool returnDC) const {
  float s = fmwscale;
  if (const TArea* area = GetShuntObjectArea()) {
    s *= area->fmwscale;
    if (returnDC && InDCMode(TheBus)) s *= TheBus->fDCLossMult;
  }
  if (const TZone* zone = GetShuntObjectZone()) s *= zone->fmwscale;
  return s;
}

float TBusLoad::MVRScaling() const {
  float s = fmvrscale;
  if (const TArea* area = GetShuntObjectArea()) s *= area->fmvrscale;
  if (const TZone* zone = GetShuntObjectZone()) s *= zone->fmvrscale;
  return s;
}

double TBusLoad::DeviceTotalMVACapacityPU(bool includeOutOfService, bool forDCPF) const {
  return std::hypot(NominalMW(includeOutOfService, forDCPF), NominalMVR(includeOutOfService, forDCPF));
}

double TBusLoad::Amps(bool forDCPF) const {
  if (!TheBus) return 0;
  const double kv = std::sqrt(3.0) * TheBus->fvolt * TheBus->fnomvoltage;
  if (kv == 0) return 0;
  return Finite(GetSystemMVABase() * 1000.0 * std::hypot(MW(forDCPF), MVR(forDCPF)) / kv);
}

float TBusLoad::GetParFac(bool forDCPF) const { return fstatus != 0 && MW(forDCPF) > 0 ? fParFac : 0.0f; }

// ---------------------------------------------------------------------------------------
// Distributed generation

float TBusLoad::DistGenMW(bool forDCPF) const {
  if (fstatus == 0 || fDistStatus == 0 || BusOpen(TheBus)) return 0;
  if (forDCPF) return fDistMWInput;
  return static_cast<float>(fDistMWInput * PowerFade(Voltage(TheBus), MinVoltS(TheBus)));
}

float TBusLoad::DistGenMVR(bool forDCPF) const {
  if (fstatus == 0 || fDistStatus == 0 || BusOpen(TheBus)) return 0;
  if (forDCPF) return fDistMvarInput;
  return static_cast<float>(fDistMvarInput * PowerFade(Voltage(TheBus), MinVoltS(TheBus)));
}

float TBusLoad::DistGenMWIS(bool forDCPF) const {
  return fstatus != 0 && !BusOpen(TheBus) ? DistGenMW(forDCPF) : fDistMWInput;
}

float TBusLoad::DistGenMVRIS(bool forDCPF) const {
  return fstatus != 0 && !BusOpen(TheBus) ? DistGenMVR(forDCPF) : fDistMvarInput;
}

// ---------------------------------------------------------------------------------------
// Changing the power

void TBusLoad::AddLoad(float smw, float smvr, float imw, float imvr, float zmw, float zmvr) {
  fsmw += smw;
  fsmvr += smvr;
  fimw += imw;
  fimvr += imvr;
  fzmw += zmw;
  fzmvr += zmvr;
}

void TBusLoad::ZeroAll() { fsmw = fsmvr = fimw = fimvr = fzmw = fzmvr = 0; }

namespace {
void ScaleParts(TBusLoad& l, float fp, float fq) {
  l.fsmw *= fp;
  l.fimw *= fp;
  l.fzmw *= fp;
  l.fsmvr *= fq;
  l.fimvr *= fq;
  l.fzmvr *= fq;
}
}  // namespace

// A present value of exactly 0 takes the new value in the constant-power part alone; else
// the parts scale by new / present (and the other quantity's too with constant power factor).
void TBusLoad::setPower(bool mw, float newValue, bool constPF) {
  const double base = GetSystemMVABaseInPowerUnits();
  if (!(base > 0)) return;
  const double target = newValue / base;
  const double present = mw ? MW(InDCMode(TheBus)) : MVR(InDCMode(TheBus));
  if (present == 0) {
    (mw ? fsmw : fsmvr) = static_cast<float>(target);
    return;
  }
  const float ratio = static_cast<float>(target / present);
  const float other = constPF ? ratio : 1.0f;
  ScaleParts(*this, mw ? ratio : other, mw ? other : ratio);
}

void TBusLoad::setMW(float newMW, bool constPF) { setPower(true, newMW, constPF); }
void TBusLoad::setMVR(float newMVR, bool constPF) { setPower(false, newMVR, constPF); }

void TBusLoad::setLoad(float newMW, float newMVR) {
  setMW(newMW, false);
  setMVR(newMVR, false);
}

void TBusLoad::ScaleLoadsInList(std::vector<TBusLoad*>& loads, double mw, double mvar, bool inMW,
                                bool maintainConstPF, bool includeOutOfService, bool onlyAGCable) {
  float ap = 0, np = 0, aq = 0, nq = 0;
  for (const TBusLoad* l : loads) {
    if (!l) continue;
    if (l->LoadAGCAble()) {
      ap += l->NominalMW(false, false);
      aq += l->NominalMVR(false, false);
    } else {
      np += l->NominalMW(false, false);
      nq += l->NominalMVR(false, false);
    }
  }
  if (ap == 0 && np == 0 && aq == 0 && nq == 0) return;
  double fp = 1, fq = 1;
  if (onlyAGCable && !inMW) {
    fp = ap != 0 ? (mw * (ap + np) - np) / ap : 1.0;
    fq = maintainConstPF ? fp : (aq != 0 ? (mvar * (aq + nq) - nq) / aq : 1.0);
  } else if (onlyAGCable) {
    fp = ap != 0 ? (mw - np) / ap : 1.0;
    fq = maintainConstPF ? fp : (aq != 0 ? (mvar - nq) / aq : 1.0);
  } else if (inMW) {
    fp = (ap != 0 || np != 0) ? mw / (ap + np) : 1.0;
    fq = maintainConstPF ? fp : ((aq != 0 || nq != 0) ? mvar / (aq + nq) : 1.0);
  } else {
    fp = mw;
    fq = mvar;
  }
  // Totals that cancel to zero would give no finite factor: such a quantity stays as it is.
  const float sp = static_cast<float>(Finite(fp, 1.0));
  const float sq = static_cast<float>(Finite(fq, 1.0));
  for (TBusLoad* l : loads) {
    if (!l || (onlyAGCable && !l->LoadAGCAble()) || (!includeOutOfService && l->fstatus != 1)) continue;
    ScaleParts(*l, sp, sq);
  }
}

void TBusLoad::SetIGInitPF(bool forDCPF, bool doNominal, bool ignoreStatus) {
  double p = 0, q = 0;
  if (doNominal) {
    p = NominalMW(ignoreStatus, forDCPF) * MWScaling(true);
    q = NominalMVR(ignoreStatus, forDCPF) * MVRScaling();
  } else {
    p = MW(forDCPF);
    q = MVR(forDCPF);
  }
  // A load without MW has no ratio: its factor is taken as unity, or 0 with Mvar alone.
  IGInitPF = p != 0 ? static_cast<float>(std::cos(std::atan(q / p))) : (q == 0 ? 1.0f : 0.0f);
  IGInitPFSet = true;
}

void TBusLoad::OpenOrCloseForCTGAction(bool& pwrFlowNeeded, std::uint8_t lstatus, float& mWChange) {
  pwrFlowNeeded = false;
  if (lstatus == fstatus) return;
  const bool dc = InDCMode(TheBus);
  auto net = [&] { return fstatus == 0 ? 0.0f : MW(dc) - DistGenMW(dc); };
  const float before = net();
  SetStatus(lstatus);
  mWChange = net() - before;
  pwrFlowNeeded = true;
}

// ---------------------------------------------------------------------------------------
// Jacobian terms

double TBusLoad::Derivative(LoadDerType dertype) const {
  if (fstatus == 0 || !TheBus) return 0;
  const double v = TheBus->fvolt;
  const double e = TheBus->fe;
  const double f = TheBus->ff;
  const double vs = MinVoltS(TheBus);
  const double vi = MinVoltI(TheBus);
  const double sp = MWScaling(true);
  const double sq = MVRScaling();
  const bool isP = dertype == dPdE || dertype == dPdF || dertype == dPdV;
  double r = 1.0;
  if (dertype == dPdE || dertype == dQdE)
    r = v != 0 ? e / v : 0.0;
  else if (dertype == dPdF || dertype == dQdF)
    r = v != 0 ? f / v : 0.0;

  double d = 0;
  if (v > kMinDerivativeVolt && v < vs) {
    const double k = std::sin(kPi * v / vs) * (kPi / 2.0) / vs;
    d += isP ? k * sp * r * fsmw : k * sq * r * fsmvr;
    if (fDistStatus != 0) d -= isP ? k * r * fDistMWInput : k * r * fDistMvarInput;
  }
  if ((fimw != 0 || fimvr != 0) && v >= kMinDerivativeVolt) {
    double m = 1.0;
    if (v < vi) {
      const double x = kPi / 2.0 * v / vi;
      m = std::sin(x) + v * std::cos(x) * kPi / (2.0 * vi);
    }
    d += isP ? m * sp * r * fimw : m * sq * r * fimvr;
  }
  switch (dertype) {
    case dPdE: d += sp * 2 * e * fzmw; break;
    case dPdF: d += sp * 2 * f * fzmw; break;
    case dQdE: d += sq * 2 * e * fzmvr; break;
    case dQdF: d += sq * 2 * f * fzmvr; break;
    case dPdV: d += sp * 2 * v * fzmw; break;
    case dQdV: d += sq * 2 * v * fzmvr; break;
  }
  return d;
}

// ---------------------------------------------------------------------------------------
// OPF benefit and reserves

double TBusLoad::HourlyBenefit(bool scaled, double mw) const {
  if (fstatus == 0 || BusOpen(TheBus)) return 0;
  return fMinFixedBenefit + TGenBid::BidByMWIntegrate(scaled, bids, mw);
}

double TBusLoad::OPFSurplus(bool scaled, double mw) const {
  if (fstatus == 0 || BusOpen(TheBus)) return 0;
  const double marginal = TheBus ? TheBus->fMWMarginalCost : 0.0;
  return HourlyBenefit(scaled, mw) - marginal * mw * GetSystemMVABase();
}

double TBusLoad::IncrementalBenefit(bool scaled, double mw, bool goingUp, bool checkStatus) const {
  if (checkStatus && (fstatus == 0 || BusOpen(TheBus))) return 0;
  return TGenBid::BidIncrementalBenefit(scaled, bids, mw, goingUp);
}

float TBusLoad::GetLPOrgMW(bool valueSet) const { return valueSet ? fLPOrgMW : MW(InDCMode(TheBus)); }

float TBusLoad::GetLPOrgBenefit(bool valueSet) const {
  return valueSet ? fLPOrgBenefit : static_cast<float>(HourlyBenefit(true, MW(InDCMode(TheBus))));
}

float TBusLoad::Reserves(int dir, bool forDCPF, bool) const {
  if (!Online()) return 0;
  return dir < 1 ? MW(forDCPF) - fMinLoadMW : fMaxLoadMW - MW(forDCPF);
}

bool TBusLoad::HasReservesInDirectionForCTG(int dir, bool forDCPF, bool ignoreStatus) const {
  if (!ignoreStatus && !Online()) return false;
  const double present = CnstMW(forDCPF, true) * MWScaling(true);
  if (dir > 0) {
    if (fMaxLoadMW == 0 && fMinLoadMW == 0) return false;
    return fMaxLoadMW - present > 0;
  }
  return present - fMinLoadMW > 0;
}
