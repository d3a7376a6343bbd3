// The complex vector.
#include "foundation/containers/KsVector.h"

#include <algorithm>

#include "foundation/containers/KsVectorImpl.h"

namespace {

inline double Modulus(const KsDComplex& z) { return ComplexAbs(z); }

}  // namespace

template class TKsTypedVector<TKsDCVector, KsDComplex>;

int TKsDCVector::IndexOf(const KsDComplex& Value) const {
  for (int k = 1; k <= FCount; ++k)
    if (ComplexEquals(FVector[k], Value)) return k;
  return 0;
}

void TKsDCVector::CopyTo(TKsDCVector* DestVector) const {
  if (DestVector == nullptr || DestVector == this) return;
  if (DestVector->Count() == FCount) {
    if (FCount > 0)
      std::memcpy(static_cast<void*>(DestVector->Vector() + 1), FVector + 1,
                  static_cast<std::size_t>(FCount) * sizeof(KsDComplex));
    return;
  }
  TKsTypedVector::CopyTo(DestVector);
}

bool TKsDCVector::Sorted(bool LowToHigh) const {
  return detail::kvec::IsSorted(FVector, FCount, LowToHigh, Modulus);
}

void TKsDCVector::Sort(bool LowToHigh) {
  detail::kvec::SortValues(FVector, FCount, LowToHigh, Modulus);
}

void TKsDCVector::ZeroOut() {
  if (FCount > 0)
    std::memset(static_cast<void*>(FVector + 1), 0,
                static_cast<std::size_t>(FCount) * sizeof(KsDComplex));
}

int TKsDCVector::RoundSmallToZero(double aSmallValue) {
  int changed = 0;
  for (int k = 1; k <= FCount; ++k)
    if (ComplexAbsSqr(FVector[k]) < aSmallValue) {
      FVector[k] = KsDComplex{0.0, 0.0};
      ++changed;
    }
  return changed;
}

void TKsDCVector::ScalarMultiply(double TheScalar) {
  for (int k = 1; k <= FCount; ++k) ComplexScaleInPlace(FVector[k], TheScalar);
}

void TKsDCVector::VectorAddSelf(const TKsDCVector* aKsDCVector) {
  if (aKsDCVector == nullptr) return;
  // Positions the other vector does not hold add nothing.
  const int n = std::min(FCount, aKsDCVector->Count());
  const KsDComplex* o = aKsDCVector->Vector();
  for (int k = 1; k <= n; ++k) ComplexAddInPlace(FVector[k], o[k]);
}

KsDComplex TKsDCVector::Sum() const {
  KsDComplex s{0.0, 0.0};
  for (int k = 1; k <= FCount; ++k) ComplexAddInPlace(s, FVector[k]);
  return s;
}

int TKsDCVector::FindFirst(const KsDComplex& TheValue, bool IsOrdered, bool OrGreaterThan) const {
  const double target = Modulus(TheValue);
  if (!IsOrdered) {
    for (int k = 1; k <= FCount; ++k)
      if (ComplexEquals(FVector[k], TheValue) || (OrGreaterThan && !(Modulus(FVector[k]) < target)))
        return k;
    return -1;
  }
  if (FCount == 0) return -1;
  int lo = 1;
  int hi = FCount;
  int m = static_cast<int>((static_cast<double>(hi) + lo) * 0.5);
  int steps = 1;
  while (!ComplexEquals(FVector[m], TheValue) && hi - lo > 1 && steps <= 32) {
    if (Modulus(FVector[m]) > target)
      hi = m;
    else
      lo = m;
    m = static_cast<int>((static_cast<double>(hi) + lo) * 0.5);
    ++steps;
  }
  int result = -1;
  if (ComplexEquals(FVector[m], TheValue))
    result = m;
  else if (ComplexEquals(FVector[hi], TheValue))
    result = hi;
  if (OrGreaterThan) {
    if (Modulus(FVector[m]) > target)
      result = m;
    else if (Modulus(FVector[hi]) > target)
      result = hi;
  }
  return result;
}

double TKsDCVector::GetMaxPart(int& local_Pos, bool& HasNan, const TKsDVector* ScalarVector) const {
  local_Pos = 0;
  HasNan = false;
  double best = 0.0;
  const double* w = (ScalarVector != nullptr && ScalarVector->Count() == FCount)
                        ? ScalarVector->Vector()
                        : nullptr;
  for (int k = 1; k <= FCount; ++k) {
    const KsDComplex& z = FVector[k];
    if (std::isnan(z.re) || std::isnan(z.im)) {
      HasNan = true;
      local_Pos = k;
      break;
    }
    double b = std::fabs(z.re);
    double c = std::fabs(z.im);
    if (w != nullptr) {
      b *= w[k];
      c *= w[k];
    }
    if (b > best) {
      best = b;
      local_Pos = k;
    }
    if (c > best) {
      best = c;
      local_Pos = k;
    }
  }
  return best;
}

int TKsDCVector::GetMinPos() const { return detail::kvec::MinPos(FVector, FCount, Modulus); }

int TKsDCVector::GetMaxPos() const { return detail::kvec::MaxPos(FVector, FCount, Modulus); }
