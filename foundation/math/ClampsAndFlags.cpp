#include "foundation/math/ClampsAndFlags.h"

#include <algorithm>
#include <cmath>

double ClampToRangeFlag(double x, double lo, double hi, bool& clamped) {
  clamped = false;
  if (lo - hi >= KsClampTolerance) return x;
  if (x < lo) {
    clamped = true;
    return lo;
  }
  if (x > hi) {
    clamped = true;
    return hi;
  }
  return x;
}

double ClampToRange(double x, double lo, double hi) {
  bool clamped = false;
  return ClampToRangeFlag(x, lo, hi, clamped);
}

double ClampReal(double x, double lo, double hi) { return ClampToRange(x, lo, hi); }

float ClampSingle(float x, float lo, float hi) {
  if (static_cast<double>(lo) - static_cast<double>(hi) >= KsClampTolerance) return x;
  if (x < lo) return lo;
  if (x > hi) return hi;
  return x;
}

double ClampWithFlags(double x, double lo, double hi, int& which, bool& atLimit) {
  if (x >= hi) {
    which = 1;
    atLimit = std::fabs(x - hi) < KsClampTolerance;
    return hi;
  }
  if (x <= lo) {
    which = 2;
    atLimit = std::fabs(x - lo) < KsClampTolerance;
    return lo;
  }
  which = 0;
  atLimit = false;
  return x;
}

int ClampInt(int x, int lo, int hi) {
  if (hi < lo) return x;
  if (x < lo) return lo;
  if (x > hi) return hi;
  return x;
}

double MinReal(double a, double b) { return a > b ? b : a; }
int MinInt(int a, int b) { return a < b ? a : b; }
int MaxInt(int a, int b) { return a > b ? a : b; }

double MinOfArray(std::span<const double> values, int high) {
  if (values.empty()) return 0;
  const std::size_t last = high < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(high), values.size() - 1);
  double m = values[0];
  for (std::size_t i = 1; i <= last; ++i)
    if (values[i] < m) m = values[i];
  return m;
}

double DeadBand(double x, double band) {
  if (x > band) return x - band;
  if (x < -band) return x + band;
  return 0;
}

double WrapToRange(double x, double lo, double hi) {
  if ((lo <= x && x <= hi) || lo == hi) return x;
  const double t = (x - lo) / (hi - lo);
  double f = t - std::trunc(t);
  if (f < 0) f += 1;
  return lo + f * (hi - lo);
}

int CompareWithTolerance(double a, double b, double tol) {
  if (b < a - tol) return 1;
  if (b > a + tol) return -1;
  return 0;
}

int NextCyclicIndex(int current, std::uint8_t count, int requested) {
  if (requested >= 0 && requested < count) return requested;
  const auto next = static_cast<std::uint8_t>(current + 1);
  return next == count ? 0 : next;
}

bool ToggleOrForceBoolean(bool value, bool forceTrue, bool forceFalse) {
  if (forceTrue && forceFalse) return value;
  if (forceTrue) return true;
  if (forceFalse) return false;
  return !value;
}
