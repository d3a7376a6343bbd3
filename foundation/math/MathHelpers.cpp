#include "foundation/math/MathHelpers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

double Frac(double x) { return x - std::trunc(x); }
double SignedCubeRoot(double x) { return x == 0 ? 0 : std::cbrt(x); }
std::uint8_t RoundByte(double v) {
  return static_cast<std::uint8_t>(static_cast<long long>(std::nearbyint(v)) & 0xFF);
}
std::uint32_t TickNow() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

double AngleMod2Pi(double x) { return Frac(x / kTwoPi) * kTwoPi; }

double NormalizeAngle(double x) {
  double r = AngleMod2Pi(x);
  if (r > kPi)
    r -= kTwoPi;
  else if (r < -kPi)
    r += kTwoPi;
  return r;
}

double ArcTan2Quadrant(double a, double b) {
  if (b == 0) return a < 0 ? -kPi / 2 : kPi / 2;
  double t = std::atan(a / b);
  if (b < 0) t += t <= 0 ? kPi : -kPi;
  return t;
}

double ArcCosAbs(double x) {
  if (x == 0) return kPi / 2;
  return std::atan(std::sqrt(1 / (x * x) - 1));
}

double ArcSinSafe(double x) {
  if (x == 1) return kPi / 2;
  if (x == -1) return -kPi / 2;
  return std::atan(x / std::sqrt(1 - x * x));
}

double TanOf(double x) { return std::sin(x) / std::cos(x); }
double Log10Of(double x) { return std::log(x) / std::log(10.0); }
double Log2Of(double x) { return std::log(x) / std::log(2.0); }
double Power10(double x) { return std::exp(x * std::log(10.0)); }

double FastPower(double x, double y) {
  if (x == 0) return 0;
  if (y == 0) return 1;
  if (y == 1) return x;
  if (y == 2) return x * x;
  if (y == 3) return x * x * x;
  if (y == 4) return x * x * x * x;
  return std::exp(y * std::log(x));
}

int DecimalExponent(double x) {
  if (x == 0) return 1;
  const double ax = std::fabs(x);
  const int k = static_cast<int>(std::ceil(std::log10(ax)));
  if (ax == std::pow(10.0, k + 1)) return k + 1;
  return k;
}

double RealSign(double x) { return x == 0 ? 0 : x / std::fabs(x); }
double SafeReciprocal(double x) { return x == 0 ? 0 : 1 / x; }

bool ComplexInvertParts(double a, double b, double& re, double& im) {
  const double d = a * a + b * b;
  if (d == 0) {
    re = im = 0;
    return false;
  }
  re = a / d;
  im = -b / d;
  return true;
}

void ComplexSinh(float a, float b, float& re, float& im) {
  re = static_cast<float>(std::sinh(a) * std::cos(b));
  im = static_cast<float>(std::cosh(a) * std::sin(b));
}

void ComplexCosh(float a, float b, float& re, float& im) {
  re = static_cast<float>(std::cosh(a) * std::cos(b));
  im = static_cast<float>(std::sinh(a) * std::sin(b));
}

void ComplexTanh(float a, float b, float& re, float& im) {
  float sr, si, cr, ci;
  ComplexSinh(a, b, sr, si);
  ComplexCosh(a, b, cr, ci);
  const float d = cr * cr + ci * ci;
  re = (sr * cr + si * ci) / d;
  im = (si * cr - sr * ci) / d;
}

void SolveQuadratic(double a, double b, double c, double& r1, double& r2, bool& complexRoots) {
  const double d = b * b - 4 * a * c;
  if (d > 0) {
    r1 = (-b + std::sqrt(d)) / (2 * a);
    r2 = (-b - std::sqrt(d)) / (2 * a);
    complexRoots = false;
  } else {
    r1 = -b / (2 * a);
    r2 = std::sqrt(-d) / (2 * a);
    complexRoots = true;
  }
}

void SolveCubic(double a, double b, double c, double d, double& r1, double& r2, double& r3,
                bool& complexRoots) {
  if (a == 0) {
    r3 = 0;
    if (b != 0) {
      SolveQuadratic(b, c, d, r1, r2, complexRoots);
    } else {
      r2 = 0;
      r1 = c == 0 ? 0 : -d / c;
      complexRoots = false;
    }
    return;
  }
  const double f = b / a;
  const double p = c / a - f * f / 3;
  const double q = f * f * f / 13.5 - (c / a) * f / 3 + d / a;
  const double disc = std::pow(p / 3, 3) + (q / 2) * (q / 2);
  const double shift = b / (3 * a);
  if (disc >= 0) {
    const double s = SignedCubeRoot(-q / 2 + std::sqrt(disc));
    const double t = SignedCubeRoot(-q / 2 - std::sqrt(disc));
    complexRoots = true;
    r1 = s + t - shift;
    r2 = r3 = -(s + t) / 2 - shift;
    return;
  }
  const double ap = std::fabs(p);
  const double m = std::sqrt(ap * ap * ap / 27);
  const double theta = std::acos(std::clamp(-(q / 2) / m, -1.0, 1.0));
  const double k = std::sqrt(ap / 3);
  double r[3] = {2 * k * std::cos(theta / 3) - shift, -2 * k * std::cos((theta + kPi) / 3) - shift,
                 -2 * k * std::cos((theta - kPi) / 3) - shift};
  std::sort(r, r + 3);
  if (std::fabs(r[0]) > std::fabs(r[2])) std::swap(r[0], r[2]);
  if (r[0] < 0 && r[2] > 0 && r[2] < 1.5) std::swap(r[0], r[2]);
  r1 = r[0];
  r2 = r[1];
  r3 = r[2];
  complexRoots = false;
}

bool RoundToBoolean(float x) { return std::nearbyint(x) != 0; }

int ValueToRampColor(float v) {
  std::uint8_t red = 0, green = 0, blue = 0;
  if (v <= 0.25f) {
    green = RoundByte(v * 1020.0);
  } else if (v <= 0.5f) {
    const double t = 255 - (v - 0.25) * 1020;
    red = green = RoundByte(t);
  } else if (v <= 0.75f) {
    const double u = (v - 0.5) * 1020;
    red = 255;
    green = RoundByte(u);
    blue = RoundByte(255 - u);
  } else {
    const double w = (v - 0.75) * 1020;
    red = RoundByte(255 - w);
    blue = RoundByte(w);
  }
  return red | (green << 8) | (blue << 16);
}

double Determinant2(double a, double b, double c, double d) { return a * d - b * c; }

double Determinant3(double a11, double a12, double a13, double a21, double a22, double a23,
                    double a31, double a32, double a33) {
  return a11 * Determinant2(a22, a23, a32, a33) - a12 * Determinant2(a21, a23, a31, a33) +
         a13 * Determinant2(a21, a22, a31, a32);
}

void SwapSingles(float& a, float& b) { std::swap(a, b); }
void SwapReals(double& a, double& b) { std::swap(a, b); }
void SwapIntegers(int& a, int& b) { std::swap(a, b); }

int Combinations(int n, int k) {
  if (n < k) return -1;
  const int big = std::max(k, n - k), small = std::min(k, n - k);
  float num = 1, den = 1;
  for (int i = big + 1; i <= n; ++i) num *= static_cast<float>(i);
  for (int i = 2; i <= small; ++i) den *= static_cast<float>(i);
  return static_cast<int>(std::nearbyint(num / den));
}

double BinomialTerm(int n, int k, double x) {
  if (n < 1 || n > 10) return 1;
  const double coef = Combinations(n, k);
  if (x == 0 && k == 0) return coef;
  return coef * FastPower(x, k);
}

double NiceAxisStep(double step, int divisions, int& minorTicks) {
  if (step == 0) {
    minorTicks = divisions;
    return 0;
  }
  // The decade is taken downward so that h lies in [0, 1) for steps below 1 as well:
  // truncating toward zero would put every such step in the first band (0.13 -> 1.2).
  const double lg = std::log10(std::fabs(step));
  const double e = std::floor(lg);
  const double h = lg - e;
  struct Band { double below; double mult; int ticks; };
  static constexpr Band bands[] = {{0.07919, 1.2, 6}, {0.1761, 1.5, 3}, {0.3011, 2, 4},
                                   {0.397941, 2.5, 5}, {0.4771, 3, 6}, {0.602, 4, 4},
                                   {0.69897, 5, 5},    {0.778, 6, 6},  {0.9, 8, 4}};
  double mult = 10;
  int ticks = 4;
  for (const Band& b : bands)
    if (h < b.below) {
      mult = b.mult;
      ticks = b.ticks;
      break;
    }
  minorTicks = ticks * std::max(1, divisions / 7 + 1);
  const double r = mult * std::pow(10.0, e);
  return step < 0 ? -r : r;
}

void NiceAxisRange(double lo, double hi, int divisions, double& niceLo, double& niceHi) {
  if (divisions < 1) divisions = 1;
  const bool swapped = lo > hi;
  if (swapped) std::swap(lo, hi);
  const double raw = (hi - lo) / divisions;
  if (raw <= 0) {
    niceLo = swapped ? hi : lo;
    niceHi = swapped ? lo : hi;
    return;
  }
  int minor = 0;
  const double step = NiceAxisStep(raw, divisions, minor);
  if (lo > 0) {
    // The same downward decade as the step, so that sub-unit ranges keep their lower end.
    const double unit = std::pow(10.0, std::floor(std::log10(raw)));
    niceLo = std::trunc((lo - raw) / unit) * unit;
  } else if (lo < 0) {
    niceLo = -(std::trunc(std::fabs(lo / step)) + 1) * step;
  } else {
    niceLo = 0;
  }
  niceHi = hi == 0 ? 0 : niceLo + divisions * step;
  if (swapped) std::swap(niceLo, niceHi);
}

void StopwatchReset(TStopwatch& w) { w = TStopwatch{}; }
void StopwatchStart(TStopwatch& w) { w.startTick = w.lastTick = TickNow(); }
void StopwatchRestart(TStopwatch& w) {
  StopwatchReset(w);
  StopwatchStart(w);
}
void StopwatchAccumulate(TStopwatch& w) { w.accumulated += TickNow() - w.startTick; }
double StopwatchSeconds(const TStopwatch& w) { return w.accumulated / 1000.0; }
