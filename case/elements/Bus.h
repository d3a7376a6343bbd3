// TBus: a bus (node) of the case, to which loads, generators, switched shunts, branches and
// DC lines connect. It owns its loads (a chain through each load's next), its switched
// shunt list, its generator records and its connection list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/PSElement.h"
#include "case/base/YBus.h"
#include "case/elements/QVCurveConstraints.h"
#include "case/elements/TSModelLists.h"
#include "foundation/containers/KsComplex.h"
#include "foundation/containers/KsVector.h"

enum TTopologyBusType : std::uint8_t { topbtBusBarSection, topbtJunction, topbtInternal, topbtGround };
enum TPowerFlowTreatment : std::uint8_t { pftFullAC, pftLinearized };

struct BJacRec;

// One bus of a remote-regulation group, chained in bus-number order.
struct TRegBus {
  TBus* TheBus = nullptr;
  TRegBus* next = nullptr;
};

// A member's var sharing, seen with its generators' off-AVR marks ignored.
struct TVarShareRecord {
  TBus* MyBus = nullptr;
  double Mvar = 0;
  double Share = 0;
  bool AllSetOffAVRAtHigh = false;
  bool AllSetOffAVRAtLow = false;
};

// One entry of a bus's connection list: the kind of element, the bus at the other end and
// the element; entries are chained through next and owned by the bus.
class TConnection {
 public:
  Ltype cat = ac;
  TBus* TheBus = nullptr;
  TPSElement* TheBranch = nullptr;
  TConnection* next = nullptr;

  // ---- Operations other parts of the case model call
  bool BranchInService() const;
  // the near-end bus of the connection's branch, DC line or VSC DC line (nil for other categories)
  TBus* MyBus() const;
  // the AC branch, none for other kinds
  TTRLine* TheLine() const;
  // The branch's location (terminal) of the bus: an AC branch answers 0 at its from bus and 1
  // at its to bus; other branches answer for themselves.
  std::int32_t getBusLocFromObject(const TKsObject* bus) const;
};

class TBus : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    // The optimal power flow's marginal-cost and marginal-control blocks, all optional.
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
    // Filters of devices, branches, groups and the island reach the bus through them.
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
    bool HasSomeSecondaryFilterClasses() const override { return true; }
    int ClassLevelForSecondaryFilterClasses() const override { return 100; }
    // Default file-format, required and priority fields.
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    void OtherFieldsNeededInFindObjectFromKeyFields(TSGFieldList& list) const override;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
  };
  KS_CLASS(TBus, TPSElement)

 public:
  TBus();
  // A new bus of the case; the angle is in degrees.
  TBus(TPowerSystem* ps, const std::string& name, std::int32_t number, std::int32_t areaNum,
       std::int32_t balancingAuthorityNum, std::int32_t zoneNum, double voltPU, double angleDeg, float nomKV,
       float g, float b);
  // The Load constructor: the bus record at the reader's version, for the case ps.
  TBus(TKsRecordReader& r, TPowerSystem* ps);
  ~TBus() override;

  // ---- Records
  void Store(TKsRecordWriter& w) const override;
  // Reads a bus with its label information and inserts it into the case's bus array; when
  // appending and the case already has a bus of that number, the one read is dropped and the
  // existing bus answered. Without a case the new bus is the caller's.
  static TBus* InsertBusFromStream(TKsRecordReader& r, TPowerSystem* ps, bool append);
  // A copy of the bus in another case, made through a record at the current version.
  TBus* CreateAndAssignToUsingStream(TPowerSystem* other) const;

  // ---- Data
  TKsOwned<TKsObject> theGEBusData;
  std::unique_ptr<std::vector<TKsOwned<TKsObject>>> theGEMotorDataList;
  TKsObject* theSCBusData = nullptr;
  TKsObject* theSCBusShuntData = nullptr;
  float fbcap = 0;
  float fg = 0;
  std::uint16_t fDevOwner = 1;
  TTopologyBusType fTopologyBusType = topbtBusBarSection;
  bool fImplicitBreakers = false;
  std::int32_t fBreakerGroupNum = -1;
  TBus* DummyMasterBus = nullptr;
  std::unique_ptr<std::vector<TBus*>> DummyBuses;
  std::int32_t fnum = 0;
  std::string fname;
  std::string fLongName;
  float fnomvoltage = 0;
  std::int16_t fMyCat = 0;  // 0 load, 2 generator, 3 slack, 4 dead
  std::uint8_t fstatus = 1;
  double fvolt = 1.0;
  double fangle = 0;
  double fe = 1.0;
  double ff = 0;
  std::int32_t fybspos = 0;
  double flatitude = 100.0;
  double flongitude = 200.0;
  std::string fdatum;
  bool fVoltageHasBeenSet = false;
  std::string fBusEMSID;
  std::string fBusEMSType;
  float E_UsedInJacobianCreation = 0;
  float F_UsedInJacobianCreation = 0;
  TPowerSystem* BusPS = nullptr;
  TKsObject* BCase = nullptr;
  std::int32_t fareanum = 0;
  std::int32_t fzonenum = 0;
  std::int32_t fBalancingAuthorityNum = 0;
  std::int32_t fIsland = 0;
  std::int32_t fMonEle = 1;
  TSubstation* fSubstation = nullptr;
  TArea* BusArea = nullptr;
  TZone* BusZone = nullptr;
  TBalancingAuthority* BusBalancingAuthority = nullptr;
  TOwnerObject* TheOwner = nullptr;
  TIsland* pIsland = nullptr;
  TBusHub* BusHub = nullptr;
  TKsOwned<TKsObject> ContingencyViolList;
  TKsOwned<TKsObject> SCOPFViolList;
  TConnection* conhd = nullptr;
  std::unique_ptr<std::vector<TGen*>> gens;
  TBusLoad* BusLoad = nullptr;
  std::unique_ptr<TSwitchedShuntList> ShuntList;  // absent until the bus has a shunt
  std::uint8_t fNumRegulators = 0;
  float fRegVolt = 0;
  bool fRegSlave = false;
  std::int8_t fOscHighLow = 0;
  bool RegBusesAreValid = false;
  TRegBus* RegBuses = nullptr;  // owned chain, ascending by bus number
  TBus* RegSSBus = nullptr;
  TBus* RegHead = nullptr;
  BJacRec* RegBusBJac = nullptr;  // the Jacobian block of the regulated bus in this bus's row
  std::unique_ptr<std::vector<TPSElement*>> VoltageControlLoopRegulators;
  std::int32_t fSlackBusPriority = 0;
  std::uint32_t UserBusZBRNodePriority = 0;
  std::uint32_t HardCodedBusZBRNodePriority = 0;
  TBus* ZBRBus = nullptr;
  std::unique_ptr<std::vector<TBus*>> ZBRBus_MyFellowsList;
  std::int32_t fLoadThrowOverBus = 0;
  double fLODFDeltaTheta = 0;
  float fLossSensP = 0, fLossSensQ = 0, fGenericSensP = 0, fGenericSensQ = 0, fDriveZR = 0, fDriveZX = 0;
  std::unique_ptr<std::vector<float>> fExtraSensitivities;
  float fInitialCTGValue = 0, fETLR = 0, fWTLR = 0, fFCMag = 0, fFCAng = 0;
  Complex OptMultConstA{0, 0};
  Complex OptMultConstC{0, 0};
  std::unique_ptr<std::vector<float>> TLRSensVector;
  std::unique_ptr<std::vector<float>> MultSensVector;
  double fMWMarginalCost = 0;
  float fMWMarginalCostEnergy = 0, fMWMarginalCostCongestion = 0, fMWMarginalCostLosses = 0,
        fMWMarginalCostOR = 0, fMWMarginalCostRRu = 0, fMWMarginalCostRRd = 0, fMWMarginalCostCR = 0,
        fMWMarginalCostSR = 0;
  double fMVARMarginalCost = 0;
  float fMVARMarginalCostCongestion = 0, fMVARMarginalCostLosses = 0;
  double fVoltMarginalCost = 0;
  float fDCLossMult = 1.0f;
  float fOPFAngleSpecified = 0, fOPFAngleTolerance = 0;
  std::uint8_t OPFOptByte = 0;
  std::uint8_t fAngleBinding = 0;
  float fAngleMarginalCost = 0;
  std::uint8_t fOPFByteA = 0;
  // One value per row of the optimal power flow's LP tableau (1-based); none until given.
  std::unique_ptr<TKsSVector> MWMarginalCostValues;
  std::unique_ptr<TKsSVector> MVARMarginalCostValues;
  std::unique_ptr<TKsSVector> LPOPFMarginalControls;
  float ftempfieldSingle = 0;
  std::int64_t ftempfieldInt = 0;
  void* ftempptr = nullptr;
  std::int32_t fInSubSys = 0;
  bool fTimeDomainSelected = false;
  std::uint8_t fCTGConnectionStatus = 0;
  TBus* fpNode = nullptr;
  bool fExamined = false;
  TKsObject* fSuperBus = nullptr;
  TKsObject* fSubnet = nullptr;
  bool fInCTG = false;
  bool fConsolidated = false;
  double fStateFlow = 0;
  std::int32_t OrigArrayPos = 0;
  float OrigBCap = 0, OrigG = 0;
  std::uint8_t CTGNodeType = 0;
  std::int32_t CTGOrigPnodeNum = 0;
  std::uint8_t StatusInCTG = 0;
  std::uint8_t BooByte = 0, fOPFByteB = 0, BooByteC = 0, fBooBytePVMon = 0;
  bool fPVMonSensVP = false;
  TKsOwned<TKsObject> qvResults;
  std::unique_ptr<TQVCurveConstraints> myQVCurveConstraints;  // nil: the QV defaults apply
  bool QVSelected = false;
  std::unique_ptr<std::vector<float>> DeviceVoltLowLimits;
  std::unique_ptr<std::vector<float>> DeviceVoltHighLimits;
  bool fRelaxLimits = false;
  std::unique_ptr<std::vector<TKsObject*>> TemporaryObjectList;
  std::unique_ptr<std::vector<TKsObject*>> AnotherTemporaryObjectList;
  TKsObject* fKsTxBus = nullptr;
  float fDeltaFrequency = 0, fROCOFHzSec = 0;
  std::unique_ptr<TTSLoadCharacteristicModelList> TSLoadCharacteristicModelList;
  std::unique_ptr<TTSLoadRelayModelList> TSLoadRelayModelList;
  std::unique_ptr<TTSLoadDistGenModelList> TSLoadDistGenModelList;
  float TSFeederMVABase = 0;
  TKsObject* PRIVATE_TSFeederType = nullptr;
  // The feeder type name a record gave while no feeder-type list could resolve it; written
  // back so that a save keeps it.
  std::string PRIVATE_TSFeederTypeName;
  float fGICDCVolt = 0, fGIC90DCVolt = 0;
  TPowerFlowTreatment fPowerFlowTreatment = pftFullAC;

  // ---- Identity and status
  using TPSElement::whoAmI;
  // Name, number (right-justified to option columns) and nominal kV in the form asked.
  std::string whoAmI(TIDType IDby, int option) const override;
  int whoAmINumericCompare(const TKsObject& other) const override;
  int getListPos() const override { return fybspos; }
  int getNumberID() const override { return fnum; }
  std::int32_t num() const { return fnum; }
  const std::string& name() const { return fname; }
  std::uint8_t getStatus() const override { return fstatus; }
  IKsDataModel* getDataModel() const override;
  void ToRectangular();
  void ToPolar();
  void SetVoltP(double volt, double angle);

  // ---- Owners: a bus has one owner number, the default owner of its devices
  std::uint16_t DevOwner() const { return fDevOwner; }
  void SetDevOwner(std::uint16_t number);
  void UpdateOwnersList(bool add) override;
  void UpdateConnectedDeviceOwnersList(bool add);
  void RemoveOwner(TOwnerObject* owner) override;
  void UpdateDeviceOwnerPointers() override;

  // ---- Loads at the bus (a chain through each load's next, in insertion order)
  TBusLoad* BLAdd(TBusLoad* load, bool overwrite);
  TBusLoad* BLFind(const std::string& id) const;
  TBusLoad* BLRemove(const std::string& id);
  bool BLRemoveByLoadPointer(TBusLoad* load);
  void BLDeleteAll();
  int BLCount(bool onlyClosed) const;
  TBusLoad* BLLast() const;
  // Among loads with status 1 the one with the largest MW; the first wins a tie.
  TBusLoad* BLLargestMW() const;
  // Takes the load out of this bus; adds it to target (true) or frees it (no target, false).
  bool BLMove(const std::string& id, TBus* target);
  void BLSetStatus(std::uint8_t status);
  void BLSetMWScale(float scale);
  void BLSetMVRScale(float scale);
  void BLZeroLoad();
  // Constant-power MW / Mvar of the first load; a bus without loads gets load "1 ".
  void BLSetMWCnst(float value);
  void BLSetMVRCnst(float value);
  void BLAddNominalLoad(float pConst, float pCurrent, float pImpedance, float qConst, float qCurrent,
                        float qImpedance, bool ignoreStatus, bool calledByCTG);
  // Reports percent of each of the six parts and takes that share away from every load.
  void BLGetPercentNominalLoad(float percent, float& pConst, float& pCurrent, float& pImpedance, float& qConst,
                               float& qCurrent, float& qImpedance, bool removeMW, bool removeMvar, bool onlyOnline);
  void BLSetPercentNominalLoad(float percent, bool scaleMW, bool scaleMvar);
  float BLMWScaling();
  float BLMVRScaling();
  double BLMWwithSbase(bool forDCPF);
  double BLMvrwithSbase(bool forDCPF);
  double BLMWIS(bool forDCPF);
  double BLAbsMWIS(bool forDCPF);
  double BLTotalMVACapacityPU(bool includeOutOfService, bool forDCPF);

  // ---- Fixed shunt and switched shunts
  bool HasShunts() const;
  double dQdCap() const { return fe * fe + ff * ff; }
  double GetTotalShuntNomMvar(bool includeLineShunts);
  double ShuntDeviceTotalMVACapacityPU(bool includeOutOfService, bool forDCPF);
  bool SShuntDelete(const std::string& id);
  TSwitchedSHunt* SShuntFindAllowDefault(const std::string& id) const;
  bool HasAConnectedSS();
  TSwitchedSHunt* FindFirstNonBusShunt() const;
  std::string SSNextIDFromStartingID(const std::string& start) const;
  void ShuntGetAllShunts(double& mw, double& mvar, bool ignoreStatus);
  // Makes the nominal totals of the in-service shunts the given Mvar and MW (per unit);
  // a bus without shunts takes them as constant-impedance load.
  void CTGSetSwitchedShuntNomValue(float mvar, float mw, bool calledByCTG);
  void CTGDeltaSwitchedShuntNomValue(float deltaMvar, float deltaMW, bool calledByCTG);
  bool CheckControllableSwitchedShunt() { return true; }
  bool SetControllableSwitchedShunt(TSwitchedSHunt*) { return true; }
  float ControllableShuntTargetValue();
  void SetControllableShuntTargetValue(float v);
  void SetTargetValueForAllShunts(float v);
  void SetControllableShuntForceSolutionIgnoreMinMax();
  void ForceSolutionIgnoreMinMaxForAllShunts();

  // ---- Flag bits (bits count from 1)
  bool GenerDyn() const;
  void GenerDynSet(bool value);
  bool ScaleMe() const;
  bool Drawn() const;
  void SetDrawn(bool value);
  bool UnlimMVAR() const;
  void SetUnlimMVAR(bool value);
  bool VoltLPOPFUnenforceable() const;
  void SetVoltLPOPFUnenforceable(bool value);
  // 0 none, 1 at the high limit, 2 at the low limit; 0 for a disconnected bus.
  std::uint8_t VoltBinding() const;
  void SetVoltBinding(std::uint8_t value);
  static std::string VoltBindingString(std::uint8_t value);
  void SetVoltBindingFromString(const std::string& text);
  bool areaslack() const;
  void Setareaslack(bool value);
  bool GetUseDeviceVoltageLimits() const;
  void SetUseDeviceVoltageLimits(bool value);
  bool IsAngleReference() const;
  void SetAsAngleReference(bool value);
  void SetDataMaintainerInheritBlock(bool value);
  void SetHasValidMWMarginalCost(bool value);
  bool GetHasValidMvarMarginalCost() const;
  void SetHasValidMvarMarginalCost(bool value);
  // PV-curve monitoring choices, bits 1 to 8 of fBooBytePVMon in the order draw QV, dV/dQ,
  // voltage, voltage in kV, angle, load MW, load Mvar, shunt.
  bool GetPVMon(int bit) const;
  void SetPVMon(int bit, bool value);

  // ---- Limits, injections and position
  // The limit specified at the bus for a rating set (set 1 outside 1..4); -1 without one.
  float GetVoltLowLimSpecified(int rateSet) const;
  float GetVoltHighLimSpecified(int rateSet) const;
  // Stores the limit for a rating set of 1 to 4 (creating the defaults 0.9 / 1.1 first).
  bool SetVoltLowLimSpecified(int rateSet, float value);
  bool SetVoltHighLimSpecified(int rateSet, float value);
  float CtgVoltLowLim() const;
  float CtgVoltHighLim() const;
  // The limit group's rating set (1 to 4) for that limit while the bus uses its own; else -1.
  int TheRatingSet(bool low, bool ctg) const;
  // Whether the bus's voltage limits are reported: its area and zone report them for its
  // nominal voltage, and for the OPF the area enforces voltage (or angle) constraints.
  bool ReportLimits(TKsAppType app, bool ignoreRadials, bool angleConstraint);
  bool MonitorActual();
  bool ViolatedNormalInPresentCase();
  bool IslandSolved() const;
  // Net P, Q or S the bus's devices inject (per unit).
  double GetBusNetInjection(TPowerType kind, bool forDCPF);
  double GetLossSens(TPowerType kind) const;
  bool SubLatLongIsValid() const;
  double LongitudeBySubIfNecessary(bool& valid);

  // The bus's own shunt (for a transfer request), switched shunts, loads, generators and
  // branch ends, in that order.
  void listAssociatedObjects(TAssociationType kind, TKsGeneralDataList& list) const override;

  // Half the summed magnitudes of what flows in and out of the bus (P, or Q for ptQ).
  double GetBusThroughflow(TPowerType kind, bool forDCPF);
  // The larger MW-mile value of the bus's area and zone.
  double GetMWMile() const;
  double GenDeltaLODFMW(const TTRLine* outagedLine, double deltaP) const;

  // Multi-section lines between this bus and another, found through their sections here.
  void FindMSLinePossibleIDs(TBus* otherBus, std::vector<std::string>* ids);
  TMSLine* FindFirstMSLine(TBus* otherBus, std::string& circuit);
  TMSLine* FindMSLineWithSameID(TBus* otherBus, const std::string& circuit, const TMSLine* except);
  std::string FindUnusedMSLineCircuit(TBus* otherBus, const std::string& circuit, const TMSLine* except);

  // ---- Matrix rows and listing lines
  // The bus's Y-bus entry in that column (a Y-bus position), none without one.
  ybspnt FindYBusCol(std::int32_t column) const;
  // The Jacobian number at location (column position mod 1 000 000; the number chosen by
  // location div 1 000 000); false when there is no Jacobian to read.
  bool JacobianNumber(std::int32_t location, double& value) const;
  // "Real Power " for location 1, else the equation the bus's regulation category names.
  std::string JacobianRowLabel(std::int32_t location);
  // One line of the power-flow listing (1 header, 2 voltage, 3 shunt, 4 switched shunts,
  // 7 GIC, 19 mismatch); mw and mvar get the line's values in per unit.
  std::string Pout(int lineType, bool dcOnly, double& mw, double& mvar, bool withGIC);

  // ---- Field access beyond the rows
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  // 1 enabled, 0 the bus is out of service, -1 with the reason the field means nothing now.
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& reason) const override;
  using TPSElement::GetFieldEnabled;
  // Bus numbers sorted, runs of consecutive numbers written first-last: 1-3,5.
  static std::string CompressBusNumbers(const std::vector<TBus*>* buses);
  // The nominal kV with more decimals the smaller it is: 138.0, 13.80, 0.4800.
  static std::string NomKVString(float kv);
  // The regulation category after "P": "Q", "V", "Q (Remote Reg Slave)" ...
  std::string GetCatQ();

  // ---- Topology on the connection list (kept by neighbour number, then circuit)
  // Distinct neighbours; unless ignoreStatus, over closed connections only.
  int Neighbors(bool ignoreStatus) const;
  // Numbers of the distinct neighbours as text, in connection order.
  std::vector<std::string> NeighborList(bool ignoreStatus) const;
  bool HasOnlyTwoACNeighbors() const;
  bool HasAtLeastOneNeighborWithTwoACNeighbors() const;
  bool HasAtLeastOneNeighborWithTwoNeighbors(const TKsObject* except, bool findOnlyOneBus,
                                             std::int32_t& nextBusNum) const;
  bool NegativeReactanceBranch() const;
  int NumberOfIncidentLinesandInService() const;
  float NomVoltHighNeighbors() const;
  float NomVoltLowNeighbors() const;
  // The bus and every bus within numRings connection steps, nearest first.
  std::vector<TBus*> RingsOfNeighbors(int numRings);
  // The buses exactly target steps away.
  std::vector<TBus*> BusesAtRing(int target);
  TTRLine* FindXformerFast() const;
  TTRLine* FindXFNot2(const TTRLine* notXF1, const TTRLine* notXF2) const;
  // Opens every branch at the bus (the Y-bus follows when built) and deadens the bus.
  void Disconnect(TYBusStorage& ybus);
  // Closes the AC branches to connected buses and brings the bus back with a voltage.
  void Connect(TYBusStorage& ybus);
  // Angle (and a flat-start magnitude) from the neighbours weighted by 1/x; true when set.
  bool GuessVoltage();
  // The one bus whose voltage a passive radial bus should take, or none.
  TBus* CorrectVoltageAtRadialBus();
  double BLEquivG(bool actual);
  double BLEquivB(bool actual);
  void ChangeLoadsToShunts(std::int32_t busPos, TYBusStorage& ybus);
  void ChangeGensToShunts(std::int32_t busPos, TYBusStorage& ybus);
  // Element busPos (index 0 unused) becomes the current the bus's net injection draws.
  void ChangeGenLoadsToCurrents(std::int32_t busPos, std::vector<Complex>& currents);

  // ---- Generators (the list is kept in ascending ID order)
  TGen* FindGensIncludingFakeGens(const std::string& id) const;
  TGen* FindGenOrFirst(const std::string& id) const;
  TGen* FindGenAllowDefault(const std::string& id) const;
  TGen* GenFirstOnline();
  int GenNumberAGCAble(bool alsoFastStart);
  void TurnOnOffGens(std::uint8_t status);
  double SumGenMWinMW(bool includeHidden);
  double SumGenMWref(bool includeHidden);
  double SumGenMVRinMVR(bool includeNonAVRAble);
  double SumGenMVRRef(bool includeHidden);
  double GenTotalMVACapacityPU(bool includeOutOfService, bool forDCPF);
  void GenMVRReserves(double& pos, double& neg);
  void GenMaxMinMW(double& maxMW, double& minMW, bool& allMWLimits);
  double GenMinMW(bool includeNegMW);
  double GenParFac(bool includeOffLine, bool onlyAGCAble);
  bool GenInfo(double& mw, double& mvr, double& maxVar, double& minVar);
  void SetGensAsPV();
  void SetGensAsPQ(bool includeRemote);
  void SetBusAsPQ();
  void GenSetAtVarLimit(int maxmin);
  bool GenAtVarLimit(bool maxLimit);
  bool GenBackOffVarLimit();
  bool HasOscVarLim();
  void SetAsAreaSlack();
  void GenScale(double scale, bool enforceLimits, bool onlyAGCable);
  static std::string ReactiveEquationTypeString(int type);
  // Spreads a total Mvar over the list by var range alone.
  static void AllocateMVARToGenList(double total, const std::vector<TGen*>& gens);
  void GenAllocateVarsPrivate(double total);
  // Regulation group (asked of the regulated bus holding RegBuses unless said otherwise)
  TRegBus* GenRegGroupFind(TBus* bus) const;
  double getTotalRMPCT(bool onlyAVR);
  double GenRegGroupTotalRMPCT();
  double GenRegGroupRMPCTFraction(TBus* member);
  double GenOnAVRVarRange(double& maxSum, double& minSum);
  double GenRegGroupVarRange(double& maxSum, double& minSum, bool onlyOnAVR);
  double GenRegGroupVars(bool includeNonAVRAble);
  double GenRegGroupCalcVars(bool onlyPVMembers);
  TBus* GenRegGroupSlackBus();
  bool CanBeRegGroupMaster();
  void GenRegGroupSetAVRAble(bool value);
  bool GenRegGroupPV(int outputLevel, bool changeValues);
  bool GenRegGroupBackOffVarLimit();
  void GenRegGroupVarsSharingIgnoreSetOffAVR(double& mvar, double& share, bool& allAtHigh, bool& allAtLow);
  // Line-drop compensation
  std::vector<TGen*> GenLineDropCompList();
  double GenLineDropCompMVAR();
  double GenLineDropCompVarRange(double& maxSum, double& minSum);
  double GenLineDropCompVoltage();
  void GenLineDropCompSetVoltSet();
  double GenLineDropCompTargetMVAR();
  double GenLineDropCompdQdVValue();
  double GenLineDropCompdVdQ(std::int32_t solutionType);
  bool ConvertSingleGenLineDropToBusLineDrop();

  // ---- Operations other parts of the case model call
  TBus* ACRadialBusTo();
  // generator) inserts it into the bus's generator list in ascending ID order unless a generator with ...
  TGen* AddGen(TGen* gen);
  // add and remove the branch in the bus's connection list
  void AddToConnect(Ltype category, TBus* otherBus, TPSElement* branch);
  // fixed-shunt susceptance and conductance; with DoYBus, the diagonal Y-bus entry is corrected by the ...
  float BCap() const;
  // removes the load with that load's ID from the bus's load list, frees it and clears the variable; ...
  void BLDelete(TBusLoad*& load);
  // sum of the bus loads' derivatives (0 when out of service or when a load raises an exception)
  double BLDerivative(std::int32_t derType, bool forDCPF);
  // sums over the bus's loads of their MW, Mvar, distributed-generation MW and Mvar (per unit); 0 for a ...
  double BLDistMW(bool forDCPF);
  // sums over the bus's loads of their MW, Mvar, distributed-generation MW and Mvar (per unit); 0 for a ...
  double BLDistMvr(bool forDCPF);
  // the bus's first online load, or none
  TBusLoad* BLFirstOnline() const;
  // the constant-power load of the bus, reduced by low voltage when allowed
  double BLGetMVRCNST(bool dcMode, bool ignoreStatus, bool allowLowVoltageEffects);
  // the constant-power load of the bus, reduced by low voltage when allowed
  double BLGetMWCNST(bool dcMode, bool ignoreStatus, bool allowLowVoltageEffects);
  // sets each generator's setoffAVR; with ResetMVR zeroes the reactive output of generators on AVR. ...
  double BLGetNominalMW(bool forDCPF);
  // sets each generator's setoffAVR; with ResetMVR zeroes the reactive output of generators on AVR. ...
  double BLGetNominalMvr(bool forDCPF);
  // the bus's load MW / Mvar, per unit
  double BLMW(bool forDCPF);
  // the bus's load MW / Mvar, per unit
  double BLMvr(bool forDCPF);
  // the next identifier (two characters) not used by the bus's generators, loads or switched shunts, ...
  std::string BLNextID(const std::string& id, const std::string& start);
  // bus, ID of at most 2 characters, P, Q in per unit): adds a constant-power load with the first ...
  TBusLoad* BuildEquivalentLoadAtBus(const std::string& id, float p, float q);
  // bus shunt and switched-shunt MW or Mvar
  // G, B or their magnitude; actual values are times V squared and 0 for a bus out of service.
  double BusShunt(TPowerType kind, bool nominal);
  // the flag that an auxiliary file set the bus voltage
  bool BusVoltagePhasorUpdatedOnReadAux();
  void BusVoltagePhasorUpdatedOnReadAuxSet(bool value);
  // , TBus.G, TBus.BCap, TBus.SetG and TBus.SetBCap (value, update Y-bus flag), TBus.GetCat ("Slack", ...
  // Stores the new fixed shunt; while the Y-bus is built its diagonal at position (from 1)
  // takes the change.
  void ChangeShunts(std::int32_t position, TYBusStorage& ybus, bool yBusBuilt, float newG, float newB);
  bool CheckGenLineDropCompdQdVAndChangeToPQBusIfNecessary();
  // other object, line type) a new list, owned by the caller, of the bus's connections of that type to ...
  std::vector<TPSElement*> ConnectionsOfType(TKsObject* other, Ltype kind);
  // the first switched shunt of the bus that the power flow may control, or nil
  TSwitchedSHunt* ControllableSwitchedShunt(bool flag);
  // status 0, voltage magnitude, angle and real and imaginary parts 0, category dead
  void DeadenBus();
  // frees the list entries (not the generators) and empties the list
  void DisposeOfBusGenPtrList();
  // true when the bus has a dummy master bus (set only by the container's dummy-device marking)
  bool DummyBus();
  // true when the bus is marked as part of the equivalent being built
  bool Equiv() const;
  // the three-winding transformer between these buses with that circuit
  T3WXFormer* Find3WXF(TBus* secondBus, TBus* thirdBus, const std::string& circuit);
  // attaches a generator to the bus
  std::string FindFreeGenID();

  // ---- QV curves
  // The bus's own curve limits, nil when it uses the defaults (limits equal to the defaults are
  // dropped first); the second form also gives the three values in force.
  TQVCurveConstraints* getQVCurveConstraints();
  TQVCurveConstraints* getQVCurveConstraints(float& vMin, float& vMax, float& stepSize);
  void setQVCurveConstraints(float vMin, float vMax, float stepSize);
  void setQVCurveConstraints(float value, TQVBusParam which);
  // Empty text puts the value back to its default; text that is not a number changes nothing.
  void setQVCurveConstraints(const std::string& text, TQVBusParam which);
  void removeQVCurveConstraints();
  void maybeRemoveQVCurveConstraints();
  // Mvar of the online generators (per unit), less the loads and the shunts when asked.
  float getQInjection(bool includeShunts, bool includeLoad);
  // A generator holding the bus at its present voltage with no Mvar limit, attached to the bus.
  // The caller owns it and removes it from the bus (RemoveGen) before freeing it.
  std::unique_ptr<TGen> addFakeQVGen();
  void purgeQVCurves();

  // ---- Equipment transfer
  // The fixed shunt as an element of its own; nil when conductance and susceptance are both 0.
  std::unique_ptr<TBusShuntWrapper> getBusShuntWrapper();
  // A transfer list from this bus to dest, filled with the bus's devices.
  std::unique_ptr<TKsEquipmentTransferList> getEquipmentTransferList(TKsObject* dest, bool prompt);
  // The key of the bus in an outside EMS case: its type, substation name and EMS ID; empty
  // without a substation.
  std::string BuildArevaEMSKey(const std::string& delimiter) const override;
  // , TBus.HasAttachedDevices, TBus.findQVCurve (contingency) and TBus.addQVCurve (contingency)
  TKsObject* FindGEMotor(const std::string& id);
  // two-character ID) the generator of the bus's list with that ID (IDs compared after trimming blanks ...
  TGen* FindGen(const std::string& iD) const;
  // the branch with an AC connection between the two buses (either direction) whose circuit, trimmed ...
  TTRLine* FindLine(TBus* otherBus, const std::string& circuit);
  // the multi-section line between the two buses with that circuit, nil when none
  TMSLine* FindMSLine(TBus* otherBus, const std::string& circuit);
  // section of that number of the multi-section line found by FindMSLine
  TTRLine* FindMSSegment(TBus* otherBus, const std::string& circuit, std::int32_t sectionNumber);
  // the first circuit identifier not used by a branch between the two buses
  std::string FirstUnusedCircuit(TBus* otherBus);
  // , TBus.BCap, TBus.SetG and TBus.SetBCap (value, update Y-bus flag), TBus.GetCat ("Slack", "Dead", ...
  float G() const;
  // the bus's GIC DC voltage to neutral; TBus.GIC_ConstantCurrentModel: whether the bus's GIC Mvar ...
  double GIC_BusToNeutralDCVolt();
  // whether the bus's GIC Mvar losses follow the constant-current model
  bool GIC_ConstantCurrentModel();
  // for a bus with two or three transformer connections, the buses at their far ends ordered by nominal ...
  bool GIC_GetThreeWindingBusesInOrder(TBus*& first, TBus*& second, TBus*& third);
  // the same guess used by GIC
  bool GIC_IsLikelyStarBus();
  // reactive losses caused by geomagnetically induced currents in the bus's generators' and (with the ...
  double GIC_QLossesPU(bool dcFlag, bool includeTransformers);
  // derivative of the GIC reactive loss
  double GIC_QPUDerivative(std::int32_t derType);
  // spreads the required Mvar over the bus's generators, unless line-drop compensation already fixed ...
  void GenAllocateVars(double mvar, bool checkLineDropCompensation);
  // true when an online generator with AVR enabled stands at the bus
  bool GenAvrable();
  // the power flow's sharing of the bus's generation among its generators; in the accelerating-power ...
  // busPos: the bus's Y-bus position; gtype 2 and 4 allocate vars, 3 and 4 distribute slack MW.
  void GenCalcOutput(std::int32_t busPos, std::int32_t gtype, bool forDCPF);
  // generator outputs from the network
  // MW and Mvar the bus's generators produce in the present solution (per unit).
  void GenCalcOutputPrivate(std::int32_t busPos, bool forDCPF, double& mw, double& mvar);
  // checks the bus's generators against their reactive limits, switches them to or from limits with ...
  // True when it changed the bus's regulation; msg is for the caller to log.
  bool GenChkVarLim(std::int32_t solutionType, bool allowUnitToHitLimits, bool allowUnitBackOff, bool rectangular,
                    double& newmis, std::string& msg, bool& atMax, bool& atMin, double& limit);
  // counts
  int GenCount(bool includeHidden) const;
  // the bus has a generator on line-drop compensation; when it does, the generators' Mvar are set by ...
  bool GenLineDropCompSetMVAR();
  // True when the bus has line-drop-compensated generators, with the derivative
  bool GenLineDropCompdQdV(double& genDQdV);
  // share factor of the slave, TBus.GenRegGroupGetMasterBus, TBus.GenRegGroupMember, ...
  bool GenLocalReg();
  // arguments a total MW change (in and out), DeltaMinutes and IgnoreLimits; gives the change to the ...
  double GenMWAllocate(double& totalMWChange, double deltaMinutes, bool ignoreLimits);
  // arguments CheckActual and OnlyAGCAble (both false here); the sum of the maximum MW of the bus's ...
  double GenMaxMW(bool checkActual, bool onlyAGCAble);
  // the default when no generator of the bus has it, else the circuit ID following the highest ID of ...
  std::string GenNextID(const std::string& defaultID);
  // true without generators, or when the generators' total reactive range is below 0.0001; then every ...
  bool GenNoVarRange();
  // integer count of on-line generators
  int GenNumberOnline(bool alsoFastStart);
  // sums of the generators' production cost and profit at the given price
  double GenOPFProfit(double lmp, bool scaled, bool ignoreStatus);
  // sums of the generators' production cost and profit at the given price
  double GenProductionCost(bool scaled, bool ignoreStatus);
  // 0 none, 1 AVR generators only, 2 AVR and non-AVR generators on line in the group
  int GenRegGroupAVRAble();
  // adds a bus to the group (kept in bus-number order, no duplicates)
  void GenRegGroupAdd(TBus* bus);
  // setpoint) changes the setpoint of the regulation group headed by the bus
  void GenRegGroupChangeSetVolt(float setPoint);
  // , TBus.GenRegGroupRevaluateSetOffAVR (var-share list, DoLogMessages; True when the group changed), ...
  bool GenRegGroupCheckSolutionIntegrity();
  // removes and frees the regulation-group record of the given bus from this bus's RegBuses
  void GenRegGroupDelete(TBus* bus);
  // frees the bus's regulating group list
  void GenRegGroupDestroy();
  // marks one member with an AVR generator able to be master as master (fRegSlave false) and the others ...
  // The last member that is not a slave.
  TBus* GenRegGroupGetMasterBus();
  // , TBus.GenRegGroupAVRAble, TBus.GenRegGroupCheckSolutionIntegrity, ...
  bool GenRegGroupMember(TBus* bus);
  // , TBus.GenNoVarRange, TBus.GenAvrable, TBus.ACRadialBusTo
  // True when it put generators back on AVR; varShareList is the caller's scratch space.
  bool GenRegGroupRevaluateSetOffAVR(std::vector<TVarShareRecord>& varShareList, bool doLogMessages);
  // marks one member with an AVR generator able to be master as master (fRegSlave false) and the others ...
  void GenRegGroupSetMasterBus();
  // the Mvar range of its generators
  double GenVarRange(double& maxVar, double& minVar);
  // the voltage setpoint of the last in-service generator on AVR in the bus's list; if none is on AVR, ...
  float GenVoltSet();
  // status 1 gives the bus's NameNomkV text (name and nominal kV), status 2 the bus's primary label ...
  std::string GetBusAUXStringID(std::uint8_t keyFieldStatus, const std::string& encloser, bool padNumber);
  // the bus's status-just-changed flag
  bool GetBusStatusJustChanged();
  // , TBus.FindLine (other bus, circuit), TBus.SetBusStatusJustChanged, ...
  std::string GetCat();
  // true when the bus blocks data-maintainer inheritance to its devices
  bool GetDataMaintainerInheritBlock();
  // ) -> the bus's GIC DC voltage (V)
  float GetGICDCVolt();
  // sums of the generators' MW and Mvar limits, of on-line units only when JustOnline is true
  double GetGenMaxMVar(bool justOnline);
  // sums of the generators' MW and Mvar limits, of on-line units only when JustOnline is true
  double GetGenMaxMW(bool justOnline);
  // sums of the generators' MW and Mvar limits, of on-line units only when JustOnline is true
  double GetGenMinMW(bool justOnline);
  // sums of the generators' MW and Mvar limits, of on-line units only when JustOnline is true
  double GetGenMinMvar(bool justOnline);
  // true when the bus's MW marginal cost is valid
  bool GetHasValidMWMarginalCost();
  // the bus's voltage-to-reactive-power sensitivity and self-sensitivity, kept in its extra-sensitivity ...
  double GetSelfSensVQ();
  // the Mvar of its shunts
  double GetShuntMVR();
  // the bus's substation (a star bus of a three-winding transformer adopts one)
  TSubstation* GetSubstation();
  // number of switched shunts of the bus (0 without a list) / the shunt at a 0-based position, none ...
  TSwitchedSHunt* GetSwitchedShuntAtPos(int position) const;
  // the bus's capacitive susceptance plus its switched shunts' reactive part
  double GetTotCapB();
  // sum of the MW flowing out of the bus in its AC branches, DC lines and multi-terminal converters
  double GetTotalLineMWFlow(bool dCPowerFlowFlag);
  // nominal MW of the bus's switched shunts and bus shunt conductance, plus with the flag half the ...
  double GetTotalShuntNomMW(bool includeLineShunts);
  // true when every generator that regulates the bus has left voltage control at a limit (setoffAVR); ...
  bool GetWhetherAllGeneratorsRegulatingThisBusAreSetOffAVR(float& voltageSetPoint);
  // whether the bus has a connected generator / an online generator; the first online generator or nil
  bool HasAConnectedGen();
  // the same for generators / loads, status taken from the running linear contingency when one is active
  bool HasAConnectedGenInLinearCTG();
  // the same for generators / loads, status taken from the running linear contingency when one is active
  bool HasAConnectedLoadInLinearCTG();
  // an on-line AVR generator regulates by line-drop compensation (always false when the case flag ...
  bool HasAGenOnLineDropComp(bool checkSetOffAVR);
  // true when a generator, load, switched shunt or other device is attached
  bool HasAttachedDevices() const;
  // true when the bus belongs to the bus group (its area, zone, substation, owner, bus hub and the ...
  bool InBusGroup(TKsObject* busGroup);
  // true when the bus takes part in the linear-programming optimal power flow
  bool IncludedInLPOPF();
  // share factor of the slave, TBus.GenRegGroupGetMasterBus, TBus.GenRegGroupMember, ...
  double IncrementalVarInjectionAtSlave(TBus* regulatedBus, double slaveShare);
  // , inService (virtual, status on)
  bool IsDead() const;
  // the multi-section line of which the bus is an intermediate (dummy) bus, or nil
  TMSLine* IsIntermediateBusOfThisMSLine();
  // true when a voltage-controlling generator stands at the bus, or, without one, when a switched shunt ...
  bool IsPVBus();
  // IgnoreStatus, LevelsToCheck) -> the bus is radial
  bool IsRadial(bool ignoreStatus, int levelsToCheck);
  // whether the bus is (is not) a slack bus
  bool IsSlack() const;
  // true for the internal star bus of a three-winding transformer
  bool IsStarBus() const;
  // true for the slack bus, else a flag bit of the bus set by the power flow
  bool IsViableRemoteRegulator();
  // Boolean bus flags read and written as scratch and as the remote-regulation verdict
  void IsViableRemoteRegulatorSet(bool value);
  // var valid) -> the bus coordinate, taken from its substation when the bus has none; valid tells ...
  double LatitudeBySubIfNecessary(bool& valid);
  // the bus's own coordinate is valid (magnitude at most 90 / 180)
  bool LatitudeIsValid() const;
  // the magnitude |V − (R + jX)(P − jQ)/V| at the bus, with P and Q the summed terminal MW and Mvar of ...
  double LineDropCompVoltage();
  // the bus's own coordinate is valid (magnitude at most 90 / 180)
  bool LongitudeIsValid() const;
  // Boolean bus flags read and written as scratch and as the remote-regulation verdict
  bool Modified();
  // sets flag bit 1, the bus's modified mark
  void ModifiedSet(bool value);
  // the reverse for a pnode
  void MoveDevicesToOrigBuses();
  // text; the bus's name joined with its nominal kV
  std::string NameNomKVString();
  // same when the relative difference is below 0.001, or, when the first is below 1e-6, the absolute ...
  static bool NomkVTreatSame(float kv1, float kv2);
  // its negation
  bool NotPVBus();
  // identification text
  bool NotSlack() const;
  // , TBus.IsDead, inService (virtual, status on)
  bool NotSlackAndNotDead() const;
  // number of switched shunts of the bus (0 without a list) / the shunt at a 0-based position, none ...
  int NumSwitchedShunts() const;
  // the number of connections of the bus
  int NumberOfConnections() const;
  // line kind, check status) the number of connections of that kind (kind 0 = AC branch); with check ...
  int NumberOfIncidentLines(Ltype kind, bool checkStatus);
  // , TBus.BLFirstOnline, TBus.SSFirstOnline → the first online generator, load or switched shunt of ...
  TGen* OnlineGen();
  // voltage setpoint of the bus's AVR generator, else of its voltage-holding switched shunt, else 0
  float PVBusVoltSet();
  // share factor of the slave, TBus.GenRegGroupGetMasterBus, TBus.GenRegGroupMember, ...
  TGen* PVGen_Old();
  // share factor of the slave, TBus.GenRegGroupGetMasterBus, TBus.GenRegGroupMember, ...
  TBus* PVRegBus(bool ignoreZBRs);
  // the bus that the bus's generators (or its continuously controlling switched shunt) regulate; with ...
  TBus* PVRegBusIgnoreAVR(bool ignoreZBRs);
  // the bus's switched shunt that is enabled for continuous voltage control under the solution options, ...
  TSwitchedSHunt* PVSS(bool ignoreLimits);
  // true when devices may inherit the bus's data maintainer
  bool PermitDataMaintainerInheritanceFromBus();
  // the bus's reactive equation type (an enumeration; 0 for a de-energised bus); tests it against pfetQ
  int ReactiveEquationType();
  // Boolean bus flags read and written as scratch and as the remote-regulation verdict
  bool RegGenViabilityCheck();
  // Boolean bus flags read and written as scratch and as the remote-regulation verdict
  void RegGenViabilityCheckSet(bool value);
  // add and remove the branch in the bus's connection list
  void RemoveFromConnect(TPSElement* branch);
  // removes the list entry whose generator has that ID (at most two characters, compared trimmed and ...
  TGen* RemoveGen(const std::string& iD);
  // clears the bus's flag that its voltage has been set
  void ResetVoltageHasBeenSet();
  // puts a dead bus back in service (marking its status change), sets its voltage and angle unless they ...
  void ResurrectBus(double volt, double angle);
  // checks the continuous limit fields of the bus's switched shunts
  // Keeps the limit marks of the bus's continuous shunt; true when they changed. message
  // gets the log line for the caller.
  bool SSCheckContinuousLimitFields(bool checkBackOff, std::string& message);
  // The same for callers that only ask whether the marks changed.
  void SSCheckContinuousLimitFields(bool checkBackOff, bool& changed);
  // counts
  int SSCount() const;
  // the first online generator, load or switched shunt of the bus, nil when none
  TSwitchedSHunt* SSFirstOnline();
  // the next identifier (two characters) not used by the bus's generators, loads or switched shunts, ...
  std::string SSNextID(const std::string& id, const std::string& start);
  // sets each generator's setoffAVR; with ResetMVR zeroes the reactive output of generators on AVR. ...
  // inRange: a qualifying shunt is within its range.
  bool SSOnContinuousVoltageControl(bool& inRange);
  // sets each generator's setoffAVR; with ResetMVR zeroes the reactive output of generators on AVR. ...
  void SSPVSetOutput();
  // two-character ID) -> the bus's generator / load / switched shunt with that ID, or null
  TSwitchedSHunt* SShuntFind(const std::string& id) const;
  // , TBus.GetCat ("Slack", "Dead", or "P" + reactive category), TBus.FindLine (other bus, circuit), ...
  void SetBCap(float value, bool updateYBus);
  // flag) -> sets the bus's status-just-changed flag
  void SetBusStatusJustChanged(bool value);
  // the mark of a bus that belongs to the equivalenced part of the network
  void SetEquiv(bool value);
  // and TBus.SetBCap (value, update Y-bus flag), TBus.GetCat ("Slack", "Dead", or "P" + reactive ...
  void SetG(float value, bool updateYBus);
  // setpoint) sets the voltage setpoint of the generators that regulate the bus
  void SetGenVoltSet(float setPoint);
  // every generator of the bus on line-drop compensation control gets that value as voltage setpoint
  void SetLineDropCompVoltSetToPresent();
  // sets the bus's monitoring-element setting and that of every branch connected to it
  void SetMonEle(std::int32_t value, bool doIncidentLines);
  // set the bus's scaling and equivalencing marks
  void SetScaleMe(bool value);
  // the bus's voltage-to-reactive-power sensitivity and self-sensitivity, kept in its extra-sensitivity ...
  void SetSelfSensVQ(float value);
  // the bus's voltage-to-reactive-power sensitivity and self-sensitivity, kept in its extra-sensitivity ...
  void SetSensVQ(float value);
  // sets each generator's setoffAVR; with ResetMVR zeroes the reactive output of generators on AVR. ...
  void SetSetOffAVR(bool value, bool resetMVR);
  // , TBus.NumSwitchedShunts, TBus.GetSwitchedShuntAtPos(i) (0-based), TBus.Equiv (the bus belongs to ...
  void SetTSFeederType(TKsObject* feederType);
  // test and make a slack bus
  void SetToSlack();
  // , TBus.NotSlackAndNotDead, TBus.IsDead, inService (virtual, status on)
  bool SlackOrDead() const;
  // generation MW / Mvar at the bus, per unit
  // Mvar of the online generators (AVR-able ones only unless asked), hidden ones when asked.
  double SumGenMVR(bool includeNonAVRAble, bool includeHidden = false);
  // generation MW / Mvar at the bus, per unit
  double SumGenMW(bool includeHidden);
  // Boolean bus flags read and written as scratch and as the remote-regulation verdict
  bool TempEquiv();
  // Boolean bus flags read and written as scratch and as the remote-regulation verdict
  void TempEquivSet(bool value);
  // share factor of the slave, TBus.GenRegGroupGetMasterBus, TBus.GenRegGroupMember, ...
  TBus* TheGenRegBus(bool ignoreZBRs);
  // bus shunt and switched-shunt MW or Mvar
  // Over the in-service shunts (all with ignoreStatus), of control mode 1, 2 or 4 when asked.
  double TotalSwitchedShuntValue(TPowerType kind, bool nominal, bool ignoreStatus, bool checkControlMode);
  // the bus's fixed shunt, its switched shunts' present value, and their maximum or minimum, in per ...
  double TotalSwitchedShuntValueLimit(TPowerType kind, bool maxLimit, bool ignoreStatus, bool checkControlMode);
  // the Mvar that a regulating slave bus supplies by the group's allocation rule (solution option for ...
  double VarInjectionAtSlave();
  // the bus's low and high voltage limits (device limits or those of its limit set)
  float VoltHighLim();
  // the bus's low and high voltage limits (device limits or those of its limit set)
  float VoltLowLim();
  // true when the bus's nominal kV lies within the kV ranges of both its area and its zone
  bool WithinBusGroupKVLims();
  // sets the shunt and adds the change to the Y-bus diagonal when built), TBus.G, TBus.BCap, TBus.SetG ...
  void ZBRBusListSetVolt(double magnitude, double angle);
  TKsObject* addQVCurve(TKsObject* contingency);
  // the two-terminal DC line between the buses with that identifier, or null
  TDCLine* findDCLine(TBus* otherBus, const std::string& id);
  // and TBus.addQVCurve (contingency)
  TKsObject* findQVCurve(TKsObject* contingency);
  // bus, other bus): the first DC circuit ID not yet used between the two buses
  std::string firstUnusedDCCircuit(TBus* otherBus);
  // the bus frequency in Hz
  double getFrequency();
  // , TBus.hasLoad, TBus.hasShunt → presence of each device kind
  bool hasGen() const;
  // , TBus.hasShunt → presence of each device kind
  bool hasLoad() const;
  // presence of each device kind
  bool hasShunt() const;
  // the star-bus mark of a bus
  void setIsStarBus(bool value);

  // ---- Devices regulating the bus (generators, transformer data, switched shunts, each once)
  void AddVoltageControlLoopRegulator(TPSElement* device);
  void RemoveVoltageControlLoopRegulator(TPSElement* device);
  bool HasSomeVoltageControlLoopRegulators() const;
  // Closed voltage-regulating tap changers on control.
  void GetRegulatingLTCs(std::vector<TXFormer*>& list) const;
  // In-service shunts (with their reference branch) in discrete or continuous mode.
  void GetRegulatingSSs(std::vector<TSwitchedSHunt*>& list) const;
  // In-service generators with AVR, hidden ones left out.
  void GetRegulatingGenerators(std::vector<TGen*>& list) const;
  void GetRegulatingGenWithVSCDCLines(std::vector<TGen*>& list) const;
  // The static var objects of in-service SVC shunts whose fictitious generator is out of
  // service (made first when missing).
  void GetRegulatingGenWithSVCShunts(std::vector<TKsObject*>& list) const;
  // ---- Over the bus's zero-impedance group (its representative and the fellows)
  bool ZBRGroupHasRegulatingGen(bool windModesOnly, bool inServiceOnly) const;
  double ZBRGroupRegulatingGenMvar(bool windModesOnly) const;
  void ForceWindCoordinationOfRegulatingShunts();
  // On the representative only: the terminal buses of the group's regulating generators by
  // number; the index-th (from 1), none outside.
  TBus* GetABusWithGeneratorsRegulatingThisBus(std::vector<TBus*>* passInList, int index) const;
  TBus* GetRegBusOfFirstGen() const;
  TBus* GetBusOfFirstGenRegulatingThisBus(bool& moreThanOneGen) const;
  // Releases every device regulating this bus from afar (the bus is being deleted).
  void RemoveRemoteRegulationToThisBus();
  void ModifyAllRegulatorsForThisBusForEPCAppend(float newRegVolt);
  void ModifyVschedForEPCFormat(float newRegVolt);
  // True when bus1 is preferred to bus2 as the representative of a zero-impedance group.
  static bool CompareBusZBRNodePriority(const TBus* bus1, const TBus* bus2);
  T3WXFormer* IsStarBusOfThis3WXformer() const;
  T3WXFormer* IsABusOfThis3WXformer(std::int32_t busNumber) const;
  // The bus whose number fLoadThrowOverBus holds, none without one.
  TBus* LoadThrowOverBus() const;
  void SetLoadThrowOverBus(const TBus* bus) { fLoadThrowOverBus = bus ? bus->fnum : 0; }
  // Moves the in-service loads' parts to the throw-over bus; false (nothing moved) without a
  // connected throw-over bus.
  bool CTGPerformLoadThrowOver();

  // ---- Stored sensitivities (index 1 to 13; 0 until written) and OPF angle flags
  static constexpr int kSensVP = 1, kSensVQ = 2, kSelfSensVP = 3, kSelfSensVQ = 4, kGenericSensThetaP = 5,
                       kGenericSensThetaQ = 6, kSensThetaP = 7, kSensThetaQ = 8, kSelfSensThetaP = 9,
                       kSelfSensThetaQ = 10, kSensdVdControl = 11, kSensdAngledControl = 12, kSensdQdControl = 13;
  float ExtraSensitivity(int index) const;
  void SetExtraSensitivity(int index, float value);
  // Bits 1 to 4 of OPFOptByte: unenforceable in the base case / a contingency, binding in the
  // base case / a contingency.
  bool OPFAngleFlag(int bit) const;
  void SetOPFAngleFlag(int bit, bool value);
  // The voltage change for a unit var (real power) injection at the bus, negated; 0 at the
  // slack, a disconnected bus and (for vars) a PV bus.
  float calculateVQSensitivity(int solutionType);
  float calculateVPSensitivity(int solutionType);
  void DriveZSet(float r, float x) { fDriveZR = r, fDriveZX = x; }
  float DriveZMag() const;
  float DriveZDeg() const;
  static std::string AngleBindingString(std::uint8_t value) { return value == 1 ? "Yes" : "No"; }
  void SetAngleBindingFromString(const std::string& text);
  // Adds the derivatives of the flow from the bus into each of its AC branches.
  void dFlowdVoltPolarSetBMismatch(int flowType, bool forDCPF, BusComplex& bMismatch) const;
  // ---- Shunt helpers
  bool hasSwitchedShunts() const { return hasShunt(); }
  // With shunts: valShunt the nominal Mvar of those in service with their reference branch.
  bool hasShunt(float& valShunt);
  bool hasControllableSwitchedShunts() { return ControllableSwitchedShunt(false) != nullptr; }
  static TPowerType getPowerTypeFromFieldName(TSGFieldType field);
  // The automatic-control settings of the bus's shunts in list order; none without shunts.
  std::unique_ptr<std::vector<TShuntControlType>> getAllShuntAutoControl() const;
  void fixAllShunts();
  void fixAllShunts(std::unique_ptr<std::vector<TShuntControlType>>& originalAutoControl);
  void setAllShuntAutoControl(const std::vector<TShuntControlType>* originalAutoControl);

  // ---- Filters of related classes
  bool MeetsFilter(const TKsObject* filter) const override;
  using TKsObject::MeetsFilter;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;
  // Appends after position n the bus's related objects of the class (each once).
  void SecondaryFilterClassObjectsContinueCount(TKsObjectClass filterClass, const TKsObject* filter,
                                                std::vector<TKsObject*>& W, int& n) const;

  // ---- SUBDATA blocks of the marginal-cost vectors (per LP tableau row)
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass, int indent) const override;
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;

  // ---- Scratch lists and small queries
  // A bus offers two scratch lists: the first is returned, the second in anotherList.
  std::vector<TKsObject*>* CreateTemporaryObjectList(std::vector<TKsObject*>*& anotherList) override;
  void DestroyTemporaryObjectList() override;
  std::vector<TKsObject*>* GetTemporaryObjectList(std::vector<TKsObject*>*& anotherList) const override;
  // No devices, one connection, an AC branch that is fully open, and no multi-terminal DC
  // converter at the bus.
  bool BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt() const;
  // A connection leads to the object or to a bus in it (the object being a substation); never
  // for the bus itself or its own substation.
  bool IsNeighborOf(const TKsObject* object) const;
  // Whether the in-service bus has an online device of the kind: 1 generator, 2 load,
  // 3 switched shunt; any other kind true. False for an out-of-service bus.
  bool ObjectStatus(int objectType) const;

 private:
  void InitOwnedLists();
};

// The number of rows of the optimal power flow's LP tableau, which the bus's marginal-cost
// blocks are written by; installed by the optimal power flow, 0 until then.
using TLPTableauRowCount = int (*)(const TKsObject& tableau);
void SetLPTableauRowCount(TLPTableauRowCount count);
