#include "objects/options/OPFOptions.h"

namespace {
using R = TOPFDefaults;
using O = TOPFOptions;

TOPFDefaults MakeFactory() {
  TOPFDefaults f{};
  f.SolutionType = 1;
  f.MaxLPIterations = 9999;
  f.GenCostModel = 1;
  f.PtsPerCurve = 5;
  f.MWPerSegment = 10;
  f.CalculateBusReactiveLMP = f.SaveTableauInKSB = f.UseLastTableau = true;
  f.CyclingMinItr = 50;
  f.CyclingRowMult = 10;
  f.PFUpdateGenChange = 5.0f;
  f.IGOnlyOnline = true;
  f.DisableLoadMW = true;
  f.IncludeUnenforceCost = true;
  f.MinControlSense = f.MinPhaseShiftSense = 0.01f;
  f.PhaseShifterCost = 0.1f;
  f.LineCorrectTol = f.IntCorrectTol = 2.0f;
  f.LineMVARelease = f.IntMWRelease = 75.0f;
  f.LineMaxViolCost = f.IntMaxViolCost = f.XFRegPSMaxViolCost = f.BusAngleMaxViolCost = 1000.0f;
  f.XFRegPSInRangeCost = 0.1f;
  f.DCPhaseShifterMaxLimitChange = 10;
  f.DisableBusAngleEnforce = f.DisableDFACTSControl = true;
  f.DFACTSCost = 0.01f;
  f.AllowFastStartGenCommitment = f.AllowFastStartGenDecommitment = true;
  f.GenFastStartTurnOnPercent = 2.0f;
  f.AreaInitPFControl = f.AreaStandAlonePFControl = 1;
  f.SCOPFMaxOuterLoopItr = 1;
  f.SCOPFUseMustInclude = true;
  f.SCOPFMaxElementCTGViol = 12;
  f.MaxDFACTSSlackCost = 1000.0f;
  f.MaxDFACTSOPFNum = 1000;
  f.GenMinControlChangeCost = 2.0f;
  return f;
}
const TOPFDefaults kFactory = MakeFactory();

template <class T, class V>
bool Check(T& target, V v, bool ok, std::string& msg, const std::string& sentence) {
  return SetChecked(target, v, ok, msg, sentence);
}

// Integers written in a fixed number of columns whatever width is asked; bytes read as
// the number parser's byte rule does (the present value for text that is no integer from 0 to 255).
template <auto M, int Width>
std::string FixedText(int, int) { return IntToStrWidth(static_cast<int>(R::Live.*M), Width); }
template <auto M, int Width>
bool FixedValue(double& v) {
  v = static_cast<double>(R::Live.*M);
  return true;
}
template <auto M, bool (*Set)(std::int32_t, std::string&)>
bool BytePut(const std::string& text, std::string& msg) {
  const int v = StrToIntDefault(text, -1);
  return Set(v >= 0 && v <= 255 ? v : static_cast<int>(R::Live.*M), msg);
}
template <auto M, bool (*Set)(std::int32_t, std::string&)>
bool IntPut(const std::string& text, std::string& msg) {
  return Set(StrToIntDefault(text, static_cast<int>(R::Live.*M)), msg);
}
template <auto M, int Width, bool (*Put)(const std::string&, std::string&)>
constexpr TKsFieldRow OptFixed(TSGFieldType field) {
  return OptCustom<&FixedText<M, Width>, Put, &FixedValue<M, Width>>(field, nullptr, SGFieldTypeInteger);
}
bool StoreOuterLoopType(std::int32_t v, std::string&) {
  R::Live.SCOPFOuterLoopType = static_cast<std::uint8_t>(v);
  return true;
}
// The power-flow update: text that is no integer sets 0.
std::string PFUpdateText(int width, int) { return IntToStrWidth(R::Live.PFUpdate, width); }
bool PFUpdatePut(const std::string& text, std::string&) {
  R::Live.PFUpdate = static_cast<std::uint8_t>(StrToIntDefault(text, 0));
  return true;
}
std::string DFACTSMaxText(int, int) { return ks_opt::YesNo(R::Live.EnforceMaxDFACTS); }

constexpr TKsFieldRow kDisableMW[] = {
    OptField<&R::DisableGenMW>(ksfield::OPF_DisGenMW, nullptr),
    OptField<&R::DisableLoadMW>(ksfield::OPF_DisGenMW, nullptr).Caption("Disable Load MW")};

constexpr TKsFieldRow kRows[] = {
    // Objective, solution and cost model
    OptField<&R::ObjFunction, &O::SetObjFunction>(ksfield::OPF_ObjFunc, nullptr),
    OptField<&R::SolutionType, &O::SetSolutionType>(ksfield::OPF_SolutionType, nullptr),
    OptField<&R::MaxLPIterations, &O::SetMaxLPIterations>(ksfield::OPF_MaxLPIterations, nullptr),
    OptField<&R::GenCostModel, &O::SetGenCostModel>(ksfield::OPF_GenCostModel, nullptr),
    OptField<&R::PtsPerCurve, &O::SetPtsPerCurve>(ksfield::OPF_PtsPerCurve, nullptr),
    OptField<&R::MWPerSegment, &O::SetMWPerSegment>(ksfield::OPF_MWPerSegment, nullptr),
    OptField<&R::SaveLinearCurve>(ksfield::OPF_SaveLinCurve, nullptr),
    OptField<&R::ValidSolutionOnMaxITR>(ksfield::OPFValidSolutionOnMaxITR, nullptr),
    OptField<&R::CalculateBusReactiveLMP>(ksfield::OPFCalculateBusReactiveLMP, nullptr),
    OptField<&R::ShowLMPComponents>(ksfield::OPFShowLMPComponents, nullptr),
    OptField<&R::SaveTableauInKSB>(ksfield::OPFSaveTableauInKSB, nullptr),
    OptField<&R::UseLastTableau>(ksfield::OPFUseLastTableau, nullptr),
    OptFixed<&R::LPSolutionTrace, 2, &BytePut<&R::LPSolutionTrace, &O::SetLPSolutionTrace>>(ksfield::LPSolutionTrace),
    OptField<&R::CyclingMinItr, &O::SetCyclingMinItr>(ksfield::OPFCyclingMinItr, nullptr),
    OptField<&R::CyclingRowMult, &O::SetCyclingRowMult>(ksfield::OPFCyclingRowMult, nullptr),
    OptCustom<&PFUpdateText, &PFUpdatePut>(ksfield::OPFPFUpdate, nullptr, SGFieldTypeInteger).Auth(-1),
    OptField<&R::PFUpdateGenChange, &O::SetPFUpdateGenChange>(ksfield::OPFPFUpdateGenChange, nullptr).Auth(-1),
    OptField<&R::IGOnlyOnline>(ksfield::BusObjectOnline, nullptr).Caption("Only Online in Injection Group"),
    OptField<&R::OPFIncludeReserveRequirements>(ksfield::OPFIncludeReserveRequirements, nullptr),
    // Controls and constraints
    OptField<&R::DisablePhaseShifter>(ksfield::OPF_DisPhaseShift, nullptr),
    OptLocations<kDisableMW>(),
    OptField<&R::DisableAreaTrans>(ksfield::OPF_DisAreaTrans, nullptr),
    OptField<&R::DisableDCLineMW>(ksfield::OPF_DisDCLineMW, nullptr),
    OptField<&R::DisableLineEnforce>(ksfield::OPF_DisLineEnforce, nullptr),
    OptField<&R::DisableInterfaceEnforce>(ksfield::OPF_DisIntEnforce, nullptr),
    OptField<&R::DisableACE>(ksfield::OPF_DisableACE, nullptr),
    OptField<&R::IncludeUnenforceCost>(ksfield::OPFIncludeUnenforceCost, nullptr)
        .Caption("Treat area MW constraints with Small ACE as Unenforceable"),
    OptField<&R::BranchUseMW>(ksfield::OPFBranchUseMW, nullptr),
    OptField<&R::MinControlSense, &O::SetMinControlSense>(ksfield::OPF_MinControlSense, nullptr),
    OptField<&R::MinPhaseShiftSense, &O::SetMinPhaseShiftSense>(ksfield::OPF_MinPhaseShiftSense, nullptr),
    OptField<&R::PhaseShifterCost, &O::SetPhaseShifterCost>(ksfield::OPF_PhaseShiftCost, nullptr),
    OptField<&R::LineCorrectTol, &O::SetLineCorrectTol>(ksfield::OPF_LineCorrectTol, nullptr),
    OptField<&R::LineMVARelease, &O::SetLineMVARelease>(ksfield::OPF_LineMVARelease, nullptr),
    OptField<&R::LineMaxViolCost, &O::SetLineMaxViolCost>(ksfield::OPF_LineMaxViolCost, nullptr),
    OptField<&R::IntCorrectTol, &O::SetIntCorrectTol>(ksfield::OPF_IntCorrectTol, nullptr),
    OptField<&R::IntMWRelease, &O::SetIntMWRelease>(ksfield::OPF_IntMWRelease, nullptr),
    OptField<&R::IntMaxViolCost, &O::SetIntMaxViolCost>(ksfield::OPF_IntMaxViolCost, nullptr),
    OptField<&R::XFRegPSMaxViolCost, &O::SetXFRegPSMaxViolCost>(ksfield::OPFXFRegPSMaxViolCost, nullptr),
    OptField<&R::DisableXFRegPSEnforce>(ksfield::OPFDisableXFRegPSEnforce, nullptr),
    OptField<&R::XFRegPSInRangeCost, &O::SetXFRegPSInRangeCost>(ksfield::OPFXFRegPSInRangeCost, nullptr),
    OptField<&R::DCPhaseShifterMaxLimitChange, &O::SetDCPhaseShifterMaxLimitChange>(
        ksfield::OPFDCPhaseShifterMaxLimitChange, nullptr),
    OptField<&R::DisableBusAngleEnforce>(ksfield::OPFDisBusEnforce, nullptr),
    OptField<&R::BusAngleMaxViolCost, &O::SetBusAngleMaxViolCost>(ksfield::OPFBusMaxViolCost, nullptr),
    OptField<&R::DisableDFACTSControl>(ksfield::OPFDisDFACTSXinj, nullptr),
    OptField<&R::DFACTSCost, &O::SetDFACTSCost>(ksfield::OPFDFACTSCost, nullptr),
    OptCustom<&DFACTSMaxText>(ksfield::OPFEnforceMaxDFACTS, nullptr),
    // Generator commitment and SCOPF
    OptField<&R::AllowFastStartGenCommitment>(ksfield::OPFGenAllowCommitment, nullptr),
    OptField<&R::AllowFastStartGenDecommitment>(ksfield::OPFGenAllowDecommitment, nullptr),
    OptField<&R::GenFastStartTurnOnPercent, &O::SetGenFastStartTurnOnPercent>(ksfield::OPFGenFastStartTurnOnPercent,
                                                                            nullptr),
    OptFixed<&R::AreaInitPFControl, 2, &BytePut<&R::AreaInitPFControl, &O::SetAreaInitPFControl>>(
        ksfield::OPFAreaInitPFControl),
    OptFixed<&R::AreaStandAlonePFControl, 2, &BytePut<&R::AreaStandAlonePFControl, &O::SetAreaStandAlonePFControl>>(
        ksfield::OPFAreaStandAlonePFControl),
    OptFixed<&R::SCOPFMaxOuterLoopItr, 4, &IntPut<&R::SCOPFMaxOuterLoopItr, &O::SetSCOPFMaxOuterLoopItr>>(
        ksfield::SCOPFMaxOuterLoopItr),
    OptFixed<&R::SCOPFOuterLoopType, 2, &BytePut<&R::SCOPFOuterLoopType, &StoreOuterLoopType>>(
        ksfield::SCOPFOuterLoopType),
    OptFixed<&R::SCOPFRadialLoad, 2, &BytePut<&R::SCOPFRadialLoad, &O::SetSCOPFRadialLoad>>(ksfield::SCOPFRadialLoad),
    OptField<&R::SCOPFUseMustInclude>(ksfield::SCOPFUseMustInclude, nullptr),
    OptFixed<&R::SCOPFMaxElementCTGViol, 3, &IntPut<&R::SCOPFMaxElementCTGViol, &O::SetSCOPFMaxElementCTGViol>>(
        ksfield::SCOPFMaxElementCTGViol),
};
constexpr TOptionLocations kSplit[] = {{ksfield::OPF_DisGenMW, kDisableMW}};
constexpr TSGFieldTypeRec kHidden[] = {{ksfield::OPFEnforceMaxDFACTS, -1}};
constexpr TOptionClassInfo kInfo{kSplit, kHidden};

struct TDescription {
  TSGFieldType field;
  const char* text;
};
constexpr TDescription kDescriptions[] = {
    {ksfield::BusObjectOnline,
     "Set to YES to only include online devices when calculating marginal costs for injection groups."},
    {ksfield::OPFIncludeUnenforceCost,
     "Set to NO means to not treat area (or SuperArea) MW constraints as unenforceable if the ACE value is less than "
     "the AGC Tolerance for the Area (or SuperArea)"},
};
}  // namespace

KS_OPTIONS_CLASS_IMPL(TOPFOptions, TOPFDefaults, kInfo, .Fields = kRows)

std::string TOPFOptions::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  for (const TDescription& d : kDescriptions)
    if (d.field == field) return d.text;
  return TApplicationOptions::TClass::sgGetFieldDescription(field, location);
}

const TOPFDefaults& TOPFOptions::Factory() { return kFactory; }
void TOPFOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  R::Live = kFactory;
}
void TOPFOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
}
void TOPFOptions::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::OPFEnforceMaxDFACTS) {
    R::Live.EnforceMaxDFACTS = !R::Live.EnforceMaxDFACTS;
    return;
  }
  inherited::ToggleToNext(field, location);
}

bool TOPFOptions::SetObjFunction(std::int32_t v, std::string& msg) {
  return Check(R::Live.ObjFunction, v, v >= 0 && v <= 1, msg, std::to_string(v) + " is not a valid objective function setting");
}
bool TOPFOptions::SetSolutionType(std::int32_t v, std::string& msg) {
  return Check(R::Live.SolutionType, v, v >= 0 && v <= 2, msg, std::to_string(v) + " is not a valid solution type setting");
}
bool TOPFOptions::SetMaxLPIterations(std::int32_t v, std::string& msg) {
  return Check(R::Live.MaxLPIterations, v, v >= 0, msg, "Maximum number of iterations cannot be negative");
}
bool TOPFOptions::SetGenCostModel(std::int32_t v, std::string& msg) {
  return Check(R::Live.GenCostModel, v, v >= 0 && v <= 2, msg, std::to_string(v) + " is not a valid cost model setting");
}
bool TOPFOptions::SetPtsPerCurve(std::int32_t v, std::string& msg) {
  return Check(R::Live.PtsPerCurve, v, v >= 2 && v <= 32767, msg, "Cannot have less than two points per curve");
}
bool TOPFOptions::SetMWPerSegment(double v, std::string& msg) {
  return Check(R::Live.MWPerSegment, v, v > 0, msg, "MW per segment must be greater than 0");
}
bool TOPFOptions::SetLPSolutionTrace(std::int32_t v, std::string& msg) {
  return Check(R::Live.LPSolutionTrace, v, v >= 0 && v <= 2, msg, "LPSolutionTrace value must be between 0 and 2");
}
bool TOPFOptions::SetCyclingMinItr(std::int32_t v, std::string& msg) {
  return Check(R::Live.CyclingMinItr, v, v >= 1, msg, "OPF CyclingMinItr must be greater than zero");
}
bool TOPFOptions::SetCyclingRowMult(std::int32_t v, std::string& msg) {
  return Check(R::Live.CyclingRowMult, v, v >= 1, msg, "OPF CyclingRowMult must be greater than zero");
}
bool TOPFOptions::SetPFUpdateGenChange(double v, std::string& msg) {
  return Check(R::Live.PFUpdateGenChange, v, v >= 0, msg, "PFUpdateGenChange cannot be negative");
}
bool TOPFOptions::SetMinControlSense(double v, std::string& msg) {
  return Check(R::Live.MinControlSense, v, v >= 0, msg, "Minimum control sensitivity cannot be negative");
}
bool TOPFOptions::SetMinPhaseShiftSense(double v, std::string& msg) {
  return Check(R::Live.MinPhaseShiftSense, v, v >= 0, msg, "Minimum phase shifter sensitivity cannot be negative");
}
bool TOPFOptions::SetPhaseShifterCost(double v, std::string& msg) {
  return Check(R::Live.PhaseShifterCost, v, v >= 0, msg, "Minimum phase shifter cost cannot be negative");
}
bool TOPFOptions::SetLineCorrectTol(double v, std::string& msg) {
  return Check(R::Live.LineCorrectTol, v, v >= 0, msg, "Percent correction tolerance cannot be negative");
}
bool TOPFOptions::SetLineMVARelease(double v, std::string& msg) {
  return Check(R::Live.LineMVARelease, v, v >= 0, msg, "MVA release % cannot be negative");
}
bool TOPFOptions::SetLineMaxViolCost(double v, std::string& msg) {
  return Check(R::Live.LineMaxViolCost, v, v >= 0, msg, "Maximum violation cost cannot be negative");
}
bool TOPFOptions::SetIntCorrectTol(double v, std::string& msg) {
  return Check(R::Live.IntCorrectTol, v, v >= 0, msg, "Percent correction tolerance cannot be negative");
}
bool TOPFOptions::SetIntMWRelease(double v, std::string& msg) {
  return Check(R::Live.IntMWRelease, v, v >= 0, msg, "MVA release % cannot be negative");
}
bool TOPFOptions::SetIntMaxViolCost(double v, std::string& msg) {
  return Check(R::Live.IntMaxViolCost, v, v >= 0, msg, "Maximum violation cost cannot be negative");
}
bool TOPFOptions::SetXFRegPSMaxViolCost(double v, std::string& msg) {
  return Check(R::Live.XFRegPSMaxViolCost, v, v >= 0, msg, "Maximum violation cost cannot be negative");
}
bool TOPFOptions::SetXFRegPSInRangeCost(double v, std::string& msg) {
  return Check(R::Live.XFRegPSInRangeCost, v, v >= 0, msg, "Violation cost cannot be negative");
}
bool TOPFOptions::SetDCPhaseShifterMaxLimitChange(std::int32_t v, std::string& msg) {
  return Check(R::Live.DCPhaseShifterMaxLimitChange, v, v >= 0, msg,
               "OPF DCPhaseShifterMaxLimitChange must be greater than or equal to zero");
}
bool TOPFOptions::SetBusAngleMaxViolCost(double v, std::string& msg) {
  return Check(R::Live.BusAngleMaxViolCost, v, v >= 0, msg, "Maximum violation cost cannot be negative");
}
bool TOPFOptions::SetDFACTSCost(double v, std::string& msg) {
  return Check(R::Live.DFACTSCost, v, v >= 0, msg, "Minimum D-FACTS cost cannot be negative");
}
bool TOPFOptions::SetGenFastStartTurnOnPercent(double v, std::string& msg) {
  return Check(R::Live.GenFastStartTurnOnPercent, v, v >= 0 && v <= 100, msg,
               "OPF FastStartTurnOnPercent must be between 0 and 100");
}
bool TOPFOptions::SetAreaInitPFControl(std::int32_t v, std::string& msg) {
  return Check(R::Live.AreaInitPFControl, v, v >= 0 && v <= 3, msg,
               "OPF Area Initial PF Control value must be between 0 and 3");
}
bool TOPFOptions::SetAreaStandAlonePFControl(std::int32_t v, std::string& msg) {
  return Check(R::Live.AreaStandAlonePFControl, v, v >= 0 && v <= 3, msg,
               "OPF Area Stand-alone PF Control value must be between 0 and 3");
}
bool TOPFOptions::SetSCOPFMaxOuterLoopItr(std::int32_t v, std::string& msg) {
  return Check(R::Live.SCOPFMaxOuterLoopItr, v, v >= 0, msg, "SCOPF outer loop iterations must be >= 0");
}
bool TOPFOptions::SetSCOPFRadialLoad(std::int32_t v, std::string& msg) {
  return Check(R::Live.SCOPFRadialLoad, v, v >= 0 && v <= 2, msg, "SCOPF RadialLoad value must be between 0 and 2");
}
bool TOPFOptions::SetSCOPFMaxElementCTGViol(std::int32_t v, std::string& msg) {
  return Check(R::Live.SCOPFMaxElementCTGViol, v, v >= 1, msg, "SCOPFMaxElementCTGViol must be greater than zero");
}
bool TOPFOptions::SetMaxDFACTSSlackCost(double v, std::string& msg) {
  return Check(R::Live.MaxDFACTSSlackCost, v, v >= 0, msg, "Maximum violation cost cannot be negative");
}
bool TOPFOptions::SetMaxDFACTSOPFNum(std::int32_t v, std::string& msg) {
  return Check(R::Live.MaxDFACTSOPFNum, v, v >= 0, msg, "");
}
bool TOPFOptions::SetGenMinControlChangeCost(double v, std::string& msg) {
  return Check(R::Live.GenMinControlChangeCost, v, v >= 0, msg, "Generator control change cost cannot be negative");
}
bool TOPFOptions::SetSCBaseCaseMethod(std::int32_t v, std::string& msg) {
  return Check(R::Live.SCBaseCaseMethod, v, v >= 0 && v <= 1, msg,
               "SCOPF basecase method must be either 0 for power flow or 1 for OPF");
}
