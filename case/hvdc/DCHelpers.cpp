#include "case/hvdc/DCHelpers.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Substation.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "objects/core/KsRecordStream.h"

void WriteLegacyIntegerSlot(TKsRecordWriter& w, std::int32_t value) {
  w.WriteInteger(3);
  w.WriteInteger(0);
  w.WriteInteger(value);
  w.WriteInteger(0);
}
std::int32_t ReadLegacyIntegerSlot(TKsRecordReader& r) {
  r.Skip(8);
  const std::int32_t value = r.ReadInteger();
  r.Skip(4);
  return value;
}

std::string VSCDCModeText(int mode) {
  switch (mode) {
    case 0: return "Out-of-Service";
    case 1: return "Voltage";
    case 2: return "Power";
    default: return {};
  }
}
std::string VSCACModeText(int mode) { return mode == 1 ? "Power Factor" : "Voltage"; }

namespace {
// First character of the trimmed text, upper-cased; 0 for an empty text.
char FirstLetter(const std::string& text) {
  const auto it = std::find_if(text.begin(), text.end(), [](unsigned char ch) { return !std::isspace(ch); });
  return it == text.end() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(*it)));
}
}  // namespace

int ParseVSCDCMode(const std::string& text, int current) {
  switch (FirstLetter(text)) {
    case 'O': return 0;
    case 'V': return 1;
    case 'P': return 2;
    default: return current;
  }
}
int ParseVSCACMode(const std::string& text, int current) {
  switch (FirstLetter(text)) {
    case 'P': return 1;
    case 'V': return 0;
    default: return current;
  }
}

void AddSubstationEMSKeys(std::map<std::string, TKsObject*>& emsDict, TKsObject* element, TBus* bus,
                          const std::vector<std::string>& transformerIDs, const std::vector<std::string>& converterIDs,
                          const std::string& delim) {
  if (bus == nullptr) return;
  const TSubstation* sub = bus->GetSubstation();
  if (sub == nullptr) return;
  const auto add = [&](const std::string& kind, const std::string& id) {
    const std::string key = kind + delim + sub->fname + delim + id;
    if (!key.empty()) emsDict.emplace(key, element);  // an existing key keeps its element
  };
  for (const std::string& x : transformerIDs) add("XF", x);
  for (const std::string& d : converterIDs) add("DCCNV", d);
}

std::int32_t FindAvailableInt(const std::vector<std::int32_t>& used) {
  const std::set<std::int32_t> taken(used.begin(), used.end());
  std::int32_t n = 1;
  while (taken.count(n) != 0) ++n;
  return n;
}

// ---- Cross-reference lists and the numbering around an EPC write

std::int32_t TCrossRefList::returnONumFromTemp(std::int32_t tnum) const {
  for (const TCrossRef& r : Items)
    if (r.TempNum == tnum) return r.OriginalNum;
  return 0;
}
std::int32_t TCrossRefList::returnTempFromONum(std::int32_t onum) const {
  for (const TCrossRef& r : Items)
    if (r.OriginalNum == onum) return r.TempNum;
  return 0;
}

std::int32_t TMultiTerminalDC::compactBusNumbersForGE(std::int32_t startNum) {
  CrossRefList = std::make_unique<TCrossRefList>();
  std::int32_t next = startNum;
  for (const auto& b : DCBusList) {
    CrossRefList->Items.push_back({b->IDC, next});
    b->IDC = static_cast<std::int16_t>(next++);
  }
  for (const auto& l : DCLineList) {
    l->FromDC = static_cast<std::int16_t>(CrossRefList->returnTempFromONum(l->FromDC));
    l->ToDC = static_cast<std::int16_t>(CrossRefList->returnTempFromONum(l->ToDC));
  }
  return next;
}
void TMultiTerminalDC::uncompactBusNumbersForGE() {
  if (!CrossRefList) return;
  for (const auto& l : DCLineList) {
    l->FromDC = static_cast<std::int16_t>(CrossRefList->returnONumFromTemp(l->FromDC));
    l->ToDC = static_cast<std::int16_t>(CrossRefList->returnONumFromTemp(l->ToDC));
  }
  for (const auto& b : DCBusList) b->IDC = static_cast<std::int16_t>(CrossRefList->returnONumFromTemp(b->IDC));
  CrossRefList.reset();
}

void AssignDCBusNumbersForGEWrite(TPowerSystem& ps) {
  std::vector<std::int32_t> used;
  bool duplicates = false;
  for (const auto& net : ps.MultiTerminalDCList)
    for (const auto& b : net->DCBusList) {
      if (std::find(used.begin(), used.end(), b->IDC) != used.end()) duplicates = true;
      else used.push_back(b->IDC);
    }
  if (duplicates) used.clear();
  // Two-terminal lines keep no EPC records yet, so each side takes a free number.
  for (std::int32_t i = 1; i <= ps.lvdc(); ++i) {
    TDCLine* line = ps.DC(i);
    if (line == nullptr) continue;
    line->FromDCBusNumForGEWrite = FindAvailableInt(used);
    used.push_back(line->FromDCBusNumForGEWrite);
    line->ToDCBusNumForGEWrite = FindAvailableInt(used);
    used.push_back(line->ToDCBusNumForGEWrite);
  }
  if (duplicates) {
    std::int32_t start = FindAvailableInt(used);
    for (const auto& net : ps.MultiTerminalDCList) start = net->compactBusNumbersForGE(start);
  }
}

void RestoreDCBusNumbersAfterGEWrite(TPowerSystem& ps) {
  for (const auto& net : ps.MultiTerminalDCList)
    if (net->CrossRefList) net->uncompactBusNumbersForGE();
}
