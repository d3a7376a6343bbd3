// Exact time: whole minutes plus whole microseconds within the minute.
// Simulation times count from Minutes = 0; calendar times count Minutes from 0000-12-31 00:00
// (UTC), so that Minutes div 1440 is the day number in which 0001-01-01 is day 1.
#pragma once

#include <cstdint>
#include <string>

struct TKsTimeStamp {
  std::int32_t MicroSeconds = 0;  // 0..59,999,999 once normalised
  std::int32_t Minutes = 0;
};
static_assert(sizeof(TKsTimeStamp) == 8, "streamed as 8 bytes");

inline constexpr std::int32_t KsMicrosecondsPerMinute = 60000000;
// Marks a time that was never set (engine timers, simulation options).
inline constexpr std::int32_t KsUnsetTimeStampValue = -1000;

// Construction and normalisation.
void NormalizeTimeStamp(TKsTimeStamp& ts);
TKsTimeStamp MakeTimeStamp(std::int32_t minutes, std::int32_t microSeconds);
TKsTimeStamp ZeroTimeStamp();
TKsTimeStamp UnsetTimeStamp();
bool TimeStampIsZero(const TKsTimeStamp& ts);
bool TimeStampIsUnset(const TKsTimeStamp& ts);
std::int32_t MakeMicroseconds(std::int32_t seconds, std::int32_t milliSeconds, std::int32_t microSeconds);
std::int32_t DateToMinutes(std::int32_t year, std::int32_t month, std::int32_t day, std::uint16_t hour,
                           std::uint16_t minute);
TKsTimeStamp EncodeTimeStamp(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                             std::int32_t minute, std::int32_t second, std::int32_t milliSecond,
                             std::int32_t microSecond);

// Arithmetic; every result is normalised.
TKsTimeStamp AddTimeStamps(const TKsTimeStamp& a, const TKsTimeStamp& b);
TKsTimeStamp SubtractTimeStamps(const TKsTimeStamp& a, const TKsTimeStamp& b);
TKsTimeStamp TimeStampAddMicroseconds(const TKsTimeStamp& ts, std::uint32_t n);
TKsTimeStamp TimeStampSubMicroseconds(const TKsTimeStamp& ts, std::uint32_t n);
TKsTimeStamp TimeStampAddSeconds(const TKsTimeStamp& ts, std::uint32_t seconds, std::uint32_t microSeconds);
// A negative minute count moves the stamp back.
TKsTimeStamp TimeStampAddMinutes(const TKsTimeStamp& ts, std::int32_t minutes, std::uint32_t microSeconds);
// Whole minutes of the amount, plus its remainder rounded to whole seconds (ties to even).
TKsTimeStamp TimeStampAddSecondsReal(const TKsTimeStamp& ts, double seconds);
TKsTimeStamp TimeStampSubSecondsReal(const TKsTimeStamp& ts, double seconds);

// Differences and comparison.
// a - b: when the minutes can be folded into a 32-bit microsecond count, the whole difference
// in microseconds with minutes = 0; otherwise the microsecond part, the minutes in `minutes`.
std::int32_t TimeStampDiff(const TKsTimeStamp& a, const TKsTimeStamp& b, std::int32_t& minutes);
bool TimeStampDiffAtLeast(const TKsTimeStamp& a, const TKsTimeStamp& b, std::int32_t threshold);
double TimeStampDiffSeconds(const TKsTimeStamp& a, const TKsTimeStamp& b);
// a - b in microseconds as 32 bits; tooLarge when that does not hold the difference (about
// 35 minutes and more), and the result must then not be used.
std::int32_t TimeStampDiffMicroseconds(const TKsTimeStamp& a, const TKsTimeStamp& b, bool& tooLarge);
// a - b in microseconds, exact for any two stamps (long timers, calendar spans).
std::int64_t TimeStampDiffMicroseconds64(const TKsTimeStamp& a, const TKsTimeStamp& b);
// 1 when a is later, -1 when earlier, 0 when both denote the same time.
int CompareTimeStamps(const TKsTimeStamp& a, const TKsTimeStamp& b);
std::int64_t TimeStampToMicroseconds(const TKsTimeStamp& ts);
// How many whole b fit into a (truncating toward zero); 0 when b is a zero duration.
std::int64_t TimeStampRatio(const TKsTimeStamp& a, const TKsTimeStamp& b);
TKsTimeStamp TimeStampScale(const TKsTimeStamp& ts, std::uint16_t factor);
// minutes = total div 60,000,000 (toward zero), microSeconds the rest (same sign as total).
void SplitMicroseconds(std::int64_t total, std::int32_t& minutes, std::int32_t& microSeconds);

// Conversions.
double TimeStampToSeconds(const TKsTimeStamp& ts);
TKsTimeStamp SecondsToTimeStamp(double seconds);  // not normalised
void SecondsToTimeStampSafe(double seconds, TKsTimeStamp& ts);
TKsTimeStamp TimeStampTimeOfDay(const TKsTimeStamp& ts);
double TimeStampTimeOfDaySeconds(const TKsTimeStamp& ts);
void DecodeTimeStamp(const TKsTimeStamp& ts, std::int32_t& day, std::int32_t& hour, std::int32_t& minute,
                     double& seconds);
// Date-time: days since 1899-12-30 00:00 with the time of day as the fraction.
double KsTimeStampToDateTime(const TKsTimeStamp& ts);
TKsTimeStamp DateTimeToKsTimeStamp(double dt);  // not normalised
// Seconds since 1970-01-01 00:00:00 modulo 2^32; 0 for the unset stamp.
std::uint32_t TimeStampToUnixTime(const TKsTimeStamp& ts);
TKsTimeStamp UnixTimeToTimeStamp(std::uint32_t seconds, double fraction);  // not normalised
// The fraction of the current second in units of 1/timeBase.
std::uint32_t MicrosecondsToFracSec(std::int32_t microSeconds, std::uint32_t timeBase);

// Local time and text, through the local time zone.
TKsTimeStamp TimeStampUtcToLocal(const TKsTimeStamp& ts);
// forceDaylight picks the daylight-saving reading of a local time that occurs twice.
TKsTimeStamp TimeStampLocalToUtc(const TKsTimeStamp& ts, bool forceDaylight);
TKsTimeStamp NowUtcTimeStamp();

// Texts in the user locale's short date format and a 24-hour "hh:mm:ss" time; empty for the
// unset stamp.
std::string TimeStampDateToText(const TKsTimeStamp& ts);
std::string TimeStampDateTimeToText(const TKsTimeStamp& ts);
// The date and time as UTC or (asLocal) as local time; withZone appends " (UTC)" or the
// local zone's name at that instant in parentheses.
std::string TimeStampToTextWithZone(const TKsTimeStamp& ts, bool asLocal, bool withZone);
