#include "foundation/math/TextFileTokens.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/FileUtils.h"
#include "platform/SysUtils.h"
#include "testing/KsTestFolder.h"

namespace {

class TextFileTokensTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.File(name); }
  // Opens a file holding exactly the given bytes for reading.
  void Open(const std::string& content) {
    const std::string name = PathOf("in.txt");
    std::ofstream(name, std::ios::binary) << content;
    file_.Assign(name);
    ASSERT_TRUE(file_.Reset());
  }

  TTestFolder folder_;
  TTextFile file_;
};

TEST_F(TextFileTokensTest, PlainTokensSplitAtDelimitersAndEndRecordsAtLineEnds) {
  Open("abc,de f/g\t\"q,x\",'s'\r\n1,2\r\n'open\nlast");
  struct Expected {
    const char* token;
    bool endOfRecord;
  };
  const Expected expected[] = {
      {"abc", false}, {"de", false}, {"f", false}, {"g", false}, {"q,x", false},
      // A quoted last field keeps its record end; CR LF counts as one line end.
      {"s", true}, {"1", false}, {"2", true},
      // An unclosed quote ends at the line end.
      {"open", true}, {"last", true}, {"", true},
  };
  for (const auto& e : expected) {
    bool endOfRecord = false;
    EXPECT_EQ(ReadTextTokenPlain(file_, endOfRecord), e.token);
    EXPECT_EQ(endOfRecord, e.endOfRecord) << e.token;
  }
}

TEST_F(TextFileTokensTest, TokenOptionsKeepBlanksAndSlashes) {
  Open(" a b/c,x y\n");
  bool endOfRecord = false;
  EXPECT_EQ(ReadTextToken(file_, endOfRecord, false, true), "");  // a leading blank ends it
  EXPECT_EQ(ReadTextToken(file_, endOfRecord, true, true), "a b/c");
  EXPECT_FALSE(endOfRecord);
  EXPECT_EQ(ReadTextTokenOptions(file_, true, true, endOfRecord), "XY");
  EXPECT_TRUE(endOfRecord);
}

TEST_F(TextFileTokensTest, NumbersFallBackToTheirDefaults) {
  Open("12,x,,5.,1e3,-2.5\n");
  EXPECT_EQ(ReadTextInteger(file_, -1), 12);
  EXPECT_EQ(ReadTextInteger(file_, -1), -1);
  EXPECT_EQ(ReadTextReal(file_, 7), 7);
  EXPECT_EQ(ReadTextReal(file_, 7), 5);
  EXPECT_EQ(ReadTextReal(file_, 7), 1000);
  EXPECT_EQ(ReadTextReal(file_, 7), -2.5);
  EXPECT_EQ(ReadTextInteger(file_, 9), 9);  // at the end
}

TEST_F(TextFileTokensTest, KeywordsQuotedTextAndBooleanLines) {
  Open("max iter = 1 rest\r\n  0\nx'val'\nnothing");
  bool endOfLine = true;
  EXPECT_EQ(ReadKeyword(file_, endOfLine), "MAXITER");
  EXPECT_FALSE(endOfLine);
  EXPECT_TRUE(ReadBooleanLine(file_));
  EXPECT_FALSE(ReadBooleanLine(file_));
  int skipped = -1;
  EXPECT_EQ(ReadTextQuoted(file_, endOfLine, skipped), "val");
  EXPECT_EQ(skipped, 1);
  EXPECT_TRUE(endOfLine);
  EXPECT_EQ(ReadKeyword(file_, endOfLine), "NOTHING");
  EXPECT_TRUE(endOfLine);
  EXPECT_EQ(ReadTextQuoted(file_, endOfLine, skipped), "");
  EXPECT_TRUE(endOfLine);
}

TEST_F(TextFileTokensTest, BooleanLineRejectsText) {
  Open("yes\n");
  EXPECT_THROW(ReadBooleanLine(file_), EReadError);
}

TEST_F(TextFileTokensTest, PositionSeekAndSkipToBlank) {
  Open("  word next\n");
  SkipToBlank(file_);
  EXPECT_EQ(TextFilePosition(file_), 6);
  bool endOfRecord = false;
  EXPECT_EQ(ReadTextToken(file_, endOfRecord, false, false), "");
  EXPECT_EQ(TextFileSeek(file_, 2, 0), 0);
  EXPECT_EQ(ReadTextTokenPlain(file_, endOfRecord), "word");
  EXPECT_EQ(TextFileSeek(file_, -5, 2), 0);
  EXPECT_EQ(ReadTextTokenPlain(file_, endOfRecord), "next");
  EXPECT_EQ(TextFileSeek(file_, -4, 1), 0);
  EXPECT_EQ(ReadTextTokenPlain(file_, endOfRecord), "ext");

  Open("   \n  \n");
  SkipToBlank(file_);  // only blanks and line ends left: nothing to find
  EXPECT_TRUE(file_.Eof());

  TTextFile closed;
  EXPECT_EQ(TextFilePosition(closed), -1);
  EXPECT_EQ(TextFileSeek(closed, 0, 0), TextFileNotOpenError);
  EXPECT_FALSE(SetTextFileLazyFlush(closed));
}

TEST(TextHelpers, NamesAndFields) {
  EXPECT_EQ(TextBefore("key=value", '='), "key");
  EXPECT_EQ(TextBefore("plain", '='), "plain");
  EXPECT_EQ(SanitizeIdentifier("Bus 1-A.kV"), "Bus_1_A_kV");
  EXPECT_EQ(FileNameWithoutExt("/cases/west.v2.aux"), "west.v2");
  EXPECT_EQ(FileNameWithoutExt("cases\\east"), "east");
  EXPECT_EQ(InsertBeforeExtension("run.txt", "_2"), "run_2.txt");
  EXPECT_EQ(InsertBeforeExtension("run", "_2"), "run_2");

  std::vector<std::string> list{"old"};
  EXPECT_EQ(SplitTabsToList("ab\t\tcde", 5, list), 5);
  EXPECT_EQ(list, (std::vector<std::string>{"ab", "", "cde", "", ""}));
  EXPECT_EQ(SplitTabsToList("", 0, list), 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(TextFileTokensTest, FoldersAndFiles) {
  std::string message;
  const std::string missing = PathOf("a/b");
  EXPECT_FALSE(EnsureDirectory(missing, false, message));
  EXPECT_EQ(message, "File directory does not exist.");
  EXPECT_TRUE(EnsureDirectory(missing, true, message));
  EXPECT_TRUE(DirectoryExists(missing));
  EXPECT_TRUE(message.empty());
  const std::string blocked = PathOf("in.txt");
  std::ofstream(blocked) << "x";
  EXPECT_FALSE(EnsureDirectory(blocked + "/sub", true, message));
  EXPECT_EQ(message, "Invalid file directory \"" + blocked + "/sub\" could not be created.");

  const std::string fresh = PathOf("fresh.tmp");
  EXPECT_EQ(FileCreatableCode(fresh, false), 0);
  EXPECT_FALSE(FileExists(fresh));
  EXPECT_NE(FileCreatableCode(blocked, false), 0);
  EXPECT_EQ(FileCreatableCode(blocked, true), 0);
  EXPECT_EQ(FileSize(blocked), 1);  // an existing file is left alone
  EXPECT_NE(FileCreatableCode(PathOf("none/x.tmp"), true), 0);

  for (const char* name : {"one.log", "two.LOG", "keep.txt"}) std::ofstream(PathOf(name)) << "x";
  EXPECT_EQ(DeleteFilesInFolder(PathOf("absent"), ""), 0);
  EXPECT_EQ(DeleteFilesInFolder(folder_.Path(), "*.log"), 2);
  EXPECT_TRUE(FileExists(PathOf("keep.txt")));
  EXPECT_FALSE(FileExists(PathOf("one.log")));
  EXPECT_EQ(DeleteFilesInFolder(folder_.Path(), "*.*"), 2);  // keep.txt and in.txt; folders stay
  EXPECT_TRUE(DirectoryExists(missing));
}

}  // namespace

TEST(TextFileTokens, LineBreaksAsBrackets) {
  struct Case { const char* text; const char* encoded; };
  const Case cases[] = {{"one\ntwo", "one<>two"}, {"one\r\ntwo\rthree", "one<>two<>three"},
                        {"no breaks", "no breaks"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(EncodeLineBreaksAsBrackets(c.text), c.encoded) << c.text;
  EXPECT_EQ(DecodeBracketLineBreaks("one<>two"), "one\r\ntwo");
  EXPECT_EQ(DecodeBracketLineBreaks("a < b > c <>"), "a < b > c \r\n");
}
