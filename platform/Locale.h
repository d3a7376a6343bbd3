// Number and date conventions of a locale: the user's settable one and the fixed "en-US" one.
#pragma once

#include <array>
#include <string>

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  // Order and separators of a short date: letters d, m and y, e.g. "M/d/yyyy".
  std::string ShortDateFormat = "M/d/yyyy";
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Sunday first.
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::string LongTimeFormat = "h:nn:ss AMPM";
  std::string ShortTimeFormat = "h:nn AMPM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  // A two-digit year falls within this many years before the current year and after it.
  int TwoDigitYearCenturyWindow = 50;
  // The currency symbol that caption texts show in place of "$$$".
  std::string CurrencyString = "$";
};

// The process-wide user locale. Reading is lock-free and safe from any thread; a reference
// stays valid for the whole run, but shows the settings of the moment it was taken.
const TFormatSettings& UserFormatSettings();
// Replaces the user locale (the platform does this when the user changes regional settings).
void SetUserFormatSettings(const TFormatSettings& settings);

// The fixed "en-US" settings: "." decimal, "," thousands; made once, never changed.
const TFormatSettings& UsFormatSettings();
