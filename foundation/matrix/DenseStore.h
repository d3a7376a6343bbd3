// Row-vector storage shared by the real, single and complex dense matrices: sizing, element
// access, copying, stream form and the element-wise operations that read the same for every
// element type. Each element type derives from it (Derived names the final class).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/matrix/DenseMatrixBasic.h"

class TStream;

namespace detail {

// The algorithms the double and complex matrices share (DenseKernelsImpl.h); they reach the
// rows directly.
template <class Matrix>
struct DenseKernels;

// Position 1 of a vector's storage, so that index i - 1 is position i (null when the vector
// holds no storage yet).
template <class Vec>
inline auto* VecData(Vec& v) {
  auto* p = v.Vector();
  return p ? p + 1 : p;
}
template <class Vec>
inline const auto* VecData(const Vec& v) {
  const auto* p = v.Vector();
  return p ? p + 1 : p;
}

template <class Derived, class T, class Vec>
class TKsDenseMatrix : public TKsFullMatrixBasic {
 public:
  using ElementType = T;
  using RowVector = Vec;

  ~TKsDenseMatrix() override;

  // Empty (0 x 0) matrix.
  static std::unique_ptr<Derived> CreateEmpty(const std::string& tName);
  // tRows x tCols zeros; a negative count counts as 1. The flag is set before sizing, so it
  // does not square the result.
  static std::unique_ptr<Derived> CreateKnownSize(const std::string& tName, bool tAlwaysSquare,
                                                  int tRows, int tCols);
  // Name tName, the source's flag, counts and values; no permutation, no attached object.
  static std::unique_ptr<Derived> Duplicate(const std::string& tName, const Derived& SourceMatrix);
  // Reads the stream form written by Store; counts that do not fit the stream raise EReadError.
  static std::unique_ptr<Derived> Load(TStream& S, int TheVersion);

  void SetRowCapacity(int Value) override;
  void SetColCapacity(int Value) override;

  // No range test: both indices must lie within the counts.
  T GetValueFast(int TheRow, int TheCol) const { return VecData(*rows_[TheRow - 1])[TheCol - 1]; }
  void SetValueFast(int TheRow, int TheCol, T TheValue) {
    VecData(*rows_[TheRow - 1])[TheCol - 1] = TheValue;
  }
  // 0 outside the counts.
  T GetValue(int TheRow, int TheCol) const;
  // Ignored for indices below 1; grows the matrix for indices beyond the counts.
  void SetValue(int TheRow, int TheCol, T TheValue);
  // The matrix's own row vector (null outside 1..RowCapacity).
  Vec* RowFast(int TheRow) const;
  // Null for TheRow < 1; a row beyond RowCount grows the matrix first.
  Vec* Row(int TheRow);
  T ScalarValue() const;

  // Dest := same counts and values; Dest's name, flag and permutation stay.
  void CopyTo(Derived* Dest) const;
  // Shrinks to the last row and column holding a nonzero (NaN counts as nonzero).
  void Pack();
  void Store(TStream& S, int TheVersion) const;

  void ZeroOut();
  void SetDiagValues(T TheDiagValue);
  void InterchangeColumns(int firstCol, int secondCol);
  // Into ResultMatrix (n x m), or in place when it is absent.
  void Transpose(Derived* ResultMatrix);
  void Transpose() { Transpose(nullptr); }
  // In-place transpose of a square matrix (of the leading square block on other shapes).
  void SquareTranspose();
  // ResultMatrix absent means this matrix; it is sized to the operands.
  bool Add(const Derived* OtherMatrix, Derived* ResultMatrix);
  bool Add(const Derived* OtherMatrix) { return Add(OtherMatrix, nullptr); }
  // ResultMatrix absent means this matrix; a given one must already have the operands' size.
  bool Subtract(const Derived* OtherMatrix, Derived* ResultMatrix);
  bool Subtract(const Derived* OtherMatrix) { return Subtract(OtherMatrix, nullptr); }

 protected:
  T* Data(int TheRow) { return VecData(*rows_[TheRow - 1]); }
  const T* Data(int TheRow) const { return VecData(*rows_[TheRow - 1]); }
  Derived* Self() { return static_cast<Derived*>(this); }
  const Derived* Self() const { return static_cast<const Derived*>(this); }
  // Sizes and values of another matrix, for in-place results built in a work matrix.
  void TakeValuesFrom(const TKsDenseMatrix& Src);
  friend struct DenseKernels<Derived>;

  std::vector<std::unique_ptr<Vec>> rows_;
};

}  // namespace detail
