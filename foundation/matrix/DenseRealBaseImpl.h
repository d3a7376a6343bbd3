// Definitions of the operations shared by the double and single matrices; included only by the
// units that instantiate them.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/matrix/DenseRealBase.h"
#include "foundation/matrix/DenseStoreImpl.h"

namespace detail {

// Text of one element in a dump: fixed notation, 5 decimals, at least 10 wide, "." separator.
std::string DumpValueText(double x);
// Writes the lines of a dump, each ended by CR LF, to a new or truncated file.
void WriteDumpLines(const std::string& FileName, const std::string& Name, int Rows, int Cols,
                    const std::vector<std::string>& Values);

// Integer part of a clamped, non-NaN position within 1..limit.
inline int WholePart(double x) { return static_cast<int>(std::floor(x)); }

template <class D, class T, class V>
bool TKsRealDenseMatrix<D, T, V>::FillInColVector(int TheCol, V* theColVector) const {
  if (!theColVector || TheCol < 1 || TheCol > this->fColCount) return false;
  theColVector->SetCount(this->fRowCount);
  T* d = VecData(*theColVector);
  for (int r = 1; r <= this->fRowCount; ++r) d[r - 1] = this->GetValueFast(r, TheCol);
  return true;
}

template <class D, class T, class V>
void TKsRealDenseMatrix<D, T, V>::DumpFile(const std::string& FileName) const {
  std::vector<std::string> values;
  values.reserve(static_cast<size_t>(this->fRowCount) * static_cast<size_t>(this->fColCount));
  for (int r = 1; r <= this->fRowCount; ++r)
    for (int c = 1; c <= this->fColCount; ++c) values.push_back(DumpValueText(this->GetValueFast(r, c)));
  WriteDumpLines(FileName, this->Name, this->fRowCount, this->fColCount, values);
}

template <class D, class T, class V>
T TKsRealDenseMatrix<D, T, V>::ValueColInterpolate(int iRow, T aCol) const {
  const int n = this->fColCount;
  if (iRow < 1 || iRow > this->fRowCount || n < 1) return T{};
  double x = aCol;
  if (!(x >= 1)) x = 1;  // NaN clamps low as well
  if (x > n) x = n;
  const int c = WholePart(x);
  const double a = this->GetValueFast(iRow, c);
  if (x == c) return static_cast<T>(a);
  return static_cast<T>(a + (static_cast<double>(this->GetValueFast(iRow, c + 1)) - a) * (x - c));
}

template <class D, class T, class V>
T TKsRealDenseMatrix<D, T, V>::ValueInterpolate(T aRow, T aCol) const {
  const int m = this->fRowCount, n = this->fColCount;
  if (m < 1 || n < 1) return T{};
  double x = aRow, y = aCol;
  if (!(x >= 1)) x = 1;
  if (x > m) x = m;
  if (!(y >= 1)) y = 1;
  if (y > n) y = n;
  const int r = WholePart(x), c = WholePart(y);
  const double fr = x - r, fc = y - c;
  auto A = [this](int i, int j) { return static_cast<double>(this->GetValueFast(i, j)); };
  double v;
  if (fr == 0 && fc == 0)
    v = A(r, c);
  else if (fr == 0)
    v = A(r, c) + fc * (A(r, c + 1) - A(r, c));
  else if (fc == 0)
    v = A(r, c) + fr * (A(r + 1, c) - A(r, c));
  else
    v = (A(r, c) * (c + 1 - y) + A(r, c + 1) * fc) * (r + 1 - x) +
        (A(r + 1, c) * (c + 1 - y) + A(r + 1, c + 1) * fc) * fr;
  return static_cast<T>(v);
}

template <class D, class T, class V>
T TKsRealDenseMatrix<D, T, V>::FindRowPosSorted(int aCol, T aValue) const {
  const int m = this->fRowCount;
  if (aCol < 1 || aCol > this->fColCount || m == 0) return T{};
  auto v = [&](int i) { return this->GetValueFast(i, aCol); };
  if (aValue <= v(1)) return T(1);
  if (aValue >= v(m)) return static_cast<T>(m);
  // The bracket keeps v(lo) < aValue < v(hi): stepping a bound past mid could leave the value
  // outside it and interpolate on the wrong segment (0, 1, 2 would put 0.5 at row 1).
  int lo = 1, hi = m;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (v(mid) == aValue) return static_cast<T>(mid);
    if (aValue < v(mid))
      hi = mid;
    else
      lo = mid;
  }
  // For singles the difference is rounded to single before it is tested and used.
  const T d = static_cast<T>(static_cast<double>(v(hi)) - static_cast<double>(v(lo)));
  if (d > 0) return static_cast<T>(lo + (static_cast<double>(aValue) - v(lo)) / static_cast<double>(d));
  return static_cast<T>(lo);
}

template <class D, class T, class V>
bool TKsRealDenseMatrix<D, T, V>::FindValueIndexSorted(int aColIndex, int aColData, T aValueIndex,
                                                       T& aValue) const {
  const int m = this->fRowCount;
  if (aColData >= 1 && aColData <= this->fColCount && m > 0) {
    const double p = FindRowPosSorted(aColIndex, aValueIndex);
    if (p >= 1) {
      const int r = p >= m ? m : WholePart(p);
      const double a = this->GetValue(r, aColData);
      if (r < m)
        aValue = static_cast<T>(a + (static_cast<double>(this->GetValue(r + 1, aColData)) - a) * (p - r));
      else
        aValue = static_cast<T>(a);
      return true;
    }
  }
  aValue = T{};
  return false;
}

template <class D, class T, class V>
T TKsRealDenseMatrix<D, T, V>::GetMaxColValue(int aColumn, int& MaxPos, bool UseAbs) const {
  MaxPos = 0;
  if (aColumn < 1 || aColumn > this->fColCount || this->fRowCount < 1) return T{};
  T pick = this->GetValueFast(1, aColumn);
  MaxPos = 1;
  for (int r = 2; r <= this->fRowCount; ++r) {
    const T v = this->GetValueFast(r, aColumn);
    // With UseAbs a magnitude is compared with the pick's signed value.
    if (v > pick || (UseAbs && std::fabs(v) > pick)) {
      pick = v;
      MaxPos = r;
    }
  }
  return pick;
}

template <class D, class T, class V>
T TKsRealDenseMatrix<D, T, V>::GetMinRowValue(int aRow, int& local_MinPos) const {
  local_MinPos = 0;
  if (aRow < 1 || aRow > this->fRowCount) return T{};
  return this->rows_[aRow - 1]->GetMinValue(local_MinPos);
}

template <class D, class T, class V>
void TKsRealDenseMatrix<D, T, V>::IncRowValues(int aRow, T aValue) {
  if (aRow < 1 || aRow > this->fRowCount) return;
  T* p = this->Data(aRow);
  const int k = this->rows_[aRow - 1]->Count();
  for (int c = 0; c < k; ++c) p[c] = static_cast<T>(static_cast<double>(p[c]) + aValue);
}

template <class D, class T, class V>
void TKsRealDenseMatrix<D, T, V>::RowIncrement(int aRow, T aValue) {
  if (!this->Row(aRow)) return;
  IncRowValues(aRow, aValue);
}

template <class D, class T, class V>
T TKsRealDenseMatrix<D, T, V>::RowAverage(int aRow) {
  V* row = this->Row(aRow);
  return row ? static_cast<T>(row->Average()) : T{};
}

template <class D, class T, class V>
void TKsRealDenseMatrix<D, T, V>::RowStats(int aRow, double& local_Avg, double& local_SD,
                                           double& local_MinValue, double& local_MaxValue,
                                           int& local_MinCol, int& local_MaxCol) {
  V* row = this->Row(aRow);
  if (!row) {
    local_Avg = local_SD = local_MinValue = local_MaxValue = 0;
    local_MinCol = local_MaxCol = 0;
    return;
  }
  row->VectorStats(local_Avg, local_SD, local_MinValue, local_MaxValue, local_MinCol, local_MaxCol);
}

template <class D, class T, class V>
int TKsRealDenseMatrix<D, T, V>::HasZeroRow(T theZeroTol) const {
  for (int r = 1; r <= this->fRowCount; ++r) {
    const T* p = this->Data(r);
    int c = 0;
    while (c < this->fColCount && std::fabs(p[c]) <= theZeroTol) ++c;
    if (c == this->fColCount) return r;
  }
  return -1;
}

template <class D, class T, class V>
bool TKsRealDenseMatrix<D, T, V>::GetNanPos(int& aRow, int& aCol) const {
  if (this->fRowCount < 1) return false;
  for (int r = 1; r <= this->fRowCount; ++r) {
    const T* p = this->Data(r);
    const int k = this->rows_[r - 1]->Count();
    for (int c = 0; c < k; ++c) {
      if (std::isnan(p[c])) {
        aRow = r;
        aCol = c + 1;
        return true;
      }
    }
  }
  aRow = 0;
  aCol = 0;
  return false;
}

template <class D, class T, class V>
int TKsRealDenseMatrix<D, T, V>::RoundSmallToZero(T aSmallValue) {
  int count = 0;
  for (auto& row : this->rows_) {
    T* p = VecData(*row);
    const int k = row->Count();
    for (int c = 0; c < k; ++c) {
      if (std::fabs(p[c]) < aSmallValue) {
        p[c] = T{};
        ++count;
      }
    }
  }
  return count;
}

template <class D, class T, class V>
bool TKsRealDenseMatrix<D, T, V>::TransposeSomeRows(int aStartRow, int aEndRow,
                                                    std::unique_ptr<D>& ResultMatrix) {
  if (aEndRow < aStartRow) std::swap(aStartRow, aEndRow);
  if (aStartRow < 1 || aEndRow > this->fRowCount) return false;
  if (!ResultMatrix) ResultMatrix = D::CreateEmpty(std::string());
  return TransposeSomeRows(aStartRow, aEndRow, ResultMatrix.get());
}

template <class D, class T, class V>
bool TKsRealDenseMatrix<D, T, V>::TransposeSomeRows(int aStartRow, int aEndRow, D* ResultMatrix) {
  if (aEndRow < aStartRow) std::swap(aStartRow, aEndRow);
  if (aStartRow < 1 || aEndRow > this->fRowCount || !ResultMatrix || ResultMatrix == this->Self())
    return false;
  const int n = this->fColCount, k = aEndRow - aStartRow + 1;
  if (k == this->fRowCount) {
    this->Transpose(ResultMatrix);
    return true;
  }
  ResultMatrix->SetCount(n, k);
  for (int i = aStartRow; i <= aEndRow; ++i)
    for (int j = 1; j <= n; ++j) ResultMatrix->SetValueFast(j, i - aStartRow + 1, this->GetValueFast(i, j));
  return true;
}

template <class D, class T, class V>
std::unique_ptr<D> TKsRealDenseMatrix<D, T, V>::Sign() const {
  auto s = D::CreateKnownSize(this->Name, this->fAlwaysSquare, this->fRowCount, this->fColCount);
  for (int r = 1; r <= this->fRowCount; ++r) {
    const T* p = this->Data(r);
    T* d = s->Data(r);
    for (int c = 0; c < this->fColCount; ++c) d[c] = p[c] > 0 ? T(1) : (p[c] < 0 ? T(-1) : T(0));
  }
  return s;
}

template <class D, class T, class V>
bool TKsRealDenseMatrix<D, T, V>::SetColumn(int aCol, const V* aVector) {
  if (aCol < 1 || aCol > this->fColCount || !aVector || aVector->Count() != this->fRowCount) return false;
  const T* s = VecData(*aVector);
  for (int r = 1; r <= this->fRowCount; ++r) this->SetValueFast(r, aCol, s[r - 1]);
  return true;
}

template <class D, class T, class V>
bool TKsRealDenseMatrix<D, T, V>::SetColumnDiff(int aCol, const V* aVector1, const V* aVector2) {
  const int m = this->fRowCount;
  if (aCol < 1 || aCol > this->fColCount || !aVector1 || !aVector2 || aVector1->Count() != m ||
      aVector2->Count() != m)
    return false;
  const T* a = VecData(*aVector1);
  const T* b = VecData(*aVector2);
  for (int r = 1; r <= m; ++r)
    this->SetValueFast(r, aCol, static_cast<T>(static_cast<double>(a[r - 1]) - b[r - 1]));
  return true;
}

template <class D, class T, class V>
bool TKsRealDenseMatrix<D, T, V>::GetColumn(int aCol, V* aVector) const {
  return FillInColVector(aCol, aVector);
}

template <class D, class T, class V>
bool TKsRealDenseMatrix<D, T, V>::InsertColumnAtEnd(const V* aVector) {
  if (!aVector || aVector->Count() == 0) return false;
  if (aVector->Count() > this->fRowCount) this->SetRowCount(aVector->Count());
  const int n = this->fColCount + 1;
  this->SetColCount(n);
  return SetColumn(n, aVector);
}

template <class D, class T, class V>
void TKsRealDenseMatrix<D, T, V>::NormalizeColumn(int theCol) {
  if (theCol < 1 || theCol > this->fColCount) return;
  double s = 0;
  for (int r = 1; r <= this->fRowCount; ++r) {
    const double x = this->GetValueFast(r, theCol);
    s += x * x;
  }
  s = std::sqrt(s);
  if (s > 0)
    for (int r = 1; r <= this->fRowCount; ++r)
      this->SetValueFast(r, theCol, static_cast<T>(this->GetValueFast(r, theCol) / s));
}

template <class D, class T, class V>
void TKsRealDenseMatrix<D, T, V>::NormalizeColumnInfinity(int theCol) {
  if (theCol < 1 || theCol > this->fColCount) return;
  double s = 0;
  for (int r = 1; r <= this->fRowCount; ++r) {
    const double x = std::fabs(static_cast<double>(this->GetValueFast(r, theCol)));
    if (x > s) s = x;
  }
  if (s > 0)
    for (int r = 1; r <= this->fRowCount; ++r)
      this->SetValueFast(r, theCol, static_cast<T>(this->GetValueFast(r, theCol) / s));
}

template <class D, class T, class V>
void TKsRealDenseMatrix<D, T, V>::NormalizeColumns() {
  for (int c = 1; c <= this->fColCount; ++c) NormalizeColumn(c);
}

template <class D, class T, class V>
void TKsRealDenseMatrix<D, T, V>::NormalizeColumnsInfinity() {
  for (int c = 1; c <= this->fColCount; ++c) NormalizeColumnInfinity(c);
}

}  // namespace detail
