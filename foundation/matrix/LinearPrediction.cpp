#include "foundation/matrix/LinearPrediction.h"

#include <cmath>

bool LinearPredictionFit(int aOrder, const TKsDVector* measVector, bool includeOffset,
                         std::unique_ptr<TKsDVector>& theCVector, double& aC0_Offset) {
  const int p = includeOffset ? aOrder + 1 : aOrder;
  if (!measVector || aOrder < 0 || p <= 0) return false;
  const int N = measVector->Count();
  if (N < p + 1) return false;
  if (!includeOffset) aC0_Offset = 0.0;
  // Rows predict y(aOrder+1)..y(N); column j holds the samples lagged by j, and with the
  // offset a last column of ones fits the constant.
  const int rows = N - aOrder;
  auto M = TKsFullMatrix::CreateKnownSize(std::string(), false, rows, p);
  TKsDVector b(rows);
  for (int r = 1; r <= rows; ++r) {
    for (int j = 1; j <= aOrder; ++j) M->SetValueFast(r, j, measVector->Get(r + aOrder - j));
    if (includeOffset) M->SetValueFast(r, p, 1.0);
    b.Add(measVector->Get(r + aOrder));
  }
  theCVector = M->LeastSquares(&b);
  if (theCVector && includeOffset) {
    aC0_Offset = theCVector->Get(p);
    theCVector->SetCount(aOrder);
  }
  return true;
}

bool CompanionMatrixRoots(const TKsDVector* theCVector, std::unique_ptr<TKsDVector>& wR,
                          std::unique_ptr<TKsDVector>& wI) {
  if (!theCVector || theCVector->Count() == 0) {
    wR.reset();
    wI.reset();
    return false;
  }
  const int n = theCVector->Count();
  auto C = TKsFullMatrix::CreateKnownSize(std::string(), true, n, n);
  for (int r = 1; r < n; ++r) C->SetValueFast(r, r + 1, 1.0);
  for (int j = 1; j <= n; ++j) C->SetValueFast(n, j, -theCVector->Get(n - j + 1));
  wR = TKsDVector::CreateAndFill(n, false);
  wI = TKsDVector::CreateAndFill(n, false);
  return C->DoEigenValuesAndVectors(wR.get(), wI.get(), nullptr, nullptr, nullptr);
}

std::unique_ptr<TKsComplexFullMatrix> ComplexPowerMatrix(const TKsDVector* lhs, const TKsDVector* rhs,
                                                         int tRows) {
  if (!lhs || !rhs || lhs->Count() == 0 || lhs->Count() != rhs->Count()) return nullptr;
  const int N = lhs->Count();
  auto V = TKsComplexFullMatrix::CreateKnownSize(std::string(), true, tRows, N);
  for (int k = 1; k <= N; ++k) {
    const KsDComplex z{lhs->Get(k), rhs->Get(k)};
    const double mag = ComplexAbs(z);
    const double theta = std::atan2(z.im, z.re);
    for (int r = 1; r <= V->RowCount(); ++r) {
      if (r == 1) {
        V->SetValueFast(1, k, KsDComplex{1.0, 0.0});
        continue;
      }
      const double e = r - 1;
      const double m = std::pow(mag, e);
      V->SetValueFast(r, k, KsDComplex{m * std::cos(e * theta), m * std::sin(e * theta)});
    }
  }
  return V;
}
