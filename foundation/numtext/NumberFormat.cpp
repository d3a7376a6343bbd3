#include "foundation/numtext/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/numtext/DecimalConversion.h"
#include "platform/Locale.h"

using detail::TDecimalDigits;

namespace {

constexpr int kPatternDigits = 17;  // significant digits of the pattern formatter
constexpr int kGeneralDigits = 15;  // significant digits of the general (scientific) form

// A count read from outside text (a field list's "name:digits:decimals") must not make a
// gigabyte of blanks or zeros.
int Capped(int n) { return std::clamp(n, -kMaxNumberFieldChars, kMaxNumberFieldChars); }

char LocaleSeparator() { return UserFormatSettings().DecimalSeparator; }

// A number laid out for writing: fixed, scientific or a special value's name.
struct TNumberText {
  enum TKind { kFixed, kScientific, kSpecial } kind = kFixed;
  bool neg = false;
  TDecimalDigits r;
  long long fracDigits = 0;
  const char* special = nullptr;

  std::size_t ExponentLength() const {
    int e = r.point - 1;
    std::size_t len = e < 0 ? 1 : 0;
    e = e < 0 ? -e : e;
    do {
      ++len;
      e /= 10;
    } while (e);
    return len;
  }

  std::size_t Length() const {
    switch (kind) {
      case kSpecial:
        return std::strlen(special);
      case kScientific:
        return (neg ? 1 : 0) + 1 + (r.n > 1 ? r.n : 0) + 1 + ExponentLength();
      case kFixed:
        break;
    }
    return (neg ? 1 : 0) + static_cast<std::size_t>(std::max(r.point, 1)) +
           (fracDigits > 0 ? 1 + static_cast<std::size_t>(fracDigits) : 0);
  }

  void Write(char* p, char sep) const {
    if (kind == kSpecial) {
      std::memcpy(p, special, std::strlen(special));
      return;
    }
    if (neg) *p++ = '-';
    if (kind == kScientific) {
      *p++ = r.d[0];
      if (r.n > 1) {
        *p++ = sep;
        for (int i = 1; i < r.n; ++i) *p++ = r.d[i];
      }
      *p++ = 'E';
      int e = r.point - 1;
      if (e < 0) {
        *p++ = '-';
        e = -e;
      }
      char buf[12];
      int len = 0;
      do {
        buf[len++] = static_cast<char>('0' + e % 10);
        e /= 10;
      } while (e);
      while (len) *p++ = buf[--len];
      return;
    }
    if (r.point <= 0) {
      *p++ = '0';
    } else {
      for (int i = 0; i < r.point; ++i) *p++ = i < r.n ? r.d[i] : '0';
    }
    if (fracDigits > 0) {
      *p++ = sep;
      // Fraction digit j (from 0) is significant digit point + j.
      long long j = 0;
      for (; j < fracDigits; ++j) {
        long long idx = r.point + j;
        if (idx >= r.n) break;
        *p++ = idx >= 0 ? r.d[idx] : '0';
      }
      if (j < fracDigits) std::memset(p, '0', static_cast<std::size_t>(fracDigits - j));
    }
  }
};

bool SetSpecial(double x, TNumberText& t) {
  if (std::isnan(x)) {
    t.kind = TNumberText::kSpecial;
    t.special = "NAN";
    return true;
  }
  if (std::isinf(x)) {
    t.kind = TNumberText::kSpecial;
    t.special = x < 0 ? "-INF" : "INF";
    return true;
  }
  return false;
}

void SetScientific(const TDecimalDigits& exact, bool neg, int sigDigits, TNumberText& t) {
  t.kind = TNumberText::kScientific;
  t.neg = neg;
  t.r = exact;
  detail::RoundDigits(t.r, sigDigits);
}

// Rounds the exact digits of |x| at `decimals` places after the point, but never beyond
// `sigDigits` significant digits.
void RoundAt(double a, long long decimals, int sigDigits, TDecimalDigits& exact,
             TDecimalDigits& r) {
  exact.n = 0;
  exact.point = 0;
  if (a != 0) detail::ExactLeadingDigits(a, exact, decimals);
  r = exact;
  long long keep = std::min<long long>(sigDigits, exact.point + decimals);
  detail::RoundDigits(r, static_cast<int>(std::max<long long>(keep, -1)));
}

// The pattern formatter: all integer digits, `decimals` (or up to -decimals) decimals.
void PatternNumber(double x, int decimals, TNumberText& t) {
  if (SetSpecial(x, t)) return;
  decimals = Capped(decimals);
  const long long places = decimals >= 0 ? decimals : -static_cast<long long>(decimals);
  TDecimalDigits exact;
  RoundAt(std::fabs(x), places, kPatternDigits, exact, t.r);
  t.neg = x < 0 && t.r.n > 0;
  if (t.r.point > kPatternDigits) {
    SetScientific(exact, x < 0, kGeneralDigits, t);
    return;
  }
  t.kind = TNumberText::kFixed;
  t.fracDigits = decimals >= 0 ? places : std::max(0, t.r.n - t.r.point);
}

// Fixed-point text with `digits` decimals; more integer digits than `precision` switch to
// scientific form. Only the digits written are limited to 17, the rest written as zeros.
void FixedNumber(double x, int precision, int digits, TNumberText& t) {
  if (SetSpecial(x, t)) return;
  const int integerDigits = std::max(precision, 1);
  precision = std::clamp(precision, 1, kPatternDigits);
  digits = std::clamp(digits, 0, kMaxNumberFieldChars);
  TDecimalDigits exact;
  RoundAt(std::fabs(x), digits, precision, exact, t.r);
  t.neg = x < 0 && t.r.n > 0;
  if (t.r.point > integerDigits) {
    SetScientific(exact, x < 0, precision, t);
    return;
  }
  t.kind = TNumberText::kFixed;
  t.fracDigits = digits;
}

std::string Padded(const TNumberText& t, int width, char sep) {
  width = Capped(width);
  const std::size_t len = t.Length();
  const std::size_t w = width >= 0 ? static_cast<std::size_t>(width)
                                   : static_cast<std::size_t>(-static_cast<long long>(width));
  const std::size_t total = std::max(len, w);
  std::string out(total, ' ');
  t.Write(out.data() + (width >= 0 ? total - len : 0), sep);
  return out;
}

// Digits of |v| into the end of buf; returns the start.
char* UnsignedDigits(std::uint32_t v, char* end) {
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  return end;
}

std::uint32_t Magnitude(int v) {
  return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
}

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string TrimText(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string TrimBlanks(std::string s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

std::size_t LeadingTrimmedCount(const std::string& s) {
  std::size_t b = 0;
  while (b < s.size() && IsTrimmed(s[b])) ++b;
  return b;
}

}  // namespace

// ---- Integers and booleans ----

std::string IntToStrWidth(int value, int width) {
  width = Capped(width);
  char buf[12];
  char* end = buf + sizeof buf;
  char* p = UnsignedDigits(Magnitude(value), end);
  if (value < 0) *--p = '-';
  const std::size_t len = static_cast<std::size_t>(end - p);
  const std::size_t total = width > 0 ? std::max(len, static_cast<std::size_t>(width)) : len;
  std::string out(total, ' ');
  std::memcpy(out.data() + (total - len), p, len);
  return out;
}

std::string IntToStrWidth2(int value, int width) { return IntToStrWidth(value, width); }

std::string IntToStrZeroPad(int value, int width) {
  width = Capped(width);
  char buf[12];
  char* end = buf + sizeof buf;
  char* p = UnsignedDigits(Magnitude(value), end);
  const std::size_t len = static_cast<std::size_t>(end - p);
  long long w = width < 0 ? -static_cast<long long>(width) : width;
  const bool neg = value < 0;
  if (neg) --w;
  const std::size_t digits = std::max(len, static_cast<std::size_t>(std::max(w, 0LL)));
  std::string out(digits + (neg ? 1 : 0), '0');
  if (neg) out[0] = '-';
  std::memcpy(out.data() + out.size() - len, p, len);
  return out;
}

std::string IntToStrPadChar(int value, char padChar, int width) {
  width = Capped(width);
  char buf[12];
  char* end = buf + sizeof buf;
  char* p = UnsignedDigits(Magnitude(value), end);
  if (value < 0) *--p = '-';
  const std::size_t len = static_cast<std::size_t>(end - p);
  const std::size_t total = width > 0 ? std::max(len, static_cast<std::size_t>(width)) : len;
  std::string out(total, padChar);
  std::memcpy(out.data() + (total - len), p, len);
  return out;
}

std::string BoolToStrWidth(bool value, int width) {
  width = Capped(width);
  const std::size_t total = width >= 2 ? static_cast<std::size_t>(width) : 1;
  std::string out(total, ' ');
  out.back() = value ? '1' : '0';
  return out;
}

// ---- Reals ----

std::string FloatToStrWidth(double x, int width, int decimals) {
  TNumberText t;
  PatternNumber(x, decimals, t);
  // The pattern formatter drops the sign of a value that rounds to zero; a clearly negative
  // value keeps it (-0.004 with 2 decimals is -0.00).
  if (x < -1.0E-7 && !t.neg && t.kind == TNumberText::kFixed) t.neg = true;
  return Padded(t, width, LocaleSeparator());
}

std::string FloatToStrWidthAlt(double x, int width, int decimals) {
  return FloatToStrWidth(x, width, decimals);
}

std::string FloatToStr15x12(double x) { return FloatToStrWidth(x, 15, 12); }

std::string FloatToStrWidthUS(double x, int width, int decimals) {
  TNumberText t;
  FixedNumber(x, 16, decimals, t);
  return Padded(t, width, UsFormatSettings().DecimalSeparator);
}

std::string FloatToStrFixedPrecision(double x, int width, int decimals) {
  TNumberText t;
  FixedNumber(x, width, decimals, t);
  return Padded(t, std::max(width, 0), LocaleSeparator());
}

std::string FloatToStrFitWidth(double x, int width, int decimals, bool trimZeros) {
  width = Capped(width);
  decimals = Capped(decimals);
  const double a = std::fabs(x);
  if (a > 0) {
    const double lg = std::log10(a);
    const long long e = std::isfinite(lg) ? static_cast<long long>(std::trunc(lg)) : 0;
    const long long w = width < 0 ? -static_cast<long long>(width) : width;
    if (e > 0) {
      const long long room = x > 0 ? e + 2 : e + 3;
      if (w - decimals < room) decimals = static_cast<int>(w - room);
    } else {
      const long long f = -e + 2;
      if (decimals < f) {
        width = static_cast<int>(width + (f - decimals));
        decimals = static_cast<int>(f);
      }
    }
  }
  const int precision = width < 0 ? -width : width;
  const char sep = LocaleSeparator();
  TNumberText t;
  FixedNumber(x, precision, decimals, t);
  std::string s = Padded(t, std::max(width, 0), sep);
  // Only decimals are trimmed: the zeros of an exponent are digits of the value.
  if (trimZeros && t.kind == TNumberText::kFixed && s.find(sep) != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (s.size() > 1 && s.back() == sep) s.pop_back();
  }
  return s;
}

std::string FloatToStrSignificantAligned(double x, int width, int decimals, int sigDigits) {
  decimals = Capped(decimals);
  // Beyond 60 digits the single-precision start is infinite and nothing is ever found, as
  // for any count past the float range; the cap keeps the loops short.
  sigDigits = std::min(sigDigits, 60);
  // d = 10^(sigDigits - 1) in single precision: 0.1 for no significant digit at all.
  float d = 1.0f;
  for (int k = 1; k < sigDigits; ++k) d *= 10.0f;
  if (sigDigits < 1) d = static_cast<float>(std::pow(10.0, std::max(sigDigits, -60) - 1));
  const double a = std::fabs(x);
  int i = 0;
  bool found = false;
  while (i < sigDigits + 6) {
    if (a >= static_cast<double>(d)) {
      found = true;
      break;
    }
    ++i;
    d = d / 10.0f;
  }
  if (!found || i >= decimals) return FloatToStrWidth(x, width, decimals);
  std::string s = FloatToStrWidth(x, width, i);
  if (i == 0) s += LocaleSeparator();
  s.append(static_cast<std::size_t>(decimals - i), '0');
  return s;
}

std::string ComplexToText(double re, double im, int width, int decimals) {
  std::string s = TrimBlanks(FloatToStrWidth(re, width, decimals));
  if (im >= 0) {
    s += " + j";
    s += FloatToStrWidth(im, width, decimals);
  } else {
    s += " - j";
    s += FloatToStrWidth(std::fabs(im), width, decimals);
  }
  return s;
}

namespace detail {
std::string FormatFixed(double x, int precision, int digits, char decimalSeparator) {
  TNumberText t;
  FixedNumber(x, precision, digits, t);
  return Padded(t, 0, decimalSeparator);
}
}  // namespace detail

// ---- Text fitting ----

std::string LeftJustifyText(const std::string& s, int width) {
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (TrimText(s).empty()) return std::string(w, ' ');
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e - b > w && s[e - 1] == ' ') --e;
  std::string out = s.substr(b, e - b);
  if (out.size() < w) out.append(w - out.size(), ' ');
  return out;
}

std::string LeftJustifyText2(const std::string& s, int width) { return LeftJustifyText(s, width); }

std::string RightJustifyText(const std::string& s, int width) {
  std::string out = LeftJustifyText(s, 0);
  if (width > 0 && out.size() < static_cast<std::size_t>(width))
    out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
  return out;
}

std::string CopyTrimmed(const std::string& s, int index, int count) {
  if (count <= 0) return std::string();
  const std::size_t start = index < 1 ? 0 : static_cast<std::size_t>(index - 1);
  if (start >= s.size()) return std::string();
  return LeftJustifyText(s.substr(start, static_cast<std::size_t>(count)), 0);
}

std::string FixedWidthText(const std::string& s, int n, bool trimLeftFirst) {
  const std::size_t w = n > 0 ? static_cast<std::size_t>(n) : 0;
  const std::size_t b = trimLeftFirst ? LeadingTrimmedCount(s) : 0;
  std::string out = s.substr(b, w);
  out.append(w - out.size(), ' ');
  return out;
}

std::string FixedWidthAnsiText(const std::string& s, int n, bool trimLeftFirst) {
  return FixedWidthText(s, n, trimLeftFirst);
}

std::string FitTextWidth(const std::string& s, int maxLen, bool dropLeadingBlanks, int minLen) {
  std::size_t b = 0;
  if (dropLeadingBlanks)
    while (b < s.size() && s[b] == ' ') ++b;
  std::string out = s.substr(b);
  const std::size_t before = out.size();
  if (minLen > 0 && out.size() < static_cast<std::size_t>(minLen))
    out.append(static_cast<std::size_t>(minLen) - out.size(), ' ');
  if (maxLen < 0 || static_cast<std::size_t>(maxLen) < before)
    out.resize(maxLen > 0 ? static_cast<std::size_t>(maxLen) : 0);
  return out;
}

std::string FitTextBetween(const std::string& s, int lo, int hi, bool trimLeftFirst) {
  if (hi < lo) std::swap(lo, hi);
  const std::size_t b = trimLeftFirst ? LeadingTrimmedCount(s) : 0;
  std::string out = s.substr(b);
  if (hi < 0 || out.size() > static_cast<std::size_t>(hi)) {
    out.resize(hi > 0 ? static_cast<std::size_t>(hi) : 0);
  } else if (lo > 0 && out.size() < static_cast<std::size_t>(lo)) {
    out.append(static_cast<std::size_t>(lo) - out.size(), ' ');
  }
  return out;
}
