#include "foundation/math/SignificantDigits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SignificantDigits, RoundToSignificant) {
  struct TCase {
    double v;
    int n;
    double expected;
  } cases[] = {
      {0.012345, 3, 0.0123},   {123.456, 4, 123.5}, {12345, 2, 12345}, {0, 3, 0},
      {-0.012345, 3, -0.0123}, {2.5, 1, 2},  // ties to even
      {1.5e-300, 2, 1.5e-300},               // far below the single-precision scale
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundToSignificant(c.v, c.n), c.expected) << c.v;
  EXPECT_TRUE(std::isnan(RoundToSignificant(std::nan(""), 3)));
}

TEST(SignificantDigits, SignificantAndTrimmedTexts) {
  struct TCase {
    std::string got;
    const char* expected;
  } cases[] = {
      {FloatToStrSignificant(12.5, 4), "12.5"},     {FloatToStrSignificant(0.00123, 4), "0.00123"},
      {FloatToStrSignificant(1.23456, 1), "1.2"},  // n = 1 behaves as n = 2
      {FloatToStrSignificant(1234.5, 4), "1235"},   {FloatToStrSignificant(-2.0, 3), "-2"},
      {FloatToStrSignificant(1.5e20, 4), "1.5E20"}, {FloatToStrTrimmed(2.5, 4, 2), "2.50"},
      {FloatToStrTrimmed(0.0012, 4, 1), "0.0012"},  {FloatToStrTrimmed(2, 4, 0), "2."},
      {FloatToStrTrimmed(0.05, 4, 2), "0.050"},     {FloatToStrTrimmed(1e-13, 4, 2), "0.00"},
      {FloatToStrTrimmed(1.5e20, 4, 0), "1.5E20"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(SignificantDigits, IntegerPartWidth) {
  struct TCase {
    double v;
    int width;
  } cases[] = {
      {0.5, 0},   {-0.5, 1},   {10000, 5}, {-12345, 6}, {9.99, 1},
      {99999, 5}, {100000, 6}, {-9999, 5}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IntegerPartWidth(c.v), c.width) << c.v;
}

TEST(SignificantDigits, CardFields) {
  struct TCase {
    double v;
    int width;
    bool keepZero, blankTiny;
    const char* expected;
  } cases[] = {
      {0.25, 4, false, false, ".25 "},      {12, 3, false, false, "12."},
      {0.00001, 4, false, true, "    "},    {0.25, 5, true, false, "0.25 "},
      {-0.25, 5, false, false, "-.25 "},    {1.5, 6, false, false, "1.5   "},
      {123.456, 6, false, false, "123.46"}, {100, 3, false, false, "100"},
      {1.0, 5, false, false, "1.0  "},
      // past 17 significant digits the field is still filled in fixed form
      {1e17, 20, false, false, "100000000000000000.0"}, {1e17, 18, false, false, "100000000000000000"},
      {-1e17, 21, false, false, "-100000000000000000.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrPrecision(c.v, static_cast<std::uint8_t>(c.width), c.keepZero, c.blankTiny),
              c.expected)
        << c.v << " in " << c.width;
}

TEST(SignificantDigits, PowerOfTen) {
  EXPECT_EQ(PowerOfTen(-5), 0.00001);
  EXPECT_EQ(PowerOfTen(-1), 0.1);
  EXPECT_EQ(PowerOfTen(4), 10000);
  EXPECT_EQ(PowerOfTen(6), 1e6);
  EXPECT_EQ(PowerOfTen(-6), static_cast<double>(1e-6f));  // single precision outside -5..4
}

}  // namespace
