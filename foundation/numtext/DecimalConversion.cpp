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

// 128-bit approximations of 5^q for q in [kMinPow5, kMaxPow5], top bit set, as the fast
// conversion's error bounds assume them: 5^q truncated for q >= 0; for q < 0 the reciprocal
// floor(2^b / 5^-q) + 1 (b = z + 127 up to 5^27, else 2z + 128, z the bit length of 5^-q),
// truncated. Built once from exact big integers.
constexpr int kMinPow5 = -342, kMaxPow5 = 308;

struct TPow5Table {
  std::uint64_t v[2 * (kMaxPow5 - kMinPow5 + 1)];  // high word, low word
};

int BitLength(const TBig& b) {
  return b.n == 0 ? 0 : 32 * (b.n - 1) + std::bit_width(b.w[b.n - 1]);
}

void ShiftRight(TBig& b, int bits) {
  const int limbs = bits / 32, s = bits % 32;
  if (limbs >= b.n) {
    b.n = 0;
    return;
  }
  for (int i = 0; i + limbs < b.n; ++i) {
    std::uint32_t x = b.w[i + limbs] >> s;
    if (s && i + limbs + 1 < b.n) x |= b.w[i + limbs + 1] << (32 - s);
    b.w[i] = x;
  }
  b.n -= limbs;
  b.Trim();
}

// The top 128 bits of b, truncated; a shorter b is moved up so that bit 127 is set.
void StoreTop128(TBig b, std::uint64_t* out) {
  const int len = BitLength(b);
  if (len > 128) ShiftRight(b, len - 128);
  u128 x = 0;
  for (int i = b.n - 1; i >= 0; --i) x = x << 32 | b.w[i];
  if (len < 128) x <<= 128 - len;
  out[0] = static_cast<std::uint64_t>(x >> 64);
  out[1] = static_cast<std::uint64_t>(x);
}

TPow5Table BuildPow5Table() {
  TPow5Table t{};
  TBig p;
  p.SetU64(1);
  for (int q = 0; q <= kMaxPow5; ++q) {
    if (q > 0) p.MulAddSmall(5, 0);
    StoreTop128(p, &t.v[2 * (q - kMinPow5)]);
  }
  // r = floor(2^2048 / 5^k) by repeated exact division; floor(2^b / 5^k) is then r shifted.
  constexpr int kRecipBits = 2048;
  TBig r, five;
  r.n = kRecipBits / 32 + 1;
  std::memset(r.w, 0, sizeof(r.w[0]) * static_cast<std::size_t>(r.n));
  r.w[kRecipBits / 32] = 1;
  five.SetU64(1);
  for (int k = 1; k <= -kMinPow5; ++k) {
    r.DivSmall(5);
    five.MulAddSmall(5, 0);
    const int z = BitLength(five);
    const int b = k <= 27 ? z + 127 : 2 * z + 128;
    TBig c = r;
    ShiftRight(c, kRecipBits - b);
    c.MulAddSmall(1, 1);
    StoreTop128(c, &t.v[2 * (-k - kMinPow5)]);
  }
  return t;
}

const TPow5Table& Pow5() {
  static const TPow5Table table = BuildPow5Table();
  return table;
}

// Eisel and Lemire's conversion of w * 10^q (w > 0) to the nearest double. False in the rare
// cases where the 128-bit product cannot decide; `overflow` when beyond the double range.
bool FastDecimalToDouble(std::uint64_t w, long long q, double& out, bool& overflow) {
  overflow = false;
  out = 0;
  if (q < kMinPow5) return true;  // below half the smallest subnormal even for w near 2^64
  if (q > kMaxPow5) {
    overflow = true;
    return true;
  }
  const int lz = std::countl_zero(w);
  w <<= lz;
  const std::uint64_t* p = &Pow5().v[2 * (q - kMinPow5)];
  const u128 first = u128(w) * p[0];
  std::uint64_t hi = static_cast<std::uint64_t>(first >> 64);
  std::uint64_t lo = static_cast<std::uint64_t>(first);
  // Only when the bits below the 55 needed are all ones can the low word's product matter.
  if ((hi & 0x1FF) == 0x1FF) {
    const std::uint64_t second = static_cast<std::uint64_t>((u128(w) * p[1]) >> 64);
    lo += second;
    if (second > lo) ++hi;
  }
  if (lo == ~std::uint64_t(0) && (q < -27 || q > 55)) return false;
  const int upper = static_cast<int>(hi >> 63);
  std::uint64_t mantissa = hi >> (upper + 9);
  // floor(q * log2(10)) + 63 through a fixed-point multiplier exact for |q| < 400.
  int power2 = static_cast<int>(((217706 * q) >> 16) + 63 + upper - lz + 1023);
  if (power2 <= 0) {  // subnormal, or rounding up to the smallest normal
    if (1 - power2 >= 64) return true;
    mantissa >>= 1 - power2;
    mantissa += mantissa & 1;
    mantissa >>= 1;
    power2 = mantissa < (std::uint64_t(1) << 52) ? 0 : 1;
    out = std::bit_cast<double>(mantissa | std::uint64_t(power2) << 52);
    return true;
  }
  // An exact tie (only possible while 5^q fits in 64 bits) rounds to even, not up.
  if (lo <= 1 && q >= -4 && q <= 23 && (mantissa & 3) == 1 &&
      (mantissa << (upper + 9)) == hi)
    mantissa &= ~std::uint64_t(1);
  mantissa += mantissa & 1;
  mantissa >>= 1;
  if (mantissa >= (std::uint64_t(2) << 52)) {
    mantissa = std::uint64_t(1) << 52;
    ++power2;
  }
  mantissa &= ~(std::uint64_t(1) << 52);
  if (power2 >= 0x7FF) {
    overflow = true;
    return true;
  }
  out = std::bit_cast<double>(mantissa | std::uint64_t(power2) << 52);
  return true;
}

std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// The value of eight digit characters, two, four and eight at a time.
std::uint32_t EightDigits(std::uint64_t v) {
  v = (v & 0x0F0F0F0F0F0F0F0FULL) * 2561 >> 8;
  v = (v & 0x00FF00FF00FF00FFULL) * 6553601 >> 16;
  return static_cast<std::uint32_t>((v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL >> 32);
}

bool AllDigits(std::uint64_t v) {
  return ((v & 0xF0F0F0F0F0F0F0F0ULL) |
          (((v + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4)) ==
         0x3333333333333333ULL;
}

// w = w x 10^n + the n digits at p (the result below 2^64).
void AccumulateDigits(std::uint64_t& w, const char* p, long long n) {
  for (; n >= 8; n -= 8, p += 8) w = w * 100000000 + EightDigits(Load8(p));
  for (; n > 0; --n) w = w * 10 + static_cast<std::uint64_t>(*p++ - '0');
}

// The exact decision: a close guess, then comparisons of the digits with the midpoints to the
// guess's neighbours. sig holds the significant digits (value = sig x 10^exp10).
bool ExactDecimalToDouble(const char* sig, int count, int exp10, double guessValue,
                          double& value) {
  double z = guessValue;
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

enum class TOutcome { kDone, kOverflow, kUndecided };

// w x 10^q for an exact w (below 10^19): exact double arithmetic where it rounds once
// (Clinger), else the fast product; undecided in the rare cases that needs more digits.
TOutcome ConvertExactly(std::uint64_t w, long long q, double& value) {
  value = 0;
  if (w == 0) return TOutcome::kDone;
  if (w <= (std::uint64_t(1) << 53) && q >= -22 && q <= 22 + 15) {
    const double dw = static_cast<double>(w);
    if (q < 0) {
      value = dw / kPow10d[-q];
      return TOutcome::kDone;
    }
    if (q <= 22) {
      value = dw * kPow10d[q];
      return TOutcome::kDone;
    }
    // w x 10^(q - 22) may still be exact, then one rounding by 1e22.
    std::uint64_t scaled = w;
    long long i = q - 22;
    while (i > 0 && scaled <= (std::uint64_t(1) << 53) / 10) scaled *= 10, --i;
    if (i == 0) {
      value = static_cast<double>(scaled) * 1e22;
      return TOutcome::kDone;
    }
  }
  bool overflow;
  double z;
  if (!FastDecimalToDouble(w, q, z, overflow)) return TOutcome::kUndecided;
  if (overflow) return TOutcome::kOverflow;
  value = z;
  return TOutcome::kDone;
}

// The zeros before the first significant digit, counted only up to what makes more than 19
// digits fit.
long long LeadingZeros(const TDecimalText& t) {
  const long long excess = t.intCount + t.fracCount - 19;
  if (excess <= 0) return 0;
  long long n = 0;
  while (n < t.intCount && n < excess && t.intDigits[n] == '0') ++n;
  if (n < t.intCount || n == excess) return n;
  for (long long i = 0; i < t.fracCount && n < excess && t.fracDigits[i] == '0'; ++i) ++n;
  return n;
}

}  // namespace

bool DecimalTextToDouble(const TDecimalText& text, double& value) {
  value = 0;
  // Up to 19 digits after the leading zeros, trailing zeros included, are exactly w x 10^q.
  if (text.digitValueKnown && text.intCount + text.fracCount <= 19 + LeadingZeros(text)) {
    const TOutcome r = ConvertExactly(text.digitValue, text.exp10 - text.fracCount, value);
    if (r != TOutcome::kUndecided) return r == TOutcome::kDone;
  }
  // The significant digits D: integer digits without leading zeros, then the fraction digits
  // without trailing zeros (and without leading ones when there is no integer digit), so that
  // value = 0.D x 10^dp.
  const char* ip = text.intDigits;
  long long ic = text.intCount;
  const char* fp = text.fracDigits;
  long long fc = text.fracCount;
  long long scale = text.exp10;
  while (ic > 0 && *ip == '0') ++ip, --ic;
  if (ic == 0) {
    while (fc > 0 && *fp == '0') ++fp, --fc, --scale;
  }
  while (fc > 0 && fp[fc - 1] == '0') --fc;
  if (fc == 0) {
    while (ic > 0 && ip[ic - 1] == '0') --ic, ++scale;
  }
  const long long count = ic + fc;
  if (count == 0) return true;
  const long long dp = ic + scale;
  if (dp > 310) return false;
  if (dp < -324) return true;

  const int lead = count < 19 ? static_cast<int>(count) : 19;
  std::uint64_t w = 0;
  const long long fromInt = ic < lead ? ic : lead;
  AccumulateDigits(w, ip, fromInt);
  AccumulateDigits(w, fp, lead - fromInt);
  const long long q = dp - lead;  // value = w x 10^q, exactly when count <= 19

  bool overflow = false;
  bool guessed = false;  // z is the rounding of w x 10^q, within a unit of the answer
  double z = 0;
  if (count <= 19) {
    const TOutcome r = ConvertExactly(w, q, value);
    if (r != TOutcome::kUndecided) return r == TOutcome::kDone;
  } else {
    // The true digits lie between w and w + 1 units of 10^q: one answer for both settles it.
    guessed = FastDecimalToDouble(w, q, z, overflow);
    double z1;
    bool overflow1 = false;
    if (guessed && FastDecimalToDouble(w + 1, q, z1, overflow1) && overflow == overflow1 &&
        std::bit_cast<std::uint64_t>(z) == std::bit_cast<std::uint64_t>(z1)) {
      if (overflow) return false;
      value = z;
      return true;
    }
  }

  char sig[kMaxSigDigits + 1];
  int n = 0;
  for (; n < kMaxSigDigits && n < count; ++n) sig[n] = n < ic ? ip[n] : fp[n - ic];
  if (count > kMaxSigDigits) sig[n++] = '1';  // the last digit is not 0: a sticky unit
  double start = overflow ? DBL_MAX : z;
  if (!guessed) {
    const long double guess =
        static_cast<long double>(w) * powl(10.0L, static_cast<long double>(q));
    start = guess > static_cast<long double>(DBL_MAX) ? DBL_MAX : static_cast<double>(guess);
  }
  return ExactDecimalToDouble(sig, n, static_cast<int>(dp) - n, start, value);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the digits at p and adds them to w (w x 10 + digit each, wrapping past 2^64).
inline const char* ReadDigits(const char* p, const char* end, std::uint64_t& value) {
  std::uint64_t w = value;  // a local, not a round trip through memory per digit
  std::uint64_t v;
  while (end - p >= 8 && AllDigits(v = Load8(p))) {
    w = w * 100000000 + EightDigits(v);
    p += 8;
  }
  while (p < end && IsDigit(*p)) w = w * 10 + static_cast<std::uint64_t>(*p++ - '0');
  value = w;
  return p;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The exponent saturates here: no text holds enough digits to move the point back from
// 10^17 places, so the value has overflowed or vanished, and the counter cannot overflow.
constexpr long long kExponentLimit = 100000000000000000LL;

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
  // The digits are read as one integer in the same pass; it serves when there are few.
  std::uint64_t w = 0;
  t.intDigits = p;
  p = ReadDigits(p, end, w);
  t.intCount = p - t.intDigits;
  const bool point = p < end && *p == separator;
  if (point) {
    t.fracDigits = ++p;
    p = ReadDigits(p, end, w);
    t.fracCount = p - t.fracDigits;
  }
  t.digitValue = w;
  t.digitValueKnown = true;
  return point;
}

// The exponent's sign and digits, p just after the exponent letter; true when it had digits.
bool ScanExponent(const char*& p, const char* end, TDecimalText& t) {
  bool expNeg = false;
  if (p < end && (*p == '+' || *p == '-')) expNeg = *p++ == '-';
  const char* digits = p;
  long long e = 0;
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
