#include <gtest/gtest.h>

#include "objects/expressions/ExpressionTestSupport.h"
#include "platform/Locale.h"

namespace {

using exprtest::ShowEval;

// Switches the user locale for one test and puts the old one back.
class DateTimeFunctions : public ::testing::Test {
 protected:
  void SetUp() override { FSaved = UserFormatSettings(); }
  void TearDown() override { SetUserFormatSettings(FSaved); }
  void Use(const char* shortDate, char dateSep) {
    TFormatSettings fs = FSaved;
    fs.ShortDateFormat = shortDate;
    fs.DateSeparator = dateSep;
    SetUserFormatSettings(fs);
  }

 private:
  TFormatSettings FSaved;
};

TEST_F(DateTimeFunctions, ParsingFollowsTheShortDateOrder) {
  const struct {
    const char* shortDate;
    char sep;
    const char* date;  // 1 January 2000 in that order
  } locales[] = {{"M/d/yyyy", '/', "1/1/2000"}, {"dd.MM.yyyy", '.', "01.01.2000"},
                 {"yyyy-MM-dd", '-', "2000-01-01"}, {"d/M/yyyy", '/', "1/1/2000"}};
  for (const auto& l : locales) {
    Use(l.shortDate, l.sep);
    const std::string d = l.date;
    EXPECT_EQ(ShowEval("DATEVALUE('" + d + "')"), "f:36526") << l.shortDate;
    EXPECT_EQ(ShowEval("DATETIMEVALUE('" + d + " 12:00')"), "f:36526.5") << l.shortDate;
    EXPECT_EQ(ShowEval("TIMEVALUE('" + d + " 12:00')"), "f:0.5") << l.shortDate;
    EXPECT_EQ(ShowEval("DATEVALUE('" + d + " 12:00')"), "f:36526") << l.shortDate;
    EXPECT_EQ(ShowEval("TIMEVALUE('" + d + "')"), "f:0") << l.shortDate;
  }
  Use("d/M/yyyy", '/');
  EXPECT_EQ(ShowEval("DATEVALUE('13/2/2000')"), "f:36569");
  EXPECT_EQ(ShowEval("DATEVALUE('2/13/2000')"), "f:0");  // no month 13
}

TEST_F(DateTimeFunctions, ParsingForms) {
  Use("M/d/yyyy", '/');
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"DATEVALUE('not a date')", "f:0"},
      {"TIMEVALUE('')", "f:0"},
      {"DATETIMEVALUE('')", "f:0"},
      {"DATEVALUE('6:00')", "f:0"},
      {"TIMEVALUE('6:00')", "f:0.25"},
      {"TIMEVALUE('  18:00:00  ')", "f:0.75"},
      {"TIMEVALUE('6 PM')", "f:0.75"},
      {"TIMEVALUE('12:00 am')", "f:0"},
      {"TIMEVALUE('12:00pm')", "f:0.5"},
      {"ABS(TIMEVALUE('6:00:30.5') * 86400 - 21630.5) < 1e-6", "i:1"},
      {"TIMEVALUE('24:00')", "f:0"},
      {"TIMEVALUE('13:00 PM')", "f:0"},
      {"TIMEVALUE('6')", "f:0"},
      {"DATEVALUE('2/29/2001')", "f:0"},
      {"DATEVALUE('2/29/2000')", "f:36585"},
      {"DATETIMEVALUE('12/29/1899 6:00')", "f:-1.25"},
      {"DATEVALUE('12/29/1899 6:00')", "f:-1"},
      {"TIMEVALUE('12/29/1899 6:00')", "f:-0.25"},
      {"DATEVALUE('1/1/2000x')", "f:0"},
      {"DATEVALUE('1/1/2000 6:00 extra')", "f:0"},
      {"DATEVALUE('1-1-2000')", "f:0"},
      {"DATETIMEVALUE('1/1/2000') + 1", "f:36527"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowEval(c.text), c.result) << c.text;
}

TEST_F(DateTimeFunctions, Formatting) {
  Use("M/d/yyyy", '/');
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"TEXT(36526.5, 'yyyy-mm-dd hh:nn')", "s:2000-01-01 12:00"},
      {"TEXT(36526.5, 'yyyy/mm/dd hh:mm')", "s:2000/01/01 12:00"},
      {"TEXT(36526.75, 'd mmm yy h:nn am/pm')", "s:1 Jan 00 6:00 pm"},
      {"TEXT(36526.75, 'dddd, mmmm d')", "s:Saturday, January 1"},
      {"TEXT(36526.75, 'ddd hh:nn:ss.zzz A/P')", "s:Sat 06:00:00.000 P"},
      {"TEXT(36526 + 1 / 86400 * 3723.25, 'h:n:s.z')", "s:1:2:3.250"},
      {"TEXT(45000, 'yyyy-mm-dd hh:nn')", "s:2023-03-15 00:00"},
      {"TEXT(36526, '\"day\" d ''of'' m')", "s:day 1 of 1"},
      {"TEXT(36526.5, '')", "s:1/1/2000 12:00:00 PM"},
      {"TEXT(36526, '')", "s:1/1/2000"},
      {"TEXT(-1.25, 'yyyy-mm-dd hh:nn')", "s:1899-12-29 06:00"},
      // values with no date: infinite, NaN, past year 9999
      {"TEXT(CSC(0), 'ddd')", "s:"},
      {"TEXT(-CSC(0), 'yyyy')", "s:"},
      {"TEXT(SQRT(-1), 'c')", "s:"},
      {"TEXT(1E9, 'dddd')", "s:"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowEval(c.text), c.result) << c.text;
  Use("dd.MM.yyyy", '.');
  EXPECT_EQ(ShowEval("TEXT(36526, 'dd/mm/yyyy')"), "s:01.01.2000");
  EXPECT_EQ(ShowEval("TEXT(36526, '')"), "s:01.01.2000");
}

}  // namespace
