// Tolerant reading of numbers typed by users or found in files (a default instead of an
// error), clock texts of seconds of day, and a few fixed date texts. Numbers are read in the
// user locale.
#pragma once

#include <cstdint>
#include <string>

using TDateTime = double;  // days since 1899-12-30; the fraction is the time of day

// ---- Numbers ----
// Removes digit-group separators only when they all stand every three digits left of the
// decimal separator; otherwise returns s unchanged.
std::string RemoveThousandSeparators(const std::string& s);
double StrToFloatDefOk(const std::string& s, double defaultValue, bool& ok);
double StrToFloatDefault(const std::string& s, double defaultValue);
double StrToFloatImpliedDecimals(const std::string& s, int k);  // no separator: / 10^k
int StrToIntDefault(const std::string& s, int defaultValue);
int StrToIntDefault2(const std::string& s, int defaultValue);
std::uint16_t StrToWordDefault(const std::string& s, std::uint16_t defaultValue);
std::uint8_t StrToByteDefault(const std::string& s, std::uint8_t defaultValue);
bool TextToBoolean(const std::string& s);  // first letter 1, C, T or Y
// Reads "3 - j4" and kin into re and im; returns the magnitude.
double TextToComplex(const std::string& s, double& re, double& im);

// ---- Text clean-up ----
std::string ExtractNumberText(const std::string& s, bool integersOnly);
std::string RemoveAllBlanks(const std::string& s);
std::string RemoveDoubleQuotes(const std::string& s);
bool StartsWithTextTrimmed(const std::string& s, const std::string& prefix);
std::string Blanks(int count);
int HalfLastDigitMicroseconds(const std::string& s);

// ---- Time of day ----
std::string TimeOfDayToText(double seconds, int decimals, bool showHours, bool twelveHour,
                            bool showSeconds);
std::string TimeOfDayToTextExact(double seconds, int decimals, bool showHours, bool twelveHour,
                                 bool showSeconds);
// "h:m:s.f" with an optional AM/PM, or a plain number of seconds (hours when plainIsHours).
bool ParseTimeOfDay(const std::string& s, double& seconds, bool plainIsHours);
double SplitWeekSeconds(double seconds, int startDay, int& day);
double NowInSeconds();

// ---- Dates ----
std::string NowToText(bool withDate, bool withTime, bool withMilliseconds);
std::string UtcOffsetText();
std::string DateTimeToTextMs(TDateTime dt);
// "yyyymmdd"; 0 when the parts are out of range; EConvertError for a day the month lacks.
TDateTime Text8ToDate(const std::string& s);
TDateTime TextToDateSkipPrefix(const std::string& s);
