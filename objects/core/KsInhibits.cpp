#include "objects/core/KsInhibits.h"

#include <cmath>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/DateTimeText.h"

namespace {
const TKsInhibit& Inhibit(const TKsObject& obj) { return static_cast<const TKsInhibit&>(obj); }

std::string ExpiryText(const TKsObject& obj, std::int32_t, int, int) {
  return InhibitExpiryText(Inhibit(obj).finhibitExp, detail::PartsToDateTime(detail::NowParts()));
}
double ExpiryValue(const TKsObject& obj, std::int32_t, bool& valid) {
  valid = true;
  return Inhibit(obj).finhibitExp;
}
constexpr std::string_view kTypeNames[] = {"Manual", "Quality Buffer", "Chatter Buffer"};

constexpr TKsFieldRow kInhibitRows[] = {
    KsCustomField(ksfield::InhibitExpire, nullptr, SGFieldTypeString, &ExpiryText, &ExpiryValue),
    KsField<&TKsInhibit::finhibitAlias>(ksfield::InhibitedAlias, nullptr).NoWrite(),
    KsEnumField<&TKsInhibit::finhibitType, kTypeNames>(ksfield::InhibitType, nullptr).NoWrite(),
};
}  // namespace

KS_CLASS_IMPL(TKsInhibit, .Path = "Real-Time Alarms", .Fields = kInhibitRows)

std::unordered_map<std::string, TKsInhibit*>& InhibitsByAlias() {
  static std::unordered_map<std::string, TKsInhibit*> inhibits;
  return inhibits;
}

TKsInhibit::~TKsInhibit() {
  auto& inhibits = InhibitsByAlias();
  if (const auto it = inhibits.find(finhibitAlias); it != inhibits.end() && it->second == this) inhibits.erase(it);
}

std::string InhibitExpiryText(double expiry, double now) {
  const double days = std::trunc(std::fabs(expiry - now));
  if (!(days < 366)) return "Permanent";
  return FormatDateTime("c", expiry);
}
