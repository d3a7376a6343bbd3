// The load's field table: variable names, values, texts and writes of TBusLoad's fields.
// Powers are stored per unit and shown times the power base; a write divides by it again.
#include <cmath>
#include <string>
#include <string_view>

#include "case/elements/BidCurve.h"
#include "case/elements/BusLoad.h"
#include "case/elements/DeviceFieldSupport.h"
#include "case/groups/LoadModelGroups.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TBusLoad;
using namespace ks_device_fields;

double B() { return PowerBase(); }
bool ClosedText(const std::string& t) {
  const char c = FirstLetter(t);
  return c == 'C' || c == '1' || c == 'T' || c == 'Y';
}

std::string IDOf(const TItem& l) { return DeviceID(l); }
std::string StatusText(const TItem& l) { return l.fstatus == 1 ? "Closed" : "Open"; }
void SetStatusText(TItem& l, const std::string& t) { l.SetStatus(ClosedText(t) ? 1 : 0); }
// Until breakers decide the status, a closed load at a bus in service is connected.
std::string DerivedStatusText(const TItem& l) { return l.Online() ? "Closed" : "Open"; }
bool OnlineNow(const TItem& l) { return l.Online(); }

double MWShown(const TItem& l) { return l.MW(DCMode(l)) * B(); }
void SetMWShown(TItem& l, double v) { l.setMW(static_cast<float>(v), false); }
double MvarShown(const TItem& l) { return l.MVR(DCMode(l)) * B(); }
void SetMvarShown(TItem& l, double v) { l.setMVR(static_cast<float>(v), false); }
double MVAShown(const TItem& l) { return std::hypot(MWShown(l), MvarShown(l)); }

// The six parts, shown and written in power units.
template <float TItem::*M>
double PartShown(const TItem& l) { return l.*M * B(); }
template <float TItem::*M>
void SetPartShown(TItem& l, double v) { l.*M = static_cast<float>(v / B()); }

double DistMW(const TItem& l) { return l.DistGenMW(DCMode(l)) * B(); }
double DistMvar(const TItem& l) { return l.DistGenMVR(DCMode(l)) * B(); }
double DistMVA(const TItem& l) { return std::hypot(DistMW(l), DistMvar(l)); }
double NetMW(const TItem& l) { return MWShown(l) - DistMW(l); }
double NetMvar(const TItem& l) { return MvarShown(l) - DistMvar(l); }
std::string DistStatusText(const TItem& l) { return l.fDistStatus == 1 ? "Closed" : "Open"; }
void SetDistStatusText(TItem& l, const std::string& t) { l.fDistStatus = ClosedText(t) ? 1 : 0; }
bool AGCOn(const TItem& l) { return l.LoadAGCAble(); }
void SetAGCOn(TItem& l, bool v) {
  l.fOPFByte = v ? static_cast<std::uint8_t>(l.fOPFByte | KsBitMask(1)) : static_cast<std::uint8_t>(l.fOPFByte & ~KsBitMask(1));
}
double PowerFactor(const TItem& l) {
  const double mw = l.MW(DCMode(l));
  if (std::fabs(mw) < 0.000001) return 0;
  return std::cos(std::atan2(static_cast<double>(l.MVR(DCMode(l))), mw));
}
double AmpsShown(const TItem& l) { return l.Amps(DCMode(l)); }

// ---- OPF benefit
std::int32_t BidPointCount(const TItem& l) { return TGenBid::BidsCount(l.bids); }
double MWNow(const TItem& l) { return l.MW(DCMode(l)); }
double Benefit(const TItem& l) { return l.HourlyBenefit(true, MWNow(l)); }
double BenefitUnscaled(const TItem& l) { return l.HourlyBenefit(false, MWNow(l)); }
double MargBenefit(const TItem& l) { return l.IncrementalBenefit(true, MWNow(l), false, true); }
double Surplus(const TItem& l) { return l.OPFSurplus(true, MWNow(l)); }
double SurplusUnscaled(const TItem& l) { return l.OPFSurplus(false, MWNow(l)); }
double LPOrgMW(const TItem& l) { return l.GetLPOrgMW(SavedLP(l)) * B(); }
double LPDeltaMW(const TItem& l) { return MWShown(l) - LPOrgMW(l); }
double LPOrgBenefit(const TItem& l) { return l.GetLPOrgBenefit(SavedLP(l)); }
double LPDeltaBenefit(const TItem& l) { return Benefit(l) - LPOrgBenefit(l); }
std::string BenefitModelText(const TItem& l) { return l.BenefitModelS(); }
void SetBenefitModelText(TItem& l, const std::string& t) {
  l.BenefitModel = FirstLetter(t) == 'P' ? lbmtLinear : lbmtNone;
}
bool OPFControl(TItem& l) { return l.GetIsOPFControl(); }
bool OPFControlOf(const TItem& l) { return OPFControl(const_cast<TItem&>(l)); }

// ---- Short-circuit data: held by the case's fault model, which answers once it exists.
bool NoFaultRecord(const TKsObject&, std::int32_t) { return false; }
double NoFaultValue(const TItem&, std::int32_t) { return 0; }
bool Grounded(const TItem&) { return false; }

// ---- Dynamic-model lookup and feeder type
std::string ModelGroupName(const TItem& l) {
  return l.theClimateLoadModelGroup ? l.theClimateLoadModelGroup->fName : std::string();
}
// An empty name clears the group; a name the case does not hold changes nothing.
void SetModelGroupName(TItem& l, const std::string& text) {
  const std::string name = Trim(text);
  if (name.empty()) {
    l.theClimateLoadModelGroup = nullptr;
    return;
  }
  TPowerSystem* ps = CaseOf(l);
  if (ps && ps->TSClimateLoadModelGroupList)
    if (TTSClimateLoadModelGroup* g = ps->TSClimateLoadModelGroupList->FindByName(name))
      l.theClimateLoadModelGroup = g;
}
std::string FeederTypeAt(const TItem& l, std::int32_t loc) {
  const std::string& own = l.PRIVATE_TSFeederTypeName;
  if (loc == 0 || own.empty()) return loc == 0 ? own : std::string();
  return own + "[" + l.KsClass().objectNamePretty() + "]";
}
// Only the load's own type is written; an empty name clears it.
void SetFeederTypeAt(TItem& l, std::int32_t loc, const std::string& text) {
  if (loc != 0) return;
  const std::string name = Trim(text);
  if (name.empty()) {
    l.SetTSFeederType(nullptr);
    l.PRIVATE_TSFeederTypeName.clear();
  }
}
double FeederBaseAt(const TItem& l, std::int32_t) { return l.TSFeederMVABase; }
void SetFeederBaseAt(TItem& l, std::int32_t loc, double v) {
  if (loc == 0) l.TSFeederMVABase = static_cast<float>(v);
}
// The load's own models; the split into static and motor models comes with the model classes.
std::string CharacteristicModels(const TItem& l, std::int32_t loc) {
  return l.TSLoadCharacteristicModelList && loc == 0 ? l.TSLoadCharacteristicModelList->GetListAsString(false)
                                                     : std::string();
}
std::string RelayModels(const TItem& l) {
  return l.TSLoadRelayModelList ? l.TSLoadRelayModelList->GetListAsString(false) : std::string();
}
std::string DistGenModels(const TItem& l) {
  return l.TSLoadDistGenModelList ? l.TSLoadDistGenModelList->GetListAsString(false) : std::string();
}

// ---- Bid points: locations grow with the curve; only a number is taken.

constexpr std::string_view kClosedOpen[] = {"Closed", "Open"};
constexpr std::string_view kBenefitModelChoices[] = {"None", "Piecewise Linear"};
constexpr const char* kFaultMagNames[] = {"FaultCurMagA", "FaultCurMagB", "FaultCurMagC"};
constexpr const char* kFaultAngNames[] = {"FaultCurAngA", "FaultCurAngB", "FaultCurAngC"};
constexpr const char* kFaultGNames[] = {"FaultGZero", "FaultGNeg"};
constexpr const char* kFaultBNames[] = {"FaultBZero", "FaultBNeg"};
constexpr const char* kFaultMWNames[] = {"FaultMWZero", "FaultMWNeg"};
constexpr const char* kFaultMvarNames[] = {"FaultMvarZero", "FaultMvarNeg"};
constexpr const char* kFeederBaseNames[] = {"TSDistEquivMVABase", "TSDistEquivMVABaseUsed"};
constexpr const char* kFeederNames[] = {"TSDistEquiv", "TSDistEquivUsed"};
constexpr const char* kCharacteristicNames[] = {"TSAlgebraic", "TSDynamic"};

bool HasBusRow(const TKsObject& o, std::int32_t) { return HasBus(static_cast<const TItem&>(o)); }

constexpr TKsFieldRow kLoadRows[] = {
    KsProperty<&BusNumOf>(ksfield::BusNum, "BusNum").BaseCase(bcfsCustom),
    KsProperty<&BusNameOf>(ksfield::BusName, "BusName").BaseCase(bcfsCustom),
    KsCustomField(ksfield::BusName_NomVolt, "BusNameNomkV", SGFieldTypeString, &BusFieldText<ksfield::BusName_NomVolt>)
        .BaseCase(bcfsCustom),
    KsProperty<&IDOf>(ksfield::LoadID, "ID").BaseCase(bcfsCustom),
    KsProperty<&StatusText, &SetStatusText>(ksfield::LoadStatus, "Status").Choices(kClosedOpen).BaseCase(bcfsCustom)
        .Auth(1000),
    KsProperty<&DerivedStatusText>(ksfield::DerivedStatus, "DerivedStatus").BaseCase(bcfsCustom),
    KsProperty<&OnlineNow>(ksfield::BusObjectOnline, "Online").BaseCase(bcfsCustom),
    KsProperty<&MWShown, &SetMWShown>(ksfield::LoadMW, "MW").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&MvarShown, &SetMvarShown>(ksfield::LoadMVR, "Mvar").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&MVAShown>(ksfield::LoadMVA, "MVA").BaseCase(bcfsCalculated),
    KsProperty<&PartShown<&TItem::fsmw>, &SetPartShown<&TItem::fsmw>>(ksfield::LoadSMW, "SMW").BaseCase(bcfsGeneric)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&PartShown<&TItem::fsmvr>, &SetPartShown<&TItem::fsmvr>>(ksfield::LoadSMVR, "SMvar")
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&PartShown<&TItem::fimw>, &SetPartShown<&TItem::fimw>>(ksfield::LoadIMW, "IMW").BaseCase(bcfsGeneric)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&PartShown<&TItem::fimvr>, &SetPartShown<&TItem::fimvr>>(ksfield::LoadIMVR, "IMvar")
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&PartShown<&TItem::fzmw>, &SetPartShown<&TItem::fzmw>>(ksfield::LoadZMW, "ZMW").BaseCase(bcfsGeneric)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&PartShown<&TItem::fzmvr>, &SetPartShown<&TItem::fzmvr>>(ksfield::LoadZMVR, "ZMvar")
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&DistMW>(ksfield::DistMW, "DistMW").BaseCase(bcfsGeneric),
    KsProperty<&DistMvar>(ksfield::DistMvar, "DistMvar").BaseCase(bcfsGeneric),
    KsProperty<&DistMVA>(ksfield::DistMVA, "DistMVA").BaseCase(bcfsCalculated),
    KsProperty<&PartShown<&TItem::fDistMWInput>, &SetPartShown<&TItem::fDistMWInput>>(ksfield::DistMWInput,
                                                                                       "DistMWInput")
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&PartShown<&TItem::fDistMvarInput>, &SetPartShown<&TItem::fDistMvarInput>>(ksfield::DistMvarInput,
                                                                                           "DistMvarInput")
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&NetMW>(ksfield::NetMW, "NetMW").BaseCase(bcfsCalculated),
    KsProperty<&NetMvar>(ksfield::NetMvar, "NetMvar").BaseCase(bcfsCalculated),
    KsProperty<&DistStatusText, &SetDistStatusText>(ksfield::DistStatus, "DistStatus").Choices(kClosedOpen)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&AGCOn, &SetAGCOn>(ksfield::GenAGCAble, "AGC").BaseCase(bcfsCustom).Auth(1000),
    KsField<&TItem::interruptible>(ksfield::Interruptible, "Interruptible").BaseCase(bcfsGenericBoolean).Auth(1000),
    KsField<&TItem::ScaleMvarWithInjectionGroup>(ksfield::BusScale, "ScaleMvar").BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&PartShown<&TItem::fMaxLoadMW>, &SetPartShown<&TItem::fMaxLoadMW>>(ksfield::GenMWMax, "MWMax")
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&PartShown<&TItem::fMinLoadMW>, &SetPartShown<&TItem::fMinLoadMW>>(ksfield::GenMWMin, "MWMin")
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&PowerFactor>(ksfield::PowerFactor, "PowerFactor").BaseCase(bcfsCalculated),
    KsProperty<&AmpsShown>(ksfield::LoadAmp, "Amps").BaseCase(bcfsGeneric),
    KsProperty<&BusVpu>(ksfield::BusPUVolt, "Vpu").Valid(&HasBusRow),
    KsProperty<&BusKV>(ksfield::BusKVVolt, "kV").Valid(&HasBusRow),
    KsProperty<&BusNomKV>(ksfield::BusNomVolt, "NomkV").BaseCase(bcfsCustom),
    KsProperty<&SubNumberOf>(ksfield::SubNum, "SubNumber"),
    KsProperty<&SubNameOf>(ksfield::SubName, "SubName"),
    KsProperty<&SubIDOf>(ksfield::SubID, "SubIDExtra"),
    KsProperty<&IslandNumberOf>(ksfield::IslandNumber, "IslandNumber"),
    KsProperty<&BusMargCost>(ksfield::BusMCMW, "BusMargCostMW"),
    // OPF benefit
    KsProperty<&BidPointCount>(ksfield::GenCostCurvePoints, "BidPoints").BaseCase(bcfsGeneric),
    KsField<&TItem::fCostMultiplier>(ksfield::GenCostMultiplier, "BenefitMultiplier").BaseCase(bcfsGeneric)
        .Auth(1000).PresentOnBadText(),
    KsField<&TItem::fCostShift>(ksfield::GenExtraOMCost, "BenefitShift").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsField<&TItem::fMinFixedBenefit>(ksfield::GenFixedCost, "FixedBenefit").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&MargBenefit>(ksfield::GenICost, "MargBenefitMW").BaseCase(bcfsGeneric),
    KsProperty<&Surplus>(ksfield::GenLMPProfitScaled, "Surplus").BaseCase(bcfsCalculated),
    KsProperty<&SurplusUnscaled>(ksfield::GenLMPProfitUnscaled, "SurplusUnscaled").BaseCase(bcfsCalculated),
    KsProperty<&LPDeltaBenefit>(ksfield::GenLPDeltaCost, "OPFDeltaBenefit").BaseCase(bcfsCalculated),
    KsProperty<&LPDeltaMW>(ksfield::GenLPDeltaMW, "OPFDeltaMW").BaseCase(bcfsCalculated),
    KsProperty<&LPOrgBenefit>(ksfield::GenLPOrgCost, "OPFOrgBenefit").BaseCase(bcfsGeneric),
    KsProperty<&LPOrgMW>(ksfield::GenLPOrgMW, "OPFOrgMW").BaseCase(bcfsGeneric),
    KsProperty<&Benefit>(ksfield::GenProdCost, "Benefit").BaseCase(bcfsGeneric),
    KsProperty<&BenefitUnscaled>(ksfield::GenProdCostUnscaled, "BenefitUnscaled").BaseCase(bcfsGeneric),
    KsProperty<&BenefitModelText, &SetBenefitModelText>(ksfield::LoadBenefitModel, "BenefitModel")
        .Choices(kBenefitModelChoices).BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&OPFControlOf>(ksfield::IsOPFControl, "OPFIsControl").BaseCase(bcfsCustom),
    KsField<&TItem::TimeDomainSelected>(ksfield::TimeDomainSelected, "TimeStepSelected").Auth(1000),
    // Short-circuit data
    KsProperty<&Grounded>(ksfield::LoadGrounded, "Grounded"),
    KsProperty<&NoFaultValue>(ksfield::ABCLoadI, nullptr).LocationNames(kFaultMagNames).Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::ABCLoadAngle, nullptr).LocationNames(kFaultAngNames).Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::LoadSeqG, nullptr).LocationNames(kFaultGNames).Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::LoadSeqB, nullptr).LocationNames(kFaultBNames).Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::LoadSeqP, nullptr).LocationNames(kFaultMWNames).Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::LoadSeqQ, nullptr).LocationNames(kFaultMvarNames).Valid(&NoFaultRecord),
    // Dynamic models
    KsProperty<&ModelGroupName, &SetModelGroupName>(ksfield::LoadModelGroup, "LoadModelGroup").BaseCase(bcfsCustom)
        .Blanks().Auth(1000),
    KsProperty<&FeederBaseAt, &SetFeederBaseAt>(ksfield::MVABase, nullptr).LocationNames(kFeederBaseNames)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&FeederTypeAt, &SetFeederTypeAt>(ksfield::DistributionEquivalentType, nullptr)
        .LocationNames(kFeederNames).Blanks().Auth(1000),
    KsProperty<&CharacteristicModels>(ksfield::TSModelName, nullptr).LocationNames(kCharacteristicNames),
    KsProperty<&RelayModels>(ksfield::TSRelayName, "TSRelay"),
    KsProperty<&DistGenModels>(ksfield::TSDistGenName, "TSDistGen"),
    // Bid points
    KsProperty<&BidMWAt<TItem>, &SetBidMWAt<TItem>>(ksfield::GenBidMW, "BidMW").Growing(&BidMaxLoc).Valid(&HasBidPoint<TItem>)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&BidPriceAt<TItem>, &SetBidPriceAt<TItem>>(ksfield::GenBidMWHR, "BidMWHr").Growing(&BidMaxLoc).Valid(&HasBidPoint<TItem>)
        .BaseCase(bcfsCustom).Auth(1000),
};
}  // namespace

KS_CLASS_IMPL(TBusLoad, .Name = "Load", .PrettyName = "Load", .Path = "Network", .Fields = kLoadRows,
              .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::LoadID, 0}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}, {ksfield::LoadID, 0}))

std::string TBusLoad::BenefitModelS() const { return BenefitModel == lbmtLinear ? "Piecewise Linear" : "None"; }

int TBusLoad::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::DistributionEquivalentType || field == ksfield::MVABase) return location == 0 ? 1000 : -1;
  return TPSShuntObjectWithOPFReserve::EnterAuthorityLevel(field, location);
}

std::int8_t TBusLoad::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                      std::string& reason) const {
  std::int8_t r = TPSShuntObjectWithOPFReserve::GetFieldEnabled(context, field, location, reason);
  if (r != 1) return r;
  if (fstatus != 1) {
    r = 0;
    reason = "Load is not in-service";
  }
  if (r == 1) {
    switch (field) {
      case ksfield::GenFixedCost:
      case ksfield::GenBidMW:
      case ksfield::GenBidMWHR:
        if (BenefitModel == lbmtLinear) return 1;
        reason = "There is no benefit model defined for the load";
        return -1;
      case ksfield::DistMW:
      case ksfield::DistMvar:
      case ksfield::DistMWInput:
      case ksfield::DistMvarInput:
      case ksfield::DistMVA:
        if (fDistStatus != 0) return 1;
        reason = "Distributed Gen Status does not equal CLOSED";
        return 0;
      default:
        return 1;
    }
  }
  return field == ksfield::DistStatus ? -1 : r;
}

void TBusLoad::TClass::GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const {
  TPSShuntObjectWithOPFReserve::TClass::GetListOfCommonlyUsedFieldTypes(list);
  list.addfield(ksfield::LoadMW, 0);
  list.addfield(ksfield::LoadMVR, 0);
}
