#include "foundation/math/DigitalFilters.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/containers/KsVector.h"
#include "foundation/math/MathHelpers.h"

namespace {
constexpr double kPi = std::numbers::pi;

double Window(TKsDigitalFilterWindowType w, int n, int M) {
  const double x = static_cast<double>(n) / M;
  switch (w) {
    case ksdfwRect: return 1;
    case ksdfwHamming: return 0.54 - 0.46 * std::cos(2 * kPi * x);
    case ksdfwBartlett: return n <= M / 2.0 ? 2 * x : 2 - 2 * x;
    case ksdfwHann: return (1 - std::cos(2 * kPi * x)) / 2;
    case ksdfwBarlettHanning:
      return 0.62 - 0.48 * std::fabs(x - 0.5) + 0.38 * std::cos(2 * kPi * (x - 0.5));
    case ksdfwBlackman: return 0.42 - 0.5 * std::cos(2 * kPi * x) + 0.08 * std::cos(4 * kPi * x);
    case ksdfwBlackmanHarris:
      return 0.35875 - 0.48829 * std::cos(2 * kPi * x) + 0.14128 * std::cos(4 * kPi * x) -
             0.01168 * std::cos(6 * kPi * x);
  }
  return 1;
}
}  // namespace

std::unique_ptr<TKsDVector> DesignFIRFilter(TKsDigitalFilterType filterType, double T, double f1,
                                            double f2, int M, TKsDigitalFilterWindowType window) {
  if (T <= 0 || M <= 0) return nullptr;
  const double w1 = 2 * kPi * f1 * T, w2 = 2 * kPi * f2 * T;
  const bool band = filterType == ksdftBandPass || filterType == ksdftBandStop;
  if (!band && !(w1 > 0 && w1 <= kPi)) return nullptr;
  if (band && !(w1 > 0 && w1 < w2 && w2 <= kPi)) return nullptr;
  auto h = std::make_unique<TKsDVector>(M + 1);
  const double c = M / 2.0;
  for (int n = 0; n <= M; ++n) {
    const double m = n - c;
    const bool centre = (M % 2 == 0) && n == M / 2;
    double v = 0;
    switch (filterType) {
      case ksdftLow: v = centre ? w1 / kPi : std::sin(w1 * m) / (kPi * m); break;
      case ksdftHigh: v = centre ? 1 - w1 / kPi : -std::sin(w1 * m) / (kPi * m); break;
      case ksdftBandPass:
        v = centre ? (w2 - w1) / kPi : (std::sin(w2 * m) - std::sin(w1 * m)) / (kPi * m);
        break;
      case ksdftBandStop:
        v = centre ? 1 - (w2 - w1) / kPi : (std::sin(w1 * m) - std::sin(w2 * m)) / (kPi * m);
        break;
    }
    h->Add(v * Window(window, n, M));
  }
  return h;
}

bool ApplyFIRFilter(const TKsDVector* x, TKsDVector* y, const TKsDVector* h, bool useStartValue,
                    double startValue) {
  if (!x || !y || !h || h->Count() < 1 || x->Count() < h->Count()) return false;
  const int count = x->Count(), taps = h->Count();
  const double before = useStartValue ? startValue : x->Get(1);
  const double* xv = x->Vector();
  const double* hv = h->Vector();
  y->SetCount(count);
  double* yv = y->Vector();
  for (int k = 1; k <= count; ++k) {
    double s = 0;
    for (int i = 1; i <= taps; ++i) {
      const int j = k - i + 1;
      s += hv[i] * (j >= 1 ? xv[j] : before);
    }
    yv[k] = s;
  }
  return true;
}

double FIRGainAtFrequency(const TKsDVector& h, double f, double fs, double& re, double& im) {
  const double r = f / fs;
  re = im = 0;
  for (int n = 0; n < h.Count(); ++n) {
    re += h.Get(n + 1) * std::cos(-2 * kPi * r * n);
    im += h.Get(n + 1) * std::sin(-2 * kPi * r * n);
  }
  return std::sqrt(re * re + im * im);
}

void ComplexFFT(int N, TKsDVector& data, bool forward) {
  if (N <= 0 || data.Count() < 2 * N) return;
  double* d = data.Vector();  // 1-based: complex value k at d[2k+1], d[2k+2]
  const int n = 2 * N;
  for (int i = 1, j = 1; i < n; i += 2) {
    if (j > i) {
      std::swap(d[j], d[i]);
      std::swap(d[j + 1], d[i + 1]);
    }
    int m = N;
    while (m >= 2 && j > m) {
      j -= m;
      m >>= 1;
    }
    j += m;
  }
  const double sign = forward ? 1 : -1;
  // span is half a butterfly group in doubles; the twiddle turns by pi per half-group.
  for (int span = 2; span < n; span <<= 1) {
    const int step = span << 1;
    const double theta = 2 * kPi / (sign * span);
    const double s = std::sin(theta / 2);
    const double wpr = -2 * s * s, wpi = std::sin(theta);
    double wr = 1, wi = 0;
    for (int m = 1; m < span; m += 2) {
      for (int i = m; i <= n; i += step) {
        const int j = i + span;
        const double tr = wr * d[j] - wi * d[j + 1];
        const double ti = wr * d[j + 1] + wi * d[j];
        d[j] = d[i] - tr;
        d[j + 1] = d[i + 1] - ti;
        d[i] += tr;
        d[i + 1] += ti;
      }
      const double oldWr = wr;
      wr = wr + wpr * wr - wi * wpi;
      wi = wi + wpr * wi + oldWr * wpi;
    }
  }
  if (!forward)
    for (int i = 1; i <= n; ++i) d[i] /= N;
}

void ResampleEvenly(const TKsDVector* t, const TKsDVector* v, TKsDVector* out, int& N, double& step) {
  N = 0;
  step = 0;
  if (!t || !v || !out || t->Count() != v->Count() || t->Count() < 1) return;
  const int count = t->Count();
  const int n = static_cast<int>(std::nearbyint(FastPower(2, std::trunc(Log2Of(count)))));
  const double st = (t->Get(count) - t->Get(1)) / n;
  if (st == 0 || !ResampleAtStep(st, n, t, v, out)) return;
  N = n;
  step = st;
}

bool ResampleAtStep(double step, int N, const TKsDVector* t, const TKsDVector* v, TKsDVector* out) {
  // Decreasing times are refused: the segment walk only moves forward.
  if (!(step > 0) || N <= 0 || !t || !v || !out || t->Count() == 0 || t->Count() != v->Count())
    return false;
  const int count = t->Count();
  const double* tv = t->Vector();
  const double* vv = v->Vector();
  out->SetCount(N);
  double* o = out->Vector();
  int k = 2;
  for (int i = 0; i < N; ++i) {
    const double time = tv[1] + i * step;
    while (k <= count && time >= tv[k]) ++k;
    if (k > count) {
      o[i + 1] = vv[count];
    } else {
      const double dt = tv[k] - tv[k - 1];
      o[i + 1] = dt == 0 ? vv[k - 1] : vv[k - 1] + (time - tv[k - 1]) / dt * (vv[k] - vv[k - 1]);
    }
  }
  return true;
}
