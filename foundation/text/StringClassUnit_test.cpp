#include "foundation/text/StringClassUnit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "platform/Locale.h"
#include "platform/SysUtils.h"

namespace {

class TScopedDecimalSeparator {
 public:
  explicit TScopedDecimalSeparator(char sep) : saved_(UserFormatSettings()) {
    TFormatSettings s = saved_;
    s.DecimalSeparator = sep;
    s.ThousandSeparator = sep == ',' ? '.' : ',';
    SetUserFormatSettings(s);
  }
  ~TScopedDecimalSeparator() { SetUserFormatSettings(saved_); }

 private:
  TFormatSettings saved_;
};

struct TRealCase {
  const char* text;
  bool ok;
  double value;
};

TEST(StringClassNumbers, LocaleRealGrammar) {
  const TRealCase cases[] = {
      {"1.5", true, 1.5},
      {"  -2.25e2  ", true, -225},
      {"+.5", true, 0.5},
      {"5.", true, 5},
      {".", true, 0},
      {"1E-3", true, 0.001},
      {"0.1", true, 0.1},
      {"123456789012345678901234567890", true, 1.2345678901234568e29},
      {"2.2250738585072011e-308", true, 2.2250738585072011e-308},
      {"4.9406564584124654e-324", true, 4.9406564584124654e-324},
      {"1e-400", true, 0},
      {"1.7976931348623157e308", true, 1.7976931348623157e308},
      {"1.8e308", false, 0},  // overflow
      {"1e99999999999", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"1,000", false, 0},  // no thousands separators
      {"1.2.3", false, 0},
      {"\t1", false, 0},  // only the space counts as blank
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x1p3", false, 0},
      {"12a", false, 0},
  };
  for (const TRealCase& c : cases) {
    double v = -1;
    EXPECT_EQ(StringClass::isNumericD(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    double e = -1;
    EXPECT_EQ(StringClass::isNumericE(c.text, e), c.ok) << c.text;
  }
}

TEST(StringClassNumbers, ConvertsToTheNearestDouble) {
  // Halfway and near-halfway texts where a naive conversion goes wrong.
  const TRealCase cases[] = {
      {"9007199254740993", true, 9007199254740992.0},  // tie: to even
      {"9007199254740993.0000000001", true, 9007199254740994.0},
      {"2.4703282292062327e-324", true, 0.0},  // just below half the subnormal
      {"2.4703282292062328e-324", true, 4.9406564584124654e-324},
      {"1.00000000000000011102230246251565404236316680908203125", true, 1.0},
      {"1.00000000000000011102230246251565404236316680908203126", true, 1.0000000000000002},
      {"179769313486231580793728971405301e276", true, 1.7976931348623157e308},
      {"0.000000000000000000000000000000000000000000001e-270", true, 1e-315},
  };
  for (const TRealCase& c : cases) {
    double v = -1;
    EXPECT_EQ(StringClass::isNumericDUS(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(StringClassNumbers, LongAndFarTextsConvertExactly) {
  const std::string zeros150k(150000, '0'), zeros200k(200000, '0');
  // 2^1024 - 2^970, halfway between DBL_MAX and the first value past it.
  const std::string kBeyondMaxTie =
      "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
      "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
      "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792";
  struct TLongCase {
    std::string text;
    bool ok;
    double value;
  };
  const TLongCase cases[] = {
      // The digits move the point as far as the exponent does.
      {"0." + zeros150k + "1e1000000", false, 0},  // about 10^850000: overflow
      {"0." + zeros150k + "1e150001", true, 1.0},
      {"1" + zeros200k + "e-1000000", true, 0},  // about 10^-800000
      {"1" + zeros200k + "e-200000", true, 1.0},
      {"1e-99999999999999999999999", true, 0},
      {"0e99999999999999999999999", true, 0},
      // More than 19 digits, where the truncated digits decide or nearly decide.
      {"1.7976931348623157081e308", true, DBL_MAX},
      {kBeyondMaxTie, false, 0},  // the tie above DBL_MAX rounds to even: 2^1024
      {kBeyondMaxTie.substr(0, 308) + "1", true, DBL_MAX},
      {"2.22507385850720113605740979670913197593481954635164564e-308", true,
       2.2250738585072009e-308},  // the tie below the smallest normal rounds to even
      {"2.22507385850720113605740979670913197593481954635164565e-308", true,
       2.2250738585072014e-308},
      {"0.1000000000000000055511151231257827021181583404541015625", true, 0.1},
      {"0.1000000000000000055511151231257827021181583404541015626", true, 0.1},
      {"1000000000000000000000000000000000000000", true, 1e39},
  };
  for (const TLongCase& c : cases) {
    double v = -1;
    EXPECT_EQ(StringClass::isNumericDUS(c.text, v), c.ok) << c.text.substr(0, 40);
    EXPECT_EQ(v, c.value) << c.text.substr(0, 40);
  }
}

// The standard library's correctly rounded reading is the yardstick for random texts: the
// shortest round trip of random bit patterns, 17 significant digits, 1 to 40 random digits
// with exponents through the subnormal and overflow ranges, and digits padded with zeros.
TEST(StringClassNumbers, RandomTextsMatchTheCorrectlyRoundedValue) {
  std::mt19937_64 rng(20261217);
  char buf[64];
  int checked = 0;
  for (int i = 0; i < 30000; ++i) {
    std::string s;
    const double x = std::fabs(std::bit_cast<double>(rng()));
    if (i % 4 == 0) {
      if (!std::isfinite(x)) continue;
      s.assign(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
    } else if (i % 4 == 3) {  // zeros around up to 22 significant digits, with or without exponent
      s.assign(rng() % 30, '0');
      const int len = 1 + static_cast<int>(rng() % 22);
      for (int k = 0; k < len; ++k) s += static_cast<char>('0' + rng() % 10);
      s.append(rng() % 30, '0');
      s.insert(rng() % (s.size() + 1), ".");
      if (rng() % 2) s += "e" + std::to_string(static_cast<int>(rng() % 660) - 330);
    } else if (i % 4 == 1) {
      if (!std::isfinite(x)) continue;
      s.assign(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 16).ptr);
    } else {
      const int len = 1 + static_cast<int>(rng() % 40);
      for (int k = 0; k < len; ++k) s += static_cast<char>('0' + rng() % 10);
      s.insert(rng() % static_cast<std::uint64_t>(len + 1), ".");
      s += "e" + std::to_string(static_cast<int>(rng() % 700) - 370);
    }
    double expected = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), expected);
    double v = -1;
    const bool ok = StringClass::isNumericDUS(s, v);
    if (r.ec == std::errc::result_out_of_range) {
      // Beyond the range: refused when too large, 0 when too small.
      EXPECT_EQ(ok, s.find("e-") != std::string::npos) << s;
      continue;
    }
    ASSERT_TRUE(ok) << s;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(expected)) << s;
    ++checked;
  }
  EXPECT_GT(checked, 24000);
}

// Exact midpoints between neighbouring doubles (normal and subnormal) round to the even one;
// one unit more or less in the last of their up to 767 digits decides for a side.
TEST(StringClassNumbers, ExactMidpointsRoundToEven) {
  std::mt19937_64 rng(77);
  static char buf[1000];
  for (int i = 0; i < 400; ++i) {
    const double lo = std::fabs(std::bit_cast<double>(rng() >> (i % 2 ? 1 : 12)));
    const double hi = std::nextafter(lo, HUGE_VAL);
    if (!std::isfinite(hi)) continue;
    // The sum of two doubles halved is exact in the 64-bit long double.
    const long double mid = (static_cast<long double>(lo) + hi) / 2;
    std::string text(buf, static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.780Le", mid)));
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const std::string exponent = text.substr(e);
    while (mantissa.back() == '0') mantissa.pop_back();
    const double even = (std::bit_cast<std::uint64_t>(lo) & 1) == 0 ? lo : hi;
    std::string above = mantissa + "1" + exponent;
    std::string below = mantissa;
    --below.back();  // the last digit of an exact binary fraction is 5
    below += exponent;
    double v = -1;
    ASSERT_TRUE(StringClass::isNumericDUS(mantissa + exponent, v)) << text;
    EXPECT_EQ(v, even) << mantissa << exponent;
    ASSERT_TRUE(StringClass::isNumericDUS(above, v));
    EXPECT_EQ(v, hi) << above;
    ASSERT_TRUE(StringClass::isNumericDUS(below, v));
    EXPECT_EQ(v, lo) << below;
  }
}

TEST(StringClassNumbers, CommaLocaleAndInvariantForms) {
  TScopedDecimalSeparator comma(',');
  double v;
  EXPECT_TRUE(StringClass::isNumericD("1,5", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_FALSE(StringClass::isNumericD("1.5", v));
  EXPECT_TRUE(StringClass::isNumericDUS("1.5", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_FALSE(StringClass::isNumericDUS("1,5", v));
  EXPECT_EQ(v, 0);
}

TEST(StringClassNumbers, InvariantRealGrammar) {
  const TRealCase cases[] = {
      {"1.5e3", true, 1500}, {" 2", true, 2},        {"5.", true, 5},    {".5", true, 0.5},
      {"1e5", true, 1e5},    {"1E-3", true, 1e-3},   {".", true, 0},     {"-7", true, -7},
      {"2 ", false, 0},      {"1e", false, 0},       {"-", false, 0},    {"1,5", false, 0},
      {"", false, 0},        {"Infinity", false, 0}, {"0x10", false, 0},
  };
  for (const TRealCase& c : cases) {
    double v = -1;
    EXPECT_EQ(StringClass::isNumericDUS(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(StringClass::isNumericEUS(c.text, v), c.ok) << c.text;
  }
}

TEST(StringClassNumbers, SinglePrecisionFormsRejectOutOfRange) {
  float f = -1;
  EXPECT_TRUE(StringClass::isNumericUS("1.5e3", f));
  EXPECT_EQ(f, 1500.0f);
  EXPECT_FALSE(StringClass::isNumericUS("1e39", f));
  EXPECT_EQ(f, 0.0f);
  EXPECT_TRUE(StringClass::isNumeric(" 0.1 ", f));
  EXPECT_EQ(f, 0.1f);
  EXPECT_FALSE(StringClass::isNumeric("-4e38", f));
}

TEST(StringClassNumbers, IntegerTest) {
  struct TCase {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"  42 ", true, 42},
      {"-7", true, -7},
      {"+7", true, 7},
      {"$1F", true, 31},
      {"0x10", true, 16},
      {"x1f", true, 31},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"4.0", false, 0},
      {"2147483648", false, 0},
      {"12a", false, 0},
      {"", false, 0},
      {"$", false, 0},
      {"$123456789", false, 0},
      {"1 2", false, 0},
      {"-", false, 0},
  };
  for (const auto& c : cases) {
    int v = -1;
    EXPECT_EQ(StringClass::isInteger(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(StringClassNumbers, NumericCharacterClassTest) {
  struct TCase {
    const char* text;
    bool ok;
  } cases[] = {
      {"-1.5E+3", true}, {" 12 ", true},   {"E", true},    {"+", true},
      {".", true},       {"1.2.3", false}, {"1-2", false}, {"1e5e6", false},
      {"", false},       {"1e5.", false},  {"1a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(StringClass::isNumericString(c.text, '.'), c.ok) << c.text;
  EXPECT_TRUE(StringClass::isNumericString("1,5", ','));
}

TEST(StringClassNumbers, PCharToIntRaisesOnAnyFault) {
  EXPECT_EQ(StringClass::PCharToInt("-31"), -31);
  EXPECT_EQ(StringClass::PCharToInt(" \t$1f"), 31);
  EXPECT_EQ(StringClass::PCharToInt("0X10"), 16);
  EXPECT_EQ(StringClass::PCharToInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(StringClass::PCharToInt(u"\u3000+12"), 12);
  EXPECT_EQ(StringClass::PCharToInt("\u00A0\u2003-5"), -5);  // multi-byte white space
  const char* bad[] = {"  -0x1F", "12 ", "", "2147483648", "$123456789", "1.0"};
  for (const char* text : bad) {
    try {
      StringClass::PCharToInt(text);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid integer value");
    }
  }
  EXPECT_THROW(StringClass::PCharToInt(static_cast<const char*>(nullptr)), EConvertError);
  EXPECT_THROW(StringClass::PCharToInt(u"7 "), EConvertError);
}

TEST(StringClassText, BooleansCaseAndPadding) {
  struct TCase {
    std::string got;
    const char* expected;
  } cases[] = {
      {StringClass::booleanToString(true, false, strMIXEDCASE), "Yes"},
      {StringClass::booleanToString(false, false, strMIXEDCASE), "No"},
      {StringClass::booleanToString(true, true, strMIXEDCASE), "Y"},
      {StringClass::booleanToString(false, true, strLOWERCASE), "n"},
      {StringClass::booleanToString(true, false, strLOWERCASE), "yes"},
      {StringClass::booleanToString(false, false, strUPPERCASE), "NO"},
      {StringClass::applyCase("aBc\xC3\xA9", strUPPERCASE), "ABC\xC3\xA9"},
      {StringClass::applyCase("aBc", strLOWERCASE), "abc"},
      {StringClass::applyCase("aBc", strMIXEDCASE), "aBc"},
      {StringClass::padString("abc", 2), "abc"},
      {StringClass::padString("abc", 5), "abc  "},
      {StringClass::prePadString("7", 3, '0'), "007"},
      {StringClass::valueOf(2.5f, 6, 2, false), "  2.50"},
      {StringClass::valueOf(2.5f, 6, 2, true), "  2.50"},
      {StringClass::valueOf(-12), "-12"},
      {StringClass::RemoveTrailingZerosAfterDecimal("12.500"), "12.5"},
      {StringClass::RemoveTrailingZerosAfterDecimal("3.000"), "3"},
      {StringClass::RemoveTrailingZerosAfterDecimal("100"), "100"},
      {StringClass::RemoveTrailingZerosAfterDecimal("0.000"), "0"},
      {StringClass::RemoveTrailingZerosAfterDecimal("1.5E20"), "1.5E20"},
      {StringClass::removeBlanks(" a b\xC2\xA0"
                                 "c \xC3\xA0"),
       "abc\xC3\xA0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
  EXPECT_TRUE(StringClass::stringToBoolean(" yes"));
  EXPECT_FALSE(StringClass::stringToBoolean("N"));
  EXPECT_FALSE(StringClass::stringToBoolean("  "));
}

TEST(StringClassText, DecimalFormatWritesThroughFloatToStrWidth) {
  TDecimalFormat f(8, 3);
  EXPECT_EQ(f.format(1.25f), "   1.250");
  EXPECT_EQ(f.format(1.25f, true), "   1.250");
  TDecimalFormat g(2, 0);
  g.Assign(&f);
  EXPECT_EQ(g.getDigits(), 8);
  EXPECT_EQ(g.getROD(), 3);
  g.Assign(nullptr);
  EXPECT_EQ(g.getDigits(), 8);
}

TEST(StringClassText, CircuitIdentifierSuccessors) {
  struct TCase {
    const char* id;
    int chars;
    const char* next;
  } cases[] = {
      {"1", 2, " 2"},  {"9", 2, " A"}, {"Z", 2, "11"},   {"1Z", 2, "21"},
      {"ZZ", 2, "11"}, {"", 2, " 1"},  {" 9", 2, " A"},  {"a", 2, " B"},
      {"0", 1, "1"},   {"Z", 1, "1"},  {"ABC", 2, "AC"}, {"x", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringClass::GoToNextCircuitID(c.id, c.chars), c.next) << c.id;
}

TEST(StringClassText, FileAndWorksheetNames) {
  EXPECT_EQ(StringClass::makeFileNameFriendly("run 1.5: a\\b"), "run 1_5_ a_b");
  EXPECT_EQ(StringClass::makeFileNameFriendly("a<b>c"), "a_b_c");
  EXPECT_TRUE(StringClass::isValidInFileName("c:\\x\\case.ksb", true, true));
  EXPECT_FALSE(StringClass::isValidInFileName("case.ksb"));
  EXPECT_TRUE(StringClass::isValidInFileName(""));
  EXPECT_FALSE(StringClass::isValidFileNameChar('|', true, true));
  EXPECT_TRUE(StringClass::isValidFileNameChar('\t'));

  std::string sheet = "Q1/Q2";
  EXPECT_FALSE(StringClass::isValidWorkSheetForExcelName(sheet, false));
  EXPECT_EQ(sheet, "Q1/Q2");
  EXPECT_TRUE(StringClass::isValidWorkSheetForExcelName(sheet, true));
  EXPECT_EQ(sheet, "Q1_Q2");
}

TEST(StringClassText, DatesRandomTextsAndLaunchErrors) {
  EXPECT_EQ(StringClass::sortableDateTimeString(2026, 1, 5, 7, 8, 9, "_"), "20260105_070809");
  // 2017-06-01 is day 42887; 13:14:15 is 47655 s.
  EXPECT_EQ(StringClass::sortableDateTimeString(42887 + 47655.0 / 86400, "T"), "20170601T131415");
  EXPECT_EQ(StringClass::sortableDateTimeString(0.0, ""), "18991230000000");

  EXPECT_EQ(StringClass::randomString(0), "");
  const std::string r = StringClass::randomString(200);
  ASSERT_EQ(r.size(), 200u);
  EXPECT_EQ(r.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);

  EXPECT_EQ(StringClass::GetShellExecuteErrStr(2), "The specified file was not found.");
  EXPECT_EQ(StringClass::GetShellExecuteErrStr(0), "Windows is out of memory or resources.");
  EXPECT_EQ(StringClass::GetShellExecuteErrStr(4), "An unknown error occurred.");
}

}  // namespace
