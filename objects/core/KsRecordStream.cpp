#include "objects/core/KsRecordStream.h"

#include <vector>

#include "foundation/math/StreamCodecs.h"
#include "platform/CodePages.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
[[noreturn]] void RaiseTruncated() { throw EReadError("Record ends before its announced contents"); }
}  // namespace

void TKsRecordWriter::WriteByte(std::uint8_t v) { s_.WriteValue(v); }
void TKsRecordWriter::WriteWord(std::uint16_t v) { s_.WriteValue(v); }
void TKsRecordWriter::WriteInteger(std::int32_t v) { s_.WriteValue(v); }
void TKsRecordWriter::WriteSingle(float v) { s_.WriteValue(v); }
void TKsRecordWriter::WriteDouble(double v) { s_.WriteValue(v); }
void TKsRecordWriter::WriteString(const std::string& text) { WriteStringToStream(s_, text, UsesUTF8Strings()); }
void TKsRecordWriter::WriteUTF8String(const std::string& text) { WriteUTF8StringToStream(s_, text); }
void TKsRecordWriter::WriteAnsiString32(const std::string& text) {
  const std::string bytes = EncodeText(text, AnsiCodePage());
  s_.WriteValue(static_cast<std::int32_t>(bytes.size()));
  s_.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

std::int64_t TKsRecordReader::Remaining() const { return s_.Remaining(); }

void TKsRecordReader::Require(std::int64_t count) const {
  if (count < 0 || s_.Remaining() < count) RaiseTruncated();
}
void TKsRecordReader::Skip(std::int64_t count) {
  Require(count);
  s_.Seek(count, TSeekOrigin::soCurrent);
}

std::uint8_t TKsRecordReader::ReadByte() {
  Require(1);
  return s_.ReadValue<std::uint8_t>();
}
std::uint16_t TKsRecordReader::ReadWord() {
  Require(2);
  return s_.ReadValue<std::uint16_t>();
}
std::int32_t TKsRecordReader::ReadInteger() {
  Require(4);
  return s_.ReadValue<std::int32_t>();
}
float TKsRecordReader::ReadSingle() {
  Require(4);
  return s_.ReadValue<float>();
}
double TKsRecordReader::ReadDouble() {
  Require(8);
  return s_.ReadValue<double>();
}
std::string TKsRecordReader::ReadString() { return ReadStringFromStream(s_, UsesUTF8Strings()); }
std::string TKsRecordReader::ReadUTF8String() { return ReadUTF8StringFromStream(s_); }
std::string TKsRecordReader::ReadAnsiString32() {
  const std::int32_t n = ReadInteger();
  if (n <= 0) return {};
  Require(n);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  s_.ReadBuffer(bytes.data(), n);
  return DecodeText(bytes, AnsiCodePage());
}

std::uint8_t TKsRecordReader::ReadCount8(std::int64_t minEntrySize) {
  const std::uint8_t n = ReadByte();
  if (minEntrySize > 0) Require(n * minEntrySize);
  return n;
}
std::int32_t TKsRecordReader::ReadCount32(std::int64_t minEntrySize) {
  const std::int32_t n = ReadInteger();
  if (n < 0) throw EReadError("Negative count in record");
  if (minEntrySize > 0) Require(static_cast<std::int64_t>(n) * minEntrySize);
  return n;
}
