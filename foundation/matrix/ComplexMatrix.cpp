#include "foundation/matrix/ComplexMatrix.h"

#include <cmath>
#include <vector>

#include "foundation/matrix/DenseKernelsImpl.h"
#include "foundation/matrix/DenseStoreImpl.h"

namespace detail {
template class TKsDenseMatrix<TKsComplexFullMatrix, KsDComplex, TKsDCVector>;
}  // namespace detail

using detail::VecData;

namespace {
constexpr double kNormalForcedDiagonal = 1e-8;  // replaces near-singular pivots of A^H A
}  // namespace

using Kernels = detail::DenseKernels<TKsComplexFullMatrix>;

TKsComplexFullMatrix::TKsComplexFullMatrix(const std::string& tName, bool tAlwaysSquare) {
  Name = tName;
  SetCount(1, 1);
  SetAlwaysSquare(tAlwaysSquare);
}

double TKsComplexFullMatrix::GetValueSlow(int TheRow, int TheCol) { return ComplexAbs(GetValue(TheRow, TheCol)); }

void TKsComplexFullMatrix::ValueCInc(int aRow, int aCol, const KsDComplex& aKsDComplex) {
  if (aRow < 1 || aRow > fRowCount) return;
  TKsDCVector& row = *rows_[aRow - 1];
  row.Put(aCol, ComplexAdd(row.Get(aCol), aKsDComplex));
}

void TKsComplexFullMatrix::ValueCDec(int aRow, int aCol, const KsDComplex& aKsDComplex) {
  if (aRow < 1 || aRow > fRowCount) return;
  TKsDCVector& row = *rows_[aRow - 1];
  row.Put(aCol, ComplexSubtract(row.Get(aCol), aKsDComplex));
}

double TKsComplexFullMatrix::GetMaxColValue(int aColumn, int& MaxPos) const {
  MaxPos = 0;
  if (aColumn < 1 || aColumn > fColCount || fRowCount < 1) return 0.0;
  MaxPos = 1;
  KsDComplex pick = GetValueFast(1, aColumn);
  double best = ComplexAbsSqr(pick);
  for (int r = 2; r <= fRowCount; ++r) {
    const KsDComplex z = GetValueFast(r, aColumn);
    const double t = ComplexAbsSqr(z);
    if (t > best) {
      best = t;
      pick = z;
      MaxPos = r;
    }
  }
  return ComplexAbs(pick);
}

int TKsComplexFullMatrix::RoundSmallToZero(double aSmallValue) {
  int count = 0;
  for (auto& row : rows_) count += row->RoundSmallToZero(aSmallValue);
  return count;
}

int TKsComplexFullMatrix::HasZeroRow(double theZeroTol) const {
  const double tol2 = theZeroTol * theZeroTol;
  for (int r = 1; r <= fRowCount; ++r) {
    const KsDComplex* p = Data(r);
    int c = 0;
    while (c < fColCount && ComplexAbsSqr(p[c]) <= tol2) ++c;
    if (c == fColCount) return r;
  }
  return -1;
}

void TKsComplexFullMatrix::NormalizeColumn(int theCol) {
  if (theCol < 1 || theCol > fColCount) return;
  double s = 0.0;
  for (int r = 1; r <= fRowCount; ++r) s += ComplexAbsSqr(GetValueFast(r, theCol));
  if (s > 0) {
    const double k = 1.0 / std::sqrt(s);
    for (int r = 1; r <= fRowCount; ++r) SetValueFast(r, theCol, ComplexScale(GetValueFast(r, theCol), k));
  }
}

void TKsComplexFullMatrix::NormalizeColumnInfinity(int theCol) {
  if (theCol < 1 || theCol > fColCount) return;
  double m = 0.0;
  for (int r = 1; r <= fRowCount; ++r) {
    const double t = ComplexAbsSqr(GetValueFast(r, theCol));
    if (t > m) m = t;
  }
  if (m > 0) {
    const double k = 1.0 / std::sqrt(m);
    for (int r = 1; r <= fRowCount; ++r) SetValueFast(r, theCol, ComplexScale(GetValueFast(r, theCol), k));
  }
}

void TKsComplexFullMatrix::NormalizeColumns() {
  for (int c = 1; c <= fColCount; ++c) NormalizeColumn(c);
}

void TKsComplexFullMatrix::NormalizeColumnsInfinity() {
  for (int c = 1; c <= fColCount; ++c) NormalizeColumnInfinity(c);
}

bool TKsComplexFullMatrix::Multiply(const TKsComplexFullMatrix* OtherMatrix, TKsComplexFullMatrix* ResultMatrix) {
  return Kernels::Multiply(*this, OtherMatrix, ResultMatrix);
}

bool TKsComplexFullMatrix::ScalarMultiply(const KsDComplex& ScalarValue, TKsComplexFullMatrix* ResultMatrix) {
  return Kernels::ScalarMultiply(*this, ScalarValue, ResultMatrix);
}

bool TKsComplexFullMatrix::ScalarMultiply(double ScalarValue, TKsComplexFullMatrix* ResultMatrix) {
  return ScalarMultiply(KsDComplex{ScalarValue, 0.0}, ResultMatrix);
}

bool TKsComplexFullMatrix::VectorMultiplyR(TKsDCVector* TheVector) { return Kernels::VectorMultiplyR(*this, TheVector); }

bool TKsComplexFullMatrix::VectorMultiplyR(const TKsDCVector* TheRHSVector, TKsDCVector* TheResultVector) {
  // A right-hand side shorter than the columns would be read beyond its end.
  if (!TheRHSVector || !TheResultVector || TheRHSVector->Count() < fColCount) return false;
  if (TheRHSVector == TheResultVector) {
    auto copy = TKsDCVector::CopyCreate(*TheRHSVector, false);
    return VectorMultiplyR(copy.get(), TheResultVector);
  }
  TheResultVector->SetCount(fRowCount);
  Kernels::RowProducts(*this, VecData(*TheRHSVector), VecData(*TheResultVector));
  return true;
}

bool TKsComplexFullMatrix::VectorMultiplyR(const TKsDVector* TheRHSVector, TKsDCVector* TheResultVector) {
  if (!TheRHSVector || !TheResultVector || TheRHSVector->Count() < fColCount) return false;
  TheResultVector->SetCount(fRowCount);
  Kernels::RowProducts(*this, VecData(*TheRHSVector), VecData(*TheResultVector));
  return true;
}

bool TKsComplexFullMatrix::Factor(bool ForceNonSingular, double DiagonalForForceNonSingular) {
  return Kernels::Factor(*this, ForceNonSingular, DiagonalForForceNonSingular);
}

bool TKsComplexFullMatrix::ForwardBackward(TKsDCVector* b) const { return Kernels::ForwardBackward(*this, b); }

bool TKsComplexFullMatrix::Invert(TKsComplexFullMatrix* ResultMatrix, bool ForceNonSingular,
                                  double DiagonalForForceNonSingular) {
  return Kernels::Invert(*this, ResultMatrix, ForceNonSingular, DiagonalForForceNonSingular);
}

namespace {

// Least squares through the normal equations (A^H A) x = A^H b, for a complex or real b.
template <class V>
std::unique_ptr<TKsDCVector> SolveNormalEquations(const TKsComplexFullMatrix& A, const V* b) {
  const int m = A.RowCount(), n = A.ColCount();
  if (!b || b->Count() < m || m < 1 || n < 1) return nullptr;
  // The conjugate transpose: with the plain one, A^T A of a complex A is not the normal matrix.
  auto T = TKsComplexFullMatrix::CreateKnownSize(std::string(), false, n, m);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) T->SetValueFast(j, i, ComplexConjugate(A.GetValueFast(i, j)));
  auto N = TKsComplexFullMatrix::CreateKnownSize(std::string(), true, n, n);
  T->Multiply(&A, N.get());
  auto x = std::make_unique<TKsDCVector>(n);
  T->VectorMultiplyR(b, x.get());
  if (!N->Factor(true, kNormalForcedDiagonal) || !N->ForwardBackward(x.get())) return nullptr;
  return x;
}

}  // namespace

std::unique_ptr<TKsDCVector> TKsComplexFullMatrix::LeastSquares(const TKsDCVector* b) const {
  return SolveNormalEquations(*this, b);
}

std::unique_ptr<TKsDCVector> TKsComplexFullMatrix::LeastSquares(const TKsDVector* b) const {
  return SolveNormalEquations(*this, b);
}
