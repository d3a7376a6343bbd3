#include "platform/StrUtils.h"

#include <cstdint>

#include "platform/SysUtils.h"

namespace {
[[noreturn]] void RaiseNotInteger(const std::string& s) {
  throw EConvertError("'" + s + "' is not a valid integer value");
}
}  // namespace

// The platform's string-to-integer conversion: leading blanks, an optional sign, then decimal
// digits, or hexadecimal after "$", "x" or "0x"; nothing may follow and the value must fit 32 bits.
std::int32_t StrToInt(const std::string& s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool neg = false;
  if (i < n && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  unsigned base = 10;
  if (i < n && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) RaiseNotInteger(s);
  std::uint64_t v = 0;
  for (; i < n; ++i) {
    const char ch = s[i];
    unsigned d;
    if (ch >= '0' && ch <= '9')
      d = static_cast<unsigned>(ch - '0');
    else if (base == 16 && ch >= 'a' && ch <= 'f')
      d = static_cast<unsigned>(ch - 'a' + 10);
    else if (base == 16 && ch >= 'A' && ch <= 'F')
      d = static_cast<unsigned>(ch - 'A' + 10);
    else
      RaiseNotInteger(s);
    v = v * base + d;
    if (v > 0xFFFFFFFFull) RaiseNotInteger(s);
  }
  if (base == 10) {
    if (v > (neg ? 2147483648ull : 2147483647ull)) RaiseNotInteger(s);
  }
  // Hexadecimal text may spell the full 32-bit pattern, as the platform allows.
  const auto bits = static_cast<std::uint32_t>(v);
  const auto value = static_cast<std::int32_t>(bits);
  return neg ? static_cast<std::int32_t>(0u - bits) : value;
}
