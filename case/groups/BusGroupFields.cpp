// The field table of every bus group and the accessors of its irregular fields.
#include "case/groups/BusGroupFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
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

// Substations do not offer interchange or scaling.
bool NotSubstation(const TKsObjectClassInfo& cls) { return !cls.InheritsFrom(&TSubstation::ClassObject); }

constexpr TKsFieldRow kBusGroupRows[] = {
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
};
}  // namespace

KS_CLASS_IMPL(TBusGroup, .Name = "BusGroup", .PrettyName = "Bus Group", .Path = "Aggregations",
              .Fields = kBusGroupRows)
