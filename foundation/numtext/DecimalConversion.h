// Exact conversions between doubles and decimal digits: the base of the system's number text.
// Internal to the number formatters and parsers; callers use FloatToStrWidth and kin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace detail {

constexpr int kMaxExactDigits = 18;

// Leading significant digits of a number: value = 0.d[0]d[1]...d[n-1] x 10^point.
// n = 0 means zero.
struct TDecimalDigits {
  char d[kMaxExactDigits];  // '0'..'9'
  int n = 0;
  int point = 0;
};

// The first kMaxExactDigits digits of the exact decimal expansion of x (finite, > 0),
// truncated; fewer when the expansion ends sooner or reaches fracPlaces + 1 decimal places
// (the rounding digit of fracPlaces decimals). n = 0 when no digit lies within that reach.
void ExactLeadingDigits(double x, TDecimalDigits& out, long long fracPlaces = 1LL << 40);

// Rounds half away from zero so that at most `keep` significant digits remain; keep <= 0
// rounds at a place before the first digit. Trailing zeros are dropped.
void RoundDigits(TDecimalDigits& digits, int keep);

// A decimal number as scanned from text: digits before and after the separator, and the
// value of the exponent (saturated by the scanner far beyond any digit count).
struct TDecimalText {
  const char* intDigits = nullptr;
  std::ptrdiff_t intCount = 0;
  const char* fracDigits = nullptr;
  std::ptrdiff_t fracCount = 0;
  long long exp10 = 0;
  // All the digits (integer, then fraction) as one integer, read by the scanner on the way;
  // exact when at most 19 digits follow the leading zeros, else only a wrapped remainder.
  std::uint64_t digitValue = 0;
  bool digitValueKnown = false;
};

// The double nearest to the text's value (ties to even; no sign). False when the value is
// beyond the double range; values below half the smallest subnormal give 0.
bool DecimalTextToDouble(const TDecimalText& text, double& value);

// The locale grammar: blanks, sign, digits, separator and digits, exponent, blanks; nothing
// else (no thousands separators, names of infinities or hexadecimal). Value 0 on failure.
bool ScanLocaleReal(std::string_view s, char decimalSeparator, double& value);
// The invariant grammar: leading blanks only, "." as separator, a digit in the last part.
bool ScanInvariantReal(std::string_view s, double& value);
// Trimmed text: sign, then decimal digits within 32 bits, or hexadecimal after "$", "x" or
// "0x" with at most eight digits taken as a 32-bit pattern. Value 0 on failure.
bool ScanInteger(std::string_view s, int& value);

}  // namespace detail
