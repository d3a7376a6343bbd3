// Calendar arithmetic of date-time values (days since 1899-12-30), shared by the date texts.
#pragma once

#include <cstdint>

using TDateTime = double;

namespace detail {

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12), and back.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d);
void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d);

struct TDateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// True for a finite value whose date lies in the years 1 to 9999 (the fraction's sign
// follows the date's, so -693593.5 is still 1 January of year 1).
bool IsCalendarDateTime(TDateTime dt);
// False when the date does not exist (month 13, 30 February...).
bool TryEncodeDate(int year, int month, int day, TDateTime& dt);
// The integer part is the date, the fraction's magnitude the time, to the nearest millisecond.
TDateParts DecodeDateTime(TDateTime dt);
// The local date and time now.
TDateParts NowParts();
TDateTime PartsToDateTime(const TDateParts& p);

}  // namespace detail
