#include "case/container/KeyLookup.h"

#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "platform/StrUtils.h"

namespace {
std::vector<TKeyFieldRule>& Rules() {
  static std::vector<TKeyFieldRule> rules;
  return rules;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char u = AsciiUpper(c);
  return (u >= 'A' && u <= 'F') ? u - 'A' + 10 : -1;
}
}  // namespace

void RegisterKeyFieldRule(const TKeyFieldRule& rule) {
  for (TKeyFieldRule& r : Rules())
    if (r.Class == rule.Class) {
      r = rule;
      return;
    }
  Rules().push_back(rule);
}

void ClearKeyFieldRules() { Rules().clear(); }

const TKeyFieldRule* KeyFieldRuleFor(TKsObjectClass cls) {
  if (!cls) return nullptr;
  for (const TKeyFieldRule& r : Rules())
    if (r.Class == cls || (r.MatchDescendants && cls->InheritsFrom(r.Class))) return &r;
  return nullptr;
}

bool KeyTextToInteger(const std::string& text, std::int32_t& value) {
  std::string_view t = TrimView(text);
  value = 0;
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  if (!t.empty() && (t[0] == '$' || t[0] == 'x' || t[0] == 'X')) {
    base = 16;
    t.remove_prefix(1);
  } else if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  if (t.empty() || (base == 16 && t.size() > 8)) return false;
  std::int64_t v = 0;
  for (char c : t) {
    const int d = HexDigit(c);
    if (d < 0 || d >= base) return false;
    v = v * base + d;
    if (base == 10 && v > 2147483648LL) return false;
  }
  if (base == 16) v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  v = negative ? -v : v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

namespace {
TBus* BusByLabel(TPowerSystem& ps, const std::string& text) {
  return dynamic_cast<TBus*>(ps.getAssociatedKsObjectUsingLabel(text, &TBus::ClassObject));
}
}  // namespace

TBus* BusFromKeyText(TPowerSystem& ps, TAuxDataKeyTypes keyType, const std::string& text) {
  TBus* bus = nullptr;
  if (keyType == adktPrimary) {
    std::int32_t number = 0;
    if (KeyTextToInteger(text, number)) bus = ps.PSFindBus(number);
  } else if (keyType != adktSecondary) {
    return nullptr;
  }
  if (!bus) bus = ps.FindBusByName_KV(text);
  if (!bus) bus = BusByLabel(ps, text);
  return bus;
}

TBus* BusFromAnyKeyText(TPowerSystem& ps, const std::string& text, std::int32_t& busNum) {
  std::int32_t number = 0;
  if (!KeyTextToInteger(text, number)) {
    // As far as it reads: the leading digits.
    const std::string_view t = TrimView(text);
    std::int64_t v = 0;
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && v < 2147483647LL; ++i)
      v = v * 10 + (t[i] - '0');
    number = static_cast<std::int32_t>(std::min<std::int64_t>(v, 2147483647LL) *
                                       ((!t.empty() && t[0] == '-') ? -1 : 1));
  }
  busNum = number;
  TBus* bus = ps.PSFindBus(number);
  if (!bus) bus = ps.FindBusByName_KV(text);
  if (!bus) bus = BusByLabel(ps, text);
  if (bus) busNum = bus->fnum;
  return bus;
}

int TPowerSystem::TClass::GetObjectClassCreateAuthorityLevel(TKsObjectClass cls) const {
  const int inherited = TKsDataModel::TClass::GetObjectClassCreateAuthorityLevel(cls);
  if (inherited != -1) return inherited;
  return CaseClassCreateAuthorityLevel(cls);
}

TKsObject* TPowerSystem::findObjectFromKeyFields(
    const TAuxKeyPositions& keys, const std::vector<std::string>& values, int keyCount,
    TAuxDataKeyTypes keyType, TKsObjectClass cls, const std::vector<int>& extraKeys,
    const std::vector<int>& requiredFields, int& createMode, bool& created, std::string& message) {
  if (TKsObject* obj =
          TKsDataModel::findObjectFromKeyFields(keys, values, keyCount, keyType, cls, extraKeys,
                                                requiredFields, createMode, created, message))
    return obj;
  if (!cls) return nullptr;
  if (keyType == adktLabel || keyType == adktObjectID) {
    const auto* objectClass = dynamic_cast<const TKsObjectClassInfo*>(cls);
    if (!objectClass || !objectClass->MyLabelDerivesFromOtherObject()) return nullptr;
  }
  const TKeyFieldRule* rule = KeyFieldRuleFor(cls);
  if (!rule || !rule->Find) return nullptr;
  const TKsKeyLookup record{keys,           values,     keyCount, cls,    extraKeys,
                            requiredFields, createMode, created,  message};
  return rule->Find(*this, TCaseKeyLookup{record, keyType});
}
