#include <gtest/gtest.h>

#include "foundation/containers/DataList.h"
#include "foundation/text/StringClassUnit.h"

namespace {

TEST(StringClassSearch, ForwardAndBackward) {
  struct {
    const char* sub;
    const char* str;
    int start;
    int first, last, next, prev;
  } cases[] = {
      // sub, str, startAt: findFirst, findLast, findNext(startAt), findPrev(startAt)
      {"c", "abc", 1, 3, 3, 3, 0},
      {",", "a,b", 3, 2, 2, 0, 2},
      {"ab", "abab", 2, 1, 3, 3, 1},
      {"ab", "abab", 3, 1, 3, 3, 1},
      {"ab", "abab", 4, 1, 3, 0, 3},
      {"ab", "abab", 0, 1, 3, 1, 0},
      {"", "abc", 1, 0, 0, 0, 0},
      {"x", "abc", 2, 0, 0, 0, 0},
      {"abcd", "abc", 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sub) + " in " + c.str + " from " + std::to_string(c.start));
    EXPECT_EQ(StringClass::findFirst(c.sub, c.str), c.first);
    EXPECT_EQ(StringClass::findLast(c.sub, c.str), c.last);
    EXPECT_EQ(StringClass::findNext(c.sub, c.str, c.start), c.next);
    EXPECT_EQ(StringClass::findPrev(c.sub, c.str, c.start), c.prev);
  }
  EXPECT_EQ(StringClass::StrRPos("bc", "abcabc"), 5);
  EXPECT_EQ(StringClass::StrRPos("", "abc"), 3);
  EXPECT_EQ(StringClass::StrRPos("z", "abc"), 0);
  EXPECT_EQ(StringClass::StrRPos(u"\r\n", u"a\r\nb\r\n"), 5);
  EXPECT_EQ(StringClass::WideStrRPos(u"", u"ab"), 2);
}

std::vector<int> Values(const TIntegerList* list) {
  std::vector<int> v;
  if (list)
    for (int i = 0; i < list->Count(); ++i) v.push_back(list->Int(i));
  return v;
}

TEST(StringClassSearch, MapsAndCounts) {
  EXPECT_EQ(Values(StringClass::map("banana", "a", 1, 6).get()), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(Values(StringClass::map("aaaa", "aa", 0, 99).get()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Values(StringClass::map("banana", "a", 3, 5).get()), (std::vector<int>{4}));
  EXPECT_EQ(StringClass::map("banana", "a", 5, 5), nullptr);
  EXPECT_EQ(StringClass::map("banana", "a", 6, 9), nullptr);
  EXPECT_EQ(StringClass::map("banana", "x", 1, 6), nullptr);

  EXPECT_EQ(StringClass::countInstances("aaaa", "aa", 1, 4), 3);
  EXPECT_EQ(StringClass::countInstances("abab", "ab", 3, 2), 0);
  EXPECT_EQ(StringClass::countInstances("abab", "ab", 3, 3), 2);  // counted from the start

  EXPECT_TRUE(StringClass::withinQuoted("say 'a b' c", 7, "'"));
  EXPECT_FALSE(StringClass::withinQuoted("say 'a b' c", 11, "'"));
  EXPECT_FALSE(StringClass::withinQuoted("abc", 2, ""));

  EXPECT_EQ(StringClass::ShareOrderedCharacters("cab", "abc"), 2);
  EXPECT_EQ(StringClass::ShareOrderedCharacters("abc", "cab"), 1);
  EXPECT_EQ(StringClass::ShareOrderedCharacters("\xC3\xA9t\xC3\xA9", "\xC3\xA9\xC3\xA9"), 2);

  EXPECT_TRUE(StringClass::StringContains("ab1", [](char32_t c) { return c >= '0' && c <= '9'; }));
  EXPECT_FALSE(StringClass::StringContains("", [](char32_t) { return true; }));
  EXPECT_TRUE(StringClass::StringContains("x\xE2\x82\xAC", [](char32_t c) { return c == 0x20AC; }));
}

TEST(StringClassReplace, FirstOccurrencePositionsAndRests) {
  EXPECT_EQ(StringClass::replace("abab", "b", "x"), "axab");
  EXPECT_EQ(StringClass::replace("abab", "", "x"), "abab");
  EXPECT_EQ(StringClass::replace("abab", "z", "x"), "abab");
  EXPECT_EQ(StringClass::replace("abcdef", 2, 4, "XY"), "aXYef");
  EXPECT_EQ(StringClass::replace("abc", 1, 9, "-"), "-");
  EXPECT_EQ(StringClass::replace("abc", 4, 3, "!"), "abc!");
  EXPECT_EQ(StringClass::removeString("a-b-c", "-"), "ab-c");
  EXPECT_EQ(StringClass::removeAtAndAfter("value // note", "//"), "value");
  EXPECT_EQ(StringClass::removeAtAndAfter(" value ", "//"), "value");
  EXPECT_EQ(StringClass::copyRest("abcdef", 3), "cdef");
  EXPECT_EQ(StringClass::copyRest("abc", 9), "");
  EXPECT_EQ(StringClass::copyRest("abc", 0), "abc");
}

TEST(StringClassReplace, Regions) {
  struct {
    const char* text;
    const char* start;
    const char* end;
    const char* with;
    int howMany;
    const char* expected;
  } cases[] = {
      {"a<1>b<2>c<3>d", "<", ">", "", 0, "abcd"},
      {"a<1>b<2>c<3>d", "<", ">", "", 1, "abc<3>d"},  // one more than asked for
      {"a<1>b", "<", ">", "[x]", 0, "a[x]b"},
      {"<a> <c>", "<", ">", "[long]", 0, "[long] [long]"},
      {"a<1", "<", ">", "", 0, "a<1"},
      {"a>1<", "<", ">", "", 0, "a>1<"},
      {"<<>>", "<", ">", "", 0, ">"},
      // replacements that hold a region of their own still end
      {"<a> <c>", "<", ">", "<b>", 0, "<b> <c>"},
      {"<a>", "<", ">", "<<>>", 0, "<<>>"},
      {"x", "", ">", "", 0, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string s = c.text;
    StringClass::replaceRegion(s, c.start, c.end, c.with, c.howMany);
    EXPECT_EQ(s, c.expected);
  }
}

TEST(StringClassTags, BuildAndExtract) {
  EXPECT_EQ(StringClass::asTag("KEY1", false), "</KEY1>");
  EXPECT_EQ(StringClass::asTag("KEY1", true), "<KEY1>");
  EXPECT_EQ(StringClass::asTag("A", true, false), "<A");
  EXPECT_EQ(StringClass::asTag("A", false, true), "A>");
  EXPECT_EQ(StringClass::encloseInTags("x", " var "), "<VAR>x</VAR>");
  EXPECT_EQ(StringClass::encloseInTags("x", "[a ", " b]"), "[AxB]");
  EXPECT_EQ(StringClass::encloseInQuotes("x", '"'), "\"x\"");
  EXPECT_EQ(StringClass::encloseInQuotes("x", ' '), "x");
  EXPECT_EQ(StringClass::encloseInQuotes("x", 'q'), "QxQ");

  struct {
    const char* text;
    const char* open;
    const char* close;
    bool ok;
    const char* extract;
    int lastCharPos;  // -1: left as it was
    const char* shortForm;
  } cases[] = {
      {"<VAR>x+1</VAR>", "<VAR>", "</VAR>", true, "x+1", 14, "x+1"},
      {"<VAR>x+1</VAR>tail", "<VAR>", "</VAR>", true, "x+1", 14, "x+1"},
      {"<VAR>x+1", "<VAR>", "</VAR>", true, "x+", -1, ""},  // the last character is not included
      {"no tags", "<VAR>", "</VAR>", false, "", -1, ""},
      {"<VAR>x</VAR>", "<VAR>", "  ", false, "", -1, "x</VAR"},
      {"</VAR><VAR>x", "<VAR>", "</VAR>", true, "", 6, ""},  // the close tag is sought from the start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int last = -1;
    std::string extract = "old";
    EXPECT_EQ(StringClass::extractFromTagPair(c.text, c.open, c.close, last, extract), c.ok);
    EXPECT_EQ(extract, c.extract);
    EXPECT_EQ(last, c.lastCharPos);
    EXPECT_EQ(StringClass::extractFromTagPair(c.text, c.open, c.close), c.shortForm);
  }
}

TEST(StringClassEscapes, RoundTripAndDanglingBackslash) {
  const std::string raw = "C:\\dir \"q\"\r\nnext\\";
  const std::string escaped = StringClass::EscapeString(raw);
  EXPECT_EQ(escaped, "C:\\\\dir \\\"q\\\"\\r\\nnext\\\\");
  EXPECT_EQ(escaped.size(), raw.size() + 6);
  EXPECT_EQ(StringClass::UnescapeString(escaped), raw);
  EXPECT_EQ(StringClass::EscapeString("a\nb\""), "a\\nb\\\"");
  EXPECT_EQ(StringClass::UnescapeString("ab\\"), "ab");
  EXPECT_EQ(StringClass::UnescapeString("\\x\\\\"), "x\\");
}

TEST(StringClassLabels, SubstitutionPatterns) {
  std::string format;
  std::vector<std::string> fields{"stale"};
  StringClass::ProcessSubstitutionString("Gen %Name% at %Bus% (%Name%)", format, fields, false);
  EXPECT_EQ(format, "Gen %0:s at %1:s (%0:s)");
  EXPECT_EQ(fields, (std::vector<std::string>{"Name", "Bus"}));
  StringClass::ProcessSubstitutionString("Gen %Name% at %Bus% (%Name%)", format, fields, true);
  EXPECT_EQ(format, "Gen x0 at x1 (x0)");

  fields = {"kept"};
  StringClass::ProcessSubstitutionString("100%% %A", format, fields, false);
  EXPECT_EQ(format, "100% ");
  EXPECT_EQ(fields, std::vector<std::string>{"kept"});

  StringClass::ProcessSubstitutionString("%a%%b% = %%", format, fields, true);
  EXPECT_EQ(format, "x0 = %");
  EXPECT_EQ(fields, std::vector<std::string>{"a%b"});
}

}  // namespace
