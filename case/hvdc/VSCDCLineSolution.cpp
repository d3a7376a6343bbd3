// How a VSC DC line takes part in the power flow: its DC side solved in closed form from the
// converters' modes and setpoints, written into the converters' generators, and the
// converters held within their MVA and current limits between iterations.
#include <algorithm>
#include <cmath>

#include "case/branches/Island.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/options/SolutionOptions.h"

namespace {
// Below this the DC line is taken as lossless (ohms).
constexpr double kLosslessOhms = 1e-5;
// A rating of 0 means none.
constexpr double kNoRating = 1e10;
// Mvar limits of a converter that follows a power factor (per unit).
constexpr float kOpenVarLimit = 99999;

double MVABase() { return GetSystemMVABase(); }
bool Finite(std::initializer_list<double> values) {
  for (double x : values)
    if (!std::isfinite(x)) return false;
  return true;
}
void MarkDCNotSolved(const TBus* bus) {
  if (bus != nullptr && bus->pIsland != nullptr) bus->pIsland->SolutionInformation().DCLinesSolved = false;
}
}  // namespace

// ---- The converter's generator

double TVSCDCConverter::GetACMW() const { return fFakeGen != nullptr ? -static_cast<double>(fFakeGen->MWRef) : 0; }
void TVSCDCConverter::SetACMW(double p) {
  if (fFakeGen != nullptr) fFakeGen->SetMWRef(-p);
}
double TVSCDCConverter::GetACMvar() const { return fFakeGen != nullptr ? -static_cast<double>(fFakeGen->mvr) : 0; }
void TVSCDCConverter::SetACMvar(double q) {
  if (fFakeGen != nullptr) fFakeGen->mvr = static_cast<float>(-q);
}
void TVSCDCConverter::SwitchConverterOn() {
  if (fFakeGen != nullptr) fFakeGen->Setgstatus(1);
}
void TVSCDCConverter::SwitchConverterOff() {
  if (fFakeGen != nullptr) fFakeGen->Setgstatus(0);
}
bool TVSCDCConverter::ConverterInService() const { return fFakeGen != nullptr && fFakeGen->gstatus() == 1; }
void TVSCDCConverter::SetConverterAVR(bool flag) {
  if (fFakeGen != nullptr) fFakeGen->SetAVRAble(flag);
}
double TVSCDCConverter::ConverterLossMW(double amps) const {
  return std::max(static_cast<double>(fMinLoss), fALoss + fBLoss * std::abs(amps)) / 1000;
}
void TVSCDCConverter::ApplyVoltageControl(double p) {
  if (fFakeGen == nullptr) return;
  fFakeGen->SetWindMachineControlMode(wmcmNone);
  fFakeGen->SetWindMachineControlPowerFactor(1);
  fFakeGen->SetMaxVar(static_cast<float>(fMaxQ / MVABase()));
  fFakeGen->SetMinVar(static_cast<float>(fMinQ / MVABase()));
  fFakeGen->ChangeVoltSet(fACSet);
  fFakeGen->SetMWRef(-p);
}
void TVSCDCConverter::ApplyPowerFactorControl(double p) {
  if (fFakeGen == nullptr) return;
  fFakeGen->SetWindMachineControlPowerFactor(fACSet);
  fFakeGen->SetWindMachineControlMode(wmcmPowerFactorSigned);
  fFakeGen->SetMaxVar(kOpenVarLimit);
  fFakeGen->SetMinVar(-kOpenVarLimit);
  fFakeGen->SetMWRef(-p);
}
void TVSCDCConverter::ApplyPowerOrder(double p, bool fixed) {
  if (fFakeGen == nullptr) return;
  if (fixed || fACMode == vscACModeVoltage) {
    fFakeGen->SetWindMachineControlMode(wmcmNone);
    fFakeGen->SetWindMachineControlPowerFactor(1);
  } else {
    fFakeGen->SetWindMachineControlPowerFactor(fACSet);
    fFakeGen->SetWindMachineControlMode(wmcmPowerFactorSigned);
  }
  fFakeGen->SetMaxVar(static_cast<float>(fMaxQ / MVABase()));
  fFakeGen->SetMinVar(static_cast<float>(fMinQ / MVABase()));
  fFakeGen->SetMWRef(-p);
}

// ---- The DC solution

// One converter holds the DC voltage and the other the power order; both in service.
void TVSCDCLine::SolveDCOperatingPoint(bool forDCPF) {
  const double R = fRDC;
  const bool lossless = std::abs(R) < kLosslessOhms || forDCPF;
  double I = 0;
  if (FromConv.fDCMode == vscDCModeVoltage) {
    TVSCDCConverter& F = FromConv;
    TVSCDCConverter& T = ToConv;
    const double V1 = F.fDCSet;
    const double f = -static_cast<double>(T.fDCSet);
    F.fDCVoltkV = V1;
    T.fDCMW = static_cast<float>(f);
    if (lossless) {
      T.fDCVoltkV = V1;
      F.fDCMW = static_cast<float>(-f);
      I = F.fDCMW / V1;
    } else if (!fPowerSetPointOnDCSide && T.HasLosses()) {
      // The order is the to converter's AC power: its losses come out of the DC side.
      const double g = f > 0 ? -T.fBLoss : T.fBLoss;
      I = (V1 - g - std::sqrt((V1 - g) * (V1 - g) + 4 * R * (f - T.fALoss / 1000.0))) / (2 * R);
      if (T.fMinLoss > T.fALoss + T.fBLoss * std::abs(I) * 1000)
        I = (V1 - std::sqrt(V1 * V1 + 4 * R * (f - T.fMinLoss / 1000.0))) / (2 * R);
      T.fDCVoltkV = V1 - I * R;
      F.fDCMW = static_cast<float>(V1 * I);
      T.fDCMW = static_cast<float>(-T.fDCVoltkV * I);
    } else {
      const double V2 = (V1 + std::sqrt(V1 * V1 + 4 * R * f)) / 2;
      T.fDCVoltkV = V2;
      I = (V1 - V2) / R;
      F.fDCMW = static_cast<float>(V1 * I);
    }
  } else {
    TVSCDCConverter& F = FromConv;
    TVSCDCConverter& T = ToConv;
    const double V2 = T.fDCSet;
    const double f = -static_cast<double>(F.fDCSet);
    T.fDCVoltkV = V2;
    F.fDCMW = static_cast<float>(f);
    if (lossless) {
      F.fDCVoltkV = V2;
      T.fDCMW = static_cast<float>(-f);
      I = f / V2;
    } else if (!fPowerSetPointOnDCSide && F.HasLosses()) {
      const double g = f < 0 ? -F.fBLoss : F.fBLoss;
      I = (-(V2 + g) + std::sqrt((V2 + g) * (V2 + g) + 4 * R * (f - F.fALoss / 1000.0))) / (2 * R);
      if (F.fMinLoss > F.fALoss + F.fBLoss * std::abs(I) * 1000)
        I = (-V2 + std::sqrt(V2 * V2 + 4 * R * (f - F.fMinLoss / 1000.0))) / (2 * R);
      F.fDCVoltkV = V2 + I * R;
      T.fDCMW = static_cast<float>(-V2 * I);
      F.fDCMW = static_cast<float>(F.fDCVoltkV * I);
    } else {
      const double V1 = (V2 + std::sqrt(V2 * V2 + 4 * R * f)) / 2;
      F.fDCVoltkV = V1;
      I = (V1 - V2) / R;
      T.fDCMW = static_cast<float>(-V2 * I);
    }
  }
  fDCCurrent_kAmp = I;
  // A zero voltage setpoint, or an order the line cannot carry, has no operating point.
  if (!Finite({I, FromConv.fDCVoltkV, ToConv.fDCVoltkV, FromConv.fDCMW, ToConv.fDCMW})) {
    fDCCurrent_kAmp = 0;
    FromConv.fDCVoltkV = ToConv.fDCVoltkV = 0;
    FromConv.fDCMW = ToConv.fDCMW = 0;
  }
}

void TVSCDCLine::SolveVSCDC(bool forDCPF, bool enforceLimits) {
  TVSCDCConverter& F = FromConv;
  TVSCDCConverter& T = ToConv;
  const auto zeroDC = [&] {
    F.fDCMW = T.fDCMW = 0;
    F.fDCVoltkV = T.fDCVoltkV = 0;
    fDCCurrent_kAmp = 0;
  };
  const bool fOut = F.fDCMode == vscDCModeOut;
  const bool tOut = T.fDCMode == vscDCModeOut;
  if (fStatus == 0 || F.fDCMode == T.fDCMode || (fOut && T.fACMode == vscACModePowerFactor) ||
      (tOut && F.fACMode == vscACModePowerFactor)) {
    F.SwitchConverterOff();
    T.SwitchConverterOff();
    zeroDC();
  } else if (fOut || tOut) {
    // The remaining converter works as a reactive compensator at its bus.
    (fOut ? T : F).SwitchConverterOn();
    (fOut ? F : T).SwitchConverterOff();
    zeroDC();
  } else {
    F.SwitchConverterOn();
    T.SwitchConverterOn();
    SolveDCOperatingPoint(forDCPF);
  }
  const double base = MVABase();
  const double amps = 1000 * fDCCurrent_kAmp;
  double pF = forDCPF ? F.fDCMW / base : (F.fDCMW + F.ConverterLossMW(amps)) / base;
  double pT = forDCPF ? T.fDCMW / base : (T.fDCMW + T.ConverterLossMW(amps)) / base;
  if (!Finite({pF, pT})) pF = pT = 0;
  SetFromAVRAble(true);
  SetToAVRAble(true);
  for (auto [c, p] : {std::pair<TVSCDCConverter*, double>{&F, pF}, {&T, pT}}) {
    if (c->fACMode == vscACModeVoltage) c->ApplyVoltageControl(p);
    else c->ApplyPowerFactorControl(p);
  }
  if (enforceLimits) CheckSmaxIMaxConverterLimits(forDCPF, 0);
}

// ---- Converter limits

double TVSCDCLine::ConverterMVALimit(float sMax, float iMax, const TBus* bus) {
  const double s = sMax == 0 ? kNoRating : sMax;
  // Without a current rating the bus voltage does not matter: a bus without nominal kV must
  // not turn "no rating" into a rating of nothing.
  if (iMax == 0) return s / MVABase();
  const double vpu = bus != nullptr ? bus->fvolt : 0;
  const double kv = bus != nullptr ? bus->fnomvoltage : 0;
  const double currentMVA = std::sqrt(3.0) / 1000 * vpu * kv * iMax;
  return std::min(s, currentMVA) / MVABase();
}

namespace {
// The change (dp, dq) that brings (p, q) onto the circle of radius L, weighted by the
// converter's power weighting factor.
void ChangeToLimit(double p, double q, double L, double pwf, double& dp, double& dq) {
  const auto sign = [](double x) { return x > 0 ? 1.0 : -1.0; };
  if (pwf == 0 || std::abs(q) < 1e-4) {  // reactive power kept
    if (std::abs(q) > L) {
      dp = -p;
      dq = sign(q) * L - q;
    } else {
      dp = sign(p) * std::sqrt(L * L - q * q) - p;
      dq = 0;
    }
    return;
  }
  if (pwf == 1 || std::abs(p) < 1e-4) {  // real power kept
    if (std::abs(p) > L) {
      dq = -q;
      dp = sign(p) * L - p;
    } else {
      dq = sign(q) * std::sqrt(L * L - p * p) - q;
      dp = 0;
    }
    return;
  }
  // Along dp = G dq; the root of the smaller step.
  const double G = (p / q) * (1 - pwf) / pwf;
  const bool solveForQ = std::abs(pwf) > 0.5;
  const double K = solveForQ ? G * G + 1 : 1 / (G * G) + 1;
  const double J = solveForQ ? 2 * p * G + 2 * q : 2 * p + 2 * q / G;
  const double C = p * p + q * q - L * L;
  const double disc = J * J - 4 * K * C;
  if (!(disc >= 0) || !std::isfinite(G)) {
    // The line misses the circle: the quantity with priority takes the limit.
    if (solveForQ) {
      dp = sign(p) * L - p;
      dq = -q;
    } else {
      dq = sign(q) * L - q;
      dp = -p;
    }
    return;
  }
  const double plus = -J + std::sqrt(disc), minus = -J - std::sqrt(disc);
  const double x = (std::abs(plus) < std::abs(minus) ? plus : minus) / (2 * K);
  if (solveForQ) {
    dq = x;
    dp = G * x;
  } else {
    dp = x;
    dq = x / G;
  }
}
}  // namespace

bool TVSCDCLine::LimitConverterToMVA(bool forDCPF, TVSCDCConverter& a, TVSCDCConverter& b) {
  if (!a.ConverterInService() || !b.ConverterInService()) return false;
  const double p = a.GetACMW(), q = a.GetACMvar();
  const double s = std::hypot(p, q);
  const double L = ConverterMVALimit(a.fSMax, a.fIMax, a.ConvBus);
  if (!(s > L)) return false;
  if (a.fACMode == vscACModeVoltage && b.fACMode == vscACModeVoltage) {
    const double sB = std::hypot(b.GetACMW(), b.GetACMvar());
    const double lB = ConverterMVALimit(b.fSMax, b.fIMax, b.ConvBus);
    // Both over: only the one further over is cut in this pass.
    if (sB > lB && !(std::abs(s - L) > std::abs(sB - lB))) return false;
  }
  double dp = 0, dq = 0;
  ChangeToLimit(p, q, L, a.fPWF, dp, dq);
  if (!Finite({dp, dq})) return false;
  a.SetConverterAVR(false);
  a.ApplyPowerOrder(p + dp, true);
  a.SetACMvar(q + dq);
  RedispatchOtherConverter(forDCPF, a, b);
  return true;
}

void TVSCDCLine::RedispatchOtherConverter(bool forDCPF, TVSCDCConverter& a, TVSCDCConverter& b) {
  const double base = MVABase();
  const double pA = a.GetACMW() * base;
  const double R = fRDC;
  double I = 0, pB = 0;
  if (a.fDCMode == vscDCModeVoltage) {
    const double vA = a.fDCSet;
    if (forDCPF) {
      I = pA / vA;
      pB = -pA;
    } else {
      I = (pA - a.fALoss / 1000.0) / (vA + a.fBLoss);
      if (a.fMinLoss > a.fALoss + std::abs(1000 * I) * a.fBLoss) I = (pA - a.fMinLoss / 1000.0) / vA;
      pB = -(vA * I - I * I * R);
    }
  } else {
    const double vB = b.fDCSet;
    if (forDCPF) {
      I = pA / vB;
      pB = -pA;
    } else {
      const auto current = [&](double bLoss, double aLoss) {
        const double w = bLoss + vB;
        const double e = pA - aLoss / 1000;
        return R < kLosslessOhms ? e / w : (std::sqrt(w * w + 4 * R * e) - w) / (2 * R);
      };
      I = current(a.fBLoss, a.fALoss);
      if (a.fMinLoss > a.fALoss + std::abs(1000 * I) * a.fBLoss) I = current(0, a.fMinLoss);
      pB = -vB * I;
    }
  }
  if (!Finite({I, pB})) I = pB = 0;
  fDCCurrent_kAmp = I;
  const double pBAC = forDCPF ? pB / base : (pB + b.ConverterLossMW(1000 * I)) / base;
  b.ApplyPowerOrder(pBAC, false);
}

void TVSCDCLine::UpdateDCFromACPower(bool forDCPF) {
  const double base = MVABase();
  const double R = fRDC;
  TVSCDCConverter& F = FromConv;
  TVSCDCConverter& T = ToConv;
  const double pF = F.GetACMW() * base, pT = T.GetACMW() * base;
  // The current into the line from the voltage-holding converter's AC power.
  const auto currentFrom = [forDCPF](const TVSCDCConverter& c, double p) {
    const double v = c.fDCSet;
    if (forDCPF) return p / v;
    double i = (p - c.fALoss / 1000.0) / (v + c.fBLoss);
    if (c.fMinLoss > c.fALoss + std::abs(1000 * i) * c.fBLoss) i = (p - c.fMinLoss / 1000.0) / v;
    return i;
  };
  double I = 0;
  if (F.fDCMode == vscDCModeVoltage) {
    const double v = F.fDCSet;
    F.fDCVoltkV = v;
    I = currentFrom(F, pF);
    if (forDCPF) {
      T.fDCVoltkV = v;
      F.fDCMW = static_cast<float>(pF);
      T.fDCMW = static_cast<float>(pT);
    } else {
      T.fDCVoltkV = v - I * R;
      F.fDCMW = static_cast<float>(v * I);
      T.fDCMW = static_cast<float>(-(v * I - I * I * R));
    }
  } else {
    const double v = T.fDCSet;
    T.fDCVoltkV = v;
    if (forDCPF) {
      F.fDCVoltkV = v;
      I = -pT / v;
      T.fDCMW = static_cast<float>(pT);
      F.fDCMW = static_cast<float>(pF);
    } else {
      const double i = currentFrom(T, pT);
      F.fDCVoltkV = v - i * R;
      T.fDCMW = static_cast<float>(v * i);
      F.fDCMW = static_cast<float>(-(v * i - i * i * R));
      I = -i;
    }
  }
  fDCCurrent_kAmp = I;
  if (!Finite({I, F.fDCVoltkV, T.fDCVoltkV, F.fDCMW, T.fDCMW})) {
    fDCCurrent_kAmp = 0;
    F.fDCVoltkV = T.fDCVoltkV = 0;
    F.fDCMW = T.fDCMW = 0;
  }
}

bool TVSCDCLine::CheckSmaxIMaxConverterLimits(bool forDCPF, double tolerance) {
  TVSCDCConverter& F = FromConv;
  TVSCDCConverter& T = ToConv;
  const double before[4] = {F.GetACMW(), F.GetACMvar(), T.GetACMW(), T.GetACMvar()};
  const auto LF = [&] { return LimitConverterToMVA(forDCPF, F, T); };
  const auto LT = [&] { return LimitConverterToMVA(forDCPF, T, F); };
  const auto U = [&] { UpdateDCFromACPower(forDCPF); };
  // The power-holding converter is tested first unless both regulate AC voltage.
  if (F.fACMode == vscACModeVoltage && T.fACMode == vscACModeVoltage) {
    if (LF()) U();
    if (LT()) U();
  } else if (F.fDCMode == vscDCModePower) {
    if (LF()) {
      U();
      if (LT() && LF()) U();
    }
    if (LT()) U();
  } else {
    if (LT()) {
      U();
      if (LF() && LT()) U();
    }
    if (LF()) U();
  }
  const double after[4] = {F.GetACMW(), F.GetACMvar(), T.GetACMW(), T.GetACMvar()};
  const bool fromMoved = !(std::abs(after[0] - before[0]) < tolerance && std::abs(after[1] - before[1]) < tolerance);
  const bool toMoved = !(std::abs(after[2] - before[2]) < tolerance && std::abs(after[3] - before[3]) < tolerance);
  if (fromMoved) MarkDCNotSolved(F.ConvBus);
  if (toMoved) MarkDCNotSolved(T.ConvBus);
  return !fromMoved && !toMoved;
}
