// The outcome of the last linear-programming OPF: times, status, counts, cost function
// before and after, and the binding and unenforceable constraints with the marginal costs
// that summarise the result. The OPF fills it; grids, auxiliary files and the automation
// server read it as "OPFSolutionSummary" (read only).
#pragma once

#include <cstdint>
#include <string>

#include "objects/core/KsObject.h"

class TOPFSolutionSummary : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    void addFileFormatFields(TSGFieldList& list) const override;
  };
  KS_CLASS(TOPFSolutionSummary, TKsObject)

 public:
  // The final values of a solution back to 0 before the OPF sets them.
  void ZeroOutFinalValues();

  double fLPOPFLastSolutionStartTime = 0, fLPOPFLastSolutionEndTime = 0;  // days since 1899-12-30
  double fLPOPFLastSolutionTotalTime = 0;
  std::string fLPOPFLastSolutionStatus;
  std::int32_t fLPOPFItrCount = 0;
  std::int32_t fLPOPFDCPhaseShifterLimitChangeCount = 0;
  std::int32_t fLPOPFBusCount = 0;
  double fLPOPFInitCostFunction = 0, fLPOPFFinalCostFunction = 0, fLPOPFSlackCostFunction = 0,
         fLPOPFTotalCostFunction = 0;
  std::int32_t fLPOPFLineMVAInitCount = 0, fLPOPFLineMVAFinalBinding = 0, fLPOPFLineMVAFinalUnenforceable = 0;
  float fLPOPFLineMVAInitSum = 0, fLPOPFLineMVAFinalSum = 0, fLPOPFLineMVAHIghMC = 0;
  std::int32_t fLPOPFInterfaceMWInitCount = 0, fLPOPFInterfaceMWFinalBinding = 0,
               fLPOPFInterfaceMWFinalUnenforceable = 0;
  float fLPOPFInterfaceMWInitSum = 0, fLPOPFInterfaceMWFinalSum = 0, fLPOPFInterfaceMWHighMC = 0;
  std::int32_t fLPOPFBusAngleInitCount = 0, fLPOPFBusAngleFinalBinding = 0, fLPOPFBusAngleFinalUnenforceable = 0;
  float fLPOPFBusAngleHighMC = 0;
  bool fLPOPFMaxDFACTSInitBinding = false, fLPOPFMaxDFACTSFinalBinding = false, fLPOPFMaxDFACTSUnenforceable = false;
  std::int32_t fLPOPFAreaFinalUnenforceable = 0, fLPOPFSAFinalUnenforceable = 0;
  std::int32_t fLPOPFGenMWInitCount = 0, fLPOPFGenMWFinalCount = 0;
  float fLPOPFGenMWInitSum = 0, fLPOPFGenMWFinalSum = 0;
  std::int32_t fLPOPFXFRegInitCount = 0, fLPOPFXFRegFinalBinding = 0, fLPOPFXFRegFinalUnenforceable = 0;
  std::int32_t fLPOPFFastStartGenTurnedOn = 0, fLPOPFFastStartGenTurnedOff = 0;
  float fLPOPFBusHighMC = 0, fLPOPFBusLowMC = 0, fLPOPFBusAvgMC = 0, fLPOPFBusSDMC = 0;
  std::int32_t fLPOPFDegenerateMax = 0;
};
