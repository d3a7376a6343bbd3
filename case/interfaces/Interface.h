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

#include "case/base/PSElement.h"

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
  std::vector<std::int32_t> PVTrackStatusVector;
  std::vector<double> PVTrackTransfVector;
  std::vector<std::int32_t> QVTrackStatusVector;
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

  // ---- Limits (per unit; rate sets 1 to 15)
  float GetLimit(int rateSet) const;
  float GetLimitNeg(int rateSet) const;
  bool CheckForViolation(float flow, float limit, float limitMin) const;
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  bool ReportLimits(const TKsObject* app) const;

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
  bool FindLine(const TTRLine* branch, TBus*& monBus) const;
  bool FindWithObjects(const TKsObject* a, const TKsObject* b) const;
  bool JustBranches() const;
  bool HasUnlinkedElements() const;
  void RestoreLinksOfUnlinkedElement(TKsObject* object);
  void PerformCircularReferenceCheck();
  void GetListOfElementsThatCanBeConnectedByBreakers(std::vector<TKsObject*>& list, bool onlyACBranches) const;
  void AddTTRLinesToList(std::vector<TTRLine*>& list) const;
  std::vector<TTRLine*> CreateLineVector(std::vector<float>& multipliers) const;
  // Adds the element named by its kind keyword and four identifier texts; false with the
  // message when the object is not found.
  bool ReadInterfaceElement(const std::string& kindText, const std::array<std::string, 4>& ids, std::string& message);
  bool IncludeInEquiv(int code) const;
  bool InBusGroup(const TBusGroup* group) const;
  float AssociatedKV() const;
  std::string NameAssociatedAreas() const;

  // ---- Flows and contingent elements (per unit)
  float GetFlowTotal(bool includeCTGElements, bool flag, bool forDCPF) const;
  float GetFlowBase(bool includeCTGElements, bool flag, bool forDCPF) const;
  void ForceRebuildOfCTGMatricesBuilt();
  void ResetCaculatedPostCTGMW();
  int NumberOfContingentElements(bool activeOnly, bool intoNested) const;
  void DetermineCalculatedPostCTGMW(bool& buildAndFactor, bool forDCPF);
  void OpenInMeritOrder(std::vector<TInterfaceElementParFacRecord>& records) const;
  TInterface* FindInNewPS(TPowerSystem* newPS) const;
  void DoEvaluateParFacsForCTG(std::map<TKsObject*, double>& dictionary, std::map<TKsObject*, double>& parFacDictionary);
};
