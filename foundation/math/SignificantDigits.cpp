#include "foundation/math/SignificantDigits.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/MathHelpers.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/StringClassUnit.h"
#include "platform/Locale.h"

namespace {

// 10^e rounded to single precision, then widened.
double SinglePowerOfTen(int e) {
  return static_cast<double>(static_cast<float>(std::pow(10.0, e)));
}

// Decimals that show n significant digits of v (more for values below 1), at most 11.
int SignificantDecimals(double v, int n) {
  n = std::clamp(n, 2, 15);
  double t = SinglePowerOfTen(n) - 1;
  const double a = std::fabs(v);
  for (int i = 0; i < 11; ++i) {
    t /= 10;
    if (a >= t) return i;
  }
  return 11;
}

std::string TrimBlanks(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool HasExponent(const std::string& s) { return s.find_first_of("Ee") != std::string::npos; }

}  // namespace

double RoundToSignificant(double value, int n) {
  if (value == 0 || !std::isfinite(value)) return value;
  const double k = std::ceil(Log10Of(std::fabs(value)));
  const int decimals = static_cast<int>(std::clamp(static_cast<double>(n) - k, 0.0, 400.0));
  // The scale is a single-precision power of ten; beyond that range (values below about
  // 1e-38) a double scale keeps the result instead of giving NaN.
  double scale = decimals <= 38 ? SinglePowerOfTen(decimals) : std::pow(10.0, decimals);
  if (!std::isfinite(scale) || !std::isfinite(value * scale)) return value;
  return std::nearbyint(value * scale) / scale;
}

std::string FloatToStrSignificant(double value, int n) {
  const int i = SignificantDecimals(value, n);
  const std::string text = TrimBlanks(FloatToStrWidthUS(value, 16, i));
  return StringClass::RemoveTrailingZerosAfterDecimal(text);
}

std::string FloatToStrTrimmed(double value, int n, int minimum) {
  const int i = std::max(SignificantDecimals(value, n), minimum);
  const int decimals = std::fabs(value) < SinglePowerOfTen(-i) ? minimum : i;
  std::string text = TrimBlanks(FloatToStrWidthUS(value, 16, decimals));
  const std::size_t point = text.find('.');
  // Zeros of an exponent are digits of the value, never trailing decimals.
  if (point == std::string::npos || HasExponent(text)) return text;
  const std::size_t p = point + 1;  // 1-based
  std::size_t zeros = 0;
  std::size_t k = point + 1;
  while (k < text.size() && text[k] == '0') {
    ++zeros;
    ++k;
  }
  const bool nonZero = k < text.size() && text[k] >= '1' && text[k] <= '9';
  const long long keepAtLeast = static_cast<long long>(p) + std::max(minimum, 0) +
                                (nonZero ? static_cast<long long>(zeros) : 0);
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '0') --end;
  end = std::max<std::size_t>(end, static_cast<std::size_t>(std::min<long long>(
                                       keepAtLeast, static_cast<long long>(text.size()))));
  text.resize(end);
  return text;
}

int IntegerPartWidth(double value) {
  if (!std::isfinite(value)) return 0;
  if (value >= 1) {
    if (value < 10) return 1;
    if (value < 100) return 2;
    if (value < 1000) return 3;
    if (value < 10000) return 4;
    return static_cast<int>(std::floor(std::log10(value))) + 1;
  }
  if (value >= 0) return 0;
  if (value > -1) return 1;
  if (value > -10) return 2;
  if (value > -100) return 3;
  if (value > -1000) return 4;
  if (value > -10000) return 5;
  return static_cast<int>(std::floor(std::log10(-value))) + 2;
}

std::string FloatToStrPrecision(double value, std::uint8_t width, bool keepLeadingZero,
                                bool blankTiny) {
  const char sep = UserFormatSettings().DecimalSeparator;
  const int c = IntegerPartWidth(value);
  int decimals = width - c - 1;
  std::string text;
  if (std::fabs(value) >= 1) {
    if (width - c < 1) decimals = 0;
    text = detail::FormatFixed(value, width, decimals, sep);
    if (decimals == 0 && text.size() < width) text += sep;
  } else {
    if (keepLeadingZero) --decimals;
    if (blankTiny && std::fabs(value) < 0.5 * PowerOfTen(-decimals)) return std::string(width, ' ');
    if (keepLeadingZero) {
      text = detail::FormatFixed(value, width, decimals, sep);
    } else {
      text = detail::FormatFixed(value, width + 1, decimals, sep);
      const std::size_t zero = text.size() > 1 && text[0] == '-' ? 1 : 0;
      if (zero < text.size() && text[zero] == '0') text.erase(zero, 1);
    }
  }
  // Trailing decimal zeros become blanks, keeping at least one decimal digit.
  if (decimals > 1 && !HasExponent(text)) {
    for (int k = 0; k < decimals - 1; ++k) {
      const int pos = width - k;  // 1-based
      if (pos < 1 || pos > static_cast<int>(text.size()) || text[pos - 1] != '0') break;
      text[pos - 1] = ' ';
    }
  }
  return text;
}

double PowerOfTen(int exponent) {
  static constexpr double kExact[] = {0.00001, 0.0001, 0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000};
  if (exponent >= -5 && exponent <= 4) return kExact[exponent + 5];
  return SinglePowerOfTen(exponent);
}
