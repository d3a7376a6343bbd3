// The contingency analysis options and, with values of their own, the primary contingency
// options (the first outage of an N-1-1 study): the calculation method, make-up power,
// re-reporting of base-case violations, the text report, result storage, screening, island
// violations, transient models inside power-flow contingency analysis, and the power-flow
// solution options that contingencies solve with instead of the case's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/options/ApplicationOptions.h"

enum TReactivePowerModelType : std::uint8_t { rpmtIgnoreMvar, rpmtConstantVoltage, rpmtConstantMvar };
enum TCTGScreenChoice : std::uint8_t { ctgscNo, ctgscYes, ctgscScreenOnly };
enum TCTGScreenMethod : std::uint8_t { ctgsmDC, ctgsmDCPS };
enum TCTGCalculationMethod : std::uint8_t {
  ccmUnknown, ccmAC, ccmDC, ccmDCPS, ccmScreenDC, ccmScreenDCPS, ccmIteratedDC, ccmIteratedDCPS,
  ccmIteratedScreenDC, ccmIteratedScreenDCPS, ccmFullDC,
};

// The live values of one contingency option set (storage starts zeroed) and, in the same
// layout, its factory values.
struct TCTGDefaults {
  // Calculation and solution
  std::int16_t CalculationMethod;
  bool UseScreenCalculationMethod;
  bool AllowCTGUseIncTP;
  bool DoOPFSolution;
  bool CTGUseIncTP;
  std::uint8_t ReactivePowerModel;
  std::uint8_t ConditionalActionStatus;
  bool AllowAmpLimits;
  bool RetryRobustSolutionProcess;
  std::uint8_t UseAreaPartsMakeUpPower;
  float MakeUpPowerIslandTolerance;
  bool PreventIslandWithoutEnoughControllableGeneration;
  bool DisableGenDropOverlap;
  bool IterateOnActionStatus;
  bool TPBusMonitorOnlySuperBus;
  bool DisableRASIfTrueInCTGReference;
  std::string SolutionOptionFields;
  std::string SolutionOptionValues;
  // Re-reporting of base-case violations
  std::int16_t WhatToDoWithBC;
  bool BCNeverLessReporting;
  bool BCAlwaysMoreReporting;
  bool BCVoltChangesByPercentage;
  float BCFlows, BCLowVolt, BCHighVolt, BCInterface;
  float BCFlowsNeverLess, BCLowVoltNeverLess, BCHighVoltNeverLess, BCInterfaceNeverLess;
  float BCFlowsAlwaysMore, BCLowVoltAlwaysMore, BCHighVoltAlwaysMore, BCInterfaceAlwaysMore;
  bool BCVoltSensReporting;
  float BCVoltSensAlwaysMore;
  std::string BCVoltSensMonitorFilter;
  bool BCDiscBusReporting;
  // The text report
  std::uint8_t ReportIDBusBy;  // TIDType
  bool ReportAll, ReportOptionSettings, ReportMonitoredAreas, ReportMonitoredZones, ReportCaseSummary,
      ReportBaseCaseOutages, ReportBusVoltageExtremes, ReportLargestBranchFlow, ReportLargestInterfaceFlow,
      ReportCondense, ReportOnlyViolations, ReportCreateTables;
  char ReportFieldSeparator;
  bool ReportInactiveViolations, ReportLineFlow, ReportInterfaceFlow, ReportBusHighVolt, ReportBusLowVolt,
      ReportOnlyNonZero, ReportLineChangeFlow, ReportLowVoltChange, ReportHighVoltChange, ReportInterfaceChangeFlow;
  std::uint32_t ReportMaxVioPerType;
  // Results, files and labels
  bool AlwaysSaveResults;
  std::string CTGPostAuxFile;
  std::string CTGPostSolAuxFile;
  std::uint8_t FullSave;
  std::uint16_t FullSaveTypes;
  bool SaveInKSB;
  std::uint8_t StoreLODFS;
  std::string CTGResultStorageFile;
  bool SaveInHardDrive;
  bool ResultStorageUseColumnHeaders;
  std::string ActiveCTGLabel;
  std::string ActivePrimaryCTGLabel;
  // Screening and island violations
  std::uint8_t ScreenAllow;   // TCTGScreenChoice
  std::uint8_t ScreenMethod;  // TCTGScreenMethod
  std::int32_t ScreenNumBranch, ScreenNumInterface, ScreenNumBus, ScreenNumBusPair;
  bool ScreenIncludeVoltage;
  bool IslandViolations;
  float IslandViolationMinLoadMW;
  std::int32_t IslandViolationMinSuperBus;
};

// The live record of each of the two sets.
template <int Set>
struct TCTGLiveRecord : TCTGDefaults {
  static TCTGLiveRecord Live;
};
template <int Set>
inline TCTGLiveRecord<Set> TCTGLiveRecord<Set>::Live{};

// Transient model types that power-flow contingency analysis can take into account, by their
// object names; the case container provides them. The lists of the options refer to them.
void SetAvailableTransientModelTypes(std::vector<std::string> objectNames);
const std::vector<std::string>& AvailableTransientModelTypes();

class TCTGOptions : public TApplicationOptions {
 public:
  // The solution-option overrides: described as the power-flow solution application does,
  // and written as its SUBDATA block.
  struct TClass : TApplicationOptions::TClass {
    using TApplicationOptions::TClass::TClass;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TCTGOptions, TApplicationOptions)
 public:
  // The live and the factory record of the object's set.
  virtual TCTGDefaults& GetCTGDefaultsRecord() const;
  virtual const TCTGDefaults& GetCTGFactorySettingsRecord() const;
  TCTGDefaults& Rec() const { return GetCTGDefaultsRecord(); }

  void initFieldsFromFactory() override;
  void resetCaseSpecificOptions() override;

  // ---- Setters with checks (the getters read Rec())
  bool SetCalculationMethod(std::int32_t value, std::string& msg);
  bool setReactivePowerModel(std::int32_t value, std::string& msg);
  bool setUseAreaPartsMakeUpPower(std::int32_t value, std::string& msg);
  bool setWhatToDoWithBC(std::int32_t value, std::string& msg);
  bool setReportIDBusBy(std::int32_t value, std::string& msg);
  void setReportIDBusByFromDlg(std::int32_t value, bool useKV);
  bool setReportFieldSeparator(const std::string& value, std::string& msg);
  bool setReportMaxVioPerType(std::int64_t value, std::string& msg);
  bool setFullSave(std::int32_t value, std::string& msg);
  bool setStoreLODFS(std::int32_t value, std::string& msg);
  bool setCTGResultStorageFile(const std::string& value);
  void setUseScreenCalculationMethod(bool value) { Rec().UseScreenCalculationMethod = value; }
  void setAllowCTGUseIncTP(bool value) { Rec().AllowCTGUseIncTP = value; }
  void setDoOPFSolution(bool value) { Rec().DoOPFSolution = value; }
  void SetActiveCTGLabel(const std::string& label) { Rec().ActiveCTGLabel = label; }
  void SetActivePrimaryCTGLabel(const std::string& label) { Rec().ActivePrimaryCTGLabel = label; }
  std::uint8_t getConditionalActionStatus() const { return 0; }
  std::uint8_t getConditionalActionStatusIndex() const { return 0; }
  bool getFullSaveTypesBusVolt() const { return (Rec().FullSaveTypes & 1) != 0; }
  bool getFullSaveTypesLinePercent() const { return (Rec().FullSaveTypes & 2) != 0; }
  bool getFullSaveTypesInterfacePercent() const { return (Rec().FullSaveTypes & 4) != 0; }

  // ---- Derived values
  bool IsLinearCalculation() const;
  bool IncludePS() const;
  bool UseIncrementalTP() const;
  TCTGCalculationMethod UtilizedCalculationMethod(bool DCPFMode) const;
  std::uint8_t GetScreenAllowWhenRunningAnalysis(bool DCPFMode) const;
  bool GetScreenIncludeVoltageWhenRunningAnalysis(bool DCPFMode) const;
  // After an auxiliary file changed the options: raises the reporting thresholds that are
  // below their "never report" counterparts.
  void ForceBCValueConsistency();

  // ---- Values shared by both sets
  static double getTSModelMaxDelay();
  static void setTSModelMaxDelay(double seconds);
  static std::string getTSModelsText(bool monitor);  // short names joined with ","
  static void setTSModelsText(bool monitor, const std::string& text);
  static const std::vector<std::string>& getTSModels(bool monitor);
  static std::string getDescriptionStyleText();
  static void setDescriptionStyleText(const std::string& text);

  // ---- Power-flow solution options of contingencies
  static bool FieldHandledBy_CTGSolutionOptions(TSGFieldType field, std::int32_t location);
  // ConvergenceTol locations 1 and 3 stand for the solution set's 0 and 2.
  static void ConvertFromCTGOptionToTavSolution(TSGFieldType& field, std::int32_t& location);
  std::string sgGetFieldObj_CTGSolutionOptions(TSGFieldType field, std::int32_t location) const;
  bool PutData_CTGSolutionOptions(TSGFieldType field, const std::string& text, std::int32_t location);
  std::string getSolutionOptionFields() const { return Rec().SolutionOptionFields; }
  std::string getSolutionOptionValues() const { return Rec().SolutionOptionValues; }
  bool setSolutionOptionFields(const std::string& text, std::string& msg);
  bool setSolutionOptionValues(const std::string& text, std::string& msg);
  std::string getCTGSolutionOptions() const;
  bool setCTGSolutionOptions(const std::string& text);

  // "BCViolReport" alternates between 0 and 1 (2 steps to 1).
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  // The warning of a SUBDATA block that could not be read; cleared by each read.
  std::string LastSubDataWarning;
};

class TCTGPrimaryOptions : public TCTGOptions {
  KS_CLASS(TCTGPrimaryOptions, TCTGOptions)
 public:
  TCTGDefaults& GetCTGDefaultsRecord() const override;
  const TCTGDefaults& GetCTGFactorySettingsRecord() const override;
};

// The power-flow solution settings the contingency sets carry for themselves, by the
// contingency sets' field and location.
extern const TSGFieldTypeRec CTGSolutionOptionFields[21];

// The solution-options SUBDATA block of the contingency and QV options: written only when
// both lists are non-empty; read through the option text lines, keeping only overridable
// fields. A block that does not read leaves the lists as they were and gives a warning.
void WriteSolutionOptionsSubData(IKsAuxLineWriter& writer, char32_t delimiter, int indent,
                                 const std::string& fieldList, const std::string& valueList);
void ReadSolutionOptionsSubData(const TKsObject& owner, IKsAuxLineReader& reader, char32_t delimiter,
                                std::string& fieldList, std::string& valueList, std::string& warning);
