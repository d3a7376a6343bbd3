// The function library of the expression language: every operator and named function.
#pragma once

// Start-up of the expression language: compiles the token patterns, creates the registries,
// seeds the random generator from the clock and registers the library. Runs once however
// often and from whichever thread it is called; the program and each test binary call it
// before compiling expressions.
void RegisterExpressionFunctions();

// Registers every overload of the library (124 under 94 names).
void RegisterFunctions();

namespace detail {
void RegisterOperatorFunctions();
void RegisterNumericFunctions();
void RegisterTextFunctions();
void RegisterDateTimeFunctions();
// a raised to b as "^" computes it for two floats; raises for a negative base and a
// fractional exponent.
double FloatPower(double a, double b);
double IntegerPower(double a, int b);
}  // namespace detail
