#include "objects/expressions/MathParserFunctions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <set>
#include <string>

#include "objects/expressions/ExpressionTestSupport.h"

namespace {

using exprtest::ErrorOf;
using exprtest::ShowEval;

using exprtest::Check;
using exprtest::TCase;

TEST(MathParserFunctions, Arithmetic) {
  const TCase cases[] = {
      {"1 + 2", "i:3"},
      {"1 + 2.5", "f:3.5"},
      {"'ab' + 'cd'", "s:abcd"},
      {"2147483647 + 1", "i:-2147483648"},
      {"65536 * 65536", "i:0"},
      {"-(-2147483647 - 1)", "i:-2147483648"},
      {"-2147483647 - 2", "i:2147483647"},
      {"-(0.0)", "f:0"},
      {"7 / 2", "f:3.5"},
      {"7 \\ 2", "i:3"},
      {"-7 \\ 2", "i:-3"},
      {"-7 mod 3", "i:-1"},
      {"7 mod -3", "i:1"},
      {"5 \\ 0", "!Division by zero"},
      {"5 mod 0", "!Division by zero"},
      {"(-2147483647 - 1) \\ -1", "!Integer overflow"},
      {"(-2147483647 - 1) mod -1", "!Integer overflow"},
      {"1 / 0", "f:inf"},
      {"-1 / 0", "f:-inf"},
      {"0.0 / 0.0", "f:nan"},
      {"1e308 * 10", "f:inf"},
      {"0 !", "i:1"},
      {"12 !", "i:479001600"},
      {"13 !", "!Integer overflow"},
      {"(-1) !", "!Invalid negative factorial parameter"},
      {"2 ^ 10", "f:1024"},
      {"2 ^ -1", "f:0.5"},
      {"0.0 ^ 0.0", "f:1"},
      {"(-2.0) ^ 3.0", "f:-8"},
      {"(-8.0) ^ (1.0 / 3.0)", "!Invalid floating point operation"},
      {"0 ^ 0.5", "f:0"},
      {"4 ^ 0.5", "f:2"},
      {"2 ^ (-2147483647 - 1)", "f:0"},
      {"2 ^ 3 ^ 2", "f:64"},
      {"__ADD(1, 2)", "i:3"},
      {"__NOP('x')", "s:x"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(MathParserFunctions, BitsLogicAndComparisons) {
  const TCase cases[] = {
      {"1 shl 33", "i:2"},
      {"-8 shr 1", "i:2147483644"},
      {"1 shl 31", "i:-2147483648"},
      {"-1 shr 28", "i:15"},
      {"1 shl 4", "i:16"},
      {"256 shr 4", "i:16"},
      {"bitnot 0", "i:-1"},
      {"12 bitand 10", "i:8"},
      {"12 bitor 10", "i:14"},
      {"12 bitxor 10", "i:6"},
      {"2 and 3", "i:1"},
      {"2 and 0", "i:0"},
      {"0 or 0", "i:0"},
      {"0 or -5", "i:1"},
      {"2 xor 3", "i:0"},
      {"2 xor 0", "i:1"},
      {"not 7", "i:0"},
      {"not 0", "i:1"},
      {"'abc' < 'abd'", "i:1"},
      {"'B' < 'a'", "i:1"},
      {"'ab' < 'abc'", "i:1"},
      {"'a' == 'A'", "i:0"},
      {"'' < 'a'", "i:1"},
      {"'\xc3\xa9' > 'z'", "i:1"},
      {"'abc' >= 'abc'", "i:1"},
      {"'abc' <> 'abc'", "i:0"},
      {"3 > 2.5", "i:1"},
      {"-1 < 0", "i:1"},
      {"2 <= 2", "i:1"},
      {"2 >= 3", "i:0"},
      {"1 == 1.0", "i:1"},
      {"1 <> 1", "i:0"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(MathParserFunctions, NaNComparesUnordered) {
  RegisterExpressionFunctions();
  double x = std::numeric_limits<double>::quiet_NaN();
  BindExpressionFloatVariable("x", &x);
  const TCase cases[] = {
      {"x == x", "i:0"}, {"x <> x", "i:1"}, {"x > 0", "i:0"},
      {"x < 0", "i:0"},  {"x >= x", "i:0"}, {"x <= 0", "i:0"},
  };
  Check(std::begin(cases), std::end(cases));
  UnbindExpressionVariable("x");
}

TEST(MathParserFunctions, CastsAndConditional) {
  const TCase cases[] = {
      {"INTEGER(2.7)", "i:2"},
      {"INTEGER(2.7) + 0", "i:2"},
      {"FLOAT(INTEGER(2.7))", "f:2.7000000000000002"},
      {"LONG(-2.7)", "i:-2"},
      {"INTEGER(5)", "i:5"},
      {"DOUBLE(3) / 2", "f:1.5"},
      {"STRING('x')", "s:x"},
      {"INTEGER(1e30)", "i:0"},
      {"INTEGER(4294967297.5)", "i:1"},
      {"IIF(1, 10, 20)", "i:10"},
      {"IIF(0, 'yes', 'no')", "s:no"},
      {"IIF(0, 1, 2.5)", "f:2.5"},
      {"IIF(1, 1, 2.5)", "f:1"},
      {"IIF(1 \\ 1 == 1, 0, 1 \\ 0)", "!Division by zero"},
      {"IIF(1.5, 1, 2)", "!Function matching IIF not found."},
      {"FLOAT(2.5)", "!Function matching FLOAT not found."},
  };
  Check(std::begin(cases), std::end(cases));
}

}  // namespace

namespace {

// The whole library as callers see it: every name with every overload, "i" integer, "f" float,
// "s" string, "." further arguments of any type.
struct TOverloadEntry {
  const char* name;
  const char* params;
  char result;
};

constexpr TOverloadEntry kLibrary[] = {
    {"__NOP", "i", 'i'}, {"__NOP", "f", 'f'}, {"__NOP", "s", 's'},
    {"__NEGATE", "i", 'i'}, {"__NEGATE", "f", 'f'},
    {"__ADD", "ii", 'i'}, {"__ADD", "ff", 'f'}, {"__ADD", "ss", 's'},
    {"__SUBTRACT", "ii", 'i'}, {"__SUBTRACT", "ff", 'f'},
    {"__MULTIPLY", "ii", 'i'}, {"__MULTIPLY", "ff", 'f'},
    {"__DIVIDE", "ff", 'f'}, {"__INTDIV", "ii", 'i'}, {"__MOD", "ii", 'i'},
    {"__POW", "fi", 'f'}, {"__POW", "ff", 'f'}, {"__FACTORIAL", "i", 'i'},
    {"__GREATERTHAN", "ii", 'i'}, {"__GREATERTHAN", "ff", 'i'}, {"__GREATERTHAN", "ss", 'i'},
    {"__LESSTHAN", "ii", 'i'}, {"__LESSTHAN", "ff", 'i'}, {"__LESSTHAN", "ss", 'i'},
    {"__GREATERTHANEQUAL", "ii", 'i'}, {"__GREATERTHANEQUAL", "ff", 'i'},
    {"__GREATERTHANEQUAL", "ss", 'i'},
    {"__LESSTHANEQUAL", "ii", 'i'}, {"__LESSTHANEQUAL", "ff", 'i'}, {"__LESSTHANEQUAL", "ss", 'i'},
    {"__NOTEQUAL", "ii", 'i'}, {"__NOTEQUAL", "ff", 'i'}, {"__NOTEQUAL", "ss", 'i'},
    {"__EQUAL", "ii", 'i'}, {"__EQUAL", "ff", 'i'}, {"__EQUAL", "ss", 'i'},
    {"__BITWISEAND", "ii", 'i'}, {"__BITWISEOR", "ii", 'i'}, {"__BITWISEXOR", "ii", 'i'},
    {"__BITWISECOMPLEMENT", "i", 'i'},
    {"__LOGICALAND", "ii", 'i'}, {"__LOGICALOR", "ii", 'i'}, {"__LOGICALXOR", "ii", 'i'},
    {"__LOGICALCOMPLEMENT", "i", 'i'},
    {"__SHIFTLEFT", "ii", 'i'}, {"__SHIFTRIGHT", "ii", 'i'},
    {"INTEGER", "f", 'i'}, {"LONG", "f", 'i'}, {"FLOAT", "i", 'f'}, {"SINGLE", "i", 'f'},
    {"DOUBLE", "i", 'f'}, {"EXTENDED", "i", 'f'}, {"STRING", "s", 's'},
    {"IIF", "iii", 'i'}, {"IIF", "iff", 'f'}, {"IIF", "iss", 's'},
    // numeric
    {"ABS", "i", 'i'}, {"ABS", "f", 'f'}, {"SGN", "f", 'f'}, {"SIGN", "f", 'f'},
    {"INT", "f", 'f'}, {"FRAC", "f", 'f'}, {"CEIL", "f", 'i'}, {"SQRT", "f", 'f'},
    {"SQR", "f", 'f'}, {"EXP", "f", 'f'}, {"EXP2", "f", 'f'}, {"EXP10", "f", 'f'},
    {"LN", "f", 'f'}, {"LOG", "f", 'f'}, {"LOG2", "f", 'f'}, {"LOG10", "f", 'f'},
    {"MIN", "i.", 'i'}, {"MIN", "f.", 'f'}, {"MAX", "i.", 'i'}, {"MAX", "f.", 'f'},
    {"AVERAGE", "f.", 'f'}, {"RAND", "", 'f'}, {"RAND", "f", 'f'}, {"RAND", "ii", 'i'},
    {"SIN", "f", 'f'}, {"COS", "f", 'f'}, {"TAN", "f", 'f'}, {"ATAN", "f", 'f'},
    {"ATN", "f", 'f'}, {"ASIN", "f", 'f'}, {"ACOS", "f", 'f'}, {"SEC", "f", 'f'},
    {"CSC", "f", 'f'}, {"COT", "f", 'f'}, {"SINH", "f", 'f'}, {"COSH", "f", 'f'},
    {"TANH", "f", 'f'}, {"COTH", "f", 'f'}, {"SECH", "f", 'f'}, {"CSCH", "f", 'f'},
    {"ASINH", "f", 'f'}, {"ACOSH", "f", 'f'}, {"ATANH", "f", 'f'}, {"ACOTH", "f", 'f'},
    {"ASECH", "f", 'f'}, {"ACSCH", "f", 'f'},
    // text
    {"ASC", "s", 'i'}, {"ASC", "si", 'i'}, {"CHR", "i", 's'}, {"BASECONVERT", "si", 'i'},
    {"STR", "fii", 's'}, {"LEFT", "si", 's'}, {"RIGHT", "si", 's'}, {"MID", "sii", 's'},
    {"TRIM", "s", 's'}, {"LTRIM", "s", 's'}, {"RTRIM", "s", 's'}, {"UPPER", "s", 's'},
    {"LOWER", "s", 's'}, {"FIND", "ssi", 'i'}, {"FIND", "ss", 'i'}, {"SEARCH", "ssi", 'i'},
    {"SEARCH", "ss", 'i'}, {"ISTRUE", "s", 'i'},
    // date and time
    {"TEXT", "fs", 's'}, {"DATEVALUE", "s", 'f'}, {"TIMEVALUE", "s", 'f'},
    {"DATETIMEVALUE", "s", 'f'},
};

TTypeMask MaskOf(char c) {
  switch (c) {
    case 'i': return tmInteger;
    case 'f': return tmFloat;
    case 's': return tmString;
    default: return tmAny;
  }
}

TEST(MathParserFunctions, EveryOverloadIsRegisteredUnderItsName) {
  RegisterExpressionFunctions();
  static_assert(std::size(kLibrary) == 124);
  std::set<std::string> names;
  for (const TOverloadEntry& e : kLibrary) {
    names.insert(e.name);
    TTypeMaskList params, args;
    for (const char* p = e.params; *p; ++p) {
      params.push_back(MaskOf(*p));
      // A variadic slot is exercised with two arguments of another type.
      if (*p == '.') {
        args.push_back(tmString);
        args.push_back(tmString);
      } else {
        args.push_back(MaskOf(*p));
      }
    }
    TFunctionDefinitionRef def = FindExpressionFunction(e.name, args);
    ASSERT_TRUE(def) << e.name << "(" << e.params << ")";
    EXPECT_EQ(def->Name, e.name);
    EXPECT_EQ(def->Parameters, params) << e.name << "(" << e.params << ")";
    EXPECT_EQ(def->VarArgs, !params.empty() && params.back() == tmAny) << e.name;
    EXPECT_EQ(def->ReturnType, MaskOf(e.result)) << e.name << "(" << e.params << ")";
  }
  EXPECT_EQ(names.size(), 94u);
}

TEST(MathParserFunctions, AmbiguityOnAnOperatorListsItsSymbol) {
  RegisterExpressionFunctions();
  // With (integer, float) both of these take one exact match.
  RegisterExpressionFunction("__SHIFTRIGHT", [](TPrimitiveStack&) {}, {tmFloat, tmFloat}, tmInteger);
  RegisterExpressionFunction("__SHIFTRIGHT", [](TPrimitiveStack&) {}, {tmInteger, tmAny}, tmInteger);
  EXPECT_EQ(ErrorOf("1 shr 2.0"),
            "Multiple function match possibilities.  Disambiguate with type casts.\r\n"
            "The following functions match:\r\n"
            "operator shr(integer, ...)\r\n"
            "operator shr(integer, integer)\r\n"
            "operator shr(float, float)\r\n");
  EXPECT_EQ(ShowEval("256 shr 4"), "i:16");
}

}  // namespace
