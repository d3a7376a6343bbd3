#include "foundation/math/StreamCodecs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "foundation/math/TimeStamp.h"
#include "testing/KsTestFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(TMemoryStream& s) { return Bytes(s.Memory(), s.Memory() + s.Size()); }

TMemoryStream StreamOf(const Bytes& b) {
  TMemoryStream s;
  s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
  s.SetPosition(0);
  return s;
}

Bytes Written(const std::function<void(TStream&)>& write) {
  TMemoryStream s;
  write(s);
  return BytesOf(s);
}

// A scratch folder removed after each test.
using TempDir = TTestFolder;

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(BufferedMemoryStream, GrowsInStepsAndSavesOnlyWhatWasWritten) {
  TempDir dir;
  TBufferedMemoryStream s(1000);
  EXPECT_EQ(s.Size(), 1000);
  EXPECT_EQ(s.Position(), 0);
  for (int i = 0; i < 1200; ++i) {
    s.CheckBufferSize();
    StreamWriteByte(s, static_cast<std::uint8_t>(i));
  }
  EXPECT_EQ(s.Size(), 2000);
  s.TruncateAndSaveToFile(dir.File("out.bin"));
  EXPECT_EQ(std::filesystem::file_size(dir.File("out.bin")), 1200u);

  TBufferedMemoryStream t(1000);
  t.SetPosition(950);
  t.CheckBufferSize(100);
  EXPECT_EQ(t.Size(), 2100);
  TBufferedMemoryStream off(0);
  off.CheckBufferSize();
  EXPECT_EQ(off.Size(), 0);
}

TEST(BufferedMemoryStream, PositionAfterTextLines) {
  TBufferedMemoryStream s(0);
  const std::string text = "one\r\ntwo\nthree";
  s.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  EXPECT_TRUE(s.PosAfterNTextLines(2));
  EXPECT_EQ(s.Position(), 9);
  EXPECT_TRUE(s.PosAfterNTextLines(0));
  EXPECT_EQ(s.Position(), 0);
  EXPECT_FALSE(s.PosAfterNTextLines(3));
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(StreamCodecs, StreamsEqual) {
  TMemoryStream a = StreamOf({1, 2, 3});
  TMemoryStream b = StreamOf({1, 2, 3});
  TMemoryStream c = StreamOf({1, 9, 3});
  TMemoryStream d = StreamOf({1, 2});
  TMemoryStream e1, e2;
  EXPECT_TRUE(StreamsEqual(&a, &b));
  EXPECT_FALSE(StreamsEqual(&a, &c));
  EXPECT_EQ(a.Position(), 2);  // just after the difference
  EXPECT_FALSE(StreamsEqual(&a, &d));
  EXPECT_FALSE(StreamsEqual(&a, nullptr));
  EXPECT_TRUE(StreamsEqual(&e1, &e2));
  EXPECT_TRUE(StreamsEqual(&a, &a));
  TBufferedMemoryStream buffered(0);
  buffered.WriteBuffer("\x01\x02\x03", 3);
  EXPECT_TRUE(buffered.IsEqual(&a));
}

TEST(StreamCodecs, LittleEndianAndTaggedLayouts) {
  TKsTimeStamp ts;
  ts.MicroSeconds = 0x01020304;
  ts.Minutes = -2;
  struct Case {
    const char* name;
    std::function<void(TStream&)> write;
    Bytes want;
  };
  const Case cases[] = {
      {"word", [](TStream& s) { WriteWordToStream(s, 0x12345678); }, {0x78, 0x56}},
      {"word2", [](TStream& s) { WriteWordToStream2(s, -1); }, {0xFF, 0xFF}},
      {"integer", [](TStream& s) { WriteIntegerToStream(s, -2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"boolean", [](TStream& s) { WriteTaggedBoolean(s, 7, true); }, {7, 0, 1}},
      {"enum", [](TStream& s) { WriteTaggedEnum(s, 0x0102, 3); }, {2, 1, 3}},
      {"two words", [](TStream& s) { WriteTwoWordsToStream(s, 1, 0xABCD); }, {1, 0, 0xCD, 0xAB}},
      {"tagged word", [](TStream& s) { WriteTaggedWord(s, 1, 2); }, {1, 0, 2, 0}},
      {"tagged integer", [](TStream& s) { WriteTaggedInteger(s, 5, 256); }, {5, 0, 0, 1, 0, 0}},
      {"tagged single", [](TStream& s) { WriteTaggedSingle(s, 5, 1.5f); }, {5, 0, 0, 0, 0xC0, 0x3F}},
      {"tagged double",
       [](TStream& s) { WriteTaggedDouble(s, 4001, 1.5); },
       {0xA1, 0x0F, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {"tagged time stamp",
       [&](TStream& s) { WriteTaggedTimeStamp(s, 9, ts); },
       {9, 0, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}},
      {"tagged string utf8", [](TStream& s) { WriteTaggedString(s, 3, "\xC3\xA9", true); }, {3, 0, 2, 0, 0, 0, 0xC3, 0xA9}},
      {"tagged string ansi", [](TStream& s) { WriteTaggedString(s, 3, "\xC3\xA9", false); }, {3, 0, 1, 0, 0xE9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.write), c.want);
  }
}

TEST(StreamCodecs, BigEndianLayoutsAndRoundTrips) {
  EXPECT_EQ(Written([](TStream& s) { StreamWriteLongBE(s, 0x01020304u); }), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(Written([](TStream& s) { StreamWriteLongBE2(s, -2); }), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
  EXPECT_EQ(Written([](TStream& s) { StreamWriteNetWord(s, 0x0102); }), (Bytes{1, 2}));
  EXPECT_EQ(Written([](TStream& s) { StreamWriteWideStringBE(s, "Ab", false); }), (Bytes{0, 2, 0, 0x41, 0, 0x62}));
  EXPECT_EQ(Written([](TStream& s) { StreamWriteWideStringBE(s, "Ab", true); }), (Bytes{0, 2, 0x41, 0, 0x62, 0}));
  EXPECT_EQ(Written([](TStream& s) { StreamWriteDoubleBE(s, 1.5); }), (Bytes{0x3F, 0xF8, 0, 0, 0, 0, 0, 0}));

  TGUID g;
  g.D1 = 0x00112233;
  g.D2 = 0x4455;
  g.D3 = 0x6677;
  for (int i = 0; i < 8; ++i) g.D4[i] = static_cast<std::uint8_t>(0x88 + i);
  const Bytes guidBytes = Written([&](TStream& s) { StreamWriteGUIDBE(s, g); });
  EXPECT_EQ(guidBytes, (Bytes{0x8F, 0x8E, 0x8D, 0x8C, 0x8B, 0x8A, 0x89, 0x88, 0x66, 0x77, 0x44, 0x55, 0x00, 0x11,
                              0x22, 0x33}));

  TMemoryStream s;
  StreamWriteByte(s, 200);
  StreamWriteWordBE(s, 0xBEEF);
  StreamWriteLongBE(s, 0xDEADBEEFu);
  StreamWriteLongBE2(s, -5);
  StreamWriteSingleBE(s, -0.25f);
  StreamWriteDoubleBE(s, 1e-300);
  StreamWriteGUIDBE(s, g);
  const std::string text = "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80";  // with a character beyond 16 bits
  StreamWriteWideStringBE(s, text, false);
  StreamWriteWideStringBE(s, text, true);
  s.SetPosition(0);
  EXPECT_EQ(StreamReadByte(s), 200);
  EXPECT_EQ(StreamReadWordBE(s), 0xBEEF);
  EXPECT_EQ(StreamReadLongBE(s), 0xDEADBEEFu);
  EXPECT_EQ(StreamReadLongBE2(s), -5);
  EXPECT_EQ(StreamReadSingleBE(s), -0.25f);
  EXPECT_EQ(StreamReadDoubleBE(s), 1e-300);
  EXPECT_EQ(StreamReadGUIDBE(s), g);
  EXPECT_EQ(StreamReadWideStringBE(s, false), text);
  EXPECT_EQ(StreamReadWideStringBE(s, true), text);
  EXPECT_EQ(s.Remaining(), 0);
}

TEST(StreamCodecs, StringsInBothEncodings) {
  EXPECT_EQ(Written([](TStream& s) { WriteStringToStream(s, "\xC3\xA9", true); }), (Bytes{2, 0, 0, 0, 0xC3, 0xA9}));
  EXPECT_EQ(Written([](TStream& s) { WriteStringToStream(s, "\xC3\xA9", false); }), (Bytes{1, 0, 0xE9}));
  // The euro sign is 0x80 in the ANSI code page; a character it lacks becomes "?".
  EXPECT_EQ(Written([](TStream& s) { WriteStringToStream(s, "\xE2\x82\xAC\xE4\xB8\xAD", false); }),
            (Bytes{2, 0, 0x80, '?'}));
  EXPECT_EQ(UTF8StreamSize("\xC3\xA9"), 6);
  EXPECT_EQ(StreamStringSize("\xC3\xA9", true), 6);
  EXPECT_EQ(StreamStringSize("\xC3\xA9", false), 3);

  const std::string texts[] = {"", "Bus 1", "\xE2\x82\xAC 5 \xC3\xA9t\xC3\xA9", "\xC5\x92uvre"};
  for (const std::string& t : texts) {
    for (const bool utf8 : {true, false}) {
      TMemoryStream s;
      WriteStringToStream(s, t, utf8);
      EXPECT_EQ(s.Size(), StreamStringSize(t, utf8));
      s.SetPosition(0);
      EXPECT_EQ(ReadStringFromStream(s, utf8), t);
    }
  }
  // Malformed UTF-8 from a stream is replaced, never passed on.
  TMemoryStream bad = StreamOf({2, 0, 0, 0, 0xC3, 0x28});
  EXPECT_EQ(ReadUTF8StringFromStream(bad), "\xEF\xBF\xBD(");
  bad.SetPosition(0);
  EXPECT_EQ(ReadUTF8RawFromStream(bad), "\xC3(");

  TMemoryStream s;
  EXPECT_THROW(WriteStringToStream(s, std::string(70000, 'x'), false), EWriteError);
  EXPECT_THROW(WriteTaggedString(s, 1, std::string(70000, 'x'), false), EWriteError);
  EXPECT_THROW(StreamWriteWideStringBE(s, std::string(70000, 'x'), false), EWriteError);
  EXPECT_EQ(s.Size(), 0);  // nothing written
}

TEST(StreamCodecs, SingleByteTexts) {
  EXPECT_EQ(Written([](TStream& s) { WriteNullTerminatedString(s, "ab\xC3\xA9"); }), (Bytes{'a', 'b', 0xE9, 0}));
  EXPECT_EQ(Written([](TStream& s) { WriteTextLineToStream(s, "x"); }), (Bytes{'x', 13, 10}));
  EXPECT_EQ(Written([](TStream& s) { WriteStringListToStream(s, {"a", "", "b"}); }),
            (Bytes{'a', 13, 10, 13, 10, 'b', 13, 10}));

  TMemoryStream s = StreamOf({'a', 0xE9, 0, 'b', 'c'});
  EXPECT_EQ(ReadNullTerminatedString(s), "a\xC3\xA9");
  EXPECT_EQ(s.Position(), 3);
  // No terminator before the end: the rest, and no endless read.
  EXPECT_EQ(ReadNullTerminatedString(s), "bc");
  EXPECT_EQ(ReadNullTerminatedString(s), "");

  TMemoryStream f = StreamOf({'P', 0, 'M', 'U', 0, 0, 'x'});
  EXPECT_EQ(ReadFixedLengthText(f, 6), "PMU");
  EXPECT_EQ(f.Position(), 6);
  EXPECT_THROW(ReadFixedLengthText(f, 2), EReadError);
  EXPECT_EQ(ReadFixedLengthText(f, 0), "");
}

TEST(StreamCodecs, ExtendedRealsAreExact) {
  EXPECT_EQ(Written([](TStream& s) { WriteExtendedToStream(s, 1.0); }),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
  EXPECT_EQ(Written([](TStream& s) { WriteExtendedToStream(s, -2.0); }),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}));

  const double values[] = {0.0,
                           -0.0,
                           1.0 / 3.0,
                           -123456.789,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (const double v : values) {
    TMemoryStream s;
    WriteExtendedToStream(s, v);
    s.SetPosition(0);
    const double r = ReadExtendedFromStream(s);
    EXPECT_EQ(r, v);
    EXPECT_EQ(std::signbit(r), std::signbit(v));
  }
  TMemoryStream nanStream;
  WriteExtendedToStream(nanStream, std::nan(""));
  nanStream.SetPosition(0);
  EXPECT_TRUE(std::isnan(ReadExtendedFromStream(nanStream)));

  // Extended values with more precision than a double, or out of its range.
  auto ext = [](std::uint64_t m, std::uint16_t se) {
    Bytes b(10);
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(m >> (8 * i));
    b[8] = static_cast<std::uint8_t>(se);
    b[9] = static_cast<std::uint8_t>(se >> 8);
    TMemoryStream s = StreamOf(b);
    return ReadExtendedFromStream(s);
  };
  const double ulp = std::ldexp(1.0, -52);
  EXPECT_EQ(ext(0x8000000000000400ULL, 0x3FFF), 1.0);              // tie, to even
  EXPECT_EQ(ext(0x8000000000000401ULL, 0x3FFF), 1.0 + ulp);        // above the tie
  EXPECT_EQ(ext(0x8000000000000C00ULL, 0x3FFF), 1.0 + 2 * ulp);    // tie, to even upwards
  EXPECT_EQ(ext(0x8000000000000000ULL, 0x3FFF + 2000), HUGE_VAL);  // beyond the double range
  EXPECT_EQ(ext(0x8000000000000000ULL, 0x3FFF - 2000), 0.0);       // below it
  EXPECT_EQ(ext(0xC000000000000000ULL, 0x3FFF - 1075), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(ext(0x8000000000000000ULL, 0x3FFF - 1075), 0.0);  // exactly half the least: to even
  EXPECT_EQ(ext(1, 0), 0.0);                                   // extended subnormal
}

// Every record cut short at every length fails with the read error, never reads past the end.
TEST(StreamCodecs, TruncatedRecordsFailCleanly) {
  struct Record {
    const char* name;
    std::function<void(TStream&)> write;
    std::function<void(TStream&)> read;
  };
  const Record records[] = {
      {"utf8", [](TStream& s) { WriteUTF8StringToStream(s, "abcdef"); },
       [](TStream& s) { ReadUTF8StringFromStream(s); }},
      {"ansi", [](TStream& s) { WriteStringToStream(s, "abcdef", false); },
       [](TStream& s) { ReadStringFromStream(s, false); }},
      {"wide", [](TStream& s) { StreamWriteWideStringBE(s, "abc", false); },
       [](TStream& s) { StreamReadWideStringBE(s, false); }},
      {"extended", [](TStream& s) { WriteExtendedToStream(s, 2.5); }, [](TStream& s) { ReadExtendedFromStream(s); }},
      {"guid", [](TStream& s) { StreamWriteGUIDBE(s, TGUID{}); }, [](TStream& s) { StreamReadGUIDBE(s); }},
      {"double", [](TStream& s) { StreamWriteDoubleBE(s, 2.5); }, [](TStream& s) { StreamReadDoubleBE(s); }},
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.name);
    const Bytes full = Written(r.write);
    for (std::size_t len = 0; len < full.size(); ++len) {
      TMemoryStream s = StreamOf(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len)));
      EXPECT_THROW(r.read(s), EReadError) << "length " << len;
    }
    TMemoryStream whole = StreamOf(full);
    EXPECT_NO_THROW(r.read(whole));
  }
  // Huge or negative length prefixes are refused before anything is allocated.
  TMemoryStream huge = StreamOf({0xFF, 0xFF, 0xFF, 0x7F, 'a'});
  EXPECT_THROW(ReadUTF8RawFromStream(huge), EReadError);
  TMemoryStream negative = StreamOf({0xFF, 0xFF, 0xFF, 0xFF, 'a'});
  EXPECT_THROW(ReadUTF8RawFromStream(negative), EReadError);
}

TEST(StreamCodecs, Base64) {
  struct Case {
    Bytes bytes;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""}, {{'M'}, "TQ=="}, {{'M', 'a'}, "TWE="}, {{'M', 'a', 'n'}, "TWFu"}, {{0xFB, 0xFF, 0xBF, 0}, "+/+/AA=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64EncodeBytes(c.bytes), c.text);
    EXPECT_EQ(Base64DecodeToBytes(c.text), c.bytes);
    EXPECT_TRUE(IsValidBase64(c.text));
  }
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Base64DecodeToBytes(Base64EncodeBytes(all)), all);

  const char* invalid[] = {"TQ=", "TQ=a", "T===", "====", "TQ==TWFu", "TW\xC3\xA9", "TW E", "A=BC", "AB=C"};
  for (const char* t : invalid) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(IsValidBase64(t));
  }
  try {
    Base64DecodeToBytes("TQ");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Invalid base64 input length");
  }
  for (const char* t : {"TW\xC3\xA9", "TW E", "AB=C", "A=BC", "TQ==TWFu"}) {
    SCOPED_TRACE(t);
    try {
      Base64DecodeToBytes(t);
      FAIL();
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid base64 input character");
    }
  }
}

TEST(StreamCodecs, LineEndingsOfTextFiles) {
  TempDir dir;
  struct Case {
    std::string content;
    int kind;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", 0}, {"a\r\rb", 1}, {"a\nb\n", 2}, {"a\rb\r", 3}, {"abc", -1}, {"", -1}, {"abc\r", 3},
      {std::string(100001, 'x') + "\n", -1},
  };
  for (const auto& c : cases) {
    WriteFile(dir.File("t.txt"), c.content);
    EXPECT_EQ(DetectLineEndingKind(dir.File("t.txt")), c.kind) << c.content.substr(0, 10);
  }
  EXPECT_THROW(DetectLineEndingKind(dir.File("missing.txt")), EFOpenError);
}

TEST(StreamCodecs, NormalizeLineEndingsReplacesTheFileSafely) {
  TempDir dir;
  const std::string name = dir.File("case.epc");
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\nb\r\rc", "a\r\nb\r\nc"},
      {"a\r\nb\rc\r", "a\r\nb\r\nc"},
      {std::string("x\0y\r\0\n", 6), "xy\r\n"},
      {"\r\r\n\n", "\r\n\r\n"},
  };
  // The user's own file of the old temporary name is left alone.
  WriteFile(dir.File("TempRaw.txt"), "keep me");
  for (const auto& c : cases) {
    WriteFile(name, c.in);
    chmod(name.c_str(), 0640);
    NormalizeLineEndingsInFile(name);
    EXPECT_EQ(ReadFile(name), c.out);
    struct stat st {};
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
  }
  // Across the chunk size a CR LF pair split between chunks stays one line end.
  std::string big(99999, 'q');
  big += "\r\nz";
  WriteFile(name, big);
  NormalizeLineEndingsInFile(name);
  EXPECT_EQ(ReadFile(name), big);

  EXPECT_EQ(ReadFile(dir.File("TempRaw.txt")), "keep me");
  EXPECT_THROW(NormalizeLineEndingsInFile(dir.File("missing.txt")), EFOpenError);
  // Nothing but the two files is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(StreamCodecs, SaveStringListToTextFile) {
  TempDir dir;
  EXPECT_FALSE(SaveStringListToTextFile({"a"}, ""));
  ASSERT_TRUE(SaveStringListToTextFile({"\xC3\xA9t\xC3\xA9", "", "2"}, dir.File("list.txt")));
  EXPECT_EQ(ReadFile(dir.File("list.txt")), "\xE9t\xE9\r\n\r\n2\r\n");
  EXPECT_THROW(SaveStringListToTextFile({"a"}, dir.File("no/such/folder.txt")), EFOpenError);
}

}  // namespace
