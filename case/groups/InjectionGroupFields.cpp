// The field table of injection groups: name, totals over the participants, ranges, shares,
// counts, scaling and PV monitoring options, and the generic sensitivity.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/InjectionGroupPool.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsObjectHelpers.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TInjectionGroup;
const TItem& Group(const TKsObject& o) { return static_cast<const TItem&>(o); }
TItem& Group(TKsObject& o) { return static_cast<TItem&>(o); }
double PB() { return GetSystemMVABaseInPowerUnits(); }
void MarkModified(const TItem& g) {
  if (g.ThePS != nullptr) g.ThePS->fCaseModified = true;
}

std::string NameOf(const TItem& g) { return g.fName; }
// Another group's name (letter case ignored, the group itself included) is refused.
bool SetName(TItem& g, const std::string& text) {
  const std::string name = Trim(text);
  if (name != Trim(g.fName) && !name.empty()) {
    if (g.ThePS != nullptr) g.ThePS->RenameInjectionGroup(&g, name);
    else g.fName = name;
  }
  MarkModified(g);
  return true;
}
std::string EMSType(const TItem& g) { return g.fEMSType; }
void SetEMSType(TItem& g, const std::string& text) {
  g.fEMSType = Trim(text);
  MarkModified(g);
}

// ---- Totals (shown in the power unit)
double TotalMW(const TItem& g) {
  return (static_cast<double>(g.getTotalGenMW()) - g.getTotalLoadMW() - g.getTotalSShuntMW() + g.getTotalLoadDistMW()) *
         PB();
}
double TotalMvar(const TItem& g) {
  return (static_cast<double>(g.getTotalGenMVR()) - g.getTotalLoadMVR() + g.getTotalSShuntMVR() +
          g.getTotalLoadDistMVR()) *
         PB();
}
bool HasGenValid(const TKsObject& o, std::int32_t) { return Group(o).hasGen(); }
bool HasLoadValid(const TKsObject& o, std::int32_t) { return Group(o).hasLoad(); }
double GenMW(const TItem& g) { return g.getTotalGenMW() * PB(); }
double LoadMW(const TItem& g) { return g.getTotalLoadMW() * PB(); }
double LoadMvar(const TItem& g) { return g.getTotalLoadMVR() * PB(); }
double DistMW(const TItem& g) { return g.getTotalLoadDistMW() * PB(); }
double DistMvar(const TItem& g) { return g.getTotalLoadDistMVR() * PB(); }
double GenMvar(const TItem& g) { return g.getTotalGenMVR() * PB(); }
double GenMvarMax(const TItem& g) { return g.SumOfGenMaxMVAR() * PB(); }
double GenMvarMin(const TItem& g) { return g.SumOfGenMinMVAR() * PB(); }
double MvarUp(const TItem& g) {
  float up = 0, down = 0;
  g.GetMvarReserves(up, down);
  return up;
}
double MvarDown(const TItem& g) {
  float up = 0, down = 0;
  g.GetMvarReserves(up, down);
  return down;
}
double ShuntMvar(const TItem& g) { return g.getTotalSShuntMVR() * PB(); }
double ShuntMW(const TItem& g) { return g.getTotalSShuntMW() * PB(); }

// Location 0 a sum of limits, location 1 a range; other locations have no value.
double GenMaxValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& g = Group(o);
  valid = loc == 0 || loc == 1;
  if (loc == 0) return g.SumOfGenMaxMW() * PB();
  double up = 0, down = 0;
  if (loc == 1) g.MWRange(up, down);
  return up * PB();
}
double GenMinValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& g = Group(o);
  valid = loc == 0 || loc == 1;
  if (loc == 0) return g.SumOfGenMinMW() * PB();
  double up = 0, down = 0;
  if (loc == 1) g.MWRange(up, down);
  return down * PB();
}
double ShuntMaxValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& g = Group(o);
  valid = loc == 0 || loc == 1;
  const double max = g.SumOfSShuntMaxMVAR();
  return (loc == 0 ? max : max - g.getTotalSShuntMVR()) * PB();
}
double ShuntMinValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& g = Group(o);
  valid = loc == 0 || loc == 1;
  const double min = g.SumOfSShuntMinMVAR();
  return (loc == 0 ? min : g.getTotalSShuntMVR() - min) * PB();
}
template <TKsFieldGetValue V>
std::string RealText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  const double v = V(o, loc, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : std::string();
}

// ---- Load parts: the constant power, current and impedance MW and Mvar of the on-line
// loads, each read as the load's own field; nothing while the group has no participant.
template <TSGFieldType F>
double LoadPartSum(const TKsObject& o, std::int32_t loc, bool& valid) {
  std::vector<TPSElement*> members;
  Group(o).GetListOfParticipants(members, 0);
  valid = !members.empty();
  double sum = 0;
  for (TPSElement* e : members) {
    const auto* load = KsDynCast<TBusLoad>(e);
    if (load == nullptr || !load->Online()) continue;
    bool ok = false;
    const double x = load->SGGetValue(F, loc, otPresent, ok);
    if (ok) sum += x;
  }
  return sum;
}
std::int32_t AnyLoadLocation(TKsObjectClass, IKsDataModel*) { return INT32_MAX; }
template <TSGFieldType F>
constexpr TKsFieldRow LoadPartRow(const char* name) {
  return KsCustomField(F, name, SGFieldTypeSingle, &RealText<&LoadPartSum<F>>, &LoadPartSum<F>)
      .Growing(&AnyLoadLocation);
}

// ---- Shares of the participation factors, in percent
double GenShare(const TItem& g) {
  float gen = 0, load = 0;
  const_cast<TItem&>(g).GetComponentPF(false, gen, load);
  return gen;
}
double LoadShareValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  TItem& g = const_cast<TItem&>(Group(o));
  valid = loc == 0 || loc == 1;
  float a = 0, b = 0;
  if (loc == 0) {
    g.GetComponentPF(false, a, b);
    return b;
  }
  g.GetComponentMvarPF(a, b);
  return a;
}
double ShuntShare(const TItem& g) {
  float load = 0, shunt = 0;
  const_cast<TItem&>(g).GetComponentMvarPF(load, shunt);
  return shunt;
}

// ---- Counts: location 0 every point of the kind, 1 the unlinked ones, 2 the on-line members.
template <TPartPointType Kind, TPartPointType Unlinked>
double CountValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  valid = loc >= 0 && loc <= 2;
  if (!valid) return 0;
  ks_ig::TLease<TPartPoint*> points;
  Group(o).GetListOfInjectionGroupPartPoints(*points, PartPointTypeBit(loc == 1 ? Unlinked : Kind), true, nullptr);
  if (loc != 2) return static_cast<double>(points->size());
  int n = 0;
  for (const TPartPoint* p : *points)
    if (const auto* d = KsDynCast<TPSShuntObject>(p->Participant); d != nullptr && d->DeviceIsEnergized()) ++n;
  return n;
}
template <TKsFieldGetValue V>
std::string CountText(const TKsObject& o, std::int32_t loc, int digits, int) {
  bool valid = false;
  const double v = V(o, loc, valid);
  if (!valid) return {};
  std::string s = std::to_string(static_cast<long long>(std::llround(v)));
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), ' ');
  return s;
}

// ---- Options
template <bool TItem::*M>
bool Flag(const TItem& g) {
  return g.*M;
}
template <bool TItem::*M>
void SetFlag(TItem& g, bool value) {
  g.*M = value;
  MarkModified(g);
}
// Field 406: location 0 the scale flag, 1 whether the group's own options override the tool's.
std::string ScaleText(const TKsObject& o, std::int32_t loc, int, int) {
  const TItem& g = Group(o);
  if (loc == 0) return BoolToYesNo(g.fScaleMe);
  if (loc == 1) return BoolToYesNo(g.fscaleUseOptions);
  return {};
}
bool PutScale(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& g = Group(o);
  if (loc == 0) g.fScaleMe = TextToBoolean(text);
  else if (loc == 1) g.fscaleUseOptions = TextToBoolean(text);
  MarkModified(g);
  return true;
}
std::string AGCText(const TKsObject& o, std::int32_t loc, int, int) {
  const TItem& g = Group(o);
  if (loc == 0) return BoolToYesNo(g.fscaleOnlyAGCableGeneration);
  if (loc == 1) return BoolToYesNo(g.fscaleUseAGCFlagForScaleOnly);
  return {};
}
bool PutAGC(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& g = Group(o);
  if (loc == 0) g.fscaleOnlyAGCableGeneration = TextToBoolean(text);
  else if (loc == 1) g.fscaleUseAGCFlagForScaleOnly = TextToBoolean(text);
  MarkModified(g);
  return true;
}
constexpr const char* kMeritTexts[] = {"NO", "YES", "MERITCLOSE"};
std::string MeritText(const TKsObject& o, std::int32_t loc, int, int) {
  const TItem& g = Group(o);
  if (loc == 0) return BoolToYesNo(g.fscaleMeritOrder);
  if (loc == 1 && g.fscaleEconomicMeritOrder <= igemotMeritClose) return kMeritTexts[g.fscaleEconomicMeritOrder];
  return {};
}
bool PutMerit(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& g = Group(o);
  if (loc == 0) {
    g.fscaleMeritOrder = TextToBoolean(text);
  } else if (loc == 1) {
    const std::string t = UpperCase(Trim(text));
    for (std::size_t i = 0; i < std::size(kMeritTexts); ++i)
      if (t == kMeritTexts[i]) g.fscaleEconomicMeritOrder = static_cast<TIGEconMeritOrderType>(i);
  }
  MarkModified(g);
  return true;
}
std::string StartText(const TItem& g) {
  return g.fscaleStartingPoint == 0 ? "Present" : (g.fscaleStartingPoint == 1 ? "Zero" : "");
}
void SetStart(TItem& g, const std::string& text) {
  if (text.empty()) return;
  const char c = text[0];
  if (c == '0' || c == 'P' || c == 'p') g.fscaleStartingPoint = 0;
  else if (c == '1' || c == 'Z' || c == 'z') g.fscaleStartingPoint = 1;
  MarkModified(g);
}
// Factors between 0 and 1 only; other values and texts that are no number keep the old one.
template <float TItem::*M>
double Factor(const TItem& g) {
  return g.*M;
}
template <float TItem::*M>
void SetFactor(TItem& g, double value) {
  if (value >= 0 && value <= 1) g.*M = static_cast<float>(value);
  MarkModified(g);
}
constexpr const char* kReserveTexts[] = {"NO", "Max-MVR", "MVR-Min"};
std::string ReserveText(const TItem& g) {
  // An out-of-range stored value reads as NO and is repaired by the read.
  auto& m = const_cast<TItem&>(g);
  if (m.fPVMonGrpVarReserve < 0 || m.fPVMonGrpVarReserve > 2) m.fPVMonGrpVarReserve = 0;
  return kReserveTexts[m.fPVMonGrpVarReserve];
}
void SetReserve(TItem& g, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  g.fPVMonGrpVarReserve = t == "MAX-MVR" ? 1 : (t == "MVR-MIN" ? 2 : 0);
  MarkModified(g);
}
double GenericSens(const TItem& g) { return g.fGenericSensP; }

// Membership texts: location 0 the names, location 1 the numbers of the members' groups.
template <int Kind>
std::string MembershipText(const TKsObject& o, std::int32_t loc, int, int) {
  if (loc != 0 && loc != 1) return {};
  return Group(o).GetDistinctElementFieldValues(Kind, loc == 1);
}
constexpr const char* kAreaTextNames[] = {"AreaNames", "AreaNumbers"};
constexpr const char* kZoneTextNames[] = {"ZoneNames", "ZoneNumbers"};
constexpr const char* kBATextNames[] = {"BANames", "BANumbers"};
constexpr const char* kOwnerTextNames[] = {"OwnerNames", "OwnerNumbers"};
// The owner texts are read only; a write is taken and changes nothing.
bool IgnoreWrite(TKsObject&, std::int32_t, const std::string&) { return true; }

constexpr const char* kGenMaxNames[] = {"GenMWMax", "GenMWPosSpinRes"};
constexpr const char* kGenMinNames[] = {"GenMWMin", "GenMWNegSpinRes"};
constexpr const char* kShuntMaxNames[] = {"ShuntMvarMax", "ShuntMvarRangeUp"};
constexpr const char* kShuntMinNames[] = {"ShuntMvarMin", "ShuntMvarRangeDown"};
constexpr const char* kLoadShareNames[] = {"PartFactMWLoad", "PartFactMvarLoad"};
constexpr const char* kGenCountNames[] = {"CountGen", "CountGenUnlinked", "CountGenOnline"};
constexpr const char* kShuntCountNames[] = {"CountShunt", "CountShuntUnlinked", "CountShuntOnline"};
constexpr const char* kLoadCountNames[] = {"CountLoad", "CountLoadUnlinked", "CountLoadOnline"};
constexpr const char* kScaleNames[] = {"Scale", "ScaleOverrideToolOptions"};
constexpr const char* kMeritNames[] = {"ScaleUseMeritOrder", "ScaleUseMeritOrderEcon"};
constexpr const char* kAGCNames[] = {"ScaleOnlyAGC", "ScaleOnlyAGCPartFactAll"};
constexpr std::string_view kStartChoices[] = {"Present", "Zero"};

constexpr TKsFieldRow kInjectionGroupRows[] = {
    KsProperty<&NameOf, &SetName>(ksfield::InjGrpName, "Name").Auth(1000).BaseCase(bcfsCustom),
    KsProperty<&EMSType, &SetEMSType>(ksfield::EMSType, "EMSType").Auth(1000),
    KsProperty<&TotalMW>(ksfield::InjGrpTotalMW, "MW").BaseCase(bcfsGeneric),
    KsProperty<&TotalMvar>(ksfield::InjGrpTotalMVR, "Mvar").BaseCase(bcfsGeneric),
    KsProperty<&GenMW>(ksfield::PVInjGrpGenMW, "GenMW").Valid(&HasGenValid).BaseCase(bcfsGeneric),
    KsProperty<&LoadMW>(ksfield::PVInjGrpLoadMW, "LoadMW").Valid(&HasLoadValid).BaseCase(bcfsGeneric),
    KsProperty<&LoadMvar>(ksfield::PVInjGrpLoadMVR, "LoadMvar").BaseCase(bcfsGeneric),
    KsProperty<&DistMW>(ksfield::DistMW, "DistMW").BaseCase(bcfsGeneric),
    KsProperty<&DistMvar>(ksfield::DistMvar, "DistMvar").BaseCase(bcfsGeneric),
    KsProperty<&GenMvar>(ksfield::PVInjGrpGenMVR, "GenMvar").BaseCase(bcfsGeneric),
    KsCustomField(ksfield::GenMWMax, nullptr, SGFieldTypeSingle, &RealText<&GenMaxValue>, &GenMaxValue)
        .LocationNames(kGenMaxNames)
        .BaseCase(bcfsGeneric),
    KsCustomField(ksfield::GenMWMin, nullptr, SGFieldTypeSingle, &RealText<&GenMinValue>, &GenMinValue)
        .LocationNames(kGenMinNames)
        .BaseCase(bcfsGeneric),
    KsProperty<&GenMvarMax>(ksfield::GenMVRMax, "GenMvarMax").BaseCase(bcfsGeneric),
    KsProperty<&GenMvarMin>(ksfield::GenMVRMin, "GenMvarMin").BaseCase(bcfsGeneric),
    KsProperty<&MvarUp>(ksfield::InjGrpMaxVarInc, "GenMvarRangeUpAVR").BaseCase(bcfsGeneric),
    KsProperty<&MvarDown>(ksfield::InjGrpMaxVarDec, "GenMvarRangeDownAVR").BaseCase(bcfsGeneric),
    KsProperty<&ShuntMvar>(ksfield::InjGrpSShuntMVR, "ShuntMvar").BaseCase(bcfsGeneric),
    KsProperty<&ShuntMW>(ksfield::InjGrpSShuntMW, "ShuntMW").BaseCase(bcfsGeneric),
    KsCustomField(ksfield::InjGrpSShuntMVRMax, nullptr, SGFieldTypeSingle, &RealText<&ShuntMaxValue>, &ShuntMaxValue)
        .LocationNames(kShuntMaxNames)
        .BaseCase(bcfsGeneric),
    KsCustomField(ksfield::InjGrpSShuntMVRMin, nullptr, SGFieldTypeSingle, &RealText<&ShuntMinValue>, &ShuntMinValue)
        .LocationNames(kShuntMinNames)
        .BaseCase(bcfsGeneric),
    KsProperty<&GenShare>(ksfield::InjGrpPctGenPF, "PartFactMWGen").BaseCase(bcfsGeneric),
    KsCustomField(ksfield::InjGrpPctLoadPF, nullptr, SGFieldTypeSingle, &RealText<&LoadShareValue>, &LoadShareValue)
        .LocationNames(kLoadShareNames)
        .BaseCase(bcfsGeneric),
    KsProperty<&ShuntShare>(ksfield::InjGrpPctSShuntPF, "PartFactMvarShunt").BaseCase(bcfsGeneric),
    KsCustomField(ksfield::InjGrpNumGens, nullptr, SGFieldTypeInteger,
                  &CountText<&CountValue<ppntGen, ppntGenUnlinked>>, &CountValue<ppntGen, ppntGenUnlinked>)
        .LocationNames(kGenCountNames)
        .BaseCase(bcfsGeneric),
    KsCustomField(ksfield::InjGrpNumSShunts, nullptr, SGFieldTypeInteger,
                  &CountText<&CountValue<ppntSShunt, ppntSShuntUnlinked>>, &CountValue<ppntSShunt, ppntSShuntUnlinked>)
        .LocationNames(kShuntCountNames)
        .BaseCase(bcfsGeneric),
    KsCustomField(ksfield::InjGrpNumLoads, nullptr, SGFieldTypeInteger,
                  &CountText<&CountValue<ppntLoad, ppntLoadUnlinked>>, &CountValue<ppntLoad, ppntLoadUnlinked>)
        .LocationNames(kLoadCountNames)
        .BaseCase(bcfsGeneric),
    KsCustomField(ksfield::BGScale, nullptr, SGFieldTypeString, &ScaleText, nullptr, &PutScale)
        .LocationNames(kScaleNames)
        .Auth(1000),
    KsProperty<&Flag<&TItem::fscaleVaryLoadConstantPF>, &SetFlag<&TItem::fscaleVaryLoadConstantPF>>(
        ksfield::VaryLoadConstantPF, "ScaleUseConstantPowerFactor")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fscaleEnforceGenMWLimits>, &SetFlag<&TItem::fscaleEnforceGenMWLimits>>(
        ksfield::EnforceGenMWLimits, "ScaleEnforceMWLimits")
        .Auth(1000),
    KsProperty<&StartText, &SetStart>(ksfield::ScaleStartingPoint, "ScaleStartingPoint")
        .Choices(kStartChoices)
        .Auth(1000),
    KsProperty<&Flag<&TItem::fscaleLoadModeledMW>, &SetFlag<&TItem::fscaleLoadModeledMW>>(ksfield::ScaleUseModeledMW,
                                                                                         "ScaleIgnoreStatus")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fscaleEnforcePosLoad>, &SetFlag<&TItem::fscaleEnforcePosLoad>>(
        ksfield::PVCEnforcePosLoad, "ScaleEnforcePosLoad")
        .Auth(1000),
    KsProperty<&Factor<&TItem::fscalepfQMult>, &SetFactor<&TItem::fscalepfQMult>>(ksfield::PVCQPowerFactMult,
                                                                                 "ScalePowerFactorQMult")
        .Auth(1000)
        .PresentOnBadText(),
    KsProperty<&Factor<&TItem::fscaleLoadPowerFactor>, &SetFactor<&TItem::fscaleLoadPowerFactor>>(
        ksfield::PowerFactor, "ScalePowerFactor")
        .Auth(1000)
        .PresentOnBadText(),
    KsCustomField(ksfield::UseMeritOrder, nullptr, SGFieldTypeString, &MeritText, nullptr, &PutMerit)
        .LocationNames(kMeritNames)
        .Auth(1000),
    KsCustomField(ksfield::GenAGCAble, nullptr, SGFieldTypeString, &AGCText, nullptr, &PutAGC)
        .LocationNames(kAGCNames)
        .Auth(1000),
    KsProperty<&Flag<&TItem::fPVMonGrpGenMW>, &SetFlag<&TItem::fPVMonGrpGenMW>>(ksfield::PVMonGrpGenMW, "PVMonGenMW")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fPVMonGrpGenMVR>, &SetFlag<&TItem::fPVMonGrpGenMVR>>(ksfield::PVMonGrpGenMVR,
                                                                                 "PVMonGenMvar")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fPVMonGrpLoadMW>, &SetFlag<&TItem::fPVMonGrpLoadMW>>(ksfield::PVMonGrpLoadMW,
                                                                                 "PVMonLoadMW")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fPVMonGrpLoadMVR>, &SetFlag<&TItem::fPVMonGrpLoadMVR>>(ksfield::PVMonGrpLoadMVR,
                                                                                   "PVMonLoadMvar")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fPVMonGrpSShuntMW>, &SetFlag<&TItem::fPVMonGrpSShuntMW>>(ksfield::PVMonGrpSShuntMW,
                                                                                     "PVMonShuntMW")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fPVMonGrpSShuntMVR>, &SetFlag<&TItem::fPVMonGrpSShuntMVR>>(ksfield::PVMonGrpSShuntMVR,
                                                                                       "PVMonShuntMvar")
        .Auth(1000),
    KsProperty<&ReserveText, &SetReserve>(ksfield::PVMonGrpVarReserve, "PVMonMvarRange").Auth(1000),
    KsProperty<&GenericSens>(ksfield::BGGenericSensP, "SensdValuedPinj"),
    KsCustomField(ksfield::AreaName, nullptr, SGFieldTypeString, &MembershipText<0>)
        .LocationNames(kAreaTextNames),
    KsCustomField(ksfield::ZoneName, nullptr, SGFieldTypeString, &MembershipText<1>)
        .LocationNames(kZoneTextNames),
    KsCustomField(ksfield::BAName, nullptr, SGFieldTypeString, &MembershipText<2>)
        .LocationNames(kBATextNames),
    KsCustomField(ksfield::OwnerName, nullptr, SGFieldTypeString, &MembershipText<3>, nullptr, &IgnoreWrite)
        .LocationNames(kOwnerTextNames),
    LoadPartRow<ksfield::LoadSMW>("LoadSMW"),
    LoadPartRow<ksfield::LoadSMVR>("LoadSMvar"),
    LoadPartRow<ksfield::LoadIMW>("LoadIMW"),
    LoadPartRow<ksfield::LoadIMVR>("LoadIMvar"),
    LoadPartRow<ksfield::LoadZMW>("LoadZMW"),
    LoadPartRow<ksfield::LoadZMVR>("LoadZMvar"),
};
}  // namespace

KS_CLASS_IMPL(TInjectionGroup, .Name = "InjectionGroup", .PrettyName = "Injection Group", .Path = "Aggregations",
              .Fields = kInjectionGroupRows, .Keys = KsKeys({ksfield::InjGrpName, 0}))
