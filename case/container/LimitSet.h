// A limit set (limit group): the limit-monitoring settings shared by the buses, branches,
// interfaces and nomograms that refer to it by their MonEle (the absolute value is the set's
// 1-based position in the case's list; a negative value means not monitored, 0 none).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TPowerSystem;
class TKsRecordReader;
class TKsRecordWriter;
class TSGFieldList;

struct TLimitCostPoint {
  float Xval = 0, Yval = 0;
};

class TLimitSet : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    bool PromptRegardingRequiredFieldsThatAreNotKeysWhenWriting() const override { return true; }
  };
  KS_CLASS(TLimitSet, TKsObject)

 public:
  TLimitSet() { SetDefaultFields(); }
  TLimitSet(TPowerSystem* ps, const std::string& name, float puLow, float puHigh, float ctgPULow,
            float ctgPUHigh, float lowVoltCutoff, float linePercent, float interfacePercent,
            float nomogramInterfacePercent, std::uint8_t lineRateSet,
            std::uint8_t interfaceRateSet, std::uint8_t postCTGLineRateSet,
            std::uint8_t postCTGInterfaceRateSet, std::uint8_t busLowRateSet,
            std::uint8_t busHighRateSet, std::uint8_t ctgBusLowRateSet,
            std::uint8_t ctgBusHighRateSet);

  // Everything the constructor is not given.
  void SetDefaultFields();
  // Overwrites the values a set is created with (an add of an existing name).
  void SetValues(float puLow, float puHigh, float ctgPULow, float ctgPUHigh, float lowVoltCutoff,
                 float linePercent, float interfacePercent, float nomogramInterfacePercent,
                 std::uint8_t lineRateSet, std::uint8_t interfaceRateSet,
                 std::uint8_t postCTGLineRateSet, std::uint8_t postCTGInterfaceRateSet,
                 std::uint8_t busLowRateSet, std::uint8_t busHighRateSet,
                 std::uint8_t ctgBusLowRateSet, std::uint8_t ctgBusHighRateSet);

  // The record of the binary case file.
  TLimitSet(TKsRecordReader& r, TPowerSystem* ps);
  void Store(TKsRecordWriter& w) const;

  // The trimmed name, the number, or both, as the identification style asks.
  std::string whoAmI(TIDType idBy, int option) const override;
  using TKsObject::whoAmI;
  // 1 when amps are never used, else the set's own choice.
  static std::uint8_t GetLimitBranchAmpMVA(std::uint8_t value, bool neverUseAmps);
  // Everything but the name, number, advanced monitoring and bus-pair settings.
  void CopySettingsFrom(const TLimitSet& other);
  void SetPostCTGLineRateSet(std::uint8_t v) { fPostCTGLineRateSet = v; }
  void SetPostCTGInterfaceRateSet(std::uint8_t v) { fPostCTGInterfaceRateSet = v; }

  TPowerSystem* theps = nullptr;
  std::uint8_t fPostCTGLineRateSet = 1;
  std::uint8_t fPostCTGInterfaceRateSet = 1;
  bool fGroupSpecificAdvancedLimitMonitoring = false;
  bool fALMNeverReportViolations = false;
  float fNRVIncreaseLineFlows = 0, fNRVDecreaseLowBusVolt = 0, fNRVIncreaseHighBusVolt = 0,
        fNRVIncreaseInterfaceFlows = 0;
  bool fALMAlwaysReportViolations = false;
  float fARVIncreaseLineFlows = 999, fARVDecreaseLowBusVolt = 2, fARVIncreaseHighBusVolt = 2,
        fARVIncreaseInterfaceFlows = 999;
  bool fALMReportViolationBusDisconnected = false;
  bool fALMHowToMonitorVoltageChanges = false;
  std::int32_t Num = 0;
  std::string Name;
  bool Disabled = false;
  std::uint8_t LimBranchAmpMVA = 1;      // 1 MVA, 0 Amp/MVA
  std::uint8_t LimBranchEndMonitor = 0;  // 0 the higher end, 1 the lower
  float PULow = 0.9f, PUHigh = 1.1f;
  float CtgPULow = 0.9f, CtgPUHigh = 1.1f;
  float lowVoltageSolutionFlag = 0.3f;
  bool IncludeDeadBuses = false;
  bool UseLimitCost = false;
  float LinePercent = 1, InterfacePercent = 1, NomogramInterfacePercent = 1, BusPairPercent = 1;
  float ScreenBranchPercent = 0.9f, ScreenInterfacePercent = 0.9f, ScreenBusPairPercent = 0.9f;
  float ScreenTolLowVolt = 0.01f, ScreenTolHighVolt = 0.01f, ScreenTolChangeVolt = 0.01f;
  float ScreenLowVoltMult = 1;
  std::uint8_t BusPairRateSet = 1, PostCTGBusPairRateSet = 1;
  std::uint8_t LineRateSet = 1, InterfaceRateSet = 1;
  std::uint8_t BusLowRateSet = 1, BusHighRateSet = 1;
  std::uint8_t CtgBusLowRateSet = 1, CtgBusHighRateSet = 1;
  TKsObject* BCase = nullptr;
  // The unenforceable-limit cost curve: x in percent of the limit, y in cost per MWh.
  std::vector<TLimitCostPoint> Bids;

  std::uint8_t PostCTGLineRateSet() const { return fPostCTGLineRateSet; }
  std::uint8_t PostCTGInterfaceRateSet() const { return fPostCTGInterfaceRateSet; }
  TKsObject* getBCasePointer() const override { return BCase; }
};
