// The VSC DC line's field table. Per-converter fields take the from converter at location 0
// and the to converter at location 1; AC powers are held per unit and shown times the power
// base.
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/hvdc/DCHelpers.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {
using TLine = TVSCDCLine;
using TConv = TVSCDCConverter;

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
char FirstLetter(const std::string& text) {
  const std::string t = Trimmed(text);
  return t.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
}
bool IsEnd(const TKsObject&, std::int32_t loc) { return loc == 0 || loc == 1; }
const TConv& ConvAt(const TLine& l, std::int32_t loc) { return loc == 1 ? l.ToConv : l.FromConv; }
TConv& ConvAt(TLine& l, std::int32_t loc) { return loc == 1 ? l.ToConv : l.FromConv; }

// ---- Line fields
std::string NameOf(const TLine& l) { return l.fName; }
// Another line of the case keeps its name: the rename is refused.
bool SetName(TLine& l, const std::string& text) {
  const std::string name = Trimmed(text);
  if (UpperCase(name) != UpperCase(Trimmed(l.fName)) && l.fMyPS != nullptr)
    for (const auto& other : l.fMyPS->VSCDCLines)
      if (other.get() != &l && UpperCase(Trimmed(other->fName)) == UpperCase(name)) return true;
  l.fName = name;
  return true;
}
constexpr std::string_view kStatusChoices[] = {"Closed", "Open"};
std::string StatusText(const TLine& l) { return l.getStatus() == 1 ? "Closed" : "Open"; }
// Texts beginning T, Y, C or 1 close the line; any other opens it.
bool SetStatusText(TLine& l, const std::string& text) {
  const char ch = FirstLetter(text);
  l.SetStatus((ch == 'T' || ch == 'Y' || ch == 'C' || ch == '1') ? 1 : 0);
  return true;
}
constexpr std::string_view kSideChoices[] = {"DC Side", "AC Side"};
std::string SideText(const TLine& l) { return l.fPowerSetPointOnDCSide ? "DC Side" : "AC Side"; }
bool SetSideText(TLine& l, const std::string& text) {
  const char ch = FirstLetter(text);
  if (ch == 'A') l.fPowerSetPointOnDCSide = false;
  else if (ch == 'D') l.fPowerSetPointOnDCSide = true;
  return true;
}
constexpr std::string_view kDerivedStatusTexts[] = {"Open", "Closed", "Open From", "Open To"};
std::int32_t DerivedStatusValue(const TLine& l) { return l.GetDerivedStatus(); }
std::string OnlineText(const TLine& l, std::int32_t loc) {
  if (loc == 0) return l.Energized() ? "YES" : "NO ";
  const std::uint8_t s = l.GetDerivedStatus();
  return l.Energized() && s < 4 ? std::string(kDerivedStatusTexts[s]) : "Open";
}

// ---- Converter buses (read only until converter generators can be moved here)
const TBus* BusAt(const TLine& l, std::int32_t loc) { return ConvAt(l, loc).ConvBus; }
bool HasBus(const TKsObject& o, std::int32_t loc) {
  return IsEnd(o, loc) && BusAt(static_cast<const TLine&>(o), loc) != nullptr;
}
std::int32_t BusNumAt(const TLine& l, std::int32_t loc) { return BusAt(l, loc) ? BusAt(l, loc)->num() : 0; }
std::string BusNameAt(const TLine& l, std::int32_t loc) { return BusAt(l, loc) ? BusAt(l, loc)->name() : std::string(); }
double VpuAt(const TLine& l, std::int32_t loc) { return BusAt(l, loc) ? BusAt(l, loc)->fvolt : 0.0; }
double KVAt(const TLine& l, std::int32_t loc) {
  const TBus* b = BusAt(l, loc);
  return b ? b->fvolt * b->fnomvoltage : 0.0;
}
double NomKVAt(const TLine& l, std::int32_t loc) { return BusAt(l, loc) ? BusAt(l, loc)->fnomvoltage : 0.0; }

// ---- Converter settings
std::string DCModeText(const TLine& l, std::int32_t loc) { return VSCDCModeText(ConvAt(l, loc).fDCMode); }
void SetDCModeText(TLine& l, std::int32_t loc, const std::string& text) {
  TConv& c = ConvAt(l, loc);
  c.fDCMode = static_cast<TVSCDCConvDCMode>(ParseVSCDCMode(text, c.fDCMode));
}
std::string ACModeText(const TLine& l, std::int32_t loc) { return VSCACModeText(ConvAt(l, loc).fACMode); }
void SetACModeText(TLine& l, std::int32_t loc, const std::string& text) {
  TConv& c = ConvAt(l, loc);
  c.fACMode = static_cast<TVSCDCConvACMode>(ParseVSCACMode(text, c.fACMode));
}
constexpr std::string_view kDCModeChoices[] = {"Out-of-Service", "Voltage", "Power"};
constexpr std::string_view kACModeChoices[] = {"Voltage", "Power Factor"};
template <float TConv::*M>
float ConvValue(const TLine& l, std::int32_t loc) {
  return ConvAt(l, loc).*M;
}
template <float TConv::*M>
void SetConvValue(TLine& l, std::int32_t loc, float v) {
  ConvAt(l, loc).*M = v;
}
double RegFactor(const TLine& l, std::int32_t loc) {
  const TConv& c = ConvAt(l, loc);
  return c.fFakeGen != nullptr ? std::max(c.fFakeGen->PRIVATE_RMPCT, 1e-5f) : 100.0;
}
void SetRegFactor(TLine& l, std::int32_t loc, double v) {
  TConv& c = ConvAt(l, loc);
  if (c.fFakeGen != nullptr) c.fFakeGen->PRIVATE_RMPCT = static_cast<float>(v);
}

// ---- Results
double PowerBase() { return GetSystemMVABaseInPowerUnits(); }
double MWAt(const TLine& l, std::int32_t loc) { return Finite(ConvAt(l, loc).GetACMW() * PowerBase()); }
void SetMWAt(TLine& l, std::int32_t loc, double v) {
  if (PowerBase() != 0) ConvAt(l, loc).SetACMW(v / PowerBase());
}
double MvarAt(const TLine& l, std::int32_t loc) { return Finite(ConvAt(l, loc).GetACMvar() * PowerBase()); }
void SetMvarAt(TLine& l, std::int32_t loc, double v) {
  if (PowerBase() != 0) ConvAt(l, loc).SetACMvar(v / PowerBase());
}
double MVAAt(const TLine& l, std::int32_t loc) {
  return Finite(std::hypot(ConvAt(l, loc).GetACMW(), ConvAt(l, loc).GetACMvar()) * PowerBase());
}
double VdcAt(const TLine& l, std::int32_t loc) { return ConvAt(l, loc).fDCVoltkV; }
void SetVdcAt(TLine& l, std::int32_t loc, double v) { ConvAt(l, loc).fDCVoltkV = v; }
// Only the DC current (location 2) is held; the AC currents are not kept here.
bool HasAmps(const TKsObject&, std::int32_t loc) { return loc == 2; }
double AmpsAt(const TLine& l, std::int32_t loc) { return loc == 2 ? l.fDCCurrent_kAmp * 1000 : 0.0; }
void SetAmpsAt(TLine& l, std::int32_t loc, double v) {
  if (loc == 2) l.fDCCurrent_kAmp = v / 1000;
}

// ---- EMS identifiers: the IDs at 0 and 1, the transformer lists at 2 and 3, the converter
// lists at 4 and 5.
std::string EMSText(const TLine& l, std::int32_t loc) {
  switch (loc) {
    case 0: return l.fEMSIDFrom;
    case 1: return l.fEMSIDTo;
    case 2: return EMSIDListText(l.fEMSXFIDsFrom);
    case 3: return EMSIDListText(l.fEMSXFIDsTo);
    case 4: return EMSIDListText(l.fEMSDCCNVIDsFrom);
    case 5: return EMSIDListText(l.fEMSDCCNVIDsTo);
    default: return {};
  }
}
void SetEMSText(TLine& l, std::int32_t loc, const std::string& text) {
  switch (loc) {
    case 0: l.fEMSIDFrom = Trimmed(text); break;
    case 1: l.fEMSIDTo = Trimmed(text); break;
    case 2: l.fEMSXFIDsFrom = ParseEMSIDList(text); break;
    case 3: l.fEMSXFIDsTo = ParseEMSIDList(text); break;
    case 4: l.fEMSDCCNVIDsFrom = ParseEMSIDList(text); break;
    case 5: l.fEMSDCCNVIDsTo = ParseEMSIDList(text); break;
    default: break;
  }
}
std::string EMSTypeOf(const TLine& l) { return l.fEMSType; }
void SetEMSType(TLine& l, const std::string& text) { l.fEMSType = Trimmed(text); }

constexpr const char* kBusNumNames[] = {"BusNumFrom", "BusNumTo"};
constexpr const char* kBusNameNames[] = {"BusNameFrom", "BusNameTo"};
constexpr const char* kVpuNames[] = {"VpuFrom", "VpuTo"};
constexpr const char* kKVNames[] = {"kVFrom", "kVTo"};
constexpr const char* kNomKVNames[] = {"NomkVFrom", "NomkVTo"};
constexpr const char* kOnlineNames[] = {"Online", "DerivedOnline"};
constexpr const char* kDCModeNames[] = {"DCModeFrom", "DCModeTo"};
constexpr const char* kACModeNames[] = {"ACModeFrom", "ACModeTo"};
constexpr const char* kDCSetNames[] = {"DCSetFrom", "DCSetTo"};
constexpr const char* kACSetNames[] = {"ACSetFrom", "ACSetTo"};
constexpr const char* kALossNames[] = {"AlossFrom", "AlossTo"};
constexpr const char* kBLossNames[] = {"BlossFrom", "BlossTo"};
constexpr const char* kMinLossNames[] = {"MinlossFrom", "MinlossTo"};
constexpr const char* kSMaxNames[] = {"SmaxFrom", "SmaxTo"};
constexpr const char* kIMaxNames[] = {"ImaxFrom", "ImaxTo"};
constexpr const char* kPWFNames[] = {"PWFFrom", "PWFTo"};
constexpr const char* kMvarMaxNames[] = {"MvarMaxFrom", "MvarMaxTo"};
constexpr const char* kMvarMinNames[] = {"MvarMinFrom", "MvarMinTo"};
constexpr const char* kRegFactorNames[] = {"RegFactorFrom", "RegFactorTo"};
constexpr const char* kMWNames[] = {"MWFrom", "MWTo"};
constexpr const char* kMvarNames[] = {"MvarFrom", "MvarTo"};
constexpr const char* kMVANames[] = {"MVAFrom", "MVATo"};
constexpr const char* kMWDCNames[] = {"MWDCFrom", "MWDCTo"};
constexpr const char* kVdcNames[] = {"VdcFrom", "VdcTo"};
constexpr const char* kAmpNames[] = {"AmpACFrom", "AmpACTo", "AmpDC"};
constexpr const char* kEMSNames[] = {"EMSIDFrom", "EMSIDTo", "EMSXFIDsFrom", "EMSXFIDsTo", "EMSDCCNVIDsFrom", "EMSDCCNVIDsTo"};

template <float TConv::*M>
constexpr TKsFieldRow ConvRow(TSGFieldType field, std::span<const char* const> names) {
  return KsProperty<&ConvValue<M>, &SetConvValue<M>>(field, nullptr)
      .LocationNames(names)
      .BaseCase(bcfsGeneric)
      .Auth(1000)
      .PresentOnBadText();
}

constexpr TKsFieldRow kVSCRows[] = {
    KsProperty<&NameOf, &SetName>(ksfield::DCName, "Name").Auth(1000),
    KsProperty<&KVAt>(ksfield::BusKVVolt, nullptr).LocationNames(kKVNames).Valid(&HasBus),
    KsProperty<&VpuAt>(ksfield::BusPUVolt, nullptr).LocationNames(kVpuNames).Valid(&HasBus),
    KsProperty<&StatusText, &SetStatusText>(ksfield::LineStatus, "Status").Choices(kStatusChoices).BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&SideText, &SetSideText>(ksfield::MWSetSide, "MWSetSide").Choices(kSideChoices).BaseCase(bcfsGeneric).Auth(1000),
    KsField<&TLine::fRDC>(ksfield::DCLR, "R").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&DerivedStatusValue>(ksfield::DerivedStatus, "DerivedStatus").BaseCase(bcfsGeneric),
    KsProperty<&OnlineText>(ksfield::BusObjectOnline, nullptr).LocationNames(kOnlineNames).BaseCase(bcfsGeneric),
    KsProperty<&BusNumAt>(ksfield::BusNum, nullptr).LocationNames(kBusNumNames).Valid(&HasBus).BaseCase(bcfsGeneric),
    KsProperty<&BusNameAt>(ksfield::BusName, nullptr).LocationNames(kBusNameNames).BaseCase(bcfsGeneric),
    KsProperty<&NomKVAt>(ksfield::BusNomVolt, nullptr).LocationNames(kNomKVNames).Valid(&HasBus).BaseCase(bcfsGeneric),
    KsProperty<&DCModeText, &SetDCModeText>(ksfield::DCMode, nullptr)
        .LocationNames(kDCModeNames)
        .Choices(kDCModeChoices)
        .BaseCase(bcfsGeneric)
        .Auth(1000),
    KsProperty<&ACModeText, &SetACModeText>(ksfield::ACMode, nullptr)
        .LocationNames(kACModeNames)
        .Choices(kACModeChoices)
        .BaseCase(bcfsGeneric)
        .Auth(1000),
    ConvRow<&TConv::fDCSet>(ksfield::DCSet, kDCSetNames),
    ConvRow<&TConv::fACSet>(ksfield::ACSet, kACSetNames),
    ConvRow<&TConv::fALoss>(ksfield::ALoss, kALossNames),
    ConvRow<&TConv::fBLoss>(ksfield::BLoss, kBLossNames),
    ConvRow<&TConv::fMinLoss>(ksfield::MinLoss, kMinLossNames),
    ConvRow<&TConv::fSMax>(ksfield::SMax, kSMaxNames),
    ConvRow<&TConv::fIMax>(ksfield::Imax, kIMaxNames),
    ConvRow<&TConv::fPWF>(ksfield::KsF, kPWFNames),
    ConvRow<&TConv::fMaxQ>(ksfield::GenMVRMax, kMvarMaxNames),
    ConvRow<&TConv::fMinQ>(ksfield::GenMVRMin, kMvarMinNames),
    KsProperty<&RegFactor, &SetRegFactor>(ksfield::GenRMPCT, nullptr)
        .LocationNames(kRegFactorNames)
        .BaseCase(bcfsGeneric)
        .Auth(1000)
        .PresentOnBadText(),
    KsProperty<&MWAt, &SetMWAt>(ksfield::LineMW, nullptr).LocationNames(kMWNames).BaseCase(bcfsGeneric).Auth(10).PresentOnBadText(),
    KsProperty<&MvarAt, &SetMvarAt>(ksfield::LineMVR, nullptr).LocationNames(kMvarNames).BaseCase(bcfsGeneric).Auth(10).PresentOnBadText(),
    KsProperty<&MVAAt>(ksfield::LineMVA, nullptr).LocationNames(kMVANames).BaseCase(bcfsGeneric),
    ConvRow<&TConv::fDCMW>(ksfield::DCLMW, kMWDCNames).Auth(10),
    KsProperty<&VdcAt, &SetVdcAt>(ksfield::MTDCBusVolt, nullptr).LocationNames(kVdcNames).BaseCase(bcfsGeneric).Auth(10).PresentOnBadText(),
    KsProperty<&AmpsAt, &SetAmpsAt>(ksfield::LineAmp, nullptr)
        .LocationNames(kAmpNames)
        .Valid(&HasAmps)
        .BaseCase(bcfsGeneric)
        .Auth(10)
        .PresentOnBadText(),
    KsProperty<&EMSTypeOf, &SetEMSType>(ksfield::EMSType, "EMSType").BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&EMSText, &SetEMSText>(ksfield::EMSDeviceID, nullptr).LocationNames(kEMSNames).BaseCase(bcfsGeneric).Auth(1000),
};
}  // namespace

KS_CLASS_IMPL(TVSCDCLine, .Name = "VSCDCLine", .PrettyName = "Voltage Source Converter DC Line",
              .PrettyShort = "VSC DC Line", .Path = "Network", .Fields = kVSCRows, .Keys = KsKeys({ksfield::DCName, 0}))
