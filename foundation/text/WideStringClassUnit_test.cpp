#include "foundation/text/WideStringClassUnit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "testing/KsTestFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(WideStringClassNumbers, IntegersAreDecimalOnly) {
  struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"+12", true, 12},   {" -7 ", true, -7}, {"2147483647", true, 2147483647},
      {"1+2", false, 0},   {"$1F", false, 0},  {"0x10", false, 0},
      {"2147483648", false, 0}, {"+", false, 0}, {"", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int v = 99;
    EXPECT_EQ(WideStringClass::isInteger(c.text, v), c.ok);
    EXPECT_EQ(v, c.value);
  }
  float f = 9;
  double d = 9;
  EXPECT_TRUE(WideStringClass::isNumericUS("1.5e3", f));
  EXPECT_EQ(f, 1500.0f);
  EXPECT_FALSE(WideStringClass::isNumericUS("2 ", f));
  EXPECT_EQ(f, 0.0f);
  EXPECT_FALSE(WideStringClass::isNumericDUS("1,5", d));
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(WideStringClass::isNumericD(" 2.5 ", d));
  EXPECT_EQ(d, 2.5);
}

TEST(WideStringClassQuotes, OneCharacterPairsAndCaselessEncloser) {
  EXPECT_EQ(WideStringClass::extractFromQuotes("'"), "");
  EXPECT_EQ(StringClass::extractFromQuotes("'"), "'");
  EXPECT_EQ(WideStringClass::extractFromQuotes("\"x\""), "x");
  EXPECT_EQ(WideStringClass::extractFromSymbolPair('|', "|"), "");
  WideStringClass::TStrings items{"'a'", "\""};
  WideStringClass::stripQuotes(&items);
  EXPECT_EQ(items, (WideStringClass::TStrings{"a", ""}));

  WideStringClass::TStrings enclosed{" qaQQbq ", "   ", "'it''s'"};
  WideStringClass::ListStringRemoveDoubleEncloser(&enclosed, 'q');
  EXPECT_EQ(enclosed, (WideStringClass::TStrings{"aqb", "'it''s'"}));
}

std::optional<std::vector<std::string>> AsTokens(const WideStringClass::TStringsPtr& list) {
  if (!list) return std::nullopt;
  return *list;
}

TEST(WideStringClassTokenize, LeadingEmptyTokenWithBlankDelimiters) {
  using V = std::vector<std::string>;
  EXPECT_EQ(AsTokens(WideStringClass::tokenize(",a", " ,")), V({"a"}));
  EXPECT_EQ(AsTokens(StringClass::tokenize(",a", " ,")), V({"", "a"}));
  EXPECT_EQ(AsTokens(WideStringClass::tokenize(",a", ",")), V({"", "a"}));
  EXPECT_EQ(AsTokens(WideStringClass::tokenize("a,,b", " ,")), V({"a", "", "b"}));
  EXPECT_EQ(AsTokens(WideStringClass::tokenize(",", " ,")), V({""}));
  EXPECT_EQ(AsTokens(WideStringClass::tokenize("1 'x y' // c", " ", '\'', "//", true)), V({"1", "'x y'", "// c"}));
  EXPECT_EQ(WideStringClass::tokenize("   ", " "), nullptr);
}

TEST(WideStringClassHints, TimerSuffixAndLineBreaks) {
  std::string r;
  WideStringClass::AddTimerString(std::string(200, 'a'), r);
  EXPECT_EQ(r, "###10000");
  r = "x";
  WideStringClass::AddTimerString(std::string(201, 'a'), r);
  EXPECT_EQ(r, "x###10050");

  EXPECT_EQ(WideStringClass::AddCRLFToKeepWidthLessThan(" " + std::string(90, 'x') + " ", 8, 40),
            " " + std::string(90, 'x') + " ###10000");

  // A 70-character sentence: one break after the last blank within 40 characters.
  const std::string sentence = "The voltage at this bus is held by the nearest generator set point ok";
  ASSERT_EQ(sentence.size(), 69u);
  const std::string wrapped = WideStringClass::AddCRLFToKeepWidthLessThan(sentence + ".", 8, 40);
  const std::size_t br = wrapped.find("\r\n");
  ASSERT_NE(br, std::string::npos);
  EXPECT_LE(br, 40u);
  EXPECT_EQ(wrapped[br - 1], ' ');
  EXPECT_EQ(wrapped.find("\r\n", br + 2), std::string::npos);
  EXPECT_EQ(wrapped.substr(0, br) + wrapped.substr(br + 2), sentence + ".###10000");

  // An existing break is kept; a rest without blanks is left whole and the wrapping ends.
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota";
  const std::string rest = "\r\n" + std::string(100, 'x');
  EXPECT_EQ(WideStringClass::AddCRLFToKeepWidthLessThan(words + rest, 8, 40),
            "alpha beta gamma delta epsilon zeta eta \r\ntheta iota" + rest + "###10000");
  // A break within the first line ends the wrapping at once.
  const std::string early = "short line\r\n" + words + " " + words;
  EXPECT_EQ(WideStringClass::AddCRLFToKeepWidthLessThan(early, 8, 40), early + "###10000");
}

class TFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = folder_.File("wide");
    fs::create_directories(root_ / "A");
    fs::create_directories(root_ / "B");
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Touch(const fs::path& p) {
    std::ofstream(root_ / p) << "x";
    return (root_ / p).string();
  }
  std::string Dir(const char* d) { return (root_ / d).string(); }
  TTestFolder folder_;
  fs::path root_;
};

TEST_F(TFolders, SearchPathForFile) {
  TWideFileNameBrowsingPath path;
  const std::string inB = Touch("B/case.aux");
  path.SetDelimitedText(Dir("A") + "|" + Dir("B") + "/");
  EXPECT_EQ(path.SearchPathForFile("/nowhere/old/case.raw", "aux"), inB);
  EXPECT_EQ(path.SearchPathForFile("/nowhere/old/case", " .AUX "), inB);
  EXPECT_EQ(path.SearchPathForFile("/nowhere/old/case.raw", ""), "");

  // A file given with its folder is found there first, whatever the list holds.
  const std::string inA = Touch("A/case.raw");
  EXPECT_EQ(TWideFileNameBrowsingPath().SearchPathForFile(inA, "aux"), inA);
  EXPECT_EQ(path.SearchPathForFile("/nowhere/case.raw", "aux"), inA);

  // A name that already has the default extension is not tried with it again.
  Touch("B/data.aux.aux");
  EXPECT_EQ(path.SearchPathForFile("data.aux", "aux"), "");
  const std::string upper = Touch("B/other.AUX");
  EXPECT_EQ(path.SearchPathForFile("other", "aux"), upper);
}

TEST(FolderList, DelimitedText) {
  TWideFileNameBrowsingPath path;
  path.SetDelimitedText("C:\\Data|D:\\My Cases");
  EXPECT_EQ(path.Strings, (std::vector<std::string>{"C:\\Data", "D:\\My Cases"}));
  EXPECT_EQ(path.DelimitedText(), "C:\\Data|D:\\My Cases");

  path.Strings = {"a|b", "it's", "", "plain"};
  const std::string text = path.DelimitedText();
  EXPECT_EQ(text, "'a|b'|'it''s'||plain");
  TWideFileNameBrowsingPath back;
  back.SetDelimitedText(text);
  EXPECT_EQ(back.Strings, path.Strings);

  back.SetDelimitedText("x|");
  EXPECT_EQ(back.Strings, (std::vector<std::string>{"x", ""}));
  back.SetDelimitedText("");
  EXPECT_EQ(back.Count(), 0);
}

TEST(ClipboardLines, SplitTabSeparatedLine) {
  struct {
    const char* line;
    int minCount;
    std::vector<std::string> fields;
    int total;
  } cases[] = {
      {"a\t\tb", 5, {"a", "", "b", "", ""}, 2},
      {"a\t", 0, {"a"}, 1},
      {"\t", 0, {""}, 0},
      {"", 2, {"", ""}, 0},
      {"one\ttwo", 1, {"one", "two"}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> out{"stale"};
    EXPECT_EQ(SplitTabSeparatedLine(c.line, c.minCount, out), c.total);
    EXPECT_EQ(out, c.fields);
  }
}

}  // namespace
