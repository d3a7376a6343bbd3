#include "case/container/ForeignFormats.h"

#include <algorithm>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/numtext/NumberParse.h"
#include "platform/StrUtils.h"

namespace {

bool SameText(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

// Renames through the case's name index, so that no bus is found under its old name.
void SetBusName(TPowerSystem& ps, TBus* bus, const std::string& name) {
  if (!bus || bus->fname == name) return;
  ps.RemoveBusFromBusListSortedByName(bus);
  bus->fname = name;
  ps.AddJustCreatedBusToTemporaryBusListSortedByName(bus);
}

TBus* FindBySplit(TPowerSystem& ps, const std::string& text, std::size_t width) {
  const std::string name = Trim(text.substr(0, std::min(width, text.size())));
  const std::string kvText = text.size() > width ? Trim(text.substr(width)) : std::string();
  bool ok = false;
  const double kv = StrToFloatDefOk(kvText, 0, ok);
  if (!ok || kvText.empty()) return nullptr;
  return ps.FindBusByNameandBaseKV(name, static_cast<float>(kv), false);
}

}  // namespace

bool MayNeedTruncateOfBusNames(const TPowerSystem& ps, std::int32_t maxChars) {
  for (std::int32_t p = 1; p <= ps.lvbus(); ++p)
    if (const TBus* bus = ps.Bus(p); bus && static_cast<std::int64_t>(Trim(bus->fname).size()) > maxChars) return true;
  return false;
}

std::int32_t GetMaximumBusNameChars(const TPowerSystem& ps) {
  std::int32_t longest = -1;
  for (std::int32_t p = 1; p <= ps.lvbus(); ++p)
    if (const TBus* bus = ps.Bus(p)) longest = std::max(longest, static_cast<std::int32_t>(Trim(bus->fname).size()));
  return longest;
}

void TruncateAllBusNamesToXCharacters(TPowerSystem& ps, std::int32_t maxChars, TOldBusNames* oldBusNames) {
  TOldBusNames list;
  for (std::int32_t p = 1; p <= ps.lvbus(); ++p)
    if (TBus* bus = ps.Bus(p)) list.emplace_back(bus->fname, bus);
  if (oldBusNames) *oldBusNames = list;
  for (auto& entry : list) entry.first = Trim(entry.first);
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return UpperCase(a.first) < UpperCase(b.first); });
  // A limit too small for a prefix and a suffix still gives names of at least the suffix.
  const std::size_t limit = static_cast<std::size_t>(std::max<std::int32_t>(maxChars, 0));
  const std::size_t prefixLength = limit >= 2 ? limit - 2 : 0;
  std::vector<std::string> newNames(list.size());
  std::int32_t counter = 1;
  std::string prevSource, prevPrefix;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list[i].first;
    // The first entry has no predecessor to share a name with, even when its name is empty.
    if (i > 0 && SameText(name, prevSource)) {
      newNames[i] = newNames[i - 1];
      continue;
    }
    prevSource = name;
    if (name.size() > limit) {
      const std::string prefix = name.substr(0, prefixLength);
      counter = SameText(prefix, prevPrefix) ? counter + 1 : 1;
      prevPrefix = prefix;
      const std::string suffix = "~" + std::to_string(counter);
      newNames[i] = name.substr(0, limit > suffix.size() ? limit - suffix.size() : 0) + suffix;
    } else {
      newNames[i] = name;
      counter = 1;
      prevPrefix.clear();
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) SetBusName(ps, list[i].second, newNames[i]);
}

void ResetAllBusNamesBackToOldBusNames(TPowerSystem& ps, const TOldBusNames* oldBusNames) {
  if (!oldBusNames) return;
  for (const auto& [name, bus] : *oldBusNames) SetBusName(ps, bus, name);
}

TBus* FindBusGivenStringNameAndkVComboForPTI(TPowerSystem& ps, const std::string& nameKV) {
  if (TBus* bus = FindBySplit(ps, nameKV, 8)) return bus;
  if (nameKV.size() <= 12) return nullptr;
  return FindBySplit(ps, nameKV, 12);
}
