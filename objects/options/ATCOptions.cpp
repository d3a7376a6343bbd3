#include "objects/options/ATCOptions.h"

#include "foundation/math/TextFileTokens.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectText.h"
#include "platform/UiServices.h"
#include "platform/Utf8.h"
#include "foundation/captions/CaptionLookup.h"

namespace {
using R = TATCDefaults;
using A = TATCOptions;

TATCDefaults MakeFactory() {
  TATCDefaults f{};
  f.LinearCalcMethod = 1;
  f.TransferLimSave = 20;
  f.MaxLimCtg = 5;
  f.MaxLimElement = 5;
  f.MaxMWLimitation = 99999.0f;
  f.IgnoreOTDFBelow = f.IgnorePTDFBelow = 0.005f;
  f.TransferTol = 10.0f;
  f.LimitersToIterateOn = 1;
  f.VaryLoadConstantPF = f.ReportBaseCaseLimits = f.ReportGenLimits = true;
  f.IncludePSPostContingency = true;
  f.sgFieldTypeToShowInMultiScenarioGrid = ksfield::CTGViolMaxLine;
  f.MaxIterations = 10;
  return f;
}
const TATCDefaults kFactory = MakeFactory();

template <class T, class V>
bool AtLeast(T& target, V v, double least, std::string& msg, const char* sentence) {
  return SetChecked(target, v, static_cast<double>(v) >= least, msg, sentence);
}

// The linear calculation method: "DC" or "DCPS" (or an integer 0 to 2).
std::string LinCalcText(int, int) { return A::GetLinearCalcMethod() == 2 ? "DCPS" : "DC"; }
bool LinCalcPut(const std::string& text, std::string& msg) {
  const std::string key = TrimUpperOption(text);
  if (key == "DC" || key == "DCPS") return A::SetLinearCalcMethod(key == "DC" ? 1 : 2, msg);
  return A::SetLinearCalcMethod(StrToIntDefault(text, R::Live.LinearCalcMethod), msg);
}
constexpr std::string_view kLinCalcChoices[] = {"DC", "DCPS"};

constexpr std::string_view kReactiveNames[] = {"Ignore", "ConstVolt", "ConstMvar"};
constexpr std::string_view kReactiveChoices[] = {"ConstVolt", "ConstMvar", "Ignore"};
int ReadReactive(const std::string& key, int current) {
  if (key == "CONSTVOLT") return 1;
  if (key == "CONSTMVAR") return 2;
  if (key == "IGNORE") return 0;
  const int v = StrToIntDefault(key, current);
  return v >= 0 && v <= 2 ? v : current;
}
constexpr std::string_view kMeritNames[] = {"NO", "YES", "MERITCLOSE"};
int ReadMerit(const std::string& key, int current) {
  for (int i = 0; i < 3; ++i)
    if (key == kMeritNames[i]) return i;
  return current;
}

// Fractions shown in percent.
template <float R::*M, bool (*Set)(double, std::string&)>
std::string PercentText(int width, int decimals) { return FloatToStrWidth(R::Live.*M * 100.0, width, decimals); }
template <float R::*M, bool (*Set)(double, std::string&)>
bool PercentPut(const std::string& text, std::string& msg) {
  return Set(StrToFloatDefault(text, R::Live.*M * 100.0) / 100.0, msg);
}
template <float R::*M>
bool PercentValue(double& v) {
  v = R::Live.*M * 100.0;
  return true;
}

std::string VariableText(int, int) { return A::GetVariableNameToShowInMultiScenarioGrid(); }
bool VariablePut(const std::string& text, std::string&) { return A::SetVariableNameToShowInMultiScenarioGrid(text); }

constexpr TKsFieldRow kTransactors[] = {OptField<&R::Seller>(ksfield::ATCTransactor, nullptr).Auth(10),
                                        OptField<&R::Buyer>(ksfield::ATCTransactor, nullptr).Auth(10)};
constexpr TKsFieldRow kIgnoreBelow[] = {
    OptCustom<&PercentText<&R::IgnoreOTDFBelow, &A::SetIgnoreOTDFBelow>,
              &PercentPut<&R::IgnoreOTDFBelow, &A::SetIgnoreOTDFBelow>, &PercentValue<&R::IgnoreOTDFBelow>>(
        ksfield::ATC_IgnorePTDFBelow, nullptr, SGFieldTypeSingle),
    OptCustom<&PercentText<&R::IgnorePTDFBelow, &A::SetIgnorePTDFBelow>,
              &PercentPut<&R::IgnorePTDFBelow, &A::SetIgnorePTDFBelow>, &PercentValue<&R::IgnorePTDFBelow>>(
        ksfield::ATC_IgnorePTDFBelow, nullptr, SGFieldTypeSingle)};
constexpr TKsFieldRow kScenarios[] = {
    OptField<&R::MultipleScenarios>(ksfield::ATC_MultipleScenarios, nullptr),
    OptField<&R::OnlyMonitorMultipleScenariosLimits>(ksfield::ATC_MultipleScenarios, nullptr)};
constexpr TKsFieldRow kGenLimits[] = {
    OptField<&R::ReportGenLimits>(ksfield::GenEnforceMWLimits, nullptr),
    OptField<&R::AllowGenLimitEnforcementForSingleLinear>(ksfield::GenEnforceMWLimits, nullptr)};
constexpr TKsFieldRow kMerit[] = {
    OptEnum<&R::UseEconomicMeritOrderSource, kMeritNames, -1, &ReadMerit, kMeritNames>(ksfield::UseMeritOrder, nullptr),
    OptEnum<&R::UseEconomicMeritOrderSink, kMeritNames, -1, &ReadMerit, kMeritNames>(ksfield::UseMeritOrder, nullptr)};

constexpr TKsFieldRow kRows[] = {
    OptLocations<kTransactors>().Auth(10),
    OptField<&R::SolutionMethod, &A::SetATCSolutionMethod>(ksfield::ATC_SolMethod, nullptr),
    OptCustom<&LinCalcText, &LinCalcPut>(ksfield::ATC_LinCalcMethod, nullptr).Choices(kLinCalcChoices),
    OptField<&R::TransferLimSave, &A::SetTransferLimSave>(ksfield::ATC_LimitersSaved, nullptr),
    OptField<&R::MaxLimCtg, &A::SetMaxLimCtg>(ksfield::ATC_MaxLimCtg, nullptr),
    OptField<&R::MaxLimElement, &A::SetMaxLimElement>(ksfield::ATC_MaxLimElements, nullptr),
    OptField<&R::MaxMWLimitation, &A::SetMaxMWLimitation>(ksfield::ATC_MaxMWLimit, nullptr),
    OptField<&R::IncludeBranchCtg>(ksfield::ATC_IncBranchCtg, nullptr),
    OptLocations<kIgnoreBelow>(),
    OptField<&R::TransferTol, &A::SetTransferTol>(ksfield::ATC_TransferTol, nullptr),
    OptLocations<kScenarios>(),
    OptEnum<&R::ReactivePowerModel, kReactiveNames, -1, &ReadReactive, kReactiveChoices>(ksfield::ReactivePowerModel,
                                                                                        nullptr),
    OptField<&R::AllowAmpLimits>(ksfield::AllowAmpLimits, nullptr),
    OptField<&R::LimitersToIterateOn, &A::SetLimitersToIterateOn>(ksfield::ATCLimitersToIterateOn, nullptr),
    OptField<&R::IgnoreLimitersBelow>(ksfield::ATCIgnoreLimitersBelow, nullptr),
    OptField<&R::VaryLoadConstantPF>(ksfield::VaryLoadConstantPF, nullptr),
    OptField<&R::ReportBaseCaseLimits>(ksfield::ATC_IgnoreBaseLimitations, nullptr),
    OptLocations<kGenLimits>(),
    OptLocations<kMerit>(),
    OptField<&R::ForcePreContingencyRamping>(ksfield::ATC_ForcePreContRamp, nullptr),
    OptField<&R::IncludePSPostContingency>(ksfield::ATC_IncludePSPostCont, nullptr),
    OptField<&R::IterateOnFailedContingency>(ksfield::ATCIterateOnFailedContingency, nullptr),
    OptField<&R::LinearizeMakeupPower>(ksfield::LinearizeMakeupPower, nullptr),
    OptCustom<&VariableText, &VariablePut>(ksfield::VariableName, nullptr),
};
constexpr TOptionLocations kSplit[] = {{ksfield::ATCTransactor, kTransactors},
                                       {ksfield::ATC_IgnorePTDFBelow, kIgnoreBelow},
                                       {ksfield::ATC_MultipleScenarios, kScenarios},
                                       {ksfield::GenEnforceMWLimits, kGenLimits},
                                       {ksfield::UseMeritOrder, kMerit}};
constexpr TOptionClassInfo kInfo{kSplit};

// ---- Scenario names
using TNames = std::array<std::string, ATCScenarioNameCount>;
bool InRange(int i) { return i >= 0 && i < ATCScenarioNameCount; }
std::string NameOf(const TNames& names, const char* prefix, int i) {
  if (!InRange(i)) return {};
  return names[static_cast<std::size_t>(i)].empty() ? std::string(prefix).append(std::to_string(i))
                                                    : names[static_cast<std::size_t>(i)];
}
void SetNameOf(TNames& names, const char* prefix, int i, const std::string& name) {
  if (!InRange(i)) return;
  const bool isDefault =
      TrimUpperOption(name) == std::string(prefix).append(std::to_string(i)) || ks_detail::Trim(name).empty();
  names[static_cast<std::size_t>(i)] = isDefault ? std::string() : name;
}

struct TScenarioList {
  TKsObjectClass cls;
  TNames R::*names;
  const char* prefix;
};
const TScenarioList kScenarioLists[] = {{&TRLScenarioName::ClassObject, &R::RLScenarioNames, "RL"},
                                        {&TGScenarioName::ClassObject, &R::GScenarioNames, "G"},
                                        {&TIScenarioName::ClassObject, &R::IScenarioNames, "I"}};
const TScenarioList* ScenarioListOf(TKsObjectClass cls) {
  for (const TScenarioList& l : kScenarioLists)
    if (l.cls == cls) return &l;
  return nullptr;
}

bool IsEndOfBlock(const std::string& line) { return TrimUpperOption(line.substr(0, 10)) == "</SUBDATA>"; }

void LogScenarioWarning(const char* key, TKsObjectClass cls, const std::string& line) {
  auto caption = [&](int piece) { return GetLOGCaption("ATCAppUnit", std::string(key) + ":" + std::to_string(piece)); };
  const auto* info = static_cast<const TKsObjectClassInfo*>(cls);
  AddToMessageLogWithColors(caption(1) + info->objectName() + caption(2) + line + caption(3), clBlack, clWhite, true);
}
}  // namespace

KS_OPTIONS_CLASS_IMPL(TATCOptions, TATCDefaults, kInfo, .Name = "ATC_Options", .Fields = kRows)
KS_CLASS_IMPL(TRLScenarioName, .PrettyName = "RL Scenario Name", .Path = "ATC")
KS_CLASS_IMPL(TGScenarioName, .PrettyName = "G Scenario Name", .Path = "ATC")
KS_CLASS_IMPL(TIScenarioName, .PrettyName = "I Scenario Name", .Path = "ATC")
KS_CLASS_IMPL(TATCMemo)

std::vector<TKsObjectClass> TATCOptions::TClass::SubObjectClasses() const {
  return {&TRLScenarioName::ClassObject, &TGScenarioName::ClassObject, &TIScenarioName::ClassObject,
          &TATCMemo::ClassObject};
}
TSubObjectClassKind TATCOptions::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return ScenarioListOf(cls) != nullptr ? socRequired : socOptional;
}

const TATCDefaults& TATCOptions::Factory() { return kFactory; }

void TATCOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  R::Live.LinearCalcMethod = kFactory.LinearCalcMethod;
  ClearAllScenarioNames();
}

void TATCOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  const TNames rl = R::Live.RLScenarioNames, g = R::Live.GScenarioNames, i = R::Live.IScenarioNames;
  R::Live = kFactory;
  R::Live.RLScenarioNames = rl;
  R::Live.GScenarioNames = g;
  R::Live.IScenarioNames = i;
}

bool TATCOptions::SetATCSeller(const std::string& v) {
  R::Live.Seller = v;
  return true;
}
bool TATCOptions::SetATCBuyer(const std::string& v) {
  R::Live.Buyer = v;
  return true;
}
bool TATCOptions::SetATCSolutionMethod(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.SolutionMethod, v, v >= 0 && v <= 2, msg,
                    std::to_string(v) + " not a valid ATC solution method setting");
}
std::int32_t TATCOptions::GetLinearCalcMethod() {
  if (R::Live.LinearCalcMethod < 0 || R::Live.LinearCalcMethod > 2) R::Live.LinearCalcMethod = kFactory.LinearCalcMethod;
  return R::Live.LinearCalcMethod;
}
bool TATCOptions::SetLinearCalcMethod(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.LinearCalcMethod, v, v >= 0 && v <= 2, msg,
                    std::to_string(v) + " not a valid linear calculation method setting");
}
bool TATCOptions::SetTransferLimSave(std::int32_t v, std::string& msg) {
  return AtLeast(R::Live.TransferLimSave, v, 0, msg, "Cannot specify negative transfer limiters to save");
}
bool TATCOptions::SetMaxLimCtg(std::int32_t v, std::string& msg) {
  return AtLeast(R::Live.MaxLimCtg, v, 0, msg, "Cannot specify negative maximum limiting contingencies");
}
bool TATCOptions::SetMaxLimElement(std::int32_t v, std::string& msg) {
  return AtLeast(R::Live.MaxLimElement, v, 0, msg, "Cannot specify negative maximum limiting elements");
}
bool TATCOptions::SetMaxMWLimitation(double v, std::string& msg) {
  return AtLeast(R::Live.MaxMWLimitation, v, 0, msg, "Cannot specify negative maximum MW limitation");
}
bool TATCOptions::SetIgnoreOTDFBelow(double v, std::string& msg) {
  return AtLeast(R::Live.IgnoreOTDFBelow, v, 0, msg, "Cannot set ignore below OTDF % negative");
}
bool TATCOptions::SetIgnorePTDFBelow(double v, std::string& msg) {
  return AtLeast(R::Live.IgnorePTDFBelow, v, 0, msg, "Cannot set ignore below PTDF % negative");
}
bool TATCOptions::SetTransferTol(double v, std::string& msg) {
  return AtLeast(R::Live.TransferTol, v, 0, msg, "Cannot set transfer tolerance negative");
}
bool TATCOptions::SetLimitersToIterateOn(std::int32_t v, std::string& msg) {
  return AtLeast(R::Live.LimitersToIterateOn, v, 1, msg, "Cannot set Limiters To Iterate On to zero or less.");
}
bool TATCOptions::SetMaxIterations(std::int32_t v, std::string& msg) {
  return AtLeast(R::Live.MaxIterations, v, 1, msg, "Cannot set maximum iterations to zero or less.");
}
bool TATCOptions::SetMemo(const std::string& memo) {
  R::Live.Memo = memo;
  return true;
}
std::string TATCOptions::GetVariableNameToShowInMultiScenarioGrid() {
  return GetFieldVariableNameOfClass(nullptr, R::Live.sgFieldTypeToShowInMultiScenarioGrid,
                                     R::Live.BuslocToShowInMultiScenarioGrid);
}
bool TATCOptions::SetVariableNameToShowInMultiScenarioGrid(const std::string& name) {
  TSGFieldType field = 0;
  std::int32_t location = 0;
  if (!ParseFieldVariableNameForClass(nullptr, name, field, location, nullptr)) field = 0, location = 0;
  R::Live.sgFieldTypeToShowInMultiScenarioGrid = field;
  R::Live.BuslocToShowInMultiScenarioGrid = location;
  return true;
}

std::string TATCOptions::GetRLScenarioNames(int i) { return NameOf(R::Live.RLScenarioNames, "RL", i); }
std::string TATCOptions::GetGScenarioNames(int i) { return NameOf(R::Live.GScenarioNames, "G", i); }
std::string TATCOptions::GetIScenarioNames(int i) { return NameOf(R::Live.IScenarioNames, "I", i); }
void TATCOptions::SetRLScenarioNames(int i, const std::string& n) { SetNameOf(R::Live.RLScenarioNames, "RL", i, n); }
void TATCOptions::SetGScenarioNames(int i, const std::string& n) { SetNameOf(R::Live.GScenarioNames, "G", i, n); }
void TATCOptions::SetIScenarioNames(int i, const std::string& n) { SetNameOf(R::Live.IScenarioNames, "I", i, n); }
void TATCOptions::ClearAllScenarioNames() {
  for (const TScenarioList& l : kScenarioLists) (R::Live.*l.names).fill(std::string());
}

void TATCOptions::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                  int indent) const {
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  if (const TScenarioList* list = ScenarioListOf(subClass)) {
    std::string delim;
    detail::AppendUtf8(delim, delimiter);
    bool opened = false;
    const TNames& names = R::Live.*list->names;
    for (int i = 0; i < ATCScenarioNameCount; ++i) {
      const std::string& name = names[static_cast<std::size_t>(i)];
      if (name.empty()) continue;
      if (!opened) {
        writer.WriteLine(pad + "<SUBDATA " + static_cast<const TKsObjectClassInfo*>(subClass)->objectName() + ">");
        writer.WriteLine(pad + "  //index   Name");
        opened = true;
      }
      writer.WriteLine(pad + "  " + std::to_string(i) + delim + "\"" + name + "\"");
    }
    if (opened) writer.WriteLine(pad + "</SUBDATA>");
  } else if (subClass == &TATCMemo::ClassObject && !R::Live.Memo.empty()) {
    writer.WriteLine(pad + "<SUBDATA ATCMemo>");
    writer.WriteLine(pad + "  //Memo");
    writer.WriteLine(pad + "  " + EncodeLineBreaksAsBrackets(R::Live.Memo));
    writer.WriteLine(pad + "</SUBDATA>");
  }
}

bool TATCOptions::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  const TScenarioList* list = ScenarioListOf(subClass);
  if (list == nullptr && subClass != &TATCMemo::ClassObject) return false;
  std::string line, memo;
  bool first = true;
  while (reader.ReadNextNonCommentLine(line)) {
    line = ks_detail::Trim(line);
    if (IsEndOfBlock(line)) {
      if (list == nullptr) SetMemo(DecodeBracketLineBreaks(memo));
      return true;
    }
    if (list == nullptr) {
      if (!first) memo += "\r\n";
      memo += line;
      first = false;
      continue;
    }
    const auto fields = ReadFieldListString(line, delimiter);
    if (!fields || fields->size() < 2) {
      LogScenarioWarning("KsT_Log_WarningInATCOptionssubdatathelinedoesnothaveenough", subClass, line);
      continue;
    }
    int index = 0;
    if (!StringClass::isInteger(ks_detail::Trim((*fields)[0]), index)) {
      LogScenarioWarning("KsT_Log_WarningInATCOptionssubdatathelinehasaninvalidsynta", subClass, line);
      continue;
    }
    SetNameOf(R::Live.*list->names, list->prefix, index, (*fields)[1]);
  }
  return false;
}
