// The expression language: parsing, compiling to the step program and evaluating it, twice
// (a compiled program is evaluated again for every object it is applied to).
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "objects/expressions/ExpressionProgram.h"
#include "objects/expressions/MathParserFunctions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterExpressionFunctions();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    IExpressionPtr e = CreateExpressionFromText(text);
    if (!e) return 0;
    e->Evaluate();
    e->Evaluate();
  } catch (const Exception&) {
    // Syntax, compile and evaluation errors are the language's answers.
  }
  return 0;
}
