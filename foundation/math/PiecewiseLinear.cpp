#include "foundation/math/PiecewiseLinear.h"

#include <algorithm>
#include <cmath>

namespace {

// Interpolation on the segment from (x0, y0) to (x1, y1).
inline double Lerp(double x0, double y0, double x1, double y1, double x) {
  return y0 + (y1 - y0) / (x1 - x0) * (x - x0);
}

}  // namespace

TKsPieceWiseLinearFunctionObject::TKsPieceWiseLinearFunctionObject(double firstX, double firstY,
                                                                   bool tExtrapolatePastEnd)
    : fExtrapolatePastEnd(tExtrapolatePastEnd) {
  AddPointAtEnd(firstX, firstY, false);
}

TKsPieceWiseLinearFunctionObject::TKsPieceWiseLinearFunctionObject() = default;

void TKsPieceWiseLinearFunctionObject::Clear() {
  fX.Clear();
  fY.Clear();
}

void TKsPieceWiseLinearFunctionObject::SetCount(int aNewCount) {
  aNewCount = std::max(aNewCount, 0);
  const int old = Count();
  fX.SetCount(aNewCount);
  fY.SetCount(aNewCount);
  for (int k = old + 1; k <= aNewCount; ++k) {
    fX.Vector()[k] = 0;
    fY.Vector()[k] = 0;
  }
}

void TKsPieceWiseLinearFunctionObject::SetValueQuick(int aIndex, double newXValue, double newYValue) {
  fX.Put(aIndex, newXValue);
  fY.Put(aIndex, newYValue);
}

void TKsPieceWiseLinearFunctionObject::AddPointAtEnd(double newX, double newY, bool allowDuplicates) {
  const int n = Count();
  if (n > 0) {
    const double last = fX.Vector()[n];
    if (!(newX > last || (newX == last && allowDuplicates))) return;
  }
  fX.Add(newX);
  fY.Add(newY);
}

void TKsPieceWiseLinearFunctionObject::AddPointInOrder(double newX, double newY, bool allowDuplicates) {
  const int n = Count();
  const double* x = fX.Vector();
  const double* y = fY.Vector();
  if (n == 0 || newX > x[n] || (newX == x[n] && newY > y[n])) {
    fX.Add(newX);
    fY.Add(newY);
    return;
  }
  int k = 1;
  while (k <= n && (newX > x[k] || (newX == x[k] && newY >= y[k]))) ++k;
  if (!allowDuplicates && k > 1 && x[k - 1] == newX && y[k - 1] == newY) return;
  fX.Insert(k, newX);
  fY.Insert(k, newY);
}

void TKsPieceWiseLinearFunctionObject::ScaleAll(double aScaleFactor) {
  ScaleX(aScaleFactor);
  ScaleY(aScaleFactor);
}

void TKsPieceWiseLinearFunctionObject::ScaleX(double local_Scale) {
  double* x = fX.Vector();
  for (int k = 1; k <= Count(); ++k) x[k] *= local_Scale;
}

void TKsPieceWiseLinearFunctionObject::ScaleY(double local_Scale) {
  double* y = fY.Vector();
  for (int k = 1; k <= Count(); ++k) y[k] *= local_Scale;
}

void TKsPieceWiseLinearFunctionObject::ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(bool Check11) {
  int n = Count();
  if (n > 0 && X(1) > 0) {
    double newY = 0;
    if (n > 1 && X(2) > X(1) && Y(2) > Y(1))
      newY = static_cast<float>(Y(1) - X(1) * (Y(2) - Y(1)) / (X(2) - X(1)));
    AddPointInOrder(0, newY, false);
    n = Count();
  }
  if (Check11 && n > 0 && X(n) > 0 && X(n) < 1) AddPointInOrder(1, 1, false);
}

void TKsPieceWiseLinearFunctionObject::getXYQuick(int aIndex, double& local_X, double& local_Y) const {
  local_X = fX.Get(aIndex);
  local_Y = fY.Get(aIndex);
}

double TKsPieceWiseLinearFunctionObject::getMinY() const {
  const int n = Count();
  if (n == 0) return 0;
  const double* y = fY.Vector();
  double m = y[1];
  for (int k = 2; k <= n; ++k)
    if (y[k] < m) m = y[k];
  return m;
}

double TKsPieceWiseLinearFunctionObject::getMaxY() const {
  const int n = Count();
  if (n == 0) return 0;
  const double* y = fY.Vector();
  double m = y[1];
  for (int k = 2; k <= n; ++k)
    if (y[k] > m) m = y[k];
  return m;
}

double TKsPieceWiseLinearFunctionObject::getMaxYwithX(bool local_UseAbs, double& theX) const {
  const int n = Count();
  theX = 0;
  if (n == 0) return 0;
  const double* x = fX.Vector();
  const double* y = fY.Vector();
  double best = local_UseAbs ? std::fabs(y[1]) : y[1];
  theX = x[1];
  for (int k = 2; k <= n; ++k) {
    const double v = local_UseAbs ? std::fabs(y[k]) : y[k];
    if (v > best) {
      best = v;
      theX = x[k];
    }
  }
  return best;
}

void TKsPieceWiseLinearFunctionObject::GetMinMaxValues(double& local_XMin, double& local_Xmax, double& local_Ymin,
                                                       double& local_Ymax) const {
  local_XMin = local_Xmax = local_Ymin = local_Ymax = 0;
  const int n = Count();
  if (n == 0) return;
  const double* x = fX.Vector();
  const double* y = fY.Vector();
  local_XMin = local_Xmax = x[1];
  local_Ymin = local_Ymax = y[1];
  for (int k = 2; k <= n; ++k) {
    local_XMin = std::min(local_XMin, x[k]);
    local_Xmax = std::max(local_Xmax, x[k]);
    local_Ymin = std::min(local_Ymin, y[k]);
    local_Ymax = std::max(local_Ymax, y[k]);
  }
}

bool TKsPieceWiseLinearFunctionObject::AllZeros() const {
  const int n = Count();
  if (n == 0) return true;
  return n == 1 && X(1) == 0 && Y(1) == 0;
}

bool TKsPieceWiseLinearFunctionObject::UnityGain() const {
  for (int k = 1; k <= Count(); ++k)
    if (X(k) != Y(k)) return false;
  return true;
}

bool TKsPieceWiseLinearFunctionObject::X_BeforeFirstX(double anX) const { return Count() == 0 || anX < X(1); }

double TKsPieceWiseLinearFunctionObject::XtoY(double anX) const {
  const int n = Count();
  if (n == 0) return anX;
  const double* x = fX.Vector();
  const double* y = fY.Vector();
  if (anX <= x[1]) return y[1];
  if (anX >= x[n]) {
    if (fExtrapolatePastEnd && n >= 2 && x[n] > x[n - 1]) return Lerp(x[n - 1], y[n - 1], x[n], y[n], anX);
    return y[n];
  }
  int i = 2;
  while (i < n && anX >= x[i]) ++i;
  if (x[i] > x[i - 1]) return Lerp(x[i - 1], y[i - 1], x[i], y[i], anX);
  return y[i];
}

double TKsPieceWiseLinearFunctionObject::XtoYSafe(double anX) const {
  const int n = Count();
  if (n == 0) return anX;
  const double* x = fX.Vector();
  const double* y = fY.Vector();
  auto wide = [&](int k) { return std::fabs((x[k] - x[k - 1]) * (anX - x[k])) > 1e-7; };
  if (anX <= x[1]) return y[1];
  if (anX >= x[n]) {
    if (fExtrapolatePastEnd && n >= 2 && x[n] > x[n - 1] && wide(n))
      return Lerp(x[n - 1], y[n - 1], x[n], y[n], anX);
    return y[n];
  }
  int i = 2;
  while (i < n && anX >= x[i]) ++i;
  if (x[i] > x[i - 1] && wide(i)) return Lerp(x[i - 1], y[i - 1], x[i], y[i], anX);
  return y[i];
}

double TKsPieceWiseLinearFunctionObject::XtoYStartAt(double anX, int aIndex, int& aNewIndex) const {
  aNewIndex = aIndex;
  const int n = Count();
  if (n == 0) return anX;
  const double* x = fX.Vector();
  const double* y = fY.Vector();
  if (aIndex >= n || anX >= x[n]) return y[n];
  int k = std::max(aIndex, 1);
  if (anX <= x[k]) {
    aNewIndex = k;
    return y[k];
  }
  ++k;
  while (k < n && anX >= x[k]) ++k;
  if (x[k] > x[k - 1]) {
    aNewIndex = k - 1;
    return Lerp(x[k - 1], y[k - 1], x[k], y[k], anX);
  }
  aNewIndex = k;
  return y[k];
}

double TKsPieceWiseLinearFunctionObject::XtoYWithSlope(int astartIndex, double anX, int& local_Index,
                                                       double& local_Slope) const {
  local_Index = 0;
  local_Slope = 0;
  const int n = Count();
  if (n == 0) return anX;
  const double* x = fX.Vector();
  const double* y = fY.Vector();
  if (anX <= x[1]) return y[1];
  if (anX >= x[n]) {
    local_Index = n;
    if (fExtrapolatePastEnd && n > 1 && std::fabs((x[n] - x[n - 1]) * (anX - x[n])) > 1e-8) {
      local_Slope = (y[n] - y[n - 1]) / (x[n] - x[n - 1]);
      return y[n] + local_Slope * (anX - x[n]);
    }
    return y[n];
  }
  // The hint is kept inside the curve; one that lies beyond anX (a caller going back in x)
  // restarts the search rather than evaluating the wrong segment.
  int k = std::clamp(astartIndex + 1, 2, n);
  if (x[k - 1] > anX) k = 2;
  while (k < n && anX >= x[k]) ++k;
  if (x[k] > x[k - 1] && std::fabs((x[k] - x[k - 1]) * (anX - x[k])) > 1e-8) {
    local_Slope = (y[k] - y[k - 1]) / (x[k] - x[k - 1]);
    local_Index = k - 1;
    return y[k - 1] + local_Slope * (anX - x[k - 1]);
  }
  local_Index = k;
  return y[k];
}

double TKsPieceWiseLinearFunctionObject::YtoX(double aY) const {
  const int n = Count();
  if (n == 0) return aY;
  const double* x = fX.Vector();
  const double* y = fY.Vector();
  if (y[n] > y[1]) {
    if (aY <= y[1]) return x[1];
    if (aY >= y[n]) {
      if (fExtrapolatePastEnd && n > 1 && y[n] > y[n - 1]) return Lerp(y[n - 1], x[n - 1], y[n], x[n], aY);
      return x[n];
    }
    int i = 2;
    while (i < n && aY >= y[i]) ++i;
    if (y[i] > y[i - 1]) return Lerp(y[i - 1], x[i - 1], y[i], x[i], aY);
    return x[i];
  }
  if (y[1] > y[n]) {
    if (aY >= y[1]) return x[1];
    if (aY <= y[n]) return x[n];
    int i = 2;
    while (i < n && y[i] >= aY) ++i;
    if (y[i - 1] > y[i]) return Lerp(y[i - 1], x[i - 1], y[i], x[i], aY);
    return x[i];
  }
  return x[1];
}

double TKsPieceWiseLinearFunctionObject::deltaYtoDeltaX_AtY(double local_CurrentY, double local_DeltaY) const {
  return YtoX(local_CurrentY + local_DeltaY) - YtoX(local_CurrentY);
}

double TKsPieceWiseLinearFunctionObject::deltaYtoDeltaX_AtX(double local_CurrentX, double local_DeltaY) const {
  return deltaYtoDeltaX_AtY(XtoY(local_CurrentX), local_DeltaY);
}

double TKsPieceWiseLinearFunctionObject::XIndex(double aXValue) const {
  const int n = Count();
  if (n <= 1) return 1;
  const double* x = fX.Vector();
  if (aXValue < x[1]) return 1;
  if (aXValue > x[n]) return n;
  int k = 1;
  while (k < n - 1 && aXValue > x[k + 1]) ++k;
  if (aXValue == x[k] || x[k + 1] <= x[k]) return k;
  return k + (aXValue - x[k]) / (x[k + 1] - x[k]);
}

void TKsPieceWiseLinearFunctionObject::FillVectorsForRange(double aStartX, double aEndX, TKsDVector& aXVector,
                                                           TKsDVector& aYVector) const {
  const int n = Count();
  if (n == 0 || aStartX > aEndX || aStartX > X(n) || aEndX < X(1)) return;
  double p;
  if (aXVector.Count() == 0 || aStartX >= aXVector.LastValue()) {
    p = XIndex(aStartX);
    aXVector.Add(aStartX);
    aYVector.Add(XtoYSafe(aStartX));
  } else {
    // The seam with the preceding curve gets this curve's value at the same x as well.
    p = XIndex(aXVector.LastValue());
    if (p == std::trunc(p)) {
      const int j = static_cast<int>(p);
      aXVector.Add(X(j));
      aYVector.Add(Y(j));
    }
  }
  if (aEndX < aXVector.LastValue()) return;
  const double q = XIndex(aEndX);
  const int first = static_cast<int>(std::trunc(p)) + 1;
  if (q < first) {
    aXVector.Add(aEndX);
    aYVector.Add(XtoYSafe(aEndX));
    return;
  }
  const int last = static_cast<int>(std::trunc(q));
  for (int j = first; j <= last; ++j) {
    aXVector.Add(X(j));
    aYVector.Add(Y(j));
  }
  if (q - last > 1e-4) {
    aXVector.Add(aEndX);
    aYVector.Add(Y(last + 1));
  }
}
