#include "foundation/numtext/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/Locale.h"

namespace {

// Switches the user locale for one test and restores it afterwards.
class TScopedLocale {
 public:
  TScopedLocale(char decimalSep, char thousandSep) : saved_(UserFormatSettings()) {
    TFormatSettings s = saved_;
    s.DecimalSeparator = decimalSep;
    s.ThousandSeparator = thousandSep;
    SetUserFormatSettings(s);
  }
  ~TScopedLocale() { SetUserFormatSettings(saved_); }

 private:
  TFormatSettings saved_;
};

struct TFloatCase {
  double x;
  int width;
  int decimals;
  const char* expected;
};

TEST(FloatToStrWidth, WritesExactTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  const TFloatCase cases[] = {
      {3.14159, 8, 3, "   3.142"},
      {3.14159, -8, 3, "3.142   "},
      {1234.567, 0, 2, "1234.57"},
      {-2, 5, 0, "   -2"},
      {0.5, 0, -4, "0.5"},
      {2, 0, -3, "2"},
      {2.5, 0, -3, "2.5"},
      {0, 0, 0, "0"},
      {0, 0, 3, "0.000"},
      {13, 0, 0, "13"},
      {0.25, 0, 2, "0.25"},
      // half away from zero on the exact binary value
      {0.125, 0, 2, "0.13"},
      {-0.125, 0, 2, "-0.13"},
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {2.675, 0, 2, "2.67"},  // 2.67499999999999982...
      {1.005, 0, 2, "1.00"},  // 1.00499999999999989...
      {2251799813685248.5, 0, 0, "2251799813685249"},
      {9.995, 0, 2, "9.99"},  // 9.99499999999999957...
      {9.9999, 0, 2, "10.00"},
      {999.96, 0, 1, "1000.0"},
      // sign of values that round to zero
      {-0.0001, 8, 2, "   -0.00"},
      {-5e-8, 8, 2, "    0.00"},
      {-0.004, 0, 2, "-0.00"},
      {-1e-8, 0, 2, "0.00"},
      {-0.0, 0, 1, "0.0"},
      {-0.004, 0, -2, "-0"},
      // at most 17 significant digits, zeros beyond
      {0.1, 0, 20, "0.10000000000000001000"},
      {0.1 + 0.2, 0, 20, "0.30000000000000004000"},
      {1e-20, 0, 25, "0.0000000000000000000100000"},
      {1e-30, 0, 40, "0.0000000000000000000000000000010000000000"},
      {1e-30, 0, 2, "0.00"},
      {5e-324, 0, 3, "0.000"},
      {0.1, 0, -20, "0.10000000000000001"},
      {99999999999999984.0, 0, 1, "99999999999999984.0"},
      // general form from 10^17 on, and for special values
      {1e17, 0, 2, "1E17"},
      {123456789012345678.0, 0, 0, "1.23456789012346E17"},
      {-1.5e20, 6, 0, "-1.5E20"},
      {1e300, 0, 2, "1E300"},
      {std::ldexp(1.0, 70), 0, 2, "1.18059162071741E21"},
      {std::nan(""), 5, 2, "  NAN"},
      {inf, 0, 2, "INF"},
      {-inf, 0, 2, "-INF"},
  };
  for (const TFloatCase& c : cases) {
    EXPECT_EQ(FloatToStrWidth(c.x, c.width, c.decimals), c.expected)
        << c.x << " width " << c.width << " decimals " << c.decimals;
    EXPECT_EQ(FloatToStrWidthAlt(c.x, c.width, c.decimals), c.expected);
  }
  EXPECT_EQ(FloatToStr15x12(1.5), " 1.500000000000");
}

TEST(FloatToStrWidth, UsesTheUserLocaleSeparatorButUsFormsDoNot) {
  TScopedLocale comma(',', '.');
  EXPECT_EQ(FloatToStrWidth(3.14159, 0, 3), "3,142");
  EXPECT_EQ(FloatToStrWidth(1.5e20, 0, 3), "1,5E20");
  EXPECT_EQ(FloatToStrWidthUS(3.14159, 0, 3), "3.142");
  EXPECT_EQ(FloatToStrFixedPrecision(2.5, 6, 2), "  2,50");
  EXPECT_EQ(ComplexToText(1, 2, 0, 1), "1,0 + j2,0");
}

TEST(FloatToStrWidthUS, FixedTextWithSixteenSignificantDigits) {
  const TFloatCase cases[] = {
      {3.14159, 0, 3, "3.142"},
      {3.5, -6, 1, "3.5   "},
      {3.5, 6, 1, "   3.5"},
      {1.0 / 3.0, 0, 20, "0.33333333333333330000"},
      {-0.001, 0, 2, "0.00"},  // no sign for a value that rounds to zero
      {-2.5, 0, 0, "-3"},
      {1e20, 0, 2, "1E20"},  // more integer digits than significant digits
      {12345678901234567.0, 0, 0, "1.234567890123457E16"},
      {1234567890123456.0, 0, 1, "1234567890123456.0"},
  };
  for (const TFloatCase& c : cases)
    EXPECT_EQ(FloatToStrWidthUS(c.x, c.width, c.decimals), c.expected) << c.x;
}

TEST(FloatToStrFixedPrecision, WidthIsTheSignificantDigits) {
  const TFloatCase cases[] = {
      {123.456, 8, 2, "  123.46"},
      {123.456, 4, 2, "123.50"},
      {123456.789, 4, 2, "1.235E5"},
      {-0.5, 3, 1, "-0.5"},
      // past 17 significant digits the written digits stop, the integer digits do not
      {1e17, 18, 0, "100000000000000000"},
      {1e17, 17, 0, "             1E17"},
      {123456789012345678.0, 20, 1, "123456789012345680.0"},
      {1e19, 19, 0, "               1E19"},
  };
  for (const TFloatCase& c : cases)
    EXPECT_EQ(FloatToStrFixedPrecision(c.x, c.width, c.decimals), c.expected) << c.x;
}

TEST(FloatToStrFitWidth, AdaptsDecimalsToTheMagnitude) {
  struct TCase {
    double x;
    int width, decimals;
    bool trim;
    const char* expected;
  } cases[] = {
      {123.456, 8, 5, false, "123.4560"},
      {123.456, 8, 5, true, "123.456"},
      {-123.456, 8, 5, false, "-123.456"},
      {0.00123, 6, 2, false, "  0.0012"},
      {2.0, 6, 2, false, "  2.00"},
      {2.0, 6, 2, true, "  2"},
      {0, 4, 1, false, " 0.0"},
      {12345.0, 4, 2, false, "1.235E4"},
      // exponent digits are never trimmed: 1.5E1 would read as 15
      {1.5e10, 4, 0, true, "1.5E10"},
      {1e20, 4, 0, true, "1E20"},
      {-2e10, 5, 0, true, "-2E10"},
      {1e17, 18, 0, true, "100000000000000000"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FloatToStrFitWidth(c.x, c.width, c.decimals, c.trim), c.expected) << c.x;
}

TEST(FloatToStrSignificantAligned, KeepsDecimalPositionsWithZeros) {
  struct TCase {
    double x;
    int width, decimals, sig;
    const char* expected;
  } cases[] = {
      {123.456, 0, 3, 4, "123.500"}, {98765.4, 0, 2, 4, "98765.00"}, {1.5, 0, 6, 3, "1.500000"},
      {0.001234, 0, 3, 2, "0.001"},  // more decimals needed than asked: plain text
      {0, 0, 2, 4, "0.00"},          // no significant digit found
      {5, 0, 1, 2000000000, "5.0"},  // absurd digit counts end quickly
      // no significant digit asked: 10^-1 is the start, so 0.5 rounds to a whole number
      {0.5, 0, 3, 0, "1.000"},
      {0.05, 0, 3, 0, "0.100"},
      {0.5, 0, 3, -20, "0.500"},  // the loop never runs: plain text
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FloatToStrSignificantAligned(c.x, c.width, c.decimals, c.sig), c.expected) << c.x;
}

// A width or decimal count read from outside text ("BusPUVolt:1000000000:2") is taken as
// 1024 at most, never as a gigabyte of blanks or zeros.
TEST(NumberFormatters, AbsurdWidthsAndDecimalsAreCapped) {
  EXPECT_EQ(FloatToStrWidth(1.5, 1000000000, 2).size(), 1024u);
  EXPECT_EQ(FloatToStrWidth(1.5, INT_MIN, 2).substr(0, 5), "1.50 ");
  EXPECT_EQ(FloatToStrWidth(1.5, INT_MIN, 2).size(), 1024u);
  EXPECT_EQ(FloatToStrWidth(1.5, 0, INT_MAX).size(), 2u + 1024u);
  EXPECT_EQ(FloatToStrWidth(1.5, 0, INT_MIN), "1.5");
  EXPECT_EQ(FloatToStrWidthUS(1.5, INT_MAX, INT_MAX).size(), 2u + 1024u);
  EXPECT_EQ(FloatToStrFixedPrecision(1.5, INT_MAX, 2).size(), 1024u);
  EXPECT_EQ(FloatToStrFitWidth(1.5, INT_MAX, 2, false).size(), 1024u);
  EXPECT_EQ(FloatToStrFitWidth(1e-5, INT_MAX, INT_MAX, true), "0.000010000000000000001");
  EXPECT_EQ(FloatToStrSignificantAligned(1.5, 0, INT_MAX, 3).size(), 2u + 1024u);
  EXPECT_EQ(ComplexToText(1, 2, INT_MAX, 1).size(), 3u + 4u + 1024u);
  EXPECT_EQ(IntToStrWidth(7, INT_MAX).size(), 1024u);
  EXPECT_EQ(IntToStrZeroPad(-7, INT_MIN).size(), 1024u);
  EXPECT_EQ(IntToStrPadChar(7, '*', INT_MAX).size(), 1024u);
  EXPECT_EQ(BoolToStrWidth(true, INT_MAX).size(), 1024u);
  // Widths within the cap are kept to the character.
  EXPECT_EQ(FloatToStrWidth(1.5, 1024, 1).size(), 1024u);
  EXPECT_EQ(FloatToStrWidth(1.5, 300, 1), std::string(297, ' ') + "1.5");
}

TEST(ComplexToText, RealPartTrimmedImaginaryPartPadded) {
  EXPECT_EQ(ComplexToText(1, -2, 6, 2), "1.00 - j  2.00");
  EXPECT_EQ(ComplexToText(1, 2, 0, 3), "1.000 + j2.000");
  EXPECT_EQ(ComplexToText(-1, 0, 5, 1), "-1.0 + j  0.0");
}

TEST(IntegerFormatters, PadAsTheirRulesSay) {
  struct TCase {
    std::string got;
    const char* expected;
  } cases[] = {
      {IntToStrWidth(42, 5), "   42"},
      {IntToStrWidth(42, -5), "42"},
      {IntToStrWidth(123456, 3), "123456"},
      {IntToStrWidth(-7, 3), " -7"},
      {IntToStrWidth(INT_MIN, 0), "-2147483648"},
      {IntToStrWidth2(42, 5), "   42"},
      {IntToStrZeroPad(42, 5), "00042"},
      {IntToStrZeroPad(-42, 5), "-0042"},
      {IntToStrZeroPad(7, 1), "7"},
      {IntToStrZeroPad(42, -5), "00042"},
      {IntToStrZeroPad(INT_MIN, 3), "-2147483648"},
      {IntToStrPadChar(-5, '0', 4), "00-5"},
      {IntToStrPadChar(123, '*', 2), "123"},
      {BoolToStrWidth(true, 1), "1"},
      {BoolToStrWidth(false, 3), "  0"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(TextFitting, JustifiesCutsAndPads) {
  struct TCase {
    std::string got;
    const char* expected;
  } cases[] = {
      {LeftJustifyText("  ab  ", 3), "ab "},
      {LeftJustifyText("  ab  ", 0), "ab"},
      {LeftJustifyText("", 3), "   "},
      {LeftJustifyText("abcd", 2), "abcd"},
      {LeftJustifyText("\t ", 2), "  "},
      {LeftJustifyText(" a\tb\t ", 0), "a\tb\t"},
      {LeftJustifyText2("x", 3), "x  "},
      {RightJustifyText(" ab ", 4), "  ab"},
      {RightJustifyText("abcde", 2), "abcde"},
      {CopyTrimmed("12345  abc  xyz", 6, 6), "abc"},
      {CopyTrimmed("abc", 5, 2), ""},
      {CopyTrimmed("abc", 0, 2), "ab"},
      {FixedWidthText("abcdef", 3, false), "abc"},
      {FixedWidthText("  ab", 4, true), "ab  "},
      {FixedWidthText("  ab", 3, false), "  a"},
      {FixedWidthText("ab", -1, false), ""},
      {FixedWidthAnsiText("\tab", 4, true), "ab  "},
      {FitTextWidth("  abc", 2, true, 0), "ab"},
      {FitTextWidth("ab", 2, false, 5), "ab   "},
      {FitTextWidth("abcdef", 3, false, 5), "abc"},
      {FitTextBetween("abcdef", 4, 2, false), "abcd"},
      {FitTextBetween("a", 2, 4, false), "a "},
      {FitTextBetween("  a", 2, 4, true), "a "},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
