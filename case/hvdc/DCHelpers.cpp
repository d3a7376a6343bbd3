#include "case/hvdc/DCHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Substation.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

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

// ---- Preparing a network for foreign writers

namespace {
void LogLine(const std::string& text) { AddToMessageLogWithColors(text, clBlack, clWhite, false); }
std::string BusIdentity(const TBus* bus) {
  return bus != nullptr ? bus->whoAmI(TTavSolutionOptions::GetMessLogIDType(), 2) : std::string();
}
std::string Upper(const std::string& s) {
  std::string t;
  for (char ch : s)
    if (!std::isspace(static_cast<unsigned char>(ch)) || !t.empty()) t += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  return t;
}
std::string Fixed(double value, int width, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  return text;
}
}  // namespace

void TMultiTerminalDC::DO_compactBusNumbersForPTIAndDoOtherThingstoPrepareWrite() {
  MessWithMTDCForPTI.reset();
  TMTDCConverter* rect = OriginalVConvBus != nullptr ? ConverterList.FindConverterByBus(OriginalVConvBus) : nullptr;
  TMTDCConverter* inv = nullptr;
  for (const auto& c : ConverterList)
    if (!c->IsRectifier() && c->ConvStatus == 1 && c->ACBusIsEnergized()) {
      inv = c.get();
      break;
    }
  // PTI RAW files cannot name a rectifier as the voltage controller: an inverter stands in.
  if (StatusIsClosedAndModeIsNotBlocked() && rect != nullptr && rect->IsRectifier() && inv != nullptr) {
    LogLine("  " + KsClass().objectNamePretty() + " " + std::to_string(Num) +
            " has a voltage-controlling converter at the rectifier at " + BusIdentity(rect->ACBus) + ".");
    LogLine("    In PTI RAW files, voltage-controlling converters can not be rectifiers.  ");
    LogLine("    The inverter at " + BusIdentity(inv->ACBus) + " will written as the voltage-controlling converter instead.");
    MessWithMTDCForPTI = std::make_unique<TMTDCPTISwap>(
        TMTDCPTISwap{rect, rect->GetSetVL(true), inv, inv->GetSetVL(true)});
    inv->OriginalSetVL = inv->SchedVolt;
    rect->OriginalSetVL = MTDCMode == 1 ? static_cast<float>(rect->SetP * GetSystemMVABase()) : rect->IDC * 1000;
    OriginalVConvBus = inv->ACBus;
  }
  // DC buses numbered 1 to n already are left alone.
  std::set<std::int32_t> distinct;
  for (const auto& b : DCBusList) distinct.insert(b->IDC);
  const auto n = static_cast<std::int32_t>(DCBusList.Count());
  if (n == 0 || (static_cast<std::int32_t>(distinct.size()) == n && *distinct.begin() == 1 && *distinct.rbegin() == n))
    return;
  CrossRefList = std::make_unique<TCrossRefList>();
  std::vector<std::int32_t> newNumbers;
  std::int32_t next = 1;
  for (const auto& b : DCBusList) {
    CrossRefList->Items.push_back({b->IDC, next});
    if (b->ACBus != nullptr)
      if (TMTDCConverter* c = ConverterList.FindConverterByBus(b->ACBus)) c->DCBusNumForGEWrite = next;
    b->IDC = static_cast<std::int16_t>(next++);
  }
  // Lines follow their buses by position: a number used twice maps each use in turn.
  for (const auto& l : DCLineList) {
    l->FromDC = static_cast<std::int16_t>(CrossRefList->returnTempFromONum(l->FromDC));
    l->ToDC = static_cast<std::int16_t>(CrossRefList->returnTempFromONum(l->ToDC));
  }
}

void TMultiTerminalDC::UNDO_compactBusNumbersForPTIAndDoOtherThingstoPrepareWrite() {
  uncompactBusNumbersForGE();
  if (MessWithMTDCForPTI) {
    MessWithMTDCForPTI->Rectifier->OriginalSetVL = MessWithMTDCForPTI->RectifierSetpoint;
    MessWithMTDCForPTI->Inverter->OriginalSetVL = MessWithMTDCForPTI->InverterSetpoint;
    OriginalVConvBus = MessWithMTDCForPTI->Rectifier->ACBus;
    MessWithMTDCForPTI.reset();
  }
}

void TMultiTerminalDC::SetValidDCDataForGEWrite() {
  for (const auto& c : ConverterList) c->DCBusNumForGEWrite = 0;
  const auto give = [this](const TMTDCBus* at, std::int32_t number) {
    if (at->ACBus == nullptr) return;
    if (TMTDCConverter* c = ConverterList.FindConverterByBus(at->ACBus)) c->DCBusNumForGEWrite = number;
  };
  for (const auto& l : DCLineList) {
    const TMTDCBus* from = FindDCBus(l->FromDC);
    const TMTDCBus* to = FindDCBus(l->ToDC);
    if (from == nullptr || to == nullptr) continue;
    // A short line left out of the file joins its converter to the far DC bus.
    const bool merged = !l->IncludeInGEWrite && l->RDC() <= 0.01f;
    if (from->ACBus != nullptr && to->ACBus == nullptr) {
      give(from, merged ? to->IDC : from->IDC);
    } else if (from->ACBus == nullptr && to->ACBus != nullptr) {
      give(to, merged ? from->IDC : to->IDC);
    } else {
      give(from, from->IDC);
      give(to, to->IDC);
    }
  }
}

std::string TMultiTerminalDC::WriteOutTranslationOfModelToGEDYD_PDCI() {
  if (ConverterList.Count() != 3) return {};
  std::map<std::string, TMTDCConverter*> byName;
  for (const auto& c : ConverterList)
    if (c->ACBus != nullptr) byName[Upper(c->ACBus->name())] = c.get();
  const auto has = [&](const char* name) { return byName.count(name) != 0; };
  const char* sylmar = nullptr;
  const char* celilo = nullptr;
  const char* model = nullptr;
  if (has("CELILO1") && has("CELILO3") && has("SYLMAR1")) {
    sylmar = "SYLMAR1";
    celilo = "CELILO1";
    model = " 7.0000";
  } else if (has("CELILO2") && has("CELILO4") && has("SYLMAR2")) {
    sylmar = "SYLMAR2";
    celilo = "CELILO2";
    model = " 8.0000";
  } else {
    return {};
  }
  double p = 0, q = 0;
  byName[sylmar]->StaticPQ(p, q);
  const bool south = p > 0;
  const TBus* first = byName[south ? sylmar : celilo]->ACBus;
  const TBus* second = byName[south ? celilo : sylmar]->ACBus;
  const std::string file = south ? "pdci_sn3.p" : "pdci_ns3.p";
  const auto trimmed = [](const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
  };
  return "dcmt     " + std::to_string(first->num()) + " \"" + trimmed(first->name()) + "     \" " +
         Fixed(first->fnomvoltage, 6, 2) + "  \"1 \"   " + std::to_string(second->num()) + " \"" +
         trimmed(second->name()) + "     \" " + Fixed(second->fnomvoltage, 6, 2) + "  \"1 \"  " + "1 : #9 " + "\"" +
         file + "\"" + model;
}
