// Singular value decomposition (Householder bidiagonalisation and implicitly shifted QR
// sweeps), the pseudo-inverse on it, QR by Givens rotations with optional column pivoting, and
// least squares on that QR.
#include <cmath>
#include <vector>

#include "foundation/matrix/DenseMatrix.h"
#include "platform/SysUtils.h"

using detail::VecData;

namespace {

constexpr int kMaxSweeps = 30;
constexpr double kTinyQR = 1e-9;  // norms and R entries below this count as zero

inline double SignOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// Rows of a matrix addressed as M(r, c), 1-based, without range tests.
struct RowView {
  std::vector<double*> p;
  explicit RowView(TKsFullMatrix& m) : p(static_cast<size_t>(m.RowCount()) + 1, nullptr) {
    for (int r = 1; r <= m.RowCount(); ++r) p[r] = VecData(*m.RowFast(r));
  }
  double& operator()(int r, int c) const { return p[r][c - 1]; }
};

}  // namespace

void TKsFullMatrix::SVDcomp(std::unique_ptr<TKsDVector>& W, std::unique_ptr<TKsFullMatrix>& V) {
  const int m = fRowCount, n = fColCount;
  W = std::make_unique<TKsDVector>(n, true);
  W->SetCount(n);
  for (int i = 0; i < n; ++i) VecData(*W)[i] = 0.0;
  V = CreateKnownSize("V", true, n, n);
  double* w = VecData(*W);
  auto Wv = [w](int i) -> double& { return w[i - 1]; };
  std::vector<double> e(static_cast<size_t>(n) + 1, 0.0);
  RowView a(*this);
  RowView v(*V);

  double g = 0.0, scale = 0.0, anorm = 0.0, s = 0.0, f = 0.0, h = 0.0;
  int l = 1;
  for (int i = 1; i <= n; ++i) {
    l = i + 1;
    e[i] = scale * g;
    g = s = scale = 0.0;
    if (i <= m) {
      for (int k = i; k <= m; ++k) scale += std::fabs(a(k, i));
      if (scale != 0.0) {
        const double rs = 1.0 / scale;
        for (int k = i; k <= m; ++k) {
          a(k, i) *= rs;
          s += a(k, i) * a(k, i);
        }
        f = a(i, i);
        g = -SignOf(std::sqrt(s), f);
        h = f * g - s;
        a(i, i) = f - g;
        for (int j = l; j <= n; ++j) {
          double sum = 0.0;
          for (int k = i; k <= m; ++k) sum += a(k, i) * a(k, j);
          f = sum / h;
          for (int k = i; k <= m; ++k) a(k, j) += f * a(k, i);
        }
        for (int k = i; k <= m; ++k) a(k, i) *= scale;
      }
    }
    Wv(i) = scale * g;
    g = s = scale = 0.0;
    if (i <= m && i != n) {
      for (int k = l; k <= n; ++k) scale += std::fabs(a(i, k));
      if (scale != 0.0) {
        const double rs = 1.0 / scale;
        for (int k = l; k <= n; ++k) {
          a(i, k) *= rs;
          s += a(i, k) * a(i, k);
        }
        f = a(i, l);
        g = -SignOf(std::sqrt(s), f);
        h = f * g - s;
        a(i, l) = f - g;
        const double rh = 1.0 / h;
        for (int k = l; k <= n; ++k) e[k] = a(i, k) * rh;
        for (int j = l; j <= m; ++j) {
          double sum = 0.0;
          for (int k = l; k <= n; ++k) sum += a(j, k) * a(i, k);
          for (int k = l; k <= n; ++k) a(j, k) += sum * e[k];
        }
        for (int k = l; k <= n; ++k) a(i, k) *= scale;
      }
    }
    const double t = std::fabs(Wv(i)) + std::fabs(e[i]);
    if (t > anorm) anorm = t;
  }

  for (int i = n; i >= 1; --i) {
    if (i < n) {
      if (g != 0.0) {
        const double q = (1.0 / a(i, l)) / g;
        for (int j = l; j <= n; ++j) v(j, i) = a(i, j) * q;
        for (int j = l; j <= n; ++j) {
          double sum = 0.0;
          for (int k = l; k <= n; ++k) sum += a(i, k) * v(k, j);
          for (int k = l; k <= n; ++k) v(k, j) += sum * v(k, i);
        }
      }
      for (int j = l; j <= n; ++j) v(i, j) = v(j, i) = 0.0;
    }
    v(i, i) = 1.0;
    g = e[i];
    l = i;
  }

  for (int i = (m < n ? m : n); i >= 1; --i) {
    l = i + 1;
    g = Wv(i);
    for (int j = l; j <= n; ++j) a(i, j) = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (int j = l; j <= n; ++j) {
        double sum = 0.0;
        for (int k = l; k <= m; ++k) sum += a(k, i) * a(k, j);
        f = (sum / a(i, i)) * g;
        for (int k = i; k <= m; ++k) a(k, j) += f * a(k, i);
      }
      for (int j = i; j <= m; ++j) a(j, i) *= g;
    } else {
      for (int j = i; j <= m; ++j) a(j, i) = 0.0;
    }
    a(i, i) += 1.0;
  }

  for (int k = n; k >= 1; --k) {
    for (int its = 1; its <= kMaxSweeps; ++its) {
      bool cancel = true;
      int nm = 0;
      for (l = k; l >= 1; --l) {
        nm = l - 1;
        if (std::fabs(e[l]) + anorm == anorm) {
          cancel = false;
          break;
        }
        if (l > 1 && std::fabs(Wv(nm)) + anorm == anorm) break;
      }
      if (l < 1) {  // only with NaN or infinite entries: there is no column before the first
        l = 1;
        cancel = false;
      }
      if (cancel) {
        double c = 0.0;
        s = 1.0;
        for (int i = l; i <= k; ++i) {
          f = s * e[i];
          e[i] = c * e[i];
          if (std::fabs(f) + anorm != anorm) {
            g = Wv(i);
            h = std::sqrt(f * f + g * g);
            Wv(i) = h;
            const double rh = 1.0 / h;
            c = g * rh;
            s = -f * rh;
            for (int j = 1; j <= m; ++j) {
              const double y = a(j, nm), z = a(j, i);
              a(j, nm) = y * c + z * s;
              a(j, i) = z * c - y * s;
            }
          }
        }
      }
      double z = Wv(k);
      if (l == k) {
        if (z < 0.0) {
          Wv(k) = -z;
          for (int j = 1; j <= n; ++j) v(j, k) = -v(j, k);
        }
        break;
      }
      if (its == kMaxSweeps) throw Exception("no convergence in 30 SVDCMP iterations");
      double x = Wv(l);
      nm = k - 1;
      double y = Wv(nm);
      g = e[nm];
      h = e[k];
      f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = std::sqrt(f * f + 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + SignOf(g, f))) - h)) / x;
      double c = 1.0;
      s = 1.0;
      for (int j = l; j <= nm; ++j) {
        const int i = j + 1;
        g = e[i];
        y = Wv(i);
        h = s * g;
        g = c * g;
        z = std::sqrt(f * f + h * h);
        e[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        for (int r = 1; r <= n; ++r) {
          const double xv = v(r, j), zv = v(r, i);
          v(r, j) = xv * c + zv * s;
          v(r, i) = zv * c - xv * s;
        }
        z = std::sqrt(f * f + h * h);
        Wv(j) = z;
        if (z != 0.0) {
          const double rz = 1.0 / z;
          c = f * rz;
          s = h * rz;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (int r = 1; r <= m; ++r) {
          const double ya = a(r, j), za = a(r, i);
          a(r, j) = ya * c + za * s;
          a(r, i) = za * c - ya * s;
        }
      }
      e[l] = 0.0;
      e[k] = f;
      Wv(k) = x;
    }
  }
}

void TKsFullMatrix::PseudoInverse(std::unique_ptr<TKsFullMatrix>& pInv, double local_Tol) {
  // The work copy is taken first, so a pInv that is this matrix still reads the original.
  auto work = Duplicate("temp", *this);
  work->fAlwaysSquare = false;
  const int m = fRowCount, n = fColCount;
  if (pInv)
    pInv->SetCount(n, m);
  else
    pInv = CreateKnownSize("pinv", false, n, m);
  std::unique_ptr<TKsDVector> W;
  std::unique_ptr<TKsFullMatrix> V;
  work->SVDcomp(W, V);
  double* w = VecData(*W);
  for (int i = 0; i < W->Count(); ++i) w[i] = std::fabs(w[i]) > local_Tol ? 1.0 / w[i] : 0.0;
  V->DiagonalMultiply(W.get());
  V->TransposeMultiply(work.get(), pInv.get());
}

bool TKsFullMatrix::QR_Givens(bool returnQt, std::unique_ptr<TKsFullMatrix>& Q,
                              std::unique_ptr<TKsFullMatrix>& R, TKsIVector* permV) const {
  const int m = fRowCount, n = fColCount;
  if (n == 0 || m == 0) return false;
  Q = CreateKnownSize("Q", false, m, m);
  Q->SetDiagValues(1.0);
  R = Duplicate("R", *this);
  std::vector<double> norms;
  if (permV) {
    if (permV->Count() < n) permV->SetCount(n);
    for (int j = 1; j <= n; ++j) permV->Put(j, j);
    norms.assign(static_cast<size_t>(n) + 1, 0.0);
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int i = 1; i <= m; ++i) s += GetValueFast(i, j) * GetValueFast(i, j);
      norms[j] = s < kTinyQR ? 0.0 : s;
    }
  }
  RowView r(*R);
  RowView q(*Q);
  const int kk = m < n ? m : n;
  for (int k = 1; k <= kk; ++k) {
    if (permV) {
      int p = k;
      for (int j = k + 1; j <= n; ++j)
        if (norms[j] > norms[p]) p = j;
      std::swap(norms[p], norms[k]);
      R->InterchangeColumns(p, k);
      const int t = permV->Get(p);
      permV->Put(p, permV->Get(k));
      permV->Put(k, t);
    }
    for (int i = k + 1; i <= m; ++i) {
      if (r(i, k) == 0.0) continue;
      const double rr = std::sqrt(r(k, k) * r(k, k) + r(i, k) * r(i, k));
      const double inv = 1.0 / rr;
      const double c = r(k, k) * inv, s = r(i, k) * inv;
      for (int t = 1; t <= n; ++t) {
        const double rk = r(k, t), ri = r(i, t);
        r(k, t) = c * rk + s * ri;
        r(i, t) = -s * rk + c * ri;
      }
      r(i, k) = 0.0;
      for (int t = 1; t <= m; ++t) {
        const double qk = q(k, t), qi = q(i, t);
        q(k, t) = c * qk + s * qi;
        q(i, t) = -s * qk + c * qi;
      }
    }
    if (permV)
      for (int j = k + 1; j <= n; ++j) norms[j] -= r(k, j) * r(k, j);
  }
  if (!returnQt) Q->SquareTranspose();
  return true;
}

std::unique_ptr<TKsDVector> TKsFullMatrix::LeastSquares(const TKsDVector* b) const {
  TKsIVector permV(0, true);
  std::unique_ptr<TKsFullMatrix> Q, R;
  if (!QR_Givens(true, Q, R, &permV)) return nullptr;
  return Q->QRSolve(*R, &permV, b);
}

std::unique_ptr<TKsDVector> TKsFullMatrix::QRSolve(TKsFullMatrix& R, const TKsIVector* permV,
                                                   const TKsDVector* b) const {
  const int m = fRowCount;
  if (!b || b->Count() != m || !IsSquare()) return nullptr;
  const int n = R.fColCount, rRows = R.fRowCount;
  if (rRows > m) return nullptr;  // R must come from this Q: y has only m entries
  const double* bb = VecData(*b);
  std::vector<double> y(static_cast<size_t>(m) + 1, 0.0);
  for (int i = 1; i <= m; ++i) {
    const double* qi = Data(i);
    double s = 0.0;
    for (int j = 0; j < m; ++j) s += qi[j] * bb[j];
    y[i] = s;
  }
  R.RoundSmallToZero(kTinyQR);
  std::vector<double> x(static_cast<size_t>(n) + 1, 0.0);
  for (int i = (rRows < n ? rRows : n); i >= 1; --i) {
    const double* ri = R.Data(i);
    double s = y[i];
    for (int j = n; j > i; --j) s -= ri[j - 1] * x[j];
    x[i] = ri[i - 1] != 0.0 ? s / ri[i - 1] : 0.0;
  }
  auto result = std::make_unique<TKsDVector>(n);
  result->SetCount(n);
  double* out = VecData(*result);
  for (int j = 0; j < n; ++j) out[j] = 0.0;
  if (!permV) {
    for (int j = 1; j <= n; ++j) out[j - 1] = x[j];
  } else {
    for (int j = 1; j <= permV->Count() && j <= n; ++j) {
      const int p = permV->Get(j);
      if (p >= 1 && p <= n) out[p - 1] = x[j];
    }
  }
  return result;
}
