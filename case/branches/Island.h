// TIsland: an electrically connected part of the case with its slack bus and its solution
// state (TSolutionInformation) kept per island by the power flow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/YBus.h"
#include "case/branches/BranchTypes.h"
#include "objects/core/KsDataObject.h"

class TSolutionInformation {
 public:
  TSolutionInformation() { InitializeAll(); }

  bool MismatchConverged = false;
  double uOptMult = 1.0;
  double LastMismatchNorm = 0, NewMismatchNorm = 0;
  bool GivenUpSolving = false;
  mismtch Maxmis;
  bool Varlim = false, tapmove = false, SwitchedShuntChange = false, DFactsChange = false,
       SVDSwitchedShuntChange = false;
  bool DCLinesSolved = true;
  bool SolutionAttempted = false;
  bool IslandSolved = true;
  bool IslandSolutionNotAttemptedDueToReserveLimits = false;
  bool CTGMakeUpPowerAtLimits = false;
  float CTGMakeUpPowerAmountOverLimit = 0;

  void InitializeAll();
  void InitializeMismatch();
  void InitializeVoltageControlLoop();
  // Subtracts a Newton correction (dx by Y-bus position: re the real part, im the imaginary
  // part) from the island's bus voltages, scaled by uOptMult when asked; clamped, no
  // component moves more than 0.25 per unit. Nothing moves while the island is given up.
  void AddVoltR(const BusComplex& dx, bool clamp, bool alsoConvertToPolar, bool useOptimalMultiplier,
                TIsland& island);
};

class TIsland : public TKsDataObject {
  KS_CLASS(TIsland, TKsDataObject)

 public:
  TIsland();
  TIsland(TPowerSystem* ps, std::int32_t number, bool viable, TBus* slack, std::int16_t orgSlackBusCat);
  ~TIsland() override;

  float fIslandLossPercentWithSystemState = -1.0f;
  float fIslandLossPercent = -1.0f;
  std::int32_t fNumber = 0;
  bool fViable = false;
  bool fSingleArea = false;
  bool fSingleSuperArea = false;
  std::int16_t forgslackbuscat = 0;
  bool fAGCProblem = false;
  std::int32_t fIslandGroupNumber = -1;
  TKsObject* tempObject = nullptr;
  bool tempIslandSelected = false;
  TBus* SlackIfItWasViable = nullptr;
  TBus* slack = nullptr;
  TIsland* next = nullptr;
  TPowerSystem* ThePS = nullptr;
  std::vector<TBus*> IslandBuses;
  std::unique_ptr<TSolutionInformation> fSolutionInformation;
  std::int32_t NumberOfOnlineBusLoadsInTheIsland = 1;
  float AreaToleranceSum = 0;
  std::int32_t NumberOfAreas = 0;

  void Assign(const TKsObject& source);
  TSolutionInformation& SolutionInformation() { return *fSolutionInformation; }
  std::int32_t Islandnbuses() const { return static_cast<std::int32_t>(IslandBuses.size()); }
  std::int32_t IslandSuperBusCount() const;
  bool ShowIslandInIslandTable() const { return fViable || IslandBuses.size() > 1; }
  bool GetSingleSuperArea() const { return fSingleSuperArea; }
  bool ValidIslandLossPercent() const { return fIslandLossPercent > -0.5f; }
  void StoreStateIslandLossPercentWithSystemState() { fIslandLossPercentWithSystemState = fIslandLossPercent; }
  void ReStoreStateIslandLossPercentWithSystemState();
  void UpdateIslandLossPercent(bool forDCPF);

  // ---- Aggregates (per unit)
  double TotalLoad(TPowerType type, bool forDCPF) const;
  double TotalLoadIgnoreStatus(TPowerType type, bool forDCPF) const;
  double Generation(TPowerType type) const;
  double GenerationIgnoreStatus(TPowerType type, bool forDCPF) const;
  double Shunt(TPowerType type, bool forDCPF) const;
  double GetDCMWExports(bool forDCPF) const;
  double GetSchedMWExports() const;
  double RealPowerLosses(bool forDCPF) const;
  double LossesCalculatingLossesDirectlyUsingBusListTemp() const;
  std::int32_t MaxBusNum() const;
  std::int32_t MinBusNum() const;
  double TrainerInertia() const;
  double GetBusWithLargestMismatch(int type, TBus*& bus) const;
  void PopulateCTGIslandViolation(TCTGIslandViolation& violation) const;
  bool HasOPFMWControls(TKsObject* opfAreaSA, bool singleIsland) const;
  bool HasOPFReserveMWControls(TKsObject* opfAreaSA, int type) const;

  // ---- Island AGC
  double IslandGenNeeded(bool estimateLosses, bool ignoreLosses) const;
  void GenSetMWSetPoint();
  bool HasSomePFAvailable(double mwChange, bool& hadAtLeastOneGenOnAGCWithNonZeroPF) const;
  bool IslandNeedsToBringGenerationBackToLimit(int analysisKind) const;
  bool ParticipationFactorControl(double& totalGenMWChange, bool force, bool changeGens, bool putInLog,
                                  double deltaMinutes, int theApp);

  std::string whoAmI(TIDType IDby, int option) const override;
  IKsDataModel* getDataModel() const override;
};
