// Bodies of the typed-vector templates and the sorting helpers the element classes share.
// Included only by the vector units, which instantiate the templates for their classes.
#pragma once

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "foundation/containers/KsVector.h"
#include "platform/Streams.h"

static_assert(std::endian::native == std::endian::little,
              "stream forms are written straight from little-endian storage");

namespace detail::kvec {

inline bool IsZero(double v) { return v == 0.0; }
inline bool IsZero(float v) { return v == 0.0f; }
inline bool IsZero(std::int32_t v) { return v == 0; }
inline bool IsZero(std::uint16_t v) { return v == 0; }
inline bool IsZero(std::uint8_t v) { return v == 0; }
inline bool IsZero(bool v) { return !v; }
inline bool IsZero(void* v) { return v == nullptr; }
inline bool IsZero(const KsDComplex& v) { return v.re == 0.0 && v.im == 0.0; }

template <class T>
inline bool Equal(const T& a, const T& b) {
  return a == b;
}
inline bool Equal(const KsDComplex& a, const KsDComplex& b) { return a.re == b.re && a.im == b.im; }

// The vector heap sort on a[1..n]. after(x, y) is true when x must come after y. Nothing
// moves when the entries are already in order, so ties keep their places then.
template <class E, class After>
void HeapSort(E* a, int n, After after) {
  if (n < 2) return;
  bool ordered = true;
  for (int k = 1; k < n; ++k)
    if (after(a[k], a[k + 1])) {
      ordered = false;
      break;
    }
  if (ordered) return;
  int l = n / 2 + 1;
  int r = n;
  E x;
  for (;;) {
    if (l > 1) {
      --l;
      x = a[l];
    } else {
      x = a[r];
      a[r] = a[1];
      if (r == 2) break;
      --r;
    }
    int i = l;
    int j = 2 * l;
    while (j <= r) {
      if (j < r && after(a[j + 1], a[j])) ++j;
      if (after(a[j], x)) {
        a[i] = a[j];
        i = j;
        j = 2 * j;
      } else {
        j = r + 1;
      }
    }
    a[i] = x;
  }
  a[1] = x;
}

// Sorted test over keys: no neighbour out of order (comparisons with NaN are false).
template <class T, class Key>
bool IsSorted(const T* v, int n, bool lowToHigh, Key key) {
  for (int k = 1; k < n; ++k) {
    const auto a = key(v[k]);
    const auto b = key(v[k + 1]);
    if (lowToHigh ? (a > b) : (a < b)) return false;
  }
  return true;
}

template <class T, class Key>
void SortValues(T* v, int n, bool lowToHigh, Key key) {
  if (lowToHigh)
    HeapSort(v, n, [&](const T& x, const T& y) { return key(x) > key(y); });
  else
    HeapSort(v, n, [&](const T& x, const T& y) { return key(x) < key(y); });
}

// Orders the entries of Index (a vector of positions) by the values they point at.
// A starting order that is not made of positions 1..n starts again from the identity,
// so a stale index vector can never lead the sort outside the values.
template <class T, class IndexVector, class Key>
void GetOrder(const T* v, int n, bool lowToHigh, IndexVector& Index, Key key) {
  using E = typename IndexVector::ElementType;
  if (Index.Count() != n) Index.SetCount(n);
  if (n == 0) return;
  E* a = Index.Vector();
  bool identity = a[1] == 0;
  if (!identity)
    for (int k = 1; k <= n; ++k)
      if (a[k] < 1 || static_cast<long long>(a[k]) > n) {
        identity = true;
        break;
      }
  if (identity)
    for (int k = 1; k <= n; ++k) a[k] = static_cast<E>(k);
  if (lowToHigh)
    HeapSort(a, n, [&](E x, E y) { return key(v[x]) > key(v[y]); });
  else
    HeapSort(a, n, [&](E x, E y) { return key(v[x]) < key(v[y]); });
}

// First position of the best key (Better(x, best) says x beats it); later equal keys do not
// replace it.
template <class T, class Key, class Better>
int BestPos(const T* v, int n, Key key, Better better) {
  if (n == 0) return 0;
  int p = 1;
  auto best = key(v[1]);
  for (int k = 2; k <= n; ++k) {
    const auto x = key(v[k]);
    if (better(x, best)) {
      best = x;
      p = k;
    }
  }
  return p;
}

// First position of the smallest (largest) key.
template <class T, class Key>
int MinPos(const T* v, int n, Key key) {
  return BestPos(v, n, key, [](const auto& x, const auto& best) { return x < best; });
}

template <class T, class Key>
int MaxPos(const T* v, int n, Key key) {
  return BestPos(v, n, key, [](const auto& x, const auto& best) { return x > best; });
}

inline auto Identity = [](auto x) { return x; };

// Raised when a stream cannot hold what a count promises.
[[noreturn]] void RaiseShortStream();

// Key-indexed stream forms: one value per key entry, zero for keys outside 1..Count.
template <class T>
void StoreKeyed(TStream& S, const T* v, int count, const TKsIVector& keys) {
  const int n = keys.Count();
  if (n == 0) return;
  std::vector<T> out(static_cast<std::size_t>(n));
  const std::int32_t* k = keys.Vector();
  for (int i = 1; i <= n; ++i) out[i - 1] = (k[i] >= 1 && k[i] <= count) ? v[k[i]] : T{};
  S.WriteBuffer(out.data(), static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(T)));
}

template <class V>
void LoadKeyed(V& vec, TStream& S, int TheCount, const TKsIVector& keys) {
  using T = typename V::ElementType;
  vec.Clear();
  vec.SetCount(TheCount > 0 ? TheCount : 0);
  const int n = keys.Count();
  if (n == 0) return;
  if (static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(T)) > S.Remaining())
    RaiseShortStream();
  std::vector<T> in(static_cast<std::size_t>(n));
  S.ReadBuffer(in.data(), static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(T)));
  const std::int32_t* k = keys.Vector();
  T* v = vec.Vector();
  for (int i = 1; i <= n; ++i)
    if (k[i] >= 1 && k[i] <= vec.Count()) v[k[i]] = in[i - 1];
}

}  // namespace detail::kvec

template <class Derived, class T>
TKsTypedVector<Derived, T>::TKsTypedVector(int InitSize) {
  static_assert(std::is_trivially_copyable_v<T>);
  TKsTypedVector::SetCapacity(InitSize);
}

template <class Derived, class T>
TKsTypedVector<Derived, T>::TKsTypedVector(int InitSize, bool tAutoSize) {
  TKsTypedVector::SetCapacity(InitSize);
  AutoSize = tAutoSize;
}

template <class Derived, class T>
TKsTypedVector<Derived, T>::~TKsTypedVector() {
  std::free(FVector);
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::SetCapacity(int Value) {
  if (Value < FCount || Value == FCapacity) return;
  if (Value == 0) {
    std::free(FVector);
    FVector = nullptr;
    FCapacity = 0;
    return;
  }
  // One slot more than the capacity, so that position k is slot k.
  void* p =
      std::realloc(static_cast<void*>(FVector), (static_cast<std::size_t>(Value) + 1) * sizeof(T));
  if (p == nullptr) throw EOutOfMemory("Out of memory");
  FVector = static_cast<T*>(p);
  if (FCapacity == 0)
    std::memset(static_cast<void*>(FVector), 0, (static_cast<std::size_t>(Value) + 1) * sizeof(T));
  else if (Value > FCapacity)
    std::memset(static_cast<void*>(FVector + FCapacity + 1), 0,
                static_cast<std::size_t>(Value - FCapacity) * sizeof(T));
  FCapacity = Value;
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::Insert(int Index, T Value) {
  if (Index < 1 || Index > FCount + 1) return;
  if (FCount == FCapacity) Grow();
  std::memmove(static_cast<void*>(FVector + Index + 1), FVector + Index,
               static_cast<std::size_t>(FCount - Index + 1) * sizeof(T));
  FVector[Index] = Value;
  ++FCount;
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::Delete(int Index) {
  if (Index < 1 || Index > FCount) return;
  std::memmove(static_cast<void*>(FVector + Index), FVector + Index + 1,
               static_cast<std::size_t>(FCount - Index) * sizeof(T));
  --FCount;
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::Exchange(int Index1, int Index2) {
  if (Index1 < 1 || Index1 > FCount || Index2 < 1 || Index2 > FCount) return;
  const T t = FVector[Index1];
  FVector[Index1] = FVector[Index2];
  FVector[Index2] = t;
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::Pack() {
  for (int k = FCount; k >= 1; --k)
    if (detail::kvec::IsZero(FVector[k])) Delete(k);
}

template <class Derived, class T>
bool TKsTypedVector<Derived, T>::IsEqualTo(const Derived* VectorB) const {
  if (VectorB == nullptr || VectorB->FCount != FCount) return false;
  const T* b = VectorB->FVector;
  for (int k = 1; k <= FCount; ++k)
    if (!detail::kvec::Equal(FVector[k], b[k])) return false;
  return true;
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::CopyTo(Derived* DestVector) const {
  if (DestVector == nullptr || DestVector == &self()) return;
  DestVector->Clear();
  DestVector->SetCapacity(FCount);
  for (int k = 1; k <= FCount; ++k) DestVector->Add(FVector[k]);
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::ClearAndFill(int InitSize) {
  Clear();
  if (InitSize > 0) SetCapacity(InitSize);
  for (int k = 0; k < InitSize; ++k) self().Add(T{});
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::Load(TStream& S, bool useSetSize, int setSize) {
  Clear();
  int n = 0;
  if (useSetSize) {
    n = setSize > 0 ? setSize : 0;
  } else {
    std::int32_t c = 0;
    S.ReadBuffer(&c, sizeof c);
    if (c < 0) detail::kvec::RaiseShortStream();
    n = c;
  }
  if (static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(T)) > S.Remaining())
    detail::kvec::RaiseShortStream();
  if (n > 0) self().LoadValues(S, n);
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::LoadValues(TStream& S, int n) {
  SetCapacity(FCount + n);
  S.ReadBuffer(FVector + FCount + 1,
               static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(T)));
  FCount += n;
}

template <class Derived, class T>
void TKsTypedVector<Derived, T>::Store(TStream& S, bool includeCount) const {
  if (includeCount) {
    const std::int32_t c = FCount;
    S.WriteBuffer(&c, sizeof c);
  }
  if (FCount > 0)
    S.WriteBuffer(FVector + 1,
                  static_cast<std::int64_t>(FCount) * static_cast<std::int64_t>(sizeof(T)));
}

template <class Derived, class T>
std::unique_ptr<Derived> TKsTypedVector<Derived, T>::CreateAndFill(int InitSize, bool tAutoSize) {
  auto v = std::make_unique<Derived>(InitSize);
  for (int k = 0; k < InitSize; ++k) v->Add(T{});
  v->AutoSize = tAutoSize;
  return v;
}

template <class Derived, class T>
std::unique_ptr<Derived> TKsTypedVector<Derived, T>::CopyCreate(const Derived& TheSource,
                                                                bool tAutoSize) {
  auto v = std::make_unique<Derived>(TheSource.FCount);
  for (int k = 1; k <= TheSource.FCount; ++k) v->Add(TheSource.FVector[k]);
  v->AutoSize = tAutoSize;
  return v;
}

template <class Derived, class T>
std::unique_ptr<Derived> TKsTypedVector<Derived, T>::CreateAndLoad(bool tAutoSize, TStream& S,
                                                                   bool useSetSize, int setSize) {
  auto v = std::make_unique<Derived>(0, tAutoSize);
  v->Load(S, useSetSize, setSize);
  return v;
}

template <class Derived, class T>
int TKsOrderedVector<Derived, T>::IndexOf(T Value) const {
  for (int k = 1; k <= this->FCount; ++k)
    if (this->FVector[k] == Value) return k;
  return 0;
}

template <class Derived, class T>
void TKsOrderedVector<Derived, T>::ZeroOut() {
  if (this->FCount > 0)
    std::memset(static_cast<void*>(this->FVector + 1), 0,
                static_cast<std::size_t>(this->FCount) * sizeof(T));
}

template <class Derived, class T>
int TKsOrderedVector<Derived, T>::GetMinPos() const {
  return detail::kvec::MinPos(this->FVector, this->FCount, detail::kvec::Identity);
}

template <class Derived, class T>
int TKsOrderedVector<Derived, T>::GetMaxPos() const {
  return detail::kvec::MaxPos(this->FVector, this->FCount, detail::kvec::Identity);
}

template <class Derived, class T>
bool TKsOrderedVector<Derived, T>::Sorted(bool LowToHigh) const {
  return detail::kvec::IsSorted(this->FVector, this->FCount, LowToHigh, detail::kvec::Identity);
}

template <class Derived, class T>
void TKsOrderedVector<Derived, T>::Sort(bool LowToHigh) {
  detail::kvec::SortValues(this->FVector, this->FCount, LowToHigh, detail::kvec::Identity);
}

template <class Derived, class T>
void TKsOrderedVector<Derived, T>::GetOrder(bool LowToHigh, TKsIVector& Index) const {
  detail::kvec::GetOrder(this->FVector, this->FCount, LowToHigh, Index, detail::kvec::Identity);
}
