#include "foundation/numtext/DateParts.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace detail {
namespace {

constexpr std::int64_t kDaysFrom1899To1970 = 25569;
constexpr std::int64_t kMsPerDay = 86400000;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

bool IsCalendarDateTime(TDateTime dt) {
  // 0001-01-01 is day -693593, 9999-12-31 day 2958465; NaN fails both comparisons.
  return dt > -693594.0 && dt < 2958466.0;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& dt) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const int last = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
  if (day > last) return false;
  dt = static_cast<double>(DaysFromCivil(year, month, day) + kDaysFrom1899To1970);
  return true;
}

TDateParts DecodeDateTime(TDateTime dt) {
  TDateParts p;
  if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6) return p;
  std::int64_t days = static_cast<std::int64_t>(std::trunc(dt));
  std::int64_t ms = std::llround(std::fabs(dt - static_cast<double>(days)) * kMsPerDay);
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    ++days;
  }
  std::int64_t year = 0;
  CivilFromDays(days - kDaysFrom1899To1970, year, p.month, p.day);
  p.year = static_cast<int>(year);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.millisecond = static_cast<int>(ms % 1000);
  return p;
}

TDateParts NowParts() {
  const auto now = std::chrono::system_clock::now();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  TDateParts p;
  p.year = local.tm_year + 1900;
  p.month = local.tm_mon + 1;
  p.day = local.tm_mday;
  p.hour = local.tm_hour;
  p.minute = local.tm_min;
  p.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  p.millisecond = static_cast<int>(ms % 1000);
  return p;
}

TDateTime PartsToDateTime(const TDateParts& p) {
  const double days =
      static_cast<double>(DaysFromCivil(p.year, p.month, p.day) + kDaysFrom1899To1970);
  const double time =
      (p.hour * 3600000.0 + p.minute * 60000.0 + p.second * 1000.0 + p.millisecond) / kMsPerDay;
  return days >= 0 ? days + time : days - time;
}

}  // namespace detail
