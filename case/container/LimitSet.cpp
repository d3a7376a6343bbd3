#include "case/container/LimitSet.h"


TLimitSet::TLimitSet(TPowerSystem* ps, const std::string& name, float puLow, float puHigh,
                     float ctgPULow, float ctgPUHigh, float lowVoltCutoff, float linePercent,
                     float interfacePercent, float nomogramInterfacePercent,
                     std::uint8_t lineRateSet, std::uint8_t interfaceRateSet,
                     std::uint8_t postCTGLineRateSet, std::uint8_t postCTGInterfaceRateSet,
                     std::uint8_t busLowRateSet, std::uint8_t busHighRateSet,
                     std::uint8_t ctgBusLowRateSet, std::uint8_t ctgBusHighRateSet)
    : theps(ps), Name(name) {
  SetDefaultFields();
  SetValues(puLow, puHigh, ctgPULow, ctgPUHigh, lowVoltCutoff, linePercent, interfacePercent,
            nomogramInterfacePercent, lineRateSet, interfaceRateSet, postCTGLineRateSet,
            postCTGInterfaceRateSet, busLowRateSet, busHighRateSet, ctgBusLowRateSet,
            ctgBusHighRateSet);
}

void TLimitSet::SetDefaultFields() {
  fGroupSpecificAdvancedLimitMonitoring = false;
  fALMNeverReportViolations = false;
  fNRVIncreaseLineFlows = fNRVDecreaseLowBusVolt = fNRVIncreaseHighBusVolt = 0;
  fNRVIncreaseInterfaceFlows = 0;
  fALMAlwaysReportViolations = false;
  fARVIncreaseLineFlows = 999;
  fARVDecreaseLowBusVolt = 2;
  fARVIncreaseHighBusVolt = 2;
  fARVIncreaseInterfaceFlows = 999;
  fALMReportViolationBusDisconnected = false;
  fALMHowToMonitorVoltageChanges = false;
  Disabled = false;
  LimBranchAmpMVA = 1;
  LimBranchEndMonitor = 0;
  IncludeDeadBuses = false;
  UseLimitCost = false;
  BusPairPercent = 1;
  ScreenBranchPercent = ScreenInterfacePercent = ScreenBusPairPercent = 0.9f;
  ScreenTolLowVolt = ScreenTolHighVolt = ScreenTolChangeVolt = 0.01f;
  ScreenLowVoltMult = 1;
  BusPairRateSet = PostCTGBusPairRateSet = 1;
}

void TLimitSet::SetValues(float puLow, float puHigh, float ctgPULow, float ctgPUHigh,
                          float lowVoltCutoff, float linePercent, float interfacePercent,
                          float nomogramInterfacePercent, std::uint8_t lineRateSet,
                          std::uint8_t interfaceRateSet, std::uint8_t postCTGLineRateSet,
                          std::uint8_t postCTGInterfaceRateSet, std::uint8_t busLowRateSet,
                          std::uint8_t busHighRateSet, std::uint8_t ctgBusLowRateSet,
                          std::uint8_t ctgBusHighRateSet) {
  PULow = puLow;
  PUHigh = puHigh;
  CtgPULow = ctgPULow;
  CtgPUHigh = ctgPUHigh;
  lowVoltageSolutionFlag = lowVoltCutoff;
  LinePercent = linePercent;
  InterfacePercent = interfacePercent;
  NomogramInterfacePercent = nomogramInterfacePercent;
  LineRateSet = lineRateSet;
  InterfaceRateSet = interfaceRateSet;
  fPostCTGLineRateSet = postCTGLineRateSet;
  fPostCTGInterfaceRateSet = postCTGInterfaceRateSet;
  BusLowRateSet = busLowRateSet;
  BusHighRateSet = busHighRateSet;
  CtgBusLowRateSet = ctgBusLowRateSet;
  CtgBusHighRateSet = ctgBusHighRateSet;
}
