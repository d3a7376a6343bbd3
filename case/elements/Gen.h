// TGen: a generator, a one-bus device that injects MW and Mvar, regulates a bus voltage
// within its Mvar limits and capability curve, follows area control and economic dispatch
// through its cost model or bid curve, and carries unit-commitment, OPF and dynamics data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/DeviceOwners.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/TSModelLists.h"

enum TWindMachineControlMode : std::uint8_t {
  wmcmNone, wmcmPowerFactorUnsigned, wmcmPowerFactorSigned, wmcmFollowMinVar,
};
enum TGenLineDropCompStatus : std::uint8_t { gldcsNo, gldcsYes, gldcsPostCTG };
enum TGenMWLimitEnforcementType : std::uint8_t {
  gmleIgnore, gmleForce, gmleCheck, gmleForceEconomicMax, gmleForceEconomicMin,
};
enum TGenLimitType : std::uint8_t { gltNone, gltMaxLim, gltMinLim };

// Unit-commitment data of a generator (owned by it when it has such data).
class TGenUC : public TKsObject {
  KS_CLASS(TGenUC, TKsObject)

 public:
  float fColdStartTime = 0;
  float fMinDownTime = 0;
  float fMinUpTime = 0;
  float fStartUpCostCold = 0;
  float fStartUpCostWarm = 0;
  float fShutDownCost = 0;
  std::int16_t fOptionSmallInt = 0;  // commitment options, one bit each

  // Nothing but zeros: such a record is not written.
  bool IsDefault() const {
    return fColdStartTime == 0 && fMinDownTime == 0 && fMinUpTime == 0 && fStartUpCostCold == 0 &&
           fStartUpCostWarm == 0 && fShutDownCost == 0 && fOptionSmallInt == 0;
  }
};

// Three-phase current of a power at a voltage: S / (sqrt(3) V), 0 at no voltage.
double ThreePhaseAmps(double mva, double kv);

class TGen : public TPSShuntObjectWithOPFReserve {
 public:
  struct TClass : TPSShuntObjectWithOPFReserve::TClass {
    using TPSShuntObjectWithOPFReserve::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
    int SupportsMultipleOwners() const override { return 8; }
    void GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const override;
    // A new unit off the slack bus starts off AVR when its Mvar already sits at a limit.
    bool DoPostCreation(TKsObject& obj) const override;
    // Default file-format, required and priority fields; MW and Mvar stand in for their set points.
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    bool GetAlternateRequiredField(TSGFieldType field, std::int32_t location, TSGFieldType& altField,
                                   std::int32_t& altLocation) const override;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
  };
  KS_CLASS(TGen, TPSShuntObjectWithOPFReserve)

 public:
  TGen() = default;
  // A generator with these values (MW and Mvar per unit).
  TGen(const std::string& id, TBus* bus, TBus* regBus, std::int32_t busNum, double mw, double mvr, double voltSet,
       double maxVar, double minVar, double maxMW, double minMW, std::uint8_t status);
  // The Load constructor: the generator record at the reader's version; busNum and regBusNum
  // get the numbers of its bus and of its specified regulated bus.
  TGen(TKsRecordReader& r, std::int32_t& busNum, std::int32_t& regBusNum);
  ~TGen() override;
  // Equipment transfer: moves the device (or the given percentage of it) to the destination bus.
  void moveTerminal(TKsObject* origin, TKsObject* destination, float percent, bool prompt) override;
  bool isDivisible() const override { return true; }
  std::string BuildArevaEMSKey(const std::string& delimiter) const override;

  // ---- Records
  void Store(TKsRecordWriter& w) const override;
  // Reads a generator and puts it into the case; appending onto a bus that has a generator of
  // that ID updates that one instead. Without a case the generator is the caller's.
  static TGen* InsertGenFromStream(TKsRecordReader& r, TPowerSystem* ps, bool append);
  // A copy of the generator in another case, made through a record at the current version.
  TGen* CreateAndAssignToUsingStream(TPowerSystem* other) const;
  // The generator's block of the dynamic-model section (from version 166): the model counts
  // of the machine, exciter, governor and stabilizer lists, their models, and from 197 the
  // other models. A list read with a count of 0 keeps its models.
  void StoreTSModels(TKsRecordWriter& w) const;
  void LoadTSModels(TKsRecordReader& r);
  // The operating point and limits; every other setting back at its default.
  void SetFields(double mw, double mvr, double voltSet, double maxVar, double minVar, double maxMW, double minMW,
                 std::uint8_t status);

  TKsOwned<TKsObject> theGEGenData;  // GE EPC record of the generator (TGEGen); owned; none when the generator has no such reco
  TKsObject* theSCGenData = nullptr;  // the generator's fault-analysis data (TGenSC), also listed in the case's fault model
  float CTGMakeUpGenMax = 0;  // contingency make-up limit in per unit; -1 = not set
  bool fShouldEnforceMWLimits = false;  // whether the MW limits of this unit are enforced
  std::uint8_t fFuelType = 0;  // fuel and unit type codes
  std::uint8_t fUnitType = 0;  // fuel and unit type codes
  std::uint8_t fGstatus = 0;  // status, property gstatus: 1 closed, 0 open
  TWindMachineControlMode fWindMachineControlMode{};  // wmcmNone, wmcmPowerFactorUnsigned, wmcmPowerFactorSigned, wmcmFollowMinVar
  double fWindMachineControlPowerFactor = 1.0;  // power factor of the two power-factor modes
  TVSCDCLine* GenVSCDCLine = nullptr;  // the VSC DC line whose converter this generator stands for
  TSwitchedSHunt* ShuntSVC567 = nullptr;  // the switched shunt whose static var control this generator stands for
  TBus* fRegBusSpecified = nullptr;  // regulated bus as specified, property RegBusSpecified
  float mvr = 0;  // Mvar output
  bool RecentStatusChange = false;  // set when the status changes through ChangeStatus
  std::unique_ptr<TGenUC> fTheUCData;  // unit-commitment data ; owned
  TGenLineDropCompStatus PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_UseLineDropComp{};  // line-drop compensation use: gldcsNo, gldcsYes, gldcsPostCTG
  float PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp = 1e-4f;  // compensation reactance, per unit on the system base; never 0
  float PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp = 0;  // compensation resistance, per unit on the system base
  float PRIVATE_voltset = 0;  // voltage setpoint
  TGenCostModelType fCostModel{};  // gcmtCubic, gcmtLinear, gcmtNone
  float fMaxMW = 0;  // MW limits in force
  float fMinMW = 0;  // MW limits in force
  float fOrgMaxMW = 0;  // the usual MW limits, saved while temporary limits are in force
  float fOrgMinMW = 0;  // the usual MW limits, saved while temporary limits are in force
  std::uint8_t fUsingTempMWLimits = 0;  // temporary MW limits flag
  bool fAvrable = false;  // AVR on (property AVRAble)
  float PRIVATE_maxvar = 0;  // Mvar limits in force (properties MaxVar, MinVar)
  float PRIVATE_minvar = 0;  // Mvar limits in force (properties MaxVar, MinVar)
  float mwbase = 0;  // MW given to the last SetFields
  float parfac = 0;  // AGC participation factor
  float postCTGparfac = 0;  // participation factor after a contingency; -1 = not set
  float mwuprate = -1.0f;  // ramp rates in per unit per minute; 0 or less = no ramp limit; -1 by default
  float mwdownrate = -1.0f;  // ramp rates in per unit per minute; 0 or less = no ramp limit; -1 by default
  float ioaFixedCost = 0;  // cost data
  float iob = 0;  // cost data
  float ioc = 0;  // cost data
  float iod = 0;  // cost data
  float VariableOMCost = 0;  // cost data
  float CostMultiplier = 1.0f;  // cost data
  float CostShift = 0;  // cost data
  float OPFIOB = 0;  // OPF copies of the cost data
  float OPFIOC = 0;  // OPF copies of the cost data
  float OPFIOD = 0;  // OPF copies of the cost data
  float OPFFuelCost = 0;  // OPF copies of the cost data
  float OPFVariableOMCost = 0;  // OPF copies of the cost data
  float OPFCostShift = 0;  // OPF copies of the cost data
  float OPFExtraFuelCost = 0;  // OPF copies of the cost data
  float OPFCostMultiplier = 1.0f;  // OPF copies of the cost data
  TGenCostModelType OPFCostModel{};  // OPF copy of the cost model
  bool UseRevealedCost = false;  // cost data
  float ConstantFixedCost = 0;  // cost data
  std::uint8_t fOPFMaxLimitBinding = 0;  // OPF results: MW limit binding
  std::uint8_t fOPFMinLimitBinding = 0;  // OPF results: MW limit binding
  float fOPFMaxLimitReserveMarginalCost = 0;  // OPF results: marginal cost of the MW limits
  float fOPFMinLimitReserveMarginalCost = 0;  // OPF results: marginal cost of the MW limits
  std::uint8_t fOPFBooByte = 0;  // OPF and fast-start flags
  float Private_ExtraFuelCost = 0;  // cost data
  float PRIVATE_fuelcost = 0;  // cost data
  float PRIVATE_RMPCT = 0;  // share in percent of the regulated bus's Mvar
  bool fAGCable = false;  // AGC on (property agcable)
  std::uint8_t fOPFReserveMaxLimitIsBinding = 0;  // OPF MW-limit binding states
  std::uint8_t fOPFReserveMinLimitIsBinding = 0;  // OPF MW-limit binding states
  bool fOPFReserveMaxLimitUnenforceable = false;  // OPF results
  bool fOPFReserveMinLimitUnenforceable = false;  // OPF results
  float fEconomicMaxMW = 0;  // economic MW limits
  float fEconomicMinMW = 0;  // economic MW limits
  float fTrainerInertia = 1.0f;  // inertia value, property TrainerInertia; 1 by default
  TCloseBreakerObject* TempCloseBreakerObject = nullptr;  // breakers to close to energize the unit, while such a search is under way
  TGenBid* bids = nullptr;  // heads of bid lists
  TGenBid* TempBids = nullptr;  // heads of bid lists
  std::uint8_t TempBidsUsed = 0;  // flag of the temporary bid list
  TGenBid* LPOPFBids = nullptr;  // bid list of the LP OPF
  float EDLossSensitivity = 0;  // economic-dispatch loss sensitivity
  bool Flagged = false;  // working flag of other analyses
  bool setoffAVR = false;  // the unit has been taken off AVR by a Mvar limit
  std::unique_ptr<TGenVarLimList> VarLim;  // reactive capability curve, sorted by MW ; owned; none when never set
  bool UseCapCurve = false;  // the curve is used
  float BaseDispatchMW = 0;  // MW given to the last SetFields
  bool BaseDispatchOnline = false;  // set true by SetFields
  float MWRef = 0;  // MW reference (the dispatched MW)
  float mwsetpoint = 0;  // MW setpoint
  float EDMWSetPointHigh = 0;  // working value of economic dispatch
  float mwaccel = 0;  // accelerating MW: difference between mechanical and electrical MW in the accelerating-power
  TKsObject* BCase = nullptr;  // the base-case copy (TBCGen)
  bool TimeDomainSelected = false;  // working flag of time-step simulation
  float GPTDF = 0;  // working value of the sensitivity analyses
  float Vref = 0;  // voltage reference of the dynamic models
  float TheBase = 100.0f;  // machine MVA base; 100 by default
  float ZR = 1.0f;  // machine resistance and reactance on the machine base; ZX 1 by default, never below 1e-5
  float private_ZX = 1.0f;  // machine resistance and reactance on the machine base; ZX 1 by default, never below 1e-5
  float stepR = 1.0f;  // step-up transformer resistance, reactance and tap; tap 1 by default
  float stepX = 1.0f;  // step-up transformer resistance, reactance and tap; tap 1 by default
  float steptap = 1.0f;  // step-up transformer resistance, reactance and tap; tap 1 by default
  std::uint8_t LPIncludeMW = 0;  // LP OPF inclusion bits; only the low two bits are stored
  float LPOrgMW = 0;  // values saved before an LP OPF
  float LPOrgCost = 0;  // values saved before an LP OPF
  float LPOrgUnscaledCost = 0;  // values saved before an LP OPF
  bool PVMonGenMW = false;  // PV-curve monitoring choices
  bool PVMonGenMVR = false;  // PV-curve monitoring choices
  bool PVMonGenMVRReserve = false;  // PV-curve monitoring choices
  std::uint8_t OscCnt = 0;  // count of times the unit was set at a Mvar limit since the count was last cleared
  std::unique_ptr<std::vector<TTRLine*>> BreakersToEnergizeMeList;  // breakers whose closing energizes the unit
  std::unique_ptr<std::vector<float>> MultSensVector;  // sensitivities of the multiple-element sensitivity analyses
  std::uint8_t fPostCTGPreventAGCResponse = 0;  // prevents AGC response after a contingency
  float fSensdQdControl = 0;  // working sensitivity of Mvar to control
  std::uint8_t TransientGovernorControlValveResponse = 0;  // governor response option
  std::unique_ptr<TDeviceOwnerList> fDevGenOwner;  // owners of the unit with their percentages (TDeviceOwner items)
  std::unique_ptr<std::vector<std::uint8_t>> PVTrackStatusVector;  // PV and QV limit tracking
  std::unique_ptr<std::vector<std::uint8_t>> QVTrackStatusVector;  // PV and QV limit tracking
  std::unique_ptr<std::vector<float>> PVTrackTransfVector;  // PV and QV limit tracking
  std::unique_ptr<std::vector<float>> QVTrackTransfVector;  // PV and QV limit tracking
  std::unique_ptr<std::vector<TKsObject*>> TemporaryObjectList;  // scratch list of other analyses
  TKsObject* fKsTXGen = nullptr;  // link to the dynamics engine's view of the unit (TKsTXGen), property KsTXGen
  std::unique_ptr<TTSExciterList> TSExciterList;  // the five lists of dynamic models (TTSExciterList, TTSMachineModelList, TTSGovernorLis
  std::unique_ptr<TTSMachineModelList> TSMachineModelList;  // the five lists of dynamic models (TTSExciterList, TTSMachineModelList, TTSGovernorLis
  std::unique_ptr<TTSGovernorList> TSGovernorList;  // the five lists of dynamic models (TTSExciterList, TTSMachineModelList, TTSGovernorLis
  std::unique_ptr<TTSStabilizerList> TSStabilizerList;  // the five lists of dynamic models (TTSExciterList, TTSMachineModelList, TTSGovernorLis
  std::unique_ptr<TTSGenOtherModelList> TSGenOtherModelList;  // the five lists of dynamic models (TTSExciterList, TTSMachineModelList, TTSGovernorLis
  float fGIC_G3 = 0;  // GIC conductance and Mvar-loss coefficient
  float fGIC_Magnet = 0;  // GIC conductance and Mvar-loss coefficient
  std::uint8_t fGIC_IncludeImplicitGSU = 0;  // 0 to 3: bit value 1 and bit value 2 of the implicit step-up choice

  Ltype GetShuntObjectLType() const override { return ltgen; }
  std::uint8_t getStatus() const override { return fGstatus; }
  float BidCostShift() const override { return CostShift; }
  float BidCostMultiplier() const override { return CostMultiplier; }

  // ---- Owners: up to eight, else the owner of its bus
  bool GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const override;
  void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) override;
  std::unique_ptr<TDeviceOwnerList> ReleaseDeviceOwnerList() override;

  // ---- MW and Mvar limits (per unit)
  float MaxMW() const { return fMaxMW; }
  float MinMW() const { return fMinMW; }
  void SetMaxMW(float value) { fMaxMW = value; }
  void SetMinMW(float value) { fMinMW = value; }
  // The saved limit while temporary limits are in force, else the limit in force; writing
  // stores into the limit in force.
  float OrgMaxMW() const;
  float OrgMinMW() const;
  void SetOrgMaxMW(float value) { fMaxMW = value; }
  void SetOrgMinMW(float value) { fMinMW = value; }
  std::uint8_t UsingTempMWLimits() const { return fUsingTempMWLimits; }
  // Switching on saves the limits in force; switching off restores them.
  void SetUsingTempMWLimits(std::uint8_t value);
  bool IsUsingTempMWLimits() const;
  float MaxVar() const { return PRIVATE_maxvar; }
  float MinVar() const { return PRIVATE_minvar; }
  // A unit held off AVR at equal limits returns to control when a limit really changes.
  void SetMaxVar(float value);
  void SetMinVar(float value);
  float EconomicMaxMW() const { return fEconomicMaxMW; }
  float EconomicMinMW() const { return fEconomicMinMW; }
  void SetEconomicMaxMW(float value) { fEconomicMaxMW = value; }
  void SetEconomicMinMW(float value) { fEconomicMinMW = value; }
  void SetWindMachineControlMode(TWindMachineControlMode mode);
  // Kept between 0.01 and 1 in magnitude, with its sign.
  void SetWindMachineControlPowerFactor(double value);
  // Enforced when the unit, the options and its area all ask for it.
  bool GetShouldEnforceMWLimits() const;
  void SetShouldEnforceMWLimits(bool newvalue) { fShouldEnforceMWLimits = newvalue; }
  float GetCTGMakeUpGenMax() const { return CTGMakeUpGenMax; }
  void SetCTGMakeUpGenMax(float how) { CTGMakeUpGenMax = how < 0 ? -1.0f : how; }
  float GetCTGMakeUpGenMaxPercent() const;
  void SetCTGMakeUpGenMaxPercent(float how);
  // Whether an OPF MW-limit binding remains; a releasable one is released past the point.
  bool SetMWMaxLimitBinding(double theTotalMW, double theLimit, double autoReleasePercent);
  bool SetMWMinLimitBinding(double theTotalMW, double theLimit, double autoReleasePercent);

  // ---- Reactive capability curve
  // The new point, minimum and maximum in order; the list is made on the first point.
  TGenVarLim* CapabilityCurveAddPoint(float tMW, float tMinVar, float tMaxVar);
  void DestroyCapabilityCurve() { VarLim.reset(); }
  std::uint8_t NumOfCapabilityPoints() const;
  // An empty curve gets the two corners of the fixed limits.
  void InitializeVarLim();
  void SetMaxMWFromReactiveCapabilityCurve();
  // The Mvar limits at a MW (curve, fixed limits or wind power factor); the pinned wind modes
  // also set the Mvar output.
  void GetMVRLimits(float theMW, float& theminvar, float& themaxvar);
  void GetAbsoluteMVRLimits(float& theminvar, float& themaxvar);
  // Stores the limits at the MW reference; a unit off AVR at a limit follows it.
  void UpdateMVRLimits();
  void RoundVarsToLimitIfNearLimit();

  // ---- Voltage regulation
  bool AVRAble() const { return fAvrable; }
  void SetAVRAble(bool value);
  bool agcable() const { return fAGCable; }
  void Setagcable(bool value);
  TBus* RegBusSpecified() const { return fRegBusSpecified; }
  // Moves the generator from the old regulated bus's regulator list to the new one's.
  void SetRegBusSpecified(TBus* bus);
  // The bus the unit regulates: its own with negligible line-drop compensation, else the
  // specified one.
  TBus* RegBusUsed() const;
  std::int32_t RegBusYbsPos() const;
  TBus* RegBusUnconsolidated() const;
  void SetRegBusUnconsolidated(TBus* bus);
  float RMPCT(bool zeroForSlack, float minimumValueAllowed) const;
  void RMPCTSet(float newValue) { PRIVATE_RMPCT = newValue; }
  float GetVoltSet() const { return PRIVATE_voltset; }
  // Ignores setpoints that are not positive.
  void ChangeVoltSet(float newVoltSet);
  void InitializeSetOffAVR();
  bool ONAVR() const;
  // One generator line of a bus output report; tmw and tmvr get its MW and Mvar (per unit).
  std::string Pout(TOutputType outputType, int poutType, bool justShowDCPF, double& tmw, double& tmvr,
                   bool includeGICFlows) const;
  // Signed per-unit fault current of a phase; 0 until fault results exist.
  double FaultPUAmps(int thePhase) const;
  // Counts a var-limit hit; at the oscillation limit the unit leaves AVR (with a log line).
  void FixVarLimOscillations();
  // The reactance is never 0; both values are shared by all generators of the bus.
  void SetXLineDropComp(float how);
  float GetXLineDropComp() const { return PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp; }
  void SetRLineDropComp(float how);
  float GetRLineDropComp() const { return PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp; }
  void SetUseLineDropComp(TGenLineDropCompStatus how) { PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_UseLineDropComp = how; }
  TGenLineDropCompStatus GetUseLineDropCompStatus() const {
    return PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_UseLineDropComp;
  }
  bool GenIsOnLineDropCompVoltageControl() const;
  // 0 for an offline unit; 2 when the bus voltage became the setpoint, 1 when the compensated
  // voltage did.
  std::uint8_t ForceLineDropCompToRegulateToPresentV1();

  // ---- Dispatch, status and reserves
  float GetMWRef() const;
  void SetMWRef(double tmw);
  float GetMechMW() const;
  double ChangeMWRef(double delmw, TGenMWLimitEnforcementType limitEnforcementType, double delminutes, bool enforceSlack);
  double ChangeMWRefWithSlackLimitEnforced(double delmw, TGenMWLimitEnforcementType limitEnforcementType,
                                           double delminutes, bool enforceSlack, bool& didEnforceSlackLimit);
  double ChangeMvar(float delMvar);
  float GetLPOrgMW(bool valueSet);
  float GetLPOrgCost(bool valueSet);
  float GetLPOrgUnscaledCost(bool valueSet);
  float GetParFac(double delmw) const;
  float TotalParFac(bool checkAGCable, TGenLimitType genLimType) const;
  void SetParFacForPVCurves();
  double GenMvarRangeProportionalToAllGensAtThisBus() const;
  std::uint8_t gstatus() const { return fGstatus; }
  void Setgstatus(std::uint8_t value);
  bool ChangeStatus(std::uint8_t newStatus);
  void OpenOrCloseForCTGAction(bool& pwrFlowNeeded, std::uint8_t lstatus, float& mWChange) override;
  bool Online(bool alsoIncludeFastStart) const;
  bool DeviceIsEnergized() const override { return Online(false); }
  float TermMW(bool ignoreStatus) const;
  float TermMvr(bool ignoreStatus) const;
  float TermMVA() const;
  double DeviceTotalMVACapacityPU(bool includeOutOfService, bool forDCPF) const override;
  bool AtMWLimits() const;
  float Reserves(std::int32_t dir, bool useEconomicLimits) const;
  float ReservesWithinLimits(std::int32_t dir, bool useEconomicLimits) const;
  float ReservesIgnoreOnline(std::int32_t dir) const;
  bool hasReservesInDirection(std::int32_t dir) const;
  bool hasReservesInDirectionIgnoreOnline(std::int32_t dir) const;
  float MVRReserves(int dir) const;
  // A scratch list of other analyses; anotherList is none.
  std::vector<TKsObject*>* CreateTemporaryObjectList(std::vector<TKsObject*>*& anotherList) override;
  void DestroyTemporaryObjectList() override { TemporaryObjectList.reset(); }
  std::vector<TKsObject*>* GetTemporaryObjectList(std::vector<TKsObject*>*& anotherList) const override {
    anotherList = nullptr;
    return TemporaryObjectList.get();
  }

  // ---- Lifecycle
  // The bus's key (the bus before consolidation while consolidated), " #" and the ID.
  using TPSShuntObjectWithOPFReserve::whoAmI;
  std::string whoAmI(TIDType IDby, int option) const override;
  int whoAmINumericCompare(const TKsObject& other) const override;
  TGen* FindInNewPS(TPowerSystem* newPS) const;
  // Copies the operating data of another generator (not its bids, models or unit data).
  void Assign(const TKsObject& source);
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  // Adds this unit's capacity and output into dest.
  void JoinGen(TGen* dest);

  // ---- OPF flag bits and unit-commitment data
  static constexpr int kOPFTempAgcAbleBit = 1, kFastStartBit = 2, kFastStartInitBit = 3, kFastStartFinalBit = 4,
                       kFastStartRoundBit = 5, kIsOPFControlBit = 6, kNeedsTSModelsBit = 7;
  static constexpr int kMustRunBit = 1, kNeverRunBit = 2, kUCIncludeBit = 3;
  bool OPFFlag(int bit) const;
  void SetOPFFlag(int bit, bool value);
  void SetOPFFastStart(bool value) { SetOPFFlag(kFastStartBit, value); }
  bool IsOPFControl() const { return OPFFlag(kIsOPFControlBit); }
  void SetIsOPFControl(bool value) { SetOPFFlag(kIsOPFControlBit, value); }
  // The record is made by the first non-zero value or true option stored.
  float UCValue(float TGenUC::*member) const;
  void SetUCValue(float TGenUC::*member, float value);
  bool UCOption(int bit) const;
  void SetUCOption(int bit, bool value);
  bool HasUCData() const;
  float StartUpCost(float timeDown) const;
  bool UCParentInclude() const;
  bool UCEligible(bool includeFixedStatus) const;
  void UCGetNumberOfStates(float timeStep, int maxStates, int& coldDownStates, int& warmDownStates,
                           int& upStates) const;
  double UCProfit(bool useScaledCostFunction, double theActualLMP, double& theLowMW, double& theHighMW);
  std::string OPFFastStartStatusString() const;

  // ---- SUBDATA blocks of auxiliary files
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass cls, int indent) const override;
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass cls) override;

  // ---- Fields
  std::string CostModelS() const;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  using TPSShuntObjectWithOPFReserve::GetFieldEnabled;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& reason) const override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  // Whether the cost model is convex at the present output (bid curves: rising, positive prices).
  bool CostCurveIsConvex() const;
  // False when the cost curve cannot serve a dispatch: a cubic whose incremental cost is not
  // positive and rising over the MW range (unless no coefficient is negative), or bids that
  // are not convex.
  bool testCostCurve() const;

  // ---- Record helpers
  // Machine reactance on the machine base, never below 1e-5 in magnitude.
  float ZX() const { return private_ZX; }
  void SetZX(float value);
  // Internal generators (VSC converters, static var controls) are not shown.
  bool HideGenInGUI() const { return GenVSCDCLine != nullptr || ShuntSVC567 != nullptr; }

  // ---- Cost model (MW per unit; prices per MWh, costs per hour)
  float FuelCost() const { return PRIVATE_fuelcost; }
  float ExtraFuelCost() const { return Private_ExtraFuelCost; }
  // With updateBids the bid prices follow the change of a non-zero fuel cost.
  void SetFuelCost(float how, bool updateBids);
  void SetExtraFuelCost(float how) { Private_ExtraFuelCost = how; }
  TGenCostModelType CostModel() const { return fCostModel; }
  void SetCostModel(TGenCostModelType model) { fCostModel = model; }
  bool HasBids() const;
  bool CostModelValidForED() const;
  bool AllCostCoefficientsNonNegative() const;
  double ProductionCost(bool scaled, double mw, bool ignoreStatus) const;
  double OPFProfit(double mw, double lmp, bool scaled, bool ignoreStatus) const;
  double IncrementalCost(bool scaled, double mw, bool goingUp, bool useAreaIC, bool forLPOPF, bool checkStatus) const;
  double ICSlopeAtPoint(double theMW) const;
  double HeatRate(double mw) const;
  // The output range at a system price (lambda per per-unit MW); clears allHigh and allLow
  // as the unit is not at its maximum or minimum. Answers lowMW.
  double MWLambda(bool scaled, double lambda, bool includeLossPF, bool alwaysUseGenMWLimits, double& lowMW,
                  double& highMW, bool& allHigh, bool& allLow, bool& dualSolution, bool ignoreStatus);
  // A curve of numberOfPoints equal blocks priced at the cubic marginal cost of their middles.
  void BidConvertFromCubic(TGenBid*& head, int numberOfPoints);
  // A V-shaped curve about an output, with an optional steeper top section.
  void BidSetVAboutCurrentPoint(bool setCostModel, TGenBid*& head, float thePUMW, float downCost, float upCost,
                                float extraPercent, float extraMWHr, int extraPts);
  double GenDeltaLODFMW(double deltaP) const;

  // ---- Operations other parts of the case model call
  // Moves the generator to another bus (and regulated bus), following its bus's groups where
  // it did before.
  bool ChangeBus(TBus* newTheBus, TBus* newRegBus);
  // Before economic dispatch: a unit on AGC with a negative or falling marginal cost is
  // reported and, when convex curves are enforced, taken off AGC (answers false then).
  bool CheckIncCostOK();
  // Repairs a curve that is not convex: 0 nothing to repair, 1 repaired, -1 failed.
  int fixNonConvexity();
  void removeBidPoint(TGenBid* bid);
  // Moves the cubic curve by shift MW.
  void ShiftCostCurve(double shift);
  // the generator's (implicit step-up transformer's) three-phase GIC conductance in mhos, its DC ...
  double GIC_DCAmpFlowToNeutral();
  double GIC_Get3PhaseGMhos();
  double GIC_QLossesPU(bool forDCPF);
  // ---- Fuel and unit type codes (class level)
  static std::string GetGenFuelTypeString(std::uint8_t code);
  static std::string GetGenFuelTypeStringMatPower(std::uint8_t code);
  static std::uint8_t DecodeGenFuelTypeString(const std::string& text);
  static std::uint8_t NextFuelType(std::uint8_t code);
  // The display texts by code, so that list index = code.
  static void LoadGenFuelType(std::vector<std::string>& items);
  // Fuel codes of case files before version 65, both ways.
  static std::uint8_t UpdateGenFuelTypeKSBVersion65(std::uint8_t oldFuel);
  static std::uint8_t GenFuelTypeConvertToOldFormat(std::uint8_t newFuel);
  static std::string GetGenUnitTypeString(std::uint8_t code);
  static std::uint8_t DecodeGenUnitTypeString(const std::string& text);
  static std::uint8_t NextUnitType(std::uint8_t code);
  // The display texts of codes 1 on (index = code - 1).
  static void LoadGenUnitTypeMinusUnknown(std::vector<std::string>& items);
  static std::uint8_t ConvertEPCTurbineTypeToKestromUnitType(std::uint8_t turbineType);
  static std::uint8_t ConvertKestromUnitTypeToEPCTurbineType(std::uint8_t unitType);
  // the generator is an OPF fast-start unit
  bool GetOPFFastStart() const;
  // Back to the bus, ID and regulated bus from before consolidation.
  void MoveToOrigBus();
  // Onto the bus's consolidation node under a free ID there, remembering where it came from.
  void MoveToPnode(bool setOrigData);
  // whether the generator is an OPF fast-start unit
  bool OPFFastStart() const;

 private:
  void LoadItems(TKsRecordReader& r, std::int32_t& busNum, std::int32_t& regBusNum);
};
