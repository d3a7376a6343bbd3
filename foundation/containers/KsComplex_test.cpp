#include "foundation/containers/KsComplex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "foundation/containers/KsVector.h"
#include "platform/Streams.h"

namespace {

void ExpectNear(const KsDComplex& got, const KsDComplex& want, const char* what) {
  EXPECT_NEAR(got.re, want.re, 1e-12) << what;
  EXPECT_NEAR(got.im, want.im, 1e-12) << what;
}

TEST(KsComplex, Arithmetic) {
  const KsDComplex a{1, 2}, b{3, 4};
  const struct {
    const char* what;
    KsDComplex got, want;
  } cases[] = {
      {"multiply", ComplexMultiply(a, b), {-5, 10}},
      {"divide", ComplexDivide({-5, 10}, b), {1, 2}},
      {"divide rec", ComplexDivideRec({-5, 10}, b), {1, 2}},
      {"add", ComplexAdd(a, b), {4, 6}},
      {"subtract", ComplexSubtract(a, b), {-2, -2}},
      {"add parts", ComplexAddParts(a, 1, -1), {2, 1}},
      {"subtract parts", ComplexSubtractParts(a, 1, -1), {0, 3}},
      {"reciprocal", ComplexReciprocal(b), {0.12, -0.16}},
      {"reciprocal rec", ComplexReciprocalRec(b), {0.12, -0.16}},
      {"scale", ComplexScale(a, -2), {-2, -4}},
      {"times j", ComplexTimesJ({1, 0}, 2), {0, 2}},
      {"negate", ComplexNegate(a), {-1, -2}},
      {"conjugate", ComplexConjugate(a), {1, -2}},
      {"square", ComplexSquare(a), {-3, 4}},
      {"sqrt of -4", ComplexSqrt({-4, 0}), {0, 2}},
      {"sqrt", ComplexSqrt({-3, 4}), {1, 2}},
      {"power", ComplexPower(a, 2), {-3, 4}},
      {"exp", ComplexExp({0, std::numbers::pi}), {-1, 0}},
      {"parallel", ComplexParallel({2, 0}, {2, 0}), {1, 0}},
      {"polar", ComplexFromPolar(2, std::numbers::pi / 2), {0, 2}},
      {"rotate", ComplexRotate({0, 1}, std::numbers::pi / 2), {1, 0}},
      {"advance", ComplexAdvance({1, 0}, std::numbers::pi / 2), {0, 1}},
      {"cosh", ComplexCoshRec({1, 0}), {std::cosh(1.0), 0}},
      {"sinh", ComplexSinhRec({0, 1}), {0, std::sin(1.0)}},
      {"tanh", ComplexTanhRec({1, 0}), {std::tanh(1.0), 0}},
      {"arccosh", ComplexArcCosh({std::cosh(2.0), 0}), {2, 0}},
  };
  for (const auto& c : cases) ExpectNear(c.got, c.want, c.what);

  const KsDComplex z{0.3, -1.7};
  ExpectNear(ComplexAdvance(ComplexRotate(z, 0.9), 0.9), z, "rotate then advance");

  KsDComplex m;
  ComplexMake(m, 1, 2);
  ComplexAddInPlace(m, b);
  ComplexSubtractInPlace(m, {1, 1});
  ComplexAddPartsInPlace(m, 1, 0);
  ComplexScaleInPlace(m, 2);
  ComplexConjugateInPlace(m);
  ExpectNear(m, {8, -10}, "in place");

  EXPECT_EQ(ComplexAbs(b), 5.0);
  EXPECT_EQ(ComplexAbsSqr(b), 25.0);
  EXPECT_DOUBLE_EQ(ComplexArg({0, 1}), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(ComplexArg({-1, 0}), std::numbers::pi);
  EXPECT_TRUE(ComplexEquals(a, {1, 2}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(ComplexEquals({nan, 0}, {nan, 0}));
  EXPECT_TRUE(ComplexIsZero({0, -0.0}));
  EXPECT_FALSE(ComplexIsZero({0, 1e-300}));
}

TEST(KsComplex, SinglePrecisionForms) {
  Complex c, d, e;
  SingleComplexMake(c, 1, 2);
  SingleComplexMake(d, 3, 4);
  SingleComplexMultiply(e, c, d);
  EXPECT_EQ(e.re, -5.0f);
  EXPECT_EQ(e.im, 10.0f);
  SingleComplexDivide(e, e, d);
  EXPECT_NEAR(e.re, 1.0f, 1e-6f);
  EXPECT_NEAR(e.im, 2.0f, 1e-6f);
  SingleComplexAddTo(c, d);
  SingleComplexScale(c, 0.5);
  SingleComplexNegate(c);
  EXPECT_EQ(c.re, -2.0f);
  EXPECT_EQ(c.im, -3.0f);
  SingleComplexMake(c, 3, 4);
  EXPECT_EQ(SingleComplexAbs(c), 5.0);
  SingleComplexReciprocal(c);
  EXPECT_NEAR(c.re, 0.12f, 1e-7f);
  EXPECT_NEAR(c.im, -0.16f, 1e-7f);
  SingleComplexMake(c, -4, 0);
  SingleComplexSqrt(c);
  EXPECT_NEAR(c.re, 0.0f, 1e-6f);
  EXPECT_NEAR(c.im, 2.0f, 1e-6f);
  SingleComplexZero(c);
  EXPECT_EQ(c.re + c.im, 0.0f);
}

std::vector<std::pair<double, double>> Parts(const TKsDCVector& v) {
  std::vector<std::pair<double, double>> out;
  for (int k = 1; k <= v.Count(); ++k) out.emplace_back(v.Get(k).re, v.Get(k).im);
  return out;
}

TEST(KsDCVector, StoreOrderAndSearch) {
  TKsDCVector v(0);
  v.Add({1.5, -2});
  TMemoryStream s;
  v.Store(s, true);
  ASSERT_EQ(s.Size(), 20);
  double parts[2];
  std::memcpy(parts, s.Memory() + 4, 16);
  EXPECT_EQ(parts[0], 1.5);
  EXPECT_EQ(parts[1], -2.0);
  s.SetPosition(0);
  TKsDCVector r(0);
  r.Load(s, false, 0);
  EXPECT_TRUE(r.IsEqualTo(&v));

  v.Clear();
  v.Add({3, 4});
  v.Add({1, 0});
  v.Add({0, 2});
  EXPECT_EQ(v.GetMaxPos(), 1);
  EXPECT_EQ(v.GetMinPos(), 2);
  v.Sort(true);
  EXPECT_EQ(Parts(v), (std::vector<std::pair<double, double>>{{1, 0}, {0, 2}, {3, 4}}));
  EXPECT_TRUE(v.Sorted(true));
  EXPECT_FALSE(v.Sorted(false));

  const struct {
    KsDComplex value;
    bool ordered, orGreater;
    int result;
  } cases[] = {
      {{0, 2}, false, false, 2}, {{2, 0}, false, false, -1}, {{2, 0}, false, true, 2},
      {{0, 2}, true, false, 2},  {{3, 4}, true, false, 3},   {{1, 0}, true, false, 1},
      {{2, 0}, true, false, -1}, {{0, 1.5}, true, true, 2},  {{9, 9}, true, true, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(v.FindFirst(c.value, c.ordered, c.orGreater), c.result)
        << c.value.re << "," << c.value.im << " " << c.ordered << c.orGreater;
  EXPECT_EQ(v.IndexOf({0, 2}), 2);
  EXPECT_EQ(v.IndexOf({2, 0}), 0);
  TKsDCVector empty(0);
  EXPECT_EQ(empty.FindFirst({1, 0}, true, true), -1);
}

TEST(KsDCVector, ElementWiseOperations) {
  TKsDCVector v(0);
  v.Add({0.05, 0.05});
  v.Add({0.1, 0});
  v.Add({0, 0});
  EXPECT_EQ(v.RoundSmallToZero(0.01), 2);  // squared modulus 0.005 and 0 are below
  EXPECT_EQ(Parts(v), (std::vector<std::pair<double, double>>{{0, 0}, {0.1, 0}, {0, 0}}));
  v.Pack();
  EXPECT_EQ(v.Count(), 1);

  TKsDCVector a(0), b(0);
  a.Add({1, 2});
  a.Add({3, 4});
  b.Add({10, 20});
  a.VectorAddSelf(&b);  // the shorter partner adds only what it holds
  EXPECT_EQ(Parts(a), (std::vector<std::pair<double, double>>{{11, 22}, {3, 4}}));
  a.ScalarMultiply(2);
  const KsDComplex sum = a.Sum();
  EXPECT_EQ(sum.re, 28.0);
  EXPECT_EQ(sum.im, 52.0);

  // Same count: overwritten in place; other count: cleared and refilled.
  TKsDCVector dest(0);
  dest.Add({0, 0});
  dest.Add({0, 0});
  a.CopyTo(&dest);
  EXPECT_TRUE(dest.IsEqualTo(&a));
  b.CopyTo(&dest);
  EXPECT_TRUE(dest.IsEqualTo(&b));
  a.ZeroOut();
  EXPECT_EQ(Parts(a), (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}}));
}

TEST(KsDCVector, GetMaxPart) {
  TKsDCVector v(0);
  v.Add({1, -7});
  v.Add({5, 0});
  int pos = -1;
  bool nan = true;
  EXPECT_EQ(v.GetMaxPart(pos, nan, nullptr), 7.0);
  EXPECT_EQ(pos, 1);
  EXPECT_FALSE(nan);

  TKsDVector w(0);
  w.Add(1);
  w.Add(2);
  EXPECT_EQ(v.GetMaxPart(pos, nan, &w), 10.0);
  EXPECT_EQ(pos, 2);
  w.Add(3);  // a weight vector of another count is not used
  EXPECT_EQ(v.GetMaxPart(pos, nan, &w), 7.0);

  v.Put(2, {std::numeric_limits<double>::quiet_NaN(), 0});
  v.Add({100, 0});
  EXPECT_EQ(v.GetMaxPart(pos, nan, nullptr), 7.0);
  EXPECT_TRUE(nan);
  EXPECT_EQ(pos, 2);

  TKsDCVector zeros(0);
  zeros.Add({0, 0});
  EXPECT_EQ(zeros.GetMaxPart(pos, nan, nullptr), 0.0);
  EXPECT_EQ(pos, 0);
}

}  // namespace
