#include "powerflow/solution/GenerationControl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/SuperArea.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OPFOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/SolutionKernel.h"
#include "powerflow/solution/SolutionLog.h"

namespace {
using Opt = TTavSolutionOptions;

std::string Cap(const char* key) { return pflog::Caption("AreaUnit", key); }
void AGCLine(const std::string& text) {
  pflog::Colored(text, clBlack, static_cast<TColor>(Opt::getColorAGCMessages()));
}

bool UsePenaltyFactors(bool dc) {
  return Opt::getIncludePenaltyFactors() && (!dc || Opt::getUseUserDefinedLossSensitivitiesInDCOPFandED());
}

void RecomputeAllPVOutputs(TPowerSystem& ps) { PowerFlowKernel().CalThePVBusOutput(ps, 1, ps.lvbus(), 3); }

// The generator holding the slack's voltage, through which the island's slack change goes.
TGen* SlackGen(TBus& slack) {
  if (TGen* gen = slack.PVGen_Old()) return gen;
  if (TGen* gen = slack.OnlineGen()) return gen;
  if (slack.gens)
    for (TGen* gen : *slack.gens)
      if (gen && gen->getStatus() != 0) return gen;
  return nullptr;
}

bool GivenUp(const TIsland& island) {
  return island.fSolutionInformation && island.fSolutionInformation->GivenUpSolving;
}

// Controls of areas and super areas run by the LP OPF are, for a plain power flow, the OPF
// options' stand-alone control; they get their OPF control back afterwards.
class TOPFControlsStandIn {
 public:
  TOPFControlsStandIn(TPowerSystem& ps, bool active) {
    if (!active) return;
    const auto standAlone = static_cast<TAreaControl>(TOPFDefaults::Live.AreaStandAlonePFControl);
    for (std::int32_t a = 1; a <= ps.lvarea(); ++a)
      if (TArea* area = ps.Area(a); area->ControlStatus == acOPF) {
        areas_.push_back(area);
        area->ControlStatus = standAlone;
      }
    for (const auto& superArea : ps.SuperAreas)
      if (superArea && superArea->ControlStatus == acOPF) {
        superAreas_.push_back(superArea.get());
        superArea->ControlStatus = standAlone;
      }
  }
  ~TOPFControlsStandIn() {
    for (TArea* area : areas_) area->ControlStatus = acOPF;
    for (TSuperArea* superArea : superAreas_) superArea->ControlStatus = acOPF;
  }
  TOPFControlsStandIn(const TOPFControlsStandIn&) = delete;
  TOPFControlsStandIn& operator=(const TOPFControlsStandIn&) = delete;

 private:
  std::vector<TArea*> areas_;
  std::vector<TSuperArea*> superAreas_;
};

class TAreaStep {
 public:
  TAreaStep(TPowerSystem& ps, double deltaMinutes)
      : ps_(ps), dt_(deltaMinutes), dc_(ps.DCPFMode()), convTol_(Opt::getConvergenceTol()) {}

  bool changed = false;

  void HandIslandSlackChangesToAreas() {
    for (TIsland* island = ps_.Islands; island; island = island->next) {
      island->fAGCProblem = GivenUp(*island);
      if (!island->slack || GivenUp(*island) || !island->slack->BusArea) continue;
      TArea* area = island->slack->BusArea;
      TSuperArea* superArea = area->Controllable() ? nullptr : area->SuperArea;
      if ((superArea ? superArea->ControlStatus : area->ControlStatus) != acPFactor) continue;
      const float m = IslandSlackChange(*island);
      const bool qualifies = superArea ? superArea->HasSomePFAvailable(m)
                                       : area->GenGetAvailPF(m) > 0 || (area->slack && area->slack != island->slack);
      const float tolerance = area->SuperArea ? area->SuperArea->fTolerance : area->ftolerance;
      if (!qualifies || !(std::fabs(m) > tolerance)) continue;
      area->fIslandSlackMWChange += m;
      if (TGen* gen = SlackGen(*island->slack)) gen->ChangeMWRef(-m, gmleCheck, -1, false);
    }
  }

  void SuperArea(TSuperArea& sa) {
    auto emptyWarning = [&sa]() {
      bool someBuses = false;
      for (int k = 0; k < sa.Count() && !someBuses; ++k)
        if (const TArea* area = sa.GetArea(k)) someBuses = area->GroupNotEmpty();
      if (!someBuses)
        pflog::Line(Cap("KsT_Log_WarningSuperAreaAllareassettoparticipateareempty:1") + sa.fname +
                    Cap("KsT_Log_WarningSuperAreaAllareassettoparticipateareempty:2"));
    };
    if (sa.ControlStatus == acPFactor) {
      const float ace = sa.ACE(nullptr, dc_);
      const bool force = sa.NeedsToBringGenerationBackToLimit(false);
      emptyWarning();
      if (!(std::fabs(ace) > sa.fTolerance || std::fabs(sa.IslandSlackMWChange()) > sa.fTolerance || force)) return;
      float change = sa.IslandSlackMWChange() - ace;
      sa.GenSetMWSetPoint();
      if (sa.HasSomePFAvailable(change)) {
        changed = sa.ParticipationFactorControl(change, force, true, true, dt_) || changed;
        return;
      }
      const char* key = sa.fUseAreaPartFactors ? "KsT_Log_WarningSuperAreaInareassettoparticipatetherearenoc"
                                               : "KsT_Log_WarningSuperAreatherearenocontrollableAGCYESPartFa";
      pflog::Line(Cap((std::string(key) + ":1").c_str()) + sa.fname + Cap((std::string(key) + ":2").c_str()));
      pflog::Line(Cap("KsT_Log_Allchangeingenerationloadandlossesinthissuperareaw"));
      sa.SetIslandAGCProblem();
    } else if (sa.ControlStatus == acED) {
      const bool force = sa.NeedsToBringGenerationBackToLimit(true);
      emptyWarning();
      float mwChange = 0, mvarChange = 0;
      if (sa.EconomicDispatch(sa.lambda, true, true, dt_, force, UsePenaltyFactors(dc_), false, dc_, mwChange,
                              mvarChange)) {
        if (mwChange > convTol_)
          changed = true;
        else if (mvarChange > convTol_)
          RecomputeAllPVOutputs(ps_);
        for (int k = 0; k < sa.Count(); ++k)
          if (TArea* area = sa.GetArea(k)) area->lambda = sa.lambda;
      }
    }
  }

  void Area(TArea& area, bool hasIslandSlack) {
    const TBus* islandSlack = hasIslandSlack ? area.HasIslandSlack() : nullptr;
    const bool islandSlackProblem = islandSlack && islandSlack->pIsland && islandSlack->pIsland->fAGCProblem;
    auto noACE = [&area](const char* reason) { AGCLine(area.NoACEControl(Cap(reason))); };
    auto allChange = []() { AGCLine(Cap("KsT_Log_Allchangeingenerationloadandlossesinthisareawillbe")); };
    auto emptyArea = [&]() {
      if (!area.GroupNotEmpty()) noACE("KsT_Log_NoACEBecauseAreaIsEmpty");
    };
    const TAreaControl control = area.ControlStatus;
    if (control == acPFactor || control == acASlack || control == acIGASlack) {
      const float ace = area.ACE(nullptr, dc_);
      const bool force = control == acIGASlack ? area.IGAreaSlackNeedsToBringGenerationBackToLimit()
                                               : area.NeedsToBringGenerationBackToLimit(false);
      emptyArea();
      if (!(std::fabs(ace) > area.ftolerance || std::fabs(area.fIslandSlackMWChange) > area.ftolerance || force))
        return;
      float change = area.fIslandSlackMWChange - ace;
      if (control == acPFactor) {
        area.GenSetMWSetPoint();
        if (area.GenGetAvailPF(change) == 0) {
          noACE("KsT_Log_NoACEBecauseTherearenocontrollableAGCYESPart");
          area.SetIslandAGCProblem();
          allChange();
        } else if (islandSlackProblem) {
          noACE("KsT_Log_NoACEBecauseItHasTheSlackBusAndOtherAreas");
          RecomputeAllPVOutputs(ps_);
        } else {
          changed = area.ParticipationFactorControl(change, force, true, true, dt_) || changed;
        }
      } else if (control == acASlack) {
        if (!changed && !(std::fabs(change) > convTol_)) return;
        const float moved = area.SlackBusControl(change, dt_);
        if (!(std::fabs(moved) > area.ftolerance)) return;
        if (!Opt::getSuppressAGCMessages())
          AGCLine(Cap("KsT_Log_AGCchangedareaslackbusgenbyMW:1") + Trim(area.fname) +
                  Cap("KsT_Log_AGCchangedareaslackbusgenbyMW:2") +
                  (area.slack ? area.slack->whoAmI(Opt::GetMessLogIDType(), 0) : std::string()) +
                  Cap("KsT_Log_AGCchangedareaslackbusgenbyMW:3") +
                  FloatToStrWidth(moved * GetSystemMVABaseInPowerUnits(), 7, 1) + " " + GetPowerUnitText());
        changed = true;
      } else if (!area.GetIGAreaSlackInjectionGroup()) {
        noACE("KsT_Log_NoACEBecauseTheselectedinjectiongroupdoesnot");
        allChange();
        area.ControlStatus = acNoControl;
      } else if (!area.IGAreaSlackIsThereAvailParFac(change)) {
        noACE("KsT_Log_NoACEBecauseIthasnoelementsavailableforpart");
        area.SetIslandAGCProblem();
        allChange();
      } else if (islandSlackProblem) {
        noACE("KsT_Log_NoACEBecauseItHasTheSlackBusAndOtherAreas");
        RecomputeAllPVOutputs(ps_);
      } else {
        area.GenSetMWSetPoint();
        changed = area.IGAreaSlackControl(change, force, true) || changed;
      }
    } else if (control == acED) {
      const float ace = area.ACE(nullptr, dc_);
      const bool force = area.NeedsToBringGenerationBackToLimit(true);
      emptyArea();
      if (!(std::fabs(ace) > area.ftolerance || ps_.ForceED || area.fForceED || force)) return;
      float mwChange = 0, mvarChange = 0;
      area.EconomicDispatch(area.lambda, true, true, dt_, force, UsePenaltyFactors(dc_), false, dc_, mwChange,
                            mvarChange);
      if (mwChange > convTol_)
        changed = true;
      else if (!changed && mvarChange > convTol_)
        RecomputeAllPVOutputs(ps_);
    }
  }

 private:
  TPowerSystem& ps_;
  double dt_;
  bool dc_;
  double convTol_;
};
}  // namespace

float IslandSlackChange(const TIsland& island) {
  float m = 0;
  if (island.slack && island.slack->gens)
    for (const TGen* gen : *island.slack->gens)
      if (gen && gen->getStatus() != 0) m += gen->MWRef - gen->mwsetpoint;
  return m;
}

double IslandAGCTolerance() { return std::max<double>(Opt::getIslandBasedAGCTolerance(), 4 * Opt::getConvergenceTol()); }

bool CalcAreaInterchangeControl(TPowerSystem& ps, double deltaMinutes, bool forOPF) {
  TOPFControlsStandIn standIn(ps, !forOPF);
  TAreaStep step(ps, deltaMinutes);
  for (std::int32_t a = 1; a <= ps.lvarea(); ++a) {
    ps.Area(a)->ActualStatus = asDefault;
    ps.Area(a)->fIslandSlackMWChange = 0;
  }
  step.HandIslandSlackChangesToAreas();
  for (const auto& superArea : ps.SuperAreas)
    if (superArea) step.SuperArea(*superArea);
  for (std::int32_t a = 1; a <= ps.lvarea(); ++a) {
    TArea* area = ps.Area(a);
    if (area->HasIslandSlack()) continue;
    if (area->Controllable())
      step.Area(*area, false);
    else
      area->SetIslandAGCProblem();
  }
  for (std::int32_t a = 1; a <= ps.lvarea(); ++a)
    if (TArea* area = ps.Area(a); area->Controllable() && area->HasIslandSlack()) step.Area(*area, true);
  RecomputeAllPVOutputs(ps);
  ps.ForceED = false;
  return step.changed;
}

bool CalcIslandAGC(TPowerSystem& ps, double deltaMinutes, TKsAppType analysis) {
  bool changed = false;
  SolutionInformationByIsland(ps).ResetCTGMakeUpPowerAtLimits();
  bool available = true;
  const double tolerance = IslandAGCTolerance();
  const int mode = Opt::getIslandBasedAGC();
  for (TIsland* island = ps.Islands; island; island = island->next) {
    island->fAGCProblem = false;
    if (!island->slack || GivenUp(*island)) continue;
    const float m = IslandSlackChange(*island);
    const bool someAvailable = island->HasSomePFAvailable(m, available);
    if (someAvailable) {
      const bool force = island->IslandNeedsToBringGenerationBackToLimit(analysis);
      if (std::fabs(m) > tolerance || force) {
        if (TGen* gen = SlackGen(*island->slack)) gen->ChangeMWRef(-m, gmleCheck, -1, false);
        island->GenSetMWSetPoint();
        double change = m;
        if (island->HasSomePFAvailable(m, available))
          changed = island->ParticipationFactorControl(change, force, true, true, deltaMinutes, analysis) || changed;
      }
    } else {
      if (mode == 3) {
        TInjectionGroup* group = ps.FindInjectionGroupByName(Opt::getIslandBasedAGCInjectionGroupName());
        TBus* groupSlack = nullptr;
        bool pointsAvailable = false;
        const std::string first = Cap("KsT_Log_WarningIslandtherearenocontrollableAGCYESPartFactg:1");
        if (!group || group->InSameIsland(groupSlack, pointsAvailable, 0)) {
          AGCLine(first + Cap("KsT_Log_WarningIslandtherearenocontrollableAGCYESPartFactg:2"));
          if (available) SetCTGMakeUpPowerAtLimits(*island, m);
        } else {
          AGCLine(pflog::Caption("PwrSys", "KsT_Log_WarningIslandtherearenocontrollableAGCYESPartFactg:1") +
                  "Injection Group " + group->fName + " spans multiple islands, so island-based control disabled");
        }
      }
      AGCLine(Cap("KsT_Log_Allchangeingenerationloadandlossesinthisislandwill"));
      island->fAGCProblem = true;
      if (std::fabs(m) > tolerance) {
        bool makeUp = true;
        if (mode == 2) {
          makeUp = false;
          for (std::int32_t a = 1; a <= ps.lvarea() && !makeUp; ++a) makeUp = ps.Area(a)->fCTGMakeUpGen > 1e-5f;
        }
        if (makeUp) SetCTGMakeUpPowerAtLimits(*island, m);
      }
    }
    const std::int32_t slackPos = island->slack->fybspos;
    PowerFlowKernel().CalThePVBusOutput(ps, slackPos, slackPos, 3);
  }
  return changed;
}
