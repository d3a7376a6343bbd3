// Partial derivatives of a branch's admittance block and end flows with respect to its tap,
// phase and reactance and to the voltages of its buses, and the chain products with vectors
// of voltage or angle changes. Pure functions of the branch and the present bus voltages.
#include <cmath>
#include <numbers>

#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/elements/Bus.h"

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
// GIC derivative kinds of the transformer record: by the from bus's real part, imaginary
// part and magnitude.
constexpr int kGICdQdE = 2, kGICdQdF = 3, kGICdQdV = 5;

// The series impedance in use, its squared magnitude and the tap (0 stored means 1).
struct TSeries {
  double r = 0, x = 0, e = 0, t = 1;
};
TSeries Series(const TTRLine& l) {
  TSeries s;
  l.RXBeingUsed(s.r, s.x);
  s.e = s.r * s.r + s.x * s.x;
  s.t = l.taprat() == 0 ? 1.0 : l.taprat();
  return s;
}

// The near end's terms of a block, the far bus and the angle difference.
struct TNear {
  const TBus* n = nullptr;
  const TBus* f = nullptr;
  double gnn = 0, bnn = 0, gnf = 0, bnf = 0;
  double vn = 0, vf = 0, cs = 1, sn = 0;
};
bool Near(const TTRLine& l, const TBus* nearBus, bool ignoreCharging, TNear& out) {
  TBus* far = nullptr;
  if (!l.YNodeNear(1, nearBus, far, out.gnn, out.bnn, out.gnf, out.bnf, ignoreCharging) || !far) return false;
  out.n = nearBus;
  out.f = far;
  out.vn = nearBus->fvolt;
  out.vf = far->fvolt;
  const double th = nearBus->fangle - far->fangle;
  out.cs = std::cos(th);
  out.sn = std::sin(th);
  return true;
}

// The GIC term of the from end of a transformer with GIC input.
double GICFromEnd(const TTRLine& l, const TBus* nearBus, int kind) {
  if (nearBus != l.pfbs || !l.pxf || !l.pxf->GIC_NonZero()) return 0;
  return l.pxf->GIC_DerivativeFromBus(kind);
}

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
}  // namespace

// ---- Admittance derivatives

void TTRLine::dYNodedTap(double& dG11, double& dB11, double& dG12, double& dB12, double& dG21, double& dB21,
                         double& dG22, double& dB22) const {
  dG11 = dB11 = dG12 = dB12 = dG21 = dB21 = dG22 = dB22 = 0;
  const TSeries s = Series(*this);
  if (s.e == 0) return;
  double c = 1, sn = 0;
  if (phase != 0) {
    c = std::cos(phase * kDegToRad);
    sn = std::sin(phase * kDegToRad);
  }
  const double et2 = s.e * s.t * s.t, et3 = et2 * s.t;
  dG21 = (s.r * c + s.x * sn) / et2;
  dB21 = (s.r * sn - s.x * c) / et2;
  dG12 = (s.r * c - s.x * sn) / et2;
  dB12 = -(s.r * sn + s.x * c) / et2;
  dG22 = -2 * s.r / et3;
  dB22 = 2 * s.x / et3;
}

void TTRLine::dYNodedPhase(double& dG11, double& dB11, double& dG12, double& dB12, double& dG21, double& dB21,
                           double& dG22, double& dB22) const {
  dG11 = dB11 = dG12 = dB12 = dG21 = dB21 = dG22 = dB22 = 0;
  const TSeries s = Series(*this);
  if (s.e == 0) return;
  const double c = std::cos(phase * kDegToRad), sn = std::sin(phase * kDegToRad);
  const double et = s.e * s.t;
  dG21 = (s.r * sn - s.x * c) / et;
  dB21 = -(s.r * c + s.x * sn) / et;
  dG12 = (s.r * sn + s.x * c) / et;
  dB12 = (s.r * c - s.x * sn) / et;
}

void TTRLine::dYNodedXFCorrection(double cosPhase, double sinPhase, double& dG11, double& dB11, double& dG12,
                                  double& dB12, double& dG21, double& dB21, double& dG22, double& dB22) const {
  if (!pxf || !pxf->xftable || PRIVATE_LineBypass == 0 || fStatus != 1) return;
  const double k = pxf->xftable->Interpolate(PRIVATE_TapRat, phase);
  const double kd = pxf->xftable->GetDerivative(PRIVATE_TapRat, phase);
  const double r = PRIVATE_r, x = PRIVATE_x, z2 = r * r + x * x;
  if (k == 0 || kd == 0 || z2 == 0) return;
  const double t = PRIVATE_TapRat == 0 ? 1.0 : PRIVATE_TapRat;
  const double kappa = kd / (k * k * z2), d = kappa / t;
  if (!std::isfinite(kappa)) return;
  dG12 -= (r * cosPhase - x * sinPhase) * d;
  dB12 += (r * sinPhase - x * cosPhase) * d;
  dG21 -= (r * cosPhase + x * sinPhase) * d;
  dB21 -= (r * sinPhase - x * cosPhase) * d;
  dG11 += r * kappa;
  dB11 -= x * kappa;
  dG22 += r * kappa / (t * t);
  dB22 -= x * kappa / (t * t);
}

// ---- Flow derivatives with respect to tap and phase

void TTRLine::dPQdTap(Complex& bMismatchF, Complex& bMismatchT, bool tapmag) const {
  bMismatchF = bMismatchT = Complex{0, 0};
  if (!pfbs || !ptbs) return;
  double g11, b11, g12, b12, g21, b21, g22, b22;
  if (tapmag)
    dYNodedTap(g11, b11, g12, b12, g21, b21, g22, b22);
  else
    dYNodedPhase(g11, b11, g12, b12, g21, b21, g22, b22);
  const auto end = [](const TBus& n, const TBus& f, double gnn, double bnn, double gnf, double bnf) {
    const double a = gnn * n.fe - bnn * n.ff + gnf * f.fe - bnf * f.ff;
    const double b = gnn * n.ff + bnn * n.fe + gnf * f.ff + bnf * f.fe;
    return Complex{static_cast<float>(n.fe * a + n.ff * b), static_cast<float>(n.ff * a - n.fe * b)};
  };
  bMismatchF = end(*pfbs, *ptbs, g22, b22, g21, b21);
  bMismatchT = end(*ptbs, *pfbs, g11, b11, g12, b12);
}

void TTRLine::DCdPQdTap(double& dPFrom, double& dPTo) const {
  const double x = TotalXforDCPF();
  dPFrom = dPTo = 0;
  if (x == 0) return;
  dPFrom = -1.0 / x;
  dPTo = 1.0 / x;
}

void TTRLine::dPQdXFTap(const TBus* nearBus, OPFType type, bool forDCPF, double& dp, double& dq) const {
  dp = dq = 0;
  TNear k;
  if (FullyOpen() || StatusJustChanged() || forDCPF || !Near(*this, nearBus, true, k)) return;
  const double t = PRIVATE_TapRat == 0 ? 1.0 : PRIVATE_TapRat;
  const double pc = k.gnf * k.cs + k.bnf * k.sn, ps = k.gnf * k.sn - k.bnf * k.cs;
  const bool atFrom = nearBus == pfbs;
  if (type == OPFXFTap) {
    if (atFrom) {
      dp = -(k.vn / t) * (2 * k.vn * k.gnn + k.vf * pc);
      dq = -(k.vn / t) * (-2 * k.vn * k.bnn + k.vf * ps);
    } else {
      dp = -(k.vn * k.vf / t) * pc;
      dq = -(k.vn * k.vf / t) * ps;
    }
  } else if (type == OPFXFPhase) {
    const double w = k.vn * k.vf;
    if (atFrom) {
      dp = w * ps;
      dq = -w * (k.bnf * k.sn + k.gnf * k.cs);
    } else {
      dp = w * (k.bnf * k.cs - k.gnf * k.sn);
      dq = w * (k.bnf * k.sn + k.gnf * k.cs);
    }
  }
}

void TTRLine::d2PQdXFTap2(const TBus* nearBus, OPFType type, bool, double& d2p, double& d2q) const {
  d2p = d2q = 0;
  TNear k;
  if (FullyOpen() || StatusJustChanged() || !Near(*this, nearBus, false, k)) return;
  const double t = PRIVATE_TapRat == 0 ? 1.0 : PRIVATE_TapRat;
  const double pc = k.gnf * k.cs + k.bnf * k.sn, ps = k.gnf * k.sn - k.bnf * k.cs;
  if (type == OPFXFTap) {
    if (nearBus == pfbs) {
      d2p = (2 * k.vn / (t * t)) * (3 * k.vn * k.gnn + k.vf * pc);
      d2q = (2 * k.vn / (t * t)) * (-3 * k.vn * k.bnn + k.vf * ps);
    } else {
      d2p = (2 * k.vn * k.vf / (t * t)) * pc;
      d2q = (2 * k.vn * k.vf / (t * t)) * ps;
    }
  } else if (type == OPFXFPhase) {
    d2p = -k.vn * k.vf * pc;
    d2q = -k.vn * k.vf * ps;
  }
}

float TTRLine::dMVA2dXFTap(const TBus* nearBus, OPFType type, bool forDCPF) const {
  double p = 0, q = 0, dp = 0, dq = 0;
  PQ(nearBus, p, q, forDCPF);
  dPQdXFTap(nearBus, type, forDCPF, dp, dq);
  return static_cast<float>(2 * p * dp + 2 * q * dq);
}

// ---- Flow derivatives with respect to the series reactance

void TTRLine::dGBdXSC(double& dG, double& dB) const {
  dG = dB = 0;
  const TSeries s = Series(*this);
  if (s.e == 0) return;
  const double e2 = s.e * s.e;
  dG = -(1 / s.t) * 2 * s.r * s.x / e2;
  dB = -(1 / s.t) * (s.e - 2 * s.x * s.x) / e2;
}

void TTRLine::dEqvPQdXsc(double& dPf, double& dQf, double& dPt, double& dQt) const {
  dPf = dQf = dPt = dQt = 0;
  if (!pfbs || !ptbs) return;
  double dG = 0, dB = 0;
  dGBdXSC(dG, dB);
  const double a = pfbs->fangle - ptbs->fangle, w = pfbs->fvolt * ptbs->fvolt;
  const double ca = std::cos(a), sa = std::sin(a);
  dPf = w * (dG * ca + dB * sa) - dG * pfbs->fvolt * pfbs->fvolt;
  dPt = w * (dG * ca - dB * sa) - dG * ptbs->fvolt * ptbs->fvolt;
  dQf = w * (dG * sa - dB * ca) + dB * pfbs->fvolt * pfbs->fvolt;
  dQt = w * (-dG * sa - dB * ca) + dB * ptbs->fvolt * ptbs->fvolt;
}

double TTRLine::DCdPQdX_direct(const TBus* nearBus) const {
  if (FullyOpen() || StatusJustChanged() || !nearBus || !pfbs || !ptbs || (nearBus != pfbs && nearBus != ptbs))
    return 0;
  const TBus* far = nearBus == pfbs ? ptbs : pfbs;
  const double x = XBeingUsed(false);
  if (x == 0) return 0;
  return (nearBus->fangle - far->fangle) / (x * x);
}

void TTRLine::dPQdX_direct(const TBus* nearBus, double& dp, double& dq) const {
  dp = dq = 0;
  if (FullyOpen() || StatusJustChanged() || !nearBus || !pfbs || !ptbs || (nearBus != pfbs && nearBus != ptbs))
    return;
  const TBus* far = nearBus == pfbs ? ptbs : pfbs;
  const TSeries s = Series(*this);
  if (s.e == 0) return;
  const double e2 = s.e * s.e;
  const double w = 2 * s.r * s.x / e2, u = 1 / s.e - 2 * s.x * s.x / e2;
  const double th = nearBus->fangle - far->fangle, vn = nearBus->fvolt, vf = far->fvolt;
  dp = -vn * vn * w + vn * vf * (w * std::cos(th) + u * std::sin(th));
  dq = vn * vn * u + vn * vf * (w * std::sin(th) - u * std::cos(th));
}

// ---- Flow derivatives with respect to bus voltages (polar)

void TTRLine::dPQdVoltPolar(const TBus* nearBus, const TBus* theBus, OPFType type, bool forDCPF, double& dp,
                            double& dq, bool ignoreStatus) const {
  dp = dq = 0;
  if ((FullyOpen() || StatusJustChanged()) && !ignoreStatus) return;
  TNear k;
  if (forDCPF || !theBus || !Near(*this, nearBus, false, k)) return;
  const double pc = k.gnf * k.cs + k.bnf * k.sn, ps = k.gnf * k.sn - k.bnf * k.cs;
  if (type == opfBusVolt) {
    if (theBus == nearBus) {
      dp = 2 * k.vn * k.gnn + k.vf * pc;
      dq = -2 * k.vn * k.bnn + k.vf * ps + GICFromEnd(*this, nearBus, kGICdQdV);
    } else if (theBus == k.f) {
      dp = k.vn * pc;
      dq = k.vn * ps;
    }
  } else if (type == opfBusAngle) {
    const double w = k.vn * k.vf;
    if (theBus == nearBus) {
      dp = w * (k.bnf * k.cs - k.gnf * k.sn);
      dq = w * pc;
    } else if (theBus == k.f) {
      dp = w * ps;
      dq = -w * pc;
    }
  }
}

double TTRLine::dMVAdVoltPolar(const TBus* nearBus, const TBus* theBus, OPFType type, bool forDCPF,
                               bool ignoreStatus) const {
  if (FullyOpen() && !ignoreStatus) return 0;
  double p = 0, q = 0, dp = 0, dq = 0;
  PQ(nearBus, p, q, forDCPF, ignoreStatus);
  const double s = std::hypot(p, q);
  if (s == 0) return 0;
  dPQdVoltPolar(nearBus, theBus, type, forDCPF, dp, dq, ignoreStatus);
  return (p * dp + q * dq) / s;
}

double TTRLine::dMVA2dVoltPolar(const TBus* nearBus, const TBus* theBus, OPFType type, bool forDCPF) const {
  double p = 0, q = 0, dp = 0, dq = 0;
  PQ(nearBus, p, q, forDCPF);
  dPQdVoltPolar(nearBus, theBus, type, forDCPF, dp, dq, false);
  return 2 * p * dp + 2 * q * dq;
}

void TTRLine::dFlowdVoltPolarSetBMismatch(int flowType, bool posFlowIntoLine, const TBus* theBus, bool forDCPF,
                                          Complex& bMismatchF, Complex& bMismatchT, bool ignoreStatus,
                                          double multiplier) const {
  if (flowType < 0 || flowType > 2) return;
  const double sigma = posFlowIntoLine ? 1.0 : -1.0;
  for (const TBus* b : {static_cast<const TBus*>(pfbs), static_cast<const TBus*>(ptbs)}) {
    if (!b || b->fMyCat == 3) continue;
    Complex& out = b == pfbs ? bMismatchF : bMismatchT;
    double re = 0, im = 0;
    if (flowType == 2) {
      re = multiplier * dMVAdVoltPolar(theBus, b, opfBusAngle, forDCPF, ignoreStatus);
      im = multiplier * dMVAdVoltPolar(theBus, b, opfBusVolt, forDCPF, ignoreStatus);
    } else {
      double pa = 0, qa = 0, pv = 0, qv = 0;
      dPQdVoltPolar(theBus, b, opfBusAngle, forDCPF, pa, qa, ignoreStatus);
      dPQdVoltPolar(theBus, b, opfBusVolt, forDCPF, pv, qv, ignoreStatus);
      re = sigma * multiplier * (flowType == 0 ? pa : qa);
      im = sigma * multiplier * (flowType == 0 ? pv : qv);
    }
    if (!Finite(re, im)) continue;
    out.re = static_cast<float>(out.re + re);
    out.im = static_cast<float>(out.im + im);
  }
}

void TTRLine::DCdFlowdVolt(const TBus* theBus, std::int32_t& psPos, double& fromValue, double& toValue,
                           double& psValue, bool ignoreStatus, double multiplier) const {
  psPos = 0;
  fromValue = toValue = psValue = 0;
  if ((!Energized() && !ignoreStatus) || !theBus || !pfbs || !ptbs) return;
  const double x = TotalXforDCPF();
  if (x == 0) return;
  const bool atFrom = theBus == pfbs;
  const TBus* other = atFrom ? ptbs : pfbs;
  double& own = atFrom ? fromValue : toValue;
  double& far = atFrom ? toValue : fromValue;
  if (theBus->fMyCat != 3) own = -multiplier / x;
  if (other->fMyCat != 3) far = multiplier / x;
  if (pxf && pxf->TapPosInBMatrix != 0) {
    psPos = pxf->TapPosInBMatrix;
    psValue = (atFrom ? 1.0 : -1.0) * multiplier / x;
  }
}

// ---- Chain products

void TTRLine::dFlowdVoltDVoltDirect(bool isEnergized, const TBus* nearBus, double& dp, double& dq, double& damp,
                                    double dEn, double dFn, double dEf, double dFf) const {
  dp = dq = damp = 0;
  TNear k;
  if (!isEnergized || StatusJustChanged() || !Near(*this, nearBus, false, k)) return;
  const TBus& n = *k.n;
  const TBus& f = *k.f;
  dp = dEn * (2 * k.gnn * n.fe + k.gnf * f.fe - k.bnf * f.ff) + dFn * (2 * k.gnn * n.ff + k.gnf * f.ff + k.bnf * f.fe) +
       dEf * (k.gnf * n.fe + k.bnf * n.ff) + dFf * (k.gnf * n.ff - k.bnf * n.fe);
  dq = dEn * (-2 * k.bnn * n.fe - k.gnf * f.ff - k.bnf * f.fe) + dFn * (-2 * k.bnn * n.ff + k.gnf * f.fe - k.bnf * f.ff) +
       dEf * (k.gnf * n.ff - k.bnf * n.fe) + dFf * (-k.bnf * n.ff - k.gnf * n.fe);
  dq += GICFromEnd(*this, nearBus, kGICdQdE) * dEn + GICFromEnd(*this, nearBus, kGICdQdF) * dFn;
}

namespace {
// The vector's entry at a bus's Y-bus position; zero outside the vector.
Complex At(const BusComplex& v, const TBus* b) {
  if (!b || b->fybspos <= 0 || static_cast<std::size_t>(b->fybspos) >= v.size()) return Complex{0, 0};
  return v[static_cast<std::size_t>(b->fybspos)];
}
double At(const std::vector<double>& v, const TBus* b) {
  if (!b || b->fybspos <= 0 || static_cast<std::size_t>(b->fybspos) >= v.size()) return 0;
  return v[static_cast<std::size_t>(b->fybspos)];
}
}  // namespace

void TTRLine::dFlowdVolt(bool isEnergized, const TBus* nearBus, double& dp, double& dq, double& damp,
                         const BusComplex& dVolt) const {
  dp = dq = damp = 0;
  if (!nearBus || !pfbs || !ptbs || (nearBus != pfbs && nearBus != ptbs)) return;
  const TBus* far = nearBus == pfbs ? ptbs : pfbs;
  const Complex n = At(dVolt, nearBus), f = At(dVolt, far);
  dFlowdVoltDVoltDirect(isEnergized, nearBus, dp, dq, damp, n.re, n.im, f.re, f.im);
}

namespace {
// The sum over both end buses of the polar derivatives times the vector's changes (angle in
// the real part, magnitude in the imaginary part).
void PolarChain(const TTRLine& l, const TBus* measureBus, const BusComplex& v, bool forDCPF, double& dp,
                double& dq) {
  dp = dq = 0;
  for (const TBus* b : {static_cast<const TBus*>(l.pfbs), static_cast<const TBus*>(l.ptbs)}) {
    const Complex d = At(v, b);
    double pv = 0, qv = 0, pa = 0, qa = 0;
    l.dPQdVoltPolar(measureBus, b, opfBusVolt, forDCPF, pv, qv, false);
    l.dPQdVoltPolar(measureBus, b, opfBusAngle, forDCPF, pa, qa, false);
    dp += pv * d.im + pa * d.re;
    dq += qv * d.im + qa * d.re;
  }
}
}  // namespace

void TTRLine::dFlowdVoltPolar(bool, const TBus* nearBus, double& dp, double& dq, double& damp,
                              const BusComplex& dVolt, bool forDCPF) const {
  dp = dq = damp = 0;
  if (!nearBus || !pfbs || !ptbs || (nearBus != pfbs && nearBus != ptbs)) return;
  PolarChain(*this, nearBus, dVolt, forDCPF, dp, dq);
}

double TTRLine::dFlowdAngleDC(std::uint8_t, bool isEnergized, const TBus* nearBus, const std::vector<double>& dAngle,
                              double dPhase) const {
  if (!isEnergized || !nearBus || !pfbs || !ptbs || (nearBus != pfbs && nearBus != ptbs)) return 0;
  const double invX = InvXForDCPD(0);
  const double d = At(dAngle, pfbs) - At(dAngle, ptbs) - dPhase;
  return (nearBus == pfbs ? d : -d) * invX;
}

void TTRLine::CalculatedPQdControl(const BusComplex& bMismatch, double& dp, double& dq, bool posFlowIntoLine,
                                   const TBus* nearBus, double dataMultiplier) const {
  dp = dq = 0;
  if (!FullyClosed() || !pfbs || !ptbs) return;
  const double d = (posFlowIntoLine ? 1.0 : -1.0) * dataMultiplier;
  PolarChain(*this, nearBus, bMismatch, false, dp, dq);
  dp *= d;
  dq *= d;
}

double TTRLine::CalculatedPdControlDC(const std::vector<double>& pMismatch, const TBus* nearBus,
                                      double dataMultiplier) const {
  if (!FullyClosed() || !pfbs || !ptbs) return 0;
  const double c = (At(pMismatch, ptbs) - At(pMismatch, pfbs)) * InvXForDCPD(0) * dataMultiplier;
  return nearBus == pfbs ? c : -c;
}
