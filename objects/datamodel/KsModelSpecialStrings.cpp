// Special parts of texts and file names (dates, the version, values of object fields) and the
// permission to change a model's data in its present view mode.
#include <ctime>

#include "foundation/text/BuildInfo.h"
#include "foundation/text/StringClassUnit.h"
#include "foundation/text/TextHelpers.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Where a "@MODELFIELD" part starting at at ends: the positions of its "<" and ">"; false
// when the part is malformed (it stays as written).
bool ModelFieldPart(const std::string& text, std::size_t at, std::size_t& open, std::size_t& close) {
  std::size_t i = at + 11;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size() || text[i] != '<') return false;
  open = i;
  char quote = 0;
  for (++i; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '<') {
      return false;
    } else if (c == '>') {
      close = i;
      return true;
    }
  }
  return false;
}

// Replaces every model-field part by what replace answers for its inside.
template <class F>
std::string ReplaceModelFields(const std::string& text, F replace) {
  std::string s = text;
  std::size_t from = 0;
  for (;;) {
    const std::string upper = UpperCase(s);
    const std::size_t at = upper.find("@MODELFIELD", from);
    if (at == std::string::npos) return s;
    std::size_t open = 0, close = 0;
    if (!ModelFieldPart(s, at, open, close)) {
      from = at + 11;
      continue;
    }
    const std::string value = replace(s.substr(open + 1, close - open - 1));
    s = s.substr(0, at) + value + s.substr(close + 1);
    from = at + value.size();
  }
}

// The date, time and version parts (a file name takes their file-name form).
std::string ExpandDateTimeAndVersionParts(const std::string& text, bool forFileName) {
  if (text.find('@') == std::string::npos) return text;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string date, time, dateTime;
  if (forFileName) {
    date = std::to_string(local.tm_year + 1900) + Two(local.tm_mon + 1) + Two(local.tm_mday);
    time = Two(local.tm_hour) + Two(local.tm_min) + Two(local.tm_sec);
    const long offset = local.tm_gmtoff / 60;
    const long magnitude = offset < 0 ? -offset : offset;
    dateTime = date + "_" + time + (offset < 0 ? "-" : "+") + Two(static_cast<int>(magnitude / 60)) +
               Two(static_cast<int>(magnitude % 60));
    date = StringClass::makeFileNameFriendly(date);
    time = StringClass::makeFileNameFriendly(time);
    dateTime = StringClass::makeFileNameFriendly(dateTime);
  } else {
    date = std::string(kMonths[local.tm_mon]) + " " + Two(local.tm_mday) + ", " + std::to_string(local.tm_year + 1900);
    time = " " + Two(local.tm_hour) + ":" + Two(local.tm_min) + ":" + Two(local.tm_sec);
    dateTime = date + time;
  }
  std::string s = textdetail::ReplaceAll(text, "@BUILDDATE", GetBuildDateText(), true);
  s = textdetail::ReplaceAll(s, "@VERSION", GetVersionText(false), true);
  s = textdetail::ReplaceAll(s, "@DATETIME", dateTime, true);
  s = textdetail::ReplaceAll(s, "@DATE", date, true);
  return textdetail::ReplaceAll(s, "@TIME", time, true);
}

// Characters a file name may not hold here, so that names stay valid on every platform the
// files travel to.
bool ValidPathCharacter(char c, bool allowWildcards) {
  if (static_cast<unsigned char>(c) < 32) return false;
  if (c == '*' || c == '?') return allowWildcards;
  return c != '"' && c != '<' && c != '>' && c != '|';
}
}  // namespace

std::string TKsGenericDataModel::ModifyStringWithSpecial(const std::string& text, bool forFileName) const {
  const std::string expanded = ExpandDateTimeAndVersionParts(text, forFileName);
  auto* self = const_cast<TKsGenericDataModel*>(this);
  return ReplaceModelFields(expanded, [&](const std::string& inside) -> std::string {
    TSGFieldType field = 0;
    std::int32_t location = 0;
    int digits = -1, decimals = -1;
    TKsObject* obj = self->FindObjectFromSimpleStringAndField(inside, field, location, digits, decimals);
    if (obj == nullptr || field == 0) return {};
    std::string value = Trim(obj->SGGetField(field, location, digits < 0 ? 16 : digits, decimals < 0 ? 7 : decimals));
    if (forFileName) {
      const std::string dir = ExtractFilePath(value);
      const std::string ext = ExtractFileExt(value);
      std::string base = ExtractFileName(value);
      base = base.substr(0, base.size() - ext.size());
      value = dir + StringClass::makeFileNameFriendly(base) + ext;
    }
    return value;
  });
}

bool ValidateFileNameModifyStringWithSpecial(const std::string& text, bool allowWildcards) {
  const std::string s = ReplaceModelFields(text, [](const std::string&) { return std::string("AAAA"); });
  for (char c : s)
    if (!ValidPathCharacter(c, allowWildcards)) return false;
  return true;
}

namespace {
bool& DataChangeSwitch() {
  static bool allowed = false;
  return allowed;
}
}  // namespace

void SetModelDataChangeAllowed(bool value) { DataChangeSwitch() = value; }

bool TKsGenericDataModel::DataModelControlPerm(bool allowDifferenceModeChanges) const {
  const TOutputType mode = OutputType();
  if (mode == otPresent || mode == otRealTime || (mode == otChange && KsSettings().AllowEditingInChangeMode))
    return DataChangeSwitch();
  if (!allowDifferenceModeChanges) return false;
  return (mode == otDiff || mode == otChange) && DataChangeSwitch();
}

std::string TKsGenericDataModel::DataModelPermissionLevelWhyNotZero() const {
  switch (OutputType()) {
    case otPresent:
    case otRealTime:
      return {};
    case otBase:
      return "Viewing Base";
    case otDiff:
      return "Viewing Difference";
    case otChange:
      return "Viewing Change";
  }
  return "Viewing ";
}
