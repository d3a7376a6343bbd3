#include "foundation/containers/KsVector.h"

#include <climits>

#include "foundation/containers/KsVectorImpl.h"

namespace detail::kvec {

void RaiseShortStream() { throw EReadError("Stream read error"); }

}  // namespace detail::kvec

namespace {

std::string IntText(int v) {
  const bool neg = v < 0;
  unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(v))
                             : static_cast<unsigned long long>(v);
  char buf[24];
  int i = sizeof buf;
  do {
    buf[--i] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (neg) buf[--i] = '-';
  return std::string(buf + i, buf + sizeof buf);
}

template <class T>
int CountZero(const T* v, int n) {
  int c = 0;
  for (int k = 1; k <= n; ++k)
    if (v[k] == 0) ++c;
  return c;
}

}  // namespace

// --- base ---

void TKsVectorBase::SetCount(int Value) {
  if (Value < 0) Value = 0;
  if (Value > FCapacity) SetCapacity(Value);
  for (int k = FCount; k > Value; --k) Delete(k);
  FCount = Value;
}

void TKsVectorBase::SetCountFast(int NewCount) {
  if (NewCount < 0) NewCount = 0;
  if (NewCount > FCapacity) SetCapacity(NewCount);
  FCount = NewCount;
}

TKsVectorBase* TKsVectorBase::Expand() {
  if (FCount == FCapacity) Grow();
  return this;
}

void TKsVectorBase::Grow() {
  const int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
  if (FCapacity > INT_MAX - delta) throw EOutOfMemory("Out of memory");
  SetCapacity(FCapacity + delta);
}

void TKsVectorBase::Clear() {
  SetCount(0);
  SetCapacity(0);
}

void TKsVectorBase::Error(const std::string& Msg, int Data) {
  std::string text;
  text.reserve(Msg.size() + 12);
  for (std::size_t i = 0; i < Msg.size(); ++i) {
    if (Msg[i] == '%' && i + 1 < Msg.size() && Msg[i + 1] == 'd') {
      text += IntText(Data);
      ++i;
    } else if (Msg[i] == '%' && i + 1 < Msg.size() && Msg[i + 1] == '%') {
      text += '%';
      ++i;
    } else {
      text += Msg[i];
    }
  }
  throw EVectorError(text);
}

// --- TKsIVector ---

template class TKsTypedVector<TKsIVector, std::int32_t>;
template class TKsOrderedVector<TKsIVector, std::int32_t>;

int TKsIVector::FindFirst(std::int32_t TheValue, bool IsOrdered) const {
  if (!IsOrdered) {
    const int k = IndexOf(TheValue);
    return k > 0 ? k : -1;
  }
  int L = 1;
  int H = FCount;
  while (L <= H) {
    const int m = L + (H - L) / 2;
    if (FVector[m] == TheValue) return m;
    if (TheValue < FVector[m])
      H = m - 1;
    else
      L = m + 1;
  }
  return -1;
}

void TKsIVector::Remove(std::int32_t aValue, bool IsOrdered) {
  const int k = FindFirst(aValue, IsOrdered);
  if (k > 0) Delete(k);
}

int TKsIVector::IndexOfSorted(std::int32_t Value) const {
  if (FCount == 0 || Value > FVector[FCount] || Value < FVector[1]) return 0;
  int lo = 1;
  int hi = FCount;
  while (lo != hi) {
    const int m = lo + (hi - lo) / 2;
    const std::int32_t e = FVector[m];
    if (e == Value) return m;
    if (e < Value)
      lo = m;
    else
      hi = m;
    if (m == lo && hi - lo == 1) hi = lo;
  }
  // The bisection never reaches the last element.
  return FVector[FCount] == Value ? FCount : 0;
}

int TKsIVector::InsertSortedIndex(std::int32_t Value) const {
  if (FCount == 0) return 1;
  if (FVector[FCount] < Value) return FCount + 1;
  if (Value < FVector[1]) return 1;
  int L = 1;
  int H = FCount;
  int m;
  do {
    m = L + (H - L) / 2;
    if (FVector[m] < Value)
      L = m + 1;
    else
      H = m - 1;
  } while (FVector[m] != Value && H >= L);
  return FVector[m] < Value ? m + 1 : m;
}

bool TKsIVector::NonZero() const { return CountZero(FVector, FCount) < FCount; }

int TKsIVector::NumberZero() const { return CountZero(FVector, FCount); }

bool TKsIVector::IsAllNonZero() const { return CountZero(FVector, FCount) == 0; }

void TKsIVector::ScalarMultiply(std::int32_t TheScalar) {
  const auto s = static_cast<std::uint32_t>(TheScalar);
  for (int k = 1; k <= FCount; ++k)
    FVector[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(FVector[k]) * s);
}

std::int32_t TKsIVector::Sum() const {
  std::uint32_t s = 0;
  for (int k = 1; k <= FCount; ++k) s += static_cast<std::uint32_t>(FVector[k]);
  return static_cast<std::int32_t>(s);
}

// --- TKsWVector ---

template class TKsTypedVector<TKsWVector, std::uint16_t>;
template class TKsOrderedVector<TKsWVector, std::uint16_t>;

bool TKsWVector::NonZero() const { return CountZero(FVector, FCount) < FCount; }

int TKsWVector::NumberZero() const { return CountZero(FVector, FCount); }

double TKsWVector::Sum() const {
  double s = 0.0;
  for (int k = 1; k <= FCount; ++k) s += FVector[k];
  return s;
}

int TKsWVector::FindFirst(std::uint16_t TheValue, bool IsOrdered, bool OrGreaterThan) const {
  if (!IsOrdered) {
    for (int k = 1; k <= FCount; ++k)
      if (FVector[k] == TheValue || (OrGreaterThan && FVector[k] >= TheValue)) return k;
    return -1;
  }
  int L = 1;
  int H = FCount;
  while (L <= H) {
    const int m = L + (H - L) / 2;
    if (FVector[m] == TheValue) return m;
    if (TheValue >= FVector[m])
      L = m + 1;
    else
      H = m - 1;
  }
  return OrGreaterThan ? L : -1;
}

void TKsWVector::StoreWithKey(TStream& S, const TKsIVector& TheKeyVector) const {
  detail::kvec::StoreKeyed(S, FVector, FCount, TheKeyVector);
}

void TKsWVector::LoadWithKey(TStream& S, int TheCount, const TKsIVector& TheKeyVector) {
  detail::kvec::LoadKeyed(*this, S, TheCount, TheKeyVector);
}

// --- TKsByteVector ---

template class TKsTypedVector<TKsByteVector, std::uint8_t>;

bool TKsByteVector::Sorted(bool LowToHigh) const {
  return detail::kvec::IsSorted(FVector, FCount, LowToHigh, detail::kvec::Identity);
}

void TKsByteVector::Sort(bool LowToHigh) {
  detail::kvec::SortValues(FVector, FCount, LowToHigh, detail::kvec::Identity);
}

void TKsByteVector::GetOrder(bool LowToHigh, TKsByteVector& Index) const {
  detail::kvec::GetOrder(FVector, FCount, LowToHigh, Index, detail::kvec::Identity);
}

// --- TKsBVector ---

template class TKsTypedVector<TKsBVector, bool>;

void TKsBVector::Sort(TKsVectorSortCompare /*Compare*/) {}

void TKsBVector::LoadValues(TStream& S, int n) {
  SetCapacity(FCount + n);
  S.ReadBuffer(FVector + FCount + 1, n);
  // A flag byte other than 0 or 1 is not a valid bool: keep its truth, store it as 1.
  auto* b = reinterpret_cast<unsigned char*>(FVector + FCount + 1);
  for (int k = 0; k < n; ++k) b[k] = b[k] != 0 ? 1 : 0;
  FCount += n;
}
