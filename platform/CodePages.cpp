#include "platform/CodePages.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>

#include "platform/Utf8.h"

namespace {
std::atomic<TCodePage> ansiCodePage{TCodePage::cpWindows1252};

const char* IconvName(TCodePage cp) {
  switch (cp) {
    case TCodePage::cpUTF8: return "UTF-8";
    case TCodePage::cpUTF16LE: return "UTF-16LE";
    case TCodePage::cpUTF16BE: return "UTF-16BE";
    case TCodePage::cpWindows1252: return "CP1252";
    case TCodePage::cp437: return "CP437";
  }
  return "UTF-8";
}

// Conversion descriptors are costly to open; each thread keeps its own per direction.
class TConverter {
 public:
  TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~TConverter() {
    if (ok()) iconv_close(cd_);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

constexpr int kCodePages = 5;

iconv_t Converter(TCodePage cp, bool decode) {
  thread_local std::unique_ptr<TConverter> table[2][kCodePages];
  auto& c = table[decode ? 1 : 0][static_cast<int>(cp)];
  if (!c)
    c = decode ? std::make_unique<TConverter>("UTF-8", IconvName(cp))
               : std::make_unique<TConverter>(IconvName(cp), "UTF-8");
  if (!c->ok()) return reinterpret_cast<iconv_t>(-1);
  iconv(c->get(), nullptr, nullptr, nullptr, nullptr);  // reset shift state
  return c->get();
}

using detail::AppendUtf8;

// Length of the valid UTF-8 sequence at p (at most n bytes), 0 when invalid.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t n) {
  std::size_t len;
  detail::DecodeUtf8At(std::string_view(reinterpret_cast<const char*>(p), n), 0, len);
  return len == 1 && p[0] >= 0x80 ? 0 : len;
}

bool DecodeUtf8(const unsigned char* p, std::size_t n, std::string& out, bool strict) {
  out.clear();
  out.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    const std::size_t len = Utf8SequenceLength(p + i, n - i);
    if (len == 0) {
      if (strict) return false;
      AppendUtf8(out, 0xFFFD);
      ++i;
      continue;
    }
    out.append(reinterpret_cast<const char*>(p + i), len);
    i += len;
  }
  return true;
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five undefined bytes.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Table decoding of the default "ANSI" code page: per-line decoding of big files is hot.
bool Decode1252(const unsigned char* p, std::size_t n, std::string& out, bool strict) {
  out.clear();
  out.reserve(n + n / 4);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    std::uint32_t cp = c;
    if (c < 0xA0 && kCp1252High[c - 0x80] != 0) cp = kCp1252High[c - 0x80];
    else if (c < 0xA0 && strict) return false;
    AppendUtf8(out, cp);  // undefined bytes leniently keep their own number
  }
  return true;
}

bool IsAscii(const unsigned char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] >= 0x80) return false;
  return true;
}
}  // namespace

TCodePage AnsiCodePage() { return ansiCodePage.load(); }
void SetAnsiCodePage(TCodePage cp) { ansiCodePage.store(cp); }

bool DecodeText(const void* bytes, std::size_t count, TCodePage cp, std::string& out, bool strict) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  if (cp == TCodePage::cpUTF8) return DecodeUtf8(p, count, out, strict);
  if (cp == TCodePage::cpWindows1252) return Decode1252(p, count, out, strict);
  out.clear();
  const bool singleByte = cp == TCodePage::cpWindows1252 || cp == TCodePage::cp437;
  if (singleByte && IsAscii(p, count)) {  // by far the common case
    out.assign(reinterpret_cast<const char*>(p), count);
    return true;
  }
  iconv_t cd = Converter(cp, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.resize(count * 4 + 16);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(p));
  std::size_t inLeft = count;
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {  // cannot happen with 4 bytes per input byte, but stay safe
      const std::size_t used = static_cast<std::size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
      continue;
    }
    if (strict) return false;
    // An invalid or incomplete sequence: replace it and go on after it.
    std::string repl;
    std::size_t skip;
    if (singleByte) {
      AppendUtf8(repl, static_cast<unsigned char>(*in));
      skip = 1;
    } else {
      AppendUtf8(repl, 0xFFFD);
      skip = inLeft >= 2 ? 2 : inLeft;
    }
    const std::size_t used = static_cast<std::size_t>(dst - out.data());
    if (dstLeft < repl.size()) {
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
    }
    for (char c : repl) *dst++ = c;
    dstLeft -= repl.size();
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return true;
}

std::string DecodeText(const void* bytes, std::size_t count, TCodePage cp) {
  std::string out;
  DecodeText(bytes, count, cp, out, false);
  return out;
}

std::string EncodeText(const std::string& utf8, TCodePage cp) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  if (cp == TCodePage::cpUTF8) return utf8;
  if ((cp == TCodePage::cpWindows1252 || cp == TCodePage::cp437) && IsAscii(p, utf8.size())) return utf8;
  iconv_t cd = Converter(cp, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out(utf8.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
    const std::size_t used = static_cast<std::size_t>(dst - out.data());
    if (errno == E2BIG || dstLeft < 2) {
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
      if (errno == E2BIG) continue;
    }
    // A character the code page lacks (or broken UTF-8): write "?" in its place.
    std::size_t skip = Utf8SequenceLength(reinterpret_cast<unsigned char*>(in), inLeft);
    if (skip == 0) skip = 1;
    if (cp == TCodePage::cpUTF16LE) {
      *dst++ = '?';
      *dst++ = '\0';
      dstLeft -= 2;
    } else if (cp == TCodePage::cpUTF16BE) {
      *dst++ = '\0';
      *dst++ = '?';
      dstLeft -= 2;
    } else {
      *dst++ = '?';
      dstLeft -= 1;
    }
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}
