// The field table of islands: totals over the island's buses (shown in MW and Mvar), counts,
// the largest mismatches, the solution state and the slack bus's own fields.
#include <cmath>
#include <string>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/StrUtils.h"


namespace {
const TIsland& I(const TKsObject& o) { return static_cast<const TIsland&>(o); }
bool DCMode(const TIsland& i) { return i.ThePS && i.ThePS->DCPFMode(); }
// The bus whose fields the slack fields show: the slack, else the would-be slack.
const TBus* SlackShown(const TIsland& i) { return i.slack ? i.slack : i.SlackIfItWasViable; }

// A per-unit power value shown times the system base.
using TPowerOf = double (*)(const TIsland& i, std::int32_t location, bool& valid);
template <TPowerOf F>
double PowerValue(const TKsObject& o, std::int32_t location, bool& valid) {
  valid = true;
  const double v = F(I(o), location, valid) * TIsland::PowerBaseOf();
  return valid && std::isfinite(v) ? v : (valid = false, 0.0);
}
template <TPowerOf F>
std::string PowerText(const TKsObject& o, std::int32_t location, int digits, int rod) {
  bool valid = false;
  const double v = PowerValue<F>(o, location, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : std::string();
}
// A count or bus number shown as a rounded integer.
using TCountOf = double (*)(const TIsland& i, std::int32_t location, bool& valid);
template <TCountOf F>
double CountValue(const TKsObject& o, std::int32_t location, bool& valid) {
  valid = true;
  return F(I(o), location, valid);
}
template <TCountOf F>
std::string CountText(const TKsObject& o, std::int32_t location, int digits, int) {
  bool valid = false;
  const double v = CountValue<F>(o, location, valid);
  return valid ? IntToStrWidth(static_cast<int>(std::llround(v)), digits) : std::string();
}
template <TPowerOf F>
constexpr TKsFieldRow PowerRow(TSGFieldType field, std::span<const char* const> names) {
  return KsCustomField(field, nullptr, SGFieldTypeSingle, &PowerText<F>, &PowerValue<F>).LocationNames(names);
}
template <TCountOf F>
constexpr TKsFieldRow CountRow(TSGFieldType field, std::span<const char* const> names) {
  return KsCustomField(field, nullptr, SGFieldTypeInteger, &CountText<F>, &CountValue<F>).LocationNames(names);
}

// ---- Totals: location 0 present status, 1 every bus counted in service
double Load(const TIsland& i, std::int32_t loc, TPowerType t) {
  return loc == 0 ? i.TotalLoad(t, DCMode(i)) : i.TotalLoadIgnoreStatus(t, DCMode(i));
}
double Gen(const TIsland& i, std::int32_t loc, TPowerType t) {
  return loc == 0 ? i.Generation(t) : i.GenerationIgnoreStatus(t, DCMode(i));
}
double LoadMW(const TIsland& i, std::int32_t loc, bool&) { return Load(i, loc, ptP); }
double LoadMvar(const TIsland& i, std::int32_t loc, bool&) { return Load(i, loc, ptQ); }
double GenMW(const TIsland& i, std::int32_t loc, bool&) { return Gen(i, loc, ptP); }
double GenMvar(const TIsland& i, std::int32_t loc, bool&) { return Gen(i, loc, ptQ); }
double ShuntMW(const TIsland& i, std::int32_t, bool&) { return i.Shunt(ptP, DCMode(i)); }
double ShuntMvar(const TIsland& i, std::int32_t, bool&) { return DCMode(i) ? 0.0 : i.Shunt(ptQ, false); }
double LossMW(const TIsland& i, std::int32_t, bool&) { return i.RealPowerLosses(DCMode(i)); }
double DCExport(const TIsland& i, std::int32_t, bool&) { return i.GetDCMWExports(DCMode(i)); }
double SchedExport(const TIsland& i, std::int32_t, bool&) { return i.GetSchedMWExports(); }
// The mismatch fields are already in MW: shown as they come.
double Mismatch(const TIsland& i, int type) {
  TBus* bus = nullptr;
  return i.GetBusWithLargestMismatch(type, bus) / TIsland::PowerBaseOf();
}
double MismatchP(const TIsland& i, std::int32_t, bool&) { return Mismatch(i, 1); }
double MismatchQ(const TIsland& i, std::int32_t, bool&) { return Mismatch(i, 2); }
double MismatchS(const TIsland& i, std::int32_t, bool&) { return Mismatch(i, 0); }

// Generator limit totals of the island's buses; location 2 counts every bus in service.
template <double (TBus::*Sum)(bool)>
double LimitTotal(const TIsland& i, std::int32_t loc) {
  double sum = 0;
  for (TBus* b : i.IslandBuses) {
    if (!b) continue;
    if (loc == 2) {
      const std::uint8_t kept = b->fstatus;
      b->fstatus = 1;
      sum += (b->*Sum)(true);
      b->fstatus = kept;
    } else {
      sum += (b->*Sum)(true);
    }
  }
  return sum;
}

// ---- Slack bus fields: the bus's own value of the same field at location 0
double SlackValue(const TKsObject& o, TSGFieldType field, bool& valid) {
  valid = false;
  const TBus* b = SlackShown(I(o));
  return b ? b->SGGetValueObj(field, 0, otPresent, valid) : 0.0;
}
std::string SlackText(const TKsObject& o, TSGFieldType field, int digits, int rod) {
  const TBus* b = SlackShown(I(o));
  return b ? b->SGGetFieldObj(field, 0, digits, rod) : std::string();
}
template <TSGFieldType F>
double SlackFieldValue(const TKsObject& o, std::int32_t, bool& valid) {
  return SlackValue(o, F, valid);
}
template <TSGFieldType F>
std::string SlackFieldText(const TKsObject& o, std::int32_t, int digits, int rod) {
  return SlackText(o, F, digits, rod);
}
template <TSGFieldType F>
constexpr TKsFieldRow SlackRow(const char* name, TSGFieldTypeType kind) {
  return KsCustomField(F, name, kind, &SlackFieldText<F>, &SlackFieldValue<F>);
}

// Generator limit fields: location 0 the slack bus's field, 1 and 2 the island's totals.
template <TSGFieldType F, double (TBus::*Sum)(bool)>
double LimitValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  if (loc == 0) return SlackValue(o, F, valid);
  valid = true;
  return LimitTotal<Sum>(I(o), loc) * TIsland::PowerBaseOf();
}
template <TSGFieldType F, double (TBus::*Sum)(bool)>
std::string LimitText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  if (loc == 0) return SlackText(o, F, digits, rod);
  bool valid = false;
  const double v = LimitValue<F, Sum>(o, loc, valid);
  return FloatToStrWidth(v, digits, rod);
}
template <TSGFieldType F, double (TBus::*Sum)(bool)>
constexpr TKsFieldRow LimitRow(std::span<const char* const> names) {
  return KsCustomField(F, nullptr, SGFieldTypeSingle, &LimitText<F, Sum>, &LimitValue<F, Sum>).LocationNames(names);
}

// ---- Counts
double BusCount(const TIsland& i, std::int32_t loc, bool&) {
  return loc == 0 ? i.Islandnbuses() : i.IslandSuperBusCount();
}
template <int (TBus::*Count)() const>
double DeviceCount(const TIsland& i, std::int32_t, bool&) {
  double n = 0;
  for (const TBus* b : i.IslandBuses)
    if (b) n += (b->*Count)();
  return n;
}
int GenCountOf(const TBus& b) { return b.GenCount(true); }
int LoadCountOf(const TBus& b) { return b.BLCount(false); }
double GenCount(const TIsland& i, std::int32_t, bool&) {
  double n = 0;
  for (const TBus* b : i.IslandBuses)
    if (b) n += GenCountOf(*b);
  return n;
}
double LoadCount(const TIsland& i, std::int32_t, bool&) {
  double n = 0;
  for (const TBus* b : i.IslandBuses)
    if (b) n += LoadCountOf(*b);
  return n;
}
double MinBus(const TIsland& i, std::int32_t, bool&) { return i.MinBusNum(); }
double MaxBus(const TIsland& i, std::int32_t, bool&) { return i.MaxBusNum(); }

// ---- Texts
std::string YesNo(bool v) { return v ? "YES" : "NO "; }
std::string OnlineText(const TKsObject& o, std::int32_t, int, int) { return YesNo(I(o).fViable); }
double OnlineValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return I(o).fViable ? 1 : 0;
}
std::string SingleAreaText(const TKsObject& o, std::int32_t, int, int) { return YesNo(I(o).fSingleArea); }
double SingleAreaValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return I(o).fSingleArea ? 1 : 0;
}
std::string SolvedText(const TKsObject& o, std::int32_t, int, int) {
  const TIsland& i = I(o);
  const TSolutionInformation& info = *i.fSolutionInformation;
  if (!i.slack || !info.IslandSolved) return "NO ";
  if (info.CTGMakeUpPowerAtLimits)
    return "RESERVE LIMITS (" +
           std::string(TrimView(FloatToStrWidth(info.CTGMakeUpPowerAmountOverLimit * TIsland::PowerBaseOf(), 4, 2))) + ")";
  return "YES";
}

constexpr const char* kGenMW[] = {"GenMW", "GenMWIgnoreStatus"};
constexpr const char* kGenMvar[] = {"GenMvar", "GenMvarIgnoreStatus"};
constexpr const char* kLoadMW[] = {"LoadMW", "LoadMWIgnoreStatus"};
constexpr const char* kLoadMvar[] = {"LoadMvar", "LoadMvarIgnoreStatus"};
constexpr const char* kShuntMW[] = {"ShuntMW"};
constexpr const char* kShuntMvar[] = {"ShuntMvar"};
constexpr const char* kLossMW[] = {"LossMW"};
constexpr const char* kMinBus[] = {"MinBusNum"};
constexpr const char* kMaxBus[] = {"MaxBusNum"};
constexpr const char* kDCExport[] = {"DCMWExport"};
constexpr const char* kSchedExport[] = {"ExportMWSched"};
constexpr const char* kCountBus[] = {"CountBus", "CountSuperBus"};
constexpr const char* kCountGen[] = {"CountGen"};
constexpr const char* kCountLoad[] = {"CountLoad"};
constexpr const char* kCountShunt[] = {"CountShunt"};
constexpr const char* kMisP[] = {"MismatchPmax"};
constexpr const char* kMisQ[] = {"MismatchQmax"};
constexpr const char* kMisS[] = {"MismatchSmax"};
constexpr const char* kMWMin[] = {"SlackGenMWMin", "GenMWMin", "GenMWMinIgnoreStatus"};
constexpr const char* kMWMax[] = {"SlackGenMWMax", "GenMWMax", "GenMWMaxIgnoreStatus"};
constexpr const char* kMvarMin[] = {"SlackGenMvarMin", "GenMvarMin", "GenMvarMinIgnoreStatus"};
constexpr const char* kMvarMax[] = {"SlackGenMvarMax", "GenMvarMax", "GenMvarMaxIgnoreStatus"};

constexpr TKsFieldRow kIslandRows[] = {
    PowerRow<&GenMW>(ksfield::BGGenMW, kGenMW),
    PowerRow<&GenMvar>(ksfield::BGGenMVR, kGenMvar),
    PowerRow<&LoadMW>(ksfield::BGLoadMW, kLoadMW),
    PowerRow<&LoadMvar>(ksfield::BGLoadMVR, kLoadMvar),
    PowerRow<&ShuntMW>(ksfield::BGShuntMW, kShuntMW),
    PowerRow<&ShuntMvar>(ksfield::BGShuntMVR, kShuntMvar),
    PowerRow<&LossMW>(ksfield::BGLossMW, kLossMW),
    CountRow<&MinBus>(ksfield::BGMinBusNum, kMinBus),
    CountRow<&MaxBus>(ksfield::BGMaxBusNum, kMaxBus),
    PowerRow<&DCExport>(ksfield::IslandDCMWExport, kDCExport),
    PowerRow<&SchedExport>(ksfield::IslandSchedMWExport, kSchedExport),
    KsCustomField(ksfield::IslandEnergized, "Online", SGFieldTypeString, &OnlineText, &OnlineValue),
    KsCustomField(ksfield::ISLANDSINGLEAREA, "SingleArea", SGFieldTypeString, &SingleAreaText, &SingleAreaValue),
    KsCustomField(ksfield::CTGSolved, "Solved", SGFieldTypeString, &SolvedText),
    CountRow<&BusCount>(ksfield::IslandTotalBus, kCountBus),
    CountRow<&GenCount>(ksfield::GenNum, kCountGen),
    CountRow<&LoadCount>(ksfield::BusLoadNum, kCountLoad),
    CountRow<&DeviceCount<&TBus::SSCount>>(ksfield::SSNum, kCountShunt),
    PowerRow<&MismatchP>(ksfield::BusMismatchP, kMisP),
    PowerRow<&MismatchQ>(ksfield::BusMismatchQ, kMisQ),
    PowerRow<&MismatchS>(ksfield::BusMismatchS, kMisS),
    SlackRow<ksfield::BusGenMW>("SlackGenMW", SGFieldTypeSingle),
    SlackRow<ksfield::BusGenMVR>("SlackGenMvar", SGFieldTypeSingle),
    LimitRow<ksfield::GenMWMin, &TBus::GetGenMinMW>(kMWMin),
    LimitRow<ksfield::GenMWMax, &TBus::GetGenMaxMW>(kMWMax),
    LimitRow<ksfield::GenMVRMin, &TBus::GetGenMinMvar>(kMvarMin),
    LimitRow<ksfield::GenMVRMax, &TBus::GetGenMaxMVar>(kMvarMax),
    SlackRow<ksfield::BusNum>("SlackBusNum", SGFieldTypeInteger),
    SlackRow<ksfield::BusName>("SlackBusName", SGFieldTypeString),
    SlackRow<ksfield::AreaNum>("SlackAreaNumber", SGFieldTypeInteger),
    SlackRow<ksfield::AreaName>("SlackAreaName", SGFieldTypeString),
    SlackRow<ksfield::ZoneNum>("SlackZoneNumber", SGFieldTypeInteger),
    SlackRow<ksfield::ZoneName>("SlackZoneName", SGFieldTypeString),
    SlackRow<ksfield::BANumber>("SlackBANumber", SGFieldTypeInteger),
    SlackRow<ksfield::BAName>("SlackBAName", SGFieldTypeString),
    SlackRow<ksfield::SubNum>("SlackSubNumber", SGFieldTypeInteger),
    SlackRow<ksfield::SubName>("SlackSubName", SGFieldTypeString),
    SlackRow<ksfield::SubID>("SlackSubIDExtra", SGFieldTypeString),
};
}  // namespace

KS_CLASS_IMPL(TIsland, .Name = "Island", .PrettyName = "Island", .Path = "Aggregations", .Fields = kIslandRows)

std::int8_t TIsland::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                     std::string& reason) const {
  if (!fViable) {
    reason = "Island is not energized";
    return 0;
  }
  return TKsDataObject::GetFieldEnabled(context, field, location, reason);
}
