#include "objects/options/PVOptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/TextFileTokens.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsObjectText.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/LimitSetNames.h"
#include "objects/options/SolutionOptions.h"

namespace {
using R = TPVDefaults;
using P = TPVOptions;

TPVDefaults MakeFactory() {
  TPVDefaults f{};
  f.RampingMethod = pvrampIG;
  f.MaxReverseTransfer = 10.0f;
  f.IslandBasedAGCTolerance = 0.05f;
  f.PowerFac = 1.0f;
  f.UseZIPFactors = pvcZIPConstantPower;
  f.pfQMult = 1.0f;
  f.Sellerpfs = 1.0f;
  f.SellerpfQs = 1.0f;
  f.Buyerpfs = 1.0f;
  f.BuyerpfQs = 1.0f;
  f.COIPercent = 0.6458f;
  f.COIPDCIMaxMW = 3100.0f;
  f.MinStep = 0.1f;
  f.IniStep = 1.0f;
  f.MaxShift = -9999.9f;
  f.ReduceFactor = 2.0f;
  f.MaxKV = 9999.9f;
  f.InadequateVoltLimitSet = f.InadequateVoltLimitSetHigh = 1;
  f.InadequateVolt = 0.9f;
  f.InadequateVoltHigh = 1.1f;
  f.LockControls = 7;
  f.NumLimitingCases = 1;
  f.QVCtgPolicy = pvcqvUnsolvedCtg;
  f.QVMaxVInc = f.QVMaxVDec = -1.0f;
  f.ArchiveStatesAs = 1;
  f.SaveStateItr = 1;
  f.PlotVisible = true;
  f.PlotLineThickness = 1;
  f.PlotPointStyle = ppsDiamond;
  f.PlotObjectID = idNum;
  return f;
}
const TPVDefaults kFactory = MakeFactory();

template <class T, class V>
bool SetIf(T& target, V v, bool ok, std::string& msg, const char* sentence) {
  return SetChecked(target, v, ok, msg, sentence);
}

// ---- File names
const std::string kBadCharacters = "\\ / : * ? . \" < > | ";
std::string FileNameRefusal(const char* closing) {
  return "File names cannot contain any of the following characters: \r\n\r\n   " + kBadCharacters + "\r\n\r\n" + closing;
}
bool SetPath(std::string& target, const std::string& v, std::string& msg, const char* closing) {
  return SetChecked(target, v, StringClass::isValidInFileName(v, true, true), msg, FileNameRefusal(closing));
}

// ---- Enumerations (choices in the order a toggle steps)
constexpr std::string_view kRampingNames[] = {"InjectionGroup", "Interface"};
int ReadRamping(const std::string& key, int current) {
  const std::string head = key.substr(0, 3);
  return head == "INJ" ? pvrampIG : head == "INT" ? pvrampInterface : current;
}
constexpr std::string_view kMeritNames[] = {"NO", "YES", "MERITCLOSE"};
int ReadMerit(const std::string& key, int current) {
  for (int i = 0; i < 3; ++i)
    if (key == kMeritNames[i]) return i;
  return current;
}
constexpr std::string_view kZIPNames[] = {"SPECIFY", "CONSTPOWER", "EXISTINGRATIOS"};
constexpr std::string_view kZIPChoices[] = {"Specify", "ConstPower", "ExistingRatios"};
int ReadZIP(const std::string& key, int current) {
  switch (key[0]) {
    case 'S': case 'Y': return pvcZIPSpecify;
    case 'N': case 'C': return pvcZIPConstantPower;
    case 'E': return pvcZIPExistingRatios;
    default: return current;
  }
}
constexpr std::string_view kVoltTypeNames[] = {"Value", "Limit", "Set"};
constexpr std::string_view kVoltTypeChoices[] = {"Limit", "Set", "Value"};
int ReadVoltType(const std::string& key, int current) {
  return key[0] == 'V' ? 0 : key[0] == 'L' ? 1 : key[0] == 'S' ? 2 : current;
}
constexpr std::string_view kCTGFileNames[] = {"None", "Ks", "PTI"};
int ReadCTGFile(const std::string& key, int) {
  const std::string head = key.substr(0, 2);
  return head == "KS" ? 1 : head == "PT" ? 2 : 0;
}
constexpr std::string_view kPolicyNames[] = {"All Ctgs", "Just Unsolved"};
constexpr std::string_view kPolicyChoices[] = {"All CTGs", "Just Unsolved"};
int ReadPolicy(const std::string& key, int) { return key == "ALL CTGS" ? pvcqvAllCtg : pvcqvUnsolvedCtg; }
constexpr std::string_view kArchiveNames[] = {"None", "Critical Base", "All"};
constexpr std::string_view kArchiveChoices[] = {"Critical Base", "All", "None"};
int ReadArchive(const std::string& key, int) { return key == "CRITICAL BASE" ? 1 : key == "ALL" ? 2 : 0; }
constexpr std::string_view kArchiveAsNames[] = {"AUX", "KSB", "AUX_KSB"};
int ReadArchiveAs(const std::string& key, int) { return key == "AUX" ? 0 : key == "AUX_KSB" ? 2 : 1; }
constexpr std::string_view kIDFormatNames[] = {"Name",     "Number",          "Name(Number)",
                                               "Number(Name)", "Name_KV",     "Number_KV",
                                               "Name_KV(Number)", "Number(Name_KV)", "Label"};
constexpr std::string_view kIDFormatChoices[] = {"Number", "Name_KV", "Label"};
constexpr std::string_view kLimitSetChoices[] = {"A", "B", "C", "D"};
constexpr std::string_view kLineStyleChoices[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Default"};
constexpr std::string_view kPointStyleChoices[] = {"Circle", "Diamond", "DownTriangle", "Hexagon", "LeftTriangle",
                                                   "Rectangle", "RightTriangle", "SmallDot", "Triangle", "Default"};

// ---- Fields of other shapes
// Power quantities shown in the display's power units; the angle in degrees.
template <float R::*M, bool (*Set)(double, std::string&)>
std::string PowerText(int width, int decimals) {
  return FloatToStrWidth(R::Live.*M * GetSystemMVABaseInPowerUnits(), width, decimals);
}
template <float R::*M, bool (*Set)(double, std::string&)>
bool PowerPut(const std::string& text, std::string& msg) {
  const double factor = GetSystemMVABaseInPowerUnits();
  if (!(factor > 0)) return true;  // no base to convert from: nothing changes
  const double v = StrToFloatDefault(text, R::Live.*M * factor) / factor;
  if constexpr (Set == nullptr) {
    R::Live.*M = static_cast<float>(v);
    return true;
  } else {
    return Set(v, msg);
  }
}
template <float R::*M>
bool PowerValue(double& v) {
  v = R::Live.*M * GetSystemMVABaseInPowerUnits();
  return true;
}
std::string AngleText(int width, int decimals) {
  return FloatToStrWidth(R::Live.InterfaceAngle * 180.0 / std::numbers::pi, width, decimals);
}
bool AnglePut(const std::string& text, std::string&) {
  R::Live.InterfaceAngle =
      static_cast<float>(StrToFloatDefault(text, R::Live.InterfaceAngle * 180.0 / std::numbers::pi) * std::numbers::pi / 180.0);
  return true;
}
bool AngleValue(double& v) {
  v = R::Live.InterfaceAngle * 180.0 / std::numbers::pi;
  return true;
}
// A power factor above 1 is a percentage.
bool SetPowerFacPercent(double v, std::string& msg) { return P::setPowerFac(v > 1 ? v / 100 : v, msg); }

std::string MeritOrderText(int, int) {
  const bool source = R::Live.UseGenMeritOrderSource, sink = R::Live.UseGenMeritOrderSink;
  return source && sink ? "YES" : source ? "SOURCE" : sink ? "SINK" : "NO ";
}
bool MeritOrderPut(const std::string& text, std::string&) {
  const std::string key = TrimUpperOption(text);
  if (key == "YES" || key == "NO" || key == "SOURCE" || key == "SINK") {
    R::Live.UseGenMeritOrderSource = key == "YES" || key == "SOURCE";
    R::Live.UseGenMeritOrderSink = key == "YES" || key == "SINK";
  }
  return true;
}
constexpr std::string_view kMeritOrderChoices[] = {"YES", "NO", "SOURCE", "SINK"};

template <std::uint8_t R::*M>
std::string LimitSetText(int, int) {
  const int set = R::Live.*M;
  return set >= 1 && set <= BusLimitNames().Count() ? BusLimitNames().GetLimitColHeader(set - 1) : std::string();
}
template <std::uint8_t R::*M, bool (*Set)(std::int32_t, std::string&)>
bool LimitSetPut(const std::string& text, std::string& msg) {
  const std::string key = TrimUpperOption(text);
  if (key.empty()) return true;
  if (key[0] < 'A' || key[0] > 'O') return true;  // not a letter of a limit set: nothing changes
  return Set(key[0] - 'A' + 1, msg);
}

// Plot attributes: a value and whether it overrides the chart's default ("Default").
bool ClearsToDefault(const std::string& key) { return key.rfind("DE", 0) == 0; }
std::string ColorText(int width, int) { return IntToStrWidth(R::Live.UsePlotColor ? R::Live.PlotColor : -1, width); }
bool ColorPut(const std::string& text, std::string&) {
  const std::string key = TrimUpperOption(text);
  if (key.empty()) return true;
  if (ClearsToDefault(key)) {
    R::Live.UsePlotColor = false;
    return true;
  }
  R::Live.PlotColor = StrToIntDefault(key, R::Live.PlotColor);
  R::Live.UsePlotColor = R::Live.PlotColor >= 0;
  return true;
}
std::string ThicknessText(int width, int) {
  return R::Live.UsePlotLineThickness ? IntToStrWidth(R::Live.PlotLineThickness, width) : "Default";
}
bool ThicknessPut(const std::string& text, std::string&) {
  const std::string key = TrimUpperOption(text);
  if (key.empty()) return true;
  if (ClearsToDefault(key)) {
    R::Live.UsePlotLineThickness = false;
    return true;
  }
  R::Live.PlotLineThickness = StrToIntDefault(key, R::Live.PlotLineThickness);
  R::Live.UsePlotLineThickness = R::Live.PlotLineThickness >= 1;
  return true;
}
template <std::uint8_t R::*Style, bool R::*Use, std::string (*Name)(int), int (*Parse)(const std::string&)>
std::string StyleText(int, int) {
  return R::Live.*Use ? Name(R::Live.*Style) : "Default";
}
template <std::uint8_t R::*Style, bool R::*Use, std::string (*Name)(int), int (*Parse)(const std::string&)>
bool StylePut(const std::string& text, std::string&) {
  const std::string key = TrimUpperOption(text);
  if (key.empty()) return true;
  R::Live.*Use = !ClearsToDefault(key);
  if (R::Live.*Use) R::Live.*Style = static_cast<std::uint8_t>(Parse(key));
  return true;
}
std::string IDFormatText(int, int) {
  const int id = R::Live.PlotObjectID;
  return id >= 0 && id < static_cast<int>(std::size(kIDFormatNames)) ? std::string(kIDFormatNames[id]) : std::string();
}
bool IDFormatPut(const std::string& text, std::string&) {
  TIDType id = idNum;
  if (!TextToIDType(text, id)) return false;  // refused without a sentence
  R::Live.PlotObjectID = id;
  return true;
}

// ---- Fields split by location
constexpr TKsFieldRow kInterfaces[] = {OptField<&R::InterfaceX>(ksfield::FGName, nullptr),
                                       OptField<&R::InterfaceY>(ksfield::FGName, nullptr),
                                       OptField<&R::InterfaceZ>(ksfield::FGName, nullptr)};
constexpr TKsFieldRow kUseInterfaces[] = {OptField<&R::UseInterfaceY>(ksfield::UseInterface, nullptr),
                                          OptField<&R::UseInterfaceZ>(ksfield::UseInterface, nullptr)};
constexpr TKsFieldRow kMaxShift[] = {
    OptField<&R::MaxShift, &P::setMaxShift>(ksfield::PVCMaxShift, nullptr),
    OptCustom<&PowerText<&R::MaxReverseTransfer, &P::setMaxReverseTransfer>,
              &PowerPut<&R::MaxReverseTransfer, &P::setMaxReverseTransfer>, &PowerValue<&R::MaxReverseTransfer>>(
        ksfield::PVCMaxShift, nullptr, SGFieldTypeSingle),
};
constexpr TKsFieldRow kMeritOrder[] = {
    OptCustom<&MeritOrderText, &MeritOrderPut>(ksfield::PVCUseGenMeritOrder, nullptr).Choices(kMeritOrderChoices),
    OptEnum<&R::UseEconomicMeritOrderSource, kMeritNames, -1, &ReadMerit, kMeritNames>(ksfield::PVCUseGenMeritOrder,
                                                                                       nullptr),
    OptEnum<&R::UseEconomicMeritOrderSink, kMeritNames, -1, &ReadMerit, kMeritNames>(ksfield::PVCUseGenMeritOrder,
                                                                                     nullptr),
};
constexpr TKsFieldRow kSeller[] = {
    OptField<&R::Sellerpfs>(ksfield::PVCSellerPartFact, nullptr), OptField<&R::Sellerpfi>(ksfield::PVCSellerPartFact, nullptr),
    OptField<&R::Sellerpfz>(ksfield::PVCSellerPartFact, nullptr), OptField<&R::SellerpfQs>(ksfield::PVCSellerPartFact, nullptr),
    OptField<&R::SellerpfQi>(ksfield::PVCSellerPartFact, nullptr), OptField<&R::SellerpfQz>(ksfield::PVCSellerPartFact, nullptr)};
constexpr TKsFieldRow kBuyer[] = {
    OptField<&R::Buyerpfs>(ksfield::PVCBuyerPartFact, nullptr), OptField<&R::Buyerpfi>(ksfield::PVCBuyerPartFact, nullptr),
    OptField<&R::Buyerpfz>(ksfield::PVCBuyerPartFact, nullptr), OptField<&R::BuyerpfQs>(ksfield::PVCBuyerPartFact, nullptr),
    OptField<&R::BuyerpfQi>(ksfield::PVCBuyerPartFact, nullptr), OptField<&R::BuyerpfQz>(ksfield::PVCBuyerPartFact, nullptr)};
constexpr TKsFieldRow kStopInadequate[] = {OptField<&R::StopWhenInadequate>(ksfield::PVCStopWhenInadequate, nullptr),
                                           OptField<&R::StopNegativedVdQ>(ksfield::PVCStopWhenInadequate, nullptr)};
constexpr TKsFieldRow kVoltType[] = {
    OptEnum<&R::InadequateVoltType, kVoltTypeNames, -1, &ReadVoltType, kVoltTypeChoices, &P::setInadequateVoltType>(
        ksfield::PVCInadequateVoltType, nullptr),
    OptEnum<&R::InadequateVoltTypeHigh, kVoltTypeNames, -1, &ReadVoltType, kVoltTypeChoices,
            &P::setInadequateVoltTypeHigh>(ksfield::PVCInadequateVoltType, nullptr)};
constexpr TKsFieldRow kLimitSet[] = {
    OptCustom<&LimitSetText<&R::InadequateVoltLimitSet>,
              &LimitSetPut<&R::InadequateVoltLimitSet, &P::setInadequateVoltLimitSet>>(ksfield::PVCInadequateVoltLimitSet,
                                                                                      nullptr)
        .Choices(kLimitSetChoices),
    OptCustom<&LimitSetText<&R::InadequateVoltLimitSetHigh>,
              &LimitSetPut<&R::InadequateVoltLimitSetHigh, &P::setInadequateVoltLimitSetHigh>>(
        ksfield::PVCInadequateVoltLimitSet, nullptr)
        .Choices(kLimitSetChoices)};
constexpr TKsFieldRow kInadequateVolt[] = {
    OptField<&R::InadequateVolt, &P::setInadequateVolt>(ksfield::PVCInadequateVolt, nullptr),
    OptField<&R::InadequateVoltHigh, &P::setInadequateVoltHigh>(ksfield::PVCInadequateVolt, nullptr)};
constexpr TKsFieldRow kFlagInadequate[] = {OptField<&R::FlagInadequate>(ksfield::PVCFlagInadequate, nullptr),
                                           OptField<&R::FlagInadequateHigh>(ksfield::PVCFlagInadequate, nullptr)};
constexpr TKsFieldRow kInterpolate[] = {
    OptField<&R::InterpolateInadequate>(ksfield::PVCInterpolateInadequate, nullptr),
    OptField<&R::InterpolateInadequateHigh>(ksfield::PVCInterpolateInadequate, nullptr)};
constexpr TKsFieldRow kFlagLowVolt[] = {OptField<&R::FlagLowVolt>(ksfield::PVCFlagLowVolt, nullptr),
                                        OptField<&R::AlwaysReportLowVolt>(ksfield::PVCFlagLowVolt, nullptr)};
constexpr TKsFieldRow kTrackLimits[] = {
    OptField<&R::TrackGenLims>(ksfield::PVTrackLimits, nullptr),   OptField<&R::TrackGenLimsFilter>(ksfield::PVTrackLimits, nullptr),
    OptField<&R::TrackShuntLims>(ksfield::PVTrackLimits, nullptr), OptField<&R::TrackShuntLimsFilter>(ksfield::PVTrackLimits, nullptr),
    OptField<&R::TrackLTCLims>(ksfield::PVTrackLimits, nullptr),   OptField<&R::TrackLTCLimsFilter>(ksfield::PVTrackLimits, nullptr),
    OptField<&R::TrackLineLims>(ksfield::PVTrackLimits, nullptr),  OptField<&R::TrackLineLimsFilter>(ksfield::PVTrackLimits, nullptr),
    OptField<&R::TrackIntLims>(ksfield::PVTrackLimits, nullptr),   OptField<&R::TrackIntLimsFilter>(ksfield::PVTrackLimits, nullptr)};

constexpr TKsFieldRow kRows[] = {
    // Transfer definition, ramping and response
    OptField<&R::SourceName>(ksfield::PVCSource, nullptr),
    OptField<&R::SinkName>(ksfield::PVCSink, nullptr),
    OptEnum<&R::RampingMethod, kRampingNames, -1, &ReadRamping, kRampingNames>(ksfield::RampingMethod, nullptr),
    OptLocations<kInterfaces>(),
    OptLocations<kUseInterfaces>(),
    OptCustom<&PowerText<&R::InterfaceZMWSetpoint, nullptr>, &PowerPut<&R::InterfaceZMWSetpoint, nullptr>,
              &PowerValue<&R::InterfaceZMWSetpoint>>(ksfield::MWSetpoint, nullptr, SGFieldTypeSingle),
    OptCustom<&AngleText, &AnglePut, &AngleValue>(ksfield::Angle, nullptr, SGFieldTypeSingle),
    OptField<&R::ApplyReverseTransfer>(ksfield::PVCApplyReverseTransfer, nullptr),
    OptLocations<kMaxShift>(),
    OptField<&R::IncludeATCExtraMonitor>(ksfield::PVCIncludeATCExtraMonitor, nullptr),
    OptLocations<kMeritOrder>(),
    OptField<&R::EnforceAGC>(ksfield::PVCEnforceAGC, nullptr),
    OptField<&R::IslandBasedAGCTolerance, &P::setIslandBasedAGCTolerance>(ksfield::PVCConvTolerance, nullptr),
    OptField<&R::EnforceGenLimits>(ksfield::PVCEnforceGenMWLimits, nullptr),
    OptField<&R::EnforcePosLoad>(ksfield::PVCEnforcePosLoad, nullptr),
    OptField<&R::UseConstantPF>(ksfield::PVCUseConstantPF, nullptr),
    OptField<&R::PowerFac, &SetPowerFacPercent>(ksfield::PVCPowerFac, nullptr),
    OptEnum<&R::UseZIPFactors, kZIPNames, -1, &ReadZIP, kZIPChoices>(ksfield::PVCUseZIPFactors, nullptr),
    OptField<&R::pfQMult>(ksfield::PVCQPowerFactMult, nullptr),
    OptLocations<kSeller>(),
    OptLocations<kBuyer>(),
    OptField<&R::DoCOISplit>(ksfield::PVDoCOISplit, nullptr),
    OptField<&R::COIPercent>(ksfield::PVCOIPercent, nullptr),
    OptField<&R::COIPDCIMaxMW>(ksfield::PVCOIPDCIMaxMW, nullptr),
    // Step control and stopping
    OptField<&R::MinStep, &P::setMinStep>(ksfield::PVCMinStep, nullptr),
    OptField<&R::IniStep, &P::setIniStep>(ksfield::PVCIniStep, nullptr),
    OptField<&R::ReduceFactor, &P::setReduceFactor>(ksfield::PVCReduceFactor, nullptr),
    OptField<&R::MinKV, &P::setMinKV>(ksfield::qvMinVolt, nullptr),
    OptField<&R::MaxKV, &P::setMaxKV>(ksfield::qvMaxVolt, nullptr),
    OptField<&R::StopWhenExceeds>(ksfield::PVCCapped, nullptr),
    OptField<&R::CollapseCushion, &P::setCollapseCushion>(ksfield::PVCCollapseCushion, nullptr),
    OptField<&R::LowVCushion, &P::setLowVCushion>(ksfield::PVCLowVCushion, nullptr),
    OptLocations<kStopInadequate>(),
    OptField<&R::DoNotConsiderRadialBuses>(ksfield::PVCDoNotConsiderRadialBuses, nullptr),
    OptLocations<kVoltType>(),
    OptLocations<kLimitSet>(),
    OptLocations<kInadequateVolt>(),
    OptLocations<kFlagInadequate>(),
    OptLocations<kInterpolate>(),
    OptLocations<kFlagLowVolt>(),
    OptField<&R::FlagHighVolt>(ksfield::PVCFlagHighVolt, nullptr),
    // Contingencies and QV curves
    OptField<&R::SkipContingencies>(ksfield::PVCSkipCtg, nullptr),
    OptField<&R::RunBaseCaseToCompletion>(ksfield::PVCRunBaseToCompletion, nullptr),
    OptField<&R::NumLimitingCases>(ksfield::PVCNumLimitCases, nullptr),
    OptField<&R::RestoreInitialState>(ksfield::RestoreSystemState, nullptr),
    OptEnum<&R::CTGFileType, kCTGFileNames, -1, &ReadCTGFile, kCTGFileNames, &P::setCTGFileType>(
        ksfield::PVCCTGFileType, nullptr),
    OptField<&R::CtgFileName, &P::setCtgFileName>(ksfield::CtgFileName, nullptr),
    OptField<&R::QVOptionsFile, &P::setQVOptionsFile>(ksfield::PVCQVOptionsFile, nullptr),
    OptField<&R::AutoLaunchQV>(ksfield::PVCAutoLaunchQV, nullptr),
    OptEnum<&R::QVCtgPolicy, kPolicyNames, -1, &ReadPolicy, kPolicyChoices>(ksfield::PVCQVCtgPolicy, nullptr),
    OptField<&R::QVAccel>(ksfield::PVCQVAccel, nullptr),
    OptField<&R::QVMaxVInc>(ksfield::PVCQVMaxVInc, nullptr),
    OptField<&R::QVMaxVDec>(ksfield::PVCQVMaxVDec, nullptr),
    // Files, archived states and tracked limits
    OptField<&R::SaveToFile>(ksfield::PVCSaveToFile, nullptr),
    OptField<&R::OutFileName, &P::setOutFileName>(ksfield::PVCOutFile, nullptr),
    OptField<&R::UseSingleHeaderFile>(ksfield::PVCUseSingleHeaderFile, nullptr),
    OptField<&R::Transpose>(ksfield::PVCTranspose, nullptr),
    OptField<&R::StoreStatesWhere, &P::setStoreStatesWhere>(ksfield::PVCStoreStatesWhere, nullptr),
    OptField<&R::StateArchivePrefix, &P::setStateArchivePrefix>(ksfield::PVCStateArchivePrefix, nullptr),
    OptEnum<&R::ArchiveState, kArchiveNames, -1, &ReadArchive, kArchiveChoices>(ksfield::PVCArchiveState, nullptr),
    OptEnum<&R::ArchiveStatesAs, kArchiveAsNames, -1, &ReadArchiveAs, kArchiveAsNames>(ksfield::PVCArchiveStateFormat,
                                                                                       nullptr),
    OptField<&R::SaveStateItr, &P::setSaveStateItr>(ksfield::PVCSaveStateItr, nullptr),
    OptField<&R::PauseBetweenItr>(ksfield::PVCPauseBetweenItr, nullptr),
    OptLocations<kTrackLimits>(),
    // Plot attributes
    OptField<&R::PlotVisible>(ksfield::PLVisible, nullptr),
    OptCustom<&ColorText, &ColorPut>(ksfield::PLColor, nullptr, SGFieldTypeInteger),
    OptCustom<&ThicknessText, &ThicknessPut>(ksfield::PLThickness, nullptr),
    OptCustom<&StyleText<&R::PlotLineStyle, &R::UsePlotLineStyle, &PlotLineStyleName, &ParsePlotLineStyle>,
              &StylePut<&R::PlotLineStyle, &R::UsePlotLineStyle, &PlotLineStyleName, &ParsePlotLineStyle>>(
        ksfield::SODashed, nullptr)
        .Choices(kLineStyleChoices),
    OptCustom<&StyleText<&R::PlotPointStyle, &R::UsePlotPointStyle, &PlotPointStyleName, &ParsePlotPointStyle>,
              &StylePut<&R::PlotPointStyle, &R::UsePlotPointStyle, &PlotPointStyleName, &ParsePlotPointStyle>>(
        ksfield::SymbolType, nullptr)
        .Choices(kPointStyleChoices),
    OptCustom<&IDFormatText, &IDFormatPut>(ksfield::IDFormat, nullptr).Choices(kIDFormatChoices),
};

constexpr TOptionLocations kSplit[] = {
    {ksfield::FGName, kInterfaces},           {ksfield::UseInterface, kUseInterfaces},
    {ksfield::PVCMaxShift, kMaxShift},        {ksfield::PVCUseGenMeritOrder, kMeritOrder},
    {ksfield::PVCSellerPartFact, kSeller},    {ksfield::PVCBuyerPartFact, kBuyer},
    {ksfield::PVCStopWhenInadequate, kStopInadequate}, {ksfield::PVCInadequateVoltType, kVoltType},
    {ksfield::PVCInadequateVoltLimitSet, kLimitSet}, {ksfield::PVCInadequateVolt, kInadequateVolt},
    {ksfield::PVCFlagInadequate, kFlagInadequate}, {ksfield::PVCInterpolateInadequate, kInterpolate},
    {ksfield::PVCFlagLowVolt, kFlagLowVolt},  {ksfield::PVTrackLimits, kTrackLimits}};
// Read and written by name, not offered.
constexpr TSGFieldTypeRec kHidden[] = {{ksfield::qvMinVolt, -1},          {ksfield::qvMaxVolt, -1},
                                       {ksfield::CtgFileName, -1},        {ksfield::PVCSaveStateItr, -1},
                                       {ksfield::PVCPauseBetweenItr, -1}, {ksfield::PVCCTGFileType, -1},
                                       {ksfield::PVCCollapseCushion, -1}, {ksfield::PVCLowVCushion, -1}};
constexpr TSGFieldType kColors[] = {ksfield::PLColor};
constexpr TOptionClassInfo kInfo{kSplit, kHidden, kColors};
}  // namespace

KS_OPTIONS_CLASS_IMPL(TPVOptions, TPVDefaults, kInfo, .Name = "PVCurve_Options", .Fields = kRows)

// ---- Chart styles
std::string PlotLineStyleName(int style) {
  constexpr const char* kNames[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};
  return style >= 0 && style <= 4 ? kNames[style] : "Solid";
}
int ParsePlotLineStyle(const std::string& text) {
  const std::string key = TrimUpperOption(text);
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '4') return key[0] - '0';
  if (key == "SOLID") return 0;
  if (key == "DASH") return 1;
  if (key == "DOT") return 2;
  if (key == "DASH DOT") return 3;
  if (key == "DASH DOT DOT") return 4;
  if (key.rfind("DA", 0) == 0) return 1;
  if (key.rfind("DO", 0) == 0) return 2;
  return 0;
}
std::string PlotPointStyleName(int style) {
  switch (style) {
    case ppsRectangle: return "Rectangle";
    case ppsCircle: return "Circle";
    case ppsTriangle: return "Triangle";
    case ppsDownTriangle: return "DownTriangle";
    case ppsDiamond: return "Diamond";
    case ppsSmallDot: return "SmallDot";
    case ppsLeftTriangle: return "LeftTriangle";
    case ppsRightTriangle: return "RightTriangle";
    case ppsHexagon: return "Hexagon";
    default: return {};
  }
}
int ParsePlotPointStyle(const std::string& text) {
  const std::string key = TrimUpperOption(text);
  if (key.empty()) return ppsCircle;
  switch (key[0]) {
    case 'D': return key.rfind("DO", 0) == 0 ? ppsDownTriangle : ppsDiamond;
    case 'H': return ppsHexagon;
    case 'L': return ppsLeftTriangle;
    case 'R': return key.rfind("RI", 0) == 0 ? ppsRightTriangle : ppsRectangle;
    case 'S': return ppsSmallDot;
    case 'T': return ppsTriangle;
    default: return ppsCircle;
  }
}

// ---- Set
const TPVDefaults& TPVOptions::Factory() { return kFactory; }

void TPVOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  const std::string source = R::Live.SourceName, sink = R::Live.SinkName;
  R::Live = kFactory;
  R::Live.SourceName = source;
  R::Live.SinkName = sink;
}

void TPVOptions::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field != ksfield::PVCInadequateVoltLimitSet || (location != 0 && location != 1))
    return inherited::ToggleToNext(field, location);
  std::string msg;
  if (location == 0)
    setInadequateVoltLimitSet(R::Live.InadequateVoltLimitSet % 4 + 1, msg);
  else
    setInadequateVoltLimitSetHigh(R::Live.InadequateVoltLimitSetHigh % 4 + 1, msg);
}

bool TPVOptions::setMinStep(double v, std::string& msg) {
  const double base = GetSystemMVABase();
  const double least = (base > 0 ? 0.1 / base : 0.1) * (1 - 1e-9);  // 0.1 MW, with the base's rounding
  return SetIf(R::Live.MinStep, v, v >= least, msg, "Minimum Step Size must be 0.1 MW or greater.");
}
bool TPVOptions::setIniStep(double v, std::string& msg) {
  return SetIf(R::Live.IniStep, v, v > 0, msg, "Initial Step Size must be larger than zero.");
}
bool TPVOptions::setMaxShift(double v, std::string& msg) {
  return SetIf(R::Live.MaxShift, v, v >= 0, msg, "Maximum Shift must be larger than zero.");
}
bool TPVOptions::setMaxReverseTransfer(double v, std::string& msg) {
  return SetIf(R::Live.MaxReverseTransfer, v, v > 0, msg, "Maximum Reverse Transfer must be larger than zero.");
}
bool TPVOptions::setReduceFactor(double v, std::string& msg) {
  return SetIf(R::Live.ReduceFactor, v, v > 1, msg, "Reduce Factor must be larger than 1.");
}
bool TPVOptions::setPowerFac(double v, std::string& msg) {
  return SetIf(R::Live.PowerFac, v, v >= 0 && v <= 1, msg, "Power Factor value must be between 0.0 and 1.0");
}
bool TPVOptions::setMinKV(double v, std::string& msg) {
  return SetIf(R::Live.MinKV, v, v > 0, msg, "Minimum KV must be larger than zero.");
}
bool TPVOptions::setMaxKV(double v, std::string& msg) {
  return SetIf(R::Live.MaxKV, v, v > 0, msg, "Maximum KV must be larger than zero.");
}
bool TPVOptions::setCollapseCushion(double v, std::string& msg) {
  return SetIf(R::Live.CollapseCushion, v, v >= 0, msg, "Collapse Cushion must be larger than or equal to zero.");
}
bool TPVOptions::setLowVCushion(double v, std::string& msg) {
  return SetIf(R::Live.LowVCushion, v, v >= 0, msg, "Low Voltage Cushion must be larger than or equal to zero.");
}
bool TPVOptions::setIslandBasedAGCTolerance(double v, std::string& msg) {
  return SetIf(R::Live.IslandBasedAGCTolerance, v, v > 0, msg, "PV IslandBasedAGC tolerance must be greater than 0");
}
bool TPVOptions::setInadequateVolt(double v, std::string& msg) {
  return SetIf(R::Live.InadequateVolt, v, v >= 0, msg, "Inadequate voltage must be larger than or equal to zero.");
}
bool TPVOptions::setInadequateVoltHigh(double v, std::string& msg) {
  return SetIf(R::Live.InadequateVoltHigh, v, v >= 0, msg, "Inadequate voltage must be larger than or equal to zero.");
}
bool TPVOptions::setInadequateVoltType(std::int32_t v, std::string& msg) {
  return SetIf(R::Live.InadequateVoltType, v, v >= 0 && v <= 2, msg, "Inadequate Voltage Type must be 0, 1, or 2.");
}
bool TPVOptions::setInadequateVoltTypeHigh(std::int32_t v, std::string& msg) {
  return SetIf(R::Live.InadequateVoltTypeHigh, v, v >= 0 && v <= 2, msg,
               "Inadequate High Voltage Type must be 0, 1, or 2.");
}
bool TPVOptions::setInadequateVoltLimitSet(std::int32_t v, std::string& msg) {
  return SetIf(R::Live.InadequateVoltLimitSet, v, v >= 1 && v <= 4, msg,
               "Inadequate Voltage Limit Set must be 1, 2, 3, or 4.");
}
bool TPVOptions::setInadequateVoltLimitSetHigh(std::int32_t v, std::string& msg) {
  return SetIf(R::Live.InadequateVoltLimitSetHigh, v, v >= 1 && v <= 4, msg,
               "Inadequate High Voltage Limit Set must be 1, 2, 3, or 4.");
}
bool TPVOptions::setSaveStateItr(std::int32_t v, std::string& msg) {
  return SetIf(R::Live.SaveStateItr, v, v >= 1, msg, "Save State Iterations must be larger than zero.");
}
bool TPVOptions::setCTGFileType(std::int32_t v, std::string& msg) {
  return SetIf(R::Live.CTGFileType, v, v >= 0 && v <= 2, msg, "CTG File Types must be 0, 1, or 2");
}
bool TPVOptions::setLockControls(std::int32_t v, std::string& msg) {
  return SetIf(R::Live.LockControls, v, v >= 0 && v <= 7, msg, "Lock Controls must be between 0 and 7");
}
bool TPVOptions::setCtgFileName(const std::string& v, std::string& msg) {
  return SetPath(R::Live.CtgFileName, v, msg, "The specified file prefix is invalid.");
}
bool TPVOptions::setQVOptionsFile(const std::string& v, std::string& msg) {
  return SetPath(R::Live.QVOptionsFile, v, msg, "The specified file prefix is invalid.");
}
bool TPVOptions::setOutFileName(const std::string& v, std::string& msg) {
  return SetPath(R::Live.OutFileName, v, msg, "The specified output file is invalid.");
}
bool TPVOptions::setStoreStatesWhere(const std::string& v, std::string& msg) {
  return SetPath(R::Live.StoreStatesWhere, v, msg, "The specified file prefix is invalid.");
}
bool TPVOptions::setStateArchivePrefix(const std::string& v, std::string& msg) {
  return SetChecked(R::Live.StateArchivePrefix, v, StringClass::isValidInFileName(v), msg,
                    FileNameRefusal("The specified file prefix is invalid."));
}

std::string TPVOptions::getQVCtgPolicyAsString() { return std::string(kPolicyNames[R::Live.QVCtgPolicy == 0 ? 0 : 1]); }
bool TPVOptions::setQVCtgPolicyFromString(const std::string& text) {
  R::Live.QVCtgPolicy = static_cast<std::uint8_t>(ReadPolicy(TrimUpperOption(text), 0));
  return true;
}
std::string TPVOptions::getArchiveStateString() {
  return R::Live.ArchiveState <= 2 ? std::string(kArchiveNames[R::Live.ArchiveState]) : std::string();
}
void TPVOptions::decodeSaveStateString(const std::string& text) {
  R::Live.ArchiveState = static_cast<std::uint8_t>(ReadArchive(TrimUpperOption(text), 0));
}
std::string TPVOptions::getArchiveStatesAsString() {
  return R::Live.ArchiveStatesAs <= 2 ? std::string(kArchiveAsNames[R::Live.ArchiveStatesAs]) : std::string();
}
void TPVOptions::decodeSaveStatesAsString(const std::string& text) {
  R::Live.ArchiveStatesAs = static_cast<std::uint8_t>(ReadArchiveAs(TrimUpperOption(text), 0));
}

std::string TPVOptions::getLogFileNameBasedOnOutFileName() {
  const std::string name = ks_detail::Trim(R::Live.OutFileName);
  if (name.empty() || !R::Live.SaveToFile) return {};
  const auto dot = name.rfind('.');
  std::string base = name;
  if (dot != std::string::npos && name.find_first_of("\\/:", dot) == std::string::npos) {
    const std::string ext = name.substr(dot);
    base = name.substr(0, name.find(ext));
  }
  return base + "_LOG.txt";
}

bool TPVOptions::VerifyExistenceOfOutputFile() {
  const std::string name = ks_detail::Trim(R::Live.OutFileName);
  const auto slash = name.find_last_of("\\/");
  if (slash == std::string::npos) return true;
  std::string message;
  return EnsureDirectory(name.substr(0, slash), true, message);
}

void TPVOptions::ChangePUValuesForNewSBase(double oldBase, double newBase) {
  if (!(oldBase > 0) || !(newBase > 0)) return;
  const double f = oldBase / newBase;
  for (float R::*m : {&R::MinStep, &R::IniStep, &R::MaxShift, &R::MaxReverseTransfer, &R::IslandBasedAGCTolerance,
                      &R::InterfaceZMWSetpoint})
    R::Live.*m = static_cast<float>(R::Live.*m * f);
}

void TPVOptions::ApplySpecialAttributesForLines(IKsPlotSeries& series) {
  if (R::Live.UsePlotColor) {
    series.SetSeriesColor(R::Live.PlotColor);
    series.SetPenColor(R::Live.PlotColor);
  }
  if (R::Live.UsePlotLineStyle) series.SetPenStyle(R::Live.PlotLineStyle);
  if (R::Live.UsePlotLineThickness) {
    series.SetPenWidth(R::Live.PlotLineThickness);
    series.SetFastPen(R::Live.PlotLineThickness == 1);
  }
}

void TPVOptions::ApplySpecialAttributesForPoints(IKsPlotSeries& series) {
  if (R::Live.UsePlotColor) {
    series.SetSeriesColor(R::Live.PlotColor);
    series.SetPenColor(R::Live.PlotColor);
  }
  if (R::Live.UsePlotPointStyle) series.SetPointStyle(R::Live.PlotPointStyle);
}
