// The double and single vectors.
#include "foundation/containers/KsVector.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/containers/KsVectorImpl.h"

namespace {

const char* const kNoDuplicates = "Vector does not allow duplicates";
const char* const kSortedVector = "Operation not allowed on sorted vector.";

}  // namespace

template <class Derived, class T>
void TKsRealVector<Derived, T>::CopyToSameSize(Derived* DestVector) const {
  if (DestVector == nullptr || DestVector == this) return;
  // Never past the destination's storage, whatever its count.
  const int n = std::min(this->FCount, DestVector->Capacity());
  if (n > 0)
    std::memcpy(static_cast<void*>(DestVector->Vector() + 1), this->FVector + 1,
                static_cast<std::size_t>(n) * sizeof(T));
}

template <class Derived, class T>
T TKsRealVector<Derived, T>::ValueInterpolate(float Index) const {
  const int n = this->FCount;
  if (std::isnan(Index) || Index < 1.0f || Index > static_cast<float>(n)) return 0;
  if (Index == static_cast<float>(n)) return this->FVector[n];
  const double x = Index;
  const int k = static_cast<int>(x);
  const double f = x - k;
  return static_cast<T>((1.0 - f) * this->FVector[k] + f * this->FVector[k + 1]);
}

template <class Derived, class T>
int TKsRealVector<Derived, T>::FindFirst(T TheValue, bool IsOrdered, bool OrGreaterThan) const {
  const T* v = this->FVector;
  if (!IsOrdered) {
    for (int k = 1; k <= this->FCount; ++k)
      if (v[k] == TheValue || (OrGreaterThan && !(TheValue > v[k]))) return k;
    return -1;
  }
  int L = 1;
  int H = this->FCount;
  while (L <= H) {
    const int m = L + (H - L) / 2;
    if (v[m] == TheValue) return m;
    if (v[m] > TheValue)
      H = m - 1;
    else
      L = m + 1;
  }
  return OrGreaterThan ? L : -1;
}

template <class Derived, class T>
float TKsRealVector<Derived, T>::FindOrderedInterpolate(T TheValue, bool& TooSmall,
                                                        bool& TooLarge) const {
  TooSmall = false;
  TooLarge = false;
  const int n = this->FCount;
  if (n == 0) return -1.0f;
  const T* v = this->FVector;
  const int k = FindFirst(TheValue, true, true);
  float result = -1.0f;
  if (k <= n) {
    if (v[k] == TheValue)
      result = static_cast<float>(k);
    else if (k >= 2)
      result = static_cast<float>((k - 1) + (static_cast<double>(TheValue) - v[k - 1]) /
                                                (static_cast<double>(v[k]) - v[k - 1]));
  }
  if (result == -1.0f) {
    TooSmall = TheValue < v[1];
    TooLarge = TheValue > v[n];
  }
  return result;
}

template <class Derived, class T>
int TKsRealVector<Derived, T>::RoundSmallToZero(T aSmallValue) {
  int changed = 0;
  for (int k = 1; k <= this->FCount; ++k)
    if (std::fabs(this->FVector[k]) < aSmallValue) {
      this->FVector[k] = 0;
      ++changed;
    }
  return changed;
}

template <class Derived, class T>
bool TKsRealVector<Derived, T>::NonZero() const {
  for (int k = 1; k <= this->FCount; ++k)
    if (this->FVector[k] != 0) return true;
  return false;
}

template <class Derived, class T>
int TKsRealVector<Derived, T>::NumberZero(double aTol) const {
  int c = 0;
  if (aTol != 0.0) {
    for (int k = 1; k <= this->FCount; ++k)
      if (std::fabs(static_cast<double>(this->FVector[k])) < aTol) ++c;
  } else {
    for (int k = 1; k <= this->FCount; ++k)
      if (this->FVector[k] == 0) ++c;
  }
  return c;
}

template <class Derived, class T>
void TKsRealVector<Derived, T>::ScalarMultiply(double TheScalar) {
  for (int k = 1; k <= this->FCount; ++k)
    this->FVector[k] = static_cast<T>(this->FVector[k] * TheScalar);
}

template <class Derived, class T>
void TKsRealVector<Derived, T>::Negate() {
  for (int k = 1; k <= this->FCount; ++k) this->FVector[k] = -this->FVector[k];
}

template <class Derived, class T>
void TKsRealVector<Derived, T>::Increment(T aIncValue) {
  for (int k = 1; k <= this->FCount; ++k)
    this->FVector[k] = static_cast<T>(static_cast<double>(this->FVector[k]) + aIncValue);
}

template <class Derived, class T>
double TKsRealVector<Derived, T>::Sum() const {
  double s = 0.0;
  for (int k = 1; k <= this->FCount; ++k) s += this->FVector[k];
  return s;
}

template <class Derived, class T>
double TKsRealVector<Derived, T>::Average() const {
  return this->FCount == 0 ? 0.0 : Sum() / this->FCount;
}

template <class Derived, class T>
double TKsRealVector<Derived, T>::StandardDeviation() const {
  const int n = this->FCount;
  if (n == 0) return 0.0;
  const double avg = Average();
  double s = 0.0;
  for (int k = 1; k <= n; ++k) {
    const double d = this->FVector[k] - avg;
    s += d * d;
  }
  return std::sqrt(s / n);
}

template <class Derived, class T>
double TKsRealVector<Derived, T>::Norm2() const {
  double s = 0.0;
  for (int k = 1; k <= this->FCount; ++k) {
    const double x = this->FVector[k];
    s += x * x;
  }
  return std::sqrt(s);
}

template <class Derived, class T>
double TKsRealVector<Derived, T>::NormInfinity() const {
  double m = 0.0;
  for (int k = 1; k <= this->FCount; ++k)
    m = std::max(m, std::fabs(static_cast<double>(this->FVector[k])));
  return m;
}

template <class Derived, class T>
void TKsRealVector<Derived, T>::Normalize() {
  const double n = Norm2();
  if (n == 0.0) return;
  ScalarMultiply(1.0 / n);
}

template <class Derived, class T>
void TKsRealVector<Derived, T>::NormalizeInfinityNorm() {
  const int n = this->FCount;
  if (n == 0) return;
  const T* v = this->FVector;
  int p = 1;
  double best = std::fabs(static_cast<double>(v[1]));
  for (int k = 2; k <= n; ++k)
    if (std::fabs(static_cast<double>(v[k])) > best) {
      best = std::fabs(static_cast<double>(v[k]));
      p = k;
    }
  if (v[p] == 0) return;
  ScalarMultiply(1.0 / v[p]);
}

template <class Derived, class T>
void TKsRealVector<Derived, T>::VectorStats(double& local_Avg, double& local_SD,
                                            double& local_MinValue, double& local_MaxValue,
                                            int& local_MinPos, int& local_MaxPos) const {
  local_Avg = Average();
  local_SD = StandardDeviation();
  local_MinValue = local_MaxValue = 0.0;
  local_MinPos = local_MaxPos = 0;
  if (this->FCount == 0) return;
  local_MinPos = this->GetMinPos();
  local_MaxPos = this->GetMaxPos();
  local_MinValue = this->FVector[local_MinPos];
  local_MaxValue = this->FVector[local_MaxPos];
}

template <class Derived, class T>
T TKsRealVector<Derived, T>::GetMinValue(int& MinPos) const {
  MinPos = this->GetMinPos();
  return this->Get(MinPos);
}

template <class Derived, class T>
T TKsRealVector<Derived, T>::GetMaxValue(int& MaxPos, bool UseAbs) const {
  MaxPos = this->GetMaxPos();
  if (UseAbs) {
    const int minPos = this->GetMinPos();
    if (std::fabs(this->Get(MaxPos)) < std::fabs(this->Get(minPos))) MaxPos = minPos;
  }
  return this->Get(MaxPos);
}

template <class Derived, class T>
int TKsRealVector<Derived, T>::GetNanPos() const {
  for (int k = 1; k <= this->FCount; ++k)
    if (std::isnan(this->FVector[k])) return k;
  return 0;
}

template class TKsTypedVector<TKsDVector, double>;
template class TKsOrderedVector<TKsDVector, double>;
template class TKsRealVector<TKsDVector, double>;
template class TKsTypedVector<TKsSVector, float>;
template class TKsOrderedVector<TKsSVector, float>;
template class TKsRealVector<TKsSVector, float>;

// --- TKsDVector ---

void TKsDVector::SetKeepSorted(bool Value) {
  if (Value == fKeepSorted) return;
  fKeepSorted = Value;
  Sort(fSortDirection == sdLowToHigh);
}

void TKsDVector::SetSortDirection(TSortDirection Value) {
  if (Value == fSortDirection) return;
  fSortDirection = Value;
  if (fKeepSorted) Sort(fSortDirection == sdLowToHigh);
}

int TKsDVector::Add(double Value) {
  if (!fKeepSorted) return TKsTypedVector::Add(Value);
  int Index = 0;
  if (Find(Value, Index)) {
    if (fDuplicates == dupIgnore) return Index;
    if (fDuplicates == dupError) Error(kNoDuplicates, 0);
  }
  InsertAt(Index, Value);
  return Index;
}

void TKsDVector::Insert(int Index, double Value) {
  if (fKeepSorted) Error(kSortedVector, 0);
  InsertAt(Index, Value);
}

void TKsDVector::Put(int Index, double Value) {
  if (fKeepSorted) Error(kSortedVector, 0);
  TKsTypedVector::Put(Index, Value);
}

bool TKsDVector::Find(double V, int& Index) const {
  int L = 1;
  int H = FCount;
  bool found = false;
  const bool ascending = fSortDirection == sdLowToHigh;
  while (L <= H) {
    const int m = L + (H - L) / 2;
    const double e = FVector[m];
    const bool beyond = V > e;
    if (ascending ? beyond : !beyond)
      L = m + 1;
    else
      H = m - 1;
    if (!beyond && e == V) {
      found = true;
      if (fDuplicates != dupAccept) {
        Index = m;
        return true;
      }
    }
  }
  Index = L;
  return found;
}

void TKsDVector::LoadValues(TStream& S, int n) {
  if (!fKeepSorted) {
    TKsTypedVector::LoadValues(S, n);
    return;
  }
  std::vector<double> values(static_cast<std::size_t>(n));
  S.ReadBuffer(values.data(), static_cast<std::int64_t>(n) * 8);
  // Where the order of a NaN depends on the path of each bisection, only Add itself says
  // where it goes.
  if (FCount != 0 ||
      std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) {
    for (double v : values) Add(v);
    return;
  }
  // One Add per value moves the whole vector each time a value lands in front (a file
  // written in the other direction); sorting once gives the very same elements and order.
  const bool ascending = fSortDirection == sdLowToHigh;
  std::size_t keep = values.size();  // with dupError, the values before the first repeat
  if (fDuplicates != dupAccept) {
    // A value equal to an earlier one is a repeat: ignored, or the end of the load.
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<bool> repeat(values.size(), false);
    for (std::size_t k = 1; k < order.size(); ++k)
      if (values[order[k]] == values[order[k - 1]]) {
        repeat[order[k]] = true;
        keep = std::min(keep, order[k]);
      }
    if (fDuplicates == dupIgnore) keep = values.size();
    std::size_t out = 0;
    for (std::size_t i = 0; i < keep; ++i)
      if (!repeat[i]) values[out++] = values[i];
    values.resize(out);
  }
  // Bisection puts a value before its equals going up and after them going down.
  if (ascending) {
    std::reverse(values.begin(), values.end());
    std::stable_sort(values.begin(), values.end(), [](double a, double b) { return a < b; });
  } else {
    std::stable_sort(values.begin(), values.end(), [](double a, double b) { return a > b; });
  }
  SetCapacity(static_cast<int>(values.size()));
  for (double v : values) TKsTypedVector::Add(v);
  if (values.size() < static_cast<std::size_t>(n) && fDuplicates == dupError)
    Error(kNoDuplicates, 0);
}

void TKsDVector::CopyTo(TKsSVector* DestVector) const {
  if (DestVector == nullptr) return;
  DestVector->Clear();
  DestVector->SetCapacity(FCount);
  for (int k = 1; k <= FCount; ++k) DestVector->Add(static_cast<float>(FVector[k]));
}

void TKsDVector::ApplyOrder(const TKsIVector* Index) {
  if (Index == nullptr || Index->Count() != FCount || FCount == 0) return;
  std::vector<double> copy(FVector + 1, FVector + FCount + 1);
  const std::int32_t* p = Index->Vector();
  // A position outside 1..Count reads as zero instead of outside the copy.
  for (int k = 1; k <= FCount; ++k)
    FVector[k] = (p[k] >= 1 && p[k] <= FCount) ? copy[p[k] - 1] : 0.0;
}

int TKsDVector::GetNumberEqualZero(double tol) const {
  int c = 0;
  for (int k = 1; k <= FCount; ++k)
    if (std::fabs(FVector[k]) <= tol) ++c;
  return c;
}

int TKsDVector::GetMaxPosStartAt(int startingPos) const {
  if (FCount < startingPos) return 0;
  int p = std::max(startingPos, 1);
  for (int k = p + 1; k <= FCount; ++k)
    if (FVector[k] > FVector[p]) p = k;
  return p;
}

void TKsDVector::GetMinMaxValues(double& local_minValue, double& local_MaxValue) const {
  local_minValue = Get(this->GetMinPos());
  local_MaxValue = Get(this->GetMaxPos());
}

void TKsDVector::VectorAdd(const TKsDVector* aIncVector) {
  if (aIncVector == nullptr || aIncVector->FCount != FCount) return;
  const double* o = aIncVector->FVector;
  for (int k = 1; k <= FCount; ++k) FVector[k] += o[k];
}

void TKsDVector::VectorAddScaled(const TKsDVector* aIncVector, double aScalar) {
  if (aIncVector == nullptr || aIncVector->FCount != FCount) return;
  const double* o = aIncVector->FVector;
  for (int k = 1; k <= FCount; ++k) FVector[k] += o[k] * aScalar;
}

void TKsDVector::VectorSubtract(const TKsDVector* aDecVector) {
  if (aDecVector == nullptr || aDecVector->FCount != FCount) return;
  const double* o = aDecVector->FVector;
  for (int k = 1; k <= FCount; ++k) FVector[k] -= o[k];
}

double TKsDVector::DotProduct(const TKsDVector* OtherVector) const {
  if (OtherVector == nullptr || OtherVector->FCount != FCount) return 0.0;
  const double* a = FVector;
  const double* b = OtherVector->FVector;
  // Odd and even positions in two running sums, added at the end.
  double odd = 0.0;
  double even = 0.0;
  int k = 1;
  for (; k + 1 <= FCount; k += 2) {
    odd += a[k] * b[k];
    even += a[k + 1] * b[k + 1];
  }
  if (k <= FCount) odd += a[k] * b[k];
  return odd + even;
}

double TKsDVector::Correlation(const TKsDVector* aOtherKsD) const {
  if (aOtherKsD == nullptr) return 0.0;
  return Correlation(aOtherKsD, Average(), StandardDeviation(), aOtherKsD->Average(),
                     aOtherKsD->StandardDeviation());
}

double TKsDVector::Correlation(const TKsDVector* aOtherKsD, double aAvg, double aSD) const {
  if (aOtherKsD == nullptr) return 0.0;
  return Correlation(aOtherKsD, aAvg, aSD, aOtherKsD->Average(), aOtherKsD->StandardDeviation());
}

double TKsDVector::Correlation(const TKsDVector* aOtherKsD, double aAvg, double aSD,
                               double aOtherAvg, double aOtherSD) const {
  if (aOtherKsD == nullptr || aOtherKsD->FCount != FCount || FCount == 0 || aSD == 0.0 ||
      aOtherSD == 0.0)
    return 0.0;
  const double* o = aOtherKsD->FVector;
  double s = 0.0;
  for (int k = 1; k <= FCount; ++k) s += (FVector[k] - aAvg) * (o[k] - aOtherAvg);
  return s / FCount / (aSD * aOtherSD);
}

void TKsDVector::PushFromVectorToArray(std::vector<double>& MyDoubleArray,
                                       int StartVectorIndex) const {
  if (StartVectorIndex < 1) return;
  const long long n = std::min<long long>(static_cast<long long>(FCount) - StartVectorIndex + 1,
                                          static_cast<long long>(MyDoubleArray.size()));
  if (n <= 0) return;
  std::memcpy(MyDoubleArray.data(), FVector + StartVectorIndex,
              static_cast<std::size_t>(n) * sizeof(double));
}

void TKsDVector::PullFromArrayToVector(const std::vector<double>& MyDoubleArray,
                                       int StartVectorIndex) {
  if (StartVectorIndex < 1) return;
  const long long n = std::min<long long>(static_cast<long long>(FCount) - StartVectorIndex + 1,
                                          static_cast<long long>(MyDoubleArray.size()));
  if (n <= 0) return;
  std::memcpy(FVector + StartVectorIndex, MyDoubleArray.data(),
              static_cast<std::size_t>(n) * sizeof(double));
}

// --- TKsSVector ---

void TKsSVector::CopyTo(TKsDVector* DestVector) const {
  if (DestVector == nullptr) return;
  DestVector->Clear();
  DestVector->SetCapacity(FCount);
  for (int k = 1; k <= FCount; ++k) DestVector->Add(FVector[k]);
}

void TKsSVector::StoreWithKey(TStream& S, const TKsIVector& TheKeyVector) const {
  detail::kvec::StoreKeyed(S, FVector, FCount, TheKeyVector);
}

void TKsSVector::LoadWithKey(TStream& S, int TheCount, const TKsIVector& TheKeyVector) {
  detail::kvec::LoadKeyed(*this, S, TheCount, TheKeyVector);
}

std::uint16_t TKsSVector::StoreWithMemoryCheck(TStream& S, bool includeCount) const {
  try {
    Store(S, includeCount);
    return 0;
  } catch (const EOutOfMemory&) {
    return 1;
  } catch (const std::bad_alloc&) {
    return 1;
  } catch (...) {
    return 2;
  }
}
