#include "objects/expressions/MathParserFunctions.h"

#include <cmath>
#include <cstdint>
#include <mutex>

#include "objects/expressions/ExpressionNodes.h"
#include "objects/expressions/ExpressionParser.h"
#include "objects/expressions/ExpressionValues.h"
#include "objects/expressions/PrimitiveStack.h"
#include "platform/Random.h"

namespace {

using S = TPrimitiveStack;
constexpr TTypeMask I = tmInteger, F = tmFloat, T = tmString;

// Integer arithmetic wraps modulo 2^32: it is done on unsigned values.
std::uint32_t U(std::int32_t v) { return static_cast<std::uint32_t>(v); }
std::int32_t W(std::uint32_t v) { return static_cast<std::int32_t>(v); }

void Nop(S&) {}

using exprnode::BinaryBody;
using exprnode::I32;
using exprnode::UnaryBody;

// The operations on numbers, each once for its stack body and its tree node. Do's result
// type is how the value is represented, its parameter types how the arguments are read.
struct NegateI {
  static I32 Do(I32 a) { return W(0u - U(a)); }
};
struct NegateF {
  static double Do(double a) { return 0.0 - a; }
};
struct AddI {
  static I32 Do(I32 a, I32 b) { return W(U(a) + U(b)); }
};
struct AddF {
  static double Do(double a, double b) { return a + b; }
};
void AddS(S& s) {
  s.TextAt(0) += s.TextAt(1);
  s.ReturnText(2);
}
struct SubtractI {
  static I32 Do(I32 a, I32 b) { return W(U(a) - U(b)); }
};
struct SubtractF {
  static double Do(double a, double b) { return a - b; }
};
struct MultiplyI {
  static I32 Do(I32 a, I32 b) { return W(U(a) * U(b)); }
};
struct MultiplyF {
  static double Do(double a, double b) { return a * b; }
};
struct DivideF {
  static double Do(double a, double b) { return a / b; }
};

// The one quotient that does not fit (the smallest integer by -1) fails like a zero divisor
// fails, instead of trapping.
void CheckDivisor(I32 a, I32 b) {
  if (b == 0) throw EExpressionError("Division by zero");
  if (b == -1 && a == INT32_MIN) throw EExpressionError("Integer overflow");
}
struct IntDivI {
  static I32 Do(I32 a, I32 b) {
    CheckDivisor(a, b);
    return a / b;
  }
};
struct ModI {
  static I32 Do(I32 a, I32 b) {
    CheckDivisor(a, b);
    return a % b;
  }
};

struct PowFI {
  static double Do(double a, I32 b) { return detail::IntegerPower(a, b); }
};
struct PowFF {
  static double Do(double a, double b) { return detail::FloatPower(a, b); }
};

struct FactorialI {
  static I32 Do(I32 n) {
    static constexpr I32 kFactorials[13] = {1,      1,       2,        6,        24,
                                            120,    720,     5040,     40320,    362880,
                                            3628800, 39916800, 479001600};
    if (n < 0) throw EExpressionError("Invalid negative factorial parameter");
    if (n > 12) throw EExpressionError("Integer overflow");
    return kFactorials[n];
  }
};

template <class Cmp>
struct CompareI {
  static I32 Do(I32 a, I32 b) { return Cmp()(a, b) ? 1 : 0; }
};
template <class Cmp>
struct CompareF {
  static I32 Do(double a, double b) { return Cmp()(a, b) ? 1 : 0; }
};
// Byte order of UTF-8 is code point order; std::string compares bytes unsigned.
template <class Cmp>
void CompareS(S& s) {
  const int c = s.TextAt(0).compare(s.TextAt(1));
  s.ReturnInteger(2, Cmp()(c, 0) ? 1 : 0);
}

struct BitAndI {
  static I32 Do(I32 a, I32 b) { return a & b; }
};
struct BitOrI {
  static I32 Do(I32 a, I32 b) { return a | b; }
};
struct BitXorI {
  static I32 Do(I32 a, I32 b) { return a ^ b; }
};
struct BitNotI {
  static I32 Do(I32 a) { return ~a; }
};

struct AndI {
  static I32 Do(I32 a, I32 b) { return a != 0 && b != 0 ? 1 : 0; }
};
struct OrI {
  static I32 Do(I32 a, I32 b) { return a != 0 || b != 0 ? 1 : 0; }
};
struct XorI {
  static I32 Do(I32 a, I32 b) { return (a != 0) != (b != 0) ? 1 : 0; }
};
struct NotI {
  static I32 Do(I32 a) { return a == 0 ? 1 : 0; }
};

struct ShlI {
  static I32 Do(I32 a, I32 b) { return W(U(a) << (U(b) & 31u)); }
};
struct ShrI {
  static I32 Do(I32 a, I32 b) { return W(U(a) >> (U(b) & 31u)); }
};

template <class Op>
void RegisterUnary(const char* name, TTypeMask arg, TTypeMask result) {
  RegisterNumericExpressionFunction(name, &UnaryBody<Op>, &exprnode::MakeUnary<Op>, {arg}, result);
}
template <class Op>
void RegisterBinary(const char* name, TTypeMask a, TTypeMask b, TTypeMask result) {
  RegisterNumericExpressionFunction(name, &BinaryBody<Op>, &exprnode::MakeBinary<Op>, {a, b},
                                    result);
}
// Casts and groups leave the value on the stack as it is and add no node.
void RegisterNop(const char* name, TTypeMask arg, TTypeMask result) {
  if (arg == T)
    RegisterExpressionFunction(name, &Nop, {arg}, result);
  else
    RegisterNumericExpressionFunction(name, &Nop, &exprnode::MakeNop, {arg}, result);
}

template <class Pop, class Push>
void Choose(S& s, Pop pop, Push push) {
  const std::int32_t c = s.PopInteger();
  auto a = pop(s);
  auto b = pop(s);
  push(s, c != 0 ? std::move(a) : std::move(b));
}
void IifI(S& s) {
  Choose(s, [](S& t) { return t.PopInteger(); }, [](S& t, std::int32_t v) { t.PushInteger(v); });
}
void IifF(S& s) {
  Choose(s, [](S& t) { return t.PopFloat(); }, [](S& t, double v) { t.PushFloat(v); });
}
void IifS(S& s) { s.ReturnText(3, s.IntegerAt(0) != 0 ? 1 : 2); }

struct Gt {
  template <class A, class B>
  bool operator()(A a, B b) const { return a > b; }
};
struct Lt {
  template <class A, class B>
  bool operator()(A a, B b) const { return a < b; }
};
struct Ge {
  template <class A, class B>
  bool operator()(A a, B b) const { return a >= b; }
};
struct Le {
  template <class A, class B>
  bool operator()(A a, B b) const { return a <= b; }
};
struct Ne {
  template <class A, class B>
  bool operator()(A a, B b) const { return a != b; }
};
struct Eq {
  template <class A, class B>
  bool operator()(A a, B b) const { return a == b; }
};

template <class Cmp>
void RegisterComparison(const char* name) {
  RegisterBinary<CompareI<Cmp>>(name, I, I, I);
  RegisterBinary<CompareF<Cmp>>(name, F, F, I);
  RegisterExpressionFunction(name, &CompareS<Cmp>, {T, T}, I);
}

}  // namespace

namespace detail {

double IntegerPower(double a, int b) {
  // Repeated squaring on the magnitude of the exponent; the smallest integer has one too.
  std::uint32_t y = b < 0 ? 0u - static_cast<std::uint32_t>(b) : static_cast<std::uint32_t>(b);
  double base = a;
  double result = 1.0;
  while (y > 0) {
    while ((y & 1u) == 0) {
      y >>= 1;
      base *= base;
    }
    --y;
    result *= base;
  }
  return b < 0 ? 1.0 / result : result;
}

double FloatPower(double a, double b) {
  if (b == 0) return 1.0;
  if (a == 0 && b > 0) return 0.0;
  if (std::trunc(b) == b && std::fabs(b) <= 2147483647.0) return IntegerPower(a, static_cast<int>(b));
  if (a < 0) throw EExpressionError("Invalid floating point operation");
  return std::exp(b * std::log(a));
}

void RegisterOperatorFunctions() {
  RegisterNop("__NOP", I, I);
  RegisterNop("__NOP", F, F);
  RegisterNop("__NOP", T, T);
  RegisterUnary<NegateI>("__NEGATE", I, I);
  RegisterUnary<NegateF>("__NEGATE", F, F);
  RegisterBinary<AddI>("__ADD", I, I, I);
  RegisterBinary<AddF>("__ADD", F, F, F);
  RegisterExpressionFunction("__ADD", &AddS, {T, T}, T);
  RegisterBinary<SubtractI>("__SUBTRACT", I, I, I);
  RegisterBinary<SubtractF>("__SUBTRACT", F, F, F);
  RegisterBinary<MultiplyI>("__MULTIPLY", I, I, I);
  RegisterBinary<MultiplyF>("__MULTIPLY", F, F, F);
  RegisterBinary<DivideF>("__DIVIDE", F, F, F);
  RegisterBinary<IntDivI>("__INTDIV", I, I, I);
  RegisterBinary<ModI>("__MOD", I, I, I);
  RegisterBinary<PowFI>("__POW", F, I, F);
  RegisterBinary<PowFF>("__POW", F, F, F);
  RegisterUnary<FactorialI>("__FACTORIAL", I, I);
  RegisterComparison<Gt>("__GREATERTHAN");
  RegisterComparison<Lt>("__LESSTHAN");
  RegisterComparison<Ge>("__GREATERTHANEQUAL");
  RegisterComparison<Le>("__LESSTHANEQUAL");
  RegisterComparison<Ne>("__NOTEQUAL");
  RegisterComparison<Eq>("__EQUAL");
  RegisterBinary<BitAndI>("__BITWISEAND", I, I, I);
  RegisterBinary<BitOrI>("__BITWISEOR", I, I, I);
  RegisterBinary<BitXorI>("__BITWISEXOR", I, I, I);
  RegisterUnary<BitNotI>("__BITWISECOMPLEMENT", I, I);
  RegisterBinary<AndI>("__LOGICALAND", I, I, I);
  RegisterBinary<OrI>("__LOGICALOR", I, I, I);
  RegisterBinary<XorI>("__LOGICALXOR", I, I, I);
  RegisterUnary<NotI>("__LOGICALCOMPLEMENT", I, I);
  RegisterBinary<ShlI>("__SHIFTLEFT", I, I, I);
  RegisterBinary<ShrI>("__SHIFTRIGHT", I, I, I);

  // Casts change only the static type; the value stays on the stack as it is.
  for (const char* name : {"INTEGER", "LONG"}) RegisterNop(name, F, I);
  for (const char* name : {"FLOAT", "SINGLE", "DOUBLE", "EXTENDED"}) RegisterNop(name, I, F);
  RegisterNop("STRING", T, T);

  RegisterNumericExpressionFunction("IIF", &IifI, &exprnode::MakeChoice<I32>, {I, I, I}, I);
  RegisterNumericExpressionFunction("IIF", &IifF, &exprnode::MakeChoice<double>, {I, F, F}, F);
  RegisterExpressionFunction("IIF", &IifS, {I, T, T}, T);
}

}  // namespace detail

void RegisterFunctions() {
  detail::RegisterOperatorFunctions();
  detail::RegisterNumericFunctions();
  detail::RegisterTextFunctions();
  detail::RegisterDateTimeFunctions();
}

void RegisterExpressionFunctions() {
  static std::once_flag once;
  std::call_once(once, [] {
    InitializeExpressionTokens();
    InitializeMathParser();
    Randomize();
    RegisterFunctions();
  });
}
