#include "objects/expressions/ExpressionParser.h"

#include <gtest/gtest.h>

#include "objects/expressions/ExpressionTestSupport.h"

namespace {

// The tree as text: operators by their function names, calls by their own.
std::string Show(const TOperationNode& n) {
  switch (n.TheType) {
    case 1:
      return std::get<std::string>(n.TheData);
    case 4:
      return std::to_string(std::get<std::int32_t>(n.TheData));
    case 8:
      return exprtest::Show(std::get<double>(n.TheData)).substr(2);
    case 12:
      return "'" + std::get<std::string>(n.TheData) + "'";
    default:
      break;
  }
  std::string out = n.TheOperation == opFunction ? std::get<std::string>(n.TheData)
                                                 : kOperatorTable[n.TheOperation].FunctionName;
  if (n.TheOperation == opGrouping) out = "()";
  out += "(";
  for (std::size_t i = 0; i < n.Parameters.size(); ++i) {
    if (i) out += ", ";
    out += Show(*n.Parameters[i]);
  }
  return out + ")";
}

std::string Tree(const std::string& text) {
  auto root = ParseExpressionText(text);
  return root ? Show(*root) : "none";
}

TEST(ExpressionParser, PrecedenceAndGrouping) {
  const struct {
    const char* text;
    const char* tree;
  } cases[] = {
      {"2 - 3 - 4", "__Subtract(__Subtract(2, 3), 4)"},
      {"2 ^ 3 ^ 2", "__Pow(__Pow(2, 3), 2)"},
      {"1 + 2 * 3", "__Add(1, __Multiply(2, 3))"},
      {"-2 ^ 2", "__Negate(__Pow(2, 2))"},
      {"-2 * 3", "__Multiply(__Negate(2), 3)"},
      {"a - -b", "__Subtract(a, __Negate(b))"},
      {"not a == b", "__LogicalComplement(__Equal(a, b))"},
      {"not a and b", "__LogicalAnd(__LogicalComplement(a), b)"},
      {"a or b and c", "__LogicalOr(a, __LogicalAnd(b, c))"},
      {"a or b xor c", "__LogicalOr(a, __LogicalXor(b, c))"},
      {"-3!", "__Factorial(__Negate(3))"},
      {"2 ^ 3!", "__Pow(2, __Factorial(3))"},
      {"3! ^ 2", "__Factorial(__Pow(3, 2))"},
      {"(1 + 2) * 3", "__Multiply(()(__Add(1, 2)), 3)"},
      {"a bitand b bitor c bitxor d", "__BitwiseOr(__BitwiseAnd(a, b), __BitwiseXor(c, d))"},
      {"1 shl 2 + 3", "__ShiftLeft(1, __Add(2, 3))"},
      {"7 mod 2 \\ 3", "__IntDiv(__Mod(7, 2), 3)"},
      {"bitnot +x", "__BitwiseComplement(__NOP(x))"},
      {"a<b", "__LessThan(a, b)"},
      {"a<>b", "__NotEqual(a, b)"},
      {"a>=b", "__GreaterThanEqual(a, b)"},
      {"AND And and", "__LogicalAnd(AND, and)"},
      {"band", "band"},
      {"not_x", "__LogicalComplement(_x)"},
      {"nothing", "nothing"},
      {"mod mod mod", "__Mod(mod, mod)"},
      {"RAND()", "RAND()"},
      {"f(a, b)", "f(a, b)"},
      {"f (a)", "f(a)"},
      {"f(g(1), (2))", "f(g(1), ()(2))"},
      {"\t1\r\n+\u00a02\u3000", "__Add(1, 2)"},
      {"", "none"},
      {"   ", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tree(c.text), c.tree) << c.text;
}

TEST(ExpressionParser, Literals) {
  const struct {
    const char* text;
    int type;
    const char* shown;
  } cases[] = {
      {"12", 4, "12"},
      {"12.5", 8, "12.5"},
      {".5", 8, "0.5"},
      {"1e5", 8, "100000"},
      {"1e-5", 8, "1.0000000000000001e-05"},
      {"2147483647", 4, "2147483647"},
      {"'It''s'", 12, "'It's'"},
      {"\"say \"\"hi\"\"\"", 12, "'say \"hi\"'"},
      {"'a \"quoted\" word'", 12, "'a \"quoted\" word'"},
      {"''", 12, "''"},
  };
  for (const auto& c : cases) {
    auto root = ParseExpressionText(c.text);
    ASSERT_TRUE(root) << c.text;
    EXPECT_EQ(root->TheType, c.type) << c.text;
    EXPECT_EQ(Show(*root), c.shown) << c.text;
  }
}

TEST(ExpressionParser, SyntaxErrors) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"a = b", "Unexpected token at character 3."},
      {"a >", "Unexpected token at character 3."},
      {"5.", "Unexpected token at character 2."},
      {"2and3", "Unexpected token at character 2."},
      {"1 + 'abc", "Unexpected token at character 5."},
      {"1 +", "Unexpected end of expression."},
      {"-", "Unexpected end of expression."},
      {"(1 + 2", "Unexpected end of expression."},
      {"f(1, 2", "Unexpected end of expression."},
      {"f(1,", "Unexpected end of expression."},
      {"()", "Missing operand at character 2."},
      {"f(1,,2)", "Missing operand at character 5."},
      {"f(,1)", "Missing operand at character 3."},
      {"f(1,)", "Missing operand at character 5."},
      {"(1 +)", "Unexpected token at character 5."},
      {"1 2", "Unexpected token at character 3."},
      {"1 )", "Unexpected token at character 3."},
      {"2147483648", "'2147483648' is not a valid integer value"},
      {"-2147483648", "'2147483648' is not a valid integer value"},
      {"1e999", "'1e999' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    std::string message;
    try {
      ParseExpressionText(c.text);
    } catch (const Exception& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.text;
  }
}

TEST(ExpressionParser, HostileTextFailsOrParsesWithoutExhaustingTheStack) {
  std::string deep(300, '(');
  deep += "1" + std::string(300, ')');
  EXPECT_EQ(exprtest::ErrorOf(deep), "Expression nested too deeply at character 258.");
  std::string nested = std::string(200, '(') + "1" + std::string(200, ')');
  EXPECT_EQ(exprtest::ShowEval(nested), "i:1");

  // Long chains build deep trees; they compile and run.
  std::string sum = "1";
  for (int i = 0; i < 200000; ++i) sum += "+1";
  EXPECT_EQ(exprtest::ShowEval(sum), "i:200001");
  EXPECT_EQ(exprtest::ShowEval(std::string(200000, '-') + "5"), "i:5");

  // Long string literals, plain or full of doubled quotes, are still one token.
  const std::string plain(100000, 'a');
  EXPECT_EQ(exprtest::ShowEval("LEFT('" + plain + "', 3) + RIGHT(\"" + plain + "\", 2)"), "s:aaaaa");
  std::string quotes;
  for (int i = 0; i < 50000; ++i) quotes += "x''";
  EXPECT_EQ(std::get<std::string>(exprtest::Eval("'" + quotes + "'")).size(), 100000u);
}

}  // namespace
