#include "powerflow/solution/IslandSolution.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <numbers>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "powerflow/VoltageUpdate.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"
#include "powerflow/solution/SolutionKernel.h"
#include "powerflow/solution/SolutionLog.h"

KS_CLASS_IMPL(TSolutionInformationByIsland, .Name = "SolutionInformationByIsland")

namespace {
// An island's voltage equations at the first iteration must already be this close.
constexpr double kFirstIterationVoltageTol = 0.0005;
constexpr double kDivergedMismatch = 1e10;

// A mismatch that is not a number is never within a tolerance.
bool Above(double value, double limit) { return !(value <= limit); }

bool IslandMismatchAbove(const mismtch& m, double tol, std::int32_t nitr) {
  return Above(m.max, tol) || (nitr == 0 && Above(m.pvval, kFirstIterationVoltageTol));
}

// The master bus of the bus's generator regulating group, or null.
template <class Bus>
TBus* RegulatingGroupMaster(Bus& bus) {
  if constexpr (requires { { bus.GenRegGroupGetMasterBus() } -> std::convertible_to<TBus*>; })
    return bus.GenRegGroupGetMasterBus();
  else
    return bus.RegHead;
}
}  // namespace

TSolutionInformationByIsland& SolutionInformationByIsland(TPowerSystem& ps) {
  auto* info = dynamic_cast<TSolutionInformationByIsland*>(ps.SolutionInformationByIsland.get());
  if (!info) {
    ps.SolutionInformationByIsland.reset(new TSolutionInformationByIsland(&ps));
    info = static_cast<TSolutionInformationByIsland*>(ps.SolutionInformationByIsland.get());
  }
  return *info;
}

bool IslandVoltageControlLoopPending(const TIsland& island) {
  const TSolutionInformation& s = *island.fSolutionInformation;
  return s.Varlim || s.tapmove || s.SwitchedShuntChange || s.DFactsChange || s.SVDSwitchedShuntChange ||
         !s.DCLinesSolved;
}

void SetIslandVarlim(TIsland* island) {
  if (island) island->SolutionInformation().Varlim = true;
}
void SetIslandTapMove(TIsland* island) {
  if (island) island->SolutionInformation().tapmove = true;
}
void SetIslandSwitchedShuntChange(TIsland* island) {
  if (island) island->SolutionInformation().SwitchedShuntChange = true;
}
void SetIslandDFactsChange(TIsland* island) {
  if (island) island->SolutionInformation().DFactsChange = true;
}
void SetIslandSVDSwitchedShuntChange(TIsland* island) {
  if (island) island->SolutionInformation().SVDSwitchedShuntChange = true;
}
void ClearIslandDCLinesSolved(TIsland* island) {
  if (island) island->SolutionInformation().DCLinesSolved = false;
}

void SetCTGMakeUpPowerAtLimits(TIsland& island, float amount) {
  if (TPowerSystem* ps = island.ThePS) {
    ps->CTGMakeUpPowerAtLimits = true;
    if (std::fabs(amount) > std::fabs(ps->CTGMakeUpPowerAmountOverLimit)) ps->CTGMakeUpPowerAmountOverLimit = amount;
  }
  island.SolutionInformation().CTGMakeUpPowerAtLimits = true;
  island.SolutionInformation().CTGMakeUpPowerAmountOverLimit = amount;
}

void TSolutionInformationByIsland::Initialize(bool evaluateEachIsland) {
  EvaluateSolvedForEachIsland = evaluateEachIsland;
  islands_.clear();
  if (!MyPS) return;
  for (TIsland* island = MyPS->Islands; island; island = island->next) {
    island->SolutionInformation().InitializeAll();
    if (island->fViable) islands_.push_back(island);
  }
}

void TSolutionInformationByIsland::ResetCTGMakeUpPowerAtLimits() {
  if (MyPS) {
    MyPS->CTGMakeUpPowerAtLimits = false;
    MyPS->CTGMakeUpPowerAmountOverLimit = 0;
  }
  for (TIsland* island : islands_) {
    island->SolutionInformation().CTGMakeUpPowerAtLimits = false;
    island->SolutionInformation().CTGMakeUpPowerAmountOverLimit = 0;
  }
}

void TSolutionInformationByIsland::InitializeMismatches() {
  fThereAreAMixOfSolvedAndUnsolvedIslands = false;
  if (MyPS) MyPS->Maxmis.ZeroOut();
  LastMismatchNorm = NewMismatchNorm = 0;
  TheConvergenceTol = TTavSolutionOptions::getConvergenceTol();
  for (TIsland* island : islands_)
    if (!island->SolutionInformation().GivenUpSolving) island->SolutionInformation().InitializeMismatch();
}

void TSolutionInformationByIsland::InitializeVoltageControlLoops() {
  for (TIsland* island : islands_)
    if (!island->SolutionInformation().GivenUpSolving) island->SolutionInformation().InitializeVoltageControlLoop();
}

bool TSolutionInformationByIsland::Converged() const {
  const std::int32_t nitr = MyPS ? MyPS->nitr : 0;
  if (!EvaluateSolvedForEachIsland) return !(MyPS && IslandMismatchAbove(MyPS->Maxmis, TheConvergenceTol, nitr));
  for (const TIsland* island : islands_) {
    const TSolutionInformation& s = *island->fSolutionInformation;
    if (!s.GivenUpSolving && IslandMismatchAbove(s.Maxmis, TheConvergenceTol, nitr)) return false;
  }
  return true;
}

bool TSolutionInformationByIsland::NotConverged() const {
  if (!EvaluateSolvedForEachIsland) return MyPS && !(MyPS->Maxmis.max < TheConvergenceTol);
  for (const TIsland* island : islands_) {
    const TSolutionInformation& s = *island->fSolutionInformation;
    if (!s.GivenUpSolving && !(s.Maxmis.max < TheConvergenceTol)) return true;
  }
  return false;
}

// Without island-wise judging the whole network moves through the plain voltage updates.
void TSolutionInformationByIsland::AddVolt(const BusComplex& correction, bool /*clamp*/) {
  if (!MyPS) return;
  if (!EvaluateSolvedForEachIsland) {
    ::AddVolt(*MyPS, correction);
    return;
  }
  for (TIsland* island : islands_) {
    if (island->SolutionInformation().GivenUpSolving) continue;
    for (TBus* bus : island->IslandBuses) {
      const auto pos = static_cast<std::size_t>(bus ? bus->fybspos : 0);
      if (pos < 1 || pos >= correction.size()) continue;
      bus->fangle += correction[pos].re;
      bus->fvolt += correction[pos].im;
      if (bus->fvolt < 0) {
        bus->fvolt = -bus->fvolt;
        bus->fangle += std::numbers::pi;
      }
      bus->fangle = NormalizeAngle(bus->fangle);
    }
  }
}

void TSolutionInformationByIsland::AddVoltR(const BusComplex& correction, bool clamp, bool alsoConvertToPolar,
                                            bool useOptimalMultiplier) {
  for (TIsland* island : islands_)
    island->SolutionInformation().AddVoltR(correction, clamp, alsoConvertToPolar, useOptimalMultiplier, *island);
}

void TSolutionInformationByIsland::AddVoltAngle(const std::vector<double>& deltaAngle) {
  if (!MyPS) return;
  if (!EvaluateSolvedForEachIsland) {
    ::AddVoltAngle(*MyPS, deltaAngle);
    return;
  }
  for (TIsland* island : islands_) {
    if (island->SolutionInformation().GivenUpSolving) continue;
    for (TBus* bus : island->IslandBuses) {
      const auto pos = static_cast<std::size_t>(bus ? bus->fybspos : 0);
      if (pos >= 1 && pos < deltaAngle.size()) bus->fangle = NormalizeAngle(bus->fangle + deltaAngle[pos]);
    }
  }
}

void TSolutionInformationByIsland::AddVoltMag(const std::vector<double>& deltaMag) {
  if (!MyPS) return;
  if (!EvaluateSolvedForEachIsland) {
    ::AddVoltMag(*MyPS, deltaMag);
    return;
  }
  for (TIsland* island : islands_) {
    if (island->SolutionInformation().GivenUpSolving) continue;
    for (TBus* bus : island->IslandBuses) {
      const auto pos = static_cast<std::size_t>(bus ? bus->fybspos : 0);
      if (pos < 1 || pos >= deltaMag.size()) continue;
      // A bus holding a regulating group's voltage takes the group's setpoint instead.
      TBus* master = bus->RegBuses ? RegulatingGroupMaster(*bus) : nullptr;
      if (master)
        bus->fvolt = master->GenVoltSet();
      else
        bus->fvolt += deltaMag[pos];
    }
  }
}

void TSolutionInformationByIsland::AddVoltROptimal(const BusComplex& correction, bool clamp, bool alsoConvertToPolar,
                                                   TSolutionType method) {
  if (!MyPS) return;
  TPowerFlowKernel& kernel = PowerFlowKernel();
  kernel.CalcOptimalMultiplier(*MyPS);
  if (MyPS->nitr > 2) {
    AddVoltR(correction, clamp, alsoConvertToPolar, true);
    return;
  }
  auto inBetween = [](double u) { return u > 0.04 && u < 0.7; };
  bool fullStep = false;
  for (TIsland* island : islands_) {
    TSolutionInformation& s = island->SolutionInformation();
    if (s.GivenUpSolving || !inBetween(s.uOptMult)) {
      s.AddVoltR(correction, clamp, alsoConvertToPolar, true, *island);
      continue;
    }
    const double saved = s.uOptMult;
    s.uOptMult = 1.0;
    s.AddVoltR(correction, false, alsoConvertToPolar, true, *island);
    s.uOptMult = saved;
    fullStep = true;
  }
  if (!fullStep) return;
  MyPS->TempBCPtr.assign(correction.begin(), correction.end());
  kernel.CalThePVBusOutput(*MyPS, 1, MyPS->lvbus(), 2);
  kernel.CalcMismatch(method, *MyPS, false);
  // A full step that made an island's mismatch much worse falls back to its optimal step.
  for (TIsland* island : islands_) {
    TSolutionInformation& s = island->SolutionInformation();
    if (s.GivenUpSolving || !inBetween(s.uOptMult)) continue;
    if (!(s.NewMismatchNorm > 20 * s.LastMismatchNorm || s.NewMismatchNorm > s.LastMismatchNorm + 1)) continue;
    const double back = s.uOptMult - 1.0;
    for (TBus* bus : island->IslandBuses) {
      const auto pos = static_cast<std::size_t>(bus ? bus->fybspos : 0);
      if (!bus || pos < 1 || pos >= MyPS->TempBCPtr.size()) continue;
      bus->fe -= back * MyPS->TempBCPtr[pos].re;
      bus->ff -= back * MyPS->TempBCPtr[pos].im;
      if (alsoConvertToPolar) bus->ToPolar();
    }
  }
}

template <class Condition>
bool TSolutionInformationByIsland::StopTest(Condition condition, const char* textBeforeSlack) {
  bool result = EvaluateSolvedForEachIsland;
  for (TIsland* island : islands_) {
    TSolutionInformation& s = island->SolutionInformation();
    if (s.GivenUpSolving) continue;
    if (condition(*island)) {
      if (!EvaluateSolvedForEachIsland) return true;
      s.GivenUpSolving = true;
      const std::int32_t slackNumber = island->slack ? island->slack->fnum : 0;
      pflog::Colored(std::string(textBeforeSlack) + std::to_string(slackNumber) +
                                    ". Solution of this island is abandoned.",
                     clRed, clWhite);
    } else if (EvaluateSolvedForEachIsland) {
      result = false;
    }
  }
  return result;
}

bool TSolutionInformationByIsland::CheckOptimalMultiplierTooSmall() {
  return StopTest([](TIsland& island) { return island.SolutionInformation().uOptMult < 0.0; },
                  "Optimal Multiplier too small for island with slack at bus ");
}

bool TSolutionInformationByIsland::CheckMaxIterations() {
  const std::int32_t nitr = MyPS ? MyPS->nitr : 0;
  const double tol = TheConvergenceTol;
  return StopTest(
      [nitr, tol](TIsland& island) { return IslandMismatchAbove(island.SolutionInformation().Maxmis, tol, nitr); },
      "Maximum iteration count for convergence has been reached and island with slack at bus ");
}

bool TSolutionInformationByIsland::CheckMaxVoltageControlLoop() {
  return StopTest([](TIsland& island) { return IslandVoltageControlLoopPending(island); },
                  "Maximum voltage control loop has been reached and island with slack at bus ");
}

bool TSolutionInformationByIsland::CheckMismatchTooLarge() {
  if (!EvaluateSolvedForEachIsland) return MyPS && Above(MyPS->Maxmis.max, kDivergedMismatch);
  return StopTest([](TIsland& island) { return Above(island.SolutionInformation().Maxmis.max, kDivergedMismatch); },
                  "Mismatch too large for island with slack at bus ");
}

void TSolutionInformationByIsland::SetSolvedIslands() {
  if (MyPS)
    for (TIsland* island = MyPS->Islands; island; island = island->next)
      island->SolutionInformation().IslandSolved = false;
  bool someSolved = false, someNot = false;
  for (TIsland* island : islands_) {
    TSolutionInformation& s = island->SolutionInformation();
    s.SolutionAttempted = true;
    // Not a number never counts as within the tolerance.
    const bool solved = TheConvergenceTol >= s.Maxmis.max && !IslandVoltageControlLoopPending(*island);
    if (solved) s.IslandSolved = true;
    (solved ? someSolved : someNot) = true;
  }
  fThereAreAMixOfSolvedAndUnsolvedIslands = someSolved && someNot;
  if (fThereAreAMixOfSolvedAndUnsolvedIslands)
    pflog::Colored("Simulation: Partial Solution found.  Some islands have converged while others have not.",
                   clRed, clWhite);
}

bool TSolutionInformationByIsland::SomeIslandSolved() const {
  for (const TIsland* island : islands_)
    if (island->fSolutionInformation->IslandSolved) return true;
  return false;
}
