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

  TOperationNode() = default;
  TOperationNode(const TOperationNode&) = delete;
  TOperationNode& operator=(const TOperationNode&) = delete;
  // Long operator chains ("1+1+...+1") make deep trees: freed without recursion.
  ~TOperationNode() {
    std::vector<std::unique_ptr<TOperationNode>> pending;
    for (auto& p : Parameters)
      if (p) pending.push_back(std::move(p));
    while (!pending.empty()) {
      std::unique_ptr<TOperationNode> n = std::move(pending.back());
      pending.pop_back();
      for (auto& p : n->Parameters)
        if (p) pending.push_back(std::move(p));
    }
  }

  // Children from the last to the first, each the same way, then the node itself; walked
  // without recursion for the same reason.
  template <class F>
  void PostOrderTraverseRight2Left(F&& proc) {
    struct TFrame {
      TOperationNode* Node;
      std::size_t Visited;  // children done, counted from the last
    };
    std::vector<TFrame> stack{{this, 0}};
    while (!stack.empty()) {
      TFrame& f = stack.back();
      if (f.Visited < f.Node->Parameters.size()) {
        TOperationNode* child = f.Node->Parameters[f.Node->Parameters.size() - 1 - f.Visited].get();
        ++f.Visited;
        stack.push_back({child, 0});
      } else {
        TOperationNode* n = f.Node;
        stack.pop_back();
        proc(*n);
      }
    }
  }
};

// Compiles the token patterns once; parsing does it on first use as well.
void InitializeExpressionTokens();

// None for an empty or blank text. Syntax errors raise EExpressionError with the 1-based
// character position; numeric literals out of range raise EConvertError.
std::unique_ptr<TOperationNode> ParseExpressionText(const std::string& text);
