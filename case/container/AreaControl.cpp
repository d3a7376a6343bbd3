// One step of automatic generation control as the power flow calls it: super areas and areas
// (or islands) outside their tolerance are dispatched by their control kind, and groups that
// cannot follow are reported in the message log.
#include <cmath>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/SuperArea.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/OPFOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {

std::string Log(std::string_view key) { return GetLOGCaption("PwrSys", key); }

void AGCLog(const std::string& text) {
  AddToMessageLogWithColors(text, static_cast<TColor>(TTavSolutionOptions::getColorAGCMessages()), clWhite, false);
}

// Whether a group with this control error acts now; when it does not but lies just outside its
// tolerance the power flow is asked for another inner loop.
bool ShouldAct(double ace, double tolerance, double convTol, bool dc, bool dcED, bool& forceInnerLoop) {
  const double a = std::fabs(ace);
  if ((a > 8 * tolerance || dc) && (a > convTol || dcED)) return true;
  if (a > tolerance && a <= 8 * tolerance && a > convTol) forceInnerLoop = true;
  return false;
}

bool UsePenaltyFactors(bool dc) {
  return TTavSolutionOptions::getIncludePenaltyFactors() &&
         (!dc || TTavSolutionOptions::getUseUserDefinedLossSensitivitiesInDCOPFandED());
}

// The control a group runs this step: an OPF-controlled group in an AC solution runs the OPF
// option's stand-alone control.
TAreaControl StepControl(TAreaControl control, bool dc) {
  if (control == acOPF && !dc) return static_cast<TAreaControl>(TOPFDefaults::Live.AreaStandAlonePFControl);
  return control;
}

}  // namespace

bool TPowerSystem::AreaEstimateGen(double timeStep, bool doEvenForDCOPFGens) {
  const bool dc = DCPFMode();
  const double convTol = TTavSolutionOptions::getConvergenceTol();
  const bool quiet = TTavSolutionOptions::getSuppressAGCMessages();
  bool changed = false;
  ForceInnerLoopDueToMWChange = false;
  if (dc) ForceED = true;

  for (const auto& sa : SuperAreas) {
    if (sa->ControlStatus == acNoControl || !(sa->ValidLossPercent() || dc)) continue;
    float ace = static_cast<float>(sa->SAGenNeeded(true, dc) - sa->Generation(ptP, true));
    if (!ShouldAct(ace, sa->fTolerance, convTol, dc, dc && sa->ControlStatus == acED, ForceInnerLoopDueToMWChange))
      continue;
    const TAreaControl control = StepControl(sa->ControlStatus, dc);
    if (control == acPFactor || (control == acOPF && doEvenForDCOPFGens)) {
      sa->GenSetMWSetPoint();
      if (sa->HasSomePFAvailable(ace)) {
        if (sa->ParticipationFactorControl(ace, false, true, true, timeStep)) changed = true;
      } else {
        const bool byAreas = sa->fUseAreaPartFactors;
        AGCLog(Log(byAreas ? "KsT_Log_WarningSuperAreaInareassettoparticipatetherearenoc:1"
                           : "KsT_Log_WarningSuperAreaTherearenocontrollableAGCYESPartFa:1") +
               sa->fname +
               Log(byAreas ? "KsT_Log_WarningSuperAreaInareassettoparticipatetherearenoc:2"
                           : "KsT_Log_WarningSuperAreaTherearenocontrollableAGCYESPartFa:2"));
        AGCLog(Log("KsT_Log_Allchangeingenerationloadandlossesinthissuperareaw"));
      }
    } else if (control == acED) {
      float maxChange = 0, maxSlackChange = 0;
      if (sa->EconomicDispatch(sa->lambda, true, true, timeStep, false, UsePenaltyFactors(dc), true, dc, maxChange,
                               maxSlackChange)) {
        if (maxChange > convTol) changed = true;
        for (const auto& member : sa->TheSuperAreaAreas)
          if (member && member->Area) member->Area->lambda = sa->lambda;
      }
    }
  }

  for (std::int32_t i = 1; i <= lvarea(); ++i) {
    TArea* area = Area(i);
    if (!area->Controllable() || area->ControlStatus == acNoControl || !(area->ValidLossPercent() || dc)) continue;
    float ace = static_cast<float>(area->GenNeeded(true, dc) - area->Generation(ptP, true));
    if (!ShouldAct(ace, area->ftolerance, convTol, dc, dc && area->ControlStatus == acED, ForceInnerLoopDueToMWChange))
      continue;
    const TAreaControl control = StepControl(area->ControlStatus, dc);
    if (control == acPFactor || (control == acOPF && doEvenForDCOPFGens)) {
      area->GenSetMWSetPoint();
      if (area->GenGetAvailPF(ace) != 0) {
        if (area->ParticipationFactorControl(ace, false, true, true, timeStep)) changed = true;
      } else {
        AGCLog(area->NoACEControl(Log("KsT_Log_NoACEBecauseTherearenocontrollableAGCYESPart")));
        AGCLog(Log("KsT_Log_Allchangeingenerationloadandlossesinthisareawillbe"));
      }
    } else if (control == acED) {
      float maxChange = 0, maxSlackChange = 0;
      area->EconomicDispatch(area->lambda, true, true, timeStep, false, UsePenaltyFactors(dc), true, dc, maxChange,
                             maxSlackChange);
      if (maxChange > convTol) changed = true;
    } else if (control == acASlack) {
      const float change = area->SlackBusControl(ace, timeStep);
      if (std::fabs(change) > area->ftolerance) {
        changed = true;
        if (!quiet)
          AGCLog(Log("KsT_Log_AGCchangedareaslackbusgenbyMW:1") + Trim(area->fname) +
                 Log("KsT_Log_AGCchangedareaslackbusgenbyMW:2") +
                 (area->slack ? area->slack->whoAmI(TTavSolutionOptions::GetMessLogIDType(), 0) : std::string()) +
                 Log("KsT_Log_AGCchangedareaslackbusgenbyMW:3") +
                 FloatToStrWidth(change * GetSystemMVABase(), 7, 1) + " " + GetPowerUnitText());
      }
    } else if (control == acIGASlack) {
      if (area->GetIGAreaSlackInjectionGroup()) {
        if (area->IGAreaSlackIsThereAvailParFac(ace)) {
          area->GenSetMWSetPoint();
          if (area->IGAreaSlackControl(ace, false, true)) changed = true;
        } else {
          AGCLog(area->NoACEControl(Log("KsT_Log_NoACEBecauseIthasnoelementsavailableforpart")));
          AGCLog(Log("KsT_Log_Allchangeingenerationloadandlossesinthisareawillbe"));
        }
      } else {
        AGCLog(area->NoACEControl(Log("KsT_Log_NoACEBecauseTheselectedinjectiongroupdoesnot")));
        AGCLog(Log("KsT_Log_Allchangeingenerationloadandlossesinthisareawillbe"));
        area->ControlStatus = acNoControl;
      }
    }
  }
  return changed;
}

bool TPowerSystem::IslandEstimateGen(double timeStep, int analysisKind) {
  const bool dc = DCPFMode();
  const double convTol = TTavSolutionOptions::getConvergenceTol();
  const double tol = GetIslandAGCTolerance();
  bool changed = false;
  ForceInnerLoopDueToMWChange = false;
  for (TIsland* island = Islands; island; island = island->next) {
    if (island->fIslandLossPercent < -0.5f && !dc) continue;
    if (island->fSolutionInformation && island->fSolutionInformation->GivenUpSolving) continue;
    double mismatch = island->IslandGenNeeded(true, dc) - island->Generation(ptP);
    const double m = std::fabs(mismatch);
    bool act = ((m > 8 * tol || dc) && m > convTol) || ForceIslandEstimateGen;
    if (!act && m > tol && m <= 8 * tol && m > convTol) ForceInnerLoopDueToMWChange = true;
    if (!act) continue;
    island->GenSetMWSetPoint();
    bool someAGC = false;
    if (island->HasSomePFAvailable(mismatch, someAGC)) {
      if (island->ParticipationFactorControl(mismatch, false, true, true, timeStep, analysisKind)) changed = true;
      continue;
    }
    if (TTavSolutionOptions::getIslandBasedAGC() == 3) {
      TInjectionGroup* group = FindInjectionGroupByName(TTavSolutionOptions::getIslandBasedAGCInjectionGroupName());
      TBus* slack = nullptr;
      bool available = false;
      const std::string first = Log("KsT_Log_WarningIslandtherearenocontrollableAGCYESPartFactg:1");
      if (!group || group->InSameIsland(slack, available, 0))
        AGCLog(first + Log("KsT_Log_WarningIslandtherearenocontrollableAGCYESPartFactg:2"));
      else
        AGCLog(first + "Injection Group " + group->fName + " spans multiple islands, so island-based control disabled");
      AGCLog(Log("KsT_Log_Allchangeingenerationloadandlossesinthisislandwill"));
    }
  }
  return changed;
}

// The generators' base dispatch is their present output; a slack generator off AGC also keeps
// it as its set point.
void TPowerSystem::SetGeneratorsBaseDispatchMWToPresentOutput() {
  for (std::int32_t i = 1; i <= lvgen(); ++i) {
    TGen* gen = Gen(i);
    gen->BaseDispatchMW = gen->MWRef;
    if (gen->TheBus && gen->TheBus->IsSlack() && !gen->fAGCable) gen->mwsetpoint = gen->MWRef;
    gen->BaseDispatchOnline = gen->Online(false);
  }
}

// Loads that are members of the source or sink group of island-based control are marked so;
// the sink's marks are written last.
void TPowerSystem::SetLoadsForIslandBasedAGCWithIG(TInjectionGroup* source, TInjectionGroup* sink) {
  if (!AllowSetLoadsForIslandBasedAGCWithIG) return;
  for (std::int32_t i = 1; i <= lvbus(); ++i)
    for (TBusLoad* load = Bus(i)->BusLoad; load; load = load->next) load->fIBAGCLoadType = ibagcNone;
  auto mark = [](TInjectionGroup* group, TIslandBasedAGCIGLoadType kind) {
    if (!group) return;
    for (const auto& point : group->Points)
      if (auto* load = point ? dynamic_cast<TBusLoad*>(point->Participant) : nullptr) load->fIBAGCLoadType = kind;
  };
  mark(source, ibagcSource);
  mark(sink, ibagcSink);
}

void TPowerSystem::DoAutoInsertTransactions() {
  for (std::int32_t i = 1; i <= lvarea(); ++i) {
    Area(i)->ClearAllStudyTrans(false);
    Area(i)->fUnSpecifiedStudyMW = 0;
  }
  const bool dc = DCPFMode();
  for (std::int32_t i = 1; i <= lvarea(); ++i)
    for (std::int32_t j = i + 1; j <= lvarea(); ++j) {
      float flow = 0;
      if (Area(i)->FlowToBusGroup(Area(j), dc, flow, ptP)) Area(i)->AddStudyTrans(Area(j), flow, "1", false, nullptr);
    }
}
