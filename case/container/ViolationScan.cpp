// The case's chains of limit violations: the scan that rebuilds the case's chain after a
// solution (branches, buses, interfaces, bus pairs; in contingency context also the change
// rules against the values before the contingency and the buses the contingency
// disconnected), freeing a chain and finding an object's record.
#include <cmath>
#include <vector>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/BusPair.h"
#include "case/groups/Zone.h"
#include "case/groups/LimitViol.h"
#include "case/interfaces/Interface.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/CTGOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"

void TPowerSystem::DestroyLimitViol(TLimitViol*& head, TLimitViol*& tail, double& timeStamp) {
  // Iterative: a chain of a large contingency run may be long.
  while (head) {
    TLimitViol* next = head->next;
    head->next = nullptr;
    TKsObject::Free(head);
    head = next;
  }
  tail = nullptr;
  timeStamp = 0;
}

// A record of the case's chain about an object that goes would name a freed object.
void TPowerSystem::RemoveLimitViolsOfObject(const TKsObject& obj) {
  TLimitViol* prev = nullptr;
  for (TLimitViol* v = LimitViolHD; v;) {
    TLimitViol* next = v->next;
    if (v->therec == &obj || v->therec2 == &obj) {
      if (prev)
        prev->next = next;
      else
        LimitViolHD = next;
      if (LimitViolTL == v) LimitViolTL = prev;
      v->next = nullptr;
      TKsObject::Free(v);
    } else {
      prev = v;
    }
    v = next;
  }
}

TLimitViol* TPowerSystem::LimitViolFind(const TKsObject* object, TLimitViol* head) {
  for (TLimitViol* v = head; v; v = v->next)
    if (v->therec == object) return v;
  return nullptr;
}

namespace {
constexpr std::uint8_t kDisconnected = 2;

// The change rules of contingency context: a violation may be dropped because it was
// already violated before the contingency or changed too little, and a non-violation may
// become a change violation because the value moved too much.
struct TChangeRule {
  std::int16_t whatToDoWithBC = 0;
  bool neverLess = false, alwaysMore = false;
  double bcThreshold = 0, neverLessThreshold = 0, alwaysMoreThreshold = 0;
  double mBC = 1, mNA = 1;
};
void CheckForChangeViolations(bool& violated, const TChangeRule& rule, bool violatedInBaseCase, double change,
                              bool& isChangeViolation) {
  const double a = change * rule.mNA;
  isChangeViolation = false;
  if (violated) {
    if (rule.neverLess && rule.neverLessThreshold > a) violated = false;
    if (violated && violatedInBaseCase &&
        (rule.whatToDoWithBC == 0 || (rule.whatToDoWithBC == 2 && rule.bcThreshold > change * rule.mBC)))
      violated = false;
  } else if (rule.alwaysMore && a > rule.alwaysMoreThreshold) {
    violated = true;
    isChangeViolation = true;
  }
}

// The element kinds of the change rules.
enum TRuleKind { rkBranch, rkLowVolt, rkHighVolt, rkInterface };

class TScan {
 public:
  TScan(TPowerSystem& ps, TKsAppType app, bool useMW, bool doNotAllowEquivAmps, const std::string& ctgName)
      : ps_(ps),
        app_(app),
        ctg_(app == ksaCTG || app == ksaCTGPrimary),
        opt_(app == ksaCTGPrimary ? static_cast<const TCTGDefaults&>(TCTGLiveRecord<1>::Live)
                                  : static_cast<const TCTGDefaults&>(TCTGLiveRecord<0>::Live)),
        useMW_(useMW),
        doNotAllowEquivAmps_(doNotAllowEquivAmps),
        ctgName_(ctgName),
        noRadial_(ps.GetNoRadialOptionConsideringITP()),
        mixedIslands_(MixOfSolvedAndUnsolvedIslands(ps)) {}

  void Branches();
  void Buses();
  void DisconnectedBuses();
  void Interfaces();
  void BusPairs();

 private:
  static bool MixOfSolvedAndUnsolvedIslands(const TPowerSystem& ps) {
    bool solved = false, unsolved = false;
    for (const TIsland* island = ps.Islands; island; island = island->next) {
      const bool s = !island->fSolutionInformation || island->fSolutionInformation->IslandSolved;
      (s ? solved : unsolved) = true;
    }
    return solved && unsolved;
  }
  bool BusSolved(const TBus* bus) const {
    if (!mixedIslands_) return true;
    return bus && bus->pIsland &&
           (!bus->pIsland->fSolutionInformation || bus->pIsland->fSolutionInformation->IslandSolved);
  }
  bool BranchSolved(const TTRLine& line) const {
    return BusSolved(line.pfbs) && (line.getStatus() == 1 || BusSolved(line.ptbs));
  }
  bool InterfaceSolved(const TInterface& inf) const {
    if (!mixedIslands_) return true;
    for (const auto& e : inf.ElementList) {
      const TKsObject* object = e ? e->data_Element : nullptr;
      if (const auto* bus = dynamic_cast<const TBus*>(object); bus && !BusSolved(bus)) return false;
      if (const auto* line = dynamic_cast<const TTRLine*>(object); line && !BranchSolved(*line)) return false;
    }
    return true;
  }
  int LimitBranchAmpMVA(const TLimitSet& set) const { return doNotAllowEquivAmps_ ? 1 : set.LimBranchAmpMVA; }
  // The never-less and always-more settings of the options, or of a group that has its own.
  TChangeRule Rule(TRuleKind kind, const TLimitSet& set) const;
  // Records are appended at the tail; the head follows the first one.
  TLimitViol* Record(TKsObject* rec, TKsObject* rec2, std::int8_t dir, TypeOfLimitViol cat, float value,
                     float limit, bool limitSpecifiedInCTGAction) {
    auto* v = new TLimitViol(&ps_, rec, rec2, dir, cat, value, limit, ps_.LimitViolTL, limitSpecifiedInCTGAction);
    if (!ps_.LimitViolHD) ps_.LimitViolHD = ps_.LimitViolTL;
    return v;
  }
  void SetInitial(TLimitViol& v, float initial, bool isChangeViolation) const {
    if (!ctg_) return;
    v.InitialCTGValue = initial;
    v.setDeterminedInitialCTGValue(true);
    v.setIsChangeViolation(isChangeViolation);
  }
  bool BusReported(TBus& bus) const { return bus.ReportLimits(app_, noRadial_, false); }
  void JudgeVoltage(TBus& bus, const TLimitSet& set, bool low);

  TPowerSystem& ps_;
  TKsAppType app_;
  bool ctg_;
  const TCTGDefaults& opt_;
  bool useMW_, doNotAllowEquivAmps_;
  std::string ctgName_;
  bool noRadial_;
  bool mixedIslands_;
};

TChangeRule TScan::Rule(TRuleKind kind, const TLimitSet& set) const {
  TChangeRule r;
  r.whatToDoWithBC = opt_.WhatToDoWithBC;
  const bool group = set.fGroupSpecificAdvancedLimitMonitoring;
  r.neverLess = group ? set.fALMNeverReportViolations : opt_.BCNeverLessReporting;
  r.alwaysMore = group ? set.fALMAlwaysReportViolations : opt_.BCAlwaysMoreReporting;
  switch (kind) {
    case rkBranch:
      r.bcThreshold = opt_.BCFlows;
      r.neverLessThreshold = group ? set.fNRVIncreaseLineFlows : opt_.BCFlowsNeverLess;
      r.alwaysMoreThreshold = group ? set.fARVIncreaseLineFlows : opt_.BCFlowsAlwaysMore;
      break;
    case rkLowVolt:
      r.bcThreshold = opt_.BCLowVolt;
      r.neverLessThreshold = group ? set.fNRVDecreaseLowBusVolt : opt_.BCLowVoltNeverLess;
      r.alwaysMoreThreshold = group ? set.fARVDecreaseLowBusVolt : opt_.BCLowVoltAlwaysMore;
      break;
    case rkHighVolt:
      r.bcThreshold = opt_.BCHighVolt;
      r.neverLessThreshold = group ? set.fNRVIncreaseHighBusVolt : opt_.BCHighVoltNeverLess;
      r.alwaysMoreThreshold = group ? set.fARVIncreaseHighBusVolt : opt_.BCHighVoltAlwaysMore;
      break;
    case rkInterface:
      r.bcThreshold = opt_.BCInterface;
      r.neverLessThreshold = group ? set.fNRVIncreaseInterfaceFlows : opt_.BCInterfaceNeverLess;
      r.alwaysMoreThreshold = group ? set.fARVIncreaseInterfaceFlows : opt_.BCInterfaceAlwaysMore;
      break;
  }
  return r;
}

void TScan::Branches() {
  for (TTRLine* line = ps_.Lines; line; line = line->next) {
    const TLimitSet* set = ps_.LimitSetMonEle(line->MonEle);
    if (!set || !line->ReportLimits(app_, noRadial_, false, false) || !BranchSolved(*line)) continue;
    // The case keeps no contingency-specified ratings yet: in contingency context a branch is
    // judged against its most restrictive rating.
    const bool ctgRating = false;
    const int rateSet = ctg_ ? 0 : set->LineRateSet;
    const int ampMVA = LimitBranchAmpMVA(*set);
    TypeOfLimitViol category = lmBranchMVA;
    const TBus* end = nullptr;
    double value = 0, limit = 0;
    bool violated = line->LimitViolation(ps_.DCPFMode(), useMW_, ampMVA, set->LimBranchEndMonitor, rateSet,
                                         set->LinePercent, category, value, limit, end);
    const int postSet = set->PostCTGLineRateSet();
    bool isChange = false;
    if (ctg_ && limit > 0) {
      double loading = 0;
      if (ctgRating) {
        loading = std::abs(value / limit);
      } else {
        const double l = line->GetLimAmpMVA(postSet, ampMVA);
        loading = l > 0 ? std::abs(value / l) : 0;
      }
      if (loading > line->MaxFlowOverAllContingencies) {
        line->MaxFlowOverAllContingencies = static_cast<float>(loading);
        line->MaxFlowOverAllContingenciesName = ctgName_;
      }
      const double l2 = static_cast<double>(line->GetLimSpecified(postSet)) * GetSystemMVABase();
      if (!violated && l2 > 0) {
        TChangeRule rule = Rule(rkBranch, *set);
        rule.mBC = rule.mNA = 100 / l2;
        const double initial = line->InitialCTGValue;
        CheckForChangeViolations(violated, rule, initial > l2 * set->LinePercent, value - initial, isChange);
      }
    }
    if (!violated) continue;
    const std::int8_t dir = line->MW(line->pfbs, ps_.DCPFMode()) > 0 ? 1 : -1;
    if (category == lmBranchMVA) {
      const double f = GetPowerUnitFactor();
      if (f != 0) {
        value /= f;
        limit /= f;
      }
    }
    TBus* endBus = end == line->ptbs ? line->ptbs : line->pfbs;
    if (ps_.ConsolidationStatus == cstConsolidated) endBus = endBus == line->pfbs ? line->OrigPfbs : line->OrigPtbs;
    TLimitViol* v = Record(line, endBus, dir, category, static_cast<float>(value), static_cast<float>(limit), ctgRating);
    v->fLimitScale = static_cast<float>(static_cast<double>(line->GetLimSpecified(postSet)) * GetSystemMVABase());
    SetInitial(*v, line->InitialCTGValue, isChange);
  }
}

void TScan::JudgeVoltage(TBus& bus, const TLimitSet& set, bool low) {
  const double v = bus.fvolt;
  const double lim = low ? (ctg_ ? bus.CtgVoltLowLim() : bus.VoltLowLim())
                         : (ctg_ ? bus.CtgVoltHighLim() : bus.VoltHighLim());
  bool violated = low ? lim > v : v > lim;
  bool isChange = false;
  const double initial = bus.fInitialCTGValue;
  if (ctg_) {
    TChangeRule rule = Rule(low ? rkLowVolt : rkHighVolt, set);
    const double sign = low ? -1 : 1;
    rule.mBC = opt_.BCVoltChangesByPercentage && initial > 0 ? sign / initial : sign;
    if (set.fGroupSpecificAdvancedLimitMonitoring)
      rule.mNA = set.fALMHowToMonitorVoltageChanges && initial > 0 ? sign / initial : sign;
    else
      rule.mNA = rule.mBC;
    CheckForChangeViolations(violated, rule, low ? lim > initial : initial > lim, v - initial, isChange);
  }
  if (!violated) return;
  TLimitViol* rec = Record(&bus, nullptr, 0, low ? lmVLow : lmVHigh, static_cast<float>(v), static_cast<float>(lim),
                           false);
  rec->fLimitScale = static_cast<float>(lim);
  SetInitial(*rec, static_cast<float>(initial), isChange);
}

void TScan::Buses() {
  for (std::int32_t i = 1; i <= ps_.lvbus(); ++i) {
    TBus* bus = ps_.Bus(i);
    if (!bus) continue;
    if (ctg_) {
      const TBus* node = bus->fybspos < 0 && bus->fpNode ? bus->fpNode : bus;
      if (node->fCTGConnectionStatus == kDisconnected) continue;
    }
    const TLimitSet* set = ps_.LimitSetMonEle(bus->fMonEle);
    if (!set || !BusReported(*bus) || !BusSolved(bus)) continue;
    JudgeVoltage(*bus, *set, true);
    JudgeVoltage(*bus, *set, false);
    if (set->lowVoltageSolutionFlag > bus->fvolt) {
      if (!ps_.lowVoltageSolutionSuspects) ps_.lowVoltageSolutionSuspects = std::make_unique<std::vector<TBus*>>();
      ps_.lowVoltageSolutionSuspects->push_back(bus);
    }
  }
}

void TScan::DisconnectedBuses() {
  for (std::int32_t i = 1; i <= ps_.lvbus(); ++i) {
    TBus* bus = ps_.Bus(i);
    if (!bus) continue;
    const TLimitSet* set = ps_.LimitSetMonEle(bus->fMonEle);
    if (!set) continue;
    const bool reporting =
        set->fGroupSpecificAdvancedLimitMonitoring ? set->fALMReportViolationBusDisconnected : opt_.BCDiscBusReporting;
    if (!reporting || bus->fMonEle <= 0 || set->Disabled) continue;
    if (!bus->BusArea || !bus->BusArea->fReportLimits || !bus->BusZone || !bus->BusZone->fReportLimits) continue;
    if (!bus->WithinBusGroupKVLims() || (noRadial_ && bus->IsRadial(true, 0))) continue;
    if (bus->fCTGConnectionStatus != kDisconnected) continue;
    TLimitViol* v = Record(bus, nullptr, 0, lmDisconnectedBus, 0, 0, false);
    SetInitial(*v, 0, true);
  }
}

void TScan::Interfaces() {
  const double base = GetSystemMVABaseInPowerUnits();
  const double unit = GetPowerUnitFactor();
  for (const TInterfaceListEntry& entry : ps_.InterfacesSortedList) {
    TInterface* inf = entry.get();
    if (!inf) continue;
    const TLimitSet* set = ps_.LimitSetMonEle(inf->MonEle);
    const double flow = inf->GetFlowTotal(ps_.ContingentInterfaceReporting(app_), true, ps_.DCPFMode()) * base;
    const int rateSet = set ? set->InterfaceRateSet : 1;
    double limit = (ctg_ ? inf->MostRestrictiveLimit() : inf->GetLimit(rateSet)) * base;
    const double limitNeg = (ctg_ ? inf->MostRestrictiveLimitNeg() : inf->GetLimitNeg(rateSet)) * base;
    if (!inf->EvaluateIfLimitsExist(limit, limitNeg) || !inf->ReportLimits(app_) || !InterfaceSolved(*inf)) continue;
    const double p = inf->TheInterfaceLimPercent();
    bool violated = inf->CheckForViolation(flow, limit * p / 100, limitNeg * p / 100);
    const double initial = inf->InitialCTGValue;
    double change = flow - initial;
    bool violatedInBase = false;
    if (flow < 0) {
      limit = limitNeg;
      violatedInBase = limitNeg * p / 100 > initial;
      change = -change;
    } else {
      violatedInBase = initial > limit * p / 100;
    }
    bool isChange = false;
    if (ctg_ && set) {
      TChangeRule rule = Rule(rkInterface, *set);
      rule.mBC = rule.mNA = limit != 0 ? 100 / std::abs(limit) : 0;
      CheckForChangeViolations(violated, rule, violatedInBase, change, isChange);
    }
    if (!violated) continue;
    const double shown = unit != 0 ? limit / unit : limit;
    TLimitViol* v = Record(inf, nullptr, 0, lmInterface, static_cast<float>(unit != 0 ? flow / unit : flow),
                           static_cast<float>(shown), false);
    v->fLimitScale = static_cast<float>(shown);
    SetInitial(*v, inf->InitialCTGValue, isChange);
  }
}

void TScan::BusPairs() {
  if (!ps_.BusPairs) return;
  for (TBusPair* pair : ps_.BusPairs->Items()) {
    if (!pair) continue;
    const double angle = pair->PresentAngleDiff();
    float limit = 0;
    for (float a : pair->fLimitAngles)
      if (a > 0 && (limit == 0 || a < limit)) limit = a;
    if (!(limit > 0) || !pair->PresentlyMonitored()) continue;
    if (!BusSolved(pair->fBusTo) || !BusSolved(pair->fBusFrom)) continue;
    const auto* set = dynamic_cast<const TLimitSet*>(pair->fLimitSet);
    const double percent = set ? set->BusPairPercent : 1.0;
    if (!(std::abs(angle) > limit * percent)) continue;
    TLimitViol* v = Record(pair, nullptr, 0, lmBusPairAngle, static_cast<float>(angle), limit, false);
    v->fLimitScale = limit;
    SetInitial(*v, pair->fInitialCTGValue, false);
  }
}
}  // namespace

void TPowerSystem::CheckLimitViol(TKsAppType theApp, bool useMW, bool doNotAllowEquivAmps, bool includeExtraMonitors,
                                  bool, const std::vector<TKsObject*>* specialMonitorList,
                                  std::uint8_t useOfSpecialMonitoring, const std::string& theCtgName) {
  // Without a fast-monitoring set-up, special monitoring (extra monitors, a special list, or
  // only-use) includes an element exactly when its own report test does, so its records keep
  // the default special-monitoring status.
  (void)includeExtraMonitors;
  (void)specialMonitorList;
  (void)useOfSpecialMonitoring;
  if (LimitViolHD) DestroyLimitViol(LimitViolHD, LimitViolTL, LimitViolTimeStamp);
  LimitViolTL = nullptr;
  lowVoltageSolutionSuspects.reset();
  TScan scan(*this, theApp, useMW, doNotAllowEquivAmps, theCtgName);
  const bool ctg = theApp == ksaCTG || theApp == ksaCTGPrimary;
  scan.Branches();
  scan.Buses();
  // The self dV/dQ sensitivities of the monitored buses come with the contingency set's
  // monitored-bus list, which the case does not keep yet: none is judged.
  if (ctg) scan.DisconnectedBuses();
  scan.Interfaces();
  scan.BusPairs();
  LimitViolTimeStamp = NowInSeconds();
}

bool TPowerSystem::checkIfConvergedLow(TKsAppType theApp) {
  const bool noRadial = GetNoRadialOptionConsideringITP();
  for (std::int32_t i = 1; i <= lvbus(); ++i) {
    TBus* bus = Bus(i);
    if (!bus || !bus->ReportLimits(theApp, noRadial, false)) continue;
    const TLimitSet* set = LimitSetMonEle(bus->fMonEle);
    if (set && bus->fvolt < set->lowVoltageSolutionFlag) return true;
  }
  return false;
}
