// Date and time functions of the expression language: dates are floats counting days from
// 30 December 1899, the fraction being the time of day.
//
// TEXT patterns (letters in either case):
//   d dd ddd dddd      day; day without and with a leading zero; short and long day name
//   m mm mmm mmmm      month likewise (minutes instead when right after an hour token)
//   yy yyyy            two- and four-digit year (a run of one or two y is yy, longer yyyy)
//   h hh               hour; 12-hour clock when an am/pm token follows later in the pattern
//   n nn               minute          s ss   second          z zzz   millisecond
//   am/pm a/p ampm     time-of-day marker ("am"/"pm" in the token's case, "a"/"p", "AM"/"PM")
//   /  :               the locale's date and time separators
//   '...' "..."        literal text; any other character stands for itself
// An empty pattern writes the short date, then the time as h:nn:ss when it is not midnight.
//
// Parsed forms: a date, a time, or a date, blanks and a time. A date is three numbers in the
// order of the locale's short date format, joined by its date separator; a one- or two-digit
// year falls within 50 years of the current one. A time is hour:minute[:second[.fraction]]
// with the locale's time separator, or an hour alone with a marker; AM, PM, A or P after it
// (blanks allowed) selects the 12-hour clock.
#include <cmath>
#include <cstdint>

#include "foundation/math/DateParts.h"
#include "foundation/math/NumberFormat.h"
#include "objects/expressions/ExpressionValues.h"
#include "objects/expressions/MathParserFunctions.h"
#include "objects/expressions/PrimitiveStack.h"
#include "platform/Locale.h"

namespace {

using S = TPrimitiveStack;

const char* const kLongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(const std::string& s, std::size_t i, const char* word) {
  for (std::size_t k = 0; word[k]; ++k)
    if (i + k >= s.size() || Lower(s[i + k]) != word[k]) return false;
  return true;
}

// True when an am/pm token stands at or after position i (outside quotes).
bool HasMarkerFrom(const std::string& p, std::size_t i) {
  while (i < p.size()) {
    const char c = p[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = p.find(c, i + 1);
      if (close == std::string::npos) return false;
      i = close + 1;
      continue;
    }
    if (StartsWithNoCase(p, i, "am/pm") || StartsWithNoCase(p, i, "a/p") ||
        StartsWithNoCase(p, i, "ampm"))
      return true;
    ++i;
  }
  return false;
}

std::string Num(int v, int digits) { return IntToStrZeroPad(v, digits); }

std::string FormatDateTimeText(const std::string& pattern, double dt) {
  const TFormatSettings& fs = UserFormatSettings();
  const detail::TDateParts p = detail::DecodeDateTime(dt);
  const std::int64_t dayNumber = std::isfinite(dt) && std::fabs(dt) < 3.0e6
                                     ? static_cast<std::int64_t>(std::trunc(dt))
                                     : 0;
  const int weekday = static_cast<int>(((dayNumber - 1) % 7 + 7) % 7);
  if (pattern.empty()) {
    std::string out =
        FormatDateTimeText(fs.ShortDateFormat.empty() ? "M/d/yyyy" : fs.ShortDateFormat, dt);
    if (p.hour || p.minute || p.second || p.millisecond)
    {
      out += ' ';
      out += FormatDateTimeText("h:nn:ss", dt);
    }
    return out;
  }
  std::string out;
  bool afterHour = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char raw = pattern[i];
    const char c = Lower(raw);
    if (raw == '\'' || raw == '"') {
      const std::size_t close = pattern.find(raw, i + 1);
      const std::size_t end = close == std::string::npos ? pattern.size() : close;
      out.append(pattern, i + 1, end - i - 1);
      i = end + (close == std::string::npos ? 0 : 1);
      continue;
    }
    if (c == 'a') {
      if (StartsWithNoCase(pattern, i, "am/pm")) {
        const bool upper = raw == 'A';
        out += p.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
        i += 5;
        continue;
      }
      if (StartsWithNoCase(pattern, i, "a/p")) {
        const bool upper = raw == 'A';
        out += p.hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
        i += 3;
        continue;
      }
      if (StartsWithNoCase(pattern, i, "ampm")) {
        out += p.hour < 12 ? "AM" : "PM";
        i += 4;
        continue;
      }
    }
    std::size_t run = 1;
    while (i + run < pattern.size() && Lower(pattern[i + run]) == c) ++run;
    switch (c) {
      case 'd':
        if (run == 1 || run == 2)
          out += Num(p.day, static_cast<int>(run));
        else if (run == 3)
          out += std::string(kLongDayNames[weekday]).substr(0, 3);
        else
          out += kLongDayNames[weekday];
        afterHour = false;
        break;
      case 'm':
        if (afterHour && run <= 2) {
          out += Num(p.minute, static_cast<int>(run));
        } else if (run <= 2) {
          out += Num(p.month, static_cast<int>(run));
        } else {
          const std::string& name = fs.LongMonthNames[static_cast<std::size_t>(p.month - 1)];
          out += run == 3 ? name.substr(0, 3) : name;
        }
        afterHour = false;
        break;
      case 'y':
        out += run <= 2 ? Num(p.year % 100, 2) : Num(p.year, 4);
        afterHour = false;
        break;
      case 'h': {
        int h = p.hour;
        if (HasMarkerFrom(pattern, i + run)) {
          h %= 12;
          if (h == 0) h = 12;
        }
        out += Num(h, run >= 2 ? 2 : 1);
        afterHour = true;
        break;
      }
      case 'n':
        out += Num(p.minute, run >= 2 ? 2 : 1);
        afterHour = false;
        break;
      case 's':
        out += Num(p.second, run >= 2 ? 2 : 1);
        afterHour = false;
        break;
      case 'z':
        out += Num(p.millisecond, run >= 3 ? 3 : 1);
        afterHour = false;
        break;
      case '/':
        out.append(run, fs.DateSeparator);
        break;
      case ':':
        out.append(run, fs.TimeSeparator);
        break;
      default:
        out.append(pattern, i, run);
        break;
    }
    i += run;
  }
  return out;
}

class TDateScanner {
 public:
  explicit TDateScanner(const std::string& s) : FText(s) {}

  // Whole text: date, time, or date and time.
  bool Scan(double& value) {
    FPos = 0;
    SkipBlanks();
    const std::size_t start = FPos;
    double date = 0, time = 0;
    if (ScanDate(date)) {
      SkipBlanks();
      if (AtEnd()) {
        value = date;
        return true;
      }
      if (FPos > 0 && IsBlank(FText[FPos - 1]) && ScanTime(time) && (SkipBlanks(), AtEnd())) {
        value = date < 0 ? date - time : date + time;
        return true;
      }
    }
    FPos = start;
    if (ScanTime(time) && (SkipBlanks(), AtEnd())) {
      value = time;
      return true;
    }
    return false;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  bool AtEnd() const { return FPos >= FText.size(); }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(FText[FPos])) ++FPos;
  }
  bool ScanNumber(int& v, int& digits) {
    v = 0;
    digits = 0;
    while (!AtEnd() && FText[FPos] >= '0' && FText[FPos] <= '9') {
      if (digits < 9) v = v * 10 + (FText[FPos] - '0');
      ++digits;
      ++FPos;
    }
    return digits > 0 && digits <= 9;
  }
  bool ScanChar(char c) {
    if (AtEnd() || FText[FPos] != c) return false;
    ++FPos;
    return true;
  }

  bool ScanDate(double& date) {
    const TFormatSettings& fs = UserFormatSettings();
    // Field order from the short date format: the first d, m and y letters.
    char order[3] = {'m', 'd', 'y'};
    int n = 0;
    char seen[3];
    for (char c : fs.ShortDateFormat) {
      const char l = Lower(c);
      if (l != 'd' && l != 'm' && l != 'y') continue;
      bool known = false;
      for (int k = 0; k < n; ++k) known = known || seen[k] == l;
      if (!known && n < 3) seen[n++] = l;
    }
    if (n == 3)
      for (int k = 0; k < 3; ++k) order[k] = seen[k];
    int v[3], digits[3];
    for (int k = 0; k < 3; ++k) {
      if (k > 0 && !ScanChar(fs.DateSeparator)) return false;
      if (!ScanNumber(v[k], digits[k])) return false;
    }
    int year = 0, month = 0, day = 0, yearDigits = 0;
    for (int k = 0; k < 3; ++k) {
      if (order[k] == 'y') {
        year = v[k];
        yearDigits = digits[k];
      } else if (order[k] == 'm') {
        month = v[k];
      } else {
        day = v[k];
      }
    }
    if (yearDigits <= 2) {
      const int centuryBase = detail::NowParts().year - 50;
      year += centuryBase / 100 * 100;
      if (year < centuryBase) year += 100;
    }
    return detail::TryEncodeDate(year, month, day, date);
  }

  bool ScanTime(double& time) {
    const TFormatSettings& fs = UserFormatSettings();
    int hour = 0, minute = 0, second = 0, d = 0;
    double fraction = 0;
    bool separated = false;
    if (!ScanNumber(hour, d)) return false;
    if (ScanChar(fs.TimeSeparator)) {
      separated = true;
      if (!ScanNumber(minute, d)) return false;
      if (ScanChar(fs.TimeSeparator)) {
        if (!ScanNumber(second, d)) return false;
        if (ScanChar('.') || ScanChar(fs.DecimalSeparator)) {
          int f = 0;
          if (!ScanNumber(f, d)) return false;
          fraction = f / std::pow(10.0, d);
        }
      }
    }
    const std::size_t beforeMarker = FPos;
    SkipBlanks();
    int marker = 0;  // 1 AM, 2 PM
    if (StartsWithNoCase(FText, FPos, "am") || StartsWithNoCase(FText, FPos, "pm")) {
      marker = Lower(FText[FPos]) == 'a' ? 1 : 2;
      FPos += 2;
    } else if (!AtEnd() && (Lower(FText[FPos]) == 'a' || Lower(FText[FPos]) == 'p') &&
               (FPos + 1 >= FText.size() || IsBlank(FText[FPos + 1]))) {
      marker = Lower(FText[FPos]) == 'a' ? 1 : 2;
      FPos += 1;
    } else {
      FPos = beforeMarker;
    }
    if (!separated && !marker) return false;
    if (marker) {
      if (hour < 1 || hour > 12) return false;
      hour %= 12;
      if (marker == 2) hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    time = (hour * 3600.0 + minute * 60.0 + second + fraction) / 86400.0;
    return true;
  }

  const std::string& FText;
  std::size_t FPos = 0;
};

bool TryParseDateTimeText(const std::string& text, double& value) {
  value = 0;
  TDateScanner scanner(text);
  return scanner.Scan(value);
}

void Text(S& s) {
  const double value = s.PopFloat();
  const std::string pattern = s.PopString();
  s.PushString(FormatDateTimeText(pattern, value));
}

void DateValue(S& s) {
  double v = 0;
  const bool ok = TryParseDateTimeText(s.PopString(), v);
  s.PushFloat(ok ? std::trunc(v) + 0.0 : 0.0);
}
void TimeValue(S& s) {
  double v = 0;
  const bool ok = TryParseDateTimeText(s.PopString(), v);
  s.PushFloat(ok ? v - std::trunc(v) : 0.0);
}
void DateTimeValue(S& s) {
  double v = 0;
  const bool ok = TryParseDateTimeText(s.PopString(), v);
  s.PushFloat(ok ? v : 0.0);
}

}  // namespace

namespace detail {

void RegisterDateTimeFunctions() {
  RegisterExpressionFunction("TEXT", &Text, {tmFloat, tmString}, tmString);
  RegisterExpressionFunction("DATEVALUE", &DateValue, {tmString}, tmFloat);
  RegisterExpressionFunction("TIMEVALUE", &TimeValue, {tmString}, tmFloat);
  RegisterExpressionFunction("DATETIMEVALUE", &DateTimeValue, {tmString}, tmFloat);
}

}  // namespace detail
