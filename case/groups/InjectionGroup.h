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
  static bool StringToPPointType(const std::string& text, TPartPointType& type) {
    return ::StringToPPointType(text, type);
  }
  // The factor in force (computed by type unless fixed); per unit where the type is a power.
  double GetParFac(TCTGEvaluatePartPointsType evaluate = cepptNone);
  double GetNormalizedParFac() const;
  bool IsUnlinked() const { return IsUnlinkedPartPointType(PointType); }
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
  KS_CLASS(TInjectionGroup, TPSSubsystem)

 public:
  TInjectionGroup() = default;
  TInjectionGroup(const std::string& name, TPowerSystem* ps) : TPSSubsystem(ps, 0, name) {}
  // Reads a group record; members are kept by their keys until the case resolves them.
  TInjectionGroup(TKsRecordReader& r, TPowerSystem* ps);
  ~TInjectionGroup() override;
  void Store(TKsRecordWriter& w) const override;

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
  bool ContainsObject(const TKsObject* element) const;
  bool HasUnlinkedElements() const;
  void RestoreLinksOfUnlinkedElement(TKsObject* object);
  bool OverlapsThisBusGroup(const TBusGroup* group) const;
  void GetListOfElementsThatCanBeConnectedByBreakers(std::vector<TKsObject*>& list) const;
  std::vector<TBus*> GetBusList() const;
  TArea* MostCommonArea() const;
  std::string BuildArevaEMSKey(const std::string& delimiter) const override;
  std::string GetAUXIDString(const std::string& encloser) const;
  void PerformCircularReferenceCheck();

  // ---- Participant lists (scratch vectors lent from a cache)
  void InitializeCacheParticipants(std::vector<TPSElement*>*& list);
  void FinalizeCacheParticipants(std::vector<TPSElement*>*& list);
  void GetListOfParticipants(std::vector<TPSElement*>& list, TPartPointTypeSet ofType) const;
  void InitializeCachePartPoints(std::vector<TPartPoint*>*& list);
  void FinalizeCachePartPoints(std::vector<TPartPoint*>*& list);
  void GetListOfInjectionGroupPartPoints(std::vector<TPartPoint*>& list, TPartPointTypeSet ofType, bool flatten,
                                         TInjectionGroup* requestingGroup) const;

  // ---- Participation factors and shifting
  void SetAvailParFac(float mwChange, bool enforceAGC, bool enforceGenLimits, bool enforcePosLoad,
                      TPartPointTypeSet ofType);
  bool IsThereAvailParFac(int mode);
  void ResetIGInitPF();
  void SetGenLoadMWSetpointsToPresentValues();
  bool InSameIsland(TBus*& groupIslandSlack, bool& pointsAvailable, int mode) const;
  // Moves generation and load by amount (per unit); answers the amount moved.
  double ShiftPower(double amount, float powerFactor, bool slackOut, bool& maxedOut, bool enforceAGC,
                    bool enforceGenLimits, bool enforcePosLoad, bool dispatchInOrder,
                    TIGEconMeritOrderType doEconomicMeritOrder, bool useZIPFactors, float pfQMult);
  bool ReportLimits(const TKsObject* app) const;
  void OpenOrCloseForCTGAction(bool& powerFlowNeeded, TYBusStorage* ybus, std::uint8_t status,
                               TPartPointTypeSet participantTypes, double& mwChange);
  void DoEvaluatePartPointsForCTG(std::map<TKsObject*, double>& dictionary, std::map<TKsObject*, double>& parFacDictionary);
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
