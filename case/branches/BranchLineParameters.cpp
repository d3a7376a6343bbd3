// Closed-form estimates of a branch: the power circles that turn a rating into the largest MW
// flow at the present voltages, the reactive flow that goes with an MW flow, surge impedance
// loading, open-end charging, distributed-line parameters, splitting a line into two
// sections and the voltage along a line.
#include <algorithm>
#include <cmath>
#include <complex>

#include "case/base/PowerFlowServices.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"

namespace {
using C = std::complex<double>;

double PowerBase() {
  const double b = GetSystemMVABaseInPowerUnits();
  return b > 0 ? b : CaseSystemMVABase();
}
double MVABase() {
  const double b = GetSystemMVABase();
  return b > 0 ? b : CaseSystemMVABase();
}

// The end shunts of the admittance block: line shunts, half the charging and conductance
// when not bypassed, and a transformer's magnetizing admittance at the from end.
void EndShunts(const TTRLine& l, C& yf, C& yt) {
  yf = C(l.gf(), l.bf());
  yt = C(l.gt(), l.bt());
  if (l.LineByPass() != 0) {
    const C half(l.g() / 2.0, l.c() / 2.0);
    yf += half;
    yt += half;
    if (l.pxf) yf += C(l.pxf->magnetG, l.pxf->magnetB);
  }
}

// The power circles of both ends at the present voltages.
struct TCircles {
  double u = 0, v = 0, h = 0, i = 0, rho = 0;
  double vf = 0, vt = 0;
};
TCircles Circles(const TTRLine& l) {
  TCircles c;
  double r = 0, x = 0;
  l.RXBeingUsed(r, x);
  const double e = r * r + x * x;
  const double gs = e != 0 ? r / e : 0.0, bs = e != 0 ? -x / e : 0.0;
  const double t = l.taprat() == 0 ? 1.0 : l.taprat();
  C yf, yt;
  EndShunts(l, yf, yt);
  c.vf = l.pfbs ? l.pfbs->fvolt : 0.0;
  c.vt = l.ptbs ? l.ptbs->fvolt : 0.0;
  c.u = c.vf * c.vf * (yf.real() + gs / (t * t));
  c.v = -c.vf * c.vf * (yf.imag() + bs / (t * t));
  c.h = c.vt * c.vt * (yt.real() + gs);
  c.i = -c.vt * c.vt * (yt.imag() + bs);
  c.rho = c.vf * c.vt * std::hypot(gs, bs) / t;
  return c;
}

// One end's limiting point: centre (a, b), radius rho, squared limit s2; larger asks for the
// largest P, else the smallest.
void EndLimit(double a, double b, double rho, double s2, bool larger, float& pp, float& qq) {
  const double A = a * a + b * b, Cc = rho * rho - A, D = -a * (s2 - Cc);
  const double E = (s2 - Cc) * (s2 - Cc) / 4 - b * b * s2, F = D * D - 4 * A * E;
  const double extreme = larger ? a + rho : a - rho;
  double p = extreme, q = b;
  if (F >= 0 && !(s2 > extreme * extreme + b * b)) {
    const double root = std::sqrt(F);
    if (A != 0)
      p = (-D + (larger ? root : -root)) / (2 * A);
    else if (D != 0)
      p = -E / D;
    // The Q of the intersection point (no caller reads it).
    q = b != 0 ? (s2 - Cc - 2 * a * p) / (2 * b) : b;
  }
  pp = static_cast<float>(std::isfinite(p) ? p : extreme);
  qq = static_cast<float>(std::isfinite(q) ? q : b);
}

C ArcCosh(C z) { return std::log(z + std::sqrt(z * z - 1.0)); }
}  // namespace

void TTRLine::DetermineIntersectionOfOperatingCircleAndLimitingCircle(float direction, float sMax, bool useAmpLim,
                                                                      float& ppf, float& qqf, float& ppt,
                                                                      float& qqt) const {
  const TCircles c = Circles(*this);
  const double sf = useAmpLim ? sMax * c.vf : sMax, st = useAmpLim ? sMax * c.vt : sMax;
  // Direction 0 takes the smaller P at the from end and the larger at the to end's reversed
  // sense, like a negative direction at the from end and a positive one at the to end.
  EndLimit(c.u, c.v, c.rho, sf * sf, direction > 0, ppf, qqf);
  EndLimit(c.h, c.i, c.rho, st * st, direction < 0, ppt, qqt);
}

void TTRLine::DetermineMVAREstimateUsingPowerCircles(float newMWFrom, float newMWTo, float& qFrom,
                                                     float& qTo) const {
  qFrom = qTo = 0;
  const TCircles c = Circles(*this);
  if (c.vf == 0 || c.vt == 0) return;
  const auto pick = [&](double p, double centreP, double centreQ) {
    const double d = c.rho * c.rho - (p - centreP) * (p - centreP);
    const double w = d > 0 ? std::sqrt(d) : 0.0;
    const double a = centreQ + w, b = centreQ - w;
    return static_cast<float>(std::fabs(b) < std::fabs(a) ? b : a);
  };
  qFrom = pick(newMWFrom, c.u, c.v);
  qTo = pick(newMWTo, c.h, c.i);
}

float TTRLine::GetCVoltMWLimit(int limBranchAmpMVA, int limitSet) const {
  const double l = GetLimAmpMVA(limitSet, limBranchAmpMVA);
  if (UsesAmpLimits(limBranchAmpMVA)) return static_cast<float>(l);
  const double base = PowerBase();
  const float sMax = static_cast<float>(l / base);
  double best = 0;
  bool first = true;
  for (float direction : {1.0f, -1.0f}) {
    float ppf = 0, qqf = 0, ppt = 0, qqt = 0;
    DetermineIntersectionOfOperatingCircleAndLimitingCircle(direction, sMax, false, ppf, qqf, ppt, qqt);
    const double m = std::min(std::fabs(ppf), std::fabs(ppt)) * base;
    if (first || m < best) best = m;
    first = false;
  }
  return static_cast<float>(best);
}

double TTRLine::CalculateSurgeImpedanceLoading() const {
  const double z = std::hypot(PRIVATE_r, PRIVATE_x), y = std::hypot(PRIVATE_g, PRIVATE_c);
  if (z == 0 || y == 0) return 0;
  const double zc = std::sqrt(z / y);
  const double sil = MVABase() / zc;
  return std::isfinite(sil) ? sil : 0.0;
}

void TTRLine::CalculateOpenEndedChargingAmpsAtNominal(double& fromChargeAmps, double& toChargeAmps,
                                                      double& fromVoltPu, double& toVoltPu) const {
  fromChargeAmps = toChargeAmps = fromVoltPu = toVoltPu = 0;
  double r = 0, x = 0;
  RXBeingUsed(r, x);
  const double e = r * r + x * x;
  if (e == 0) return;
  const double t = PRIVATE_TapRat == 0 ? 1.0 : PRIVATE_TapRat;
  const C ys = C(r, -x) / (e * t);
  C yf, yt;
  EndShunts(*this, yf, yt);
  const auto looking = [&](C near, C far) { return std::abs(far) > 1e-10 ? near + 1.0 / (1.0 / ys + 1.0 / far) : near; };
  const double base = MVABase();
  if (pfbs) fromChargeAmps = std::abs(looking(yf, yt)) * 1000.0 * ThreePhaseAmps(base, pfbs->fnomvoltage);
  if (ptbs) toChargeAmps = std::abs(looking(yt, yf)) * 1000.0 * ThreePhaseAmps(base, ptbs->fnomvoltage);
  const double df = std::abs(ys + yf), dt = std::abs(ys + yt);
  fromVoltPu = df > 0 ? std::abs(ys) / df : 0.0;
  toVoltPu = dt > 0 ? std::abs(ys) / dt : 0.0;
  for (double* v : {&fromChargeAmps, &toChargeAmps, &fromVoltPu, &toVoltPu})
    if (!std::isfinite(*v)) *v = 0;
}

void TTRLine::CalculateDistributedLineParametersFromEquivalent(KsDComplex& gammaLength, KsDComplex& zc, double r,
                                                               double x, double g, double b) {
  const C z(r, x), y(g, b);
  const C gl = ArcCosh(1.0 + z * y / 2.0);
  const C s = std::sinh(gl);
  const C characteristic = std::abs(s) > 0 ? z / s : C(0, 0);
  gammaLength = KsDComplex{gl.real(), gl.imag()};
  zc = KsDComplex{characteristic.real(), characteristic.imag()};
}

bool TTRLine::GetDistributedLineParameters(KsDComplex& gammaLength, KsDComplex& zc) const {
  gammaLength = zc = KsDComplex{0, 0};
  if (std::fabs(PRIVATE_g) < 1e-8 && std::fabs(PRIVATE_c) < 1e-8) return false;
  double r = 0, x = 0;
  RXBeingUsed(r, x);
  CalculateDistributedLineParametersFromEquivalent(gammaLength, zc, r, x, PRIVATE_g, PRIVATE_c);
  const bool finite = std::isfinite(gammaLength.re) && std::isfinite(gammaLength.im) && std::isfinite(zc.re) &&
                      std::isfinite(zc.im);
  if (!finite || (zc.re == 0 && zc.im == 0)) {
    gammaLength = zc = KsDComplex{0, 0};
    return false;
  }
  return true;
}

bool TTRLine::OKToEstimateVoltageAtNewBus() const {
  TPowerSystem* ps = pfbs ? pfbs->BusPS : nullptr;
  if (!ps || !ptbs || !ps->YBus.YBusBuilt || ps->DCPFMode()) return false;
  if (pfbs->fybspos <= 0 || ptbs->fybspos <= 0) return false;
  const int method = TTavSolutionOptions::getSolutionMethod();
  const double tol = TTavSolutionOptions::getConvergenceTol();
  for (const TBus* b : {static_cast<const TBus*>(pfbs), static_cast<const TBus*>(ptbs)}) {
    PFCalcMismatchForBusRange(method, b->fybspos, b->fybspos, *ps, false);
    const auto pos = static_cast<std::size_t>(b->fybspos);
    if (pos >= ps->BMismatch.size()) return false;
    const Complex m = ps->BMismatch[pos];
    if (!(std::fabs(m.re) < tol && std::fabs(m.im) < tol)) return false;
  }
  return true;
}

namespace {
// The current into the distributed line at the from end: the branch's flow less what the
// from-end line shunts (outside the line) take.
C FromEndCurrent(const TTRLine& l, double p, double q) {
  const C v(l.pfbs->fe, l.pfbs->ff);
  const double v2 = std::norm(v);
  const C s(p - l.gf() * v2, q + l.bf() * v2);
  if (v2 == 0) return C(0, 0);
  return std::conj(s / v);
}
}  // namespace

void TTRLine::GetImpedancesForTap(TTRLine& line1, TTRLine& line2, double tapPercent,
                                  bool estimateVoltageAtNewBus) const {
  const double k1 = tapPercent / 100.0;
  KsDComplex glc{0, 0}, zcc{0, 0};
  if (!GetDistributedLineParameters(glc, zcc)) {
    double r = 0, x = 0;
    RXBeingUsed(r, x);
    line1.SetR(r * k1);
    line1.SetX(x * k1);
    line2.SetR(r * (1 - k1));
    line2.SetX(x * (1 - k1));
    for (TTRLine* l : {&line1, &line2}) {
      l->SetG(0);
      l->SetC(0);
    }
    return;
  }
  const C gl(glc.re, glc.im), zc(zcc.re, zcc.im);
  const auto section = [&](TTRLine& l, double k) {
    const C g = k * gl;
    const C z = zc * std::sinh(g);
    C y = 2.0 * std::tanh(g / 2.0) / zc;
    if (std::fabs(PRIVATE_g) < 1e-8 && std::fabs(y.real()) < 0.001) y = C(0, y.imag());
    l.SetR(z.real());
    l.SetX(z.imag());
    l.SetG(y.real());
    l.SetC(y.imag());
  };
  section(line1, k1);
  if (estimateVoltageAtNewBus && pfbs && line1.ptbs) {
    double p = 0, q = 0;
    CalculatePQAtBus(pfbs, p, q, false);
    const C v(pfbs->fe, pfbs->ff), i = FromEndCurrent(*this, p, q);
    const C g = k1 * gl;
    const C vn = v * std::cosh(g) - i * zc * std::sinh(g);
    if (std::isfinite(vn.real()) && std::isfinite(vn.imag())) {
      line1.ptbs->fe = vn.real();
      line1.ptbs->ff = vn.imag();
      line1.ptbs->ToPolar();
    }
    line1.ptbs->SetBusStatusJustChanged(false);
  }
  section(line2, 1 - k1);
  line1.StatusJustChangedSet(false);
  line2.StatusJustChangedSet(false);
}

bool TTRLine::GetLineVoltageProfile(int numPts, std::vector<double>& fractions, std::vector<double>& voltages) const {
  const TBranchDeviceType type = BranchDeviceType();
  if (type == btXfrmr || type == btSeriesCap || !Energized() || numPts < 1) return false;
  double p = 0, q = 0;
  PQ(pfbs, p, q, false);
  const C v(pfbs->fe, pfbs->ff), i = FromEndCurrent(*this, p, q);
  KsDComplex glc{0, 0}, zcc{0, 0};
  const bool distributed = GetDistributedLineParameters(glc, zcc);
  const C gl(glc.re, glc.im), zc(zcc.re, zcc.im);
  double r = 0, x = 0;
  RXBeingUsed(r, x);
  fractions.assign(static_cast<std::size_t>(numPts) + 1, 0.0);
  voltages.assign(static_cast<std::size_t>(numPts) + 1, 0.0);
  for (int k = 1; k <= numPts; ++k) {
    // One point stands for the from end.
    const double f = numPts > 1 ? static_cast<double>(k - 1) / (numPts - 1) : 0.0;
    const C vx = distributed ? v * std::cosh(f * gl) - i * zc * std::sinh(f * gl) : v - i * C(r, x) * f;
    fractions[static_cast<std::size_t>(k)] = f;
    voltages[static_cast<std::size_t>(k)] = std::isfinite(std::abs(vx)) ? std::abs(vx) : 0.0;
  }
  return true;
}
