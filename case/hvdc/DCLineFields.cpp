// The two-terminal DC line's field table. Location 0 is the rectifier end and location 1 the
// inverter end; powers are held per unit and shown times the power base; angle limits are
// in degrees, present angles are held in radians and shown in degrees.
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/DCLine.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"

namespace {
using TLine = TDCLine;

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
// First character of the trimmed, upper-cased text; 0 for an empty text.
char FirstLetter(const std::string& text) {
  for (char ch : text)
    if (!std::isspace(static_cast<unsigned char>(ch))) return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return '\0';
}
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// ---- Terminals: the rectifier bus at location 0, the inverter bus otherwise.
const TBus* EndBus(const TLine& l, std::int32_t loc) { return loc == 0 ? l.pRBus : l.pIBus; }
std::int32_t BusNumAt(const TLine& l, std::int32_t loc) {
  if (loc != 0 && loc != 1) return 0;
  const TBus* b = EndBus(l, loc);
  return b ? b->num() : (loc == 0 ? l.RectifierBusNumber : l.InverterBusNumber);
}
std::string BusNameAt(const TLine& l, std::int32_t loc) {
  const TBus* b = EndBus(l, loc);
  return b ? b->name() : std::string();
}
std::string BusNameNomKVAt(const TLine& l, std::int32_t loc) {
  TBus* b = const_cast<TBus*>(EndBus(l, loc));
  return b ? b->NameNomKVString() : std::string();
}
double VpuAt(const TLine& l, std::int32_t loc) { return EndBus(l, loc) ? EndBus(l, loc)->fvolt : 0.0; }
double KVAt(const TLine& l, std::int32_t loc) {
  const TBus* b = EndBus(l, loc);
  return b ? b->fvolt * b->fnomvoltage : 0.0;
}
double NomKVAt(const TLine& l, std::int32_t loc) { return EndBus(l, loc) ? EndBus(l, loc)->fnomvoltage : 0.0; }
std::int32_t AreaNumAt(const TLine& l, std::int32_t loc) { return EndBus(l, loc) ? EndBus(l, loc)->fareanum : 0; }
std::int32_t ZoneNumAt(const TLine& l, std::int32_t loc) { return EndBus(l, loc) ? EndBus(l, loc)->fzonenum : 0; }

// ---- Identity, mode and status
std::string CircuitOf(const TLine& l) { return std::string(1, l.TheID); }
bool SetCircuit(TLine& l, const std::string& text) {
  const char ch = FirstLetter(text);
  if (ch != '\0') l.TheID = ch;
  return true;
}
std::string NameOf(const TLine& l) { return l.name; }
bool SetName(TLine& l, const std::string& text) {
  l.name = text;
  return true;
}
constexpr std::string_view kModeChoices[] = {"Blocked", "Power (MW)", "Current (Amps)"};
std::string ModeText(const TLine& l) { return TDCLine::GetMDCAsString(l.MDC); }
// By the first letter; a mode other than blocked closes the line.
bool SetModeText(TLine& l, const std::string& text) {
  const char ch = FirstLetter(text);
  const int mode = ch == 'B' ? 0 : ch == 'P' ? 1 : ch == 'C' ? 2 : -1;
  if (mode < 0) return true;
  l.MDC = static_cast<std::uint8_t>(mode);
  if (mode != 0) l.SetStatus(1);
  return true;
}
constexpr std::string_view kStatusChoices[] = {"Closed", "Open"};
std::string StatusText(const TLine& l) { return l.getStatus() == 1 ? "Closed" : "Open"; }
bool SetStatusText(TLine& l, const std::string& text) {
  const char ch = FirstLetter(text);
  if (ch == 'C') l.SetStatus(1);
  else if (ch == 'O') l.SetStatus(0);
  return true;
}
constexpr std::string_view kDerivedStatusTexts[] = {"Open", "Closed", "Open From", "Open To"};
std::string DerivedStatusText(const TLine& l) {
  const std::uint8_t s = l.GetDerivedStatus();
  return s < 4 ? std::string(kDerivedStatusTexts[s]) : std::string();
}
std::int32_t DerivedStatusValue(const TLine& l) { return l.GetDerivedStatus(); }
std::string OnlineText(const TLine& l, std::int32_t loc) {
  if (loc == 0) return l.Energized() ? "YES" : "NO ";
  return l.Energized() ? DerivedStatusText(l) : "Open";
}
constexpr std::string_view kMeterChoices[] = {"R", "I"};
std::string MeterText(const TLine& l) { return std::string(1, l.Meter); }
bool SetMeterText(TLine& l, const std::string& text) {
  const char ch = FirstLetter(text);
  if (ch == 'R' || ch == 'I') l.Meter = ch;
  return true;
}
constexpr std::string_view kEndChoices[] = {"Rectifier", "Inverter"};
std::string SetpointEndText(const TLine& l) { return l.fPowerSpecifiedAtRectifier ? "Rectifier" : "Inverter"; }
bool SetSetpointEndText(TLine& l, const std::string& text) {
  l.fPowerSpecifiedAtRectifier = FirstLetter(text) != 'I';
  return true;
}

// ---- Numbers
float RDCOf(const TLine& l) { return l.RDC(); }
void SetRDCOf(TLine& l, float v) { l.SetRDC(v); }
float SetpointSigned(const TLine& l) { return l.GetSetVLSigned(); }
void SetSetpointSigned(TLine& l, float v) { l.SetSetVLSigned(v); }
double AlphaDeg(const TLine& l) { return Degrees(l.falpha); }
void SetAlphaDeg(TLine& l, double v) { l.falpha = v * std::numbers::pi / 180; }
double GammaDeg(const TLine& l) { return Degrees(l.fgamma); }
void SetGammaDeg(TLine& l, double v) { l.fgamma = v * std::numbers::pi / 180; }
// A ratio below 0.01 is held as 1.
float AtLeastOneHundredth(float v) { return v < 0.01f ? 1.0f : v; }
float RectRatio(const TLine& l) { return l.RTR; }
void SetRectRatio(TLine& l, float v) { l.RTR = AtLeastOneHundredth(v); }
float InvRatio(const TLine& l) { return l.ITR; }
void SetInvRatio(TLine& l, float v) { l.ITR = AtLeastOneHundredth(v); }
// The margin lies in 0 to 1; a value outside is clamped.
float MarginOf(const TLine& l) { return l.Delti; }
void SetMarginOf(TLine& l, float v) { l.Delti = v > 1 ? 1.0f : (v < 0 ? 0.0f : v); }
double AmpsDC(const TLine& l) { return l.DCkAmp * 1000.0; }
double PowerAt(TLine& l, std::int32_t loc, bool reactive) {
  const TBus* bus = loc == 1 ? l.pIBus : l.pRBus;
  double p = 0, q = 0;
  l.GetPQ(bus, TTavSolutionOptions::getDCPFMode(), p, q);
  return Finite((reactive ? q : p) * GetSystemMVABaseInPowerUnits());
}
double MWAt(const TLine& l, std::int32_t loc) { return PowerAt(const_cast<TLine&>(l), loc, false); }
double MvarAt(const TLine& l, std::int32_t loc) { return PowerAt(const_cast<TLine&>(l), loc, true); }
double VdcAt(const TLine& l, std::int32_t loc) { return loc == 0 ? l.VRect : l.VInv; }
double DCNomKVAt(const TLine& l, std::int32_t loc) {
  return loc == 0 ? l.GetDCBusNominalkVRectifier() : loc == 1 ? l.GetDCBusNominalkVInverter() : 0.0;
}

// ---- Per-end converter data: location 0 rectifier, 1 inverter; other locations hold none.
bool IsEnd(const TKsObject&, std::int32_t loc) { return loc == 0 || loc == 1; }
std::int32_t BridgesAt(const TLine& l, std::int32_t loc) { return loc == 0 ? l.RBridges : loc == 1 ? l.IBridges : 0; }
void SetBridgesAt(TLine& l, std::int32_t loc, std::int16_t v) {
  if (loc == 0) l.RBridges = v;
  else if (loc == 1) l.IBridges = v;
}
template <float TLine::*Rect, float TLine::*Inv>
float EndValue(const TLine& l, std::int32_t loc) {
  return loc == 0 ? l.*Rect : loc == 1 ? l.*Inv : 0.0f;
}
template <float TLine::*Rect, float TLine::*Inv>
void SetEndValue(TLine& l, std::int32_t loc, float v) {
  if (loc == 0) l.*Rect = v;
  else if (loc == 1) l.*Inv = v;
}
std::string DCBusNameAt(const TLine& l, std::int32_t loc) {
  return loc == 0 ? l.DCBusNameRectifier : loc == 1 ? l.DCBusNameInverter : std::string();
}
void SetDCBusNameAt(TLine& l, std::int32_t loc, const std::string& text) {
  if (loc == 0) l.DCBusNameRectifier = text;
  else if (loc == 1) l.DCBusNameInverter = text;
}

constexpr const char* kBusNumNames[] = {"BusNumRect", "BusNumInv"};
constexpr const char* kBusNameNames[] = {"BusNameRect", "BusNameInv"};
constexpr const char* kBusNameNomKVNames[] = {"BusNameNomkVRect", "BusNameNomkVInv"};
constexpr const char* kVpuNames[] = {"VpuRect", "VpuInv"};
constexpr const char* kKVNames[] = {"kVRect", "kVInv"};
constexpr const char* kNomKVNames[] = {"NomkVRect", "NomkVInv"};
constexpr const char* kAreaNumNames[] = {"AreaNumRect", "AreaNumInv"};
constexpr const char* kZoneNumNames[] = {"ZoneNumberRect", "ZoneNumberInv"};
constexpr const char* kOnlineNames[] = {"Online", "DerivedOnline"};
constexpr const char* kVdcNames[] = {"VdcRect", "VdcInv"};
constexpr const char* kMWNames[] = {"MWRect", "MWInv"};
constexpr const char* kMvarNames[] = {"MvarRect", "MvarInv"};
constexpr const char* kBridgeNames[] = {"NumBridgesRect", "NumBridgesInv"};
constexpr const char* kRCommNames[] = {"RCommRect", "RCommInv"};
constexpr const char* kXCommNames[] = {"XCommRect", "XCommInv"};
constexpr const char* kVacBaseNames[] = {"VacBaseRect", "VacBaseInv"};
constexpr const char* kTapStepNames[] = {"TapStepRect", "TapStepInv"};
constexpr const char* kDCBusNameNames[] = {"DCBusNameRect", "DCBusNameInv"};
constexpr const char* kDCNomKVNames[] = {"DCNomkVRect", "DCNomkVInv"};
constexpr const char* kVdiodeNames[] = {"VdiodeRect", "VdiodeInv"};

constexpr TKsFieldRow kDCLineRows[] = {
    // Terminals and identity
    KsProperty<&BusNumAt>(ksfield::BusNum, nullptr).LocationNames(kBusNumNames).BaseCase(bcfsCustom),
    KsProperty<&BusNameAt>(ksfield::BusName, nullptr).LocationNames(kBusNameNames).BaseCase(bcfsCustom),
    KsProperty<&BusNameNomKVAt>(ksfield::BusName_NomVolt, nullptr).LocationNames(kBusNameNomKVNames).BaseCase(bcfsCustom),
    KsProperty<&CircuitOf, &SetCircuit>(ksfield::DCLID, "Circuit").BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&NameOf, &SetName>(ksfield::DCName, "Name").BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&ModeText, &SetModeText>(ksfield::DCLMode, "Mode").Choices(kModeChoices).BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&StatusText, &SetStatusText>(ksfield::LineStatus, "Status")
        .Choices(kStatusChoices)
        .BaseCase(bcfsCustom)
        .Auth(1000),
    KsProperty<&RDCOf, &SetRDCOf>(ksfield::DCLR, "R").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    // Converter transformers, taps and angles
    KsProperty<&RectRatio, &SetRectRatio>(ksfield::DCLRTR, "XFRatioRect").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&InvRatio, &SetInvRatio>(ksfield::DCLITR, "XFRatioInv").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&TLine::GetRTAP, &TLine::SetRTAP>(ksfield::DCLRTAP, "TapRect").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&TLine::GetRTMN, &TLine::SetRTMN>(ksfield::DCLRTMN, "TapMinRect").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&TLine::GetRTMX, &TLine::SetRTMX>(ksfield::DCLRTMX, "TapMaxRect").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&TLine::GetITAP, &TLine::SetITAP>(ksfield::DCLITAP, "TapInv").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&TLine::GetITMN, &TLine::SetITMN>(ksfield::DCLITMN, "TapMinInv").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&TLine::GetITMX, &TLine::SetITMX>(ksfield::DCLITMX, "TapMaxInv").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&AlphaDeg, &SetAlphaDeg>(ksfield::DCLAlpha, "Alpha").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::RALFMN>(ksfield::DCLAlphaMin, "AlphaMin").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::RALFMX>(ksfield::DCLAlphaMax, "AlphaMax").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&GammaDeg, &SetGammaDeg>(ksfield::DCLGamma, "Gamma").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::IALFMN>(ksfield::DCLGammaMin, "GammaMin").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::IALFMX>(ksfield::DCLGammaMax, "GammaMax").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::VCMOD>(ksfield::DCModeSwitchVolt, "ModeSwitchVoltage").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::RComp>(ksfield::DCRComp, "RComp").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&MarginOf, &SetMarginOf>(ksfield::DCMargin, "Margin").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::DCVMin>(ksfield::DCVMin, "VMin").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&BridgesAt, &SetBridgesAt>(ksfield::NumBridges, nullptr)
        .LocationNames(kBridgeNames)
        .BaseCase(bcfsGeneric)
        .Auth(1000)
        .PresentOnBadText(),
    KsProperty<&EndValue<&TLine::RectRC, &TLine::InvRC>, &SetEndValue<&TLine::RectRC, &TLine::InvRC>>(ksfield::DCRC, nullptr)
        .LocationNames(kRCommNames).Valid(&IsEnd).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&EndValue<&TLine::RectXC, &TLine::InvXC>, &SetEndValue<&TLine::RectXC, &TLine::InvXC>>(ksfield::DCXC, nullptr)
        .LocationNames(kXCommNames).Valid(&IsEnd).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&EndValue<&TLine::RACBase, &TLine::IACBase>, &SetEndValue<&TLine::RACBase, &TLine::IACBase>>(
        ksfield::DCBaseAC, nullptr)
        .LocationNames(kVacBaseNames).Valid(&IsEnd).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&EndValue<&TLine::RSTP, &TLine::ISTP>, &SetEndValue<&TLine::RSTP, &TLine::ISTP>>(ksfield::DCStep, nullptr)
        .LocationNames(kTapStepNames).Valid(&IsEnd).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&DerivedStatusValue>(ksfield::DerivedStatus, "DerivedStatus").BaseCase(bcfsGeneric),
    KsProperty<&OnlineText>(ksfield::BusObjectOnline, nullptr).LocationNames(kOnlineNames).BaseCase(bcfsGenericBoolean),
    // Terminal buses' voltages
    KsProperty<&KVAt>(ksfield::BusKVVolt, nullptr).LocationNames(kKVNames).BaseCase(bcfsCustom),
    KsProperty<&NomKVAt>(ksfield::BusNomVolt, nullptr).LocationNames(kNomKVNames).BaseCase(bcfsCustom),
    KsProperty<&VpuAt>(ksfield::BusPUVolt, nullptr).LocationNames(kVpuNames).BaseCase(bcfsCustom),
    // Operating point
    KsProperty<&VdcAt>(ksfield::MTDCBusVolt, nullptr).LocationNames(kVdcNames).BaseCase(bcfsGeneric),
    KsProperty<&AmpsDC>(ksfield::LineAmp, "AmpsDC").BaseCase(bcfsGeneric),
    KsProperty<&MvarAt>(ksfield::DCLMVR, nullptr).LocationNames(kMvarNames).BaseCase(bcfsGeneric),
    KsProperty<&MWAt>(ksfield::DCLMW, nullptr).LocationNames(kMWNames).BaseCase(bcfsGeneric),
    KsProperty<&MeterText, &SetMeterText>(ksfield::DCLMeter, "MeteredEnd").Choices(kMeterChoices).BaseCase(bcfsGeneric).Auth(1000),
    // Setpoint
    KsField<&TLine::fSetVLMag>(ksfield::DCLSetPointMag, "SetpointMag").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&SetpointEndText, &SetSetpointEndText>(ksfield::DCLSetPointSpecifiedEnd, "SetpointEnd")
        .Choices(kEndChoices)
        .BaseCase(bcfsCustom)
        .Auth(1000),
    KsProperty<&SetpointSigned, &SetSetpointSigned>(ksfield::DCLSetPoint, "SetpointSigned")
        .BaseCase(bcfsCustom)
        .Auth(1000)
        .PresentOnBadText(),
    KsField<&TLine::VSCHD>(ksfield::DCLSetVolt, "SetpointVolt").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&AreaNumAt>(ksfield::AreaNum, nullptr).LocationNames(kAreaNumNames).BaseCase(bcfsGeneric),
    KsProperty<&ZoneNumAt>(ksfield::ZoneNum, nullptr).LocationNames(kZoneNumNames).BaseCase(bcfsGeneric),
    // OPF
    KsField<&TLine::fLPOPFControl>(ksfield::DCLLPControl, "OPFAllow").BaseCase(bcfsGenericBoolean).Auth(1000),
    KsField<&TLine::fLPOPFIncludeMarginalLosses>(ksfield::DCLLPIncludeMarginalLosses, "OPFIncludeMargLoss")
        .BaseCase(bcfsGenericBoolean)
        .Auth(1000),
    KsField<&TLine::fMaxSetVL>(ksfield::DCLMaxSetVL, "OPFSetpointMagMax").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::fMinSetVL>(ksfield::DCLMinSetVL, "OPFSetpointMagMin").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::TransmissionCharge>(ksfield::DCLTransmissionCharge, "OPFCost").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TLine::fIsOPFControl>(ksfield::IsOPFControl, "OPFIsControl").BaseCase(bcfsCustom),
    // DC buses and converter data of the foreign format
    KsProperty<&DCBusNameAt, &SetDCBusNameAt>(ksfield::GEBusName, nullptr).LocationNames(kDCBusNameNames).Auth(1000),
    KsProperty<&DCNomKVAt>(ksfield::GEBusVolt, nullptr).LocationNames(kDCNomKVNames),
    KsField<&TLine::aloss>(ksfield::DCaLoss, "EPCaLoss").Auth(1000).PresentOnBadText(),
    KsProperty<&EndValue<&TLine::fVdiodeRect, &TLine::fVdiodeInv>, &SetEndValue<&TLine::fVdiodeRect, &TLine::fVdiodeInv>>(
        ksfield::GEDCVdiode, nullptr)
        .LocationNames(kVdiodeNames)
        .BaseCase(bcfsGeneric)
        .Auth(1000)
        .PresentOnBadText(),
};
}  // namespace

KS_CLASS_IMPL(TDCLine, .Name = "DCTransmissionLine", .PrettyName = "DC Transmission Line", .PrettyShort = "DC Line",
              .Path = "Network", .Fields = kDCLineRows,
              .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::BusNum, 1}, {ksfield::DCLID, 0}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}, {ksfield::BusName_NomVolt, 1},
                                      {ksfield::DCLID, 0}))
