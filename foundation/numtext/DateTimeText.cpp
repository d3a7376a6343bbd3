#include "foundation/numtext/DateTimeText.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "foundation/numtext/NumberFormat.h"
#include "platform/Locale.h"
#include "platform/StrUtils.h"

namespace {

using detail::TDateParts;

bool StartsWithNoCase(const std::string& s, std::size_t pos, const char* lit) {
  for (std::size_t i = 0; lit[i]; ++i)
    if (pos + i >= s.size() || AsciiLower(s[pos + i]) != AsciiLower(lit[i])) return false;
  return true;
}

std::string Pad2(int v) { return IntToStrZeroPad(v, 2); }

// Day of week, 0 = Sunday; day 0 (1899-12-30) was a Saturday. The date is the integer part
// toward zero, as DecodeDateTime takes it (-1.5 is 29 December 1899, 12:00).
int DayOfWeek(TDateTime dt) {
  long long d = static_cast<long long>(std::trunc(dt));
  return static_cast<int>(((d + 6) % 7 + 7) % 7);
}

bool PatternHasAmPm(const std::string& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '"' || p[i] == '\'') {
      const char q = p[i];
      while (++i < p.size() && p[i] != q) {
      }
      continue;
    }
    if (StartsWithNoCase(p, i, "am/pm") || StartsWithNoCase(p, i, "a/p") ||
        StartsWithNoCase(p, i, "ampm"))
      return true;
  }
  return false;
}

void Format(std::string& out, const std::string& p, TDateTime dt, const TFormatSettings& fs,
            int depth) {
  const TDateParts t = detail::DecodeDateTime(dt);
  const bool twelve = PatternHasAmPm(p);
  bool lastWasHour = false;
  std::size_t i = 0;
  auto run = [&](char c) {
    std::size_t n = 0;
    while (i + n < p.size() && AsciiLower(p[i + n]) == c) ++n;
    return n;
  };
  while (i < p.size()) {
    const char c = AsciiLower(p[i]);
    if (p[i] == '"' || p[i] == '\'') {
      const char q = p[i++];
      while (i < p.size() && p[i] != q) out += p[i++];
      ++i;
      continue;
    }
    if (depth < 2 && c == 'c') {
      Format(out, fs.ShortDateFormat, dt, fs, depth + 1);
      if (dt - std::floor(dt) != 0) {
        out += ' ';
        Format(out, fs.LongTimeFormat, dt, fs, depth + 1);
      }
      ++i;
      continue;
    }
    if (StartsWithNoCase(p, i, "am/pm")) {
      out += t.hour < 12 ? std::string(p.substr(i, 2)) : std::string(p.substr(i + 3, 2));
      i += 5;
      continue;
    }
    if (StartsWithNoCase(p, i, "a/p")) {
      out += t.hour < 12 ? p[i] : p[i + 2];
      i += 3;
      continue;
    }
    if (StartsWithNoCase(p, i, "ampm")) {
      out += t.hour < 12 ? fs.TimeAMString : fs.TimePMString;
      i += 4;
      continue;
    }
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const int hour = twelve ? hour12 : t.hour;
    switch (c) {
      case 'd': {
        const std::size_t n = run('d');
        if (n == 1) out += std::to_string(t.day);
        else if (n == 2) out += Pad2(t.day);
        else if (n == 3) out += fs.ShortDayNames[DayOfWeek(dt)];
        else if (n == 4) out += fs.LongDayNames[DayOfWeek(dt)];
        else if (depth < 2) Format(out, fs.ShortDateFormat, dt, fs, depth + 1);
        i += n;
        lastWasHour = false;
        continue;
      }
      case 'm': {
        const std::size_t n = run('m');
        if (lastWasHour && n <= 2) {
          out += n == 1 ? std::to_string(t.minute) : Pad2(t.minute);
        } else if (n == 1) {
          out += std::to_string(t.month);
        } else if (n == 2) {
          out += Pad2(t.month);
        } else if (n == 3) {
          out += fs.ShortMonthNames[t.month - 1];
        } else {
          out += fs.LongMonthNames[t.month - 1];
        }
        i += n;
        lastWasHour = false;
        continue;
      }
      case 'y': {
        const std::size_t n = run('y');
        out += n <= 2 ? Pad2(t.year % 100) : IntToStrZeroPad(t.year, 4);
        i += n;
        lastWasHour = false;
        continue;
      }
      case 'h': {
        const std::size_t n = run('h');
        out += n == 1 ? std::to_string(hour) : Pad2(hour);
        i += n;
        lastWasHour = true;
        continue;
      }
      case 'n': {
        const std::size_t n = run('n');
        out += n == 1 ? std::to_string(t.minute) : Pad2(t.minute);
        i += n;
        lastWasHour = false;
        continue;
      }
      case 's': {
        const std::size_t n = run('s');
        out += n == 1 ? std::to_string(t.second) : Pad2(t.second);
        i += n;
        lastWasHour = false;
        continue;
      }
      case 'z': {
        const std::size_t n = run('z');
        out += n >= 3 ? IntToStrZeroPad(t.millisecond, 3) : std::to_string(t.millisecond);
        i += n;
        continue;
      }
      case 't': {
        const std::size_t n = run('t');
        if (depth < 2) Format(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, fs, depth + 1);
        i += n;
        continue;
      }
      case '/': out += fs.DateSeparator; ++i; continue;
      case ':': out += fs.TimeSeparator; ++i; continue;
      default: out += p[i++]; continue;
    }
  }
}

bool ParseUInt(const std::string& s, std::size_t& i, int& v, int maxDigits) {
  std::size_t n = 0;
  v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < static_cast<std::size_t>(maxDigits)) {
    v = v * 10 + (s[i++] - '0');
    ++n;
  }
  return n > 0;
}

void SkipBlanks(const std::string& s, std::size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
}

bool ParseDateAt(const std::string& s, std::size_t& i, const TFormatSettings& fs, TDateTime& dt) {
  int nums[3];
  int count = 0;
  int yearDigits = 0;
  while (count < 3) {
    const std::size_t start = i;
    if (!ParseUInt(s, i, nums[count], 4)) return false;
    if (i - start > 2) yearDigits = static_cast<int>(i - start);
    ++count;
    if (i < s.size() && s[i] == fs.DateSeparator) {
      ++i;
      continue;
    }
    break;
  }
  if (count < 2) return false;
  // Order of day, month and year as the short date format names them.
  std::string order;
  for (char c : fs.ShortDateFormat) {
    const char l = AsciiLower(c);
    if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
  }
  if (order.size() != 3) order = "mdy";
  int day = 0, month = 0, year = detail::NowParts().year;
  bool twoDigitYear = false;
  if (count == 3) {
    for (int k = 0; k < 3; ++k) {
      if (order[k] == 'd') day = nums[k];
      if (order[k] == 'm') month = nums[k];
      if (order[k] == 'y') {
        year = nums[k];
        twoDigitYear = yearDigits == 0 || nums[k] < 100;
      }
    }
  } else {
    const std::string dm = order.substr(0, order.find('y')) + order.substr(order.find('y') + 1);
    day = dm[0] == 'd' ? nums[0] : nums[1];
    month = dm[0] == 'm' ? nums[0] : nums[1];
  }
  if (twoDigitYear && year < 100) {
    const int now = detail::NowParts().year;
    const int threshold = now - fs.TwoDigitYearCenturyWindow;
    year += (threshold / 100) * 100;
    if (fs.TwoDigitYearCenturyWindow > 0 && year <= threshold) year += 100;
  }
  return detail::TryEncodeDate(year, month, day, dt);
}

bool ParseTimeAt(const std::string& s, std::size_t& i, const TFormatSettings& fs, double& frac) {
  int h = 0, n = 0, sec = 0, ms = 0;
  if (!ParseUInt(s, i, h, 2)) return false;
  bool hasSeparator = false;
  if (i < s.size() && s[i] == fs.TimeSeparator) {
    hasSeparator = true;
    ++i;
    if (!ParseUInt(s, i, n, 2)) return false;
    if (i < s.size() && s[i] == fs.TimeSeparator) {
      ++i;
      if (!ParseUInt(s, i, sec, 2)) return false;
      if (i < s.size() && (s[i] == '.' || s[i] == fs.DecimalSeparator)) {
        ++i;
        const std::size_t start = i;
        if (!ParseUInt(s, i, ms, 3)) return false;
        for (std::size_t k = i - start; k < 3; ++k) ms *= 10;
      }
    }
  }
  SkipBlanks(s, i);
  int marker = 0;  // 1 AM, 2 PM
  auto tryMarker = [&](const std::string& m, int kind) {
    if (!m.empty() && StartsWithNoCase(s, i, m.c_str())) {
      marker = kind;
      i += m.size();
      return true;
    }
    return false;
  };
  if (!tryMarker(fs.TimeAMString, 1) && !tryMarker(fs.TimePMString, 2) && !tryMarker("AM", 1))
    tryMarker("PM", 2);
  if (!hasSeparator && marker == 0) return false;
  if (marker != 0) {
    if (h < 1 || h > 12) return false;
    if (h == 12) h = 0;
    if (marker == 2) h += 12;
  }
  if (h > 23 || n > 59 || sec > 59) return false;
  frac = (h * 3600000.0 + n * 60000.0 + sec * 1000.0 + ms) / 86400000.0;
  return true;
}

}  // namespace

std::string FormatDateTime(const std::string& pattern, TDateTime dt) {
  return FormatDateTime(pattern, dt, UserFormatSettings());
}

std::string FormatDateTime(const std::string& pattern, TDateTime dt, const TFormatSettings& fs) {
  // A value outside the calendar (infinite, NaN, beyond year 9999) has no parts to show.
  if (!detail::IsCalendarDateTime(dt)) return std::string();
  std::string out;
  Format(out, pattern.empty() ? std::string("c") : pattern, dt, fs, 0);
  return out;
}

bool TryStrToDate(const std::string& text, TDateTime& dt, const TFormatSettings& fs) {
  const std::string s = Trim(text);
  std::size_t i = 0;
  TDateTime d;
  if (!ParseDateAt(s, i, fs, d) || i != s.size()) return false;
  dt = d;
  return true;
}

bool TryStrToTime(const std::string& text, TDateTime& dt, const TFormatSettings& fs) {
  const std::string s = Trim(text);
  std::size_t i = 0;
  double f;
  if (!ParseTimeAt(s, i, fs, f) || i != s.size()) return false;
  dt = f;
  return true;
}

bool TryStrToDateTime(const std::string& text, TDateTime& dt) {
  return TryStrToDateTime(text, dt, UserFormatSettings());
}

bool TryStrToDateTime(const std::string& text, TDateTime& dt, const TFormatSettings& fs) {
  const std::string s = Trim(text);
  if (s.empty()) return false;
  if (TryStrToTime(s, dt, fs)) return true;
  std::size_t i = 0;
  TDateTime d;
  if (!ParseDateAt(s, i, fs, d)) return false;
  SkipBlanks(s, i);
  if (i == s.size()) {
    dt = d;
    return true;
  }
  double f;
  if (!ParseTimeAt(s, i, fs, f) || i != s.size()) return false;
  // Before day 0 the time of day counts away from zero, as the value's fraction does.
  dt = d < 0 ? d - f : d + f;
  return true;
}
