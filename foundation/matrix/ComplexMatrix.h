// Dense matrix of complex doubles: accumulation, products, LU factorization and solution,
// inversion and least squares. Transposition is the plain transpose.
#pragma once

#include <memory>
#include <string>

#include "foundation/matrix/DenseStore.h"

class TKsComplexFullMatrix
    : public detail::TKsDenseMatrix<TKsComplexFullMatrix, KsDComplex, TKsDCVector> {
 public:
  // Copies and transposes leave the destination's attached object alone.
  static constexpr bool kCopiesTheObject = false;

  // 1 x 1 matrix holding 0.
  explicit TKsComplexFullMatrix(const std::string& tName = std::string(), bool tAlwaysSquare = false);

  // The magnitude |z|, 0 outside the counts; the grids cannot write complex entries.
  double GetValueSlow(int TheRow, int TheCol) override;

  // Element += or -= value; aRow must lie within the rows (a column beyond the row is dropped).
  void ValueCInc(int aRow, int aCol, const KsDComplex& aKsDComplex);
  void ValueCDec(int aRow, int aCol, const KsDComplex& aKsDComplex);

  // Largest magnitude in the column and its row; 0 (MaxPos 0) for a column outside.
  double GetMaxColValue(int aColumn, int& MaxPos) const;
  // Entries with |z|^2 below aSmallValue become 0; returns their number.
  int RoundSmallToZero(double aSmallValue);
  // First row all of whose entries have |z|^2 <= theZeroTol^2; -1 when none.
  int HasZeroRow(double theZeroTol) const;
  void NormalizeColumn(int theCol);
  void NormalizeColumnInfinity(int theCol);
  void NormalizeColumns();
  void NormalizeColumnsInfinity();

  bool Multiply(const TKsComplexFullMatrix* OtherMatrix, TKsComplexFullMatrix* ResultMatrix);
  // ResultMatrix absent means in place.
  bool ScalarMultiply(const KsDComplex& ScalarValue, TKsComplexFullMatrix* ResultMatrix);
  bool ScalarMultiply(double ScalarValue, TKsComplexFullMatrix* ResultMatrix);
  bool ScalarMultiply(double ScalarValue) { return ScalarMultiply(ScalarValue, nullptr); }
  bool VectorMultiplyR(TKsDCVector* TheVector);
  bool VectorMultiplyR(const TKsDCVector* TheRHSVector, TKsDCVector* TheResultVector);
  bool VectorMultiplyR(const TKsDVector* TheRHSVector, TKsDCVector* TheResultVector);

  bool Factor(bool ForceNonSingular, double DiagonalForForceNonSingular);
  bool ForwardBackward(TKsDCVector* b) const;
  bool Invert(TKsComplexFullMatrix* ResultMatrix, bool ForceNonSingular, double DiagonalForForceNonSingular);
  bool Invert(bool ForceNonSingular, double DiagonalForForceNonSingular) {
    return Invert(nullptr, ForceNonSingular, DiagonalForForceNonSingular);
  }

  // Least-squares solution through the normal equations (A^H A) x = A^H b; null when b does
  // not match the rows or the normal matrix cannot be factored and solved.
  std::unique_ptr<TKsDCVector> LeastSquares(const TKsDCVector* b) const;
  std::unique_ptr<TKsDCVector> LeastSquares(const TKsDVector* b) const;
};

namespace detail {
extern template class TKsDenseMatrix<TKsComplexFullMatrix, KsDComplex, TKsDCVector>;
}  // namespace detail
