#include "objects/expressions/ExpressionParser.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <string_view>
#include <vector>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/StringClassUnit.h"

namespace {

// Keyword patterns list both cases of each letter and need a following character that is no
// ASCII letter or digit (or the end), which they do not consume.
#define KS_KEYWORD_END "([^A-Za-z0-9]|\\Z)"

struct TTokenPattern {
  const char* Pattern;  // nullptr: never matches
  int Length;           // characters consumed; 0 = the whole match
};

constexpr TTokenPattern kTokenPatterns[kTokenKinds] = {
    {nullptr, 0},                                            // tokNone
    {"[A-Za-z_]+[A-Za-z0-9_]*", 0},                          // tokIdentifier
    {"[-+]?[0-9]+", 0},                                      // tokInteger
    {"[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?", 0},          // tokFloat
    // Possessive runs: a long literal needs no backtracking state, which would run out.
    {"'[^']*+(?:''[^']*+)*+'|\"[^\"]*+(?:\"\"[^\"]*+)*+\"", 0},  // tokString
    {"-", 1},                                                // tokMinus
    {"\\+", 1},                                              // tokPlus
    {"\\*", 1},                                              // tokStar
    {"/", 1},                                                // tokSlash
    {">[^=]", 1},                                            // tokGT
    {"<[^>=]", 1},                                           // tokLT
    {">=", 2},                                               // tokGTE
    {"<=", 2},                                               // tokLTE
    {"<>", 2},                                               // tokNE
    {"==", 2},                                               // tokEQ
    {"[Bb][Ii][Tt][Aa][Nn][Dd]" KS_KEYWORD_END, 6},          // tokBitAnd
    {"[Bb][Ii][Tt][Oo][Rr]" KS_KEYWORD_END, 5},              // tokBitOr
    {"[Bb][Ii][Tt][Xx][Oo][Rr]" KS_KEYWORD_END, 6},          // tokBitXor
    {"[Bb][Ii][Tt][Nn][Oo][Tt]" KS_KEYWORD_END, 6},          // tokBitNot
    {"[Aa][Nn][Dd]" KS_KEYWORD_END, 3},                      // tokAnd
    {"[Oo][Rr]" KS_KEYWORD_END, 2},                          // tokOr
    {"[Xx][Oo][Rr]" KS_KEYWORD_END, 3},                      // tokXor
    {"[Nn][Oo][Tt]" KS_KEYWORD_END, 3},                      // tokNot
    {"[Ss][Hh][Ll]" KS_KEYWORD_END, 3},                      // tokShl
    {"[Ss][Hh][Rr]" KS_KEYWORD_END, 3},                      // tokShr
    {"[Mm][Oo][Dd]" KS_KEYWORD_END, 3},                      // tokMod
    {"\\^", 1},                                              // tokHat
    {"!", 1},                                                // tokExclamation
    {"\\\\", 1},                                             // tokBackslash
    {"\\(", 1},                                              // tokLParen
    {"\\)", 1},                                              // tokRParen
    {",", 1},                                                // tokComma
};
#undef KS_KEYWORD_END

// The compiled patterns, anchored at the start offset (a match must begin exactly there).
class TTokenMatchers {
 public:
  TTokenMatchers() {
    for (int k = 0; k < kTokenKinds; ++k) {
      FCode[k] = nullptr;
      if (!kTokenPatterns[k].Pattern) continue;
      int err = 0;
      PCRE2_SIZE offset = 0;
      FCode[k] = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kTokenPatterns[k].Pattern),
                               PCRE2_ZERO_TERMINATED, PCRE2_ANCHORED, &err, &offset, nullptr);
      if (FCode[k]) pcre2_jit_compile(FCode[k], PCRE2_JIT_COMPLETE);  // stays interpreted without JIT
    }
  }
  ~TTokenMatchers() {
    for (pcre2_code* c : FCode) pcre2_code_free(c);
  }
  const pcre2_code* Code(int kind) const { return FCode[kind]; }

 private:
  std::array<pcre2_code*, kTokenKinds> FCode;
};

const TTokenMatchers& Matchers() {
  static const TTokenMatchers matchers;
  return matchers;
}

struct TMatchData {
  pcre2_match_data* Data = pcre2_match_data_create(4, nullptr);
  ~TMatchData() { pcre2_match_data_free(Data); }
};

using TTokenSet = std::uint64_t;
constexpr TTokenSet Bit(TToken t) { return TTokenSet(1) << t; }

[[noreturn]] void RaiseUnexpectedEnd() { throw EExpressionError("Unexpected end of expression."); }
[[noreturn]] void RaiseUnexpectedToken(std::size_t pos) {
  throw EExpressionError("Unexpected token at character " + IntToStrWidth(static_cast<int>(pos), 0) + ".");
}

class TParsingState {
 public:
  explicit TParsingState(const std::string& text) : Expression(text) {}

  const std::string& Expression;
  std::size_t CurIdx = 1;  // 1-based position of the next character
  std::string_view CurToken;  // within Expression
  TToken CurTokenType = tokNone;
  std::size_t CurTokenLen = 0;
  int Nesting = 0;  // groups and argument lists open around the parse position

  void SkipWhiteSpace() {
    const std::string& s = Expression;
    for (;;) {
      const std::size_t i = CurIdx - 1;
      if (i >= s.size()) return;
      const std::size_t n = WhiteSpaceLength(s, i);
      if (!n) return;
      CurIdx += n;
    }
  }

  bool AtEnd() {
    SkipWhiteSpace();
    return CurIdx > Expression.size();
  }

  bool MatchToken(TToken kind) {
    ClearToken();
    if (kind == tokNone || AtEnd()) return false;
    const pcre2_code* code = Matchers().Code(kind);
    if (!code) return false;
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(Expression.data()),
                               Expression.size(), CurIdx - 1, 0, FMatch.Data, nullptr);
    if (rc <= 0) return false;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(FMatch.Data);
    if (ov[0] != CurIdx - 1) return false;
    const std::size_t whole = ov[1] - ov[0];
    const int fixed = kTokenPatterns[kind].Length;
    CurTokenLen = fixed ? static_cast<std::size_t>(fixed) : whole;
    CurToken = std::string_view(Expression).substr(ov[0], CurTokenLen);
    CurTokenType = kind;
    return true;
  }

  void ConsumeToken() {
    CurIdx += CurTokenLen;
    ClearToken();
  }

  // The token fields, saved around a trial match and put back when it is not taken.
  struct TSavedState {
    std::size_t CurIdx;
    std::string_view CurToken;
    TToken CurTokenType;
    std::size_t CurTokenLen;
    void RestoreState(TParsingState& s) const {
      s.CurIdx = CurIdx;
      s.CurToken = CurToken;
      s.CurTokenType = CurTokenType;
      s.CurTokenLen = CurTokenLen;
    }
  };
  std::vector<TSavedState> StateStack;

  void PushState() { StateStack.push_back({CurIdx, CurToken, CurTokenType, CurTokenLen}); }
  void PopState() {
    StateStack.back().RestoreState(*this);
    StateStack.pop_back();
  }
  void DropState() { StateStack.pop_back(); }

  bool MatchAny(TTokenSet set) {
    for (int k = 0; k < kTokenKinds; ++k)
      if ((set & Bit(static_cast<TToken>(k))) && MatchToken(static_cast<TToken>(k))) return true;
    return false;
  }

 private:
  void ClearToken() {
    CurToken = std::string_view();
    CurTokenType = tokNone;
    CurTokenLen = 0;
  }

  // Blank, tab, line feed, vertical tab, form feed, carriage return, U+0085, U+00A0 and the
  // other Unicode space, line and paragraph separators, in UTF-8.
  static std::size_t WhiteSpaceLength(const std::string& s, std::size_t i) {
    const auto at = [&](std::size_t k) -> unsigned {
      return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u;
    };
    const unsigned c = at(i);
    if (c == ' ' || (c >= 9 && c <= 13)) return 1;
    if (c == 0xC2 && (at(i + 1) == 0x85 || at(i + 1) == 0xA0)) return 2;
    if (c == 0xE1 && at(i + 1) == 0x9A && at(i + 2) == 0x80) return 3;  // U+1680
    if (c == 0xE2 && at(i + 1) == 0x80) {
      const unsigned d = at(i + 2);
      if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
    }
    if (c == 0xE2 && at(i + 1) == 0x81 && at(i + 2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && at(i + 1) == 0x80 && at(i + 2) == 0x80) return 3;  // U+3000
    return 0;
  }

  TMatchData FMatch;
};

std::unique_ptr<TOperationNode> NewNode(TOperation op, TTypeMask type) {
  auto n = std::make_unique<TOperationNode>();
  n->TheOperation = op;
  n->TheType = type;
  return n;
}

void AddParameter(TOperationNode& parent, std::unique_ptr<TOperationNode> child) {
  child->Parent = &parent;
  parent.Parameters.push_back(std::move(child));
}

std::int32_t IntegerLiteral(const std::string& text) {
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;  // a sign never reaches here (prefix operators come first)
    v = v * 10 + (c - '0');
    if (v > 2147483647) throw EConvertError("'" + text + "' is not a valid integer value");
  }
  return static_cast<std::int32_t>(text[0] == '-' ? -v : v);
}

double FloatLiteral(const std::string& text) {
  double v = 0;
  if (!StringClass::isNumericDUS(text, v))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return v;
}

std::string StringLiteral(std::string_view token) {
  const char q = token[0];
  std::string out;
  out.reserve(token.size());
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    out += token[i];
    if (token[i] == q) ++i;  // a doubled quote stands for one
  }
  return out;
}

TOperation PrefixOperation(TToken t) {
  switch (t) {
    case tokMinus:
      return opNegate;
    case tokPlus:
      return opPlus;
    case tokBitNot:
      return opBitwiseComplement;
    default:
      return opLogicalComplement;
  }
}

TOperation InfixOperation(TToken t) {
  switch (t) {
    case tokMinus: return opSubtract;
    case tokPlus: return opAdd;
    case tokStar: return opMultiply;
    case tokSlash: return opDivide;
    case tokGT: return opGT;
    case tokLT: return opLT;
    case tokGTE: return opGTE;
    case tokLTE: return opLTE;
    case tokNE: return opNE;
    case tokEQ: return opEQ;
    case tokBitAnd: return opBitwiseAnd;
    case tokBitOr: return opBitwiseOr;
    case tokBitXor: return opBitwiseXor;
    case tokAnd: return opLogicalAnd;
    case tokOr: return opLogicalOr;
    case tokXor: return opLogicalXor;
    case tokShl: return opShiftLeft;
    case tokShr: return opShiftRight;
    case tokMod: return opMod;
    case tokHat: return opExp;
    default: return opIntDiv;  // tokBackslash
  }
}

constexpr TTokenSet kPrefixTokens[] = {Bit(tokMinus), Bit(tokPlus), Bit(tokBitNot), Bit(tokNot)};

TTokenSet InfixTokens() {
  TTokenSet set = 0;
  for (int k = tokMinus; k <= tokBackslash; ++k) set |= Bit(static_cast<TToken>(k));
  return set & ~(Bit(tokBitNot) | Bit(tokNot) | Bit(tokExclamation));
}

int Precedence(const TOperationNode& n) { return kOperatorTable[n.TheOperation].Precedence; }

std::unique_ptr<TOperationNode> ParseExpression(TParsingState& s, TTokenSet terminators);

// The primary of an operand; the caller has checked that the text does not end here.
std::unique_ptr<TOperationNode> ParsePrimary(TParsingState& s) {
  if (s.MatchToken(tokIdentifier)) {
    const std::string name(s.CurToken);
    s.ConsumeToken();
    if (!s.MatchToken(tokLParen)) {
      auto n = NewNode(opNone, tmKindVariable);
      n->TheData = name;
      return n;
    }
    s.ConsumeToken();
    auto call = NewNode(opFunction, tmKindCall);
    call->TheData = name;
    if (s.MatchToken(tokRParen)) {
      s.ConsumeToken();
      return call;
    }
    for (;;) {
      ++s.Nesting;
      AddParameter(*call, ParseExpression(s, Bit(tokRParen) | Bit(tokComma)));
      --s.Nesting;
      if (s.MatchToken(tokRParen)) break;
      s.MatchToken(tokComma);
      s.ConsumeToken();
    }
    s.ConsumeToken();
    return call;
  }
  if (s.MatchToken(tokInteger)) {
    const std::size_t intLen = s.CurTokenLen;
    s.PushState();
    if (s.MatchToken(tokFloat) && s.CurTokenLen > intLen) {
      s.DropState();
    } else {
      s.PopState();  // back to the integer token
      auto n = NewNode(opNone, tmInteger);
      n->TheData = IntegerLiteral(std::string(s.CurToken));
      s.ConsumeToken();
      return n;
    }
  }
  if (s.CurTokenType == tokFloat || s.MatchToken(tokFloat)) {
    auto n = NewNode(opNone, tmFloat);
    n->TheData = FloatLiteral(std::string(s.CurToken));
    s.ConsumeToken();
    return n;
  }
  if (s.MatchToken(tokString)) {
    auto n = NewNode(opNone, tmString);
    n->TheData = StringLiteral(s.CurToken);
    s.ConsumeToken();
    return n;
  }
  if (s.MatchToken(tokLParen)) {
    s.ConsumeToken();
    auto group = NewNode(opGrouping, tmKindCall);
    ++s.Nesting;
    AddParameter(*group, ParseExpression(s, Bit(tokRParen)));
    --s.Nesting;
    s.MatchToken(tokRParen);
    s.ConsumeToken();
    return group;
  }
  if (s.AtEnd()) RaiseUnexpectedEnd();
  RaiseUnexpectedToken(s.CurIdx);
}

// Groups and argument lists recurse; a bound keeps hostile text from exhausting the stack.
constexpr int kMaxNesting = 256;

std::unique_ptr<TOperationNode> ParseExpression(TParsingState& s, TTokenSet terminators) {
  static const TTokenSet infixTokens = InfixTokens();
  if (s.Nesting > kMaxNesting)
    throw EExpressionError("Expression nested too deeply at character " +
                           IntToStrWidth(static_cast<int>(s.CurIdx), 0) + ".");
  std::unique_ptr<TOperationNode> root;
  TOperationNode* current = nullptr;
  for (;;) {
    // An operand is needed: at the start, or after an infix operator.
    if (s.AtEnd()) {
      if (!terminators && !root) return root;
      RaiseUnexpectedEnd();
    }
    if (s.MatchAny(terminators)) {
      // "()", "f(a,)", "f(,a)" and "(1 +)" all lack an operand here.
      if (!root) throw EExpressionError("Missing operand at character " + IntToStrWidth(static_cast<int>(s.CurIdx), 0) + ".");
      RaiseUnexpectedToken(s.CurIdx);
    }

    // Prefix chain.
    std::unique_ptr<TOperationNode> prefixTop;
    TOperationNode* prefixInner = nullptr;
    for (bool found = true; found;) {
      found = false;
      for (TTokenSet t : kPrefixTokens) {
        if (!s.MatchAny(t)) continue;
        auto n = NewNode(PrefixOperation(s.CurTokenType), tmKindCall);
        TOperationNode* raw = n.get();
        if (prefixInner)
          AddParameter(*prefixInner, std::move(n));
        else
          prefixTop = std::move(n);
        prefixInner = raw;
        s.ConsumeToken();
        found = true;
        break;
      }
    }

    std::unique_ptr<TOperationNode> primary = ParsePrimary(s);
    TOperationNode* primaryRaw = primary.get();
    std::unique_ptr<TOperationNode> operand;
    if (prefixInner) {
      AddParameter(*prefixInner, std::move(primary));
      operand = std::move(prefixTop);
    } else {
      operand = std::move(primary);
    }
    // Postfix operators apply to the prefixed operand.
    while (s.MatchToken(tokExclamation)) {
      auto n = NewNode(opFactorial, tmKindCall);
      AddParameter(*n, std::move(operand));
      operand = std::move(n);
      s.ConsumeToken();
    }

    if (!root)
      root = std::move(operand);
    else
      AddParameter(*current, std::move(operand));
    current = primaryRaw;

    if (s.AtEnd()) {
      if (!terminators) return root;
      RaiseUnexpectedEnd();
    }
    if (s.MatchAny(terminators)) return root;

    if (!s.MatchAny(infixTokens)) RaiseUnexpectedToken(s.CurIdx);
    auto op = NewNode(InfixOperation(s.CurTokenType), tmKindCall);
    TOperationNode* opRaw = op.get();
    const int prec = Precedence(*op);
    TOperationNode* node = current;
    while (node && Precedence(*node) >= prec) node = node->Parent;
    if (!node) {
      AddParameter(*op, std::move(root));
      root = std::move(op);
    } else {
      AddParameter(*op, std::move(node->Parameters.back()));
      op->Parent = node;
      node->Parameters.back() = std::move(op);
    }
    current = opRaw;
    s.ConsumeToken();
  }
}

}  // namespace

void InitializeExpressionTokens() { Matchers(); }

std::unique_ptr<TOperationNode> ParseExpressionText(const std::string& text) {
  TParsingState state(text);
  if (state.AtEnd()) return nullptr;
  return ParseExpression(state, 0);
}
