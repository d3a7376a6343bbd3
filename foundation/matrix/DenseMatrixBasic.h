// Common base of the dense matrices: counts, capacities, the always-square flag and the row
// permutation left by a factorization. Element storage lives in the element-type classes.
#pragma once

#include <memory>
#include <string>

#include "foundation/containers/KsVector.h"

class TKsObject;

class TKsFullMatrixBasic {
 public:
  TKsFullMatrixBasic() = default;
  TKsFullMatrixBasic(const TKsFullMatrixBasic&) = delete;
  TKsFullMatrixBasic& operator=(const TKsFullMatrixBasic&) = delete;
  virtual ~TKsFullMatrixBasic();

  int RowCount() const { return fRowCount; }
  int ColCount() const { return fColCount; }
  int RowCapacity() const { return fRowCapacity; }
  int ColCapacity() const { return fColCapacity; }
  bool AlwaysSquare() const { return fAlwaysSquare; }

  void SetRowCount(int Value);
  void SetColCount(int Value);
  // Overridden by each element type; the base holds no elements.
  virtual void SetRowCapacity(int Value);
  virtual void SetColCapacity(int Value);
  // Element access as doubles for code that knows only the base (the matrix grids).
  virtual double GetValueSlow(int TheRow, int TheCol);
  virtual void SetValueSlow(int TheRow, int TheCol, double TheValue);

  // False and no change when either count is negative.
  bool SetCount(int tRowCount, int tColCount);
  void SetCapacity(int tRowCapacity, int tColCapacity);
  // A negative newRows removes rows from the end; a total below 0 changes nothing.
  void AddNewRows(int newRows);
  void SetAlwaysSquare(bool Value);
  void SetCountSquare(int tRowCount, int tColCount);
  void Clear();
  bool IsSquare() const { return fRowCount == fColCount; }
  bool IsScalar() const { return fRowCount == 1 && fColCount == 1; }
  int MinRowCountColCount() const { return fRowCount < fColCount ? fRowCount : fColCount; }

  // Row interchanges of the last LU factorization; absent until one ran.
  std::unique_ptr<TKsIVector> RowPerm;
  std::string Name;
  // Attached by the owner; never owned.
  TKsObject* TheObject = nullptr;

 protected:
  int fRowCapacity = 0;
  int fColCapacity = 0;
  int fRowCount = 0;
  int fColCount = 0;
  bool fAlwaysSquare = false;
};
