#include <gtest/gtest.h>

#include <optional>

#include "foundation/text/StringClassUnit.h"
#include "platform/Locale.h"

namespace {

using Tokens = std::optional<std::vector<std::string>>;
const Tokens kNoList = std::nullopt;

Tokens AsTokens(const StringClass::TStringsPtr& list) {
  if (!list) return std::nullopt;
  return *list;
}

struct TTokenizeCase {
  const char* text;
  const char* delimiter;
  char unifier;
  const char* comment;
  bool keepComment;
  Tokens expected;
  bool commentFound;
};

TEST(StringClassTokenize, MainTokenizerRules) {
  const TTokenizeCase cases[] = {
      {"", " ", 0, "", false, kNoList, false},
      {"    ", " ", 0, "", false, kNoList, false},
      {"a b  c", " ", 0, "", false, Tokens({"a", "b", "c"}), false},
      {"  a  ", " ", 0, "", false, Tokens({"a"}), false},
      {",a", " ,", 0, "", false, Tokens({"", "a"}), false},
      {"a, b", ",", 0, "", false, Tokens({"a", " b"}), false},
      {"a , b", " ,", 0, "", false, Tokens({"a", "b"}), false},
      {"a,,b", " ,", 0, "", false, Tokens({"a", "", "b"}), false},
      {"a, ,b", " ,", 0, "", false, Tokens({"a", "", "b"}), false},
      {"a,b,", ",", 0, "", false, Tokens({"a", "b", ""}), false},
      {"a, ", " ,", 0, "", false, Tokens({"a"}), false},
      {",", ",", 0, "", false, Tokens({"", ""}), false},
      {"a,'b,c'", ",", '\'', "", false, Tokens({"a", "'b,c'"}), false},
      {"1 'x y' 2", " ", '\'', "", false, Tokens({"1", "'x y'", "2"}), false},
      // an unclosed quote runs to the end and keeps its quote character
      {"1 'x y", " ", '\'', "", false, Tokens({"1", "'x y"}), false},
      {"a,b'", ",", '\'', "", false, Tokens({"a", "b'"}), false},
      {"'a b'", " ", '\'', "", false, Tokens({"'a b'"}), false},
      {"x,y/", ",", 0, "", false, Tokens({"x", "y/"}), false},
      {"1 2 / comment", " ", '\'', "/", false, Tokens({"1", "2"}), true},
      {"1 2 / comment", " ", '\'', "/", true, Tokens({"1", "2", "/ comment"}), true},
      {"1 2/", " ", 0, "/", false, Tokens({"1", "2"}), true},
      {"a,b,//c", ",", 0, "//", false, Tokens({"a", "b", "", ""}), true},
      {"'a//b' c", " ", '\'', "//", false, Tokens({"'a//b'", "c"}), false},
      {"// all", " ", 0, "//", false, kNoList, true},
      {"a\tb", " ", 0, "", false, Tokens({"a", "b"}), false},
      {"a\tb c", "\t", 0, "", false, Tokens({"a", "b c"}), false},
      {"a\tb,c", ",", 0, "", false, Tokens({"a b", "c"}), false},
      // a multi-byte character is never split, whatever its bytes
      {"\xC3\xA9,\xE2\x82\xAC", ",\xA9", 0, "", false, Tokens({"\xC3\xA9", "\xE2\x82\xAC"}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text «") + c.text + "» delimiters «" + c.delimiter + "»");
    bool found = !c.commentFound;
    EXPECT_EQ(AsTokens(StringClass::tokenize(c.text, c.delimiter, c.unifier, c.comment, c.keepComment, found)),
              c.expected);
    EXPECT_EQ(found, c.commentFound);
  }
}

TEST(StringClassTokenize, ShortOverloadsAndReusedList) {
  EXPECT_EQ(AsTokens(StringClass::tokenize("a;b", ';')), Tokens({"a", "b"}));
  EXPECT_EQ(AsTokens(StringClass::tokenize("a 'b c'", " ", '\'')), Tokens({"a", "'b c'"}));
  EXPECT_EQ(AsTokens(StringClass::tokenize("a b ! c", " ", '\0', "!")), Tokens({"a", "b"}));

  // The list kept from line to line holds exactly the tokens of the last line.
  StringClass::TStrings tokens;
  bool found;
  EXPECT_EQ(StringClass::tokenizeInto(tokens, "1,2,3,4", ",", 0, "", false, found), 4);
  EXPECT_EQ(StringClass::tokenizeInto(tokens, "x,y", ",", 0, "", false, found), 2);
  EXPECT_EQ(tokens, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(StringClass::tokenizeInto(tokens, "", ",", 0, "", false, found), 0);
  EXPECT_TRUE(tokens.empty());
}

TEST(StringClassTokenize, FixedColumns) {
  EXPECT_EQ(AsTokens(StringClass::tokenize("ABCDEFGH", std::vector<int>{1, 3, 6})), Tokens({"AB", "CDE", "FGH"}));
  // Columns beyond the line give empty tokens; they are not trimmed.
  EXPECT_EQ(AsTokens(StringClass::tokenize("AB ", std::vector<int>{1, 3, 9})), Tokens({"AB", " ", ""}));
  EXPECT_EQ(AsTokens(StringClass::tokenize("AB", std::vector<int>{})), kNoList);
}

TEST(StringClassTokenize, TokenCountOnly) {
  struct {
    const char* text;
    bool stopAt2;
    const char* delimiter;
    const char* unifier;
    const char* comment;
    bool keepComment;
    int expected;
  } cases[] = {
      {"a b c", true, " ", "", "", false, 2},
      {"a b c", false, " ", "", "", false, 3},
      {"a  b ", false, " ", "", "", false, 2},
      {"a,b,", false, ",", "", "", false, 3},
      {"'a b' \"c d\"", false, " ", "'\"", "", false, 2},
      {"a b / c", false, " ", "", "/", false, 2},
      {"a b / c", false, " ", "", "/", true, 3},
      // the trailing-delimiter rule applies after a stop as well
      {"a,b,c,", true, ",", "", "", false, 3},
      {"", false, " ", "", "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringClass::TokenCountOnly(c.text, c.stopAt2, c.delimiter, c.unifier, c.comment, c.keepComment),
              c.expected);
  }
}

bool IsApostrophe(char32_t c) { return c == '\''; }
bool IsBlank(char32_t c) { return c == ' '; }

TEST(StringClassParseString, OptionsDecideEmptyFieldsQuotesAndComments) {
  using SC = StringClass;
  struct {
    std::string_view text;
    bool (*delim)(char32_t);
    bool (*unifier)(char32_t);
    const char* comment;
    SC::TParseOptions options;
    Tokens expected;
  } cases[] = {
      {"", SC::IsComma, IsApostrophe, "", {}, kNoList},
      {"a,'b,''c''',,d", SC::IsComma, IsApostrophe, "", {}, Tokens({"a", "b,'c'", "", "d"})},
      {"a,'b,''c''',,d", SC::IsComma, IsApostrophe, "", {SC::poTreatConsecutiveDelimsAsOne},
       Tokens({"a", "b,'c'", "d"})},
      {"a,'b''c'", SC::IsComma, IsApostrophe, "", {SC::poKeepQuotes}, Tokens({"a", "'b''c'"})},
      {",a", SC::IsComma, IsApostrophe, "", {}, Tokens({"a"})},
      {"a,", SC::IsComma, IsApostrophe, "", {}, Tokens({"a", ""})},
      {",", SC::IsComma, IsApostrophe, "", {}, Tokens({""})},
      {"a,''", SC::IsComma, IsApostrophe, "", {}, Tokens({"a", ""})},
      {" a , b\xC2\xA0, c ", SC::IsComma, SC::IsQuote, "//", {SC::poIgnoreWhiteSpace}, Tokens({"a", "b", "c"})},
      {"a  b   c", IsBlank, SC::IsQuote, "//", {SC::poTreatConsecutiveDelimsAsOne}, Tokens({"a", "b", "c"})},
      {"x, y // note", SC::IsComma, SC::IsQuote, "//", {SC::poIgnoreWhiteSpace}, Tokens({"x", "y"})},
      {"x, y // note", SC::IsComma, SC::IsQuote, "//", {SC::poIgnoreWhiteSpace, SC::poKeepComment},
       Tokens({"x", "y", "// note"})},
      {"\"a//b\",c", SC::IsComma, SC::IsQuote, "//", {}, Tokens({"a//b", "c"})},
      {"'open", SC::IsComma, IsApostrophe, "", {}, Tokens({"open"})},
      {std::string_view("a,b\0,c", 6), SC::IsComma, IsApostrophe, "", {}, Tokens({"a", "b"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(AsTokens(SC::ParseString(c.text, c.delim, c.unifier, c.comment, c.options)), c.expected);
  }
}

TEST(StringClassParseString, PredicatesMayCarryState) {
  char32_t chosen = '|';
  auto list = StringClass::ParseString("a|b,c", [chosen](char32_t c) { return c == chosen; }, nullptr, "", {});
  EXPECT_EQ(AsTokens(list), Tokens({"a", "b,c"}));
}

TSysCharSet Set(std::string_view chars) {
  TSysCharSet s;
  for (char c : chars) s.set(static_cast<unsigned char>(c));
  return s;
}

TEST(StringClassExtract, QuotesAndSeparators) {
  struct {
    const char* content;
    const char* separators;
    const char* white;
    bool apostrophes;
    std::vector<std::string> expected;
  } cases[] = {
      {"'a''b' c", " ", "", true, {"'a''b'", "c"}},
      {"  x,  y ,,z", ",", " ", true, {"x", "y ", "z"}},
      {"a\r\nb", " ", "", true, {"a", "b"}},
      {"\"p, q\",r", ",", "", true, {"\"p, q\"", "r"}},
      {"it's,\"x\"", ",", "", false, {"it's", "\"x\""}},
      {"it's,x", ",", "", true, {"it's,x"}},
      {"\xC3\xA9-b", "\xE9", "", true, {"", "-b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    StringClass::TStrings out{"kept"};
    const int n = c.apostrophes
                      ? StringClass::FastExtractStrings(Set(c.separators), Set(c.white), c.content, &out)
                      : StringClass::ExtractStringsNoSingleQuote(Set(c.separators), Set(c.white), c.content, &out);
    std::vector<std::string> expected{"kept"};
    for (const auto& e : c.expected)
      if (!e.empty()) expected.push_back(e);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(n, static_cast<int>(expected.size()) - 1);
  }
  StringClass::TStrings out;
  EXPECT_EQ(StringClass::FastExtractStrings(Set(","), Set(""), nullptr, &out), 0);
  EXPECT_EQ(StringClass::FastExtractStrings(Set(","), Set(""), "a", nullptr), 0);
  // A terminator among the caller's white space never lets the scan run past the text.
  EXPECT_EQ(StringClass::FastExtractStrings(Set(","), Set(std::string_view("\0 ", 2)), "a ", &out), 1);
}

TEST(StringClassLines, ConvertCommentAndFieldSplit) {
  EXPECT_EQ(StringClass::ConvertFromDelimAtoDelimB("a b c", " ", ";", 0, "", false), "a;b;c");
  EXPECT_EQ(StringClass::ConvertFromDelimAtoDelimB("", " ", ";", 0, "", false), "");
  EXPECT_EQ(StringClass::ConvertFromDelimAtoDelimB("1 2 // c", " ", ",", 0, "//", true), "1,2,// c");

  EXPECT_TRUE(StringClass::LineIsComment("   ", "//"));
  EXPECT_TRUE(StringClass::LineIsComment("x", ""));
  EXPECT_TRUE(StringClass::LineIsComment("  // note", "//"));
  EXPECT_FALSE(StringClass::LineIsComment("x // note", "//"));

  std::string f1 = "old", f2 = "old";
  EXPECT_FALSE(StringClass::parseLine("  \t ", 4, f1, f2));
  EXPECT_EQ(f1, "");
  EXPECT_EQ(f2, "");
  EXPECT_TRUE(StringClass::parseLine("  bus 1  12.5 ", 5, f1, f2));
  EXPECT_EQ(f1, "BUS 1");
  EXPECT_EQ(f2, "12.5");
}

TEST(StringClassLists, QuoteAndEncloserHelpers) {
  EXPECT_EQ(StringClass::extractFromQuotes("'a'"), "a");
  EXPECT_EQ(StringClass::extractFromQuotes("\"a\""), "a");
  EXPECT_EQ(StringClass::extractFromQuotes("''a''"), "'a'");  // one level only
  EXPECT_EQ(StringClass::extractFromQuotes("'"), "'");
  EXPECT_EQ(StringClass::extractFromQuotes("'a\""), "'a\"");
  EXPECT_EQ(StringClass::extractFromSymbolPair('<', '>', "<x>"), "x");
  EXPECT_EQ(StringClass::extractFromSymbolPair('|', "|"), "|");

  StringClass::TStrings items{" \"a \"\"q\"\" b\" tail ", "  plain ", "\"open", "'x'"};
  StringClass::TrimAndStripQuotes(&items);
  EXPECT_EQ(items, (StringClass::TStrings{"a \"q\" b", "plain", "\"open", "'x'"}));

  StringClass::TStrings enclosed{"'it''s'", "  ", " 'a' "};
  StringClass::ListStringRemoveDoubleEncloser(&enclosed, '\'');
  EXPECT_EQ(enclosed, (StringClass::TStrings{"it's", "a"}));
  StringClass::TStrings emptyEscape{"'a'"};
  StringClass::ListStringRemoveDoubleEncloser(&emptyEscape, '\'', "");
  EXPECT_EQ(emptyEscape, StringClass::TStrings{"a"});
  StringClass::TStrings kept{" 'a''b' ", ""};
  StringClass::ListStringRemoveDoubleEncloserNoDelete(&kept, '\'');
  EXPECT_EQ(kept, (StringClass::TStrings{" 'a'b' ", ""}));

  StringClass::ListStringRemoveDoubleEncloser(nullptr, '\'');
  StringClass::stripQuotes(nullptr);
  StringClass::TrimStrings(nullptr);

  EXPECT_EQ(StringClass::AddStringEncloserIfContainsDelimiter("a,b", ",", '"'), "\"a,b\"");
  EXPECT_EQ(StringClass::AddStringEncloserIfContainsDelimiter("say \"hi\", now", ",", '"'),
            "\"say \"\"hi\"\", now\"");
  EXPECT_EQ(StringClass::AddStringEncloserIfContainsDelimiter("ab", ",", '"'), "ab");
  EXPECT_EQ(StringClass::AddStringEncloserAlways("it's", '\''), "'it''s'");
}

TEST(StringClassLists, WritersAndReadersRoundTrip) {
  // What the writer encloses, the tokenizer and the encloser removal read back.
  const std::vector<std::string> fields{"plain", "with, comma", "it's", ""};
  std::string line;
  for (const auto& f : fields) {
    if (!line.empty()) line += ',';
    line += StringClass::AddStringEncloserAlways(f, '\'');
  }
  auto tokens = StringClass::tokenize(line, ",", '\'');
  ASSERT_TRUE(tokens);
  StringClass::ListStringRemoveDoubleEncloserNoDelete(tokens.get(), '\'');
  EXPECT_EQ(*tokens, fields);
}

TEST(StringClassLists, MergeTwoLists) {
  StringClass::TStringsPtr master;
  auto drop = std::make_unique<StringClass::TStrings>(StringClass::TStrings{"a", "b"});
  StringClass::MergeTwoLists(master, drop);
  ASSERT_TRUE(master);
  EXPECT_EQ(*master, (StringClass::TStrings{"a", "b"}));
  EXPECT_FALSE(drop);
  drop = std::make_unique<StringClass::TStrings>(StringClass::TStrings{"c"});
  StringClass::MergeTwoLists(master, drop);
  EXPECT_EQ(*master, (StringClass::TStrings{"a", "b", "c"}));
  StringClass::MergeTwoLists(master, drop);  // a null drop list changes nothing
  EXPECT_EQ(master->size(), 3u);
}

TEST(StringClassLists, SplitStringAndNumber) {
  std::string s;
  float f;
  int i;
  bool ok;
  StringClass::SplitStringAndNumberUsingDelim("Load A # 12", '#', s, f, ok);
  EXPECT_EQ(s, "Load A");
  EXPECT_EQ(f, 12.0f);
  EXPECT_TRUE(ok);
  StringClass::SplitStringAndNumberUsingDelim("a#b # 7", '#', s, i, ok);
  EXPECT_EQ(s, "a#b");
  EXPECT_EQ(i, 7);
  EXPECT_TRUE(ok);
  StringClass::SplitStringAndNumberUsingDelim("  no delimiter ", '#', s, i, ok);
  EXPECT_EQ(s, "no delimiter");
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(ok);
  StringClass::SplitStringAndNumberUsingDelim("x # 1.5", '#', s, i, ok);
  EXPECT_EQ(s, "x");
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(ok);
}

}  // namespace

namespace {

std::string Join(const StringClass::TStringsPtr& list, char sep) {
  std::string s;
  if (!list) return s;
  for (std::size_t k = 0; k < list->size(); ++k) {
    if (k > 0) s += sep;
    s += (*list)[k];
  }
  return s;
}

// Random short texts built from the characters that steer the splitters.
std::vector<std::string> RandomTexts() {
  static const char kAlphabet[] = " ,'\"/\t\r\nab\\%<>\xC3\xA9\xE2";
  std::vector<std::string> texts;
  std::uint32_t x = 2024;
  for (int k = 0; k < 3000; ++k) {
    x = x * 1664525u + 1013904223u;
    std::string s(x >> 27, ' ');
    for (char& c : s) {
      x = x * 1664525u + 1013904223u;
      c = kAlphabet[(x >> 16) % (sizeof(kAlphabet) - 1)];
    }
    texts.push_back(s);
  }
  return texts;
}

TEST(StringClassTokenize, CommaTokensRebuildTheLine) {
  // Without blanks among the delimiters and without a comment, no text is dropped: the tokens
  // joined by the delimiter give the line back (tabs read as blanks).
  for (const std::string& s : RandomTexts()) {
    std::string expected = s;
    for (char& c : expected)
      if (c == '\t') c = ' ';
    EXPECT_EQ(Join(StringClass::tokenize(s, ","), ','), expected) << s;
    EXPECT_EQ(Join(StringClass::tokenize(s, ",", '\''), ','), expected) << s;
  }
}

TEST(StringClassTokenize, ArbitraryTextNeverFaults) {
  for (const std::string& s : RandomTexts()) {
    bool found;
    StringClass::tokenize(s, " ,", '\'', "/", true, found);
    StringClass::tokenize(s, "\t", '"', "//", false, found);
    StringClass::TokenCountOnly(s, true, " ,", "'\"", "/", true);
    StringClass::ParseString(s, StringClass::IsComma, StringClass::IsQuote, "//",
                             {StringClass::poIgnoreWhiteSpace, StringClass::poKeepQuotes});
    StringClass::TStrings out;
    TSysCharSet sep, white;
    sep.set(' ').set(0xE9);
    white.set('\t');
    StringClass::FastExtractStrings(sep, white, s.c_str(), &out);
    std::string r = s;
    StringClass::replaceRegion(r, "<", ">", "<>", 0);
    StringClass::UnescapeString(s);
    std::string label;
    std::vector<std::string> fields;
    StringClass::ProcessSubstitutionString(s, label, fields, false);
  }
}

}  // namespace
