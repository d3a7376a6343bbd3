// Eigen analysis of a square dense matrix: the library's nonsymmetric decomposition with
// participation factors, and the older eigenvalue-only path (balancing, Hessenberg reduction,
// shifted QR).
#include <libalglib/linalg.h>

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/matrix/DenseMatrix.h"

using detail::VecData;

namespace {
constexpr double kRealModeTol = 1e-12;  // an imaginary part below this makes a mode real
constexpr int kMaxQRIterations = 30;

inline double SignOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

void FillFromLibrary(TKsFullMatrix& M, int n, const alglib::real_2d_array& src) {
  if (M.RowCount() != n || M.ColCount() != n) M.SetCount(n, n);
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) M.SetValueFast(r, c, src(r - 1, c - 1));
}
}  // namespace

void TKsFullMatrix::CopySquareToReal2DArray(TReal2DArray& a2DArray) const {
  if (!IsSquare()) return;
  const int n = fRowCount;
  a2DArray.assign(n, std::vector<double>(n, 0.0));
  for (int r = 1; r <= n; ++r) {
    const double* p = Data(r);
    for (int c = 0; c < n; ++c) a2DArray[r - 1][c] = p[c];
  }
}

void TKsFullMatrix::CopySquareFromReal2DArray(int nrowcol, const TReal2DArray& a2DArray) {
  if (nrowcol <= 0) return;
  // A smaller array than announced would be read beyond its end.
  if (static_cast<int>(a2DArray.size()) < nrowcol) return;
  for (int r = 0; r < nrowcol; ++r)
    if (static_cast<int>(a2DArray[r].size()) < nrowcol) return;
  if (fRowCount != nrowcol || fColCount != nrowcol) SetCount(nrowcol, nrowcol);
  for (int r = 1; r <= nrowcol; ++r)
    for (int c = 1; c <= nrowcol; ++c) SetValueFast(r, c, a2DArray[r - 1][c - 1]);
}

bool TKsFullMatrix::DoEigenValuesAndVectors(TKsDVector* wR, TKsDVector* wI, TKsFullMatrix* leftVectorM,
                                            TKsFullMatrix* rightVectorM, TKsFullMatrix* partFactM) const {
  if (!wR || !wI || fRowCount == 0 || !IsSquare()) return false;
  const int n = fRowCount;
  alglib::real_2d_array a;
  a.setlength(n, n);
  for (int r = 1; r <= n; ++r) {
    const double* p = Data(r);
    for (int c = 0; c < n; ++c) a(r - 1, c) = p[c];
  }
  int choice = 0;
  if (partFactM || (leftVectorM && rightVectorM))
    choice = 3;
  else if (leftVectorM)
    choice = 2;
  else if (rightVectorM)
    choice = 1;
  alglib::real_1d_array WR, WI;
  alglib::real_2d_array VL, VR;
  try {
    if (!alglib::rmatrixevd(a, n, choice, WR, WI, VL, VR)) return false;
  } catch (const alglib::ap_error&) {
    return false;
  }
  wR->SetCount(n);
  wI->SetCount(n);
  for (int i = 0; i < n; ++i) {
    VecData(*wR)[i] = WR[i];
    VecData(*wI)[i] = WI[i];
  }
  if (leftVectorM) FillFromLibrary(*leftVectorM, n, VL);
  if (rightVectorM) FillFromLibrary(*rightVectorM, n, VR);
  if (partFactM) {
    TKsFullMatrix& P = *partFactM;
    if (P.RowCount() != n || P.ColCount() != n) P.SetCount(n, n);
    int j = 1;
    while (j <= n) {
      if (std::fabs(WI[j - 1]) < kRealModeTol || j == n) {
        for (int r = 1; r <= n; ++r) P.SetValueFast(r, j, std::fabs(VL(r - 1, j - 1) * VR(r - 1, j - 1)));
        j += 1;
      } else {
        for (int r = 1; r <= n; ++r) {
          const double lr = VL(r - 1, j - 1), li = VL(r - 1, j);
          const double rr = VR(r - 1, j - 1), ri = VR(r - 1, j);
          const double e = lr * rr - li * ri;
          const double f = lr * ri + li * rr;
          const double v = std::sqrt(e * e + f * f);
          P.SetValueFast(r, j, v);
          P.SetValueFast(r, j + 1, v);
        }
        j += 2;
      }
    }
    P.NormalizeColumns();
  }
  return true;
}

bool TKsFullMatrix::old_DoEigenValues(TKsDVector* wR, TKsDVector* wI) {
  return DoElmHes(true) && DoHQR(wR, wI);
}

bool TKsFullMatrix::DoBalance() {
  if (!IsSquare() || fRowCount == 0) return false;
  const int n = fRowCount;
  bool changed = true;
  while (changed) {
    changed = false;
    for (int i = 1; i <= n; ++i) {
      double c = 0.0, r = 0.0;
      for (int j = 1; j <= n; ++j) {
        if (j == i) continue;
        c += std::fabs(GetValueFast(j, i));
        r += std::fabs(GetValueFast(i, j));
      }
      if (c == 0.0 || r == 0.0) continue;
      double g = r / 2.0, f = 1.0;
      const double s = c + r;
      // Bounded: a NaN or infinite sum would otherwise never leave these loops.
      for (int guard = 0; c < g && guard < 2100; ++guard) {
        f *= 2.0;
        c *= 4.0;
      }
      g = r;
      for (int guard = 0; c > g && guard < 2100; ++guard) {
        f /= 2.0;
        c /= 4.0;
      }
      if ((c + r) / f < 0.95 * s) {
        changed = true;
        const double rf = 1.0 / f;
        for (int j = 1; j <= n; ++j) SetValueFast(i, j, GetValueFast(i, j) * rf);
        for (int j = 1; j <= n; ++j) SetValueFast(j, i, GetValueFast(j, i) * f);
      }
    }
  }
  return true;
}

bool TKsFullMatrix::DoElmHes(bool withBalance) {
  if (!IsSquare() || fRowCount == 0) return false;
  if (withBalance) DoBalance();
  const int n = fRowCount;
  auto A = [this](int r, int c) -> double& { return Data(r)[c - 1]; };
  for (int m = 2; m < n; ++m) {
    double x = 0.0;
    int i = m;
    for (int j = m; j <= n; ++j) {
      if (std::fabs(A(j, m - 1)) > std::fabs(x)) {
        x = A(j, m - 1);
        i = j;
      }
    }
    if (i != m) {
      for (int j = m - 1; j <= n; ++j) std::swap(A(i, j), A(m, j));
      for (int j = 1; j <= n; ++j) std::swap(A(j, i), A(j, m));
    }
    if (x != 0.0) {
      for (i = m + 1; i <= n; ++i) {
        double y = A(i, m - 1);
        if (y != 0.0) {
          y /= x;
          A(i, m - 1) = y;
          for (int j = m; j <= n; ++j) A(i, j) -= y * A(m, j);
          for (int j = 1; j <= n; ++j) A(j, m) += y * A(j, i);
        }
      }
    }
  }
  return true;
}

bool TKsFullMatrix::DoHQR(TKsDVector* wR, TKsDVector* wI) {
  if (!IsSquare() || fRowCount == 0 || !wR || !wI) return false;
  const int n = fRowCount;
  auto A = [this](int r, int c) -> double& { return Data(r)[c - 1]; };
  double anorm = std::fabs(A(1, 1));
  for (int i = 2; i <= n; ++i)
    for (int j = i - 1; j <= n; ++j) anorm += std::fabs(A(i, j));
  int nn = n, l = 1, m = 1;
  double t = 0.0, p = 0.0, q = 0.0, r = 0.0, s = 0.0, w = 0.0, x = 0.0, y = 0.0, z = 0.0;
  while (nn >= 1) {
    int its = 0;
    do {
      for (l = nn; l >= 2; --l) {
        s = std::fabs(A(l - 1, l - 1)) + std::fabs(A(l, l));
        if (s == 0.0) s = anorm;
        if (std::fabs(A(l, l - 1)) + s == s) break;
      }
      x = A(nn, nn);
      if (l == nn) {
        wR->Put(nn, x + t);
        wI->Put(nn, 0.0);
        --nn;
      } else {
        y = A(nn - 1, nn - 1);
        w = A(nn, nn - 1) * A(nn - 1, nn);
        if (l == nn - 1) {
          p = 0.5 * (y - x);
          q = p * p + w;
          z = std::sqrt(std::fabs(q));
          x += t;
          if (q >= 0.0) {
            z = p + SignOf(z, p);
            wR->Put(nn - 1, x + z);
            wR->Put(nn, x + z);
            if (z != 0.0) wR->Put(nn, x - w / z);
            wI->Put(nn - 1, 0.0);
            wI->Put(nn, 0.0);
          } else {
            wR->Put(nn - 1, x + p);
            wR->Put(nn, x + p);
            wI->Put(nn - 1, -z);
            wI->Put(nn, z);
          }
          nn -= 2;
        } else {
          if (its == kMaxQRIterations) return false;
          if (its == 10 || its == 20) {
            t += x;
            for (int i = 1; i <= nn; ++i) A(i, i) -= x;
            s = std::fabs(A(nn, nn - 1)) + std::fabs(A(nn - 1, nn - 2));
            y = x = 0.75 * s;
            w = -0.4375 * s * s;
          }
          ++its;
          for (m = nn - 2; m >= l; --m) {
            z = A(m, m);
            r = x - z;
            s = y - z;
            p = (r * s - w) / A(m + 1, m) + A(m, m + 1);
            q = A(m + 1, m + 1) - z - r - s;
            r = A(m + 2, m + 1);
            s = std::fabs(p) + std::fabs(q) + std::fabs(r);
            p /= s;
            q /= s;
            r /= s;
            if (m == l) break;
            const double u = std::fabs(A(m, m - 1)) * (std::fabs(q) + std::fabs(r));
            const double v = std::fabs(p) * (std::fabs(A(m - 1, m - 1)) + std::fabs(z) + std::fabs(A(m + 1, m + 1)));
            if (u + v == v) break;
          }
          for (int i = m + 2; i <= nn; ++i) {
            A(i, i - 2) = 0.0;
            if (i != m + 2) A(i, i - 3) = 0.0;
          }
          for (int k = m; k <= nn - 1; ++k) {
            if (k != m) {
              p = A(k, k - 1);
              q = A(k + 1, k - 1);
              r = 0.0;
              if (k != nn - 1) r = A(k + 2, k - 1);
              x = std::fabs(p) + std::fabs(q) + std::fabs(r);
              if (x != 0.0) {
                p /= x;
                q /= x;
                r /= x;
              }
            }
            s = SignOf(std::sqrt(p * p + q * q + r * r), p);
            if (s != 0.0) {
              if (k == m) {
                if (l != m) A(k, k - 1) = -A(k, k - 1);
              } else {
                A(k, k - 1) = -s * x;
              }
              p += s;
              x = p / s;
              y = q / s;
              z = r / s;
              q /= p;
              r /= p;
              for (int j = k; j <= nn; ++j) {
                p = A(k, j) + q * A(k + 1, j);
                if (k != nn - 1) {
                  p += r * A(k + 2, j);
                  A(k + 2, j) -= p * z;
                }
                A(k + 1, j) -= p * y;
                A(k, j) -= p * x;
              }
              const int mmin = nn < k + 3 ? nn : k + 3;
              for (int i = l; i <= mmin; ++i) {
                p = x * A(i, k) + y * A(i, k + 1);
                if (k != nn - 1) {
                  p += z * A(i, k + 2);
                  A(i, k + 2) -= p * r;
                }
                A(i, k + 1) -= p * q;
                A(i, k) -= p;
              }
            }
          }
        }
      }
    } while (l < nn - 1);
  }
  return true;
}
