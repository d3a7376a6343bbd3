#include "platform/CodePages.h"

#include <gtest/gtest.h>

namespace {
struct TCase {
  TCodePage cp;
  std::string bytes;
  std::string utf8;
};

// Each code page's bytes and the same text in UTF-8; encode and decode both ways.
TEST(CodePagesTest, RoundTrips) {
  const TCase cases[] = {
      {TCodePage::cpWindows1252, "A\x80\xE9\x9F", "A\u20AC\u00E9\u0178"},
      {TCodePage::cp437, "\x82\xB0\xE1", "\u00E9\u2591\u00DF"},
      {TCodePage::cpUTF16LE, std::string("A\0\xAC\x20", 4), "A\u20AC"},
      {TCodePage::cpUTF16BE, std::string("\0A\x20\xAC", 4), "A\u20AC"},
      {TCodePage::cpUTF16LE, std::string("\x3D\xD8\x00\xDE", 4), "\U0001F600"},  // surrogate pair
      {TCodePage::cpUTF8, "plain \xC3\xA9", "plain \u00E9"},
      {TCodePage::cpWindows1252, "ascii only", "ascii only"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(DecodeText(c.bytes.data(), c.bytes.size(), c.cp, out, true)) << c.utf8;
    EXPECT_EQ(out, c.utf8);
    EXPECT_EQ(EncodeText(c.utf8, c.cp), c.bytes) << c.utf8;
  }
}

TEST(CodePagesTest, InvalidBytesFailStrictlyAndAreReplacedLeniently) {
  const TCase cases[] = {
      {TCodePage::cpWindows1252, "a\x81z", "a\u0081z"},  // undefined in 1252: kept as its number
      {TCodePage::cpUTF8, "a\xFFz", "a\uFFFDz"},
      {TCodePage::cpUTF8, "a\xC3", "a\uFFFD"},  // cut sequence
      {TCodePage::cpUTF16LE, std::string("\x00\xDC" "a\0", 4), "\uFFFDa"},  // lone low surrogate
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_FALSE(DecodeText(c.bytes.data(), c.bytes.size(), c.cp, out, true)) << c.utf8;
    EXPECT_EQ(DecodeText(c.bytes, c.cp), c.utf8);
  }
  EXPECT_EQ(EncodeText("x\u4E2Dy", TCodePage::cpWindows1252), "x?y");  // not in the code page
}
}  // namespace
