// Byte-level codecs on streams: little-endian typed and tagged values, 10-byte extended reals,
// length-prefixed strings (UTF-8 or the ANSI code page), big-endian network values, Base64,
// and the line endings of text files. Readers check every length against the bytes that
// remain and raise EReadError rather than read or allocate past the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Guid.h"
#include "platform/Streams.h"

struct TKsTimeStamp;

// A memory stream whose size runs ahead of the writing position in fixed steps; the unwritten
// tail is cut off when it is saved.
class TBufferedMemoryStream : public TMemoryStream {
 public:
  explicit TBufferedMemoryStream(std::int32_t tTheBufferSize);

  std::int32_t TheBufferSize;  // growth step in bytes; 0 or less turns growth off

  void CheckBufferSize();
  void CheckBufferSize(std::int32_t ExtraAmount);
  void TruncateAndSaveToFile(const std::string& TheFileName);
  bool IsEqual(TStream* aMemoryStream);
  // Places the position just after the aTextLineCount-th line feed; true when there were that many.
  bool PosAfterNTextLines(std::int32_t aTextLineCount);
};

// Equal sizes and bytes; false when either stream is missing. Both positions move.
bool StreamsEqual(TStream* a, TStream* b);

// Little-endian values and tagged fields (a 2-byte tag before the value).
void WriteWordToStream(TStream& s, std::int32_t value);  // low 16 bits
void WriteWordToStream2(TStream& s, std::int32_t value);
void WriteIntegerToStream(TStream& s, std::int32_t value);
void WriteIntegerToStream2(TStream& s, std::int32_t value);
void WriteTaggedBoolean(TStream& s, std::uint16_t tag, bool value);
void WriteTaggedEnum(TStream& s, std::uint16_t tag, int ordinal);  // one byte
void WriteTwoWordsToStream(TStream& s, std::uint16_t tag, std::uint16_t value);
void WriteTaggedWord(TStream& s, std::uint16_t tag, std::uint16_t value);
void WriteTaggedInteger(TStream& s, std::uint16_t tag, std::int32_t value);
void WriteTaggedSingle(TStream& s, std::uint16_t tag, float value);
void WriteTaggedDouble(TStream& s, std::uint16_t tag, double value);
void WriteTaggedTimeStamp(TStream& s, std::uint16_t tag, const TKsTimeStamp& value);
void WriteTaggedString(TStream& s, std::uint16_t tag, const std::string& text, bool useUTF8);

// 80-bit extended reals: read rounded to the nearest double, written exactly.
double ReadExtendedFromStream(TStream& s);
void WriteExtendedToStream(TStream& s, double value);

// Strings: a 32-bit byte count and UTF-8 bytes, or (useUTF8 false) a 16-bit byte count and
// bytes of the ANSI code page. A text whose ANSI form exceeds 65,535 bytes raises EWriteError
// and writes nothing.
void WriteUTF8RawToStream(TStream& s, const std::string& bytes);
void WriteUTF8StringToStream(TStream& s, const std::string& text);
std::string ReadUTF8RawFromStream(TStream& s);
std::string ReadUTF8StringFromStream(TStream& s);  // malformed UTF-8 becomes U+FFFD
void WriteStringToStream(TStream& s, const std::string& text, bool useUTF8);
std::string ReadStringFromStream(TStream& s, bool useUTF8);
std::int32_t UTF8StreamSize(const std::string& text);
std::int32_t StreamStringSize(const std::string& text, bool useUTF8);

// Single-byte texts: the low byte of each UTF-16 character is written; bytes read are taken
// as characters of the ANSI code page.
void WriteNullTerminatedString(TStream& s, const std::string& text);
// Up to the first 0 byte, or to the end of the stream when there is none.
std::string ReadNullTerminatedString(TStream& s);
// Exactly count bytes, 0 bytes dropped.
std::string ReadFixedLengthText(TStream& s, std::int32_t count);
void WriteTextLineToStream(TStream& s, const std::string& text);  // then CR LF
void WriteStringListToStream(TStream& s, const std::vector<std::string>& list);
// False with nothing written for an empty name; lines end in CR LF, text in the ANSI code page.
bool SaveStringListToTextFile(const std::vector<std::string>& list, const std::string& fileName);

// Big-endian (network byte order) values.
std::uint8_t StreamReadByte(TStream& s);
void StreamWriteByte(TStream& s, std::uint8_t value);
std::uint16_t StreamReadWordBE(TStream& s);
void StreamWriteWordBE(TStream& s, std::uint16_t value);
std::uint16_t StreamReadNetWord(TStream& s);
void StreamWriteNetWord(TStream& s, std::uint16_t value);
std::uint32_t StreamReadLongBE(TStream& s);
std::int32_t StreamReadLongBE2(TStream& s);
void StreamWriteLongBE(TStream& s, std::uint32_t value);
void StreamWriteLongBE2(TStream& s, std::int32_t value);
float StreamReadSingleBE(TStream& s);
void StreamWriteSingleBE(TStream& s, float value);
double StreamReadDoubleBE(TStream& s);
void StreamWriteDoubleBE(TStream& s, double value);
TGUID StreamReadGUIDBE(TStream& s);
void StreamWriteGUIDBE(TStream& s, const TGUID& value);
// A 16-bit big-endian count of UTF-16 characters, then the characters (big-endian, or
// little-endian when littleEndianChars). More than 65,535 characters raise EWriteError.
void StreamWriteWideStringBE(TStream& s, const std::string& text, bool littleEndianChars);
std::string StreamReadWideStringBE(TStream& s, bool littleEndianChars);

// Standard Base64 with padding.
std::string Base64EncodeBytes(const std::vector<std::uint8_t>& bytes);
// Raises EConvertError: "Invalid base64 input length", or "Invalid base64 input character"
// for a character outside the alphabet or a misplaced "=".
std::vector<std::uint8_t> Base64DecodeToBytes(const std::string& text);
bool IsValidBase64(const std::string& text);

// Line endings of a text file: 0 CR LF, 1 CR CR, 2 LF alone, 3 CR alone, -1 none found in the
// first 100,001 bytes.
int DetectLineEndingKind(const std::string& fileName);
// Rewrites the file with CR LF line endings and without 0 bytes. The new contents go to a
// temporary file beside it that then replaces it, so a failure leaves the file as it was.
void NormalizeLineEndingsInFile(const std::string& fileName);
