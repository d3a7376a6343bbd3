// LU factorization of a square dense matrix by Crout's method with implicit partial pivoting,
// solution with the factors, and inversion.
#include <cmath>
#include <vector>

#include "foundation/matrix/DenseMatrix.h"

namespace {
constexpr double kTinyRow = 1e-9;     // a row whose largest magnitude is below this is singular
constexpr double kTinyPivot = 1e-7;   // a pivot below this is replaced or rejected
constexpr double kRejectedPivot = 1e-15;
}  // namespace

using detail::VecData;

bool TKsFullMatrix::FactorSteps(bool ForceNonSingular, double DiagonalForForceNonSingular,
                                TKsIVector& Perm) {
  const int n = fRowCount;
  std::vector<double> scale(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    const double* a = Data(i);
    double big = 0.0;
    for (int j = 0; j < n; ++j) {
      const double t = std::fabs(a[j]);
      if (t > big) big = t;
    }
    if (big < kTinyRow) return false;
    scale[i] = 1.0 / big;
  }
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i < j; ++i) {
      double* ai = Data(i);
      double s = ai[j - 1];
      for (int k = 1; k < i; ++k) s -= ai[k - 1] * Data(k)[j - 1];
      ai[j - 1] = s;
    }
    double best = 0.0;
    int p = j;
    for (int i = j; i <= n; ++i) {
      double* ai = Data(i);
      double s = ai[j - 1];
      for (int k = 1; k < j; ++k) s -= ai[k - 1] * Data(k)[j - 1];
      ai[j - 1] = s;
      const double t = scale[i] * std::fabs(s);
      if (t >= best) {  // the last of equal candidates wins
        best = t;
        p = i;
      }
    }
    if (p != j) {
      double* ap = Data(p);
      double* aj = Data(j);
      for (int k = 0; k < n; ++k) {
        const double t = ap[k];
        ap[k] = aj[k];
        aj[k] = t;
      }
      scale[p] = scale[j];
    }
    Perm.Put(j, p);
    double* aj = Data(j);
    if (std::fabs(aj[j - 1]) < kTinyPivot) {
      if (!ForceNonSingular) {
        aj[j - 1] = kRejectedPivot;
        return false;
      }
      aj[j - 1] = DiagonalForForceNonSingular;
    }
    if (j < n) {
      const double inv = 1.0 / aj[j - 1];
      for (int i = j + 1; i <= n; ++i) Data(i)[j - 1] *= inv;
    }
  }
  return true;
}

bool TKsFullMatrix::Factor(bool ForceNonSingular, double DiagonalForForceNonSingular) {
  if (!IsSquare()) return false;
  if (fRowCount == 1) return true;
  RowPerm = std::make_unique<TKsIVector>(fRowCount);
  RowPerm->SetCount(fRowCount);
  for (int i = 0; i < fRowCount; ++i) VecData(*RowPerm)[i] = 0;
  return FactorSteps(ForceNonSingular, DiagonalForForceNonSingular, *RowPerm);
}

bool TKsFullMatrix::FactorReturnRowPerm(bool ForceNonSingular, double DiagonalForForceNonSingular,
                                        TKsIVector* RowPermVect) {
  // A non-square matrix would be read beyond its rows.
  if (!RowPermVect || !IsSquare()) return false;
  return FactorSteps(ForceNonSingular, DiagonalForForceNonSingular, *RowPermVect);
}

bool TKsFullMatrix::ForwardBackward(TKsDVector* b) const {
  const int n = fRowCount;
  if (!b || b->Count() < n) return false;
  double* x = VecData(*b);
  if (n == 1 && fColCount == 1) {
    const double d = GetValueFast(1, 1);
    if (d == 0) return false;
    x[0] = x[0] / d;
    return true;
  }
  if (!RowPerm || RowPerm->Count() != n || !IsSquare()) return false;
  const auto* perm = VecData(*RowPerm);
  // Entries left by a failed factorization may be 0: refuse rather than index with them.
  for (int i = 0; i < n; ++i)
    if (perm[i] < 1 || perm[i] > n) return false;
  int first = 0;
  for (int i = 1; i <= n; ++i) {
    const int p = perm[i - 1];
    double s = x[p - 1];
    x[p - 1] = x[i - 1];
    if (first != 0) {
      const double* a = Data(i);
      for (int k = first; k < i; ++k) s -= a[k - 1] * x[k - 1];
    } else if (s != 0) {
      first = i;
    }
    x[i - 1] = s;
  }
  for (int i = n; i >= 1; --i) {
    const double* a = Data(i);
    double s = x[i - 1];
    for (int k = i + 1; k <= n; ++k) s -= a[k - 1] * x[k - 1];
    x[i - 1] = s / a[i - 1];
  }
  return true;
}

bool TKsFullMatrix::Invert(TKsFullMatrix* ResultMatrix, bool ForceNonSingular,
                           double DiagonalForForceNonSingular) {
  TKsFullMatrix* res = ResultMatrix ? ResultMatrix : this;
  if (res != this) {
    res->SetCount(fRowCount, fColCount);
    CopyTo(res);
  }
  if (!res->Factor(ForceNonSingular, DiagonalForForceNonSingular)) return false;
  const int n = res->fRowCount;
  TKsFullMatrix work(res->Name, false);
  work.fAlwaysSquare = res->fAlwaysSquare;
  work.SetCount(n, res->fColCount);
  TKsDVector e(n);
  e.SetCount(n);
  double* x = VecData(e);
  for (int j = 1; j <= n; ++j) {
    for (int i = 0; i < n; ++i) x[i] = 0.0;
    x[j - 1] = 1.0;
    if (!res->ForwardBackward(&e)) return false;
    for (int i = 1; i <= n; ++i) work.SetValueFast(i, j, x[i - 1]);
  }
  work.CopyTo(res);
  return true;
}
