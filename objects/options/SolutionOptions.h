// The power-flow solution options: iteration limits and tolerances, the automatic controls,
// area control and island-based AGC, the DC approximation, the system MVA base, the load
// voltage floors and the power flow's message log categories; with them the jumper
// threshold, the solution-option snapshot of a stored system state and the filter of the
// options that contingency and QV runs may override.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/options/ApplicationOptions.h"

// Bus loss sensitivity functions.
enum TBusLossSens : std::uint8_t { blNone, blIsland, blArea, blAreaSA, blSelectedAreas, blUserSpecified };

// The live values (process-wide; storage starts zeroed) and, with the same layout, the
// factory values.
struct TTavSolutionDefaults {
  static TTavSolutionDefaults Live;
  // Solution control
  bool InitFlatStart;
  std::int16_t MaxIterations;
  std::int16_t MaxControlLoopIterations;
  double ConvergenceTol;  // per unit
  bool DoOneIteration;
  bool DisableOptMultiplier;
  bool AllowMultIslands;
  bool EvalSolutionIsland;
  float PerUnitBase;  // MVA
  float MinVoltSLoad;
  float MinVoltILoad;
  bool DisableRestoreSolution;
  bool DisableRestoreState;
  bool DisableAngleRotation;
  bool DisableAngleSmoothing;
  bool UseConsolidation;
  std::int32_t SolutionMethod;
  // Automatic controls
  bool EnforceGenLimits;
  bool DisableGenMVRCheck;
  float CheckGenMVRImmediately;  // shown as a Boolean: at least 9999 is "YES"
  bool CheckGenMVRBackOffImmediately;
  bool EnableSSControl;
  bool EnableSVCControl;
  bool SSContPFInnerLoop;
  bool EnableLTCControl;
  bool EnableLTCTapBalance;
  bool EnablePSControl;
  bool EnableRegDFACTSControl;
  bool ModelPSDiscrete;
  bool PreventOscillations;
  float MinLTCSense;
  std::uint8_t RemoteRegVarAllocationType;
  std::uint8_t TransformerSteppingMethodology;
  bool DisableTransformerTapControlIfSensWrongSign;
  bool CloseCBToEnergizeSShunts;
  bool DCControlEnabled;
  bool FactsControlEnabled;
  // Area control, economic dispatch and island-based AGC
  bool EnableAreaInt;
  bool IncludePenaltyFactors;
  bool EnforceConvex;
  std::uint8_t LossSenseFunc;  // TBusLossSens
  bool UseUserDefinedLossSensitivitiesInDCOPFandED;
  std::uint8_t IslandBasedAGC;
  float IslandBasedAGCTolerance;  // per unit
  std::string IslandBasedAGCInjectionGroupName;
  bool IslandBasedAGCLoadUseConstantPF;
  float IslandBasedAGCLoadUsePowerFactor;
  float IslandBasedAGCPFQMultiplier;
  bool IslandBasedAGCEnforceAGC;
  bool IslandBasedAGCEnforceGenMWLimits;
  bool IslandBasedAGCEnforcePosLoad;
  std::uint8_t ContingentInterfaceInclusion;
  // DC power flow
  bool DCPFMode;
  bool DCVarCorrLimit;
  bool DCIgnoreXFImpedanceCorrection;
  bool DCIgnorePhaseShifterCosineTerm;
  std::int32_t DCPFModelType;
  // Message log (AGC, generator Mvar, LTC, phase shifter, switched shunt, LP variable)
  std::int32_t MessLogBusIdentifiers;
  bool MessLogIncludeNominalVoltages;
  bool SuppressAGCMessages;
  bool SuppressGenMVARMessages;
  bool SuppressLTCMessages;
  bool SuppressPhaseShifterMessages;
  bool SuppressSwitchedShuntMessages;
  bool SuppressLPVariableMessages;
  std::int32_t ColorAGCMessages;
  std::int32_t ColorGenMVARMessages;
  std::int32_t ColorLTCMessages;
  std::int32_t ColorPhaseShifterMessages;
  std::int32_t ColorSwitchedShuntMessages;
  std::int32_t ColorLPVariableMessages;
  bool SuppressRegDFACTSMessages;
  std::int32_t ColorRegDFACTSMessages;
};
inline TTavSolutionDefaults TTavSolutionDefaults::Live{};

class TTavSolutionOptions : public TApplicationOptions {
  KS_CLASS(TTavSolutionOptions, TApplicationOptions)
 public:
  using R = TTavSolutionDefaults;
  static const TTavSolutionDefaults& Factory();

  void initFieldsFromFactory() override;
  void resetCaseSpecificOptions() override;

  // ---- Solution control
  KS_OPTION_GETSET(R, InitFlatStart)
  KS_OPTION_GET(R, MaxIterations)
  static bool setMaxIterations(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, MaxControlLoopIterations)
  static bool setMaxControlLoopIterations(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, ConvergenceTol)
  static bool setConvergenceTol(double value, std::string& msg);
  KS_OPTION_GETSET(R, DoOneIteration)
  KS_OPTION_GETSET(R, DisableOptMultiplier)
  KS_OPTION_GETSET(R, AllowMultIslands)
  KS_OPTION_GETSET(R, EvalSolutionIsland)
  KS_OPTION_GET(R, PerUnitBase)
  static bool setPerUnitBase(double value, std::string& msg);
  KS_OPTION_GET(R, MinVoltSLoad)
  static bool setMinVoltSLoad(double value, std::string& msg);
  KS_OPTION_GET(R, MinVoltILoad)
  static bool setMinVoltILoad(double value, std::string& msg);
  KS_OPTION_GETSET(R, DisableRestoreSolution)
  KS_OPTION_GETSET(R, DisableRestoreState)
  KS_OPTION_GETSET(R, DisableAngleRotation)
  KS_OPTION_GETSET(R, DisableAngleSmoothing)
  static bool getUseConsolidation() { return R::Live.UseConsolidation; }
  static bool getRealUseConsolidation() { return R::Live.UseConsolidation; }
  static bool setUseConsolidation(bool value) {
    R::Live.UseConsolidation = value;
    return true;
  }
  // 4 (DC power flow) whenever the DC approximation is on.
  static std::int32_t getSolutionMethod();
  static bool setSolutionMethod(std::int32_t value, std::string& msg);
  static double getZBRThreshold();
  static bool setZBRThreshold(double value, std::string& msg);

  // ---- Automatic controls
  KS_OPTION_GETSET(R, EnforceGenLimits)
  KS_OPTION_GETSET(R, DisableGenMVRCheck)
  KS_OPTION_GETSET(R, CheckGenMVRImmediately)
  KS_OPTION_GETSET(R, CheckGenMVRBackOffImmediately)
  KS_OPTION_GETSET(R, EnableSSControl)
  KS_OPTION_GETSET(R, EnableSVCControl)
  KS_OPTION_GETSET(R, SSContPFInnerLoop)
  KS_OPTION_GETSET(R, EnableLTCControl)
  KS_OPTION_GETSET(R, EnableLTCTapBalance)
  KS_OPTION_GETSET(R, EnablePSControl)
  KS_OPTION_GETSET(R, EnableRegDFACTSControl)
  KS_OPTION_GETSET(R, ModelPSDiscrete)
  KS_OPTION_GETSET(R, PreventOscillations)
  KS_OPTION_GET(R, MinLTCSense)
  static bool setMinLTCSense(double value, std::string& msg);
  KS_OPTION_GET(R, RemoteRegVarAllocationType)
  static bool setRemoteRegVarAllocationType(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, TransformerSteppingMethodology)
  static bool setTransformerSteppingMethodology(std::int32_t value, std::string& msg);
  KS_OPTION_GETSET(R, DisableTransformerTapControlIfSensWrongSign)
  KS_OPTION_GETSET(R, CloseCBToEnergizeSShunts)
  KS_OPTION_GETSET(R, DCControlEnabled)
  KS_OPTION_GETSET(R, FactsControlEnabled)

  // ---- Area control, economic dispatch and island-based AGC
  KS_OPTION_GETSET(R, EnableAreaInt)
  KS_OPTION_GETSET(R, IncludePenaltyFactors)
  KS_OPTION_GETSET(R, EnforceConvex)
  KS_OPTION_GETSET(R, LossSenseFunc)
  KS_OPTION_GETSET(R, UseUserDefinedLossSensitivitiesInDCOPFandED)
  KS_OPTION_GET(R, IslandBasedAGC)
  static bool setIslandBasedAGC(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, IslandBasedAGCTolerance)
  static bool setIslandBasedAGCTolerance(double value, std::string& msg);
  KS_OPTION_GET(R, IslandBasedAGCInjectionGroupName)
  static bool setIslandBasedAGCInjectionGroupName(const std::string& value);
  KS_OPTION_GETSET(R, IslandBasedAGCLoadUseConstantPF)
  KS_OPTION_GET(R, IslandBasedAGCLoadUsePowerFactor)
  static bool setIslandBasedAGCLoadUsePowerFactor(double value, std::string& msg);
  KS_OPTION_GET(R, IslandBasedAGCPFQMultiplier)
  static bool setIslandBasedAGCPFQMultiplier(double value, std::string& msg);
  KS_OPTION_GETSET(R, IslandBasedAGCEnforceAGC)
  KS_OPTION_GETSET(R, IslandBasedAGCEnforceGenMWLimits)
  KS_OPTION_GETSET(R, IslandBasedAGCEnforcePosLoad)
  static std::uint8_t GetContingentInterfaceInclusion() { return R::Live.ContingentInterfaceInclusion; }
  static bool SetContingentInterfaceInclusion(std::int32_t value, std::string& msg);

  // ---- DC power flow
  KS_OPTION_GETSET(R, DCPFMode)
  KS_OPTION_GETSET(R, DCVarCorrLimit)
  KS_OPTION_GETSET(R, DCIgnoreXFImpedanceCorrection)
  KS_OPTION_GETSET(R, DCIgnorePhaseShifterCosineTerm)
  KS_OPTION_GET(R, DCPFModelType)
  static bool setDCPFModelType(std::int32_t value, std::string& msg);

  // ---- Message log
  KS_OPTION_GET(R, MessLogBusIdentifiers)
  static bool setMessLogBusIdentifiers(std::int32_t value, std::string& msg);
  KS_OPTION_GETSET(R, MessLogIncludeNominalVoltages)
  KS_OPTION_GETSET(R, SuppressAGCMessages)
  KS_OPTION_GETSET(R, SuppressGenMVARMessages)
  KS_OPTION_GETSET(R, SuppressLTCMessages)
  KS_OPTION_GETSET(R, SuppressPhaseShifterMessages)
  KS_OPTION_GETSET(R, SuppressSwitchedShuntMessages)
  KS_OPTION_GETSET(R, SuppressLPVariableMessages)
  KS_OPTION_GETSET(R, ColorAGCMessages)
  KS_OPTION_GETSET(R, ColorGenMVARMessages)
  KS_OPTION_GETSET(R, ColorLTCMessages)
  KS_OPTION_GETSET(R, ColorPhaseShifterMessages)
  KS_OPTION_GETSET(R, ColorSwitchedShuntMessages)
  KS_OPTION_GETSET(R, ColorLPVariableMessages)
  // Regulating-DFACTS messages are never suppressed and are written in colour 0.
  KS_OPTION_GET(R, SuppressRegDFACTSMessages)
  KS_OPTION_GET(R, ColorRegDFACTSMessages)
  // The identifier style of bus names in power-flow messages.
  static TIDType GetMessLogIDType();

  // ---- System base, snapshot and secondary applications
  // Called after the MVA base has been set to the new value.
  static void ChangePUValuesForNewSBase(double oldBase, double newBase);
  // The 29 solution settings a stored system state keeps, with their texts (width 20,
  // 12 decimals), and their restore (no message shown).
  static void GetSystemStateSolutionOptions(TSGFieldList& fieldList, std::vector<std::string>& values);
  static void SetSolutionOptions(const TSGFieldList& fieldList, const std::vector<std::string>& values);
  // The 22 settings contingency and QV runs may override.
  static void ValidSolutionOptionFieldsForSecondaryApplications(TSGFieldList& fieldList);
  // Keeps, in order and once each, the names of the blank-separated field string that are
  // overridable settings, with their values.
  static void RemoveInvalidSolutionOptionFieldsForSecondaryApplications(std::string& fieldString,
                                                                       std::string& valueString);
};

// The system MVA base.
float GetSystemMVABase();
// Stores max(value, 0.00005) as the jumper (zero-impedance branch) threshold, per unit.
void SetZBRThresholdValue(double value);
// Whether |r| and |x| are both within the jumper threshold (times 1.0001).
bool IsWithinZBRThreshold(double r, double x);
