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

}  // namespace textdetail
