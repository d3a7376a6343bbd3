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

using LU = detail::DenseKernels<TKsComplexFullMatrix>;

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
  if (!OtherMatrix) return false;
  if (OtherMatrix->fRowCount == 1 && OtherMatrix->fColCount == 1)
    return ScalarMultiply(OtherMatrix->GetValueFast(1, 1), ResultMatrix);
  if (!ResultMatrix || fColCount != OtherMatrix->fRowCount) return false;
  if (ResultMatrix == this || ResultMatrix == OtherMatrix) {
    TKsComplexFullMatrix work(ResultMatrix->Name, false);
    Multiply(OtherMatrix, &work);
    ResultMatrix->TakeValuesFrom(work);
    return true;
  }
  const int m = fRowCount, n = fColCount, p = OtherMatrix->fColCount;
  ResultMatrix->SetCount(m, p);
  for (int i = 1; i <= m; ++i) {
    const KsDComplex* a = Data(i);
    KsDComplex* r = ResultMatrix->Data(i);
    for (int j = 0; j < p; ++j) r[j] = KsDComplex{0.0, 0.0};
    for (int k = 1; k <= n; ++k) {
      const KsDComplex aik = a[k - 1];
      const KsDComplex* b = OtherMatrix->Data(k);
      for (int j = 0; j < p; ++j) ComplexAddInPlace(r[j], ComplexMultiply(aik, b[j]));
    }
  }
  return true;
}

bool TKsComplexFullMatrix::ScalarMultiply(const KsDComplex& ScalarValue, TKsComplexFullMatrix* ResultMatrix) {
  TKsComplexFullMatrix* res = ResultMatrix ? ResultMatrix : this;
  const int m = fRowCount, n = fColCount;
  if (res != this) res->SetCount(m, n);
  for (int i = 1; i <= m; ++i) {
    const KsDComplex* a = Data(i);
    KsDComplex* r = res->Data(i);
    for (int j = 0; j < n; ++j) r[j] = ComplexMultiply(a[j], ScalarValue);
  }
  return true;
}

bool TKsComplexFullMatrix::ScalarMultiply(double ScalarValue, TKsComplexFullMatrix* ResultMatrix) {
  return ScalarMultiply(KsDComplex{ScalarValue, 0.0}, ResultMatrix);
}

bool TKsComplexFullMatrix::VectorMultiplyR(TKsDCVector* TheVector) {
  if (!TheVector || TheVector->Count() != fColCount) return false;
  const std::vector<KsDComplex> x(VecData(*TheVector), VecData(*TheVector) + fColCount);
  TheVector->SetCount(fRowCount);
  KsDComplex* y = VecData(*TheVector);
  for (int i = 1; i <= fRowCount; ++i) {
    const KsDComplex* a = Data(i);
    KsDComplex s{0.0, 0.0};
    for (int j = 0; j < fColCount; ++j) ComplexAddInPlace(s, ComplexMultiply(a[j], x[j]));
    y[i - 1] = s;
  }
  return true;
}

bool TKsComplexFullMatrix::VectorMultiplyR(const TKsDCVector* TheRHSVector, TKsDCVector* TheResultVector) {
  // A right-hand side shorter than the columns would be read beyond its end.
  if (!TheRHSVector || !TheResultVector || TheRHSVector->Count() < fColCount) return false;
  if (TheRHSVector == TheResultVector) {
    auto copy = TKsDCVector::CopyCreate(*TheRHSVector, false);
    return VectorMultiplyR(copy.get(), TheResultVector);
  }
  const KsDComplex* x = VecData(*TheRHSVector);
  TheResultVector->SetCount(fRowCount);
  KsDComplex* y = VecData(*TheResultVector);
  for (int i = 1; i <= fRowCount; ++i) {
    const KsDComplex* a = Data(i);
    KsDComplex s{0.0, 0.0};
    for (int j = 0; j < fColCount; ++j) ComplexAddInPlace(s, ComplexMultiply(a[j], x[j]));
    y[i - 1] = s;
  }
  return true;
}

bool TKsComplexFullMatrix::VectorMultiplyR(const TKsDVector* TheRHSVector, TKsDCVector* TheResultVector) {
  if (!TheRHSVector || !TheResultVector || TheRHSVector->Count() < fColCount) return false;
  const double* x = VecData(*TheRHSVector);
  TheResultVector->SetCount(fRowCount);
  KsDComplex* y = VecData(*TheResultVector);
  for (int i = 1; i <= fRowCount; ++i) {
    const KsDComplex* a = Data(i);
    KsDComplex s{0.0, 0.0};
    for (int j = 0; j < fColCount; ++j) ComplexAddInPlace(s, ComplexScale(a[j], x[j]));
    y[i - 1] = s;
  }
  return true;
}

bool TKsComplexFullMatrix::Factor(bool ForceNonSingular, double DiagonalForForceNonSingular) {
  return LU::Factor(*this, ForceNonSingular, DiagonalForForceNonSingular);
}

bool TKsComplexFullMatrix::ForwardBackward(TKsDCVector* b) const { return LU::ForwardBackward(*this, b); }

bool TKsComplexFullMatrix::Invert(TKsComplexFullMatrix* ResultMatrix, bool ForceNonSingular,
                                  double DiagonalForForceNonSingular) {
  return LU::Invert(*this, ResultMatrix, ForceNonSingular, DiagonalForForceNonSingular);
}

std::unique_ptr<TKsComplexFullMatrix> TKsComplexFullMatrix::NormalEquations(
    std::unique_ptr<TKsComplexFullMatrix>& T) const {
  // The conjugate transpose: with the plain one, A^T A of a complex A is not the normal matrix.
  T = CreateKnownSize(std::string(), false, fColCount, fRowCount);
  for (int i = 1; i <= fRowCount; ++i)
    for (int j = 1; j <= fColCount; ++j) T->SetValueFast(j, i, ComplexConjugate(GetValueFast(i, j)));
  auto N = CreateKnownSize(std::string(), true, fColCount, fColCount);
  T->Multiply(this, N.get());
  return N;
}

std::unique_ptr<TKsDCVector> TKsComplexFullMatrix::LeastSquares(const TKsDCVector* b) const {
  if (!b || b->Count() < fRowCount || fRowCount < 1 || fColCount < 1) return nullptr;
  std::unique_ptr<TKsComplexFullMatrix> T;
  auto N = NormalEquations(T);
  auto x = std::make_unique<TKsDCVector>(fColCount);
  T->VectorMultiplyR(b, x.get());
  if (!N->Factor(true, kNormalForcedDiagonal) || !N->ForwardBackward(x.get())) return nullptr;
  return x;
}

std::unique_ptr<TKsDCVector> TKsComplexFullMatrix::LeastSquares(const TKsDVector* b) const {
  if (!b || b->Count() < fRowCount || fRowCount < 1 || fColCount < 1) return nullptr;
  std::unique_ptr<TKsComplexFullMatrix> T;
  auto N = NormalEquations(T);
  auto x = std::make_unique<TKsDCVector>(fColCount);
  T->VectorMultiplyR(b, x.get());
  if (!N->Factor(true, kNormalForcedDiagonal) || !N->ForwardBackward(x.get())) return nullptr;
  return x;
}
