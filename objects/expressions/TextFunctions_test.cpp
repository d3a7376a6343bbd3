#include <gtest/gtest.h>

#include "objects/expressions/ExpressionTestSupport.h"
#include "platform/Locale.h"

namespace {

using exprtest::ShowEval;

using exprtest::Check;
using exprtest::TCase;

TEST(TextFunctions, CodesAndBases) {
  const TCase cases[] = {
      {"ASC('A')", "i:65"},
      {"ASC('')", "i:0"},
      {"ASC('abc', 2)", "i:98"},
      {"ASC('abc', 4)", "i:0"},
      {"ASC('abc', 0)", "i:0"},
      {"ASC('\xc3\xa9')", "i:233"},
      {"CHR(97)", "s:a"},
      {"CHR(65536 + 66)", "s:B"},
      {"CHR(233)", "s:\xc3\xa9"},
      {"ASC(CHR(8364))", "i:8364"},
      {"CHR(55296)", "s:\xef\xbf\xbd"},
      {"BASECONVERT('FF', 16)", "i:255"},
      {"BASECONVERT('ff', 16)", "i:255"},
      {"BASECONVERT('-101', 2)", "i:-5"},
      {"BASECONVERT('+7', 8)", "i:7"},
      {"BASECONVERT('', 10)", "i:0"},
      {"BASECONVERT('x-10', 10)", "i:-10"},
      {"BASECONVERT('12-34', 10)", "i:-34"},
      {"BASECONVERT('zz', 36)", "i:1295"},
      {"BASECONVERT('FFFFFFFF', 16)", "i:-1"},
      {"BASECONVERT('0', 1)", "i:0"},
      {"BASECONVERT('12G', 16)", "!Invalid character G"},
      {"BASECONVERT('19', 8)", "!Invalid character 9"},
      {"BASECONVERT('1 0', 10)", "!Invalid character  "},
      {"BASECONVERT('1', 0)", "!Invalid character 1"},
      {"BASECONVERT('\xc3\xa9', 36)", "!Invalid character \xc3\xa9"},
  };
  Check(std::begin(cases), std::end(cases));
  EXPECT_EQ(std::get<std::string>(exprtest::Eval("CHR(0)")), std::string(1, '\0'));
}

TEST(TextFunctions, NumberText) {
  const TCase cases[] = {
      {"STR(3.14159, 0, 2)", "s:3.14"},
      {"STR(2.5, 0, 0)", "s:3"},
      {"STR(-2.5, 0, 0)", "s:-3"},
      {"STR(2.5, 6, 1)", "s:   2.5"},
      {"STR(2.5, -6, 1)", "s:2.5   "},
      {"STR(2.0, 0, -3)", "s:2"},
      {"STR(2.25, 0, -3)", "s:2.25"},
      {"STR(1234567.891, 3, 1)", "s:1234567.9"},
      {"STR(-0.5, 0, 2)", "s:-0.50"},
      {"STR(-0.004, 0, 2)", "s:0.00"},
      {"STR(0.125, 0, 2)", "s:0.13"},
      {"STR(7, 0, 1)", "s:7.0"},
      {"STR(1 / 0, 5, 2)", "s:  INF"},
      {"STR(-1 / 0, 0, 2)", "s:-INF"},
      {"STR(0.0 / 0.0, 0, 2)", "s:NAN"},
  };
  Check(std::begin(cases), std::end(cases));
  // Widths and decimals beyond any use are bounded instead of exhausting memory.
  EXPECT_EQ(std::get<std::string>(exprtest::Eval("STR(1, 2000000000, 0)")).size(), 4096u);
}

TEST(TextFunctions, NumberTextUsesTheLocaleSeparator) {
  const TFormatSettings saved = UserFormatSettings();
  TFormatSettings comma = saved;
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';
  SetUserFormatSettings(comma);
  EXPECT_EQ(ShowEval("STR(3.14159, 0, 2)"), "s:3,14");
  SetUserFormatSettings(saved);
}

TEST(TextFunctions, SubstringsTrimAndCase) {
  const TCase cases[] = {
      {"LEFT('abc', 5)", "s:abc"},
      {"LEFT('abc', -1)", "s:"},
      {"LEFT('abc', 2)", "s:ab"},
      {"RIGHT('abcdef', 2)", "s:ef"},
      {"RIGHT('abc', 9)", "s:abc"},
      {"RIGHT('abc', 0)", "s:"},
      {"MID('abcdef', 3, 2)", "s:cd"},
      {"MID('abcdef', 0, 3)", "s:abc"},
      {"MID('abcdef', -5, 3)", "s:abc"},
      {"MID('abcdef', 7, 1)", "s:"},
      {"MID('abcdef', 5, 10)", "s:ef"},
      {"MID('abcdef', 2, 0)", "s:"},
      {"TRIM('  a b  ')", "s:a b"},
      {"LTRIM('  a ')", "s:a "},
      {"RTRIM('  a ')", "s:  a"},
      {"TRIM(CHR(9) + 'x' + CHR(10) + CHR(13))", "s:x"},
      {"UPPER('stra\xc3\x9f" "e \xc3\xa9')", "s:STRA\xc3\x9f" "E \xc3\xa9"},
      {"LOWER('ABC')", "s:abc"},
      {"ISTRUE(' yes ')", "i:1"},
      {"ISTRUE('Closed')", "i:1"},
      {"ISTRUE('connected')", "i:1"},
      {"ISTRUE('t')", "i:1"},
      {"ISTRUE('1')", "i:1"},
      {"ISTRUE('2')", "i:0"},
      {"ISTRUE('open')", "i:0"},
      {"ISTRUE('')", "i:0"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(TextFunctions, FindAndSearch) {
  const TCase cases[] = {
      {"FIND('b', 'abcb')", "i:2"},
      {"FIND('b', 'abcb', 3)", "i:4"},
      {"FIND('B', 'abc')", "i:0"},
      {"FIND('', 'abc')", "i:0"},
      {"FIND('a', 'abc', 0)", "i:0"},
      {"FIND('c', 'abc', 4)", "i:0"},
      {"FIND('c', 'abc', 3)", "i:3"},
      {"FIND('a', '')", "i:0"},
      {"SEARCH('B', 'abc')", "i:2"},
      {"SEARCH('a*c', 'xxabc')", "i:3"},
      {"SEARCH('b?d', 'abcd')", "i:2"},
      {"SEARCH('\\*', 'a*b')", "i:2"},
      // Two backslashes stand for themselves and leave the "*" a wildcard; a third makes it
      // literal and is dropped.
      {"SEARCH('\\\\*', 'x\\\\y')", "i:2"},
      {"SEARCH('\\\\\\*', 'a\\\\*')", "i:2"},
      {"SEARCH('\\\\\\*', 'a\\\\b')", "i:0"},
      {"SEARCH('a\\b', 'xa\\b')", "i:2"},
      {"SEARCH('', 'abc')", "i:0"},
      {"SEARCH('c', 'abc', 4)", "i:0"},
      {"SEARCH('c', 'abc', 3)", "i:3"},
      {"SEARCH('b', 'abcb', 3)", "i:4"},
      {"SEARCH('b', 'abc', 0)", "i:0"},
      {"SEARCH('.', 'a.b')", "i:2"},
      {"SEARCH('(x|y)', 'ab(x|y)')", "i:3"},
      {"SEARCH('*', 'abc')", "i:1"},
      {"SEARCH('a*c', 'a' + CHR(10) + 'c')", "i:0"},
      {"SEARCH('?c', '\xc3\xa9" "c')", "i:1"},
      {"SEARCH('z', 'abc')", "i:0"},
  };
  Check(std::begin(cases), std::end(cases));
}

// A run of stars over a long text that never matches backtracks far beyond any patience;
// the match limits end it with "not found", and a pattern that does match still does.
TEST(TextFunctions, SearchIsBoundedOnPathologicalPatterns) {
  std::string stars;
  for (int k = 0; k < 12; ++k) stars += "*a";
  const std::string text(6000, 'a');
  EXPECT_EQ(ShowEval("SEARCH('" + stars + "*b', '" + text + "')"), "i:0");
  EXPECT_EQ(ShowEval("SEARCH('" + stars + "', '" + text + "')"), "i:1");
  EXPECT_EQ(ShowEval("SEARCH('a*b', '" + text + "b')"), "i:1");
}

}  // namespace
