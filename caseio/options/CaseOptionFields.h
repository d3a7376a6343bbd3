// The analysis settings that belong to the case object and the process-wide values that the
// case options section carries, kept beside the case until the case container holds them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct TCaseOptionFields {
  // Optimal power flow settings of the case
  std::uint8_t TurnOnOPF = 0, OPFObFunc = 0, OPFFlatStart = 0, LineConstraint = 0, BusVoltConstraint = 0,
               OPFEnableGenVoltRange = 0, OPFEnableXFTaps = 0, OPFEnableXFPhase = 0;
  float OPFCtrltol = 0, OPFVolttol = 0, OpfAngleTol = 0, OPFCntTol = 0;
  std::int16_t OPFmxitr = 0, OPFMXOuter = 0;
  float OPFMVASK = 0, OPFBusVK = 0;
  std::int32_t OutListOpt = 0;
  std::uint8_t OnOPFFailDoPF = 1;
  std::uint8_t DisplayFilterPage = 0;
  std::int16_t MWTransDefaultDayType = 0;
  // Sensitivity forms
  std::uint8_t SenseFormDeviceType = 0, SenseFormFlowType = 0, SenseFormOutputType = 0, SenseFormBusType = 0;
  std::int32_t SenseFormFromBus = 0, SenseFormToBus = 0, SenseFormInterfacePos = 0, SenseFormBusNum = 0,
               SenseFormGenBusNum = 0;
  std::string SenseFormGenID;
  std::uint8_t SenseFormOnlyPnodes = 0, LossSensFormOnlyPnodes = 0;
  std::uint8_t MultSensToControlChangeFormControlType = 0;
  std::string MultSensToControlChangeFormWhoAmISimpleString;
  std::int32_t MultSensToControlChangeFormNearBusNum = 0;
  // Transfer-capability form
  std::uint8_t TCFormCalcMethod = 0, TCFormShape = 0;
  float TCFormMinFlowThru = 0, TCFormMinPercent = 0, TCFormMinWeight = 0, TCFormMinWidth = 0, TCFormMinHeight = 0;
  std::int32_t TCFormGenFillColor = 0, TCFormLoadFillColor = 0, TCFormFromBusHubIndex = 0, TCFormToBusHubIndex = 0;
  // Linear OPF display and enforcement choices
  std::uint8_t LPOPFBranchViolOnly = 0, LPOPFInterfaceViolOnly = 0, LPOPFBranchOnlyAreas = 0,
               LPOPFInterfaceOnlyAreas = 0, LPOPFBusVoltViolOnly = 0, LPOPFBusVoltOnlyAReas = 0,
               LPOPFDisableBusVolt = 0, LPOPFBranchDisplayFilters = 0, LPOPFInterfaceDisplayFilters = 0,
               LPOPFBusDisplayFilters = 0, LPOPFStoreCTGSensitivities = 0;
  float LPOPFBusVoltSlackCost = 0;
  // TLR sensitivity form
  std::uint8_t TLRSenDevType = 0, TLRSenTransBuySell = 0, TLRSenTransObjectType = 0, TLRSenOnlyPnodes = 0;
  std::int32_t TLRSenFBusNum = 0, TLRSenTBusNum = 0;
  std::string TLRSenCircuit, TLRSenInterfaceName, TLRSenTransObject;
  // Display bins of the contingency set
  float voltmin = 0, voltmax = 0, voltdelta = 0, linemin = 0, linemax = 0, linedelta = 0, intmin = 0, intmax = 0,
        intdelta = 0;
  // The last OPF solution's summary
  double fLPOPFLastSolutionStartTime = 0, fLPOPFLastSolutionEndTime = 0, fLPOPFLastSolutionTotalTime = 0,
         fLPOPFInitCostFunction = 0, fLPOPFFinalCostFunction = 0, fLPOPFSlackCostFunction = 0,
         fLPOPFTotalCostFunction = 0;
  std::int32_t fLPOPFItrCount = 0, fLPOPFDCPhaseShifterLimitChangeCount = 0, fLPOPFBusCount = 0,
               fLPOPFLineMVAInitCount = 0, fLPOPFLineMVAFinalUnenforceable = 0, fLPOPFLineMVAFinalBinding = 0,
               fLPOPFInterfaceMWInitCount = 0, fLPOPFInterfaceMWFinalUnenforceable = 0,
               fLPOPFInterfaceMWFinalBinding = 0, fLPOPFBusAngleInitCount = 0, fLPOPFBusAngleFinalBinding = 0,
               fLPOPFBusAngleFinalUnenforceable = 0, fLPOPFGenMWInitCount = 0, fLPOPFGenMWFinalCount = 0,
               fLPOPFXFRegInitCount = 0, fLPOPFXFRegFinalBinding = 0, fLPOPFXFRegFinalUnenforceable = 0,
               fLPOPFFastStartGenTurnedOn = 0, fLPOPFFastStartGenTurnedOff = 0, fLPOPFDegenerateMax = 0;
  std::uint8_t OPFSuccessful = 0;
  float fLPOPFBusHighMC = 0, fLPOPFBusLowMC = 0, fLPOPFBusAvgMC = 0, fLPOPFBusSDMC = 0, fLPOPFLineMVAInitSum = 0,
        fLPOPFLineMVAFinalSum = 0, fLPOPFLineMVAHIghMC = 0, fLPOPFInterfaceMWInitSum = 0,
        fLPOPFInterfaceMWFinalSum = 0, fLPOPFInterfaceMWHighMC = 0, fLPOPFBusAngleHighMC = 0,
        fLPOPFGenMWInitSum = 0, fLPOPFGenMWFinalSum = 0;
  // Solution times
  double PFSolutionTime = 0, SCOPFTotalTime = 0, SCOPFCTGTime = 0, SCOPFLastSolutionStartTime = 0,
         SCOPFLastSolutionEndTime = 0;
  std::int32_t SCOPFLPItrCount = 0;
  // The program that wrote the case
  std::string TheKsTavrinVersion = "Unknown", TheKsTavrinBuildDate = "Unknown";
  std::uint8_t fStorageOption = 0;  // of the case's transient stability solution
  std::string HFTestInitFile;
  bool RemoteProcessing = false;

  // The buyer and seller of the case's transfer, by kind (0 area, 1 zone, 2 super area,
  // 3 none, 4 injection group, 5 bus, 6 bus hub) and number, until the transfer object exists.
  std::int16_t BuyerKind = 3, SellerKind = 3;
  std::int32_t BuyerNumber = 0, SellerNumber = 0;

  // Process-wide values carried with the case.
  double SimulationClock = 0;
  std::int16_t CurrentAreaNumber = 0;
  std::int32_t CurrentAreaPos = 1;
  float CarriedReal = 900;
  std::int16_t GenMWModel = 0;
  std::uint8_t ShowViewHints = 0;
  std::string CarriedFileName, OlderCarriedFileName;
  std::uint8_t GeoViewsStoredWithCase = 0;
  std::int32_t CarriedCTGInteger = 3600;
  std::uint8_t CTGObjectIDStyle = 0;
  // The contingency options' two item lists, by item name.
  std::string CTGItemList1, CTGItemList2;

  // Options whose set does not hold them yet, by tag: numbers and texts as read.
  std::map<std::int16_t, double> CarriedNumbers;
  std::map<std::int16_t, std::string> CarriedTexts;
};
