#include "foundation/text/BuildInfo.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/numtext/DateParts.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "foundation/text/TextHelpers.h"
#include "platform/Locale.h"
#include "platform/UiServices.h"

namespace {

constexpr std::size_t kDayLength = 10;  // yyyy-mm-dd

bool Digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int Number(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// The date of a "yyyy-mm-dd" text; false when the text is not one or the day does not exist.
bool DayToDate(std::string_view s, TDateTime& dt) {
  if (s.size() < kDayLength || s[4] != '-' || s[7] != '-' || !Digits(s.substr(0, 4)) ||
      !Digits(s.substr(5, 2)) || !Digits(s.substr(8, 2)))
    return false;
  return detail::TryEncodeDate(Number(s.substr(0, 4)), Number(s.substr(5, 2)), Number(s.substr(8, 2)), dt);
}

detail::TDateParts BuildDay() {
  TDateTime dt = 0;
  DayToDate(textdetail::EmbeddedBuildDay(), dt);
  return detail::DecodeDateTime(dt);
}

}  // namespace

TDateTime GetExeBuildDateTime(const std::string& FileName) {
  std::FILE* f = std::fopen(FileName.c_str(), "rb");
  if (!f) return 0;
  const std::string_view marker = textdetail::kBuildDayMarker;
  const std::size_t keep = marker.size() + kDayLength - 1;  // a record may straddle two reads
  std::vector<char> buf(std::size_t{1} << 16);
  std::size_t have = 0;
  TDateTime result = 0;
  bool found = false;
  while (!found) {
    const std::size_t got = std::fread(buf.data() + have, 1, buf.size() - have, f);
    if (got == 0) break;
    have += got;
    const std::string_view text(buf.data(), have);
    for (std::size_t p = text.find(marker); p != std::string_view::npos; p = text.find(marker, p + 1)) {
      if (p + marker.size() + kDayLength > have) break;  // completed by the next read
      if (DayToDate(text.substr(p + marker.size(), kDayLength), result)) {
        found = true;
        break;
      }
    }
    if (have > keep) {
      std::memmove(buf.data(), buf.data() + have - keep, keep);
      have = keep;
    }
  }
  std::fclose(f);
  return found ? result : 0;
}

std::string GetBuildDateText() {
  const detail::TDateParts d = BuildDay();
  return UserFormatSettings().LongMonthNames[static_cast<std::size_t>(d.month - 1)] + " " +
         IntToStrWidth(d.day, 0) + ", " + IntToStrZeroPad(d.year, 4);
}

std::string GetBuildDateFileText() {
  const detail::TDateParts d = BuildDay();
  return IntToStrWidth(d.year, 0) + "_" + IntToStrWidth(d.month, 0) + "_" + IntToStrWidth(d.day, 0);
}

std::string ReplaceSpecialKeywords(const std::string& theString, bool ForAFileName) {
  if (theString.find('@') == std::string::npos) return theString;
  using textdetail::ReplaceAll;
  std::string s = ReplaceAll(theString, "@BUILDDATE", GetBuildDateText(), true);
  s = ReplaceAll(s, "@VERSION", GetVersionText(false), true);
  std::string dateTime, date, time;
  if (ForAFileName) {
    const detail::TDateParts now = detail::NowParts();
    date = IntToStrZeroPad(now.year, 4) + IntToStrZeroPad(now.month, 2) + IntToStrZeroPad(now.day, 2);
    time = IntToStrZeroPad(now.hour, 2) + IntToStrZeroPad(now.minute, 2) + IntToStrZeroPad(now.second, 2);
    dateTime = StringClass::makeFileNameFriendly(date + "_" + time + UtcOffsetText());
    date = StringClass::makeFileNameFriendly(date);
    time = StringClass::makeFileNameFriendly(time);
  } else {
    dateTime = NowToText(true, true, false);
    date = NowToText(true, false, false);
    time = NowToText(false, true, false);
  }
  // The longer keyword first, so that "@DATETIME" is not read as "@DATE" followed by "TIME".
  s = ReplaceAll(s, "@DATETIME", dateTime, true);
  s = ReplaceAll(s, "@DATE", date, true);
  return ReplaceAll(s, "@TIME", time, true);
}

std::string GetRegistryBaseKey(int VersionOffset) {
  return "\\Software\\Kestrom\\Vequor " + IntToStrWidth(20 + VersionOffset, 0) + "\\";
}
