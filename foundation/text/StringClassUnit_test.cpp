#include "foundation/text/StringClassUnit.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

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
