// Per-island bookkeeping of one power-flow solution: which islands take part, when each is
// converged, abandoned or solved, the island-by-island voltage updates and the flags through
// which the voltage controls tell an island that its control loop is not finished.
#pragma once

#include <string>
#include <vector>

#include "case/base/YBus.h"
#include "objects/core/KsObject.h"
#include "powerflow/solution/SolutionStatus.h"

class TIsland;
class TPowerSystem;

class TSolutionInformationByIsland : public TKsObject {
  KS_CLASS(TSolutionInformationByIsland, TKsObject)

 public:
  explicit TSolutionInformationByIsland(TPowerSystem* ps = nullptr) : MyPS(ps) {}

  TPowerSystem* MyPS = nullptr;
  double LastMismatchNorm = 0;
  double NewMismatchNorm = 0;
  double TheConvergenceTol = 0.001;
  bool EvaluateSolvedForEachIsland = false;
  bool ThereAreAMixOfSolvedAndUnsolvedIslands() const { return fThereAreAMixOfSolvedAndUnsolvedIslands; }

  // The viable islands taking part in the present solution (not owned).
  const std::vector<TIsland*>& Islands() const { return islands_; }

  void Initialize(bool evaluateEachIsland);
  void ClearIslands() { islands_.clear(); }
  void ResetCTGMakeUpPowerAtLimits();
  void InitializeMismatches();
  void InitializeVoltageControlLoops();

  bool Converged() const;
  bool NotConverged() const;

  // Polar correction: re the angle change, im the magnitude change, by Y-bus position.
  void AddVolt(const BusComplex& correction, bool clamp);
  void AddVoltR(const BusComplex& correction, bool clamp, bool alsoConvertToPolar, bool useOptimalMultiplier);
  void AddVoltAngle(const std::vector<double>& deltaAngle);
  void AddVoltMag(const std::vector<double>& deltaMag);
  void AddVoltROptimal(const BusComplex& correction, bool clamp, bool alsoConvertToPolar, TSolutionType method);

  // Stop tests: by island they abandon the islands meeting the condition (one red log line
  // each) and answer true when every island still in play was abandoned; for the whole case
  // they answer true as soon as one island meets it.
  bool CheckOptimalMultiplierTooSmall();
  bool CheckMaxIterations();
  bool CheckMaxVoltageControlLoop();
  bool CheckMismatchTooLarge();

  void SetSolvedIslands();
  bool SomeIslandSolved() const;

 private:
  template <class Condition>
  bool StopTest(Condition condition, const char* textBeforeSlack);

  std::vector<TIsland*> islands_;
  bool fThereAreAMixOfSolvedAndUnsolvedIslands = false;
};

// The case's by-island object, made on first use and owned by the case.
TSolutionInformationByIsland& SolutionInformationByIsland(TPowerSystem& ps);

// Whether an island's voltage-control loop still has pending changes.
bool IslandVoltageControlLoopPending(const TIsland& island);

// Flag setters of the voltage controls; an absent island is passed over.
void SetIslandVarlim(TIsland* island);
void SetIslandTapMove(TIsland* island);
void SetIslandSwitchedShuntChange(TIsland* island);
void SetIslandDFactsChange(TIsland* island);
void SetIslandSVDSwitchedShuntChange(TIsland* island);
void ClearIslandDCLinesSolved(TIsland* island);
// Records make-up power over its limits in a contingency on the island and on the case.
void SetCTGMakeUpPowerAtLimits(TIsland& island, float amount);

// Forwarders on the case, named as the solution steps call them.
inline void InitializeSolutionInformationByIsland(TPowerSystem& ps, bool evaluateEachIsland) {
  SolutionInformationByIsland(ps).Initialize(evaluateEachIsland);
}
inline void ClearSolutionInformationByIsland(TPowerSystem& ps) { SolutionInformationByIsland(ps).ClearIslands(); }
inline void InitializeIslandMismatches(TPowerSystem& ps) { SolutionInformationByIsland(ps).InitializeMismatches(); }
inline void InitializeIslandVoltageControlLoops(TPowerSystem& ps) {
  SolutionInformationByIsland(ps).InitializeVoltageControlLoops();
}
inline bool IslandsConverged(TPowerSystem& ps) { return SolutionInformationByIsland(ps).Converged(); }
inline bool IslandsNotConverged(TPowerSystem& ps) { return SolutionInformationByIsland(ps).NotConverged(); }
inline bool IslandOptimalMultiplierTooSmall(TPowerSystem& ps) {
  return SolutionInformationByIsland(ps).CheckOptimalMultiplierTooSmall();
}
inline bool IslandMaxIterationsReached(TPowerSystem& ps) { return SolutionInformationByIsland(ps).CheckMaxIterations(); }
inline bool IslandMaxVoltageControlLoopReached(TPowerSystem& ps) {
  return SolutionInformationByIsland(ps).CheckMaxVoltageControlLoop();
}
inline bool IslandMismatchTooLarge(TPowerSystem& ps) { return SolutionInformationByIsland(ps).CheckMismatchTooLarge(); }
inline bool SomeIslandSolved(TPowerSystem& ps) { return SolutionInformationByIsland(ps).SomeIslandSolved(); }
inline void SetSolvedIslands(TPowerSystem& ps) { SolutionInformationByIsland(ps).SetSolvedIslands(); }
