// Contingency actions on an injection group: open or close all its elements, a number of them
// in order, or units for an MW effect by best fit; evaluating computed factors for the
// reference state. In the linear calculation only the case's PMismatch and the areas' linear
// injection change move; the element's own status stands for its linear status until the
// contingency tools keep one of their own.
#include <algorithm>
#include <cmath>
#include <set>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/InjectionGroupPool.h"
#include "foundation/math/BestFitSubset.h"

namespace {
constexpr TPartPointTypeSet kGensLoads = PartPointTypeBit(ppntGen) | PartPointTypeBit(ppntLoad);
constexpr TPartPointTypeSet kGensLoadsGroups = kGensLoads | PartPointTypeBit(ppntInjGroup);

bool DC(const TInjectionGroup& g) { return g.ThePS != nullptr && g.ThePS->DCPFMode(); }
bool InService(const TPSShuntObject* d, bool useDC) {
  if (const auto* g = KsDynCast<TGen>(d)) {
    if (useDC) return g->fGstatus == 1 && g->TheBus != nullptr && g->TheBus->StatusInCTG == 1;
    return g->Online(false);
  }
  if (const auto* l = KsDynCast<TBusLoad>(d)) {
    if (useDC) return l->fstatus != 0 && l->TheBus != nullptr && l->TheBus->StatusInCTG != 0;
    return l->Online();
  }
  return false;
}
// The injection change of dropping the device.
double DropEffect(const TInjectionGroup& group, const TPSShuntObject* d) {
  if (const auto* g = KsDynCast<TGen>(d)) return -g->MWRef;
  if (const auto* l = KsDynCast<TBusLoad>(d)) return static_cast<double>(l->MWIS(DC(group))) - l->DistGenMWIS(DC(group));
  return 0;
}
void AddLinear(TInjectionGroup& group, TPSShuntObject* d, double change, bool modifyArea) {
  TPowerSystem* ps = group.ThePS;
  const TBus* b = d->TheBus;
  if (ps != nullptr && b != nullptr && b->NotSlack() && b->fybspos >= 0 &&
      static_cast<std::size_t>(b->fybspos) < ps->PMismatch.size())
    ps->PMismatch[static_cast<std::size_t>(b->fybspos)] += change;
  if (modifyArea)
    if (TArea* area = d->GetShuntObjectArea()) area->fCTGLinearInjectionChange += static_cast<float>(change);
}
// Drops one device (nothing when it is out of service); answers the injection change.
double Drop(TInjectionGroup& group, TPSShuntObject* d, bool useDC, bool modifyArea, bool& powerFlowNeeded) {
  if (d == nullptr || !InService(d, useDC)) return 0;
  const double e = DropEffect(group, d);
  if (useDC) {
    AddLinear(group, d, e, modifyArea);
  } else {
    if (auto* g = KsDynCast<TGen>(d)) g->ChangeStatus(0);
    else if (auto* l = KsDynCast<TBusLoad>(d)) l->fstatus = 0;
    powerFlowNeeded = true;
  }
  return e;
}
// Normalised factors written into the available factors, points sorted by them.
void NormalizeAndSort(TInjectionGroup& group, std::vector<TPartPoint*>& points) {
  ks_ig::TLease<double> facs;
  group.NormalizeParFacs(&points, nullptr, *facs, 0, 1.0, false);
  for (std::size_t i = 0; i < points.size(); ++i) points[i]->fAvailParFac = (*facs)[i];
  std::stable_sort(points.begin(), points.end(),
                   [](const TPartPoint* a, const TPartPoint* b) { return a->fAvailParFac > b->fAvailParFac; });
}
}  // namespace

void TInjectionGroup::OpenOrCloseForCTGAction(bool& powerFlowNeeded, TYBusStorage* ybus, std::uint8_t status,
                                              TPartPointTypeSet participantTypes, double& mwChange) {
  powerFlowNeeded = false;
  float total = 0;
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, participantTypes);
  const bool dc = DC(*this);
  for (TPSElement* e : *parts) {
    if (auto* sh = KsDynCast<TSwitchedSHunt>(e)) {
      TYBusStorage* y = ybus != nullptr ? ybus : (ThePS != nullptr ? &ThePS->YBus : nullptr);
      if (y != nullptr) sh->ChangeStatus(status, *y);
      powerFlowNeeded = true;
    } else if (auto* g = KsDynCast<TGen>(e)) {
      const float before = g->TermMW(false);
      if (g->ChangeStatus(status)) {
        total += g->TermMW(false) - before;
        powerFlowNeeded = true;
      }
    } else if (auto* l = KsDynCast<TBusLoad>(e)) {
      const float before = l->MW(dc) - l->DistGenMW(dc);
      l->fstatus = status;
      const float after = status != 0 ? l->MW(dc) - l->DistGenMW(dc) : 0.0f;
      total -= after - before;
      powerFlowNeeded = true;
    }
  }
  mwChange = total;
}

void TInjectionGroup::DoEvaluatePartPointsForCTG(std::map<TKsObject*, double>& visited,
                                                 std::map<TKsObject*, double>& parFacDictionary) {
  // Nested groups are visited with an explicit stack; each group once per pair of dictionaries.
  std::vector<TInjectionGroup*> stack{this};
  while (!stack.empty()) {
    TInjectionGroup* g = stack.back();
    stack.pop_back();
    if (!visited.emplace(g, 1).second) continue;
    for (const auto& p : g->Points) {
      if (!p->fFixedPF && p->PFType != pfSpecified) {
        const double stored = p->parFac;
        const double value = p->GetParFac(false, cepptNone);
        p->parFac = stored;
        parFacDictionary.emplace(p.get(), value);
      }
      if (p->PointType == ppntInjGroup && !g->CircularReferenceFound)
        if (auto* nested = KsDynCast<TInjectionGroup>(p->Participant)) stack.push_back(nested);
    }
  }
}

double TInjectionGroup::DropGensForMWEffectOrBestFit(double amt, bool useDC, bool exceed,
                                                     TCTGEvaluatePartPointsType evaluate, bool modifyArea,
                                                     bool doMWEffect, double& achievedAmt, bool& powerFlowNeeded) {
  powerFlowNeeded = false;
  achievedAmt = 0;
  double result = 0;
  const double target = std::abs(amt);
  SetAvailParFacForMWEffectAndBestFit(useDC, doMWEffect, evaluate);
  std::set<const TPSElement*> seen;
  TBestFitNodeList nodes;
  const auto counts = [amt](double ew) { return (amt > 0 && ew > 0) || (amt < 0 && ew < 0); };
  ks_ig::TLease<TPartPoint*> own;
  GetListOfInjectionGroupPartPoints(*own, kGensLoadsGroups, false, nullptr);
  for (TPartPoint* p : *own) {
    if (std::abs(p->fAvailParFac) <= 0) continue;
    const double w = doMWEffect ? p->fAvailParFac : 1.0;
    if (auto* nested = p->PointType == ppntInjGroup ? KsDynCast<TInjectionGroup>(p->Participant) : nullptr) {
      if (nested == this || nested->CircularReferenceFound) continue;
      double sum = 0;
      ks_ig::TLease<TPartPoint*> inner;
      nested->GetListOfInjectionGroupPartPoints(*inner, kGensLoads, true, nullptr);
      for (TPartPoint* q : *inner) {
        auto* d = KsDynCast<TPSShuntObject>(q->Participant);
        const bool fresh = d != nullptr && seen.insert(d).second;
        const double ew = fresh ? DropEffect(*this, d) * w : 0.0;
        if (fresh && InService(d, useDC) && counts(ew)) {
          q->fAvailParFac = w;
          sum += ew;
        } else {
          q->fAvailParFac = 0;
        }
      }
      if (std::abs(sum) > 0)
        nodes.push_back(std::make_unique<TBestFitAlgorithmNode>(nested, std::abs(sum), nullptr,
                                                                static_cast<int>(nodes.size())));
    } else if (auto* d = KsDynCast<TPSShuntObject>(p->Participant); d != nullptr && seen.insert(d).second) {
      const double ew = DropEffect(*this, d) * w;
      if (counts(ew))
        nodes.push_back(std::make_unique<TBestFitAlgorithmNode>(d, std::abs(ew), nullptr, static_cast<int>(nodes.size())));
    }
  }
  std::vector<void*> chosen;
  if (nodes.size() == 1) {
    chosen.push_back(nodes[0]->MyObject);
    achievedAmt = nodes[0]->NodeValue;
  } else if (!nodes.empty()) {
    TBestFitBuiltLists built;
    bool needsAll = false;
    if (TBestFitAlgorithmNode* best = BestFitSubset(nodes, built, target, 0.05, exceed, needsAll)) {
      achievedAmt = best->NodeValue;
      for (TBestFitAlgorithmNode* n = best; n != nullptr; n = n->MyParent) chosen.push_back(n->MyObject);
    } else if (needsAll) {
      for (const auto& n : nodes) {
        chosen.push_back(n->MyObject);
        achievedAmt += n->NodeValue;
      }
    }
  }
  for (void* object : chosen) {
    auto* o = static_cast<TKsObject*>(object);
    if (auto* nested = KsDynCast<TInjectionGroup>(o)) {
      ks_ig::TLease<TPartPoint*> inner;
      nested->GetListOfInjectionGroupPartPoints(*inner, kGensLoads, true, nullptr);
      for (TPartPoint* q : *inner)
        if (std::abs(q->fAvailParFac) > 0)
          result += Drop(*this, KsDynCast<TPSShuntObject>(q->Participant), useDC, modifyArea, powerFlowNeeded);
    } else {
      result += Drop(*this, KsDynCast<TPSShuntObject>(o), useDC, modifyArea, powerFlowNeeded);
    }
  }
  achievedAmt = (amt > 0 ? 1 : (amt < 0 ? -1 : 0)) * achievedAmt;
  return result;
}

float TInjectionGroup::CloseXElementsInOrder(std::int32_t numElements, std::int32_t& numClosed, bool& powerFlowNeeded,
                                             bool useDC, bool modifyArea, TCTGEvaluatePartPointsType evaluate) {
  numClosed = 0;
  powerFlowNeeded = false;
  float result = 0;
  SetAvailParFacForOfflinePoints(0, useDC, evaluate);
  ks_ig::TLease<TPartPoint*> points;
  NormalizeAndSort(*this, *points);
  const bool dc = DC(*this);
  for (std::size_t k = 0; k < points->size() && numClosed < numElements; ++k) {
    TPSElement* e = (*points)[k]->Participant;
    auto* g = KsDynCast<TGen>(e);
    auto* l = KsDynCast<TBusLoad>(e);
    if (g != nullptr || l != nullptr) {
      auto* d = static_cast<TPSShuntObject*>(g != nullptr ? static_cast<TPSShuntObject*>(g) : l);
      const TBus* b = d->TheBus;
      if (useDC) {
        const bool off = g != nullptr ? g->fGstatus == 0 : l->fstatus == 0;
        if (!off || b == nullptr || b->StatusInCTG == 0) continue;
        const double change = g != nullptr ? static_cast<double>(g->MWRef)
                                           : -(static_cast<double>(l->NominalMW(true, dc)) * l->MWScaling(true));
        AddLinear(*this, d, change, modifyArea);
        result += static_cast<float>(change);
        ++numClosed;
      } else {
        bool needed = false;
        float change = 0;
        d->OpenOrCloseForCTGAction(needed, 1, change);
        if (!needed) continue;
        result += l != nullptr ? -change : change;
        powerFlowNeeded = true;
        ++numClosed;
      }
    } else if (auto* sh = KsDynCast<TSwitchedSHunt>(e); sh != nullptr && !useDC) {
      if (sh->fstatus != 0 || sh->TheBus == nullptr || sh->TheBus->fstatus != 1 || ThePS == nullptr) continue;
      if (sh->fStatusBranch != nullptr && sh->fStatusBranch->getStatus() == 0) continue;
      sh->ChangeStatus(1, ThePS->YBus);
      powerFlowNeeded = true;
      ++numClosed;
    }
  }
  return result;
}

double TInjectionGroup::OpenXElementsInOrder(std::int32_t numElements, std::int32_t& numDropped, bool& powerFlowNeeded,
                                             bool useDC, bool modifyArea, TCTGEvaluatePartPointsType evaluate) {
  numDropped = 0;
  powerFlowNeeded = false;
  double sum = 0;
  TAvailOptions o;
  o.UseDCCTGCalculation = useDC;
  o.CheckOnLineGen = o.CheckOnLineLoad = true;
  o.EvaluateInRefStateType = evaluate;
  SetAvailParFac(o);
  ks_ig::TLease<TPartPoint*> points;
  NormalizeAndSort(*this, *points);
  const bool dc = DC(*this);
  const auto live = [useDC](const TBus* b) {
    return b != nullptr && (useDC ? b->StatusInCTG == 1 : b->fstatus == 1);
  };
  for (std::size_t k = 0; k < points->size() && numDropped < numElements; ++k) {
    TPSElement* e = (*points)[k]->Participant;
    if (auto* l = KsDynCast<TBusLoad>(e)) {
      if (l->fstatus != 1 || !live(l->TheBus)) continue;
      const double v = static_cast<double>(l->MW(dc)) - l->DistGenMW(dc);
      if (useDC) {
        AddLinear(*this, l, v, false);
      } else {
        l->fstatus = 0;
        powerFlowNeeded = true;
      }
      if (modifyArea)
        if (TArea* area = l->TheBus->BusArea) area->fCTGLinearInjectionChange += static_cast<float>(v);
      ++numDropped;
      sum += v;
    } else if (auto* g = KsDynCast<TGen>(e)) {
      if (g->fGstatus != 1 || !live(g->TheBus)) continue;
      const double m = g->MWRef;
      if (useDC) {
        AddLinear(*this, g, -m, false);
      } else {
        g->ChangeStatus(0);
        powerFlowNeeded = true;
      }
      if (modifyArea)
        if (TArea* area = g->TheBus->BusArea) area->fCTGLinearInjectionChange -= static_cast<float>(m);
      ++numDropped;
      sum -= m;
    } else if (auto* sh = KsDynCast<TSwitchedSHunt>(e); sh != nullptr && !useDC && ThePS != nullptr) {
      if (!sh->Online()) continue;
      sh->ChangeStatus(0, ThePS->YBus);
      powerFlowNeeded = true;
      ++numDropped;
    }
  }
  return sum;
}
