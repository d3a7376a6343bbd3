// The available-transfer-capability options: seller and buyer, solution and linear methods,
// the limiters, contingencies and elements retained, the thresholds below which factors and
// limiters are ignored, the multiple-scenario settings, a memo, and the names of the
// scenarios of a multiple-scenario study (three lists of 1024).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "objects/options/ApplicationOptions.h"

constexpr int ATCScenarioNameCount = 1024;

struct TATCDefaults {
  static TATCDefaults Live;
  std::string Seller, Buyer;
  std::int32_t SolutionMethod;
  std::int32_t LinearCalcMethod;
  std::int32_t TransferLimSave, MaxLimCtg, MaxLimElement;
  float MaxMWLimitation;
  bool IncludeBranchCtg;
  float IgnoreOTDFBelow, IgnorePTDFBelow;  // fractions
  float TransferTol;
  bool MultipleScenarios, OnlyMonitorMultipleScenariosLimits;
  std::uint8_t ReactivePowerModel;
  bool AllowAmpLimits;
  std::int32_t LimitersToIterateOn;
  float IgnoreLimitersBelow;
  bool VaryLoadConstantPF, ReportBaseCaseLimits, ReportGenLimits, AllowGenLimitEnforcementForSingleLinear;
  std::uint8_t UseEconomicMeritOrderSource, UseEconomicMeritOrderSink;
  bool ForcePreContingencyRamping, IncludePSPostContingency, IterateOnFailedContingency, LinearizeMakeupPower;
  TSGFieldType sgFieldTypeToShowInMultiScenarioGrid;
  std::int32_t BuslocToShowInMultiScenarioGrid;
  std::int32_t MaxIterations;
  std::string Memo;
  std::array<std::string, ATCScenarioNameCount> RLScenarioNames, GScenarioNames, IScenarioNames;
};
inline TATCDefaults TATCDefaults::Live{};

// The classes that name the SUBDATA blocks of the ATC options; they hold nothing.
class TRLScenarioName : public TKsObject {
  KS_CLASS(TRLScenarioName, TKsObject)
};
class TGScenarioName : public TKsObject {
  KS_CLASS(TGScenarioName, TKsObject)
};
class TIScenarioName : public TKsObject {
  KS_CLASS(TIScenarioName, TKsObject)
};
class TATCMemo : public TKsObject {
  KS_CLASS(TATCMemo, TKsObject)
};

class TATCOptions : public TApplicationOptions {
 public:
  struct TClass : TApplicationOptions::TClass {
    using TApplicationOptions::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TATCOptions, TApplicationOptions)
 public:
  using R = TATCDefaults;
  static const TATCDefaults& Factory();
  // A new case: the linear calculation method and the scenario names.
  void resetCaseSpecificOptions() override;
  void initFieldsFromFactory() override;

  static std::string GetATCSeller() { return R::Live.Seller; }
  static bool SetATCSeller(const std::string& v);
  static std::string GetATCBuyer() { return R::Live.Buyer; }
  static bool SetATCBuyer(const std::string& v);
  static std::int32_t GetATCSolutionMethod() { return R::Live.SolutionMethod; }
  static bool SetATCSolutionMethod(std::int32_t v, std::string& msg);
  // A stored value outside 0 to 2 is put back to 1 first.
  static std::int32_t GetLinearCalcMethod();
  static bool SetLinearCalcMethod(std::int32_t v, std::string& msg);
  static bool SetTransferLimSave(std::int32_t v, std::string& msg);
  static bool SetMaxLimCtg(std::int32_t v, std::string& msg);
  static bool SetMaxLimElement(std::int32_t v, std::string& msg);
  static bool SetMaxMWLimitation(double v, std::string& msg);
  static bool SetIgnoreOTDFBelow(double v, std::string& msg);
  static bool SetIgnorePTDFBelow(double v, std::string& msg);
  static bool SetTransferTol(double v, std::string& msg);
  static bool SetLimitersToIterateOn(std::int32_t v, std::string& msg);
  static bool SetMaxIterations(std::int32_t v, std::string& msg);
  static std::int32_t GetMaxIterations() { return R::Live.MaxIterations; }
  static float GetIgnorePTDFBelow() { return R::Live.IgnorePTDFBelow; }
  static std::uint8_t GetReactivePowerModel() { return R::Live.ReactivePowerModel; }
  static std::string GetMemo() { return R::Live.Memo; }
  static bool SetMemo(const std::string& memo);
  static std::string GetVariableNameToShowInMultiScenarioGrid();
  static bool SetVariableNameToShowInMultiScenarioGrid(const std::string& name);

  // Scenario names: the stored name, or "RL", "G" or "I" and the index; empty text outside
  // 0 to 1023. A name equal to the default (any case) or blank clears the entry.
  static std::string GetRLScenarioNames(int i);
  static std::string GetGScenarioNames(int i);
  static std::string GetIScenarioNames(int i);
  static void SetRLScenarioNames(int i, const std::string& name);
  static void SetGScenarioNames(int i, const std::string& name);
  static void SetIScenarioNames(int i, const std::string& name);
  static void ClearAllScenarioNames();

  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
};
