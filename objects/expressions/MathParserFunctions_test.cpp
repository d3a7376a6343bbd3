#include "objects/expressions/MathParserFunctions.h"

#include <gtest/gtest.h>

#include <limits>

#include "objects/expressions/ExpressionTestSupport.h"

namespace {

using exprtest::ErrorOf;
using exprtest::ShowEval;

struct TCase {
  const char* text;
  const char* result;  // exprtest::Show form, or the error message after "!"
};

void Check(const TCase* begin, const TCase* end) {
  for (const TCase* c = begin; c != end; ++c) {
    if (c->result[0] == '!')
      EXPECT_EQ(ErrorOf(c->text), c->result + 1) << c->text;
    else
      EXPECT_EQ(ShowEval(c->text), c->result) << c->text;
  }
}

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
