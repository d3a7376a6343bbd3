#include "foundation/math/StreamCodecs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/math/TimeStamp.h"
#include "platform/CodePages.h"

namespace {

static_assert(std::endian::native == std::endian::little, "the stream formats are little-endian");

[[noreturn]] void RaiseRead() { throw EReadError("Stream read error"); }

// A length prefix read from the stream must fit what is left of it.
void CheckFits(TStream& s, std::int64_t count) {
  if (count < 0 || count > s.Remaining()) RaiseRead();
}

template <class T>
void PutLE(std::uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

template <class T>
void WriteTagged(TStream& s, std::uint16_t tag, T value) {
  std::uint8_t buf[2 + sizeof(T)];
  PutLE(buf, tag);
  PutLE(buf + 2, value);
  s.WriteBuffer(buf, sizeof buf);
}

// Big-endian unsigned values of 1 to 8 bytes.
template <class U>
U ReadBE(TStream& s) {
  std::uint8_t buf[sizeof(U)];
  s.ReadBuffer(buf, sizeof buf);
  U v = 0;
  for (std::uint8_t b : buf) v = static_cast<U>((v << 8) | b);
  return v;
}

template <class U>
void WriteBE(TStream& s, U v) {
  std::uint8_t buf[sizeof(U)];
  for (std::size_t i = sizeof(U); i-- > 0;) {
    buf[i] = static_cast<std::uint8_t>(v & 0xFF);
    v = static_cast<U>(v >> 8);
  }
  s.WriteBuffer(buf, sizeof buf);
}

// --- Text encodings ---------------------------------------------------------------------

std::string Utf8ToAnsi(const std::string& s) { return EncodeText(s, AnsiCodePage()); }

std::string AnsiToUtf8(const std::uint8_t* p, std::size_t n) { return DecodeText(p, n, AnsiCodePage()); }

// The low byte of each UTF-16 character.
std::string LowBytes(const std::string& text) {
  const std::string w = EncodeText(text, TCodePage::cpUTF16LE);
  std::string out(w.size() / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = w[2 * i];
  return out;
}

// Unique temporary file beside `target`, removed on destruction unless kept.
class TTempBeside {
 public:
  explicit TTempBeside(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string pattern = dir + ".ksnorm-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = mkstemp(buf.data());
    if (fd_ < 0)
      throw EFOpenError("Cannot create a temporary file beside \"" + target + "\". " + std::strerror(errno));
    name_ = buf.data();
  }
  ~TTempBeside() {
    if (fd_ >= 0) close(fd_);
    if (!kept_) unlink(name_.c_str());
  }
  TTempBeside(const TTempBeside&) = delete;
  TTempBeside& operator=(const TTempBeside&) = delete;

  void Write(const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
      const ssize_t w = ::write(fd_, p, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        throw EWriteError("Stream write error");
      }
      p += w;
      n -= static_cast<std::size_t>(w);
    }
  }
  // Gives the file the target's permissions, then puts it in the target's place.
  void ReplaceTarget(const std::string& target, mode_t mode) {
    if (fchmod(fd_, mode & 07777) != 0 || fsync(fd_) != 0 || close(fd_) != 0) {
      fd_ = -1;
      throw EWriteError("Stream write error");
    }
    fd_ = -1;
    if (std::rename(name_.c_str(), target.c_str()) != 0)
      throw EWriteError("Cannot replace \"" + target + "\". " + std::strerror(errno));
    kept_ = true;
  }

 private:
  int fd_ = -1;
  std::string name_;
  bool kept_ = false;
};

}  // namespace

// --- TBufferedMemoryStream ---------------------------------------------------------------

TBufferedMemoryStream::TBufferedMemoryStream(std::int32_t tTheBufferSize) : TheBufferSize(tTheBufferSize) {
  SetSize(tTheBufferSize);
}

void TBufferedMemoryStream::CheckBufferSize() {
  if (Position() == Size() && TheBufferSize > 0) SetSize(Size() + TheBufferSize);
}

void TBufferedMemoryStream::CheckBufferSize(std::int32_t ExtraAmount) {
  if (Position() + ExtraAmount >= Size() && TheBufferSize > 0)
    SetSize(Size() + TheBufferSize + std::max<std::int32_t>(ExtraAmount, 0));
}

void TBufferedMemoryStream::TruncateAndSaveToFile(const std::string& TheFileName) {
  SetSize(Position());
  SaveToFile(TheFileName);
}

bool TBufferedMemoryStream::IsEqual(TStream* aMemoryStream) { return StreamsEqual(this, aMemoryStream); }

bool TBufferedMemoryStream::PosAfterNTextLines(std::int32_t aTextLineCount) {
  const std::uint8_t* p = Memory();
  const std::int64_t size = Size();
  std::int64_t pos = 0;
  std::int32_t found = 0;
  while (pos < size && found < aTextLineCount) {
    const void* lf = std::memchr(p + pos, 10, static_cast<std::size_t>(size - pos));
    if (!lf) {
      pos = size;
      break;
    }
    pos = static_cast<const std::uint8_t*>(lf) - p + 1;
    ++found;
  }
  SetPosition(pos);
  return found == aTextLineCount;
}

bool StreamsEqual(TStream* a, TStream* b) {
  if (!a || !b) return false;
  if (a == b) return true;  // reading one stream twice over would fail
  const std::int64_t size = a->Size();
  if (size != b->Size()) return false;
  a->SetPosition(0);
  b->SetPosition(0);
  constexpr std::int64_t kChunk = 1 << 16;
  std::vector<std::uint8_t> ba(static_cast<std::size_t>(std::min(size, kChunk)));
  std::vector<std::uint8_t> bb(ba.size());
  for (std::int64_t done = 0; done < size;) {
    const std::int64_t n = std::min(size - done, kChunk);
    a->ReadBuffer(ba.data(), n);
    b->ReadBuffer(bb.data(), n);
    const auto diff = std::mismatch(ba.begin(), ba.begin() + n, bb.begin());
    if (diff.first != ba.begin() + n) {
      // Both stand just after the first differing byte.
      const std::int64_t at = done + (diff.first - ba.begin()) + 1;
      a->SetPosition(at);
      b->SetPosition(at);
      return false;
    }
    done += n;
  }
  return true;
}

// --- Little-endian values ----------------------------------------------------------------

void WriteWordToStream(TStream& s, std::int32_t value) { s.WriteValue(static_cast<std::uint16_t>(value)); }
void WriteWordToStream2(TStream& s, std::int32_t value) { WriteWordToStream(s, value); }
void WriteIntegerToStream(TStream& s, std::int32_t value) { s.WriteValue(value); }
void WriteIntegerToStream2(TStream& s, std::int32_t value) { s.WriteValue(value); }

void WriteTaggedBoolean(TStream& s, std::uint16_t tag, bool value) {
  WriteTagged(s, tag, static_cast<std::uint8_t>(value ? 1 : 0));
}
void WriteTaggedEnum(TStream& s, std::uint16_t tag, int ordinal) {
  WriteTagged(s, tag, static_cast<std::uint8_t>(ordinal));
}
void WriteTwoWordsToStream(TStream& s, std::uint16_t tag, std::uint16_t value) { WriteTagged(s, tag, value); }
void WriteTaggedWord(TStream& s, std::uint16_t tag, std::uint16_t value) { WriteTagged(s, tag, value); }
void WriteTaggedInteger(TStream& s, std::uint16_t tag, std::int32_t value) { WriteTagged(s, tag, value); }
void WriteTaggedSingle(TStream& s, std::uint16_t tag, float value) { WriteTagged(s, tag, value); }
void WriteTaggedDouble(TStream& s, std::uint16_t tag, double value) { WriteTagged(s, tag, value); }

void WriteTaggedTimeStamp(TStream& s, std::uint16_t tag, const TKsTimeStamp& value) {
  std::uint8_t buf[10];
  PutLE(buf, tag);
  PutLE(buf + 2, value.MicroSeconds);
  PutLE(buf + 6, value.Minutes);
  s.WriteBuffer(buf, sizeof buf);
}

void WriteTaggedString(TStream& s, std::uint16_t tag, const std::string& text, bool useUTF8) {
  if (useUTF8) {
    s.WriteValue(tag);
    WriteUTF8StringToStream(s, text);
    return;
  }
  // Convert first so that a text too long for the format writes not even its tag.
  const std::string ansi = Utf8ToAnsi(text);
  if (ansi.size() > 0xFFFF) throw EWriteError("Text longer than 65535 bytes cannot be written");
  s.WriteValue(tag);
  s.WriteValue(static_cast<std::uint16_t>(ansi.size()));
  s.WriteBuffer(ansi.data(), static_cast<std::int64_t>(ansi.size()));
}

// --- Extended reals ----------------------------------------------------------------------

double ReadExtendedFromStream(TStream& s) {
  std::uint8_t buf[10];
  s.ReadBuffer(buf, sizeof buf);
  std::uint64_t m = 0;
  std::memcpy(&m, buf, 8);
  const std::uint16_t se = static_cast<std::uint16_t>(buf[8] | (buf[9] << 8));
  const bool negative = (se & 0x8000) != 0;
  const int e = se & 0x7FFF;
  double r;
  if (e == 0x7FFF) {
    r = (m << 1) == 0 ? HUGE_VAL : std::nan("");
  } else if (m == 0) {
    r = 0.0;
  } else {
    // value = m * 2^E; keep 53 bits (fewer for double subnormals), rounding to nearest even.
    int E = (e == 0 ? 1 : e) - 16383 - 63;
    const int lead = std::countl_zero(m);
    m <<= lead;
    E -= lead;
    const int top = 63 + E;  // exponent of the leading bit
    int keep = top >= -1022 ? 53 : 53 - (-1022 - top);
    if (top > 1024) {
      r = HUGE_VAL;
    } else if (keep < 0) {
      r = 0.0;
    } else {
      const int drop = 64 - keep;
      std::uint64_t q;
      bool roundUp;
      if (drop >= 64) {
        q = 0;
        const std::uint64_t half = std::uint64_t{1} << 63;
        roundUp = drop == 64 && m > half;
      } else {
        q = m >> drop;
        const std::uint64_t rest = m & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        roundUp = rest > half || (rest == half && (q & 1) != 0);
      }
      if (roundUp) ++q;
      r = std::ldexp(static_cast<double>(q), E + drop);
    }
  }
  return negative ? -r : r;
}

void WriteExtendedToStream(TStream& s, double value) {
  std::uint64_t m = 0;
  int e = 0;
  const bool negative = std::signbit(value);
  if (std::isnan(value)) {
    e = 0x7FFF;
    m = 0xC000000000000000ULL;
  } else if (std::isinf(value)) {
    e = 0x7FFF;
    m = 0x8000000000000000ULL;
  } else if (value != 0.0) {
    int ex = 0;
    const double f = std::frexp(std::fabs(value), &ex);  // f in [0.5, 1)
    m = static_cast<std::uint64_t>(std::ldexp(f, 64));
    e = ex - 1 + 16383;
  }
  std::uint8_t buf[10];
  std::memcpy(buf, &m, 8);
  const std::uint16_t se = static_cast<std::uint16_t>(e | (negative ? 0x8000 : 0));
  PutLE(buf + 8, se);
  s.WriteBuffer(buf, sizeof buf);
}

// --- Length-prefixed strings -------------------------------------------------------------

void WriteUTF8RawToStream(TStream& s, const std::string& bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw EWriteError("Stream write error");
  s.WriteValue(static_cast<std::int32_t>(bytes.size()));
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void WriteUTF8StringToStream(TStream& s, const std::string& text) { WriteUTF8RawToStream(s, text); }

std::string ReadUTF8RawFromStream(TStream& s) {
  const auto n = s.ReadValue<std::int32_t>();
  CheckFits(s, n);
  std::string out(static_cast<std::size_t>(n), '\0');
  s.ReadBuffer(out.data(), n);
  return out;
}

std::string ReadUTF8StringFromStream(TStream& s) {
  return DecodeText(ReadUTF8RawFromStream(s), TCodePage::cpUTF8);
}

void WriteStringToStream(TStream& s, const std::string& text, bool useUTF8) {
  if (useUTF8) {
    WriteUTF8StringToStream(s, text);
    return;
  }
  const std::string ansi = Utf8ToAnsi(text);
  if (ansi.size() > 0xFFFF) throw EWriteError("Text longer than 65535 bytes cannot be written");
  s.WriteValue(static_cast<std::uint16_t>(ansi.size()));
  s.WriteBuffer(ansi.data(), static_cast<std::int64_t>(ansi.size()));
}

std::string ReadStringFromStream(TStream& s, bool useUTF8) {
  if (useUTF8) return ReadUTF8StringFromStream(s);
  const auto n = s.ReadValue<std::uint16_t>();
  CheckFits(s, n);
  std::vector<std::uint8_t> bytes(n);
  s.ReadBuffer(bytes.data(), n);
  return AnsiToUtf8(bytes.data(), bytes.size());
}

std::int32_t UTF8StreamSize(const std::string& text) { return static_cast<std::int32_t>(text.size()) + 4; }

std::int32_t StreamStringSize(const std::string& text, bool useUTF8) {
  if (useUTF8) return UTF8StreamSize(text);
  return static_cast<std::int32_t>(Utf8ToAnsi(text).size()) + 2;
}

// --- Single-byte texts -------------------------------------------------------------------

void WriteNullTerminatedString(TStream& s, const std::string& text) {
  std::string bytes = LowBytes(text);
  bytes += '\0';
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

std::string ReadNullTerminatedString(TStream& s) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[256];
  for (;;) {
    const std::int64_t n = s.Read(chunk, sizeof chunk);
    if (n <= 0) break;  // no terminator before the end: the text read so far
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(chunk, 0, static_cast<std::size_t>(n)));
    if (zero) {
      bytes.insert(bytes.end(), static_cast<const std::uint8_t*>(chunk), zero);
      // Leave the position just after the terminator.
      s.Seek(-(n - (zero - chunk + 1)), TSeekOrigin::soCurrent);
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return AnsiToUtf8(bytes.data(), bytes.size());
}

std::string ReadFixedLengthText(TStream& s, std::int32_t count) {
  if (count <= 0) return {};
  CheckFits(s, count);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  s.ReadBuffer(bytes.data(), count);
  bytes.erase(std::remove(bytes.begin(), bytes.end(), 0), bytes.end());
  return AnsiToUtf8(bytes.data(), bytes.size());
}

void WriteTextLineToStream(TStream& s, const std::string& text) {
  std::string bytes = LowBytes(text);
  bytes += "\r\n";
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void WriteStringListToStream(TStream& s, const std::vector<std::string>& list) {
  for (const std::string& line : list) WriteTextLineToStream(s, line);
}

bool SaveStringListToTextFile(const std::vector<std::string>& list, const std::string& fileName) {
  if (fileName.empty()) return false;
  TFileStream f(fileName, fmCreate);
  std::string bytes;
  for (const std::string& line : list) {
    bytes += Utf8ToAnsi(line);
    bytes += "\r\n";
  }
  f.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return true;
}

// --- Big-endian values -------------------------------------------------------------------

std::uint8_t StreamReadByte(TStream& s) { return s.ReadValue<std::uint8_t>(); }
void StreamWriteByte(TStream& s, std::uint8_t value) { s.WriteValue(value); }
std::uint16_t StreamReadWordBE(TStream& s) { return ReadBE<std::uint16_t>(s); }
void StreamWriteWordBE(TStream& s, std::uint16_t value) { WriteBE(s, value); }
std::uint16_t StreamReadNetWord(TStream& s) { return ReadBE<std::uint16_t>(s); }
void StreamWriteNetWord(TStream& s, std::uint16_t value) { WriteBE(s, value); }
std::uint32_t StreamReadLongBE(TStream& s) { return ReadBE<std::uint32_t>(s); }
std::int32_t StreamReadLongBE2(TStream& s) { return static_cast<std::int32_t>(ReadBE<std::uint32_t>(s)); }
void StreamWriteLongBE(TStream& s, std::uint32_t value) { WriteBE(s, value); }
void StreamWriteLongBE2(TStream& s, std::int32_t value) { WriteBE(s, static_cast<std::uint32_t>(value)); }
float StreamReadSingleBE(TStream& s) { return std::bit_cast<float>(ReadBE<std::uint32_t>(s)); }
void StreamWriteSingleBE(TStream& s, float value) { WriteBE(s, std::bit_cast<std::uint32_t>(value)); }
double StreamReadDoubleBE(TStream& s) { return std::bit_cast<double>(ReadBE<std::uint64_t>(s)); }
void StreamWriteDoubleBE(TStream& s, double value) { WriteBE(s, std::bit_cast<std::uint64_t>(value)); }

TGUID StreamReadGUIDBE(TStream& s) {
  std::uint8_t buf[16];
  s.ReadBuffer(buf, sizeof buf);
  std::reverse(std::begin(buf), std::end(buf));
  TGUID g;
  std::memcpy(&g, buf, sizeof g);
  return g;
}

void StreamWriteGUIDBE(TStream& s, const TGUID& value) {
  std::uint8_t buf[16];
  std::memcpy(buf, &value, sizeof buf);
  std::reverse(std::begin(buf), std::end(buf));
  s.WriteBuffer(buf, sizeof buf);
}

void StreamWriteWideStringBE(TStream& s, const std::string& text, bool littleEndianChars) {
  const std::string w = EncodeText(text, littleEndianChars ? TCodePage::cpUTF16LE : TCodePage::cpUTF16BE);
  const std::size_t count = w.size() / 2;
  if (count > 0xFFFF) throw EWriteError("Text longer than 65535 characters cannot be written");
  const std::uint8_t prefix[2] = {static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF)};
  s.WriteBuffer(prefix, 2);
  s.WriteBuffer(w.data(), static_cast<std::int64_t>(w.size()));
}

std::string StreamReadWideStringBE(TStream& s, bool littleEndianChars) {
  const std::uint16_t count = ReadBE<std::uint16_t>(s);
  CheckFits(s, std::int64_t{count} * 2);
  std::string w(std::size_t{count} * 2, '\0');
  s.ReadBuffer(w.data(), static_cast<std::int64_t>(w.size()));
  return DecodeText(w, littleEndianChars ? TCodePage::cpUTF16LE : TCodePage::cpUTF16BE);
}

// --- Base64 ------------------------------------------------------------------------------

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for the alphabet, 64 for "=", 255 for everything else.
constexpr std::array<std::uint8_t, 256> MakeBase64Table() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = 255;
  for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<std::uint8_t>(kBase64Alphabet[i])] = i;
  t['='] = 64;
  return t;
}
constexpr std::array<std::uint8_t, 256> kBase64Table = MakeBase64Table();

std::uint8_t Base64Value(char c) { return kBase64Table[static_cast<std::uint8_t>(c)]; }

}  // namespace

std::string Base64EncodeBytes(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kBase64Alphabet[v >> 18];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += kBase64Alphabet[(v >> 6) & 63];
    out += kBase64Alphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
    out += kBase64Alphabet[v >> 18];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool IsValidBase64(const std::string& text) {
  if (text.size() % 4 != 0) return false;
  int pads = 0;
  for (const char c : text) {
    const std::uint8_t v = Base64Value(c);
    if (v == 64) {
      if (++pads > 2) return false;
    } else if (v > 64 || pads > 0) {
      return false;
    }
  }
  return true;
}

std::vector<std::uint8_t> Base64DecodeToBytes(const std::string& text) {
  if (text.size() % 4 != 0) throw EConvertError("Invalid base64 input length");
  if (text.empty()) return {};
  // Every character is checked before it is used, so padding can only end the text.
  if (!IsValidBase64(text)) throw EConvertError("Invalid base64 input character");
  std::size_t outLen = text.size() / 4 * 3;
  if (text[text.size() - 1] == '=') --outLen;
  if (text[text.size() - 2] == '=') --outLen;
  std::vector<std::uint8_t> out;
  out.reserve(outLen);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const std::uint8_t c0 = Base64Value(text[i]), c1 = Base64Value(text[i + 1]);
    const std::uint8_t c2 = Base64Value(text[i + 2]), c3 = Base64Value(text[i + 3]);
    out.push_back(static_cast<std::uint8_t>(c0 * 4 + c1 / 16));
    if (c2 != 64) out.push_back(static_cast<std::uint8_t>((c1 * 16 + c2 / 4) & 0xFF));
    if (c3 != 64) out.push_back(static_cast<std::uint8_t>((c2 * 64 + c3) & 0xFF));
  }
  return out;
}

// --- Line endings of text files ----------------------------------------------------------

int DetectLineEndingKind(const std::string& fileName) {
  TFileStream f(fileName, fmOpenRead);
  std::vector<std::uint8_t> buf(100001);
  const std::int64_t n = f.Read(buf.data(), static_cast<std::int64_t>(buf.size()));
  std::uint8_t p = '1';
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint8_t b = buf[static_cast<std::size_t>(i)];
    if (b == 10) return p == 13 ? 0 : 2;
    if (p == 13) return b == 13 ? 1 : 3;
    p = b;
  }
  // A file whose last byte is a CR ends its last line with a CR alone.
  if (n > 0 && n < static_cast<std::int64_t>(buf.size()) && p == 13) return 3;
  return -1;
}

void NormalizeLineEndingsInFile(const std::string& fileName) {
  TFileStream in(fileName, fmOpenRead);
  // Replace the file a link points to, not the link.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(fileName.c_str(), nullptr), &std::free);
  const std::string target = real ? std::string(real.get()) : fileName;
  struct stat st {};
  if (stat(target.c_str(), &st) != 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));

  TTempBeside temp(target);
  std::vector<std::uint8_t> chunk(100000);
  std::vector<std::uint8_t> out;
  out.reserve(chunk.size() * 2);
  std::uint8_t p = 'a';
  for (;;) {
    const std::int64_t n = in.Read(chunk.data(), static_cast<std::int64_t>(chunk.size()));
    if (n <= 0) break;
    out.clear();
    for (std::int64_t i = 0; i < n; ++i) {
      const std::uint8_t b = chunk[static_cast<std::size_t>(i)];
      if (b == 0) continue;
      if (b == 10) {
        out.push_back(13);
        out.push_back(10);
      } else if (b != 13) {
        if (p == 13) {
          out.push_back(13);
          out.push_back(10);
        }
        out.push_back(b);
      }
      p = b;
    }
    temp.Write(out.data(), out.size());
  }
  temp.ReplaceTarget(target, st.st_mode);
}
