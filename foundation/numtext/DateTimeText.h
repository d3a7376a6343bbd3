// Date-time values (days since 1899-12-30, the fraction the time of day) to text under a
// pattern, and text back to values, under the user's or a given locale.
//
// Pattern tokens (letters in either case): c (short date, then long time unless midnight),
// d dd ddd dddd (day, day names), ddddd (short date), m mm mmm mmmm (month; minutes right
// after an hour token), yy yyyy, h hh, n nn, s ss, z zzz (milliseconds), t (short time),
// tt (long time), am/pm a/p (12-hour clock with the marker), ampm (the locale's markers),
// "/" and ":" (the locale's separators), text in single or double quotes as it stands.
#pragma once

#include <string>

#include "foundation/numtext/DateParts.h"

struct TFormatSettings;

// The empty text for a value outside the calendar (not finite, or beyond the years 1 to 9999).
std::string FormatDateTime(const std::string& pattern, TDateTime dt);
std::string FormatDateTime(const std::string& pattern, TDateTime dt, const TFormatSettings& fs);

// Accepts a date (numbers in the order of the short date format, joined by the date
// separator; two numbers take the current year), a time (h[:n[:s[.zzz]]] with an optional
// AM/PM marker), or a date followed by blanks and a time.
bool TryStrToDateTime(const std::string& text, TDateTime& dt);
bool TryStrToDateTime(const std::string& text, TDateTime& dt, const TFormatSettings& fs);
bool TryStrToDate(const std::string& text, TDateTime& dt, const TFormatSettings& fs);
bool TryStrToTime(const std::string& text, TDateTime& dt, const TFormatSettings& fs);
