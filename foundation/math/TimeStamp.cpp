#include "foundation/math/TimeStamp.h"

#include "foundation/numtext/DateParts.h"

#include <cmath>
#include <ctime>
#include <set>

#include "platform/Locale.h"

namespace {

constexpr std::int64_t kPerMinute = KsMicrosecondsPerMinute;
constexpr std::int64_t kUnixEpochMinutes = 1035594720;    // 1970-01-01 00:00
constexpr std::int64_t kDateTimeZeroMinutes = 998775360;  // 1899-12-30 00:00
constexpr std::int64_t kUnixEpochDay = 719163;
constexpr std::int64_t kUnixEpochSeconds = 62135683200;  // kUnixEpochDay * 86,400

// Keeps every later product by 1440 or 60,000,000/60 inside 64 bits.
constexpr double kRealLimit = 4e15;

// Builds a normalised stamp from 64-bit parts; the minutes wrap to 32 bits as the field does.
TKsTimeStamp FromParts(std::int64_t minutes, std::int64_t micro) {
  std::int64_t q = micro / kPerMinute;
  std::int64_t r = micro % kPerMinute;
  if (r < 0) {
    r += kPerMinute;
    --q;
  }
  TKsTimeStamp ts;
  ts.MicroSeconds = static_cast<std::int32_t>(r);
  ts.Minutes = static_cast<std::int32_t>(minutes + q);
  return ts;
}

// Truncation toward zero that never leaves the range of the integers (NaN gives 0).
std::int64_t TruncSat(double x) {
  if (std::isnan(x)) return 0;
  if (x > kRealLimit) return static_cast<std::int64_t>(kRealLimit);
  if (x < -kRealLimit) return -static_cast<std::int64_t>(kRealLimit);
  return static_cast<std::int64_t>(x);
}

// Round to nearest, ties to even, saturating like TruncSat.
std::int64_t RoundSat(double x) {
  if (std::isnan(x)) return 0;
  if (x > kRealLimit) return static_cast<std::int64_t>(kRealLimit);
  if (x < -kRealLimit) return -static_cast<std::int64_t>(kRealLimit);
  double r = std::floor(x);
  const double diff = x - r;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return static_cast<std::int64_t>(r);
}

double Frac(double x) { return x - std::trunc(x); }

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Seconds since 1970 (floored) of a calendar stamp.
std::int64_t UnixSecondsOf(const TKsTimeStamp& ts) {
  return FloorDiv(TimeStampToMicroseconds(ts), 1000000) - kUnixEpochSeconds;
}

// The local zone's offset from UTC, in seconds, at a UTC instant.
long LocalOffsetAt(std::int64_t unixSeconds, bool* isDst = nullptr) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  if (isDst) *isDst = tm.tm_isdst > 0;
  return tm.tm_gmtoff;
}

void AppendNumber(std::string& out, std::int64_t v, int digits) {
  if (v < 0) {
    out += '-';
    v = -v;
  }
  std::string t;
  do {
    t.insert(t.begin(), static_cast<char>('0' + v % 10));
    v /= 10;
  } while (v > 0);
  while (static_cast<int>(t.size()) < digits) t.insert(t.begin(), '0');
  out += t;
}

// The locale's short date: d, dd, M, MM, yy, yyyy; "/" stands for the date separator.
std::string DateText(const TKsTimeStamp& ts) {
  TKsTimeStamp n = ts;
  NormalizeTimeStamp(n);
  std::int64_t y = 0;
  int m = 0, d = 0;
  detail::CivilFromDays(FloorDiv(n.Minutes, 1440) - kUnixEpochDay, y, m, d);
  const TFormatSettings& fs = UserFormatSettings();
  const std::string& f = fs.ShortDateFormat;
  std::string out;
  for (std::size_t i = 0; i < f.size();) {
    const char c = f[i];
    std::size_t run = 1;
    while (i + run < f.size() && f[i + run] == c) ++run;
    if (c == 'd' || c == 'D') {
      AppendNumber(out, d, run >= 2 ? 2 : 1);
    } else if (c == 'm' || c == 'M') {
      AppendNumber(out, m, run >= 2 ? 2 : 1);
    } else if (c == 'y' || c == 'Y') {
      if (run <= 2)
        AppendNumber(out, ((y % 100) + 100) % 100, 2);
      else
        AppendNumber(out, y, 4);
    } else {
      for (std::size_t k = 0; k < run; ++k) out += c == '/' ? fs.DateSeparator : c;
    }
    i += run;
  }
  return out;
}

std::string TimeText(const TKsTimeStamp& ts) {
  TKsTimeStamp n = ts;
  NormalizeTimeStamp(n);
  const std::int64_t minuteOfDay = n.Minutes - FloorDiv(n.Minutes, 1440) * 1440;
  const char sep = UserFormatSettings().TimeSeparator;
  std::string out;
  AppendNumber(out, minuteOfDay / 60, 2);
  out += sep;
  AppendNumber(out, minuteOfDay % 60, 2);
  out += sep;
  AppendNumber(out, n.MicroSeconds / 1000000, 2);
  return out;
}

}  // namespace

void NormalizeTimeStamp(TKsTimeStamp& ts) {
  if (ts.MicroSeconds >= 0 && ts.MicroSeconds < kPerMinute) return;
  ts = FromParts(ts.Minutes, ts.MicroSeconds);
}

TKsTimeStamp MakeTimeStamp(std::int32_t minutes, std::int32_t microSeconds) {
  return FromParts(minutes, microSeconds);
}

TKsTimeStamp ZeroTimeStamp() { return TKsTimeStamp{}; }

TKsTimeStamp UnsetTimeStamp() {
  TKsTimeStamp ts;
  ts.MicroSeconds = KsUnsetTimeStampValue;
  ts.Minutes = KsUnsetTimeStampValue;
  return ts;
}

bool TimeStampIsZero(const TKsTimeStamp& ts) { return ts.Minutes == 0 && ts.MicroSeconds == 0; }

bool TimeStampIsUnset(const TKsTimeStamp& ts) {
  return ts.Minutes == KsUnsetTimeStampValue && ts.MicroSeconds == KsUnsetTimeStampValue;
}

std::int32_t MakeMicroseconds(std::int32_t seconds, std::int32_t milliSeconds, std::int32_t microSeconds) {
  return static_cast<std::int32_t>(std::int64_t{seconds} * 1000000 + std::int64_t{milliSeconds} * 1000 +
                                   microSeconds);
}

std::int32_t DateToMinutes(std::int32_t year, std::int32_t month, std::int32_t day, std::uint16_t hour,
                           std::uint16_t minute) {
  // Months outside 1..12 carry into the year and days past the month's end run on, so every
  // argument gives a day number rather than a fault.
  std::int64_t y = year;
  std::int64_t m0 = std::int64_t{month} - 1;
  y += FloorDiv(m0, 12);
  m0 -= FloorDiv(m0, 12) * 12;
  const std::int64_t dayNumber = detail::DaysFromCivil(y, m0 + 1, 1) + (std::int64_t{day} - 1) + kUnixEpochDay;
  return static_cast<std::int32_t>(dayNumber * 1440 + std::int64_t{hour} * 60 + minute);
}

TKsTimeStamp EncodeTimeStamp(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                             std::int32_t minute, std::int32_t second, std::int32_t milliSecond,
                             std::int32_t microSecond) {
  return MakeTimeStamp(DateToMinutes(year, month, day, static_cast<std::uint16_t>(hour),
                                     static_cast<std::uint16_t>(minute)),
                       MakeMicroseconds(second, milliSecond, microSecond));
}

TKsTimeStamp AddTimeStamps(const TKsTimeStamp& a, const TKsTimeStamp& b) {
  return FromParts(std::int64_t{a.Minutes} + b.Minutes, std::int64_t{a.MicroSeconds} + b.MicroSeconds);
}

TKsTimeStamp SubtractTimeStamps(const TKsTimeStamp& a, const TKsTimeStamp& b) {
  return FromParts(std::int64_t{a.Minutes} - b.Minutes, std::int64_t{a.MicroSeconds} - b.MicroSeconds);
}

TKsTimeStamp TimeStampAddMicroseconds(const TKsTimeStamp& ts, std::uint32_t n) {
  return FromParts(std::int64_t{ts.Minutes} + n / kPerMinute, std::int64_t{ts.MicroSeconds} + n % kPerMinute);
}

TKsTimeStamp TimeStampSubMicroseconds(const TKsTimeStamp& ts, std::uint32_t n) {
  return FromParts(std::int64_t{ts.Minutes} - n / kPerMinute, std::int64_t{ts.MicroSeconds} - n % kPerMinute);
}

TKsTimeStamp TimeStampAddSeconds(const TKsTimeStamp& ts, std::uint32_t seconds, std::uint32_t microSeconds) {
  return FromParts(std::int64_t{ts.Minutes} + seconds / 60,
                   std::int64_t{ts.MicroSeconds} + std::int64_t{seconds % 60} * 1000000 + microSeconds);
}

TKsTimeStamp TimeStampAddMinutes(const TKsTimeStamp& ts, std::int32_t minutes, std::uint32_t microSeconds) {
  return FromParts(std::int64_t{ts.Minutes} + minutes, std::int64_t{ts.MicroSeconds} + microSeconds);
}

TKsTimeStamp TimeStampAddSecondsReal(const TKsTimeStamp& ts, double seconds) {
  if (seconds < 0) return TimeStampSubSecondsReal(ts, -seconds);
  const std::int64_t b = TruncSat(seconds / 60);
  const std::int64_t whole = RoundSat(seconds - 60.0 * static_cast<double>(b));
  return FromParts(std::int64_t{ts.Minutes} + b, std::int64_t{ts.MicroSeconds} + whole * 1000000);
}

TKsTimeStamp TimeStampSubSecondsReal(const TKsTimeStamp& ts, double seconds) {
  if (seconds < 0) return TimeStampAddSecondsReal(ts, -seconds);
  const std::int64_t b = TruncSat(seconds / 60);
  const std::int64_t whole = RoundSat(seconds - 60.0 * static_cast<double>(b));
  return FromParts(std::int64_t{ts.Minutes} - b, std::int64_t{ts.MicroSeconds} - whole * 1000000);
}

std::int32_t TimeStampDiff(const TKsTimeStamp& a, const TKsTimeStamp& b, std::int32_t& minutes) {
  const std::int64_t dm = std::int64_t{a.Minutes} - b.Minutes;
  const std::int64_t du = std::int64_t{a.MicroSeconds} - b.MicroSeconds;
  if (dm >= -35 && dm <= 35) {
    // Up to 35 minutes the sum nearly always fits; fold only when it really does, so that
    // minutes * 60,000,000 + result is the exact difference in every case.
    const std::int64_t total = du + dm * kPerMinute;
    if (total >= INT32_MIN && total <= INT32_MAX) {
      minutes = 0;
      return static_cast<std::int32_t>(total);
    }
  }
  minutes = static_cast<std::int32_t>(dm);
  return static_cast<std::int32_t>(du);
}

bool TimeStampDiffAtLeast(const TKsTimeStamp& a, const TKsTimeStamp& b, std::int32_t threshold) {
  return TimeStampDiffMicroseconds64(a, b) >= threshold;
}

double TimeStampDiffSeconds(const TKsTimeStamp& a, const TKsTimeStamp& b) {
  std::int32_t minutes = 0;
  const std::int32_t micro = TimeStampDiff(a, b, minutes);
  return minutes * 60.0 + micro / 1000000.0;
}

std::int32_t TimeStampDiffMicroseconds(const TKsTimeStamp& a, const TKsTimeStamp& b, bool& tooLarge) {
  const std::int64_t dm = std::int64_t{a.Minutes} - b.Minutes;
  const std::int64_t total = TimeStampDiffMicroseconds64(a, b);
  const bool fits = total >= INT32_MIN && total <= INT32_MAX;
  tooLarge = dm >= 36 || dm <= -36 || !fits;
  if (!fits) return total < 0 ? INT32_MIN : INT32_MAX;
  return static_cast<std::int32_t>(total);
}

std::int64_t TimeStampDiffMicroseconds64(const TKsTimeStamp& a, const TKsTimeStamp& b) {
  return TimeStampToMicroseconds(a) - TimeStampToMicroseconds(b);
}

int CompareTimeStamps(const TKsTimeStamp& a, const TKsTimeStamp& b) {
  TKsTimeStamp x = a;
  TKsTimeStamp y = b;
  if (x.Minutes != y.Minutes) {
    NormalizeTimeStamp(x);
    NormalizeTimeStamp(y);
    if (x.Minutes != y.Minutes) return x.Minutes > y.Minutes ? 1 : -1;
  }
  if (x.MicroSeconds == y.MicroSeconds) return 0;
  return x.MicroSeconds > y.MicroSeconds ? 1 : -1;
}

std::int64_t TimeStampToMicroseconds(const TKsTimeStamp& ts) {
  return std::int64_t{ts.Minutes} * kPerMinute + ts.MicroSeconds;
}

std::int64_t TimeStampRatio(const TKsTimeStamp& a, const TKsTimeStamp& b) {
  // A stamp that is not literally zero can still denote no time (1 minute, -60,000,000 us).
  const std::int64_t divisor = TimeStampToMicroseconds(b);
  if (divisor == 0) return 0;
  return TimeStampToMicroseconds(a) / divisor;
}

TKsTimeStamp TimeStampScale(const TKsTimeStamp& ts, std::uint16_t factor) {
  std::int32_t carry = 0;
  std::int32_t micro = 0;
  SplitMicroseconds(std::int64_t{ts.MicroSeconds} * factor, carry, micro);
  return FromParts(static_cast<std::int32_t>(std::int64_t{ts.Minutes} * factor) + std::int64_t{carry}, micro);
}

void SplitMicroseconds(std::int64_t total, std::int32_t& minutes, std::int32_t& microSeconds) {
  const std::int64_t m = total / kPerMinute;
  minutes = static_cast<std::int32_t>(m);
  // The rest keeps total's sign, so minutes and microSeconds always add up to total.
  microSeconds = static_cast<std::int32_t>(total - m * kPerMinute);
}

double TimeStampToSeconds(const TKsTimeStamp& ts) { return ts.Minutes * 60.0 + ts.MicroSeconds / 1000000.0; }

TKsTimeStamp SecondsToTimeStamp(double seconds) {
  TKsTimeStamp ts;
  const std::int64_t minutes = TruncSat(seconds) / 60;
  ts.Minutes = static_cast<std::int32_t>(minutes);
  ts.MicroSeconds = static_cast<std::int32_t>(RoundSat((seconds - static_cast<double>(minutes) * 60.0) * 1000000.0));
  return ts;
}

void SecondsToTimeStampSafe(double seconds, TKsTimeStamp& ts) {
  if (seconds < 5e-7)
    ts = ZeroTimeStamp();
  else
    ts = SecondsToTimeStamp(seconds);
}

TKsTimeStamp TimeStampTimeOfDay(const TKsTimeStamp& ts) {
  TKsTimeStamp r = ts;
  if (r.Minutes >= 52560000) r.Minutes %= 1440;
  return r;
}

double TimeStampTimeOfDaySeconds(const TKsTimeStamp& ts) { return TimeStampToSeconds(TimeStampTimeOfDay(ts)); }

void DecodeTimeStamp(const TKsTimeStamp& ts, std::int32_t& day, std::int32_t& hour, std::int32_t& minute,
                     double& seconds) {
  TKsTimeStamp n = ts;
  NormalizeTimeStamp(n);
  seconds = n.MicroSeconds / 1000000.0;
  day = n.Minutes / 1440;
  hour = (n.Minutes % 1440) / 60;
  minute = (n.Minutes % 1440) % 60;
}

double KsTimeStampToDateTime(const TKsTimeStamp& ts) {
  std::int32_t day = 0, hour = 0, minute = 0;
  double seconds = 0;
  DecodeTimeStamp(ts, day, hour, minute, seconds);
  return static_cast<double>(day - 693594) + (hour * 3600.0 + minute * 60.0 + seconds) / 86400.0;
}

TKsTimeStamp DateTimeToKsTimeStamp(double dt) {
  TKsTimeStamp ts;
  const double dayFrac = Frac(dt);
  ts.Minutes = static_cast<std::int32_t>(TruncSat(dt) * 1440 + TruncSat(dayFrac * 1440) + kDateTimeZeroMinutes);
  ts.MicroSeconds = static_cast<std::int32_t>(RoundSat(Frac(dayFrac * 1440) * 60000000.0));
  return ts;
}

std::uint32_t TimeStampToUnixTime(const TKsTimeStamp& ts) {
  if (TimeStampIsUnset(ts)) return 0;
  std::int32_t day = 0, hour = 0, minute = 0;
  double seconds = 0;
  DecodeTimeStamp(ts, day, hour, minute, seconds);
  const std::int64_t t = std::int64_t{day} * 86400 + std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 +
                         TruncSat(seconds) - kUnixEpochSeconds;
  return static_cast<std::uint32_t>(t);
}

TKsTimeStamp UnixTimeToTimeStamp(std::uint32_t seconds, double fraction) {
  TKsTimeStamp ts;
  ts.Minutes = static_cast<std::int32_t>(std::int64_t{seconds / 86400} * 1440 + (seconds % 86400) / 60 +
                                         kUnixEpochMinutes);
  ts.MicroSeconds = static_cast<std::int32_t>(RoundSat((seconds % 60 + fraction) * 1000000.0));
  return ts;
}

std::uint32_t MicrosecondsToFracSec(std::int32_t microSeconds, std::uint32_t timeBase) {
  return static_cast<std::uint32_t>(RoundSat((microSeconds % 1000000) / 1000000.0 * timeBase));
}

TKsTimeStamp TimeStampUtcToLocal(const TKsTimeStamp& ts) {
  const long offset = LocalOffsetAt(UnixSecondsOf(ts));
  return FromParts(ts.Minutes, std::int64_t{ts.MicroSeconds} + std::int64_t{offset} * 1000000);
}

TKsTimeStamp TimeStampLocalToUtc(const TKsTimeStamp& ts, bool forceDaylight) {
  // A local time maps back to the UTC instant whose offset leads to it. Around a change of
  // offset there may be two such instants (forceDaylight chooses) or none (the offset in
  // force just before the gap is used).
  const std::int64_t local = UnixSecondsOf(ts);
  std::set<long> candidates{LocalOffsetAt(local - 86400), LocalOffsetAt(local), LocalOffsetAt(local + 86400)};
  long chosen = LocalOffsetAt(local - LocalOffsetAt(local));
  bool found = false;
  for (const long o : candidates) {
    bool dst = false;
    if (LocalOffsetAt(local - o, &dst) != o) continue;
    if (!found || dst == forceDaylight) chosen = o;
    found = true;
  }
  return FromParts(ts.Minutes, std::int64_t{ts.MicroSeconds} - std::int64_t{chosen} * 1000000);
}

TKsTimeStamp NowUtcTimeStamp() {
  std::timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return FromParts(kUnixEpochMinutes, std::int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000);
}

std::string TimeStampDateToText(const TKsTimeStamp& ts) {
  if (TimeStampIsUnset(ts)) return {};
  return DateText(ts);
}

std::string TimeStampDateTimeToText(const TKsTimeStamp& ts) {
  if (TimeStampIsUnset(ts)) return {};
  return DateText(ts) + " " + TimeText(ts);
}

std::string TimeStampToTextWithZone(const TKsTimeStamp& ts, bool asLocal, bool withZone) {
  if (TimeStampIsUnset(ts)) return {};
  std::string text = TimeStampDateTimeToText(asLocal ? TimeStampUtcToLocal(ts) : ts);
  if (!withZone) return text;
  if (!asLocal) return text + " (UTC)";
  const std::time_t t = static_cast<std::time_t>(UnixSecondsOf(ts));
  std::tm tm{};
  const char* zone = localtime_r(&t, &tm) && tm.tm_zone ? tm.tm_zone : "";
  return text + " (" + zone + ")";
}
