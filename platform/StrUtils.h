// Plain text helpers of the platform: trimming (characters up to code 32), ASCII-only case
// mapping and case-insensitive comparison, as every text format of the system needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= 32; }

inline std::string_view TrimView(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlankChar(s[b])) ++b;
  while (e > b && IsBlankChar(s[e - 1])) --e;
  return s.substr(b, e - b);
}
inline std::string Trim(std::string_view s) { return std::string(TrimView(s)); }
inline std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsBlankChar(s[b])) ++b;
  return std::string(s.substr(b));
}
inline std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlankChar(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

inline std::string UpperCase(std::string s) {
  for (char& c : s) c = AsciiUpper(c);
  return s;
}
inline std::string LowerCase(std::string s) {
  for (char& c : s) c = AsciiLower(c);
  return s;
}

inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Ordinal comparison ignoring ASCII letter case: negative, 0 or positive.
inline int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = AsciiUpper(a[i]), y = AsciiUpper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The platform's string-to-integer conversion: leading blanks, an optional sign, then decimal
// digits, or hexadecimal after "$", "x" or "0x"; raises EConvertError otherwise.
std::int32_t StrToInt(const std::string& s);
