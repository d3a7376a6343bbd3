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
  // The shunt total with its parts: switched shunts, bus shunts, line shunts and (DC mode)
  // the magnetizing conductance of branches.
  double ShuntParts(TPowerType type, bool forDCPF, double& switched, double& busShunts, double& lineShunts,
                    double& magnetizing) const;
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
  // Reserve kinds HasOPFReserveMWControls asks about.
  static constexpr int kOPFOperatingReserve = 31, kOPFRegulatingReserveUp = 32, kOPFRegulatingReserveDown = 33,
                       kOPFContingencyReserve = 34, kOPFSpinPercent = 35;
  bool HasOPFReserveMWControls(TKsObject* opfAreaSA, int type) const;
  // MW per unit shown: the system base in the power units shown.
  static double PowerBaseOf();

  // ---- Island AGC
  double IslandGenNeeded(bool estimateLosses, bool ignoreLosses) const;
  void GenSetMWSetPoint();
  bool HasSomePFAvailable(double mwChange, bool& hadAtLeastOneGenOnAGCWithNonZeroPF) const;
  bool IslandNeedsToBringGenerationBackToLimit(int analysisKind) const;
  bool ParticipationFactorControl(double& totalGenMWChange, bool force, bool changeGens, bool putInLog,
                                  double deltaMinutes, int theApp);
  // The injection group of island AGC by injection group (mode 3): true in that mode, with the
  // group when it exists and lies wholly in this island.
  bool GetIslandBasedAGCInjectionGroup(TInjectionGroup*& group) const;
  // Totals of the participation factors of the island's online AGC generators for a change.
  void SumParticipationFactors(double delmw, double& sumPF, double& sumAreaWeight, std::vector<double>& areaPF,
                               bool& anyPF, bool& anyPositivePF) const;
  double ResetAGCToBaseDispatch(int theApp);
  void SaveAGCGenMWRef();
  double RestoreAGCGenMWRef();
  double MoveAGCGensTowardSetPoints(double deltaMinutes, bool putInLog, double& largestChange, bool& hitSlackLimit);
  bool AGCGensAwayFromSetPoints() const;
  // Keeps a change that could not be placed: on the island and as the case's largest.
  void RecordMaxMismatch(double remainder);
  // The online AGC generators at the island's buses, in the case's bus order.
  std::vector<TGen*> OnlineAGCGens() const;

  std::string whoAmI(TIDType IDby, int option) const override;
  IKsDataModel* getDataModel() const override;
  // A non-viable island's fields are all disabled ("Island is not energized").
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& reason) const override;
  using TKsDataObject::GetFieldEnabled;
};
