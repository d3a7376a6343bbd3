// Operations that the double and single dense matrices share: column and row inspection,
// reshaping, interpolation in tables and the text dump. Sums, differences and interpolations
// are formed in double precision and rounded to the element type when stored or returned.
#pragma once

#include <memory>
#include <string>

#include "foundation/matrix/DenseStore.h"

namespace detail {

template <class Derived, class T, class Vec>
class TKsRealDenseMatrix : public TKsDenseMatrix<Derived, T, Vec> {
  using Base = TKsDenseMatrix<Derived, T, Vec>;

 public:
  double GetValueSlow(int TheRow, int TheCol) override { return this->GetValue(TheRow, TheCol); }
  void SetValueSlow(int TheRow, int TheCol, double TheValue) override {
    this->SetValue(TheRow, TheCol, static_cast<T>(TheValue));
  }

  // Vector := column TheCol; false when TheCol is outside the columns or the vector is absent.
  bool FillInColVector(int TheCol, Vec* theColVector) const;
  // One line "Name(r,c)=  value;" per element, CR LF ended.
  void DumpFile(const std::string& FileName) const;

  T ValueColInterpolate(int iRow, T aCol) const;
  T ValueInterpolate(T aRow, T aCol) const;
  // Fractional row where aValue falls in column aCol, whose values rise with the row.
  T FindRowPosSorted(int aCol, T aValue) const;
  bool FindValueIndexSorted(int aColIndex, int aColData, T aValueIndex, T& aValue) const;

  T GetMaxColValue(int aColumn, int& MaxPos, bool UseAbs) const;
  T GetMinRowValue(int aRow, int& local_MinPos) const;
  void IncRowValues(int aRow, T aValue);
  void RowIncrement(int aRow, T aValue);
  T RowAverage(int aRow);
  void RowStats(int aRow, double& local_Avg, double& local_SD, double& local_MinValue,
                double& local_MaxValue, int& local_MinCol, int& local_MaxCol);
  int HasZeroRow(T theZeroTol) const;
  bool GetNanPos(int& aRow, int& aCol) const;
  int RoundSmallToZero(T aSmallValue);

  // Rows aStartRow..aEndRow transposed into ResultMatrix (created when absent).
  bool TransposeSomeRows(int aStartRow, int aEndRow, std::unique_ptr<Derived>& ResultMatrix);
  bool TransposeSomeRows(int aStartRow, int aEndRow, Derived* ResultMatrix);
  // New matrix of signs (1, -1, 0), owned by the caller.
  std::unique_ptr<Derived> Sign() const;

  bool SetColumn(int aCol, const Vec* aVector);
  bool SetColumnDiff(int aCol, const Vec* aVector1, const Vec* aVector2);
  bool GetColumn(int aCol, Vec* aVector) const;
  bool InsertColumnAtEnd(const Vec* aVector);

  void NormalizeColumn(int theCol);
  void NormalizeColumnInfinity(int theCol);
  void NormalizeColumns();
  void NormalizeColumnsInfinity();
};

}  // namespace detail
