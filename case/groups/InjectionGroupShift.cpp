// Injection-group power shifting: a change spread over the participants by their normalised
// factors, or handed to an ordered mode (in order with opening, economic commitment, in
// order with starting units). An injection change is positive when generation rises or
// load falls; powers are per unit. Nothing raises: the change applied is answered, the
// maxed-out flag reports exhaustion and the remainder is the caller's. No NaN or infinity
// reaches the case: a zero denominator leaves that load unchanged.
#include <algorithm>
#include <cmath>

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

namespace {
constexpr double kAmtTolerance = 1e-5;
constexpr TPartPointTypeSet kGens = PartPointTypeBit(ppntGen);
constexpr TPartPointTypeSet kLoads = PartPointTypeBit(ppntLoad);
constexpr TPartPointTypeSet kGroups = PartPointTypeBit(ppntInjGroup);

bool Finite(double v) { return std::isfinite(v); }
// tan(arccos(pf)) in single precision, 0 outside -1..1.
double TanAcos(float pf) {
  if (!(pf >= -1.0f && pf <= 1.0f)) return 0;
  const float t = std::tan(std::acos(pf));
  return Finite(t) ? t : 0.0;
}
void AddToMismatch(TPowerSystem* ps, const TBus* bus, double value) {
  if (ps == nullptr || bus == nullptr || !bus->NotSlack() || !Finite(value)) return;
  const auto pos = static_cast<std::size_t>(bus->fybspos);
  if (bus->fybspos >= 0 && pos < ps->PMismatch.size()) ps->PMismatch[pos] += value;
}
void AddToArea(TPSShuntObject* device, bool modify, double applied) {
  if (!modify || device == nullptr) return;
  if (TArea* area = device->GetShuntObjectArea()) area->fCTGLinearInjectionChange += static_cast<float>(applied);
}
double ClampToRange(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

// The ZIP split of a load change at voltage v; false when the denominator is 0.
bool ZipBase(double change, double s, double i, double z, double v, double& base) {
  const double den = s + i * v + z * v * v;
  if (den == 0 || !Finite(den)) return false;
  base = change / den;
  return Finite(base);
}

// Applies one load's share; answers the injection change it contributes.
double ShiftLoad(TInjectionGroup& group, TBusLoad& load, double share, const TInjectionGroup::TShiftOptions& o) {
  TPowerSystem* ps = group.ThePS;
  const bool dc = ps != nullptr && ps->DCPFMode();
  const TBus* bus = load.TheBus;
  double dL = -share;
  if (o.UseDCCTGCalculation && (bus == nullptr || bus->StatusInCTG == 0)) dL = 0;
  else if (o.CheckOnLineLoad && (load.fstatus == 0 || bus == nullptr || bus->fstatus == 0)) dL = 0;
  else if (o.UseAGCFlagForScaleOnly && !load.LoadAGCAble()) dL = 0;
  else if (o.EnforcePosLoad && dL < 0 && dL + load.MW(dc) < 0) dL = -load.MW(dc);
  const double mwScale = load.MWScaling(true), mvrScale = load.MVRScaling();
  double dQ = 0;
  if (o.powerfac == 0) {
    dQ = dL;
    dL = 0;
  } else if (o.powerfac < 0) {
    const float p0 = load.NominalMW(!o.CheckOnLineLoad, dc) * static_cast<float>(mwScale);
    const float q0 = load.NominalMVR(!o.CheckOnLineLoad, dc) * static_cast<float>(mvrScale);
    if (p0 != 0) {
      if (!load.IGInitPFSet) load.SetIGInitPF(dc, true, !o.CheckOnLineLoad);
      dQ = dL * TanAcos(load.IGInitPF) * o.pfQMult;
      if (q0 / p0 < 0) dQ = -dQ;
    }
  } else {
    dQ = dL * TanAcos(o.powerfac);
  }
  if (!load.ScaleMvarWithInjectionGroup) dQ = 0;
  const double applied = -dL;
  if (o.UseDCCTGCalculation) {
    AddToMismatch(ps, bus, applied);
    return applied;
  }
  if (dL == 0 && dQ == 0) return applied;
  // A scaling factor of 0 cannot take a change: the load stays as it is.
  if (mwScale == 0 || mvrScale == 0 || !Finite(mwScale) || !Finite(mvrScale)) return 0;
  if (o.UseZIPFactors == pvcZIPConstantPower) {
    load.AddLoad(static_cast<float>(dL / mwScale), static_cast<float>(dQ / mvrScale), 0, 0, 0, 0);
    return applied;
  }
  double sP = 1, iP = 0, zP = 0, sQ = 1, iQ = 0, zQ = 0;
  if (o.UseZIPFactors == pvcZIPSpecify) {
    sP = o.Seller ? o.Sellerpfs : o.Buyerpfs;
    iP = o.Seller ? o.Sellerpfi : o.Buyerpfi;
    zP = o.Seller ? o.Sellerpfz : o.Buyerpfz;
    sQ = o.Seller ? o.SellerpfQs : o.BuyerpfQs;
    iQ = o.Seller ? o.SellerpfQi : o.BuyerpfQi;
    zQ = o.Seller ? o.SellerpfQz : o.BuyerpfQz;
  } else {
    const double pt = static_cast<double>(load.fsmw) + load.fimw + load.fzmw;
    if (pt != 0) {
      sP = load.fsmw / pt;
      iP = load.fimw / pt;
      zP = load.fzmw / pt;
    }
    const double qt = static_cast<double>(load.fsmvr) + load.fimvr + load.fzmvr;
    if (qt != 0) {
      sQ = load.fsmvr / qt;
      iQ = load.fimvr / qt;
      zQ = load.fzmvr / qt;
    }
  }
  const double v = bus != nullptr ? bus->fvolt : 1.0;
  double mwBase = 0, mvarBase = 0;
  if (o.powerfac == 0) {
    if (!ZipBase(dQ, sQ, iQ, zQ, v, mvarBase)) return 0;
  } else {
    if (!ZipBase(dL, sP, iP, zP, v, mwBase)) return 0;
    if (o.powerfac < 0) {
      if (load.IGInitPFSet) {
        mvarBase = mwBase * TanAcos(load.IGInitPF) * o.pfQMult;
        const double p = load.MW(dc), q = load.MVR(dc);
        if (p != 0 && q / p < 0) mvarBase = -mvarBase;
      }
    } else {
      mvarBase = mwBase * TanAcos(o.powerfac);
    }
  }
  if (!load.ScaleMvarWithInjectionGroup) mvarBase = 0;
  load.AddLoad(static_cast<float>(mwBase * sP / mwScale), static_cast<float>(mvarBase * sQ / mvrScale),
               static_cast<float>(mwBase * iP / mwScale), static_cast<float>(mvarBase * iQ / mvrScale),
               static_cast<float>(mwBase * zP / mwScale), static_cast<float>(mvarBase * zQ / mvrScale));
  return applied;
}

double ShiftGen(TInjectionGroup& group, TGen& gen, double share, const TInjectionGroup::TShiftOptions& o) {
  const double g = gen.TermMW(false);
  const TBus* bus = gen.TheBus;
  if (o.UseDCCTGCalculation && (bus == nullptr || bus->StatusInCTG == 0)) {
    share = 0;
  } else if (o.UseAGCFlagForScaleOnly && !gen.agcable()) {
    share = 0;
  } else if (o.EnforceGenLimits) {
    if (g + share > gen.MaxMW() && share > 0) share = gen.MaxMW() - g;
    if (gen.MinMW() > g + share && share < 0) share = gen.MinMW() - g;
  }
  if (o.UseDCCTGCalculation) {
    AddToMismatch(group.ThePS, bus, share);
    return share;
  }
  gen.MWRef = static_cast<float>(g + share);
  if (bus != nullptr && bus->IsSlack()) gen.mwsetpoint = gen.MWRef;
  if (o.DoSetAGCAbleOff) gen.fAGCable = false;
  gen.UpdateMVRLimits();
  return share;
}

double ShiftShunt(TInjectionGroup& group, TSwitchedSHunt& sh, double share, const TInjectionGroup::TShiftOptions& o) {
  const TBus* bus = sh.TheBus;
  double dN = share;
  if (o.UseDCCTGCalculation) {
    if (bus == nullptr || bus->StatusInCTG == 0) dN = 0;
  } else if (o.CheckOnLineGen && (!sh.StatusIncludingReferenceLineStatusBoolean() || bus == nullptr || bus->fstatus == 0)) {
    dN = 0;
  }
  if (o.powerfac != 0) dN = 0;
  TPowerSystem* ps = group.ThePS;
  if (ps != nullptr && !ps->DCPFMode() && !o.UseDCCTGCalculation && dN != 0)
    sh.changeNomValue(ps->YBus, static_cast<float>(sh.PRIVATE_NomValue + dN));
  return share;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Proportional shifting

double TInjectionGroup::ShiftPower(double amt, const TShiftOptions& options, double& slackOut, bool& maxedOut) {
  slackOut = 0;
  if (!Finite(amt)) return 0;
  TShiftOptions o = options;
  bool hasGen = false, hasLoad = false, hasShunt = false, hasIG = false;
  HasGenLoadShuntIG(hasGen, hasLoad, hasShunt, hasIG, true);
  if (o.powerfac != 0) o.PointTypeToMove &= static_cast<TPartPointTypeSet>(~PartPointTypeBit(ppntSShunt));
  if (o.DoEconomicMeritOrder == igemotNo) {
    TAvailOptions a;
    a.CheckAGCable = o.EnforceAGC;
    a.EnforcePosLoad = o.EnforcePosLoad;
    a.EnforceGenLimits = o.EnforceGenLimits;
    a.Amt = amt;
    a.UseDCCTGCalculation = o.UseDCCTGCalculation;
    a.OfType = o.PointTypeToMove;
    a.CheckOnLineLoad = o.CheckOnLineLoad;
    a.CheckOnLineGen = o.CheckOnLineGen;
    a.UseAGCFlagForScaleOnly = o.UseAGCFlagForScaleOnly;
    a.EvaluateInRefStateType = o.EvaluateInRefStateType;
    SetAvailParFac(a);
  }
  if (o.dispatchInOrder) {
    if (o.DoEconomicMeritOrder == igemotNo && (hasGen || hasLoad))
      return shiftGensInOrder(amt, o.MeritOrderOpen, maxedOut, o.ModifyAreaCTGLinearInjectionChange,
                              o.UseDCCTGCalculation, o.CheckForGenOverlap, slackOut, o.MeritOrderOpenExceed, hasGen,
                              hasLoad, o.DoSetAGCAbleOff);
    if (o.DoEconomicMeritOrder == igemotYes && hasGen)
      return ShiftGensInEconomicOrder(amt, o.DoCheckForBreakersToClose, o.EnforceGenLimits, o.EnforceAGC, maxedOut);
    if (o.DoEconomicMeritOrder == igemotMeritClose && hasGen)
      return ShiftGensInOrderAndClose(amt, maxedOut, o.DoCheckForBreakersToClose, o.EnforceAGC);
  }
  if (!IsThereAvailParFac(o.PointTypeToMove)) {
    maxedOut = true;
    return 0;
  }
  ks_ig::TLease<TPSElement*> parts;
  ks_ig::TLease<double> facs;
  NormalizeParFacs(nullptr, parts.get(), *facs, o.PointTypeToMove, 1.0, false);
  double result = 0;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    TPSElement* e = (*parts)[i];
    const double share = (*facs)[i] * amt;
    double applied = 0;
    TPSShuntObject* device = nullptr;
    if (auto* load = KsDynCast<TBusLoad>(e)) {
      applied = ShiftLoad(*this, *load, share, o);
      device = load;
    } else if (auto* gen = KsDynCast<TGen>(e)) {
      applied = ShiftGen(*this, *gen, share, o);
      device = gen;
    } else if (auto* sh = KsDynCast<TSwitchedSHunt>(e)) {
      applied = ShiftShunt(*this, *sh, share, o);
      device = sh;
    } else {
      continue;
    }
    if (!Finite(applied)) applied = 0;
    AddToArea(device, o.ModifyAreaCTGLinearInjectionChange, applied);
    result += applied;
  }
  return result;
}

double TInjectionGroup::ShiftPower(double amount, float powerFactor, bool, bool& maxedOut, bool enforceAGC,
                                   bool enforceGenLimits, bool enforcePosLoad, bool dispatchInOrder,
                                   TIGEconMeritOrderType doEconomicMeritOrder, bool useZIPFactors, float pfQMult) {
  TShiftOptions o;
  o.powerfac = powerFactor;
  o.EnforceAGC = enforceAGC;
  o.EnforceGenLimits = enforceGenLimits;
  o.EnforcePosLoad = enforcePosLoad;
  o.dispatchInOrder = dispatchInOrder;
  o.DoEconomicMeritOrder = doEconomicMeritOrder;
  o.UseZIPFactors = useZIPFactors ? pvcZIPExistingRatios : pvcZIPConstantPower;
  o.pfQMult = pfQMult;
  o.CheckOnLineLoad = o.CheckOnLineGen = true;
  o.PointTypeToMove = kGens | kLoads;
  double slack = 0;
  return ShiftPower(amount, o, slack, maxedOut);
}

// ---------------------------------------------------------------------------------------
// In order, with opening of whole units and loads

namespace {
struct TInOrder {
  TInjectionGroup& Group;
  double amt;
  double result = 0;
  double& GenOverlap;
  bool UseDC, CheckForGenOverlap, Exceed, ModifyArea, SetAGCOff;

  // The linear contingency state's own device status is not kept yet: the device's stands for it.
  TGen* CheckGen(TGen* g, int dir, bool opening) const {
    if (g == nullptr) return nullptr;
    if (UseDC) {
      const bool live = g->fGstatus == 1 && g->TheBus != nullptr && g->TheBus->StatusInCTG == 1;
      return live && (opening || g->hasReservesInDirectionIgnoreOnline(dir)) ? g : nullptr;
    }
    if (opening) return g->Online(false) ? g : nullptr;
    return g->hasReservesInDirection(dir) ? g : nullptr;
  }
  TBusLoad* CheckLoad(TBusLoad* l, int dir, bool opening) const {
    if (l == nullptr) return nullptr;
    TPowerSystem* ps = Group.ThePS;
    const bool dc = ps != nullptr && ps->DCPFMode();
    if (UseDC) {
      const bool live = l->TheBus != nullptr && l->TheBus->StatusInCTG != 0 && l->fstatus != 0;
      return live && (opening || l->HasReservesInDirectionForCTG(-dir, dc, true)) ? l : nullptr;
    }
    if (opening) return l->Online() ? l : nullptr;
    return l->HasReservesInDirectionForCTG(-dir, dc, false) ? l : nullptr;
  }
  // Whether the unit was dropped by the merit order already (its recorded MW in overlap).
  bool RecordedDrop(const TGen*, double& overlap) const {
    overlap = 0;
    return false;
  }
  void OpenGen(TGen* g) {
    double overlap = 0;
    if (CheckForGenOverlap && RecordedDrop(g, overlap)) {
      amt += overlap;
      result -= overlap;
      GenOverlap += overlap;
      amt = std::min(amt, 0.0);
      return;
    }
    if (CheckGen(g, amt > 0 ? 1 : -1, true) == nullptr || g->MWRef < 0) return;
    const double change = -g->MWRef;
    if (amt - change > 0 && !Exceed) return;
    if (UseDC) AddToMismatch(Group.ThePS, g->TheBus, change);
    else g->ChangeStatus(0);
    result += change;
    amt -= change;
    AddToArea(g, ModifyArea, change);
    amt = std::min(amt, 0.0);
  }
  void OpenLoad(TBusLoad* l) {
    if (CheckLoad(l, amt > 0 ? 1 : -1, true) == nullptr) return;
    TPowerSystem* ps = Group.ThePS;
    const bool dc = ps != nullptr && ps->DCPFMode();
    const double net = static_cast<double>(l->MWIS(dc)) - l->DistGenMWIS(dc);
    if (net < 0) return;
    if (amt - net < 0 && !Exceed) return;
    if (UseDC) AddToMismatch(ps, l->TheBus, net);
    else l->fstatus = 0;
    result += net;
    amt -= net;
    AddToArea(l, ModifyArea, net);
    amt = std::max(amt, 0.0);
  }
  void MoveGen(TGen* g, int dir) {
    if (CheckGen(g, dir, false) == nullptr) return;
    double change = 0;
    if (UseDC) {
      const double now = g->MWRef;
      change = ClampToRange(now + amt, g->MinMW(), g->MaxMW()) - now;
      AddToMismatch(Group.ThePS, g->TheBus, change);
    } else {
      change = g->ChangeMWRef(amt, gmleForce, -1, true);
      if (SetAGCOff) g->fAGCable = false;
    }
    if (!Finite(change)) change = 0;
    result += change;
    amt -= change;
    AddToArea(g, ModifyArea, change);
  }
  void MoveLoad(TBusLoad* l, int dir) {
    if (CheckLoad(l, dir, false) == nullptr) return;
    TPowerSystem* ps = Group.ThePS;
    const bool dc = ps != nullptr && ps->DCPFMode();
    const double cur = l->MWIS(dc);
    double dL = 0;
    if (l->fMinLoadMW != 0 || l->fMaxLoadMW != 0) dL = ClampToRange(cur - amt, l->fMinLoadMW, l->fMaxLoadMW) - cur;
    else if (amt > 0) dL = cur > amt ? -amt : -cur;
    if (UseDC) {
      AddToMismatch(ps, l->TheBus, -dL);
    } else if (dL != 0) {
      const double mwScale = l->MWScaling(true), mvrScale = l->MVRScaling();
      if (mwScale == 0 || mvrScale == 0) return;  // cannot express the change
      const double p = l->NominalMW(false, dc) * mwScale, q = l->NominalMVR(false, dc) * mvrScale;
      double dQ = dL * std::tan(std::acos(std::cos(std::atan2(q, p))));
      if (!Finite(dQ) || !l->ScaleMvarWithInjectionGroup) dQ = 0;
      l->AddLoad(static_cast<float>(dL / mwScale), static_cast<float>(dQ / mvrScale), 0, 0, 0, 0);
    }
    result -= dL;
    amt += dL;
    AddToArea(l, ModifyArea, -dL);
  }
  // A nested group opened whole, only when its total does not exceed what is left.
  void OpenNested(TInjectionGroup& nested, bool gens) {
    ks_ig::TLease<TPSElement*> parts;
    nested.GetListOfParticipants(*parts, gens ? kGens : kLoads);
    const int dir = amt > 0 ? 1 : -1;
    double total = 0, overlapSum = 0;
    TPowerSystem* ps = Group.ThePS;
    const bool dc = ps != nullptr && ps->DCPFMode();
    for (TPSElement* e : *parts) {
      if (gens) {
        auto* g = KsDynCast<TGen>(e);
        double overlap = 0;
        if (CheckForGenOverlap && RecordedDrop(g, overlap)) {
          overlapSum += overlap;
          continue;
        }
        if (CheckGen(g, dir, true) != nullptr && g->MWRef >= 0) total += g->MWRef;
      } else if (auto* l = CheckLoad(KsDynCast<TBusLoad>(e), dir, true)) {
        const double net = static_cast<double>(l->MWIS(dc)) - l->DistGenMWIS(dc);
        if (net >= 0) total += net;
      }
    }
    if (gens) {
      amt += overlapSum;
      result -= overlapSum;
      GenOverlap += overlapSum;
      amt = std::min(amt, 0.0);
      if (!(amt + total < 0 || Exceed)) return;
    } else if (!(amt - total > 0 || Exceed)) {
      return;
    }
    const bool saved = Exceed;
    Exceed = true;  // the group goes whole
    for (TPSElement* e : *parts) {
      if (gens) OpenGen(KsDynCast<TGen>(e));
      else OpenLoad(KsDynCast<TBusLoad>(e));
    }
    Exceed = saved;
  }
};
}  // namespace

double TInjectionGroup::shiftGensInOrder(double amt, bool meritOrderOpen, bool& maxedOut,
                                         bool modifyAreaCTGLinearInjectionChange, bool useDCCTGCalculation,
                                         bool checkForGenOverlap, double& genOverlap, bool meritOrderOpenExceed,
                                         bool hasGen, bool hasLoad, bool doSetAGCAbleOff) {
  maxedOut = false;
  genOverlap = 0;
  TInOrder w{*this, amt, 0, genOverlap, useDCCTGCalculation, checkForGenOverlap, meritOrderOpenExceed,
             modifyAreaCTGLinearInjectionChange, doSetAGCAbleOff};
  const bool opening = (meritOrderOpen && amt > 0 && hasLoad) || (amt < 0 && hasGen);
  ks_ig::TLease<TPSElement*> items;
  if (opening) GetListOfGenLoadIGParticipantsInOrder(*items, (amt > 0 ? kLoads : kGens) | kGroups, true);
  else GetListOfGenLoadIGParticipantsInOrder(*items, kGens | kLoads | kGroups, false);
  std::size_t i = 0;
  for (; i < items->size() && std::abs(w.amt) > kAmtTolerance; ++i) {
    TPSElement* e = (*items)[i];
    const int dir = w.amt > 0 ? 1 : (w.amt < 0 ? -1 : 0);
    if (auto* g = KsDynCast<TGen>(e)) {
      if (opening) w.OpenGen(g);
      else w.MoveGen(g, dir);
    } else if (auto* l = KsDynCast<TBusLoad>(e)) {
      if (opening) w.OpenLoad(l);
      else w.MoveLoad(l, dir);
    } else if (auto* nested = KsDynCast<TInjectionGroup>(e); nested != nullptr && opening) {
      if (nested != this && !nested->CircularReferenceFound) w.OpenNested(*nested, amt < 0);
    }
  }
  if (std::abs(w.amt) > kAmtTolerance && i >= items->size()) maxedOut = true;
  return w.result;
}

// ---------------------------------------------------------------------------------------
// Economic and merit-close modes

namespace {
bool ByFactorThenBusAndID(const TPartPoint* a, const TPartPoint* b) {
  if (a->fAvailParFac != b->fAvailParFac) return a->fAvailParFac > b->fAvailParFac;
  const auto* ga = KsDynCast<TGen>(a->Participant);
  const auto* gb = KsDynCast<TGen>(b->Participant);
  const std::int32_t na = ga && ga->TheBus ? ga->TheBus->fnum : 0, nb = gb && gb->TheBus ? gb->TheBus->fnum : 0;
  if (na != nb) return na < nb;
  return UpperCase(Trim(ga ? ga->fID : std::string())) < UpperCase(Trim(gb ? gb->fID : std::string()));
}
bool Energized(const TGen& g) { return g.TheBus != nullptr && g.TheBus->fstatus == 1; }
void Commit(TGen& g) {
  if (g.fGstatus == 0) {
    g.ChangeStatus(1);
    g.mvr = 0;
  }
}
}  // namespace

// Generator points (nested groups expanded) in economic order: normalised factors with every
// check off written into their available factors.
static void EconomicOrder(TInjectionGroup& group, std::vector<TPartPoint*>& points) {
  TInjectionGroup::TAvailOptions o;
  o.OfType = kGens;
  ks_ig::TLease<double> facs;
  group.GetListOfObjectsAndNormalizedParFacs(&points, nullptr, *facs, o, false);
  for (std::size_t i = 0; i < points.size(); ++i) points[i]->fAvailParFac = (*facs)[i];
  std::erase_if(points, [](const TPartPoint* p) { return KsDynCast<TGen>(p->Participant) == nullptr; });
  std::sort(points.begin(), points.end(), ByFactorThenBusAndID);
}

// Dead units that breakers would energise are left out until the breaker search reaches the case.
double TInjectionGroup::ShiftGensInOrderAndClose(double amt, bool& maxedOut, bool, bool enforceAGC) {
  maxedOut = false;
  double result = 0;
  ks_ig::TLease<TPartPoint*> points;
  EconomicOrder(*this, *points);
  const int dir = amt > 0 ? 1 : (amt < 0 ? -1 : 0);
  std::size_t k = 0;
  for (; k < points->size() && std::abs(amt) > kAmtTolerance; ++k) {
    auto* g = KsDynCast<TGen>((*points)[k]->Participant);
    double change = 0;
    if (g->fEconomicMaxMW > 0 && (!enforceAGC || g->fAGCable)) {
      if (dir > 0 && (Energized(*g) || g->TempCloseBreakerObject != nullptr)) {
        if (!g->Online(false)) {
          if (g->fGstatus == 0) Commit(*g);
          g->SetMWRef(0);
        }
        change = g->ChangeMWRef(amt, gmleForceEconomicMax, -1, true);
      } else if (dir < 0 && g->Online(false)) {
        change = g->ChangeMWRef(amt, gmleForceEconomicMin, -1, true);
      }
    }
    if (!Finite(change)) change = 0;
    result += change;
    amt -= change;
  }
  if (std::abs(amt) > kAmtTolerance && k >= points->size()) maxedOut = true;
  return result;
}

double TInjectionGroup::ShiftGensInEconomicOrder(double changeAmt, bool, bool enforceGenLimits, bool enforceAGC,
                                                 bool& maxedOut) {
  maxedOut = false;
  ks_ig::TLease<TPartPoint*> points;
  EconomicOrder(*this, *points);
  double sum0 = 0;
  for (TPartPoint* p : *points) sum0 += KsDynCast<TGen>(p->Participant)->TermMW(false);
  const double target = changeAmt + sum0;
  if (!Finite(target)) {
    maxedOut = true;
    return 0;
  }
  ks_ig::TLease<TPSElement*> candidates;
  TGen* tooLarge = nullptr;
  for (TPartPoint* p : *points) {
    auto* g = KsDynCast<TGen>(p->Participant);
    if (g->fEconomicMaxMW <= 0 || (enforceAGC && !g->fAGCable)) {
      g->ChangeStatus(0);
    } else if (Energized(*g) || g->TempCloseBreakerObject != nullptr) {
      candidates->push_back(g);
      if (candidates->size() == 1 && g->MinMW() > target) {
        tooLarge = g;
        break;
      }
    }
  }
  if (tooLarge != nullptr) {
    maxedOut = true;
    for (TPartPoint* p : *points) {
      auto* g = KsDynCast<TGen>(p->Participant);
      if (g == tooLarge) {
        Commit(*g);
        g->SetMWRef(g->MinMW());
      } else {
        g->ChangeStatus(0);
      }
    }
    return tooLarge->MinMW() - sum0;
  }
  if (candidates->empty()) {
    maxedOut = true;
    return 0;
  }
  // Commit in order while the economic maxima stay below the target.
  std::size_t n = 0;
  double eMax = 0, eMin = 0, lMin = 0, lMax = 0;
  if (target > 0) {
    while (n < candidates->size()) {
      const auto* g = KsDynCast<TGen>((*candidates)[n]);
      eMax += g->fEconomicMaxMW;
      eMin += g->fEconomicMinMW;
      lMin += g->MinMW();
      lMax += g->MaxMW();
      ++n;
      if (eMax >= target) break;
    }
  }
  double total = 0;
  const auto fraction = [](double num, double den) {
    const double f = den != 0 ? num / den : 0.0;
    return Finite(f) ? f : 0.0;
  };
  for (std::size_t i = 0; i < candidates->size(); ++i) {
    auto* g = KsDynCast<TGen>((*candidates)[i]);
    if (i >= n) {
      g->ChangeStatus(0);
      continue;
    }
    Commit(*g);
    double mw = 0;
    if (eMin > target) {
      mw = g->MinMW() + fraction(target - lMin, eMin - lMin) * (g->fEconomicMinMW - g->MinMW());
    } else if (target <= eMax) {
      mw = g->fEconomicMinMW + fraction(target - eMin, eMax - eMin) * (g->fEconomicMaxMW - g->fEconomicMinMW);
    } else if (target <= lMax) {
      mw = g->fEconomicMaxMW + fraction(target - eMax, lMax - eMax) * (g->MaxMW() - g->fEconomicMaxMW);
    } else if (enforceGenLimits) {
      maxedOut = true;
      mw = g->MaxMW();
    } else {
      mw = target * fraction(g->MaxMW(), lMax);
    }
    g->SetMWRef(mw);
    total += mw;
  }
  return total - sum0;
}

bool TInjectionGroup::AdjustLimitsForEconomicMeritOrder() {
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, kGens, true, nullptr);
  bool any = false;
  for (TPartPoint* p : *points) {
    auto* g = KsDynCast<TGen>(p->Participant);
    if (g == nullptr) continue;
    if (g->fMinMW > g->fMaxMW) std::swap(g->fMinMW, g->fMaxMW);
    if (g->fEconomicMinMW > g->fEconomicMaxMW) std::swap(g->fEconomicMinMW, g->fEconomicMaxMW);
    if (g->fEconomicMaxMW > g->fMaxMW) std::swap(g->fEconomicMaxMW, g->fMaxMW);
    if (g->fMinMW > g->fEconomicMinMW) std::swap(g->fMinMW, g->fEconomicMinMW);
    if (g->fEconomicMaxMW > 0) any = true;
  }
  return any;
}

TGen* TInjectionGroup::findHighestRankingGen(double amt, bool obeyLimits,
                                            const TGeneratorContributionList* notInThisList) const {
  if (Points.empty()) return nullptr;
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, kGens, true, nullptr);
  TGen* best = nullptr;
  double bestFactor = 0;
  const int dir = amt > 0 ? 1 : (amt < 0 ? -1 : 0);
  for (TPartPoint* p : *points) {
    auto* g = KsDynCast<TGen>(p->Participant);
    if (g == nullptr || p->fAvailParFac <= bestFactor) continue;
    if (obeyLimits && !g->hasReservesInDirection(dir)) continue;
    if (notInThisList != nullptr &&
        std::any_of(notInThisList->begin(), notInThisList->end(), [g](const TGeneratorContribution& c) { return c._gen == g; }))
      continue;
    best = g;
    bestFactor = p->fAvailParFac;
  }
  return best;
}

// ---------------------------------------------------------------------------------------
// The scaling tool's companions

void TInjectionGroup::GetParticipantsAndPowerFactor(std::vector<TPSElement*>& participants,
                                                    std::vector<double>& powerFacs,
                                                    std::vector<std::uint8_t>& powerFacsStatus,
                                                    const TAvailOptions& options) {
  TAvailOptions o = options;
  o.OfType = kGens | kLoads | PartPointTypeBit(ppntSShunt) | kGroups;
  ks_ig::TLease<double> facs;
  GetListOfObjectsAndNormalizedParFacs(nullptr, &participants, *facs, o, false);
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  powerFacs.clear();
  powerFacsStatus.clear();
  for (std::size_t i = 0; i < participants.size(); ++i) {
    const auto* l = KsDynCast<TBusLoad>(participants[i]);
    const double p = l != nullptr ? l->NominalMW(!o.CheckOnLineLoad, dc) : 0.0;
    if (l != nullptr && std::abs((*facs)[i]) > 0 && (!o.UseAGCFlagForScaleOnly || l->LoadAGCAble()) && p != 0) {
      powerFacs.push_back(l->NominalMVR(!o.CheckOnLineLoad, dc) / p);
      powerFacsStatus.push_back(1);
    } else {
      powerFacs.push_back(-9999);
      powerFacsStatus.push_back(0);
    }
  }
}

void TInjectionGroup::ScaleAllLoadParticipantsToSpecifiedPowerFactor(const std::vector<TPSElement*>& participants,
                                                                     const std::vector<double>& powerFacs,
                                                                     const std::vector<std::uint8_t>& powerFacsStatus) {
  const std::size_t n = std::min({participants.size(), powerFacs.size(), powerFacsStatus.size()});
  for (std::size_t i = 0; i < n; ++i) {
    auto* l = KsDynCast<TBusLoad>(participants[i]);
    if (l == nullptr || powerFacsStatus[i] != 1) continue;
    const double q = l->NominalMW(true, false) * powerFacs[i] * GetSystemMVABaseInPowerUnits();
    if (Finite(q)) l->setMVR(static_cast<float>(q), false);
  }
}

void TInjectionGroup::SetAllParticipantsToZeroInjection(bool setMW, bool setMVar, const TAvailOptions& options,
                                                        bool onlyGen) {
  TAvailOptions o = options;
  o.OfType = onlyGen ? (kGens | kGroups) : (kGens | kLoads | PartPointTypeBit(ppntSShunt) | kGroups);
  ks_ig::TLease<TPSElement*> parts;
  ks_ig::TLease<double> facs;
  GetListOfObjectsAndNormalizedParFacs(nullptr, parts.get(), *facs, o, false);
  const auto qualifies = [&o](bool agcAble) { return o.UseAGCFlagForScaleOnly ? agcAble : (!o.CheckAGCable || agcAble); };
  for (TPSElement* e : *parts) {
    if (auto* g = KsDynCast<TGen>(e)) {
      if (qualifies(g->fAGCable) && setMW) g->SetMWRef(0);
    } else if (auto* l = KsDynCast<TBusLoad>(e)) {
      if (!qualifies(l->LoadAGCAble())) continue;
      if (setMW) l->setMW(0, false);
      if (setMVar) l->setMVR(0, false);
    } else if (auto* sh = KsDynCast<TSwitchedSHunt>(e)) {
      if (setMVar && ThePS != nullptr) sh->changeNomValue(ThePS->YBus, 0);
    }
  }
}

void TInjectionGroup::SetGenLoadMWSetpointsToPresentValues() {
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kGens | kLoads);
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  for (TPSElement* e : *parts) {
    if (auto* l = KsDynCast<TBusLoad>(e)) l->fMWLoadSetPoint = l->MW(dc);
    else if (auto* g = KsDynCast<TGen>(e)) g->mwsetpoint = g->MWRef;
  }
}

void TInjectionGroup::ResetIGInitPF() {
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kLoads);
  for (TPSElement* e : *parts) {
    if (auto* l = KsDynCast<TBusLoad>(e)) {
      l->IGInitPF = 1.0f;
      l->IGInitPFSet = false;
    }
  }
}
