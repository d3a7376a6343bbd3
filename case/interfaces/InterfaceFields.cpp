// The interface's field table: flows, limits in both directions, monitoring, OPF state and
// the counts of its elements. Flows and limits are stored per unit and shown times the power
// base; a write divides by it again.
#include <cmath>
#include <string>
#include <string_view>

#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/DeviceFieldSupport.h"
#include "case/interfaces/Interface.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TInterface;

using ks_device_fields::FirstLetter;
double B() { return ks_device_fields::PowerBase(); }
bool WithCTG(const TItem& in) { return in.ThePS && in.ThePS->ContingentInterfaceReporting(ksaPF); }
bool DCMode(const TItem& in) { return in.ThePS && in.ThePS->DCPFMode(); }
int Count(const TItem& in, bool unlinked) {
  int n = 0;
  for (const auto& e : in.ElementList)
    if ((e->data_ElementType == iekUnlinked) == unlinked) ++n;
  return n;
}
// Interfaces made without a case record still answer their negative limits.
TBranchLimitNegativeArray& NegLimits(TItem& in) {
  if (!in.LimNeg) {
    in.LimNeg = std::make_unique<TBranchLimitNegativeArray>();
    for (int i = 1; i <= kInterfaceLimitCount; ++i) in.LimNeg->SetNegLimit(i, -in.GetLimit(i));
  }
  in.LimNeg->LimMaxs = &in.lim;
  return *in.LimNeg;
}
bool NegLimitUsed(const TItem& in, int set) { return in.LimNeg && in.LimNeg->GetNegLimitUse(set); }

// ---- Counts and identification
std::string HasCTGText(const TItem& in) {
  const int n = in.NumberOfContingentElements(false, false);
  if (n == 0) return "No";
  if (n == 1) return "Yes";
  std::string count = std::to_string(n);
  if (count.size() < 2) count.insert(0, 2 - count.size(), ' ');
  return "Yes " + count;
}
std::int32_t CountAt(const TItem& in, std::int32_t loc) { return Count(in, loc == 1); }
std::int32_t CountMonitored(const TItem& in) { return Count(in, false) - in.NumberOfContingentElements(false, false); }

// ---- Direction: location 0 the positive direction, location 1 both directions
std::string DirectionText(const TKsObject& o, std::int32_t loc, int, int) {
  const auto& in = static_cast<const TItem&>(o);
  if (loc == 1) return in.MonitoringBothDirections() ? "YES" : "NO ";
  return in.PositiveDirectionFROM_TO() ? "FROM -> TO" : "TO -> FROM";
}
bool PutDirection(TKsObject& o, std::int32_t loc, const std::string& text) {
  auto& in = static_cast<TItem&>(o);
  const char c = FirstLetter(text);
  if (c == 0) return true;
  if (loc == 0) in.SetPositiveDirectionFROM_TO(c == 'F');
  else if (loc == 1) in.SetMonitoringBothDirections(c == 'Y' || c == 'T' || c == '1');
  return true;
}

// ---- Flows
double MWShown(const TItem& in, std::int32_t loc) { return loc < 0 ? 0.0 : in.GetFlowTotal(WithCTG(in), ptP, DCMode(in)) * B(); }
double MWBaseShown(const TItem& in) { return in.GetFlowBase(WithCTG(in), ptP, DCMode(in)) * B(); }
double MWCTGShown(const TItem& in) { return in.GetFlowCTG(WithCTG(in), ptP, DCMode(in)) * B(); }
double MVAShown(const TItem& in) { return in.GetFlowBase(WithCTG(in), ptS, DCMode(in)) * B(); }
double MvarShown(const TItem& in) { return in.GetFlowBase(WithCTG(in), ptQ, DCMode(in)) * B(); }
double OffsetShown(const TItem& in) { return in.MWFlowOffset * B(); }
void SetOffsetShown(TItem& in, double v) { in.MWFlowOffset = static_cast<float>(v / B()); }
double PercentShown(const TItem& in) {
  bool valid = false;
  return in.GetPercent(in.TheRatingSet(), DCMode(in), valid);
}
bool PercentValid(const TKsObject& o, std::int32_t) {
  const auto& in = static_cast<const TItem&>(o);
  bool valid = false;
  in.GetPercent(in.TheRatingSet(), DCMode(in), valid);
  return valid;
}

// ---- Monitoring: location 0 the MonEle sign, 1 monitored now, 2 violated now
bool MonitorAt(const TItem& in, std::int32_t loc) {
  if (loc == 1) return in.MonitorActual();
  if (loc == 2) return in.ViolatedNormalInPresentCase();
  return in.MonEle >= 1;
}
bool SetMonitorAt(TItem& in, std::int32_t loc, bool on) {
  if (loc != 0) return false;
  const std::int32_t magnitude = in.MonEle < 0 ? -in.MonEle : in.MonEle;
  in.MonEle = on ? (magnitude == 0 ? 1 : magnitude) : -magnitude;
  return true;
}
std::string LimitSetName(const TItem& in) { return in.ThePS ? in.ThePS->LimitSetName(in.MonEle) : std::string(); }
bool SetLimitSetName(TItem& in, const std::string& text) {
  if (in.ThePS == nullptr) return false;
  in.MonEle = in.ThePS->LimitSetNum(text, in.MonEle);
  return true;
}

// ---- Limits: locations 0 to 14 are limit sets A to O
double LimitAt(const TItem& in, std::int32_t loc) { return in.GetLimit(loc + 1) * B(); }
bool SetLimitAt(TItem& in, std::int32_t loc, double v) {
  if (loc < 0 || loc >= kInterfaceLimitCount) return false;
  in.SetLim(loc + 1, static_cast<float>(v / B()));
  return true;
}
// A negative limit shows only when it is set; a blank write makes it minus the positive one.
std::string NegLimitText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const auto& in = static_cast<const TItem&>(o);
  if (!NegLimitUsed(in, loc + 1)) return {};
  return FloatToStrWidth(in.LimNeg->GetNegLimit(loc + 1) * B(), digits, rod);
}
double NegLimitValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  valid = loc >= 0 && loc < kInterfaceLimitCount;
  return valid ? static_cast<const TItem&>(o).GetLimitNeg(loc + 1) * B() : 0.0;
}
bool PutNegLimit(TKsObject& o, std::int32_t loc, const std::string& text) {
  if (loc < 0 || loc >= kInterfaceLimitCount) return false;
  auto& in = static_cast<TItem&>(o);
  TBranchLimitNegativeArray& neg = NegLimits(in);
  const std::string t = Trim(text);
  if (t.empty()) {
    neg.SetNegLimitUse(loc + 1, false);
    return true;
  }
  const double v = StrToFloatDefault(t, in.GetLimitNeg(loc + 1) * B());
  neg.SetNegLimit(loc + 1, static_cast<float>(v / B()));
  neg.SetNegLimitUse(loc + 1, true);
  return true;
}
double LimitUsed(const TItem& in) { return in.GetLimit(in.TheRatingSet()) * B(); }
void SetLimitUsed(TItem& in, double v) { in.SetLim(in.TheRatingSet(), static_cast<float>(v / B())); }
double LimitNegUsed(const TItem& in) { return in.GetLimitNeg(in.TheRatingSet()) * B(); }
double LSPercent(const TItem& in) {
  const TLimitSet* set = in.ThePS ? in.ThePS->LimitSetMonEle(in.MonEle) : nullptr;
  return set ? set->InterfacePercent * 100.0 : 0.0;
}

// ---- OPF
std::string UnenforceableText(const TItem& in) {
  return in.LPUnenforceableMWBaseCase() || in.LPUnenforceableMWCTG() ? "YES" : "   ";
}
bool EnforceEquality(const TItem& in) { return in.LPEnforceMWEquality(); }
void SetEnforceEquality(TItem& in, bool v) { in.setLPFlag(1, v); }
bool MargCostValid(const TKsObject& o, std::int32_t) {
  const auto& in = static_cast<const TItem&>(o);
  return in.MWBinding() != 0 && in.MWMarginalCost != 0;
}
double MargCost(const TItem& in) { return in.MWMarginalCost; }
void SetMargCost(TItem& in, double v) {
  in.MWMarginalCost = static_cast<float>(v);
  if (in.MWMarginalCost == 0) in.fMWBinding = 0;
  else if (in.fMWBinding == 0) in.fMWBinding = 1;
}
std::string BindingText(const TItem& in) { return TInterface::MWBindingString(in.MWBinding()); }
void SetBindingText(TItem& in, const std::string& text) {
  switch (FirstLetter(text)) {
    case 'A': in.fMWBinding = 2; break;
    case 'N': in.fMWBinding = 0; break;
    case 'Y': in.fMWBinding = 1; break;
    default: break;
  }
}
std::string StatusText(const TItem& in) { return in.LPConstraintStatusString(); }
std::string EMSTypeOf(const TItem& in) { return in.fInterfaceEMSType; }
void SetEMSType(TItem& in, const std::string& text) { in.fInterfaceEMSType = Trim(text); }
double SensdP(const TItem& in) { return in.fSensdPdControl; }
double SensdQ(const TItem& in) { return in.fSensdQdControl; }

constexpr const char* kCountNames[] = {"CountElement", "CountUnlinked"};
constexpr const char* kDirectionNames[] = {"MonDirection", "MonBoth"};
constexpr const char* kMonitorNames[] = {"Monitor", "MonitorActual", "ViolatedNormal"};
constexpr const char* kLimitNames[] = {"LimitMWA", "LimitMWB", "LimitMWC", "LimitMWD", "LimitMWE",
                                       "LimitMWF", "LimitMWG", "LimitMWH", "LimitMWI", "LimitMWJ",
                                       "LimitMWK", "LimitMWL", "LimitMWM", "LimitMWN", "LimitMWO"};
constexpr const char* kNegLimitNames[] = {"LimitMWANeg", "LimitMWBNeg", "LimitMWCNeg", "LimitMWDNeg", "LimitMWENeg",
                                          "LimitMWFNeg", "LimitMWGNeg", "LimitMWHNeg", "LimitMWINeg", "LimitMWJNeg",
                                          "LimitMWKNeg", "LimitMWLNeg", "LimitMWMNeg", "LimitMWNNeg", "LimitMWONeg"};
constexpr std::string_view kBindingChoices[] = {"No", "Yes", "Always"};

constexpr TKsFieldRow kInterfaceRows[] = {
    KsField<&TItem::name>(ksfield::FGName, "Name").NoWrite().BaseCase(bcfsCustom),
    KsField<&TItem::Num>(ksfield::IntNum, "Number").BaseCase(bcfsCustom).Auth(10),
    KsProperty<&HasCTGText>(ksfield::IntHasCTG, "HasCTG").BaseCase(bcfsGeneric),
    KsProperty<&CountMonitored>(ksfield::IntCountMon, "CountMonitored").BaseCase(bcfsGeneric),
    KsProperty<&CountAt>(ksfield::FGCount, nullptr).LocationNames(kCountNames).BaseCase(bcfsGeneric),
    KsCustomField(ksfield::IntMonDir, nullptr, SGFieldTypeString, &DirectionText, nullptr, &PutDirection)
        .LocationNames(kDirectionNames).BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&OffsetShown, &SetOffsetShown>(ksfield::FGFlowOffset, "MWOffset").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&MVAShown>(ksfield::FGMVA, "MVA").BaseCase(bcfsGeneric),
    KsProperty<&MvarShown>(ksfield::FGMVR, "Mvar").BaseCase(bcfsGeneric),
    KsProperty<&MWShown>(ksfield::FGMW, "MW").BaseCase(bcfsGeneric),
    KsProperty<&MWBaseShown>(ksfield::FGMWBase, "MWBase").BaseCase(bcfsGeneric),
    KsProperty<&MWCTGShown>(ksfield::FGMWCTG, "MWCTG").BaseCase(bcfsGeneric),
    KsProperty<&PercentShown>(ksfield::FGPercent, "Percent").Valid(&PercentValid).BaseCase(bcfsGeneric),
    KsProperty<&MonitorAt, &SetMonitorAt>(ksfield::IntMonEle, nullptr).LocationNames(kMonitorNames)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&LimitSetName, &SetLimitSetName>(ksfield::LSName, "LimitSet").BaseCase(bcfsCustom).Auth(10000),
    KsProperty<&LimitAt, &SetLimitAt>(ksfield::FGLimA, nullptr).LocationNames(kLimitNames).BaseCase(bcfsCustom)
        .Auth(10000).PresentOnBadText(),
    KsCustomField(ksfield::LimitNegA, nullptr, SGFieldTypeSingle, &NegLimitText, &NegLimitValue, &PutNegLimit)
        .LocationNames(kNegLimitNames).BaseCase(bcfsCustom).Blanks().Auth(10000),
    KsProperty<&LimitNegUsed>(ksfield::LimitNeg, "LimitNegUsed").BaseCase(bcfsGeneric),
    KsProperty<&LimitUsed, &SetLimitUsed>(ksfield::FGLim, "LimitUsed").BaseCase(bcfsGeneric).Auth(10000)
        .PresentOnBadText(),
    KsProperty<&LSPercent>(ksfield::LSInterfacePercent, "LSPercent").BaseCase(bcfsGeneric),
    KsProperty<&EnforceEquality, &SetEnforceEquality>(ksfield::IntLPEnforceMWEquality, "OPFEnforceEquality")
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&UnenforceableText>(ksfield::IntLPUnenforceableMW, "OPFLimitUnenforceable").BaseCase(bcfsCustom),
    KsProperty<&MargCost, &SetMargCost>(ksfield::IntMWMC, "MargCostMW").Valid(&MargCostValid).BaseCase(bcfsCustom)
        .Auth(10).PresentOnBadText(),
    KsProperty<&BindingText, &SetBindingText>(ksfield::LPOPFConstraint, "OPFLimitBinding").Choices(kBindingChoices)
        .BaseCase(bcfsCustom).Auth(10),
    KsProperty<&StatusText>(ksfield::LPOPFDeviceConstraintStatus, "OPFLimitStatus").BaseCase(bcfsCustom),
    KsField<&TItem::TimeDomainSelected>(ksfield::TimeDomainSelected, "TimeStepSelected").Auth(1000),
    KsProperty<&EMSTypeOf, &SetEMSType>(ksfield::EMSType, "EMSType").Auth(1000),
    KsProperty<&SensdP>(ksfield::SensdPdControl, "SensdPdControl"),
    KsProperty<&SensdQ>(ksfield::SensdQdControl, "SensdQdControl"),
    KsField<&TItem::PVFGMonMWFlow>(ksfield::PVFGMonMWFlow, "PVMonMW").Auth(1000),
    KsField<&TItem::PVFGMonMVRFlow>(ksfield::PVFGMonMVRFlow, "PVMonMvar").Auth(1000),
    KsField<&TItem::PVFGMonMVAFlow>(ksfield::PVFGMonMVAFlow, "PVMonMVA").Auth(1000),
};
}  // namespace

KS_CLASS_IMPL(TInterface, .Name = "Interface", .PrettyName = "Interface", .Path = "Aggregations",
              .Fields = kInterfaceRows, .Keys = KsKeys({ksfield::FGName, 0}), .SecondaryKeys = KsKeys({ksfield::IntNum, 0}))

int TInterface::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::IntMonEle && location != 0) return -1;
  return TPSElement::EnterAuthorityLevel(field, location);
}
