// TBusGroup: the base of every aggregation of buses in the case (areas, zones, balancing
// authorities, substations). It holds the number and name, the member-bus list, the tie
// records, cached generator and load lists, scratch values of analysis tools and the
// group's OPF reserve requirements, and the group's part of the binary case-file record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/base/PSElement.h"
#include "case/base/YBus.h"

class TKsRecordReader;
class TKsRecordWriter;
enum TGenMWLimitEnforcementType : std::uint8_t;
enum TGenLimitType : std::uint8_t;

// One point of a reserve demand curve: MW (per unit) and unscaled price.
struct TReserveBidPoint {
  float MW = 0;
  float CostMWh = 0;
};
// A reserve demand curve in list order. Read and written in the bid-list layout of the case
// file: a 32-bit count, a reserved byte, then MW and price of each point.
using TReserveBidCurve = std::vector<TReserveBidPoint>;
void LoadReserveBidCurve(TKsRecordReader& r, TReserveBidCurve& curve);
void StoreReserveBidCurve(TKsRecordWriter& w, const TReserveBidCurve& curve);

// The OPF reserve requirements and results of one bus group or super area.
class TOPFReserveMarketConstraint {
 public:
  // Defaults: requirements and flags 0, no curves, spinning share 0.4, its cost 1000.
  void SetDefaults();
  // Reads the constraint record at the reader's version (defaults first).
  void Load(TKsRecordReader& r);
  void Store(TKsRecordWriter& w) const;
  // Copies requirements, enforce flags, spinning share and cost and the three curves; the
  // OPF results are not copied.
  void Assign(const TOPFReserveMarketConstraint& source);

  float ScheduledOPFOReserveMW = 0;
  float ScheduledOPFRReserveUpMW = 0;
  float ScheduledOPFRReserveDownMW = 0;
  float ScheduledOPFCReserveMW = 0;
  float ScheduledOPFSpinPercentMW = 0;
  float OPFOReserveMarginalPrice = 0;
  float OPFRReserveUpMarginalPrice = 0;
  float OPFRReserveDownMarginalPrice = 0;
  float OPFCReserveMarginalPrice = 0;
  float OPFSpinPercentMarginalPrice = 0;
  bool OPFOReserveRequirementEnforce = false;
  bool OPFRReserveRequirementEnforce = false;
  bool OPFCReserveRequirementEnforce = false;
  bool OPFSpinPercentRequirementEnforce = false;
  TReserveBidCurve OPFOReserveRequirementBids;
  TReserveBidCurve OPFRReserveRequirementBids;
  TReserveBidCurve OPFCReserveRequirementBids;
  float OPFSpinPercentValue = 0.4f;
  float OPFSpinPercentCost = 1000;
  bool fLPOReserveMWIsUnenforceable = false;
  bool fLPRReserveUpMWIsUnenforceable = false;
  bool fLPRReserveDownMWIsUnenforceable = false;
  bool fLPCReserveMWIsUnenforceable = false;
  bool fLPSpinPercentMWIsUnenforceable = false;
  std::uint8_t fLPOReserveMWIsBinding = 0;
  std::uint8_t fLPRReserveUpMWIsBinding = 0;
  std::uint8_t fLPRReserveDownMWIsBinding = 0;
  std::uint8_t fLPCReserveMWIsBinding = 0;
  std::uint8_t fLPSpinPercentMWIsBinding = 0;
};

// One member of a group's bus list.
struct TBusGroupBusNode {
  TBus* TheBus = nullptr;
  TBusGroupBusNode* Next = nullptr;
};

// Helpers of old group records shared by the kinds: a short name (a length byte and
// `width` bytes, 8 unless given) and the 16-bit number that announces load scales other
// than 1 by adding 10000.
void WriteOldGroupName(TKsRecordWriter& w, const std::string& name, std::size_t width = 8);
std::string ReadOldGroupName(TKsRecordReader& r, std::size_t width = 8);
void WriteOldNumberAndScales(TKsRecordWriter& w, std::int32_t number, float mwScale, float mvrScale);
void ReadOldNumberAndScales(TKsRecordReader& r, std::int32_t& number, float& mwScale, float& mvrScale);

// The feeder block of group records: a 32-bit length, the feeder MVA base and the feeder
// type's name (UTF-8); the reader skips what it does not know. Feeder types are looked up
// by name once the case's feeder types are built, so the name read is dropped.
void ReadFeederBlock(TKsRecordReader& r, float& mvaBase);
void WriteFeederBlock(TKsRecordWriter& w, float mvaBase);

// Masks of tie types (bit n selects Ltype n; types 16 and above are never selected).
inline constexpr std::uint32_t kTieMaskAC = 1;
inline constexpr std::uint32_t kTieMaskACAndDC = 3;
inline constexpr std::uint32_t kTieMaskLoads = 64;
inline constexpr std::uint32_t kTieMaskGens = 128;
inline constexpr std::uint32_t kTieMaskShunts = 256;
inline constexpr std::uint32_t kTieMaskAll = 4095;

class TBusGroup : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    int ClassLevelForSecondaryFilterClasses() const override { return 200; }
    bool HasSomeSecondaryFilterClasses() const override { return true; }
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
  };
  KS_CLASS(TBusGroup, TPSElement)

 public:
  TBusGroup();
  TBusGroup(std::int32_t number, const std::string& name, TPowerSystem* ps);
  // Reads the group's part of a record; an error inside that part keeps what was read.
  TBusGroup(TKsRecordReader& r, TPowerSystem* ps);
  ~TBusGroup() override;
  TBusGroup(const TBusGroup&) = delete;
  TBusGroup& operator=(const TBusGroup&) = delete;

  // ---- Data
  TBusGroupBusNode* Buses = nullptr;
  // The tie records (owned); made empty by InitFields.
  std::unique_ptr<TTieLineList> PRIVATE_tiepnts;
  std::vector<TGen*> BGGens;
  std::vector<TBusLoad*> BGLoads;
  std::string fBGIPAddress;
  bool ReturnBGGensWithoutUpdating = false;
  std::int32_t fnum = 0;
  std::string fname;
  std::int32_t fPosIn = 0;
  float fmwscale = 1;
  float fmvrscale = 1;
  bool fReportLimits = true;
  float fReportLimMinKV = 0;
  float fReportLimMaxKV = 9999;
  float fMWMile = 0;
  float fGenericSensP = 0;
  float fInjGrpContribution = 0;
  double ftempvalue = 0;
  std::int32_t fTempNumberOfBuses = 0;
  bool fScaleMe = false;
  bool fDrawn = false;
  bool fEquiv = false;
  bool fTimeDomainSelected = false;
  double fTempField = 0;
  float fDCLossMult = 1;
  std::unique_ptr<TOPFReserveMarketConstraint> OPFReserveConstraint;
  TKsObject* BCase = nullptr;
  TPowerSystem* ThePS = nullptr;
  bool fDisplayFilter = true;
  std::intptr_t tempInt = 0;
  bool fUCInclude = true;

  // ---- Virtual operations of the kinds
  virtual TKsObjectClass TieLineClassToCreate() const { return nullptr; }
  virtual void ChangeBusGroupReferenceForAllObjects(std::int32_t newNumber);
  virtual float GetThroughFlow(TPowerType aType, bool forDCPF) const;
  virtual void InitFields();
  virtual bool RemoveBus(TBus* theBus);
  virtual bool InBusGroup(const TBus* theBus) const;
  virtual TBusGroup* OtherBusGroup(const TTieLine* aTieLine) const;
  // Whether a device at a member bus belongs to this group: areas, zones and balancing
  // authorities keep only devices assigned to them; other kinds take every device.
  virtual bool OwnsDevice(const TPSShuntObject& device) const;

  // ---- Filters of other classes, through the group's related objects
  bool MeetsFilter(const TKsObject* filter) const override;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;
  // Puts each related object of the class that meets the filter (every one without a filter)
  // into W from position n + 1; false when the class relates nothing.
  bool AddRelatedObjectsOfClass(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                int& n) const;

  // ---- Membership
  TBusGroupBusNode* AddBus(TBus* theBus);
  bool NumInBusGroup(std::int32_t busNumber) const;
  void DestroyBusesLinkedList();
  TBus* GetFirstBus() const { return Buses != nullptr ? Buses->TheBus : nullptr; }
  // ---- Aggregates over the buses and devices (per unit unless said otherwise)
  float GetMaxGeneration(TOutputType outputType, TPowerType atype, bool justOnline, bool alsoIncludeFastStart);
  float GetMinGeneration(TOutputType outputType, TPowerType atype, bool justOnline, bool alsoIncludeFastStart);
  float GetGenQPRatio(TOutputType outputType, bool& isValid);
  // In display units.
  float GetNetInjection(TOutputType outputType, TPowerType atype) const;
  double GetTotalSwitchedShuntValueLimit(TOutputType outputType, bool maxLimit) const;
  // The mean over connected buses; the nominal frequency without one.
  float GetAverageFrequency() const;
  std::int32_t CountForField(TSGFieldType field, std::int32_t location);
  float getGenPowerFactor();
  float getLoadPowerFactor();
  float MaximumKVLevel() const;
  bool AllBusesInGroupAreDisconnected() const;
  int NumberOfConnections() const;
  void BusesHaveGenLoadShunt(bool& hasGen, bool& hasLoad, bool& hasShunt, float& maxKV) const;
  bool GroupNotEmpty() const { return Buses != nullptr; }
  std::int32_t NumberOfBuses(bool onlyEquiv);
  // Smallest and largest member bus number; 0 for an empty group.
  std::int32_t minbusnum() const;
  std::int32_t maxbusnum() const;
  std::int32_t NDeadBuses() const;
  bool HasGeneration(bool justOnline, bool alsoIncludeFastStart);
  // Pushes the group's equivalence (scaling) flag to every member bus.
  void SetEquivForBuses();
  void SetScaleMeForBuses();
  bool BGBusEnergized() const;
  TBus* HasIslandSlack() const;

  // ---- Identification
  std::string whoAmI(TIDType IDby, int option) const override;
  using TPSElement::whoAmI;
  std::string NameNum(bool reverse) const;
  static std::string ClassGetAUXIDString(const std::string& name, std::int32_t number, bool nameKV,
                                         const std::string& encloser);
  std::string GetAUXIDString(bool nameKV, const std::string& encloser) const;
  TKsObject* getBCasePointer() const override { return BCase; }
  bool DisplayFilter() const override { return fDisplayFilter; }

  // ---- Lists
  void BGGetListOfBuses(std::vector<TBus*>& list, const TIsland* island, bool clearBusList,
                        bool returnPNodesIfConsolidated) const;
  void BGGetListOfGens(std::vector<TGen*>& list, bool justOnline, bool alsoIncludeFastStart);
  void BGGetListOfLoads(std::vector<TBusLoad*>& list);
  void BGGetListOfShunts(std::vector<TSwitchedSHunt*>& list, bool ignoreBusStatus);
  void SetBGGens(bool justOnline, bool alsoIncludeFastStart);
  void SetBGLoads();
  void RefreshBGLoads();
  void BGGetListOfACTieLines(std::vector<TTRLine*>& list, const TBusGroup* otherGroup) const;
  void BGGetListOfAC_TwoTerm_DCLines(std::vector<TKsObject*>& list, const TBusGroup* otherGroup) const;
  // The areas (zones) holding buses of the group by number (idKind 1) or name (0), sorted,
  // each enclosed, joined by the separator.
  void BGAreaListString(std::string& text, int idKind, const std::string& separator,
                        const std::string& encloser) const;
  void BGZoneListString(std::string& text, int idKind, const std::string& separator,
                        const std::string& encloser) const;
  void AddAllLoadsFromBGToInjectionGroup(float minKV, float maxKV, TInjectionGroup* injGroup);

  // ---- Tie records
  void AddTieline(Ltype tieType, TKsObject* element, TBus* terminal);
  void DeleteTieLine(TKsObject* element);
  void DeleteTieLines();
  void ReSortTieLines();
  bool FindBusGroupTieLine(const TTRLine* theLine, const TBusGroup* toGroup, TBus*& monBus) const;
  bool ShareTieLines(const TBusGroup* toGroup, bool& atLeastOneInService, bool& allInService) const;
  int TiePntsCount() const;
  // The record at index (from 0); none out of range.
  TTieLine* TiePnt(int index) const;
  // Brings the case's ties up to date first; then the records of the selected types (tied
  // to toGroup when one is given) in list order.
  void BGGetListOfTieLinesOfTypes(std::vector<TTieLine*>& list, std::uint32_t typeMask,
                                  const TBusGroup* toGroup) const;
  // The first selected record as the list stands (no update).
  TTieLine* BGGetFirstTieLineOfTypes(std::uint32_t typeMask, const TBusGroup* toGroup, bool checkEnergized) const;
  void BGGetListOfAllTieLinesIncludingShunts(std::vector<TTieLine*>& list, const TBusGroup* toGroup) const;
  TTRLine* BGGetFirstACTieLine(const TBusGroup* toGroup, bool checkEnergized) const;
  // Whether a record of any type is tied to toGroup (any at all without one); appends the
  // elements to resultLineList when given.
  bool FindTieLinesToSub(const TBusGroup* toGroup, std::vector<TPSElement*>* resultLineList) const;
  // The groups at the other end of the ties, once each, without this group.
  void TieNeighbors(std::vector<TBusGroup*>& neighbors) const;
  bool InSameIslandForTLRCalculation(TIsland*& theIsland);

  // ---- Totals (per unit on the system MVA base)
  float Generation(TPowerType aType, bool updateGenList);
  float TotalLoad(TPowerType aType, bool updateLoadList);
  float Shunt(TPowerType aType) const;
  float ShuntParts(TPowerType aType, float& theSwitches, float& theBuses, float& theLines, bool& hasTheSwitches,
                   bool& hasTheBuses, bool& hasTheLines) const;
  float Interchange(TPowerType aType, bool forDCPF) const;
  float InterchangeCalculatingLossesDirectly(TPowerType aType, bool forDCPF) const;
  // Losses of the AC branches the group carries: inner branches once, ties at their
  // non-metered end; 0 in DC power flow.
  float LossesCalculatingLossesDirectly(TPowerType aType, bool forDCPF) const;
  // The bus's group of this group's kind (area, zone, balancing authority or substation).
  TBusGroup* SameKindBusGroupOfBus(const TBus& bus) const;
  float Losses(TPowerType aType, bool forDCPF);
  float GetInt(TOutputType outputType, TPowerType aType, bool forDCPF) const;
  float GetFlowToBusGroup(const TBusGroup* toGroup, TPowerType aType, TOutputType outputType, bool forDCPF) const;
  bool FlowToBusGroup(const TBusGroup* toGroup, bool forDCPF, float& flow, TPowerType aType) const;
  float GetMaxMinGen(bool getMax, bool onlyOnAGC, bool justOnline, bool alsoIncludeFastStart);
  double GetGenLMPProfit(TOutputType outputType, bool useScaledCostFunction, bool doSetBGGens);
  float AVGMWMarginalCost(bool& valid) const;
  double getBGGenOperationReserveCost(TOutputType outputType, bool doSetBGGens);
  double getBGGenRegulationReserveUpCost(TOutputType outputType, bool doSetBGGens);
  double getBGGenRegulationReserveDownCost(TOutputType outputType, bool doSetBGGens);
  double getBGGenSpinningReserveCost(TOutputType outputType, bool doSetBGGens);
  double getBGGenSupplementalReserveCost(TOutputType outputType, bool doSetBGGens);
  double getBGLoadOperationReserveCost(TOutputType outputType, bool doSetBGLoads);
  double getBGLoadRegulationReserveUpCost(TOutputType outputType, bool doSetBGLoads);
  double getBGLoadRegulationReserveDownCost(TOutputType outputType, bool doSetBGLoads);
  double getBGLoadSpinningReserveCost(TOutputType outputType, bool doSetBGLoads);
  double getBGLoadSupplementalReserveCost(TOutputType outputType, bool doSetBGLoads);
  // Reserve MW of the group's devices (per unit): scheduled (0) or offered maximum (1).
  double getBGGenRegulationReserveUpMW(int valueType, bool doSetBGGens);
  double getBGGenRegulationReserveDownMW(int valueType, bool doSetBGGens);
  double getBGGenSpinningReserveMW(int valueType, bool doSetBGGens);
  double getBGGenSupplementalReserveMW(int valueType, bool doSetBGGens);
  double getBGGenOperationReserveMW(int valueType, bool doSetBGGens);
  double getBGGenContingencyReserveMW(int valueType, bool doSetBGGens);
  double getBGLoadRegulationReserveUpMW(int valueType, bool doSetBGLoads);
  double getBGLoadRegulationReserveDownMW(int valueType, bool doSetBGLoads);
  double getBGLoadSpinningReserveMW(int valueType, bool doSetBGLoads);
  double getBGLoadSupplementalReserveMW(int valueType, bool doSetBGLoads);
  double getBGLoadOperationReserveMW(int valueType, bool doSetBGLoads);
  double getBGLoadContingencyReserveMW(int valueType, bool doSetBGLoads);
  // The integral of an enforced requirement's demand curve up to the scheduled reserve.
  double getBGOperationReserveBenefit();
  double getBGRegulationReserveUpBenefit();
  double getBGRegulationReserveDownBenefit();
  double getBGContingencyReserveBenefit();
  // The scheduled reserve less the requirement (per unit); the spinning share's shortfall.
  double getBGOperationReserveMWError();
  double getBGRegulationReserveUpMWError();
  double getBGRegulationReserveDownMWError();
  double getBGContingencyReserveMWError();
  double getBGSpinPercentReserveMWError();

  // ---- Statistics of the member buses (the group field names the statistic)
  double BusValues(TOutputType outputType, TSGFieldType fieldType, bool& valid, int genBusFilter) const;
  bool BusValuesValidBus(TBus& theBus, TSGFieldType fieldType, int genBusFilter) const;
  float SDMWMarginalCost(bool& valid) const;
  float MaxMWMarginalCost(bool& valid) const;
  float MinMWMarginalCost(bool& valid) const;

  // ---- Generation control helpers
  // Each AGC unit's set point becomes its MW reference.
  void GenSetMWSetPoint();
  float GenGetAvailPF(float mwChange);
  void GenMWAGCRange(float& maxUp, float& maxDown, bool& noAGCGens, bool doSetBGGens);
  void GenMWAGCRangeWithLimitsOrNot(float& maxUp, float& maxDown, bool& noAGCGens, bool& canEnforceLimits,
                                    bool doSetBGGens);
  void GenMVRRange(float& maxUp, float& maxDown);
  // In MW (or kW), not per unit.
  float GetSpinningReserve(int direction);
  float GetTotalGenPF(bool checkAGCable, TGenLimitType genLimType, const TIsland* inThisIsland);
  double MoveGensToMWSetPoints(double deltaMinutes, bool putInLog, float& maxGenMWChange, float& maxSlackMWChange,
                               TGenMWLimitEnforcementType limitEnforcementType, bool& someLimitEnforced);
  void InterpolateEDMWSetPoints(double fraction);
  // Moves the group's real generation to newValue (per unit); answers the change placed.
  double GenSetMWRef(double newValue, bool onlyAGCAble, bool alsoIncludeFastStart, bool changeBasedOnSensitivity,
                     std::vector<float>* aGenVector);
  // Spreads a change over the generators, limited by their headroom; answers the change
  // placed or 0. With aGenVector the changes go into the generators' entries (1-based
  // tempFieldInt) instead.
  double GenSetMWRefDelta(double deltaValue, bool onlyAGCAble, bool alsoIncludeFastStart,
                          bool changeBasedOnSensitivity, std::vector<float>* aGenVector);
  TGen* GenMostSensitiveGen(double deltaValue, bool onlyAGCAble, bool alsoIncludeFastStart,
                            std::vector<float>* aGenVector);
  void SetDCLossMultForBuses();
  void SetMonEle(std::int32_t newValue, float lowNomVolt, float highNomVolt, bool doIncidentLines);

  // ---- Sensitivities of the tie lines to another group
  // flowType is MW (ptP), Mvar (ptQ) or MVA (ptS); any other power type adds nothing.
  void dFlowdVoltPolarSetBMismatch(TPowerType flowType, bool forDCPF, const TBusGroup* toGroup,
                                   BusComplex& theBMismatch, bool ignoreStatus, double multiplier) const;
  void CalculatedPQdControl(BusComplex& theBMismatch, double& dp, double& dq, const TBusGroup* toGroup,
                            double dataMultiplier) const;
  double CalculatedPdControlDC(std::vector<double>& thePMismatch, const TBusGroup* toGroup,
                               double dataMultiplier) const;

  // ---- Old-format support: the generic-load-variation block of old files
  static void IgnoreGenericLoadVar(TKsRecordReader& r, std::int16_t& theCat);
  static void WriteEmptyGenericLoadVar(TKsRecordWriter& w, std::int16_t theCat);

  // ---- Records
  void Assign(const TKsObject& source);
  void Store(TKsRecordWriter& w) const override;
  // The group's part alone (what the kinds write before their own members).
  void StoreGroupPart(TKsRecordWriter& w) const;

 protected:
  void LoadGroupPart(TKsRecordReader& r);
};

// A branch's flow sensitivities name the flow by a byte (0 MW, 1 Mvar, 2 MVA); these map it
// to and from the power type, -1 (or ptNotValid) where there is no such flow.
constexpr int BranchFlowByteOf(TPowerType t) {
  return t == ptP ? 0 : t == ptQ ? 1 : t == ptS ? 2 : -1;
}
constexpr TPowerType PowerTypeOfBranchFlowByte(int flowByte) {
  return flowByte == 0 ? ptP : flowByte == 1 ? ptQ : flowByte == 2 ? ptS : ptNotValid;
}
