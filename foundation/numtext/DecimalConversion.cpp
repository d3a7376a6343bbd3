#include "foundation/numtext/DecimalConversion.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace detail {
namespace {

using u128 = unsigned __int128;

constexpr std::uint32_t kPow10u32[10] = {1,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};
constexpr double kPow10d[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Fixed-capacity unsigned big integer on the stack, enough for every exact comparison the
// conversions make (about 3,700 bits at most).
struct TBig {
  static constexpr int kCap = 140;
  std::uint32_t w[kCap];
  int n = 0;

  void SetU64(std::uint64_t v) {
    n = 0;
    while (v) {
      w[n++] = static_cast<std::uint32_t>(v);
      v >>= 32;
    }
  }
  void MulAddSmall(std::uint32_t m, std::uint32_t add) {
    std::uint64_t carry = add;
    for (int i = 0; i < n; ++i) {
      std::uint64_t t = std::uint64_t(w[i]) * m + carry;
      w[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry && n < kCap) w[n++] = static_cast<std::uint32_t>(carry);
  }
  void MulPow10(int e) {
    while (e >= 9) {
      MulAddSmall(kPow10u32[9], 0);
      e -= 9;
    }
    if (e > 0) MulAddSmall(kPow10u32[e], 0);
  }
  void ShiftLeft(int bits) {
    if (n == 0 || bits <= 0) return;
    int limbs = bits / 32, b = bits % 32;
    if (n + limbs + 1 > kCap) return;  // never reached within the sizes used here
    if (b == 0) {
      for (int i = n - 1; i >= 0; --i) w[i + limbs] = w[i];
      for (int i = 0; i < limbs; ++i) w[i] = 0;
      n += limbs;
      return;
    } else {
      w[n + limbs] = 0;
      for (int i = n - 1; i >= 0; --i) {
        w[i + limbs + 1] |= w[i] >> (32 - b);
        w[i + limbs] = w[i] << b;
      }
    }
    for (int i = 0; i < limbs; ++i) w[i] = 0;
    n += limbs + 1;
    Trim();
  }
  std::uint32_t DivSmall(std::uint32_t d) {
    std::uint64_t rem = 0;
    for (int i = n - 1; i >= 0; --i) {
      std::uint64_t cur = (rem << 32) | w[i];
      w[i] = static_cast<std::uint32_t>(cur / d);
      rem = cur % d;
    }
    Trim();
    return static_cast<std::uint32_t>(rem);
  }
  void Trim() {
    while (n > 0 && w[n - 1] == 0) --n;
  }
  static int Compare(const TBig& a, const TBig& b) {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    for (int i = a.n - 1; i >= 0; --i)
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
  }
};

// x = m * 2^e with m < 2^53 (m = 0 for zero).
void Decompose(double x, std::uint64_t& m, int& e) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  int ex = static_cast<int>((bits >> 52) & 0x7FF);
  m = bits & ((std::uint64_t(1) << 52) - 1);
  if (ex == 0) {
    e = -1074;
  } else {
    m |= std::uint64_t(1) << 52;
    e = ex - 1075;
  }
}

// Appends the digits of v (> 0) as leading digits; returns how many v has.
int PutInteger(std::uint64_t v, TDecimalDigits& out) {
  char buf[20];
  int len = 0;
  while (v) {
    buf[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  for (int i = len - 1; i >= 0 && out.n < kMaxExactDigits; --i) out.d[out.n++] = buf[i];
  return len;
}

void HugeDigits(std::uint64_t m, int e, TDecimalDigits& out) {
  TBig big;
  big.SetU64(m);
  big.ShiftLeft(e);
  std::uint32_t chunks[40];
  int count = 0;
  while (big.n > 0 && count < 40) chunks[count++] = big.DivSmall(kPow10u32[9]);
  // The top chunk without leading zeros, then full nine-digit chunks.
  int total = PutInteger(chunks[count - 1], out);
  for (int c = count - 2; c >= 0; --c) {
    for (int k = 8; k >= 0; --k) {
      if (out.n < kMaxExactDigits)
        out.d[out.n++] = static_cast<char>('0' + chunks[c] / kPow10u32[k] % 10);
    }
    total += 9;
  }
  out.point = total;
}

// Fraction digits of m / 2^s for s beyond the 128-bit fast path.
void TinyDigits(std::uint64_t m, int s, long long maxPlaces, TDecimalDigits& out) {
  TBig f;
  f.SetU64(m);
  const int idx = s / 32, off = s % 32;
  out.point = 0;
  for (long long place = 1; place <= maxPlaces && out.n < kMaxExactDigits && f.n > 0; ++place) {
    f.MulAddSmall(10, 0);
    std::uint32_t digit = 0;
    if (idx < f.n) {
      digit = f.w[idx] >> off;
      if (off > 28 && idx + 1 < f.n) digit |= f.w[idx + 1] << (32 - off);
      digit &= 15;
      f.w[idx] &= off ? ((std::uint32_t(1) << off) - 1) : 0;
      f.n = idx + 1;
      f.Trim();
    }
    if (out.n == 0 && digit == 0) {
      --out.point;
    } else {
      out.d[out.n++] = static_cast<char>('0' + digit);
    }
  }
}

// Fraction digits of f / 2^s, f < 2^s, for s small enough that f * 10 fits in T.
template <class T>
void FractionDigits(T f, int s, long long maxPlaces, TDecimalDigits& out) {
  const T mask = (T(1) << s) - 1;
  for (long long place = 1; place <= maxPlaces && out.n < kMaxExactDigits && f != 0; ++place) {
    f *= 10;
    const int digit = static_cast<int>(f >> s);
    f &= mask;
    if (out.n == 0 && digit == 0) {
      --out.point;
    } else {
      out.d[out.n++] = static_cast<char>('0' + digit);
    }
  }
}

}  // namespace

void ExactLeadingDigits(double x, TDecimalDigits& out, long long fracPlaces) {
  out.n = 0;
  out.point = 0;
  std::uint64_t m;
  int e;
  Decompose(x, m, e);
  if (m == 0) return;
  int tz = std::countr_zero(m);
  m >>= tz;
  e += tz;
  const long long maxPlaces = fracPlaces < 0 ? 1 : fracPlaces + 1;
  if (e >= 0) {
    if (e + std::bit_width(m) <= 64) {
      out.point = PutInteger(m << e, out);
    } else {
      HugeDigits(m, e, out);
    }
  } else {
    const int s = -e;
    if (s > 124) {
      TinyDigits(m, s, maxPlaces, out);
    } else {
      const std::uint64_t ip = s >= 64 ? 0 : (m >> s);
      if (ip) out.point = PutInteger(ip, out);
      if (s <= 60) {
        FractionDigits<std::uint64_t>(m & ((std::uint64_t(1) << s) - 1), s, maxPlaces, out);
      } else {
        FractionDigits<u128>(u128(m) & ((u128(1) << s) - 1), s, maxPlaces, out);
      }
    }
  }
  if (out.n == 0) out.point = 0;
}

void RoundDigits(TDecimalDigits& digits, int keep) {
  if (digits.n == 0) {
    digits.point = 0;
    return;
  }
  if (keep < 0) {
    digits.n = 0;
    digits.point = 0;
    return;
  }
  if (keep >= digits.n) {
    // nothing beyond: exact
  } else if (keep == 0) {
    if (digits.d[0] >= '5') {
      digits.d[0] = '1';
      digits.n = 1;
      ++digits.point;
    } else {
      digits.n = 0;
      digits.point = 0;
    }
    return;
  } else {
    bool up = digits.d[keep] >= '5';
    digits.n = keep;
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits.d[i] == '9') {
        digits.d[i] = '0';
        --i;
      }
      if (i >= 0) {
        ++digits.d[i];
      } else {
        digits.d[0] = '1';
        digits.n = 1;
        ++digits.point;
      }
    }
  }
  while (digits.n > 0 && digits.d[digits.n - 1] == '0') --digits.n;
}

namespace {

constexpr int kMaxSigDigits = 780;  // more than the 768 any double's rounding can depend on

struct TBinary {
  std::uint64_t m;
  int e;
};

// Midpoint of two adjacent values as K * 2^f.
void Midpoint(TBinary a, TBinary b, std::uint64_t& k, int& f) {
  int e = a.e < b.e ? a.e : b.e;
  k = (a.m << (a.e - e)) + (b.m << (b.e - e));
  f = e - 1;
}

// Sign of (S * 10^exp10) - (k * 2^f).
int CompareExact(const char* sig, int count, int exp10, std::uint64_t k, int f) {
  TBig a, b;
  a.n = 0;
  int i = 0;
  while (i < count) {
    int chunk = count - i < 9 ? count - i : 9;
    std::uint32_t v = 0;
    for (int j = 0; j < chunk; ++j) v = v * 10 + static_cast<std::uint32_t>(sig[i + j] - '0');
    if (a.n == 0) {
      a.SetU64(v);
    } else {
      a.MulAddSmall(kPow10u32[chunk], v);
    }
    i += chunk;
  }
  b.SetU64(k);
  if (exp10 >= 0) {
    a.MulPow10(exp10);
  } else {
    b.MulPow10(-exp10);
  }
  if (f >= 0) {
    b.ShiftLeft(f);
  } else {
    a.ShiftLeft(-f);
  }
  return TBig::Compare(a, b);
}

TBinary ToBinary(double z) {
  TBinary r;
  Decompose(z, r.m, r.e);
  return r;
}

}  // namespace

bool DecimalTextToDouble(const TDecimalText& text, double& value) {
  value = 0;
  // Significant digits with leading zeros skipped; the decimal point position relative to them.
  char sig[kMaxSigDigits + 1];
  int count = 0;
  bool sticky = false;
  int point = 0;
  bool started = false;
  auto take = [&](char c) {
    if (!started) {
      if (c == '0') return false;
      started = true;
    }
    if (count < kMaxSigDigits) {
      sig[count++] = c;
    } else if (c != '0') {
      sticky = true;
    }
    return true;
  };
  for (int i = 0; i < text.intCount; ++i) {
    if (take(text.intDigits[i]) || started) ++point;
  }
  for (int i = 0; i < text.fracCount; ++i) {
    bool wasStarted = started;
    take(text.fracDigits[i]);
    if (!wasStarted && !started) --point;
  }
  if (sticky) sig[count++] = '1';
  while (count > 0 && sig[count - 1] == '0') --count;
  if (count == 0) return true;
  // value = 0.sig x 10^dp
  const long long dp = static_cast<long long>(point) + text.exp10;
  if (dp > 310) return false;
  if (dp < -324) return true;
  const int exp10 = static_cast<int>(dp) - count;  // value = S x 10^exp10

  std::uint64_t w = 0;
  const int lead = count < 19 ? count : 19;
  for (int i = 0; i < lead; ++i) w = w * 10 + static_cast<std::uint64_t>(sig[i] - '0');

  if (count <= 19 && w <= (std::uint64_t(1) << 53)) {
    const double dw = static_cast<double>(w);
    if (exp10 >= 0 && exp10 <= 22) {
      value = dw * kPow10d[exp10];
      return true;
    }
    if (exp10 < 0 && exp10 >= -22) {
      value = dw / kPow10d[-exp10];
      return true;
    }
    if (exp10 > 22 && exp10 <= 22 + 15) {
      std::uint64_t scaled = w;
      bool exact = true;
      for (int i = 0; i < exp10 - 22; ++i) {
        scaled *= 10;
        if (scaled > (std::uint64_t(1) << 53)) {
          exact = false;
          break;
        }
      }
      if (exact) {
        value = static_cast<double>(scaled) * 1e22;
        return true;
      }
    }
  }

  // Close guess, then exact comparisons with the midpoints to its neighbours.
  long double guess =
      static_cast<long double>(w) * powl(10.0L, static_cast<long double>(dp - lead));
  double z = guess > static_cast<long double>(DBL_MAX) ? DBL_MAX : static_cast<double>(guess);
  const TBinary beyondMax{std::uint64_t(1) << 53, 971};  // 2^1024, the first value past DBL_MAX
  for (int guard = 0; guard < 64; ++guard) {
    TBinary cur = ToBinary(z);
    TBinary up = z == DBL_MAX ? beyondMax : ToBinary(std::nextafter(z, HUGE_VAL));
    std::uint64_t k;
    int f;
    Midpoint(cur, up, k, f);
    int c = CompareExact(sig, count, exp10, k, f);
    if (c > 0 || (c == 0 && (cur.m & 1))) {
      if (z == DBL_MAX) return false;
      z = std::nextafter(z, HUGE_VAL);
      if (c == 0) break;
      continue;
    }
    if (c == 0 || z == 0) break;
    const double lower = std::nextafter(z, 0.0);
    Midpoint(ToBinary(lower), cur, k, f);
    c = CompareExact(sig, count, exp10, k, f);
    if (c < 0 || (c == 0 && (cur.m & 1))) {
      z = lower;
      if (c == 0) break;
      continue;
    }
    break;
  }
  value = z;
  return true;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exponent digits beyond this cannot change the outcome (the value overflows or vanishes)
// but must not overflow the counter.
constexpr int kExponentLimit = 100000;

// Skips leading blanks and reads an optional sign; true for "-".
bool ScanBlanksAndSign(const char*& p, const char* end) {
  while (p < end && *p == ' ') ++p;
  bool neg = false;
  if (p < end && (*p == '+' || *p == '-')) neg = *p++ == '-';
  return neg;
}

// The integer digits, then the separator and the fraction digits; true when the separator
// was there.
bool ScanMantissa(const char*& p, const char* end, char separator, TDecimalText& t) {
  t.intDigits = p;
  while (p < end && IsDigit(*p)) ++p;
  t.intCount = static_cast<int>(p - t.intDigits);
  if (p >= end || *p != separator) return false;
  t.fracDigits = ++p;
  while (p < end && IsDigit(*p)) ++p;
  t.fracCount = static_cast<int>(p - t.fracDigits);
  return true;
}

// The exponent's sign and digits, p just after the exponent letter; true when it had digits.
bool ScanExponent(const char*& p, const char* end, TDecimalText& t) {
  bool expNeg = false;
  if (p < end && (*p == '+' || *p == '-')) expNeg = *p++ == '-';
  const char* digits = p;
  int e = 0;
  while (p < end && IsDigit(*p)) {
    if (e < kExponentLimit) e = e * 10 + (*p - '0');
    ++p;
  }
  t.exp10 = expNeg ? -e : e;
  return p > digits;
}

bool SignedValue(const TDecimalText& t, bool neg, double& value) {
  double v;
  if (!DecimalTextToDouble(t, v)) return false;
  value = neg ? -v : v;
  return true;
}

}  // namespace

bool ScanLocaleReal(std::string_view s, char decimalSeparator, double& value) {
  value = 0;
  const char* p = s.data();
  const char* end = p + s.size();
  const bool neg = ScanBlanksAndSign(p, end);
  const char* body = p;
  TDecimalText t;
  ScanMantissa(p, end, decimalSeparator, t);
  if (p < end && (*p == 'E' || *p == 'e')) ScanExponent(++p, end, t);
  if (p == body) return false;  // nothing after the blanks and the sign
  while (p < end && *p == ' ') ++p;
  if (p != end) return false;
  return SignedValue(t, neg, value);
}

bool ScanInvariantReal(std::string_view s, double& value) {
  value = 0;
  const char* p = s.data();
  const char* end = p + s.size();
  const bool neg = ScanBlanksAndSign(p, end);
  TDecimalText t;
  const bool point = ScanMantissa(p, end, '.', t);
  bool accepted = t.intCount + t.fracCount > 0 || (point && p == end);
  if (p < end && (*p == 'E' || *p == 'e')) accepted = ScanExponent(++p, end, t);
  if (p != end || !accepted) return false;
  return SignedValue(t, neg, value);
}

bool ScanInteger(std::string_view s, int& value) {
  value = 0;
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  const char* p = s.data();
  const char* end = p + s.size();
  bool neg = false;
  if (p < end && (*p == '+' || *p == '-')) neg = *p++ == '-';
  bool hex = false;
  if (p < end && (*p == '$' || *p == 'x' || *p == 'X')) {
    hex = true;
    ++p;
  } else if (end - p >= 2 && *p == '0' && (p[1] == 'x' || p[1] == 'X')) {
    hex = true;
    p += 2;
  }
  std::uint32_t acc = 0;
  int count = 0;
  if (hex) {
    int h;
    while (p < end && (h = HexValue(*p)) >= 0) {
      if (++count > 8) return false;
      acc = acc << 4 | static_cast<std::uint32_t>(h);
      ++p;
    }
  } else {
    const std::uint32_t limit = neg ? 2147483648u : 2147483647u;
    while (p < end && IsDigit(*p)) {
      const std::uint32_t d = static_cast<std::uint32_t>(*p - '0');
      if (acc > (limit - d) / 10) return false;
      acc = acc * 10 + d;
      ++count;
      ++p;
    }
  }
  if (count == 0 || p != end) return false;
  value = static_cast<int>(neg ? 0u - acc : acc);
  return true;
}

}  // namespace detail
