#include "foundation/matrix/ComplexMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Streams.h"

namespace {

using C = KsDComplex;
using Rows = std::vector<std::vector<C>>;

std::unique_ptr<TKsComplexFullMatrix> Make(const Rows& rows) {
  const int m = static_cast<int>(rows.size());
  const int n = m ? static_cast<int>(rows[0].size()) : 0;
  auto a = TKsComplexFullMatrix::CreateKnownSize("", false, m, n);
  for (int r = 0; r < m; ++r)
    for (int c = 0; c < n; ++c) a->SetValueFast(r + 1, c + 1, rows[r][c]);
  return a;
}

std::unique_ptr<TKsDCVector> Vec(const std::vector<C>& xs) {
  auto v = std::make_unique<TKsDCVector>(0);
  for (const C& x : xs) v->Add(x);
  return v;
}

void ExpectNear(const C& got, const C& want, double tol) {
  EXPECT_NEAR(got.re, want.re, tol);
  EXPECT_NEAR(got.im, want.im, tol);
}

TEST(ComplexMatrix, StreamKeepsValuesBitForBit) {
  auto a = Make({{{1.0 / 3, -2.5}, {0, 1e-300}}, {{-0.0, 7}, {3, 4}}});
  TMemoryStream s;
  a->Store(s, 300);
  EXPECT_EQ(s.Size(), 1 + 8 + 64);
  s.SetPosition(0);
  auto b = TKsComplexFullMatrix::Load(s, 300);
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(std::signbit(b->GetValue(r, c).re), std::signbit(a->GetValue(r, c).re));
      EXPECT_EQ(b->GetValue(r, c).re, a->GetValue(r, c).re);
      EXPECT_EQ(b->GetValue(r, c).im, a->GetValue(r, c).im);
    }
}

TEST(ComplexMatrix, SlowAccessIsMagnitudeOnly) {
  TKsComplexFullMatrix a("a", false);
  a.SetValue(1, 1, C{3, 4});
  EXPECT_EQ(a.GetValueSlow(1, 1), 5.0);
  a.SetValueSlow(1, 1, 9.0);
  EXPECT_EQ(a.GetValue(1, 1).re, 3.0);
  EXPECT_EQ(a.GetValueSlow(2, 2), 0.0);
}

TEST(ComplexMatrix, AccumulationAndCopyKeepTheAttachedObject) {
  auto a = TKsComplexFullMatrix::CreateKnownSize("", false, 3, 3);
  a->ValueCInc(2, 3, C{1, 1});
  a->ValueCInc(2, 3, C{1, 1});
  a->ValueCDec(2, 3, C{0.5, 0});
  a->ValueCInc(9, 1, C{1, 1});  // ignored
  ExpectNear(a->GetValue(2, 3), C{1.5, 2}, 0);

  auto* tag = reinterpret_cast<TKsObject*>(&a);
  a->TheObject = tag;
  TKsComplexFullMatrix d("d", false);
  a->CopyTo(&d);
  a->Transpose(&d);
  EXPECT_EQ(d.TheObject, nullptr);
  ExpectNear(d.GetValue(3, 2), C{1.5, 2}, 0);  // plain transpose, no conjugation
}

TEST(ComplexMatrix, FactorAndSolve) {
  auto a = Make({{{0, 1}, {0, 0}}, {{0, 0}, {2, 0}}});
  ASSERT_TRUE(a->Factor(false, 0));
  EXPECT_EQ(a->RowPerm->Get(1), 1);
  EXPECT_EQ(a->RowPerm->Get(2), 2);
  auto b = Vec({{1, 0}, {1, 0}});
  ASSERT_TRUE(a->ForwardBackward(b.get()));
  ExpectNear(b->Get(1), C{0, -1}, 1e-15);
  ExpectNear(b->Get(2), C{0.5, 0}, 1e-15);

  auto s = Make({{{1, 0}, {0, 1}}, {{0, 1}, {-1, 0}}});
  EXPECT_FALSE(s->Factor(false, 0));
  ExpectNear(s->GetValue(2, 2), C{1e-15, 0}, 0);

  auto m = Make({{{2, 1}, {1, 0}}, {{0, -1}, {3, 2}}});
  TKsComplexFullMatrix inv("inv", false), prod("p", false);
  ASSERT_TRUE(m->Invert(&inv, false, 0));
  ASSERT_TRUE(m->Multiply(&inv, &prod));
  ExpectNear(prod.GetValue(1, 1), C{1, 0}, 1e-14);
  ExpectNear(prod.GetValue(1, 2), C{0, 0}, 1e-14);
  ExpectNear(prod.GetValue(2, 1), C{0, 0}, 1e-14);
  ExpectNear(prod.GetValue(2, 2), C{1, 0}, 1e-14);

  auto zero = Make({{{0, 0}}});
  EXPECT_FALSE(zero->Invert(false, 0));
}

TEST(ComplexMatrix, LeastSquares) {
  auto ones = Make({{{1, 0}}, {{1, 0}}, {{1, 0}}});
  TKsDVector b(0);
  for (double x : {1.0, 2.0, 3.0}) b.Add(x);
  auto x = ones->LeastSquares(&b);
  ASSERT_NE(x, nullptr);
  ASSERT_EQ(x->Count(), 1);
  ExpectNear(x->Get(1), C{2, 0}, 1e-14);

  auto tall = Make({{{1, 0}, {0, 0}}, {{0, 0}, {1, 0}}, {{1, 0}, {1, 0}}});
  auto b3 = Vec({{1, 0}, {1, 0}, {1, 0}});
  x = tall->LeastSquares(b3.get());
  ASSERT_NE(x, nullptr);
  ExpectNear(x->Get(1), C{2.0 / 3, 0}, 1e-14);
  ExpectNear(x->Get(2), C{2.0 / 3, 0}, 1e-14);

  // A complex column: the normal matrix uses the conjugate transpose, so b = A * 1 is fitted
  // exactly.
  auto col = Make({{{1, 0}}, {{0, 1}}});
  auto bi = Vec({{1, 0}, {0, 1}});
  x = col->LeastSquares(bi.get());
  ASSERT_NE(x, nullptr);
  ExpectNear(x->Get(1), C{1, 0}, 1e-15);

  auto zeroCol = Make({{{0, 0}}, {{0, 0}}});
  EXPECT_EQ(zeroCol->LeastSquares(bi.get()), nullptr);  // a failed solve is reported
  auto shortB = Vec({{1, 0}});
  EXPECT_EQ(tall->LeastSquares(shortB.get()), nullptr);
}

TEST(ComplexMatrix, ColumnRules) {
  auto a = Make({{{3, 4}, {1, 0}}, {{0, 0}, {0, 2}}});
  int pos = 0;
  EXPECT_EQ(a->GetMaxColValue(1, pos), 5.0);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(a->GetMaxColValue(2, pos), 2.0);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(a->HasZeroRow(0.5), -1);
  a->NormalizeColumn(1);
  ExpectNear(a->GetValue(1, 1), C{0.6, 0.8}, 1e-15);
  a->NormalizeColumnInfinity(2);
  ExpectNear(a->GetValue(2, 2), C{0, 1}, 1e-15);
  ExpectNear(a->GetValue(1, 2), C{0.5, 0}, 1e-15);
  auto z = Make({{{0.05, 0.05}, {0.1, 0}}, {{0, 0}, {0, 0}}});
  EXPECT_EQ(z->RoundSmallToZero(0.01), 3);  // the squared modulus is compared
  EXPECT_EQ(z->HasZeroRow(0), 2);

  auto r = Make({{{1, 1}, {2, 0}}});
  TKsDVector real(0);
  real.Add(2);
  real.Add(1);
  TKsDCVector out(0);
  ASSERT_TRUE(r->VectorMultiplyR(&real, &out));
  ExpectNear(out.Get(1), C{4, 2}, 0);
  EXPECT_FALSE(r->VectorMultiplyR(Vec({{1, 0}}).get(), &out));
}

}  // namespace
