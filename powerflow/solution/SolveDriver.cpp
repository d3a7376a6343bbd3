#include "powerflow/solution/SolveDriver.h"

#include <cmath>
#include <vector>

#include "case/base/PowerFlowServices.h"
#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "foundation/events/Events.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SimulationOptions.h"
#include "objects/core/KsObjectContext.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/BPrimeMatrices.h"
#include "powerflow/PowerFlowRegistration.h"
#include "powerflow/solution/BreakerSearches.h"
#include "powerflow/solution/DeviceBreakerSwitching.h"
#include "powerflow/solution/JacobianAngleSmoothing.h"
#include "powerflow/solution/SolutionClasses.h"
#include "powerflow/solution/CasePreparation.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/DCPowerFlow.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/OuterLoop.h"
#include "powerflow/solution/SolutionKernel.h"
#include "powerflow/solution/RegulatingGroups.h"
#include "powerflow/solution/SolutionLog.h"

namespace {
using Opt = TTavSolutionOptions;

// Island-based generation control through an injection group.
constexpr std::int32_t kIslandAGCWithInjectionGroup = 3;

bool IsContingencyKind(TKsAppType analysis) {
  return analysis == ksaCTG || analysis == ksaCTGPVC || analysis == ksaCTGATC;
}

// Saved system states of the case stay while temporary areas come and go.
class TStatesKept {
 public:
  explicit TStatesKept(TPowerSystem& ps) : ps_(ps), saved_(ps.GlobalSystemStatesCannotBeDestroyed) {
    ps_.GlobalSystemStatesCannotBeDestroyed = 1;
  }
  ~TStatesKept() { ps_.GlobalSystemStatesCannotBeDestroyed = saved_; }
  TStatesKept(const TStatesKept&) = delete;
  TStatesKept& operator=(const TStatesKept&) = delete;

 private:
  TPowerSystem& ps_;
  std::uint8_t saved_;
};

// Temporary areas for split islands, and area tolerances widened for areas sharing an island with others, restored afterwards.
class TAreaArrangement {
 public:
  TAreaArrangement(TPowerSystem& ps, bool active) : ps_(ps), active_(active) {
    if (!active_) return;
    for (std::int32_t i = 1; i <= ps.lvbus(); ++i) busAreas_.push_back(ps.Bus(i)->BusArea);
    {
      TStatesKept kept(ps);
      CreateAreasForSplitIslands(ps, &temporaryAreas_);
    }
    for (TIsland* island = ps.Islands; island; island = island->next) {
      island->AreaToleranceSum = 0;
      island->NumberOfAreas = 0;
    }
    bool touched = false;
    for (std::int32_t a = 1; a <= ps.lvarea(); ++a) {
      TArea* area = ps.Area(a);
      tolerances_.push_back(area->ftolerance);
      if (area->ControlStatus == acNoControl && area->SAControlStatus() == acNoControl) continue;
      for (TIsland* island : area->ViableIslands()) {
        if (!island) continue;
        island->AreaToleranceSum += area->ftolerance;
        island->NumberOfAreas += 1;
        touched = true;
      }
    }
    if (!touched) return;
    for (std::int32_t a = 1; a <= ps.lvarea(); ++a) {
      TArea* area = ps.Area(a);
      float j = area->ftolerance;
      const bool pFactor = area->ControlStatus == acPFactor || area->SAControlStatus() == acPFactor;
      if (pFactor)
        for (TIsland* island : area->ViableIslands())
          if (island && !island->fSingleArea && island->slack && island->slack->BusArea == area &&
              island->NumberOfAreas > 0) {
            j = static_cast<float>(island->AreaToleranceSum / std::sqrt(static_cast<double>(island->NumberOfAreas)) *
                                   10);
            break;
          }
      if (j > area->ftolerance) area->ftolerance = j;
    }
  }

  void Undo() {
    if (!active_) return;
    active_ = false;
    for (std::int32_t a = 1; a <= ps_.lvarea() && static_cast<std::size_t>(a) <= tolerances_.size(); ++a)
      ps_.Area(a)->ftolerance = tolerances_[static_cast<std::size_t>(a - 1)];
    for (std::int32_t i = 1; i <= ps_.lvbus() && static_cast<std::size_t>(i) <= busAreas_.size(); ++i) {
      TBus* bus = ps_.Bus(i);
      TArea* area = busAreas_[static_cast<std::size_t>(i - 1)];
      if (area && bus->BusArea != area) ps_.AddBusToAreaByPointer(bus, area, false, true);
    }
    TStatesKept kept(ps_);
    RemoveTemporaryAreas(ps_, temporaryAreas_);
  }

 private:
  TPowerSystem& ps_;
  bool active_;
  std::vector<TArea*> busAreas_;
  std::vector<float> tolerances_;
  std::vector<TArea*> temporaryAreas_;
};

void LowVoltageLoadReport(TPowerSystem& ps) {
  std::vector<TBus*> buses;
  bool sLow = false, iLow = false;
  PowerFlowControls().GetLoadBusesBelowMinVoltages(ps, buses, sLow, iLow);
  if (buses.empty()) return;
  auto cap = [](const char* key) { return pflog::Caption(pflog::kPowoUnit, key); };
  const double base = CaseSystemMVABase();
  pflog::Line(cap("KsT_Log_NoteLoadHasBeenReducedAtTheFollowingBuses"));
  const std::string sLine = cap("KsT_Log_Below") + FloatToStrWidth(Opt::getMinVoltSLoad(), 4, 2) +
                            cap("KsT_Log_PUTheMinimumForConstantPowerLoads");
  const std::string iLine = cap("KsT_Log_Below") + FloatToStrWidth(Opt::getMinVoltILoad(), 4, 2) +
                            cap("KsT_Log_PUTheMinimumForConstantCurrentLoads");
  if (sLow && iLow) {
    pflog::Line(sLine + cap("KsT_Log_Or"));
    pflog::Line(iLine);
  } else {
    pflog::Line(sLow ? sLine : iLine);
  }
  pflog::Line(cap("KsT_Log_PUVoltAtBus"));
  constexpr std::size_t kListed = 30;
  for (std::size_t k = 0; k < buses.size() && k < kListed; ++k) {
    TBus* bus = buses[k];
    const double rMW = bus->BLGetMWCNST(false, false, true) * base, rMvar = bus->BLGetMVRCNST(false, false, true) * base;
    const double nMW = bus->BLGetMWCNST(false, false, false) * base,
                 nMvar = bus->BLGetMVRCNST(false, false, false) * base;
    pflog::Line("  [" + FloatToStrWidth(rMW, 7, 3) + " " + FloatToStrWidth(rMvar, 7, 3) + "] <-- [" +
                FloatToStrWidth(nMW, 7, 3) + " " + FloatToStrWidth(nMvar, 7, 3) + "]   " +
                FloatToStrWidth(bus->fvolt, 7, 5) + cap("KsT_Log_At") + bus->whoAmI(Opt::GetMessLogIDType(), 0));
  }
  if (buses.size() > kListed)
    pflog::Line("  " + cap("KsT_Log_Etc") + IntToStrWidth(static_cast<int>(buses.size() - kListed), -1) +
                cap("KsT_Log_MoreLoadsReduced"));
}

// The AGC passes around the loop runs; answers the inner iterations.
std::int32_t SolveAC(TSolutionType method, TPowerSystem& ps, bool& systemChanged, bool forOPF, TKsAppType analysis,
                     bool onePass, bool rampMode, int extraPasses) {
  TPowerFlowControls& controls = PowerFlowControls();
  const bool areaInt = Opt::getEnableAreaInt();
  const bool islandAGC = Opt::getIslandBasedAGC() != 0;
  const double elapsedMinutes = PowerFlowSessionTime().ElapsedSeconds / 60;
  std::int32_t iterations = 0;
  controls.CheckRemoteRegGensViability(ps);
  pflog::TIndented indent;
  auto adjust = [&]() {
    controls.UpdateGenEDLossPenaltyFactors(ps);
    ps.ForceED = true;
    const bool adjusted = islandAGC ? controls.CalcIslandAGC(ps, elapsedMinutes, analysis)
                                    : controls.CalcAreaInterchangeControl(ps, elapsedMinutes, forOPF);
    if (adjusted) pflog::Line(pflog::Caption(pflog::kPowoUnit, "KsT_Log_GenerationAdjustmentCompleted"));
    return adjusted;
  };
  auto restartRule = [&]() -> std::int32_t {
    if (IsContingencyKind(analysis)) return 3;
    return ps.ConsolidationStatus == cstConsolidated ? 1 : -1;
  };
  int pass = 0;
  bool adjusted = false;
  do {
    controls.InitAutomaticControls(ps);
    controls.MoveTransformersInsideLimits(ps, Opt::getEnableLTCControl(), Opt::getEnablePSControl());
    bool solved = false;
    SolvePowerFlowLoop(method, ps, solved, analysis, -1, onePass);
    iterations += ps.nitr;
    if (solved) systemChanged = true;
    if (ps.error != 0 || !areaInt || onePass) break;
    for (std::int32_t a = 1; a <= ps.lvarea(); ++a)
      if (ps.Area(a)->ControlStatus != acED) ps.Area(a)->lambda = 0;
    adjusted = adjust();
    if (adjusted) {
      systemChanged = true;
      SolvePowerFlowLoop(method, ps, solved, analysis, restartRule(), false);
      iterations += ps.nitr;
      if (ps.error == 0 && !rampMode) {
        adjusted = adjust();
        SolvePowerFlowLoop(method, ps, solved, analysis, restartRule(), false);
        iterations += ps.nitr;
      }
    }
    ++pass;
  } while (ps.error == 0 && adjusted && !onePass && pass <= extraPasses && areaInt);
  return iterations;
}
}  // namespace

TPowerFlowSessionTime& PowerFlowSessionTime() {
  static TPowerFlowSessionTime time;
  return time;
}

std::int32_t SolvePowerFlowByMethod(TSolutionType method, TPowerSystem& ps, bool& systemChanged, bool forOPF,
                                    TKsAppType analysis, bool estimateGeneration, bool updateContingentInterfaceFlows,
                                    double timeStep, bool preserveCTGCB, bool onePass, bool computeBreakerFlows) {
  if (ps.lvbus() == 0) {
    ps.error = pfstatus::NoSolutionPossible;
    return 0;
  }
  TPowerFlowControls& controls = PowerFlowControls();
  ps.ConsolidateSystemIfNecessary(preserveCTGCB, true);
  {
    TColor color = -1;
    std::string longMessage;
    SpecialModelMessage(ps, color, longMessage);
    if (!longMessage.empty()) pflog::Colored(longMessage, clBlack, color);
  }
  systemChanged = false;
  std::int32_t iterations = 0;
  const bool dcMode = Opt::getDCPFMode();
  if (Opt::getDisableGenMVRCheck())
    for (std::int32_t g = 1; g <= ps.lvgen(); ++g) ps.Gen(g)->setoffAVR = false;
  const bool savedInnerLoop = Opt::getSSContPFInnerLoop();
  if (method == stFastDecoupled) Opt::setSSContPFInnerLoop(false);

  if (controls.PrepareCaseForSolution(ps, method, analysis)) {
    const bool areaInt = Opt::getEnableAreaInt();
    TAreaArrangement arrangement(ps, areaInt && Opt::getIslandBasedAGC() == 0);
    if (areaInt && !ps.ManageBaseDispatchMWOutsideOfSolution) ps.SetGeneratorsBaseDispatchMWToPresentOutput();
    if (areaInt && Opt::getIslandBasedAGC() == kIslandAGCWithInjectionGroup)
      ps.SetLoadsForIslandBasedAGCWithIG(nullptr,
                                         ps.FindInjectionGroupByName(Opt::getIslandBasedAGCInjectionGroupName()));
    InitializeSolutionInformationByIsland(ps, (analysis == ksaPF || analysis == ksaCTG) && Opt::getEvalSolutionIsland());
    if ((dcMode || estimateGeneration) && areaInt) {
      pflog::TIndented indent;
      const bool estimated = Opt::getIslandBasedAGC() != 0 ? controls.IslandEstimateGen(ps, timeStep, analysis)
                                                           : controls.AreaEstimateGen(ps, timeStep, !forOPF);
      if (estimated) pflog::Line(pflog::Caption(pflog::kPowoUnit, "KsT_Log_GenerationChangeEstimateCompleted"));
    }
    bool rampMode = false;
    int extraPasses = 2;
    if (TTavMiscOptions::getEnforceRampLimits()) {
      if (TTavSimulationOptions::getStartTime() == PowerFlowSessionTime().PresentTime)
        PowerFlowSessionTime().ElapsedSeconds = -1;
      rampMode = true;
      extraPasses = 0;
    }
    if (dcMode) {
      if (Opt::getUseUserDefinedLossSensitivitiesInDCOPFandED()) controls.UpdateGenEDLossPenaltyFactors(ps);
      ps.error = SolveDCPowerFlow(ps, !Opt::getDCVarCorrLimit());
      iterations = 1;
    } else {
      iterations = SolveAC(method, ps, systemChanged, forOPF, analysis, onePass, rampMode, extraPasses);
      // Devices closed only to energize what the solution might need are opened again.
      bool opened = false;
      if (method != stDCPowerFlow && (Opt::getEnableSSControl() || Opt::getEnableSVCControl()) &&
          Opt::getCloseCBToEnergizeSShunts())
        opened = ps.OpenAllSwitchedShuntsThatAreNotNeeded();
      ps.UseSwitchedShuntControlGroupIfAvailable = false;
      bool enforceAGC = false;
      if (((analysis == ksaPVC || analysis == ksaCTGPVC) && ps.ShouldCloseGeneratorsInSinkIGForPV(enforceAGC)) ||
          ((analysis == ksaATC || analysis == ksaCTGATC) && ps.ShouldCloseGeneratorsInSinkIGForATC(enforceAGC)))
        opened = ps.OpenAllGeneratorsInSinkIGThatAreNotNeeded() || opened;
      if (opened) {
        ps.DestroyYBusAndJacobians(false, true);
        SetTheRegGensSSs(ps, false, true);
        PowerFlowKernel().BuildNetworkMatrices(ps);
      }
      ps.OriginalIslandPointers.clear();
    }
    ClearSolutionInformationByIsland(ps);
    arrangement.Undo();
    for (std::int32_t g = 1; g <= ps.lvgen(); ++g) ps.Gen(g)->RecentStatusChange = false;
    if (!areaInt)
      for (TIsland* island = ps.Islands; island; island = island->next)
        if (island->slack && island->slack->gens)
          for (TGen* gen : *island->slack->gens)
            if (gen->fGstatus != 0) gen->mwsetpoint = gen->MWRef;
    bool actionsApplied = false;
    if (ps.error == 0 && !dcMode) actionsApplied = controls.ApplyPostSolutionActions(ps, analysis, forOPF, estimateGeneration);
    if (!actionsApplied) {
      if (!dcMode && ps.error == 0 && !Opt::getDisableAngleRotation()) controls.PostProcessVoltageAngles(ps);
      if (updateContingentInterfaceFlows && Opt::GetContingentInterfaceInclusion() != 0)
        controls.UpdateContingentInterfaceFlows(ps);
      if (!dcMode && pflog::Exists()) LowVoltageLoadReport(ps);
    }
  }

  if (method == stFastDecoupled) Opt::setSSContPFInnerLoop(savedInnerLoop);
  if (ps.PFSolutionHasDFACTSinTempMode) controls.ResetDFACTSOpModeAfterSolution(ps);
  if (!ps.DeconsolidateSystemIfNecessary() && ps.ConsolidationStatus != cstFullTopology) {
    if (computeBreakerFlows) controls.CalculateTopologyGroupFlows(ps, dcMode);
    controls.MapPnodeVoltages(ps);
  }
  std::make_shared<TKsPSChangeEvent>(pscSolution)->Dispatch();
  return iterations;
}

std::int32_t SolvePowerFlowInStages(TPowerSystem& ps, bool& systemChanged, bool forOPF, TKsAppType analysis,
                                    bool estimateGeneration) {
  ps.ConsolidateSystemIfNecessary(false, true);
  struct TSaved {
    bool disableGenMVRCheck = Opt::getDisableGenMVRCheck(), ss = Opt::getEnableSSControl(),
         svc = Opt::getEnableSVCControl(), ltc = Opt::getEnableLTCControl(), psc = Opt::getEnablePSControl(),
         psDiscrete = Opt::getModelPSDiscrete(), areaInt = Opt::getEnableAreaInt();
    decltype(Opt::getCheckGenMVRImmediately()) immediate = Opt::getCheckGenMVRImmediately();
  } saved;
  auto restore = [&saved]() {
    Opt::setDisableGenMVRCheck(saved.disableGenMVRCheck);
    Opt::setEnableSSControl(saved.ss);
    Opt::setEnableSVCControl(saved.svc);
    Opt::setEnableLTCControl(saved.ltc);
    Opt::setEnablePSControl(saved.psc);
    Opt::setModelPSDiscrete(saved.psDiscrete);
    Opt::setEnableAreaInt(saved.areaInt);
    Opt::setCheckGenMVRImmediately(saved.immediate);
  };
  Opt::setDisableGenMVRCheck(true);
  Opt::setEnableSSControl(false);
  Opt::setEnableSVCControl(false);
  Opt::setEnableLTCControl(false);
  Opt::setEnablePSControl(false);
  Opt::setModelPSDiscrete(false);
  Opt::setEnableAreaInt(false);
  Opt::setCheckGenMVRImmediately(0);
  ps.DestroyYBusAndJacobians(true, true);
  ps.SetBusTopology(true, true, false, false, false);
  PowerFlowKernel().BuildNetworkMatrices(ps);
  FreeBMatrices(ps, true, true);
  BuildBMatrices(ps, true, true, false);

  bool changed = false;
  std::int32_t iterations = 0;
  auto solve = [&](TSolutionType method, bool estimate, bool update) {
    iterations += SolvePowerFlowByMethod(method, ps, changed, forOPF, analysis, estimate, update, -1, false, false, true);
    systemChanged = systemChanged || changed;
  };
  systemChanged = false;
  solve(stFastDecoupled, estimateGeneration, false);
  bool hopeless = false;
  if (ps.error != 0) {
    hopeless = ps.Maxmis.max >= 1000 * Opt::getConvergenceTol();
    for (std::int32_t i = 1; i <= ps.lvbus() && !hopeless; ++i)
      hopeless = !(ps.Bus(i)->fvolt <= 3);
  }
  if (!hopeless) solve(stNRRect, false, false);
  // Controls back on one at a time, each solved before the next.
  struct TStage {
    bool wasOn;
    void (*switchOn)();
    TSolutionType method;
  };
  const TStage stages[] = {
      {!saved.disableGenMVRCheck, [] { Opt::setDisableGenMVRCheck(false); }, stNRRect},
      {saved.ss, [] { Opt::setEnableSSControl(true); }, stNRRect},
      {saved.svc, [] { Opt::setEnableSVCControl(true); }, stNRRect},
      {saved.ltc, [] { Opt::setEnableLTCControl(true); }, stNRRect},
      {saved.areaInt, [] { Opt::setEnableAreaInt(true); }, stFastDecoupled},
  };
  for (const TStage& stage : stages) {
    if (ps.error != 0) break;
    if (!stage.wasOn) continue;
    stage.switchOn();
    solve(stage.method, false, false);
  }
  if (saved.psc && ps.error == 0) {
    Opt::setEnablePSControl(true);
    solve(stFastDecoupled, false, false);
  }
  restore();
  iterations += SolvePowerFlowByMethod(stNRRect, ps, systemChanged, forOPF, analysis, estimateGeneration, true, -1,
                                       false, false, true);
  ps.DeconsolidateSystemIfNecessary();
  return iterations;
}

bool solveMe(TPowerSystem& ps, bool justSolve, TKsAppType appType, bool& systemChanged, std::int32_t& numIterations) {
  if (!justSolve) {
    const bool ok = solveMe(ps, appType);
    systemChanged = false;
    return ok;
  }
  const auto method = static_cast<TSolutionType>(TTavSolutionOptions::getSolutionMethod());
  numIterations = SolvePowerFlowByMethod(method, ps, systemChanged, false, appType, true, true, -1.0, false, false, true);
  return ps.error == 0;
}

bool solveMe(TPowerSystem& ps, bool justSolve, TKsAppType appType, bool& systemChanged) {
  std::int32_t iterations = 0;
  return solveMe(ps, justSolve, appType, systemChanged, iterations);
}

bool solveMe(TPowerSystem& ps, bool justSolve, TKsAppType appType) {
  bool changed = false;
  return solveMe(ps, justSolve, appType, changed);
}

bool solveMe(TPowerSystem& ps, TKsAppType) { return ps.error == 0; }

float totalGenMWCapability(const TPowerSystem& ps) {
  float total = 0;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    const TBus* bus = ps.Bus(i);
    if (!bus->gens) continue;
    for (const TGen* gen : *bus->gens)
      if (gen->fGstatus != 0) total += gen->fMaxMW * static_cast<float>(CaseSystemMVABase());
  }
  return total;
}

std::string SpecialModelMessage(const TPowerSystem&, TColor& theColor, std::string& longMessage) {
  if (TTavSolutionOptions::getDCPFMode()) {
    longMessage = "Solution is using the DC Approximation";
    theColor = clRed;
    return "DC";
  }
  longMessage.clear();
  theColor = -1;
  return "AC";
}

bool hasSufficientGeneration(const TPowerSystem& ps) {
  double load = 0;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) load += ps.Bus(i)->BLMW(false);
  return static_cast<float>(load * CaseSystemMVABase()) <= totalGenMWCapability(ps);
}

void RegisterPowerFlowSolution() {
  RegisterPowerFlow();
  TPowerFlowServices services = PowerFlowServices();
  services.SolvePowerFlow = [](TPowerSystem& ps) { return solveMe(ps, true, ksaPF); };
  services.SetTheRegGensSSs = [](TPowerSystem& ps) { SetTheRegGensSSs(ps, false, false); };
  services.FoundAClosedBreaker = [](TPowerSystem& ps, TBus* bus, bool, bool shuntDevice, bool inLinearCTG,
                                    TTRLine* lineDevice) {
    return FoundAClosedBreaker(ps, bus, shuntDevice, inLinearCTG, lineDevice);
  };
  services.FindDevicesThatCanBeEnergizedByClosingBreakers = &FindDevicesThatCanBeEnergizedByClosingBreakers;
  InstallJacobianAngleSmoother();
  RegisterSolutionClasses(KsObjectContext().Classes);
  SetPowerFlowServices(services);
}
