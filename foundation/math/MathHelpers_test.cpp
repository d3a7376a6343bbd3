#include "foundation/math/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
}

TEST(MathHelpers, AnglesAndPowers) {
  EXPECT_NEAR(NormalizeAngle(3 * kPi / 2), -kPi / 2, 1e-12);
  EXPECT_NEAR(NormalizeAngle(-3 * kPi / 2), kPi / 2, 1e-12);
  EXPECT_NEAR(ArcTan2Quadrant(1, -1), 3 * kPi / 4, 1e-12);
  EXPECT_NEAR(ArcTan2Quadrant(-1, -1), -3 * kPi / 4, 1e-12);
  EXPECT_DOUBLE_EQ(ArcTan2Quadrant(-1, 0), -kPi / 2);
  EXPECT_DOUBLE_EQ(ArcCosAbs(0), kPi / 2);
  EXPECT_DOUBLE_EQ(ArcSinSafe(1), kPi / 2);
  EXPECT_EQ(FastPower(0, 0), 0);
  EXPECT_EQ(FastPower(2, 0), 1);
  EXPECT_EQ(FastPower(3, 3), 27);
  EXPECT_NEAR(FastPower(2, 0.5), std::sqrt(2.0), 1e-15);
  EXPECT_EQ(SafeReciprocal(0), 0);
  EXPECT_EQ(SafeReciprocal(4), 0.25);
  EXPECT_EQ(DecimalExponent(0), 1);
  EXPECT_EQ(DecimalExponent(50), 2);
  EXPECT_EQ(RealSign(-3), -1);
  double re, im;
  EXPECT_FALSE(ComplexInvertParts(0, 0, re, im));
  EXPECT_TRUE(ComplexInvertParts(0, 2, re, im));
  EXPECT_DOUBLE_EQ(im, -0.5);
}

TEST(MathHelpers, RoundingAndCombinatorics) {
  EXPECT_FALSE(RoundToBoolean(0.5f));
  EXPECT_FALSE(RoundToBoolean(-0.5f));
  EXPECT_TRUE(RoundToBoolean(0.6f));
  EXPECT_TRUE(RoundToBoolean(1.5f));
  EXPECT_EQ(BinomialTerm(10, 5, 1), 252);
  EXPECT_EQ(BinomialTerm(4, 2, 2), 24);
  EXPECT_EQ(BinomialTerm(11, 3, 2), 1);
  EXPECT_EQ(BinomialTerm(3, 0, 0), 1);
  EXPECT_EQ(Combinations(5, 2), 10);
  EXPECT_EQ(Combinations(2, 5), -1);
  EXPECT_EQ(Determinant3(1, 2, 3, 0, 1, 4, 5, 6, 0), 1);
}

TEST(MathHelpers, QuadraticAndCubicRoots) {
  double r1, r2, r3;
  bool cplx;
  SolveQuadratic(1, -3, 2, r1, r2, cplx);
  EXPECT_FALSE(cplx);
  EXPECT_DOUBLE_EQ(r1, 2);
  EXPECT_DOUBLE_EQ(r2, 1);
  SolveQuadratic(1, 0, 1, r1, r2, cplx);
  EXPECT_TRUE(cplx);
  EXPECT_DOUBLE_EQ(r2, 1);
  // (x-1)(x-2)(x-3): three real roots; 1 is in (0, 1.5) and comes first.
  SolveCubic(1, -6, 11, -6, r1, r2, r3, cplx);
  EXPECT_FALSE(cplx);
  EXPECT_NEAR(r1, 1, 1e-9);
  EXPECT_NEAR(r2, 2, 1e-9);
  EXPECT_NEAR(r3, 3, 1e-9);
  // x^3 - 1: one real root and a complex pair with real part -1/2.
  SolveCubic(1, 0, 0, -1, r1, r2, r3, cplx);
  EXPECT_TRUE(cplx);
  EXPECT_NEAR(r1, 1, 1e-12);
  EXPECT_NEAR(r2, -0.5, 1e-12);
  SolveCubic(0, 0, 2, -4, r1, r2, r3, cplx);
  EXPECT_DOUBLE_EQ(r1, 2);
}

TEST(MathHelpers, RampColourAndAxis) {
  EXPECT_EQ(ValueToRampColor(0), 0);
  EXPECT_EQ(ValueToRampColor(0.25f), 255 << 8);
  EXPECT_EQ(ValueToRampColor(1.0f), 255 << 16);
  int minor = 0;
  EXPECT_EQ(NiceAxisStep(0, 5, minor), 0);
  EXPECT_EQ(minor, 5);
  EXPECT_DOUBLE_EQ(NiceAxisStep(17, 5, minor), 20);  // log10 17 = 1.23 -> fraction .23 -> 2
  EXPECT_EQ(minor, 4);
  // Steps below 1 take their decade downward, so they land in the band of their digits.
  struct StepCase {
    double step;
    int divisions;
    double nice;
    int minor;
  };
  const StepCase steps[] = {{0.13, 5, 0.15, 3}, {-0.9, 14, -1.0, 4 * 3}, {0.045, 7, 0.05, 5 * 2}};
  for (const auto& c : steps) {
    EXPECT_NEAR(NiceAxisStep(c.step, c.divisions, minor), c.nice, 1e-12) << c.step;
    EXPECT_EQ(minor, c.minor) << c.step;
  }
  double lo, hi;
  NiceAxisRange(-7, 13, 4, lo, hi);  // raw 5 -> step 5 (h=.69897 is not below .69897 -> 6)
  EXPECT_DOUBLE_EQ(hi - lo, 4 * 6);
  NiceAxisRange(0, 1, 5, lo, hi);  // raw 0.2 -> step 0.2
  EXPECT_EQ(lo, 0);
  EXPECT_NEAR(hi, 1, 1e-12);
  NiceAxisRange(0.95, 1.05, 10, lo, hi);  // the lower end rounds to hundredths, not to 0
  EXPECT_NEAR(lo, 0.93, 1e-12);
  EXPECT_GE(hi, 1.05);
  NiceAxisRange(5, 5, 4, lo, hi);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 5);
}
