// The LP OPF solution summary's read-only fields.
#include "case/container/OPFSolutionSummary.h"

#include "foundation/numtext/DateTimeText.h"
#include "platform/Locale.h"

namespace {
using TItem = TOPFSolutionSummary;

// "mm/dd/yyyy, hh:nn:ss.zzz" with the user's separators; location 0 the start, 1 the end.
std::string TimeAt(const TItem& s, std::int32_t loc) {
  return FormatDateTime("mm/dd/yyyy, hh:nn:ss.zzz",
                        loc == 1 ? s.fLPOPFLastSolutionEndTime : s.fLPOPFLastSolutionStartTime, UserFormatSettings());
}
double TotalTime(const TItem& s) { return s.fLPOPFLastSolutionTotalTime; }
std::string Status(const TItem& s) { return s.fLPOPFLastSolutionStatus; }
std::int32_t Iterations(const TItem& s) { return s.fLPOPFItrCount; }
std::int32_t Buses(const TItem& s) { return s.fLPOPFBusCount; }
std::int32_t PhaseShifterChanges(const TItem& s) { return s.fLPOPFDCPhaseShifterLimitChangeCount; }

double CostAt(const TItem& s, std::int32_t loc) {
  const double v[] = {s.fLPOPFInitCostFunction, s.fLPOPFFinalCostFunction, s.fLPOPFSlackCostFunction,
                      s.fLPOPFTotalCostFunction};
  return loc >= 0 && loc < 4 ? v[loc] : 0.0;
}
std::int32_t InitialAt(const TItem& s, std::int32_t loc) {
  const std::int32_t v[] = {s.fLPOPFLineMVAInitCount, s.fLPOPFInterfaceMWInitCount, s.fLPOPFGenMWInitCount,
                            s.fLPOPFXFRegInitCount, s.fLPOPFBusAngleInitCount};
  return loc >= 0 && loc < 5 ? v[loc] : 0;
}
std::int32_t BindingAt(const TItem& s, std::int32_t loc) {
  const std::int32_t v[] = {s.fLPOPFLineMVAFinalBinding, s.fLPOPFInterfaceMWFinalBinding, s.fLPOPFXFRegFinalBinding,
                            s.fLPOPFBusAngleFinalBinding};
  return loc >= 0 && loc < 4 ? v[loc] : 0;
}
std::int32_t UnenforceableAt(const TItem& s, std::int32_t loc) {
  const std::int32_t v[] = {s.fLPOPFLineMVAFinalUnenforceable, s.fLPOPFInterfaceMWFinalUnenforceable,
                            s.fLPOPFAreaFinalUnenforceable,    s.fLPOPFSAFinalUnenforceable,
                            s.fLPOPFGenMWFinalCount,           s.fLPOPFXFRegFinalUnenforceable,
                            s.fLPOPFBusAngleFinalUnenforceable};
  return loc >= 0 && loc < 7 ? v[loc] : 0;
}
double SumAt(const TItem& s, std::int32_t loc) {
  const float v[] = {s.fLPOPFLineMVAInitSum,      s.fLPOPFLineMVAFinalSum, s.fLPOPFInterfaceMWInitSum,
                     s.fLPOPFInterfaceMWFinalSum, s.fLPOPFGenMWInitSum,    s.fLPOPFGenMWFinalSum};
  return loc >= 0 && loc < 6 ? v[loc] : 0.0;
}
double MCAt(const TItem& s, std::int32_t loc) {
  const float v[] = {s.fLPOPFLineMVAHIghMC, s.fLPOPFInterfaceMWHighMC, s.fLPOPFBusAngleHighMC};
  return loc >= 0 && loc < 3 ? v[loc] : 0.0;
}
double BusMCAt(const TItem& s, std::int32_t loc) {
  const float v[] = {s.fLPOPFBusHighMC, s.fLPOPFBusLowMC, s.fLPOPFBusAvgMC, s.fLPOPFBusSDMC};
  return loc >= 0 && loc < 4 ? v[loc] : 0.0;
}

constexpr TKsFieldRow kSummaryRows[] = {
    KsProperty<&TimeAt>(ksfield::LPOPFSolutionDateTime, "LPOPFSolutionDateTime").Locations(2),
    KsProperty<&TotalTime>(ksfield::LPOPFSolutionTime, "LPOPFSolutionTime"),
    KsProperty<&Status>(ksfield::LPOPFSolutionStatus, "LPOPFSolutionStatus"),
    KsProperty<&Iterations>(ksfield::LPOPFNumberOfIterations, "LPOPFNumberOfIterations"),
    KsProperty<&Buses>(ksfield::LPOPFNumberOfBuses, "LPOPFNumberOfBuses"),
    KsProperty<&CostAt>(ksfield::LPOPFCostFunction, "LPOPFCostFunction").Locations(4),
    KsProperty<&InitialAt>(ksfield::LPOPFInitialViolations, "LPOPFInitialViolations").Locations(5),
    KsProperty<&BindingAt>(ksfield::LPOPFBindingLines, "LPOPFBindingLines").Locations(4),
    KsProperty<&UnenforceableAt>(ksfield::LPOPFUnenforceableViol, "LPOPFUnenforceableViol").Locations(7),
    KsProperty<&SumAt>(ksfield::LPOPFSum, "LPOPFSum").Locations(6),
    KsProperty<&MCAt>(ksfield::LPOPFMC, "LPOPFMC").Locations(3),
    KsProperty<&BusMCAt>(ksfield::LPOPFBusMC, "LPOPFBusMC").Locations(4),
    KsProperty<&PhaseShifterChanges>(ksfield::OPFDCPhaseShifterLimitChangeCount,
                                     "OPFDCPhaseShifterLimitChangeCount"),
};
}  // namespace

KS_CLASS_IMPL(TOPFSolutionSummary, .Name = "OPFSolutionSummary", .PrettyName = "OPF Solution Summary",
              .Path = "Options", .Fields = kSummaryRows, .RowsOnly = true)

void TOPFSolutionSummary::TClass::addFileFormatFields(TSGFieldList& list) const {
  list.addfield(ksfield::LPOPFSolutionDateTime, 0);
  list.addfield(ksfield::LPOPFSolutionDateTime, 1);
  list.addfield(ksfield::LPOPFSolutionTime, 0);
  list.addfield(ksfield::LPOPFSolutionStatus, 0);
  list.addfield(ksfield::LPOPFNumberOfIterations, 0);
  for (int k = 0; k <= 3; ++k) list.addfield(ksfield::LPOPFCostFunction, k);
  list.addfield(ksfield::LPOPFNumberOfBuses, 0);
  for (int k = 0; k <= 3; ++k) list.addfield(ksfield::LPOPFBusMC, k);
  for (int k = 0; k <= 3; ++k) list.addfield(ksfield::LPOPFInitialViolations, k);
  for (int k = 0; k <= 2; ++k) list.addfield(ksfield::LPOPFBindingLines, k);
  for (int k = 0; k <= 5; ++k) list.addfield(ksfield::LPOPFUnenforceableViol, k);
  for (int k = 0; k <= 5; ++k) list.addfield(ksfield::LPOPFSum, k);
  list.addfield(ksfield::LPOPFMC, 0);
  list.addfield(ksfield::LPOPFMC, 1);
  list.addfield(ksfield::OPFDCPhaseShifterLimitChangeCount, 0);
}

void TOPFSolutionSummary::ZeroOutFinalValues() {
  fLPOPFFinalCostFunction = fLPOPFSlackCostFunction = fLPOPFTotalCostFunction = 0;
  fLPOPFLineMVAFinalBinding = fLPOPFLineMVAFinalUnenforceable = 0;
  fLPOPFLineMVAFinalSum = fLPOPFLineMVAHIghMC = 0;
  fLPOPFInterfaceMWFinalBinding = fLPOPFInterfaceMWFinalUnenforceable = 0;
  fLPOPFInterfaceMWFinalSum = fLPOPFInterfaceMWHighMC = 0;
  fLPOPFAreaFinalUnenforceable = fLPOPFSAFinalUnenforceable = 0;
  fLPOPFGenMWFinalCount = 0;
  fLPOPFGenMWFinalSum = 0;
  fLPOPFXFRegFinalBinding = fLPOPFXFRegFinalUnenforceable = 0;
  fLPOPFFastStartGenTurnedOn = fLPOPFFastStartGenTurnedOff = 0;
  fLPOPFBusHighMC = fLPOPFBusLowMC = fLPOPFBusAvgMC = fLPOPFBusSDMC = 0;
}
