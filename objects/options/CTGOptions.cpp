#include "objects/options/CTGOptions.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectText.h"
#include "objects/options/ApplicationClasses.h"
#include "objects/options/SolutionOptions.h"
#include "platform/Utf8.h"

namespace {
using D = TCTGDefaults;
using C = TCTGOptions;
template <int K>
using L = TCTGLiveRecord<K>;

TCTGDefaults MakeFactory(bool screenIncludeVoltage) {
  TCTGDefaults f{};
  f.AllowCTGUseIncTP = true;
  f.MakeUpPowerIslandTolerance = 0.05f;
  f.TPBusMonitorOnlySuperBus = true;
  f.WhatToDoWithBC = 1;
  f.BCFlowsAlwaysMore = 999;
  f.BCLowVoltAlwaysMore = 2;
  f.BCHighVoltAlwaysMore = 2;
  f.BCInterfaceAlwaysMore = 999;
  f.BCVoltSensAlwaysMore = 10;
  f.ReportIDBusBy = 3;
  f.ReportFieldSeparator = '$';
  f.ReportLineFlow = f.ReportInterfaceFlow = f.ReportBusHighVolt = f.ReportBusLowVolt = true;
  f.ReportMaxVioPerType = 9999;
  f.AlwaysSaveResults = true;
  f.SaveInKSB = true;
  f.ScreenNumBranch = 20;
  f.ScreenNumInterface = 10;
  f.ScreenNumBus = 20;
  f.ScreenNumBusPair = 10;
  f.ScreenIncludeVoltage = screenIncludeVoltage;
  f.IslandViolationMinLoadMW = 50;
  f.IslandViolationMinSuperBus = 10;
  return f;
}
const TCTGDefaults kFactory = MakeFactory(true);
const TCTGDefaults kPrimaryFactory = MakeFactory(false);

// ---- Values shared by both sets
double tsModelMaxDelay = 3600;
std::vector<std::string>& TSModelList(bool monitor) {
  static std::vector<std::string> trip, watch;
  return monitor ? watch : trip;
}
std::vector<std::string>& AvailableTypes() {
  static std::vector<std::string> types;
  return types;
}
std::uint8_t descriptionStyle = 0, descriptionSubStyle = 0;

// ---- Checks on a record (shared by the instance setters and the rows of each set)
bool CheckCalculationMethod(D& r, std::int32_t v, std::string& msg) {
  return SetChecked(r.CalculationMethod, v, static_cast<std::uint16_t>(v) <= 2, msg,
                    "Calculation Method must be either AC, DC or DCPS (or for older files the integer 0, 1, or 2)");
}
bool CheckReactivePowerModel(D& r, std::int32_t v, std::string& msg) {
  return SetChecked(r.ReactivePowerModel, v, v >= 0 && v <= 2, msg,
                    "Reactive Power Model must be either Ignore, ConstVolt, or ConstMvar (or for old files either 0, "
                    "1, or 2).");
}
bool CheckMakeUpPower(D& r, std::int32_t v, std::string& msg) {
  return SetChecked(r.UseAreaPartsMakeUpPower, v, v >= 0 && v <= 2, msg, "Makeup power option must be between 0 and 2");
}
bool CheckWhatToDoWithBC(D& r, std::int32_t v, std::string& msg) {
  return SetChecked(r.WhatToDoWithBC, v, v >= 0 && v <= 2, msg,
                    std::to_string(v) + " not a valid setting for what to do with Base Case Violations");
}
bool CheckReportIDBusBy(D& r, std::int32_t v, std::string& msg) {
  return SetChecked(r.ReportIDBusBy, v, v >= 0 && v <= 8, msg, "");
}
bool CheckReportFieldSeparator(D& r, const std::string& v, std::string& msg) {
  constexpr std::string_view allowed = "!#$%&*,;@^~";
  const bool ok = !v.empty() && allowed.find(v[0]) != std::string_view::npos;
  return SetChecked(r.ReportFieldSeparator, ok ? v[0] : '$', ok, msg,
                    "The only Report Fields Separators allowed are ! @ # $ % ^ & * , ; ~");
}
bool CheckReportMaxVioPerType(D& r, std::int64_t v, std::string& msg) {
  return SetChecked(r.ReportMaxVioPerType, static_cast<std::uint32_t>(v), v != 0, msg,
                    "The maximum number of violations to report for each type must be greater than 0");
}
bool CheckFullSave(D& r, std::int32_t v, std::string& msg) {
  return SetChecked(r.FullSave, std::min(v, 255), v >= 0, msg, "FullSave must be greater than zero");
}
bool CheckStoreLODFS(D& r, std::int32_t v, std::string& msg) {
  const int low = v & 0xFF;
  return SetChecked(r.StoreLODFS, low, low <= 2, msg, "StoreLODFs must be between 0 and 2");
}
bool SetResultStorageFile(D& r, const std::string& v, std::string&) {
  std::string path = v;
  const auto p = path.find("%TEMP%");
  if (p != std::string::npos) {
    const char* temp = std::getenv("TEMP");
    path.replace(p, 6, temp ? temp : "");
  }
  r.CTGResultStorageFile = path;
  return true;
}
// A make-up tolerance that is not positive is ignored; the write still succeeds.
bool SetMakeUpTolerance(D& r, double v, std::string&) {
  if (v > 0) r.MakeUpPowerIslandTolerance = static_cast<float>(v);
  return true;
}

// The reporting thresholds refuse negative values.
constexpr char kFlowMsg[] = "Base Case Flow Increase must be non-negative";
constexpr char kLowVoltMsg[] = "Low Voltage Decrease must be non-negative";
constexpr char kHighVoltMsg[] = "High Voltage Increase must be non-negative";
constexpr char kInterfaceMsg[] = "Interface Flow Increase must be non-negative";
constexpr char kVoltSensMsg[] = "Voltage Sensitivity Change must be non-negative";
template <float D::*M, const char* Msg>
bool CheckThreshold(D& r, double v, std::string& msg) {
  return SetChecked(r.*M, v, v >= 0, msg, Msg);
}

// A check run on the live record of set K (the form the rows call).
template <int K, class V, bool (*Check)(D&, V, std::string&)>
bool OnLive(V v, std::string& msg) {
  return Check(L<K>::Live, v, msg);
}

// ---- Enumerations
std::string CalcMethodText(std::int16_t v) { return v == 1 ? "DC" : v == 2 ? "DCPS" : "AC"; }
template <int K>
std::string CalcMethodField(int, int) { return CalcMethodText(L<K>::Live.CalculationMethod); }
template <int K>
bool CalcMethodPut(const std::string& text, std::string& msg) {
  const std::string key = TrimUpperOption(text);
  if (key == "AC" || key == "DC" || key == "DCPS") {
    L<K>::Live.CalculationMethod = key == "AC" ? 0 : key == "DC" ? 1 : 2;
    return true;
  }
  return CheckCalculationMethod(L<K>::Live, StrToIntDefault(text, L<K>::Live.CalculationMethod), msg);
}
constexpr std::string_view kCalcMethodChoices[] = {"AC", "DC", "DCPS"};

constexpr std::string_view kReactiveNames[] = {"Ignore", "ConstVolt", "ConstMvar"};
constexpr std::string_view kReactiveChoices[] = {"ConstVolt", "ConstMvar", "Ignore"};
int ReadReactive(const std::string& key, int current) {
  if (key == "CONSTVOLT") return 1;
  if (key == "CONSTMVAR") return 2;
  if (key == "IGNORE") return 0;
  const int v = StrToIntDefault(key, current);
  return v >= 0 && v <= 2 ? v : current;  // other numbers change nothing
}

constexpr std::string_view kMakeUpNames[] = {"Area Part Factors", "Gen Part Factors", "Same as Power Flow"};
int ReadMakeUp(const std::string& key, int) {
  switch (key[0]) {
    case 'G': case 'N': return 1;
    case 'P': case 'S': return 2;
    default: return 0;
  }
}
template <int K>
bool MakeUpPut(const std::string& text, std::string& msg) {
  const std::string key = TrimUpperOption(text);
  return CheckMakeUpPower(L<K>::Live, key.empty() ? 0 : ReadMakeUp(key, 0), msg);
}

// The conditional action status stays CHECK whatever is written.
constexpr std::string_view kActionStatusChoices[] = {"CHECK", "ALWAYS", "NEVER"};
std::string ActionStatusText(int, int) { return "CHECK"; }
bool ActionStatusPut(const std::string&, std::string&) { return true; }

constexpr std::string_view kBCViolChoices[] = {"0", "1", "2"};
constexpr std::string_view kIDBusByChoices[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};

constexpr std::string_view kScreenAllowNames[] = {"NO", "YES", "ScreenOnly"};
int ReadScreenAllow(const std::string& key, int current) {
  if (key == "SCREENONLY" || key == "2") return 2;
  if (key[0] == 'Y' || key == "1") return 1;
  if (key[0] == 'N' || key == "0") return 0;
  return current;
}
constexpr std::string_view kScreenMethodNames[] = {"DC", "DCPS"};
int ReadScreenMethod(const std::string& key, int current) {
  return key == "DCPS" || key == "1" ? 1 : key == "DC" || key == "0" ? 0 : current;
}

// ---- Fields of other shapes
template <int K>
std::string SeparatorText(int, int) { return std::string(1, L<K>::Live.ReportFieldSeparator); }
template <int K>
std::string MaxVioText(int, int) { return IntToStrWidth(static_cast<int>(L<K>::Live.ReportMaxVioPerType & 0xFFFF), 10); }
template <int K>
bool MaxVioPut(const std::string& text, std::string& msg) {
  return CheckReportMaxVioPerType(L<K>::Live, StrToIntDefault(text, static_cast<int>(L<K>::Live.ReportMaxVioPerType)),
                                  msg);
}
template <auto M, int K, int Width>
std::string WideIntText(int, int) { return IntToStrWidth(static_cast<int>(L<K>::Live.*M), Width); }
template <int K, int Location>
std::string LabelText(int, int) {
  return Location == 0 ? L<K>::Live.ActiveCTGLabel : L<K>::Live.ActivePrimaryCTGLabel;
}

template <int K>
bool MakeUpMVAPut(const std::string& text, std::string& msg) {
  const double base = GetSystemMVABase();
  if (!(base > 0)) return true;  // no base to convert from: nothing changes
  const double present = L<K>::Live.MakeUpPowerIslandTolerance * base;
  return SetMakeUpTolerance(L<K>::Live, StrToFloatDefault(text, present) / base, msg);
}
template <int K>
std::string MakeUpMVAText(int width, int decimals) {
  return FloatToStrWidth(L<K>::Live.MakeUpPowerIslandTolerance * GetSystemMVABase(), width, decimals);
}

std::string TSMaxDelayText(int width, int decimals) { return FloatToStrWidth(tsModelMaxDelay, width, decimals); }
bool TSMaxDelayPut(const std::string& text, std::string&) {
  tsModelMaxDelay = StrToFloatDefault(text, tsModelMaxDelay);
  return true;
}
template <bool Monitor>
std::string TSModelsText(int, int) { return C::getTSModelsText(Monitor); }
template <bool Monitor>
bool TSModelsPut(const std::string& text, std::string&) {
  C::setTSModelsText(Monitor, text);
  return true;
}

constexpr std::string_view kDescriptionChoices[] = {"PRETTY NAME", "PRETTY NUMBER", "PRETTY NAME_NUMBER", "NUMBER",
                                                    "PTI",         "NAME_KV",       "LABEL"};
std::string DescriptionText(int, int) { return C::getDescriptionStyleText(); }
bool DescriptionPut(const std::string& text, std::string&) {
  C::setDescriptionStyleText(text);
  return true;
}

// ---- Solution-option overrides, on a record
// Appends a word after one blank (none before the first).
void AppendWord(std::string& list, const std::string& word) {
  if (!list.empty()) list += ' ';
  list += word;
}
using TNames = std::vector<std::string>;
TNames SplitList(const std::string& text, bool stripQuotes) {
  auto tokens = StringClass::tokenize(text, " ", '"', "//");
  if (!tokens) return {};
  if (stripQuotes) StringClass::stripQuotes(tokens.get());
  return *tokens;
}
bool ResolveSolutionField(const std::string& name, TSGFieldTypeRec& f) {
  return ParseFieldVariableNameForClass(&TTavSolutionOptions::ClassObject, name, f.TheField, f.busloc, nullptr);
}
std::string Join(const TNames& items) {
  std::string s;
  for (const std::string& item : items) {
    if (!s.empty()) s += ' ';
    s += item;
  }
  return ks_detail::Trim(s);
}
// The position of the override of a solution field, or -1.
int FindOverride(const TNames& names, TSGFieldTypeRec target) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    TSGFieldTypeRec f{0, 0};
    if (ResolveSolutionField(names[i], f) && f.TheField == target.TheField && f.busloc == target.busloc)
      return static_cast<int>(i);
  }
  return -1;
}

enum class TOverrideKind : std::uint8_t { Integer, Real, Boolean };
TOverrideKind KindOfOverride(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::MaxItr) return TOverrideKind::Integer;
  if (field == ksfield::MinLTCSense || field == ksfield::MinVoltSLoad ||
      field == ksfield::MinVoltILoad ||
      (field == ksfield::ConvergenceTol && (location == 1 || location == 3)))
    return TOverrideKind::Real;
  return TOverrideKind::Boolean;
}

std::string ReadOverride(const D& r, TSGFieldType field, std::int32_t location) {
  if (!C::FieldHandledBy_CTGSolutionOptions(field, location)) return {};
  if (ks_detail::Trim(r.SolutionOptionFields).empty()) return "Default";
  C::ConvertFromCTGOptionToTavSolution(field, location);
  const TNames names = SplitList(r.SolutionOptionFields, true);
  const TNames values = SplitList(r.SolutionOptionValues, false);
  const int i = FindOverride(names, TSGFieldTypeRec{field, location});
  return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : "Default";
}

std::string NormaliseOverride(TSGFieldType field, std::int32_t location, const std::string& text) {
  const std::string up = TrimUpperOption(text);
  switch (KindOfOverride(field, location)) {
    case TOverrideKind::Integer: {
      int v = 0;
      return StringClass::isInteger(up, v) ? up : "Default";
    }
    case TOverrideKind::Real: {
      float v = 0;
      return StringClass::isNumericUS(up, v) ? up : "Default";
    }
    case TOverrideKind::Boolean:
      return up.empty() ? "Default" : up[0] == 'Y' ? "YES" : up[0] == 'N' ? "NO" : "Default";
  }
  return "Default";
}

void WriteOverride(D& r, TSGFieldType field, std::int32_t location, const std::string& text) {
  const std::string value = NormaliseOverride(field, location, text);
  C::ConvertFromCTGOptionToTavSolution(field, location);
  bool found = false;
  if (!ks_detail::Trim(r.SolutionOptionFields).empty()) {
    TNames names = SplitList(r.SolutionOptionFields, true);
    TNames values = SplitList(r.SolutionOptionValues, false);
    values.resize(std::max(values.size(), names.size()), "Default");
    const int i = FindOverride(names, TSGFieldTypeRec{field, location});
    if (i >= 0) {
      found = true;
      if (value == "Default") {
        names.erase(names.begin() + i);
        values.erase(values.begin() + i);
      } else {
        values[static_cast<std::size_t>(i)] = value;
      }
      r.SolutionOptionFields = Join(names);
      r.SolutionOptionValues = Join(values);
    }
  }
  if (!found && value != "Default") {
    AppendWord(r.SolutionOptionFields, GetFieldVariableNameOfClass(&TTavSolutionOptions::ClassObject, field, location));
    AppendWord(r.SolutionOptionValues, value);
    r.SolutionOptionFields = ks_detail::Trim(r.SolutionOptionFields);
    r.SolutionOptionValues = ks_detail::Trim(r.SolutionOptionValues);
  }
}

std::string OverridesText(const D& r) {
  if (ks_detail::Trim(r.SolutionOptionFields).empty()) return {};
  const TNames names = SplitList(r.SolutionOptionFields, true);
  const TNames values = SplitList(r.SolutionOptionValues, false);
  if (names.size() != values.size()) return {};
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ", ";
    text.append(names[i]).append(" = ").append(values[i]);
  }
  return text;
}

void SetOverridesText(D& r, const std::string& text) {
  if (ks_detail::Trim(text).empty()) {
    r.SolutionOptionFields.clear();
    r.SolutionOptionValues.clear();
    return;
  }
  auto items = StringClass::tokenize(text, ",", '"', "//");
  if (!items || std::all_of(items->begin(), items->end(),
                            [](const std::string& item) { return ks_detail::Trim(item).empty(); }))
    return;  // nothing but a comment
  std::string fields, values;
  for (const std::string& item : *items) {
    const auto parts = StringClass::tokenize(item, "=");
    if (!parts || parts->size() != 2) continue;
    const std::string name = ks_detail::Trim((*parts)[0]), value = ks_detail::Trim((*parts)[1]);
    TSGFieldTypeRec f{0, 0};
    if (!ResolveSolutionField(name, f)) continue;
    AppendWord(fields, name);
    AppendWord(values, value);
  }
  TTavSolutionOptions::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(fields, values);
  r.SolutionOptionFields = fields;
  r.SolutionOptionValues = values;
}

template <int K, TSGFieldType F, std::int32_t Loc>
std::string OverrideText(int, int) { return ReadOverride(L<K>::Live, F, Loc); }
template <int K, TSGFieldType F, std::int32_t Loc>
bool OverridePut(const std::string& text, std::string&) {
  WriteOverride(L<K>::Live, F, Loc, text);
  return true;
}
constexpr std::string_view kOverrideChoices[] = {"YES", "NO", "Default"};

// An override: a text ("Default", YES/NO or a number); Booleans toggle YES, NO, Default.
template <int K, TSGFieldType F, std::int32_t Loc>
constexpr TKsFieldRow Override(const char* name) {
  TKsFieldRow r = OptCustom<&OverrideText<K, F, Loc>, &OverridePut<K, F, Loc>>(F, name).Blanks();
  if (F != ksfield::MaxItr && F != ksfield::MinLTCSense && F != ksfield::MinVoltSLoad && F != ksfield::MinVoltILoad &&
      F != ksfield::ConvergenceTol)
    r = r.Choices(kOverrideChoices);
  return r;
}

template <int K>
std::string OverridesField(int, int) { return OverridesText(L<K>::Live); }
template <int K>
bool OverridesFieldPut(const std::string& text, std::string&) {
  SetOverridesText(L<K>::Live, text);
  return true;
}

// The primary set registers fewer variable names.
template <int K>
constexpr const char* MainName(const char* name) {
  return K == 0 ? name : nullptr;
}
template <int K>
bool SeparatorPut(const std::string& s, std::string& msg) {
  return CheckReportFieldSeparator(L<K>::Live, ks_detail::Trim(s), msg);
}
template <auto M, int K, int Width>
bool WideIntValue(double& v) {
  v = static_cast<double>(L<K>::Live.*M);
  return true;
}
template <auto M, int K, auto Set>
bool WideIntPut(const std::string& text, std::string& msg) {
  return Set(StrToIntDefault(text, static_cast<int>(L<K>::Live.*M)), msg);
}
template <auto M, int K>
bool StoreUnchecked(std::int32_t v, std::string&) {
  L<K>::Live.*M = static_cast<std::remove_reference_t<decltype(L<K>::Live.*M)>>(v);
  return true;
}
std::string EmptyText(int, int) { return {}; }

// ---- Fields split by location
template <int K>
constexpr TKsFieldRow kTolerances[] = {
    OptField<&D::MakeUpPowerIslandTolerance, &OnLive<K, double, &SetMakeUpTolerance>, L<K>>(ksfield::ConvergenceTol,
                                                                                            "AGCTolerance"),
    Override<K, ksfield::ConvergenceTol, 1>("PUConvergenceTol"),
    OptCustom<&MakeUpMVAText<K>, &MakeUpMVAPut<K>>(ksfield::ConvergenceTol, "AGCToleranceMVA", SGFieldTypeSingle),
    Override<K, ksfield::ConvergenceTol, 3>("MVAConvergenceTol"),
};
template <int K>
constexpr TKsFieldRow kIterations[] = {Override<K, ksfield::MaxItr, 0>("MaxItr"),
                                       Override<K, ksfield::MaxItr, 1>("MaxItrVoltLoop")};
template <int K>
constexpr TKsFieldRow kShunts[] = {Override<K, ksfield::ChkShunts, 0>("ChkShunts"),
                                   Override<K, ksfield::ChkShunts, 1>("ChkSVCs")};
template <int K>
constexpr TKsFieldRow kVarChecks[] = {Override<K, ksfield::ChkVars, 0>("ChkVarImmediately"),
                                      Override<K, ksfield::ChkVars, 1>("ChkVarBackOffImmediately")};
template <int K>
constexpr TKsFieldRow kWhatToDo[] = {
    OptIntToggled<&D::WhatToDoWithBC, &OnLive<K, std::int32_t, &CheckWhatToDoWithBC>, kBCViolChoices, L<K>>(
        ksfield::CTG_WhatToDoWithBC, "BCViolReport"),
    OptField<&D::BCNeverLessReporting, nullptr, L<K>>(ksfield::CTG_WhatToDoWithBC, "NeverReport"),
    OptField<&D::BCAlwaysMoreReporting, nullptr, L<K>>(ksfield::CTG_WhatToDoWithBC, "AlwaysReport"),
    OptField<&D::BCVoltChangesByPercentage, nullptr, L<K>>(ksfield::CTG_WhatToDoWithBC, "VoltChangePercent"),
};
// The thresholds of re-reporting: locations 0 (report), 1 (never report), 2 (always report).
template <int K, TSGFieldType F, float D::*Base, float D::*Never, float D::*Always, const char* Msg>
constexpr TKsFieldRow kThresholds[] = {
    OptField<Base, &OnLive<K, double, &CheckThreshold<Base, Msg>>, L<K>>(F, nullptr),
    OptField<Never, &OnLive<K, double, &CheckThreshold<Never, Msg>>, L<K>>(F, nullptr),
    OptField<Always, &OnLive<K, double, &CheckThreshold<Always, Msg>>, L<K>>(F, nullptr),
};
constexpr const char* kFlowNames[] = {"BCViolBranchInc", "NeverBranchInc", "AlwaysBranchInc"};
constexpr const char* kLowVoltNames[] = {"BCViolLowVoltDec", "NeverLowVoltDec", "AlwaysLowVoltDec"};
constexpr const char* kHighVoltNames[] = {"BCViolHighVoltInc", "NeverHighVoltInc", "AlwaysHighVoltInc"};
constexpr const char* kInterfaceNames[] = {"BCViolInterfaceInc", "NeverInterfaceInc", "AlwaysInterfaceInc"};
template <int K>
using TFlows = std::integral_constant<int, K>;
template <int K>
constexpr const auto& kFlowRows =
    kThresholds<K, ksfield::CTG_BCFlows, &D::BCFlows, &D::BCFlowsNeverLess, &D::BCFlowsAlwaysMore, kFlowMsg>;
template <int K>
constexpr const auto& kLowVoltRows = kThresholds<K, ksfield::CTG_BCLowVolt, &D::BCLowVolt, &D::BCLowVoltNeverLess,
                                                 &D::BCLowVoltAlwaysMore, kLowVoltMsg>;
template <int K>
constexpr const auto& kHighVoltRows = kThresholds<K, ksfield::CTG_BCHighVolt, &D::BCHighVolt,
                                                  &D::BCHighVoltNeverLess, &D::BCHighVoltAlwaysMore, kHighVoltMsg>;
template <int K>
constexpr const auto& kInterfaceRows = kThresholds<K, ksfield::CTG_BCInterface, &D::BCInterface,
                                                   &D::BCInterfaceNeverLess, &D::BCInterfaceAlwaysMore, kInterfaceMsg>;
template <int K>
constexpr TKsFieldRow kPostFiles[] = {
    OptCustom<&EmptyText>(ksfield::CtgFileName, nullptr),
    OptField<&D::CTGPostAuxFile, nullptr, L<K>>(ksfield::CtgFileName, K == 0 ? "PostCTGAuxFile" : "PostCTGAUxFile"),
    OptField<&D::CTGPostSolAuxFile, nullptr, L<K>>(ksfield::CtgFileName, MainName<K>("PostCTGSolAuxFile")),
};
template <int K>
constexpr TKsFieldRow kStorageFile[] = {
    OptCustom<&EmptyText>(ksfield::CTGResultStorageFile, nullptr),
    OptField<&D::CTGResultStorageFile, &OnLive<K, const std::string&, &SetResultStorageFile>, L<K>>(
        ksfield::CTGResultStorageFile, "CTGResultStorageFile:1"),
};
template <int K>
constexpr TKsFieldRow kLabels[] = {OptCustom<&LabelText<K, 0>>(ksfield::CTGLabel, "CTGLabel"),
                                   OptCustom<&LabelText<K, 1>>(ksfield::CTGLabel, "CTGLabel:1")};
template <int K>
constexpr TKsFieldRow kScreenNums[] = {
    OptField<&D::ScreenNumBranch, nullptr, L<K>>(ksfield::ScreenNum, MainName<K>("ScreenNumBranch")),
    OptField<&D::ScreenNumInterface, nullptr, L<K>>(ksfield::ScreenNum, MainName<K>("ScreenNumInterface")),
    OptField<&D::ScreenNumBus, nullptr, L<K>>(ksfield::ScreenNum, MainName<K>("ScreenNumBus")),
    OptField<&D::ScreenNumBusPair, nullptr, L<K>>(ksfield::ScreenNum, MainName<K>("ScreenNumBusPair")),
};
constexpr TKsFieldRow kTSModels[] = {
    OptCustom<&TSModelsText<false>, &TSModelsPut<false>>(ksfield::TSModelClass, "TSModelsTrip"),
    OptCustom<&TSModelsText<true>, &TSModelsPut<true>>(ksfield::TSModelClass, "TSModelsMonitor"),
};

template <int K>
constexpr TKsFieldRow kRows[] = {
    // Calculation and solution
    OptCustom<&CalcMethodField<K>, &CalcMethodPut<K>>(ksfield::CTG_CalculationMethod, "CalculationMethod")
        .Choices(kCalcMethodChoices),
    OptField<&D::DoOPFSolution, nullptr, L<K>>(ksfield::OPF_SolutionType, "OPF_SolutionType"),
    OptField<&D::CTGUseIncTP, nullptr, L<K>>(ksfield::RTCTGAnaMode, "UseIncTP"),
    OptEnum<&D::ReactivePowerModel, kReactiveNames, -1, &ReadReactive, kReactiveChoices, nullptr, L<K>>(
        ksfield::ReactivePowerModel, "ReactivePowerModel"),
    OptCustom<&ActionStatusText, &ActionStatusPut>(ksfield::ActionStatus, "ActionStatus").Choices(kActionStatusChoices),
    OptField<&D::AllowAmpLimits, nullptr, L<K>>(ksfield::AllowAmpLimits, "AllowAmpLimits"),
    OptField<&D::RetryRobustSolutionProcess, nullptr, L<K>>(ksfield::RetryRobustSolutionProcess, "RetryRobust"),
    OptCustom<&ks_opt::EnumGetText<&D::UseAreaPartsMakeUpPower, kMakeUpNames, L<K>>, &MakeUpPut<K>>(
        ksfield::UseAreaPartsMakeUpPower, "MakeUpPower")
        .Choices(kMakeUpNames),
    OptLocations<kTolerances<K>>(),
    OptField<&D::PreventIslandWithoutEnoughControllableGeneration, nullptr, L<K>>(
        ksfield::PreventIslandWithoutEnoughGen, MainName<K>("PreventIslandWithoutEnoughGen")),
    OptField<&D::DisableGenDropOverlap, nullptr, L<K>>(ksfield::DisableGenDropOverlap, "DisableGenDropOverlap"),
    OptField<&D::IterateOnActionStatus, nullptr, L<K>>(ksfield::IterateOnActionStatus, "IterateOnActionStatus"),
    OptField<&D::TPBusMonitorOnlySuperBus, nullptr, L<K>>(ksfield::CTGTPMonitorOnlySuperBus, "MonPrimaryBus"),
    OptField<&D::DisableRASIfTrueInCTGReference, nullptr, L<K>>(ksfield::DisableIfTrueInCTGReferenceState,
                                                                MainName<K>("IgnoreRASIfTrueInRef")),
    OptCustom<&OverridesField<K>, &OverridesFieldPut<K>>(ksfield::CTGSolutionOptions, "CTGSolutionOptions")
        .Blanks()
        .Auth(10),
    // Re-reporting of base-case violations
    OptLocations<kWhatToDo<K>>(),
    OptLocations<kFlowRows<K>>().LocationNames(kFlowNames),
    OptLocations<kLowVoltRows<K>>().LocationNames(kLowVoltNames),
    OptLocations<kHighVoltRows<K>>().LocationNames(kHighVoltNames),
    OptLocations<kInterfaceRows<K>>().LocationNames(kInterfaceNames),
    OptField<&D::BCVoltSensReporting, nullptr, L<K>>(ksfield::CTG_BCVoltSensReporting, "MonVoltSens"),
    OptField<&D::BCVoltSensAlwaysMore, &OnLive<K, double, &CheckThreshold<&D::BCVoltSensAlwaysMore, kVoltSensMsg>>,
             L<K>>(ksfield::CTG_BCVoltSensThreshold, "MonVoltSensThres"),
    OptField<&D::BCVoltSensMonitorFilter, nullptr, L<K>>(ksfield::CTG_BCVoltSensMonitorFilter, "MonVoltSensFilter"),
    OptField<&D::BCDiscBusReporting, nullptr, L<K>>(ksfield::CTG_BCDiscBusReporting, "MonDiscBus"),
    // The text report
    OptIntToggled<&D::ReportIDBusBy, &OnLive<K, std::int32_t, &CheckReportIDBusBy>, kIDBusByChoices, L<K>>(
        ksfield::CTG_ReportIDBusBy, nullptr),
    OptField<&D::ReportAll, nullptr, L<K>>(ksfield::CTG_ReportAll, nullptr),
    OptField<&D::ReportOptionSettings, nullptr, L<K>>(ksfield::CTG_ReportOptionSettings, nullptr),
    OptField<&D::ReportMonitoredAreas, nullptr, L<K>>(ksfield::CTG_ReportMonitoredAreas, nullptr),
    OptField<&D::ReportMonitoredZones, nullptr, L<K>>(ksfield::CTG_ReportMonitoredZones, nullptr),
    OptField<&D::ReportCaseSummary, nullptr, L<K>>(ksfield::CTG_ReportCaseSummary, nullptr),
    OptField<&D::ReportBaseCaseOutages, nullptr, L<K>>(ksfield::CTG_ReportBaseCaseOutages, nullptr),
    OptField<&D::ReportBusVoltageExtremes, nullptr, L<K>>(ksfield::CTG_ReportBusVoltageExtremes, nullptr),
    OptField<&D::ReportLargestBranchFlow, nullptr, L<K>>(ksfield::CTG_ReportLargestBranchFlow, nullptr),
    OptField<&D::ReportLargestInterfaceFlow, nullptr, L<K>>(ksfield::CTG_ReportLargestInterfaceFlow, nullptr),
    OptField<&D::ReportCondense, nullptr, L<K>>(ksfield::CTG_ReportCondense, nullptr),
    OptField<&D::ReportOnlyViolations, nullptr, L<K>>(ksfield::CTG_ReportOnlyViolations, nullptr),
    OptField<&D::ReportCreateTables, nullptr, L<K>>(ksfield::CTG_ReportCreateTables, nullptr),
    OptCustom<&SeparatorText<K>, &SeparatorPut<K>>(ksfield::CTG_ReportFieldSeparator, nullptr),
    OptField<&D::ReportInactiveViolations, nullptr, L<K>>(ksfield::CTG_ReportInactiveViolations, nullptr),
    OptField<&D::ReportLineFlow, nullptr, L<K>>(ksfield::CTG_ReportLineFlow, nullptr),
    OptField<&D::ReportInterfaceFlow, nullptr, L<K>>(ksfield::CTG_ReportInterfaceFlow, nullptr),
    OptField<&D::ReportBusHighVolt, nullptr, L<K>>(ksfield::CTG_ReportBusHighVolt, nullptr),
    OptField<&D::ReportBusLowVolt, nullptr, L<K>>(ksfield::CTG_ReportBusLowVolt, nullptr),
    OptField<&D::ReportOnlyNonZero, nullptr, L<K>>(ksfield::CTG_ReportOnlyNonZero, nullptr),
    OptField<&D::ReportLineChangeFlow, nullptr, L<K>>(ksfield::CTG_ReportBranchChangeFlowVio, nullptr),
    OptField<&D::ReportLowVoltChange, nullptr, L<K>>(ksfield::CTG_ReportVoltDecreaseVio, nullptr),
    OptField<&D::ReportHighVoltChange, nullptr, L<K>>(ksfield::CTG_ReportVoltIncreaseVio, nullptr),
    OptField<&D::ReportInterfaceChangeFlow, nullptr, L<K>>(ksfield::CTG_ReportInterfaceChangeFlowVio, nullptr),
    OptCustom<&MaxVioText<K>, &MaxVioPut<K>, &WideIntValue<&D::ReportMaxVioPerType, K, 10>>(
        ksfield::CTG_ReportMaxVioPerType, nullptr, SGFieldTypeInteger),
    // Results, files and labels
    OptField<&D::AlwaysSaveResults, nullptr, L<K>>(ksfield::CTG_AlwaysSaveResults, "CTG_AlwaysSaveResults"),
    OptLocations<kPostFiles<K>>(),
    OptCustom<&WideIntText<&D::FullSave, K, 4>,
              &WideIntPut<&D::FullSave, K, &OnLive<K, std::int32_t, &CheckFullSave>>,
              &WideIntValue<&D::FullSave, K, 4>>(ksfield::CTGFullSave, "CTGFullSave", SGFieldTypeInteger),
    OptCustom<&WideIntText<&D::FullSaveTypes, K, 8>, &WideIntPut<&D::FullSaveTypes, K, &StoreUnchecked<&D::FullSaveTypes, K>>,
              &WideIntValue<&D::FullSaveTypes, K, 8>>(ksfield::CTGFullSaveTypes, "CTGFullSaveTypes",
                                                      SGFieldTypeInteger),
    OptField<&D::SaveInKSB, nullptr, L<K>>(ksfield::CTGSaveInKSB, "CTGSaveInKSB"),
    OptCustom<&WideIntText<&D::StoreLODFS, K, 2>,
              &WideIntPut<&D::StoreLODFS, K, &OnLive<K, std::int32_t, &CheckStoreLODFS>>,
              &WideIntValue<&D::StoreLODFS, K, 2>>(ksfield::CTGStoreLODFS, "CTGStoreLODFS", SGFieldTypeInteger),
    OptLocations<kStorageFile<K>>(),
    OptField<&D::SaveInHardDrive, nullptr, L<K>>(ksfield::CTGSaveInHardDrive, "CTGSaveInHardDrive"),
    OptField<&D::ResultStorageUseColumnHeaders, nullptr, L<K>>(ksfield::CTGSaveFieldNormalName,
                                                               "CTGSaveFieldNormalName"),
    OptLocations<kLabels<K>>(),
    // Screening and island violations
    OptEnum<&D::ScreenAllow, kScreenAllowNames, -1, &ReadScreenAllow, kScreenAllowNames, nullptr, L<K>>(
        ksfield::ScreenAllow, MainName<K>("ScreenAllow")),
    OptEnum<&D::ScreenMethod, kScreenMethodNames, -1, &ReadScreenMethod, kScreenMethodNames, nullptr, L<K>>(
        ksfield::ScreenMethod, MainName<K>("ScreenMethod")),
    OptLocations<kScreenNums<K>>(),
    OptField<&D::ScreenIncludeVoltage, nullptr, L<K>>(ksfield::ScreenIncludeVoltage, "ScreenIncludeVoltage"),
    OptField<&D::IslandViolations, nullptr, L<K>>(ksfield::Include, MainName<K>("IslandViolations")),
    OptField<&D::IslandViolationMinLoadMW, nullptr, L<K>>(ksfield::BGLoadMW, MainName<K>("IslandViolationMinLoadMW")),
    OptField<&D::IslandViolationMinSuperBus, nullptr, L<K>>(ksfield::IslandTotalBus,
                                                            MainName<K>("IslandViolationMinBus")),
    // Transient models and the description style (shared by both sets)
    OptCustom<&TSMaxDelayText, &TSMaxDelayPut>(ksfield::TSTime, "TSModelMaxDelay", SGFieldTypeSingle),
    OptLocations<kTSModels>(),
    OptCustom<&DescriptionText, &DescriptionPut>(ksfield::WhatActuallyOccuredContingencyDescription,
                                                 "WhatActuallyOccuredContingencyDescription")
        .Choices(kDescriptionChoices),
    // Power-flow solution options of contingencies (listed by the contingency applications)
    OptLocations<kIterations<K>>(),
    Override<K, ksfield::MinLTCSense, 0>("MinLTCSense"),
    Override<K, ksfield::MinVoltSLoad, 0>("MinVoltSLoad"),
    Override<K, ksfield::MinVoltILoad, 0>("MinVoltILoad"),
    OptLocations<kShunts<K>>(),
    Override<K, ksfield::ChkTaps, 0>("ChkTaps"),
    Override<K, ksfield::ChkPhaseShifters, 0>("ChkPhaseShifters"),
    Override<K, ksfield::EnforceGenMWLimits, 0>("EnforceGenMWLimits"),
    OptLocations<kVarChecks<K>>(),
    Override<K, ksfield::AllowMultIslands, 0>("DynAssignSlack"),
    Override<K, ksfield::DisableOptMult, 0>("DisableOptMult"),
    Override<K, ksfield::DisableGenMVRCheck, 0>("DisableGenMVRCheck"),
    Override<K, ksfield::ModelPSDiscrete, 0>("ModelPSDiscrete"),
    Override<K, ksfield::PreventOscillations, 0>("PreventOscillations"),
    Override<K, ksfield::SEOLTCTapBalance, 0>("LTCTapBalance"),
    Override<K, ksfield::SSContPFInnerLoop, 0>("ShuntInner"),
};

template <int K>
constexpr TOptionLocations kSplit[] = {
    {ksfield::ConvergenceTol, kTolerances<K>}, {ksfield::MaxItr, kIterations<K>},
    {ksfield::ChkShunts, kShunts<K>},         {ksfield::ChkVars, kVarChecks<K>},
    {ksfield::CTG_WhatToDoWithBC, kWhatToDo<K>}, {ksfield::CTG_BCFlows, kFlowRows<K>},
    {ksfield::CTG_BCLowVolt, kLowVoltRows<K>}, {ksfield::CTG_BCHighVolt, kHighVoltRows<K>},
    {ksfield::CTG_BCInterface, kInterfaceRows<K>}, {ksfield::CtgFileName, kPostFiles<K>},
    {ksfield::CTGResultStorageFile, kStorageFile<K>}, {ksfield::CTGLabel, kLabels<K>},
    {ksfield::ScreenNum, kScreenNums<K>},     {ksfield::TSModelClass, kTSModels}};
// Not offered: the overrides (the applications list them), the locations without a value of
// their own and the fields read and written only by name.
constexpr TSGFieldTypeRec kHidden[] = {
    {ksfield::ConvergenceTol, 1}, {ksfield::ConvergenceTol, 3},  {ksfield::MaxItr, -1},
    {ksfield::MinLTCSense, -1},   {ksfield::MinVoltSLoad, -1},   {ksfield::MinVoltILoad, -1},
    {ksfield::ChkShunts, -1},     {ksfield::ChkTaps, -1},        {ksfield::ChkPhaseShifters, -1},
    {ksfield::EnforceGenMWLimits, -1}, {ksfield::ChkVars, -1},   {ksfield::AllowMultIslands, -1},
    {ksfield::DisableOptMult, -1}, {ksfield::DisableGenMVRCheck, -1}, {ksfield::ModelPSDiscrete, -1},
    {ksfield::PreventOscillations, -1}, {ksfield::SEOLTCTapBalance, -1}, {ksfield::SSContPFInnerLoop, -1},
    {ksfield::CtgFileName, 0},    {ksfield::CTGResultStorageFile, 0}, {ksfield::ActionStatus, -1},
    {ksfield::CTGFullSave, -1},   {ksfield::CTGFullSaveTypes, -1}};
// The primary set offers only these.
constexpr TSGFieldTypeRec kPrimaryOffered[] = {
    {ksfield::ConvergenceTol, 0}, {ksfield::ConvergenceTol, 2}, {ksfield::OPF_SolutionType, -1},
    {ksfield::CTG_WhatToDoWithBC, -1}, {ksfield::CTG_BCFlows, -1}, {ksfield::CTG_BCLowVolt, -1},
    {ksfield::CTG_BCHighVolt, -1}, {ksfield::CTG_BCInterface, -1}, {ksfield::CTG_CalculationMethod, -1},
    {ksfield::UseAreaPartsMakeUpPower, -1}, {ksfield::CTG_BCVoltSensReporting, -1},
    {ksfield::CTG_BCVoltSensThreshold, -1}, {ksfield::CTG_BCVoltSensMonitorFilter, -1},
    {ksfield::CTG_BCDiscBusReporting, -1}, {ksfield::CTGSolutionOptions, -1}, {ksfield::DisableGenDropOverlap, -1}};
constexpr TOptionClassInfo kInfo{kSplit<0>, kHidden, {}, {}};
constexpr TOptionClassInfo kPrimaryInfo{kSplit<1>, kHidden, {}, kPrimaryOffered};
}  // namespace

const TSGFieldTypeRec CTGSolutionOptionFields[21] = {{ksfield::MaxItr, 0},
                                                     {ksfield::MaxItr, 1},
                                                     {ksfield::ConvergenceTol, 1},
                                                     {ksfield::ConvergenceTol, 3},
                                                     {ksfield::MinLTCSense, 0},
                                                     {ksfield::MinVoltSLoad, 0},
                                                     {ksfield::MinVoltILoad, 0},
                                                     {ksfield::ChkShunts, 0},
                                                     {ksfield::ChkShunts, 1},
                                                     {ksfield::ChkTaps, 0},
                                                     {ksfield::ChkPhaseShifters, 0},
                                                     {ksfield::EnforceGenMWLimits, 0},
                                                     {ksfield::ChkVars, 0},
                                                     {ksfield::ChkVars, 1},
                                                     {ksfield::AllowMultIslands, 0},
                                                     {ksfield::DisableOptMult, 0},
                                                     {ksfield::DisableGenMVRCheck, 0},
                                                     {ksfield::ModelPSDiscrete, 0},
                                                     {ksfield::PreventOscillations, 0},
                                                     {ksfield::SEOLTCTapBalance, 0},
                                                     {ksfield::SSContPFInnerLoop, 0}};

KS_OPTIONS_CLASS_IMPL(TCTGOptions, TCTGLiveRecord<0>, kInfo, .Name = "CTG_Options",
                      .Fields = kRows<0>)
KS_OPTIONS_CLASS_IMPL(TCTGPrimaryOptions, TCTGLiveRecord<1>, kPrimaryInfo, .Name = "CTGP_Options",
                      .Fields = kRows<1>)

// ---- Class level
std::string TCTGOptions::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (FieldHandledBy_CTGSolutionOptions(field, location)) {
    ConvertFromCTGOptionToTavSolution(field, location);
    return TTavSolutionApplication::ClassObject.sgGetFieldDescription(field, location);
  }
  return TApplicationOptions::TClass::sgGetFieldDescription(field, location);
}

std::vector<TKsObjectClass> TCTGOptions::TClass::SubObjectClasses() const {
  return {&TTavSolutionApplication::ClassObject};
}

TSubObjectClassKind TCTGOptions::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TTavSolutionApplication::ClassObject ? socRequired : socOptional;
}

// ---- Records
TCTGDefaults& TCTGOptions::GetCTGDefaultsRecord() const { return L<0>::Live; }
const TCTGDefaults& TCTGOptions::GetCTGFactorySettingsRecord() const { return kFactory; }
TCTGDefaults& TCTGPrimaryOptions::GetCTGDefaultsRecord() const { return L<1>::Live; }
const TCTGDefaults& TCTGPrimaryOptions::GetCTGFactorySettingsRecord() const { return kPrimaryFactory; }

void TCTGOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<
      &D::CalculationMethod, &D::UseScreenCalculationMethod, &D::AllowCTGUseIncTP, &D::DoOPFSolution, &D::CTGUseIncTP,
      &D::DisableGenDropOverlap, &D::IterateOnActionStatus, &D::TPBusMonitorOnlySuperBus, &D::WhatToDoWithBC,
      &D::BCNeverLessReporting, &D::BCAlwaysMoreReporting, &D::BCVoltChangesByPercentage, &D::BCFlows, &D::BCLowVolt,
      &D::BCHighVolt, &D::BCInterface, &D::BCFlowsNeverLess, &D::BCLowVoltNeverLess, &D::BCHighVoltNeverLess,
      &D::BCInterfaceNeverLess, &D::BCFlowsAlwaysMore, &D::BCLowVoltAlwaysMore, &D::BCHighVoltAlwaysMore,
      &D::BCInterfaceAlwaysMore, &D::BCVoltSensReporting, &D::BCVoltSensAlwaysMore, &D::BCVoltSensMonitorFilter,
      &D::BCDiscBusReporting, &D::ReportIDBusBy, &D::ReportAll, &D::ReportOptionSettings, &D::ReportMonitoredAreas,
      &D::ReportCaseSummary, &D::ReportBaseCaseOutages, &D::ReportLineFlow, &D::ReportInterfaceFlow,
      &D::ReportBusHighVolt, &D::ReportBusLowVolt, &D::ReportOnlyNonZero, &D::ReportLineChangeFlow,
      &D::ReportLowVoltChange, &D::ReportHighVoltChange, &D::ReportInterfaceChangeFlow, &D::ReportMaxVioPerType,
      &D::CTGPostAuxFile, &D::CTGPostSolAuxFile, &D::FullSave, &D::FullSaveTypes, &D::SaveInKSB, &D::StoreLODFS,
      &D::CTGResultStorageFile, &D::SaveInHardDrive, &D::ResultStorageUseColumnHeaders, &D::ScreenAllow,
      &D::ScreenMethod, &D::ScreenNumBranch, &D::ScreenNumInterface, &D::ScreenNumBus, &D::ScreenNumBusPair,
      &D::ScreenIncludeVoltage, &D::IslandViolations, &D::IslandViolationMinLoadMW, &D::IslandViolationMinSuperBus>(
      Rec(), GetCTGFactorySettingsRecord());
  tsModelMaxDelay = 3600;
  TSModelList(false).clear();
  TSModelList(true).clear();
}

void TCTGOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<&D::ReactivePowerModel, &D::ConditionalActionStatus, &D::AllowAmpLimits,
                          &D::RetryRobustSolutionProcess, &D::UseAreaPartsMakeUpPower, &D::MakeUpPowerIslandTolerance,
                          &D::PreventIslandWithoutEnoughControllableGeneration, &D::DisableRASIfTrueInCTGReference,
                          &D::SolutionOptionFields, &D::SolutionOptionValues, &D::ReportMonitoredZones,
                          &D::ReportBusVoltageExtremes, &D::ReportLargestBranchFlow, &D::ReportLargestInterfaceFlow,
                          &D::ReportCondense, &D::ReportOnlyViolations, &D::ReportCreateTables,
                          &D::ReportFieldSeparator, &D::ReportInactiveViolations, &D::AlwaysSaveResults>(
      Rec(), GetCTGFactorySettingsRecord());
}

// ---- Setters
bool TCTGOptions::SetCalculationMethod(std::int32_t v, std::string& msg) { return CheckCalculationMethod(Rec(), v, msg); }
bool TCTGOptions::setReactivePowerModel(std::int32_t v, std::string& msg) {
  return CheckReactivePowerModel(Rec(), v, msg);
}
bool TCTGOptions::setUseAreaPartsMakeUpPower(std::int32_t v, std::string& msg) { return CheckMakeUpPower(Rec(), v, msg); }
bool TCTGOptions::setWhatToDoWithBC(std::int32_t v, std::string& msg) { return CheckWhatToDoWithBC(Rec(), v, msg); }
bool TCTGOptions::setReportIDBusBy(std::int32_t v, std::string& msg) { return CheckReportIDBusBy(Rec(), v, msg); }
void TCTGOptions::setReportIDBusByFromDlg(std::int32_t v, bool useKV) {
  std::string msg;
  CheckReportIDBusBy(Rec(), useKV ? v + 4 : v, msg);
}
bool TCTGOptions::setReportFieldSeparator(const std::string& v, std::string& msg) {
  return CheckReportFieldSeparator(Rec(), v, msg);
}
bool TCTGOptions::setReportMaxVioPerType(std::int64_t v, std::string& msg) {
  return CheckReportMaxVioPerType(Rec(), v, msg);
}
bool TCTGOptions::setFullSave(std::int32_t v, std::string& msg) { return CheckFullSave(Rec(), v, msg); }
bool TCTGOptions::setStoreLODFS(std::int32_t v, std::string& msg) { return CheckStoreLODFS(Rec(), v, msg); }
bool TCTGOptions::setCTGResultStorageFile(const std::string& v) {
  std::string msg;
  return SetResultStorageFile(Rec(), v, msg);
}

// ---- Derived values
bool TCTGOptions::IsLinearCalculation() const {
  return Rec().UseScreenCalculationMethod || Rec().CalculationMethod == 1 || Rec().CalculationMethod == 2;
}
bool TCTGOptions::IncludePS() const {
  return Rec().UseScreenCalculationMethod ? Rec().ScreenMethod == ctgsmDCPS : Rec().CalculationMethod == 2;
}
bool TCTGOptions::UseIncrementalTP() const { return Rec().AllowCTGUseIncTP && Rec().CTGUseIncTP; }

TCTGCalculationMethod TCTGOptions::UtilizedCalculationMethod(bool DCPFMode) const {
  TCTGCalculationMethod m = ccmUnknown;
  if (Rec().UseScreenCalculationMethod) {
    m = Rec().ScreenMethod == ctgsmDCPS ? ccmScreenDCPS : ccmScreenDC;
  } else {
    switch (Rec().CalculationMethod) {
      case 0: return DCPFMode ? ccmFullDC : ccmAC;
      case 1: m = ccmDC; break;
      case 2: m = ccmDCPS; break;
      default: return ccmUnknown;
    }
  }
  if (Rec().IterateOnActionStatus) m = static_cast<TCTGCalculationMethod>(m + 4);
  return m;
}

std::uint8_t TCTGOptions::GetScreenAllowWhenRunningAnalysis(bool DCPFMode) const {
  if (Rec().ScreenAllow != ctgscYes) return Rec().ScreenAllow;
  return DCPFMode || Rec().CalculationMethod == 1 || Rec().CalculationMethod == 2 ? 0 : 1;
}
bool TCTGOptions::GetScreenIncludeVoltageWhenRunningAnalysis(bool DCPFMode) const {
  return !DCPFMode && Rec().ScreenIncludeVoltage;
}

void TCTGOptions::ForceBCValueConsistency() {
  D& r = Rec();
  struct TTriple { float D::*base, D::*never, D::*always; };
  constexpr TTriple kTriples[] = {{&D::BCFlows, &D::BCFlowsNeverLess, &D::BCFlowsAlwaysMore},
                                  {&D::BCLowVolt, &D::BCLowVoltNeverLess, &D::BCLowVoltAlwaysMore},
                                  {&D::BCHighVolt, &D::BCHighVoltNeverLess, &D::BCHighVoltAlwaysMore},
                                  {&D::BCInterface, &D::BCInterfaceNeverLess, &D::BCInterfaceAlwaysMore}};
  for (const TTriple& t : kTriples) {
    if (r.BCNeverLessReporting && r.WhatToDoWithBC == 2 && r.*t.base < r.*t.never) r.*t.base = r.*t.never;
    if (r.BCNeverLessReporting && r.BCAlwaysMoreReporting && r.*t.always < r.*t.never) r.*t.always = r.*t.never;
  }
}

// ---- Shared values
void SetAvailableTransientModelTypes(std::vector<std::string> objectNames) { AvailableTypes() = std::move(objectNames); }
const std::vector<std::string>& AvailableTransientModelTypes() { return AvailableTypes(); }

double TCTGOptions::getTSModelMaxDelay() { return tsModelMaxDelay; }
void TCTGOptions::setTSModelMaxDelay(double seconds) { tsModelMaxDelay = seconds; }
const std::vector<std::string>& TCTGOptions::getTSModels(bool monitor) { return TSModelList(monitor); }

namespace {
std::string ShortModelName(const std::string& name) {
  const auto p = name.rfind('_');
  return p == std::string::npos ? name : name.substr(p + 1);
}
}  // namespace

std::string TCTGOptions::getTSModelsText(bool monitor) {
  std::string text;
  for (const std::string& type : TSModelList(monitor)) {
    if (!text.empty()) text += ',';
    text += ShortModelName(type);
  }
  return text;
}

void TCTGOptions::setTSModelsText(bool monitor, const std::string& text) {
  std::vector<std::string>& list = TSModelList(monitor);
  list.clear();
  auto items = StringClass::tokenize(text, ",", '"');
  if (!items) return;
  for (const std::string& raw : *items) {
    const std::string item = TrimUpperOption(raw);
    for (const std::string& type : AvailableTypes()) {
      if (TrimUpperOption(type) != item && TrimUpperOption(ShortModelName(type)) != item) continue;
      if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
      break;
    }
  }
}

std::string TCTGOptions::getDescriptionStyleText() {
  constexpr const char* kPretty[] = {"NAME", "NUMBER", "NAME_NUMBER"};
  switch (descriptionStyle) {
    case 0: return std::string("PRETTY ") + kPretty[descriptionSubStyle <= 2 ? descriptionSubStyle : 0];
    case 2: return "PTI";
    case 3: return "NAME_KV";
    case 4: return "LABEL";
    default: return "NUMBER";
  }
}

void TCTGOptions::setDescriptionStyleText(const std::string& text) {
  const std::string key = TrimUpperOption(text);
  if (key.size() <= 2) return;
  switch (key[0]) {
    case 'L': descriptionStyle = 4; break;
    case 'N':
      if (key[1] == 'A') descriptionStyle = 3;
      if (key[1] == 'U') descriptionStyle = 1;
      break;
    case 'P':
      if (key[1] == 'T') descriptionStyle = 2;
      if (key[1] == 'R') {
        descriptionStyle = 0;
        const std::string rest = key.size() > 6 ? ks_detail::Trim(key.substr(6)) : std::string();
        descriptionSubStyle = rest == "NAME" ? 0 : rest == "NUMBER" ? 1 : 2;
      }
      break;
    default: descriptionStyle = 1; break;
  }
}

// ---- Solution-option overrides
bool TCTGOptions::FieldHandledBy_CTGSolutionOptions(TSGFieldType field, std::int32_t location) {
  return std::any_of(std::begin(CTGSolutionOptionFields), std::end(CTGSolutionOptionFields),
                     [&](TSGFieldTypeRec f) { return f.TheField == field && f.busloc == location; });
}

void TCTGOptions::ConvertFromCTGOptionToTavSolution(TSGFieldType& field, std::int32_t& location) {
  if (field == ksfield::ConvergenceTol && (location == 1 || location == 3)) location -= 1;
}

std::string TCTGOptions::sgGetFieldObj_CTGSolutionOptions(TSGFieldType field, std::int32_t location) const {
  return ReadOverride(Rec(), field, location);
}
bool TCTGOptions::PutData_CTGSolutionOptions(TSGFieldType field, const std::string& text, std::int32_t location) {
  if (FieldHandledBy_CTGSolutionOptions(field, location)) WriteOverride(Rec(), field, location, text);
  return true;
}
bool TCTGOptions::setSolutionOptionFields(const std::string& text, std::string& msg) {
  Rec().SolutionOptionFields = text;
  msg.clear();
  return true;
}
bool TCTGOptions::setSolutionOptionValues(const std::string& text, std::string& msg) {
  Rec().SolutionOptionValues = text;
  msg.clear();
  return true;
}
std::string TCTGOptions::getCTGSolutionOptions() const { return OverridesText(Rec()); }
bool TCTGOptions::setCTGSolutionOptions(const std::string& text) {
  SetOverridesText(Rec(), text);
  return true;
}

void TCTGOptions::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field != ksfield::CTG_WhatToDoWithBC || location != 0) return inherited::ToggleToNext(field, location);
  std::string msg;
  CheckWhatToDoWithBC(Rec(), (Rec().WhatToDoWithBC + 1) % 2, msg);
}

void TCTGOptions::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                  int indent) const {
  if (subClass == &TTavSolutionApplication::ClassObject)
    WriteSolutionOptionsSubData(writer, delimiter, indent, Rec().SolutionOptionFields, Rec().SolutionOptionValues);
}

bool TCTGOptions::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  if (subClass != &TTavSolutionApplication::ClassObject) return false;
  ReadSolutionOptionsSubData(*this, reader, delimiter, Rec().SolutionOptionFields, Rec().SolutionOptionValues,
                             LastSubDataWarning);
  return true;
}

// ---- The solution-options SUBDATA block
void WriteSolutionOptionsSubData(IKsAuxLineWriter& writer, char32_t delimiter, int indent,
                                 const std::string& fieldList, const std::string& valueList) {
  const std::string fields = ks_detail::Trim(fieldList);
  const std::string values = ks_detail::Trim(valueList);
  if (fields.empty() || values.empty()) return;
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  std::string delim;
  detail::AppendUtf8(delim, delimiter);
  writer.WriteLine(pad + "<SUBDATA " + TTavSolutionApplication::ClassObject.objectName() + ">");
  writer.WriteLine(pad + "  " + StringClass::ConvertFromDelimAtoDelimB(fields, " ", delim, '"', "//", false));
  writer.WriteLine(pad + "  " + StringClass::ConvertFromDelimAtoDelimB(values, " ", delim, '"', "//", false));
  writer.WriteLine(pad + "</SUBDATA>");
}

void ReadSolutionOptionsSubData(const TKsObject& owner, IKsAuxLineReader& reader, char32_t delimiter,
                                std::string& fieldList, std::string& valueList, std::string& warning) {
  warning.clear();
  std::string error, fieldLine, valueLine;
  TApplicationOptions::ConsolidateOptionsFromTextLines(TTavSolutionOptions::ClassObject, reader, delimiter,
                                                       "</SUBDATA>", error, fieldLine, valueLine);
  if (!error.empty()) {
    const std::string name = TTavSolutionApplication::ClassObject.objectName();
    warning = "Warning: " + name + " subdata for " + owner.whoAmI(idNameNum, 1) +
              " does not contain the proper format.  \r\n         " + error + "\r\n         The default " + name +
              " will be used.";
    return;
  }
  std::string delim;
  detail::AppendUtf8(delim, delimiter);
  std::string fields = StringClass::ConvertFromDelimAtoDelimB(fieldLine, delim, " ", '"', "//", false);
  std::string values = StringClass::ConvertFromDelimAtoDelimB(valueLine, delim, " ", '"', "//", false);
  TTavSolutionOptions::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(fields, values);
  fieldList = ks_detail::Trim(fields);
  valueList = ks_detail::Trim(values);
}
