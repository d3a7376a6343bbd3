// Fixed-width number text and column fitting: how the system writes every number.
// Real formatters take the user locale's decimal separator unless their name ends in US.
#pragma once

#include <string>

// Integers and booleans: decimal digits, "-" for negatives, no grouping.
std::string IntToStrWidth(int value, int width);  // width < 0: no padding at all
std::string IntToStrWidth2(int value, int width);
std::string IntToStrZeroPad(int value, int width);  // (42, 5) -> 00042, (-42, 5) -> -0042
std::string IntToStrPadChar(int value, char padChar, int width);
std::string BoolToStrWidth(bool value, int width);

// Widths and decimal counts of the number formatters are taken at most this large (either
// sign): no column is wider, and every digit a double can show lies within it.
constexpr int kMaxNumberFieldChars = 1024;

// Reals. width >= 0 pads on the left, width < 0 on the right to |width|; nothing is cut.
// decimals >= 0: exactly that many decimals; decimals < 0: up to |decimals|, trailing zeros
// dropped. Rounds half away from zero on the exact value of x.
std::string FloatToStrWidth(double x, int width, int decimals);
std::string FloatToStrWidthAlt(double x, int width, int decimals);
std::string FloatToStr15x12(double x);
std::string FloatToStrWidthUS(double x, int width, int decimals);
std::string FloatToStrFixedPrecision(double x, int width, int decimals);
std::string FloatToStrFitWidth(double x, int width, int decimals, bool trimZeros);
std::string FloatToStrSignificantAligned(double x, int width, int decimals, int sigDigits);
std::string ComplexToText(double re, double im, int width, int decimals);

// Text fitting. Blanks are spaces; trimming removes characters with codes up to 32.
std::string LeftJustifyText(const std::string& s, int width);
std::string LeftJustifyText2(const std::string& s, int width);
std::string RightJustifyText(const std::string& s, int width);
std::string CopyTrimmed(const std::string& s, int index, int count);  // index is 1-based
std::string FixedWidthText(const std::string& s, int n, bool trimLeftFirst);
std::string FixedWidthAnsiText(const std::string& s, int n, bool trimLeftFirst);
std::string FitTextWidth(const std::string& s, int maxLen, bool dropLeadingBlanks, int minLen);
std::string FitTextBetween(const std::string& s, int lo, int hi, bool trimLeftFirst);

namespace detail {
// Fixed-point text: `digits` decimals, at most `precision` (clamped to 1..17) significant
// digits, the rest written as zeros; scientific form when the integer digits exceed
// `precision` itself (1e17 with precision 18 is written in full).
// A value that rounds to zero carries no sign.
std::string FormatFixed(double x, int precision, int digits, char decimalSeparator);
}  // namespace detail
