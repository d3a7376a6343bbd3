#include "objects/expressions/MathParserFunctions.h"

#include <cmath>
#include <cstdint>
#include <mutex>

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

void NegateI(S& s) { s.PushInteger(W(0u - U(s.PopInteger()))); }
void NegateF(S& s) { s.PushFloat(0.0 - s.PopFloat()); }

void AddI(S& s) {
  const std::int32_t a = s.PopInteger();
  s.PushInteger(W(U(a) + U(s.PopInteger())));
}
void AddF(S& s) {
  const double a = s.PopFloat();
  s.PushFloat(a + s.PopFloat());
}
void AddS(S& s) {
  std::string a = s.PopString();
  a += s.PopString();
  s.PushString(std::move(a));
}
void SubtractI(S& s) {
  const std::int32_t a = s.PopInteger();
  s.PushInteger(W(U(a) - U(s.PopInteger())));
}
void SubtractF(S& s) {
  const double a = s.PopFloat();
  s.PushFloat(a - s.PopFloat());
}
void MultiplyI(S& s) {
  const std::int32_t a = s.PopInteger();
  s.PushInteger(W(U(a) * U(s.PopInteger())));
}
void MultiplyF(S& s) {
  const double a = s.PopFloat();
  s.PushFloat(a * s.PopFloat());
}
void DivideF(S& s) {
  const double a = s.PopFloat();
  s.PushFloat(a / s.PopFloat());
}

// The one quotient that does not fit (the smallest integer by -1) fails like a zero divisor
// fails, instead of trapping.
void CheckDivisor(std::int32_t a, std::int32_t b) {
  if (b == 0) throw EExpressionError("Division by zero");
  if (b == -1 && a == INT32_MIN) throw EExpressionError("Integer overflow");
}
void IntDivI(S& s) {
  const std::int32_t a = s.PopInteger();
  const std::int32_t b = s.PopInteger();
  CheckDivisor(a, b);
  s.PushInteger(a / b);
}
void ModI(S& s) {
  const std::int32_t a = s.PopInteger();
  const std::int32_t b = s.PopInteger();
  CheckDivisor(a, b);
  s.PushInteger(a % b);
}

void PowFI(S& s) {
  const double a = s.PopFloat();
  s.PushFloat(detail::IntegerPower(a, s.PopInteger()));
}
void PowFF(S& s) {
  const double a = s.PopFloat();
  s.PushFloat(detail::FloatPower(a, s.PopFloat()));
}

void FactorialI(S& s) {
  static constexpr std::int32_t kFactorials[13] = {1,      1,       2,        6,        24,
                                                   120,    720,     5040,     40320,    362880,
                                                   3628800, 39916800, 479001600};
  const std::int32_t n = s.PopInteger();
  if (n < 0) throw EExpressionError("Invalid negative factorial parameter");
  if (n > 12) throw EExpressionError("Integer overflow");
  s.PushInteger(kFactorials[n]);
}

template <class Cmp>
void CompareI(S& s) {
  const std::int32_t a = s.PopInteger();
  s.PushInteger(Cmp()(a, s.PopInteger()) ? 1 : 0);
}
template <class Cmp>
void CompareF(S& s) {
  const double a = s.PopFloat();
  s.PushInteger(Cmp()(a, s.PopFloat()) ? 1 : 0);
}
// Byte order of UTF-8 is code point order; std::string compares bytes unsigned.
template <class Cmp>
void CompareS(S& s) {
  const std::string a = s.PopString();
  s.PushInteger(Cmp()(a.compare(s.PopString()), 0) ? 1 : 0);
}

void BitAndI(S& s) {
  const std::int32_t a = s.PopInteger();
  s.PushInteger(a & s.PopInteger());
}
void BitOrI(S& s) {
  const std::int32_t a = s.PopInteger();
  s.PushInteger(a | s.PopInteger());
}
void BitXorI(S& s) {
  const std::int32_t a = s.PopInteger();
  s.PushInteger(a ^ s.PopInteger());
}
void BitNotI(S& s) { s.PushInteger(~s.PopInteger()); }

void AndI(S& s) {
  const std::int32_t a = s.PopInteger();
  const std::int32_t b = s.PopInteger();
  s.PushInteger(a != 0 && b != 0 ? 1 : 0);
}
void OrI(S& s) {
  const std::int32_t a = s.PopInteger();
  const std::int32_t b = s.PopInteger();
  s.PushInteger(a != 0 || b != 0 ? 1 : 0);
}
void XorI(S& s) {
  const std::int32_t a = s.PopInteger();
  const std::int32_t b = s.PopInteger();
  s.PushInteger((a != 0) != (b != 0) ? 1 : 0);
}
void NotI(S& s) { s.PushInteger(s.PopInteger() == 0 ? 1 : 0); }

void ShlI(S& s) {
  const std::int32_t a = s.PopInteger();
  s.PushInteger(W(U(a) << (U(s.PopInteger()) & 31u)));
}
void ShrI(S& s) {
  const std::int32_t a = s.PopInteger();
  s.PushInteger(W(U(a) >> (U(s.PopInteger()) & 31u)));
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
void IifS(S& s) {
  Choose(s, [](S& t) { return t.PopString(); },
         [](S& t, std::string v) { t.PushString(std::move(v)); });
}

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
  RegisterExpressionFunction(name, &CompareI<Cmp>, {I, I}, I);
  RegisterExpressionFunction(name, &CompareF<Cmp>, {F, F}, I);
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
  RegisterExpressionFunction("__NOP", &Nop, {I}, I);
  RegisterExpressionFunction("__NOP", &Nop, {F}, F);
  RegisterExpressionFunction("__NOP", &Nop, {T}, T);
  RegisterExpressionFunction("__NEGATE", &NegateI, {I}, I);
  RegisterExpressionFunction("__NEGATE", &NegateF, {F}, F);
  RegisterExpressionFunction("__ADD", &AddI, {I, I}, I);
  RegisterExpressionFunction("__ADD", &AddF, {F, F}, F);
  RegisterExpressionFunction("__ADD", &AddS, {T, T}, T);
  RegisterExpressionFunction("__SUBTRACT", &SubtractI, {I, I}, I);
  RegisterExpressionFunction("__SUBTRACT", &SubtractF, {F, F}, F);
  RegisterExpressionFunction("__MULTIPLY", &MultiplyI, {I, I}, I);
  RegisterExpressionFunction("__MULTIPLY", &MultiplyF, {F, F}, F);
  RegisterExpressionFunction("__DIVIDE", &DivideF, {F, F}, F);
  RegisterExpressionFunction("__INTDIV", &IntDivI, {I, I}, I);
  RegisterExpressionFunction("__MOD", &ModI, {I, I}, I);
  RegisterExpressionFunction("__POW", &PowFI, {F, I}, F);
  RegisterExpressionFunction("__POW", &PowFF, {F, F}, F);
  RegisterExpressionFunction("__FACTORIAL", &FactorialI, {I}, I);
  RegisterComparison<Gt>("__GREATERTHAN");
  RegisterComparison<Lt>("__LESSTHAN");
  RegisterComparison<Ge>("__GREATERTHANEQUAL");
  RegisterComparison<Le>("__LESSTHANEQUAL");
  RegisterComparison<Ne>("__NOTEQUAL");
  RegisterComparison<Eq>("__EQUAL");
  RegisterExpressionFunction("__BITWISEAND", &BitAndI, {I, I}, I);
  RegisterExpressionFunction("__BITWISEOR", &BitOrI, {I, I}, I);
  RegisterExpressionFunction("__BITWISEXOR", &BitXorI, {I, I}, I);
  RegisterExpressionFunction("__BITWISECOMPLEMENT", &BitNotI, {I}, I);
  RegisterExpressionFunction("__LOGICALAND", &AndI, {I, I}, I);
  RegisterExpressionFunction("__LOGICALOR", &OrI, {I, I}, I);
  RegisterExpressionFunction("__LOGICALXOR", &XorI, {I, I}, I);
  RegisterExpressionFunction("__LOGICALCOMPLEMENT", &NotI, {I}, I);
  RegisterExpressionFunction("__SHIFTLEFT", &ShlI, {I, I}, I);
  RegisterExpressionFunction("__SHIFTRIGHT", &ShrI, {I, I}, I);

  // Casts change only the static type; the value stays on the stack as it is.
  for (const char* name : {"INTEGER", "LONG"}) RegisterExpressionFunction(name, &Nop, {F}, I);
  for (const char* name : {"FLOAT", "SINGLE", "DOUBLE", "EXTENDED"})
    RegisterExpressionFunction(name, &Nop, {I}, F);
  RegisterExpressionFunction("STRING", &Nop, {T}, T);

  RegisterExpressionFunction("IIF", &IifI, {I, I, I}, I);
  RegisterExpressionFunction("IIF", &IifF, {I, F, F}, F);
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
