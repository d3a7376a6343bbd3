// TSuperArea: a named set of areas controlled together, with the membership records
// (TSuperAreaArea) that hold each area's participation factor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/groups/BusGroup.h"

// One membership of an area in a super area.
class TSuperAreaArea : public TKsObject {
 public:
  KS_CLASS(TSuperAreaArea, TKsObject)
 public:
  TSuperAreaArea() = default;
  TSuperAreaArea(TArea* area, float areaParFac) : Area(area), AreaParFac(areaParFac) {}
  TArea* Area = nullptr;
  float SumParFac = 0;
  float AreaParFac = 1;
};

// Adds one area's generation (and production cost) at two lambdas to the sums; the
// dispatchable units' low and high outputs go into their set points.
void AddAreaEconSum(TArea& area, double lambdaLow, double lambdaHigh, double& econSumLow, double& econSumHigh,
                    bool& allHigh, bool& allLow, bool useLossPenaltyFactors, bool ignoreAGCable,
                    bool alwaysUseGenMWLimits, bool useScaled, bool returnProductionCost, double& prodCostLow,
                    double& prodCostHigh);

class TSuperArea : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
  };
  KS_CLASS(TSuperArea, TPSElement)

 public:
  TSuperArea();
  // A super area without areas: tolerance 0.02, loss penalty factors on.
  TSuperArea(TAreaControl control, const std::string& name, TPowerSystem* ps);
  // Reads a record. Member areas come back as (number, factor) in PendingAreas, for the case
  // reader to add through AddArea; a factor of -1 means none was stored.
  TSuperArea(TKsRecordReader& r, TPowerSystem* ps);
  ~TSuperArea() override;

  // ---- Data
  std::vector<std::unique_ptr<TSuperAreaArea>> TheSuperAreaAreas;
  std::string fname;
  std::int32_t fPosIn = 0;
  bool fUseAreaPartFactors = false;
  bool fForceED = false;
  float fMWScale = 1, fMVRScale = 1;
  bool fAlwaysUseLoadScales = false;
  float fMWMarginalCost = 0;
  bool fEdIncludeLossPF = true;
  bool fLPUnenforceableMW = false;
  bool fLPOPFUseMarginalLosses = false;
  float fTolerance = 0.02f;
  double fTempField = 0;
  bool fScaleMe = false;
  bool fTimeDomainSelected = false;
  bool fSetOffControlDueToIslanding = false;
  float LossPercent = -1;
  std::unique_ptr<TOPFReserveMarketConstraint> OPFReserveConstraint;
  TKsObject* BCase = nullptr;
  TPowerSystem* ThePS = nullptr;
  TAreaControl ControlStatus = acNoControl;
  TAreaControl PreIslandControlStatus = acNoControl;
  float lambda = 0;
  std::uint8_t fCostOfEnergyandLossesReferenceType = 0;
  std::string fCostOfEnergyAndLossesReferenceString;
  std::vector<TIsland*> fViableIslands;
  bool fUCInclude = true;
  std::vector<float> SupplyCurveMWVector;
  std::vector<float> SupplyCurveLambdaVector;
  std::vector<TKsObject*>* TemporaryObjectList = nullptr;
  std::vector<std::pair<std::int32_t, float>> PendingAreas;
  // Set on the temporary super area through which one area on its own control dispatches.
  bool fForSingleArea = false;

  // ---- Membership
  void AddArea(TArea* theArea, float areaParFac, bool removeFromOtherSuperAreas, bool updateAreaPointer);
  bool RemoveArea(TArea* theArea);
  void ClearAreas(bool clearAreaReferences);
  int Count() const { return static_cast<int>(TheSuperAreaAreas.size()); }
  TArea* GetArea(int index) const;
  float GetAreaParFac(int index) const;
  TSuperAreaArea* GetSuperAreaArea(int index) const;
  TSuperAreaArea* GetSuperAreaAreaFromArea(const TArea* theArea) const;
  int IndexOf(const TArea* theArea) const;
  void Sort();

  // ---- Control
  bool Controllable() const { return ControlStatus != acNoControl; }
  bool ValidLossPercent() const { return LossPercent > -0.5f; }
  void UpdateLossPercent(bool forDCPF);
  float ACE(const TIsland* theIsland, bool forDCPF);
  bool NeedsToBringGenerationBackToLimit(bool forceEnforceLimits);
  bool HasSomePFAvailable(float mw);
  float IslandSlackMWChange() const;
  void GenSetMWSetPoint();
  float Generation(TPowerType aType, bool updateGenList);
  double SAGenNeeded(bool estimateLosses, bool ignoreLosses);
  bool ParticipationFactorControl(float& totalMWChange, bool forceThatItNeedsToBringGenerationBackToLimit,
                                  bool changeGens, bool putInLog, double deltaMinutes);
  bool EconomicDispatch(float& theLambda, bool changeGens, bool putInLog, double deltaMinutes,
                        bool forceThatItNeedsToBringGenerationBackToLimit, bool useLossPenaltyFactors,
                        bool estimateLosses, bool ignoreLosses, float& maxGenMWChange, float& maxSlackGenMWChange);
  float EDInnerLoop(double genNeeded, double edTol, bool changeValues, bool ignoreAGCAble, bool useLossPenaltyFactors,
                    bool alwaysUseGenMWLimits, bool useScaled, bool& allHigh, bool& allLow);
  // The member areas' generation at two lambdas; writes each dispatchable unit's low and
  // high outputs into its set points. The costs are added to as they are.
  void SolveEconSum(double lambdaLow, double lambdaHigh, double& econSumLow, double& econSumHigh, bool& allHigh,
                    bool& allLow, bool useLossPenaltyFactors, bool ignoreAGCable, bool alwaysUseGenMWLimits,
                    bool useScaled, bool returnProductionCost, double& prodCostLow, double& prodCostHigh);
  void InterpolateEDMWSetPoints(double fraction);
  bool AGCUnitsAwayFromSetPoints();
  float MoveAGCUnitsRefToBaseDispatch();
  float RestoreAGCUnitsMWRef();
  void SaveUnitsMWRef();
  void GetAvailPFTotals(float mwChange, float& totalGenPF, float& totalAreaPF, bool& hasSome);
  float GetMaxMinGen(bool getMax, bool onlyOnAGC, bool justOnline, bool alsoIncludeFastStart);
  // nPoints points of lambda (cost per MWh) against generation (MW); nothing without vectors.
  void GetSupplyCurve(int nPoints, bool useScaled, std::vector<float>* mwVector, std::vector<float>* lambdaVector);
  static float SupplyCurveAvgLambdaPerPUMW(const std::vector<float>* mwVector, const std::vector<float>* lambdaVector);
  void SetIslandAGCProblem();
  void CheckViableIslandsAndSetOffControlIfNecessary(bool allowConfirmMessage);
  bool HasStudyTransToAnotherOPFArea() const;
  float AVGMWMarginalCost(bool& valid) const;
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  std::vector<TIsland*>& ViableIslands() { return fViableIslands; }

  TKsObject* getBCasePointer() const override { return BCase; }
  std::string whoAmI(TIDType IDby, int option) const override;
  using TPSElement::whoAmI;
  void Store(TKsRecordWriter& w) const override;
};
