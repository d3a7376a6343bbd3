#include "platform/Streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "testing/KsTestFolder.h"

TEST(MemoryStream, ReadWriteSeekAndShortReads) {
  TMemoryStream s;
  const std::int32_t v = 0x01020304;
  s.WriteValue(v);
  s.WriteValue<std::uint8_t>(9);
  EXPECT_EQ(s.Size(), 5);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadValue<std::int32_t>(), v);
  EXPECT_EQ(s.Remaining(), 1);
  std::int32_t big = 0;
  EXPECT_THROW(s.ReadBuffer(&big, 4), EReadError);  // only one byte left
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
}

TEST(FileStream, RoundTripAndOpenFailure) {
  const TTestFolder folder;
  const std::filesystem::path path = folder.File("stream.bin");
  {
    TFileStream f(path.string(), fmCreate);
    f.WriteValue<double>(2.5);
  }
  TMemoryStream m;
  m.LoadFromFile(path.string());
  EXPECT_EQ(m.Size(), 8);
  EXPECT_EQ(m.ReadValue<double>(), 2.5);
  std::filesystem::remove(path);
  EXPECT_THROW(TFileStream("/nonexistent/dir/x", fmOpenRead), EFOpenError);
}
