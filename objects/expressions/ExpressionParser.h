// Expression text to an operation tree: tokens by regular expression, operands built from
// prefix operators, a primary and postfix operators, infix operators placed by precedence.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "objects/expressions/ExpressionOperators.h"
#include "objects/expressions/ExpressionValues.h"

enum TToken : std::uint8_t {
  tokNone,
  tokIdentifier,
  tokInteger,
  tokFloat,
  tokString,
  tokMinus,
  tokPlus,
  tokStar,
  tokSlash,
  tokGT,
  tokLT,
  tokGTE,
  tokLTE,
  tokNE,
  tokEQ,
  tokBitAnd,
  tokBitOr,
  tokBitXor,
  tokBitNot,
  tokAnd,
  tokOr,
  tokXor,
  tokNot,
  tokShl,
  tokShr,
  tokMod,
  tokHat,
  tokExclamation,
  tokBackslash,
  tokLParen,
  tokRParen,
  tokComma,
};
constexpr int kTokenKinds = tokComma + 1;

// A literal's value, or the identifier's text of a variable reference or call.
using TNodeData = std::variant<std::monostate, std::int32_t, double, std::string>;

class TOperationNode {
 public:
  TOperation TheOperation = opNone;
  // 1 variable reference; 2 operator, call or group; 4, 8, 12 integer, float, string literal.
  TTypeMask TheType = 0;
  TNodeData TheData;
  TOperationNode* Parent = nullptr;
  std::vector<std::unique_ptr<TOperationNode>> Parameters;  // operands in order

  // Children from the last to the first, each the same way, then the node itself.
  template <class F>
  void PostOrderTraverseRight2Left(F&& proc) {
    for (auto it = Parameters.rbegin(); it != Parameters.rend(); ++it)
      (*it)->PostOrderTraverseRight2Left(proc);
    proc(*this);
  }
};

// Compiles the token patterns once; parsing does it on first use as well.
void InitializeExpressionTokens();

// None for an empty or blank text. Syntax errors raise EExpressionError with the 1-based
// character position; numeric literals out of range raise EConvertError.
std::unique_ptr<TOperationNode> ParseExpressionText(const std::string& text);
