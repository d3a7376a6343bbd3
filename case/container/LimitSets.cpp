// The case's limit sets: lookups by position and name, the MonEle arithmetic of the limit
// toggles, addition and deletion with the renumbering of the elements that refer to them.
#include <cstdlib>

#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "platform/StrUtils.h"

namespace {
std::int32_t Magnitude(std::int32_t m) { return m < 0 ? -m : m; }

// The element's MonEle after the set at position p went: -1 on the set itself, one step
// towards 0 above it, unchanged below.
std::int32_t MonEleAfterDelete(std::int32_t monEle, std::int32_t p) {
  const std::int32_t a = Magnitude(monEle);
  if (a == p) return -1;
  if (a > p) return monEle < 0 ? monEle + 1 : monEle - 1;
  return monEle;
}
}  // namespace

TLimitSet* TPowerSystem::LimitSetByIndex(std::int32_t index) const {
  const std::int32_t i = Magnitude(index);
  return (i >= 0 && i < static_cast<std::int32_t>(LimitSets.size()))
             ? LimitSets[static_cast<std::size_t>(i)].get()
             : nullptr;
}

// MonEle 0 names no set (the index rule alone would answer the second one).
TLimitSet* TPowerSystem::LimitSetMonEle(std::int32_t monEle) const {
  return monEle == 0 ? nullptr : LimitSetByIndex(Magnitude(monEle) - 1);
}

void TPowerSystem::LimitSetClear() { LimitSets.clear(); }

std::int32_t TPowerSystem::LimitSetFindPos(const std::string& name) const {
  const std::string key = Trim(name);
  for (std::size_t i = LimitSets.size(); i-- > 0;)
    if (SameText(Trim(LimitSets[i]->Name), key)) return static_cast<std::int32_t>(i);
  return -1;
}

TLimitSet* TPowerSystem::LimitSetFind(const std::string& name) const {
  const std::int32_t pos = LimitSetFindPos(name);
  return pos < 0 ? nullptr : LimitSetByIndex(pos);
}

// Empty for 0 and for a number beyond the list.
std::string TPowerSystem::LimitSetName(std::int32_t monEle) const {
  if (monEle == 0) return std::string();
  const TLimitSet* set = LimitSetMonEle(monEle);
  return set ? set->Name : std::string();
}

std::int32_t TPowerSystem::LimitSetNum(const std::string& name, std::int32_t defaultMonEle) const {
  const std::int32_t pos = LimitSetFindPos(name);
  if (pos < 0) return defaultMonEle;
  return defaultMonEle < 0 ? -(pos + 1) : pos + 1;
}

std::int32_t TPowerSystem::LimitSetNext(std::int32_t monEle) const {
  std::int32_t next = Magnitude(monEle) + 1;
  if (next > static_cast<std::int32_t>(LimitSets.size())) next = 1;
  return monEle < 0 ? -next : next;
}

TLimitSet* TPowerSystem::LimitSetAdd(const std::string& name) {
  return LimitSetAddWithValues(name, 0.9f, 1.1f, 0.9f, 1.1f, 0.3f, 1.0f, 1.0f, 1.0f, 1, 1, 1, 1,
                               1, 1, 1, 1);
}

TLimitSet* TPowerSystem::LimitSetAddWithValues(
    const std::string& name, float puLow, float puHigh, float ctgPULow, float ctgPUHigh,
    float lowVoltCutoff, float linePercent, float interfacePercent,
    float nomogramInterfacePercent, std::uint8_t lineRateSet, std::uint8_t interfaceRateSet,
    std::uint8_t postCTGLineRateSet, std::uint8_t postCTGInterfaceRateSet,
    std::uint8_t busLowRateSet, std::uint8_t busHighRateSet, std::uint8_t ctgBusLowRateSet,
    std::uint8_t ctgBusHighRateSet) {
  if (TLimitSet* existing = LimitSetFind(name)) {
    existing->SetValues(puLow, puHigh, ctgPULow, ctgPUHigh, lowVoltCutoff, linePercent,
                        interfacePercent, nomogramInterfacePercent, lineRateSet,
                        interfaceRateSet, postCTGLineRateSet, postCTGInterfaceRateSet,
                        busLowRateSet, busHighRateSet, ctgBusLowRateSet, ctgBusHighRateSet);
    existing->Disabled = false;
    return existing;
  }
  auto* set = new TLimitSet(this, name, puLow, puHigh, ctgPULow, ctgPUHigh, lowVoltCutoff,
                            linePercent, interfacePercent, nomogramInterfacePercent, lineRateSet,
                            interfaceRateSet, postCTGLineRateSet, postCTGInterfaceRateSet,
                            busLowRateSet, busHighRateSet, ctgBusLowRateSet, ctgBusHighRateSet);
  LimitSets.emplace_back(set);
  set->Num = static_cast<std::int32_t>(LimitSets.size());  // its position + 1
  return set;
}

bool TPowerSystem::LimitSetDelete(TLimitSet* limitSet) {
  if (!limitSet) return false;
  std::size_t index = 0;
  while (index < LimitSets.size() && LimitSets[index].get() != limitSet) ++index;
  if (index == 0 || index >= LimitSets.size()) return false;
  const auto p = static_cast<std::int32_t>(index) + 1;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    if (TBus* bus = Bus(pos)) bus->fMonEle = MonEleAfterDelete(bus->fMonEle, p);
  for (TTRLine* line = Lines; line; line = line->next)
    line->MonEle = MonEleAfterDelete(line->MonEle, p);
  for (auto& iface : InterfacesSortedList) iface->MonEle = MonEleAfterDelete(iface->MonEle, p);
  if (NomoGramList)
    for (int i = 0; i < NomoGramList->Count(); ++i) {
      TNomogram* nomogram = NomoGramList->Item(i);
      nomogram->SetMonEleOnlyNomogram(MonEleAfterDelete(nomogram->MonEle, p));
    }
  LimitSets.erase(LimitSets.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void TPowerSystem::LimitSetSetToCARateSets() {
  for (auto& set : LimitSets) {
    set->LineRateSet = set->fPostCTGLineRateSet;
    set->InterfaceRateSet = set->fPostCTGInterfaceRateSet;
  }
}

void TPowerSystem::LimitSetCount(std::int32_t monEle, std::int32_t& nBuses, std::int32_t& nLines,
                                 std::int32_t& nInterfaces) const {
  const std::int32_t a = Magnitude(monEle);
  nBuses = nLines = nInterfaces = 0;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    if (const TBus* bus = Bus(pos); bus && Magnitude(bus->fMonEle) == a) ++nBuses;
  for (const TTRLine* line = Lines; line; line = line->next)
    if (Magnitude(line->MonEle) == a) ++nLines;
  for (const auto& iface : InterfacesSortedList)
    if (Magnitude(iface->MonEle) == a) ++nInterfaces;
}
