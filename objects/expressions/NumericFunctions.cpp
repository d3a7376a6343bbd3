// Numeric functions of the expression language: elementary, rounding, aggregate, random,
// trigonometric and hyperbolic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>

#include "objects/expressions/ExpressionValues.h"
#include "objects/expressions/MathParserFunctions.h"
#include "objects/expressions/PrimitiveStack.h"
#include "platform/Random.h"

namespace {

using S = TPrimitiveStack;
constexpr TTypeMask I = tmInteger, F = tmFloat;
constexpr double kInf = std::numeric_limits<double>::infinity();

template <double (*Fn)(double)>
void Unary(S& s) {
  s.PushFloat(Fn(s.PopFloat()));
}

double Abs(double x) { return std::fabs(x); }
void AbsI(S& s) {
  const std::int32_t a = s.PopInteger();
  const std::uint32_t u = static_cast<std::uint32_t>(a);
  s.PushInteger(static_cast<std::int32_t>(a < 0 ? 0u - u : u));
}
double Sgn(double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); }

constexpr double kTwo52 = 4503599627370496.0;
double Int(double x) {
  const double a = std::fabs(x);
  if (!(a < kTwo52)) return x;  // also infinities and NaN
  if (a < 1) return 0.0;
  return std::trunc(x);
}
double Frac(double x) {
  const double a = std::fabs(x);
  if (!(a < kTwo52)) return 0.0;
  if (a < 1) return x;
  return x - std::trunc(x);
}
// Whole and pushed as a float under the integer result type.
void Ceil(S& s) {
  const double x = s.PopFloat();
  std::uint32_t v = static_cast<std::uint32_t>(TPrimitiveStack::FloatToInteger(x));
  if (std::fabs(x) < 9223372036854775808.0 && x - std::trunc(x) > 0) ++v;
  s.PushFloat(static_cast<std::int32_t>(v));
}

double Sqrt(double x) { return std::sqrt(x); }
double Exp(double x) { return std::exp(x); }
double Exp2(double x) { return detail::FloatPower(2.0, x); }
double Exp10(double x) { return detail::FloatPower(10.0, x); }
double Ln(double x) { return std::log(x); }
// The library logarithms, not ln x times 1/ln 2 (or 1/ln 10): that product misses exact
// powers by one unit in the last place (LOG10(1000) would be 2.9999999999999996).
double Log2(double x) { return std::log2(x); }
double Log10(double x) { return std::log10(x); }

double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Atan(double x) { return std::atan(x); }
double Asin(double x) { return std::asin(x); }
double Acos(double x) { return std::acos(x); }
double Sec(double x) { return 1.0 / std::cos(x); }
double Csc(double x) { return 1.0 / std::sin(x); }
double Cot(double x) { return 1.0 / std::tan(x); }
double Sinh(double x) { return std::sinh(x); }
double Cosh(double x) { return std::cosh(x); }
double Tanh(double x) { return std::tanh(x); }
double Coth(double x) { return 1.0 / std::tanh(x); }
double Sech(double x) { return 1.0 / std::cosh(x); }
double Csch(double x) { return 1.0 / std::sinh(x); }
double Asinh(double x) { return std::log(x + std::sqrt(x * x + 1.0)); }
double Acosh(double x) { return std::log(x + std::sqrt((x - 1.0) / (x + 1.0)) * (x + 1.0)); }
double Atanh(double x) { return 0.5 * std::log((1.0 + x) / (1.0 - x)); }
double Acoth(double x) { return 0.5 * std::log((x + 1.0) / (x - 1.0)); }
double Asech(double x) {
  if (x == 0) return kInf;
  return std::log((std::sqrt(1.0 - x * x) + 1.0) / x);
}
double Acsch(double x) {
  if (x == 0) return kInf;
  if (x < 0) return std::log((1.0 - std::sqrt(x * x + 1.0)) / x);
  return std::log((std::sqrt(x * x + 1.0) + 1.0) / x);
}

double PopAs(S& s, double) { return s.PopFloat(); }
std::int32_t PopAs(S& s, std::int32_t) { return s.PopInteger(); }
void Push(S& s, double v) { s.PushFloat(v); }
void Push(S& s, std::int32_t v) { s.PushInteger(v); }

// MIN and MAX of either type. The running value is replaced only by a strictly better one, so
// a NaN among the further arguments is passed over while a NaN first argument stays.
template <class T, bool Largest>
void Extreme(S& s) {
  const std::int32_t n = s.PopInteger();
  T v = PopAs(s, T{});
  for (std::int32_t k = 1; k < n; ++k) {
    const T x = PopAs(s, T{});
    if (Largest ? v < x : x < v) v = x;
  }
  Push(s, v);
}

void AverageF(S& s) {
  const std::int32_t n = s.PopInteger();
  double sum = s.PopFloat();
  for (std::int32_t k = 1; k < n; ++k) sum += s.PopFloat();
  s.PushFloat(sum / n);
}

// The platform's generator draws; the last value any RAND call gave is kept here, guarded,
// as evaluations may run on several threads.
struct TLastRandom {
  std::mutex Lock;
  double Value = 0;
};

TLastRandom& LastRandom() {
  static TLastRandom last;
  return last;
}

void Rand0(S& s) {
  TLastRandom& last = LastRandom();
  std::lock_guard<std::mutex> guard(last.Lock);
  last.Value = Random();
  s.PushFloat(last.Value);
}

void RandF(S& s) {
  const double x = s.PopFloat();
  TLastRandom& last = LastRandom();
  std::lock_guard<std::mutex> guard(last.Lock);
  if (x < 0) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    SetRandSeed(static_cast<std::uint32_t>(bits));
  }
  if (x != 0 && !std::isnan(x)) last.Value = Random();
  s.PushFloat(last.Value);
}

// A whole number in [a, b); an empty or reversed range gives a without drawing.
void RandII(S& s) {
  const std::int32_t a = s.PopInteger();
  const std::int32_t b = s.PopInteger();
  const std::int64_t range = static_cast<std::int64_t>(b) - a;
  std::int64_t r = 0;
  if (range > 2147483647) {
    r = std::min(static_cast<std::int64_t>(Random() * static_cast<double>(range)), range - 1);
  } else if (range > 0) {
    r = RandomInt(static_cast<int>(range));
  }
  const std::int32_t v = static_cast<std::int32_t>(a + r);
  TLastRandom& last = LastRandom();
  std::lock_guard<std::mutex> guard(last.Lock);
  last.Value = v;
  s.PushInteger(v);
}

void RegisterUnary(const char* name, void (*body)(S&)) { RegisterExpressionFunction(name, body, {F}, F); }

}  // namespace

namespace detail {

void RegisterNumericFunctions() {
  RegisterExpressionFunction("ABS", &AbsI, {I}, I);
  RegisterUnary("ABS", &Unary<Abs>);
  RegisterUnary("SGN", &Unary<Sgn>);
  RegisterUnary("SIGN", &Unary<Sgn>);
  RegisterUnary("INT", &Unary<Int>);
  RegisterUnary("FRAC", &Unary<Frac>);
  RegisterExpressionFunction("CEIL", &Ceil, {F}, I);
  RegisterUnary("SQRT", &Unary<Sqrt>);
  RegisterUnary("SQR", &Unary<Sqrt>);
  RegisterUnary("EXP", &Unary<Exp>);
  RegisterUnary("EXP2", &Unary<Exp2>);
  RegisterUnary("EXP10", &Unary<Exp10>);
  RegisterUnary("LN", &Unary<Ln>);
  RegisterUnary("LOG", &Unary<Ln>);
  RegisterUnary("LOG2", &Unary<Log2>);
  RegisterUnary("LOG10", &Unary<Log10>);
  RegisterExpressionFunction("MIN", &Extreme<std::int32_t, false>, {I, tmAny}, I);
  RegisterExpressionFunction("MIN", &Extreme<double, false>, {F, tmAny}, F);
  RegisterExpressionFunction("MAX", &Extreme<std::int32_t, true>, {I, tmAny}, I);
  RegisterExpressionFunction("MAX", &Extreme<double, true>, {F, tmAny}, F);
  RegisterExpressionFunction("AVERAGE", &AverageF, {F, tmAny}, F);
  RegisterExpressionFunction("RAND", &Rand0, {}, F);
  RegisterExpressionFunction("RAND", &RandF, {F}, F);
  RegisterExpressionFunction("RAND", &RandII, {I, I}, I);

  RegisterUnary("SIN", &Unary<Sin>);
  RegisterUnary("COS", &Unary<Cos>);
  RegisterUnary("TAN", &Unary<Tan>);
  RegisterUnary("ATAN", &Unary<Atan>);
  RegisterUnary("ATN", &Unary<Atan>);
  RegisterUnary("ASIN", &Unary<Asin>);
  RegisterUnary("ACOS", &Unary<Acos>);
  RegisterUnary("SEC", &Unary<Sec>);
  RegisterUnary("CSC", &Unary<Csc>);
  RegisterUnary("COT", &Unary<Cot>);
  RegisterUnary("SINH", &Unary<Sinh>);
  RegisterUnary("COSH", &Unary<Cosh>);
  RegisterUnary("TANH", &Unary<Tanh>);
  RegisterUnary("COTH", &Unary<Coth>);
  RegisterUnary("SECH", &Unary<Sech>);
  RegisterUnary("CSCH", &Unary<Csch>);
  RegisterUnary("ASINH", &Unary<Asinh>);
  RegisterUnary("ACOSH", &Unary<Acosh>);
  RegisterUnary("ATANH", &Unary<Atanh>);
  RegisterUnary("ACOTH", &Unary<Acoth>);
  RegisterUnary("ASECH", &Unary<Asech>);
  RegisterUnary("ACSCH", &Unary<Acsch>);
}

}  // namespace detail
