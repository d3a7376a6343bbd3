#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <memory>
#include <vector>

#include "foundation/matrix/DenseMatrix.h"

namespace {

using Rows = std::vector<std::vector<double>>;

std::unique_ptr<TKsFullMatrix> Make(const Rows& rows) {
  const int m = static_cast<int>(rows.size());
  const int n = m ? static_cast<int>(rows[0].size()) : 0;
  auto a = TKsFullMatrix::CreateKnownSize("", false, m, n);
  for (int r = 0; r < m; ++r)
    for (int c = 0; c < n; ++c) a->SetValueFast(r + 1, c + 1, rows[r][c]);
  return a;
}

void ExpectMatrix(const TKsFullMatrix& a, const Rows& rows, double tol) {
  ASSERT_EQ(a.RowCount(), static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(a.ColCount(), static_cast<int>(rows[r].size()));
    for (size_t c = 0; c < rows[r].size(); ++c)
      EXPECT_NEAR(a.GetValue(static_cast<int>(r) + 1, static_cast<int>(c) + 1), rows[r][c], tol)
          << "at (" << r + 1 << "," << c + 1 << ")";
  }
}

std::unique_ptr<TKsDVector> Vec(const std::vector<double>& xs) {
  auto v = std::make_unique<TKsDVector>(0);
  for (double x : xs) v->Add(x);
  return v;
}

void ExpectVector(const TKsDVector& v, const std::vector<double>& xs, double tol) {
  ASSERT_EQ(v.Count(), static_cast<int>(xs.size()));
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(v.Get(static_cast<int>(i) + 1), xs[i], tol) << i + 1;
}

// --- LU ---

TEST(DenseLU, PivotingAndSolve) {
  auto a = Make({{0, 1}, {1, 0}});
  ASSERT_TRUE(a->Factor(false, 0));
  ASSERT_NE(a->RowPerm, nullptr);
  EXPECT_EQ(a->RowPerm->Get(1), 2);
  EXPECT_EQ(a->RowPerm->Get(2), 2);
  auto b = Vec({3, 4});
  ASSERT_TRUE(a->ForwardBackward(b.get()));
  ExpectVector(*b, {4, 3}, 0);

  // A right-hand side longer than n keeps its extra entries.
  auto m = Make({{4, 3, 2}, {2, 1, 3}, {3, 2, 1}});
  ASSERT_TRUE(m->Factor(false, 0));
  auto rhs = Vec({16, 13, 10, 77, 88});  // solution (1, 2, 3)
  ASSERT_TRUE(m->ForwardBackward(rhs.get()));
  ExpectVector(*rhs, {1, 2, 3, 77, 88}, 1e-12);
  auto shortRhs = Vec({1, 2});
  EXPECT_FALSE(m->ForwardBackward(shortRhs.get()));
}

TEST(DenseLU, SingularCasesAndForcing) {
  auto a = Make({{1, 2}, {2, 4}});
  EXPECT_FALSE(a->Factor(false, 0));
  EXPECT_EQ(a->GetValue(2, 2), 1e-15);
  auto b = Make({{1, 2}, {2, 4}});
  EXPECT_TRUE(b->Factor(true, 1.0));

  auto z = Make({{1, 2}, {0, 0}});
  EXPECT_FALSE(z->Factor(false, 0));
  ExpectMatrix(*z, {{1, 2}, {0, 0}}, 0);
  ASSERT_NE(z->RowPerm, nullptr);
  EXPECT_EQ(z->RowPerm->Get(1), 0);
  auto rhs = Vec({1, 1});
  EXPECT_FALSE(z->ForwardBackward(rhs.get()));  // zeros left in the permutation are refused

  auto rect = Make({{1, 2, 3}, {4, 5, 6}});
  EXPECT_FALSE(rect->Factor(false, 0));
  EXPECT_EQ(rect->RowPerm, nullptr);
  TKsIVector perm(0, true);
  EXPECT_FALSE(rect->FactorReturnRowPerm(false, 0, &perm));
}

TEST(DenseLU, EqualScaledCandidatesPickTheLaterRow) {
  auto a = Make({{1, 0}, {1, 1}});
  ASSERT_TRUE(a->Factor(false, 0));
  EXPECT_EQ(a->RowPerm->Get(1), 2);
  TKsIVector perm(2, true);
  auto b = Make({{1, 0}, {1, 1}});
  ASSERT_TRUE(b->FactorReturnRowPerm(false, 0, &perm));
  EXPECT_EQ(perm.Get(1), 2);
  EXPECT_EQ(b->RowPerm, nullptr);
}

TEST(DenseLU, ScalarAndInverse) {
  auto five = Make({{5}});
  EXPECT_TRUE(five->Factor(false, 0));
  EXPECT_EQ(five->RowPerm, nullptr);
  auto b = Vec({10});
  EXPECT_TRUE(five->ForwardBackward(b.get()));
  EXPECT_EQ(b->Get(1), 2.0);
  EXPECT_TRUE(five->Invert(false, 0));
  ExpectMatrix(*five, {{0.2}}, 0);
  auto zero = Make({{0}});
  EXPECT_FALSE(zero->Invert(false, 0));
  ExpectMatrix(*zero, {{0}}, 0);

  auto a = Make({{4, 7}, {2, 6}});
  TKsFullMatrix inv("inv", false);
  ASSERT_TRUE(a->Invert(&inv, false, 0));
  ExpectMatrix(inv, {{0.6, -0.7}, {-0.2, 0.4}}, 1e-14);
  ExpectMatrix(*a, {{4, 7}, {2, 6}}, 0);
}

// --- SVD, pseudo-inverse, QR, least squares ---

TEST(DenseSVD, DiagonalSignMovesIntoV) {
  auto a = Make({{3, 0}, {0, -2}});
  std::unique_ptr<TKsDVector> W;
  std::unique_ptr<TKsFullMatrix> V;
  a->SVDcomp(W, V);
  ExpectVector(*W, {3, 2}, 1e-14);
  ExpectMatrix(*a, {{-1, 0}, {0, -1}}, 1e-14);
  ExpectMatrix(*V, {{-1, 0}, {0, 1}}, 1e-14);
  EXPECT_EQ(V->Name, "V");
  EXPECT_TRUE(V->AlwaysSquare());
}

TEST(DenseSVD, ReconstructsRectangularMatrices) {
  const Rows cases[] = {
      {{1, 2, 3}, {4, 5, 6}},
      {{2, 0}, {1, 1}, {0, 3}, {1, -1}},
      {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}},
  };
  for (const auto& rows : cases) {
    auto a = Make(rows);
    std::unique_ptr<TKsDVector> W;
    std::unique_ptr<TKsFullMatrix> V;
    a->SVDcomp(W, V);
    const int m = static_cast<int>(rows.size()), n = static_cast<int>(rows[0].size());
    ASSERT_EQ(W->Count(), n);
    ASSERT_EQ(a->RowCount(), m);
    ASSERT_EQ(a->ColCount(), n);
    bool hasZero = false;
    for (int k = 1; k <= n; ++k) {
      EXPECT_GE(W->Get(k), 0.0);
      hasZero |= std::fabs(W->Get(k)) < 1e-12;
    }
    if (m < n) {
      EXPECT_TRUE(hasZero);
    }
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) {
        double s = 0;
        for (int k = 1; k <= n; ++k) s += a->GetValue(i, k) * W->Get(k) * V->GetValue(j, k);
        EXPECT_NEAR(s, rows[i - 1][j - 1], 1e-12);
      }
  }
}

TEST(DenseSVD, PseudoInverseWithAbsoluteTolerance) {
  auto a = Make({{2, 0}, {0, 0}});
  std::unique_ptr<TKsFullMatrix> p;
  a->PseudoInverse(p);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Name, "pinv");
  ExpectMatrix(*p, {{0.5, 0}, {0, 0}}, 1e-15);
  ExpectMatrix(*a, {{2, 0}, {0, 0}}, 0);
  a->PseudoInverse(p, 3);
  ExpectMatrix(*p, {{0, 0}, {0, 0}}, 0);

  auto t = Make({{1, 0}, {0, 1}, {1, 1}});  // 2 x 3 result: (A^T A)^-1 A^T
  t->PseudoInverse(p);
  ExpectMatrix(*p, {{2.0 / 3, -1.0 / 3, 1.0 / 3}, {-1.0 / 3, 2.0 / 3, 1.0 / 3}}, 1e-14);
}

TEST(DenseQR, GivensWithAndWithoutPivoting) {
  auto a = Make({{2, 1}, {0, 3}});
  std::unique_ptr<TKsFullMatrix> Q, R;
  ASSERT_TRUE(a->QR_Givens(false, Q, R, nullptr));
  ExpectMatrix(*Q, {{1, 0}, {0, 1}}, 0);
  ExpectMatrix(*R, {{2, 1}, {0, 3}}, 0);

  auto b = Make({{1, 4}, {2, 5}, {2, 6}});
  TKsIVector perm(0, true);
  ASSERT_TRUE(b->QR_Givens(false, Q, R, &perm));
  EXPECT_EQ(perm.Get(1), 2);  // the larger column goes first
  EXPECT_EQ(R->GetValue(2, 1), 0.0);
  EXPECT_EQ(R->GetValue(3, 1), 0.0);
  EXPECT_EQ(R->GetValue(3, 2), 0.0);
  for (int i = 1; i <= 3; ++i)  // A P = Q R
    for (int j = 1; j <= 2; ++j) {
      double s = 0;
      for (int k = 1; k <= 3; ++k) s += Q->GetValue(i, k) * R->GetValue(k, j);
      EXPECT_NEAR(s, b->GetValue(i, perm.Get(j)), 1e-12);
    }

  auto empty = TKsFullMatrix::CreateEmpty("e");
  EXPECT_FALSE(empty->QR_Givens(true, Q, R, nullptr));
}

TEST(DenseQR, LeastSquares) {
  auto ones = Make({{1}, {1}, {1}});
  auto b = Vec({1, 2, 3});
  auto x = ones->LeastSquares(b.get());
  ASSERT_NE(x, nullptr);
  ExpectVector(*x, {2}, 1e-14);

  auto fit = Make({{1, 0}, {1, 1}, {1, 2}, {1, 3}});  // line through (t, 1 + 2t)
  auto y = Vec({1, 3, 5, 7});
  x = fit->LeastSquares(y.get());
  ASSERT_NE(x, nullptr);
  ExpectVector(*x, {1, 2}, 1e-12);

  auto dup = Make({{1, 1}, {2, 2}, {3, 3}});
  auto y2 = Vec({2, 4, 6});
  x = dup->LeastSquares(y2.get());
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->Get(1) == 0.0 || x->Get(2) == 0.0);
  EXPECT_NEAR(x->Get(1) + x->Get(2), 2.0, 1e-12);

  auto wrong = Vec({1, 2});
  EXPECT_EQ(fit->LeastSquares(wrong.get()), nullptr);
  EXPECT_EQ(fit->LeastSquares(nullptr), nullptr);
}

// --- eigen analysis ---

TEST(DenseEigen, RealAndComplexModesWithParticipation) {
  auto a = Make({{0, 1}, {-2, -3}});
  TKsDVector wr(0), wi(0);
  TKsFullMatrix pf("pf", false), right("r", false);
  ASSERT_TRUE(a->DoEigenValuesAndVectors(&wr, &wi, nullptr, &right, &pf));
  ASSERT_EQ(wr.Count(), 2);
  std::vector<double> got = {wr.Get(1), wr.Get(2)};
  std::sort(got.begin(), got.end());
  EXPECT_NEAR(got[0], -2, 1e-12);
  EXPECT_NEAR(got[1], -1, 1e-12);
  EXPECT_EQ(wi.Get(1), 0.0);
  for (int j = 1; j <= 2; ++j) {
    EXPECT_NEAR(std::hypot(pf.GetValue(1, j), pf.GetValue(2, j)), 1.0, 1e-12);
    // A v = lambda v for each right vector
    for (int r = 1; r <= 2; ++r) {
      const double av = a->GetValue(r, 1) * right.GetValue(1, j) + a->GetValue(r, 2) * right.GetValue(2, j);
      EXPECT_NEAR(av, wr.Get(j) * right.GetValue(r, j), 1e-12);
    }
  }

  auto rot = Make({{0, 1}, {-1, 0}});
  ASSERT_TRUE(rot->DoEigenValuesAndVectors(&wr, &wi, nullptr, nullptr, &pf));
  EXPECT_NEAR(wr.Get(1), 0, 1e-14);
  EXPECT_NEAR(wi.Get(1), 1, 1e-14);
  EXPECT_NEAR(wi.Get(2), -1, 1e-14);
  for (int r = 1; r <= 2; ++r) EXPECT_EQ(pf.GetValue(r, 1), pf.GetValue(r, 2));
}

TEST(DenseEigen, RefusedInputLeavesOutputsAlone) {
  auto rect = Make({{1, 2, 3}, {4, 5, 6}});
  TKsDVector wr(0), wi(0);
  wr.Add(42);
  EXPECT_FALSE(rect->DoEigenValuesAndVectors(&wr, &wi, nullptr, nullptr, nullptr));
  EXPECT_EQ(wr.Count(), 1);
  auto sq = Make({{1, 0}, {0, 1}});
  EXPECT_FALSE(sq->DoEigenValuesAndVectors(nullptr, &wi, nullptr, nullptr, nullptr));
  EXPECT_EQ(wi.Count(), 0);
}

TEST(DenseEigen, OlderPath) {
  auto d = Make({{2, 0}, {0, 3}});
  TKsDVector wr(2, true), wi(2, true);
  ASSERT_TRUE(d->old_DoEigenValues(&wr, &wi));
  EXPECT_EQ(wr.Get(1), 2.0);
  EXPECT_EQ(wr.Get(2), 3.0);

  auto bal = Make({{1, 100}, {0.01, 1}});
  ASSERT_TRUE(bal->DoBalance());
  ExpectMatrix(*bal, {{1, 0.78125}, {1.28, 1}}, 1e-15);

  // A 4 x 4 with a known spectrum: 1, 2 and the pair 3 +/- 4i.
  auto m = Make({{1, 5, 0, 2}, {0, 2, 7, 1}, {0, 0, 3, 4}, {0, 0, -4, 3}});
  auto q = Make({{2, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}});
  TKsFullMatrix qi("qi", false), t1("t1", false), sim("sim", false);
  ASSERT_TRUE(q->Invert(&qi, false, 0));
  ASSERT_TRUE(q->Multiply(m.get(), &t1));
  ASSERT_TRUE(t1.Multiply(&qi, &sim));
  TKsDVector r4(4, true), i4(4, true);
  ASSERT_TRUE(sim.old_DoEigenValues(&r4, &i4));
  std::vector<std::pair<double, double>> ev;
  for (int k = 1; k <= 4; ++k) ev.emplace_back(r4.Get(k), i4.Get(k));
  std::sort(ev.begin(), ev.end());
  const std::pair<double, double> want[] = {{1, 0}, {2, 0}, {3, -4}, {3, 4}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(ev[k].first, want[k].first, 1e-9);
    EXPECT_NEAR(ev[k].second, want[k].second, 1e-9);
  }
  auto rect = Make({{1, 2}});
  EXPECT_FALSE(rect->DoElmHes(true));
}

}  // namespace
