#include "foundation/files/FileStringList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "testing/KsTestFolder.h"

namespace {
std::string WriteTempFile(const std::string& name, const std::string& bytes) {
  const std::string path = TestFile(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A literal's bytes, embedded NULs included.
template <std::size_t N>
std::string Bytes(const char (&s)[N]) {
  return std::string(s, N - 1);
}

TFileStringList ListOf(std::initializer_list<const char*> lines) {
  TFileStringList list;
  for (const char* l : lines) list.Add(l);
  return list;
}

// Records what a load tells the user.
struct TUiCapture : IUiServices {
  std::vector<std::string> dialogs, log;
  TUiCapture() { SetUiServices(this); }
  ~TUiCapture() override { SetUiServices(nullptr); }
  TModalResult ShowMessageDialog(const std::string& m, TMsgDlgType t, TMsgDlgButtons b, int, TModalResult r,
                                 bool addToList) override {
    EXPECT_EQ(t, mtWarning);
    EXPECT_EQ(b, static_cast<TMsgDlgButtons>(mbOK));
    EXPECT_FALSE(addToList);
    dialogs.push_back(m);
    return r;
  }
  void AddToMessageLogWithColors(const std::string& t, TColor font, TColor fill, bool) override {
    EXPECT_EQ(font, clRed);
    EXPECT_EQ(fill, clWhite);
    log.push_back(t);
  }
  std::string GetVersionText(bool) override { return {}; }
  bool AskFileName(bool, const std::string&, const std::string&, const std::string&, std::string&) override {
    return false;
  }
};

TEST(FileStringListTest, Tokens) {
  auto l = ListOf({"12, 3.5,,x", "12 ,3.5", "'abc def' abc def", "1.5-2.25", "7. 7,5", "  5 ,", " ,3", "1, 'two words'"});
  EXPECT_EQ(l.ReadInt(), 12);
  EXPECT_EQ(l.ReadReal(), 3.5);
  EXPECT_EQ(l.ReadString(), "");
  EXPECT_EQ(l.ReadString(), "X");
  EXPECT_TRUE(l.EOLn());
  EXPECT_EQ(l.ReadString(), "");  // at the end of the line: empty, the cursor stays
  l.NextLine();
  EXPECT_EQ(l.ReadInt(-1), 12);  // the blank ends it
  EXPECT_EQ(l.ReadString(), "");  // then the comma ends an empty token
  EXPECT_EQ(l.ReadReal(), 3.5);
  l.NextLine();
  EXPECT_EQ(l.ReadString(), "ABC DEF");
  EXPECT_EQ(l.ReadString(), "ABC");
  EXPECT_EQ(l.ReadStringAllowSpaces(false, false), "def");
  l.NextLine();
  bool minus;
  EXPECT_EQ(l.ReadRealM(0, minus), 1.5);
  EXPECT_TRUE(minus);
  EXPECT_EQ(l.ReadRealM(0, minus), 2.25);
  EXPECT_FALSE(minus);
  l.NextLine();
  EXPECT_EQ(l.ReadReal(-1), 7.0);
  EXPECT_EQ(l.ReadReal(-1), 7.0);  // the comma ends the token
  EXPECT_EQ(l.ReadReal(-1), 5.0);
  l.NextLine();
  EXPECT_EQ(l.ReadString2("99", true), " 5");
  l.NextLine();
  EXPECT_EQ(l.ReadString2("99", true), "99");
  EXPECT_EQ(l.ReadInt(), 3);
  l.NextLine();
  EXPECT_EQ(l.ReadInt(), 1);
  EXPECT_EQ(l.ReadString(), "TWO WORDS");  // a quote after blanks still quotes
}

TEST(FileStringListTest, NumbersThatDoNotConvertGiveTheDefault) {
  auto l = ListOf({"12a 1e3 -4.5E-1 x . 2147483648 +7"});
  const double reals[] = {1000, -0.45, -1, 0};  // "." reads as ".0"
  EXPECT_EQ(l.ReadInt(-1), -1);
  for (double r : reals) EXPECT_EQ(l.ReadReal(-1), r);
  EXPECT_EQ(l.ReadInt(-1), -1);  // beyond 32 bits
  EXPECT_EQ(l.ReadInt(-1), 7);
}

TEST(FileStringListTest, QuotesAndCharacters) {
  auto l = ListOf({"ab 'q1' x \"q2\"", "no quote", "end'", "'open"});
  std::uint8_t skipped;
  bool atEOL;
  EXPECT_EQ(l.ReadQuote(atEOL, skipped), "q1");
  EXPECT_FALSE(atEOL);
  EXPECT_EQ(skipped, 3);
  EXPECT_EQ(l.ReadQuote(atEOL, skipped), "q2");
  EXPECT_EQ(skipped, 2);  // the blank after q1 went with its closing quote
  EXPECT_EQ(l.ReadQuote(atEOL, skipped), "");
  EXPECT_TRUE(atEOL);
  l.NextLine();
  EXPECT_EQ(l.ReadQuote(atEOL, skipped), "");
  EXPECT_TRUE(atEOL);
  l.NextLine();
  EXPECT_EQ(l.ReadQuote(atEOL, skipped), "");  // a quote at the very end
  EXPECT_TRUE(atEOL);
  l.NextLine();
  EXPECT_EQ(l.ReadQuote(atEOL, skipped), "open");  // closing quote missing
  EXPECT_TRUE(atEOL);

  l.PositionToLine(2);
  EXPECT_EQ(l.ReadChar(), 'n');
  EXPECT_EQ(l.ReadLn(), "o quote");
  EXPECT_EQ(l.GetLineNumber(), 3);
  l.PositionToLine(99);  // clamped to the last line
  EXPECT_EQ(l.GetLineNumber(), 4);
  l.PositionToLine(1);
  for (int i = 0; i < 14; ++i) l.ReadChar();
  EXPECT_EQ(l.ReadChar(), '\0');  // past the end: 0, still advancing
  EXPECT_TRUE(l.EOLn());
  l.PositionToLine(2);
  l.ReadChar();
  EXPECT_FALSE(l.EOLn());
}

TEST(FileStringListTest, SkippingComments) {
  auto l = ListOf({"! comment", "", "  data 1", "# other", "   ", "\"short\" and \"a much longer name\"", "! last"});
  int read = 0;
  EXPECT_EQ(l.ReadLnSkipCommentsCount("!", read), "  data 1");
  EXPECT_EQ(read, 3);
  EXPECT_EQ(l.ReadLnSkipCommentsKeepBlanks("!", "#", false), "   ");
  EXPECT_EQ(l.ReadLnSkipComments("!", true), "'short' and \"a much longer name\"");
  EXPECT_EQ(l.ReadLnSkipComments("!"), "");  // only a comment was left
  EXPECT_TRUE(l.Eof());
  EXPECT_THROW(l.ReadLn(), EListError);
  EXPECT_THROW(l.ReadString(), EListError);
  EXPECT_EQ(l.ReadInt(5), 5);  // the integer reader turns every failure into its default

  auto spaced = ListOf({"a b\xC2\xA0" "c, d e"});
  EXPECT_EQ(spaced.ReadStringAllowSpaces(true, true), "ABC");  // blanks and no-break spaces go
  EXPECT_EQ(spaced.ReadStringAllowSpaces(false, false), " d e");

  EXPECT_EQ(ReplaceShortDoubleQuotes("\"twelve chars\" \"thirteen char\""), "'twelve chars' \"thirteen char\"");
}

TEST(FileStringListTest, LoadRecognisesByteOrderMarks) {
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"ansi.txt", "caf\xE9\r\nb"},
      {"utf8.txt", "\xEF\xBB\xBF" "caf\xC3\xA9\nb\n"},
      {"utf16le.txt", Bytes("\xFF\xFE" "c\0a\0f\0\xE9\0\r\0\n\0b\0")},
      {"utf16be.txt", Bytes("\xFE\xFF\0c\0a\0f\0\xE9\0\r\0b")},
  };
  for (const auto& c : cases) {
    auto l = TFileStringList::CreateAndLoad(WriteTempFile(c.name, c.bytes));
    ASSERT_EQ(l->Count(), 2) << c.name;
    EXPECT_EQ(l->Strings(0), "caf\u00E9") << c.name;
    EXPECT_EQ(l->Strings(1), "b") << c.name;
    EXPECT_NE(l->GetFileName().find(c.name), std::string::npos);
  }
  EXPECT_THROW(TFileStringList::CreateAndLoad(TestFile("missing.txt")), EFOpenError);
  EXPECT_THROW(TFileStringList::CreateAndLoadAvoidNulls(TestFile("missing.txt")), EFOpenError);
}

TEST(FileStringListTest, TolerantLoadReportsControlCharacters) {
  TUiCapture ui;
  const std::string bytes = Bytes("one\r\ntwo\r\nth\0ree\r\n\0\0\r\n\r\nsix\x01\nseven");
  auto l = TFileStringList::CreateAndLoadAvoidNulls(WriteTempFile("nul.txt", bytes));
  ASSERT_EQ(l->Count(), 6);  // the line of NULs is left out, the empty line kept
  EXPECT_EQ(l->Strings(2), "three");
  EXPECT_EQ(l->Strings(3), "");
  EXPECT_EQ(l->Strings(4), "six");
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_EQ(ui.log, (std::vector<std::string>{
                        "The file contains special control characters.  Some data may be invalid.",
                        "The lines containing special control characters: 3, 4, 6"}));
  // Line numbers after the dropped line stay those of the file.
  l->PositionToLine(6);
  EXPECT_EQ(l->ReadLn(), "six");
  EXPECT_EQ(l->GetLineNumber(), 7);
  EXPECT_EQ(l->ReadLn(), "seven");
  l->PositionToLine(3);
  EXPECT_EQ(l->ReadLn(), "three");
  EXPECT_EQ(l->GetLineNumber(), 5);
}

TEST(FileStringListTest, TolerantLoadReportsUndecodableBytes) {
  TUiCapture ui;
  std::string bytes;
  for (int i = 1; i <= 240; ++i) bytes += i % 2 ? "ok\r\n" : "bad\x81\r\n";  // 0x81: undefined in 1252
  auto l = TFileStringList::CreateAndLoadAvoidNulls(WriteTempFile("enc.txt", bytes));
  ASSERT_EQ(l->Count(), 240);
  EXPECT_EQ(l->Strings(1), "bad\u0081");
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.dialogs[0].rfind("The file contains invalid characters", 0), 0u);
  ASSERT_EQ(ui.log.size(), 2u);
  EXPECT_NE(ui.log[0].find("\n"), std::string::npos);  // wrapped at 150 columns
  for (const auto& part : {std::string("ensure that the data isn't invalid")})
    EXPECT_NE(ui.log[0].find(part), std::string::npos);
  EXPECT_EQ(ui.log[1].rfind("First 100 lines containing invalid characters: 2, 4, ", 0), 0u);
  EXPECT_NE(ui.log[1].find("200"), std::string::npos);  // line 200 is the 100th marked line
  EXPECT_EQ(ui.log[1].find("202"), std::string::npos);
}
}  // namespace
