#include "objects/expressions/ExpressionProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>

#include "objects/expressions/ExpressionParser.h"
#include "objects/expressions/ExpressionTestSupport.h"

namespace {

using exprtest::ErrorOf;
using exprtest::ShowEval;

// The program as text: constants, variables as "var", calls as "name/argc".
std::string Steps(const std::string& text) {
  RegisterExpressionFunctions();
  auto e = std::dynamic_pointer_cast<IExpressionDebug>(CreateExpressionFromText(text));
  std::string out;
  e->EnumerateSteps([&](TTypeMask op, const TFunctionCallDefinitionPublic* def,
                        const TExpressionValue& v) {
    if (!out.empty()) out += " ";
    if ((op & 3) == 2)
      out += def->Name + "/" + std::to_string(std::get<std::int32_t>(v));
    else if ((op & 3) == 1)
      out += "var";
    else
      out += exprtest::Show(v);
  });
  return out;
}

TEST(ExpressionProgram, StepsAreReversePolishWithTheFirstArgumentOnTop) {
  EXPECT_EQ(Steps("7 - 2"), "i:2 i:7 __SUBTRACT/2");
  EXPECT_EQ(Steps("(5)"), "i:5 __NOP/1");
  EXPECT_EQ(Steps("MIN(1, 2, 3)"), "i:3 i:2 i:1 MIN/3");
  EXPECT_EQ(Steps("2 * 3 + 1"), "i:1 i:3 i:2 __MULTIPLY/2 __ADD/2");
  EXPECT_EQ(ShowEval("7 - 2"), "i:5");
  EXPECT_EQ(ShowEval("7 / 2"), "f:3.5");
  EXPECT_EQ(ShowEval("   "), "null");
  EXPECT_EQ(ShowEval("__Add(1, 2)"), "i:3");
}

TEST(ExpressionProgram, VariablesAreReadThroughTheirAddressAtEveryEvaluation) {
  RegisterExpressionFunctions();
  double x = 1.5;
  std::int32_t n = 7;
  std::string name = "bus";
  BindExpressionFloatVariable("x", &x);
  BindExpressionVariable(" N ", tmInteger, &n);
  BindExpressionStringVariable("Name", &name);
  IExpressionPtr e = CreateExpressionFromText("x + 1");
  IExpressionPtr sum = CreateExpressionFromText("n * 2 + x");
  IExpressionPtr text = CreateExpressionFromText("NAME + '1'");
  double other = 100;
  BindExpressionFloatVariable("x", &other);  // rebinding changes nothing already compiled
  UnbindExpressionVariable("x");
  UnbindExpressionVariable("n");
  UnbindExpressionVariable("name");
  UnbindExpressionVariable("never bound");

  EXPECT_EQ(exprtest::Show(e->Evaluate()), "f:2.5");
  x = -4;
  n = 3;
  name = "gen";
  EXPECT_EQ(exprtest::Show(e->Evaluate()), "f:-3");
  EXPECT_EQ(exprtest::Show(sum->Evaluate()), "f:2");
  EXPECT_EQ(exprtest::Show(text->Evaluate()), "s:gen1");
  EXPECT_EQ(ErrorOf("x + 1"), "Variable x not defined.");
}

TEST(ExpressionProgram, CompileErrors) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"undefinedVar + 1", "Variable undefinedVar not defined."},
      {"MAX(1, Nope)", "Variable Nope not defined."},
      {"foo(1)", "Function matching foo not found."},
      {"'a' - 1", "Function matching __Subtract not found."},
      {"'a' + 1", "Function matching __Add not found."},
      {"MIN(1)", "Function matching MIN not found."},
      {"RAND(1, 2, 3)", "Function matching RAND not found."},
      {"FLOAT(2.5)", "Function matching FLOAT not found."},
      {"IIF(1.5, 1, 2)", "Function matching IIF not found."},
      {"1 and 2.0", "Function matching __LogicalAnd not found."},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(ExpressionProgram, OverloadResolution) {
  RegisterExpressionFunctions();
  // Exact matches decide; a float parameter takes an integer.
  EXPECT_EQ(FindExpressionFunction("MIN", {tmInteger, tmFloat})->Parameters,
            (TTypeMaskList{tmInteger, tmAny}));
  EXPECT_EQ(FindExpressionFunction("  min ", {tmFloat, tmInteger})->Parameters,
            (TTypeMaskList{tmFloat, tmAny}));
  EXPECT_EQ(FindExpressionFunction("__Add", {tmInteger, tmFloat})->Parameters,
            (TTypeMaskList{tmFloat, tmFloat}));
  EXPECT_TRUE(FindExpressionFunction("RAND", {})->Parameters.empty());
  EXPECT_EQ(FindExpressionFunction("Rand", {tmInteger})->Parameters, (TTypeMaskList{tmFloat}));
  EXPECT_EQ(FindExpressionFunction("RAND", {tmInteger, tmInteger})->ReturnType, tmInteger);
  EXPECT_EQ(FindExpressionFunction("RAND", {tmString}), nullptr);
  EXPECT_EQ(FindExpressionFunction("NoSuchName", {}), nullptr);
  EXPECT_EQ(TypeMaskListToText({4, 8, 12, 0}), "integer, float, string, ...");
  EXPECT_EQ(TypeMaskListToText({}), "");
}

void Push7(TPrimitiveStack& s) {
  s.PopInteger();
  s.PopInteger();
  s.PushInteger(7);
}

void Push7FromText(TPrimitiveStack& s) {
  s.PopString();
  s.PushInteger(7);
}

TEST(ExpressionProgram, AmbiguityListsEveryOverloadAndReplacementKeepsTheLastBody) {
  RegisterExpressionFunctions();
  RegisterExpressionFunction("TESTAMBIG", &Push7, {tmFloat, tmInteger}, tmInteger);
  RegisterExpressionFunction("TESTAMBIG", &Push7, {tmInteger, tmFloat}, tmInteger);
  RegisterExpressionFunction("TESTAMBIG", &Push7FromText, {tmString}, tmInteger);
  EXPECT_EQ(ErrorOf("TestAmbig(1, 2)"),
            "Multiple function match possibilities.  Disambiguate with type casts.\r\n"
            "The following functions match:\r\n"
            "TESTAMBIG(string)\r\n"
            "TESTAMBIG(integer, float)\r\n"
            "TESTAMBIG(float, integer)\r\n");
  EXPECT_EQ(ShowEval("TestAmbig(1.0, 2)"), "i:7");

  // An expression compiled against a body keeps it after the name is registered anew.
  IExpressionPtr before = CreateExpressionFromText("TESTAMBIG('x')");
  RegisterExpressionFunction(
      "TESTAMBIG", [](TPrimitiveStack& s) { s.PopString(); s.PushInteger(8); }, {tmString},
      tmInteger);
  EXPECT_EQ(ShowEval("TESTAMBIG('x')"), "i:8");
  EXPECT_EQ(exprtest::Show(before->Evaluate()), "i:7");

  // Operators are listed by their symbols. Two-argument overloads of a prefix operator
  // leave every expression of the other tests alone.
  RegisterExpressionFunction("__BitwiseComplement", &Push7, {tmFloat, tmAny}, tmInteger);
  RegisterExpressionFunction("__BitwiseComplement", &Push7, {tmFloat, tmFloat}, tmInteger);
  EXPECT_EQ(ErrorOf("__BitwiseComplement(1, 2)"),
            "Multiple function match possibilities.  Disambiguate with type casts.\r\n"
            "The following functions match:\r\n"
            "operator bitnot(integer)\r\n"
            "operator bitnot(float, ...)\r\n"
            "operator bitnot(float, float)\r\n");
}

TEST(ExpressionProgram, StaticTypeDecidesTheFinalConversion) {
  RegisterExpressionFunctions();
  RegisterExpressionFunction("TESTLIESTRING", [](TPrimitiveStack& s) { s.PushInteger(5); }, {},
                             tmString);
  RegisterExpressionFunction("TESTLIEINT", [](TPrimitiveStack& s) { s.PushFloat(-2.9); }, {},
                             tmInteger);
  EXPECT_EQ(ShowEval("TESTLIESTRING()"), "s:");
  EXPECT_EQ(ShowEval("TESTLIEINT()"), "i:-2");
  EXPECT_EQ(ShowEval("FLOAT(TESTLIEINT())"), "f:-2.8999999999999999");
}

TEST(ExpressionProgram, AFailedEvaluationLeavesNothingForTheNext) {
  RegisterExpressionFunctions();
  std::int32_t d = 0;
  BindExpressionVariable("d", tmInteger, &d);
  IExpressionPtr e = CreateExpressionFromText("'abc' + STR(1 + 10 \\ d, 0, 0)");
  UnbindExpressionVariable("d");
  EXPECT_THROW(e->Evaluate(), EExpressionError);
  EXPECT_THROW(e->Evaluate(), EExpressionError);
  d = 5;
  EXPECT_EQ(exprtest::Show(e->Evaluate()), "s:abc3");
}

TEST(ExpressionProgram, BodiesThatBreakTheStackContractFailCleanly) {
  RegisterExpressionFunctions();
  RegisterExpressionFunction("TESTPUSHTWO", [](TPrimitiveStack& s) { s.PushInteger(1); s.PushInteger(2); }, {}, tmInteger);
  RegisterExpressionFunction("TESTPUSHMANY", [](TPrimitiveStack& s) { for (;;) s.PushInteger(1); }, {}, tmInteger);
  RegisterExpressionFunction("TESTPOPMANY", [](TPrimitiveStack& s) { for (;;) s.PopInteger(); }, {}, tmInteger);
  const std::string stateError =
      "Internal expression state error: stack not empty at end of evaluation.  Please contact "
      "Kestrom for assistance.";
  EXPECT_EQ(ErrorOf("TESTPUSHTWO()"), stateError);
  EXPECT_EQ(ErrorOf("TESTPUSHMANY()"), stateError);
  EXPECT_EQ(ErrorOf("TESTPOPMANY()"), stateError);
}

}  // namespace

namespace {

// What one evaluation gives: the Show form, or "!" and the message raised.
std::string Outcome(IExpression& e) {
  try {
    return exprtest::Show(e.Evaluate());
  } catch (const std::exception& x) {
    return std::string("!") + x.what();
  }
}

std::shared_ptr<TExpression> Compile(const std::string& text, bool specialize) {
  std::unique_ptr<TOperationNode> root = ParseExpressionText(text);
  return FlattenExpressionTreeIntoRPNAndSimplify(*root, specialize);
}

}  // namespace

// Node trees must give what the value stack gives, bit for bit and error for error,
// whatever the bound values.
TEST(ExpressionProgram, NumericTreeAgreesWithTheValueStack) {
  RegisterExpressionFunctions();
  double f = 0, g = 0;
  std::int32_t n = 0, m = 0;
  BindExpressionFloatVariable("f", &f);
  BindExpressionFloatVariable("g", &g);
  BindExpressionVariable("n", tmInteger, &n);
  BindExpressionVariable("m", tmInteger, &m);
  const struct {
    const char* text;
    char form;  // 't': a node tree; 'p': numeric parts as node trees; 's': the stack alone
  } cases[] = {
      {"f*g+3.5", 't'},
      {"(f+g)*(f-g)/2", 't'},
      {"IIF(f>g,f,g)", 't'},
      {"SQRT(f*f+g*g)", 't'},
      {"(f * 2.5 + g / 3 - 1) ^ 2 + SQRT(f * g)", 't'},
      {"f > 1 and g <= 100 and not (f == g) or MIN(f, g, 5) > 4", 't'},
      {"n + m", 't'},
      {"n - m * 3", 't'},
      {"n * m", 't'},
      {"-n", 't'},
      {"-f", 't'},
      {"+n", 't'},
      {"n \\ m", 't'},
      {"n mod m", 't'},
      {"n / m", 't'},
      {"f ^ n", 't'},
      {"f ^ g", 't'},
      {"n ^ m", 't'},
      {"n!", 't'},
      {"(n mod 14)!", 't'},
      {"n shl m", 't'},
      {"n shr m", 't'},
      {"n bitand m bitor 6 bitxor bitnot m", 't'},
      {"n and m or not n xor m", 't'},
      {"n > m", 't'},
      {"n >= f", 't'},
      {"f < g", 't'},
      {"f <= m", 't'},
      {"f <> g", 't'},
      {"n == m", 't'},
      {"INTEGER(f)", 't'},
      {"INTEGER(f) + 1", 't'},
      {"FLOAT(INTEGER(f))", 't'},
      {"LONG(f * g) * n", 't'},
      {"DOUBLE(n) / 3", 't'},
      {"INTEGER(f) \\ INTEGER(g)", 't'},
      {"IIF(n, f, n)", 't'},
      {"IIF(INTEGER(f), n, m)", 't'},
      {"IIF(n > 0, 1, 1 \\ m)", 't'},
      {"IIF(0 \\ m > 0, 13!, n)", 't'},
      {"(1 \\ m) + 13!", 't'},
      {"MIN(n, m, f)", 't'},
      {"MAX(f, g, n, 0.5)", 't'},
      {"MIN(1 \\ m, 13!)", 't'},
      {"AVERAGE(f, g, n)", 't'},
      {"CEIL(f) + CEIL(g)", 't'},
      {"FLOAT(CEIL(f))", 't'},
      {"ABS(n) + ABS(f)", 't'},
      {"SGN(g) + INT(f) + FRAC(g) + EXP(g) + LN(f) + LOG10(f) + LOG2(f)", 't'},
      {"SIN(f) + COS(g) + TAN(f) + ATAN(g) + ASINH(f) + ACOSH(f) + ATANH(g)", 't'},
      {"EXP2(f) + EXP10(g) + SECH(f) + CSCH(g) + ASECH(g) + ACSCH(f)", 't'},
      {"(f)", 't'},
      {"f", 't'},
      {"n", 't'},
      {"7", 't'},
      {"2.5", 't'},
      {"INTEGER(2.5)", 't'},
      {"RAND(n, n) + f", 's'},  // no node for the random functions
      {"RAND(n * 2, n * 2) + f", 'p'},  // an empty range draws nothing
      {"ASC(STR(f, 0, 2)) + n", 's'},
      {"IIF(n > 0, 'a', 'b')", 'p'},
      {"STR(INTEGER(f * g), 0, 3)", 'p'},  // a cast keeps the float as it is
      {"IIF(INTEGER(f), 'a', 'b')", 'p'},
      {"IIF(n, 'a', 'b') + STR(f, 0, 1)", 's'},  // lone variables stay steps
      {"STR(2 * 3.5 + f, 0, 1) + STR(1 \\ 0, 0, 0)", 'p'},  // folded, and not folded
      {"STR(f * g + n, 0, 3) + STR(-g, n \\ 3, 2)", 'p'},
      {"'x' + STR(1 \\ m, 0, 0) + STR(13! + INTEGER(f), 0, 0)", 'p'},
      {"IIF(FIND('a', 'cba') > n, 'a' + STR(CEIL(f), 0, 1), STR(FLOAT(INTEGER(g)), 0, 4))", 'p'},
  };
  const double floats[] = {2.75, -0.5, 0.0, 1e300, -1e-300, std::nan(""), 3.0};
  const std::int32_t ints[] = {7, 0, -1, INT32_MIN, INT32_MAX, 12, 13};
  for (const auto& c : cases) {
    std::shared_ptr<TExpression> tree = Compile(c.text, true);
    std::shared_ptr<TExpression> stack = Compile(c.text, false);
    EXPECT_EQ(tree->IsSpecialized(), c.form == 't') << c.text;
    EXPECT_EQ(tree->HasNumericParts(), c.form == 'p') << c.text;
    EXPECT_FALSE(stack->IsSpecialized() || stack->HasNumericParts()) << c.text;
    for (std::size_t k = 0; k < std::size(floats); ++k) {
      f = floats[k];
      g = floats[(k + 3) % std::size(floats)];
      n = ints[k];
      m = ints[(k + 2) % std::size(ints)];
      EXPECT_EQ(Outcome(*tree), Outcome(*stack)) << c.text << " with f=" << f << " g=" << g
                                                 << " n=" << n << " m=" << m;
    }
  }
  for (const char* name : {"f", "g", "n", "m"}) UnbindExpressionVariable(name);
}

// Long operator chains make trees too deep to walk by recursion; they stay on the stack.
TEST(ExpressionProgram, DeepNumericProgramsStayOnTheValueStack) {
  RegisterExpressionFunctions();
  std::int32_t one = 1;
  BindExpressionVariable("one", tmInteger, &one);
  std::string shallow = "1", deep = "1", constant = "1";
  for (int k = 0; k < 150; ++k) shallow += " + one";
  for (int k = 0; k < 5000; ++k) deep += " + one";
  for (int k = 0; k < 5000; ++k) constant += " + 1";
  std::shared_ptr<TExpression> s = Compile(shallow, true);
  std::shared_ptr<TExpression> d = Compile(deep, true);
  std::shared_ptr<TExpression> c = Compile(constant, true);
  UnbindExpressionVariable("one");
  EXPECT_TRUE(s->IsSpecialized());
  EXPECT_FALSE(d->IsSpecialized());
  EXPECT_TRUE(d->HasNumericParts());  // the first terms still make one node tree
  EXPECT_TRUE(c->IsSpecialized());    // folded term by term into one constant
  EXPECT_EQ(Outcome(*s), "i:151");
  EXPECT_EQ(Outcome(*d), "i:5001");
  EXPECT_EQ(Outcome(*c), "i:5001");
}

// Bodies registered by the program have no node: their calls run on the value stack.
TEST(ExpressionProgram, ProgramBodiesRunOnTheValueStack) {
  RegisterExpressionFunctions();
  RegisterExpressionFunction(
      "TESTTWICE", [](TPrimitiveStack& s) { s.PushFloat(2 * s.PopFloat()); }, {tmFloat},
      tmFloat);
  std::shared_ptr<TExpression> e = Compile("TESTTWICE(1.5) + 1", true);
  EXPECT_FALSE(e->IsSpecialized() || e->HasNumericParts());
  EXPECT_EQ(Outcome(*e), "f:4");
}

// Text bodies read their arguments in place; a number where a text is expected still reads
// as the empty text, and a text where a number is expected as 0.
TEST(ExpressionProgram, TextBodiesConvertLyingArgumentsAsPopsDo) {
  RegisterExpressionFunctions();
  RegisterExpressionFunction("TESTNUMBERASTEXT", [](TPrimitiveStack& s) { s.PushInteger(5); }, {},
                             tmString);
  RegisterExpressionFunction(
      "TESTTEXTASNUMBER", [](TPrimitiveStack& s) { s.PushString(std::string("12")); }, {},
      tmInteger);
  const exprtest::TCase cases[] = {
      {"UPPER(TESTNUMBERASTEXT())", "s:"},
      {"TRIM(TESTNUMBERASTEXT()) + 'x'", "s:x"},
      {"'a' + TESTNUMBERASTEXT()", "s:a"},
      {"TESTNUMBERASTEXT() + 'a'", "s:a"},
      {"TESTNUMBERASTEXT() == ''", "i:1"},
      {"IIF(1, TESTNUMBERASTEXT(), 'b')", "s:"},
      {"IIF(0, 'b', TESTNUMBERASTEXT())", "s:"},
      {"IIF(0, TESTNUMBERASTEXT(), 'b')", "s:b"},
      {"FIND(TESTNUMBERASTEXT(), 'abc')", "i:0"},
      {"SEARCH('B', 'abc' + TESTNUMBERASTEXT())", "i:2"},
      {"ASC(TESTNUMBERASTEXT())", "i:0"},
      {"ISTRUE(TESTNUMBERASTEXT())", "i:0"},
      {"LEFT('abc', TESTTEXTASNUMBER())", "s:"},
      {"MID('abcdef', TESTTEXTASNUMBER(), 2)", "s:ab"},
      {"TESTTEXTASNUMBER() + 1", "i:1"},
      {"STR(TESTTEXTASNUMBER(), 0, 0)", "s:0"},
      {"DATEVALUE(TESTNUMBERASTEXT())", "f:0"},
  };
  exprtest::Check(std::begin(cases), std::end(cases));
}

// EvaluateInto gives what Evaluate gives, reusing the text it is handed, and leaves it alone
// when the evaluation fails.
TEST(ExpressionProgram, EvaluateIntoAgreesWithEvaluate) {
  RegisterExpressionFunctions();
  std::string name;
  std::int32_t d = 1;
  BindExpressionStringVariable("name", &name);
  BindExpressionVariable("d", tmInteger, &d);
  const char* texts[] = {
      "UPPER(LEFT(name, 9)) + '-' + STR(10 \\ d, 0, 2) + IIF(FIND('BUS', name) > 0, ' bus', '')",
      "MID(name, 2, 70) + RIGHT(name, 3)",
      "TRIM('  ' + name + '  ')",
      "name",
      "10 \\ d",
      "IIF(d > 0, name, LOWER(name))",
  };
  const std::string names[] = {"GENERATOR_BUS_1042", "", "x", std::string(100, 'b')};
  for (const char* text : texts) {
    IExpressionPtr e = CreateExpressionFromText(text);
    TExpressionValue into = std::string("left over");
    for (const std::string& n : names) {
      for (std::int32_t dv : {1, 0, 3}) {
        name = n + "_bus";
        d = dv;
        const std::string expected = Outcome(*e);
        const TExpressionValue before = into;
        std::string got;
        try {
          e->EvaluateInto(into);
          got = exprtest::Show(into);
        } catch (const std::exception& x) {
          got = std::string("!") + x.what();
          EXPECT_EQ(into, before) << text;
        }
        EXPECT_EQ(got, expected) << text << " with name=" << name << " d=" << d;
      }
    }
  }
  UnbindExpressionVariable("name");
  UnbindExpressionVariable("d");
}
