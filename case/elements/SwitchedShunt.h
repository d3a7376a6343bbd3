// Switched shunts: blocks of capacitors and reactors at a bus with their voltage control,
// the contingency options that override their range, the list of a bus's shunts and the
// control groups of shunts that regulate one bus together.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/DeviceOwners.h"
#include "case/base/YBus.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/TSModelLists.h"

// Contingency overrides of a shunt's regulation range and Mvar limits.
class TCTGShuntOptions {
 public:
  bool fCTGRegUse = false;
  float fCTGVHigh = 0;
  float fCTGVlow = 0;
  bool fCTGMvarUse = false;
  float fCTGMvarMin = 0;
  float fCTGMvarMax = 0;
};

class TSwitchedSHunt : public TPSShuntObject {
 public:
  struct TClass : TPSShuntObject::TClass {
    using TPSShuntObject::TClass::TClass;
    int SupportsMultipleOwners() const override { return 4; }
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
  };
  KS_CLASS(TSwitchedSHunt, TPSShuntObject)

 public:
  TSwitchedSHunt() = default;
  TSwitchedSHunt(TBus* bus, const std::string& id, std::uint8_t status, float nomValue);
  // The Load constructor: the shunt record at the reader's version. busNum and regBusNum get
  // the numbers of its terminal and regulated buses, fakeGenID the ID of its fictitious
  // generator.
  TSwitchedSHunt(TKsRecordReader& r, std::int32_t& busNum, std::int32_t& regBusNum, std::string& fakeGenID);
  ~TSwitchedSHunt() override;
  // Equipment transfer: moves the device (or the given percentage of it) to the destination bus.
  void moveTerminal(TKsObject* origin, TKsObject* destination, float percent, bool prompt) override;
  std::string BuildArevaEMSKey(const std::string& delimiter) const override;
  bool isDivisible() const override { return false; }

  // ---- Records
  void Store(TKsRecordWriter& w) const override;
  // Reads a shunt and puts it into its bus of the case; when the bus already holds a shunt of
  // that ID, that shunt takes the values read and is answered.
  static TSwitchedSHunt* InsertSSFromStream(TKsRecordReader& r, TPowerSystem* ps, bool append);
  // A copy of the shunt in another case, made through a record at the current version.
  TSwitchedSHunt* CreateAndAssignToUsingStream(TPowerSystem* other) const;
  // Removes block n (1 to 10), the later ones moving up; false for any other n.
  bool RemoveBlock(int n);
  // Names a record gave while the case could not resolve them (the fictitious generator, the
  // voltage control group); written back so that a save keeps them.
  std::string PRIVATE_FakeGenID;
  std::string PRIVATE_VoltageControlGroupName;

  std::uint8_t fCTGConMode = 0;  // control mode to use in contingencies (property CTGConMode); 255 means not set
  std::unique_ptr<TCTGShuntOptions> CTGShuntOptions;  // contingency regulation overrides; owned
  TShuntControlType fAutoControl{};  // automatic control permission; sctNo is also set by the oscillation fix
  float SVDXc = 0.01f;  // SVC compensating reactance (line-drop compensation), default 0.01
  float SVDBmaxsh = 0.01f;  // SVC limits, defaults 0.01 and -0.01
  float SVDBminsh = -0.01f;  // SVC limits, defaults 0.01 and -0.01
  float SVDBminsb = -0.15f;  // SVC limits, defaults -0.15 and 0.15
  float SVDBmaxsb = 0.15f;  // SVC limits, defaults -0.15 and 0.15
  float SVDVrefmin = 0.95f;  // SVC reference voltage limits, defaults 0.95 and 1.05
  float SVDVrefmax = 1.05f;  // SVC reference voltage limits, defaults 0.95 and 1.05
  float SVDdvdb = 0.001f;  // SVC setting, default 0.001
  bool SVDStsbBoolean = false;  // whether the SVC's reference limits apply (see the engine record below)
  std::unique_ptr<std::vector<float>> theMVARSCombinations;  // sorted distinct Mvar values reachable by combinations of steps ; owned
  std::unique_ptr<std::vector<TSwitchedSHunt*>> theSVDFixedShuntsList;  // for an SVC: the fixed shunts it switches; not owned; each of them points back through SVC
  TSwitchedSHunt* SVCControllingShunt = nullptr;  // for a fixed shunt: the SVC shunt that switches it
  std::int32_t tempSVDbusnum = 0;  // pending link read from a file: bus number of the controlling SVC; -999 when none
  std::string tempSVDtheID;  // pending link: ID of the controlling SVC; "%%" when none
  float SVDOriginalBusVoltSched = 0;  // the desired voltage at the time the fictitious generator was set up
  TGen* fFakeGen = nullptr;  // fictitious generator that represents a continuous SVC in the power flow
  std::uint8_t SVDSTSV = 0;  // SVC flag; on a fixed shunt of an SVC's list a non-zero value makes that fixed shunt count
  double InitialVdesired = 0;  // copies of the desired values and of the band, taken by the power flow before it changes th
  double InitialVDesiredHigh = 0;  // copies of the desired values and of the band, taken by the power flow before it changes th
  double InitialVLow = 0;  // copies of the desired values and of the band, taken by the power flow before it changes th
  double InitialVHigh = 0;  // copies of the desired values and of the band, taken by the power flow before it changes th
  std::string TheSSCustomControlExpressionName;  // name of the custom expression for ssrtCustomControl
  std::unique_ptr<std::vector<TTRLine*>> BreakersToEnergizeMeList;  // breakers whose closing energizes the shunt; owned list
  std::int32_t SVCSlowControlCounter = 0;  // SVC control counters; 0 after create, load and assign
  std::int32_t SVCMSSSwitchingCounter = 0;  // SVC control counters; 0 after create, load and assign
  std::string tempSVCFixedShuntObjectID;  // pending link (files of version 392): the controlling SVC's identification text
  TKsOwned<TKsObject> theGESwitchedShuntData;  // GE record-store data of the shunt ; owned
  TKsOwned<TKsObject> theGEFixedShuntData;  // GE record-store data of the shunt ; owned
  TSVCType fSVCType{};  // property SVCType, setter SetSVCType stores the value
  float fremotePercent = 100.0f;  // remote regulation percentage (property remotePercent); 100 for a new shunt
  TSwitchedShuntRegType fregType{};  // regulation type (property regtype, accessors getRegType/setRegType)
  std::uint8_t PRIVATE_ConMode = 0;  // control mode (accessors ConMode/SetConMode)
  float PRIVATE_MinContinuousElement = 0;  // lower and upper limit of the continuous element (properties MinContinuousElement, MaxCo
  float PRIVATE_MaxContinuousElement = 0;  // lower and upper limit of the continuous element (properties MinContinuousElement, MaxCo
  std::uint8_t PRIVATE_BooByte = 0;  // bit 1 UseContinuousElement, bit 2 AllOrNothing, bit 3 NoMoreSwitching, bit 4 UseVDe
  float PRIVATE_Vdesired = 0;  // desired value and desired value when above the band (properties VDesired, VDesiredHigh
  float PRIVATE_VdesiredHigh = 0;  // desired value and desired value when above the band (properties VDesired, VDesiredHigh
  std::uint8_t PVMon = 0;  // PV-monitoring choices
  std::uint8_t fstatus = 0;  // 1 closed, 0 open (property SSstatus)
  float fVHigh = 0;  // upper and lower limit of the regulation band (properties VHigh, VLow)
  float fVLow = 0;  // upper and lower limit of the regulation band (properties VHigh, VLow)
  TTRLine* fStatusBranch = nullptr;  // status branch (property StatusBranch): while it is open the shunt counts as out of servi
  TBus* fRegBus = nullptr;  // regulated bus (property RegBus); the terminal bus when none is given
  bool fModelSwitchingDelayInTSS = false;  // time-step simulation: model switching delays; use the secondary regulation range
  bool fUseSecRegRangeInTSS = false;  // time-step simulation: model switching delays; use the secondary regulation range
  std::int32_t fMaxStepsToMoveInTSS = 1;  // time-step simulation: steps moved at once (primary, secondary range), default 1
  std::int32_t fSecMaxStepsToMoveInTSS = 1;  // time-step simulation: steps moved at once (primary, secondary range), default 1
  float fFirstMoveDelayBelowInTSS = 30.0f;  // switching delays, defaults 30, 30, 15, 15
  float fFirstMoveDelayAboveInTSS = 30.0f;  // switching delays, defaults 30, 30, 15, 15
  float fNextMoveDelayBelowInTSS = 15.0f;  // switching delays, defaults 30, 30, 15, 15
  float fNextMoveDelayAboveInTSS = 15.0f;  // switching delays, defaults 30, 30, 15, 15
  float fSecFirstMoveDelayBelowInTSS = 15.0f;  // secondary-range delays, defaults 15, 15, 10, 10
  float fSecFirstMoveDelayAboveInTSS = 15.0f;  // secondary-range delays, defaults 15, 15, 10, 10
  float fSecNextMoveDelayBelowInTSS = 10.0f;  // secondary-range delays, defaults 15, 15, 10, 10
  float fSecNextMoveDelayAboveInTSS = 10.0f;  // secondary-range delays, defaults 15, 15, 10, 10
  float fSecRegMinInTSS = 0;  // secondary regulation range; a new shunt takes its low and high voltage limits
  float fSecRegMaxInTSS = 0;  // secondary regulation range; a new shunt takes its low and high voltage limits
  std::int32_t fMaxAllowedStepsToMove = 0;  // steps a change may move when switching delays are modelled; -1 (no limit) after create and
  float fVarRegulationSharing = 1.0f;  // share of this shunt in a control group's continuous Mvar change (property VarRegulationSh
  TSwitchedShuntControlGroup* SSControlGroup = nullptr;  // the control group the shunt belongs to; set and cleared by the group
  TCloseBreakerObject* TempCloseBreakerObject = nullptr;  // temporary breaker-closing object
  float PRIVATE_NomValue = 0;  // present nominal Mvar, the B of the shunt at 1.0 per unit voltage, positive for capacitive
  float PRIVATE_NomValueG = 0;  // nominal MW, the G of the shunt (property NomValueG)
  std::uint8_t fnblocks = 0;  // number of blocks in use, 0 to 10 (property nblocks)
  float fdVdB = 0;  // sensitivity of the regulated voltage to the shunt's Mvar, kept by the power flow (property
  double fprevdel = 0;  // the previous Mvar change, written by the power flow (property prevdel)
  std::uint8_t fOscCnt = 0;  // consecutive reversals counted by the oscillation fix (property OscCnt)
  bool fContAtHighLim = false;  // the continuous control has reached its high or low limit
  bool fContAtLowLim = false;  // the continuous control has reached its high or low limit
  bool Flagged = false;  // marker for callers
  TKsObject* BCase = nullptr;  // the shunt's counterpart in the stored base case (getBCasePointer; its class, getBCasePo
  std::array<float, 11> blocks{};  // Mvar of one step of each block; negative for a reactor block
  std::array<std::int16_t, 11> steps{};  // number of steps of each block
  bool CanBeSwitchedInInnerPowerFlowLoop = false;  // the shunt may switch inside the inner power-flow loop
  float Old_VLow = 0;  // kept for callers outside this Part
  float Old_VHigh = 0;  // kept for callers outside this Part
  bool TimeDomainSelected = false;  // kept for callers outside this Part
  bool fForceSolutionIgnoreMinMax = false;  // property ForceSolutionIgnoreMinMax
  std::unique_ptr<std::vector<std::uint8_t>> PVTrackStatusVector;  // PV and QV tracking, temporary lists, the engine-side object and device owners, used by ; t
  std::unique_ptr<std::vector<float>> PVTrackTransfVector;  // PV and QV tracking, temporary lists, the engine-side object and device owners, used by ; t
  std::unique_ptr<std::vector<std::uint8_t>> QVTrackStatusVector;  // PV and QV tracking, temporary lists, the engine-side object and device owners, used by ; t
  std::unique_ptr<std::vector<float>> QVTrackTransfVector;  // PV and QV tracking, temporary lists, the engine-side object and device owners, used by ; t
  std::unique_ptr<std::vector<TKsObject*>> TemporaryObjectList;  // PV and QV tracking, temporary lists, the engine-side object and device owners, used by ; t
  TKsObject* fKsTxSwitchedShunt = nullptr;  // PV and QV tracking, temporary lists, the engine-side object and device owners, used by ; t
  std::unique_ptr<TDeviceOwnerList> fDevShuntOwner;  // PV and QV tracking, temporary lists, the engine-side object and device owners, used by ; t
  std::unique_ptr<TTSSwitchedShuntModelList> TSSwitchedShuntModelList;  // the shunt's transient-stability models; owned
  TVoltageControlGroup* fVoltageControlGroup = nullptr;  // property VoltageControlGroup; cleared when that object announces that it is freed (Obje
  float fGIC_G3Nominal = 0;  // GIC data ; fGIC_Scale true for a new shunt
  bool fGIC_Scale = false;  // GIC data ; fGIC_Scale true for a new shunt
  float fGIC_NeutralR = 0;  // GIC data ; fGIC_Scale true for a new shunt

  Ltype GetShuntObjectLType() const override { return ltshunt; }
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  using TPSShuntObject::GetFieldEnabled;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& reason) const override;
  std::uint8_t getStatus() const override { return fstatus; }

  // ---- Owners: up to four, else the owner of its bus
  bool GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const override;
  void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) override;
  std::unique_ptr<TDeviceOwnerList> ReleaseDeviceOwnerList() override;

  // ---- Operations other parts of the case model call
  // builds theMVARSCombinations, the sorted Mvar values reachable by combinations of the shunt's ...
  void CalculateMVARsEffect(double tolerance);
  // the wanted change of the regulated quantity, T − RV, with T = Vt for a continuous behaviour ...
  double CalculatedelVForShuntControl(double vt, double vth, double rv);
  // moves the shunt (or its group) by whole steps of its blocks towards the desired change within its ...
  bool ChangeShunt(double desiredChange, bool ignoreMinimumChange, TYBusStorage& ybus, double& actualChange, bool useLowHigh, double lowChangeToMeetVoltage, double highChangeToMeetVoltage, bool changeGroupIfAvailable, double& nominalValueForVoltageEstimate);
  // lstatus: byte; in-out YbsDg; YBusBuilt) -> sets the status and updates the admittance matrix ...
  void ChangeStatus(std::uint8_t newStatus, TYBusStorage& ybus);
  // true when the shunt is in service, regulates ssrtCustomControl with an expression name, and the ...
  bool CheckforCustomControl();
  // control mode byte: 0 Fixed, 1 Discrete, 2 Continuous, 3 Bus Shunt, 4 SVC
  std::uint8_t ConMode() const;
  // "Fixed", "Discrete", "Continuous", "Bus Shunt", "SVC Shunt"; empty for another mode.
  static std::string ControlStatusS(std::uint8_t mode);
  // in service, mode Discrete or a tsvsmo2 SVS, MaxMVR > MinMVR, option getSSContPFInnerLoop on and ...
  bool DiscreteShuntCanSwitchInInnerPFLoop();
  // counts reversals of the shunt's switching; at the oscillation limit (3) the shunt is set to fixed ...
  // Counts equal reversals of the change; at the third the shunt leaves automatic control
  // (fixed mode with setConModeFixed, else automatic control off), with a log line.
  void FixOscillations(double newDel, bool setConModeFixed);
  // for an SVS with \|SVDXc\| > 1e-6 and a bus voltage ≠ 0: V1 = getVdesired(true) / (1 + ...
  bool GetLineDropCompDerivatives(double& v1, double& dV1dV0, double& dV1dQ, double& dV0dQ, bool onlyCalculateV1);
  // the continuous range
  float GetMinContinuousElement() const;
  // the regulated quantity for the shunt's regulation type: the regulated bus's voltage, the Mvar of ...
  double GetRegValue();
  // whether a Discrete shunt uses its continuous element (always false for a tsvsmo2 SVS)
  bool GetUseContinuousElement() const;
  // upper / lower voltage of the regulation band; those of the shunt's control group when the case uses ...
  float GetVHigh() const;
  float GetVLow() const;
  // its present MW and Mvar
  float MVR() const;
  // its present MW and Mvar
  float MW() const;
  // the shunt's maximum Mvar (per unit)
  float MaxMVR(bool includeContinuousElement, bool includeFixedShunts) const;
  // The mirror image of MaxMVR: reactor blocks, the continuous minimum and fixed shunts.
  float MinMVR(bool includeContinuousElement, bool includeFixedShunts) const;
  int TotalSteps() const;
  double DeviceTotalMVACapacityPU(bool includeOutOfService, bool forDCPF) const override;
  // Block editing: zero blocks go; equal blocks join (adjacent ones only, or anywhere at the
  // last one's position).
  void ClearShuntZeroBlocks();
  void PackSameMVarBlocks(bool adjacent);
  void changeNomValueG(TYBusStorage& ybus, float newValue);
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  using TPSShuntObject::whoAmI;
  std::string whoAmI(TIDType IDby, int option) const override;
  // moves the shunt one block step up or down, updating the Y-bus diagonal when built; result true when ...
  bool MoveToNextStep(bool up, TYBusStorage& ybus);
  // The smallest nominal change worth making (per unit).
  double ChangeShuntDeadband() const;
  // The step value at or next to the nominal value (rounded to the closest, or down within 5 %).
  float NextStepOrSameStep(bool roundToClosest) const;
  // The nominal values reachable by moving k steps.
  void GetNominalValueRangeBySpecifiedNumberOfSteps(int k, double& maxNom, double& minNom) const;
  // The combination nearest an amount (within the tolerance, else the nearer neighbour).
  float CheckHowClosewithVector(double amount, double tolerance) const;
  // the nominal Mvar one block step up (Up true) or down from the present nominal value
  float NextStep(bool up) const;
  // in service including the status of its reference branch, and its bus in service
  bool Online() const;
  // a Discrete shunt not on custom control, or a tsvsmo2 SVS, takes its next step at or above its ...
  void RoundDiscreteUpToNextStep(TYBusStorage& ybus);
  // sets the control mode; unless IgnoreControlGroups, the case's control-group list becomes invalid
  void SetConMode(std::uint8_t mode, bool ignoreControlGroups);
  // for an SVS other than tsvsmo2 without a fake generator, creates one at the shunt's bus whose ...
  void SetFakeGenforSVCs(TBus* theRegBus);
  // regulated bus, the fake generator of an SVC shunt and wind coordination of a shunt
  void SetRegBus(TBus* bus);
  // The regulated bus of the full topology: while the case is consolidated the original bus,
  // otherwise the regulated bus. Setting it while consolidated keeps the bus as the original
  // and regulates its node.
  TBus* GetRegBusFullTopology() const;

  // ---- PV and QV studies
  // Monitoring choices, one bit each of PVMon.
  bool GetPVMonShuntActualMVR() const { return PVMonBit(1); }
  bool GetPVMonShuntActualMW() const { return PVMonBit(2); }
  bool GetPVMonShuntRegErr() const { return PVMonBit(3); }
  bool GetPVMonShuntRegVal() const { return PVMonBit(4); }
  bool GetPVMonShuntNominalMVR() const { return PVMonBit(5); }
  bool GetPVMonShuntNominalMW() const { return PVMonBit(6); }
  void SetPVMonShuntActualMVR(bool v) { SetPVMonBit(1, v); }
  void SetPVMonShuntActualMW(bool v) { SetPVMonBit(2, v); }
  void SetPVMonShuntRegErr(bool v) { SetPVMonBit(3, v); }
  void SetPVMonShuntRegVal(bool v) { SetPVMonBit(4, v); }
  void SetPVMonShuntNominalMVR(bool v) { SetPVMonBit(5, v); }
  void SetPVMonShuntNominalMW(bool v) { SetPVMonBit(6, v); }
  void initializePVMonitoring() override { PVMon = 0; }
  // The shunt's active dynamic model, whatever the field.
  TKsObject* GetTSGenericObjectByFieldState(TSGFieldType field) const override;
  // The limit track of a PV or a QV study (1 at minimum, 2 within range, 3 at maximum from each
  // recorded transfer level on); false and nil for other studies.
  bool GetPVQVTrackVectors(TKsAppType theType, std::vector<std::uint8_t>*& status, std::vector<float>*& transf);
  void InitializePVQVTrackVectors(TKsAppType theType);
  void CleanPVQVTrackVectors(TKsAppType theType);
  // The shunt's present limit state.
  std::uint8_t PresentLimitState() const;
  void RecordPVQVCurrentLimit(TKsAppType theType, float currentTransf, bool mustOrder);
  std::uint8_t GetPVQVLimitByteAtTransfer(TKsAppType theType, float transf) const;
  std::string GetPVQVLimitStringAtTransfer(TKsAppType theType, float transf) const;
  bool ShouldBeIncludedInTrackPVQVResults(TKsAppType theType, bool onlyIncludeIfChanging) const;

  // ---- Geomagnetically induced currents
  void GIC_ClearInput();
  // Per-phase DC resistance, ohms, from the three-phase conductance; 0 for no conductance.
  float GetGIC_R1Nominal() const;
  void SetGIC_R1Nominal(float r);
  // The conductance to ground in the GIC network: reactors only, scaled by the part in service,
  // in series with the neutral resistance.
  double GIC_G3Used() const;
  // Three-phase DC current to neutral, amperes.
  double GIC_DCAmpFlowToNeutral3() const;

 private:
  bool PVMonBit(int n) const { return (PVMon & (1u << (n - 1))) != 0; }
  void SetPVMonBit(int n, bool v) {
    PVMon = static_cast<std::uint8_t>(v ? PVMon | (1u << (n - 1)) : PVMon & ~(1u << (n - 1)));
  }

 public:
  void SetRegBusFullTopology(TBus* bus);
  // ties the shunt's status to a branch, updating the case's status-branch dictionary; nil unties it
  void SetStatusBranch(TTRLine* branch);
  // ignore the solution option) true for automatic control sctForce; for sctYes true when ...
  bool ShuntEnabledForControl(bool ignoreSolutionOptionsSSEnabled);
  // true for regulation types other than ssrtGenMVAr; for ssrtGenMVAr, true when generators regulate ...
  bool ShuntHasSomethingToControl(bool writeToLogOnError);
  // true when the shunt (or its group) is in service and RV lies outside the band, with the mode rules ...
  bool ShuntHasVoltageError(double rv);
  // true for an in-service shunt when: Discrete with fVHigh > fVLow and RV outside the band; Discrete ...
  bool ShuntNeedsToBeCheckedForAdjustment(double target, double rv);
  // the Mvar the shunt can still add (UpB = maximum minus nominal value) and remove (DownB = nominal ...
  void ShuntRange(double& upB, double& downB, bool useGroupIfAvailable);
  // the switched shunt's MW absorbed or Mvar injected, per unit; TSwitchedSHunt.MW, TSwitchedSHunt.MVR: ...
  double ShuntValue(TPowerType kind, bool getNominal, bool forDCPF) const;
  // fstatus = 1 and the branch the shunt's status follows (if any) is closed
  bool StatusIncludingReferenceLineStatusBoolean() const;
  // clears the shunt's link to a generator being destroyed
  void UnlinkGenWhichIsBeingDeleted();
  // re-orders the shunt's blocks so that negative blocks come before positive ones and logs "Warning: ...
  // True when no positive block precedes a negative one; else re-orders them and says so.
  bool ValidateNegativePositiveBlockOrder();
  // stores the new nominal Mvar and, when the Y-bus is built, corrects the diagonal entry of the ...
  void changeNomValue(TYBusStorage& ybus, float newValue);
  // TSwitchedShuntRegType (ssrtVoltage, ssrtGenMVAr, ssrtCustomControl)
  TSwitchedShuntRegType getRegType();
  // the targets and band, those of the shunt's control group when control groups are valid and in use; ...
  float getVdesired(bool enforceLimits) const;
  float getVdesiredHigh(bool enforceLimits) const;
};

enum TSwitchedShuntControlGroupErrorType : std::uint8_t {
  sscgnetNone, sscgnetBadRange, sscgnetBadRangeConflictsWithGen, sscgnetMixedRegType, sscgnetMultipleGroups,
  sscgnetOscillating, sscgnetDifferentIslands,
};

// Shunts that regulate one bus acting as one device.
class TSwitchedShuntControlGroup {
 public:
  bool HasAlreadySentControlConflictWarning = true;
  bool Enabled = true;
  TSwitchedShuntControlGroupErrorType GroupErrorType = sscgnetNone;
  std::vector<TSwitchedSHunt*> ShuntList;  // not owned
  std::vector<float> OriginalNominal;      // one per member
  TSwitchedSHunt* MasterShunt = nullptr;
  TBus* RegulatedBus = nullptr;
  float VHigh = 0, VLow = 0;
  float VDesired = 0, VDesiredHigh = 0;
  bool UseVDesiredHigh = false;
  bool ForceSolutionIgnoreMinMax = false;
  bool HasContinuousElement = false;
  double prevdel = 0;
  std::uint8_t OscCnt = 0;
  bool ShuntsNeedToBeSorted = false;

  // Inserts the shunt in member order and picks the master shunt.
  void AddShuntToGroup(TSwitchedSHunt* shunt, bool setGroupPointer);
  // The common band and targets from the members' own; a band that cannot hold disables the group.
  void DetermineRangeParameters();
  bool IShouldBeRetained() const;
  bool AllShuntsUsingSameRegulationMethod(TSwitchedShuntRegType& regType) const;
  void SetAllShuntGroupPointersToNil();
  void SetForceSolutionIgnoreMinMaxForAll(bool how);
  double GetTotalNominalMVar() const;
  double GetTotalMaxMVar() const;
  double GetTotalMinMVar() const;
  void ShuntRange(double& upB, double& downB) const;
  int GetIndexOfShunt(const TSwitchedSHunt* shunt) const;
  void GetDiscreteShunts(std::vector<TSwitchedSHunt*>& list) const;
  void GetContinuousShunts(std::vector<TSwitchedSHunt*>& list) const;
  bool AtLeastOneShuntChangedOutput() const;
  // Re-dispatches the members towards the group's new total: the discrete ones first, then the
  // continuous ones by their shares; true when a member moved.
  bool ChangeShunt(double desiredChange, bool ignoreMinimumChange, TYBusStorage& ybus, double& actualChange,
                   bool useLowHigh, double lowChange, double highChange, double& nominalValueForVoltageEstimate);
  // The group's third equal reversal in a row disables it.
  void FixOscillations(double newDel);
  void WriteErrorMessage();
  void WriteOutLogMessagesWithChanges() const;
};

// Whether a comes before b among the members of a control group.
bool SwitchedShuntGroupOrderBefore(const TSwitchedSHunt& a, const TSwitchedSHunt& b);

// The switched shunts of one bus (positions from 0); owns them.
class TSwitchedShuntList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TSwitchedSHunt* Item(int index) const;
  void Add(TKsOwned<TSwitchedSHunt> shunt);
  // Takes the shunt out without freeing it; null when it is not in the list.
  TKsOwned<TSwitchedSHunt> Remove(TSwitchedSHunt* shunt);
  // The shunt with that ID (trimmed, case-insensitive), or none.
  TSwitchedSHunt* SSFind(const std::string& id) const;
  // Appends the shunt; its position, -1 for none.
  int AddShunt(TKsOwned<TSwitchedSHunt> shunt);
  bool Online() const;
  TSwitchedSHunt* GetFirstControllableSS() const;
  double TotalMVACapacityPU(bool includeOutOfService, bool forDCPF) const;
  void DoClear() { items_.clear(); }

 private:
  std::vector<TKsOwned<TSwitchedSHunt>> items_;
};

// Links a fixed shunt to the static var compensator that switches it, while a case is read.
class TSwitchedShuntLinkerObject {
 public:
  TSwitchedSHunt* Shunt = nullptr;
  std::int32_t SVCBusNum = -999;
  std::string SVCID = "%%";
};
