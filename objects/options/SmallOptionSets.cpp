#include "objects/options/SmallOptionSets.h"

#include "objects/core/KsObjectText.h"
#include "objects/options/ATCOptions.h"

namespace {
// ---- The transfer-capability options' linear calculation method, offered by each set
std::string LinCalcText(int width, int) { return IntToStrWidth(TATCDefaults::Live.LinearCalcMethod, width); }
bool LinCalcPut(const std::string& text, std::string&) {
  TATCDefaults::Live.LinearCalcMethod = StrToIntDefault(text, TATCDefaults::Live.LinearCalcMethod);
  return true;
}
bool LinCalcValue(double& v) {
  v = TATCDefaults::Live.LinearCalcMethod;
  return true;
}
constexpr TKsFieldRow LinCalcRow() {
  return OptCustom<&LinCalcText, &LinCalcPut, &LinCalcValue>(ksfield::ATC_LinCalcMethod, nullptr, SGFieldTypeInteger);
}

// ---- PTDF and LODF
const TPTDFDefaults kPTDFFactory{false, false, true, 0, 2.0f, 0};
constexpr TKsFieldRow kPTDFRows[] = {LinCalcRow()};
constexpr TKsFieldRow kLODFRows[] = {LinCalcRow()};

// ---- TLR
using TR = TTLRDefaults;
const TTLRDefaults kTLRFactory{false, 0, 0, true};
constexpr std::string_view kLinCalcChoices[] = {"0", "1", "2"};
constexpr std::string_view kCalcNames[] = {"CLEAR", "APPEND"};
int ReadCalc(const std::string& key, int current) { return key[0] == 'A' ? 1 : key[0] == 'C' ? 0 : current; }
constexpr std::string_view kMultDeviceNames[] = {"SL", "SI", "OL", "OI", "CL", "CI"};
int ReadMultDevice(const std::string& key, int current) {
  if (key[0] >= '0' && key[0] <= '5') return key[0] - '0';
  for (int i = 0; i < 6; ++i)
    if (key == kMultDeviceNames[i]) return i;
  return current;
}
constexpr TKsFieldRow kTLRRows[] = {
    LinCalcRow().Choices(kLinCalcChoices),
    OptField<&TR::OnlyAGCGens>(ksfield::BGAGC, nullptr),
    OptField<&TR::IGOnlyOnline>(ksfield::BusObjectOnline, nullptr).Caption("Only Online in Injection Group"),
    OptEnum<&TR::CalcOptions, kCalcNames, 0, &ReadCalc, kCalcNames, &TTLROptions::setTLRCalcOptions>(
        ksfield::TLRCalculationAppend, nullptr),
    OptEnum<&TR::MultDevice, kMultDeviceNames, -1, &ReadMultDevice, kMultDeviceNames, &TTLROptions::setTLRMultDevice>(
        ksfield::MultDevice, nullptr),
};

// ---- Fault
using TF = TFaultDefaults;
const TFaultDefaults kFaultFactory{false, pfpSolved, true, true, 1, 1.0f, 0.0f};
constexpr std::string_view kProfileNames[] = {"Solved PF", "IEC-909", "Flat Classic", "Use Existing Volts"};
// The first character, untrimmed and case-sensitive.
std::string ProfileText(int, int) {
  const int v = TF::Live.PreFaultProfile;
  return v >= 0 && v < 4 ? std::string(kProfileNames[v]) : std::string();
}
bool ProfilePut(const std::string& text, std::string&) {
  if (text.empty()) return true;
  switch (text[0]) {
    case 'S': TF::Live.PreFaultProfile = pfpSolved; break;
    case 'I': TF::Live.PreFaultProfile = pfpFlatIEC; break;
    case 'F': TF::Live.PreFaultProfile = pfpFlatClassic; break;
    case 'U': TF::Live.PreFaultProfile = pfpUseExisting; break;
    default: break;
  }
  return true;
}
constexpr std::string_view kShuntNames[] = {"Normal", "+ Seq 0", "All Seq 0"};
std::string ShuntText(int, int) {
  const int v = TF::Live.SetShuntElements;
  return v >= 0 && v < 3 ? std::string(kShuntNames[v]) : std::string();
}
bool ShuntPut(const std::string& text, std::string&) {
  if (!text.empty() && text[0] == 'N') TF::Live.SetShuntElements = 0;
  if (!text.empty() && text[0] == '+') TF::Live.SetShuntElements = 1;
  if (!text.empty() && text[0] == 'A') TF::Live.SetShuntElements = 2;
  return true;
}
constexpr TKsFieldRow kFaultRows[] = {
    OptField<&TF::FaultCurDisplayAmps>(ksfield::FAFaultCurDisplayAmps, nullptr),
    OptCustom<&ProfileText, &ProfilePut>(ksfield::FAPreFaultProfile, nullptr).Choices(kProfileNames),
    OptField<&TF::SetTRRatio>(ksfield::FASetTRRatio, nullptr),
    OptField<&TF::SetLineCharging>(ksfield::FASetLineCharging, nullptr),
    OptCustom<&ShuntText, &ShuntPut>(ksfield::FASetShuntElements, nullptr).Choices(kShuntNames),
    OptField<&TF::IECVolt>(ksfield::FAIECVolt, nullptr),
    OptField<&TF::IECPowerFactor>(ksfield::FAIECPowerFactor, nullptr),
};

// ---- Distributed computing
using TD = TDistributedDefaults;
const TDistributedDefaults kDistributedFactory{false, 20, false, {}};
bool SetHashTrimmed(const std::string& v, std::string& msg) {
  return TDistributedOptions::SetMasterPasswordHash(ks_detail::Trim(v), msg);
}
constexpr TKsFieldRow kDistributedRows[] = {
    OptField<&TD::FCTGUseDistributedComputing>(ksfield::CTGUseDistributedComputing, nullptr),
    OptField<&TD::FCTGDistributedComputingChunk, &TDistributedOptions::SetCTGDistributedComputingChunk>(
        ksfield::CTGNumberPerProcess, nullptr),
    OptField<&TD::FATCUseDistributedComputing>(ksfield::ATCUseDistributedComputing, nullptr),
    OptField<&TD::FMasterPasswordHash, &SetHashTrimmed>(ksfield::DistMasterPasswordHash, nullptr),
};

bool IsBase64(const std::string& text) {
  if (text.size() % 4 != 0) return false;
  const std::size_t pad = text.find('=');
  if (pad != std::string::npos) {
    if (text.size() - pad > 2) return false;
    for (std::size_t i = pad; i < text.size(); ++i)
      if (text[i] != '=') return false;
  }
  for (std::size_t i = 0; i < std::min(pad, text.size()); ++i) {
    const char c = text[i];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!ok) return false;
  }
  return true;
}
}  // namespace

KS_OPTIONS_CLASS_IMPL(TPTDFOptions, TPTDFDefaults, {}, .Fields = kPTDFRows)
KS_OPTIONS_CLASS_IMPL(TLODFOptions, TLODFDefaults, {}, .Fields = kLODFRows)
KS_OPTIONS_CLASS_IMPL(TTLROptions, TTLRDefaults, {}, .Fields = kTLRRows)
KS_OPTIONS_CLASS_IMPL(TFaultOptions, TFaultDefaults, {}, .Fields = kFaultRows)
KS_OPTIONS_CLASS_IMPL(TDistributedOptions, TDistributedDefaults, {}, .Fields = kDistributedRows)

// ---- PTDF
void TPTDFOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<&R::AutoUpdate, &R::UseAreaZoneFilters, &R::HighLightCounterFlows, &R::HighlightColor,
                          &R::ShowValues>(R::Live, kPTDFFactory);
}
void TPTDFOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  R::Live.Type = kPTDFFactory.Type;
}
bool TPTDFOptions::setPTDFHighlightColor(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.HighlightColor, v, v >= 0 && v <= 0x2FFFFFF, msg, "Invalid highlight color");
}
bool TPTDFOptions::setPTDFShowValues(double v, std::string& msg) {
  return SetChecked(R::Live.ShowValues, v, v >= 0, msg, "Show above percentage cannot be negative");
}
bool TPTDFOptions::setPTDFType(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.Type, v, v == 0 || v == 1, msg, "Invalid setting for PTDF Type");
}

void TLODFOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  TLODFDefaults::Live.GenFreeze = false;
}

// ---- TLR
void TTLROptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  R::Live = kTLRFactory;
}
void TTLROptions::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field != ksfield::ATC_LinCalcMethod) return inherited::ToggleToNext(field, location);
  int& v = TATCDefaults::Live.LinearCalcMethod;
  v = ((v % 3 + 3) % 3 + 1) % 3;  // 0, 1, 2, 0; a stored value outside steps into the range
}
bool TTLROptions::setTLRCalcOptions(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.CalcOptions, v, v == 0 || v == 1, msg, "Invalid Calculation Options setting");
}
bool TTLROptions::setTLRMultDevice(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.MultDevice, v, v >= 0 && v <= 5, msg, "Invalid Multiple Device Type");
}

// ---- Fault
void TFaultOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  R::Live = kFaultFactory;
}
void TFaultOptions::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field != ksfield::FAPreFaultProfile) return inherited::ToggleToNext(field, location);
  if (R::Live.PreFaultProfile == pfpSolved) R::Live.PreFaultProfile = pfpFlatIEC;
  else if (R::Live.PreFaultProfile == pfpFlatIEC) R::Live.PreFaultProfile = pfpFlatClassic;
  else if (R::Live.PreFaultProfile == pfpFlatClassic) R::Live.PreFaultProfile = pfpSolved;
}

// ---- Distributed computing
void TDistributedOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<&R::FCTGUseDistributedComputing, &R::FCTGDistributedComputingChunk,
                          &R::FATCUseDistributedComputing>(R::Live, kDistributedFactory);
}
bool TDistributedOptions::SetCTGDistributedComputingChunk(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.FCTGDistributedComputingChunk, v, v >= 1, msg,
                    "Number of Contingencies per Process must be positive");
}
bool TDistributedOptions::SetMasterPasswordHash(const std::string& v, std::string& msg) {
  return SetChecked(R::Live.FMasterPasswordHash, v, IsBase64(v), msg, "Password hash must be Base64 encoded");
}
