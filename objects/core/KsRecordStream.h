// Version-aware, bounds-checked reading and writing of binary case-file records. Every
// record of the case file is written for one file version; the version decides which
// fields exist and which string form is used. Readers check every length and count against
// the bytes that remain and raise EReadError rather than read or allocate past the end, so
// a damaged or truncated file fails cleanly.
#pragma once

#include <cstdint>
#include <string>

class TStream;

// First version whose texts are written as a 32-bit byte count and UTF-8 bytes (below it,
// a 16-bit byte count and bytes of the ANSI code page).
constexpr std::int32_t KsFirstUTF8StringVersion = 265;

// True for bit n (counted from 1) of a flag byte.
constexpr bool KsBit(std::uint8_t flags, int n) { return (flags >> (n - 1)) & 1u; }
constexpr std::uint8_t KsBitMask(int n) { return static_cast<std::uint8_t>(1u << (n - 1)); }

class TKsRecordWriter {
 public:
  TKsRecordWriter(TStream& s, std::int32_t version) : s_(s), version_(version) {}
  std::int32_t Version() const { return version_; }
  TStream& Stream() { return s_; }
  bool UsesUTF8Strings() const { return version_ >= KsFirstUTF8StringVersion; }

  void WriteByte(std::uint8_t v);
  void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
  void WriteWord(std::uint16_t v);
  void WriteInteger(std::int32_t v);
  void WriteSingle(float v);
  void WriteDouble(double v);
  // A text in the form of the record's version.
  void WriteString(const std::string& text);
  // A text always in the 32-bit-count UTF-8 form.
  void WriteUTF8String(const std::string& text);
  // A 32-bit byte count and the text in the ANSI code page.
  void WriteAnsiString32(const std::string& text);

 private:
  TStream& s_;
  std::int32_t version_;
};

class TKsRecordReader {
 public:
  TKsRecordReader(TStream& s, std::int32_t version) : s_(s), version_(version) {}
  std::int32_t Version() const { return version_; }
  TStream& Stream() { return s_; }
  bool UsesUTF8Strings() const { return version_ >= KsFirstUTF8StringVersion; }
  std::int64_t Remaining() const;

  std::uint8_t ReadByte();
  bool ReadBool() { return ReadByte() != 0; }
  std::uint16_t ReadWord();
  std::int32_t ReadInteger();
  float ReadSingle();
  double ReadDouble();
  std::string ReadString();
  std::string ReadUTF8String();
  std::string ReadAnsiString32();

  // Counts read from the stream, checked against what remains: each announced entry takes at
  // least minEntrySize bytes (0 allows any count that fits the type).
  std::uint8_t ReadCount8(std::int64_t minEntrySize);
  std::int32_t ReadCount32(std::int64_t minEntrySize);
  // Skips bytes the reader does not use; raises when fewer remain.
  void Skip(std::int64_t count);
  // Raises EReadError unless count bytes remain.
  void Require(std::int64_t count) const;

 private:
  TStream& s_;
  std::int32_t version_;
};
