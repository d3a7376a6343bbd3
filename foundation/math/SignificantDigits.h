// Reals rounded and written to a number of significant digits, and squeezed into the fixed
// fields of card-format files.
#pragma once

#include <cstdint>
#include <string>

// Rounded to n significant digits, never to the left of the decimal point (ties to even).
double RoundToSignificant(double value, int n);
// n significant digits ("." separator), trailing zeros removed; n is taken within 2..15.
std::string FloatToStrSignificant(double value, int n);
// n significant digits, keeping at least `minimum` significant decimals.
std::string FloatToStrTrimmed(double value, int n, int minimum);
// Characters before the decimal point when a leading zero is not written (sign included).
int IntegerPartWidth(double value);
// A card field of `width` characters: leading zero kept or dropped, tiny values blanked
// on request, trailing decimal zeros turned into blanks.
std::string FloatToStrPrecision(double value, std::uint8_t width, bool keepLeadingZero,
                                bool blankTiny);
double PowerOfTen(int exponent);
