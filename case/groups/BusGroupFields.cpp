// The field table of every bus group and the accessors of its irregular fields.
#include "case/groups/BusGroupFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Substation.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsObjectHelpers.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace ks_busgroup {
namespace {
TOPFReserveMarketConstraint& Constraint(TBusGroup& g) {
  if (!g.OPFReserveConstraint) {
    g.OPFReserveConstraint = std::make_unique<TOPFReserveMarketConstraint>();
    g.OPFReserveConstraint->SetDefaults();
  }
  return *g.OPFReserveConstraint;
}
// A group always carries its constraint; an empty one reads as the defaults.
const TOPFReserveMarketConstraint& Constraint(const TBusGroup& g) {
  static const TOPFReserveMarketConstraint kDefaults = [] {
    TOPFReserveMarketConstraint c;
    c.SetDefaults();
    return c;
  }();
  return g.OPFReserveConstraint ? *g.OPFReserveConstraint : kDefaults;
}
}  // namespace

void MarkModified(TBusGroup& g) {
  if (g.ThePS != nullptr) g.ThePS->fCaseModified = true;
}

std::string EquivText(const TBusGroup& g) { return g.fEquiv ? "External" : "Study"; }
bool SetEquivText(TBusGroup& g, const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return true;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  if (c != 'E' && c != 'S') return true;
  g.fEquiv = c == 'E';
  g.SetEquivForBuses();
  MarkModified(g);
  return true;
}

bool ReportLimits(const TBusGroup& g) { return g.fReportLimits; }
void SetReportLimits(TBusGroup& g, bool value) {
  g.fReportLimits = value;
  MarkModified(g);
}

std::string LoadScaleText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = true;
  const double v = LoadScaleValue(o, loc, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : std::string();
}
double LoadScaleValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const auto& g = static_cast<const TBusGroup&>(o);
  valid = loc >= 0 && loc <= 2;
  if (loc == 0 || loc == 2) return g.fmwscale;
  if (loc == 1) return g.fmvrscale;
  return 0;
}
bool PutLoadScale(TKsObject& o, std::int32_t loc, const std::string& text) {
  auto& g = static_cast<TBusGroup&>(o);
  // Scales are entered as "1.05N" or "0.9D" in old files; the letters carry nothing here.
  std::string t;
  for (char c : text)
    if (c != 'N' && c != 'n' && c != 'D' && c != 'd') t += c;
  if (loc == 0 || loc == 2) {
    g.fmwscale = static_cast<float>(StrToFloatDefault(t, g.fmwscale));
    if (loc == 2) g.fmvrscale = g.fmwscale;
  } else if (loc == 1) {
    g.fmvrscale = static_cast<float>(StrToFloatDefault(t, g.fmvrscale));
  } else {
    return true;
  }
  MarkModified(g);
  return true;
}

bool OperEnforce(const TBusGroup& g) { return Constraint(g).OPFOReserveRequirementEnforce; }
void SetOperEnforce(TBusGroup& g, bool v) { Constraint(g).OPFOReserveRequirementEnforce = v; MarkModified(g); }
bool RegEnforce(const TBusGroup& g) { return Constraint(g).OPFRReserveRequirementEnforce; }
void SetRegEnforce(TBusGroup& g, bool v) { Constraint(g).OPFRReserveRequirementEnforce = v; MarkModified(g); }
bool CTGEnforce(const TBusGroup& g) { return Constraint(g).OPFCReserveRequirementEnforce; }
void SetCTGEnforce(TBusGroup& g, bool v) { Constraint(g).OPFCReserveRequirementEnforce = v; MarkModified(g); }
bool SpinEnforce(const TBusGroup& g) { return Constraint(g).OPFSpinPercentRequirementEnforce; }
void SetSpinEnforce(TBusGroup& g, bool v) { Constraint(g).OPFSpinPercentRequirementEnforce = v; MarkModified(g); }
float OperPrice(const TBusGroup& g) { return Constraint(g).OPFOReserveMarginalPrice; }
float RegUpPrice(const TBusGroup& g) { return Constraint(g).OPFRReserveUpMarginalPrice; }
float RegDownPrice(const TBusGroup& g) { return Constraint(g).OPFRReserveDownMarginalPrice; }
float CTGPrice(const TBusGroup& g) { return Constraint(g).OPFCReserveMarginalPrice; }
float SpinPrice(const TBusGroup& g) { return Constraint(g).OPFSpinPercentMarginalPrice; }
double SpinPercent(const TBusGroup& g) { return static_cast<double>(Constraint(g).OPFSpinPercentValue) * 100.0; }
void SetSpinPercent(TBusGroup& g, double percent) {
  Constraint(g).OPFSpinPercentValue = static_cast<float>(percent / 100.0);
  MarkModified(g);
}
}  // namespace ks_busgroup

namespace {
using TItem = TBusGroup;
using ks_busgroup::MarkModified;

double Scaled(float perUnit) { return static_cast<double>(perUnit) * GetSystemMVABaseInPowerUnits(); }

// Generation and load totals: blank when the group has no generator (load) at all.
bool HasGens(const TItem& g) {
  auto& m = const_cast<TItem&>(g);  // the cached list is refreshed on reading
  m.SetBGGens(false, false);
  return !m.BGGens.empty();
}
bool HasLoads(const TItem& g) {
  auto& m = const_cast<TItem&>(g);
  m.SetBGLoads();
  return !m.BGLoads.empty();
}
double GenMW(const TItem& g) { return Scaled(const_cast<TItem&>(g).Generation(ptP, true)); }
double GenMvar(const TItem& g) { return Scaled(const_cast<TItem&>(g).Generation(ptQ, true)); }
double LoadMW(const TItem& g) { return Scaled(const_cast<TItem&>(g).TotalLoad(ptP, true)); }
double LoadMvar(const TItem& g) { return Scaled(const_cast<TItem&>(g).TotalLoad(ptQ, true)); }
bool HasGensAt(const TKsObject& o, std::int32_t) { return HasGens(static_cast<const TItem&>(o)); }
bool HasLoadsAt(const TKsObject& o, std::int32_t) { return HasLoads(static_cast<const TItem&>(o)); }
double ExportMW(const TItem& g) { return Scaled(g.InterchangeCalculatingLossesDirectly(ptP, false)); }
double ExportMvar(const TItem& g) { return Scaled(g.InterchangeCalculatingLossesDirectly(ptQ, false)); }

// Statistics of the member buses: blank when no bus counts; the location is the
// generator-bus filter of the sensitivity statistics.
template <TSGFieldType F>
double BusStat(const TItem& g, std::int32_t location) {
  bool valid = false;
  return g.BusValues(otPresent, F, valid, location);
}
template <TSGFieldType F>
bool BusStatValid(const TKsObject& o, std::int32_t location) {
  bool valid = false;
  static_cast<const TItem&>(o).BusValues(otPresent, F, valid, location);
  return valid;
}

// Ranges of the generators, scaled; the spinning reserves come in display units already.
TItem& Mutable(const TItem& g) { return const_cast<TItem&>(g); }  // ranges refresh the cached list
double AGCRangeUp(const TItem& g) {
  float up = 0, down = 0;
  bool none = true;
  Mutable(g).GenMWAGCRange(up, down, none, true);
  return Scaled(up);
}
double AGCRangeDown(const TItem& g) {
  float up = 0, down = 0;
  bool none = true;
  Mutable(g).GenMWAGCRange(up, down, none, true);
  return Scaled(down);
}
double MvarRangeUp(const TItem& g) {
  float up = 0, down = 0;
  Mutable(g).GenMVRRange(up, down);
  return Scaled(up);
}
double MvarRangeDown(const TItem& g) {
  float up = 0, down = 0;
  Mutable(g).GenMVRRange(up, down);
  return Scaled(down);
}
double PosSpinReserve(const TItem& g) { return Mutable(g).GetSpinningReserve(1); }
double NegSpinReserve(const TItem& g) { return Mutable(g).GetSpinningReserve(0); }
double GenPartFact(const TItem& g) { return Mutable(g).GetTotalGenPF(false, gltNone, nullptr); }
bool DCMode(const TItem& g) { return g.ThePS != nullptr && g.ThePS->DCPFMode(); }
double ThroughFlowMW(const TItem& g) { return Scaled(g.GetThroughFlow(ptP, DCMode(g))); }
double ThroughFlowMvar(const TItem& g) { return Scaled(g.GetThroughFlow(ptQ, DCMode(g))); }
double LossMW(const TItem& g) { return Scaled(g.LossesCalculatingLossesDirectly(ptP, DCMode(g))); }
double LossMvar(const TItem& g) { return Scaled(g.LossesCalculatingLossesDirectly(ptQ, DCMode(g))); }

// Shunts by location: 0 the total, 1 switched shunts, 2 bus shunts, 3 line shunts.
double ShuntPart(const TItem& g, TPowerType kind, std::int32_t location) {
  float switched = 0, buses = 0, lines = 0;
  bool hs = false, hb = false, hl = false;
  const float total = g.ShuntParts(kind, switched, buses, lines, hs, hb, hl);
  const float parts[] = {total, switched, buses, lines};
  return location >= 0 && location < 4 ? Scaled(parts[location]) : 0.0;
}
double ShuntMW(const TItem& g, std::int32_t location) { return ShuntPart(g, ptP, location); }
double ShuntMvar(const TItem& g, std::int32_t location) { return ShuntPart(g, ptQ, location); }
constexpr const char* kShuntMWNames[] = {"ShuntMW", "ShuntMWSwitched", "ShuntMWBus", "ShuntMWLine"};
constexpr const char* kShuntMvarNames[] = {"ShuntMvar", "ShuntMvarSwitched", "ShuntMvarBus", "ShuntMvarLine"};

std::int32_t MaxBusNum(const TItem& g) { return g.maxbusnum(); }
std::int32_t MinBusNum(const TItem& g) { return g.minbusnum(); }
std::int32_t DeadBusCount(const TItem& g) { return g.NDeadBuses(); }

// The distinct nominal kV of the members, smallest first.
std::vector<double> NominalKVs(const TItem& g) {
  std::vector<double> kvs;
  for (const TBusGroupBusNode* n = g.Buses; n != nullptr; n = n->Next) {
    const double kv = n->TheBus->fnomvoltage;
    if (std::find(kvs.begin(), kvs.end(), kv) == kvs.end()) kvs.push_back(kv);
  }
  std::sort(kvs.begin(), kvs.end());
  return kvs;
}
std::string NomKVRangeText(const TKsObject& o, std::int32_t, int digits, int rod) {
  const std::vector<double> kvs = NominalKVs(static_cast<const TItem&>(o));
  if (kvs.empty()) return {};
  if (kvs.back() - kvs.front() < 1e-7) return FloatToStrWidth(kvs.front(), digits, rod) + " (only)";
  return FloatToStrWidth(kvs.front(), digits, rod) + " to " + FloatToStrWidth(kvs.back(), digits, rod);
}

bool ScaleMe(const TItem& g) { return g.fScaleMe; }
void SetScaleMe(TItem& g, bool value) {
  g.fScaleMe = value;
  g.SetScaleMeForBuses();
  MarkModified(g);
}
bool TimeDomainSelected(const TItem& g) { return g.fTimeDomainSelected; }
void SetTimeDomainSelected(TItem& g, bool value) {
  g.fTimeDomainSelected = value;
  MarkModified(g);
}
bool UCInclude(const TItem& g) { return g.fUCInclude; }
void SetUCInclude(TItem& g, bool value) {
  g.fUCInclude = value;
  MarkModified(g);
}

// Counts of the devices of each kind (a branch inside the group once).
template <TSGFieldType F>
double CountValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  valid = true;
  return const_cast<TItem&>(static_cast<const TItem&>(o)).CountForField(F, loc);
}
template <TSGFieldType F>
std::string CountText(const TKsObject& o, std::int32_t loc, int digits, int) {
  bool valid = false;
  std::string s = std::to_string(static_cast<long long>(CountValue<F>(o, loc, valid)));
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), ' ');
  return s;
}
constexpr const char* kBranchCountNames[] = {"CountLine",   "CountSeriesCap", "CountLTC",  "CountLTCMvar",
                                             "CountPhase",  "CountBreaker",   "CountDisconnect", "CountZBR",
                                             "CountFuse",   "CountLoadBreakDisconnect", "CountGroundDisconnect"};
double AverageFrequency(const TItem& g) { return g.GetAverageFrequency(); }
double GenPowerFactor(const TItem& g) { return const_cast<TItem&>(g).getGenPowerFactor(); }
double LoadPowerFactor(const TItem& g) { return const_cast<TItem&>(g).getLoadPowerFactor(); }
double QPRatioValue(const TKsObject& o, std::int32_t, bool& valid) {
  return const_cast<TItem&>(static_cast<const TItem&>(o)).GetGenQPRatio(otPresent, valid);
}
std::string QPRatioText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  const double v = QPRatioValue(o, loc, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : std::string();
}
double NetMW(const TItem& g) { return g.GetNetInjection(otPresent, ptP); }
double NetMvar(const TItem& g) { return g.GetNetInjection(otPresent, ptQ); }
double NetMVA(const TItem& g) { return g.GetNetInjection(otPresent, ptS); }

#define KS_BUS_GROUP_COUNT(field, name) \
  KsCustomField(ksfield::field, name, SGFieldTypeInteger, &CountText<ksfield::field>, &CountValue<ksfield::field>)

// Substations do not offer interchange or scaling.
bool NotSubstation(const TKsObjectClassInfo& cls) { return !cls.InheritsFrom(&TSubstation::ClassObject); }

constexpr TKsFieldRow kBusGroupRows[] = {
    KS_BUS_GROUP_COUNT(BGNumBuses, "CountBus").BaseCase(bcfsGeneric),
    KS_BUS_GROUP_COUNT(IslandNumber, "CountIslands"),
    KS_BUS_GROUP_COUNT(GenNum, "CountGen"),
    KS_BUS_GROUP_COUNT(BusLoadNum, "CountLoad"),
    KS_BUS_GROUP_COUNT(SSNum, "CountShunt"),
    KS_BUS_GROUP_COUNT(BranchNum, nullptr).LocationNames(kBranchCountNames),
    KS_BUS_GROUP_COUNT(DCLineNum, "CountDCLine"),
    KS_BUS_GROUP_COUNT(InjGrpNum, "CountInjectionGroup"),
    KS_BUS_GROUP_COUNT(AreaNumberOf, "CountArea"),
    KS_BUS_GROUP_COUNT(ZoneNumberOf, "CountZone"),
    KS_BUS_GROUP_COUNT(SubNumberOf, "CountSub"),
    KsProperty<&AverageFrequency>(ksfield::Frequency, "FrequencyAve"),
    KsProperty<&GenPowerFactor>(ksfield::BGGenPF, "GenPowerFactor"),
    KsProperty<&LoadPowerFactor>(ksfield::BGLoadPF, "LoadPowerFactor"),
    KsCustomField(ksfield::GenQPRatio, "GenQPRatio", SGFieldTypeSingle, &QPRatioText, &QPRatioValue),
    KsProperty<&NetMW>(ksfield::BGNetMW, "NetMW"),
    KsProperty<&NetMvar>(ksfield::BGNetMVR, "NetMvar"),
    KsProperty<&NetMVA>(ksfield::BGNetMVA, "NetMVA"),
    KsProperty<&MaxBusNum>(ksfield::BGMaxBusNum, "BusNumMax"),
    KsProperty<&MinBusNum>(ksfield::BGMinBusNum, "BusNumMin"),
    KsProperty<&ExportMvar>(ksfield::BGIntMVR, "ExportMvar").BaseCase(bcfsGeneric).AvailableIf(&NotSubstation),
    KsProperty<&ExportMW>(ksfield::BGIntMW, "ExportMW").BaseCase(bcfsGeneric).AvailableIf(&NotSubstation),
    KsProperty<&GenMvar>(ksfield::BGGenMVR, "GenMvar").Valid(&HasGensAt).BaseCase(bcfsGeneric),
    KsProperty<&GenMW>(ksfield::BGGenMW, "GenMW").Valid(&HasGensAt).BaseCase(bcfsGeneric),
    KsProperty<&LoadMvar>(ksfield::BGLoadMVR, "LoadMvar").Valid(&HasLoadsAt).BaseCase(bcfsGeneric),
    KsProperty<&LoadMW>(ksfield::BGLoadMW, "LoadMW").Valid(&HasLoadsAt).BaseCase(bcfsGeneric),
    KsProperty<&DeadBusCount>(ksfield::sgBGNDeadBus, "CountDeadBus").BaseCase(bcfsGeneric),
    KsField<&TItem::fMWMile>(ksfield::MWDistance, "MWDistance"),
    KsCustomField(ksfield::BGNominalkvRange, "NomkVRangeString", SGFieldTypeString, &NomKVRangeText),
    KsProperty<&ScaleMe, &SetScaleMe>(ksfield::BGScale, "Scale").Auth(1000).AvailableIf(&NotSubstation),
    KsField<&TItem::fGenericSensP>(ksfield::BGGenericSensP, "SensdValuedPinjGens"),
    KsProperty<&TimeDomainSelected, &SetTimeDomainSelected>(ksfield::TimeDomainSelected, "TimeStepSelected")
        .Auth(1000),
    KsProperty<&UCInclude, &SetUCInclude>(ksfield::GenUCInclude, nullptr).Auth(1000),
    KsProperty<&BusStat<ksfield::BGLambdaAvg>>(ksfield::BGLambdaAvg, "BusMargCostMWAve")
        .Valid(&BusStatValid<ksfield::BGLambdaAvg>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGLambdaMax>>(ksfield::BGLambdaMax, "BusMargCostMWMax")
        .Valid(&BusStatValid<ksfield::BGLambdaMax>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGLambdaMin>>(ksfield::BGLambdaMin, "BusMargCostMWMin")
        .Valid(&BusStatValid<ksfield::BGLambdaMin>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGLambdaSD>>(ksfield::BGLambdaSD, "BusMargCostMWSD")
        .Valid(&BusStatValid<ksfield::BGLambdaSD>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMaxMagGenericSensP>>(ksfield::BGMaxMagGenericSensP, "BusSensdValuedPinjAbsMax")
        .Valid(&BusStatValid<ksfield::BGMaxMagGenericSensP>)
        .BaseCase(bcfsCalculated),
    KsProperty<&BusStat<ksfield::BGAvgGenericSensP>>(ksfield::BGAvgGenericSensP, "BusSensdValuedPinjAve")
        .Valid(&BusStatValid<ksfield::BGAvgGenericSensP>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMaxGenericSensP>>(ksfield::BGMaxGenericSensP, "BusSensdValuedPinjMax")
        .Valid(&BusStatValid<ksfield::BGMaxGenericSensP>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMinGenericSensP>>(ksfield::BGMinGenericSensP, "BusSensdValuedPinjMin")
        .Valid(&BusStatValid<ksfield::BGMinGenericSensP>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGAVGGenericSensQ>>(ksfield::BGAVGGenericSensQ, "BusSensdValuedQinjAve")
        .Valid(&BusStatValid<ksfield::BGAVGGenericSensQ>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMaxGenericSensQ>>(ksfield::BGMaxGenericSensQ, "BusSensdValuedQinjMax")
        .Valid(&BusStatValid<ksfield::BGMaxGenericSensQ>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMinGenericSensQ>>(ksfield::BGMinGenericSensQ, "BusSensdValuedQinjMin")
        .Valid(&BusStatValid<ksfield::BGMinGenericSensQ>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMaxNominalKV>>(ksfield::BGMaxNominalKV, "NomkVMax")
        .Valid(&BusStatValid<ksfield::BGMaxNominalKV>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMinNominalKV>>(ksfield::BGMinNominalKV, "NomkVMin")
        .Valid(&BusStatValid<ksfield::BGMinNominalKV>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGAvgVoltDeg>>(ksfield::BGAvgVoltDeg, "VangleAve")
        .Valid(&BusStatValid<ksfield::BGAvgVoltDeg>)
        .BaseCase(bcfsCalculated),
    KsProperty<&BusStat<ksfield::BGMaxVoltDeg>>(ksfield::BGMaxVoltDeg, "VangleMax")
        .Valid(&BusStatValid<ksfield::BGMaxVoltDeg>)
        .BaseCase(bcfsCalculated),
    KsProperty<&BusStat<ksfield::BGMinVoltDeg>>(ksfield::BGMinVoltDeg, "VangleMin")
        .Valid(&BusStatValid<ksfield::BGMinVoltDeg>)
        .BaseCase(bcfsCalculated),
    KsProperty<&BusStat<ksfield::BGMAvgVoltRad>>(ksfield::BGMAvgVoltRad, "VangleRadAve")
        .Valid(&BusStatValid<ksfield::BGMAvgVoltRad>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMaxVoltRad>>(ksfield::BGMaxVoltRad, "VangleRadMax")
        .Valid(&BusStatValid<ksfield::BGMaxVoltRad>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMinVoltRad>>(ksfield::BGMinVoltRad, "VangleRadMin")
        .Valid(&BusStatValid<ksfield::BGMinVoltRad>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGAVGPUVolt>>(ksfield::BGAVGPUVolt, "VpuAve")
        .Valid(&BusStatValid<ksfield::BGAVGPUVolt>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMaxPUVolt>>(ksfield::BGMaxPUVolt, "VpuMax")
        .Valid(&BusStatValid<ksfield::BGMaxPUVolt>)
        .BaseCase(bcfsGeneric),
    KsProperty<&BusStat<ksfield::BGMinPUVolt>>(ksfield::BGMinPUVolt, "VpuMin")
        .Valid(&BusStatValid<ksfield::BGMinPUVolt>)
        .BaseCase(bcfsGeneric),
    KsProperty<&AGCRangeUp>(ksfield::BGGenAGCRangeUp, "GenMWRangeUpAGC").BaseCase(bcfsGeneric),
    KsProperty<&AGCRangeDown>(ksfield::BGGenAGCRangeDown, "GenMWRangeDownAGC").BaseCase(bcfsGeneric),
    KsProperty<&MvarRangeUp>(ksfield::BGGenMVRRangeUp, "GenMvarRangeUpAVR").BaseCase(bcfsGeneric),
    KsProperty<&MvarRangeDown>(ksfield::BGGenMVRRangeDown, "GenMvarRangeDownAVR").BaseCase(bcfsGeneric),
    KsProperty<&PosSpinReserve>(ksfield::BGPosSpinReserve, "GenMWPosSpinRes"),
    KsProperty<&NegSpinReserve>(ksfield::BGNegSpinReserve, "GenMWNegSpinRes"),
    KsProperty<&GenPartFact>(ksfield::BGGenPart, "GenPartFact"),
    KsProperty<&ThroughFlowMW>(ksfield::LineMW, "ThroughFlowMW"),
    KsProperty<&ThroughFlowMvar>(ksfield::LineMVR, "ThroughFlowMvar"),
    KsProperty<&LossMW>(ksfield::BGLossMW, "LossMW").BaseCase(bcfsGeneric),
    KsProperty<&LossMvar>(ksfield::BGLossMVR, "LossMvar").BaseCase(bcfsGeneric),
    KsProperty<&ShuntMW>(ksfield::BGShuntMW, nullptr).LocationNames(kShuntMWNames).BaseCase(bcfsGeneric),
    KsProperty<&ShuntMvar>(ksfield::BGShuntMVR, nullptr).LocationNames(kShuntMvarNames).BaseCase(bcfsGeneric),
};
}  // namespace

KS_CLASS_IMPL(TBusGroup, .Name = "BusGroup", .PrettyName = "Bus Group", .Path = "Aggregations",
              .Fields = kBusGroupRows)
