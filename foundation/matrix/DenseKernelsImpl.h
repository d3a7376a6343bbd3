// Algorithms written once for the double and the complex dense matrices: products, LU
// factorization by Crout's method with implicit partial pivoting, solution with the factors,
// and inversion.
// Included only by the units of those two matrices.
#pragma once

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/containers/KsComplex.h"
#include "foundation/matrix/DenseStore.h"

namespace detail {

// Element arithmetic of the kernels. Each operation keeps the formula and operand order its
// type has always used, so results stay bit for bit what they were.
template <class T>
struct DenseArith;

template <>
struct DenseArith<double> {
  static double FromReal(double x) { return x; }
  static bool IsZero(double x) { return x == 0; }
  static double Abs(double x) { return std::fabs(x); }
  // A row's largest magnitude is found on RowKey and recovered by KeyToAbs.
  static double RowKey(double x) { return std::fabs(x); }
  static double KeyToAbs(double k) { return k; }
  static double Mul(double a, double b) { return a * b; }
  static double Div(double a, double b) { return a / b; }
  static double Reciprocal(double a) { return 1.0 / a; }
  static void MulSub(double& s, double a, double b) { s -= a * b; }
  static void MulAdd(double& s, double a, double b) { s += a * b; }
  // x / d for a 1 x 1 system.
  static double SolveOne(double x, double d) { return x / d; }
};

template <>
struct DenseArith<KsDComplex> {
  static KsDComplex FromReal(double x) { return KsDComplex{x, 0.0}; }
  static bool IsZero(const KsDComplex& z) { return z.re == 0 && z.im == 0; }
  static double Abs(const KsDComplex& z) { return ComplexAbs(z); }
  static double RowKey(const KsDComplex& z) { return ComplexAbsSqr(z); }
  static double KeyToAbs(double k) { return std::sqrt(k); }
  static KsDComplex Mul(const KsDComplex& a, const KsDComplex& b) { return ComplexMultiply(a, b); }
  static KsDComplex Div(const KsDComplex& a, const KsDComplex& b) { return ComplexDivide(a, b); }
  static KsDComplex Reciprocal(const KsDComplex& a) { return ComplexReciprocal(a); }
  static void MulSub(KsDComplex& s, const KsDComplex& a, const KsDComplex& b) {
    ComplexSubtractInPlace(s, ComplexMultiply(a, b));
  }
  static void MulAdd(KsDComplex& s, const KsDComplex& a, const KsDComplex& b) {
    ComplexAddInPlace(s, ComplexMultiply(a, b));
  }
  static void MulAdd(KsDComplex& s, const KsDComplex& a, double x) { ComplexAddInPlace(s, ComplexScale(a, x)); }
  static KsDComplex SolveOne(const KsDComplex& x, const KsDComplex& d) {
    return ComplexMultiply(x, ComplexReciprocal(d));
  }
};

inline constexpr double kLUTinyRow = 1e-9;    // a row whose largest magnitude is below this is singular
inline constexpr double kLUTinyPivot = 1e-7;  // a pivot below this is replaced or rejected
inline constexpr double kLURejectedPivot = 1e-15;

template <class M>
struct DenseKernels {
  using T = typename M::ElementType;
  using Vec = typename M::RowVector;
  using A = DenseArith<T>;

  // ResultMatrix := m * OtherMatrix; a 1 x 1 OtherMatrix scales instead.
  static bool Multiply(M& m, const M* OtherMatrix, M* ResultMatrix) {
    if (!OtherMatrix) return false;
    if (OtherMatrix->fRowCount == 1 && OtherMatrix->fColCount == 1)
      return m.ScalarMultiply(OtherMatrix->GetValueFast(1, 1), ResultMatrix);
    if (!ResultMatrix || m.fColCount != OtherMatrix->fRowCount) return false;
    // A result that is also an operand is built aside, so the operands stay intact while read.
    if (ResultMatrix == &m || ResultMatrix == OtherMatrix) {
      M work(ResultMatrix->Name, false);
      m.Multiply(OtherMatrix, &work);
      ResultMatrix->TakeValuesFrom(work);
      return true;
    }
    const int rows = m.fRowCount, n = m.fColCount, p = OtherMatrix->fColCount;
    ResultMatrix->SetCount(rows, p);
    for (int i = 1; i <= rows; ++i) {
      const T* a = m.Data(i);
      T* r = ResultMatrix->Data(i);
      for (int j = 0; j < p; ++j) r[j] = T{};
      // Each R(i,j) still sums its products from 0 in increasing k.
      for (int k = 1; k <= n; ++k) {
        const T aik = a[k - 1];
        const T* b = OtherMatrix->Data(k);
        for (int j = 0; j < p; ++j) A::MulAdd(r[j], aik, b[j]);
      }
    }
    return true;
  }

  // ResultMatrix absent means in place.
  static bool ScalarMultiply(M& m, const T& ScalarValue, M* ResultMatrix) {
    M* res = ResultMatrix ? ResultMatrix : &m;
    const int rows = m.fRowCount, n = m.fColCount;
    if (res != &m) res->SetCount(rows, n);
    for (int i = 1; i <= rows; ++i) {
      const T* a = m.Data(i);
      T* r = res->Data(i);
      for (int j = 0; j < n; ++j) r[j] = A::Mul(a[j], ScalarValue);
    }
    return true;
  }

  // y := m x, x holding at least the columns' count of entries and y the rows'.
  template <class X>
  static void RowProducts(const M& m, const X* x, T* y) {
    for (int i = 1; i <= m.fRowCount; ++i) {
      const T* a = m.Data(i);
      T s{};
      for (int j = 0; j < m.fColCount; ++j) A::MulAdd(s, a[j], x[j]);
      y[i - 1] = s;
    }
  }

  // The vector becomes m times itself; it must hold exactly the columns' count.
  static bool VectorMultiplyR(const M& m, Vec* TheVector) {
    if (!TheVector || TheVector->Count() != m.fColCount) return false;
    const std::vector<T> x(VecData(*TheVector), VecData(*TheVector) + m.fColCount);
    TheVector->SetCount(m.fRowCount);
    RowProducts(m, x.data(), VecData(*TheVector));
    return true;
  }

  // The factorization steps on a square matrix, the interchanges written into Perm.
  static bool FactorSteps(M& m, bool ForceNonSingular, double DiagonalForForceNonSingular,
                          TKsIVector& Perm) {
    const int n = m.fRowCount;
    std::vector<double> scale(static_cast<size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      const T* a = m.Data(i);
      double key = 0.0;
      for (int j = 0; j < n; ++j) {
        const double t = A::RowKey(a[j]);
        if (t > key) key = t;
      }
      const double big = A::KeyToAbs(key);
      if (big < kLUTinyRow) return false;
      scale[i] = 1.0 / big;
    }
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i < j; ++i) {
        T* ai = m.Data(i);
        T s = ai[j - 1];
        for (int k = 1; k < i; ++k) A::MulSub(s, ai[k - 1], m.Data(k)[j - 1]);
        ai[j - 1] = s;
      }
      double best = 0.0;
      int p = j;
      for (int i = j; i <= n; ++i) {
        T* ai = m.Data(i);
        T s = ai[j - 1];
        for (int k = 1; k < j; ++k) A::MulSub(s, ai[k - 1], m.Data(k)[j - 1]);
        ai[j - 1] = s;
        const double t = scale[i] * A::Abs(s);
        if (t >= best) {  // the last of equal candidates wins
          best = t;
          p = i;
        }
      }
      if (p != j) {
        T* ap = m.Data(p);
        T* aj = m.Data(j);
        for (int k = 0; k < n; ++k) std::swap(ap[k], aj[k]);
        scale[p] = scale[j];
      }
      Perm.Put(j, p);
      T* aj = m.Data(j);
      if (A::Abs(aj[j - 1]) < kLUTinyPivot) {
        if (!ForceNonSingular) {
          aj[j - 1] = A::FromReal(kLURejectedPivot);
          return false;
        }
        aj[j - 1] = A::FromReal(DiagonalForForceNonSingular);
      }
      if (j < n) {
        const T inv = A::Reciprocal(aj[j - 1]);
        for (int i = j + 1; i <= n; ++i) m.Data(i)[j - 1] = A::Mul(m.Data(i)[j - 1], inv);
      }
    }
    return true;
  }

  // In place, the interchanges kept in RowPerm; a 1 x 1 matrix is its own factor.
  static bool Factor(M& m, bool ForceNonSingular, double DiagonalForForceNonSingular) {
    if (!m.IsSquare()) return false;
    if (m.fRowCount == 1) return true;
    const int n = m.fRowCount;
    m.RowPerm = std::make_unique<TKsIVector>(n);
    m.RowPerm->SetCount(n);
    for (int i = 0; i < n; ++i) VecData(*m.RowPerm)[i] = 0;
    return FactorSteps(m, ForceNonSingular, DiagonalForForceNonSingular, *m.RowPerm);
  }

  // The solution replaces the first n entries of b.
  static bool ForwardBackward(const M& m, Vec* b) {
    const int n = m.fRowCount;
    if (!b || b->Count() < n) return false;
    T* x = VecData(*b);
    if (n == 1 && m.fColCount == 1) {
      const T d = m.GetValueFast(1, 1);
      if (A::IsZero(d)) return false;
      x[0] = A::SolveOne(x[0], d);
      return true;
    }
    if (!m.RowPerm || m.RowPerm->Count() != n || !m.IsSquare()) return false;
    const auto* perm = VecData(*m.RowPerm);
    // Entries left by a failed factorization may be 0: refuse rather than index with them.
    for (int i = 0; i < n; ++i)
      if (perm[i] < 1 || perm[i] > n) return false;
    int first = 0;
    for (int i = 1; i <= n; ++i) {
      const int p = perm[i - 1];
      T s = x[p - 1];
      x[p - 1] = x[i - 1];
      if (first != 0) {
        const T* a = m.Data(i);
        for (int k = first; k < i; ++k) A::MulSub(s, a[k - 1], x[k - 1]);
      } else if (!A::IsZero(s)) {
        first = i;
      }
      x[i - 1] = s;
    }
    for (int i = n; i >= 1; --i) {
      const T* a = m.Data(i);
      T s = x[i - 1];
      for (int k = i + 1; k <= n; ++k) A::MulSub(s, a[k - 1], x[k - 1]);
      x[i - 1] = A::Div(s, a[i - 1]);
    }
    return true;
  }

  // Into ResultMatrix, or in place when it is absent.
  static bool Invert(M& m, M* ResultMatrix, bool ForceNonSingular, double DiagonalForForceNonSingular) {
    M* res = ResultMatrix ? ResultMatrix : &m;
    if (res != &m) {
      res->SetCount(m.fRowCount, m.fColCount);
      m.CopyTo(res);
    }
    if (!res->Factor(ForceNonSingular, DiagonalForForceNonSingular)) return false;
    const int n = res->fRowCount;
    M work(res->Name, false);
    work.fAlwaysSquare = res->fAlwaysSquare;
    work.SetCount(n, res->fColCount);
    Vec e(n);
    e.SetCount(n);
    T* x = VecData(e);
    for (int j = 1; j <= n; ++j) {
      for (int i = 0; i < n; ++i) x[i] = T{};
      x[j - 1] = A::FromReal(1.0);
      if (!res->ForwardBackward(&e)) return false;
      for (int i = 1; i <= n; ++i) work.SetValueFast(i, j, x[i - 1]);
    }
    work.CopyTo(res);
    return true;
  }
};

}  // namespace detail
