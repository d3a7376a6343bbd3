#include <gtest/gtest.h>

#include <cmath>

#include "objects/expressions/ExpressionTestSupport.h"

namespace {

using exprtest::ErrorOf;
using exprtest::ShowEval;

TEST(NumericFunctions, ElementaryAndRounding) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"ABS(-3)", "i:3"},
      {"ABS(-2.5)", "f:2.5"},
      {"ABS(-2147483647 - 1)", "i:-2147483648"},
      {"SGN(-0.0)", "f:0"},
      {"SGN(-3.5)", "f:-1"},
      {"SIGN(7)", "f:1"},
      {"INT(2.7)", "f:2"},
      {"INT(-2.7)", "f:-2"},
      {"INT(0.5)", "f:0"},
      {"INT(-0.5)", "f:0"},
      {"INT(1e300)", "f:1.0000000000000001e+300"},
      {"FRAC(2.75)", "f:0.75"},
      {"FRAC(-2.75)", "f:-0.75"},
      {"FRAC(-0.25)", "f:-0.25"},
      {"FRAC(1e300)", "f:0"},
      {"CEIL(2.0)", "i:2"},
      {"CEIL(2.1)", "i:3"},
      {"CEIL(-2.9)", "i:-2"},
      {"CEIL(-2.5)", "i:-2"},
      {"CEIL(2147483647.5)", "i:-2147483648"},
      {"FLOAT(CEIL(2.5))", "f:3"},
      {"SQR(16)", "f:4"},
      {"SQRT(2) * SQRT(2) > 1.999", "i:1"},
      {"LOG(1)", "f:0"},
      {"LN(0)", "f:-inf"},
      {"LN(-1)", "f:nan"},
      {"SQRT(-1)", "f:nan"},
      {"LOG10(1000)", "f:3"},
      {"LOG2(8)", "f:3"},
      {"EXP(0)", "f:1"},
      {"EXP2(10)", "f:1024"},
      {"EXP10(-2)", "f:0.01"},
      {"EXP10(0.5) > 3.16", "i:1"},
      {"ATANH(1)", "f:inf"},
      {"ATANH(-1)", "f:-inf"},
      {"ASECH(1)", "f:0"},
      {"ASECH(0)", "f:inf"},
      {"ACSCH(0)", "f:inf"},
      {"COT(0)", "f:inf"},
      {"COTH(0)", "f:inf"},
      {"CSCH(0)", "f:inf"},
      {"ACOSH(0.5)", "f:nan"},
      {"ACOSH(1)", "f:0"},
      {"ASIN(2)", "f:nan"},
      {"SIN(0)", "f:0"},
      {"COS(0)", "f:1"},
      {"SEC(0)", "f:1"},
      {"ATN(1) * 4 == ATAN(1) * 4", "i:1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowEval(c.text), c.result) << c.text;
}

TEST(NumericFunctions, TrigonometryFollowsTheMathLibrary) {
  const double x = 0.7;
  const struct {
    const char* name;
    double expected;
  } cases[] = {
      {"SIN", std::sin(x)},   {"COS", std::cos(x)},   {"TAN", std::tan(x)},
      {"ASIN", std::asin(x)}, {"ACOS", std::acos(x)}, {"ATAN", std::atan(x)},
      {"SINH", std::sinh(x)}, {"COSH", std::cosh(x)}, {"TANH", std::tanh(x)},
      {"SEC", 1 / std::cos(x)}, {"CSC", 1 / std::sin(x)}, {"COT", 1 / std::tan(x)},
      {"COTH", 1 / std::tanh(x)}, {"SECH", 1 / std::cosh(x)}, {"CSCH", 1 / std::sinh(x)},
      {"ASINH", std::asinh(x)}, {"ATANH", std::atanh(x)}, {"ASECH", std::acosh(1 / x)},
      {"ACSCH", std::asinh(1 / x)}, {"ACOTH", std::atanh(1 / 1.7)},
  };
  for (const auto& c : cases) {
    const std::string arg = std::string(c.name) == "ACOTH" ? "(1.7)" : "(0.7)";
    const TExpressionValue v = exprtest::Eval(std::string(c.name) + arg);
    ASSERT_EQ(v.index(), 2u) << c.name;
    EXPECT_NEAR(std::get<double>(v), c.expected, 1e-14) << c.name;
  }
  EXPECT_NEAR(std::get<double>(exprtest::Eval("ACOSH(2.5)")), std::acosh(2.5), 1e-14);
  EXPECT_NEAR(std::get<double>(exprtest::Eval("ACSCH(-0.5)")), std::asinh(-2.0), 1e-14);
}

TEST(NumericFunctions, Aggregates) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"MIN(3, 1, 2)", "i:1"},
      {"MAX(3, 1, 2)", "i:3"},
      {"MIN(1, 2.5)", "i:1"},
      {"MIN(1, 0.5)", "i:0"},
      {"MIN(2.5, 1)", "f:1"},
      {"MAX(2.5, 7, -1.5)", "f:7"},
      {"MIN(5, 'abc')", "i:0"},
      {"AVERAGE(1, 2)", "f:1.5"},
      {"AVERAGE(1, 2, 'x')", "f:1"},
      {"MIN(0.0 / 0.0, 1)", "f:nan"},
      {"MIN(1.0, 0.0 / 0.0, 0.5)", "f:0.5"},
      {"MAX(1.0, 0.0 / 0.0)", "f:1"},
      {"MIN(1, 2, 3) + MAX(4, 5) * 10", "i:51"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowEval(c.text), c.result) << c.text;
  EXPECT_EQ(ErrorOf("MIN(5)"), "Function matching MIN not found.");
  EXPECT_EQ(ErrorOf("AVERAGE(5)"), "Function matching AVERAGE not found.");
}

TEST(NumericFunctions, RandomNumbers) {
  RegisterExpressionFunctions();
  IExpressionPtr draw = CreateExpressionFromText("RAND()");
  IExpressionPtr last = CreateExpressionFromText("RAND(0)");
  IExpressionPtr dice = CreateExpressionFromText("RAND(1, 7)");
  for (int i = 0; i < 200; ++i) {
    const double r = std::get<double>(draw->Evaluate());
    EXPECT_TRUE(r >= 0 && r < 1) << r;
    EXPECT_EQ(std::get<double>(last->Evaluate()), r);
    const std::int32_t d = std::get<std::int32_t>(dice->Evaluate());
    EXPECT_TRUE(d >= 1 && d <= 6) << d;
    EXPECT_EQ(std::get<double>(last->Evaluate()), d);
  }
  EXPECT_EQ(ShowEval("RAND(5, 5)"), "i:5");
  EXPECT_EQ(ShowEval("RAND(5, 2)"), "i:5");
  const std::int32_t wide = std::get<std::int32_t>(exprtest::Eval("RAND(-2147483647 - 1, 2147483647)"));
  EXPECT_LT(wide, 2147483647);

  // A negative argument reseeds: the same sequence follows.
  const double a1 = std::get<double>(exprtest::Eval("RAND(-3.5)"));
  const double a2 = std::get<double>(exprtest::Eval("RAND()"));
  EXPECT_EQ(std::get<double>(exprtest::Eval("RAND(-3.5)")), a1);
  EXPECT_EQ(std::get<double>(exprtest::Eval("RAND(2)")), a2);
  // Small whole numbers have the same low 32 bits.
  EXPECT_EQ(std::get<double>(exprtest::Eval("RAND(-1)")), std::get<double>(exprtest::Eval("RAND(-2)")));
}

}  // namespace
