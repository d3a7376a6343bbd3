// The limit set's field table (voltage limits, percentages, rating-set choices, advanced
// monitoring rules, screening values), its identification text, copying settings from
// another set and its record in the binary case file.
#include <algorithm>
#include <string_view>
#include <utility>

#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/DeviceFieldSupport.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/LimitSetNames.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TLimitSet;
using ks_device_fields::FirstLetter;

constexpr int kBranchRateSets = 15, kBusRateSets = 4;

// Rating sets: shown by their letter names, typed as a letter ("A" is 1); a letter beyond
// the choices leaves the set as it was.
std::string RateSetName(int count, std::uint8_t set) {
  if (set >= 1 && set <= count) return std::string(1, static_cast<char>('A' + set - 1));
  return std::to_string(set);
}
bool PutRateSet(int count, std::uint8_t& set, const std::string& text) {
  const char c = FirstLetter(text);
  if (c >= 'A' && c - 'A' + 1 <= count) set = static_cast<std::uint8_t>(c - 'A' + 1);
  return true;
}

// Every accepted change invalidates what monitoring computed from the set.
void Touched(TItem& s) {
  if (s.theps) s.theps->SetTimeModified();
}

template <std::uint8_t TItem::*Set, int Count>
std::string RateText(const TItem& s) { return RateSetName(Count, s.*Set); }
template <std::uint8_t TItem::*Set, int Count>
bool PutRate(TItem& s, const std::string& text) {
  PutRateSet(Count, s.*Set, text);
  Touched(s);
  return true;
}
// Fields whose two locations are the base-case and post-contingency rating sets.
template <std::uint8_t TItem::*Base, std::uint8_t TItem::*Post, int Count>
std::string RatePairText(const TItem& s, std::int32_t loc) { return RateSetName(Count, loc == 1 ? s.*Post : s.*Base); }
template <std::uint8_t TItem::*Base, std::uint8_t TItem::*Post, int Count>
bool PutRatePair(TItem& s, std::int32_t loc, const std::string& text) {
  PutRateSet(Count, loc == 1 ? s.*Post : s.*Base, text);
  Touched(s);
  return true;
}

// Percent fields: the stored fraction shown times 100.
template <float TItem::*F>
double PercentOf(const TItem& s) { return s.*F * 100.0; }
template <float TItem::*F>
void SetPercentOf(TItem& s, double v) {
  s.*F = static_cast<float>(v / 100.0);
  Touched(s);
}
double InterfacePercentAt(const TItem& s, std::int32_t loc) {
  return (loc == 1 ? s.NomogramInterfacePercent : s.InterfacePercent) * 100.0;
}
void SetInterfacePercentAt(TItem& s, std::int32_t loc, double v) {
  (loc == 1 ? s.NomogramInterfacePercent : s.InterfacePercent) = static_cast<float>(v / 100.0);
  Touched(s);
}
float* ScreenPercentMember(TItem& s, std::int32_t loc) {
  switch (loc) {
    case 0: return &s.ScreenBranchPercent;
    case 1: return &s.ScreenInterfacePercent;
    case 3: return &s.ScreenBusPairPercent;
    default: return nullptr;
  }
}
double ScreenPercentAt(const TItem& s, std::int32_t loc) {
  const float* f = ScreenPercentMember(const_cast<TItem&>(s), loc);
  return f ? *f * 100.0 : 0.0;
}
void SetScreenPercentAt(TItem& s, std::int32_t loc, double v) {
  if (float* f = ScreenPercentMember(s, loc)) *f = static_cast<float>(v / 100.0);
  Touched(s);
}
double ScreenTolAt(const TItem& s, std::int32_t loc) {
  return loc == 0 ? s.ScreenTolLowVolt : loc == 1 ? s.ScreenTolHighVolt : s.ScreenTolChangeVolt;
}
void SetScreenTolAt(TItem& s, std::int32_t loc, double v) {
  (loc == 0 ? s.ScreenTolLowVolt : loc == 1 ? s.ScreenTolHighVolt : s.ScreenTolChangeVolt) = static_cast<float>(v);
  Touched(s);
}
double ScreenMult(const TItem& s) { return s.ScreenLowVoltMult; }
void SetScreenMult(TItem& s, double v) {
  s.ScreenLowVoltMult = static_cast<float>(std::max(0.0, v));
  Touched(s);
}

template <float TItem::*F>
double RealOf(const TItem& s) { return s.*F; }
template <float TItem::*F>
void SetRealOf(TItem& s, double v) {
  s.*F = static_cast<float>(v);
  Touched(s);
}
template <bool TItem::*F>
std::int32_t FlagOf(const TItem& s) { return s.*F ? 1 : 0; }
template <bool TItem::*F>
void SetFlagOf(TItem& s, std::int32_t v) {
  s.*F = v != 0;
  Touched(s);
}

// The advanced-monitoring family: location 1 the never-report rule, 2 the always-report
// rule, 3 the voltage-change switch.
std::int32_t RuleAt(const TItem& s, std::int32_t loc) {
  switch (loc) {
    case 1: return s.fALMNeverReportViolations;
    case 2: return s.fALMAlwaysReportViolations;
    case 3: return s.fALMHowToMonitorVoltageChanges;
    default: return 0;
  }
}
void SetRuleAt(TItem& s, std::int32_t loc, std::int32_t v) {
  if (loc == 1) s.fALMNeverReportViolations = v != 0;
  if (loc == 2) s.fALMAlwaysReportViolations = v != 0;
  if (loc == 3) s.fALMHowToMonitorVoltageChanges = v != 0;
  Touched(s);
}
// The amounts of the two rules (fields 697 to 700 at locations 1 and 2).
template <float TItem::*Never, float TItem::*Always>
double AmountAt(const TItem& s, std::int32_t loc) { return loc == 2 ? s.*Always : loc == 1 ? s.*Never : 0.0; }
template <float TItem::*Never, float TItem::*Always>
void SetAmountAt(TItem& s, std::int32_t loc, double v) {
  if (loc == 1) s.*Never = static_cast<float>(v);
  if (loc == 2) s.*Always = static_cast<float>(v);
  Touched(s);
}

std::string AmpMVAText(const TItem& s) { return s.LimBranchAmpMVA == 0 ? "Amp/MVA" : "MVA"; }
bool PutAmpMVA(TItem& s, const std::string& text) {
  const char c = FirstLetter(text);
  if (c == 'A') s.LimBranchAmpMVA = 0;
  if (c == 'M') s.LimBranchAmpMVA = 1;
  Touched(s);
  return true;
}
std::string EndText(const TItem& s) { return s.LimBranchEndMonitor == 1 ? "Lower" : "Higher"; }
bool PutEnd(TItem& s, const std::string& text) {
  const char c = FirstLetter(text);
  if (c == 'H') s.LimBranchEndMonitor = 0;
  if (c == 'L') s.LimBranchEndMonitor = 1;
  Touched(s);
  return true;
}
std::string LimitCostText(const TItem& s) { return s.UseLimitCost ? "Yes" : "No"; }
bool PutLimitCost(TItem& s, const std::string& text) {
  const char c = FirstLetter(text);
  if (c == 'Y') s.UseLimitCost = true;
  if (c == 'N') s.UseLimitCost = false;
  Touched(s);
  return true;
}
const std::string& NameOf(const TItem& s) { return s.Name; }
void SetNameOf(TItem& s, const std::string& name) {
  s.Name = name;
  Touched(s);
}

constexpr std::string_view kBranchChoices[] = {"A", "B", "C", "D", "E", "F", "G", "H",
                                               "I", "J", "K", "L", "M", "N", "O"};
constexpr std::string_view kBusChoices[] = {"A", "B", "C", "D"};
constexpr std::string_view kAmpMVAChoices[] = {"MVA", "Amp/MVA"};
constexpr std::string_view kEndChoices[] = {"Lower", "Higher"};
constexpr std::string_view kYesNoMixed[] = {"YES", "NO"};
constexpr const char* kBranchRateNames[] = {"BranchRateSet", "BranchRateSetCTG"};
constexpr const char* kInterfaceRateNames[] = {"InterfaceRateSet", "InterfaceRateSetCTG"};
constexpr const char* kBusPairRateNames[] = {"BusPairRateSet", "BusPairRateSetCTG"};
constexpr const char* kInterfacePercentNames[] = {"InterfacePercent", "NomogramPercent"};
constexpr const char* kRuleNames[] = {"", "NeverReport", "AlwaysReport", "VoltChangePercent"};
constexpr const char* kBranchIncNames[] = {"", "NeverBranchInc", "AlwaysBranchInc"};
constexpr const char* kLowVoltDecNames[] = {"", "NeverLowVoltDec", "AlwaysLowVoltDec"};
constexpr const char* kHighVoltIncNames[] = {"", "NeverHighVoltInc", "AlwaysHighVoltInc"};
constexpr const char* kInterfaceIncNames[] = {"", "NeverInterfaceInc", "AlwaysInterfaceInc"};
constexpr const char* kScreenPercentNames[] = {"ScreenBranchPercent", "ScreenInterfacePercent", "",
                                               "ScreenBusPairPercent"};
constexpr const char* kScreenTolNames[] = {"ScreenTolLowVolt", "ScreenTolHighVolt", "ScreenTolChangeVolt"};

constexpr std::int32_t kEdit = 10000;

constexpr TKsFieldRow kLimitSetRows[] = {
    KsProperty<&NameOf, &SetNameOf>(ksfield::LSName, "Name").Auth(kEdit),
    KsField<&TItem::Num>(ksfield::LSNum, "Number").NoWrite(),
    KsProperty<&AmpMVAText, &PutAmpMVA>(ksfield::LSAmpMVA, "AmpMVA").Choices(kAmpMVAChoices).Auth(kEdit),
    KsProperty<&EndText, &PutEnd>(ksfield::LSEndMonitor, "MonitorEnd").Choices(kEndChoices).Auth(kEdit),
    KsProperty<&RatePairText<&TItem::LineRateSet, &TItem::fPostCTGLineRateSet, kBranchRateSets>,
               &PutRatePair<&TItem::LineRateSet, &TItem::fPostCTGLineRateSet, kBranchRateSets>>(
        ksfield::LSLineRateSet, nullptr)
        .LocationNames(kBranchRateNames)
        .Choices(kBranchChoices)
        .Auth(kEdit),
    KsProperty<&RatePairText<&TItem::InterfaceRateSet, &TItem::fPostCTGInterfaceRateSet, kBranchRateSets>,
               &PutRatePair<&TItem::InterfaceRateSet, &TItem::fPostCTGInterfaceRateSet, kBranchRateSets>>(
        ksfield::LSInterfaceRateSet, nullptr)
        .LocationNames(kInterfaceRateNames)
        .Choices(kBranchChoices)
        .Auth(kEdit),
    KsProperty<&RateText<&TItem::BusHighRateSet, kBusRateSets>, &PutRate<&TItem::BusHighRateSet, kBusRateSets>>(
        ksfield::LSBusHighRateSet, "HighVoltRateSet")
        .Choices(kBusChoices)
        .Auth(kEdit),
    KsProperty<&RateText<&TItem::BusLowRateSet, kBusRateSets>, &PutRate<&TItem::BusLowRateSet, kBusRateSets>>(
        ksfield::LSBusLowRateSet, "LowVoltRateSet")
        .Choices(kBusChoices)
        .Auth(kEdit),
    KsProperty<&RateText<&TItem::CtgBusHighRateSet, kBusRateSets>,
               &PutRate<&TItem::CtgBusHighRateSet, kBusRateSets>>(ksfield::LSCtgBusHighRateSet,
                                                                   "HighVoltRateSetCTG")
        .Choices(kBusChoices)
        .Auth(kEdit),
    KsProperty<&RateText<&TItem::CtgBusLowRateSet, kBusRateSets>, &PutRate<&TItem::CtgBusLowRateSet, kBusRateSets>>(
        ksfield::LSCtgBusLowRateSet, "LowVoltRateSetCTG")
        .Choices(kBusChoices)
        .Auth(kEdit),
    KsProperty<&FlagOf<&TItem::Disabled>, &SetFlagOf<&TItem::Disabled>>(ksfield::LSDisabled, "Disabled")
        .YesNo()
        .Auth(kEdit),
    KsProperty<&LimitCostText, &PutLimitCost>(ksfield::LSUseLimitCost, "UseLimitCost")
        .Choices(kYesNoMixed)
        .Auth(kEdit),
    KsProperty<&RealOf<&TItem::lowVoltageSolutionFlag>, &SetRealOf<&TItem::lowVoltageSolutionFlag>>(
        ksfield::LSLowVSuspectCutoff, "LowVoltCutoff")
        .Auth(kEdit),
    KsProperty<&RealOf<&TItem::PUHigh>, &SetRealOf<&TItem::PUHigh>>(ksfield::LSPUHigh, "HighVolt").Auth(kEdit),
    KsProperty<&RealOf<&TItem::PULow>, &SetRealOf<&TItem::PULow>>(ksfield::LSPULow, "LowVolt").Auth(kEdit),
    KsProperty<&RealOf<&TItem::CtgPUHigh>, &SetRealOf<&TItem::CtgPUHigh>>(ksfield::LSCtgPUHigh, "HighVoltCTG")
        .Auth(kEdit),
    KsProperty<&RealOf<&TItem::CtgPULow>, &SetRealOf<&TItem::CtgPULow>>(ksfield::LSCtgPULow, "LowVoltCTG")
        .Auth(kEdit),
    KsProperty<&PercentOf<&TItem::LinePercent>, &SetPercentOf<&TItem::LinePercent>>(ksfield::LSLinePercent,
                                                                                    "BranchPercent")
        .Auth(kEdit),
    KsProperty<&InterfacePercentAt, &SetInterfacePercentAt>(ksfield::LSInterfacePercent, nullptr)
        .LocationNames(kInterfacePercentNames)
        .Auth(kEdit),
    KsProperty<&FlagOf<&TItem::fGroupSpecificAdvancedLimitMonitoring>,
               &SetFlagOf<&TItem::fGroupSpecificAdvancedLimitMonitoring>>(ksfield::LSGroupSpecificAdvancedLimMon,
                                                                          "UseSetCTGMon")
        .YesNo()
        .Auth(kEdit),
    KsProperty<&RuleAt, &SetRuleAt>(ksfield::CTG_WhatToDoWithBC, nullptr).LocationNames(kRuleNames).YesNo().Auth(kEdit),
    KsProperty<&FlagOf<&TItem::fALMReportViolationBusDisconnected>,
               &SetFlagOf<&TItem::fALMReportViolationBusDisconnected>>(ksfield::CTG_BCDiscBusReporting, "MonDiscBus")
        .YesNo()
        .Auth(kEdit),
    KsProperty<&AmountAt<&TItem::fNRVIncreaseLineFlows, &TItem::fARVIncreaseLineFlows>,
               &SetAmountAt<&TItem::fNRVIncreaseLineFlows, &TItem::fARVIncreaseLineFlows>>(ksfield::CTG_BCFlows,
                                                                                          nullptr)
        .LocationNames(kBranchIncNames)
        .Auth(kEdit),
    KsProperty<&AmountAt<&TItem::fNRVDecreaseLowBusVolt, &TItem::fARVDecreaseLowBusVolt>,
               &SetAmountAt<&TItem::fNRVDecreaseLowBusVolt, &TItem::fARVDecreaseLowBusVolt>>(ksfield::CTG_BCLowVolt,
                                                                                            nullptr)
        .LocationNames(kLowVoltDecNames)
        .Auth(kEdit),
    KsProperty<&AmountAt<&TItem::fNRVIncreaseHighBusVolt, &TItem::fARVIncreaseHighBusVolt>,
               &SetAmountAt<&TItem::fNRVIncreaseHighBusVolt, &TItem::fARVIncreaseHighBusVolt>>(
        ksfield::CTG_BCHighVolt, nullptr)
        .LocationNames(kHighVoltIncNames)
        .Auth(kEdit),
    KsProperty<&AmountAt<&TItem::fNRVIncreaseInterfaceFlows, &TItem::fARVIncreaseInterfaceFlows>,
               &SetAmountAt<&TItem::fNRVIncreaseInterfaceFlows, &TItem::fARVIncreaseInterfaceFlows>>(
        ksfield::CTG_BCInterface, nullptr)
        .LocationNames(kInterfaceIncNames)
        .Auth(kEdit),
    KsProperty<&RatePairText<&TItem::BusPairRateSet, &TItem::PostCTGBusPairRateSet, kBranchRateSets>,
               &PutRatePair<&TItem::BusPairRateSet, &TItem::PostCTGBusPairRateSet, kBranchRateSets>>(
        ksfield::LSBusPairRateSet, nullptr)
        .LocationNames(kBusPairRateNames)
        .Choices(kBusChoices)
        .Auth(kEdit),
    KsProperty<&PercentOf<&TItem::BusPairPercent>, &SetPercentOf<&TItem::BusPairPercent>>(
        ksfield::LSBusPairPercent, "BusPairPercent")
        .Auth(kEdit),
    KsProperty<&ScreenPercentAt, &SetScreenPercentAt>(ksfield::ScreenPercent, nullptr)
        .LocationNames(kScreenPercentNames)
        .Auth(kEdit),
    KsProperty<&ScreenTolAt, &SetScreenTolAt>(ksfield::ScreenTol, nullptr).LocationNames(kScreenTolNames).Auth(kEdit),
    KsProperty<&ScreenMult, &SetScreenMult>(ksfield::ScreenMult, "ScreenLowVoltMult").Auth(kEdit),
};

constexpr std::pair<TSGFieldType, std::int32_t> kFieldsRequired[] = {
    {ksfield::LSDisabled, 0},        {ksfield::LSLinePercent, 0},      {ksfield::LSLineRateSet, 0},
    {ksfield::LSLineRateSet, 1},     {ksfield::LSAmpMVA, 0},           {ksfield::LSInterfacePercent, 0},
    {ksfield::LSInterfaceRateSet, 0}, {ksfield::LSInterfaceRateSet, 1}, {ksfield::LSPULow, 0},
    {ksfield::LSPUHigh, 0}};
}  // namespace

KS_CLASS_IMPL(TLimitSet, .Name = "LimitSet", .PrettyName = "Limit Set", .Path = "Limit Monitoring",
              .Fields = kLimitSetRows, .Keys = KsKeys({ksfield::LSName, 0}), .DataMaintainer = dmsupYes)

// ---- Identification and copies

std::string TLimitSet::whoAmI(TIDType idBy, int option) const {
  const std::string name = Trim(Name);
  const std::string num = std::to_string(Num);
  auto padded = [&] {
    std::string n = num;
    if (option > 0 && static_cast<int>(n.size()) < option) n.insert(0, static_cast<std::size_t>(option) - n.size(), ' ');
    return n;
  };
  switch (idBy) {
    case idNum:
    case idNumKV: return padded();
    case idNameNum:
    case idNameNumKV: return name + " (" + num + ")";
    case idNumName:
    case idNumNameKV: return num + " (" + name + ")";
    case idName:
    case idNameKV: return name;
    default: return {};
  }
}

std::uint8_t TLimitSet::GetLimitBranchAmpMVA(std::uint8_t value, bool neverUseAmps) {
  return neverUseAmps ? 1 : value;
}

void TLimitSet::CopySettingsFrom(const TLimitSet& other) {
  fPostCTGLineRateSet = other.fPostCTGLineRateSet;
  fPostCTGInterfaceRateSet = other.fPostCTGInterfaceRateSet;
  Disabled = other.Disabled;
  LimBranchAmpMVA = other.LimBranchAmpMVA;
  LimBranchEndMonitor = other.LimBranchEndMonitor;
  PULow = other.PULow;
  PUHigh = other.PUHigh;
  CtgPULow = other.CtgPULow;
  CtgPUHigh = other.CtgPUHigh;
  lowVoltageSolutionFlag = other.lowVoltageSolutionFlag;
  IncludeDeadBuses = other.IncludeDeadBuses;
  UseLimitCost = other.UseLimitCost;
  LinePercent = other.LinePercent;
  InterfacePercent = other.InterfacePercent;
  NomogramInterfacePercent = other.NomogramInterfacePercent;
  LineRateSet = other.LineRateSet;
  InterfaceRateSet = other.InterfaceRateSet;
  BusLowRateSet = other.BusLowRateSet;
  BusHighRateSet = other.BusHighRateSet;
  CtgBusLowRateSet = other.CtgBusLowRateSet;
  CtgBusHighRateSet = other.CtgBusHighRateSet;
  ScreenBranchPercent = other.ScreenBranchPercent;
  ScreenInterfacePercent = other.ScreenInterfacePercent;
  ScreenBusPairPercent = other.ScreenBusPairPercent;
  ScreenTolLowVolt = other.ScreenTolLowVolt;
  ScreenTolHighVolt = other.ScreenTolHighVolt;
  ScreenTolChangeVolt = other.ScreenTolChangeVolt;
  ScreenLowVoltMult = other.ScreenLowVoltMult;
  Bids = other.Bids;
}

// ---- The case-file record

namespace {
void ReadCostCurve(TKsRecordReader& r, std::vector<TLimitCostPoint>& points) {
  points.clear();
  const std::int32_t n = r.ReadCount32(8);
  r.ReadByte();
  for (std::int32_t i = 0; i < n; ++i) {
    TLimitCostPoint p;
    p.Xval = r.ReadSingle();
    p.Yval = r.ReadSingle();
    points.push_back(p);
  }
}
void WriteCostCurve(TKsRecordWriter& w, const std::vector<TLimitCostPoint>& points) {
  w.WriteInteger(static_cast<std::int32_t>(points.size()));
  w.WriteByte(0);
  for (const TLimitCostPoint& p : points) {
    w.WriteSingle(p.Xval);
    w.WriteSingle(p.Yval);
  }
}
std::uint8_t ValidRateSet(std::uint8_t v) { return (v == 0 || v > kBranchRateSets) ? 1 : v; }
}  // namespace

void TLimitSet::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= 389)
    w.WriteInteger(Num);
  else
    w.WriteByte(static_cast<std::uint8_t>(Num));
  w.WriteString(Name);
  w.WriteSingle(PULow);
  w.WriteSingle(PUHigh);
  w.WriteSingle(LinePercent);
  w.WriteSingle(InterfacePercent);
  if (v >= 69) w.WriteSingle(NomogramInterfacePercent);
  w.WriteBool(Disabled);
  if (v >= 444) {
    w.WriteByte(LineRateSet);
    w.WriteByte(fPostCTGLineRateSet);
    w.WriteByte(InterfaceRateSet);
    w.WriteByte(fPostCTGInterfaceRateSet);
  } else {
    w.WriteByte(static_cast<std::uint8_t>(LineRateSet % 10 + 10 * (fPostCTGLineRateSet % 10)));
    w.WriteByte(static_cast<std::uint8_t>(InterfaceRateSet % 10 + 10 * (fPostCTGInterfaceRateSet % 10)));
  }
  if (v >= 113) {
    w.WriteByte(BusLowRateSet);
    w.WriteByte(BusHighRateSet);
  }
  std::uint8_t flags = 0;
  if (LimBranchAmpMVA & 1) flags |= KsBitMask(1);
  if (LimBranchAmpMVA > 1) flags |= KsBitMask(2);
  if (IncludeDeadBuses) flags |= KsBitMask(3);
  w.WriteByte(flags);
  if (v >= 75) {
    w.WriteBool(UseLimitCost);
    WriteCostCurve(w, Bids);
  }
  if (v >= 137) {
    w.WriteSingle(CtgPULow);
    w.WriteSingle(CtgPUHigh);
    w.WriteByte(CtgBusLowRateSet);
    w.WriteByte(CtgBusHighRateSet);
  }
  if (v >= 247) {
    std::uint8_t alm = 0;
    if (fGroupSpecificAdvancedLimitMonitoring) alm |= KsBitMask(1);
    if (fALMNeverReportViolations) alm |= KsBitMask(2);
    if (fALMAlwaysReportViolations) alm |= KsBitMask(3);
    if (fALMReportViolationBusDisconnected) alm |= KsBitMask(4);
    if (fALMHowToMonitorVoltageChanges) alm |= KsBitMask(5);
    w.WriteByte(alm);
    for (float f : {fNRVIncreaseLineFlows, fNRVDecreaseLowBusVolt, fNRVIncreaseHighBusVolt, fNRVIncreaseInterfaceFlows,
                    fARVIncreaseLineFlows, fARVDecreaseLowBusVolt, fARVIncreaseHighBusVolt, fARVIncreaseInterfaceFlows})
      w.WriteSingle(f);
  }
  if (v >= 443)
    for (float f : {ScreenBranchPercent, ScreenInterfacePercent, ScreenBusPairPercent, ScreenTolLowVolt,
                    ScreenTolHighVolt, ScreenTolChangeVolt})
      w.WriteSingle(f);
  if (v >= 444) {
    w.WriteByte(BusPairRateSet);
    w.WriteByte(PostCTGBusPairRateSet);
    w.WriteSingle(BusPairPercent);
  }
  if (v >= 472) w.WriteSingle(ScreenLowVoltMult);
  if (v >= 389) w.WriteInteger(0);
}

TLimitSet::TLimitSet(TKsRecordReader& r, TPowerSystem* ps) : theps(ps) {
  SetDefaultFields();
  const std::int32_t v = r.Version();
  Num = v >= 389 ? r.ReadInteger() : r.ReadByte();
  Name = r.ReadString();
  PULow = r.ReadSingle();
  PUHigh = r.ReadSingle();
  LinePercent = r.ReadSingle();
  InterfacePercent = r.ReadSingle();
  NomogramInterfacePercent = v >= 69 ? r.ReadSingle() : 1.0f;
  Disabled = r.ReadBool();
  if (v >= 444) {
    LineRateSet = ValidRateSet(r.ReadByte());
    fPostCTGLineRateSet = ValidRateSet(r.ReadByte());
    InterfaceRateSet = ValidRateSet(r.ReadByte());
    fPostCTGInterfaceRateSet = ValidRateSet(r.ReadByte());
  } else {
    auto split = [&](std::uint8_t& base, std::uint8_t& post) {
      const std::uint8_t b = r.ReadByte();
      base = ValidRateSet(static_cast<std::uint8_t>(b % 10));
      const std::uint8_t p = static_cast<std::uint8_t>(b / 10);
      post = p == 0 ? base : ValidRateSet(p);
    };
    split(LineRateSet, fPostCTGLineRateSet);
    split(InterfaceRateSet, fPostCTGInterfaceRateSet);
  }
  BusLowRateSet = BusHighRateSet = 1;
  if (v >= 113) {
    BusLowRateSet = r.ReadByte();
    BusHighRateSet = r.ReadByte();
  }
  const std::uint8_t flags = r.ReadByte();
  LimBranchAmpMVA = static_cast<std::uint8_t>((KsBit(flags, 1) ? 1 : 0) + (KsBit(flags, 2) ? 2 : 0));
  IncludeDeadBuses = KsBit(flags, 3);
  if (v >= 75) {
    UseLimitCost = r.ReadBool();
    ReadCostCurve(r, Bids);
  }
  if (v >= 137 || (v >= 134 && KsBit(flags, 4))) {
    CtgPULow = r.ReadSingle();
    CtgPUHigh = r.ReadSingle();
    CtgBusLowRateSet = r.ReadByte();
    CtgBusHighRateSet = r.ReadByte();
  } else {
    CtgPULow = PULow;
    CtgPUHigh = PUHigh;
    CtgBusLowRateSet = BusLowRateSet;
    CtgBusHighRateSet = BusHighRateSet;
  }
  if (v >= 247) {
    const std::uint8_t alm = r.ReadByte();
    fGroupSpecificAdvancedLimitMonitoring = KsBit(alm, 1);
    fALMNeverReportViolations = KsBit(alm, 2);
    fALMAlwaysReportViolations = KsBit(alm, 3);
    fALMReportViolationBusDisconnected = KsBit(alm, 4);
    fALMHowToMonitorVoltageChanges = KsBit(alm, 5);
    for (float* f : {&fNRVIncreaseLineFlows, &fNRVDecreaseLowBusVolt, &fNRVIncreaseHighBusVolt,
                     &fNRVIncreaseInterfaceFlows, &fARVIncreaseLineFlows, &fARVDecreaseLowBusVolt,
                     &fARVIncreaseHighBusVolt, &fARVIncreaseInterfaceFlows})
      *f = r.ReadSingle();
  }
  if (v >= 443)
    for (float* f : {&ScreenBranchPercent, &ScreenInterfacePercent, &ScreenBusPairPercent, &ScreenTolLowVolt,
                     &ScreenTolHighVolt, &ScreenTolChangeVolt})
      *f = r.ReadSingle();
  if (v >= 444) {
    BusPairRateSet = r.ReadByte();
    PostCTGBusPairRateSet = r.ReadByte();
    BusPairPercent = r.ReadSingle();
  }
  if (v >= 472) ScreenLowVoltMult = r.ReadSingle();
  if (v >= 389) r.Skip(r.ReadCount32(1));
  LimBranchEndMonitor = 0;
  lowVoltageSolutionFlag = 0;
}

std::unique_ptr<TSGFieldList> TLimitSet::TClass::RequiredFieldsThatAreNotKeys() const {
  std::unique_ptr<TSGFieldList> list = TKsObject::TClass::RequiredFieldsThatAreNotKeys();
  if (!list) list = std::make_unique<TSGFieldList>();
  for (const auto& [field, location] : kFieldsRequired) list->addfield(field, location);
  return list;
}
