#include "foundation/matrix/DenseMatrix.h"

#include <type_traits>
#include <vector>

#include "foundation/matrix/DenseKernelsImpl.h"
#include "foundation/matrix/DenseRealBaseImpl.h"

namespace detail {
template class TKsDenseMatrix<TKsFullMatrix, double, TKsDVector>;
template class TKsRealDenseMatrix<TKsFullMatrix, double, TKsDVector>;
}  // namespace detail

using detail::VecData;
using Kernels = detail::DenseKernels<TKsFullMatrix>;

TKsFullMatrix::TKsFullMatrix(const std::string& tName, bool tAlwaysSquare) {
  Name = tName;
  SetCount(1, 1);
  SetAlwaysSquare(tAlwaysSquare);
}

bool TKsFullMatrix::Multiply(const TKsFullMatrix* OtherMatrix, TKsFullMatrix* ResultMatrix) {
  return Kernels::Multiply(*this, OtherMatrix, ResultMatrix);
}

bool TKsFullMatrix::TransposeMultiply(const TKsFullMatrix* OtherMatrix, TKsFullMatrix* ResultMatrix) {
  if (!OtherMatrix) return false;
  const bool otherScalar = OtherMatrix->fRowCount == 1 && OtherMatrix->fColCount == 1;
  if (OtherMatrix->fColCount != fColCount && !otherScalar) return false;
  if (otherScalar) return ScalarMultiply(OtherMatrix->GetValueFast(1, 1), ResultMatrix);
  if (!ResultMatrix) return true;  // nothing to deliver into
  if (ResultMatrix == this || ResultMatrix == OtherMatrix) {
    TKsFullMatrix work(ResultMatrix->Name, false);
    TransposeMultiply(OtherMatrix, &work);
    ResultMatrix->TakeValuesFrom(work);
    return true;
  }
  const int m = fRowCount, n = fColCount, q = OtherMatrix->fRowCount;
  ResultMatrix->SetCount(m, q);
  for (int i = 1; i <= m; ++i) {
    const double* a = Data(i);
    double* r = ResultMatrix->Data(i);
    for (int j = 1; j <= q; ++j) {
      const double* b = OtherMatrix->Data(j);
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += a[k] * b[k];
      r[j - 1] = s;
    }
  }
  return true;
}

bool TKsFullMatrix::ScalarMultiply(double ScalarValue, TKsFullMatrix* ResultMatrix) {
  return Kernels::ScalarMultiply(*this, ScalarValue, ResultMatrix);
}

bool TKsFullMatrix::DiagonalMultiply(const TKsDVector* diagVector) {
  if (!diagVector || diagVector->Count() != fColCount) return false;
  const double* d = VecData(*diagVector);
  for (int i = 1; i <= fRowCount; ++i) {
    double* a = Data(i);
    for (int j = 0; j < fColCount; ++j) a[j] *= d[j];
  }
  return true;
}

bool TKsFullMatrix::VectorMultiplyR(TKsDVector* TheVector) { return Kernels::VectorMultiplyR(*this, TheVector); }

namespace {

// A*x added into y (count m) entry by entry; y is zeroed first when asked. A right-hand side
// shorter than the columns, or the result vector itself, is refused or copied so nothing is
// read out of bounds or overwritten while still needed.
template <class VR>
bool MultiplyRInto(const TKsFullMatrix& A, const TKsDVector* rhs, VR* res, bool zeroOut) {
  if (!rhs || !res) return false;
  const int m = A.RowCount(), n = A.ColCount();
  if (rhs->Count() < n) return false;
  std::vector<double> copy;
  const double* x = VecData(*rhs);
  if (static_cast<const void*>(rhs) == static_cast<const void*>(res)) {
    copy.assign(x, x + n);
    x = copy.data();
  }
  res->SetCount(m);
  auto* y = VecData(*res);
  using E = std::remove_reference_t<decltype(y[0])>;
  if (zeroOut) {
    for (int i = 0; i < m; ++i) y[i] = E{};
  }
  for (int i = 1; i <= m; ++i) {
    const double* a = VecData(*A.RowFast(i));
    for (int j = 0; j < n; ++j) y[i - 1] = static_cast<E>(y[i - 1] + x[j] * a[j]);
  }
  return true;
}

}  // namespace

bool TKsFullMatrix::VectorMultiplyR(const TKsDVector* TheRHSVector, TKsDVector* TheResultVector,
                                    bool local_DoZeroOut) {
  return MultiplyRInto(*this, TheRHSVector, TheResultVector, local_DoZeroOut);
}

bool TKsFullMatrix::VectorMultiplyR(const TKsDVector* TheRHSVector, TKsSVector* TheResultVector,
                                    bool local_DoZeroOut) {
  return MultiplyRInto(*this, TheRHSVector, TheResultVector, local_DoZeroOut);
}

namespace {

// y := x^T A; x holds at least the rows' count of entries and is not y's storage.
void LeftProductsInto(const TKsFullMatrix& A, const double* x, TKsDVector& res) {
  const int m = A.RowCount(), n = A.ColCount();
  res.SetCount(n);
  double* y = VecData(res);
  for (int j = 0; j < n; ++j) y[j] = 0.0;
  for (int i = 1; i <= m; ++i) {
    const double* a = VecData(*A.RowFast(i));
    for (int j = 0; j < n; ++j) y[j] += x[i - 1] * a[j];
  }
}

}  // namespace

bool TKsFullMatrix::VectorMultiplyL(TKsDVector* TheVector) {
  if (!TheVector || TheVector->Count() != fRowCount) return false;
  const std::vector<double> x(VecData(*TheVector), VecData(*TheVector) + fRowCount);
  LeftProductsInto(*this, x.data(), *TheVector);
  return true;
}

bool TKsFullMatrix::VectorMultiplyL(const TKsDVector* TheLHSVector, TKsDVector* TheResultVector) {
  if (!TheLHSVector || !TheResultVector) return false;
  if (TheLHSVector->Count() < fRowCount) return false;
  if (TheLHSVector == TheResultVector) {
    const std::vector<double> x(VecData(*TheLHSVector), VecData(*TheLHSVector) + fRowCount);
    LeftProductsInto(*this, x.data(), *TheResultVector);
    return true;
  }
  LeftProductsInto(*this, VecData(*TheLHSVector), *TheResultVector);
  return true;
}

bool TKsFullMatrix::CorrelationByRow(int aRowIndex, TKsDVector* aResultVector) {
  const int m = fRowCount;
  if (m < 1 || fColCount < 1 || !aResultVector || aRowIndex < 1 || aRowIndex > m) return false;
  aResultVector->SetCount(m);
  double* out = VecData(*aResultVector);
  const TKsDVector* base = rows_[aRowIndex - 1].get();
  const double avg = base->Average();
  const double sd = base->StandardDeviation();
  for (int r = 1; r <= m; ++r) {
    if (r == aRowIndex)
      out[r - 1] = 1.0;
    else
      out[r - 1] = sd == 0 ? 0.0 : base->Correlation(rows_[r - 1].get(), avg, sd);
  }
  return true;
}
