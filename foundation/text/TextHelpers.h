// Small byte-level text helpers shared by the units of this folder (not part of its interface).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/StrUtils.h"
#include "platform/Utf8.h"

namespace textdetail {

inline bool IsBlankText(std::string_view s) { return TrimView(s).empty(); }

// Count bytes from 1-based position index; an index below 1 shortens the count by as much.
inline std::string_view CopyView(std::string_view s, long long index, long long count) {
  if (index < 1) {
    count += index - 1;
    index = 1;
  }
  const auto n = static_cast<long long>(s.size());
  if (count <= 0 || index > n) return {};
  if (count > n - index + 1) count = n - index + 1;
  return s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}
inline std::string Copy(std::string_view s, long long index, long long count) {
  return std::string(CopyView(s, index, count));
}

// 1-based position of the first occurrence of sub at or after position from; 0 when none or
// when sub is empty.
inline int PosFrom(std::string_view sub, std::string_view s, long long from = 1) {
  if (sub.empty()) return 0;
  if (from < 1) from = 1;
  if (from > static_cast<long long>(s.size())) return 0;
  const std::size_t p = s.find(sub, static_cast<std::size_t>(from - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p + 1);
}

// Every occurrence of what replaced by with, scanning left to right without rescanning the
// inserted text; letter case of the 26 ASCII letters is ignored when ignoreCase is set.
std::string ReplaceAll(std::string_view s, std::string_view what, std::string_view with,
                       bool ignoreCase);

// The code point of the UTF-8 sequence at s[i] and its length in bytes; a byte that does not
// start a valid sequence stands for itself with length 1.
inline char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& len) {
  return detail::DecodeUtf8At(s, i, len);
}

}  // namespace textdetail
