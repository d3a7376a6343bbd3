#include "foundation/math/TimeStamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <ctime>
#include <optional>
#include <string>

#include "platform/Locale.h"

namespace {

TKsTimeStamp TS(std::int32_t minutes, std::int32_t micro) {
  TKsTimeStamp t;
  t.Minutes = minutes;
  t.MicroSeconds = micro;
  return t;
}

void ExpectTS(const TKsTimeStamp& t, std::int32_t minutes, std::int32_t micro) {
  EXPECT_EQ(t.Minutes, minutes);
  EXPECT_EQ(t.MicroSeconds, micro);
}

TEST(TimeStamp, NormalisationCarriesAndBorrowsWholeMinutes) {
  struct Case {
    std::int32_t minutes, micro, wantMinutes, wantMicro;
  };
  const Case cases[] = {
      {0, 60000000, 1, 0},           {5, -1, 4, 59999999},       {5, -60000000, 4, 0},
      {5, -60000001, 3, 59999999},   {2, 59999999, 2, 59999999}, {0, 2147483647, 35, 47483647},
      {0, -2147483647 - 1, -36, 12516352},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " min " + std::to_string(c.micro) + " us");
    ExpectTS(MakeTimeStamp(c.minutes, c.micro), c.wantMinutes, c.wantMicro);
    TKsTimeStamp t = TS(c.minutes, c.micro);
    NormalizeTimeStamp(t);
    ExpectTS(t, c.wantMinutes, c.wantMicro);
  }
  EXPECT_TRUE(TimeStampIsZero(ZeroTimeStamp()));
  EXPECT_TRUE(TimeStampIsUnset(UnsetTimeStamp()));
  EXPECT_FALSE(TimeStampIsUnset(TS(-1000, 0)));
  EXPECT_FALSE(TimeStampIsZero(TS(0, 1)));
}

TEST(TimeStamp, ArithmeticIsExact) {
  ExpectTS(AddTimeStamps(TS(0, 40000000), TS(0, 30000000)), 1, 10000000);
  ExpectTS(SubtractTimeStamps(TS(1, 10000000), TS(0, 30000000)), 0, 40000000);
  ExpectTS(SubtractTimeStamps(TS(0, 0), TS(0, 1)), -1, 59999999);
  ExpectTS(TimeStampAddMicroseconds(TS(3, 59999999), 4000000000u), 70, 39999999);
  ExpectTS(TimeStampSubMicroseconds(TS(3, 0), 60000001u), 1, 59999999);
  ExpectTS(TimeStampAddSeconds(TS(0, 59000000), 125, 1500000), 3, 5500000);
  ExpectTS(TimeStampAddMinutes(TS(10, 5), 3, 7), 13, 12);
  ExpectTS(TimeStampAddMinutes(TS(10, 5), -3, 0), 7, 5);  // negative minutes move back

  // Ten thousand steps of 1/1024 s add up exactly.
  TKsTimeStamp t = ZeroTimeStamp();
  for (int i = 0; i < 10240; ++i) t = TimeStampAddMicroseconds(t, 976);
  ExpectTS(t, 0, 9994240);
}

TEST(TimeStamp, RealSecondsRoundTheRemainderToWholeSecondsTiesToEven) {
  struct Case {
    double seconds;
    std::int32_t minutes, micro;
  };
  const Case cases[] = {
      {2.5, 0, 2000000}, {3.5, 0, 4000000}, {2.4, 0, 2000000}, {90.6, 1, 31000000}, {-2.5, -1, 58000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    ExpectTS(TimeStampAddSecondsReal(ZeroTimeStamp(), c.seconds), c.minutes, c.micro);
  }
  ExpectTS(TimeStampSubSecondsReal(TS(2, 0), 90.6), 0, 29000000);
  ExpectTS(TimeStampSubSecondsReal(TS(2, 0), -1.0), 2, 1000000);
}

TEST(TimeStamp, DifferencesNeverOverflow) {
  struct Case {
    TKsTimeStamp a, b;
    std::int32_t micro, minutes;
  };
  const Case cases[] = {
      {TS(10, 0), TS(9, 59000000), 1000000, 0},
      {TS(100, 5), TS(0, 2), 3, 100},
      {TS(0, 2), TS(100, 5), -3, -100},
      {TS(35, 0), TS(0, 0), 2100000000, 0},
      // 35 minutes 59.999999 s does not fit 32 bits: the minutes stay apart.
      {TS(35, 59999999), TS(0, 0), 59999999, 35},
      {TS(0, 0), TS(35, 59999999), -59999999, -35},
  };
  for (const auto& c : cases) {
    std::int32_t minutes = 99;
    const std::int32_t micro = TimeStampDiff(c.a, c.b, minutes);
    EXPECT_EQ(micro, c.micro);
    EXPECT_EQ(minutes, c.minutes);
    EXPECT_EQ(std::int64_t{minutes} * 60000000 + micro, TimeStampDiffMicroseconds64(c.a, c.b));
  }

  EXPECT_DOUBLE_EQ(TimeStampDiffSeconds(TS(100, 0), TS(0, 0)), 6000.0);
  EXPECT_TRUE(TimeStampDiffAtLeast(TS(50, 0), TS(0, 0), 35000));
  EXPECT_FALSE(TimeStampDiffAtLeast(TS(0, 34999), TS(0, 0), 35000));
  EXPECT_FALSE(TimeStampDiffAtLeast(TS(0, 0), TS(40, 0), -2000000000));

  bool tooLarge = false;
  EXPECT_EQ(TimeStampDiffMicroseconds(TS(1, 0), TS(0, 500000), tooLarge), 59500000);
  EXPECT_FALSE(tooLarge);
  TimeStampDiffMicroseconds(TS(36, 0), TS(0, 0), tooLarge);
  EXPECT_TRUE(tooLarge);
  TimeStampDiffMicroseconds(TS(35, 59999999), TS(0, 0), tooLarge);
  EXPECT_TRUE(tooLarge);
  // A relay timer of two hours.
  EXPECT_EQ(TimeStampDiffMicroseconds64(TS(120, 0), TS(0, 0)), 7200000000LL);
  EXPECT_EQ(TimeStampDiffMicroseconds64(TS(2147483647, 0), TS(-2147483647 - 1, 0)), 257698037700000000LL);
}

TEST(TimeStamp, CompareNormalisesOnlyWhenMinutesDiffer) {
  struct Case {
    TKsTimeStamp a, b;
    int want;
  };
  const Case cases[] = {
      {TS(0, 70000000), TS(1, 10000000), 0}, {TS(2, 0), TS(1, 59999999), 1}, {TS(1, 5), TS(1, 6), -1},
      {TS(0, -1), TS(-1, 59999999), 0},      {TS(3, -1), TS(2, 1), 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareTimeStamps(c.a, c.b), c.want);
    EXPECT_EQ(CompareTimeStamps(c.b, c.a), -c.want);
  }
}

TEST(TimeStamp, RatioScaleAndSplit) {
  EXPECT_EQ(TimeStampRatio(TS(1, 0), TS(0, 7000000)), 8);
  EXPECT_EQ(TimeStampRatio(TS(-1, 0), TS(0, 7000000)), -8);
  EXPECT_EQ(TimeStampRatio(TS(1, 0), ZeroTimeStamp()), 0);
  EXPECT_EQ(TimeStampRatio(TS(1, 0), TS(1, -60000000)), 0);  // denotes no time

  ExpectTS(TimeStampScale(TS(2, 45000000), 4), 11, 0);
  ExpectTS(TimeStampScale(TS(0, 59999999), 65535), 65534, 59934465);

  struct Case {
    std::int64_t total;
    std::int32_t minutes, micro;
  };
  const Case cases[] = {
      {0, 0, 0}, {59999999, 0, 59999999}, {150000000, 2, 30000000}, {-30, 0, -30}, {-150000000, -2, -30000000},
  };
  for (const auto& c : cases) {
    std::int32_t m = 0, u = 0;
    SplitMicroseconds(c.total, m, u);
    EXPECT_EQ(m, c.minutes);
    EXPECT_EQ(u, c.micro);
  }
}

TEST(TimeStamp, SecondsConversions) {
  ExpectTS(SecondsToTimeStamp(125.25), 2, 5250000);
  ExpectTS(SecondsToTimeStamp(-61.5), -1, -1500000);  // not normalised
  EXPECT_DOUBLE_EQ(TimeStampToSeconds(TS(2, 5250000)), 125.25);

  TKsTimeStamp t = TS(9, 9);
  SecondsToTimeStampSafe(4e-7, t);
  EXPECT_TRUE(TimeStampIsZero(t));
  t = TS(9, 9);
  SecondsToTimeStampSafe(-3, t);
  EXPECT_TRUE(TimeStampIsZero(t));
  SecondsToTimeStampSafe(1e-6, t);
  ExpectTS(t, 0, 1);
  // Values no stamp can hold give some stamp, never a fault.
  SecondsToTimeStampSafe(1e300, t);
  SecondsToTimeStampSafe(std::numeric_limits<double>::quiet_NaN(), t);
  ExpectTS(TimeStampAddSecondsReal(TS(1, 0), std::numeric_limits<double>::quiet_NaN()), 1, 0);

  EXPECT_EQ(MicrosecondsToFracSec(59250000, 1000000), 250000u);
  EXPECT_EQ(MicrosecondsToFracSec(500000, 16777215), 8388608u);  // ties to even
  EXPECT_EQ(MakeMicroseconds(3, 250, 7), 3250007);
}

TEST(TimeStamp, CalendarDaysAndDateTimes) {
  EXPECT_EQ(DateToMinutes(1899, 12, 30, 0, 0), 998775360);
  EXPECT_EQ(DateToMinutes(1970, 1, 1, 0, 0), 1035594720);
  EXPECT_EQ(DateToMinutes(1, 1, 1, 0, 0) / 1440, 1);
  EXPECT_EQ(DateToMinutes(2000, 3, 1, 0, 0) - DateToMinutes(2000, 2, 28, 0, 0), 2 * 1440);  // leap year
  EXPECT_EQ(DateToMinutes(1900, 3, 1, 0, 0) - DateToMinutes(1900, 2, 28, 0, 0), 1440);      // not leap

  const TKsTimeStamp t = EncodeTimeStamp(2017, 6, 1, 13, 45, 30, 250, 5);
  EXPECT_EQ(t.MicroSeconds, 30250005);
  ExpectTS(TimeStampTimeOfDay(t), 825, 30250005);
  ExpectTS(TimeStampTimeOfDay(TS(90, 0)), 90, 0);
  EXPECT_DOUBLE_EQ(TimeStampTimeOfDaySeconds(EncodeTimeStamp(2017, 6, 1, 0, 1, 2, 0, 0)), 62.0);

  std::int32_t day = 0, hour = 0, minute = 0;
  double seconds = 0;
  DecodeTimeStamp(t, day, hour, minute, seconds);
  EXPECT_EQ(day, DateToMinutes(2017, 6, 1, 0, 0) / 1440);
  EXPECT_EQ(hour, 13);
  EXPECT_EQ(minute, 45);
  EXPECT_DOUBLE_EQ(seconds, 30.250005);

  // 2017-06-01 12:00 is date-time 42887.5.
  const TKsTimeStamp noon = EncodeTimeStamp(2017, 6, 1, 12, 0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(KsTimeStampToDateTime(noon), 42887.5);
  ExpectTS(DateTimeToKsTimeStamp(42887.5), noon.Minutes, 0);
  ExpectTS(DateTimeToKsTimeStamp(0.0), 998775360, 0);
}

TEST(TimeStamp, UnixTimes) {
  EXPECT_EQ(TimeStampToUnixTime(UnixTimeToTimeStamp(1000000000u, 0.25)), 1000000000u);
  const TKsTimeStamp t = UnixTimeToTimeStamp(1000000000u, 0.25);
  ExpectTS(t, EncodeTimeStamp(2001, 9, 9, 1, 46, 0, 0, 0).Minutes, 40250000);
  EXPECT_EQ(TimeStampToUnixTime(EncodeTimeStamp(1970, 1, 1, 0, 0, 0, 0, 0)), 0u);
  EXPECT_EQ(TimeStampToUnixTime(EncodeTimeStamp(2106, 2, 7, 6, 28, 15, 0, 0)), 4294967295u);
  EXPECT_EQ(TimeStampToUnixTime(UnsetTimeStamp()), 0u);

  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const TKsTimeStamp now = NowUtcTimeStamp();
  const std::int64_t nowUnix = TimeStampToUnixTime(now);
  EXPECT_GE(nowUnix, before);
  EXPECT_LE(nowUnix, before + 3600);
}

// Runs with a fixed zone so that offsets are known: UTC+1, daylight time UTC+2 from the last
// Sunday of March 02:00 to the last Sunday of October 03:00.
class TimeStampLocal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(TimeStampLocal, ConvertsThroughTheLocalZone) {
  const TKsTimeStamp summer = EncodeTimeStamp(2017, 6, 1, 12, 0, 0, 0, 7);
  ExpectTS(TimeStampUtcToLocal(summer), EncodeTimeStamp(2017, 6, 1, 14, 0, 0, 0, 0).Minutes, 7);
  ExpectTS(TimeStampLocalToUtc(TimeStampUtcToLocal(summer), false), summer.Minutes, 7);
  const TKsTimeStamp winter = EncodeTimeStamp(2017, 1, 10, 23, 30, 0, 0, 0);
  ExpectTS(TimeStampUtcToLocal(winter), EncodeTimeStamp(2017, 1, 11, 0, 30, 0, 0, 0).Minutes, 0);

  // 02:30 on 2017-10-29 happens twice.
  const TKsTimeStamp twice = EncodeTimeStamp(2017, 10, 29, 2, 30, 0, 0, 0);
  EXPECT_EQ(TimeStampLocalToUtc(twice, true).Minutes, EncodeTimeStamp(2017, 10, 29, 0, 30, 0, 0, 0).Minutes);
  EXPECT_EQ(TimeStampLocalToUtc(twice, false).Minutes, EncodeTimeStamp(2017, 10, 29, 1, 30, 0, 0, 0).Minutes);
  // 02:30 on 2017-03-26 never happens: the offset before the gap applies.
  const TKsTimeStamp gap = EncodeTimeStamp(2017, 3, 26, 2, 30, 0, 0, 0);
  EXPECT_EQ(TimeStampLocalToUtc(gap, false).Minutes, EncodeTimeStamp(2017, 3, 26, 1, 30, 0, 0, 0).Minutes);
}

TEST_F(TimeStampLocal, Texts) {
  const TFormatSettings saved = UserFormatSettings();
  const TKsTimeStamp t = EncodeTimeStamp(2017, 6, 1, 22, 5, 9, 999, 0);
  EXPECT_EQ(TimeStampDateToText(t), "6/1/2017");
  EXPECT_EQ(TimeStampDateTimeToText(t), "6/1/2017 22:05:09");
  EXPECT_EQ(TimeStampToTextWithZone(t, false, true), "6/1/2017 22:05:09 (UTC)");
  EXPECT_EQ(TimeStampToTextWithZone(t, true, true), "6/2/2017 00:05:09 (CEST)");
  EXPECT_EQ(TimeStampToTextWithZone(EncodeTimeStamp(2017, 1, 5, 8, 0, 0, 0, 0), true, true), "1/5/2017 09:00:00 (CET)");
  EXPECT_EQ(TimeStampToTextWithZone(t, true, false), "6/2/2017 00:05:09");

  TFormatSettings german = saved;
  german.ShortDateFormat = "dd/MM/yyyy";
  german.DateSeparator = '.';
  SetUserFormatSettings(german);
  EXPECT_EQ(TimeStampDateToText(EncodeTimeStamp(1999, 3, 7, 0, 0, 0, 0, 0)), "07.03.1999");
  SetUserFormatSettings(saved);

  for (bool asLocal : {false, true})
    for (bool withZone : {false, true}) EXPECT_EQ(TimeStampToTextWithZone(UnsetTimeStamp(), asLocal, withZone), "");
  EXPECT_EQ(TimeStampDateToText(UnsetTimeStamp()), "");
  EXPECT_EQ(TimeStampDateTimeToText(UnsetTimeStamp()), "");
}

}  // namespace
