#include "foundation/text/TextHelpers.h"

namespace textdetail {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool MatchesAt(std::string_view s, std::size_t i, std::string_view what, bool ignoreCase) {
  if (!ignoreCase) return s.compare(i, what.size(), what) == 0;
  for (std::size_t k = 0; k < what.size(); ++k)
    if (LowerAscii(s[i + k]) != LowerAscii(what[k])) return false;
  return true;
}

}  // namespace

std::string ReplaceAll(std::string_view s, std::string_view what, std::string_view with,
                       bool ignoreCase) {
  if (what.empty() || what.size() > s.size()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  const std::size_t last = s.size() - what.size();
  while (i <= last) {
    if (MatchesAt(s, i, what, ignoreCase)) {
      out.append(with);
      i += what.size();
    } else {
      out.push_back(s[i]);
      ++i;
    }
  }
  out.append(s.substr(i));
  return out;
}

char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& len) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  len = 1;
  if (b0 < 0x80) return b0;
  std::size_t need;
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
  } else {
    return b0;
  }
  if (i + need >= s.size()) return b0;  // cut short by the end of the text
  for (std::size_t k = 1; k <= need; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return b0;
    cp = cp << 6 | (b & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode stand for their first byte.
  if ((need == 2 && cp < 0x800) || (need == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return b0;
  len = need + 1;
  return cp;
}

}  // namespace textdetail
