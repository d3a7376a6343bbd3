// Injection groups: named sets of generators, loads, switched shunts, buses and other
// injection groups (participation points), each with a participation factor, that tools
// shift power across; bus hubs.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case/groups/Subsystem.h"
#include "case/base/YBus.h"

class TKsRecordReader;
class TKsRecordWriter;

class TInjectionGroup;

// The text of a point kind ("GEN", "LOAD UNLINKED", ...) and back; false for other texts.
std::string PPointTypeToString(TPartPointType type);
bool StringToPPointType(const std::string& text, TPartPointType& type);
// The text of a factor type ("SPECIFIED", "MAX GEN INC", ...).
std::string ParFacTypeToString(TParFacType type);
// A factor-type text read from a file: numbers and "PRESENT" are SPECIFIED, another word a
// field reference; false for the empty text.
bool StringToParFacType(const std::string& text, TParFacType& type);
// The factor type as shown and entered: keywords of the point's kind, else a reference.
std::string GetField_PPntPFInit(TParFacType type, const std::string& reference);
void SetField_PPntPFInit(const std::string& text, TPartPointType pointType, TParFacType& type, std::string& reference);
// The next factor type a toggle gives for the point's kind.
TParFacType NextAutoCalcMethod(TPartPointType pointType, TParFacType type);

// One member of an injection group with its participation factor.
class TPartPoint : public TKsObject {
 public:
  KS_CLASS(TPartPoint, TKsObject)

 public:
  TPartPoint() = default;
  TPartPoint(TInjectionGroup* group, TPSElement* participant, double parFac, TPartPointType type,
             TParFacType pfType, bool fixedPF, const std::string& fieldName);
  ~TPartPoint() override;

  double parFac = 0;
  double fAvailParFac = 0;
  bool fFixedPF = false;
  TKsObject* BCase = nullptr;
  TInjectionGroup* TheGroup = nullptr;
  TInjectionGroup* RequestingGroup = nullptr;
  TPartPointType PointType = ppntGen;
  TPSElement* Participant = nullptr;
  TParFacType PFType = pfSpecified;
  // The stored key of a member that was not found (bus number, ID, ...).
  std::array<std::string, 5> UnlinkedElement;
  std::string FieldOrModelExpressionName;

  // The point's record; a linked member is kept by its keys (bus number in UnlinkedElement[1],
  // ID or group name in [2]) until the case resolves them.
  void LoadRecord(TKsRecordReader& r);
  void StoreRecord(TKsRecordWriter& w) const;
  // The point's record in the dynamics engine's input stream with the factor the group gives.
  void StoretoTS(TKsRecordWriter& w, double localParFact) const;
  static bool StringToPPointType(const std::string& text, TPartPointType& type) {
    return ::StringToPPointType(text, type);
  }
  // The factor in force, stored back into parFac: computed by type unless fixed (forceRecalc
  // computes a fixed one too); a power type gives per unit times the display MVA base.
  double GetParFac(bool forceRecalc, TCTGEvaluatePartPointsType evaluate);
  double GetParFac(TCTGEvaluatePartPointsType evaluate = cepptNone) { return GetParFac(false, evaluate); }
  // The normalised factor in percent, as the requesting group shares it; 0 without one.
  double GetNormalizedParFacGeneric() const;
  double GetNormalizedParFac() const;
  bool IsUnlinked() const { return IsUnlinkedPartPointType(PointType); }
  void NormalizeFieldOrModelExpressionName();
  TKsObject* getBCasePointer() const override { return BCase; }
};

// The kinds of point by member class; they differ only in the member they hold.
class TGenPartPoint : public TPartPoint {
 public:
  KS_CLASS(TGenPartPoint, TPartPoint)
 public:
  using TPartPoint::TPartPoint;
};
class TLoadPartPoint : public TPartPoint {
 public:
  KS_CLASS(TLoadPartPoint, TPartPoint)
 public:
  using TPartPoint::TPartPoint;
};
class TSShuntPartPoint : public TPartPoint {
 public:
  KS_CLASS(TSShuntPartPoint, TPartPoint)
 public:
  using TPartPoint::TPartPoint;
};
class TBusPartPoint : public TPartPoint {
 public:
  KS_CLASS(TBusPartPoint, TPartPoint)
 public:
  using TPartPoint::TPartPoint;
};
class TInjectionGroupPartPoint : public TPartPoint {
 public:
  KS_CLASS(TInjectionGroupPartPoint, TPartPoint)
 public:
  using TPartPoint::TPartPoint;
};

class TInjectionGroup : public TPSSubsystem {
 public:
  struct TClass : TPSSubsystem::TClass {
    using TPSSubsystem::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
    int ClassLevelForSecondaryFilterClasses() const override { return 300; }
    bool HasSomeSecondaryFilterClasses() const override { return true; }
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
  };
  KS_CLASS(TInjectionGroup, TPSSubsystem)

 public:
  TInjectionGroup() = default;
  TInjectionGroup(const std::string& name, TPowerSystem* ps) : TPSSubsystem(ps, 0, name) {}
  // Reads a group record; members are kept by their keys until the case resolves them.
  TInjectionGroup(TKsRecordReader& r, TPowerSystem* ps);
  ~TInjectionGroup() override;
  void Store(TKsRecordWriter& w) const override;
  // The group's record in the dynamics engine's input stream: its name and its generator,
  // load and switched-shunt points (nested groups expanded) with normalised factors.
  void StoreToTS(TKsRecordWriter& w);
  // The points as a SUBDATA block of auxiliary files; reading replaces every point.
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  // Unlinked points are written back only while this is set (off by default).
  static bool SaveUnlinkedPointsInAux;

  // ---- Data
  bool fscaleVaryLoadConstantPF = true;
  bool fscaleEnforceGenMWLimits = true;
  bool fscaleOnlyAGCableGeneration = false;
  bool fscaleMeritOrder = false;
  TIGEconMeritOrderType fscaleEconomicMeritOrder = igemotNo;
  std::uint8_t fscaleStartingPoint = 0;
  bool fscaleLoadModeledMW = false;
  bool fscaleUseAGCFlagForScaleOnly = false;
  bool fscaleEnforcePosLoad = false;
  float fscalepfQMult = 1;
  float fscaleLoadPowerFactor = 1;
  bool fscaleUseOptions = false;
  bool fMultiSlack = false;
  std::int16_t fPVMonGrpVarReserve = 0;
  bool fPVMonGrpGenMW = false, fPVMonGrpGenMVR = false, fPVMonGrpLoadMW = false, fPVMonGrpLoadMVR = false,
       fPVMonGrpSShuntMW = false, fPVMonGrpSShuntMVR = false;
  std::int16_t InjGroupNodeLabel = 0;
  float fGenericSensP = 0;
  bool CircularReferenceFound = false;
  std::vector<std::unique_ptr<TPartPoint>> Points;
  std::int32_t tempFieldInt = 0;
  TPSElement* PointMustBeInThisGroup = nullptr;
  TIsland* PointMustBeInThisIsland = nullptr;
  bool AssumeHasSomePFAvailable = false;
  std::string fEMSType;
  double TotalMWChangeNeededAfterIslandBasedDispatch = 0;
  bool MaxedOutDuringIslandBasedDispatch = false;
  std::unique_ptr<TSubsystem> TheSubSystem;
  float refInjectionMW = 0;
  std::vector<TKsObject*>* TemporaryObjectList = nullptr;
  std::unique_ptr<TKsObject> fKsTxInjectionGroup;

  // ---- Points
  TPartPoint* AddPartPoint(TPSElement* element, double parFac, TPartPointType elemType, TParFacType pfType,
                           bool fixedPF, const std::string& fieldName);
  // Removes and frees the point when the group holds it, clearing the caller's reference.
  bool DeletePartPoint(TPartPoint*& point, bool eliminateAssociations, bool checkCircularReferences);
  void ClearPartPoints();
  TPartPoint* FindPartPointFromPartPointKeyFields(TPartPointType type, std::int32_t busNumber,
                                                  const std::string& idText) const;
  // A bus: some point is that bus or a device at it; a one-bus device: some point holds it
  // (nested groups followed); anything else: false.
  bool ContainsObject(const TKsObject* element) const;
  bool HasUnlinkedElements() const;
  // Links unlinked points whose stored description names the object (any element when null).
  void RestoreLinksOfUnlinkedElement(TKsObject* object);
  // Resolves a point's element from its bus text (number or name_kV) and ID text (or group
  // name); with a candidate only the candidate may match. Answers false and the unlinked
  // kind in elemType when nothing is found.
  bool ReadInjectionGroupElement(TPartPointType& elemType, const std::string& busText, const std::string& idText,
                                 TKsObject* candidate, TPSElement*& element, TBus*& theBus,
                                 std::string& errMsg) const;
  bool OverlapsThisBusGroup(const TBusGroup* group) const;
  void GetListOfElementsThatCanBeConnectedByBreakers(std::vector<TKsObject*>& list) const;
  // The bus of every participant (a bus once per participant naming it).
  std::vector<TBus*> GetBusList() const;
  TArea* MostCommonArea() const;
  bool OnLine(bool justGens, bool justLoads) const override;
  // Filters of another class are met through the members' buses, devices and groups.
  bool MeetsFilter(const TKsObject* filter) const override;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;
  void PopulateBusVectorAndWeighting(std::vector<TBus*>& buses, std::vector<float>& weights);
  // The distinct texts of an element field over the members (generators, loads, shunts,
  // buses; nested groups followed), sorted as text without regard to case, joined by ", ".
  // kind: 0 areas, 1 zones, 2 balancing authorities; numbers or names.
  std::string GetDistinctElementFieldValues(int kind, bool numbers) const;
  std::string BuildArevaEMSKey(const std::string& delimiter) const override;
  std::string GetAUXIDString(const std::string& encloser) const;
  void PerformCircularReferenceCheck();
  bool FindInjectionGroupCycle();
  // Links nested-group points read before the groups they name; a name not found is added
  // to messages when given.
  void RelinkInjectionGroupPointers(std::vector<std::string>* messages);

  // ---- Totals over the participants (per unit; single precision, summed in double)
  float SumOfGenMaxMW() const;
  float SumOfGenMinMW() const;
  float SumOfGenMaxMVAR() const;
  float SumOfGenMinMVAR() const;
  float getTotalGenMW() const;
  float getTotalGenMVR() const;
  float getTotalLoadMW() const;
  float getTotalLoadMVR() const;
  float getTotalLoadDistMW() const;
  float getTotalLoadDistMVR() const;
  float getTotalSShuntMW() const;
  float getTotalSShuntMVR() const;
  float SumOfSShuntMaxMVAR() const;
  float SumOfSShuntMinMVAR() const;
  float GetNetGenLoadInjection() const;
  void setReferenceValues() { refInjectionMW = GetNetGenLoadInjection(); }
  float getMWShift() const { return GetNetGenLoadInjection() - refInjectionMW; }
  bool hasGen() const;
  bool hasLoad() const;
  bool hasNoLoadNoShunt() const;
  TBus* getSlack() const;
  // Sets the factor of the off-line generator points to 0 (nested groups followed).
  void zeroOffLineGenParticipations();

  // ---- MW ranges, Mvar reserves and shares (per unit; up means more injection)
  void MWRange(double& maxUp, double& maxDown, const std::map<TBus*, TBus*>* genPartDict, TPartPointTypeSet kinds,
               bool checkOnlineBusInsteadOfGen, bool useEconomicLimits) const;
  void MWRange(double& maxUp, double& maxDown) const { MWRange(maxUp, maxDown, nullptr, 19, false, false); }
  void MWRangeWithOptions(double& maxUp, double& maxDown, bool& canEnforceLimitsUp, bool& canEnforceLimitsDown,
                          bool& noAGCGens, bool includeShunts, bool enforceAGC, bool enforceMWLimits,
                          bool enforcePosLoad, bool onlyWithinLimits, const std::map<TBus*, TBus*>* genPartDict,
                          TPartPointTypeSet kinds, bool checkOnlineBusInsteadOfGen, bool useEconomicLimits) const;
  // Off-line units on dead buses count only once the breaker search reaches the case.
  double MWRangeUpConsideringGeneratorsThatCanBeEnergized(bool enforceAGC, bool& hasOnlineAGCAble,
                                                          bool useEconomicLimits) const;
  void GetComponentPF(bool checkAGCAble, float& percentGenPF, float& percentLoadPF);
  void GetComponentMvarPF(float& percentLoadMvarPF, float& percentSShuntMvarPF);
  void GetMvarReserves(float& up, float& down) const;
  static void TogglePVMonGrpVarReserves(std::int16_t& param, std::string& text);

  // ---- Participant lists (scratch vectors lent from the process-wide pool)
  void InitializeCacheParticipants(std::vector<TPSElement*>*& list);
  void FinalizeCacheParticipants(std::vector<TPSElement*>*& list);
  void InitializeCachePartPoints(std::vector<TPartPoint*>*& list);
  void FinalizeCachePartPoints(std::vector<TPartPoint*>*& list);
  void InitializeCacheParFacs(std::vector<double>*& list);
  void FinalizeCacheParFacs(std::vector<double>*& list);
  // Empties the list, then appends the flattened points' participants (unlinked points of
  // the kinds give a null entry).
  void GetListOfParticipants(std::vector<TPSElement*>& list, TPartPointTypeSet ofType) const;
  void GetListOfParticipantsAndParFacs(std::vector<TPSElement*>& list, std::vector<double>& parFacs,
                                       TPartPointTypeSet ofType) const;
  // Appends the points of the kinds; with flatten, nested groups are listed after their
  // point. A group already on the walk's path is not entered again.
  void GetListOfInjectionGroupPartPoints(std::vector<TPartPoint*>& list, TPartPointTypeSet ofType, bool flatten,
                                         TInjectionGroup* requestingGroup) const;
  bool FindAnotherGroupInThisGroup(const TInjectionGroup* another) const;
  void HasGenLoadShuntIG(bool& hasGen, bool& hasLoad, bool& hasShunt, bool& hasIG, bool iterate) const;
  // Participants in dispatch order by the available factors of the last availability pass.
  void GetListOfGenParticipantsInOrder(std::vector<TPSElement*>& list) const;
  void GetListOfGenLoadIGParticipantsInOrder(std::vector<TPSElement*>& list, TPartPointTypeSet ofType,
                                             bool includeInjGroupInResults) const;

  // ---- Participation factors
  struct TAvailOptions {
    bool CheckAGCable = false;
    bool EnforcePosLoad = false;
    bool EnforceGenLimits = false;
    double Amt = 0;
    bool UseDCCTGCalculation = false;
    TPartPointTypeSet OfType = 0;
    bool CheckOnLineLoad = false;
    bool CheckOnLineGen = false;
    bool UseAGCFlagForScaleOnly = false;
    const std::map<TBus*, TBus*>* TheGenPartDict = nullptr;
    bool CheckOnlineBusInsteadOfGen = false;
    TCTGEvaluatePartPointsType EvaluateInRefStateType = cepptNone;
    bool UseEconomicLimits = false;
  };
  void SetAvailParFac(const TAvailOptions& options);
  // The area slack's pass: on-line generators and loads only.
  void SetAvailParFac(float mwChange, bool enforceAGC, bool enforceGenLimits, bool enforcePosLoad,
                      TPartPointTypeSet ofType);
  void SetAvailParFacForOfflinePoints(TPartPointTypeSet ofType, bool useDCCTGCalculation,
                                      TCTGEvaluatePartPointsType evaluate);
  void SetAvailParFacForMWEffectAndBestFit(bool useDCCTGCalculation, bool doMWEffect,
                                           TCTGEvaluatePartPointsType evaluate);
  bool IsThereAvailParFac(TPartPointTypeSet ofType) const;
  // Appends to the given lists (points and participants may be null), always to parFacs.
  void NormalizeParFacs(std::vector<TPartPoint*>* points, std::vector<TPSElement*>* participants,
                        std::vector<double>& parFacs, TPartPointTypeSet ofType, double scalingFactor,
                        bool includeInjGroupInResults) const;
  // Empties the given outputs, runs an availability pass and normalises to 1.
  void GetListOfObjectsAndNormalizedParFacs(std::vector<TPartPoint*>* points, std::vector<TPSElement*>* participants,
                                            std::vector<double>& parFacs, const TAvailOptions& options,
                                            bool includeInjGroupInResults);
  double GetPartPointNormalizedParFacGeneric(const TPartPoint* point);
  void GetTotalLoadAndGenPF(double& totalGenPF, double& totalLoadPF) const;
  void TurnParticipatingGeneratorsOffAGC();
  void CheckAvailableGenAndSameIslandsForEconomicMeritOrder(bool checkAGCAble, bool canLookForBreakers,
                                                            bool& gensAvailable, bool& sameIsland,
                                                            bool& containsSlack, TBus*& theSlack) const;
  void GetEnergizedBusForGensForEconomicMeritOrder(std::map<TBus*, TBus*>* genDict) const;

  // ---- Shifting (an injection change is positive when generation rises or load falls)
  struct TShiftOptions {
    float powerfac = 1;  // 0 reactive; > 0 loads follow it; < 0 loads keep their initial factor
    bool EnforceAGC = false;
    bool EnforceGenLimits = false;
    bool EnforcePosLoad = false;
    bool dispatchInOrder = false;
    TIGEconMeritOrderType DoEconomicMeritOrder = igemotNo;
    bool DoCheckForBreakersToClose = false;
    bool MeritOrderOpen = false;
    bool CheckForGenOverlap = false;
    bool ModifyAreaCTGLinearInjectionChange = false;
    bool UseDCCTGCalculation = false;
    TPVCZIPFactorType UseZIPFactors = pvcZIPConstantPower;
    bool Seller = false;
    float pfQMult = 1;
    float Sellerpfs = 1, Sellerpfi = 0, Sellerpfz = 0, Buyerpfs = 1, Buyerpfi = 0, Buyerpfz = 0;
    float SellerpfQs = 1, SellerpfQi = 0, SellerpfQz = 0, BuyerpfQs = 1, BuyerpfQi = 0, BuyerpfQz = 0;
    bool CheckOnLineLoad = false;
    bool CheckOnLineGen = false;
    bool UseAGCFlagForScaleOnly = false;
    TPartPointTypeSet PointTypeToMove = 3;
    bool MeritOrderOpenExceed = false;
    TCTGEvaluatePartPointsType EvaluateInRefStateType = cepptNone;
    bool DoSetAGCAbleOff = false;
  };
  // Spreads amt (per unit) over the group; answers the change applied. Never raises.
  double ShiftPower(double amt, const TShiftOptions& options, double& slackOut, bool& maxedOut);
  // The area slack's call: on-line generators and loads, constant power.
  double ShiftPower(double amount, float powerFactor, bool slackOut, bool& maxedOut, bool enforceAGC,
                    bool enforceGenLimits, bool enforcePosLoad, bool dispatchInOrder,
                    TIGEconMeritOrderType doEconomicMeritOrder, bool useZIPFactors, float pfQMult);
  double shiftGensInOrder(double amt, bool meritOrderOpen, bool& maxedOut, bool modifyAreaCTGLinearInjectionChange,
                          bool useDCCTGCalculation, bool checkForGenOverlap, double& genOverlap,
                          bool meritOrderOpenExceed, bool hasGen, bool hasLoad, bool doSetAGCAbleOff);
  double ShiftGensInOrderAndClose(double amt, bool& maxedOut, bool checkForBreakersToClose, bool enforceAGC);
  double ShiftGensInEconomicOrder(double changeAmt, bool checkForBreakersToClose, bool enforceGenLimits,
                                  bool enforceAGC, bool& maxedOut);
  bool AdjustLimitsForEconomicMeritOrder();
  TGen* findHighestRankingGen(double amt, bool obeyLimits, const TGeneratorContributionList* notInThisList) const;
  // The case scaling tool's companions (vectors are parallel, 0-based).
  void GetParticipantsAndPowerFactor(std::vector<TPSElement*>& participants, std::vector<double>& powerFacs,
                                     std::vector<std::uint8_t>& powerFacsStatus, const TAvailOptions& options);
  static void ScaleAllLoadParticipantsToSpecifiedPowerFactor(const std::vector<TPSElement*>& participants,
                                                             const std::vector<double>& powerFacs,
                                                             const std::vector<std::uint8_t>& powerFacsStatus);
  void SetAllParticipantsToZeroInjection(bool setMW, bool setMVar, const TAvailOptions& options, bool onlyGen);
  void ResetIGInitPF();
  void SetGenLoadMWSetpointsToPresentValues();
  bool InSameIsland(TBus*& groupIslandSlack, bool& pointsAvailable, TPartPointTypeSet ofType) const;
  bool ReportLimits(TKsAppType app) const;
  bool ReportLimits(const TKsObject*) const { return ReportLimits(ksaNone); }

  // ---- Contingency actions (AC model: statuses change and a power flow is needed; linear:
  // the case's PMismatch and the areas' linear injection change). Injection changes answered.
  void OpenOrCloseForCTGAction(bool& powerFlowNeeded, TYBusStorage* ybus, std::uint8_t status,
                               TPartPointTypeSet participantTypes, double& mwChange);
  // Evaluates computed factors once per group into parFacDictionary (stored factors kept).
  void DoEvaluatePartPointsForCTG(std::map<TKsObject*, double>& visited, std::map<TKsObject*, double>& parFacDictionary);
  double DropGensForMWEffectOrBestFit(double amt, bool useDCCTGCalculation, bool meritOrderOpenExceed,
                                      TCTGEvaluatePartPointsType evaluate, bool modifyAreaCTGLinearInjectionChange,
                                      bool doMWEffect, double& achievedAmt, bool& powerFlowNeeded);
  float CloseXElementsInOrder(std::int32_t numElements, std::int32_t& numClosed, bool& powerFlowNeeded,
                              bool useDCCTGCalculation, bool modifyAreaCTGLinearInjectionChange,
                              TCTGEvaluatePartPointsType evaluate);
  double OpenXElementsInOrder(std::int32_t numElements, std::int32_t& numDropped, bool& powerFlowNeeded,
                              bool useDCCTGCalculation, bool modifyAreaCTGLinearInjectionChange,
                              TCTGEvaluatePartPointsType evaluate);
  bool hasPoints() const { return !Points.empty(); }
  TInjectionGroup* FindInNewPS(TPowerSystem* newPS) const;
};

// A bus hub: a subsystem whose totals are taken over every device at its buses.
class TBusHub : public TPSSubsystem {
 public:
  KS_CLASS(TBusHub, TPSSubsystem)
 public:
  using TPSSubsystem::TPSSubsystem;
  bool AllBusDevicesInSubsystem() const override { return true; }
};
