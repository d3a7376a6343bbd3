// Round trips of binary records through a table of file versions: write an object at
// version v, read it back, compare the two through the class's field rows, write the copy
// again and expect the same bytes. Truncated records must fail with the reader's error,
// never read past the end.
//
//   const TRecordVersion kVersions[] = {{413, "reserved block, no owners"}, {483, "current"}};
//   ExpectRecordRoundTrips<TMyElement>(element, kVersions, codec);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "objects/core/KsFieldTable.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

// One row of the version table; Why names what the version shows.
struct TRecordVersion {
  std::int32_t Version = 0;
  const char* Why = "";
};

// How a class's record is written and read: Write the whole record, Read a new object from it.
template <class T>
struct TRecordCodec {
  std::function<void(const T&, TKsRecordWriter&)> Write;
  std::function<TKsOwned<T>(TKsRecordReader&)> Read;
  // Fields a version cannot hold (they are not compared at that version).
  std::function<bool(std::int32_t version, TSGFieldType field)> NotHeld;
};

inline std::vector<std::uint8_t> StreamBytes(TMemoryStream& s) {
  return std::vector<std::uint8_t>(s.Memory(), s.Memory() + s.Size());
}

template <class T>
std::vector<std::uint8_t> WriteRecordBytes(const T& obj, std::int32_t version, const TRecordCodec<T>& codec) {
  TMemoryStream s;
  TKsRecordWriter w(s, version);
  codec.Write(obj, w);
  return StreamBytes(s);
}

// Reads a record from bytes; remaining gets what the reader left unread.
template <class T>
TKsOwned<T> ReadRecordBytes(const std::vector<std::uint8_t>& bytes, std::int32_t version,
                            const TRecordCodec<T>& codec, std::int64_t* remaining = nullptr) {
  TMemoryStream s;
  if (!bytes.empty()) s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, version);
  TKsOwned<T> obj = codec.Read(r);
  if (remaining) *remaining = r.Remaining();
  return obj;
}

// Every readable row of the class at every location it offers (a few for growing rows)
// reads the same text from both objects.
inline void ExpectSameFieldTexts(const TKsObject& expected, const TKsObject& actual, std::int32_t version,
                                 const std::function<bool(std::int32_t, TSGFieldType)>& notHeld) {
  constexpr std::int32_t kMostLocations = 16;
  for (const TKsFieldRow* row : expected.KsClass().FieldRows()) {
    if (!row->Readable() || (notHeld && notHeld(version, row->Field))) continue;
    const std::int32_t highest = std::min(row->HighestLocation(expected.ClassType(), nullptr), kMostLocations - 1);
    for (std::int32_t loc = 0; loc <= highest; ++loc)
      EXPECT_EQ(row->Text(expected, loc, 12, 6), row->Text(actual, loc, 12, 6))
          << "field " << row->Field << " (" << (row->VarName ? row->VarName : "") << ") location " << loc
          << " at version " << version;
  }
}

// Write, read, compare, write again: the same bytes, nothing left unread.
template <class T>
void ExpectRecordRoundTrips(const T& obj, std::span<const TRecordVersion> versions, const TRecordCodec<T>& codec) {
  for (const TRecordVersion& v : versions) {
    SCOPED_TRACE(std::string("version ") + std::to_string(v.Version) + ": " + v.Why);
    const std::vector<std::uint8_t> first = WriteRecordBytes(obj, v.Version, codec);
    std::int64_t remaining = -1;
    TKsOwned<T> copy = ReadRecordBytes(first, v.Version, codec, &remaining);
    ASSERT_TRUE(copy);
    EXPECT_EQ(remaining, 0) << "the reader left bytes of the record unread";
    ExpectSameFieldTexts(obj, *copy, v.Version, codec.NotHeld);
    EXPECT_EQ(WriteRecordBytes(*copy, v.Version, codec), first) << "writing the copy gave other bytes";
  }
}

// Every shorter prefix of the record fails with the program's own exception.
template <class T>
void ExpectTruncationsFail(const T& obj, std::int32_t version, const TRecordCodec<T>& codec) {
  const std::vector<std::uint8_t> bytes = WriteRecordBytes(obj, version, codec);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(ReadRecordBytes(prefix, version, codec), Exception) << "a record cut at byte " << n;
  }
}
