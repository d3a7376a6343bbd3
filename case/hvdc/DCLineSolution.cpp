// How a two-terminal DC line takes part in the power flow: its operating point, the current
// margin, the converter limits, taps and angles, the AC-side powers and the Jacobian terms.
#include <algorithm>
#include <cmath>
#include <functional>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/ConverterMath.h"
#include "case/hvdc/DCLine.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/math/MathHelpers.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

using hvdc::kBridge;
using hvdc::kPi;
using hvdc::kSqrt2;
using hvdc::kThreeOverPi;
using hvdc::Rad;
using hvdc::TOverlap;

namespace {
// Fixed-point passes when an order holds against a converter's voltage limit.
constexpr int kLimitPasses = 10;
// A tap search never takes more steps than this, whatever the step and range.
constexpr int kMaxTapSteps = 100000;

double BusVolt(const TBus* bus) { return bus != nullptr ? bus->fvolt : 0; }
bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); });
}

// Converter angle whose cosine is tap × (V + NB × drop) / (k × Vb × TR × ACBase × NB).
double ConverterAngle(double tap, double V, double drop, int bridges, double vb, double tr, double acBase) {
  const double c = tap * (V + bridges * drop) / (kBridge * vb * tr * acBase * bridges);
  if (std::isnan(c)) return c;
  return ArcCosAbs(std::clamp(c, -1.0, 1.0));
}
double ConverterLimitVoltage(int bridges, double vb, double tr, double acBase, double tapMin, double minDeg,
                             double drop) {
  return bridges * (kBridge * vb * tr * acBase / tapMin * std::cos(Rad(minDeg)) - drop);
}

TOverlap Overlap(double Vdc, double I, double angle, int bridges, double drop, double xc) {
  return hvdc::ConverterOverlap(Vdc, I, angle, bridges, drop, xc);
}

// Steps a tap so that the converter angle sits just above its minimum. The angle falls as
// the tap grows; h is the deadband above the minimum.
double StepTap(double t, double step, double tapMin, double tapMax, double minDeg, double h,
               const std::function<double(double)>& angle) {
  const double minRad = Rad(minDeg);
  double a = angle(t);
  if (std::abs(a * 180 / kPi - minDeg) <= 0.1) return t;
  int steps = 0;
  if (a > minRad + h) {
    while (t < tapMax && a > minRad + h && ++steps <= kMaxTapSteps) {
      t += step;
      a = angle(t);
    }
    if (a < minRad + h) t -= step;
    else t = tapMax;
  } else if (a <= minRad) {
    while (t > tapMin && a < minRad + h && ++steps <= kMaxTapSteps) {
      t -= step;
      a = angle(t);
    }
    if (t < tapMin) t = tapMin;
  }
  return t;
}

double MVABase() { return GetSystemMVABase(); }
}  // namespace

double TDCLine::CommutatingDropRect(double I) const {
  return (RectXC * kThreeOverPi + 2.0 * RectRC) * I + fVdiodeRect;
}
double TDCLine::CommutatingDropInv(double I) const { return (InvXC * kThreeOverPi - 2.0 * InvRC) * I - fVdiodeInv; }
double TDCLine::ConverterLossRect() const {
  const double I = DCkAmp;
  return RBridges * (fVdiodeRect * I + 2.0 * RectRC * I * I) / MVABase();
}
double TDCLine::ConverterLossInv() const {
  const double I = DCkAmp;
  return IBridges * (fVdiodeInv * I + 2.0 * InvRC * I * I) / MVABase();
}

double TDCLine::RectifierFiringAngleAt(double tap, double V, double I) const {
  return ConverterAngle(tap, V, CommutatingDropRect(I), RBridges, BusVolt(pRBus), RTR, RACBase);
}
double TDCLine::InverterExtinctionAngleAt(double tap, double V, double I) const {
  return ConverterAngle(tap, V, CommutatingDropInv(I), IBridges, BusVolt(pIBus), ITR, IACBase);
}
double TDCLine::FiringAngleTapSlope(double tap) const {
  const double a = (VRect + RBridges * CommutatingDropRect(DCkAmp)) /
                   (kBridge * BusVolt(pRBus) * RTR * RACBase * RBridges);
  const double x = 1 - (a * tap) * (a * tap);
  return x > 0 ? -a / std::sqrt(x) : 0;
}
double TDCLine::InverterExtinctionAngleTapSlope(double tap) const {
  const double a = (VInv + IBridges * CommutatingDropInv(DCkAmp)) /
                   (kBridge * BusVolt(pIBus) * ITR * IACBase * IBridges);
  const double x = 1 - (a * tap) * (a * tap);
  return x > 0 ? -a / std::sqrt(x) : 0;
}
double TDCLine::RectifierLimitVoltage(double I) const {
  return ConverterLimitVoltage(RBridges, BusVolt(pRBus), RTR, RACBase, GetRTMN(), RALFMN, CommutatingDropRect(I));
}
double TDCLine::InverterLimitVoltage(double I) const {
  return ConverterLimitVoltage(IBridges, BusVolt(pIBus), ITR, IACBase, GetITMN(), IALFMN, CommutatingDropInv(I));
}

// Current and end voltages for a power order P (MW) holding at the rectifier or at the
// inverter; V holds at a point Rr ohms from the rectifier and Ri ohms from the inverter.
TDCLine::TOperatingPoint TDCLine::PowerOrderCurrent(bool forDCPF, double V, double P, double Rr, double Ri) const {
  TOperatingPoint op;
  if (forDCPF) {
    op.I = P / V;
    op.Vr = op.Vi = V;
    return op;
  }
  if (GetSetVLSigned() >= 0) op.I = Rr == 0 ? P / V : (-V + std::sqrt(V * V + 4 * P * Rr)) / (2 * Rr);
  else op.I = Ri == 0 ? P / V : (V - std::sqrt(V * V - 4 * P * Ri)) / (2 * Ri);
  op.Vi = V - op.I * Ri;
  op.Vr = V + op.I * Rr;
  return op;
}

// The rectifier holds the order and the inverter the scheduled voltage; true when the
// rectifier at its minimum tap still has firing angle to spare.
bool TDCLine::RectifierControlsCurrent(bool powerMode, double order, TOperatingPoint& op) {
  const double rInv = RDC_InvSide();
  if (powerMode) {
    op = PowerOrderCurrent(false, VSCHD, order, RDC_RectSide(), rInv);
  } else {
    op.I = order;
    op.Vi = VSCHD - op.I * rInv;
    op.Vr = op.Vi + op.I * fRDC;
  }
  if (InverterLimitVoltage(op.I) < op.Vi) {
    if (powerMode) {
      for (int i = 0; i < kLimitPasses; ++i) op = PowerOrderCurrent(false, InverterLimitVoltage(op.I), order, fRDC, 0);
    } else {
      op.Vi = InverterLimitVoltage(op.I);
      op.Vr = op.Vi + op.I * fRDC;
    }
    VoltageControllerAtVoltageLimit = 2;
  }
  return RectifierFiringAngleAt(GetRTMN(), op.Vr, op.I) > Rad(RALFMN);
}

// The inverter holds the (margin-reduced) order; the rectifier sits at its voltage limit.
TDCLine::TOperatingPoint TDCLine::InverterControlsCurrent(bool powerMode, double order) {
  TOperatingPoint op;
  if (powerMode) {
    op = PowerOrderCurrent(false, VSCHD, order, RDC_RectSide(), RDC_InvSide());
    for (int i = 0; i < kLimitPasses; ++i) op = PowerOrderCurrent(false, RectifierLimitVoltage(op.I), order, 0, fRDC);
  } else {
    op.I = order;
    op.Vr = RectifierLimitVoltage(op.I);
    op.Vi = op.Vr - op.I * fRDC;
  }
  VoltageControllerAtVoltageLimit = 1;
  return op;
}

// Decides (once per DC-line step) which converter holds the order, and stores the point.
void TDCLine::DecideCurrentMargin(bool powerMode, double& order) {
  TOperatingPoint op;
  if (CurrentMarginActiveMode == 0) {
    if (RectifierControlsCurrent(powerMode, order, op)) {
      CurrentMarginActiveMode = 1;
    } else {
      order *= 1 - Delti;
      op = InverterControlsCurrent(powerMode, order);
      CurrentMarginActiveMode = 2;
    }
  } else if (CurrentMarginActiveMode == 1) {
    RectifierControlsCurrent(powerMode, order, op);
  } else {
    order *= 1 - Delti;
    op = InverterControlsCurrent(powerMode, order);
  }
  DCkAmp = static_cast<float>(op.I);
  VRect = static_cast<float>(op.Vr);
  VInv = static_cast<float>(op.Vi);
}

void TDCLine::CalculateDCOperatingPoint(bool forDCPF) {
  const std::uint8_t before = VoltageControllerAtVoltageLimit;
  VoltageControllerAtVoltageLimit = 0;
  const double R = RDC();
  const double rInv = RDC_InvSide();
  if (!Energized()) {
    DCkAmp = VRect = VInv = fVSched_OperatingPoint = 0;
    LogLimitStateChange(before);
    return;
  }
  if (MDC == 1) {
    double P = std::abs(GetSetVLSigned());
    if (forDCPF) {
      const TOperatingPoint op = PowerOrderCurrent(true, VSCHD, P, RDC_RectSide(), rInv);
      DCkAmp = static_cast<float>(op.I);
      VRect = static_cast<float>(op.Vr);
      VInv = static_cast<float>(op.Vi);
    } else {
      DecideCurrentMargin(true, P);
      TOperatingPoint op;
      if (RectifierLimitVoltage(DCkAmp) < VRect) {
        for (int i = 0; i < kLimitPasses; ++i) {
          op = PowerOrderCurrent(false, RectifierLimitVoltage(DCkAmp), P, 0, R);
          DCkAmp = static_cast<float>(op.I);
          VRect = static_cast<float>(op.Vr);
          VInv = static_cast<float>(op.Vi);
        }
        VoltageControllerAtVoltageLimit = 1;
      }
      if (InverterLimitVoltage(DCkAmp) < VInv) {
        for (int i = 0; i < kLimitPasses; ++i) {
          op = PowerOrderCurrent(false, InverterLimitVoltage(DCkAmp), P, R, 0);
          DCkAmp = static_cast<float>(op.I);
          VRect = static_cast<float>(op.Vr);
          VInv = static_cast<float>(op.Vi);
        }
        VoltageControllerAtVoltageLimit = 2;
      }
    }
  } else if (MDC == 2) {
    DCkAmp = GetSetVLSigned() / 1000;
    if (forDCPF) {
      VInv = VRect = VSCHD;
    } else {
      VInv = static_cast<float>(VSCHD - DCkAmp * rInv);
      VRect = static_cast<float>(VInv + DCkAmp * R);
      double order = DCkAmp;
      DecideCurrentMargin(false, order);
      if (RectifierLimitVoltage(DCkAmp) < VRect) {
        VRect = static_cast<float>(RectifierLimitVoltage(DCkAmp));
        VInv = static_cast<float>(VRect - DCkAmp * R);
        VoltageControllerAtVoltageLimit = 1;
      }
      if (InverterLimitVoltage(DCkAmp) < VInv) {
        VInv = static_cast<float>(InverterLimitVoltage(DCkAmp));
        VRect = static_cast<float>(VInv + DCkAmp * R);
        VoltageControllerAtVoltageLimit = 2;
      }
    }
  } else {
    // Blocked, or a mode that is not one: no flow, and the line is treated as open.
    if (MDC == 0) SetStatus(0);
    DCkAmp = VRect = VInv = 0;
  }
  // Bad data (zero voltages, bridges or bases) must not leave NaN or infinity behind.
  if (!Finite({DCkAmp, VRect, VInv})) DCkAmp = VRect = VInv = 0;
  fVSched_OperatingPoint = static_cast<float>(VInv + DCkAmp * rInv);
  LogLimitStateChange(before);
}

void TDCLine::LogLimitStateChange(std::uint8_t before) const {
  if (VoltageControllerAtVoltageLimit == before) return;
  static constexpr const char* kKeys[] = {
      "KsT_Log_DCLineisnolongeratalimitControlrestored",
      "KsT_Log_DCLineRectifierhashitalimitNotabletomeetcontrolset",
      "KsT_Log_DCLineInverterhashitalimitNotabletomeetcontrolsetp",
  };
  const std::string key = kKeys[std::min<int>(VoltageControllerAtVoltageLimit, 2)];
  AddToMessageLogWithColors(GetLOGCaption("DCGlobals", key + ":1") + whoAmI(TTavSolutionOptions::GetMessLogIDType(), 2) +
                                GetLOGCaption("DCGlobals", key + ":2"),
                            clBlack, clWhite, false);
}

// Moves the converter taps so that each converter runs at its minimum angle, within its tap
// range, and stores the resulting firing and extinction angles.
void TDCLine::SetTapsAndAngles() {
  const double vbr = BusVolt(pRBus), vbi = BusVolt(pIBus);
  // A step that is not positive is taken as a continuously variable tap.
  if (!(RSTP > 0)) {
    double alpha = Rad(RALFMN);
    const double tap = std::cos(alpha) * kBridge * vbr * RTR * RACBase * RBridges /
                       (VRect + CommutatingDropRect(DCkAmp) * RBridges);
    if (tap > GetRTMX()) {
      SetRTAP(GetRTMX());
      alpha = RectifierFiringAngle(GetRTAP());
    } else if (std::isfinite(tap)) {
      SetRTAP(static_cast<float>(tap));
    }
    falpha = alpha;
  } else {
    if (VoltageControllerAtVoltageLimit == 1) {
      SetRTAP(GetRTMN());
    } else {
      const double t = GetRTAP();
      const double h = std::min(std::abs(FiringAngleTapSlope(t) * RSTP), (RALFMX - RALFMN) * kPi / 900);
      SetRTAP(static_cast<float>(StepTap(t, RSTP, GetRTMN(), GetRTMX(), RALFMN, h,
                                         [this](double x) { return RectifierFiringAngle(x); })));
    }
    falpha = VoltageControllerAtVoltageLimit == 1 ? Rad(RALFMN) : RectifierFiringAngle(GetRTAP());
  }
  if (!(ISTP > 0)) {
    double gamma = Rad(IALFMN);
    const double tap = std::cos(gamma) * kBridge * vbi * ITR * IACBase * IBridges /
                       (VInv + CommutatingDropInv(DCkAmp) * IBridges);
    if (tap > GetITMX()) {
      SetITAP(GetITMX());
      gamma = InverterExtinctionAngle(GetITAP());
    } else if (std::isfinite(tap)) {
      SetITAP(static_cast<float>(tap));
    }
    fgamma = gamma;
  } else {
    if (VoltageControllerAtVoltageLimit == 2) {
      SetITAP(GetITMN());
    } else {
      SetITAP(static_cast<float>(StepTap(GetITAP(), ISTP, GetITMN(), GetITMX(), IALFMN, 0,
                                         [this](double x) { return InverterExtinctionAngle(x); })));
    }
    fgamma = VoltageControllerAtVoltageLimit == 2 ? Rad(IALFMN) : InverterExtinctionAngle(GetITAP());
  }
}

bool TDCLine::Solve(bool, bool forDCPF) {
  CurrentMarginActiveMode = 0;
  if (!Energized()) {
    SetPQ(false);
    return true;
  }
  const double base = MVABase();
  if (forDCPF) {
    const double setpoint = std::abs(GetSetVLSigned());
    if (MDC == 0) {
      SetStatus(0);
      VRect = DCkAmp = 0;
      sPRect = 0;
    } else if (MDC == 1) {
      VRect = VSCHD;
      DCkAmp = static_cast<float>(setpoint / VRect);
      sPRect = setpoint / base;
    } else {
      VRect = VSCHD;
      DCkAmp = static_cast<float>(setpoint / 1000);
      sPRect = DCkAmp * VRect / base;
    }
    VInv = VRect;
    sPInv = -sPRect;
    sQRect = sQInv = 0;
    if (!Finite({DCkAmp, VRect, sPRect})) {
      DCkAmp = VRect = VInv = 0;
      sPRect = sPInv = 0;
    }
    return true;
  }
  CalculateDCOperatingPoint(false);
  if (MDC != 1 && MDC != 2) {
    sPRect = sQRect = sPInv = sQInv = 0;
    return true;
  }
  SetTapsAndAngles();
  const double I = DCkAmp;
  const TOverlap rect = Overlap(VRect, I, falpha, RBridges, CommutatingDropRect(I), RectXC);
  const TOverlap inv = Overlap(VInv, I, fgamma, IBridges, CommutatingDropInv(I), InvXC);
  const auto zeroPowers = [this] { sPRect = sQRect = sPInv = sQInv = 0; };
  if (rect.M == 0) {
    zeroPowers();
    return true;
  }
  double pr = I * VRect / base;
  const double qr = pr * rect.N / rect.M;
  pr += ConverterLossRect();
  double pi = -VInv * I / base;
  const double qi = -pi * inv.N / inv.M;
  pi += ConverterLossInv();
  if (!Finite({pr, qr, pi, qi, falpha, fgamma})) {
    zeroPowers();
    if (!std::isfinite(falpha)) falpha = 0;
    if (!std::isfinite(fgamma)) fgamma = 0;
    return true;
  }
  const double tol = TTavSolutionOptions::getConvergenceTol();
  const bool rectMoved = std::abs(pr - sPRect) >= tol || std::abs(qr - sQRect) >= tol;
  const bool invMoved = std::abs(pi - sPInv) >= tol || std::abs(qi - sQInv) >= tol;
  if (!rectMoved && !invMoved) return true;
  if (rectMoved && pRBus->pIsland != nullptr) pRBus->pIsland->SolutionInformation().DCLinesSolved = false;
  if (invMoved && pIBus->pIsland != nullptr) pIBus->pIsland->SolutionInformation().DCLinesSolved = false;
  sPRect = pr;
  sQRect = qr;
  sPInv = pi;
  sQInv = qi;
  return false;
}

void TDCLine::SetPQ(bool forDCPF) {
  CalculateDCOperatingPoint(forDCPF);
  sPRect = sQRect = sPInv = sQInv = 0;
  if (!Energized() || (MDC != 1 && MDC != 2)) return;
  const double base = MVABase();
  if (forDCPF) {
    sPRect = DCkAmp * VSCHD / base;
    sPInv = -sPRect;
  } else {
    const double I = DCkAmp;
    falpha = RectifierFiringAngle(GetRTAP());
    const TOverlap rect = Overlap(VRect, I, falpha, RBridges, CommutatingDropRect(I), RectXC);
    if (rect.mu != 0) {
      sPRect = I * VRect / base;
      sQRect = sPRect * rect.N / rect.M;
      sPRect += ConverterLossRect();
    }
    fgamma = InverterExtinctionAngle(GetITAP());
    const TOverlap inv = Overlap(VInv, I, fgamma, IBridges, CommutatingDropInv(I), InvXC);
    if (inv.mu != 0) {
      sPInv = -VInv * I / base;
      sQInv = -sPInv * inv.N / inv.M;
      sPInv += ConverterLossInv();
    }
  }
  if (!Finite({sPRect, sQRect, sPInv, sQInv})) sPRect = sQRect = sPInv = sQInv = 0;
  if (!std::isfinite(falpha)) falpha = 0;
  if (!std::isfinite(fgamma)) fgamma = 0;
}

namespace {
bool CaseHasTSModels(const TBus* bus) { return bus != nullptr && bus->BusPS != nullptr && bus->BusPS->TS_HasTSModel; }
}  // namespace

void TDCLine::StaticPQ(const TBus* nearBus, bool forDCPF, double& p, double& q) {
  p = q = 0;
  if (!Energized() || MDC == 0) return;
  if (!CaseHasTSModels(pRBus)) SetPQ(forDCPF);
  if (nearBus == pRBus) {
    p = sPRect;
    q = sQRect;
  } else if (nearBus == pIBus) {
    p = sPInv;
    q = sQInv;
  }
}
void TDCLine::GetPQ(const TBus* nearBus, bool forDCPF, double& p, double& q) {
  if (!CaseHasTSModels(pRBus)) SetPQ(forDCPF);
  const bool rect = nearBus == pRBus;
  p = rect ? sPRect : sPInv;
  q = rect ? sQRect : sQInv;
}
double TDCLine::MW(const TBus* bus, bool forDCPF) {
  double p = 0, q = 0;
  GetPQ(bus, forDCPF, p, q);
  return p;
}
double TDCLine::MVR(const TBus* bus, bool forDCPF) {
  double p = 0, q = 0;
  GetPQ(bus, forDCPF, p, q);
  return q;
}

float TDCLine::PDesiredIntoLine(const TBus* bus, bool forDCPF) {
  if (!Energized() || MDC == 0) return 0;
  CalculateDCOperatingPoint(forDCPF);
  const double base = MVABase();
  double p = 0;
  if (bus == pRBus) p = DCkAmp * (forDCPF ? VSCHD : VRect) / base;
  else if (bus == pIBus) p = -DCkAmp * (forDCPF ? VSCHD : VInv) / base;
  return std::isfinite(p) ? static_cast<float>(p) : 0;
}

// ---- Jacobian terms

double TDCLine::dPdVRect() const {
  const double vb = BusVolt(pRBus);
  if (!(vb > 0) || VoltageControllerAtVoltageLimit != 1) return 0;
  const double r = DCkAmp * RBridges * kBridge * RACBase * RTR / GetRTAP() * std::cos(RectifierFiringAngle(GetRTAP())) /
                   MVABase();
  return std::isfinite(r) ? r : 0;
}
double TDCLine::dPdVInv() const {
  const double vb = BusVolt(pIBus);
  if (!(vb > 0) || VoltageControllerAtVoltageLimit != 2) return 0;
  const double r = -(DCkAmp * IBridges * kBridge * IACBase * ITR / GetITAP() *
                     std::cos(InverterExtinctionAngle(GetITAP())) / MVABase());
  return std::isfinite(r) ? r : 0;
}

namespace hvdc {
TOverlap ConverterOverlap(double Vdc, double I, double angle, int bridges, double drop, double xc) {
  TOverlap o;
  const double E = (Vdc / bridges + drop) / (kBridge * std::cos(angle));
  o.mu = ArcCosAbs(std::cos(angle) - kSqrt2 * I * xc / E) - angle;
  o.N = 2 * o.mu + std::sin(2 * angle) - std::sin(2 * (angle + o.mu));
  o.M = std::cos(2 * angle) - std::cos(2 * (angle + o.mu));
  return o;
}

bool PowerFactorSlope(double angle, double dAngle, double c, double dMu, double& slope, double& ratio) {
  const double mu = ArcCosAbs(c) - angle;
  const double N = 2 * mu + std::sin(2 * angle) - std::sin(2 * (angle + mu));
  const double M = std::cos(2 * angle) - std::cos(2 * (angle + mu));
  if (M == 0) return false;
  const double dN = 2 * dMu + 2 * std::cos(2 * angle) * dAngle - 2 * std::cos(2 * (angle + mu)) * (dAngle + dMu);
  const double dM = -2 * std::sin(2 * angle) * dAngle + 2 * std::sin(2 * (angle + mu)) * (dAngle + dMu);
  slope = (M * dN - N * dM) / (M * M);
  ratio = N / M;
  return true;
}
}  // namespace hvdc

double TDCLine::dQdVRect() const {
  const double vb = BusVolt(pRBus);
  if (!(vb > 0)) return 0;
  const double I = DCkAmp;
  const double T = static_cast<double>(RTR) * RACBase / GetRTAP();
  const double E = vb * T;
  const double u = VRect / RBridges + CommutatingDropRect(I);
  const double g = kBridge * E;
  const double alpha = RectifierFiringAngle(GetRTAP());
  double dAlpha = 0;
  if (VoltageControllerAtVoltageLimit != 1 && !(u > g)) dAlpha = (u * kBridge * T / (g * g)) / std::sqrt(1 - (u / g) * (u / g));
  const double c = std::cos(alpha) - kSqrt2 * I * RectXC / E;
  const double dMu =
      c > 1 ? 0 : -(-std::sin(alpha) * dAlpha + kSqrt2 * I * RectXC * T / (E * E)) / std::sqrt(1 - c * c) - dAlpha;
  double slope = 0, ratio = 0;
  if (!hvdc::PowerFactorSlope(alpha, dAlpha, c, dMu, slope, ratio)) return 0;
  const double r = VRect * I / MVABase() * slope + ratio * dPdVRect();
  return std::isfinite(r) ? r : 0;
}

double TDCLine::dQdVInv() const {
  const double vb = BusVolt(pIBus);
  if (!(vb > 0)) return 0;
  const double I = DCkAmp;
  const double T = static_cast<double>(ITR) * IACBase / GetITAP();
  const double E = vb * T;
  const double u = VInv / IBridges + CommutatingDropInv(I);
  const double g = kBridge * E;
  if (g == 0 || !(1 - (u / g) * (u / g) > 0)) return 0;
  const double gamma = InverterExtinctionAngle(GetITAP());
  const double dGamma =
      VoltageControllerAtVoltageLimit == 2 ? 0 : (u * kBridge * T / (g * g)) / std::sqrt(1 - (u / g) * (u / g));
  const double c = std::cos(gamma) - kSqrt2 * I * InvXC / E;
  const double dMu = -(-std::sin(gamma) * dGamma + kSqrt2 * I * InvXC * T / (E * E)) / std::sqrt(1 - c * c) - dGamma;
  double slope = 0, ratio = 0;
  if (!hvdc::PowerFactorSlope(gamma, dGamma, c, dMu, slope, ratio)) return 0;
  // The inverter draws Q = -P tan(phi) with P = -VInv * I / base, so the real-power term
  // enters with the opposite sign to the rectifier's.
  const double r = VInv * I / MVABase() * slope - ratio * dPdVInv();
  return std::isfinite(r) ? r : 0;
}

std::string TDCLine::Pout(int poutType, bool justShowDCPF, double& mw, double& mvar) {
  const bool fromRectifier = poutType % 2 != 0;
  const TBus* nearBus = fromRectifier ? pRBus : pIBus;
  const TBus* farBus = fromRectifier ? pIBus : pRBus;
  const double powerBase = GetSystemMVABaseInPowerUnits();
  std::string text = " TO " + IntToStrWidth2(farBus != nullptr ? farBus->num() : 0, 6) + " " +
                     LeftJustifyText(farBus != nullptr ? farBus->name() : std::string(), 12) + " " +
                     LeftJustifyText(std::string(1, TheID), 2);
  const auto b = name.find_first_not_of(' ');
  const std::string trimmedName = b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(' ') - b + 1);
  if (justShowDCPF) {
    mw = PDesiredIntoLine(nearBus, true);
    mvar = 0;
    return text + FloatToStrWidth(mw * powerBase, 8, 2) + "     ||" + trimmedName;
  }
  GetPQ(nearBus, TTavSolutionOptions::getDCPFMode(), mw, mvar);
  const double mva = std::hypot(mw, mvar);
  return text + FloatToStrWidth(mw * powerBase, 8, 2) + FloatToStrWidth(mvar * powerBase, 8, 2) +
         FloatToStrWidth(mva * powerBase, 8, 1) + "     ||" + trimmedName;
}
