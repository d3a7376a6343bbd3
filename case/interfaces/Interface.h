// Interfaces: weighted sums of flows over branches, DC lines, groups, devices and other
// interfaces, with fifteen limits in each direction and contingent elements whose action the
// interface's own contingency takes; their elements by kind.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"
#include "case/base/PSElement.h"
#include "case/base/YBus.h"

class TKsRecordReader;
class TKsRecordWriter;

// The kind codes of interface elements.
enum TInterfaceElementKind : std::uint8_t {
  iekBranch = 0, iekArea = 1, iekZone = 2, iekBranchOpen = 3, iekBranchClose = 4, iekDCLine = 5, iekInjGroup = 6,
  iekGen = 7, iekLoad = 8, iekMSLine = 9, iekInterface = 10, iekGenOpen = 11, iekLoadOpen = 12, iekUnlinked = 255,
};
// Whether the kind's action is taken by the interface's contingency.
constexpr bool IsContingentInterfaceElementKind(std::uint8_t kind) {
  return kind == iekBranchOpen || kind == iekBranchClose || kind == iekGenOpen || kind == iekLoadOpen;
}

constexpr int kInterfaceLimitCount = 15;
// The fifteen limits of an interface (per unit), limit A first.
using BranchLimitArray = std::array<float, kInterfaceLimitCount>;

// The limits of the negative direction.
class TBranchLimitNegativeArray {
 public:
  BranchLimitArray LimNegs{};
  const BranchLimitArray* LimMaxs = nullptr;  // the positive limits, when linked
  std::array<std::uint8_t, 2> UseBytes{};

  // Rate sets 1 to 15.
  bool GetNegLimitUse(int i) const;
  void SetNegLimitUse(int i, bool use);
  // The stored negative limit when used, else minus the positive one.
  float GetNegLimit(int i) const;
  void SetNegLimit(int i, float value);
  // The sub-record: use-byte count and bytes, limit count and limits (15 written).
  void CreateFromStream(TKsRecordReader& r, const BranchLimitArray* maxLimits);
  void StoreNegLimits(TKsRecordWriter& w) const;
};

class TInterfaceElement : public TKsObject {
 public:
  KS_CLASS(TInterfaceElement, TKsObject)

 public:
  TInterfaceElement() = default;
  TInterfaceElement(TInterface* owner, std::uint8_t kind, TKsObject* element, TKsObject* element2, bool measureFarEnd,
                    bool fromIsFrom, float multiplier);

  TModStatusType ModificationStatus = msNone;
  TInterface* theInterface = nullptr;
  float CalculatedPostCTGMW = 0;
  float CalculatedPostCTGdFlowdInj = 0;
  std::int32_t RHSPOS = 0;
  float data_Multiplier = 1;
  std::uint8_t data_ElementType = iekBranch;
  TKsObject* data_Element = nullptr;
  TKsObject* data_Element2 = nullptr;
  bool data_FromIsFrom = true;
  bool data_MeasureFarEnd = false;
  TKsObject* BCase = nullptr;
  std::array<std::string, 6> UnlinkedElement;
  std::string ParFacString;
  float ParFac = 0;
  // The element's identification as a record holds it (numbers A and B, identifier C, the
  // name of a group or nested interface), kept until the case resolves the object.
  std::int32_t KeyA = 0, KeyB = 0;
  std::string KeyC, KeyName;

  bool getFromIsFrom() const { return data_FromIsFrom; }
  void setFromIsFrom(bool value) { data_FromIsFrom = value; }
  bool getMeasureFarEnd() const { return data_MeasureFarEnd; }
  void setMeasureFarEnd(bool value) { data_MeasureFarEnd = value; }
  TInterface* getInterface() const { return theInterface; }
  std::uint8_t getElementType() const { return data_ElementType; }
  void setElementType(std::uint8_t kind) { data_ElementType = kind; }
  TKsObject* getElement() const { return data_Element; }
  TKsObject* getElement2() const { return data_Element2; }
  void setElement(TKsObject* element) { data_Element = element; }
  float getMultiplier() const { return data_Multiplier; }
  bool IsContingent() const { return IsContingentInterfaceElementKind(data_ElementType); }
  // The keyword of the element's kind ("BRANCH", "DCLINE", ...); empty for unlinked elements.
  static std::string KindKeyword(std::uint8_t kind);
  virtual TBus* GetSpecificElementNearBus() const { return nullptr; }
  virtual TBus* GetSpecificElementFarBus() const { return nullptr; }
  virtual std::string GetSpecificElementID() const { return {}; }
  TKsObject* getBCasePointer() const override { return BCase; }
  // The far-end flag is entered only for branches, DC lines and multi-section lines; the weight
  // not for contingent elements, whose post-contingency MW enters unweighted.
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  // Whether the kind has a far end to measure at, and whether its weight counts.
  bool HasMeasuredEnd() const {
    return data_ElementType == iekBranch || data_ElementType == iekDCLine || data_ElementType == iekMSLine;
  }
  bool HasWeight() const { return !IsContingent() && data_ElementType != iekUnlinked; }

  // ---- Flow terms (per unit)
  // The bus at the element's near end (from or rectifier end when FromIsFrom; the device's bus
  // for generators and loads) and the bus its flow is measured at; null for the other kinds.
  TBus* NearBus() const;
  TBus* FarBus() const;
  TBus* MeasuredBus() const;
  // The section of a multi-section line element at its measured terminal.
  TTRLine* GetMSLineSegment(TBus*& terminal) const;
  // The element's term of its interface's flow; contingent kinds give their post-contingency MW.
  float GetFlowElement(bool includeCTGElements, TPowerType type, bool forDCPF, bool useMultiplier) const;
  // Kinds 3, 4, 11, 12 (3 and 4 for branches); with onlyActive, only when the action would change
  // the device's present status.
  bool IsContingentElement(bool onlyActive) const;
  bool IsContingentBranchElement(bool onlyActive) const;
  bool ElementEnergized() const;
  bool ElementReportLimits(TKsAppType app) const;
  // Turns the element round so that the same bus is measured in the opposite direction.
  void ReverseFlowMonitoring();
  // The element's participation factor for a contingency evaluation type.
  float GetParFac(TCTGEvaluatePartPointsType type) const;
  // Changes the status of the element's devices; generators, loads and injection groups only
  // with includeGensAndLoads.
  void OpenOrCloseForCTGAction(TYBusStorage& ybus, std::uint8_t lstatus, bool includeGensAndLoads,
                               bool& pwrFlowNeeded);
  // Marks the element's branches as outaged for the linear contingency calculation.
  void OpenForLinearCTGAction();

  // ---- Sensitivity terms (weighted; per unit)
  float PTDF() const;
  float LODF() const;
  double LODFCTGMW() const;
  // Adds the element's derivatives of flow by bus angle (real part) and magnitude into the
  // vector at the buses' Y-bus positions.
  void dFlowdVoltPolarSetBMismatch(std::uint8_t flowType, bool forDCPF, bool includeCTGElements,
                                   BusComplex& theBMismatch) const;
  void CalculatedPQdControl(BusComplex& theBMismatch, bool includeCTGElements, double& dp, double& dq) const;
  double CalculatedPdControlDC(std::vector<double>& thePMismatch, bool includeCTGElements) const;
  void DCdFlowdVolt(bool forDCPF, bool includeCTGElements, std::vector<double>& pMismatch) const;
  bool InSameIslandForTLRCalculation(TIsland*& island) const;
  bool FindLine(const TTRLine* line, TBus*& monBus) const;
};

// The per-kind element classes; they differ in the object they refer to.
#define KS_INTERFACE_ELEMENT_CLASS(Cls)              \
  class Cls : public TInterfaceElement {             \
   public:                                           \
    KS_CLASS(Cls, TInterfaceElement)                 \
   public:                                           \
    using TInterfaceElement::TInterfaceElement;      \
  };
KS_INTERFACE_ELEMENT_CLASS(TInterfaceBranchElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceBranchOpenElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceBranchCloseElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceDCLineElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceInjGroupElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceGenElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceLoadElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceMSLineElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceInterfaceElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceGenOpenElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceLoadOpenElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceAElement)
KS_INTERFACE_ELEMENT_CLASS(TInterfaceBElement)
#undef KS_INTERFACE_ELEMENT_CLASS

// An interface element with its available participation factor, for opening in merit order.
struct TInterfaceElementParFacRecord {
  TInterfaceElement* theElement = nullptr;
  float AvailParFac = 0;
};

class TInterface : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    // The elements are the one sub-object, written with every interface.
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TInterface, TPSElement)

 public:
  TInterface() = default;
  TInterface(TPowerSystem* ps, std::int32_t num, const std::string& name, const BranchLimitArray& limits);
  // Reads an interface record; useOldNames selects the 12-character names of the oldest files.
  // Elements keep their identification until the case resolves them; matrices and violation
  // lists inside the record are refused until they are built.
  TInterface(TKsRecordReader& r, TPowerSystem* ps, bool useOldNames);
  ~TInterface() override;
  void Store(TKsRecordWriter& w) const override;

  // ---- Data
  std::unique_ptr<TKsObject> theGEInterfaceData;
  std::vector<double> RHSVector;
  bool HasBeenCalculatedPostCTGMW = false;
  std::string fInterfaceEMSType;
  float fSensdPdControl = 0;
  float fSensdQdControl = 0;
  std::int32_t Num = 0;
  std::int32_t PosIn = 0;
  std::string name;
  TPowerSystem* ThePS = nullptr;
  std::unique_ptr<TBranchLimitNegativeArray> LimNeg;
  BranchLimitArray lim{};
  bool OnOneline = false;
  bool UseNames = false;
  std::vector<std::unique_ptr<TInterfaceElement>> ElementList;
  TKsObject* BCase = nullptr;
  bool TimeDomainSelected = false;
  std::uint8_t MonitorDirection = 0;
  std::unique_ptr<TKsObject> ContingencyViolList;
  std::unique_ptr<TKsObject> SCOPFViolList;
  bool PVFGMonMWFlow = false, PVFGMonMVRFlow = false, PVFGMonMVAFlow = false;
  double CTGPTDFComponent = 0;
  std::unique_ptr<TKsObject> PTDFDL;
  std::vector<float> MultSensVector;
  std::unique_ptr<TKsObject> LODFDataMatrix;
  float InitialATCValue = 0;
  float InitialCTGValue = 0;
  std::int32_t MonEle = 1;
  bool MonitorRegardlessOfAreaAndLimitSet = false;
  float MWFlowOffset = 0;
  double SecondaryMW = 0;
  std::uint8_t fOPFConstraintByte = 0;
  std::uint8_t fMWBinding = 0;
  float MWMarginalCost = 0;
  std::unique_ptr<TKsObject> CTGSenseMatrixInverse;
  std::unique_ptr<TKsObject> MonEleLODFMatrix;
  std::vector<TKsObject*> InterfaceLines;
  std::vector<float> InterfaceLinesDir;
  std::map<TKsObject*, std::int32_t> InterfaceLinesCTGLookup;
  std::int32_t MECount = 0;
  std::vector<std::int32_t> ActiveCTGs;
  std::map<TKsObject*, std::int32_t> InterfaceInjSensGenLoadCol;
  std::unique_ptr<TKsObject> InterfaceInjSensMatrix;
  bool CTGMatricesBuilt = false;
  // PV and QV tracking records: a status byte and a transfer level at the same index.
  std::unique_ptr<std::vector<std::uint8_t>> PVTrackStatusVector, QVTrackStatusVector;
  std::unique_ptr<std::vector<float>> PVTrackTransfVector, QVTrackTransfVector;
  std::vector<TKsObject*>* TemporaryObjectList = nullptr;
  bool CircularReferenceFound = false;
  std::int16_t InjGroupNodeLabel = 0;
  std::int32_t tempFieldInt = 0;
  TKsObject* fKsTxInterface = nullptr;

  // ---- Copying and identification
  void Assign(const TKsObject& source);
  std::string BuildArevaEMSKey(const std::string& delimiter) const override { return fInterfaceEMSType + delimiter + name; }
  std::string whoAmI(TIDType, int) const override { return name; }
  using TPSElement::whoAmI;
  TKsObject* getBCasePointer() const override { return BCase; }
  // Monitored-now and violated-now (Monitor at locations 1 and 2) are not entered.
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;

  // ---- Limits (per unit; rate sets 1 to 15)
  float GetLimit(int rateSet) const;
  float GetLimitNeg(int rateSet) const;
  float GetLimitRealTime(int rateSet) const { return GetLimit(rateSet); }
  // Rate sets 1 to 15; other numbers are ignored.
  void SetLim(int rateSet, float value);
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);

  // ---- Direction (bits of MonitorDirection)
  bool PositiveDirectionFROM_TO() const { return (MonitorDirection & 1) == 0; }
  void SetPositiveDirectionFROM_TO(bool how);
  bool MonitoringBothDirections() const { return (MonitorDirection & 2) != 0; }
  void SetMonitoringBothDirections(bool how);

  // ---- Flows (per unit); flowType 0 base, 1 contingent branch elements, 2 total
  float GetFlow(bool includeCTGElements, TPowerType type, bool forDCPF, std::uint8_t flowType) const;
  float GetFlowBase(bool includeCTGElements, TPowerType type, bool forDCPF) const;
  float GetFlowCTG(bool includeCTGElements, TPowerType type, bool forDCPF) const;
  float GetFlowTotal(bool includeCTGElements, TPowerType type, bool forDCPF) const;
  // The MW (mw true) or MVA flow, for callers that choose between the two.
  float GetFlowBase(bool includeCTGElements, bool mw, bool forDCPF) const;
  float GetFlowTotal(bool includeCTGElements, bool mw, bool forDCPF) const;

  // ---- Limit choice, percent and violations
  // The rating set and the percent of it at which the interface counts as violated, from its
  // limit set (limit set 1 when MonEle is 0).
  int TheRatingSet() const;
  float TheInterfaceLimPercent() const;
  float MostRestrictiveLimit() const;
  float MostRestrictiveLimitNeg() const;
  float OPFReverseLimit() const;
  float CalculateTotalCapacity(int limSet) const;
  void SetRatingsAsTotalCapacity();
  float GetPercent(int limitSet, bool forDCPF, bool& valid) const;
  bool EvaluateIfLimitsExist(double limit, double limitNeg) const;
  // A positive flow above a positive limit, or (two-direction interfaces only) a negative flow
  // below a non-positive negative limit.
  bool CheckForViolation(double flow, double limit, double limitNeg) const;
  // Whether the reported flow violates the rating at the limit set's percent, with a small
  // tolerance so that a flow exactly at the limit counts.
  bool LimitViolReported() const;
  bool MonitorActual() const;
  bool ViolatedNormalInPresentCase() const;
  bool ReportLimits(TKsAppType app) const;
  bool Energized() const;

  // ---- OPF state
  bool getLPFlag(int bit) const { return (fOPFConstraintByte & (1u << (bit - 1))) != 0; }
  void setLPFlag(int bit, bool how);
  bool LPEnforceMWEquality() const { return getLPFlag(1); }
  bool LPUnenforceableMWBaseCase() const { return getLPFlag(2); }
  bool LPUnenforceableMWCTG() const { return getLPFlag(3); }
  bool LPBindingMWBaseCase() const { return getLPFlag(4); }
  bool LPBindingMWCTG() const { return getLPFlag(5); }
  std::string LPConstraintStatusString() const;
  static std::string ClassLPConstraintStatusString(bool unenforceableBase, bool unenforceableCTG, bool bindingBase,
                                                   bool bindingCTG);
  std::uint8_t MWBinding() const;
  static std::string MWBindingString(std::uint8_t binding);
  bool SetMWBinding(double flow, double limit, double limitLow, double autoReleasePercent);

  // ---- Elements
  TInterfaceElement* AddElement(std::uint8_t kind, TKsObject* element, TKsObject* element2, bool measureFarEnd,
                                bool fromIsFrom, float multiplier);
  // An element from its text form ("BRANCH 1 2 1", ...); reads once the case's lookups exist.
  TInterfaceElement* AddElement(const std::string& description, char delimiter);
  TInterfaceElement* FindElement(std::uint8_t kind, const TKsObject* element, const TKsObject* element2) const;
  TInterfaceElement* FindElement(const std::string& description, char delimiter) const;
  bool DeleteElement(TInterfaceElement* element);
  bool DeleteElementWithObject(const TKsObject* object);
  bool ContainsObject(const TKsObject* element) const;
  // The last element holding the branch answers its monitored bus; monBus stays when none does.
  bool FindLine(const TTRLine* branch, TBus*& monBus) const;
  // ---- Sensitivities: the elements' terms summed, negated for a TO to FROM interface
  float PTDF(const TBusGroup* startBusGroup) const;
  float LODF(const TBusGroup* startBusGroup) const;
  double LODFCTGMW(const TBusGroup* startBusGroup) const;
  void dFlowdVoltPolarSetBMismatch(std::uint8_t flowType, bool forDCPF, bool includeCTGElements,
                                   BusComplex& theBMismatch);
  void DCdFlowdVolt(bool forDCPF, bool includeCTGElements, std::vector<double>& pMismatch);
  void CalculatedPQdControl(BusComplex& theBMismatch, bool includeCTGElements, double& dp, double& dq) const;
  double CalculatedPdControlDC(std::vector<double>& thePMismatch, bool includeCTGElements) const;
  // True with the one island every element lies in; false without one or with two.
  bool InSameIslandForTLRCalculation(TIsland*& theIsland) const;
  // ---- PV and QV tracking of the limit state (2 within range, 3 at or above the limit)
  bool GetPVQVTrackVectors(TKsAppType theType, std::vector<std::uint8_t>*& statuses, std::vector<float>*& transfers);
  void InitializePVQVTrackVectors(TKsAppType theType);
  void CleanPVQVTrackVectors(TKsAppType theType);
  void RecordPVQVCurrentLimit(TKsAppType theType, float currentTransf, bool mustOrder);
  std::uint8_t GetPVQVLimitByteAtTransfer(TKsAppType theType, float transf) const;
  std::string GetPVQVLimitStringAtTransfer(TKsAppType theType, float transf) const;
  bool ShouldBeIncludedInTrackPVQVResults(TKsAppType theType, bool onlyIncludeIfChanging) const;
  bool SingleAreaToAreaOrZoneToZone(std::uint8_t& theType, TBusGroup*& group1, TBusGroup*& group2) const;
  // The buses at the interface's two sides; false when no element adds any.
  bool LineInterface(std::vector<TBus*>& startBuses, std::vector<TBus*>& endBuses) const;
  bool FindWithObjects(const TKsObject* a, const TKsObject* b) const;
  bool JustBranches() const;
  bool HasUnlinkedElements() const;
  // Links every unlinked element whose kept text now names an object of the case (only the
  // hint when one is given).
  void RestoreLinksOfUnlinkedElement(TKsObject* object);
  // Resolves a keyword, four identifiers and the far-end and weight texts into an element;
  // false (kind 255, errMsg set) when the object is not in the case.
  bool ReadInterfaceElement(const std::string& tstype, const std::string& tspar1, const std::string& tspar2,
                            const std::string& tspar3, const std::string& tspar4, const std::string& tsMeasureFarEnd,
                            const std::string& tsMultiplier, TKsObject* hint, std::uint8_t& kind, TKsObject*& device,
                            TKsObject*& device2, float& multiplier, bool& measureFarEnd, bool& fromIsFrom,
                            bool& isUnlinked, std::string& errMsg) const;
  // The element text ("BRANCH 1 2 1") without enclosure, and its far-end and weight fields.
  static std::string GetElementAUXIDString(const TInterfaceElement& element, TAuxDataKeyTypes how, char32_t delimiter);
  static void AppendElementAUXValues(const TInterfaceElement& element, TAuxDataKeyTypes how, char32_t delimiter,
                                     std::string& text);
  // The SUBDATA block of the elements (element, A-element and B-element classes).
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass cls) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass cls, int indent) const override;
  void PerformCircularReferenceCheck();
  void GetListOfElementsThatCanBeConnectedByBreakers(std::vector<TKsObject*>& list, bool onlyACBranches) const;
  void AddTTRLinesToList(std::vector<TTRLine*>& list) const;
  std::vector<TTRLine*> CreateLineVector(std::vector<float>& multipliers) const;
  // Adds the element named by its kind keyword and four identifier texts; false with the
  // message when the object is not found.
  bool ReadInterfaceElement(const std::string& kindText, const std::array<std::string, 4>& ids, std::string& message);
  bool IncludeInEquiv(int code) const;
  bool InBusGroup(const TBusGroup* group) const;
  // The objects of the elements of one class (TTRLine, TDCLine, TInjectionGroup, TGen, TBusLoad,
  // TMSLine, TInterface), tie lines of area and zone elements included, nested ones not entered.
  void ReturnListOfElementsOfType(TKsObjectClass cls, std::vector<TKsObject*>& list) const;
  // Whether an opening element names the device, with its flow sensitivity to the injection.
  bool HasGenOpenInside(const TKsObject* gen, float& dFlowdInj) const;
  bool HasLoadOpenInside(const TKsObject* load, float& dFlowdInj) const;
  // The summed weights with which the device enters: through injection-group elements (of the
  // given group only, when one is given) and, without a group, through its own elements.
  bool HasGenInside(const TKsObject* gen, const TKsObject* injGroup, double& multiplier) const;
  bool HasLoadInside(const TKsObject* load, const TKsObject* injGroup, double& multiplier) const;
  bool HasInjectionGroupInside() const;
  float AssociatedKV() const;
  std::string NameAssociatedAreas() const;

  // ---- Flows and contingent elements (per unit)
  void ForceRebuildOfCTGMatricesBuilt();
  void ResetCaculatedPostCTGMW();
  int NumberOfContingentElements(bool activeOnly, bool intoNested) const;
  void DetermineCalculatedPostCTGMW(bool& buildAndFactor, bool forDCPF);
  void OpenInMeritOrder(std::vector<TInterfaceElementParFacRecord>& records) const;
  // ---- Contingency actions on the interface as a whole
  // Opens (0) or closes (1) every element; nothing when the interface holds contingent elements.
  void OpenOrCloseForCTGAction(std::string& errMsg, bool& pwrFlowNeeded, TYBusStorage& ybus, std::uint8_t lstatus,
                               bool includeGensAndLoads);
  void OpenForLinearCTGAction();
  // Opens candidate elements by decreasing participation until the flow has changed by amt
  // (per unit); answers the change achieved.
  float OpenInMeritOrder(float amt, TCTGEvaluatePartPointsType evaluateType, bool meritOrderOpenExceed,
                         bool useCTGDCCalculation, std::string& errMsg, bool& pwrFlowNeeded, TYBusStorage& ybus);
  // Opens the candidates whose (participation-weighted, with doMWEffect) flows best fit amt.
  float OpenForMWEffectOrBestFit(float amt, bool doMWEffect, TCTGEvaluatePartPointsType evaluateType,
                                 bool meritOrderOpenExceed, bool useCTGDCCalculation, std::string& errMsg,
                                 bool& pwrFlowNeeded, double& achievedAmt, TYBusStorage& ybus);
  TInterface* FindInNewPS(TPowerSystem* newPS) const;
  void DoEvaluateParFacsForCTG(std::map<TKsObject*, double>& dictionary, std::map<TKsObject*, double>& parFacDictionary);
};

// The key identifier type element texts are written with (primary keys until an auxiliary
// write chooses another), and whether unlinked elements are written back as their kept line.
TAuxDataKeyTypes InterfaceElementWriteKeyType();
void SetInterfaceElementWriteKeyType(TAuxDataKeyTypes how);
bool WriteUnlinkedInterfaceElements();
void SetWriteUnlinkedInterfaceElements(bool value);
