#include "foundation/fields/globtype.h"

#include <algorithm>
#include <atomic>

#include "foundation/numtext/NumberFormat.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"


// ---------------------------------------------------------------------------------------
// TSGFieldList

int TSGFieldList::Add(std::unique_ptr<TSGFieldTypeBusLoc> item) {
  items_.push_back(std::move(item));
  return Count() - 1;
}

void TSGFieldList::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  items_.erase(items_.begin() + index);
}

void TSGFieldList::Sort(TSGFieldTypeBusLocCompare compare) {
  // A merge sort: stays within the list even when a comparison is inconsistent.
  std::stable_sort(items_.begin(), items_.end(), [compare](const auto& a, const auto& b) {
    return compare(a.get(), b.get()) < 0;
  });
}

TSGFieldTypeBusLoc* TSGFieldList::addfield(TSGFieldType field, std::int32_t location) {
  return addfield(field, location, SGFormatNotSpecified, SGFormatNotSpecified);
}

TSGFieldTypeBusLoc* TSGFieldList::addfield(TSGFieldType field, std::int32_t location, std::int32_t digits,
                                           std::int32_t rod) {
  items_.push_back(std::make_unique<TSGFieldTypeBusLoc>(field, location, digits, rod));
  return items_.back().get();
}

void TSGFieldList::insertfield(int index, TSGFieldType field, std::int32_t location) {
  if (index < 0 || index > Count()) RaiseListIndexError(index);
  items_.insert(items_.begin() + index, std::make_unique<TSGFieldTypeBusLoc>(field, location));
}

TSGFieldTypeBusLoc* TSGFieldList::item(int index) const {
  if (index < 0) RaiseListIndexError(index);
  return index < Count() ? items_[index].get() : nullptr;
}

int TSGFieldList::findfield(TSGFieldType field, std::int32_t location) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i]->TheField == field && items_[i]->busloc == location) return i;
  return -1;
}

int TSGFieldList::findfieldAnyBusLoc(TSGFieldType field) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i]->TheField == field) return i;
  return -1;
}

TSGFieldType TSGFieldList::findfield(std::string_view variableName, std::int32_t location) const {
  TSGFieldType result = 0;
  for (const auto& d : items_)
    if (d->busloc == location && SameText(SGFieldTypeInfo(d->TheField).VariableName, variableName))
      result = d->TheField;
  return result;
}

std::string TSGFieldList::getAbbrev(int index) const {
  const TSGFieldTypeBusLoc* d = item(index);
  if (d == nullptr) return {};
  std::string name(SGFieldTypeInfo(d->TheField).VariableName);
  if (d->busloc != 0) name += "__" + IntToStrWidth(d->busloc, 0);
  return name;
}

void TSGFieldList::removeField(TSGFieldType field, std::int32_t location) {
  std::erase_if(items_, [&](const auto& d) { return d->TheField == field && d->busloc == location; });
}

void TSGFieldList::RemoveFieldAnyBusLoc(TSGFieldType field) {
  std::erase_if(items_, [&](const auto& d) { return d->TheField == field; });
}

int CompareSGFieldTypeBusLocByName(const TSGFieldTypeBusLoc* a, const TSGFieldTypeBusLoc* b) {
  const int byName = CompareText(TrimView(SGFieldTypeInfo(a->TheField).VariableName),
                                       TrimView(SGFieldTypeInfo(b->TheField).VariableName));
  if (byName != 0) return byName;
  if (a->busloc != b->busloc) return a->busloc < b->busloc ? -1 : 1;
  return 0;
}

// ---------------------------------------------------------------------------------------
// Case-file formats

namespace {

// Keyword written, keyword accepted for saving, keyword accepted for opening (empty: none).
struct FormatKeywords {
  std::string_view text, save, open;
};

constexpr std::array<FormatKeywords, KsFileTypeCount> MakeKeywords() {
  std::array<FormatKeywords, KsFileTypeCount> k{};
  auto all = [&](TKsFileType t, std::string_view s) { k[t] = {s, s, s}; };
  auto saveOnly = [&](TKsFileType t, std::string_view s) { k[t] = {s, s, {}}; };
  all(KsKSB, "KSB");
  k[KsKSV_NeverUseThisAgain] = {"KSV", {}, {}};
  k[KsPTI] = {"PTI", {}, "PTI"};
  all(KsPTI27, "PTI27");
  all(KsPTI26, "PTI26");
  all(KsPTI25, "PTI25");
  all(KsPTI24, "PTI24");
  all(KsPTI23, "PTI23");
  k[KsGE] = {"GE", {}, "GE"};
  all(KsCF, "CF");
  saveOnly(KsKSB5, "KSB5");
  k[KsKSC_NeverUseThisAgain] = {"KSC", {}, {}};
  k[KsKSP] = {"KSP", {}, {}};
  saveOnly(KsKSB6a, "KSB6");
  saveOnly(KsKSB70, "KSB7");
  saveOnly(KsKSB80, "KSB8");
  all(KsAUX, "AUX");
  saveOnly(KsKSB90, "KSB9");
  all(KsPTI29, "PTI29");
  saveOnly(KsKSB100, "KSB10");
  all(KsPTI30, "PTI30");
  saveOnly(KsKSB110, "KSB11");
  all(KsGE15, "GE15");
  all(KsGE14, "GE14");
  saveOnly(KsKSB120, "KSB12");
  all(KsIPF, "IPF");
  saveOnly(KsKSB13, "KSB13");
  all(KsPTI31, "PTI31");
  k[KsAUXSecondary] = {"AUXSecond", "AUXSECOND", {}};
  k[KsAUXLabel] = {"AUXLabel", "AUXLABEL", {}};
  saveOnly(KsKSB14, "KSB14");
  all(KsGE17, "GE17");
  k[KsArevaCSV] = {"ArevaHDB", {}, "AREVAHDB"};
  all(KsPTI32, "PTI32");
  saveOnly(KsKSB15, "KSB15");
  all(KsGE18, "GE18");
  saveOnly(KsKSB16, "KSB16");
  k[KsABBSpiderEMS] = {"ABBSpider", {}, "ABBSpider"};
  all(KsUCTE, "UCTE");
  all(KsPTI33, "PTI33");
  saveOnly(KsKSB17, "KSB17");
  k[KsSiemens] = {"SiemensEMS", {}, "SiemensEMS"};
  k[KsAUXNET] = {"AUXNetwork", "AUXNETWORK", {}};
  saveOnly(KsKSB18, "KSB18");
  all(KsGE19, "GE19");
  k[KsOpenNet] = {"OpenNetEMS", {}, "OpenNetEMS"};
  saveOnly(KsKSB19, "KSB19");
  k[KsMatPower] = {"MatPower", "MATPOWER", "MATPOWER"};
  all(KsGE21, "GE21");
  k[KsPowerVazMF] = {"PowerVazMF", "POWERSIMMF", "POWERSIMMF"};
  saveOnly(KsKSB20, "KSB20");
  all(KsPTI34, "PTI34");
  return k;
}
constexpr std::array<FormatKeywords, KsFileTypeCount> kKeywords = MakeKeywords();

// Descriptions, extensions and dialog indices are filled in by the case-session layer's
// owners as formats are described; until then the records are empty.
constexpr std::array<TKsFileTypeRec, KsFileTypeCount> kFileTypeRecs{};

std::string_view KeywordText(std::string_view text, std::string& buffer) {
  buffer = UpperCase(Trim(text));
  std::string_view s = buffer;
  if (s.size() > 1 && s.front() == '"' && s.back() == '"') s = TrimView(s.substr(1, s.size() - 2));
  return s;
}

template <class Column>
bool ParseFormat(std::string_view text, TKsFileType& fileType, Column column) {
  std::string buffer;
  const std::string_view s = KeywordText(text, buffer);
  // This format is written under another keyword than the one it is read by; its written
  // keyword is read too, so that every written keyword reads back.
  if (SameText(kKeywords[KsPowerVazMF].text, s)) {
    fileType = KsPowerVazMF;
    return true;
  }
  for (int t = 0; t < KsFileTypeCount; ++t) {
    const std::string_view keyword = column(kKeywords[t]);
    if (!keyword.empty() && SameText(keyword, s)) {
      fileType = static_cast<TKsFileType>(t);
      return true;
    }
  }
  return false;
}

}  // namespace

const TKsFileTypeRec& KsFileTypeRec(TKsFileType fileType) {
  return kFileTypeRecs[fileType < KsFileTypeCount ? fileType : 0];
}

std::string CaseFormatToText(TKsFileType fileType) {
  return fileType < KsFileTypeCount ? std::string(kKeywords[fileType].text) : std::string();
}

bool TextToCaseFormat(std::string_view text, TKsFileType& fileType) {
  return ParseFormat(text, fileType, [](const FormatKeywords& k) { return k.save; });
}

bool TextToOpenCaseFormat(std::string_view text, TKsFileType& fileType) {
  return ParseFormat(text, fileType, [](const FormatKeywords& k) { return k.open; });
}

// ---------------------------------------------------------------------------------------
// Application mode. Set on the main thread, read anywhere.

namespace {
std::atomic<TAppMode> gAppMode{amBuild};
std::atomic<TAppSubMode> gAppSubMode{asmBuildCASE};
std::atomic<TAppSubMode> gSavedAppSubMode{asmBuildCASE};
}  // namespace

TAppMode GetAppMode() { return gAppMode.load(std::memory_order_relaxed); }
bool SetAppMode(TAppMode mode) {
  gAppMode.store(mode, std::memory_order_relaxed);
  return true;
}
TAppSubMode GetAppSubMode() { return gAppSubMode.load(std::memory_order_relaxed); }
bool SetAppSubMode(TAppSubMode subMode) {
  gAppSubMode.store(subMode, std::memory_order_relaxed);
  return true;
}
TAppSubMode SaveAppSubMode() {
  const TAppSubMode m = GetAppSubMode();
  gSavedAppSubMode.store(m, std::memory_order_relaxed);
  return m;
}
void RestoreAppSubMode() { SetAppSubMode(gSavedAppSubMode.load(std::memory_order_relaxed)); }

int AppTypeCount() { return 34; }

// ---------------------------------------------------------------------------------------
// Enumeration texts

namespace {

constexpr std::string_view kXFConfigTexts[] = {
    "Wye - Wye",         "Gwye - Wye",         "Wye - Gwye",         "Gwye - Gwye",
    "Wye - Delta",       "Delta - Wye",        "Gwye - Delta",       "Delta - Gwye",
    "Delta - Delta",     "Gwye - Gwye Shunt",  "Shunt Gwye - Gwye",  "Gwye - Wye Shunt",
    "Shunt Wye - Gwye",  "Gwye - Delta Shunt", "Shunt Delta - Gwye", "Shunt Gwye - Gwye Shunt",
    "Unknown"};
constexpr std::string_view kXFConfigSingleTexts[] = {"Unknown",   "Wye",        "GWye",       "Delta",
                                                     "Shunt Wye", "Shunt GWye", "Shunt Delta"};
constexpr std::string_view kMonitorMeaningTexts[] = {"Actual", "Percent", "Actual Deviation",
                                                     "Percent Deviation", "Derivative"};
constexpr std::string_view kMonitorMeaningPrefixes[] = {"", "% ", "Dev ", "%Dev ", "d/dx "};
constexpr std::string_view kIDTypeTexts[] = {"Name",     "Number",          "Name(Number)",
                                             "Number(Name)", "Name_KV",     "Number_KV",
                                             "Name_KV(Number)", "Number(Name_KV)", "Label"};
constexpr std::string_view kBranchStatusTexts[] = {"Open", "Closed", "Open To End", "Open From End"};
constexpr int kMeaningCount = 5;

}  // namespace

std::string XFConfigToText(XFConfigType config) {
  return std::string(kXFConfigTexts[config <= xfconfig_Unknown ? config : xfconfig_Unknown]);
}

std::string XFConfigSingleToText(TXFConfigTypeSingle config) {
  return std::string(kXFConfigSingleTexts[config <= ctsShuntDelta ? config : ctsUnknown]);
}

TXFConfigTypeSingle TextToXFConfigSingle(std::string_view text) {
  for (int i = 0; i <= ctsShuntDelta; ++i)
    if (SameText(kXFConfigSingleTexts[i], text)) return static_cast<TXFConfigTypeSingle>(i);
  return ctsUnknown;
}

void SplitXFConfigText(XFConfigType config, std::string& fromSide, std::string& toSide) {
  if (config >= xfconfig_Unknown) {
    fromSide = toSide = "Unknown";
    return;
  }
  const std::string_view text = kXFConfigTexts[config];
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    fromSide = std::string(text);
    toSide.clear();
    return;
  }
  fromSide = std::string(TrimView(text.substr(0, dash)));
  std::string_view to = TrimView(text.substr(dash + 1));
  constexpr std::string_view kShunt = " Shunt";
  if (to.size() >= kShunt.size() && SameText(to.substr(to.size() - kShunt.size()), kShunt))
    toSide = "SHUNT " + std::string(TrimView(to.substr(0, to.size() - kShunt.size())));
  else
    toSide = std::string(to);
}

std::string MonitorValueMeaningToText(TTSMonitorValueMeaning meaning) {
  return std::string(kMonitorMeaningTexts[meaning < kMeaningCount ? meaning : tsmvmActual]);
}

std::string MonitorValueMeaningPrefix(TTSMonitorValueMeaning meaning) {
  return std::string(kMonitorMeaningPrefixes[meaning < kMeaningCount ? meaning : tsmvmActual]);
}

TTSMonitorValueMeaning TextToMonitorValueMeaning(std::string_view text, TTSMonitorValueMeaningSet allowed) {
  const std::string s = UpperCase(Trim(text));
  if (s.empty()) return tsmvmActual;
  const bool dev = s.find("DEV") != std::string::npos;
  TTSMonitorValueMeaning m = tsmvmActual;
  switch (s[0]) {
    case 'A': m = dev ? tsmvmActualDeviation : tsmvmActual; break;
    case 'D': m = tsmvmDerivative; break;
    case 'P': m = dev ? tsmvmPercentDeviation : tsmvmPercent; break;
    default: break;
  }
  return (allowed & MonitorValueMeaningBit(m)) ? m : tsmvmActual;
}

TTSMonitorValueMeaning NextMonitorValueMeaning(TTSMonitorValueMeaning current, TTSMonitorValueMeaningSet allowed,
                                               std::string& text) {
  TTSMonitorValueMeaning m = current < kMeaningCount ? current : tsmvmActual;
  for (int step = 0; step < kMeaningCount; ++step) {
    m = static_cast<TTSMonitorValueMeaning>((m + 1) % kMeaningCount);
    if (allowed & MonitorValueMeaningBit(m)) {
      text = MonitorValueMeaningToText(m);
      return m;
    }
  }
  text = MonitorValueMeaningToText(current);
  return current;
}

bool TextToIDType(std::string_view text, TIDType& idType) {
  for (TIDType t : {idNum, idNameKV, idLabel}) {
    if (SameText(kIDTypeTexts[t], text)) {
      idType = t;
      return true;
    }
  }
  idType = idNum;
  return false;
}

TIDType NextIDType(TIDType idType) {
  switch (idType) {
    case idNum: return idNameKV;
    case idNameKV: return idLabel;
    case idLabel: return idNum;
    default: return idType;
  }
}

std::string BranchFullStatusToText(TBranchFullStatusType status) {
  return std::string(kBranchStatusTexts[status <= bfstToClosed ? status : bfstOpen]);
}

void ClearLimitSet(std::array<std::int32_t, 15>& limits) { limits.fill(0); }

std::string LimitSetLetter(std::uint8_t number, int count) {
  if (number == 0 || number > count) return {};
  return std::string(1, char(64 + number));
}

int LimitSetFromLetter(std::string_view text, int defaultValue, int count) {
  const std::string_view s = TrimView(text);
  if (s.empty()) return defaultValue;
  const int n = static_cast<unsigned char>(AsciiUpper(s[0])) - 64;
  return (n > 0 && n <= count) ? n : defaultValue;
}

int NextLimitSet(int number, int count) { return number < count ? number + 1 : 1; }
