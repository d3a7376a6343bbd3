#include "foundation/numtext/NumberParse.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string_view>

#include "foundation/numtext/DateParts.h"
#include "foundation/numtext/DecimalConversion.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/Locale.h"
#include "platform/SysUtils.h"

namespace {

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

// True when every position 4, 8, 12... left of the decimal separator holds the group
// separator (and there is at least one group separator in the text).
bool GroupSeparatorsRemovable(std::string_view s, char thousandSep, char decimalSep) {
  if (s.find(thousandSep) == std::string_view::npos) return false;
  const std::size_t dp = s.find(decimalSep);
  const long long p = dp == std::string_view::npos ? static_cast<long long>(s.size()) + 1
                                                   : static_cast<long long>(dp) + 1;
  for (long long q = p - 4; q >= 1; q -= 4)
    if (s[static_cast<std::size_t>(q - 1)] != thousandSep) return false;
  return true;
}

// Writes s without its group separators (known removable) to out; returns the length.
std::size_t CopyWithoutGroups(std::string_view s, char decimalSep, char* out) {
  const std::size_t dp = s.find(decimalSep);
  const long long p = dp == std::string_view::npos ? static_cast<long long>(s.size()) + 1
                                                   : static_cast<long long>(dp) + 1;
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const long long pos = static_cast<long long>(i) + 1;
    if (pos < p && (p - pos) % 4 == 0) continue;
    out[n++] = s[i];
  }
  return n;
}

// Runs `scan` on the trimmed text, with group separators removed when they stand right.
template <class TScan>
bool ScanTolerant(const std::string& text, TScan scan) {
  const TFormatSettings& fs = UserFormatSettings();
  const std::string_view t = TrimView(text);
  if (!GroupSeparatorsRemovable(t, fs.ThousandSeparator, fs.DecimalSeparator)) return scan(t, fs);
  char small[128];
  std::string large;
  char* out = small;
  if (t.size() > sizeof small) {
    large.resize(t.size());
    out = large.data();
  }
  const std::size_t n = CopyWithoutGroups(t, fs.DecimalSeparator, out);
  return scan(std::string_view(out, n), fs);
}

bool ReadReal(const std::string& s, double& v) {
  return ScanTolerant(s, [&v](std::string_view t, const TFormatSettings& fs) {
    return detail::ScanLocaleReal(t, fs.DecimalSeparator, v);
  });
}

bool ReadInteger(const std::string& s, int& v) {
  return ScanTolerant(
      s, [&v](std::string_view t, const TFormatSettings&) { return detail::ScanInteger(t, v); });
}

// Truncation toward zero that stays defined for any double.
long long SafeTrunc(double v) {
  if (!(v == v)) return 0;
  if (v >= 9.0e18) return 9000000000000000000LL;
  if (v <= -9.0e18) return -9000000000000000000LL;
  return static_cast<long long>(v);
}

int ClampToInt(long long v) {
  return v > 2147483647LL ? 2147483647 : v < -2147483647LL ? -2147483647 : static_cast<int>(v);
}

std::string ClockText(double v, double slack, int decimals, bool showHours, bool twelveHour,
                      bool showSeconds) {
  long long hours = 0;
  if (showHours) {
    hours = SafeTrunc((v + slack) / 3600);
    v -= static_cast<double>(hours) * 3600;
  }
  long long minutes = SafeTrunc((v + slack) / 60);
  v -= static_cast<double>(minutes) * 60;
  long long secs = SafeTrunc(v + slack);
  std::string fraction;
  if (showSeconds && decimals >= 1) {
    decimals = std::min(decimals, kMaxNumberFieldChars);  // as the formatter takes it
    // "0.5" -> ".5": the separator and the decimals without the leading zero
    const std::string frac = FloatToStrWidth(v - static_cast<double>(secs), decimals + 2, decimals);
    fraction = frac.substr(1, static_cast<std::size_t>(decimals) + 1);
    // A fraction that rounds up to a whole second carries into the seconds (59.999 with two
    // decimals is 1:00.00, not 0:59.00).
    if (!frac.empty() && frac[0] == '1') {
      ++secs;
      if (secs >= 60) {
        secs -= 60;
        ++minutes;
        if (showHours && minutes >= 60) {
          minutes -= 60;
          ++hours;
        }
      }
    }
  }
  std::string text = IntToStrZeroPad(ClampToInt(minutes), 2);
  if (showSeconds) {
    text += ':';
    text += IntToStrZeroPad(ClampToInt(secs), 2);
    text += fraction;
  }
  if (showHours) {
    long long h = hours;
    if (twelveHour) {
      h = hours > 0 ? hours : 12;
      if (h > 12) h %= 12;
    }
    text = IntToStrZeroPad(ClampToInt(h), 2) + ":" + text;
    if (twelveHour) text += hours > 11 ? " PM" : " AM";
  }
  return text;
}

bool ContainsAny(std::string_view s, char a, char b) {
  return s.find(a) != std::string_view::npos || s.find(b) != std::string_view::npos;
}

// Reads one unsigned decimal number at i; false when there is none.
bool ReadNumber(std::string_view s, std::size_t& i, int& value) {
  std::size_t start = i;
  long long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (v < 100000) v = v * 10 + (s[i] - '0');
    ++i;
  }
  value = static_cast<int>(v);
  return i > start;
}

}  // namespace

// ---- Numbers ----

std::string RemoveThousandSeparators(const std::string& s) {
  const TFormatSettings& fs = UserFormatSettings();
  if (!GroupSeparatorsRemovable(s, fs.ThousandSeparator, fs.DecimalSeparator)) return s;
  std::string out(s.size(), ' ');
  out.resize(CopyWithoutGroups(s, fs.DecimalSeparator, out.data()));
  return out;
}

double StrToFloatDefOk(const std::string& s, double defaultValue, bool& ok) {
  double v;
  ok = ReadReal(s, v);
  return ok ? v : defaultValue;
}

double StrToFloatDefault(const std::string& s, double defaultValue) {
  double v;
  return ReadReal(s, v) ? v : defaultValue;
}

double StrToFloatImpliedDecimals(const std::string& s, int k) {
  const double v = StrToFloatDefault(s, 0);
  if (k < 1 || s.find(UserFormatSettings().DecimalSeparator) != std::string::npos) return v;
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  return v / (k <= 22 ? kPow10[k] : std::pow(10.0, k));
}

int StrToIntDefault(const std::string& s, int defaultValue) {
  int v;
  return ReadInteger(s, v) ? v : defaultValue;
}

int StrToIntDefault2(const std::string& s, int defaultValue) {
  return StrToIntDefault(s, defaultValue);
}

std::uint16_t StrToWordDefault(const std::string& s, std::uint16_t defaultValue) {
  return static_cast<std::uint16_t>(StrToIntDefault(s, defaultValue));
}

std::uint8_t StrToByteDefault(const std::string& s, std::uint8_t defaultValue) {
  int v;
  if (!ReadInteger(s, v) || v < 0 || v > 255) return defaultValue;
  return static_cast<std::uint8_t>(v);
}

bool TextToBoolean(const std::string& s) {
  const std::string_view t = TrimView(s);
  if (t.empty()) return false;
  switch (t.front()) {
    case '1':
    case 'C':
    case 'c':
    case 'T':
    case 't':
    case 'Y':
    case 'y':
      return true;
    default:
      return false;
  }
}

double TextToComplex(const std::string& s, double& re, double& im) {
  // 1-based positions, 0 when absent
  auto pos = [&s](char c, std::size_t from) -> std::size_t {
    const std::size_t p = s.find(c, from);
    return p == std::string::npos ? 0 : p + 1;
  };
  const std::size_t p1 = pos('+', 0);
  const std::size_t p2 = p1 ? pos('+', p1) : 0;
  std::size_t m1 = 0, m2 = 0;
  if (p1 == 0 || p2 == 0) {
    m1 = pos('-', 0);
    m2 = m1 ? pos('-', m1) : 0;
  }
  const int n = (p1 != 0) + (p2 != 0) + (m1 != 0) + (m2 != 0);
  std::size_t jp = pos('J', 0);
  if (jp == 0) jp = pos('j', 0);
  if (jp == 0) {
    re = StrToFloatDefault(s, re);
    return re;
  }
  double reSign = 1, imSign = 1;
  if (n == 1 && m1 > 0 && m1 < jp) {
    imSign = -1;
  } else if (n == 2) {
    if (p1 == 0) {
      reSign = imSign = -1;
    } else if (m1 > 0) {
      if (m1 > p1) {
        imSign = -1;
      } else {
        reSign = -1;
      }
    }
  }
  std::string before;
  for (std::size_t i = 0; i + 1 < jp; ++i)
    if (s[i] != '-' && s[i] != '+') before += s[i];
  re = reSign * std::fabs(StrToFloatDefault(before, re));
  im = imSign * std::fabs(StrToFloatDefault(s.substr(jp), im));
  return std::sqrt(re * re + im * im);
}

// ---- Text clean-up ----

std::string ExtractNumberText(const std::string& s, bool integersOnly) {
  std::string out;
  bool runEnded = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9' && !runEnded) {
      out += c;
    } else if (!integersOnly && c == '.') {
      out += c;
    } else if (c == '-' && out.empty()) {
      out += c;
      while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
    } else if (!out.empty()) {
      runEnded = true;
    }
  }
  return out;
}

std::string RemoveAllBlanks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ') continue;
    if (s[i] == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA0') {
      ++i;  // no-break space
      continue;
    }
    out += s[i];
  }
  return out;
}

std::string RemoveDoubleQuotes(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '"') out += c;
  return out;
}

bool StartsWithTextTrimmed(const std::string& s, const std::string& prefix) {
  const std::string t = LeftJustifyText(s, 0);
  if (t.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = t[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

std::string Blanks(int count) {
  return std::string(count > 0 ? static_cast<std::size_t>(count) : 0, ' ');
}

int HalfLastDigitMicroseconds(const std::string& s) {
  const std::size_t dot = s.find('.');
  if (dot == std::string::npos) return 0;
  int d = 0;
  for (std::size_t i = dot + 1; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++d;
  int half = 500000;
  for (int k = 0; k < d && half > 0; ++k) half /= 10;
  return half;
}

// ---- Time of day ----

std::string TimeOfDayToText(double seconds, int decimals, bool showHours, bool twelveHour,
                            bool showSeconds) {
  double v = std::nearbyint(seconds * 100) / 100 + 0.05;
  if (v < 0) v += 86400;
  return ClockText(v, 0, decimals, showHours, twelveHour, showSeconds);
}

std::string TimeOfDayToTextExact(double seconds, int decimals, bool showHours, bool twelveHour,
                                 bool showSeconds) {
  double v = seconds;
  if (v < 0) v += 86400;
  return ClockText(v, 1e-7, decimals, showHours, twelveHour, showSeconds);
}

bool ParseTimeOfDay(const std::string& s, double& seconds, bool plainIsHours) {
  if (s.find(':') == std::string::npos) {
    if (!detail::ScanInvariantReal(s, seconds)) return false;
    if (plainIsHours) seconds *= 3600;
    return true;
  }
  const bool pm = ContainsAny(s, 'p', 'P');
  const bool am = !pm && ContainsAny(s, 'a', 'A');
  long long counters[3] = {0, 0, 0};
  int current = 0;
  double fraction = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ':') {
      ++current;
    } else if (c >= '0' && c <= '9') {
      if (current < 3 && counters[current] < 100000000)
        counters[current] = counters[current] * 10 + (c - '0');
    } else if (c == '.' && current == 2) {
      // The fraction is the point and its digits; what follows them ("PM") is not part of it.
      std::size_t end = i + 1;
      while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
      if (!detail::ScanInvariantReal(std::string_view(s).substr(i, end - i), fraction))
        fraction = 0;
      break;
    }
  }
  // 12 PM is noon and 12 AM midnight; a 24-hour value with PM stays as it is.
  if (pm && counters[0] < 12) counters[0] += 12;
  if (am && counters[0] == 12) counters[0] = 0;
  seconds = static_cast<double>(counters[0]) * 3600 + static_cast<double>(counters[1]) * 60 +
            static_cast<double>(counters[2]) + fraction;
  return true;
}

double SplitWeekSeconds(double seconds, int startDay, int& day) {
  if (seconds >= 0 && seconds < 86400) {
    day = 0;
    return seconds;
  }
  const long long b = SafeTrunc(seconds / 86400);
  const double q = static_cast<double>(startDay + b) / 7;
  day = static_cast<int>(std::nearbyint((q - std::trunc(q)) * 7));
  return seconds - static_cast<double>(b) * 86400;
}

double NowInSeconds() {
  const detail::TDateParts p = detail::NowParts();
  TDateTime date = 0;
  detail::TryEncodeDate(p.year, p.month, p.day, date);
  return date * 86400 + p.hour * 3600 + p.minute * 60 + p.second + p.millisecond / 1000.0;
}

// ---- Dates ----

std::string NowToText(bool withDate, bool withTime, bool withMilliseconds) {
  const detail::TDateParts p = detail::NowParts();
  std::string text;
  if (withDate) {
    text.append(UserFormatSettings().LongMonthNames[static_cast<std::size_t>(p.month - 1)]);
    text.append(1, ' ').append(IntToStrZeroPad(p.day, 2));
    text.append(1, ',').append(IntToStrWidth(p.year, 5));
  }
  if (withTime) {
    text.append(1, ' ').append(IntToStrZeroPad(p.hour, 2));
    text.append(1, ':').append(IntToStrZeroPad(p.minute, 2));
    text.append(1, ':').append(IntToStrZeroPad(p.second, 2));
    if (withMilliseconds) text.append(1, '.').append(IntToStrZeroPad(p.millisecond, 3));
  }
  return text;
}

std::string UtcOffsetText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const long offset = local.tm_gmtoff;
  const long magnitude = offset < 0 ? -offset : offset;
  return std::string(offset < 0 ? "-" : "+") +
         IntToStrZeroPad(static_cast<int>(magnitude / 3600), 2) +
         IntToStrZeroPad(static_cast<int>(magnitude % 3600 / 60), 2);
}

std::string DateTimeToTextMs(TDateTime dt) {
  const detail::TDateParts p = detail::DecodeDateTime(dt);
  const TFormatSettings& fs = UserFormatSettings();
  return IntToStrZeroPad(p.month, 2) + fs.DateSeparator + IntToStrZeroPad(p.day, 2) +
         fs.DateSeparator + IntToStrZeroPad(p.year, 4) + ", " + IntToStrZeroPad(p.hour, 2) +
         fs.TimeSeparator + IntToStrZeroPad(p.minute, 2) + fs.TimeSeparator +
         IntToStrZeroPad(p.second, 2) + "." + IntToStrZeroPad(p.millisecond, 3);
}

TDateTime Text8ToDate(const std::string& s) {
  auto part = [&s](std::size_t from, std::size_t count) {
    return StrToIntDefault(from < s.size() ? s.substr(from, count) : std::string(), 0);
  };
  const int year = part(0, 4), month = part(4, 2), day = part(6, 2);
  if (year <= 1900 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  TDateTime dt;
  if (!detail::TryEncodeDate(year, month, day, dt))
    throw EConvertError("Invalid argument to date encode");
  return dt;
}

TDateTime TextToDateSkipPrefix(const std::string& s) {
  std::size_t start = 0;
  while (start < s.size() && !(s[start] >= '1' && s[start] <= '9')) ++start;
  if (start >= s.size()) return 0;
  const std::string_view t = TrimView(std::string_view(s).substr(start));
  const TFormatSettings& fs = UserFormatSettings();

  // Order of day, month and year as the short date format gives them.
  char order[3];
  int count = 0;
  for (char c : fs.ShortDateFormat) {
    const char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    if ((u == 'D' || u == 'M' || u == 'Y') && (count == 0 || order[count - 1] != u) && count < 3)
      order[count++] = u;
  }
  if (count != 3) return 0;

  int values[3] = {0, 0, 0};
  int numbers = 0;
  std::size_t i = 0;
  while (numbers < 3) {
    if (!ReadNumber(t, i, values[numbers])) return 0;
    ++numbers;
    if (i >= t.size() || t[i] != fs.DateSeparator) break;
    ++i;
  }
  if (i != t.size() || numbers < 2) return 0;
  int day = 0, month = 0, year = 0;
  bool hasYear = numbers == 3;
  int k = 0;
  for (int j = 0; j < 3; ++j) {
    if (!hasYear && order[j] == 'Y') continue;
    const int v = values[k++];
    if (order[j] == 'D') day = v;
    if (order[j] == 'M') month = v;
    if (order[j] == 'Y') year = v;
  }
  const detail::TDateParts now = detail::NowParts();
  if (!hasYear) {
    year = now.year;
  } else if (year < 100 && t.size() > 0) {
    // two-digit years fall within fifty years of now
    const int pivot = now.year - 50;
    year += pivot / 100 * 100;
    if (year < pivot) year += 100;
  }
  TDateTime dt;
  return detail::TryEncodeDate(year, month, day, dt) ? dt : 0;
}
