// Injection-group participants: flattening nested groups, the factor of each point by its
// type, availability passes, normalisation and the dispatch orders. Every nested walk keeps
// the groups on its current path, so a cycle made by edits since the last circular check
// ends the walk there instead of recursing without end; a group reached twice through
// different branches is still listed twice.
#include <algorithm>
#include <cmath>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/InjectionGroupPool.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

// The value a field or expression reference gives for an object (declared here: the expression
// header names a history class that the case names too).
class IKsDataModel;
double EvaluateFieldOrExpressionReference(const TKsObject& obj, IKsDataModel* dataModel, std::string& text);

namespace {
using ks_ig::TPathNode;

bool Wanted(TPartPointTypeSet ofType, TPartPointType t) { return ofType == 0 || (ofType & PartPointTypeBit(t)) != 0; }
// The kinds plus nested groups; every kind stays every kind.
TPartPointTypeSet WithGroups(TPartPointTypeSet ofType) {
  return ofType == 0 ? 0 : static_cast<TPartPointTypeSet>(ofType | PartPointTypeBit(ppntInjGroup));
}
TInjectionGroup* NestedOf(const TPartPoint& p) {
  return p.PointType == ppntInjGroup ? KsDynCast<TInjectionGroup>(p.Participant) : nullptr;
}
// The nested group of a point when a walk may enter it from this path.
TInjectionGroup* Enterable(const TPartPoint& p, const TPathNode* path) {
  TInjectionGroup* g = NestedOf(p);
  if (g == nullptr || g->CircularReferenceFound || ks_ig::OnPath(path, g)) return nullptr;
  return g;
}
bool Dead(const TBus* b) { return b == nullptr || b->fstatus == 0; }
bool DeadInCTG(const TBus* b) { return b == nullptr || b->StatusInCTG == 0; }
bool OtherIsland(const TInjectionGroup& g, const TBus* b) {
  return g.PointMustBeInThisIsland != nullptr && (b == nullptr || b->pIsland != g.PointMustBeInThisIsland);
}
const TArea* AreaRestriction(const TInjectionGroup& g) { return KsDynCast<TArea>(g.PointMustBeInThisGroup); }
TBus* BusOf(const TPSElement* e) {
  if (const auto* d = KsDynCast<TPSShuntObject>(e)) return d->TheBus;
  return const_cast<TBus*>(KsDynCast<TBus>(e));
}
bool DCMode(const TInjectionGroup& g) { return g.ThePS != nullptr && g.ThePS->DCPFMode(); }

// Whether a point of the group lies inside the group's area restriction (other kinds always do).
bool InRestriction(const TInjectionGroup& g, const TPartPoint& p) {
  const TArea* area = AreaRestriction(g);
  if (area == nullptr || p.Participant == nullptr) return true;
  if (const auto* d = KsDynCast<TPSShuntObject>(p.Participant)) return d->GetShuntObjectArea() == area;
  if (const auto* b = KsDynCast<TBus>(p.Participant)) return b->BusArea == area;
  return true;
}

// Own points of the kinds inside the area restriction, in order.
template <class Fn>
void ForOwnPoints(const TInjectionGroup& g, TPartPointTypeSet ofType, Fn&& fn) {
  for (const auto& p : g.Points)
    if (Wanted(ofType, p->PointType) && InRestriction(g, *p)) fn(*p);
}

// ---- Availability
void AvailPass(TInjectionGroup& g, const TInjectionGroup::TAvailOptions& o, const TPathNode* up) {
  const TPathNode here{&g, up};
  const int s = o.Amt > 0 ? 1 : (o.Amt < 0 ? -1 : 0);
  const TArea* area = AreaRestriction(g);
  for (const auto& pp : g.Points) {
    TPartPoint& p = *pp;
    if (!InRestriction(g, p)) continue;  // a point outside the area is not visited
    p.fAvailParFac = p.GetParFac(false, o.EvaluateInRefStateType);
    const auto off = [&p] { p.fAvailParFac = 0; };
    if (p.PointType == ppntLoad) {
      const auto* l = KsDynCast<TBusLoad>(p.Participant);
      if (l == nullptr) continue;
      const TBus* b = l->TheBus;
      if ((o.OfType != 0 && !Wanted(o.OfType, ppntLoad)) || (o.UseDCCTGCalculation && DeadInCTG(b)) ||
          (o.CheckOnLineLoad && (l->fstatus == 0 || Dead(b))) ||
          (!o.UseAGCFlagForScaleOnly && o.CheckAGCable && !l->LoadAGCAble()) ||
          (area != nullptr && l->GetShuntObjectArea() != area) || OtherIsland(g, b) ||
          (o.EnforcePosLoad && s == 1 && l->MW(DCMode(g)) <= 1e-5f))
        off();
    } else if (p.PointType == ppntGen) {
      auto* gen = KsDynCast<TGen>(p.Participant);
      if (gen == nullptr) continue;
      const TBus* b = gen->TheBus;
      if ((o.OfType != 0 && !Wanted(o.OfType, ppntGen)) || (o.UseDCCTGCalculation && DeadInCTG(b)) ||
          (o.CheckOnLineGen && !o.CheckOnlineBusInsteadOfGen && !gen->Online(false)) ||
          (!o.UseAGCFlagForScaleOnly && o.CheckAGCable && !gen->fAGCable) ||
          (area != nullptr && gen->GetShuntObjectArea() != area) || OtherIsland(g, b))
        off();
      if (o.CheckOnlineBusInsteadOfGen) {
        const TBus* carrier = gen->TheBus;
        if (o.TheGenPartDict != nullptr) {
          const auto it = o.TheGenPartDict->find(gen->TheBus);
          if (it != o.TheGenPartDict->end()) carrier = it->second;
        }
        if (Dead(carrier)) off();
      }
      if (o.EnforceGenLimits) {
        const double pNow = gen->TermMW(false);
        const double max = o.UseEconomicLimits ? gen->fEconomicMaxMW : gen->MaxMW();
        const double min = o.UseEconomicLimits ? gen->fEconomicMinMW : gen->MinMW();
        if ((s == 1 && max - pNow <= 0) || (s == -1 && pNow - min <= 0)) off();
      }
    } else if (p.PointType == ppntSShunt) {
      const auto* sh = KsDynCast<TSwitchedSHunt>(p.Participant);
      if (sh == nullptr) continue;
      const TBus* b = sh->TheBus;
      if ((o.OfType != 0 && !Wanted(o.OfType, ppntSShunt)) || (o.UseDCCTGCalculation && DeadInCTG(b)) ||
          (o.CheckOnLineGen && (!sh->StatusIncludingReferenceLineStatusBoolean() || Dead(b))) ||
          OtherIsland(g, b))
        off();
    } else if (p.PointType == ppntBus) {
      const auto* b = KsDynCast<TBus>(p.Participant);
      if ((o.OfType != 0 && !Wanted(o.OfType, ppntBus)) || o.UseDCCTGCalculation ||
          (o.CheckOnLineGen && Dead(b)) || OtherIsland(g, b))
        off();
    } else if (TInjectionGroup* nested = Enterable(p, &here)) {
      AvailPass(*nested, o, &here);
    }
  }
}

void OfflinePass(TInjectionGroup& g, TPartPointTypeSet ofType, bool useDC, TCTGEvaluatePartPointsType eval,
                 const TPathNode* up) {
  const TPathNode here{&g, up};
  ForOwnPoints(g, 0, [&](TPartPoint& p) {
    p.fAvailParFac = p.GetParFac(false, eval);
    if (IsUnlinkedPartPointType(p.PointType)) return;
    if (ofType != 0 && !Wanted(ofType, p.PointType)) p.fAvailParFac = 0;
    if (const auto* d = KsDynCast<TPSShuntObject>(p.Participant)) {
      if ((useDC && DeadInCTG(d->TheBus)) || Dead(d->TheBus)) p.fAvailParFac = 0;
    }
    switch (p.PointType) {
      case ppntLoad:
        if (const auto* l = KsDynCast<TBusLoad>(p.Participant); l != nullptr && l->fstatus == 1) p.fAvailParFac = 0;
        break;
      case ppntGen:
        if (const auto* gen = KsDynCast<TGen>(p.Participant); gen != nullptr && gen->fGstatus == 1) p.fAvailParFac = 0;
        break;
      case ppntSShunt:
        if (auto* sh = KsDynCast<TSwitchedSHunt>(p.Participant);
            sh != nullptr && ((sh->fStatusBranch != nullptr && sh->fStatusBranch->getStatus() == 0) || sh->fstatus == 1))
          p.fAvailParFac = 0;
        break;
      case ppntBus: p.fAvailParFac = 0; break;
      case ppntInjGroup:
        if (TInjectionGroup* nested = Enterable(p, &here)) OfflinePass(*nested, ofType, useDC, eval, &here);
        break;
      default: break;
    }
  });
}

bool AnyAvail(const TInjectionGroup& g, TPartPointTypeSet ofType, const TPathNode* up) {
  const TPathNode here{&g, up};
  bool found = false;
  for (const auto& pp : g.Points) {
    const TPartPoint& p = *pp;
    if (!Wanted(WithGroups(ofType), p.PointType) || !InRestriction(g, p)) continue;
    if (p.PointType == ppntInjGroup) {
      const TInjectionGroup* nested = Enterable(p, &here);
      found = nested != nullptr && AnyAvail(*nested, ofType, &here);
    } else {
      found = std::abs(p.fAvailParFac) > 0;
    }
    if (found) return true;
  }
  return false;
}

void Normalize(const TInjectionGroup& g, std::vector<TPartPoint*>* points, std::vector<TPSElement*>* parts,
               std::vector<double>& facs, TPartPointTypeSet ofType, double scale, bool includeIG,
               const TPathNode* up) {
  const TPathNode here{&g, up};
  const TPartPointTypeSet kinds = WithGroups(ofType);
  const auto nestedAvail = [&](const TPartPoint& p) -> const TInjectionGroup* {
    const TInjectionGroup* nested = p.PointType == ppntInjGroup ? Enterable(p, &here) : nullptr;
    return nested != nullptr && AnyAvail(*nested, ofType, &here) ? nested : nullptr;
  };
  // A nested group without availability is still descended with 0, so its members are listed.
  double sum = 0;
  ForOwnPoints(g, kinds, [&](const TPartPoint& p) {
    if (p.PointType != ppntInjGroup || nestedAvail(p) != nullptr) sum += p.fAvailParFac;
  });
  ForOwnPoints(g, kinds, [&](const TPartPoint& p) {
    const TInjectionGroup* nested = nestedAvail(p);
    const double share = sum != 0 ? scale * p.fAvailParFac / sum : 0.0;
    if (p.PointType != ppntInjGroup || includeIG) {
      if (points != nullptr) points->push_back(const_cast<TPartPoint*>(&p));
      if (parts != nullptr) parts->push_back(p.Participant);
      facs.push_back(p.PointType != ppntInjGroup || nested != nullptr ? share : 0.0);
    }
    if (nested != nullptr) {
      Normalize(*nested, points, parts, facs, ofType, share, includeIG, &here);
    } else if (const TInjectionGroup* idle = p.PointType == ppntInjGroup ? Enterable(p, &here) : nullptr) {
      Normalize(*idle, points, parts, facs, ofType, 0.0, includeIG, &here);
    }
  });
}

// ---- Orders
int DeviceIDCompare(const std::string& a, const std::string& b) {
  const std::string x = UpperCase(Trim(a)), y = UpperCase(Trim(b));
  return x < y ? -1 : (x > y ? 1 : 0);
}
std::int32_t BusNumberOf(const TPSElement* e) {
  const TBus* b = BusOf(e);
  return b != nullptr ? b->fnum : 0;
}
bool ByAvail(const TPartPoint* a, const TPartPoint* b) { return a->fAvailParFac > b->fAvailParFac; }
bool ByAvailThenDevice(const TPartPoint* a, const TPartPoint* b) {
  if (a->fAvailParFac != b->fAvailParFac) return a->fAvailParFac > b->fAvailParFac;
  const auto* da = KsDynCast<TPSShuntObject>(a->Participant);
  const auto* db = KsDynCast<TPSShuntObject>(b->Participant);
  if (da != nullptr && db != nullptr) {
    const bool ga = KsDynCast<TGen>(da) != nullptr, gb = KsDynCast<TGen>(db) != nullptr;
    if (ga != gb) return ga;
    const std::int32_t na = BusNumberOf(da), nb = BusNumberOf(db);
    if (na != nb) return na < nb;
    return DeviceIDCompare(da->fID, db->fID) < 0;
  }
  if ((da != nullptr) != (db != nullptr)) return da != nullptr;
  const auto* ga = KsDynCast<TInjectionGroup>(a->Participant);
  const auto* gb = KsDynCast<TInjectionGroup>(b->Participant);
  const std::string na = ga ? UpperCase(Trim(ga->fName)) : std::string(), nb = gb ? UpperCase(Trim(gb->fName)) : std::string();
  return na < nb;
}

void GenOrder(const TInjectionGroup& g, std::vector<TPSElement*>& out, const TPathNode* up) {
  const TPathNode here{&g, up};
  ks_ig::TLease<TPartPoint*> own;
  ForOwnPoints(g, PartPointTypeBit(ppntGen) | PartPointTypeBit(ppntInjGroup), [&](TPartPoint& p) { own->push_back(&p); });
  std::sort(own->begin(), own->end(), ByAvail);
  for (TPartPoint* p : *own) {
    if (p->PointType == ppntInjGroup) {
      if (const TInjectionGroup* nested = Enterable(*p, &here)) GenOrder(*nested, out, &here);
    } else {
      out.push_back(p->Participant);
    }
  }
}

void GenLoadIGOrder(const TInjectionGroup& g, std::vector<TPSElement*>& out, TPartPointTypeSet ofType, bool includeIG,
                    const TPathNode* up) {
  const TPathNode here{&g, up};
  ks_ig::TLease<TPartPoint*> own;
  ForOwnPoints(g, ofType, [&](TPartPoint& p) { own->push_back(&p); });
  std::sort(own->begin(), own->end(), ByAvailThenDevice);
  for (TPartPoint* p : *own) {
    if (p->PointType != ppntInjGroup || includeIG) {
      out.push_back(p->Participant);
    } else if (const TInjectionGroup* nested = Enterable(*p, &here)) {
      GenLoadIGOrder(*nested, out, ofType, includeIG, &here);
    }
  }
}

void KindsOf(const TInjectionGroup& g, bool& hasGen, bool& hasLoad, bool& hasShunt, bool& hasIG, bool iterate,
             const TPathNode* up) {
  const TPathNode here{&g, up};
  for (const auto& p : g.Points) {
    if (hasGen || hasLoad || hasShunt || hasIG) return;
    switch (p->PointType) {
      case ppntGen: hasGen = true; break;
      case ppntLoad: hasLoad = true; break;
      case ppntSShunt: hasShunt = true; break;
      case ppntInjGroup: {
        hasIG = true;
        const TInjectionGroup* nested = iterate ? Enterable(*p, &here) : nullptr;
        if (nested != nullptr) {
          bool g2 = false, l2 = false, s2 = false, i2 = false;
          KindsOf(*nested, g2, l2, s2, i2, iterate, &here);
          hasGen |= g2;
          hasLoad |= l2;
          hasShunt |= s2;
          hasIG |= i2;
        }
        break;
      }
      default: break;
    }
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------
// The factor of one point

double TPartPoint::GetParFac(bool forceRecalc, TCTGEvaluatePartPointsType evaluate) {
  TPowerSystem* ps = TheGroup != nullptr ? TheGroup->ThePS : nullptr;
  const auto fromDict = [this](const std::unique_ptr<std::map<const TKsObject*, double>>& dict, double& out) {
    if (!dict) return false;
    const auto it = dict->find(this);
    if (it == dict->end()) return false;
    out = it->second;
    return true;
  };
  double result = 0;
  if (evaluate == cepptEvaluateInRef && !fFixedPF) {
    if (ps == nullptr || !fromDict(ps->CTGParFacDictRef, result)) result = 0;
  } else if (evaluate == cepptEvaluateForCTG && !fFixedPF && ps != nullptr && fromDict(ps->CTGParFacDict, result)) {
    // the contingency state's value
  } else if (fFixedPF && !forceRecalc) {
    result = parFac;
  } else {
    const double base = GetSystemMVABaseInPowerUnits();
    switch (PFType) {
      case pfSpecified: result = parFac; break;
      case pfGenMaxIncrease:
      case pfGenMaxDecrease:
      case pfGenMaxMW:
        if (const auto* g = KsDynCast<TGen>(Participant)) {
          result = PFType == pfGenMaxMW ? g->MaxMW() : g->ReservesWithinLimits(PFType == pfGenMaxIncrease ? 1 : -1, false);
          result *= base;
        }
        break;
      case pfLoadSize:
        if (const auto* l = KsDynCast<TBusLoad>(Participant)) result = l->MW(false) * base;
        break;
      case pfSShuntPosReserve:
      case pfSShuntNegReserve:
      case pfSShuntMaxMVR:
        if (auto* sh = KsDynCast<TSwitchedSHunt>(Participant)) {
          if (PFType == pfSShuntMaxMVR) {
            result = sh->MaxMVR(false, false);
          } else {
            double upB = 0, downB = 0;
            sh->ShuntRange(upB, downB, true);
            result = PFType == pfSShuntPosReserve ? upB : downB;
          }
          result *= base;
        }
        break;
      case pfField:
        if (Participant != nullptr && !FieldOrModelExpressionName.empty())
          result = EvaluateFieldOrExpressionReference(*Participant, ps, FieldOrModelExpressionName);
        break;
    }
  }
  if (!std::isfinite(result)) result = 0;
  parFac = result;
  return result;
}

double TPartPoint::GetNormalizedParFacGeneric() const {
  return RequestingGroup != nullptr ? RequestingGroup->GetPartPointNormalizedParFacGeneric(this) : 0.0;
}

// ---------------------------------------------------------------------------------------
// Lists

void TInjectionGroup::GetListOfInjectionGroupPartPoints(std::vector<TPartPoint*>& list, TPartPointTypeSet ofType,
                                                        bool flatten, TInjectionGroup* requestingGroup) const {
  struct TFrame {
    const TInjectionGroup* Group;
    std::size_t Next;
  };
  ks_ig::TLease<TFrame> frames;
  frames->push_back({this, 0});
  const auto onPath = [&frames](const TInjectionGroup* g) {
    return std::any_of(frames->begin(), frames->end(), [g](const TFrame& f) { return f.Group == g; });
  };
  while (!frames->empty()) {
    TFrame& f = frames->back();
    if (f.Next >= f.Group->Points.size()) {
      frames->pop_back();
      continue;
    }
    const TInjectionGroup& g = *f.Group;
    TPartPoint* p = g.Points[f.Next++].get();
    if (Wanted(ofType, p->PointType) && InRestriction(g, *p)) {
      if (requestingGroup != nullptr) p->RequestingGroup = requestingGroup;
      list.push_back(p);
    }
    if (!flatten) continue;
    const TInjectionGroup* nested = NestedOf(*p);
    if (nested != nullptr && !nested->CircularReferenceFound && !onPath(nested)) frames->push_back({nested, 0});
  }
}

void TInjectionGroup::GetListOfParticipants(std::vector<TPSElement*>& list, TPartPointTypeSet ofType) const {
  list.clear();
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, ofType, true, nullptr);
  for (TPartPoint* p : *points) list.push_back(p->Participant);
}

void TInjectionGroup::GetListOfParticipantsAndParFacs(std::vector<TPSElement*>& list, std::vector<double>& parFacs,
                                                      TPartPointTypeSet ofType) const {
  list.clear();
  parFacs.clear();
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, ofType, true, nullptr);
  for (TPartPoint* p : *points) {
    list.push_back(p->Participant);
    parFacs.push_back(p->GetParFac(false, cepptNone));
  }
}

bool TInjectionGroup::FindAnotherGroupInThisGroup(const TInjectionGroup* another) const {
  if (CircularReferenceFound || another == nullptr) return false;
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, PartPointTypeBit(ppntInjGroup) | PartPointTypeBit(ppntInjGroupUnlinked),
                                    true, nullptr);
  return std::any_of(points->begin(), points->end(), [another](const TPartPoint* p) { return p->Participant == another; });
}

bool TInjectionGroup::ContainsObject(const TKsObject* element) const {
  if (element == nullptr) return false;
  const auto* bus = KsDynCast<TBus>(element);
  if (bus == nullptr && KsDynCast<TPSShuntObject>(element) == nullptr) return false;
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, 0, true, nullptr);
  for (const TPartPoint* p : *points) {
    if (p->Participant == nullptr) continue;
    if (bus == nullptr) {
      if (p->Participant == element) return true;
    } else if (p->PointType == ppntBus) {
      if (p->Participant == element) return true;
    } else if (p->PointType == ppntGen || p->PointType == ppntLoad || p->PointType == ppntSShunt) {
      if (BusOf(p->Participant) == bus) return true;
    }
  }
  return false;
}

void TInjectionGroup::HasGenLoadShuntIG(bool& hasGen, bool& hasLoad, bool& hasShunt, bool& hasIG, bool iterate) const {
  hasGen = hasLoad = hasShunt = hasIG = false;
  KindsOf(*this, hasGen, hasLoad, hasShunt, hasIG, iterate, nullptr);
}

void TInjectionGroup::GetListOfGenParticipantsInOrder(std::vector<TPSElement*>& list) const {
  if (CircularReferenceFound) return;
  GenOrder(*this, list, nullptr);
}

void TInjectionGroup::GetListOfGenLoadIGParticipantsInOrder(std::vector<TPSElement*>& list, TPartPointTypeSet ofType,
                                                            bool includeInjGroupInResults) const {
  if (CircularReferenceFound) return;
  GenLoadIGOrder(*this, list, ofType, includeInjGroupInResults, nullptr);
}

// ---------------------------------------------------------------------------------------
// Availability and normalisation

void TInjectionGroup::SetAvailParFac(const TAvailOptions& options) { AvailPass(*this, options, nullptr); }

void TInjectionGroup::SetAvailParFac(float mwChange, bool enforceAGC, bool enforceGenLimits, bool enforcePosLoad,
                                     TPartPointTypeSet ofType) {
  TAvailOptions o;
  o.CheckAGCable = enforceAGC;
  o.EnforceGenLimits = enforceGenLimits;
  o.EnforcePosLoad = enforcePosLoad;
  o.Amt = mwChange;
  o.OfType = ofType;
  o.CheckOnLineLoad = o.CheckOnLineGen = true;
  SetAvailParFac(o);
}

void TInjectionGroup::SetAvailParFacForOfflinePoints(TPartPointTypeSet ofType, bool useDCCTGCalculation,
                                                     TCTGEvaluatePartPointsType evaluate) {
  OfflinePass(*this, ofType, useDCCTGCalculation, evaluate, nullptr);
}

// The linear contingency state's own status of a device is not kept yet: the device's own
// status stands for it.
void TInjectionGroup::SetAvailParFacForMWEffectAndBestFit(bool useDC, bool doMWEffect,
                                                          TCTGEvaluatePartPointsType evaluate) {
  ForOwnPoints(*this, 0, [&](TPartPoint& p) {
    p.fAvailParFac = doMWEffect ? p.GetParFac(false, evaluate) : 99999.0;
    if (const auto* l = KsDynCast<TBusLoad>(p.Participant); l != nullptr && p.PointType == ppntLoad) {
      if (useDC ? (DeadInCTG(l->TheBus) || l->fstatus == 0) : !l->Online()) p.fAvailParFac = 0;
    } else if (const auto* g = KsDynCast<TGen>(p.Participant); g != nullptr && p.PointType == ppntGen) {
      if (useDC ? !(g->fGstatus == 1 && g->TheBus != nullptr && g->TheBus->StatusInCTG == 1) : !g->Online(false))
        p.fAvailParFac = 0;
    }
  });
}

bool TInjectionGroup::IsThereAvailParFac(TPartPointTypeSet ofType) const { return AnyAvail(*this, ofType, nullptr); }

void TInjectionGroup::NormalizeParFacs(std::vector<TPartPoint*>* points, std::vector<TPSElement*>* participants,
                                       std::vector<double>& parFacs, TPartPointTypeSet ofType, double scalingFactor,
                                       bool includeInjGroupInResults) const {
  Normalize(*this, points, participants, parFacs, ofType, scalingFactor, includeInjGroupInResults, nullptr);
}

void TInjectionGroup::GetListOfObjectsAndNormalizedParFacs(std::vector<TPartPoint*>* points,
                                                           std::vector<TPSElement*>* participants,
                                                           std::vector<double>& parFacs, const TAvailOptions& options,
                                                           bool includeInjGroupInResults) {
  if (points != nullptr) points->clear();
  if (participants != nullptr) participants->clear();
  parFacs.clear();
  if (CircularReferenceFound) return;
  TAvailOptions o = options;
  o.UseEconomicLimits = false;
  SetAvailParFac(o);
  NormalizeParFacs(points, participants, parFacs, o.OfType, 1.0, includeInjGroupInResults);
}

double TInjectionGroup::GetPartPointNormalizedParFacGeneric(const TPartPoint* point) {
  if (CircularReferenceFound || point == nullptr) return 0;
  TAvailOptions o;
  o.OfType = 339;
  o.CheckOnLineGen = true;
  o.UseAGCFlagForScaleOnly = true;
  ks_ig::TLease<TPartPoint*> points;
  ks_ig::TLease<double> facs;
  GetListOfObjectsAndNormalizedParFacs(points.get(), nullptr, *facs, o, true);
  const auto it = std::find(points->begin(), points->end(), point);
  if (it == points->end()) return 0;
  return 100.0 * (*facs)[static_cast<std::size_t>(it - points->begin())];
}

void TInjectionGroup::GetTotalLoadAndGenPF(double& totalGenPF, double& totalLoadPF) const {
  ks_ig::TLease<TPSElement*> parts;
  ks_ig::TLease<double> facs;
  GetListOfParticipantsAndParFacs(*parts, *facs, 0);
  for (std::size_t i = 0; i < parts->size(); ++i) {
    if (KsDynCast<TGen>((*parts)[i]) != nullptr) totalGenPF += (*facs)[i];
    else if (KsDynCast<TBusLoad>((*parts)[i]) != nullptr) totalLoadPF += (*facs)[i];
  }
}

void TInjectionGroup::TurnParticipatingGeneratorsOffAGC() {
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, PartPointTypeBit(ppntGen), true, nullptr);
  for (TPartPoint* p : *points)
    if (auto* g = KsDynCast<TGen>(p->Participant); g != nullptr && p->GetParFac(false, cepptNone) > 1e-4)
      g->fAGCable = false;
}

// A dead unit that breakers could energise counts as not available until the breaker
// search reaches the case (canLookForBreakers then finds nothing).
void TInjectionGroup::CheckAvailableGenAndSameIslandsForEconomicMeritOrder(bool checkAGCAble, bool,
                                                                           bool& gensAvailable, bool& sameIsland,
                                                                           bool& containsSlack, TBus*& theSlack) const {
  gensAvailable = false;
  sameIsland = true;
  containsSlack = false;
  theSlack = nullptr;
  bool logged = false;
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, PartPointTypeBit(ppntGen), true, nullptr);
  for (const TPartPoint* p : *points) {
    const auto* g = KsDynCast<TGen>(p->Participant);
    if (g == nullptr || (checkAGCAble && !g->fAGCable) || g->fEconomicMaxMW <= 0) continue;
    const TBus* b = g->TheBus;
    if (Dead(b)) continue;
    gensAvailable = true;
    if (b->IsSlack()) containsSlack = true;
    TBus* slack = b->pIsland != nullptr ? b->pIsland->slack : nullptr;
    if (theSlack == nullptr) {
      theSlack = slack;
    } else if (slack != theSlack) {
      sameIsland = false;
      if (!logged) {
        AddToMessageLogWithColors("The following generators result in " + WhoAmISimpleString() +
                        " not being contained in a single island:", clBlack, clWhite, false);
        logged = true;
      }
      AddToMessageLogWithColors("      " + g->WhoAmISimpleString(), clBlack, clWhite, false);
    }
  }
}

void TInjectionGroup::GetEnergizedBusForGensForEconomicMeritOrder(std::map<TBus*, TBus*>* genDict) const {
  if (genDict == nullptr) return;
  genDict->clear();
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, PartPointTypeBit(ppntGen), true, nullptr);
  for (const TPartPoint* p : *points) {
    const auto* g = KsDynCast<TGen>(p->Participant);
    if (g == nullptr || g->TheBus == nullptr || genDict->count(g->TheBus) != 0) continue;
    (*genDict)[g->TheBus] = Dead(g->TheBus) ? nullptr : g->TheBus;
  }
}
