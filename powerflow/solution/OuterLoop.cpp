#include "powerflow/solution/OuterLoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "case/base/PowerFlowServices.h"
#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/GenVarLimits.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/SolutionKernel.h"
#include "powerflow/solution/RegulatingGroups.h"
#include "powerflow/solution/SolutionLog.h"
#include "powerflow/solution/StaticVarSystems.h"

namespace {
std::atomic<bool> gInterruptRequested{false};

// Script sub-mode of the power flow, for the script engine's abort request.
constexpr int kScriptSubModePF = 1;
// The immediate generator-limit check at or above this threshold waits for the first pass.
constexpr float kDeferredImmediateCheck = 999;

bool TakeInterrupt(TPowerSystem& ps) {
  const bool pending = gInterruptRequested.exchange(false) || ps.ScriptAbort(kScriptSubModePF);
  return pending;
}

bool ChecksMessages(TKsAppType analysis) {
  switch (analysis) {
    case ksaCTG:
    case ksaPVC:
    case ksaATC:
    case ksaCTGATC:
    case ksaCTGPVC:
      return true;
    default:
      return false;
  }
}

bool OptimalMultiplierEnabled() { return !TTavSolutionOptions::getDisableOptMultiplier(); }

void ConvertBusesToPolar(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) ps.Bus(i)->ToPolar();
}
void ConvertBusesToRectangular(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) ps.Bus(i)->ToRectangular();
}

void CopyMismatchToOptMultConstA(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i)
    if (static_cast<std::size_t>(i) < ps.BMismatch.size()) ps.Bus(i)->OptMultConstA = ps.BMismatch[static_cast<std::size_t>(i)];
}

// The voltages a solution started from, put back when an iteration left a value that is not
// a number: a diverged case keeps usable voltages.
class TStartingVoltages {
 public:
  explicit TStartingVoltages(TPowerSystem& ps) {
    saved_.reserve(static_cast<std::size_t>(ps.lvbus()));
    for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
      const TBus* b = ps.Bus(i);
      saved_.push_back({b->fvolt, b->fangle, b->fe, b->ff});
    }
  }
  // True when it had to restore.
  bool RestoreIfNotFinite(TPowerSystem& ps) const {
    bool bad = false;
    for (std::int32_t i = 1; i <= ps.lvbus() && !bad; ++i) {
      const TBus* b = ps.Bus(i);
      bad = !std::isfinite(b->fvolt) || !std::isfinite(b->fangle) || !std::isfinite(b->fe) || !std::isfinite(b->ff);
    }
    if (!bad || static_cast<std::size_t>(ps.lvbus()) != saved_.size()) return false;
    for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
      TBus* b = ps.Bus(i);
      const TSaved& s = saved_[static_cast<std::size_t>(i - 1)];
      b->fvolt = s.volt;
      b->fangle = s.angle;
      b->fe = s.e;
      b->ff = s.f;
    }
    return true;
  }

 private:
  struct TSaved {
    double volt, angle, e, f;
  };
  std::vector<TSaved> saved_;
};

class TLoop {
 public:
  TLoop(TSolutionType method, TPowerSystem& ps, TKsAppType analysis, std::int32_t optMultStart, bool onePass)
      : method_(method),
        ps_(ps),
        analysis_(analysis),
        optMultStart_(optMultStart),
        onePass_(onePass),
        kernel_(PowerFlowKernel()),
        controls_(PowerFlowControls()),
        start_(ps) {}
  // A solution left by an exception still gives its static var systems back to the case as
  // shunts (the lists are empty once the solution ended normally).
  ~TLoop() {
    try {
      controls_.EndStaticVarSystems(ps_, svs_);
    } catch (...) {
    }
  }
  TLoop(const TLoop&) = delete;
  TLoop& operator=(const TLoop&) = delete;

  bool Run();

 private:
  void RefreshMismatchAfterChange();
  // False when the iteration ended the call with a nonzero status.
  bool InnerIterations();
  void UpdateStep();
  void ErrorExit();
  void NormalEnd();
  bool ForceInnerForSlackImbalance();

  TSolutionType method_;
  TPowerSystem& ps_;
  TKsAppType analysis_;
  std::int32_t optMultStart_;
  bool onePass_;
  TPowerFlowKernel& kernel_;
  TPowerFlowControls& controls_;
  TStartingVoltages start_;

  bool solved_ = false;
  bool checkMessages_ = false;
  bool checkBackOffImmediately_ = false;
  float immediateThreshold_ = 0;
  std::int32_t passCount_ = 0;
  bool limitsChanged_ = false;
  bool factorBP_ = true, factorBPP_ = true;
  bool forceInner_ = false, forceMixed_ = false, innerRan_ = false;
  bool svcChanged_ = false;
  bool disableCheckBuses_ = false;
  TStaticVarSystemLists svs_;
  bool madeContinuousDone_ = false;
};

void TLoop::RefreshMismatchAfterChange() {
  controls_.ForceCoordinateWithWind(ps_);
  if (method_ == stFastDecoupled) {
    kernel_.CalcMismatch(stFastDecoupled, ps_, true);
    return;
  }
  kernel_.CalcMismatch(method_, ps_, true);
  kernel_.LogMismatchIteration(ps_);
  if ((method_ == stNRRect || method_ == stMixed) && OptimalMultiplierEnabled() &&
      !(!limitsChanged_ && IslandsConverged(ps_)))
    CopyMismatchToOptMultConstA(ps_);
}

bool TLoop::ForceInnerForSlackImbalance() {
  const double tol = TTavSolutionOptions::getConvergenceTol();
  const bool islandAGC = TTavSolutionOptions::getIslandBasedAGC() != 0;
  for (TIsland* island = ps_.Islands; island; island = island->next) {
    TBus* slack = island->slack;
    if (!slack) continue;
    const TArea* area = slack->BusArea;
    if (!islandAGC && !(area && area->SAControlStatus() == acPFactor)) continue;
    double sum = 0;
    if (slack->gens)
      for (const TGen* gen : *slack->gens)
        if (gen->fGstatus != 0) sum += gen->MWRef - gen->mwsetpoint;
    if (std::fabs(sum) > tol) return true;
  }
  return false;
}

void TLoop::UpdateStep() {
  const std::int32_t n = ps_.lvbus();
  switch (method_) {
    case stNRRect: {
      kernel_.SolveRectangularNewton(ps_);
      auto& byIsland = SolutionInformationByIsland(ps_);
      if (ps_.nitr > optMultStart_ && OptimalMultiplierEnabled())
        byIsland.AddVoltROptimal(ps_.BMismatch, true, true, method_);
      else
        byIsland.AddVoltR(ps_.BMismatch, false, true, false);
      kernel_.CalThePVBusOutput(ps_, 1, n, 2);
      if (IslandsNotConverged(ps_)) {
        SetTheRegGensSSs(ps_, false, false);
        kernel_.CalcMismatch(stNRRect, ps_, true);
      }
      if (OptimalMultiplierEnabled()) CopyMismatchToOptMultConstA(ps_);
      break;
    }
    case stNRPolar:
      kernel_.SolvePolarNewton(ps_);
      SolutionInformationByIsland(ps_).AddVolt(ps_.BMismatch, false);
      ConvertBusesToRectangular(ps_);
      if (IslandsNotConverged(ps_)) kernel_.CalcMismatch(stNRPolar, ps_, true);
      break;
    case stGaussSeidel:
      kernel_.GaussSeidelStep(ps_);
      ConvertBusesToPolar(ps_);
      if (IslandsNotConverged(ps_)) kernel_.CalcMismatch(stGaussSeidel, ps_, true);
      break;
    case stFastDecoupled:
      kernel_.FastDecoupledStep(ps_, factorBP_, factorBPP_);
      break;
    case stDCPowerFlow:
    case stMixed:
      break;
  }
}

bool TLoop::InnerIterations() {
  while (!(IslandsConverged(ps_) && !limitsChanged_ && !forceInner_ && !forceMixed_)) {
    svcChanged_ = false;
    forceInner_ = forceMixed_ = false;
    innerRan_ = true;
    if (checkMessages_) controls_.ProcessPendingMessages();
    ++ps_.nitr;
    controls_.ForceCoordinateWithWind(ps_);
    if (!ps_.DontCheckLineDropCompBecauseThereAreNone && CheckAllGenLineDropdQdVAndChangeToPQBusIfNecessary(ps_))
      RefreshMismatchAfterChange();
    // Generators may hit their limits inside the iterations once the mismatch is small.
    const bool allowToHit = immediateThreshold_ > ps_.Maxmis.max;
    if ((allowToHit || checkBackOffImmediately_) && !limitsChanged_) {
      pflog::TIndented indent;
      if (method_ != stFastDecoupled) ConvertBusesToPolar(ps_);
      if (CheckPVLimits(ps_, method_, allowToHit, checkMessages_)) {
        SetTheRegGensSSs(ps_, false, false);
        if (method_ == stFastDecoupled) {
          factorBPP_ = true;
          kernel_.CalcMismatch(stFastDecoupled, ps_, true);
        } else {
          kernel_.CalcMismatch(method_, ps_, true);
          if ((method_ == stNRRect || method_ == stMixed) && OptimalMultiplierEnabled())
            CopyMismatchToOptMultConstA(ps_);
        }
      }
    }
    UpdateStep();
    solved_ = true;
    if (method_ != stFastDecoupled) kernel_.LogMismatchIteration(ps_);
    controls_.NotifyIterationProgress(ps_);
    ps_.error = PowerFlowIterationStatus(ps_.lvbus(), ps_.error, ps_.nitr, passCount_, ps_, method_);
    if (ps_.error != 0) return false;
    limitsChanged_ = false;
  }
  return true;
}

void TLoop::ErrorExit() {
  if (start_.RestoreIfNotFinite(ps_)) {
    ps_.Maxmis.max = std::max(ps_.Maxmis.max, 1e10);
    pflog::Colored("Voltages returned to their values before the solution: the iteration left values that are not "
                   "numbers.",
                   clRed, clWhite);
  } else {
    kernel_.CalcMismatch(method_, ps_, true);
  }
  kernel_.CalThePVBusOutput(ps_, 1, ps_.lvbus(), 3);
  kernel_.CalculatePQAtFromToForAllLines(ps_, false);
  controls_.EndStaticVarSystems(ps_, svs_);
  pflog::Outdent();
  pflog::Outdent();
  SetSolvedIslands(ps_);
}

void TLoop::NormalEnd() {
  SetSolvedIslands(ps_);
  pflog::Outdent();
  controls_.EndStaticVarSystems(ps_, svs_);
  kernel_.CalThePVBusOutput(ps_, 1, ps_.lvbus(), 3);
  kernel_.CalcMismatch(method_, ps_, false);
  kernel_.CalculatePQAtFromToForAllLines(ps_, false);
  // Each solution starts the transformers' per-call tap movement afresh.
  for (TTRLine* line = ps_.Lines; line; line = line->next)
    if (line->pxf) line->pxf->InitMaxtapChange();
  // Buses merged into a pnode take its voltage.
  for (TBus* bus : ps_.NonPnodeList) {
    if (!bus || !bus->fpNode) continue;
    bus->fvolt = bus->fpNode->fvolt;
    bus->fangle = bus->fpNode->fangle;
    bus->fe = bus->fpNode->fe;
    bus->ff = bus->fpNode->ff;
  }
  ps_.NoChange = passCount_ == 1 && ps_.nitr == 0;
  ps_.DontCheckLineDropCompBecauseThereAreNone = false;
}

bool TLoop::Run() {
  checkBackOffImmediately_ = TTavSolutionOptions::getCheckGenMVRBackOffImmediately();
  checkMessages_ = ChecksMessages(analysis_);
  solved_ = false;
  controls_.NotifyIterationProgress(ps_);
  if (TakeInterrupt(ps_)) {
    // Stopped before the first iteration: still an interrupted solution, never a solved one.
    ps_.error = pfstatus::Interrupted;
    pflog::Line(PowerFlowStatusText(ps_.error));
    return false;
  }

  ps_.TTRLineFromToPQAreValid = false;
  kernel_.NotifyOfNewSolution(ps_);
  passCount_ = 0;
  InitializeIslandMismatches(ps_);
  ps_.nitr = 0;
  ps_.error = 0;
  limitsChanged_ = false;
  factorBP_ = factorBPP_ = true;
  ps_.IncludeSwitchedShuntsInGenVarRange = true;
  forceInner_ = false;
  forceMixed_ = method_ == stMixed;
  if (method_ == stNRRect || method_ == stMixed) {
    ps_.JacobianType = ctNotValid;
    ps_.JFactored = false;
  }
  controls_.BeginStaticVarSystems(ps_, svs_);
  svcChanged_ = svs_.canSwitch;
  ps_.DontCheckLineDropCompBecauseThereAreNone = !CheckAllGenForLineDropComp(ps_);
  disableCheckBuses_ = ps_.SetupBusDisableGenMVRCheck();
  controls_.SolveAllDCLines(ps_, true);
  controls_.SetUpDFACTSDevices(ps_);
  if (!ps_.DontCheckLineDropCompBecauseThereAreNone && CheckAllGenLineDropdQdVAndChangeToPQBusIfNecessary(ps_))
    RefreshMismatchAfterChange();
  pflog::Indent();
  immediateThreshold_ = static_cast<float>(TTavSolutionOptions::getCheckGenMVRImmediately());

  const std::int32_t maxPasses = TTavSolutionOptions::getMaxControlLoopIterations();
  for (;;) {
    if (immediateThreshold_ >= kDeferredImmediateCheck) controls_.InitAutomaticControlsGensOnly(ps_);
    bool dfactsChanged = false;
    if (checkMessages_) controls_.ProcessPendingMessages();
    controls_.GenCheckNoVarRange(ps_);
    SetTheRegGensSSs(ps_, false, false);
    ps_.nitr = 0;
    controls_.SolveAllDCLines(ps_, false);
    pflog::Indent();
    RefreshMismatchAfterChange();

    if (IslandsConverged(ps_) && TTavSolutionOptions::getEnableAreaInt()) {
      kernel_.CalThePVBusOutput(ps_, 1, ps_.lvbus(), 3);
      forceInner_ = ps_.ForceJacobianPut || ps_.ForceInnerLoopDueToMWChange;
      if (!forceInner_) forceInner_ = ForceInnerForSlackImbalance();
    }
    ps_.ForceInnerLoopDueToMWChange = false;
    innerRan_ = false;
    // Once per solution, discrete shunts that may act continuously do so in the first inner
    // solution, then go back to whole steps and the inner solution runs again.
    std::vector<TSwitchedSHunt*> continuousNow;
    bool madeContinuousNow = false;
    if (!madeContinuousDone_) {
      madeContinuousDone_ = true;
      if (controls_.MakeDiscreteShuntsContinuous(ps_, continuousNow)) {
        pflog::Line(pflog::Caption(pflog::kPowoUnit, "KsT_Log_Settingselecteddiscreteshuntstocontinuousshunts"));
        RefreshMismatchAfterChange();
        madeContinuousNow = true;
      }
    }

    // The inner solution runs again while static var systems change between its solutions.
    for (bool again = true, first = true; again; first = false) {
      if (!first) pflog::Line(pflog::Caption(pflog::kPowoUnit, "KsT_Log_Solvinginnerpowerflowloopagainafterchangingselecte"));
      if (!InnerIterations()) {
        ErrorExit();
        return solved_;
      }
      again = false;
      if (first && madeContinuousNow) {
        pflog::Line(pflog::Caption(pflog::kPowoUnit, "KsT_Log_Settingselectedshuntsbacktodiscreteshunts"));
        controls_.MakeShuntsDiscreteAgain(ps_, continuousNow);
        RefreshMismatchAfterChange();
        again = innerRan_;
      }
      bool refresh = false;
      const bool svsAgain = controls_.StaticVarSystemsAfterInnerSolution(ps_, svs_, svcChanged_, refresh);
      // A static var system change solves again; so does the rounding of shunts made
      // continuous, which would otherwise leave the case unsolved when nothing else moves.
      if (svs_.canSwitch) again = again || svsAgain;
      if (refresh) RefreshMismatchAfterChange();
    }

    pflog::Outdent();
    if (method_ == stFastDecoupled) {
      kernel_.LogMismatchIteration(ps_);
      ConvertBusesToRectangular(ps_);
    }
    // Leave a factored rectangular Jacobian of the solved state for the sensitivities.
    if (innerRan_ && (ps_.JacobianType != ctRect || !ps_.JFactored)) {
      kernel_.CalcMismatch(method_, ps_, false);
      kernel_.SolveRectangularNewton(ps_);
    }

    bool transformersChanged = false, controlsChanged = false, dcLinesSolved = true;
    if (!onePass_) {
      InitializeIslandVoltageControlLoops(ps_);
      limitsChanged_ = CheckPVLimits(ps_, method_, true, checkMessages_);
      if (method_ == stFastDecoupled && limitsChanged_) {
        SetTheRegGensSSs(ps_, false, false);
        factorBPP_ = true;
      }
      ps_.IncludeSwitchedShuntsInGenVarRange = false;
      kernel_.CalThePVBusOutput(ps_, 1, ps_.lvbus(), 3);
      dcLinesSolved = controls_.SolveAllDCLines(ps_, false);
      controlsChanged = controls_.ProcessVoltageControlGroups(ps_);
      if (TTavSolutionOptions::getEnableSSControl())
        controlsChanged = controls_.CheckSwitchedShunts(ps_) || controlsChanged;
      controlsChanged = controls_.StaticVarSystemsOuterStep(ps_, svs_, controlsChanged, svcChanged_);
      if (disableCheckBuses_) {
        ps_.ToggleBusDisableGenMVRCheck();
        limitsChanged_ = limitsChanged_ || CheckPVLimits(ps_, method_, true, checkMessages_);
        ps_.ResetAllBusesDisableGenMVRCheck();
      }
      const bool ltc = TTavSolutionOptions::getEnableLTCControl();
      const bool phaseShifters = TTavSolutionOptions::getEnablePSControl();
      const bool dfacts = TTavSolutionOptions::getEnableRegDFACTSControl();
      if (ltc || phaseShifters || dfacts)
        transformersChanged = controls_.CheckTransformerControl(
            ps_, ltc, phaseShifters, dfacts, TTavSolutionOptions::getTransformerSteppingMethodology() == 1, checkMessages_);
      bool tempMode = false;
      dfactsChanged = controls_.UpdateDFACTSAfterSolution(ps_, tempMode);
      if (tempMode) ps_.PFSolutionHasDFACTSinTempMode = true;
      ++passCount_;
      if (passCount_ > 1 && immediateThreshold_ >= kDeferredImmediateCheck) {
        checkBackOffImmediately_ = true;
        immediateThreshold_ = 0;
      }
      pflog::Line(pflog::Caption(pflog::kPowoUnit, "KsT_Log_Finishedvoltagecontrolloopiteration") +
                  IntToStrWidth(passCount_, 3));
      if (limitsChanged_) ps_.Maxmis.max = 99999;
      bool refresh = false;
      if (controls_.StaticVarSystemLimitsAfterPass(ps_, svs_, refresh)) controlsChanged = true;
      if (refresh) RefreshMismatchAfterChange();
    } else {
      ++passCount_;
    }
    if (onePass_ || passCount_ > maxPasses) break;
    if (!(limitsChanged_ || transformersChanged || controlsChanged || dfactsChanged || !dcLinesSolved || svcChanged_))
      break;
  }
  NormalEnd();
  return solved_;
}
}  // namespace

void RequestPowerFlowInterrupt() { gInterruptRequested = true; }
bool PowerFlowInterruptPending() { return gInterruptRequested.load(); }

std::int32_t PowerFlowIterationStatus(std::int32_t busCount, std::int32_t presentStatus, std::int32_t iteration,
                                      std::int32_t passCount, TPowerSystem& ps, TSolutionType method) {
  if (presentStatus != 0) return presentStatus;
  std::int32_t result = pfstatus::Solved;
  for (std::int32_t i = 1; i <= busCount && i <= ps.lvbus(); ++i)
    if (ps.Bus(i)->fvolt < 0) {
      result = pfstatus::NegativeVoltage;
      break;
    }
  if (iteration >= TTavSolutionOptions::getMaxIterations() && IslandMaxIterationsReached(ps))
    result = pfstatus::MaxIterations;
  if (method == stNRRect && OptimalMultiplierEnabled() && IslandOptimalMultiplierTooSmall(ps))
    result = pfstatus::OptimalMultiplierTooSmall;
  if (result == 0 && TTavSolutionOptions::getDoOneIteration()) result = pfstatus::SingleIteration;
  if (passCount >= TTavSolutionOptions::getMaxControlLoopIterations() && IslandMaxVoltageControlLoopReached(ps))
    result = pfstatus::MaxControlLoops;
  if (IslandMismatchTooLarge(ps)) result = pfstatus::Diverged;
  if (TakeInterrupt(ps)) result = pfstatus::Interrupted;
  if (result != 0) pflog::Line(PowerFlowStatusText(result));
  return result;
}

void SolvePowerFlowLoop(TSolutionType method, TPowerSystem& ps, bool& solvedSomething, TKsAppType analysis,
                        std::int32_t optMultStart, bool onePass) {
  TLoop loop(method, ps, analysis, optMultStart, onePass);
  solvedSomething = loop.Run();
}
