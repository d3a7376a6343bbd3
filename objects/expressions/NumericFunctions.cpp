// Numeric functions of the expression language: elementary, rounding, aggregate, random,
// trigonometric and hyperbolic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>

#include "objects/expressions/ExpressionNodes.h"
#include "objects/expressions/ExpressionValues.h"
#include "objects/expressions/MathParserFunctions.h"
#include "objects/expressions/PrimitiveStack.h"
#include "platform/Random.h"

namespace {

using S = TPrimitiveStack;
constexpr TTypeMask I = tmInteger, F = tmFloat;
constexpr double kInf = std::numeric_limits<double>::infinity();

using exprnode::I32;

template <double (*Fn)(double)>
struct Apply {
  static double Do(double x) { return Fn(x); }
};

double Abs(double x) { return std::fabs(x); }
struct AbsI {
  static I32 Do(I32 a) {
    const std::uint32_t u = static_cast<std::uint32_t>(a);
    return static_cast<I32>(a < 0 ? 0u - u : u);
  }
};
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
struct Ceil {
  static double Do(double x) {
    std::uint32_t v = static_cast<std::uint32_t>(TPrimitiveStack::FloatToInteger(x));
    if (std::fabs(x) < 9223372036854775808.0 && x - std::trunc(x) > 0) ++v;
    return static_cast<I32>(v);
  }
};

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

// MIN and MAX of either type. The running value is replaced only by a strictly better one, so
// a NaN among the further arguments is passed over while a NaN first argument stays.
template <class V, bool Largest>
struct Extreme {
  using T = V;
  using R = V;
  static V Start(V first) { return first; }
  static void Next(V& v, V x) {
    if (Largest ? v < x : x < v) v = x;
  }
  static V Finish(V v, I32) { return v; }
};

struct Average {
  using T = double;
  using R = double;
  static double Start(double first) { return first; }
  static void Next(double& sum, double x) { sum += x; }
  static double Finish(double sum, I32 n) { return sum / n; }
};

template <class Fold>
void RegisterVariadic(const char* name, TTypeMask first) {
  RegisterNumericExpressionFunction(name, &exprnode::VariadicBody<Fold>,
                                    &exprnode::MakeVariadic<Fold>, {first, tmAny},
                                    first == I ? I : F);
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

template <class Op>
void RegisterOperation(const char* name, TTypeMask arg, TTypeMask result) {
  RegisterNumericExpressionFunction(name, &exprnode::UnaryBody<Op>, &exprnode::MakeUnary<Op>,
                                    {arg}, result);
}
template <double (*Fn)(double)>
void RegisterUnary(const char* name) {
  RegisterOperation<Apply<Fn>>(name, F, F);
}

}  // namespace

namespace detail {

void RegisterNumericFunctions() {
  RegisterOperation<AbsI>("ABS", I, I);
  RegisterUnary<Abs>("ABS");
  RegisterUnary<Sgn>("SGN");
  RegisterUnary<Sgn>("SIGN");
  RegisterUnary<Int>("INT");
  RegisterUnary<Frac>("FRAC");
  RegisterOperation<Ceil>("CEIL", F, I);
  RegisterUnary<Sqrt>("SQRT");
  RegisterUnary<Sqrt>("SQR");
  RegisterUnary<Exp>("EXP");
  RegisterUnary<Exp2>("EXP2");
  RegisterUnary<Exp10>("EXP10");
  RegisterUnary<Ln>("LN");
  RegisterUnary<Ln>("LOG");
  RegisterUnary<Log2>("LOG2");
  RegisterUnary<Log10>("LOG10");
  RegisterVariadic<Extreme<I32, false>>("MIN", I);
  RegisterVariadic<Extreme<double, false>>("MIN", F);
  RegisterVariadic<Extreme<I32, true>>("MAX", I);
  RegisterVariadic<Extreme<double, true>>("MAX", F);
  RegisterVariadic<Average>("AVERAGE", F);
  RegisterExpressionFunction("RAND", &Rand0, {}, F);
  RegisterExpressionFunction("RAND", &RandF, {F}, F);
  RegisterExpressionFunction("RAND", &RandII, {I, I}, I);

  RegisterUnary<Sin>("SIN");
  RegisterUnary<Cos>("COS");
  RegisterUnary<Tan>("TAN");
  RegisterUnary<Atan>("ATAN");
  RegisterUnary<Atan>("ATN");
  RegisterUnary<Asin>("ASIN");
  RegisterUnary<Acos>("ACOS");
  RegisterUnary<Sec>("SEC");
  RegisterUnary<Csc>("CSC");
  RegisterUnary<Cot>("COT");
  RegisterUnary<Sinh>("SINH");
  RegisterUnary<Cosh>("COSH");
  RegisterUnary<Tanh>("TANH");
  RegisterUnary<Coth>("COTH");
  RegisterUnary<Sech>("SECH");
  RegisterUnary<Csch>("CSCH");
  RegisterUnary<Asinh>("ASINH");
  RegisterUnary<Acosh>("ACOSH");
  RegisterUnary<Atanh>("ATANH");
  RegisterUnary<Acoth>("ACOTH");
  RegisterUnary<Asech>("ASECH");
  RegisterUnary<Acsch>("ACSCH");
}

}  // namespace detail
