#include "case/container/KeyLookup.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/interfaces/Interface.h"
#include "platform/StrUtils.h"

namespace {

// The order in which classes are tested; a class's rule takes its row. Rows marked true also
// take every class derived from theirs, before any later row could.
struct TKeyDispatchRow {
  const char* ClassName;
  bool Descendants;
};

constexpr TKeyDispatchRow kKeyDispatch[] = {
    {"TBus", false}, {"TGen", false}, {"TGenVarLim", false}, {"TBusLoad", false},
    {"TSwitchedSHunt", false}, {"TTRLine", true}, {"TXFormer", false}, {"TLineShunts", false},
    {"TIsland", false}, {"TSubnet", false}, {"TSuperbus", false}, {"TArea", false},
    {"TBalancingAuthority", false}, {"TDCLine", false}, {"TVSCDCLine", false},
    {"TMultiTerminalDC", false}, {"TMTDCBus", false}, {"TMTDCConverter", false},
    {"TMTDCLine", false}, {"TTSFeederType", false}, {"TTSClimateLoadModelGroup", false},
    {"TVoltageControlGroup", false}, {"TTSLoadComponent", false}, {"TBusPair", false},
    {"TBranchLimitName", false}, {"TInterfaceLimitName", false}, {"TBusLimitName", false},
    {"TBusPairLimitName", false}, {"TSubstation", false}, {"TZone", false},
    {"TSuperArea", false}, {"TTieLine", true}, {"TInterface", false},
    {"TInterfaceElement", true}, {"TDFactsObject", false}, {"TCpCyberDevice", false},
    {"TCpCyberEdge", false}, {"TRelayImportData", false}, {"TNomogramInterface", false},
    {"TNomogram", false}, {"TLPVariable", false}, {"TKsLPTabRow", false},
    {"TKsLPOPFCTGViol", false}, {"TDefaultsForOnelines", false}, {"TCtgRec", false},
    {"TCTGRecActive", false}, {"TContingencyPrimary", false},
    {"TCTGStoreToHardDriveField", false}, {"TCTGElementBlock", false},
    {"TRemedialAction", false}, {"TCTGRecNaked", false}, {"TWhatOccurredDuringCTGRec", false},
    {"TViolationCTG", false}, {"TContingencyElement", false},
    {"TCTGElementBlockElement", false}, {"TRemedialActionElement", false},
    {"TViolationCTGNote", false}, {"TGlobalContingencyActionsElement", false},
    {"TCTGSpecialLimitMonitoring", false}, {"TPostPowerFlowActionsElement", false},
    {"TTimeStepAction", false}, {"TCustomMonitor", false}, {"TKsFault", false},
    {"TTSPlayInSignal", false}, {"TTSPlayInInfo", false}, {"TTSPlayIn", false},
    {"TPostPowerFlowSolutionActions", false}, {"TApplicationClass", true},
    {"TApplicationClassOption", true}, {"TATCScenario", false}, {"TTransferLimiter", true},
    {"TBusNumberSwap", false}, {"TBusGroupSwapRec", false}, {"TATCLineChange", false},
    {"TATCLineChangeB", false}, {"TATCGeneratorChange", false}, {"TATCZoneChange", false},
    {"TATCInterfaceChange", false}, {"TATCExtraMonitor", false}, {"TATCFlowValue", false},
    {"TXFCorrection", false}, {"TDFACTSCorrection", false}, {"TStudyTrans", false},
    {"TOwnerObject", false}, {"TBusHub", false}, {"TMSLine", false}, {"T3WXFormer", false},
    {"TGICXFormer", false}, {"TInjectionGroup", false}, {"TPartPoint", true},
    {"TDirection", false}, {"TLimitSet", false}, {"TDDBaseOption", true},
    {"THintOptionObject", false}, {"TKsFormOptions", false}, {"TBusViewFormOptions", false},
    {"TGeoDataViewOptions", false}, {"TGeoDataViewStyle", false},
    {"TOPFSolutionSummary", false}, {"TQVResultListContainer", false},
    {"TKsPVResultListContainer", false}, {"TKsPVInterfaceResultListContainer", false},
    {"TKsQVResultListContainer", false}, {"TBGCalculatedField", false},
    {"TKsTSPlotSeries", false}, {"TKsPVPlotSeries", false}, {"TKsTSVertAxisGroup", false},
    {"TKsPVVertAxisGroup", false}, {"TKsTSSubPlot", false}, {"TKsPVSubPlot", false},
    {"TKsTSPlot", false}, {"TKsPVPlot", false}, {"TTSContingencyElement", false},
    {"TTSContingency", false}, {"TTSLimitMonitor", false}, {"TTSLimitMonitorViolation", false},
    {"TTSTimePointResultEvent", false}, {"TTSTimePointSolutionDetails", false},
    {"TTSObjectStatistic", true}, {"TGICSolution", false}, {"TGICInputVoltObject", false},
    {"TGICResistivityLayerObject", false}, {"TVqTimeScheduleTimePoint", true},
    {"TVqTimeSchedule", true}, {"TTSSolution", false}, {"TCyberPhysicalAnalysisObject", false},
    {"TTSSchedule", false}, {"TSchedSubscription", false}, {"TDisplayObjectConditionPS", false},
    {"TShapeFileExportDescription", false}, {"TKsCaseInformation", false},
    {"TKsCaseComment", false}, {"TTSGenObject", true}, {"TUserDefinedModel", true},
    {"TTSDCLineObject", true}, {"TTSMultiTerminalDCObject", true},
    {"TTSLineShuntObject", true}, {"TTSMeasurementObject", true},
    {"TTSMeasurementObjectPSElement", true}, {"TTSMTDCConverterObject", true},
    {"TTSVSCDCLineObject", true}, {"TTSAreaObject", true}, {"TTSFACRISCRelayModel", false},
    {"TTSTRLineObject", true}, {"TTSSwitchedShuntObject", true}, {"TTSLoadModelObject", true},
    {"TGEMotor", false}, {"TSpecificObjectBid", true}, {"TMutualImpSC", false},
    {"TBCKsObject", true}, {"TKsTavrinSession", false}, {"TScheduledOutage", false},
    {"TScheduledScriptCommand", true}, {"TScheduledOutageStatus", false},
    {"TScheduledOutageAction", false}, {"TArevaDisplayMapping", false},
    {"TCustomMenuNode", false}, {"TArevaImportLabelSpecGeneric", false},
    {"TImportStringFormat", false}, {"TDeviceTypeMap", false}, {"TCSVtoFieldMap", false},
    {"TGICMagLatScalarFunction", false}, {"TGICGeographicRegion", false},
};
constexpr int kKeyDispatchRows = static_cast<int>(std::size(kKeyDispatch));

struct TPlacedRule {
  int Row;  // row of the dispatch table, or kKeyDispatchRows + registration number
  TKeyFieldRule Rule;
};

std::vector<TPlacedRule>& Rules() {
  static std::vector<TPlacedRule> rules;
  return rules;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char u = AsciiUpper(c);
  return (u >= 'A' && u <= 'F') ? u - 'A' + 10 : -1;
}
}  // namespace

int KeyDispatchRow(const std::string& className, bool* descendants) {
  for (int i = 0; i < kKeyDispatchRows; ++i)
    if (className == kKeyDispatch[i].ClassName) {
      if (descendants) *descendants = kKeyDispatch[i].Descendants;
      return i;
    }
  return -1;
}

void RegisterKeyFieldRule(const TKeyFieldRule& rule) {
  if (!rule.Class) return;
  for (TPlacedRule& r : Rules())
    if (r.Rule.Class == rule.Class) {
      r.Rule.Find = rule.Find;
      return;
    }
  TPlacedRule placed{0, rule};
  bool descendants = false;
  placed.Row = KeyDispatchRow(rule.Class->ClassName(), &descendants);
  if (placed.Row >= 0) {
    placed.Rule.MatchDescendants = descendants;
  } else {
    placed.Row = kKeyDispatchRows + static_cast<int>(Rules().size());
  }
  auto& rules = Rules();
  const auto at = std::upper_bound(rules.begin(), rules.end(), placed.Row,
                                   [](int row, const TPlacedRule& r) { return row < r.Row; });
  rules.insert(at, placed);
}

void ClearKeyFieldRules() { Rules().clear(); }

const TKeyFieldRule* KeyFieldRuleFor(TKsObjectClass cls) {
  if (!cls) return nullptr;
  for (const TPlacedRule& r : Rules())
    if (r.Rule.Class == cls || (r.Rule.MatchDescendants && cls->InheritsFrom(r.Rule.Class)))
      return &r.Rule;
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

std::int32_t LeadingInteger(const std::string& text) {
  const std::string_view t = TrimView(text);
  std::int64_t v = 0;
  std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && v < 2147483647LL; ++i)
    v = v * 10 + (t[i] - '0');
  return static_cast<std::int32_t>(std::min<std::int64_t>(v, 2147483647LL) *
                                   ((!t.empty() && t[0] == '-') ? -1 : 1));
}

TBus* BusFromAnyKeyText(TPowerSystem& ps, const std::string& text, std::int32_t& busNum) {
  std::int32_t number = 0;
  if (!KeyTextToInteger(text, number)) number = LeadingInteger(text);
  busNum = number;
  TBus* bus = ps.PSFindBus(number);
  if (!bus) bus = ps.FindBusByName_KV(text);
  if (!bus) bus = BusByLabel(ps, text);
  if (bus) busNum = bus->fnum;
  return bus;
}

namespace {
TInterface* InterfaceByNumber(const TPowerSystem& ps, std::int32_t number) {
  for (const auto& iface : ps.InterfacesSortedList)
    if (iface->Num == number) return iface.get();
  return nullptr;
}
}  // namespace

TInterface* InterfaceFromKeyText(TPowerSystem& ps, TAuxDataKeyTypes keyType, std::int32_t& number,
                                 const std::string& text) {
  number = 1;
  if (keyType == adktPrimary) return ps.FindInterface(Trim(text));
  if (keyType != adktSecondary) return nullptr;
  if (!KeyTextToInteger(text, number)) {
    number = -1;
    return nullptr;
  }
  return InterfaceByNumber(ps, number);
}

TInterface* NewInterfaceFromKeyText(TPowerSystem& ps, TAuxDataKeyTypes keyType, std::int32_t number,
                                    const std::string& text) {
  std::string name = text;
  if (keyType == adktPrimary) {
    number = 0;
    for (const auto& iface : ps.InterfacesSortedList) number = std::max(number, iface->Num);
    if (number == INT32_MAX) return nullptr;  // no number above the highest
    ++number;
  } else if (keyType == adktSecondary) {
    const std::string base = "Interface " + std::to_string(number);
    name = base;
    for (int n = 1; ps.FindInterface(name); ++n) name = base + "_" + std::to_string(n);
  }
  // A name the list already holds (the primary key named an existing interface under another
  // spelling): the existing one serves, unchanged.
  if (TInterface* existing = ps.FindInterface(name)) return existing;
  return ps.InsertInterface(new TInterface(&ps, number, name, BranchLimitArray{}));
}

TKsObject* FindNumberedGroupFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup,
                                          const TNumberedGroupKind& kind) {
  const std::string key = lookup.record.Key(1);
  std::int32_t number = 0;
  std::string name;
  if (lookup.keyType == adktPrimary) {
    if (!KeyTextToInteger(key, number)) return nullptr;
    if (TKsObject* obj = kind.ByNumber(ps, number)) return obj;
    name = std::to_string(number);
  } else if (lookup.keyType == adktSecondary) {
    name = Trim(key);
    if (name.empty()) return nullptr;
    if (TKsObject* obj = kind.ByName(ps, name)) return obj;
    const std::int32_t highest = kind.HighestNumber(ps);
    if (highest >= INT32_MAX) return nullptr;
    number = highest + 1;
  } else {
    return nullptr;
  }
  if (number < 1 || !lookup.record.MayCreate(ps)) return nullptr;
  TKsObject* made = kind.Create(ps, number, name);
  if (made) lookup.record.created = true;
  return made;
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
