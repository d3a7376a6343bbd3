// Definitions of the shared dense storage; included only by the units that instantiate it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/matrix/DenseStore.h"
#include "platform/Streams.h"

namespace detail {

// Element rules that differ between real and complex entries.
template <class T>
struct DenseElem {
  static constexpr int kWidth = sizeof(T);
  static bool IsNonZero(T x) { return !(x == 0); }  // NaN counts as nonzero
  static T Sum(T a, T b) { return static_cast<T>(static_cast<double>(a) + static_cast<double>(b)); }
  static T Diff(T a, T b) { return static_cast<T>(static_cast<double>(a) - static_cast<double>(b)); }
  static void Write(TStream& S, T x) { S.WriteValue<T>(x); }
  static T Read(TStream& S) { return S.ReadValue<T>(); }
};

template <>
struct DenseElem<KsDComplex> {
  static constexpr int kWidth = 16;
  static bool IsNonZero(const KsDComplex& x) { return !(x.re == 0 && x.im == 0); }
  static KsDComplex Sum(const KsDComplex& a, const KsDComplex& b) { return {a.re + b.re, a.im + b.im}; }
  static KsDComplex Diff(const KsDComplex& a, const KsDComplex& b) { return {a.re - b.re, a.im - b.im}; }
  static void Write(TStream& S, const KsDComplex& x) {
    S.WriteValue<double>(x.re);
    S.WriteValue<double>(x.im);
  }
  static KsDComplex Read(TStream& S) {
    KsDComplex z;
    z.re = S.ReadValue<double>();
    z.im = S.ReadValue<double>();
    return z;
  }
};

// The name in the matrix stream form: UTF-8 with a 32-bit length, or 8-bit with a 16-bit length.
void WriteMatrixName(TStream& S, const std::string& Name, bool useUTF8);
std::string ReadMatrixName(TStream& S, bool useUTF8);
// Raises the stream's read error when count items of width bytes do not fit what remains.
void CheckStreamFits(TStream& S, long long count, long long width);

enum : std::uint8_t { kFlagName = 0x01, kFlagScalar = 0x02, kFlagSquare = 0x04, kFlagRowPerm = 0x08 };
constexpr int kUtf8NameVersion = 264;  // versions above this write names as UTF-8

template <class D, class T, class V>
TKsDenseMatrix<D, T, V>::~TKsDenseMatrix() = default;

template <class D, class T, class V>
std::unique_ptr<D> TKsDenseMatrix<D, T, V>::CreateEmpty(const std::string& tName) {
  auto m = std::make_unique<D>(tName, false);
  m->SetCount(0, 0);
  return m;
}

template <class D, class T, class V>
std::unique_ptr<D> TKsDenseMatrix<D, T, V>::CreateKnownSize(const std::string& tName, bool tAlwaysSquare,
                                                            int tRows, int tCols) {
  auto m = CreateEmpty(tName);
  if (tRows < 0) tRows = 1;
  if (tCols < 0) tCols = 1;
  m->fAlwaysSquare = tAlwaysSquare;  // set while 0 x 0, so nothing is squared
  m->SetCount(tRows, tCols);
  return m;
}

template <class D, class T, class V>
std::unique_ptr<D> TKsDenseMatrix<D, T, V>::Duplicate(const std::string& tName, const D& SourceMatrix) {
  auto m = std::make_unique<D>(tName, false);
  m->fAlwaysSquare = SourceMatrix.fAlwaysSquare;
  m->TakeValuesFrom(SourceMatrix);
  return m;
}

template <class D, class T, class V>
std::unique_ptr<D> TKsDenseMatrix<D, T, V>::Load(TStream& S, int TheVersion) {
  auto m = std::make_unique<D>(std::string(), false);
  const std::uint8_t flags = S.ReadValue<std::uint8_t>();
  const bool utf8 = TheVersion > kUtf8NameVersion;
  if (flags & kFlagName) m->Name = ReadMatrixName(S, utf8);
  if (flags & kFlagSquare) m->fAlwaysSquare = true;
  if (flags & kFlagScalar) {
    // A permutation flagged beside the short form was never written (older writers set it).
    m->SetValueFast(1, 1, DenseElem<T>::Read(S));
    return m;
  }
  const std::int32_t rows = S.ReadValue<std::int32_t>();
  const std::int32_t cols = S.ReadValue<std::int32_t>();
  if (rows < 0 || cols < 0) throw EReadError("Stream read error");
  CheckStreamFits(S, static_cast<long long>(rows) * cols, DenseElem<T>::kWidth);
  // Rows without columns end as 0 x 0 anyway; building them first would trust the count.
  m->SetCount(cols == 0 ? 0 : rows, cols);
  for (int r = 1; r <= m->fRowCount; ++r) {
    T* p = m->Data(r);
    for (int c = 0; c < m->fColCount; ++c) p[c] = DenseElem<T>::Read(S);
  }
  if (flags & kFlagRowPerm) {
    const std::int32_t k = S.ReadValue<std::int32_t>();
    if (k < 0) throw EReadError("Stream read error");
    CheckStreamFits(S, k, 4);
    m->RowPerm = std::make_unique<TKsIVector>(k);
    m->RowPerm->Load(S, true, k);
  }
  return m;
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::SetRowCapacity(int Value) {
  if (Value < 0 || Value == fRowCapacity) return;
  if (Value > fRowCapacity) {
    rows_.reserve(Value);
    for (int r = fRowCapacity + 1; r <= Value; ++r)
      rows_.emplace_back(V::CreateAndFill(fColCapacity, false));
  } else {
    rows_.resize(Value);
    rows_.shrink_to_fit();
  }
  fRowCount = static_cast<int>(rows_.size()) < Value ? static_cast<int>(rows_.size()) : Value;
  fRowCapacity = Value;
  if (fRowCapacity == 0) {
    fColCount = 0;
    fColCapacity = 0;
  }
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::SetColCapacity(int Value) {
  if (Value < 0 || Value == fColCapacity) return;
  for (auto& row : rows_) {
    const int old = row->Count();
    row->SetCount(Value);
    // Slots reused after an earlier shrink may hold old values: new cells are always zero.
    T* p = VecData(*row);
    for (int c = old; c < Value; ++c) p[c] = T{};
  }
  fColCapacity = Value;
  if (fColCount > Value) fColCount = Value;
  if (Value == 0) SetRowCapacity(0);
}

template <class D, class T, class V>
T TKsDenseMatrix<D, T, V>::GetValue(int TheRow, int TheCol) const {
  if (TheRow < 1 || TheCol < 1 || TheRow > fRowCount || TheCol > fColCount) return T{};
  return GetValueFast(TheRow, TheCol);
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::SetValue(int TheRow, int TheCol, T TheValue) {
  if (TheRow < 1 || TheCol < 1) return;
  if (TheRow > fRowCount) SetRowCount(TheRow);
  if (TheCol > fColCount) SetColCount(TheCol);
  SetValueFast(TheRow, TheCol, TheValue);
}

template <class D, class T, class V>
V* TKsDenseMatrix<D, T, V>::RowFast(int TheRow) const {
  if (TheRow < 1 || TheRow > fRowCapacity) return nullptr;
  return rows_[TheRow - 1].get();
}

template <class D, class T, class V>
V* TKsDenseMatrix<D, T, V>::Row(int TheRow) {
  if (TheRow < 1) return nullptr;
  if (TheRow > fRowCount) SetRowCount(TheRow);
  return rows_[TheRow - 1].get();
}

template <class D, class T, class V>
T TKsDenseMatrix<D, T, V>::ScalarValue() const {
  if (fRowCount < 1 || fColCount < 1) return T{};
  return GetValueFast(1, 1);
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::TakeValuesFrom(const TKsDenseMatrix& Src) {
  SetCount(Src.fRowCount, Src.fColCount);
  for (int r = 1; r <= fRowCount; ++r) {
    const T* s = Src.Data(r);
    T* d = Data(r);
    for (int c = 0; c < fColCount; ++c) d[c] = s[c];
  }
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::CopyTo(D* Dest) const {
  if (!Dest || Dest == Self()) return;
  Dest->TakeValuesFrom(*this);
  if constexpr (D::kCopiesTheObject) Dest->TheObject = TheObject;
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::Pack() {
  int lastRow = 0, lastCol = 0;
  for (int r = 1; r <= fRowCount; ++r) {
    const T* p = Data(r);
    for (int c = fColCount; c > lastCol; --c) {
      if (DenseElem<T>::IsNonZero(p[c - 1])) {
        lastCol = c;
        break;
      }
    }
    for (int c = 0; c < fColCount; ++c) {
      if (DenseElem<T>::IsNonZero(p[c])) {
        lastRow = r;
        break;
      }
    }
  }
  SetCapacity(lastRow, lastCol);
  if (fAlwaysSquare) SetCountSquare(fRowCount, fColCount);
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::Store(TStream& S, int TheVersion) const {
  std::uint8_t flags = 0;
  if (!Name.empty()) flags |= kFlagName;
  // The short 1 x 1 form has no room for a permutation: a 1 x 1 matrix with one is written
  // in the general form, so that it comes back with it.
  const bool scalar = fRowCount == 1 && fColCount == 1 && !RowPerm;
  if (scalar) flags |= kFlagScalar;
  if (fAlwaysSquare) flags |= kFlagSquare;
  if (RowPerm) flags |= kFlagRowPerm;
  S.WriteValue<std::uint8_t>(flags);
  if (flags & kFlagName) WriteMatrixName(S, Name, TheVersion > kUtf8NameVersion);
  if (scalar) {
    DenseElem<T>::Write(S, GetValueFast(1, 1));
    return;
  }
  S.WriteValue<std::int32_t>(fRowCount);
  S.WriteValue<std::int32_t>(fColCount);
  for (int r = 1; r <= fRowCount; ++r) {
    const T* p = Data(r);
    for (int c = 0; c < fColCount; ++c) DenseElem<T>::Write(S, p[c]);
  }
  if (RowPerm) RowPerm->Store(S, true);
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::ZeroOut() {
  for (int r = 1; r <= fRowCount; ++r) {
    T* p = Data(r);
    for (int c = 0; c < fColCount; ++c) p[c] = T{};
  }
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::SetDiagValues(T TheDiagValue) {
  const int k = MinRowCountColCount();
  for (int i = 1; i <= k; ++i) SetValueFast(i, i, TheDiagValue);
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::InterchangeColumns(int firstCol, int secondCol) {
  if (firstCol < 1 || secondCol < 1 || firstCol > fColCount || secondCol > fColCount) return;
  for (int r = 1; r <= fRowCount; ++r) {
    T* p = Data(r);
    const T t = p[firstCol - 1];
    p[firstCol - 1] = p[secondCol - 1];
    p[secondCol - 1] = t;
  }
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::Transpose(D* ResultMatrix) {
  const int m = fRowCount, n = fColCount;
  if (ResultMatrix && ResultMatrix != Self()) {
    ResultMatrix->SetCount(n, m);
    for (int i = 1; i <= m; ++i) {
      const T* p = Data(i);
      for (int j = 1; j <= n; ++j) ResultMatrix->Data(j)[i - 1] = p[j - 1];
    }
    if constexpr (D::kCopiesTheObject) ResultMatrix->TheObject = TheObject;
    return;
  }
  D work(Name, false);
  work.fAlwaysSquare = fAlwaysSquare;
  Transpose(&work);
  TakeValuesFrom(work);
}

template <class D, class T, class V>
void TKsDenseMatrix<D, T, V>::SquareTranspose() {
  // Meant for square matrices; on any other shape only the leading square block is swapped, so
  // a taller matrix is not written beyond its rows' ends.
  const int k = MinRowCountColCount();
  if (k < 2) return;
  for (int i = 1; i <= k; ++i) {
    for (int j = i + 1; j <= k; ++j) {
      const T t = GetValueFast(i, j);
      SetValueFast(i, j, GetValueFast(j, i));
      SetValueFast(j, i, t);
    }
  }
}

template <class D, class T, class V>
bool TKsDenseMatrix<D, T, V>::Add(const D* OtherMatrix, D* ResultMatrix) {
  if (!OtherMatrix || OtherMatrix->fRowCount != fRowCount || OtherMatrix->fColCount != fColCount)
    return false;
  D* res = ResultMatrix ? ResultMatrix : Self();
  res->SetCount(fRowCount, fColCount);
  for (int r = 1; r <= fRowCount; ++r) {
    const T* a = Data(r);
    const T* b = OtherMatrix->Data(r);
    T* d = res->Data(r);
    for (int c = 0; c < fColCount; ++c) d[c] = DenseElem<T>::Sum(a[c], b[c]);
  }
  return true;
}

template <class D, class T, class V>
bool TKsDenseMatrix<D, T, V>::Subtract(const D* OtherMatrix, D* ResultMatrix) {
  if (!OtherMatrix || OtherMatrix->fRowCount != fRowCount || OtherMatrix->fColCount != fColCount)
    return false;
  D* res = ResultMatrix ? ResultMatrix : Self();
  // The result is not resized; a smaller one would be written out of bounds.
  if (res->fRowCount < fRowCount || res->fColCount < fColCount) return false;
  for (int r = 1; r <= fRowCount; ++r) {
    const T* a = Data(r);
    const T* b = OtherMatrix->Data(r);
    T* d = res->Data(r);
    for (int c = 0; c < fColCount; ++c) d[c] = DenseElem<T>::Diff(a[c], b[c]);
  }
  return true;
}

}  // namespace detail
