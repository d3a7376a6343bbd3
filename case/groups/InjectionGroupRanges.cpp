// Injection-group MW ranges, Mvar reserves and the shares of generators, loads and shunts.
// Up means more injection: more generation or less load.
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/InjectionGroupPool.h"
#include "objects/options/EnvironmentOptions.h"

namespace {
constexpr TPartPointTypeSet kGens = PartPointTypeBit(ppntGen);
constexpr TPartPointTypeSet kLoads = PartPointTypeBit(ppntLoad);
constexpr TPartPointTypeSet kShunts = PartPointTypeBit(ppntSShunt);

bool Energized(const TBus* b) { return b != nullptr && b->fstatus == 1; }
// An off-line unit counts with its whole range when its bus is (or can be made) live.
double OfflineUp(const TGen& g, const std::map<TBus*, TBus*>* dict, bool useEconomic) {
  const bool counts = dict != nullptr ? dict->count(g.TheBus) != 0 : Energized(g.TheBus);
  if (!counts) return 0;
  return useEconomic ? g.fEconomicMaxMW : g.MaxMW();
}
}  // namespace

void TInjectionGroup::MWRange(double& maxUp, double& maxDown, const std::map<TBus*, TBus*>* dict,
                              TPartPointTypeSet kinds, bool checkOnlineBus, bool useEconomic) const {
  maxUp = maxDown = 0;
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kinds);
  for (TPSElement* e : *parts) {
    if (const auto* g = KsDynCast<TGen>(e)) {
      if (g->Online(false) || !checkOnlineBus) {
        maxUp += g->Reserves(1, useEconomic);
        maxDown += g->Reserves(-1, useEconomic);
      } else {
        maxUp += OfflineUp(*g, dict, useEconomic);
      }
    } else if (const auto* l = KsDynCast<TBusLoad>(e)) {
      maxUp += l->MW(dc);
      maxDown = 9999.9;
    } else if (const auto* sh = KsDynCast<TSwitchedSHunt>(e)) {
      maxDown += sh->MW();
    }
  }
}

void TInjectionGroup::MWRangeWithOptions(double& maxUp, double& maxDown, bool& canUp, bool& canDown, bool& noAGCGens,
                                         bool includeShunts, bool enforceAGC, bool enforceMWLimits,
                                         bool enforcePosLoad, bool onlyWithinLimits,
                                         const std::map<TBus*, TBus*>* dict, TPartPointTypeSet kinds,
                                         bool checkOnlineBus, bool useEconomic) const {
  maxUp = maxDown = 0;
  canUp = canDown = enforceMWLimits;
  noAGCGens = true;
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  if (includeShunts && kinds != 0) kinds = static_cast<TPartPointTypeSet>(kinds | kShunts);
  ks_ig::TLease<TPSElement*> parts;
  ks_ig::TLease<double> facs;
  GetListOfParticipantsAndParFacs(*parts, *facs, kinds);
  for (std::size_t i = 0; i < parts->size(); ++i) {
    if ((*facs)[i] == 0) continue;
    TPSElement* e = (*parts)[i];
    if (const auto* g = KsDynCast<TGen>(e)) {
      if (!g->fAGCable && enforceAGC) continue;
      noAGCGens = false;
      if (g->Online(false) || !checkOnlineBus) {
        maxUp += onlyWithinLimits ? g->ReservesWithinLimits(1, useEconomic) : g->Reserves(1, useEconomic);
        maxDown += onlyWithinLimits ? g->ReservesWithinLimits(-1, useEconomic) : g->Reserves(-1, useEconomic);
      } else {
        maxUp += OfflineUp(*g, dict, useEconomic);
      }
    } else if (const auto* l = KsDynCast<TBusLoad>(e)) {
      noAGCGens = false;
      canDown = false;
      if (!enforcePosLoad) canUp = false;
      if (enforcePosLoad) maxUp += std::abs(l->MW(dc));
      else maxUp = 99999.9;
      maxDown = 99999.9;
    } else if (const auto* sh = KsDynCast<TSwitchedSHunt>(e)) {
      maxDown += sh->MW();
    }
  }
}

double TInjectionGroup::MWRangeUpConsideringGeneratorsThatCanBeEnergized(bool enforceAGC, bool& hasOnlineAGCAble,
                                                                        bool useEconomic) const {
  hasOnlineAGCAble = false;
  double sum = 0;
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kGens);
  const auto qualifies = [&](const TGen& g) { return (!enforceAGC || g.fAGCable) && g.fEconomicMaxMW > 0; };
  const auto limitOf = [&](const TGen& g) { return useEconomic ? g.fEconomicMaxMW : g.MaxMW(); };
  for (TPSElement* e : *parts) {
    const auto* g = KsDynCast<TGen>(e);
    if (g == nullptr || !qualifies(*g)) continue;
    hasOnlineAGCAble = true;
    // Off-line units join only when no on-line unit has room left.
    if (!g->Online(false)) continue;
    const double now = g->TermMW(false);
    if (limitOf(*g) > now) sum += limitOf(*g) - now;
  }
  if (sum > 0) return sum;
  for (TPSElement* e : *parts) {
    const auto* g = KsDynCast<TGen>(e);
    if (g == nullptr || !qualifies(*g) || !(g->fGstatus == 0 || !Energized(g->TheBus))) continue;
    if (Energized(g->TheBus)) sum += limitOf(*g);
  }
  return sum;
}

void TInjectionGroup::GetComponentPF(bool checkAGCAble, float& percentGenPF, float& percentLoadPF) {
  TAvailOptions o;
  o.CheckAGCable = checkAGCAble;
  o.OfType = kGens | kLoads;
  o.CheckOnLineGen = o.CheckOnLineLoad = true;
  ks_ig::TLease<TPSElement*> parts;
  ks_ig::TLease<double> facs;
  GetListOfObjectsAndNormalizedParFacs(nullptr, parts.get(), *facs, o, false);
  double gen = 0, load = 0;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    if (KsDynCast<TGen>((*parts)[i]) != nullptr) gen += (*facs)[i];
    else if (KsDynCast<TBusLoad>((*parts)[i]) != nullptr) load += (*facs)[i];
  }
  percentGenPF = static_cast<float>(100 * gen);
  percentLoadPF = static_cast<float>(100 * load);
}

void TInjectionGroup::GetComponentMvarPF(float& percentLoadMvarPF, float& percentSShuntMvarPF) {
  TAvailOptions o;
  o.OfType = kLoads | kShunts;
  o.CheckOnLineGen = o.CheckOnLineLoad = true;
  ks_ig::TLease<TPSElement*> parts;
  ks_ig::TLease<double> facs;
  GetListOfObjectsAndNormalizedParFacs(nullptr, parts.get(), *facs, o, false);
  double load = 0, shunt = 0;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    if (KsDynCast<TBusLoad>((*parts)[i]) != nullptr) load += (*facs)[i];
    else if (KsDynCast<TSwitchedSHunt>((*parts)[i]) != nullptr) shunt += (*facs)[i];
  }
  percentLoadMvarPF = static_cast<float>(100 * load);
  percentSShuntMvarPF = static_cast<float>(100 * shunt);
}

void TInjectionGroup::GetMvarReserves(float& up, float& down) const {
  up = down = 0;
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kGens | kShunts);
  for (TPSElement* e : *parts) {
    if (const auto* g = KsDynCast<TGen>(e)) {
      if (!g->fAvrable || !g->Online(false)) continue;
      up += std::max(g->PRIVATE_maxvar - g->mvr, 0.0f);
      down += std::max(g->mvr - g->PRIVATE_minvar, 0.0f);
    } else if (auto* sh = KsDynCast<TSwitchedSHunt>(e); sh != nullptr && sh->Online()) {
      double upB = 0, downB = 0;
      sh->ShuntRange(upB, downB, true);
      up += static_cast<float>(upB);
      down += static_cast<float>(downB);
    }
  }
  const auto base = static_cast<float>(GetSystemMVABaseInPowerUnits());
  up *= base;
  down *= base;
}

void TInjectionGroup::TogglePVMonGrpVarReserves(std::int16_t& param, std::string& text) {
  param = static_cast<std::int16_t>(param + 1);
  if (param > 2 || param < 0) param = 0;
  static constexpr const char* kTexts[] = {"NO", "Max-MVR", "MVR-Min"};
  text = kTexts[param];
}
