#include "foundation/matrix/LinearPrediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<TKsDVector> Vec(const std::vector<double>& xs) {
  auto v = std::make_unique<TKsDVector>(0);
  for (double x : xs) v->Add(x);
  return v;
}

TEST(LinearPrediction, FitCoefficients) {
  auto y = Vec({1, 2, 4, 8});
  std::unique_ptr<TKsDVector> c;
  double off = 99;
  ASSERT_TRUE(LinearPredictionFit(1, y.get(), false, c, off));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Count(), 1);
  EXPECT_NEAR(c->Get(1), 2.0, 1e-14);
  EXPECT_EQ(off, 0.0);

  // y(k) = y(k-1) - 0.5 y(k-2) + 3
  std::vector<double> s = {1, 2};
  for (int k = 2; k < 12; ++k) s.push_back(s[k - 1] - 0.5 * s[k - 2] + 3);
  auto y2 = Vec(s);
  ASSERT_TRUE(LinearPredictionFit(2, y2.get(), true, c, off));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Count(), 2);
  EXPECT_NEAR(c->Get(1), 1.0, 1e-9);
  EXPECT_NEAR(c->Get(2), -0.5, 1e-9);
  EXPECT_NEAR(off, 3.0, 1e-9);

  auto three = Vec({1, 2, 3});
  EXPECT_FALSE(LinearPredictionFit(3, three.get(), false, c, off));
  EXPECT_FALSE(LinearPredictionFit(0, three.get(), false, c, off));
  EXPECT_FALSE(LinearPredictionFit(1, nullptr, false, c, off));
}

TEST(LinearPrediction, CompanionRoots) {
  struct Case {
    std::vector<double> c;
    std::vector<std::pair<double, double>> roots;  // sorted
  } cases[] = {
      {{-3, 2}, {{1, 0}, {2, 0}}},
      {{0, 1}, {{0, -1}, {0, 1}}},
      {{-6, 11, -6}, {{1, 0}, {2, 0}, {3, 0}}},
  };
  for (const auto& t : cases) {
    auto c = Vec(t.c);
    std::unique_ptr<TKsDVector> wr, wi;
    ASSERT_TRUE(CompanionMatrixRoots(c.get(), wr, wi));
    std::vector<std::pair<double, double>> got;
    for (int k = 1; k <= wr->Count(); ++k) got.emplace_back(wr->Get(k), wi->Get(k));
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got.size(), t.roots.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].first, t.roots[k].first, 1e-9);
      EXPECT_NEAR(got[k].second, t.roots[k].second, 1e-9);
    }
  }
  std::unique_ptr<TKsDVector> wr = Vec({1}), wi = Vec({1});
  TKsDVector empty(0);
  EXPECT_FALSE(CompanionMatrixRoots(&empty, wr, wi));
  EXPECT_EQ(wr, nullptr);
  EXPECT_EQ(wi, nullptr);
}

TEST(LinearPrediction, PowerMatrix) {
  auto re = Vec({0, 2});
  auto im = Vec({1, 0});
  auto V = ComplexPowerMatrix(re.get(), im.get(), 3);
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->RowCount(), 3);
  EXPECT_EQ(V->ColCount(), 2);
  EXPECT_TRUE(V->AlwaysSquare());
  const KsDComplex want[3][2] = {{{1, 0}, {1, 0}}, {{0, 1}, {2, 0}}, {{-1, 0}, {4, 0}}};
  for (int r = 1; r <= 3; ++r)
    for (int k = 1; k <= 2; ++k) {
      EXPECT_NEAR(V->GetValue(r, k).re, want[r - 1][k - 1].re, 1e-15);
      EXPECT_NEAR(V->GetValue(r, k).im, want[r - 1][k - 1].im, 1e-15);
    }
  auto one = Vec({1});
  EXPECT_EQ(ComplexPowerMatrix(re.get(), one.get(), 3), nullptr);
  EXPECT_EQ(ComplexPowerMatrix(nullptr, one.get(), 3), nullptr);
  auto none = ComplexPowerMatrix(re.get(), im.get(), 0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->RowCount(), 0);
}

}  // namespace
