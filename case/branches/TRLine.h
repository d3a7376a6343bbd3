// TTRLine: the AC branch of the case (a line, a transformer winding, a series capacitor or a
// switching device) between a from bus and a to bus, identified by the two buses and a
// circuit of at most two characters. The case owns its branches in a doubly linked chain;
// a branch owns its transformer record, its line shunts and its analysis vectors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "case/base/YBus.h"
#include "case/branches/BranchDataObject.h"
#include "case/branches/BranchTypes.h"
#include "case/branches/LODFData.h"

class TKsRecordReader;
class TLimitSet;
class TTSTRLineRelayModelList;
class TKsRecordWriter;

// Flag bits (from 1) of TTRLine_BooByte.
constexpr int kTRLineBitModified = 1, kTRLineBitFlagged = 2, kTRLineBitTCSC = 3, kTRLineBitStatusJustChanged = 4,
              kTRLineBitByPassJustChanged = 5, kTRLineBitNormallyOpen = 6, kTRLineBitFromToPQHaveBeenRead = 7;
// Flag bits (from 1) of fOPFConstraintByte.
constexpr int kTRLineOPFEnforceMVAEquality = 1, kTRLineOPFUnenforceableMVABaseCase = 2,
              kTRLineOPFUnenforceableMVACTG = 3, kTRLineOPFBindingMVABaseCase = 4, kTRLineOPFBindingMVACTG = 5;
// Flag bits (from 1) of TTRLine_TPBooByte.
constexpr int kTRLineTPBitInCTG = 2, kTRLineTPBitInCrtCTG = 3, kTRLineTPBitLineEnd = 4, kTRLineTPBitRemoved = 5,
              kTRLineTPBitModelPreventingConsolidation = 6, kTRLineTPBitIncrementalTPPreventingConsolidation = 7,
              kTRLineTPBitIncrementalTPPreventConsolidationClosedBreaker = 8;

class TTRLine : public TKsBranchDataObject {
 public:
  struct TClass : TKsBranchDataObject::TClass {
    using TKsBranchDataObject::TClass::TClass;
    int SupportsMultipleOwners() const override { return 8; }
    // Chooser texts, headers and descriptions of the end, flow and rating fields: the
    // field's text with the end, the kind of flow or the rating set.
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    void GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const override;
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
    bool HasSomeSecondaryFilterClasses() const override { return true; }
    int ClassLevelForSecondaryFilterClasses() const override { return 50; }
  };
  KS_CLASS(TTRLine, TKsBranchDataObject)

 public:
  TTRLine();
  // A new branch between two existing buses, linked into the chain at the cursor lines
  // (which then points to it). fromNum and toNum are accepted and not used.
  TTRLine(TBus* fromBus, TBus* toBus, const std::string& circuit, int btype, std::int32_t fromNum,
          std::int32_t toNum, double r, double x, double c, double tapRatio, double phaseDeg,
          const BranchLimitArray& limits, int status, TTRLine*& lines, bool setAsHead);
  // The Load constructor: one branch record of the binary case file. The bus numbers of the
  // two ends and of the regulated bus go back to the caller, which attaches the buses.
  TTRLine(TKsRecordReader& r, std::int32_t& fromBusNum, std::int32_t& toBusNum, std::int32_t& regBusNum);
  ~TTRLine() override;
  // The branch record at the writer's version.
  void Store(TKsRecordWriter& w) const override;
  // The branch key: the two bus numbers and the circuit.
  void StoreIDFields(TKsRecordWriter& w, bool asUnicode) const;

  // ---- Data
  TKsOwned<TKsObject> theGEBranchData;
  TKsObject* theSCBranchData = nullptr;
  std::string fPTIRAW_NAME;
  BranchLimitArray lim{};
  float fPTDFF = 0, fPTDFT = 0, fLODF = 0;
  float fSensdPdControl = 0, fSensdQdControl = 0, fSensdSdControl = 0, fSensdAmpdControl = 0;
  TTRLine* DummyMasterLine = nullptr;
  std::unique_ptr<std::vector<TTRLine*>> DummyLinesFrom;
  std::unique_ptr<std::vector<TTRLine*>> DummyLinesTo;
  ybspnt dgYBusF = nullptr, dgYBusT = nullptr;
  TBus* pfbs = nullptr;
  TBus* ptbs = nullptr;
  std::string circuit = " 1";
  TBus* OrigPfbs = nullptr;
  TBus* OrigPtbs = nullptr;
  std::string OrigCircuit;
  std::int16_t btype = 0;
  std::unique_ptr<TXFormer> pxf;
  T3WXFormer* xf3w = nullptr;
  bool FromEndMetered = true;
  TMSLine* TheMSLine = nullptr;
  TKsObject* BCase = nullptr;
  TTRLine* next = nullptr;
  TTRLine* prev = nullptr;
  std::int32_t PosIn = 0;
  ybspnt ybsf = nullptr, ybst = nullptr;
  bool IsSeriesCap = false;
  TKsOwned<TKsObject> ContingencyViolList;
  TKsOwned<TKsObject> SCOPFViolList;
  std::unique_ptr<std::vector<double>> SCOPFDCControlSense;
  std::unique_ptr<std::vector<double>> SCOPFDCBusSense;
  std::intptr_t tempfieldInt = 0;
  std::uint8_t StatusInCTG = 0;
  bool CTGHasSpecialLineRating = false;
  bool HasXOXRCard = false;
  std::int32_t emsfbusnum = 0, emstbusnum = 0;
  std::string emsCircuit;
  std::unique_ptr<std::vector<std::unique_ptr<TLineShunts>>> LineShuntList;
  float PRIVATE_r = 0, PRIVATE_x = 0, PRIVATE_g = 0, PRIVATE_c = 0;
  std::uint8_t PRIVATE_LineBypass = 1;  // 0 bypassed, 1 not bypassed
  float PRIVATE_TapRat = 1;
  double fStateFlow = 0;
  std::string PRIVATE_ConductorType, PRIVATE_TowerConfiguration;
  TValidBreakerForDerivedStatusType fValidBreakerForDerivedStatus = vbtValid;
  TBranchDeviceType fSpecifiedBranchDeviceType = btLine;
  std::string fEMSID, fEMSCBTyp, fEMSLineID, fEMSType, fEMSID2From, fEMSID2To, fEMSPSID;
  float orgx = 0;
  float BreakerDelayFrom = 0, BreakerDelayTo = 0;
  float phase = 0;  // degrees
  bool fConsolidateBranch = true;
  std::uint8_t ConsolidationStatus = 0;
  std::uint8_t InLines_Breakers_orConsBranches = 0;
  bool IncreaseImpedanceOnNotConsolidatedBreaker = false;
  bool OpenOrCloseBreakersAllow = true;
  double CachedInvXForDCPD = 0;
  std::unique_ptr<TDeviceOwnerList> fDevTRLineOwner;
  std::uint8_t fOPFConstraintByte = 0;
  std::uint8_t fMVABinding = 0;
  float MVAMarginalCost = 0;
  TKsOwned<TKsObject> PTDFFDL, PTDFTDL;
  std::int32_t LODFIndex = -1;
  std::unique_ptr<std::vector<float>> DCLODF;
  // Factors of this branch's outage on the monitored branches; nil until calculated.
  std::unique_ptr<TLODFData> LODFData;
  std::unique_ptr<TLODFDataMatrix> LODFDataMatrix;
  std::unique_ptr<std::vector<float>> LOAFData;
  float InitialCTGValue = 0, InitialATCValue = 0;
  std::unique_ptr<std::vector<float>> MultSensVector;
  std::uint8_t TTRLine_BooByte = 0, TTRLine_TPBooByte = 0;
  std::int16_t GEEPC_Section = -1;
  float length = 0;
  std::int32_t MonEle = 1;
  bool Shown = false;
  bool TimeDomainSelected = false, TimeDomainSelectedXF = false;
  std::int16_t PVMonBranchMW = 0, PVMonBranchMVR = 0, PVMonBranchMVA = 0, PVMonBranchPTDF = 0;
  bool PVMonBranchMWLoss = false, PVMonBranchMVRLoss = false, PVMonXfmrTap = false;
  double PRIVATE_FromP = 0, PRIVATE_ToP = 0, PRIVATE_FromQ = 0, PRIVATE_ToQ = 0;
  std::int32_t fClusterNum = -1;
  float fBranchCloseAngleThreshold = 0;
  TKsOwned<TKsObject> fLatLongLine;
  std::unique_ptr<std::vector<std::uint8_t>> PVTrackStatusVectorMvar, QVTrackStatusVectorMvar,
      PVTrackStatusVectorLim, QVTrackStatusVectorLim;
  std::unique_ptr<std::vector<float>> PVTrackTransfVectorMvar, QVTrackTransfVectorMvar, PVTrackTransfVectorLim,
      QVTrackTransfVectorLim;
  float MaxFlowOverAllContingencies = -1;
  std::string MaxFlowOverAllContingenciesName;
  std::unique_ptr<std::vector<TKsObject*>> TemporaryObjectList;
  TKsObject* fKsTxBranch = nullptr;
  std::unique_ptr<TTSTRLineRelayModelList> TSTRLineRelayModelList;
  float fGIC_DCAmps_F3 = 0, fGIC_DCAmps_T3 = 0, fGIC_G3 = 0, fGIC_DCVoltInput = 0;
  TKsObject* fGIC_InputVoltObject = nullptr;
  bool fGIC_UsePFR = true;
  float fGIC_CustomR1 = 0;
  float GICGeoMagneticScalar = 0, GICGeographicScalar = 0;
  TKsOwned<TKsObject> fDFacts;
  TKsObject* Indication = nullptr;
  bool fVqDisableReclosing = false;

  // ---- Lifecycle and identity
  void SetTheFields(double r, double x, double c, double tapRatio, double phaseDeg, const BranchLimitArray& limits,
                    int status);
  // Links the branch into the chain at the cursor: in front of it when setAsHead or the chain
  // is empty, else right after it; the cursor then points to this branch.
  void InsertIntoLines(TTRLine*& lines, bool setAsHead);
  void Assign(const TKsObject& source);
  void ObjectNotify(TKsObject* notifier, TNotificationType notification) override;
  std::string whoAmI(TIDType IDby, int option) const override;
  std::string whoAmI(std::int32_t busLoc, TIDType idBy, int option) const override;
  int whoAmINumericCompare(const TKsObject& other) const override;
  // The buses key texts name: those from before consolidation while the case is not in its
  // full topology.
  void BusesForKeyText(const TBus*& fromBus, const TBus*& toBus) const;
  // The circuit without leading and trailing characters of code 32 or lower.
  std::string TrimmedCircuit() const;
  double GetUniqueCode(double position) const;
  TTRLine* FindInNewPS(TPowerSystem* newPS) const;
  bool CircuitsIdentical(const std::string& theCircuit) const;
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  void MoveToPnode(bool setOrigData, std::uint8_t side);
  void MoveToOrigBus(std::uint8_t side);
  void InterchangeFromToBuses() { std::swap(pfbs, ptbs); }
  TBus* OriginalFromBus() const;
  TBus* OriginalToBus() const;
  std::string OriginalCircuit() const;

  // ---- Bus-side queries
  TBus* OtherEnd(const TBus* oneEnd) const;
  TSubstation* OtherSubstation(const TSubstation* substation) const;
  TBus* HighNomVoltageBus() const;
  double NominalTurnsRatio(TBus*& highBus) const;
  TBus* LowNumZBRBus() const;
  TBus* HighNumZBRBus() const;
  std::int32_t MinBusNum() const;
  float MaxNomVoltage(float excludeMin = 0, float excludeMax = 0) const;
  float MinNomVoltage() const;
  bool IsMSLine(bool& isStartOrEnd) const;
  bool InBusGroup(const TKsObject* group) const;
  bool IsParallel(const TTRLine* other) const;
  float getMinPUTerminalVoltage() const;
  // Nominal kV of the from (or to) bus; 0 without the bus.
  double TerminalNomKV(bool fromEnd) const;
  float getMaxPUTerminalVoltage() const;

  // ---- Flags
  bool OPFConstraintBit(int bit) const { return (fOPFConstraintByte >> (bit - 1)) & 1u; }
  void SetOPFConstraintBit(int bit, bool value);
  bool FlagBit(int bit) const { return (TTRLine_BooByte >> (bit - 1)) & 1u; }
  void SetFlagBit(int bit, bool value);
  bool TPFlagBit(int bit) const { return (TTRLine_TPBooByte >> (bit - 1)) & 1u; }
  void SetTPFlagBit(int bit, bool value);
  bool StatusJustChanged() const { return FlagBit(kTRLineBitStatusJustChanged); }
  void StatusJustChangedSet(bool value) { SetFlagBit(kTRLineBitStatusJustChanged, value); }
  bool ByPassJustChanged() const { return FlagBit(kTRLineBitByPassJustChanged); }
  void ByPassJustChangedSet(bool value) { SetFlagBit(kTRLineBitByPassJustChanged, value); }
  bool NormallyOpen() const { return FlagBit(kTRLineBitNormallyOpen); }
  void NormallyOpenSet(bool value) { SetFlagBit(kTRLineBitNormallyOpen, value); }
  bool InCTG() const { return TPFlagBit(kTRLineTPBitInCTG); }
  void InCTGSet(bool value) { SetTPFlagBit(kTRLineTPBitInCTG, value); }
  bool LineEnd() const { return TPFlagBit(kTRLineTPBitLineEnd); }
  void LineEndSet(bool value) { SetTPFlagBit(kTRLineTPBitLineEnd, value); }
  bool ModelPreventingConsolidation() const { return TPFlagBit(kTRLineTPBitModelPreventingConsolidation); }
  void ModelPreventingConsolidationSet(bool value) { SetTPFlagBit(kTRLineTPBitModelPreventingConsolidation, value); }
  bool IncrementalTopologyProcessingPreventingConsolidation() const {
    return TPFlagBit(kTRLineTPBitIncrementalTPPreventingConsolidation);
  }
  void IncrementalTopologyProcessingPreventingConsolidationSet(bool value) {
    SetTPFlagBit(kTRLineTPBitIncrementalTPPreventingConsolidation, value);
  }
  bool IncrementalTPPreventConsolidationClosedBreaker() const {
    return TPFlagBit(kTRLineTPBitIncrementalTPPreventConsolidationClosedBreaker);
  }
  void IncrementalTPPreventConsolidationClosedBreakerSet(bool value) {
    SetTPFlagBit(kTRLineTPBitIncrementalTPPreventConsolidationClosedBreaker, value);
  }

  // ---- Impedance, tap and device type
  float r() const { return PRIVATE_r; }
  float x() const { return PRIVATE_x; }
  float g() const { return PRIVATE_g; }
  float c() const { return PRIVATE_c; }
  float taprat() const { return PRIVATE_TapRat; }
  std::uint8_t LineByPass() const { return PRIVATE_LineBypass; }
  // A magnitude below 1e-7 (R) or 1e-5 (X) becomes that minimum; X keeps the value given in
  // orgx.
  void SetR(double value);
  void SetX(double value);
  void SetC(double value) { PRIVATE_c = static_cast<float>(value); }
  void SetG(double value) { PRIVATE_g = static_cast<float>(value); }
  // A ratio other than 1 on a branch without transformer data creates it.
  void SetTapRat(double value);
  void SetLineByPass(std::uint8_t value) { PRIVATE_LineBypass = value; }
  // True creates transformer data (and makes the branch a transformer); false frees it and
  // resets the tap ratio to 1.
  void SetIsXF(bool value);
  bool GetIsXF() const { return pxf != nullptr; }
  bool IsXF() const { return GetIsXF(); }
  bool IsLTC() const { return pxf != nullptr && btype == kXFTypeLTC; }
  bool IsPhaseShifter() const { return pxf != nullptr && btype == kXFTypePhase; }
  TBranchDeviceType BranchDeviceType() const;
  TBranchDeviceType SpecifiedBranchDeviceType() const { return fSpecifiedBranchDeviceType; }
  void SetSpecifiedBranchDeviceType(TBranchDeviceType type) { fSpecifiedBranchDeviceType = type; }
  // Sets the specified type from custom strings 0 to 2 ("breaker", "zbr", "line",
  // "transformer", first match); a series capacitor or transformer keeps its own type.
  void SetBranchDeviceTypeFromCustomString();
  static std::string BranchDeviceTypeString(TBranchDeviceType type);
  // The type a text names by its first letters; isValid false (and btLine) for none.
  static TBranchDeviceType DecodeBranchDeviceTypeString(const std::string& text, bool& isValid);
  bool IsSwitchingDevice() const { return ::IsSwitchingDevice(BranchDeviceType()); }
  bool ConsolidateBranch() const { return fConsolidateBranch && IsSwitchingDevice(); }
  int BranchMeetsSpecialFilterByBusLoc(int checkParticularType) const;
  void SetXFMagnetizingImp(double g, double b, double gicFactor);
  void dgExtraRX(double& extraR, double& extraX) const;
  bool IsDummyLine() const { return DummyMasterLine != nullptr; }
  static void AddDummyLine(std::vector<TTRLine*>& list, TTRLine* line);
  // Creates the list when there is none yet.
  static void AddDummyLine(std::unique_ptr<std::vector<TTRLine*>>& list, TTRLine* line);
  // The buses standing for this branch's ends in the network with dummy lines grouped.
  TBus* dgPfbs() const;
  TBus* dgPtbs() const;
  // True when a dummy line at that end is fully open.
  bool dgFromEndOpen() const;
  bool dgToEndOpen() const;
  // The status code of the whole group for admittance stamping: the branch's own status
  // unless it is fully closed; then 1, 3 (from end open), 2 (to end open) or 0 (both).
  int dgStatus() const;
  double RBeingUsed(bool doFullDummyGroup) const;
  double XBeingUsed(bool doFullDummyGroup) const;
  void RXBeingUsed(double& r, double& x, bool doFullDummyGroup = false, bool specifyCorrectionValue = false,
                   double correction = 1.0) const;
  double TotalXforDCPF() const;
  double InvXForDCPD(int matrixType) const;
  bool IsZBR(bool checkShuntsAndTaps, double threshold) const override;
  bool LineOKforDFACTS() const;
  std::string MsgWhyLineIsNotOKForDFACTS() const;

  // ---- Status, switching and topology
  std::uint8_t getStatus() const override { return fStatus; }
  bool Energized() const;
  bool Online() const { return Energized(); }
  // The branch and both buses are in service in the last linear contingency evaluation.
  bool OnlineInLinearCTG() const;
  // Both buses are out of service and the device may be closed with the breakers around it.
  bool LineEligibleForClosingWithBreakers() const;
  // Breakers and load-break disconnects are switched by automatic actions.
  bool IsBranchThatCanBeAutoSwitched() const;
  // Only breakers decide the derived status of the devices behind them.
  bool IsBreakerForDeviceStatus() const { return BranchDeviceType() == btBreaker; }
  bool DeviceIsEnergized() const override;
  // The status as the breakers around the branch leave it, evaluated once and cached.
  std::uint8_t GetDerivedStatus() const;
  std::uint8_t GetDerivedStatusInLinearCTG() const;
  void ClearDerivedStatus(bool someBreakersExist);
  // The status in an output: the base case's for otBase (when the branch has one), else its own.
  std::uint8_t otGetStatus(int outputType) const;
  bool otFullyClosed(int outputType) const { return otGetStatus(outputType) == 1; }
  // Whether both ends lie in one viable island (theIsland), or the question does not arise.
  bool InSameIslandForTLRCalculation(TIsland*& theIsland) const;
  // Another closed switching device joins the same two buses.
  bool HasParallelSwitchThatIsClosed() const;
  TTRLine* GetParallelBreaker() const;
  // Another AC branch between the same two buses has the status.
  bool HasParallelLine(std::uint8_t withStatus) const;
  bool OPFEnforceMWLimit(bool opfBranchUseMW) const { return opfBranchUseMW || IsPhaseShifterOPFControl(); }
  // The phase shifter's position in the DC B matrix when it is active for control, else 0.
  std::int32_t ActiveJacobianPhaseShifter() const;
  void InitTCSC(double txsc, double tmin, double tmax);
  static std::string BranchMeetsSpecialFilterByBusLocDescription(int checkParticularType);
  // The flow report line of the branch seen from the from bus (odd poutType) or the to bus;
  // tmw and tmvr get that end's MW and Mvar.
  std::string Pout(int outputType, int poutType, bool justShowDCPF, double& tmw, double& tmvr, bool includeGICFlows,
                   bool gicAutoXFNeutral) const;

  // ---- Grouping, names and field enablement
  std::string NameAssociatedAreas() const;
  std::string NameAssociatedSubstations() const;
  // The group of the metered end; none for a branch inside one group when justTies.
  TArea* IdentifyArea(bool justTies, bool& aTie) const;
  TZone* IdentifyZone(bool justTies, bool& aTie) const;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& reason) const override;
  using TPSElement::GetFieldEnabled;

  // ---- Filters, sorting and data maintainers
  bool DisplayFilter() const override;
  void setPreFilter(bool value) override;
  // By from bus number, to bus number, then circuit byte-wise; -1, 0 or 1.
  static int Compare(const TTRLine& left, const TTRLine& right);
  bool HasEquivalentLineID() const;
  TKsObject* GetDataMaintainerUsed(std::string& theDescription) const override;
  // Changes the status with its Y-bus contribution; false when the status already is lstatus.
  bool ChangeStatus(TYBusStorage& ybus, std::uint8_t lstatus, bool ignoreMSLine = false);
  bool ChangeLineBypass(TYBusStorage& ybus, std::uint8_t bypass);
  // Either end bus is radial by the bus's own test.
  bool IsRadial(bool ignoreStatus, int levelsToCheck) const;
  bool IncludeInEquiv(int eCode) const;

  // ---- Admittance and Y-bus updates
  // Adds the branch's block for the status to the outputs (zeroed first when initialize):
  // 11 the to bus's diagonal, 12 the to-row/from-column entry, 21 the from-row/to-column
  // entry, 22 the from bus's diagonal.
  void YNode(std::uint8_t lineStatus, double& g11, double& b11, double& g12, double& b12, double& g21, double& b21,
             double& g22, double& b22, bool initialize, bool ignoreCharging = false, bool doFullDummyGroup = false,
             bool specifyCorrectionValue = false, double correction = 1.0) const;
  // The block seen from nearBus: its diagonal and its entry towards farBus; false when nearBus
  // is neither end.
  bool YNodeNear(std::uint8_t lineStatus, const TBus* nearBus, TBus*& farBus, double& gnn, double& bnn, double& gnf,
                 double& bnf, bool ignoreCharging) const;
  // Each change below subtracts the branch's block from a built Y-bus, applies the change and
  // adds the new block back; the forms without a Y-bus use the case's.
  void UpdateYBus(TYBusStorage* ybus, double newTap, double newPhase, double newR, double newX, double newC,
                  double newG, std::uint8_t newLineBypass, bool specifyCorrectionValue = false,
                  double correction = 1.0);
  void UpdateYBus(double newTap, double newPhase, double newR, double newX, double newC, double newG,
                  std::uint8_t newLineBypass, bool specifyCorrectionValue = false, double correction = 1.0) {
    UpdateYBus(CaseYBus(), newTap, newPhase, newR, newX, newC, newG, newLineBypass, specifyCorrectionValue,
               correction);
  }
  void ChangeRAndUpdateYBus(double value, TYBusStorage* ybus);
  void ChangeXAndUpdateYBus(double value, TYBusStorage* ybus);
  void ChangeCAndUpdateYBus(double value, TYBusStorage* ybus);
  void ChangeGAndUpdateYBus(double value, TYBusStorage* ybus);
  void ChangeTapRatAndUpdateYBus(double value, TYBusStorage* ybus);
  void ChangePhaseAndUpdateYBus(double value, TYBusStorage* ybus);
  void ChangeByPassAndUpdateYBus(std::uint8_t value, TYBusStorage* ybus);
  void ChangeRAndUpdateYBus(double value) { ChangeRAndUpdateYBus(value, CaseYBus()); }
  void ChangeXAndUpdateYBus(double value) { ChangeXAndUpdateYBus(value, CaseYBus()); }
  void ChangeCAndUpdateYBus(double value) { ChangeCAndUpdateYBus(value, CaseYBus()); }
  void ChangeGAndUpdateYBus(double value) { ChangeGAndUpdateYBus(value, CaseYBus()); }
  void ChangeTapRatAndUpdateYBus(double value) { ChangeTapRatAndUpdateYBus(value, CaseYBus()); }
  void ChangePhaseAndUpdateYBus(double value) { ChangePhaseAndUpdateYBus(value, CaseYBus()); }
  void ChangeByPassAndUpdateYBus(std::uint8_t value) { ChangeByPassAndUpdateYBus(value, CaseYBus()); }
  void ChangeXFTableNumAndUpdateYBus(std::int32_t number);
  void ChangeDFactsObjectAndUpdateYBus(bool& changed, bool& usingTempMode);
  void ChangeDFactsToValueAndUpdateYBus(double x);
  void ChangeDFactsToValueAndUpdateYBusEnforceLimits(double x, int& atLimit);
  void ForceDFactsToZeroAndUpdateYBus();
  // Runs the change between taking the branch out of the built Y-bus and putting it back.
  void ChangeSeriesTermsAndUpdateYBus(TYBusStorage* ybus, const std::function<void()>& change);
  // Runs change between taking the branch's self terms out of a built Y-bus's diagonal and
  // putting the new ones back (for changes that touch only the self terms).
  void ChangeSelfTermsAndUpdateYBus(TYBusStorage* ybus, const std::function<void()>& change);
  void SubtractOriginalLineShuntsFromYBus(TYBusStorage& ybus, bool updateYBus);
  void AddNewLineShuntsToYBus(TYBusStorage& ybus, bool updateYBus);
  // The case's Y-bus; none until the container holds it.
  TYBusStorage* CaseYBus() const;

  // ---- Flows, currents and losses (per unit)
  void PQ(const TBus* nearBus, double& p, double& q, bool forDCPF, bool ignoreStatus = false) const;
  double MW(const TBus* bus, bool forDCPF) const;
  double MVR(const TBus* bus, bool forDCPF) const;
  double MVA(const TBus* bus, bool forDCPF) const;
  double MWIgnoreStatus(const TBus* bus, bool forDCPF) const;
  double MWDCFrom() const;
  double MaxMVA(bool forDCPF) const;
  double Amps(const TBus* nearBus, bool forDCPF) const;
  double ActAmps(const TBus* bus, bool forDCPF) const;
  double AmpPUBase(const TBus* bus, bool forDCPF) const;
  void Losses(double& pLoss, double& qLoss, bool includeShunts, bool forDCPF) const;
  void LossesOnSeriesRandXOnly(double& pLoss, double& qLoss, bool forDCPF) const;
  // The flow from nearBus into the branch (per unit) from the present bus voltages; 0 for a
  // bus that is no end of the branch.
  void CalculatePQAtBus(const TBus* nearBus, double& p, double& q, bool forDCPF) const;
  void CalculatePQAtFromTo(bool forDCPF);
  void CalculatePQAtFromToIfValueHaveNotBeenRead(bool forDCPF);
  void SetBreakerPQ(double p, double q);

  // ---- Sensitivities (per unit flows; per radian of phase or angle, per unit of tap)
  // Derivatives of the closed branch's series block (YNode's index convention) with respect
  // to the tap ratio and the phase shift; shunts and charging do not depend on either.
  void dYNodedTap(double& dG11, double& dB11, double& dG12, double& dB12, double& dG21, double& dB21, double& dG22,
                  double& dB22) const;
  void dYNodedPhase(double& dG11, double& dB11, double& dG12, double& dB12, double& dG21, double& dB21,
                    double& dG22, double& dB22) const;
  // Adds the correction table's term for a closed, not bypassed transformer with a table.
  void dYNodedXFCorrection(double cosPhase, double sinPhase, double& dG11, double& dB11, double& dG12, double& dB12,
                           double& dG21, double& dB21, double& dG22, double& dB22) const;
  // End-flow derivatives with respect to the tap (tapmag) or the phase.
  void dPQdTap(Complex& bMismatchF, Complex& bMismatchT, bool tapmag) const;
  void DCdPQdTap(double& dPFrom, double& dPTo) const;
  // The series admittance over the tap differentiated by X.
  void dGBdXSC(double& dG, double& dB) const;
  void dEqvPQdXsc(double& dPf, double& dQf, double& dPt, double& dQt) const;
  // Derivatives of the flows at nearBus with respect to the series reactance.
  void dPQdX_direct(const TBus* nearBus, double& dp, double& dq) const;
  double DCdPQdX_direct(const TBus* nearBus) const;
  void dPQdXFTap(const TBus* nearBus, OPFType type, bool forDCPF, double& dp, double& dq) const;
  void d2PQdXFTap2(const TBus* nearBus, OPFType type, bool forDCPF, double& d2p, double& d2q) const;
  float dMVA2dXFTap(const TBus* nearBus, OPFType type, bool forDCPF) const;
  // The near-end flow differentiated by theBus's voltage magnitude or angle.
  void dPQdVoltPolar(const TBus* nearBus, const TBus* theBus, OPFType type, bool forDCPF, double& dp, double& dq,
                     bool ignoreStatus) const;
  double dMVAdVoltPolar(const TBus* nearBus, const TBus* theBus, OPFType type, bool forDCPF,
                        bool ignoreStatus) const;
  double dMVA2dVoltPolar(const TBus* nearBus, const TBus* theBus, OPFType type, bool forDCPF) const;
  // Accumulates the derivatives of the flow measured at theBus (0 MW, 1 Mvar, 2 MVA) with
  // respect to both end buses' angle (real part) and magnitude (imaginary part).
  void dFlowdVoltPolarSetBMismatch(int flowType, bool posFlowIntoLine, const TBus* theBus, bool forDCPF,
                                   Complex& bMismatchF, Complex& bMismatchT, bool ignoreStatus,
                                   double multiplier) const;
  void DCdFlowdVolt(const TBus* theBus, std::int32_t& psPos, double& fromValue, double& toValue, double& psValue,
                    bool ignoreStatus, double multiplier) const;
  // Flow changes for rectangular voltage changes, given or taken from a bus vector (real part
  // the real voltage, imaginary part the imaginary voltage).
  void dFlowdVolt(bool isEnergized, const TBus* nearBus, double& dp, double& dq, double& damp,
                  const BusComplex& dVolt) const;
  void dFlowdVoltDVoltDirect(bool isEnergized, const TBus* nearBus, double& dp, double& dq, double& damp,
                             double dEnear, double dFnear, double dEfar, double dFfar) const;
  // Flow change for polar changes (angle in the real part, magnitude in the imaginary part).
  void dFlowdVoltPolar(bool isEnergized, const TBus* nearBus, double& dp, double& dq, double& damp,
                       const BusComplex& dVolt, bool forDCPF) const;
  double dFlowdAngleDC(std::uint8_t localMatrixType, bool isEnergized, const TBus* nearBus,
                       const std::vector<double>& dAngle, double dPhase) const;
  // The two sections of the branch tapped at tapPercent of its length from the from end.
  void GetImpedancesForTap(TTRLine& line1, TTRLine& line2, double tapPercent, bool estimateVoltageAtNewBus) const;
  bool IsPhaseShifterOPFControl() const;
  void CalculatedPQdControl(const BusComplex& bMismatch, double& dp, double& dq, bool posFlowIntoLine,
                            const TBus* nearBus, double dataMultiplier) const;
  double CalculatedPdControlDC(const std::vector<double>& pMismatch, const TBus* nearBus,
                               double dataMultiplier) const;

  // ---- Ratings and limits (ratings per unit of the system MVA base)
  const BranchLimitArray& GetLimArray() const { return lim; }
  void GetLimits(BranchLimitArray& limits) const { limits = lim; }
  void SetLimitArray(const BranchLimitArray& limits) { lim = limits; }
  void SetLimits(const BranchLimitArray& limits) { lim = limits; }
  // Sets rating 1 to 15; other numbers are ignored.
  void SetLim(int ratingSet, float value);
  // Sets rating 1 to 15 from amperes at the from bus's nominal voltage.
  void SetLimAmp(int ratingSet, float amps);
  // Rating 1 to 15 as stored; 0 the most restrictive one; anything else 0.
  float GetLimSpecified(int ratingSet) const;
  float GetLim() const { return GetLimSpecified(TheRatingSet()); }
  double GetLimSpecifiedAmp(int ratingSet) const;
  // The smallest positive rating, 0 when none is positive.
  float MostRestrictiveLimit() const;
  // The limit group the branch's settings come from (|MonEle|, 0 counts as group 1); none
  // without a case.
  TLimitSet* LimitGroup() const;
  int TheRatingSet() const;
  int TheCTGRatingSet() const;
  void SetTheRatingSet(int ratingSet);
  double TheBranchLimPercent() const;
  int TheLimBranchAmpMVA() const;
  double GetTheLim(int outputType, int ratingSet) const;
  double GetTheLimAmp(int outputType, int ratingSet, const TBus* nearBus) const;
  double GetPercent(int ratingSet, const TBus* nearBus, bool forDCPF) const;
  // The larger percent loading of the two ends.
  double MaxPercent(int ratingSet, bool forDCPF) const;
  // Amperes are used where the group asks for them and the branch is a line between buses
  // of one non-zero nominal voltage.
  bool UsesAmpLimits(int limBranchAmpMVA) const;
  // The rating in amperes (UsesAmpLimits) or in power units.
  double GetLimAmpMVA(int ratingSet, int limBranchAmpMVA) const;
  // Whether the branch's limits are monitored and reported for the analysis.
  bool ReportLimits(TKsAppType theApp, bool ignoreRadials, bool checkMonEle, bool ignoreStatus) const;
  bool MonitorActual() const;
  bool ViolatedNormalInPresentCase() const;
  bool LimitViolation(bool forDCPF, bool useMW, int limBranchAmpMVA, int limBranchEndMonitor, int branchLimitSet,
                      double branchLim, TypeOfLimitViol& theLimitType, double& value, double& limit,
                      const TBus*& theEnd) const;
  void LimitFLows(bool forDCPF, bool useMW, int limBranchAmpMVA, int limitSet, double& fromFlow, double& toFlow,
                  double& tLim, bool& inMVA) const;
  // Whether the field's value at the location is shown as violated.
  bool LimitViolField(TSGFieldType field, std::int32_t location) const;
  double GetPercentForPieChart(int outputType, const TBus* nearBus, int pieChartStyle, int pieChartShowMax) const;
  std::uint8_t MVABinding(float theLimit) const;
  static std::string MVABindingString(std::uint8_t state);
  bool SetMVABinding(double theFlow, double theLimit, double autoReleasePercent);
  bool HasTapOrPhaseInBaseCase() const;

  // ---- Operating-limit estimates and line parameters (per unit, radians)
  // The limiting operating point at each end where the power circle meets the limit circle;
  // direction > 0 asks for the largest from-end MW.
  void DetermineIntersectionOfOperatingCircleAndLimitingCircle(float direction, float sMax, bool useAmpLim,
                                                               float& ppf, float& qqf, float& ppt,
                                                               float& qqt) const;
  void DetermineMVAREstimateUsingPowerCircles(float newMWFrom, float newMWTo, float& qFrom, float& qTo) const;
  float GetCVoltMWLimit(int limBranchAmpMVA, int limitSet) const;
  // Surge impedance loading in MW; 0 where the line has no charging and conductance or no
  // impedance.
  double CalculateSurgeImpedanceLoading() const;
  void CalculateOpenEndedChargingAmpsAtNominal(double& fromChargeAmps, double& toChargeAmps, double& fromVoltPu,
                                               double& toVoltPu) const;
  static void CalculateDistributedLineParametersFromEquivalent(KsDComplex& gammaLength, KsDComplex& zc, double r,
                                                               double x, double g, double b);
  bool GetDistributedLineParameters(KsDComplex& gammaLength, KsDComplex& zc) const;
  bool OKToEstimateVoltageAtNewBus() const;
  // The voltage magnitude at numPts points evenly along the line (fractions 0 to 1).
  bool GetLineVoltageProfile(int numPts, std::vector<double>& fractions, std::vector<double>& voltages) const;

  // ---- Transfer sensitivities and GIC
  // The stored PTDF; 0 when not energized.
  double PTDFF(bool isEnergized) const;
  double PTDFT(bool isEnergized) const;
  void SetPTDFF(float value) { fPTDFF = value; }
  void SetPTDFT(float value) { fPTDFT = value; }
  void FlipPTDFSigns() {
    fPTDFF = -fPTDFF;
    fPTDFT = -fPTDFT;
  }
  // The transfer that brings the from-end MW to the rating (1e10 without sensitivity).
  double PTDFMaxFlow(int branchLimitSet, bool forDCPF) const;
  bool PTDFIntoBus(const TBus* bus, double zeroTol, double& ptdf, bool& isZero) const;
  float MWMileContrib(bool aTie, bool atFromEnd, float transSize, float theLength, bool onlyIncrease,
                      bool discountReductions, bool forDCPF) const;
  // The LODF, relative to the outaged line's own when that line is open.
  double GetLODF() const;
  double StoredLODF() const { return fLODF; }
  void SetLODF(float value) { fLODF = value; }
  double LODFCTGMW(const TBus* nearBus) const;
  float GetGICDCAmpsFrom() const;
  float GetGICDCAmpsTo() const;
  void GIC_ClearInput();
  float getTotalLineShuntGIC_From3() const;
  float getTotalLineShuntGIC_To3() const;
  // DC resistance per phase (ohms) from the power flow, and the one used.
  double GIC_PFR1() const;
  double GIC_UsedR1() const;
  // Three-phase DC conductance (S); stored in fGIC_G3.
  double GIC_Get3PhaseGMhosLine();
  float GIC_DCAmpFlowFromToTo() const;
  // Signed per-unit fault current at the end; 0 until fault results exist.
  double FaultPUAmps(int thePhase, const TBus* nearBus) const;

  // ---- PV and QV tracking (kind false: tap state, true: limit state)
  static void TogglePVMonitoring(std::int16_t& theParam, std::string& theString);
  bool GetPVQVTrackVectors(TKsAppType theType, bool limitKind, std::vector<std::uint8_t>*& statuses,
                           std::vector<float>*& transfers);
  void InitializePVQVTrackVectors(TKsAppType theType, bool limitKind);
  void CleanPVQVTrackVectors(TKsAppType theType, bool limitKind);
  void RecordPVQVCurrentLimit(TKsAppType theType, bool limitKind, float currentTransf, bool mustOrder);
  std::uint8_t GetPVQVLimitByteAtTransfer(TKsAppType theType, bool limitKind, float transf) const;
  std::string GetPVQVLimitStringAtTransfer(TKsAppType theType, bool limitKind, float transf) const;
  bool ShouldBeIncludedInTrackPVQVResults(TKsAppType theType, bool limitKind, bool onlyIncludeIfChanging) const;

  // ---- Line shunts
  bool HasLineShunts() const { return LineShuntList != nullptr; }
  TLineShunts* GetLineShunt(const std::string& id, bool atFromBus) const;
  std::string GetNextAvailID(bool atFromBus) const;
  TLineShunts* SetLineShunts(float g, float b, const std::string& id, bool atFromBus, std::uint8_t status,
                             bool writeToLogIfDuplicate);
  TLineShunts* SetLineShunts(float g, float b, const std::string& id, bool atFromBus, std::uint8_t status,
                             bool writeToLogIfDuplicate, bool& isNewShunt);
  void ClearLineShunts(bool fromShunts, bool toShunts);
  void RemoveLineShunts(bool fromShunts, bool toShunts) { ClearLineShunts(fromShunts, toShunts); }
  void CloneLineShunts(const TTRLine& source, bool fromValues, bool toValues);
  void FlipLineShuntLists();
  float FromEndShunt(TPowerType type, bool getNom) const;
  float ToEndShunt(TPowerType type, bool getNom) const;
  float gf() const { return FromEndShunt(ptP, true); }
  float bf() const { return FromEndShunt(ptQ, true); }
  float gt() const { return ToEndShunt(ptP, true); }
  float bt() const { return ToEndShunt(ptQ, true); }

  // ---- Identity texts of windings and sections
  // keyFieldStatus 0 writes primary keys, 1 secondary.
  std::string WhoAmISimpleSpecial3WXF(std::uint8_t keyFieldStatus) const;
  std::string WhoAmISimpleSpecialMSLine(std::uint8_t keyFieldStatus, bool nearIsFrom) const;
  std::string WhoAmISimpleString() const override;
  // ---- Filters of related classes and the label from the buses' labels
  bool MeetsFilter(const TKsObject* filter) const override;
  using TKsObject::MeetsFilter;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;
  std::string GetPrimaryLabelFromRelatedObjects() const override;
  std::string WhoAmISimpleStringSecondary() const override;
  std::string ObjectNameForWhoAmI() const override { return BranchDeviceTypeString(BranchDeviceType()); }

  // ---- Owners
  bool GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const override;
  void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) override;
  std::unique_ptr<TDeviceOwnerList> ReleaseDeviceOwnerList() override;

  // ---- Field access
  // The authority to enter the fields that depend on the transformer record.
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  // Toggles of the automatic control and the control type, and when a branch may switch
  // between line and transformer.
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  bool CanSwitchTransformer() const;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const override;
  // Makes the branch a transformer with the default record and a fixed control type.
  void SwitchTransformerOn();
  // The control type named by its first letter (F, L, M, P in either case); without a record
  // L, M and P create one of that kind. Other letters change nothing.
  void SetControlTypeByLetter(char letter);
  // "Fixed", "LTC", "Mvar" or "Phase" for control types 0, 2, 3 and 4; empty otherwise.
  static std::string GetLineXFTypeString(int type);
  // "Closed" (1), "Open From" (2), "Open To" (3), else "Open".
  static std::string DerivedStatusString(std::uint8_t status);

  IKsDataModel* getDataModel() const override;
  TKsObject* getBCasePointer() const override { return BCase; }

};

// Takes a branch out of the doubly linked chain whose first element is head.
void UnlinkBranchFromChain(TTRLine*& head, TTRLine* line);

// Whether a two-ended element passes the area and zone display filters when one terminal bus
// passes (true at start) or only when both do.
bool BranchDisplayFilterEitherEnd();
void SetBranchDisplayFilterEitherEnd(bool value);
