#include "objects/options/AutoInsertOptions.h"

#include "foundation/math/SignificantDigits.h"
#include "objects/core/KsObjectText.h"

namespace {
// ---- Contingency auto-insert
using RC = TCtgAutoInsertDefaults;
using C = TCtgAutoInsertOptions;

TCtgAutoInsertDefaults MakeCtgFactory() {
  TCtgAutoInsertDefaults f{};
  f.ElementType = caietSLineOrSXF;
  f.Prefixes = {"L_", "T_", "G_", "B_", "S_", "3WT_", "SUB_", "LS_"};
  f.BusIdentifiers = 2;
  f.UseAreaZoneFilters = true;
  f.OnlyIncludeElementsWithinMeasType = 3;
  f.UseAllVoltages = true;
  f.MaxVoltage = 9999;
  f.Include3WXfifFoundWithXf = 1;
  f.EventStartTime = 1;
  f.EventDuration = 0.083333f;
  f.FaultLocation = 10;
  return f;
}
const TCtgAutoInsertDefaults kCtgFactory = MakeCtgFactory();

constexpr std::string_view kElementNames[] = {"LINE",  "TRANSFORMER", "BRANCH",  "GENERATOR",          "BUS",
                                              "COMBINATION", "SHUNT", "3WINDINGTRANSFORMER", "SUBSTATION", "",
                                              "LINESHUNT"};
constexpr std::string_view kElementChoices[] = {"LINE",  "TRANSFORMER", "BRANCH",  "GENERATOR", "BUS",
                                                "SHUNT", "COMBINATION", "3WINDINGTRANSFORMER", "SUBSTATION"};
int ReadElement(const std::string& key, int current) {
  for (int i = 0; i < static_cast<int>(std::size(kElementNames)); ++i)
    if (!kElementNames[i].empty() && key == kElementNames[i]) return i;
  return current;
}
constexpr std::string_view kBusIdNames[] = {"NUMBERS", "NAMES", "BOTH", "LABELS"};
int ReadExact4(const std::string& key, int current) {
  for (int i = 0; i < 4; ++i)
    if (key == kBusIdNames[i]) return i;
  return current;
}
constexpr std::string_view kMeasNames[] = {"X", "Z", "Length", "Num Nodes"};
int ReadMeas(const std::string& key, int current) {
  switch (key[0]) {
    case 'L': return 2;
    case 'N': return 3;
    case 'X': return 0;
    case 'Z': return 1;
    default: return current;
  }
}
constexpr std::string_view kParallelNames[] = {"All", "Substation Common", "Bus Common", "Parallel"};
int ReadParallel(const std::string& key, int) { return key[0] == 'B' ? 2 : key[0] == 'P' ? 3 : key[0] == 'S' ? 1 : 0; }
constexpr std::string_view kTreatmentNames[] = {"Higher", "Lower"};
constexpr std::string_view kTreatmentChoices[] = {"Lower", "Higher"};
int ReadTreatment(const std::string& key, int current) { return key[0] == 'H' ? 0 : key[0] == 'L' ? 1 : current; }
bool SetTreatment(long long v) {
  if (v >= 0 && v <= 1) RC::Live.BranchVoltageTreatment = static_cast<std::uint8_t>(v);
  return true;  // larger values are ignored
}
constexpr std::string_view kThreeWindingNames[] = {"INSERTWINDINGSXF", "INSERT3WXF", "IGNORE"};
int ReadThreeWinding(const std::string& key, int current) {
  for (int i = 0; i < 3; ++i)
    if (key == kThreeWindingNames[i]) return i;
  return current;
}
// Reals written with a number of significant digits, shortest text.
template <float RC::*M, int Digits>
std::string SignificantText(int, int) { return FloatToStrSignificant(RoundToSignificant(RC::Live.*M, Digits), Digits); }
template <float RC::*M, int Digits>
bool SignificantValue(double& v) {
  v = RC::Live.*M;
  return true;
}
template <float RC::*M, int Digits>
bool PlainRealPut(const std::string& text, std::string&) {
  RC::Live.*M = static_cast<float>(StrToFloatDefault(text, RC::Live.*M));
  return true;
}
bool DurationPut(const std::string& text, std::string&) {
  C::setEventDuration(StrToFloatDefault(text, RC::Live.EventDuration));
  return true;
}
bool FaultLocationPut(const std::string& text, std::string&) {
  C::setFaultLocation(StrToFloatDefault(text, RC::Live.FaultLocation));
  return true;
}

// Indexed values: one row per index.
template <int I>
std::int32_t CombinationGet(const TApplicationOptions&) { return RC::Live.CombinationValues[I]; }
template <int I>
bool CombinationSet(TApplicationOptions&, std::int32_t v) {
  RC::Live.CombinationValues[I] = v;
  return true;
}
template <int I>
std::string PrefixGet(const TApplicationOptions&) { return RC::Live.Prefixes[I]; }
template <int I>
bool PrefixSet(TApplicationOptions&, const std::string& v) {
  RC::Live.Prefixes[I] = v;
  return true;
}
template <int I>
bool UseFilterGet(const TApplicationOptions&) { return RC::Live.UseElementFilter[I]; }
template <int I>
bool UseFilterSet(TApplicationOptions&, bool v) {
  RC::Live.UseElementFilter[I] = v;
  return true;
}
template <int I>
std::string FilterGet(const TApplicationOptions&) { return RC::Live.ElementFilterName[I]; }
template <int I>
bool FilterSet(TApplicationOptions&, const std::string& v) {
  RC::Live.ElementFilterName[I] = v;
  return true;
}
template <auto Get, auto Set>
constexpr TKsFieldRow Indexed(TSGFieldType field) {
  TKsFieldRow r = KsProperty<Get, Set>(field, nullptr).Auth(1000).AnswerPut();
  return r.Kind == SGFieldTypeString && r.MemberKind == TKsMemberKind::PropString ? r.Blanks() : r.PresentOnBadText();
}
constexpr TKsFieldRow kCombination[] = {
    Indexed<&CombinationGet<0>, &CombinationSet<0>>(ksfield::CtgAutoInsCombinationVal),
    Indexed<&CombinationGet<1>, &CombinationSet<1>>(ksfield::CtgAutoInsCombinationVal),
    Indexed<&CombinationGet<2>, &CombinationSet<2>>(ksfield::CtgAutoInsCombinationVal),
    Indexed<&CombinationGet<3>, &CombinationSet<3>>(ksfield::CtgAutoInsCombinationVal)};
constexpr TKsFieldRow kPrefixes[] = {
    Indexed<&PrefixGet<0>, &PrefixSet<0>>(ksfield::CtgAutoInsPrefix), Indexed<&PrefixGet<1>, &PrefixSet<1>>(ksfield::CtgAutoInsPrefix),
    Indexed<&PrefixGet<2>, &PrefixSet<2>>(ksfield::CtgAutoInsPrefix), Indexed<&PrefixGet<3>, &PrefixSet<3>>(ksfield::CtgAutoInsPrefix),
    Indexed<&PrefixGet<4>, &PrefixSet<4>>(ksfield::CtgAutoInsPrefix), Indexed<&PrefixGet<5>, &PrefixSet<5>>(ksfield::CtgAutoInsPrefix),
    Indexed<&PrefixGet<6>, &PrefixSet<6>>(ksfield::CtgAutoInsPrefix), Indexed<&PrefixGet<7>, &PrefixSet<7>>(ksfield::CtgAutoInsPrefix)};
constexpr TKsFieldRow kUseFilters[] = {
    Indexed<&UseFilterGet<0>, &UseFilterSet<0>>(ksfield::CtgAutoInsUseElementFilter),
    Indexed<&UseFilterGet<1>, &UseFilterSet<1>>(ksfield::CtgAutoInsUseElementFilter),
    Indexed<&UseFilterGet<2>, &UseFilterSet<2>>(ksfield::CtgAutoInsUseElementFilter),
    Indexed<&UseFilterGet<3>, &UseFilterSet<3>>(ksfield::CtgAutoInsUseElementFilter),
    Indexed<&UseFilterGet<4>, &UseFilterSet<4>>(ksfield::CtgAutoInsUseElementFilter),
    Indexed<&UseFilterGet<5>, &UseFilterSet<5>>(ksfield::CtgAutoInsUseElementFilter),
    Indexed<&UseFilterGet<6>, &UseFilterSet<6>>(ksfield::CtgAutoInsUseElementFilter)};
constexpr TKsFieldRow kFilters[] = {
    Indexed<&FilterGet<0>, &FilterSet<0>>(ksfield::CtgAutoInsElementFilter),
    Indexed<&FilterGet<1>, &FilterSet<1>>(ksfield::CtgAutoInsElementFilter),
    Indexed<&FilterGet<2>, &FilterSet<2>>(ksfield::CtgAutoInsElementFilter),
    Indexed<&FilterGet<3>, &FilterSet<3>>(ksfield::CtgAutoInsElementFilter),
    Indexed<&FilterGet<4>, &FilterSet<4>>(ksfield::CtgAutoInsElementFilter),
    Indexed<&FilterGet<5>, &FilterSet<5>>(ksfield::CtgAutoInsElementFilter),
    Indexed<&FilterGet<6>, &FilterSet<6>>(ksfield::CtgAutoInsElementFilter)};

constexpr TKsFieldRow kCtgRows[] = {
    OptEnum<&RC::ElementType, kElementNames, -1, &ReadElement, kElementChoices>(ksfield::CtgAutoInsElementType, nullptr),
    OptLocations<kCombination>(),
    OptLocations<kPrefixes>(),
    OptEnum<&RC::BusIdentifiers, kBusIdNames, -1, &ReadExact4, kBusIdNames>(ksfield::BusIdentifier, nullptr),
    OptField<&RC::IncludeNominalVoltages>(ksfield::IncludeNomVolt, nullptr),
    OptField<&RC::DeleteExistingCtgs>(ksfield::CtgAutoInsDeleteExistCtgs, nullptr),
    OptField<&RC::UseAreaZoneFilters>(ksfield::CtgAutoInsUseAreaZoneFilters, nullptr),
    OptLocations<kUseFilters>(),
    OptLocations<kFilters>(),
    OptField<&RC::OnlyIncludeElementsWithin>(ksfield::CtgAutoInsOnlyIncludeWithin, nullptr),
    OptField<&RC::OnlyIncludeElementsWithinNumber, &C::setOnlyIncludeElementsWithinNumber>(
        ksfield::CtgAutoInsOnlyIncludeWithinNum, nullptr),
    OptField<&RC::OnlyIncludeElementsWithinBus>(ksfield::CtgAutoInsOnlyIncludeWithinBus, nullptr),
    OptEnum<&RC::OnlyIncludeElementsWithinMeasType, kMeasNames, 3, &ReadMeas, kMeasNames>(ksfield::MeasType, nullptr),
    OptField<&RC::OpenBreakers>(ksfield::CtgAutoInsOpenBreakers, nullptr),
    OptEnum<&RC::ParallelCommon, kParallelNames, 0, &ReadParallel, kParallelNames, &C::setParallelCommon>(
        ksfield::CTGAutoParallelCommon, nullptr),
    OptField<&RC::UseAllVoltages>(ksfield::DOCUseAllkV, nullptr),
    OptCustom<&SignificantText<&RC::MinVoltage, 3>, &PlainRealPut<&RC::MinVoltage, 3>,
              &SignificantValue<&RC::MinVoltage, 3>>(ksfield::DOCMinkV, nullptr, SGFieldTypeSingle),
    OptCustom<&SignificantText<&RC::MaxVoltage, 3>, &PlainRealPut<&RC::MaxVoltage, 3>,
              &SignificantValue<&RC::MaxVoltage, 3>>(ksfield::DOCMaxkV, nullptr, SGFieldTypeSingle),
    OptEnum<&RC::BranchVoltageTreatment, kTreatmentNames, 1, &ReadTreatment, kTreatmentChoices, &SetTreatment>(
        ksfield::DOCBranchVoltageTreatment, nullptr),
    OptEnum<&RC::Include3WXfifFoundWithXf, kThreeWindingNames, -1, &ReadThreeWinding, kThreeWindingNames>(
        ksfield::Include3WXfifFoundWithXf, nullptr),
    OptCustom<&SignificantText<&RC::EventStartTime, 7>, &PlainRealPut<&RC::EventStartTime, 7>,
              &SignificantValue<&RC::EventStartTime, 7>>(ksfield::StartTime, nullptr, SGFieldTypeSingle),
    OptCustom<&SignificantText<&RC::EventDuration, 7>, &DurationPut, &SignificantValue<&RC::EventDuration, 7>>(
        ksfield::Duration, nullptr, SGFieldTypeSingle),
    OptCustom<&SignificantText<&RC::FaultLocation, 7>, &FaultLocationPut, &SignificantValue<&RC::FaultLocation, 7>>(
        ksfield::FaultLocation, nullptr, SGFieldTypeSingle),
};
constexpr TOptionLocations kCtgSplit[] = {{ksfield::CtgAutoInsCombinationVal, kCombination},
                                          {ksfield::CtgAutoInsPrefix, kPrefixes},
                                          {ksfield::CtgAutoInsUseElementFilter, kUseFilters},
                                          {ksfield::CtgAutoInsElementFilter, kFilters}};
constexpr TOptionClassInfo kCtgInfo{kCtgSplit};

// ---- Participation points: values only
const TPPointsAutoInsertDefaults kPPointsFactory{0, false, 0, 0, 0, 0, 1, false, "INJGRP:", 0, 0, false, false, {}};

// ---- Scaling
using RS = TScaleDefaults;
const TScaleDefaults kScaleFactory{true, true, false, true, false, false, 0, 0, false, false};
constexpr std::string_view kMeritNames[] = {"NO", "YES", "MERITCLOSE"};
int ReadMerit(const std::string& key, int current) {
  for (int i = 0; i < 3; ++i)
    if (key == kMeritNames[i]) return i;
  return current;
}
constexpr std::string_view kStartNames[] = {"Present", "Zero"};
int ReadStart(const std::string& key, int current) {
  return key[0] == '0' || key[0] == 'P' ? 0 : key[0] == '1' || key[0] == 'Z' ? 1 : current;
}
constexpr TKsFieldRow kAGCAble[] = {
    OptField<&RS::OnlyAGCableGeneration>(ksfield::GenAGCAble, nullptr),
    OptField<&RS::InjectionGroupUseAGCFlagForScaleOnly>(ksfield::GenAGCAble, nullptr).Caption("Use AGC Flag for Scale Only")};
constexpr TKsFieldRow kMerit[] = {
    OptField<&RS::MeritOrder>(ksfield::UseMeritOrder, nullptr),
    OptEnum<&RS::EconomicMeritOrder, kMeritNames, -1, &ReadMerit, kMeritNames>(ksfield::UseMeritOrder, nullptr)
        .Caption("Use Economic Merit Order")};
constexpr TKsFieldRow kScaleRows[] = {
    OptField<&RS::VaryLoadConstantPF>(ksfield::VaryLoadConstantPF, nullptr),
    OptField<&RS::EnforceGenMWLimits>(ksfield::EnforceGenMWLimits, nullptr),
    OptField<&RS::EnforceACE>(ksfield::BGAGC, nullptr),
    OptField<&RS::IncludeOutOfServiceLoads>(ksfield::IncludeOutOfServiceLoads, nullptr),
    OptLocations<kAGCAble>(),
    OptLocations<kMerit>(),
    OptEnum<&RS::InjectionGroupScaleStartingPoint, kStartNames, -1, &ReadStart, kStartNames>(
        ksfield::ScaleStartingPoint, nullptr),
    OptField<&RS::InjectionGroupLoadModeledMW>(ksfield::ScaleUseModeledMW, nullptr),
};
constexpr TOptionLocations kScaleSplit[] = {{ksfield::GenAGCAble, kAGCAble}, {ksfield::UseMeritOrder, kMerit}};
constexpr TOptionClassInfo kScaleInfo{kScaleSplit};

// ---- Equivalencing
using RE = TEquivDefaults;
const TEquivDefaults kEquivFactory{0,     true,  false, false, 2.5f,  false, false, false, false,
                                   false, "99",  true,  false, false, "EQ",  0.1f};
constexpr TKsFieldRow kRetainOther[] = {
    OptField<&RE::RetainTransformerTerminals>(ksfield::EquivRetainOther, nullptr).Caption("Retain Transformer Terminals"),
    OptField<&RE::RetainZeroImpedanceTies>(ksfield::EquivRetainOther, nullptr).Caption("Retain Zero Impedance Ties"),
    OptField<&RE::RetainAreaTieLines>(ksfield::EquivRetainOther, nullptr).Caption("Retain Area Ties Lines"),
    OptField<&RE::RetainZoneTieLines>(ksfield::EquivRetainOther, nullptr).Caption("Retain Zone Ties Lines")};
constexpr TKsFieldRow kEquivRows[] = {
    OptField<&RE::RetainGenMW, &TEquivOptions::setRetainGenMW>(ksfield::EquivRetainGen, nullptr),
    OptField<&RE::DeleteAllExtGen>(ksfield::DeleteAllExtGen, nullptr),
    OptField<&RE::ConvertShunts>(ksfield::EquivConvertShuntsToLoad, nullptr),
    OptField<&RE::RetainRemotelyRegulatedBuses>(ksfield::EquivRetainRemotelyRegulatedBuses, nullptr),
    OptField<&RE::LineThreshold, &TEquivOptions::setLineThreshold>(ksfield::EquivMaxLineImpedance, nullptr),
    OptLocations<kRetainOther>(),
    OptField<&RE::RemoveRadialSystems>(ksfield::LMS_IgnoreRadial, nullptr).Caption("Remove Radial Systems"),
    OptField<&RE::EquivLineID, &TEquivOptions::setEquivLineID>(ksfield::EquivLineID, nullptr),
    OptField<&RE::DeleteEmptyBGs>(ksfield::DeleteEmptyBusGroups, nullptr),
    OptField<&RE::AdjustAreaUnspecifiedInterchange>(ksfield::AdjustAreaUnspecifiedInterchange, nullptr),
    OptField<&RE::CreateDynamicEqv>(ksfield::EquivCreateDynamicEqv, nullptr),
    OptField<&RE::EquivGenID, &TEquivOptions::setEquivGenID>(ksfield::EquivGenID, nullptr),
    OptField<&RE::GenMinPUH, &TEquivOptions::setGenMinPUH>(ksfield::EquivGenMinPUH, nullptr),
};
constexpr TOptionLocations kEquivSplit[] = {{ksfield::EquivRetainOther, kRetainOther}};
constexpr TSGFieldTypeRec kEquivHidden[] = {
    {ksfield::EquivCreateDynamicEqv, -1}, {ksfield::EquivGenID, -1}, {ksfield::EquivGenMinPUH, -1}};
constexpr TOptionClassInfo kEquivInfo{kEquivSplit, kEquivHidden};

bool SetIdentifier(std::string& target, const std::string& v, std::string& msg) {
  const std::string two = v.substr(0, std::min<std::size_t>(2, v.size()));
  return SetChecked(target, two, ks_detail::Trim(two).size() > 0, msg,
                    "Only first two characters are significant; at least one of these characters must be non-blank.");
}
}  // namespace

KS_OPTIONS_CLASS_IMPL(TCtgAutoInsertOptions, TCtgAutoInsertDefaults, kCtgInfo, .Fields = kCtgRows)
KS_OPTIONS_CLASS_IMPL(TPPointsAutoInsertOptions, TPPointsAutoInsertDefaults, {})
KS_OPTIONS_CLASS_IMPL(TScaleOptions, TScaleDefaults, kScaleInfo, .Fields = kScaleRows)
KS_OPTIONS_CLASS_IMPL(TEquivOptions, TEquivDefaults, kEquivInfo, .Fields = kEquivRows)

// ---- Contingency auto-insert
void TCtgAutoInsertOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  R::Live = kCtgFactory;
}
void TCtgAutoInsertOptions::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field != ksfield::CtgAutoInsElementType) return inherited::ToggleToNext(field, location);
  R::Live.ElementType = static_cast<std::uint8_t>((R::Live.ElementType + 1) % 9);
}
std::int32_t TCtgAutoInsertOptions::getCombinationValues(int i) {
  return i >= 0 && i < 4 ? R::Live.CombinationValues[static_cast<std::size_t>(i)] : 0;
}
bool TCtgAutoInsertOptions::setCombinationValues(int i, std::int32_t v, std::string& msg) {
  if (i < 0 || i >= 4) {
    msg = "Combination item value must be within 0 and 3";
    return false;
  }
  R::Live.CombinationValues[static_cast<std::size_t>(i)] = v;
  return true;
}
std::string TCtgAutoInsertOptions::getPrefix(int i) {
  return i >= 0 && i < 8 ? R::Live.Prefixes[static_cast<std::size_t>(i)] : std::string();
}
bool TCtgAutoInsertOptions::setPrefix(int i, const std::string& v, std::string& msg) {
  if (i < 0 || i >= 8) {
    msg = "Prefix item value must be within 0 and 7";
    return false;
  }
  R::Live.Prefixes[static_cast<std::size_t>(i)] = v;
  return true;
}
bool TCtgAutoInsertOptions::getUseElementFilter(int i) {
  return i >= 0 && i < 7 && R::Live.UseElementFilter[static_cast<std::size_t>(i)];
}
bool TCtgAutoInsertOptions::setUseElementFilter(int i, bool v, std::string& msg) {
  if (i < 0 || i >= 7) {
    msg = "Filter item value must be within 0 and 6";
    return false;
  }
  R::Live.UseElementFilter[static_cast<std::size_t>(i)] = v;
  return true;
}
std::string TCtgAutoInsertOptions::getElementFilterName(int i) {
  return i >= 0 && i < 7 ? R::Live.ElementFilterName[static_cast<std::size_t>(i)] : std::string();
}
bool TCtgAutoInsertOptions::setElementFilterName(int i, const std::string& v, std::string& msg) {
  if (i < 0 || i >= 7) {
    msg = "Filter item value must be within 0 and 6";
    return false;
  }
  R::Live.ElementFilterName[static_cast<std::size_t>(i)] = v;
  return true;
}
bool TCtgAutoInsertOptions::setOnlyIncludeElementsWithinNumber(double v, std::string& msg) {
  return SetChecked(R::Live.OnlyIncludeElementsWithinNumber, v, v >= 0, msg,
                    "Number of elements included must be equal or larger than zero.");
}
bool TCtgAutoInsertOptions::setParallelCommon(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.ParallelCommon, v, v >= 0 && v <= 3, msg, "Invalid Parallel Common setting");
}

// ---- Participation points
void TPPointsAutoInsertOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  R::Live = kPPointsFactory;
}

// ---- Scaling
std::string TScaleOptions::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::GenAGCAble && location == 1)
    return "Ignore AGC flag to calculate participation but use AGC flag to scale individual loads or generators";
  return TApplicationOptions::TClass::sgGetFieldDescription(field, location);
}
void TScaleOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  R::Live = kScaleFactory;
}

// ---- Equivalencing
void TEquivOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  R::Live = kEquivFactory;
}
bool TEquivOptions::setRetainGenMW(double v, std::string& msg) {
  return SetChecked(R::Live.RetainGenMW, v, v >= 0, msg, "Retain Gen MW must be larger or equal to zero.");
}
bool TEquivOptions::setLineThreshold(double v, std::string& msg) {
  return SetChecked(R::Live.LineThreshold, v, v > 0, msg, "Maximum equivalence line impedance must be larger than zero.");
}
bool TEquivOptions::setGenMinPUH(double v, std::string& msg) {
  return SetChecked(R::Live.GenMinPUH, v, v >= 0, msg, "Minimum generator per unit H must be >= zero.");
}
bool TEquivOptions::setEquivLineID(const std::string& v, std::string& msg) { return SetIdentifier(R::Live.EquivLineID, v, msg); }
bool TEquivOptions::setEquivGenID(const std::string& v, std::string& msg) { return SetIdentifier(R::Live.EquivGenID, v, msg); }
