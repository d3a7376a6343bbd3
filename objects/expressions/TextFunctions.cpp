// Text functions of the expression language. Texts are UTF-8; positions, lengths and counts
// are in bytes, 1-based.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "foundation/events/KestromUtilities.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/expressions/ExpressionValues.h"
#include "objects/expressions/MathParserFunctions.h"
#include "objects/expressions/PrimitiveStack.h"
#include "platform/StrUtils.h"
#include "platform/Utf8.h"

namespace {

using S = TPrimitiveStack;
constexpr TTypeMask I = tmInteger, F = tmFloat, T = tmString;

// The character starting at byte i and its length; a byte that starts no well-formed
// sequence stands for itself.
std::uint32_t DecodeAt(const std::string& s, std::size_t i, std::size_t& len) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  len = 1;
  const std::size_t more = c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : 0;
  if (more == 0 || i + more >= s.size()) return c;
  std::uint32_t cp = c & (0x3Fu >> more);
  for (std::size_t k = 1; k <= more; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (d & 0x3Fu);
  }
  len = more + 1;
  return cp;
}

// Bodies work on the texts in place (see TPrimitiveStack::TextAt): no allocation once the
// entries' buffers have grown to the texts an expression handles.
void Asc1(S& s) {
  const std::string& t = s.TextAt(0);
  std::size_t len;
  s.ReturnInteger(1, t.empty() ? 0 : static_cast<std::int32_t>(DecodeAt(t, 0, len)));
}
void Asc2(S& s) {
  const std::string& t = s.TextAt(0);
  const std::int32_t n = s.IntegerAt(1);
  std::size_t len;
  if (n < 1 || static_cast<std::size_t>(n) > t.size())
    s.ReturnInteger(2, 0);
  else
    s.ReturnInteger(2, static_cast<std::int32_t>(DecodeAt(t, static_cast<std::size_t>(n) - 1, len)));
}
// The low 16 bits as one character; a lone surrogate has no UTF-8 form and becomes U+FFFD.
void Chr(S& s) {
  std::uint32_t cp = static_cast<std::uint32_t>(s.PopInteger()) & 0xFFFFu;
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
  std::string out;
  detail::AppendUtf8(out, cp);
  s.PushString(std::move(out));
}

int DigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}
// Digits read from the right; a sign ends the scan wherever it stands.
void BaseConvert(S& s) {
  const std::string& digits = s.TextAt(0);
  const std::int32_t base = s.IntegerAt(1);
  std::uint32_t value = 0, weight = 1;
  std::size_t end = digits.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(digits[start]) & 0xC0) == 0x80) --start;
    const std::string ch = digits.substr(start, end - start);
    const unsigned char c = static_cast<unsigned char>(digits[start]);
    if (ch.size() == 1 && c == '-') {
      s.ReturnInteger(2, static_cast<std::int32_t>(0u - value));
      return;
    }
    if (ch.size() == 1 && c == '+') break;
    const int d = ch.size() == 1 ? DigitValue(c) : -1;
    if (d < 0 || d >= base) throw EExpressionError("Invalid character " + ch);
    value += static_cast<std::uint32_t>(d) * weight;
    weight *= static_cast<std::uint32_t>(base);
    end = start;
  }
  s.ReturnInteger(2, static_cast<std::int32_t>(value));
}

// Longer texts than this serve no one and would only exhaust memory.
constexpr std::int32_t kMaxStrWidth = 4096;

void Str(S& s) {
  const double x = s.FloatAt(0);
  const std::int32_t width = std::clamp(s.IntegerAt(1), -kMaxStrWidth, kMaxStrWidth);
  const std::int32_t decimals = std::clamp(s.IntegerAt(2), -kMaxStrWidth, kMaxStrWidth);
  std::string& text = s.TextAt(0);
  text = FloatToStrWidth(x, 0, decimals);
  // The pattern writes no sign on a value that rounds to zero.
  if (!text.empty() && text[0] == '-' &&
      text.find_first_of("123456789") == std::string::npos && text.find('N') == std::string::npos)
    text.erase(0, 1);
  const std::size_t w = static_cast<std::size_t>(width < 0 ? -width : width);
  if (text.size() < w) {
    if (width >= 0)
      text.insert(0, w - text.size(), ' ');
    else
      text.append(w - text.size(), ' ');
  }
  s.ReturnText(3);
}

void Left(S& s) {
  std::string& t = s.TextAt(0);
  const std::int32_t n = s.IntegerAt(1);
  t.resize(n <= 0 ? 0 : std::min(t.size(), static_cast<std::size_t>(n)));
  s.ReturnText(2);
}
void Right(S& s) {
  std::string& t = s.TextAt(0);
  const std::int32_t n = s.IntegerAt(1);
  const std::size_t k = n <= 0 ? 0 : std::min(t.size(), static_cast<std::size_t>(n));
  t.erase(0, t.size() - k);
  s.ReturnText(2);
}
void Mid(S& s) {
  std::string& t = s.TextAt(0);
  const std::int32_t start = s.IntegerAt(1);
  const std::int32_t count = s.IntegerAt(2);
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  if (count <= 0 || from >= t.size()) {
    t.clear();
  } else {
    t.erase(0, from);
    if (t.size() > static_cast<std::size_t>(count)) t.resize(static_cast<std::size_t>(count));
  }
  s.ReturnText(3);
}

// Blanks (characters up to code 32) off either end, as Trim, TrimLeft and TrimRight do.
void TrimInPlace(std::string& t, bool left, bool right) {
  std::size_t b = 0, e = t.size();
  if (left)
    while (b < e && IsBlankChar(t[b])) ++b;
  if (right)
    while (e > b && IsBlankChar(t[e - 1])) --e;
  t.erase(e);
  t.erase(0, b);
}
void TrimBoth(S& s) { TrimInPlace(s.TextAt(0), true, true); }
void LTrim(S& s) { TrimInPlace(s.TextAt(0), true, false); }
void RTrim(S& s) { TrimInPlace(s.TextAt(0), false, true); }
void Upper(S& s) {
  std::string& t = s.TextAt(0);
  t = UpperCase(std::move(t));
}
void Lower(S& s) {
  std::string& t = s.TextAt(0);
  t = LowerCase(std::move(t));
}

std::int32_t FindText(const std::string& find, const std::string& within, std::int32_t start) {
  if (find.empty() || start < 1 || static_cast<std::size_t>(start) > within.size()) return 0;
  const std::size_t p = within.find(find, static_cast<std::size_t>(start) - 1);
  return p == std::string::npos ? 0 : static_cast<std::int32_t>(p + 1);
}
void Find3(S& s) {
  s.ReturnInteger(3, FindText(s.TextAt(0), s.TextAt(1), s.IntegerAt(2)));
}
void Find2(S& s) { s.ReturnInteger(2, FindText(s.TextAt(0), s.TextAt(1), 1)); }

// Bounds of one SEARCH match: backtracking steps, nesting depth and backtracking memory.
constexpr std::uint32_t kSearchMatchLimit = 1000000;
constexpr std::uint32_t kSearchDepthLimit = 10000;
constexpr std::uint32_t kSearchHeapLimitKiB = 16384;

// The compiled form of the last wildcard pattern, per thread: a condition searches with the
// same pattern object after object. Patterns are user-written, and a run of stars over a long
// text backtracks polynomially, so matching is bounded: past the limits SEARCH finds nothing
// instead of hanging the program.
class TSearchCache {
 public:
  TSearchCache() {
    FContext = pcre2_match_context_create(nullptr);
    if (FContext) {
      pcre2_set_match_limit(FContext, kSearchMatchLimit);
      pcre2_set_depth_limit(FContext, kSearchDepthLimit);
      pcre2_set_heap_limit(FContext, kSearchHeapLimitKiB);
    }
  }
  ~TSearchCache() {
    Reset();
    pcre2_match_context_free(FContext);
  }
  TSearchCache(const TSearchCache&) = delete;
  TSearchCache& operator=(const TSearchCache&) = delete;
  // Position of the first non-empty match at or after byte `from`, 1-based; 0 for none.
  std::int32_t Search(const std::string& pattern, const std::string& within, std::size_t from) {
    if (!FCode || pattern != FPattern) {
      Reset();
      const std::string re = WildcardToRegEx(pattern, false);
      int err = 0;
      PCRE2_SIZE offset = 0;
      FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(re.data()), re.size(),
                            PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &err, &offset, nullptr);
      if (!FCode) return 0;
      pcre2_jit_compile(FCode, PCRE2_JIT_COMPLETE);
      FMatch = pcre2_match_data_create_from_pattern(FCode, nullptr);
      FPattern = pattern;
    }
    const int rc = pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(within.data()), within.size(),
                               from, PCRE2_NOTEMPTY, FMatch, FContext);
    if (rc <= 0) return 0;  // no match, or a limit was reached
    return static_cast<std::int32_t>(pcre2_get_ovector_pointer(FMatch)[0] + 1);
  }

 private:
  void Reset() {
    pcre2_match_data_free(FMatch);
    pcre2_code_free(FCode);
    FMatch = nullptr;
    FCode = nullptr;
  }
  std::string FPattern;
  pcre2_code* FCode = nullptr;
  pcre2_match_data* FMatch = nullptr;
  pcre2_match_context* FContext = nullptr;
};

// A start below 1 gives 0, as for FIND. Both texts are the caller's to change: they are
// upper-cased in place.
std::int32_t SearchText(std::string& pattern, std::string& within, std::int32_t start) {
  if (pattern.empty() || start < 1 || static_cast<std::size_t>(start) > within.size()) return 0;
  pattern = UpperCase(std::move(pattern));
  within = UpperCase(std::move(within));
  thread_local TSearchCache cache;
  return cache.Search(pattern, within, static_cast<std::size_t>(start) - 1);
}
void Search3(S& s) {
  s.ReturnInteger(3, SearchText(s.TextAt(0), s.TextAt(1), s.IntegerAt(2)));
}
void Search2(S& s) { s.ReturnInteger(2, SearchText(s.TextAt(0), s.TextAt(1), 1)); }

void IsTrue(S& s) {
  std::string& t = s.TextAt(0);
  TrimInPlace(t, true, true);
  t = UpperCase(std::move(t));
  static const char* const kTrue[] = {"YES", "Y", "TRUE", "T", "CLOSED", "CONNECTED", "1"};
  std::int32_t v = 0;
  for (const char* w : kTrue)
    if (t == w) v = 1;
  s.ReturnInteger(1, v);
}

}  // namespace

namespace detail {

void RegisterTextFunctions() {
  RegisterExpressionFunction("ASC", &Asc1, {T}, I);
  RegisterExpressionFunction("ASC", &Asc2, {T, I}, I);
  RegisterExpressionFunction("CHR", &Chr, {I}, T);
  RegisterExpressionFunction("BASECONVERT", &BaseConvert, {T, I}, I);
  RegisterExpressionFunction("STR", &Str, {F, I, I}, T);
  RegisterExpressionFunction("LEFT", &Left, {T, I}, T);
  RegisterExpressionFunction("RIGHT", &Right, {T, I}, T);
  RegisterExpressionFunction("MID", &Mid, {T, I, I}, T);
  RegisterExpressionFunction("TRIM", &TrimBoth, {T}, T);
  RegisterExpressionFunction("LTRIM", &LTrim, {T}, T);
  RegisterExpressionFunction("RTRIM", &RTrim, {T}, T);
  RegisterExpressionFunction("UPPER", &Upper, {T}, T);
  RegisterExpressionFunction("LOWER", &Lower, {T}, T);
  RegisterExpressionFunction("FIND", &Find3, {T, T, I}, I);
  RegisterExpressionFunction("FIND", &Find2, {T, T}, I);
  RegisterExpressionFunction("SEARCH", &Search3, {T, T, I}, I);
  RegisterExpressionFunction("SEARCH", &Search2, {T, T}, I);
  RegisterExpressionFunction("ISTRUE", &IsTrue, {T}, I);
}

}  // namespace detail
