// Aggregate queries of a bus group over its buses and devices: generation limits and
// ratios, net injection, switched-shunt limits, frequency, counts of devices of each kind,
// power factors, voltage level and tests for emptiness and disconnection.
#include <algorithm>
#include <cmath>
#include <set>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/BusGroup.h"
#include "case/groups/InjectionGroup.h"
#include "case/hvdc/DCLine.h"
#include "foundation/fields/FieldNames.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SimulationOptions.h"

namespace {
template <class Fn>
void ForBuses(const TBusGroup& g, Fn&& fn) {
  for (const TBusGroupBusNode* n = g.Buses; n != nullptr; n = n->Next)
    if (n->TheBus != nullptr) fn(*n->TheBus);
}
double PB() { return GetSystemMVABaseInPowerUnits(); }
}  // namespace

float TBusGroup::GetMaxGeneration(TOutputType outputType, TPowerType atype, bool justOnline,
                                  bool alsoIncludeFastStart) {
  SetBGGens(justOnline, alsoIncludeFastStart);
  const double pb = PB();
  float sum = 0;
  if (pb == 0) return 0;
  for (const TGen* gen : BGGens) {
    bool valid = false;
    const double v = gen->SGGetValueObj(atype == ptP ? ksfield::GenMWMax : ksfield::GenMVRMax, 0, outputType, valid);
    if (valid && std::isfinite(v)) sum = static_cast<float>(sum + v / pb);
  }
  return sum;
}

float TBusGroup::GetMinGeneration(TOutputType outputType, TPowerType atype, bool justOnline,
                                  bool alsoIncludeFastStart) {
  SetBGGens(justOnline, false);
  const double pb = PB();
  float sum = 0;
  if (pb == 0) return 0;
  for (const TGen* gen : BGGens) {
    bool valid = false;
    const double v = gen->SGGetValueObj(atype == ptP ? ksfield::GenMWMin : ksfield::GenMVRMin, 0, outputType, valid);
    if (!valid || !std::isfinite(v)) continue;
    if (atype == ptP && justOnline && alsoIncludeFastStart && v > 0 && gen->OPFFlag(TGen::kFastStartBit)) continue;
    sum = static_cast<float>(sum + v / pb);
  }
  return sum;
}

// Only the present case has a ratio here; zero real generation has none.
float TBusGroup::GetGenQPRatio(TOutputType, bool& isValid) {
  const double p = Generation(ptP, true);
  const double q = Generation(ptQ, true);
  isValid = p != 0;
  return isValid ? static_cast<float>(q / p) : 0.0f;
}

float TBusGroup::GetNetInjection(TOutputType outputType, TPowerType atype) const {
  double p = 0, q = 0;
  ForBuses(*this, [&](const TBus& b) {
    bool valid = false;
    if (atype == ptP || atype == ptS) p += b.SGGetValueObj(ksfield::BusNetMW, 0, outputType, valid);
    if (atype == ptQ || atype == ptS) q += b.SGGetValueObj(ksfield::BusNetMVR, 0, outputType, valid);
  });
  if (atype == ptS) return static_cast<float>(std::hypot(p, q));
  return static_cast<float>(atype == ptP ? p : (atype == ptQ ? q : 0.0));
}

double TBusGroup::GetTotalSwitchedShuntValueLimit(TOutputType outputType, bool maxLimit) const {
  const double pb = PB();
  if (pb == 0) return 0;
  double sum = 0;
  ForBuses(*this, [&](const TBus& b) {
    if (b.fstatus != 1) return;
    bool valid = false;
    const double v = b.SGGetValueObj(maxLimit ? ksfield::SSMaxMVR : ksfield::SSMinMVR, 0, outputType, valid);
    if (valid && std::isfinite(v)) sum += v / pb;
  });
  return sum;
}

float TBusGroup::GetAverageFrequency() const {
  float sum = 0;
  int n = 0;
  ForBuses(*this, [&](const TBus& b) {
    if (b.fstatus != 1) return;
    sum = static_cast<float>(sum + const_cast<TBus&>(b).getFrequency());
    ++n;
  });
  return n > 0 ? sum / static_cast<float>(n) : static_cast<float>(getSysNominalFrequency());
}

namespace {
template <class Key>
std::int32_t CountDistinct(const TBusGroup& g, Key key) {
  std::set<const void*> seen;
  ForBuses(g, [&](const TBus& b) {
    if (const void* k = key(b)) seen.insert(k);
  });
  return static_cast<std::int32_t>(seen.size());
}
std::int32_t CountBuses(TBusGroup& g, std::int32_t) { return g.NumberOfBuses(false); }
std::int32_t CountIslands(TBusGroup& g, std::int32_t) {
  return CountDistinct(g, [](const TBus& b) -> const void* {
    return b.pIsland != nullptr && b.pIsland->fViable ? b.pIsland : nullptr;
  });
}
std::int32_t CountGens(TBusGroup& g, std::int32_t) {
  g.SetBGGens(false, false);
  return static_cast<std::int32_t>(g.BGGens.size());
}
std::int32_t CountLoads(TBusGroup& g, std::int32_t) {
  g.SetBGLoads();
  return static_cast<std::int32_t>(g.BGLoads.size());
}
std::int32_t CountShunts(TBusGroup& g, std::int32_t) {
  std::vector<TSwitchedSHunt*> shunts;
  g.BGGetListOfShunts(shunts, true);
  return static_cast<std::int32_t>(shunts.size());
}
// A branch inside the group counts once, from its terminal with the smaller number.
std::int32_t CountBranches(TBusGroup& g, std::int32_t location) {
  static constexpr int kKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13};
  if (location < 0 || location >= static_cast<std::int32_t>(std::size(kKinds))) return 0;
  std::int32_t n = 0;
  ForBuses(g, [&](const TBus& b) {
    for (const TConnection* c = b.conhd; c != nullptr; c = c->next) {
      const TTRLine* line = c->TheLine();
      if (line == nullptr || line->BranchMeetsSpecialFilterByBusLoc(kKinds[location]) == 0) continue;
      const TBus* other = line->pfbs == &b ? line->ptbs : line->pfbs;
      if (other != nullptr && other != &b && g.InBusGroup(other) && other->fnum < b.fnum) continue;
      ++n;
    }
  });
  return n;
}
std::int32_t CountDCLines(TBusGroup& g, std::int32_t) {
  std::int32_t n = 0;
  if (g.ThePS != nullptr)
    for (std::int32_t i = 1; i <= g.ThePS->lvdc(); ++i)
      if (const TDCLine* dc = g.ThePS->DC(i); dc != nullptr && (g.InBusGroup(dc->pRBus) || g.InBusGroup(dc->pIBus))) ++n;
  return n;
}
std::int32_t CountInjectionGroups(TBusGroup& g, std::int32_t) {
  std::int32_t n = 0;
  if (g.ThePS != nullptr)
    for (const auto& group : g.ThePS->PartGroups)
      if (group->OverlapsThisBusGroup(&g)) ++n;
  return n;
}
std::int32_t CountAreas(TBusGroup& g, std::int32_t) {
  return CountDistinct(g, [](const TBus& b) -> const void* { return b.BusArea; });
}
std::int32_t CountZones(TBusGroup& g, std::int32_t) {
  return CountDistinct(g, [](const TBus& b) -> const void* { return b.BusZone; });
}
std::int32_t CountSubs(TBusGroup& g, std::int32_t) {
  return CountDistinct(g, [](const TBus& b) -> const void* { return b.fSubstation; });
}
struct TCountRow {
  TSGFieldType Field;
  std::int32_t (*Count)(TBusGroup&, std::int32_t);
};
constexpr TCountRow kCounts[] = {
    {ksfield::BGNumBuses, &CountBuses},     {ksfield::IslandNumber, &CountIslands},
    {ksfield::GenNum, &CountGens},          {ksfield::BusLoadNum, &CountLoads},
    {ksfield::SSNum, &CountShunts},         {ksfield::BranchNum, &CountBranches},
    {ksfield::DCLineNum, &CountDCLines},    {ksfield::InjGrpNum, &CountInjectionGroups},
    {ksfield::AreaNumberOf, &CountAreas},   {ksfield::ZoneNumberOf, &CountZones},
    {ksfield::SubNumberOf, &CountSubs},
};
}  // namespace

// Counts not kept yet (multi-terminal DC systems, line shunts, multi-section lines,
// three-winding transformers) answer 0 like any other field.
std::int32_t TBusGroup::CountForField(TSGFieldType field, std::int32_t location) {
  for (const TCountRow& row : kCounts)
    if (row.Field == field) return row.Count(*this, location);
  return 0;
}

float TBusGroup::getGenPowerFactor() {
  const double p = Generation(ptP, true), q = Generation(ptQ, true);
  return p == 0 ? 0.0f : static_cast<float>(std::cos(std::atan2(q, p)));
}
float TBusGroup::getLoadPowerFactor() {
  const double p = TotalLoad(ptP, true), q = TotalLoad(ptQ, true);
  return p == 0 ? 0.0f : static_cast<float>(std::cos(std::atan2(q, p)));
}

float TBusGroup::MaximumKVLevel() const {
  float kv = 0;
  ForBuses(*this, [&kv](const TBus& b) { kv = std::max(kv, b.fnomvoltage); });
  return kv;
}

bool TBusGroup::AllBusesInGroupAreDisconnected() const {
  bool all = true;
  ForBuses(*this, [&all](const TBus& b) {
    if (b.fstatus != 0) all = false;
  });
  return all;
}

int TBusGroup::NumberOfConnections() const {
  int n = 0;
  ForBuses(*this, [&n](const TBus& b) { n += b.NumberOfConnections(); });
  return n;
}

void TBusGroup::BusesHaveGenLoadShunt(bool& hasGen, bool& hasLoad, bool& hasShunt, float& maxKV) const {
  hasGen = hasLoad = hasShunt = false;
  maxKV = -1;
  ForBuses(*this, [&](const TBus& b) {
    maxKV = std::max(maxKV, b.fnomvoltage);
    if (b.hasLoad()) hasLoad = true;
    if (b.hasGen()) hasGen = true;
    if (b.hasShunt()) hasShunt = true;
  });
}
