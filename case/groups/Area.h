// TArea: the bus group of generation control. It keeps the interchange schedule (study
// transactions), the control mode and its tolerance, the OPF and GIC options of the area,
// the viable islands of its control and its case-file record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/groups/BusGroup.h"

class IKsAuxLineWriter;

class TArea : public TBusGroup {
 public:
  struct TClass : TBusGroup::TClass {
    using TBusGroup::TClass::TClass;
    void sgFieldChangeVariableForOldFileSupport(TSGFieldType& field, std::int32_t& location) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
  };
  KS_CLASS(TArea, TBusGroup)

 public:
  bool OwnsDevice(const TPSShuntObject& device) const override;
  TArea();
  TArea(std::int32_t number, const std::string& name, TAreaControl control, TBus* slackBus, float unspecifiedStudyMW,
        float tolerance, TPowerSystem* ps);
  // Reads an area record; the slack bus comes back as its number for the case reader.
  TArea(TKsRecordReader& r, std::int32_t& slackNum, TPowerSystem* ps);
  ~TArea() override;

  // ---- Data
  float LossPercent = -1;
  std::vector<TIsland*> fViableIslands;  // 1-based positions in the operations below
  std::vector<bool> fControlInViableIslands;
  bool fViableIslandsAreValid = false;
  float fCTGMakeUpGen = 0;
  float fOldCTGMakeUpGen = 0;
  std::uint8_t fStatus = 1;
  bool fForceED = false;
  bool fSetOffControlDueToIslanding = false;
  float ftolerance = 0;
  float fIslandSlackMWChange = 0;
  double flasthourcost = 0;
  std::uint8_t fAreaEnforceGenMW = 2;
  bool fAutoXF = true;
  bool fAutoShunt = true;
  float fUnSpecifiedStudyMW = 0;
  bool fLPUnenforceableMW = false;
  bool fOPFBranchLim = true;
  bool fOPFInterfaceLim = true;
  bool fOPFBusVoltLim = false;
  bool fOPFGenVolt = false;
  bool fOPFXFTaps = false;
  bool fOPFXFPhase = false;
  bool fOPFSShunt = false;
  bool fOPFDCLine = true;
  bool fOPFDFACTSControl = false;
  bool fOPFBusAngle = false;
  bool fLPOPFUseMarginalLosses = false;
  float fMWMarginalCost = 0;
  bool fIncludeInLossFunc = false;
  bool fEdIncludeLossPF = true;
  float fCTGLinearInjectionChange = 0;
  TSuperArea* SuperArea = nullptr;
  TAreaControl ControlStatus = acNoControl;
  TAreaControl PreIslandControlStatus = acNoControl;
  TAreaActualStatus ActualStatus = asDefault;
  TBus* slack = nullptr;
  TStudyTrans* HdStudyTrans = nullptr;
  float lambda = 0;
  bool PRIVATE_OPFLoadMW = false;
  std::uint8_t fCostOfEnergyAndLossesReferenceType = 0;
  std::string fCostOfEnergyAndLossesReferenceString;
  std::vector<float> SupplyCurveMWVector;
  std::vector<float> SupplyCurveLambdaVector;
  std::vector<TKsObject*>* TemporaryObjectList = nullptr;
  // Bits 1 to 4: enforce AGC, enforce positive load, constant power factor, enforce MW limits.
  std::uint8_t IGAreaSlackOptionsByte = 0x04;
  float fIGAreaSlackPowerFactorOpt = 1;
  std::string fIGAreaSlackIGName;
  float fIGAreaSlackPFQMultiplierOpt = 1;
  // Objects of subsystems not built yet (engine object, dynamic model lists); none until then.
  std::unique_ptr<TKsObject> fKsTxArea;
  std::unique_ptr<TKsObject> TSAreaAGCModelList;
  std::unique_ptr<TKsObject> TSLoadCharacteristicModelList;
  std::unique_ptr<TKsObject> TSLoadRelayModelList;
  std::unique_ptr<TKsObject> TSLoadDistGenModelList;
  float TSFeederMVABase = 0;
  TKsObject* PRIVATE_TSFeederType = nullptr;
  float fGICQLosses = 0;
  bool fGICIgnoreLosses = false;
  bool fGICIgnoreVolts = false;
  float fGICMaxQLosses = 0, fGICMaxDegrees = 0, fGICMinQLosses = 0, fGICMinDegrees = 0;
  std::vector<float> fGICGraphQLosses;
  bool fGICUseDefaultTransMinKv = true;
  float fGICMinTransKV = 100;
  float fGICMinTransAlwaysGSUKV = 300;
  std::uint8_t fGICTransXFDefaultConfig = 0, fGICDistXFDefaultConfig = 0;

  // ---- Control status
  static std::string ClassControlStatusS(TAreaControl theStat);
  // The name of a default transformer configuration of GIC studies (0: the case's default).
  static std::string getXFDefaultString(std::uint8_t config);
  std::string ControlStatusS() const { return ClassControlStatusS(ControlStatus); }
  // The file code of a status (0 to 5).
  static std::int16_t DecodeControlStatus(TAreaControl theControlStatus);
  // Sets the status from a file code; codes outside 1 to 5 give no control.
  void EncodeControlStatus(std::int16_t code);
  TAreaControl SAControlStatus() const;
  bool Controllable() const { return SAControlStatus() == acNoControl; }
  bool OnAreaOrSAControl() const;
  bool OnAreaOPFControl() const;
  // The area or its super area when that one's OPF control applies; none otherwise.
  TPSElement* OnOPFControl() const;
  bool OPFGenMWAvailable() const { return OnOPFControl() != nullptr; }
  bool OPFEnforceBranchLim() const { return OnOPFControl() != nullptr && fOPFBranchLim; }
  bool OPFEnforceInterfaceLim() const { return OnOPFControl() != nullptr && fOPFInterfaceLim; }
  bool OPFEnforceBusVoltLim() const { return OnOPFControl() != nullptr && fOPFBusVoltLim; }
  bool OPFEnforceBusAngle() const { return OnOPFControl() != nullptr && fOPFBusAngle; }
  bool OPFDCLine() const { return fOPFDCLine; }
  bool LPOPFCalcMarginalLosses() const;
  bool UseEDLossPenaltyFactor() const;
  // The super area when it controls the area, else the area.
  TPSElement* UCParent() const;
  bool GetUCIncludeAreaSA() const;
  void SetUCIncludeAreaSA(bool value);
  bool ValidLossPercent() const { return LossPercent > -0.5f; }
  void UpdateLossPercent(bool forDCPF);

  // ---- Schedule and control error (per unit)
  float MW() const;
  float ACE(const TIsland* theIsland, bool forDCPF) const;
  float ACECalculatingLossesDirectly(const TIsland* theIsland, bool forDCPF) const;
  double ACEDC();
  double GenNeeded(bool estimateLosses, bool ignoreLosses);
  bool NeedsToBringGenerationBackToLimit(bool forceEnforceLimits);
  float GetSchedFlowToArea(const TArea* toArea, TOutputType outputType, double timeOfDay, int day,
                           const std::string& studyName) const;

  // ---- Study transactions
  void AddStudyTrans(TStudyTrans* newTrans);
  TStudyTrans* AddStudyTrans(TArea* otherArea, float mw, const std::string& id, bool append, TKsObject* extra);
  bool RemoveStudyTrans(TArea* otherArea, const std::string& id);
  TStudyTrans* FindStudyTrans(const TArea* otherArea, const std::string& id, bool& found,
                              TStudyTrans*& previous) const;
  void StudyTransDoSort();
  void StudyTransRemoveEmpty(TOutputType outputType);
  void ClearAllStudyTrans(bool deleteFromOtherArea);
  bool HasStudyTransToAnotherOPFArea() const;

  // ---- Supply curves: the comma-separated rows of the area's fixed and variable parts and
  // its combined bid curve in order of price.
  static std::string BGCostCurveFileHeader();
  std::vector<std::string> BGCostCurveRows(const std::string& userDefined, int numCubicPoints);
  // Writes the rows; the header is written by the command that creates the file.
  void WriteBGCostCurveToFile(IKsAuxLineWriter& file, const std::string& userDefined, int numCubicPoints);
  static std::string FormatSupplyCurveNumber(double value, int decimals);

  // ---- Viable islands of the area's control
  std::vector<TIsland*>& ViableIslands() { return fViableIslands; }
  std::vector<bool>& ControlInViableIslands() { return fControlInViableIslands; }
  void ViableIslandsClear();
  // Adds the island when missing; answers its 1-based position.
  int ViableIslandsAdd(TIsland* island);
  void ControlInViableIslandsAddOrUpdate(int index, bool control);
  void CheckViableIslandsAndSetOffControlIfNecessary(bool allowConfirmMessage);

  // ---- Dispatch and generation control
  bool EconomicDispatch(float& theLambda, bool changeGens, bool putInLog, double deltaMinutes,
                        bool forceThatItNeedsToBringGenerationBackToLimit, bool useLossPenaltyFactors,
                        bool estimateLosses, bool ignoreLosses, float& maxGenMWChange, float& maxSlackGenMWChange);
  bool ParticipationFactorControl(float& totalMWChange, bool forceThatItNeedsToBringGenerationBackToLimit,
                                  bool changeGens, bool putInLog, double deltaMinutes);
  float EDInnerLoop(double genNeeded, double edTol, bool changeValues, bool ignoreAGCAble, bool useLossPenaltyFactors,
                    bool alwaysUseGenMWLimits, bool useScaled, bool& allHigh, bool& allLow);
  float SlackBusControl(float& totalGenMWChange, double deltaMinutes);
  void SolveEconSum(double lambdaLow, double lambdaHigh, double& econSumLow, double& econSumHigh, bool& allHigh,
                    bool& allLow, bool useLossPenaltyFactors, bool ignoreAGCable, bool alwaysUseGenMWLimits,
                    bool useScaled, bool returnProductionCost, double& prodCostLow, double& prodCostHigh);
  void GetSupplyCurve(int nPoints, bool useScaled, std::vector<float>* mwVector, std::vector<float>* lambdaVector);
  static float SupplyCurveAvgLambdaPerPUMW(const std::vector<float>* mwVector, const std::vector<float>* lambdaVector);
  TInjectionGroup* GetIGAreaSlackInjectionGroup() const;
  // Options of injection-group slack control: the group's own when it says to use them.
  bool IGAreaSlackEnforceAGC() const;
  bool IGAreaSlackEnforcePosLoad() const;
  bool IGAreaSlackUseConstantPF() const;
  bool IGAreaSlackEnforceMWLimits() const;
  float IGAreaSlackPowerFactor() const;
  float IGAreaSlackPFQMultiplier() const;
  float IGAreaSlack_Move_Generators_Back_To_BaseDispatchMW();
  double IGAreaSlack_SetGeneratorsBackToLimitAndUpdateGeneratorBaseDispatch();
  bool IGAreaSlackIsThereAvailParFac(float change);
  bool IGAreaSlackNeedsToBringGenerationBackToLimit();
  bool IGAreaSlackControl(float& totalMWChange, bool force, bool changeGens);
  void SetIslandAGCProblem();
  // The log text of lost ACE control.
  std::string NoACEControl(const std::string& extra) const;
  // ---- Costs and the split of marginal costs
  void CostOfLastTimeStepComponents(float& genCost, float& transactionCost, float& transmissionChargeCost);
  double CostOfLastTimeStep();
  // fromGenAndLoad: 0 both reserve costs, 1 generators', 2 loads'.
  double Surplus(bool onlyOPFAreas, bool includeReserves, std::uint8_t fromGenAndLoad);
  // The unit farthest from the breakpoints of its cost curve; none when every one sits on one.
  TGen* LPOPFFreeGen(float& largest);
  bool OPFLoadMW() const { return PRIVATE_OPFLoadMW; }
  void CalculateEnergyCongestionLossesPrices(bool forDCPF, bool includeLoss, bool includeMvar);
  // A reference that cannot be formed sets refType to 0 (the buses' present energy parts stay).
  static void CalculateEnergyCongestionLossesPricesForBuses(bool forDCPF, bool includeLoss, bool includeMvar,
                                                            const std::vector<TBus*>& buses, TPowerSystem* ps,
                                                            std::uint8_t& refType, std::string& refString);
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  void SetTSFeederType(TKsObject* feederType);

  // ---- Bus group operations
  TKsObjectClass TieLineClassToCreate() const override;
  void ChangeBusGroupReferenceForAllObjects(std::int32_t newNumber) override;
  void InitFields() override;
  bool RemoveBus(TBus* theBus) override;
  bool InBusGroup(const TBus* theBus) const override;
  TBusGroup* OtherBusGroup(const TTieLine* aTieLine) const override;

  void Assign(const TKsObject& source);
  void Store(TKsRecordWriter& w) const override;

 private:
  void InitAreaFields();
};
