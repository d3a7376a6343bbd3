// The optimal-power-flow options (linear-programming OPF and security-constrained OPF): the
// objective and solution type, the generator cost model, disabled controls and constraints,
// tolerances, releases and violation costs, D-FACTS control, the power-flow update between LP
// iterations, fast-start commitment, the SCOPF outer loop, tableau handling and cycling.
// Every option is case-specific.
#pragma once

#include <cstdint>
#include <string>

#include "objects/options/ApplicationOptions.h"

struct TOPFDefaults {
  static TOPFDefaults Live;
  // Objective, solution and cost model
  std::int32_t ObjFunction;
  std::uint8_t SolutionType;
  std::int32_t MaxLPIterations;
  std::uint8_t GenCostModel;
  std::int16_t PtsPerCurve;
  float MWPerSegment;
  bool SaveLinearCurve, ValidSolutionOnMaxITR, CalculateBusReactiveLMP, ShowLMPComponents, SaveTableauInKSB,
      UseLastTableau;
  std::uint8_t LPSolutionTrace;
  std::int32_t CyclingMinItr, CyclingRowMult;
  std::uint8_t PFUpdate;
  float PFUpdateGenChange;
  bool IGOnlyOnline, OPFIncludeReserveRequirements;
  // Controls and constraints
  bool DisablePhaseShifter, DisableGenMW, DisableLoadMW, DisableAreaTrans, DisableDCLineMW, DisableLineEnforce,
      DisableInterfaceEnforce, DisableACE, IncludeUnenforceCost, BranchUseMW;
  float MinControlSense, MinPhaseShiftSense, PhaseShifterCost, LineCorrectTol, LineMVARelease, LineMaxViolCost,
      IntCorrectTol, IntMWRelease, IntMaxViolCost, XFRegPSMaxViolCost;
  bool DisableXFRegPSEnforce;
  float XFRegPSInRangeCost;
  std::int32_t DCPhaseShifterMaxLimitChange;
  bool DisableBusAngleEnforce;
  float BusAngleMaxViolCost;
  bool DisableDFACTSControl;
  float DFACTSCost;
  bool EnforceMaxDFACTS;
  // Generator commitment and SCOPF
  bool AllowFastStartGenCommitment, AllowFastStartGenDecommitment;
  float GenFastStartTurnOnPercent;
  std::uint8_t AreaInitPFControl, AreaStandAlonePFControl;
  std::int32_t SCOPFMaxOuterLoopItr;
  std::uint8_t SCOPFOuterLoopType, SCOPFRadialLoad;
  bool SCOPFUseMustInclude;
  std::int32_t SCOPFMaxElementCTGViol;
  // Set only through their setters
  float MaxDFACTSSlackCost;
  std::int32_t MaxDFACTSOPFNum;
  float GenMinControlChangeCost;
  std::uint8_t SCBaseCaseMethod;
  bool UseSameRRControlForUpDown;
};
inline TOPFDefaults TOPFDefaults::Live{};

class TOPFOptions : public TApplicationOptions {
 public:
  struct TClass : TApplicationOptions::TClass {
    using TApplicationOptions::TClass::TClass;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
  };
  KS_CLASS(TOPFOptions, TApplicationOptions)
 public:
  using R = TOPFDefaults;
  static const TOPFDefaults& Factory();
  void resetCaseSpecificOptions() override;
  void initFieldsFromFactory() override;
  // The D-FACTS maximum is only read and toggled here.
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;

  static bool SetObjFunction(std::int32_t v, std::string& msg);
  static bool SetSolutionType(std::int32_t v, std::string& msg);
  static bool SetMaxLPIterations(std::int32_t v, std::string& msg);
  static bool SetGenCostModel(std::int32_t v, std::string& msg);
  static bool SetPtsPerCurve(std::int32_t v, std::string& msg);
  static bool SetMWPerSegment(double v, std::string& msg);
  static bool SetLPSolutionTrace(std::int32_t v, std::string& msg);
  static bool SetCyclingMinItr(std::int32_t v, std::string& msg);
  static bool SetCyclingRowMult(std::int32_t v, std::string& msg);
  static bool SetPFUpdateGenChange(double v, std::string& msg);
  static bool SetMinControlSense(double v, std::string& msg);
  static bool SetMinPhaseShiftSense(double v, std::string& msg);
  static bool SetPhaseShifterCost(double v, std::string& msg);
  static bool SetLineCorrectTol(double v, std::string& msg);
  static bool SetLineMVARelease(double v, std::string& msg);
  static bool SetLineMaxViolCost(double v, std::string& msg);
  static bool SetIntCorrectTol(double v, std::string& msg);
  static bool SetIntMWRelease(double v, std::string& msg);
  static bool SetIntMaxViolCost(double v, std::string& msg);
  static bool SetXFRegPSMaxViolCost(double v, std::string& msg);
  static bool SetXFRegPSInRangeCost(double v, std::string& msg);
  static bool SetDCPhaseShifterMaxLimitChange(std::int32_t v, std::string& msg);
  static bool SetBusAngleMaxViolCost(double v, std::string& msg);
  static bool SetDFACTSCost(double v, std::string& msg);
  static bool SetGenFastStartTurnOnPercent(double v, std::string& msg);
  static bool SetAreaInitPFControl(std::int32_t v, std::string& msg);
  static bool SetAreaStandAlonePFControl(std::int32_t v, std::string& msg);
  static bool SetSCOPFMaxOuterLoopItr(std::int32_t v, std::string& msg);
  static bool SetSCOPFRadialLoad(std::int32_t v, std::string& msg);
  static bool SetSCOPFMaxElementCTGViol(std::int32_t v, std::string& msg);
  static bool SetMaxDFACTSSlackCost(double v, std::string& msg);
  static bool SetMaxDFACTSOPFNum(std::int32_t v, std::string& msg);
  static bool SetGenMinControlChangeCost(double v, std::string& msg);
  static bool SetSCBaseCaseMethod(std::int32_t v, std::string& msg);

  static std::int32_t GetObjFunction() { return R::Live.ObjFunction; }
  static std::int16_t GetPtsPerCurve() { return R::Live.PtsPerCurve; }
  static std::uint8_t GetPFUpdate() { return R::Live.PFUpdate; }
  static float GetPFUpdateGenChange() { return R::Live.PFUpdateGenChange; }
  static bool GetDisableGenMW() { return R::Live.DisableGenMW; }
  static bool GetDisableLoadMW() { return R::Live.DisableLoadMW; }
  static bool GetEnforceMaxDFACTS() { return R::Live.EnforceMaxDFACTS; }
  static std::uint8_t GetSCOPFRadialLoad() { return R::Live.SCOPFRadialLoad; }
};
