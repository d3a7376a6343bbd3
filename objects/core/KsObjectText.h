// Small text helpers of the object model (ASCII case mapping, trimming).
#pragma once

#include <string>
#include <string_view>

namespace ks_detail {
inline std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}
inline std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}
inline std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}
inline std::string TrimUpper(std::string_view s) { return Upper(Trim(s)); }
inline bool SameTextTrimmed(std::string_view a, std::string_view b) { return TrimUpper(a) == TrimUpper(b); }
}  // namespace ks_detail
