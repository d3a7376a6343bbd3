#include "foundation/containers/GenericsComparers.h"

#include <vector>

#include "foundation/containers/Hashing.h"

namespace {

inline unsigned char Fold(unsigned char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<unsigned char>(ch - 32) : ch; }

inline std::int32_t Sign(long long d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Removes code units up to 32 at both ends (in UTF-8 these are single bytes).
std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

// The UTF-16 units of the character starting at byte i.
std::vector<char16_t> CharUnits(std::string_view s, std::size_t i) {
  std::size_t len = 1;
  while (len < 4 && i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) ++len;
  std::vector<char16_t> units;
  detail::AppendUtf16(s.substr(i, len), units);
  return units;
}

// Order by UTF-16 code units, ASCII letters folded when fold is set. UTF-8 byte order equals
// code-point order, which equals UTF-16 order except where a character beyond U+FFFF meets
// one from U+E000 to U+FFFF; only a difference at a non-ASCII byte needs decoding.
template <bool fold>
std::int32_t CompareUnits(std::string_view l, std::string_view r) {
  const std::size_t n = l.size() < r.size() ? l.size() : r.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char a = static_cast<unsigned char>(l[i]), b = static_cast<unsigned char>(r[i]);
    if constexpr (fold) a = Fold(a), b = Fold(b);
    if (a == b) continue;
    if (a < 0x80 && b < 0x80) return Sign(static_cast<long long>(a) - b);
    std::size_t j = i;
    while (j > 0 && (static_cast<unsigned char>(l[j]) & 0xC0) == 0x80) --j;
    const std::vector<char16_t> ul = CharUnits(l, j), ur = CharUnits(r, j);
    for (std::size_t k = 0; k < ul.size() && k < ur.size(); ++k)
      if (ul[k] != ur[k]) return Sign(static_cast<long long>(ul[k]) - ur[k]);
    return Sign(static_cast<long long>(a) - b);
  }
  return Sign(static_cast<long long>(l.size()) - static_cast<long long>(r.size()));
}

}  // namespace

std::int32_t CompareOrdinalUtf16(std::string_view Left, std::string_view Right) {
  return CompareUnits<false>(Left, Right);
}

bool TCaseInsensitiveStringEqualityComparer::ClassEquals(std::string_view Left, std::string_view Right) {
  Left = Trim(Left);
  Right = Trim(Right);
  if (Left.size() != Right.size()) return false;
  for (std::size_t i = 0; i < Left.size(); ++i)
    if (Fold(static_cast<unsigned char>(Left[i])) != Fold(static_cast<unsigned char>(Right[i]))) return false;
  return true;
}

std::int32_t TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(std::string_view Value) {
  return static_cast<std::int32_t>(detail::Lookup3Utf16(Trim(Value), 4, 0, true));
}

std::int32_t TCaseInsensitiveStringComparer::ClassCompare(std::string_view Left, std::string_view Right) {
  return CompareUnits<true>(Left, Right);
}

std::int32_t detail::HashPointer(const void* p) {
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return static_cast<std::int32_t>(detail::Lookup3(bytes, 8, 0xDEADBEEFu + 4u * 8u));
}
