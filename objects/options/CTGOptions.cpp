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
int NextOfThree(int v) { return (v + 1) % 3; }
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
void NoStep() {}

constexpr std::string_view kBCViolChoices[] = {"0", "1", "2"};
int NextOfTwo(int v) { return (v + 1) % 2; }
constexpr std::string_view kIDBusByChoices[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
int NextIDBusBy(int v) { return v >= 8 ? 0 : v + 1; }

constexpr std::string_view kScreenAllowNames[] = {"NO", "YES", "ScreenOnly"};
int ReadScreenAllow(const std::string& key, int current) {
  if (key == "SCREENONLY" || key == "2") return 2;
  if (key[0] == 'Y' || key == "1") return 1;
  if (key[0] == 'N' || key == "0") return 0;
  return current;
}
int NextScreenAllow(int v) { return v >= 2 ? 0 : v + 1; }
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
void DescriptionNext() {
  const std::string now = C::getDescriptionStyleText();
  for (std::size_t i = 0; i < std::size(kDescriptionChoices); ++i)
    if (kDescriptionChoices[i] == now) {
      C::setDescriptionStyleText(std::string(kDescriptionChoices[(i + 1) % std::size(kDescriptionChoices)]));
      return;
    }
}

// ---- Solution-option overrides, on a record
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
  for (const std::string& item : items) s += (s.empty() ? "" : " ") + item;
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
  if (field == 599) return TOverrideKind::Integer;
  if (field == 738 || field == 1337 || field == 1765 || (field == 600 && (location == 1 || location == 3)))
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
    r.SolutionOptionFields += " " + GetFieldVariableNameOfClass(&TTavSolutionOptions::ClassObject, field, location);
    r.SolutionOptionValues += " " + value;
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
  for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i] + " = " + values[i];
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
    fields += (fields.empty() ? "" : " ") + name;
    values += (values.empty() ? "" : " ") + value;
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
template <int K, TSGFieldType F, std::int32_t Loc>
void OverrideNext() {
  const std::string now = ReadOverride(L<K>::Live, F, Loc);
  WriteOverride(L<K>::Live, F, Loc, now == "YES" ? "NO" : now == "NO" ? "Default" : "YES");
}
constexpr std::string_view kOverrideChoices[] = {"YES", "NO", "Default"};

// An override row: not offered here (the contingency applications list it).
template <int K, TSGFieldType F, std::int32_t Loc>
constexpr TOptionRow Override(const char* name) {
  TOptionRow r = OptCustom(F, Loc, name, &OverrideText<K, F, Loc>, &OverridePut<K, F, Loc>).Hidden();
  r.Blanks = true;
  if (F != 599 && F != 738 && F != 1337 && F != 1765 && F != 600)
    r = r.Toggles(&OverrideNext<K, F, Loc>, kOverrideChoices, 3);
  return r;
}

template <int K>
std::string OverridesField(int, int) { return OverridesText(L<K>::Live); }
template <int K>
bool OverridesFieldPut(const std::string& text, std::string&) {
  SetOverridesText(L<K>::Live, text);
  return true;
}

// The primary set offers only some fields, and registers fewer names.
template <int K>
constexpr TOptionRow MainOnly(TOptionRow r) {
  return K == 0 ? r : r.Hidden();
}
template <int K>
constexpr TOptionRow MainName(TOptionRow r) {
  if (K == 1) {
    r = r.Hidden();
    r.VarName = nullptr;
  }
  return r;
}

template <int K>
constexpr TOptionRow kRows[] = {
    // Calculation and solution
    OptCustom(757, 0, "CalculationMethod", &CalcMethodField<K>, &CalcMethodPut<K>)
        .Toggles(&OptStep<&D::CalculationMethod, &NextOfThree, nullptr, L<K>>, kCalcMethodChoices, 3),
    OptBool<&D::DoOPFSolution, nullptr, L<K>>(674, 0, "OPF_SolutionType"),
    MainOnly<K>(OptBool<&D::CTGUseIncTP, nullptr, L<K>>(1832, 0, "UseIncTP")),
    MainOnly<K>(OptEnum<&D::ReactivePowerModel, kReactiveNames, -1, &ReadReactive, kReactiveChoices, &NextOfThree,
                        nullptr, L<K>>(769, 0, "ReactivePowerModel")),
    OptCustom(789, 0, "ActionStatus", &ActionStatusText, &ActionStatusPut)
        .Toggles(&NoStep, kActionStatusChoices, 3)
        .Hidden(),
    MainOnly<K>(OptBool<&D::AllowAmpLimits, nullptr, L<K>>(770, 0, "AllowAmpLimits")),
    MainOnly<K>(OptBool<&D::RetryRobustSolutionProcess, nullptr, L<K>>(1167, 0, "RetryRobust")),
    OptCustom(981, 0, "MakeUpPower",
              OptEnum<&D::UseAreaPartsMakeUpPower, kMakeUpNames, -1, &ReadMakeUp, kMakeUpNames, &NextOfThree,
                      &OnLive<K, std::int32_t, &CheckMakeUpPower>, L<K>>(981, 0, nullptr)
                  .Text,
              &MakeUpPut<K>)
        .Toggles(&OptStep<&D::UseAreaPartsMakeUpPower, &NextOfThree, nullptr, L<K>>, kMakeUpNames, 3),
    OptReal<&D::MakeUpPowerIslandTolerance, &OnLive<K, double, &SetMakeUpTolerance>, L<K>>(600, 0, "AGCTolerance"),
    OptCustom(600, 2, "AGCToleranceMVA", &MakeUpMVAText<K>, &MakeUpMVAPut<K>),
    MainName<K>(OptBool<&D::PreventIslandWithoutEnoughControllableGeneration, nullptr, L<K>>(
        4599, 0, "PreventIslandWithoutEnoughGen")),
    OptBool<&D::DisableGenDropOverlap, nullptr, L<K>>(3610, 0, "DisableGenDropOverlap"),
    MainOnly<K>(OptBool<&D::IterateOnActionStatus, nullptr, L<K>>(4095, 0, "IterateOnActionStatus")),
    MainOnly<K>(OptBool<&D::TPBusMonitorOnlySuperBus, nullptr, L<K>>(3321, 0, "MonPrimaryBus")),
    MainName<K>(OptBool<&D::DisableRASIfTrueInCTGReference, nullptr, L<K>>(3609, 0, "IgnoreRASIfTrueInRef")),
    OptCustom(3098, 0, "CTGSolutionOptions", &OverridesField<K>, &OverridesFieldPut<K>).Auth(10),
    // Re-reporting of base-case violations
    OptInt<&D::WhatToDoWithBC, &OnLive<K, std::int32_t, &CheckWhatToDoWithBC>, L<K>>(696, 0, "BCViolReport")
        .Toggles(&OptStep<&D::WhatToDoWithBC, &NextOfTwo, nullptr, L<K>>, kBCViolChoices, 3),
    OptBool<&D::BCNeverLessReporting, nullptr, L<K>>(696, 1, "NeverReport"),
    OptBool<&D::BCAlwaysMoreReporting, nullptr, L<K>>(696, 2, "AlwaysReport"),
    OptBool<&D::BCVoltChangesByPercentage, nullptr, L<K>>(696, 3, "VoltChangePercent"),
    OptReal<&D::BCFlows, &OnLive<K, double, &CheckThreshold<&D::BCFlows, kFlowMsg>>, L<K>>(697, 0, "BCViolBranchInc"),
    OptReal<&D::BCLowVolt, &OnLive<K, double, &CheckThreshold<&D::BCLowVolt, kLowVoltMsg>>, L<K>>(698, 0,
                                                                                                 "BCViolLowVoltDec"),
    OptReal<&D::BCHighVolt, &OnLive<K, double, &CheckThreshold<&D::BCHighVolt, kHighVoltMsg>>, L<K>>(
        699, 0, "BCViolHighVoltInc"),
    OptReal<&D::BCInterface, &OnLive<K, double, &CheckThreshold<&D::BCInterface, kInterfaceMsg>>, L<K>>(
        700, 0, "BCViolInterfaceInc"),
    OptReal<&D::BCFlowsNeverLess, &OnLive<K, double, &CheckThreshold<&D::BCFlowsNeverLess, kFlowMsg>>, L<K>>(
        697, 1, "NeverBranchInc"),
    OptReal<&D::BCLowVoltNeverLess, &OnLive<K, double, &CheckThreshold<&D::BCLowVoltNeverLess, kLowVoltMsg>>, L<K>>(
        698, 1, "NeverLowVoltDec"),
    OptReal<&D::BCHighVoltNeverLess, &OnLive<K, double, &CheckThreshold<&D::BCHighVoltNeverLess, kHighVoltMsg>>,
            L<K>>(699, 1, "NeverHighVoltInc"),
    OptReal<&D::BCInterfaceNeverLess, &OnLive<K, double, &CheckThreshold<&D::BCInterfaceNeverLess, kInterfaceMsg>>,
            L<K>>(700, 1, "NeverInterfaceInc"),
    OptReal<&D::BCFlowsAlwaysMore, &OnLive<K, double, &CheckThreshold<&D::BCFlowsAlwaysMore, kFlowMsg>>, L<K>>(
        697, 2, "AlwaysBranchInc"),
    OptReal<&D::BCLowVoltAlwaysMore, &OnLive<K, double, &CheckThreshold<&D::BCLowVoltAlwaysMore, kLowVoltMsg>>,
            L<K>>(698, 2, "AlwaysLowVoltDec"),
    OptReal<&D::BCHighVoltAlwaysMore, &OnLive<K, double, &CheckThreshold<&D::BCHighVoltAlwaysMore, kHighVoltMsg>>,
            L<K>>(699, 2, "AlwaysHighVoltInc"),
    OptReal<&D::BCInterfaceAlwaysMore,
            &OnLive<K, double, &CheckThreshold<&D::BCInterfaceAlwaysMore, kInterfaceMsg>>, L<K>>(
        700, 2, "AlwaysInterfaceInc"),
    OptBool<&D::BCVoltSensReporting, nullptr, L<K>>(1619, 0, "MonVoltSens"),
    OptReal<&D::BCVoltSensAlwaysMore, &OnLive<K, double, &CheckThreshold<&D::BCVoltSensAlwaysMore, kVoltSensMsg>>,
            L<K>>(1620, 0, "MonVoltSensThres"),
    OptText<&D::BCVoltSensMonitorFilter, nullptr, L<K>>(1621, 0, "MonVoltSensFilter"),
    OptBool<&D::BCDiscBusReporting, nullptr, L<K>>(2124, 0, "MonDiscBus"),
    // The text report
    MainOnly<K>(OptInt<&D::ReportIDBusBy, &OnLive<K, std::int32_t, &CheckReportIDBusBy>, L<K>>(701, 0, nullptr)
                    .Toggles(&OptStep<&D::ReportIDBusBy, &NextIDBusBy, nullptr, L<K>>, kIDBusByChoices, 9)),
    MainOnly<K>(OptBool<&D::ReportAll, nullptr, L<K>>(702, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportOptionSettings, nullptr, L<K>>(703, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportMonitoredAreas, nullptr, L<K>>(704, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportMonitoredZones, nullptr, L<K>>(705, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportCaseSummary, nullptr, L<K>>(706, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportBaseCaseOutages, nullptr, L<K>>(707, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportBusVoltageExtremes, nullptr, L<K>>(708, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportLargestBranchFlow, nullptr, L<K>>(709, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportLargestInterfaceFlow, nullptr, L<K>>(710, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportCondense, nullptr, L<K>>(711, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportOnlyViolations, nullptr, L<K>>(712, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportCreateTables, nullptr, L<K>>(713, 0, nullptr)),
    MainOnly<K>(OptCustom(714, 0, nullptr, &SeparatorText<K>, [](const std::string& s, std::string& msg) {
      return CheckReportFieldSeparator(L<K>::Live, ks_detail::Trim(s), msg);
    })),
    MainOnly<K>(OptBool<&D::ReportInactiveViolations, nullptr, L<K>>(1046, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportLineFlow, nullptr, L<K>>(1087, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportInterfaceFlow, nullptr, L<K>>(1088, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportBusHighVolt, nullptr, L<K>>(1089, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportBusLowVolt, nullptr, L<K>>(1090, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportOnlyNonZero, nullptr, L<K>>(1091, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportLineChangeFlow, nullptr, L<K>>(1140, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportLowVoltChange, nullptr, L<K>>(1141, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportHighVoltChange, nullptr, L<K>>(1142, 0, nullptr)),
    MainOnly<K>(OptBool<&D::ReportInterfaceChangeFlow, nullptr, L<K>>(1143, 0, nullptr)),
    MainOnly<K>(OptCustom(1144, 0, nullptr, &MaxVioText<K>, &MaxVioPut<K>)),
    // Results, files and labels
    MainOnly<K>(OptBool<&D::AlwaysSaveResults, nullptr, L<K>>(695, 0, nullptr)),
    MainOnly<K>(OptText<&D::CTGPostAuxFile, nullptr, L<K>>(625, 1, K == 0 ? "PostCTGAuxFile" : "PostCTGAUxFile")),
    MainName<K>(OptText<&D::CTGPostSolAuxFile, nullptr, L<K>>(625, 2, "PostCTGSolAuxFile")),
    OptInt<&D::FullSave, &OnLive<K, std::int32_t, &CheckFullSave>, L<K>>(920, 0, "CTGFullSave").Hidden(),
    OptCustom(921, 0, "CTGFullSaveTypes", &WideIntText<&D::FullSaveTypes, K, 8>,
              OptInt<&D::FullSaveTypes, nullptr, L<K>>(921, 0, nullptr).Put)
        .Hidden(),
    MainOnly<K>(OptBool<&D::SaveInKSB, nullptr, L<K>>(1126, 0, "CTGSaveInKSB")),
    MainOnly<K>(OptCustom(1129, 0, "CTGStoreLODFS", &WideIntText<&D::StoreLODFS, K, 2>,
                          OptInt<&D::StoreLODFS, &OnLive<K, std::int32_t, &CheckStoreLODFS>, L<K>>(1129, 0, nullptr).Put)),
    MainOnly<K>(OptText<&D::CTGResultStorageFile, &OnLive<K, const std::string&, &SetResultStorageFile>, L<K>>(
        4505, 1, "CTGResultStorageFile:1")),
    MainOnly<K>(OptBool<&D::SaveInHardDrive, nullptr, L<K>>(4506, 0, "CTGSaveInHardDrive")),
    MainOnly<K>(OptBool<&D::ResultStorageUseColumnHeaders, nullptr, L<K>>(4601, 0, "CTGSaveFieldNormalName")),
    MainOnly<K>(OptCustom(204, 0, "CTGLabel", &LabelText<K, 0>, nullptr)),
    MainOnly<K>(OptCustom(204, 1, nullptr, &LabelText<K, 1>, nullptr)),
    // Screening and island violations
    MainName<K>(OptEnum<&D::ScreenAllow, kScreenAllowNames, -1, &ReadScreenAllow, kScreenAllowNames,
                        &NextScreenAllow, nullptr, L<K>>(4602, 0, "ScreenAllow")),
    MainName<K>(OptEnum<&D::ScreenMethod, kScreenMethodNames, -1, &ReadScreenMethod, kScreenMethodNames, &NextOfTwo,
                        nullptr, L<K>>(4603, 0, "ScreenMethod")),
    MainName<K>(OptInt<&D::ScreenNumBranch, nullptr, L<K>>(4604, 0, "ScreenNumBranch")),
    MainName<K>(OptInt<&D::ScreenNumInterface, nullptr, L<K>>(4604, 1, "ScreenNumInterface")),
    MainName<K>(OptInt<&D::ScreenNumBus, nullptr, L<K>>(4604, 2, "ScreenNumBus")),
    MainName<K>(OptInt<&D::ScreenNumBusPair, nullptr, L<K>>(4604, 3, "ScreenNumBusPair")),
    MainOnly<K>(OptBool<&D::ScreenIncludeVoltage, nullptr, L<K>>(4630, 0, "ScreenIncludeVoltage")),
    MainName<K>(OptBool<&D::IslandViolations, nullptr, L<K>>(3845, 0, "IslandViolations")),
    MainName<K>(OptReal<&D::IslandViolationMinLoadMW, nullptr, L<K>>(40, 0, "IslandViolationMinLoadMW")),
    MainName<K>(OptInt<&D::IslandViolationMinSuperBus, nullptr, L<K>>(176, 0, "IslandViolationMinBus")),
    // Transient models and the description style (shared by both sets)
    MainOnly<K>(OptCustom(2743, 0, "TSModelMaxDelay", &TSMaxDelayText, &TSMaxDelayPut)),
    MainOnly<K>(OptCustom(2753, 0, "TSModelsTrip", &TSModelsText<false>, &TSModelsPut<false>)),
    MainOnly<K>(OptCustom(2753, 1, "TSModelsMonitor", &TSModelsText<true>, &TSModelsPut<true>)),
    MainOnly<K>(OptCustom(3981, 0, nullptr, &DescriptionText, &DescriptionPut)
                    .Toggles(&DescriptionNext, kDescriptionChoices, 7)),
    // Power-flow solution options of contingencies
    Override<K, 599, 0>("MaxItr"),
    Override<K, 599, 1>("MaxItrVoltLoop"),
    Override<K, 600, 1>("PUConvergenceTol"),
    Override<K, 600, 3>("MVAConvergenceTol"),
    Override<K, 738, 0>("MinLTCSense"),
    Override<K, 1337, 0>("MinVoltSLoad"),
    Override<K, 1765, 0>("MinVoltILoad"),
    Override<K, 593, 0>("ChkShunts"),
    Override<K, 593, 1>("ChkSVCs"),
    Override<K, 594, 0>("ChkTaps"),
    Override<K, 595, 0>("ChkPhaseShifters"),
    Override<K, 596, 0>("EnforceGenMWLimits"),
    Override<K, 601, 0>("ChkVarImmediately"),
    Override<K, 601, 1>("ChkVarBackOffImmediately"),
    Override<K, 729, 0>("DynAssignSlack"),
    Override<K, 730, 0>("DisableOptMult"),
    Override<K, 735, 0>("DisableGenMVRCheck"),
    Override<K, 736, 0>("ModelPSDiscrete"),
    Override<K, 737, 0>("PreventOscillations"),
    Override<K, 1268, 0>("LTCTapBalance"),
    Override<K, 1315, 0>("ShuntInner"),
};
}  // namespace

const TSGFieldTypeRec CTGSolutionOptionFields[21] = {
    {599, 0}, {599, 1}, {600, 1}, {600, 3}, {738, 0}, {1337, 0}, {1765, 0}, {593, 0}, {593, 1}, {594, 0}, {595, 0},
    {596, 0}, {601, 0}, {601, 1}, {729, 0}, {730, 0}, {735, 0},  {736, 0},  {737, 0}, {1268, 0}, {1315, 0}};

KS_OPTIONS_CLASS_IMPL(TCTGOptions, kRows<0>, "CTG_Options", TCTGLiveRecord<0>)
KS_OPTIONS_CLASS_IMPL(TCTGPrimaryOptions, kRows<1>, "CTGP_Options", TCTGLiveRecord<1>)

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
  for (const std::string& type : TSModelList(monitor)) text += (text.empty() ? "" : ",") + ShortModelName(type);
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
  if (field == 600 && (location == 1 || location == 3)) location -= 1;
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

void TCTGOptions::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                  int indent) const {
  if (subClass != &TTavSolutionApplication::ClassObject) return;
  const std::string fields = ks_detail::Trim(Rec().SolutionOptionFields);
  const std::string values = ks_detail::Trim(Rec().SolutionOptionValues);
  if (fields.empty() || values.empty()) return;
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  std::string delim;
  detail::AppendUtf8(delim, delimiter);
  writer.WriteLine(pad + "<SUBDATA " + TTavSolutionApplication::ClassObject.objectName() + ">");
  writer.WriteLine(pad + "  " + StringClass::ConvertFromDelimAtoDelimB(fields, " ", delim, '"', "//", false));
  writer.WriteLine(pad + "  " + StringClass::ConvertFromDelimAtoDelimB(values, " ", delim, '"', "//", false));
  writer.WriteLine(pad + "</SUBDATA>");
}

bool TCTGOptions::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  if (subClass != &TTavSolutionApplication::ClassObject) return false;
  LastSubDataWarning.clear();
  std::string error, fieldLine, valueLine;
  ConsolidateOptionsFromTextLines(TTavSolutionOptions::ClassObject, reader, delimiter, "</SUBDATA>", error, fieldLine,
                                  valueLine);
  if (!error.empty()) {
    const std::string name = TTavSolutionApplication::ClassObject.objectName();
    LastSubDataWarning = "Warning: " + name + " subdata for " + whoAmI(idNameNum, 1) +
                         " does not contain the proper format.  \r\n         " + error + "\r\n         The default " +
                         name + " will be used.";
    return true;
  }
  std::string delim;
  detail::AppendUtf8(delim, delimiter);
  std::string fields = StringClass::ConvertFromDelimAtoDelimB(fieldLine, delim, " ", '"', "//", false);
  std::string values = StringClass::ConvertFromDelimAtoDelimB(valueLine, delim, " ", '"', "//", false);
  TTavSolutionOptions::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(fields, values);
  std::string msg;
  setSolutionOptionFields(ks_detail::Trim(fields), msg);
  setSolutionOptionValues(ks_detail::Trim(values), msg);
  return true;
}
