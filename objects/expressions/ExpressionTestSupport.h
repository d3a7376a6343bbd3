// Helpers of the expression tests: evaluate a text once, or capture its error.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "objects/expressions/ExpressionProgram.h"
#include "objects/expressions/MathParserFunctions.h"

namespace exprtest {

inline TExpressionValue Eval(const std::string& text) {
  RegisterExpressionFunctions();
  IExpressionPtr e = CreateExpressionFromText(text);
  if (!e) return TExpressionValue();
  return e->Evaluate();
}

// The message of what compiling or evaluating raised; empty when nothing did.
inline std::string ErrorOf(const std::string& text) {
  try {
    Eval(text);
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string();
}

// A readable form for comparisons: "i:3", "f:3.5", "s:abc", "null".
inline std::string Show(const TExpressionValue& v) {
  switch (v.index()) {
    case 1:
      return "i:" + std::to_string(std::get<std::int32_t>(v));
    case 2: {
      const double d = std::get<double>(v);
      if (std::isnan(d)) return "f:nan";
      if (std::isinf(d)) return d > 0 ? "f:inf" : "f:-inf";
      char buf[64];
      std::snprintf(buf, sizeof buf, "f:%.17g", d);
      return buf;
    }
    case 3:
      return "s:" + std::get<std::string>(v);
    default:
      return "null";
  }
}

inline std::string ShowEval(const std::string& text) { return Show(Eval(text)); }

// One row of a table of expressions and what they give.
struct TCase {
  const char* text;
  const char* result;  // Show form, or the error message after "!"
};

inline void Check(const TCase* begin, const TCase* end) {
  for (const TCase* c = begin; c != end; ++c) {
    if (c->result[0] == '!')
      EXPECT_EQ(ErrorOf(c->text), c->result + 1) << c->text;
    else
      EXPECT_EQ(ShowEval(c->text), c->result) << c->text;
  }
}

}  // namespace exprtest
