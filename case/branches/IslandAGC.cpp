// Island-based automatic generation control: a change of an island's generation is spread
// over its AGC generators by participation factors (optionally weighted by area), or over
// an injection group. MW quantities are per unit on the system base.
#include <algorithm>
#include <cmath>
#include <vector>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/ATCOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/PVOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {
using Opt = TTavSolutionOptions;
constexpr int kGenPartFactors = 1, kAreaPartFactors = 2, kInjectionGroupPartFactors = 3;

bool IsPVStudy(int app) { return app == ksaPVC || app == ksaCTGPVC; }
bool IsTransferStudy(int app) { return app == ksaATC || app == ksaCTGATC; }
int Mode() { return Opt::getIslandBasedAGC(); }

// The scaling options in force: the group's own, else the PV options in a PV study, else the
// solution options.
struct TScaleChoice {
  bool onlyAGCable = false, enforceGenLimits = true, enforcePosLoad = false;
  bool constantPF = false;
  float powerFactor = 1, qMult = 1;
};
TScaleChoice ScaleChoice(const TInjectionGroup* group, int app) {
  TScaleChoice c;
  if (group && group->fscaleUseOptions) {
    c.onlyAGCable = group->fscaleOnlyAGCableGeneration;
    c.enforceGenLimits = group->fscaleEnforceGenMWLimits;
    c.enforcePosLoad = group->fscaleEnforcePosLoad;
    c.constantPF = group->fscaleVaryLoadConstantPF;
    c.powerFactor = group->fscaleLoadPowerFactor;
    c.qMult = group->fscalepfQMult;
  } else if (IsPVStudy(app)) {
    const TPVDefaults& pv = TPVDefaults::Live;
    c.onlyAGCable = pv.EnforceAGC;
    c.enforceGenLimits = pv.EnforceGenLimits;
    c.enforcePosLoad = pv.EnforcePosLoad;
    c.constantPF = pv.UseConstantPF;
    c.powerFactor = pv.PowerFac;
    c.qMult = pv.pfQMult;
  } else {
    c.onlyAGCable = Opt::getIslandBasedAGCEnforceAGC();
    c.enforceGenLimits = Opt::getIslandBasedAGCEnforceGenMWLimits();
    c.enforcePosLoad = Opt::getIslandBasedAGCEnforcePosLoad();
    c.constantPF = Opt::getIslandBasedAGCLoadUseConstantPF();
    c.powerFactor = Opt::getIslandBasedAGCLoadUsePowerFactor();
    c.qMult = Opt::getIslandBasedAGCPFQMultiplier();
  }
  return c;
}
// -1 stands for "keep each load's initial power factor".
float LoadPowerFactor(const TScaleChoice& c) { return c.constantPF ? -1.0f : c.powerFactor; }

// A ZIP split: parts of constant power, current and impedance.
struct TSplit {
  double s = 1, i = 0, z = 0;
};
TSplit OwnSplit(double s, double i, double z) {
  const double sum = s + i + z;
  if (sum == 0) return {};
  return {s / sum, i / sum, z / sum};
}

float AreaWeight(const TGen& g) {
  const TArea* a = g.GetShuntObjectArea();
  return a ? a->fCTGMakeUpGen : 0.0f;
}
std::int32_t AreaIndex(const TPowerSystem* ps, const TGen& g) {
  const TArea* a = g.GetShuntObjectArea();
  if (!ps || !a) return -1;
  for (std::int32_t k = 1; k <= ps->lvarea(); ++k)
    if (ps->Area(k) == a) return k - 1;
  return -1;
}
}  // namespace

std::vector<TGen*> TIsland::OnlineAGCGens() const {
  std::vector<TGen*> out;
  if (!ThePS) return out;
  for (std::int32_t pos = 1; pos <= ThePS->lvbus(); ++pos) {
    TBus* b = ThePS->Bus(pos);
    if (!b || b->pIsland != this || !b->gens) continue;
    for (TGen* g : *b->gens)
      if (g && g->Online(false) && g->agcable()) out.push_back(g);
  }
  return out;
}

bool TIsland::GetIslandBasedAGCInjectionGroup(TInjectionGroup*& group) const {
  group = nullptr;
  if (Mode() != kInjectionGroupPartFactors) return false;
  TInjectionGroup* found = ThePS ? ThePS->FindInjectionGroupByName(Opt::getIslandBasedAGCInjectionGroupName()) : nullptr;
  if (found) {
    TBus* groupSlack = nullptr;
    bool pointsAvailable = false;
    if (found->InSameIsland(groupSlack, pointsAvailable, 0) && groupSlack && groupSlack == slack) group = found;
  }
  return true;
}

void TIsland::SumParticipationFactors(double delmw, double& sumPF, double& sumAreaWeight, std::vector<double>& areaPF,
                                      bool& anyPF, bool& anyPositivePF) const {
  const bool areaMode = Mode() == kAreaPartFactors;
  sumPF = sumAreaWeight = 0;
  anyPF = anyPositivePF = false;
  areaPF.assign(ThePS ? static_cast<std::size_t>(ThePS->lvarea()) : 0, 0.0);
  for (TGen* g : OnlineAGCGens()) {
    const double pf = g->GetParFac(delmw);
    if (areaMode) {
      if (AreaWeight(*g) <= 0) continue;
      if (g->parfac > 0) anyPositivePF = true;
      const std::int32_t k = AreaIndex(ThePS, *g);
      if (pf > 0 && k >= 0) {
        areaPF[static_cast<std::size_t>(k)] += pf;
        sumPF += pf;
        anyPF = true;
      }
    } else {
      if (g->parfac > 0) anyPositivePF = true;
      if (pf > 0) {
        sumPF += pf;
        anyPF = true;
      }
    }
  }
  if (areaMode && ThePS)
    for (std::int32_t k = 1; k <= ThePS->lvarea(); ++k)
      if (areaPF[static_cast<std::size_t>(k - 1)] > 0) sumAreaWeight += ThePS->Area(k)->fCTGMakeUpGen;
}

bool TIsland::HasSomePFAvailable(double mwChange, bool& hadAtLeastOneGenOnAGCWithNonZeroPF) const {
  if (Mode() != kInjectionGroupPartFactors) {
    double sumPF = 0, sumAreaWeight = 0;
    std::vector<double> areaPF;
    bool anyPF = false;
    SumParticipationFactors(mwChange, sumPF, sumAreaWeight, areaPF, anyPF, hadAtLeastOneGenOnAGCWithNonZeroPF);
    return anyPF;
  }
  hadAtLeastOneGenOnAGCWithNonZeroPF = true;
  TInjectionGroup* group = nullptr;
  GetIslandBasedAGCInjectionGroup(group);
  if (!group) return false;
  if (group->AssumeHasSomePFAvailable) return true;
  const TScaleChoice c = ScaleChoice(group, ksaPF);
  group->SetAvailParFac(static_cast<float>(mwChange), c.onlyAGCable, c.enforceGenLimits, c.enforcePosLoad,
                        PartPointTypeBit(ppntGen) | PartPointTypeBit(ppntLoad));
  return group->IsThereAvailParFac(0);
}

void TIsland::GenSetMWSetPoint() {
  for (TGen* g : OnlineAGCGens()) g->mwsetpoint = g->MWRef;
  if (!ThePS) return;
  const bool dc = ThePS->DCPFMode();
  for (std::int32_t pos = 1; pos <= ThePS->lvbus(); ++pos)
    if (TBus* b = ThePS->Bus(pos))
      for (TBusLoad* l = b->BusLoad; l; l = l->next) l->fMWLoadSetPoint = l->MW(dc);
}

double TIsland::IslandGenNeeded(bool estimateLosses, bool ignoreLosses) const {
  if (!estimateLosses || ignoreLosses)
    return TotalLoad(ptP, ignoreLosses) + Shunt(ptP, ignoreLosses) + GetDCMWExports(ignoreLosses);
  double load = TotalLoad(ptP, false);
  if (ValidIslandLossPercent() && load > 0) load *= 1 + fIslandLossPercent;
  return load + Shunt(ptP, false) + GetDCMWExports(false);
}

double TIsland::ResetAGCToBaseDispatch(int theApp) {
  TInjectionGroup* group = nullptr;
  GetIslandBasedAGCInjectionGroup(group);
  const TScaleChoice choice = ScaleChoice(group, theApp);
  const bool enforceAGC = choice.onlyAGCable;
  const bool byGroup = Mode() == kInjectionGroupPartFactors;
  double val = 0;
  if (!ThePS) return 0;
  const bool dc = ThePS->DCPFMode();
  for (std::int32_t pos = 1; pos <= ThePS->lvbus(); ++pos) {
    TBus* b = ThePS->Bus(pos);
    if (!b || b->pIsland != this || !b->gens) continue;
    for (TGen* g : *b->gens) {
      if (!g || !g->Online(false) || !(g->agcable() || (byGroup && !enforceAGC))) continue;
      double e = 0;
      if (g->BaseDispatchOnline)
        e = g->BaseDispatchMW;
      else
        g->ChangeStatus(0);
      val += g->MWRef - e;
      g->EDMWSetPointHigh = g->MWRef;
      g->MWRef = g->BaseDispatchMW;
    }
  }

  // The load settings of the step.
  const bool pv = IsPVStudy(theApp);
  const TPVDefaults& pvo = TPVDefaults::Live;
  float qMult = pv ? pvo.pfQMult : Opt::getIslandBasedAGCPFQMultiplier();
  float powerFactor = pv ? (pvo.UseConstantPF ? -1.0f : pvo.PowerFac)
                         : (Opt::getIslandBasedAGCLoadUseConstantPF() ? -1.0f : Opt::getIslandBasedAGCLoadUsePowerFactor());
  if (group && group->fscaleUseOptions) {
    qMult = group->fscalepfQMult;
    powerFactor = group->fscaleVaryLoadConstantPF ? -1.0f : group->fscaleLoadPowerFactor;
  }

  for (std::int32_t pos = 1; pos <= ThePS->lvbus(); ++pos) {
    TBus* b = ThePS->Bus(pos);
    if (!b || b->pIsland != this || b->fstatus != 1) continue;
    for (TBusLoad* l = b->BusLoad; l; l = l->next) {
      if (l->fstatus != 1 || l->fIBAGCLoadType == ibagcNone) continue;
      const double present = l->MW(dc);
      val += l->fBaseLoadDispatchMW - present;
      const double sP = l->MWScaling(false), sQ = l->MVRScaling();
      TSplit p, q;
      if (pv && pvo.UseZIPFactors == 0) {
        const bool source = l->fIBAGCLoadType == ibagcSource;
        p = source ? OwnSplit(pvo.Sellerpfs, pvo.Sellerpfi, pvo.Sellerpfz) : OwnSplit(pvo.Buyerpfs, pvo.Buyerpfi, pvo.Buyerpfz);
        q = source ? OwnSplit(pvo.SellerpfQs, pvo.SellerpfQi, pvo.SellerpfQz)
                   : OwnSplit(pvo.BuyerpfQs, pvo.BuyerpfQi, pvo.BuyerpfQz);
      } else if (pv && pvo.UseZIPFactors == 2) {
        p = OwnSplit(l->fsmw, l->fimw, l->fzmw);
        q = OwnSplit(l->fsmvr, l->fimvr, l->fzmvr);
      }
      double sign = 1;
      bool reactive = true;
      if (powerFactor == -1.0f) {
        const double nomP = static_cast<double>(l->fsmw + l->fimw + l->fzmw) * sP;
        const double nomQ = static_cast<double>(l->fsmvr + l->fimvr + l->fzmvr) * sQ;
        if (nomP != 0) {
          if (!l->IGInitPFSet) l->SetIGInitPF(dc, true, false);
          sign = nomQ / nomP < 0 ? -1 : 1;
        } else {
          reactive = false;
        }
      }
      l->fsmw = l->fBaseLoadDispatchSMW;
      l->fimw = l->fBaseLoadDispatchIMW;
      l->fzmw = l->fBaseLoadDispatchZMW;
      if (powerFactor == 0) continue;
      l->fsmvr = l->fBaseLoadDispatchSMvar;
      l->fimvr = l->fBaseLoadDispatchIMvar;
      l->fzmvr = l->fBaseLoadDispatchZMvar;
      const double v = b->fvolt;
      const double denominator = p.s + p.i * v + p.z * v * v;
      const double w = denominator != 0 ? (present - l->fBaseLoadDispatchMW) / denominator : 0.0;
      double a = 0;
      if (powerFactor > 0)
        a = w * std::tan(std::acos(std::min(1.0f, powerFactor)));
      else if (powerFactor == -1.0f && reactive && l->IGInitPFSet)
        a = w * std::tan(std::acos(std::clamp(static_cast<double>(l->IGInitPF), -1.0, 1.0))) * qMult * sign;
      if (!std::isfinite(a)) a = 0;
      if (sP != 0 && std::isfinite(w)) {
        l->fsmw -= static_cast<float>(w * p.s / sP);
        l->fimw -= static_cast<float>(w * p.i / sP);
        l->fzmw -= static_cast<float>(w * p.z / sP);
      }
      if (sQ != 0) {
        l->fsmvr -= static_cast<float>(a * q.s / sQ);
        l->fimvr -= static_cast<float>(a * q.i / sQ);
        l->fzmvr -= static_cast<float>(a * q.z / sQ);
      }
    }
  }
  return val;
}

void TIsland::SaveAGCGenMWRef() {
  for (TGen* g : OnlineAGCGens()) g->EDMWSetPointHigh = g->MWRef;
}

// Puts back the references kept by the last save; answers the MW that put back.
double TIsland::RestoreAGCGenMWRef() {
  double sum = 0;
  for (TGen* g : OnlineAGCGens()) {
    sum += static_cast<double>(g->EDMWSetPointHigh) - g->MWRef;
    g->MWRef = g->EDMWSetPointHigh;
  }
  return sum;
}

double TIsland::MoveAGCGensTowardSetPoints(double deltaMinutes, bool putInLog, double& largestChange,
                                           bool& hitSlackLimit) {
  largestChange = 0;
  hitSlackLimit = false;
  double total = 0;
  const bool log = putInLog && !Opt::getSuppressAGCMessages();
  const double base = PowerBaseOf();
  for (TGen* g : OnlineAGCGens()) {
    bool limited = false;
    const double change =
        g->ChangeMWRefWithSlackLimitEnforced(g->mwsetpoint - g->MWRef, gmleCheck, deltaMinutes, true, limited);
    if (limited) hitSlackLimit = true;
    const bool atSlack = g->TheBus && g->TheBus->IsSlack();
    if (!atSlack && std::fabs(change) > largestChange) largestChange = std::fabs(change);
    if (log && !atSlack && std::fabs(change) > 0.005)
      AddToMessageLogWithColors("AGC in island changed gen " + g->fID + " at bus " +
                                    g->TheBus->whoAmI(Opt::GetMessLogIDType(), 5) + " by " +
                                    FloatToStrWidth(change * base, 7, 2) + " " + GetPowerUnitText() + " to " +
                                    FloatToStrWidth(g->MWRef * base, 7, 1),
                                Opt::getColorAGCMessages(), clWhite, false);
    total += change;
  }
  return total;
}

bool TIsland::AGCGensAwayFromSetPoints() const {
  const float tol = static_cast<float>(Opt::getConvergenceTol());
  double sum = 0;
  for (const TGen* g : OnlineAGCGens()) {
    const double d = static_cast<double>(g->mwsetpoint) - g->MWRef;
    if (std::fabs(d) > tol) return true;
    sum += d;
  }
  return std::fabs(sum) > tol;
}

void TIsland::RecordMaxMismatch(double remainder) {
  TSolutionInformation& info = *fSolutionInformation;
  info.CTGMakeUpPowerAtLimits = true;
  info.CTGMakeUpPowerAmountOverLimit = static_cast<float>(remainder);
  if (ThePS) {
    ThePS->CTGMakeUpPowerAtLimits = true;
    if (std::fabs(remainder) > std::fabs(ThePS->CTGMakeUpPowerAmountOverLimit))
      ThePS->CTGMakeUpPowerAmountOverLimit = static_cast<float>(remainder);
  }
}

bool TIsland::ParticipationFactorControl(double& totalGenMWChange, bool force, bool changeGens, bool putInLog,
                                         double deltaMinutes, int theApp) {
  TSolutionInformation& info = *fSolutionInformation;
  info.CTGMakeUpPowerAtLimits = false;
  info.CTGMakeUpPowerAmountOverLimit = 0;
  const int mode = Mode();
  const double islandTol = ThePS ? ThePS->GetIslandAGCTolerance() : Opt::getIslandBasedAGCTolerance();
  const double convTol = Opt::getConvergenceTol();
  TInjectionGroup* group = nullptr;
  if (mode == kInjectionGroupPartFactors) GetIslandBasedAGCInjectionGroup(group);
  const TScaleChoice choice = ScaleChoice(group, theApp);
  if (group && LoadPowerFactor(choice) == -1.0f) group->ResetIGInitPF();

  bool answer = false;
  if (changeGens) {
    int economicOrder = 0;
    if (mode == kInjectionGroupPartFactors && group && group->fscaleMeritOrder)
      economicOrder = group->fscaleEconomicMeritOrder;
    else if (IsPVStudy(theApp) && TPVDefaults::Live.UseGenMeritOrderSink)
      economicOrder = TPVDefaults::Live.UseEconomicMeritOrderSink;
    else if (IsTransferStudy(theApp))
      economicOrder = TATCDefaults::Live.UseEconomicMeritOrderSink;
    double val = 0;
    if (!(economicOrder == 1 && (IsPVStudy(theApp) || IsTransferStudy(theApp)))) {
      val = ResetAGCToBaseDispatch(theApp);
      answer = mode == kInjectionGroupPartFactors && val != 0;
    } else {
      SaveAGCGenMWRef();  // nothing was reset: the restore below must move nothing
      answer = true;
    }
    totalGenMWChange += val;
    if (theApp == ksaPVC && ThePS) ThePS->AccumulatedSlackError_ApplyToSlackFirst(this, totalGenMWChange);
  }

  if (mode == kGenPartFactors || mode == kAreaPartFactors) {
    const bool areaMode = mode == kAreaPartFactors;
    double sumPF = 0, sumAreaWeight = 0;
    std::vector<double> areaPF;
    bool anyPF = false, anyPositivePF = false;
    SumParticipationFactors(totalGenMWChange, sumPF, sumAreaWeight, areaPF, anyPF, anyPositivePF);
    for (int pass = 1; pass <= 10; ++pass) {
      for (TGen* g : OnlineAGCGens()) {
        const double pf = g->GetParFac(totalGenMWChange);
        if (pf == 0) continue;
        double r = 0;
        if (areaMode) {
          const std::int32_t k = AreaIndex(ThePS, *g);
          const double apf = k >= 0 && static_cast<std::size_t>(k) < areaPF.size() ? areaPF[static_cast<std::size_t>(k)] : 0;
          if (apf > 0 && sumAreaWeight != 0) r = pf / apf * AreaWeight(*g) / sumAreaWeight;
        } else if (sumPF != 0) {
          r = pf / sumPF;
        }
        if (r == 0 || !std::isfinite(r)) continue;
        g->mwsetpoint = static_cast<float>(g->TermMW(false) + r * totalGenMWChange);
        answer = true;
      }
      bool hitSlack = false;
      if (changeGens) {
        totalGenMWChange -= RestoreAGCGenMWRef();
        if (AGCGensAwayFromSetPoints() || force) {
          double largest = 0;
          totalGenMWChange -= MoveAGCGensTowardSetPoints(deltaMinutes, putInLog, largest, hitSlack);
        }
        SaveAGCGenMWRef();
      }
      const double left = std::fabs(totalGenMWChange);
      if (left >= islandTol || (hitSlack && left > 2 * convTol))
        SumParticipationFactors(totalGenMWChange, sumPF, sumAreaWeight, areaPF, anyPF, anyPositivePF);
      const bool done = left < islandTol && (!hitSlack || left <= 2 * convTol);
      if (done || !anyPF || !changeGens) break;
    }
    if (changeGens && std::fabs(totalGenMWChange) >= islandTol) RecordMaxMismatch(totalGenMWChange);
  } else if (mode == kInjectionGroupPartFactors && group) {
    const bool pv = IsPVStudy(theApp), transfer = IsTransferStudy(theApp);
    bool inOrder = false;
    TIGEconMeritOrderType economic = igemotNo;
    if (group->fscaleUseOptions) {
      inOrder = group->fscaleMeritOrder;
      economic = group->fscaleEconomicMeritOrder;
    } else if (pv) {
      inOrder = TPVDefaults::Live.UseGenMeritOrderSink;
      economic = static_cast<TIGEconMeritOrderType>(TPVDefaults::Live.UseEconomicMeritOrderSink);
    } else if (transfer) {
      inOrder = TATCDefaults::Live.UseEconomicMeritOrderSink != 0;
      economic = static_cast<TIGEconMeritOrderType>(TATCDefaults::Live.UseEconomicMeritOrderSink);
    }
    if (!pv && !transfer) {
      inOrder = false;
      economic = igemotNo;
    }
    const bool genLimits = pv && inOrder && economic != igemotYes ? true : choice.enforceGenLimits;
    const float powerFactor = LoadPowerFactor(choice);
    bool maxedOut = false;
    // Each shift either moves power or maxes the group out; the pass limit guards a group
    // that does neither.
    for (int pass = 0; pass < 1000; ++pass) {
      const bool breakerClosed = ThePS && ThePS->AtLeastOneBreakerClosedForIGGenerators;
      if (!((std::fabs(totalGenMWChange) > islandTol && !maxedOut) || breakerClosed)) break;
      if (ThePS) ThePS->AtLeastOneBreakerClosedForIGGenerators = false;
      const double val = group->ShiftPower(totalGenMWChange, powerFactor, false, maxedOut, choice.onlyAGCable, genLimits,
                                           choice.enforcePosLoad, inOrder, economic, pv && TPVDefaults::Live.UseZIPFactors != 1,
                                           choice.qMult);
      group->SetGenLoadMWSetpointsToPresentValues();
      totalGenMWChange -= val;
      if (val != 0) answer = true;
      if (val == 0 && !breakerClosed) break;
    }
    if (std::fabs(totalGenMWChange) > islandTol) RecordMaxMismatch(totalGenMWChange);
  }
  return answer;
}

bool TIsland::IslandNeedsToBringGenerationBackToLimit(int theApp) const {
  if (Mode() == kInjectionGroupPartFactors) {
    TInjectionGroup* group = nullptr;
    GetIslandBasedAGCInjectionGroup(group);
    if (!group) return false;
    const TScaleChoice c = ScaleChoice(group, theApp);
    if (!c.enforceGenLimits) return false;
    std::vector<TPSElement*> participants;
    group->GetListOfParticipants(participants, PartPointTypeBit(ppntGen));
    for (TPSElement* e : participants) {
      const auto* g = dynamic_cast<const TGen*>(e);
      if (!g || !g->Online(false) || !(g->agcable() || !c.onlyAGCable)) continue;
      if (g->MWRef > g->MaxMW() || g->MWRef < g->MinMW()) return true;
    }
    return false;
  }
  if (!ThePS) return false;
  const bool areaMode = Mode() == kAreaPartFactors;
  bool answer = false, canUp = false, canDown = false;
  bool slackSeen = false, slackAboveMax = false, slackBelowMin = false;
  for (std::int32_t pos = 1; pos <= ThePS->lvbus() && !answer; ++pos) {
    TBus* b = ThePS->Bus(pos);
    if (!b || b->pIsland != this) continue;
    const bool atSlack = b->fMyCat == 3;
    if (b->gens)
      for (const TGen* g : *b->gens) {
        if (!g || !g->Online(false) || !g->agcable()) continue;
        const bool room = !atSlack && g->parfac > 0 && (!areaMode || AreaWeight(*g) > 0);
        const bool enforce = g->GetShouldEnforceMWLimits();
        if (!enforce || (g->MWRef <= g->MaxMW() && g->MWRef >= g->MinMW())) {
          if (room) canUp = canDown = true;
          if (atSlack) slackSeen = true;
        } else if (g->MWRef > g->MaxMW()) {
          if (atSlack) {
            slackAboveMax = slackSeen = true;
          } else {
            answer = true;
            if (room) canDown = true;
          }
        } else {
          if (atSlack) {
            slackBelowMin = slackSeen = true;
          } else {
            answer = true;
            if (room) canUp = true;
          }
        }
      }
    if (answer) break;
    const bool goOn = !slackSeen || (slackAboveMax && !canUp) || (slackBelowMin && !canDown);
    if (!goOn) break;
  }
  if (!answer && ((slackAboveMax && canUp) || (slackBelowMin && canDown))) answer = true;
  return answer;
}
