// Field tables of the parts of a multi-terminal DC network: its converters, DC buses and DC
// lines.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/BalancingAuthority.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "foundation/captions/CaptionLookup.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
char FirstLetter(const std::string& text) {
  const std::string t = Trimmed(text);
  return t.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
}
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
std::string JoinedList(const std::vector<std::string>& items) { return EMSIDListText(items); }
template <class T>
std::int32_t NetworkNumber(const T& part) {
  return part.MTDCRec != nullptr ? part.MTDCRec->Num : 0;
}

// ---------------------------------------------------------------------------------------
// Converters

using TConv = TMTDCConverter;

std::int32_t ConvBusNum(const TConv& c, std::int32_t loc) {
  if (loc == 0) return c.ACBus != nullptr ? c.ACBus->num() : c.ACBusNumber;
  const TMTDCBus* dc = c.FindDCBus();
  return dc != nullptr ? dc->IDC : 0;
}
std::string ConvBusName(const TConv& c, std::int32_t loc) {
  if (loc == 0) return c.ACBus != nullptr ? c.ACBus->name() : std::string();
  const TMTDCBus* dc = c.FindDCBus();
  return dc != nullptr ? dc->Name : std::string();
}
std::string ConvBusNameNomKV(const TConv& c, std::int32_t loc) {
  if (loc == 0) return c.ACBus != nullptr ? const_cast<TBus*>(c.ACBus)->NameNomKVString() : std::string();
  const TMTDCBus* dc = c.FindDCBus();
  return dc != nullptr ? dc->Name : std::string();
}
constexpr std::string_view kStatusChoices[] = {"Closed", "Open"};
std::string ConvStatusText(const TConv& c) { return c.ConvStatus != 0 ? "Closed" : "Open"; }
bool SetConvStatusText(TConv& c, const std::string& text) {
  const char ch = FirstLetter(text);
  if (ch == 'C') c.ConvStatus = 1;
  else if (ch == 'O') c.ConvStatus = 0;
  return true;
}
bool ConvOnline(const TConv& c) { return c.IsOnline(); }
std::string ConvTypeText(const TConv& c) { return c.ConvType == 'I' ? "Inv" : "Rect"; }
bool SetConvTypeText(TConv& c, const std::string& text) {
  const char ch = FirstLetter(text);
  if (ch == 'I' || ch == 'R') c.ConvType = ch;
  return true;
}
float ConvSetpoint(const TConv& c) { return c.GetSetVL(true); }
void SetConvSetpoint(TConv& c, float v) { c.SetSetVL(v); }
double ConvAmps(const TConv& c) { return c.IDC * 1000.0; }
void SetConvAmps(TConv& c, double v) { c.IDC = static_cast<float>(v / 1000); }
double PowerBase() { return GetSystemMVABaseInPowerUnits(); }
double ConvPQ(const TConv& c, std::int32_t loc) { return Finite((loc == 0 ? c.SetP : c.SetQ) * PowerBase()); }
void SetConvPQ(TConv& c, std::int32_t loc, double v) {
  if (PowerBase() == 0) return;
  (loc == 0 ? c.SetP : c.SetQ) = static_cast<float>(v / PowerBase());
}
// The margin is a rectifier's; it lies in 0 to 1.
bool IsRectifierMargin(const TKsObject& o, std::int32_t) { return static_cast<const TConv&>(o).IsRectifier(); }
float ConvMargin(const TConv& c) { return c.Marg; }
void SetConvMargin(TConv& c, float v) { c.Marg = v > 1 ? 1.0f : (v < 0 ? 0.0f : v); }
float ConvRatio(const TConv& c) { return c.TR; }
void SetConvRatio(TConv& c, float v) { c.TR = v < 0.01f ? 1.0f : v; }
float ConvDCBase(const TConv& c) { return c.DBas(); }
// With a ratio of 1 the AC base moves; otherwise the ratio does.
void SetConvDCBase(TConv& c, float v) {
  if (c.DBas() == c.EBas) {
    c.EBas = v;
  } else {
    const float ratio = c.EBas != 0 ? v / c.EBas : 0.0f;
    c.TR = (v < 0.01f || !(ratio >= 0.01f)) ? 1.0f : ratio;
  }
}
double ConvFiringAngleAt(const TConv& c, std::int32_t loc) {
  if (loc == 0) return c.FiringAngle * 180 / std::numbers::pi;
  return loc == 1 ? c.AngMX() : c.AngMN();
}
void SetConvFiringAngleAt(TConv& c, std::int32_t loc, double v) {
  if (loc == 0) c.FiringAngle = static_cast<float>(v * std::numbers::pi / 180);
  else if (loc == 1) (c.IsRectifier() ? c.AlphaMax : c.GammaMax) = static_cast<float>(v);
  else if (loc == 2) (c.IsRectifier() ? c.AlphaMin : c.GammaMin) = static_cast<float>(v);
}
float ConvComm(const TConv& c, std::int32_t loc) { return loc == 0 ? c.RComm : c.XComm; }
void SetConvComm(TConv& c, std::int32_t loc, float v) { (loc == 0 ? c.RComm : c.XComm) = v; }
float ConvTapAt(const TConv& c, std::int32_t loc) {
  switch (loc) {
    case 0: return c.Tap;
    case 1: return c.TPMX;
    case 2: return c.TPMN;
    default: return c.TSTP;
  }
}
void SetConvTapAt(TConv& c, std::int32_t loc, float v) {
  switch (loc) {
    case 0: c.Tap = v; break;
    case 1: c.TPMX = v; break;
    case 2: c.TPMN = v; break;
    default: c.TSTP = v; break;
  }
}
float AlphaLimit(const TConv& c, std::int32_t loc) { return loc == 0 ? c.AlphaMax : c.AlphaMin; }
void SetAlphaLimit(TConv& c, std::int32_t loc, float v) { (loc == 0 ? c.AlphaMax : c.AlphaMin) = v; }
float GammaLimit(const TConv& c, std::int32_t loc) { return loc == 0 ? c.GammaMax : c.GammaMin; }
void SetGammaLimit(TConv& c, std::int32_t loc, float v) { (loc == 0 ? c.GammaMax : c.GammaMin) = v; }
// "Voltage" at the network's present (0) or original (1) controller, else the network mode.
std::string ConvModeText(const TConv& c, std::int32_t loc) {
  if (c.MTDCRec == nullptr) return {};
  const TBus* controller = loc == 0 ? c.MTDCRec->VconvBus() : c.MTDCRec->OriginalVConvBus;
  if (c.ACBus != nullptr && c.ACBus == controller) return "Voltage";
  return TDCLine::GetMDCAsString(c.MTDCRec->MTDCMode);
}
std::string ConvEMSText(const TConv& c, std::int32_t loc) {
  return loc == 1 ? JoinedList(c.fEMSXFIDs) : loc == 2 ? JoinedList(c.fEMSDCCNVIDs) : c.fEMSID;
}
void SetConvEMSText(TConv& c, std::int32_t loc, const std::string& text) {
  if (loc == 1) c.fEMSXFIDs = ParseEMSIDList(text);
  else if (loc == 2) c.fEMSDCCNVIDs = ParseEMSIDList(text);
  else c.fEMSID = Trimmed(text);
}
std::string ConvEMSType(const TConv& c) { return c.fEMSType; }
void SetConvEMSType(TConv& c, const std::string& text) { c.fEMSType = Trimmed(text); }

constexpr const char* kConvBusNumNames[] = {"BusNumAC", "BusNumDC"};
constexpr const char* kConvBusNameNames[] = {"BusNameAC", "BusNameDC"};
constexpr const char* kConvBusNameNomKVNames[] = {"BusNameNomkVAC", "BusNameNomkVDC"};
constexpr const char* kCommNames[] = {"RComm", "XComm"};
constexpr const char* kPQNames[] = {"MW", "Mvar"};
constexpr const char* kModeNames[] = {"Mode", "ModeSet"};
constexpr const char* kAngleNames[] = {"FiringAngle", "FiringAngleMax", "FiringAngleMin"};
constexpr const char* kTapNames[] = {"Tap", "TapMax", "TapMin", "TapStep"};
constexpr const char* kAlphaNames[] = {"AlphaMax", "AlphaMin"};
constexpr const char* kGammaNames[] = {"GammaMax", "GammaMin"};
constexpr const char* kConvEMSNames[] = {"EMSID", "EMSXFIDs", "EMSDCCNVIDs"};

constexpr TKsFieldRow kConverterRows[] = {
    KsProperty<&NetworkNumber<TConv>>(ksfield::MTDCNum, "MTDCNumber").BaseCase(bcfsCustom),
    KsProperty<&ConvBusName>(ksfield::BusName, nullptr).LocationNames(kConvBusNameNames).BaseCase(bcfsCustom),
    KsProperty<&ConvBusNameNomKV>(ksfield::BusName_NomVolt, nullptr).LocationNames(kConvBusNameNomKVNames),
    KsProperty<&ConvBusNum>(ksfield::BusNum, nullptr).LocationNames(kConvBusNumNames).BaseCase(bcfsCustom),
    KsProperty<&ConvStatusText, &SetConvStatusText>(ksfield::MTDCConvStatus, "Status")
        .Choices(kStatusChoices)
        .BaseCase(bcfsCustom)
        .Auth(1000),
    KsProperty<&ConvOnline>(ksfield::BusObjectOnline, "Online").BaseCase(bcfsGenericBoolean),
    KsProperty<&ConvDCBase, &SetConvDCBase>(ksfield::MTDCConvDCBase, "VdcBase").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TConv::MinDCVoltForPowerControl>(ksfield::DCModeSwitchVolt, "ModeSwitchVoltage").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TConv::ConverterPartFact>(ksfield::MTDCConvDCPF, "PartFact").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TConv::EBas>(ksfield::MTDCConvEBas, "VacBase").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&ConvAmps, &SetConvAmps>(ksfield::MTDCConvIDC, "Amps").BaseCase(bcfsGeneric).Auth(10).PresentOnBadText(),
    KsProperty<&ConvMargin, &SetConvMargin>(ksfield::MTDCConvMargin, "DCMargin")
        .Valid(&IsRectifierMargin)
        .BaseCase(bcfsGeneric)
        .Auth(1000)
        .PresentOnBadText(),
    KsField<&TConv::SchedVolt>(ksfield::MTDCSchedVolt, "VoltSched").BaseCase(bcfsGeneric).Auth(10).PresentOnBadText(),
    KsProperty<&ConvSetpoint, &SetConvSetpoint>(ksfield::MTDCConvSetVL, "Setpoint").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&ConvTypeText, &SetConvTypeText>(ksfield::MTDCConvType, "Type").BaseCase(bcfsGeneric).Auth(10),
    KsProperty<&ConvRatio, &SetConvRatio>(ksfield::MTDCConvXFRat, "XFRatio").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TConv::FixedTapAC>(ksfield::MTDCFixedACTap, "FixedACTap").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TConv::MaxCurrent>(ksfield::MTDCMaxConvCurrent, "LimitAmp").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TConv::N>(ksfield::MTDCConvNbridges, "NumBridges").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TConv::EnforceCurrentLimit>(ksfield::MTDCEnforceConvCurrentLimit, "LimitAmpEnforce")
        .BaseCase(bcfsGenericBoolean)
        .Auth(1000),
    KsProperty<&ConvComm, &SetConvComm>(ksfield::MTDCConvComm, nullptr).LocationNames(kCommNames).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&ConvPQ, &SetConvPQ>(ksfield::MTDCConvPQ, nullptr).LocationNames(kPQNames).BaseCase(bcfsGeneric).Auth(10).PresentOnBadText(),
    KsProperty<&ConvModeText>(ksfield::MTDCMode, nullptr).LocationNames(kModeNames).BaseCase(bcfsGeneric),
    KsProperty<&ConvFiringAngleAt, &SetConvFiringAngleAt>(ksfield::MTDCConvAngMxMn, nullptr)
        .LocationNames(kAngleNames)
        .BaseCase(bcfsGeneric)
        .Auth(1000)
        .PresentOnBadText(),
    KsProperty<&ConvTapAt, &SetConvTapAt>(ksfield::MTDCConvTapVals, nullptr).LocationNames(kTapNames).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TConv::fVdiode>(ksfield::GEDCVdiode, "Vdiode").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&AlphaLimit, &SetAlphaLimit>(ksfield::MTDCConvAlphaMxMn, nullptr).LocationNames(kAlphaNames).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&GammaLimit, &SetGammaLimit>(ksfield::MTDCConvGammaMxMn, nullptr).LocationNames(kGammaNames).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&ConvEMSType, &SetConvEMSType>(ksfield::EMSType, "EMSType").BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&ConvEMSText, &SetConvEMSText>(ksfield::EMSDeviceID, nullptr).LocationNames(kConvEMSNames).BaseCase(bcfsGeneric).Auth(1000),
};

// ---------------------------------------------------------------------------------------
// DC buses

using TDCBus = TMTDCBus;

bool HasACBus(const TKsObject& o, std::int32_t loc) { return loc == 0 || static_cast<const TDCBus&>(o).ACBus != nullptr; }
std::int32_t DCBusNumber(const TDCBus& b, std::int32_t loc) {
  if (loc == 0) return b.IDC;
  return b.ACBus != nullptr ? b.ACBus->num() : b.ACBusNumber;
}
std::string DCBusNameAt(const TDCBus& b, std::int32_t loc) {
  if (loc == 0) return b.Name;
  return b.ACBus != nullptr ? b.ACBus->name() : std::string();
}
// The name keeps its first eight characters; the AC bus name is not entered here.
void SetDCBusNameAt(TDCBus& b, std::int32_t loc, const std::string& text) {
  if (loc == 0) b.Name = Trimmed(text).substr(0, 8);
}
std::string DCBusACNameNomKV(const TDCBus& b) {
  return b.ACBus != nullptr ? const_cast<TBus*>(b.ACBus)->NameNomKVString() : std::string();
}
TPowerSystem* CaseOfBus(const TDCBus& b) { return b.ThePS; }
// A group number is taken only when the case has that group.
bool SetDCBusArea(TDCBus& b, std::int32_t v) {
  const TPowerSystem* ps = CaseOfBus(b);
  if (ps != nullptr && ps->FindArea(v) == nullptr) return false;
  b.AreaNum = v;
  return true;
}
bool SetDCBusZone(TDCBus& b, std::int32_t v) {
  const TPowerSystem* ps = CaseOfBus(b);
  if (ps != nullptr && ps->FindZone(v) == nullptr) return false;
  b.ZoneNum = v;
  return true;
}
bool SetDCBusBA(TDCBus& b, std::int32_t v) {
  TPowerSystem* ps = CaseOfBus(b);
  if (ps != nullptr && (!ps->BalancingAuthorityList || ps->BalancingAuthorityList->FindBalancingAuthority(v) == nullptr))
    return false;
  b.BalancingAuthorityNum = v;
  return true;
}
std::int32_t DCBusArea(const TDCBus& b) { return b.AreaNum; }
std::int32_t DCBusZone(const TDCBus& b) { return b.ZoneNum; }
std::int32_t DCBusBA(const TDCBus& b) { return b.BalancingAuthorityNum; }
std::string DCBusEMSID(const TDCBus& b) { return b.fEMSID; }
void SetDCBusEMSID(TDCBus& b, const std::string& text) { b.fEMSID = Trimmed(text); }
std::string DCBusEMSType(const TDCBus& b) { return b.fEMSType; }
void SetDCBusEMSType(TDCBus& b, const std::string& text) { b.fEMSType = Trimmed(text); }

constexpr const char* kDCBusNumNames[] = {"Number", "ACBusNumber"};
constexpr const char* kDCBusNameNames[] = {"Name", "ACBusName"};

constexpr TKsFieldRow kDCBusRows[] = {
    KsProperty<&DCBusNumber>(ksfield::BusNum, nullptr).LocationNames(kDCBusNumNames).Valid(&HasACBus).BaseCase(bcfsCustom),
    KsProperty<&NetworkNumber<TDCBus>>(ksfield::MTDCNum, "MTDCNumber").BaseCase(bcfsCustom),
    KsProperty<&DCBusNameAt, &SetDCBusNameAt>(ksfield::BusName, nullptr).LocationNames(kDCBusNameNames).BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&DCBusACNameNomKV>(ksfield::BusName_NomVolt, "ACBusNameNomkV"),
    KsField<&TDCBus::Rgrnd>(ksfield::MTDCBusRgrnd, "RGround").BaseCase(bcfsGeneric).Auth(10).PresentOnBadText(),
    KsField<&TDCBus::DCVolt>(ksfield::MTDCBusVolt, "kV").BaseCase(bcfsGeneric).Auth(10).PresentOnBadText(),
    KsProperty<&DCBusArea, &SetDCBusArea>(ksfield::AreaNum, "AreaNumber").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&DCBusBA, &SetDCBusBA>(ksfield::BANumber, "BANumber").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&DCBusZone, &SetDCBusZone>(ksfield::ZoneNum, "ZoneNumber").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&DCBusEMSID, &SetDCBusEMSID>(ksfield::EMSDeviceID, "EMSID").BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&DCBusEMSType, &SetDCBusEMSType>(ksfield::EMSType, "EMSType").BaseCase(bcfsGeneric).Auth(1000),
};

// ---------------------------------------------------------------------------------------
// DC lines

using TDCLn = TMTDCLine;

const TMTDCBus* LineEnd(const TDCLn& l, std::int32_t loc) {
  return l.MTDCRec != nullptr ? l.MTDCRec->FindDCBus(loc == 0 ? l.FromDC : l.ToDC) : nullptr;
}
std::string LineBusName(const TDCLn& l, std::int32_t loc) {
  const TMTDCBus* b = LineEnd(l, loc);
  return b != nullptr ? b->Name : std::string();
}
std::int32_t LineBusNum(const TDCLn& l, std::int32_t loc) { return loc == 0 ? l.FromDC : l.ToDC; }
void SetLineBusNum(TDCLn& l, std::int32_t loc, std::int16_t v) { (loc == 0 ? l.FromDC : l.ToDC) = v; }
std::string LineCircuit(const TDCLn& l) { return std::string(1, l.DCCkt); }
bool SetLineCircuit(TDCLn& l, const std::string& text) {
  const char ch = FirstLetter(text);
  if (ch != '\0') l.DCCkt = ch;
  return true;
}
std::string LineStatusText(const TDCLn& l) { return l.getStatus() == 0 ? "Open" : "Closed"; }
bool SetLineStatusText(TDCLn& l, const std::string& text) {
  const std::string t = Trimmed(text);
  if (t == "0" || t == "1") l.SetStatus(t == "0" ? 0 : 1);
  else if (FirstLetter(t) == 'O') l.SetStatus(0);
  else if (FirstLetter(t) == 'C') l.SetStatus(1);
  return true;
}
double LineMW(const TDCLn& l, std::int32_t loc) {
  const TMTDCBus* b = LineEnd(l, loc);
  if (b == nullptr) return 0;
  const double sign = loc == 0 ? 1 : -1;
  return Finite(sign * l.PRIVATE_CalculateCurrent * b->DCVolt / GetSystemMVABase() * PowerBase());
}
float LineRL(const TDCLn& l, std::int32_t loc) { return loc == 0 ? l.RDC() : l.LDC; }
void SetLineRL(TDCLn& l, std::int32_t loc, float v) {
  if (loc == 0) l.SetRDC(v);
  else l.LDC = v;
}
double LineAmps(const TDCLn& l) { return std::abs(l.PRIVATE_CalculateCurrent) * 1000.0; }
std::string LineEMSID(const TDCLn& l) { return l.fEMSID; }
void SetLineEMSID(TDCLn& l, const std::string& text) { l.fEMSID = Trimmed(text); }
std::string LineEMSType(const TDCLn& l) { return l.fEMSType; }
void SetLineEMSType(TDCLn& l, const std::string& text) { l.fEMSType = Trimmed(text); }

constexpr const char* kLineBusNameNames[] = {"BusNameFrom", "BusNameTo"};
constexpr const char* kLineBusNumNames[] = {"BusNumFrom", "BusNumTo"};
constexpr const char* kLineMWNames[] = {"MWFrom", "MWTo"};
constexpr const char* kLineRLNames[] = {"R", "L"};

constexpr TKsFieldRow kDCLineRows[] = {
    KsProperty<&NetworkNumber<TDCLn>>(ksfield::MTDCNum, "MTDCNumber").BaseCase(bcfsCustom),
    KsProperty<&LineBusName>(ksfield::BusName, nullptr).LocationNames(kLineBusNameNames).BaseCase(bcfsCustom),
    KsProperty<&LineBusNum, &SetLineBusNum>(ksfield::BusNum, nullptr).LocationNames(kLineBusNumNames).BaseCase(bcfsCustom).Auth(10).PresentOnBadText(),
    KsProperty<&LineCircuit, &SetLineCircuit>(ksfield::MTDCLineCkt, "Circuit").BaseCase(bcfsCustom).Auth(10),
    KsProperty<&LineStatusText, &SetLineStatusText>(ksfield::MTDCLineStatus, "Status").BaseCase(bcfsCustom).Auth(10),
    KsProperty<&LineMW>(ksfield::MTDCLineP, nullptr).LocationNames(kLineMWNames).BaseCase(bcfsGeneric),
    KsProperty<&LineRL, &SetLineRL>(ksfield::MTDCLineRL, nullptr).LocationNames(kLineRLNames).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TDCLn::aloss>(ksfield::DCaLoss, "Aloss").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&LineAmps>(ksfield::MTDCConvIDC, "Amps").BaseCase(bcfsGeneric),
    KsProperty<&LineEMSID, &SetLineEMSID>(ksfield::EMSDeviceID, "EMSID").BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&LineEMSType, &SetLineEMSType>(ksfield::EMSType, "EMSType").BaseCase(bcfsGeneric).Auth(1000),
};

// ---------------------------------------------------------------------------------------
// Networks

using TNet = TMultiTerminalDC;

std::int32_t NetNumber(const TNet& n) { return n.Num; }
std::string NetName(const TNet& n) { return n.MTDCName; }
void SetNetName(TNet& n, const std::string& text) { n.MTDCName = text; }
std::string NetModeText(const TNet& n) { return TDCLine::GetMDCAsString(n.MTDCMode); }
constexpr std::string_view kNetModeChoices[] = {"Blocked", "Power (MW)", "Current (Amps)"};
bool SetNetModeText(TNet& n, const std::string& text) {
  const char ch = FirstLetter(text);
  if (ch == 'B') n.MTDCMode = 0;
  else if (ch == 'P') n.MTDCMode = 1;
  else if (ch == 'C') n.MTDCMode = 2;
  return true;
}
std::string NetStatusText(const TNet& n) { return n.MTDCStatus == 1 ? "Closed" : "Open"; }
// A text that reads as true closes the network.
bool SetNetStatusText(TNet& n, const std::string& text) {
  const char ch = FirstLetter(text);
  n.MTDCStatus = (ch == 'C' || ch == 'Y' || ch == 'T' || ch == '1') ? 1 : 0;
  return true;
}
bool NetOnline(const TNet& n) {
  bool rect = false, inv = false;
  for (const auto& c : n.ConverterList)
    if (c->IsOnline()) (c->IsRectifier() ? rect : inv) = true;
  return rect && inv;
}
double NetThroughFlow(const TNet& n) {
  double sum = 0;
  for (const auto& c : n.ConverterList) sum += std::abs(c->IDC);
  return sum * 1000 / 2;
}
// Rectifier P and Q at 0 and 1, the other converters' at 2 and 3.
double NetPower(const TNet& n, std::int32_t loc) {
  double sum = 0;
  for (const auto& c : n.ConverterList)
    if (c->IsRectifier() == (loc < 2)) sum += (loc % 2 == 0) ? c->SetP : c->SetQ;
  return Finite(sum * PowerBase());
}
std::int32_t NetCount(const TNet& n, std::int32_t loc) {
  return loc == 0 ? n.ConverterList.Count() : loc == 1 ? n.DCBusList.Count() : n.DCLineList.Count();
}
// The present voltage controller's number, 0 (in 7 columns) without one.
std::string NetControlBus(const TNet& n) {
  const std::int32_t number = n.VconvBus() != nullptr ? n.VconvBus()->num() : n.VconvBusNumber;
  return number != 0 ? std::to_string(number) : std::string("      0");
}

// The voltage controller by number or name, else by the auxiliary-file bus identifier; a
// bus that is not found changes nothing. The controller must carry one of the network's
// converters; while the network has none yet (its parts follow its record in a file) any
// bus is taken.
bool SetNetControlBus(TNet& n, const std::string& text) {
  TPowerSystem* ps = n.ThePS;
  if (ps == nullptr) return true;
  const std::string t(TrimView(text));
  TBus* bus = ps->FindBusByNumOrName(t);
  if (bus == nullptr) bus = ps->FindBusByAUXStringID(t);
  if (bus == nullptr) return true;
  if (n.ConverterList.Count() > 0 && n.ConverterList.FindConverterByBus(bus) == nullptr) {
    const std::string k = "KsT_Msg_ThisACbusdoesnothaveaconverterforthisMultiterminal";
    ShowMessageDialog(GetMSGCaption("DCGlobals", k + ":1") + "\r\n" + GetMSGCaption("DCGlobals", k + ":2"),
                      mtInformation, mbOK, 0, mrOk, false);
    return true;
  }
  n.SetVconvBus(bus);
  n.OriginalVConvBus = bus;
  n.VconvBusNumber = bus->num();
  return true;
}

constexpr const char* kNetPowerNames[] = {"MWRect", "MvarRect", "MWInv", "MvarInv"};
constexpr const char* kNetCountNames[] = {"CountConverter", "CountBus", "CountLine"};

constexpr TKsFieldRow kNetworkRows[] = {
    KsProperty<&NetNumber>(ksfield::MTDCNum, "Number").BaseCase(bcfsCustom),
    KsProperty<&NetName, &SetNetName>(ksfield::DCName, "Name").BaseCase(bcfsGeneric).Auth(1000),
    KsField<&TNet::Vcmod>(ksfield::DCModeSwitchVolt, "ModeSwitchVoltage").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&NetModeText, &SetNetModeText>(ksfield::MTDCMode, "Mode").Choices(kNetModeChoices).BaseCase(bcfsGeneric).Auth(10),
    KsProperty<&NetStatusText, &SetNetStatusText>(ksfield::MTDCStatus, "Status")
        .Choices(kStatusChoices)
        .BaseCase(bcfsGeneric)
        .Auth(1000),
    KsProperty<&NetOnline>(ksfield::BusObjectOnline, "Online").BaseCase(bcfsGenericBoolean),
    KsProperty<&NetThroughFlow>(ksfield::MTDCConvIDC, "ThroughFlowAmp").BaseCase(bcfsGeneric),
    KsProperty<&NetPower>(ksfield::MTDCConvPQ, nullptr).LocationNames(kNetPowerNames).BaseCase(bcfsGeneric),
    KsProperty<&NetControlBus, &SetNetControlBus>(ksfield::MTDCControlBus, "VControlBus").BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&NetCount>(ksfield::MTDCCount, nullptr).LocationNames(kNetCountNames).BaseCase(bcfsCalculated),
};
}  // namespace

KS_CLASS_IMPL(TMultiTerminalDC, .Name = "MTDCRecord", .PrettyName = "Multi-Terminal DC Record", .Path = "Network",
              .Fields = kNetworkRows, .Keys = KsKeys({ksfield::MTDCNum, 0}))
KS_CLASS_IMPL(TMTDCBus, .Name = "MTDCBus", .PrettyName = "Multi-Terminal DC Bus", .PrettyShort = "MTDC Bus",
              .Path = "Network\\MTDC Elements", .Fields = kDCBusRows,
              .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::MTDCNum, 0}))
KS_CLASS_IMPL(TMTDCLine, .Name = "MTDCTransmissionLine", .PrettyName = "Multi-Terminal DC Transmission Line",
              .PrettyShort = "MTDC Line", .Path = "Network\\MTDC Elements", .Fields = kDCLineRows,
              .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::BusNum, 1}, {ksfield::MTDCLineCkt, 0}))
KS_CLASS_IMPL(TMTDCConverter, .Name = "MTDCConverter", .PrettyName = "Multi-Terminal DC Converter",
              .PrettyShort = "MTDC Converter", .Path = "Network\\MTDC Elements", .Fields = kConverterRows,
              .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::BusNum, 1}, {ksfield::MTDCNum, 0}))

std::int8_t TMultiTerminalDC::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                              std::string& explanation) const {
  const std::int8_t base = TPSElement::GetFieldEnabled(context, field, location, explanation);
  if (base != 1) return base;
  const std::string what = "Multi-terminal DC Line network ";
  if (MTDCStatus != 1) {
    explanation = what + "is Status is Open";
    return 0;
  }
  if (MTDCMode == 0) {
    explanation = what + "is Mode is Blocked";
    return 0;
  }
  if (HasOnlineRectifierAndInverter()) return 1;
  bool rect = false, inv = false;
  for (const auto& c : ConverterList)
    if (c->IsOnline()) (c->IsRectifier() ? rect : inv) = true;
  if (rect && inv)
    explanation = what + "does not have any non-zero current/power setpoints";
  else if (!rect && !inv)
    explanation = what + "does not have an online Rectifier nor Inverter";
  else if (rect)
    explanation = what + "does not have an online Inverter";
  else
    explanation = what + "does not have an online Rectifier";
  return 0;
}
