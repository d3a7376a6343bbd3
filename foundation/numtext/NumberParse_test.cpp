#include "foundation/numtext/NumberParse.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/Locale.h"
#include "platform/SysUtils.h"

namespace {

class TScopedLocale {
 public:
  explicit TScopedLocale(const TFormatSettings& s) : saved_(UserFormatSettings()) {
    SetUserFormatSettings(s);
  }
  ~TScopedLocale() { SetUserFormatSettings(saved_); }

 private:
  TFormatSettings saved_;
};

TFormatSettings CommaDecimal() {
  TFormatSettings s;
  s.DecimalSeparator = ',';
  s.ThousandSeparator = '.';
  s.DateSeparator = '.';
  s.ShortDateFormat = "dd.MM.yyyy";
  return s;
}

TEST(NumberParse, FloatReadersTolerateGroupsAndBlanks) {
  struct TCase {
    const char* text;
    double def;
    bool ok;
    double value;
  } cases[] = {
      {" 1,234.5 ", 0, true, 1234.5},
      {"1,234,567.5", 0, true, 1234567.5},
      {"-12,345", 0, true, -12345},
      {"1,2345", 7, false, 7},
      {"1234,567", 7, false, 7},
      {"12,34", 7, false, 7},
      {"", 7, false, 7},
      {"\t1e3\r\n", 0, true, 1000},
      {"0.1", 0, true, 0.1},
      {"abc", -1, false, -1},
      {"inf", -1, false, -1},
      {"nan", -1, false, -1},
      {"0x1A", -1, false, -1},
  };
  for (const auto& c : cases) {
    bool ok = !c.ok;
    EXPECT_EQ(StrToFloatDefOk(c.text, c.def, ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(StrToFloatDefault(c.text, c.def), c.value) << c.text;
  }
  EXPECT_EQ(RemoveThousandSeparators("1,234,567.5"), "1234567.5");
  EXPECT_EQ(RemoveThousandSeparators("1234,567"), "1234,567");
  EXPECT_EQ(RemoveThousandSeparators("1,234 "), "1,234 ");  // untrimmed: the blank counts
}

TEST(NumberParse, CommaLocaleReadsPointGroups) {
  TScopedLocale comma(CommaDecimal());
  EXPECT_EQ(StrToFloatDefault("1.234,5", 0), 1234.5);
  EXPECT_EQ(StrToFloatDefault("1.5", 9), 9);
  EXPECT_EQ(StrToFloatImpliedDecimals("12,5", 3), 12.5);
  EXPECT_EQ(StrToFloatImpliedDecimals("125", 1), 12.5);
}

TEST(NumberParse, ImpliedDecimals) {
  EXPECT_EQ(StrToFloatImpliedDecimals("12345", 3), 12.345);
  EXPECT_EQ(StrToFloatImpliedDecimals("12.5", 3), 12.5);
  EXPECT_EQ(StrToFloatImpliedDecimals("123456", 6), 0.123456);
  EXPECT_EQ(StrToFloatImpliedDecimals("123456", 0), 123456);
  EXPECT_EQ(StrToFloatImpliedDecimals("x", 2), 0);
}

TEST(NumberParse, IntegerReaders) {
  struct TCase {
    const char* text;
    int def;
    int value;
  } cases[] = {
      {"12.0", -1, -1}, {" 42 ", 0, 42}, {"1,234", 0, 1234},   {"$1F", 0, 31},
      {"", 5, 5},       {"1e3", 5, 5},   {"2147483648", 5, 5}, {"-2147483648", 5, INT32_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToIntDefault(c.text, c.def), c.value) << c.text;
    EXPECT_EQ(StrToIntDefault2(c.text, c.def), c.value) << c.text;
  }
  EXPECT_EQ(StrToByteDefault("300", 5), 5);
  EXPECT_EQ(StrToByteDefault("-1", 5), 5);
  EXPECT_EQ(StrToByteDefault("255", 5), 255);
  EXPECT_EQ(StrToWordDefault("65535", 1), 65535);
  EXPECT_EQ(StrToWordDefault("65536", 1), 0);  // taken as 16 bits
  EXPECT_EQ(StrToWordDefault("x", 7), 7);
}

TEST(NumberParse, BooleansAndComplexValues) {
  for (const char* t : {"closed", "Yes", "1", " true", "T"}) EXPECT_TRUE(TextToBoolean(t)) << t;
  for (const char* t : {"open", "0", "   ", "", "no", "false"}) EXPECT_FALSE(TextToBoolean(t)) << t;

  struct TCase {
    const char* text;
    double re, im, mag;
  } cases[] = {
      {"3 - j4", 3, -4, 5}, {"-3+j4", -3, 4, 5},   {"-3-j4", -3, -4, 5},
      {"3+J4", 3, 4, 5},    {"-3 + j4", -3, 4, 5},
  };
  for (const auto& c : cases) {
    double re = 0, im = 0;
    EXPECT_EQ(TextToComplex(c.text, re, im), c.mag) << c.text;
    EXPECT_EQ(re, c.re) << c.text;
    EXPECT_EQ(im, c.im) << c.text;
  }
  double re = 0, im = 7;
  EXPECT_EQ(TextToComplex("2.5", re, im), 2.5);
  EXPECT_EQ(re, 2.5);
  EXPECT_EQ(im, 7);  // untouched without a "j"
  re = 1;
  EXPECT_EQ(TextToComplex("x", re, im), 1);  // the previous value is the default
}

TEST(NumberParse, TextCleanUp) {
  EXPECT_EQ(ExtractNumberText("Load -  12.5 MW", false), "-12.5");
  EXPECT_EQ(ExtractNumberText("V=1.02 pu.", false), "1.02.");
  EXPECT_EQ(ExtractNumberText("Bus 123.4", true), "123");
  EXPECT_EQ(ExtractNumberText("Bus 12 and 34", true), "12");
  EXPECT_EQ(ExtractNumberText("none", false), "");
  EXPECT_EQ(RemoveAllBlanks("a b\xC2\xA0"
                            "c"),
            "abc");
  EXPECT_EQ(RemoveDoubleQuotes("\"a\"b\""), "ab");
  EXPECT_TRUE(StartsWithTextTrimmed("   Bus 1", "bus"));
  EXPECT_FALSE(StartsWithTextTrimmed("Bu", "bus"));
  EXPECT_EQ(Blanks(3), "   ");
  EXPECT_EQ(Blanks(-2), "");
  EXPECT_EQ(HalfLastDigitMicroseconds("1.25"), 5000);
  EXPECT_EQ(HalfLastDigitMicroseconds("1.2"), 50000);
  EXPECT_EQ(HalfLastDigitMicroseconds("0.125"), 500);
  EXPECT_EQ(HalfLastDigitMicroseconds("1.1234567"), 0);
  EXPECT_EQ(HalfLastDigitMicroseconds("12"), 0);
}

TEST(NumberParse, ClockTexts) {
  struct TCase {
    std::string got;
    const char* expected;
  } cases[] = {
      {TimeOfDayToText(45296.5, 0, true, false, true), "12:34:56"},
      {TimeOfDayToText(-60, 0, true, false, true), "23:59:00"},
      {TimeOfDayToText(3725, 0, true, true, false), "01:02 AM"},
      {TimeOfDayToText(0, 0, true, true, true), "12:00:00 AM"},
      {TimeOfDayToText(13 * 3600, 0, true, true, true), "01:00:00 PM"},
      {TimeOfDayToText(75, 0, false, false, true), "01:15"},
      {TimeOfDayToTextExact(45296.5, 1, true, false, true), "12:34:56.5"},
      {TimeOfDayToTextExact(45296.5, 1, true, true, true), "12:34:56.5 PM"},
      {TimeOfDayToTextExact(3600, 0, false, false, true), "60:00"},
      {TimeOfDayToTextExact(59.25, 2, false, false, true), "00:59.25"},
      {TimeOfDayToTextExact(-1, 0, true, false, true), "23:59:59"},
      // a fraction that rounds to a whole second carries
      {TimeOfDayToTextExact(59.999, 2, false, false, true), "01:00.00"},
      {TimeOfDayToTextExact(3599.96, 1, true, false, true), "01:00:00.0"},
      {TimeOfDayToTextExact(43199.96, 1, true, true, true), "12:00:00.0 PM"},
      {TimeOfDayToText(12.93, 1, false, false, true), "00:13.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
  EXPECT_FALSE(TimeOfDayToText(std::nan(""), 1, true, true, true).empty());
  // A decimal count read from outside text is taken as the formatter's cap.
  const std::string wide = TimeOfDayToTextExact(59.25, INT_MAX, false, false, true);
  EXPECT_EQ(wide.substr(0, 8), "00:59.25");
  EXPECT_EQ(wide.size(), 6u + 1024u);
}

TEST(NumberParse, ParseTimeOfDay) {
  struct TCase {
    const char* text;
    bool plainIsHours;
    bool ok;
    double seconds;
  } cases[] = {
      {"1:30 pm", false, true, 48600},    {"12:00 PM", false, true, 43200},  // noon
      {"12:15 AM", false, true, 900},    // a quarter past midnight
      {"13:00 PM", false, true, 46800},  // already 24-hour
      {"1:02:03.5", false, true, 3723.5}, {"1:02:03.5 pm", false, true, 13 * 3600 + 123.5},
      {"1:02:03:99", false, true, 3723},  // digits after a third colon ignored
      {"2.5", true, true, 9000},          {"90", false, true, 90},
      {"abc", false, false, 0},           {"", false, false, 0},
  };
  for (const auto& c : cases) {
    double s = -1;
    EXPECT_EQ(ParseTimeOfDay(c.text, s, c.plainIsHours), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(s, c.seconds) << c.text;
    }
  }
}

TEST(NumberParse, SplitWeekSeconds) {
  int day = -1;
  EXPECT_EQ(SplitWeekSeconds(3600, 3, day), 3600);
  EXPECT_EQ(day, 0);
  EXPECT_EQ(SplitWeekSeconds(2 * 86400 + 10, 3, day), 10);
  EXPECT_EQ(day, 5);
  EXPECT_EQ(SplitWeekSeconds(5 * 86400 + 10, 3, day), 10);
  EXPECT_EQ(day, 1);  // wraps past the end of the week
}

TEST(NumberParse, DateTexts) {
  const TDateTime june1 = 42887;  // 2017-06-01
  EXPECT_EQ(Text8ToDate("20170601"), june1);
  EXPECT_EQ(Text8ToDate("18991231"), 0);
  EXPECT_EQ(Text8ToDate("20171301"), 0);
  EXPECT_EQ(Text8ToDate("2017"), 0);
  EXPECT_THROW(Text8ToDate("20170230"), EConvertError);

  EXPECT_EQ(DateTimeToTextMs(june1 + (13 * 3600 + 14 * 60 + 15.25) / 86400),
            "06/01/2017, 13:14:15.250");
  EXPECT_EQ(TextToDateSkipPrefix("Date: 6/1/2017"), june1);
  EXPECT_EQ(TextToDateSkipPrefix("06/01/2017"),
            42887 + 0.0);  // the leading zero is dropped: 6/01/2017
  EXPECT_EQ(TextToDateSkipPrefix("no digits"), 0);
  EXPECT_EQ(TextToDateSkipPrefix("13/45/2017"), 0);
  {
    TScopedLocale comma(CommaDecimal());
    EXPECT_EQ(TextToDateSkipPrefix("1.6.2017"), june1);
    EXPECT_EQ(DateTimeToTextMs(june1), "06.01.2017, 00:00:00.000");
  }

  const std::string now = NowToText(true, true, true);
  // "June 01, 2017 13:14:15.250": month name, day, year, time and milliseconds
  const std::size_t comma = now.find(',');
  ASSERT_NE(comma, std::string::npos);
  EXPECT_EQ(now.size(), comma + 6 + 13);
  EXPECT_EQ(NowToText(false, true, false).size(), 9u);
  EXPECT_EQ(NowToText(false, true, false)[0], ' ');
  EXPECT_GT(NowInSeconds(), 45000.0 * 86400);
}

TEST(NumberParse, UtcOffsetFollowsTheZone) {
  const char* saved = std::getenv("TZ");
  const std::string keep = saved ? saved : "";
  setenv("TZ", "XST-05:30", 1);
  tzset();
  EXPECT_EQ(UtcOffsetText(), "+0530");
  setenv("TZ", "YST3", 1);
  tzset();
  EXPECT_EQ(UtcOffsetText(), "-0300");
  if (saved) {
    setenv("TZ", keep.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
