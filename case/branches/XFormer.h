// TXFormer: the transformer record of one AC branch. The branch keeps the present tap ratio
// and phase; the record holds how the tap may move (limits, step, regulated bus and range,
// control mode), the data that converts between the transformer's own base and the system
// base, line-drop compensation, EMS tap numbering, OPF flags and time-step tap delays.
#pragma once

#include <cstdint>
#include <string>

#include "case/base/PSElement.h"
#include "case/base/YBus.h"
#include "case/branches/BranchTypes.h"

// Flag bits (from 1) of fOPFByte.
constexpr int kXFOPFBitEnforceLimits = 1, kXFOPFBitBinding = 2, kXFOPFBitUnenforceable = 3, kXFOPFBitIsOPFControl = 4,
              kXFOPFBitParallelWarningSent = 5, kXFOPFBitRadialPhaseShifter = 6;
// Flag bits (from 1) of TapBooByte.
constexpr int kXFTapBitPTITapSense = 1, kXFTapBitDidCalcSense = 2, kXFTapBitMinSenseLogged = 3,
              kXFTapBitAtLimitLogged = 4, kXFTapBitValidPTITapSense = 5, kXFTapBitMWRangeNarrowLogged = 6;
// Reversals of the tap move after which control of the transformer stops.
constexpr int kXFOscillationLimit = 3;

// The EPC (GE) transformer record that fills the fields a branch does not know: its class
// and a factory of an empty record. The EPC reader installs them; until then a transformer
// has no such record and the fields of the branch are all it answers.
struct TXFEPCRecordServices {
  const TKsObjectClassInfo* RecordClass = nullptr;
  TKsOwned<TKsObject> (*CreateRecord)() = nullptr;
  // Whether the record class lets users enter the field.
  bool (*AcceptsAuthority)(TSGFieldType field, std::int32_t location) = nullptr;
};
const TXFEPCRecordServices& XFEPCRecordServices();
void SetXFEPCRecordServices(const TXFEPCRecordServices& services);

class TXFormer : public TPSElement {
 public:
  // A transformer answers as the branch that owns it: the branch class's variable names,
  // captions, keys and priority fields.
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    void SGRegisterVariableNames() const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    TSGFieldTypeRecArray getKeyFields(int& count) const override;
    TSGFieldTypeRecArray getKeyFieldsSecondary(int& count) const override;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
  };
  KS_CLASS(TXFormer, TPSElement)

 public:
  TXFormer();
  // The record of branch line: its control type goes to the branch's btype (absolute value).
  TXFormer(int btype, TTRLine* line, TBus* regBus, double tapMin, double tapMax, double regLow, double regHigh,
           double step, double magG, double magB);
  ~TXFormer() override;

  // ---- Data
  std::string fVECGRP;
  TKsOwned<TKsObject> theGEXFData;
  std::uint8_t PRIVATE_PTIRAW_CWCZCM = 0;
  std::int32_t fPosIn = 0;
  std::int32_t fTapPosEMSNom = 0;
  bool fTapPosEMSStepSign = true;
  float fTapMax = 0, fTapMin = 0, fStep = 0;
  float fDynTapMin = 0, fDynTapMax = 0;
  TXFormerLocalControlMode fLocalControlMode = xflcmNone;
  std::uint8_t fOPFByte = 0;
  float fOPFRegMarginalCost = 0;
  TBus* fRegBus = nullptr;
  std::uint8_t PVMon = 0;
  bool fUseLineDropComp = false;
  float fLineDropCompX = 1e-4f;
  float fLineDropCompR = 0;
  std::uint8_t fIsAutoXF = 0;
  TXFCoreType fCoreType = xfctUnknown;
  bool fModelTapDelayInTSS = false;
  bool fUseSecRegRangeInTSS = false;
  std::int32_t fMaxStepsToMoveInTSS = 1, fSecMaxStepsToMoveInTSS = 1;
  float fFirstMoveDelayBelowInTSS = 30, fFirstMoveDelayAboveInTSS = 30;
  float fNextMoveDelayBelowInTSS = 15, fNextMoveDelayAboveInTSS = 15;
  float fSecFirstMoveDelayBelowInTSS = 15, fSecFirstMoveDelayAboveInTSS = 15;
  float fSecNextMoveDelayBelowInTSS = 10, fSecNextMoveDelayAboveInTSS = 10;
  float fSecRegMinInTSS = 0, fSecRegMaxInTSS = 0;
  TTRLine* TheLine = nullptr;
  std::int32_t TapPosInBMatrix = 0;
  void* JacBPDiag = nullptr;
  void* JacBPFrom = nullptr;
  void* JacBPTo = nullptr;
  float PhasePTDF = 0, LODFDeltaTheta = 0;
  double sense = 0.5;
  float SenseSign = 0;
  float reglow = 0, reghigh = 0;
  TXFormerRegRangeTargetType XFormerRegRangeTargetType = xfttMiddleOfRegRange;
  std::int32_t MaxTapChange = 0;
  bool Contin = false, phstate = false;
  std::int32_t tablenum = 0;
  TXFCorrection* xftable = nullptr;
  float loaddropr = 0, loaddropx = 0;
  float PSGenericSens = 0, LTCGenericSens = 0, LPPSOrg = 0;
  double PrevDel = 0;
  std::uint8_t OscCnt = 0;
  std::uint8_t TapBooByte = 0;
  float PRIVATE_NomKVTo = 1, PRIVATE_FixedTapTo = 1;
  float MVABase = 100;
  float FixedTapFrom = 1, NomKVFrom = 1;
  float magnetG = 0, magnetB = 0;
  TBus* OrigRegBus = nullptr;
  // GIC input and state.
  float fGIC_Gf3 = 0, fGIC_Gt3 = 0, fGIC_NeutralR = 0;
  bool fGIC_ManualCoilR = false;
  std::uint8_t fGICModelType = 0;
  float fGICModelParam[3] = {0, 0, 0};
  float fmagnetGIC_F = 0;
  std::uint8_t fGICFlags = 0;
  // GIC results: neutral current of the three phases at each end.
  float fGIC_NeutralAmps3_F = 0, fGIC_NeutralAmps3_T = 0;

  void Assign(const TKsObject& source);

  // ---- Properties
  float TapMin() const { return fTapMin; }
  float TapMax() const { return fTapMax; }
  float Step() const { return fStep; }
  void SetTapMin(double value);
  void SetTapMax(double value);
  void SetStep(double value);
  float DynamicTapMin() const { return fDynTapMin; }
  float DynamicTapMax() const { return fDynTapMax; }
  void SetDynamicTapMin(double value) { fDynTapMin = static_cast<float>(value); }
  void SetDynamicTapMax(double value) { fDynTapMax = static_cast<float>(value); }
  TBus* RegBus() const { return fRegBus; }
  void SetRegBus(TBus* bus);
  TBus* GetRegBusFullTopology() const;
  void SetRegBusFullTopology(TBus* bus);
  TBus* OriginalRegBus() const { return GetRegBusFullTopology(); }
  void SetOriginalRegBus(TBus* bus) { SetRegBusFullTopology(bus); }
  float LineDropCompX() const { return fLineDropCompX; }
  // Keeps the magnitude above 1e-4 with the sign (0 becomes +1e-4).
  void SetLineDropCompX(double value);
  float LineDropCompR() const { return fLineDropCompR; }
  void SetLineDropCompR(double value) { fLineDropCompR = static_cast<float>(value); }
  // A stored OPF mode reads as none unless the record may be an OPF control.
  TXFormerLocalControlMode GetLocalControlMode() const;
  void SetLocalControlMode(TXFormerLocalControlMode mode) { fLocalControlMode = mode; }
  bool ValidOPFControlType() const;
  void ToggleLocalControlMode();
  std::string LocalControlModeString() const;
  float GetNomKVTo();
  float GetFixedTapTo();
  std::int16_t ControlType() const;
  std::uint8_t PTIRAW_CW() const { return static_cast<std::uint8_t>((PRIVATE_PTIRAW_CWCZCM & 3u) + 1); }
  std::uint8_t PTIRAW_CZ() const { return static_cast<std::uint8_t>(((PRIVATE_PTIRAW_CWCZCM >> 2) & 3u) + 1); }
  std::uint8_t PTIRAW_CM() const { return static_cast<std::uint8_t>(((PRIVATE_PTIRAW_CWCZCM >> 4) & 3u) + 1); }
  // Codes 1 to 4; other values change nothing.
  void SetPTIRAW_CW(int code);
  void SetPTIRAW_CZ(int code);
  void SetPTIRAW_CM(int code);

  // ---- Flag bits
  bool OPFBit(int bit) const { return (fOPFByte >> (bit - 1)) & 1u; }
  void SetOPFBit(int bit, bool value);
  bool TapBit(int bit) const { return (TapBooByte >> (bit - 1)) & 1u; }
  void SetTapBit(int bit, bool value);
  bool GetOPFRegEnforceLimits() const { return OPFBit(kXFOPFBitEnforceLimits); }
  void SetOPFRegEnforceLimits(bool v) { SetOPFBit(kXFOPFBitEnforceLimits, v); }
  bool GetOPFRegBinding() const { return OPFBit(kXFOPFBitBinding); }
  void SetOPFRegBinding(bool v) { SetOPFBit(kXFOPFBitBinding, v); }
  bool GetOPFRegUnenforceable() const { return OPFBit(kXFOPFBitUnenforceable); }
  void SetOPFRegUnenforceable(bool v) { SetOPFBit(kXFOPFBitUnenforceable, v); }
  bool GetIsOPFControl() const { return OPFBit(kXFOPFBitIsOPFControl); }
  void SetIsOPFControl(bool v) { SetOPFBit(kXFOPFBitIsOPFControl, v); }
  bool getHasAlreadySentParallelTransformerWarning() const { return OPFBit(kXFOPFBitParallelWarningSent); }
  void putHasAlreadySentParallelTransformerWarning(bool v) { SetOPFBit(kXFOPFBitParallelWarningSent, v); }
  bool GetIsRadialPhaseShifter() const { return OPFBit(kXFOPFBitRadialPhaseShifter); }
  void SetIsRadialPhaseShifter(bool v) { SetOPFBit(kXFOPFBitRadialPhaseShifter, v); }
  bool GetPTITapSense() const { return TapBit(kXFTapBitPTITapSense); }
  // Also marks the tap sense valid.
  void SetPTITapSense(bool value);
  bool GetValidPTITapSense() const { return TapBit(kXFTapBitValidPTITapSense); }
  bool GetDidCalcSense() const { return TapBit(kXFTapBitDidCalcSense); }
  void SetDidCalcSense(bool v) { SetTapBit(kXFTapBitDidCalcSense, v); }
  bool GetMinSenseLogged() const { return TapBit(kXFTapBitMinSenseLogged); }
  void SetMinSenseLogged(bool v) { SetTapBit(kXFTapBitMinSenseLogged, v); }
  bool GetAtLimitLogged() const { return TapBit(kXFTapBitAtLimitLogged); }
  void SetAtLimitLogged(bool v) { SetTapBit(kXFTapBitAtLimitLogged, v); }
  bool GetMWRangeNarrowLogged() const { return TapBit(kXFTapBitMWRangeNarrowLogged); }
  void SetMWRangeNarrowLogged(bool v) { SetTapBit(kXFTapBitMWRangeNarrowLogged, v); }
  bool GetPVMonXFRegValue() const { return (PVMon & 1u) != 0; }
  void SetPVMonXFRegValue(bool v);
  bool GetPVMonXFTapPos() const { return (PVMon & 2u) != 0; }
  void SetPVMonXFTapPos(bool v);
  bool GetPVMonXFActiveRegError() const { return (PVMon & 4u) != 0; }
  void SetPVMonXFActiveRegError(bool v);
  void initializePVMonitoring() override { PVMon = 0; }
  // The owning branch answers for the transformer's identity and its engine object.
  TTRLine* asLine() const { return TheLine; }
  std::string whoAmI(TIDType IDby, int option) const override;
  std::string whoAmI(std::int32_t busLoc, TIDType idBy, int option) const override;
  using TPSElement::whoAmI;
  TKsObject* GetTXObject() const override;
  bool GetGICBlock() const { return (fGICFlags & 1u) != 0; }
  void SetGICBlock(bool v);
  bool GetGICXFSenseInclude() const { return (fGICFlags & 2u) != 0; }
  void SetGICXFSenseInclude(bool v);

  // ---- Terminals
  TBus* HighSideBus() const;
  TBus* LowSideBus() const;
  bool RegBusIsATerminal() const;

  // ---- Control queries
  bool ActiveForControl(bool useGlobalFlags);
  double RegValue(bool forDCPF) const;
  double GetXFRegError(bool forDCPF) const;
  double MidRegValue() const { return (static_cast<double>(reglow) + reghigh) / 2; }
  double GetRegRangeTarget(double present) const;
  bool NeedLTCTapChange() const;
  bool NeedLTCMVRTapChange(double mvrFlow) const;
  bool NeedPhaseTapChange(double mwFlow) const;
  bool AtMaxTap() const;
  bool AtMinTap() const;
  bool CanQuicklyCalcTapSens() const;
  void FixOscillations(double newDel);
  double GetDefaultTapSens() const;
  void TapSenseInit(std::int32_t regBusNum, std::int32_t fromBusNum, std::int32_t toBusNum);
  std::int32_t Taprange() const;
  void InitMaxtapChange();
  bool XFormerIsOnLineDropComp() const;
  void GetLineDropCompDerivatives(double& v1, double& dV1dV0, double& dV1dQ, double& dV1dP,
                                  bool onlyCalculateV1) const;
  double GetLineDropCompV1() const;
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  void MagnetizingImpChangeYBus(TYBusStorage& ybus, double magG, double magB, double magnetGICF, bool updateYBus);
  void ChangeMagnetGIC_F(double value) { fmagnetGIC_F = static_cast<float>(value); }

  // ---- Tap positions (in steps from the nominal ratio) and EMS numbering
  double PresentTapValue() const;
  double NominalTapRatio() const;
  float TapPositionFromValue(double value) const;
  std::int32_t GetTapPosFromRatioAndRound(double ratio) const;
  double RoundRatioToStep(double ratio) const;
  float GetTapPos() const { return TapPositionFromValue(PresentTapValue()); }
  float GetTapPosMin() const { return TapPositionFromValue(fTapMin); }
  float GetTapPosMax() const { return TapPositionFromValue(fTapMax); }
  void SetTapPos(double position);
  void SetTapPosMin(double position);
  void SetTapPosMax(double position);
  double EMSPosFromTapPos(double tapPos) const;
  double TapPosFromEMSPos(double emsPos) const;
  double EMSPosFromValue(double value) const { return EMSPosFromTapPos(TapPositionFromValue(value)); }
  double GetTapPosEMS() const { return EMSPosFromValue(PresentTapValue()); }
  double GetTapPosEMSMin() const;
  double GetTapPosEMSMax() const;
  void SetTapPosEMS(double emsPos) { SetTapPos(TapPosFromEMSPos(emsPos)); }
  void SetTapPosEMSMin(double emsPos);
  void SetTapPosEMSMax(double emsPos);
  void SetDynTapMinMax(bool useDiscretePS);

  // ---- Base conversions
  static double SeriesImpedanceRatioSystemOverTransformerPassIn(double systemMVABase, double transformerMVABase,
                                                                double systemVBase, double transformerVBase,
                                                                double transformerFixedTap);
  static double ShuntAdmittanceRatioSystemOverTransformerPassIn(double systemMVABase, double transformerMVABase,
                                                                double systemVBase, double transformerVBase);
  static double ConvertTapFromTransformerToSystemPassIn(double tap, double systemVBase, double systemVBaseOther,
                                                        double transformerVBase, double transformerVBaseOther,
                                                        double transformerFixedTap, double transformerFixedTapOther,
                                                        bool tapAlreadyIncludesFixed);
  static double ConvertTapFromSystemToTransformerPassIn(double tap, double systemVBase, double systemVBaseOther,
                                                        double transformerVBase, double transformerVBaseOther,
                                                        double transformerFixedTap, double transformerFixedTapOther,
                                                        bool tapAlreadyIncludesFixed);
  double SeriesImpedanceRatioSystemOverTransformer() const;
  double ShuntAdmittanceRatioSystemOverTransformer() const;
  double ConvertTapFromTransformerToSystem(double tap, bool tapAlreadyIncludesFixed) const;
  double ConvertTapFromSystemToTransformer(double tap, bool tapAlreadyIncludesFixed) const;
  double BaseCaseConvertTapFromSystemToTransformer(double tap, bool tapAlreadyIncludesFixed) const;

  // ---- GIC
  // The neutral current at the from or to bus; their sum for any other bus (none included).
  double GIC_NeutralAmps(const TBus* bus) const;
  bool GICConstantCurrentModel() const;
  double GIC_Rf1() const;
  double GIC_Rt1() const;
  void SetGIC_Rf1(double r);
  void SetGIC_Rt1(double r);
  bool GIC_NonZero() const;
  double GICQLossesPU(bool forDCPF) const;
  double GIC_DerivativeFromBus(int derType) const;
  void GIC_Derivative(bool constantCurrent, int derType, double& fromValue, double& toValue) const;
  void GIC_GetModelParamS(float& p1, float& p2, float& p3) const;
  double GIC_ReportedFlow1(const TBus* bus, std::string& text) const;
  void GIC_ClearInput();

  // ---- Terminal voltages
  float getMinPUTerminalVoltage() const;
  float getMaxPUTerminalVoltage() const;

  IKsDataModel* getDataModel() const override;

  // ---- Fields: the owning branch's; the EPC record's where the branch has no text or
  // does not take the value; transient-result save fields are the element's own.
  static bool IsXFTSSaveField(TSGFieldType field);
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  bool LimitViol() const override;
  // The EPC record used for the fields: the primary winding's for a winding of a
  // three-winding transformer, else the own one; create makes an empty one when missing.
  TKsObject* EPCRecord(bool create);
  const TKsObject* EPCRecord() const;

 private:
  double SystemMVABase() const;
};
