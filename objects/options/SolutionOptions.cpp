#include "objects/options/SolutionOptions.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/SignificantDigits.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectText.h"

namespace {
using R = TTavSolutionDefaults;
using S = TTavSolutionOptions;

const R kFactory{
    .InitFlatStart = false, .MaxIterations = 50, .MaxControlLoopIterations = 20, .ConvergenceTol = 0.001,
    .DoOneIteration = false, .DisableOptMultiplier = false, .AllowMultIslands = true, .EvalSolutionIsland = false,
    .PerUnitBase = 100, .MinVoltSLoad = 0.7f, .MinVoltILoad = 0.5f, .DisableRestoreSolution = false,
    .DisableRestoreState = false, .DisableAngleRotation = false, .DisableAngleSmoothing = false,
    .UseConsolidation = false, .SolutionMethod = 0,
    .EnforceGenLimits = true, .DisableGenMVRCheck = false, .CheckGenMVRImmediately = 0.0f,
    .CheckGenMVRBackOffImmediately = true, .EnableSSControl = true, .EnableSVCControl = true,
    .SSContPFInnerLoop = true, .EnableLTCControl = true, .EnableLTCTapBalance = true, .EnablePSControl = true,
    .EnableRegDFACTSControl = false, .ModelPSDiscrete = false, .PreventOscillations = true, .MinLTCSense = 0.01f,
    .RemoteRegVarAllocationType = 0, .TransformerSteppingMethodology = 0,
    .DisableTransformerTapControlIfSensWrongSign = true, .CloseCBToEnergizeSShunts = false,
    .DCControlEnabled = true, .FactsControlEnabled = false,
    .EnableAreaInt = true, .IncludePenaltyFactors = true, .EnforceConvex = false, .LossSenseFunc = blNone,
    .UseUserDefinedLossSensitivitiesInDCOPFandED = false, .IslandBasedAGC = 0, .IslandBasedAGCTolerance = 0.05f,
    .IslandBasedAGCInjectionGroupName = {}, .IslandBasedAGCLoadUseConstantPF = false,
    .IslandBasedAGCLoadUsePowerFactor = 1.0f, .IslandBasedAGCPFQMultiplier = 1.0f,
    .IslandBasedAGCEnforceAGC = false, .IslandBasedAGCEnforceGenMWLimits = false,
    .IslandBasedAGCEnforcePosLoad = false, .ContingentInterfaceInclusion = 1,
    .DCPFMode = false, .DCVarCorrLimit = false, .DCIgnoreXFImpedanceCorrection = true,
    .DCIgnorePhaseShifterCosineTerm = true, .DCPFModelType = 0,
    .MessLogBusIdentifiers = 0, .MessLogIncludeNominalVoltages = false, .SuppressAGCMessages = false,
    .SuppressGenMVARMessages = false, .SuppressLTCMessages = false, .SuppressPhaseShifterMessages = false,
    .SuppressSwitchedShuntMessages = false, .SuppressLPVariableMessages = true,
    .ColorAGCMessages = 16711680, .ColorGenMVARMessages = 8388736, .ColorLTCMessages = 32768,
    .ColorPhaseShifterMessages = 8388863, .ColorSwitchedShuntMessages = 33023, .ColorLPVariableMessages = 16711680,
    .SuppressRegDFACTSMessages = false, .ColorRegDFACTSMessages = 0};

constexpr double kZBRMinimum = 0.00005;
double zbrThreshold = 0.0002;  // per unit, from start-up

// The setting a Boolean option shows as "YES" from this value on; writing true stores 9999.9.
constexpr float kImmediateVarCheckOn = 9999.9f;
bool ImmediateVarCheck() { return R::Live.CheckGenMVRImmediately >= 9999.0f; }

// ---- Enumerations: what each shows, how text is read and the toggle's list (in the order
// a toggle steps through the values)
constexpr std::string_view kLossSenseNames[] = {"None", "Island", "Area", "Superarea/Area", "Selected Areas",
                                                "User-Specified"};
constexpr std::string_view kLossSenseChoices[] = {"Island", "Area", "Superarea/Area", "Selected Areas",
                                                  "User-Specified", "None"};
int ReadLossSense(const std::string& key, int) {
  switch (key[0]) {
    case '1': case 'I': return blIsland;
    case '2': case 'A': return blArea;
    case '3': return blAreaSA;
    case '4': return blSelectedAreas;
    case '5': case 'U': return blUserSpecified;
    case 'S':
      if (key.size() == 1) return blAreaSA;
      return key[1] == 'E' ? blSelectedAreas : key[1] == 'U' ? blAreaSA : blNone;
    default: return blNone;
  }
}

constexpr std::string_view kIslandAGCNames[] = {"Use Area/SuperArea ACE", "Gen Part Factors", "Area Part Factors",
                                                "Injection Group Part Factors"};
constexpr std::string_view kIslandAGCChoices[] = {"Gen Part Factors", "Area Part Factors",
                                                  "Injection Group Part Factors", "Use Area/SuperArea ACE"};
int ReadIslandAGC(const std::string& key, int current) {
  switch (key[0]) {
    case 'U': return 0;
    case 'G': return 1;
    case 'A': return 2;
    case 'I': return 3;
    default: return current;
  }
}

constexpr std::string_view kInterfaceNames[] = {"Never", "PowerFlow", "CTG"};
int ReadInterface(const std::string& key, int) {
  switch (key[0]) {
    case '1': case 'P': return 1;
    case '2': case 'C': return 2;
    default: return 0;
  }
}

constexpr std::string_view kBusIdNames[] = {"Numbers", "Names", "Both"};
constexpr std::string_view kBusIdChoices[] = {"Names", "Both", "Numbers"};
int ReadBusId(const std::string& key, int current) {
  if (key[0] == 'B') return 2;
  if (key[0] == 'N' && key.size() > 1) return key[1] == 'A' ? 1 : key[1] == 'U' ? 0 : current;
  return current;
}

constexpr std::string_view kDCModelNames[] = {"RIgnore", "XIgnore"};
int ReadDCModel(const std::string& key, int) { return key[0] == '1' || key[0] == 'X' ? 1 : 0; }

constexpr std::string_view kAllocationNames[] = {"RegPerc", "MinMaxRange", "SumRegPerc"};
constexpr std::string_view kAllocationChoices[] = {"MinMaxRange", "SumRegPerc", "RegPerc"};
int ReadAllocation(const std::string& key, int current) {
  switch (key[0]) {
    case 'M': return 1;
    case 'R': return 0;
    case 'S': return 2;
    default: return current;
  }
}

constexpr std::string_view kSteppingNames[] = {"Coordinated", "Self"};
constexpr std::string_view kSteppingChoices[] = {"Self", "Coordinated"};
int ReadStepping(const std::string& key, int current) { return key[0] == 'C' ? 0 : key[0] == 'S' ? 1 : current; }

constexpr std::string_view kMethodCodes[] = {"RectNR", "PolarNR", "GuassSeidel", "FastDecoupled", "DCPF"};
constexpr std::string_view kMethodNames[] = {"Rectangular Newton-Raphson", "Polar Newton-Raphson", "Gauss-Seidel",
                                             "Fast Decoupled Power Flow", "DC Power Flow"};
template <const auto& Names>
std::string MethodText(int, int) {
  const int m = S::getSolutionMethod();
  return m >= 0 && m < static_cast<int>(std::size(Names)) ? std::string(Names[m]) : std::string();
}

// ---- Special fields
std::string ImmediateVarText(int, int) { return ks_opt::YesNo(ImmediateVarCheck()); }
bool ImmediateVarPut(const std::string& text, std::string&) {
  R::Live.CheckGenMVRImmediately = TextToBoolean(text) ? kImmediateVarCheckOn : kFactory.CheckGenMVRImmediately;
  return true;
}

// Tolerances shown in MVA (locations 2 and 3 of the tolerance field).
template <auto M>
std::string MVAText(int width, int decimals) {
  return FloatToStrWidth(static_cast<double>(R::Live.*M) * GetSystemMVABase(), width, decimals);
}
template <auto M, bool (*Set)(double, std::string&)>
bool MVAPut(const std::string& text, std::string& msg) {
  const double base = GetSystemMVABase();
  if (!(base > 0)) {
    msg = "Per Unit Base must be greater than 0";
    return false;
  }
  return Set(StrToFloatDefault(text, static_cast<double>(R::Live.*M) * base) / base, msg);
}
template <auto M>
bool MVAValue(double& v) {
  v = static_cast<double>(R::Live.*M) * GetSystemMVABase();
  return true;
}

std::string ZBRText(int, int) { return FloatToStrSignificant(zbrThreshold, 7); }
bool ZBRPut(const std::string& text, std::string&) {
  // A threshold that is not positive is ignored; the write still succeeds.
  std::string unused;
  S::setZBRThreshold(StrToFloatDefault(text, zbrThreshold), unused);
  return true;
}
bool ZBRValue(double& v) {
  v = zbrThreshold;
  return true;
}

std::string IGNameText(int, int) { return R::Live.IslandBasedAGCInjectionGroupName; }
bool IGNamePut(const std::string& text, std::string&) { return S::setIslandBasedAGCInjectionGroupName(text); }

// ---- Fields split by location
constexpr TKsFieldRow kIterations[] = {
    OptField<&R::MaxIterations, &S::setMaxIterations>(ksfield::MaxItr, "MaxItr"),
    OptField<&R::MaxControlLoopIterations, &S::setMaxControlLoopIterations>(ksfield::MaxItr, "MaxItrVoltLoop"),
};
constexpr TKsFieldRow kTolerances[] = {
    OptField<&R::ConvergenceTol, &S::setConvergenceTol>(ksfield::ConvergenceTol, "PUConvergenceTol"),
    OptField<&R::IslandBasedAGCTolerance, &S::setIslandBasedAGCTolerance>(ksfield::ConvergenceTol, "AGCTolerance"),
    OptCustom<&MVAText<&R::ConvergenceTol>, &MVAPut<&R::ConvergenceTol, &S::setConvergenceTol>,
              &MVAValue<&R::ConvergenceTol>>(ksfield::ConvergenceTol, "MVAConvergenceTol", SGFieldTypeSingle),
    OptCustom<&MVAText<&R::IslandBasedAGCTolerance>,
              &MVAPut<&R::IslandBasedAGCTolerance, &S::setIslandBasedAGCTolerance>,
              &MVAValue<&R::IslandBasedAGCTolerance>>(ksfield::ConvergenceTol, "AGCToleranceMVA", SGFieldTypeSingle),
};
constexpr TKsFieldRow kVarChecks[] = {
    OptCustom<&ImmediateVarText, &ImmediateVarPut>(ksfield::ChkVars, "ChkVarImmediately").Choices(KsYesNoChoices),
    OptField<&R::CheckGenMVRBackOffImmediately>(ksfield::ChkVars, "ChkVarBackoffImmediately"),
};
constexpr TKsFieldRow kShunts[] = {
    OptField<&R::EnableSSControl>(ksfield::ChkShunts, "ChkShunts"),
    OptField<&R::EnableSVCControl>(ksfield::ChkShunts, "ChkSVCs"),
};
constexpr TKsFieldRow kLossSense[] = {
    OptEnum<&R::LossSenseFunc, kLossSenseNames, -1, &ReadLossSense, kLossSenseChoices>(ksfield::LossSenseFunc,
                                                                                       "LossSenseFunc"),
    OptField<&R::UseUserDefinedLossSensitivitiesInDCOPFandED>(ksfield::LossSenseFunc, "DCLossComp"),
};
constexpr TKsFieldRow kSuppress[] = {
    OptField<&R::SuppressAGCMessages>(ksfield::LogDisableLogging, "LogMWSuppress"),
    OptField<&R::SuppressGenMVARMessages>(ksfield::LogDisableLogging, "LogMvarSuppress"),
    OptField<&R::SuppressLTCMessages>(ksfield::LogDisableLogging, "LogLTCSuppress"),
    OptField<&R::SuppressPhaseShifterMessages>(ksfield::LogDisableLogging, "LogPhaseSuppress"),
    OptField<&R::SuppressSwitchedShuntMessages>(ksfield::LogDisableLogging, "LogShuntSuppress"),
    OptField<&R::SuppressLPVariableMessages>(ksfield::LogDisableLogging, "LogOPFLPSuppress"),
};
constexpr TKsFieldRow kColors[] = {
    OptField<&R::ColorAGCMessages>(ksfield::LogColorLogging, "LogMWColor"),
    OptField<&R::ColorGenMVARMessages>(ksfield::LogColorLogging, "LogMvarColor"),
    OptField<&R::ColorLTCMessages>(ksfield::LogColorLogging, "LogLTCColor"),
    OptField<&R::ColorPhaseShifterMessages>(ksfield::LogColorLogging, "LogPhaseColor"),
    OptField<&R::ColorSwitchedShuntMessages>(ksfield::LogColorLogging, "LogShuntColor"),
    OptField<&R::ColorLPVariableMessages>(ksfield::LogColorLogging, "LogOPFLPColor"),
};

constexpr TKsFieldRow kRows[] = {
    // Solution control
    OptField<&R::InitFlatStart>(ksfield::FlatStart, "FlatStartInit"),
    OptLocations<kIterations>(),
    OptLocations<kTolerances>(),
    OptField<&R::DoOneIteration>(ksfield::DoOneIteration, "DoOneIteration"),
    OptField<&R::DisableOptMultiplier>(ksfield::DisableOptMult, "DisableOptMult"),
    OptField<&R::AllowMultIslands>(ksfield::AllowMultIslands, "DynAssignSlack"),
    OptField<&R::EvalSolutionIsland>(ksfield::EvalSolutionIsland, "EvalSolutionIsland"),
    OptField<&R::PerUnitBase, &S::setPerUnitBase>(ksfield::SBase, "MVABase"),
    OptCustom<&ZBRText, &ZBRPut, &ZBRValue>(ksfield::ZBRThreshold, "ZBRThreshold", SGFieldTypeSingle),
    OptField<&R::MinVoltSLoad, &S::setMinVoltSLoad>(ksfield::MinVoltSLoad, "MinVoltSLoad"),
    OptField<&R::MinVoltILoad, &S::setMinVoltILoad>(ksfield::MinVoltILoad, "MinVoltILoad"),
    OptField<&R::DisableRestoreSolution>(ksfield::RestoreSolution, "DisableRestoreSolution"),
    OptField<&R::DisableRestoreState>(ksfield::RestoreState, "DisableRestoreState"),
    OptField<&R::DisableAngleRotation>(ksfield::DisableAngleRotation, "DisableAngleRotation"),
    OptField<&R::DisableAngleSmoothing>(ksfield::SEODisableAngleSmoothing, "DisableAngleSmoothing"),
    OptField<&R::UseConsolidation>(ksfield::SEOUseConsolidation, "ConsolidationUse"),
    // The solution method is shown, never offered nor entered.
    OptCustom<&MethodText<kMethodCodes>>(ksfield::SolutionMethod, nullptr),
    OptCustom<&MethodText<kMethodNames>>(ksfield::SolutionMethodDisplay, nullptr),
    // Automatic controls
    OptField<&R::EnforceGenLimits>(ksfield::EnforceGenMWLimits, "EnforceGenMWLimits"),
    OptField<&R::DisableGenMVRCheck>(ksfield::DisableGenMVRCheck, "DisableGenMVRCheck"),
    OptLocations<kVarChecks>(),
    OptLocations<kShunts>(),
    OptField<&R::SSContPFInnerLoop>(ksfield::SSContPFInnerLoop, "ShuntInner"),
    OptField<&R::EnableLTCControl>(ksfield::ChkTaps, "ChkTaps"),
    OptField<&R::EnableLTCTapBalance>(ksfield::SEOLTCTapBalance, "LTCTapBalance"),
    OptField<&R::EnablePSControl>(ksfield::ChkPhaseShifters, "ChkPhaseShifters"),
    OptField<&R::EnableRegDFACTSControl>(ksfield::SEOCheckRegDFACTS, "ChkDFACTS"),
    OptField<&R::ModelPSDiscrete>(ksfield::ModelPSDiscrete, "ModelPSDiscrete"),
    OptField<&R::PreventOscillations>(ksfield::PreventOscillations, "PreventOscillations"),
    OptField<&R::MinLTCSense, &S::setMinLTCSense>(ksfield::MinLTCSense, "MinLTCSense"),
    OptEnum<&R::RemoteRegVarAllocationType, kAllocationNames, 0, &ReadAllocation, kAllocationChoices,
            &S::setRemoteRegVarAllocationType>(ksfield::SEORemoteRegVarAlloc, "MvarSharingAllocation"),
    OptEnum<&R::TransformerSteppingMethodology, kSteppingNames, 1, &ReadStepping, kSteppingChoices,
            &S::setTransformerSteppingMethodology>(ksfield::SEOTransformerSteppingMethodology,
                                                   "TransformerStepping"),
    OptField<&R::DisableTransformerTapControlIfSensWrongSign>(ksfield::SEODisableXFTapControlIfSensWrongSign,
                                                              "DisableXFTapWrongSign"),
    OptField<&R::CloseCBToEnergizeSShunts>(ksfield::SEOCloseCBToEnergizeSShunts, "CloseCBToEnergizeShunts"),
    // Area control, economic dispatch and island-based AGC
    OptField<&R::EnableAreaInt>(ksfield::ChkAreaInt, "ChkMWAGC"),
    OptField<&R::IncludePenaltyFactors>(ksfield::IncludePenaltyFactors, "EconDispPenaltyFactors"),
    OptField<&R::EnforceConvex>(ksfield::EnforceConvex, "EconDispEnforceConvex"),
    OptLocations<kLossSense>(),
    OptEnum<&R::IslandBasedAGC, kIslandAGCNames, 0, &ReadIslandAGC, kIslandAGCChoices, &S::setIslandBasedAGC>(
        ksfield::UseAreaPartsMakeUpPower, "MWAGCAreaIsland"),
    OptCustom<&IGNameText, &IGNamePut>(ksfield::InjGrpName, "MWAGCIGName").Blanks(),
    OptField<&R::IslandBasedAGCLoadUseConstantPF>(ksfield::PVCUseConstantPF, "MWAGCIGUseContantPF"),
    OptField<&R::IslandBasedAGCLoadUsePowerFactor, &S::setIslandBasedAGCLoadUsePowerFactor>(ksfield::PVCPowerFac,
                                                                                          "MWAGCIGPowerFact"),
    OptField<&R::IslandBasedAGCPFQMultiplier, &S::setIslandBasedAGCPFQMultiplier>(ksfield::PVCQPowerFactMult,
                                                                                "MWAGCIGQMult"),
    OptField<&R::IslandBasedAGCEnforceAGC>(ksfield::PVCEnforceAGC, "MWAGCIGOnlyAGCAble"),
    OptField<&R::IslandBasedAGCEnforceGenMWLimits>(ksfield::PVCEnforceGenMWLimits, "MWAGCIGEnforceGenMWLimits"),
    OptField<&R::IslandBasedAGCEnforcePosLoad>(ksfield::PVCEnforcePosLoad, "MWAGCIGPositiveLoad"),
    OptEnum<&R::ContingentInterfaceInclusion, kInterfaceNames, 2, &ReadInterface, kInterfaceNames,
            &S::SetContingentInterfaceInclusion>(ksfield::ContingentInterfaceEnforcement, "CTGInterfaceEnforcement"),
    // DC power flow
    OptField<&R::DCPFMode>(ksfield::DCPFMode, "DCApprox"),
    OptField<&R::DCVarCorrLimit>(ksfield::DCPFAssumeConstV, "DCMvarComp"),
    OptField<&R::DCIgnoreXFImpedanceCorrection>(ksfield::DCIgnoreXFImpedanceCorrection, "DCXFCorrIgnore"),
    OptField<&R::DCIgnorePhaseShifterCosineTerm>(ksfield::DCIgnorePhaseShifterCosineTerm, "DCPhaseIgnore"),
    OptEnum<&R::DCPFModelType, kDCModelNames, -1, &ReadDCModel, kDCModelNames, &S::setDCPFModelType>(
        ksfield::DCPFModelType, "DCModelType"),
    // Message log
    OptEnum<&R::MessLogBusIdentifiers, kBusIdNames, -1, &ReadBusId, kBusIdChoices, &S::setMessLogBusIdentifiers>(
        ksfield::BusIdentifier, "LogID"),
    OptField<&R::MessLogIncludeNominalVoltages>(ksfield::IncludeNomVolt, "LogNomkV"),
    OptLocations<kSuppress>(),
    OptLocations<kColors>(),
};

constexpr TOptionLocations kSplit[] = {{ksfield::MaxItr, kIterations},        {ksfield::ConvergenceTol, kTolerances},
                                       {ksfield::ChkVars, kVarChecks},        {ksfield::ChkShunts, kShunts},
                                       {ksfield::LossSenseFunc, kLossSense},  {ksfield::LogDisableLogging, kSuppress},
                                       {ksfield::LogColorLogging, kColors}};
constexpr TSGFieldTypeRec kHidden[] = {{ksfield::SolutionMethod, -1}, {ksfield::SolutionMethodDisplay, -1}};
constexpr TSGFieldType kColorFields[] = {ksfield::LogColorLogging};
constexpr TOptionClassInfo kInfo{kSplit, kHidden, kColorFields};

// The settings a stored system state keeps, and those secondary applications may override.
constexpr TSGFieldTypeRec kSystemStateFields[] = {
    {ksfield::FlatStart, 0},
    {ksfield::AllowMultIslands, 0},
    {ksfield::DisableOptMult, 0},
    {ksfield::MaxItr, 0},
    {ksfield::MaxItr, 1},
    {ksfield::ConvergenceTol, 0},
    {ksfield::DisableGenMVRCheck, 0},
    {ksfield::ChkVars, 0},
    {ksfield::ChkVars, 1},
    {ksfield::ChkShunts, 0},
    {ksfield::ChkShunts, 1},
    {ksfield::SSContPFInnerLoop, 0},
    {ksfield::ChkTaps, 0},
    {ksfield::SEOLTCTapBalance, 0},
    {ksfield::ChkPhaseShifters, 0},
    {ksfield::SEOCheckRegDFACTS, 0},
    {ksfield::MinLTCSense, 0},
    {ksfield::ModelPSDiscrete, 0},
    {ksfield::EnforceGenMWLimits, 0},
    {ksfield::PreventOscillations, 0},
    {ksfield::MinVoltSLoad, 0},
    {ksfield::MinVoltILoad, 0},
    {ksfield::DisableAngleRotation, 0},
    {ksfield::SEORemoteRegVarAlloc, 0},
    {ksfield::SEOTransformerSteppingMethodology, 0},
    {ksfield::SEOUseConsolidation, 0},
    {ksfield::SEOCloseCBToEnergizeSShunts, 0},
    {ksfield::SEODisableAngleSmoothing, 0},
    {ksfield::SEODisableXFTapControlIfSensWrongSign, 0}};
constexpr TSGFieldTypeRec kSecondaryFields[] = {{ksfield::AllowMultIslands, 0},
                                                {ksfield::DisableOptMult, 0},
                                                {ksfield::MaxItr, 0},
                                                {ksfield::MaxItr, 1},
                                                {ksfield::ConvergenceTol, 0},
                                                {ksfield::ConvergenceTol, 2},
                                                {ksfield::DisableGenMVRCheck, 0},
                                                {ksfield::ChkVars, 0},
                                                {ksfield::ChkVars, 1},
                                                {ksfield::ChkShunts, 0},
                                                {ksfield::ChkShunts, 1},
                                                {ksfield::SSContPFInnerLoop, 0},
                                                {ksfield::ChkTaps, 0},
                                                {ksfield::SEOLTCTapBalance, 0},
                                                {ksfield::ChkPhaseShifters, 0},
                                                {ksfield::SEOCheckRegDFACTS, 0},
                                                {ksfield::MinLTCSense, 0},
                                                {ksfield::ModelPSDiscrete, 0},
                                                {ksfield::EnforceGenMWLimits, 0},
                                                {ksfield::PreventOscillations, 0},
                                                {ksfield::MinVoltSLoad, 0},
                                                {ksfield::MinVoltILoad, 0}};

bool IsSecondaryField(TSGFieldTypeRec f) {
  return std::any_of(std::begin(kSecondaryFields), std::end(kSecondaryFields),
                     [f](TSGFieldTypeRec s) { return s.TheField == f.TheField && s.busloc == f.busloc; });
}

template <class V>
bool InRange(V value, double lo, double hi) {
  return static_cast<double>(value) >= lo && static_cast<double>(value) <= hi;
}
}  // namespace

KS_OPTIONS_CLASS_IMPL(TTavSolutionOptions, TTavSolutionDefaults, kInfo, .Name = "Tav_Solution_Options",
                      .Fields = kRows)

const TTavSolutionDefaults& TTavSolutionOptions::Factory() { return kFactory; }

void TTavSolutionOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<
      &R::InitFlatStart, &R::MaxIterations, &R::MaxControlLoopIterations, &R::ConvergenceTol, &R::DoOneIteration,
      &R::DisableOptMultiplier, &R::AllowMultIslands, &R::EvalSolutionIsland, &R::PerUnitBase, &R::MinVoltSLoad,
      &R::MinVoltILoad, &R::DisableAngleRotation, &R::DisableAngleSmoothing, &R::UseConsolidation,
      &R::SolutionMethod, &R::EnforceGenLimits, &R::DisableGenMVRCheck, &R::CheckGenMVRImmediately,
      &R::CheckGenMVRBackOffImmediately, &R::EnableSSControl, &R::EnableSVCControl, &R::SSContPFInnerLoop,
      &R::EnableLTCControl, &R::EnableLTCTapBalance, &R::EnablePSControl, &R::ModelPSDiscrete,
      &R::PreventOscillations, &R::MinLTCSense, &R::RemoteRegVarAllocationType, &R::TransformerSteppingMethodology,
      &R::DisableTransformerTapControlIfSensWrongSign, &R::CloseCBToEnergizeSShunts, &R::DCControlEnabled,
      &R::FactsControlEnabled, &R::EnableAreaInt, &R::IncludePenaltyFactors, &R::EnforceConvex, &R::LossSenseFunc,
      &R::UseUserDefinedLossSensitivitiesInDCOPFandED, &R::IslandBasedAGC, &R::IslandBasedAGCTolerance,
      &R::IslandBasedAGCInjectionGroupName, &R::IslandBasedAGCLoadUseConstantPF,
      &R::IslandBasedAGCLoadUsePowerFactor, &R::IslandBasedAGCPFQMultiplier, &R::IslandBasedAGCEnforceAGC,
      &R::IslandBasedAGCEnforceGenMWLimits, &R::IslandBasedAGCEnforcePosLoad, &R::ContingentInterfaceInclusion,
      &R::DCPFMode, &R::DCVarCorrLimit, &R::DCIgnoreXFImpedanceCorrection, &R::DCIgnorePhaseShifterCosineTerm,
      &R::DCPFModelType, &R::MessLogBusIdentifiers, &R::MessLogIncludeNominalVoltages,
      &R::SuppressLPVariableMessages>(R::Live, kFactory);
}

void TTavSolutionOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<&R::DisableRestoreSolution, &R::DisableRestoreState, &R::SuppressAGCMessages,
                          &R::SuppressGenMVARMessages, &R::SuppressLTCMessages, &R::SuppressPhaseShifterMessages,
                          &R::SuppressSwitchedShuntMessages, &R::ColorAGCMessages, &R::ColorGenMVARMessages,
                          &R::ColorLTCMessages, &R::ColorPhaseShifterMessages, &R::ColorSwitchedShuntMessages,
                          &R::ColorLPVariableMessages>(R::Live, kFactory);
}

// ---- Setters with a check
bool TTavSolutionOptions::setMaxIterations(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.MaxIterations, v, InRange(v, 1, 32767), msg,
                    "Maximum number of iterations must be greater than 0");
}
bool TTavSolutionOptions::setMaxControlLoopIterations(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.MaxControlLoopIterations, v, InRange(v, 1, 32767), msg,
                    "Maximum number of voltage control loop iterations must be greater than 0");
}
bool TTavSolutionOptions::setConvergenceTol(double v, std::string& msg) {
  return SetChecked(R::Live.ConvergenceTol, v, v > 0, msg, "Convergence tolerance must be greater than 0");
}
bool TTavSolutionOptions::setPerUnitBase(double v, std::string& msg) {
  return SetChecked(R::Live.PerUnitBase, v, v > 0, msg, "Per Unit Base must be greater than 0");
}
bool TTavSolutionOptions::setMinVoltSLoad(double v, std::string& msg) {
  return SetChecked(R::Live.MinVoltSLoad, v, v >= 0, msg,
                    "Minimum Per Unit Voltage for Constant Power Loads must be >= 0");
}
bool TTavSolutionOptions::setMinVoltILoad(double v, std::string& msg) {
  return SetChecked(R::Live.MinVoltILoad, v, v >= 0, msg,
                    "Minimum Per Unit Voltage for Constant Current Loads must be >= 0");
}
bool TTavSolutionOptions::setSolutionMethod(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.SolutionMethod, v, InRange(v, 0, 5), msg,
                    std::to_string(v) + " not a valid Solution Method setting");
}
bool TTavSolutionOptions::setMinLTCSense(double v, std::string& msg) {
  return SetChecked(R::Live.MinLTCSense, v, v > 0, msg, "Minimum LTC Sensitivity must be greater than 0");
}
bool TTavSolutionOptions::setRemoteRegVarAllocationType(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.RemoteRegVarAllocationType, v, InRange(v, 0, 2), msg,
                    "Remote regulation allocation type must be 0, 1 or 2");
}
bool TTavSolutionOptions::setTransformerSteppingMethodology(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.TransformerSteppingMethodology, v, InRange(v, 0, 1), msg,
                    "Transformer Stepping Methodology must be be 0 or 1");
}
bool TTavSolutionOptions::setIslandBasedAGC(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.IslandBasedAGC, v, InRange(v, 0, 3), msg,
                    "IslandBasedAGC value must be between 0 and 3");
}
bool TTavSolutionOptions::setIslandBasedAGCTolerance(double v, std::string& msg) {
  // Without island-based AGC a tolerance that is not positive keeps the present one.
  if (R::Live.IslandBasedAGC == 0 && v <= 0) {
    v = R::Live.IslandBasedAGCTolerance;
    if (v < 0) v = kFactory.IslandBasedAGCTolerance;
  }
  return SetChecked(R::Live.IslandBasedAGCTolerance, v, v > 0, msg, "IslandBasedAGC tolerance must be greater than 0");
}
bool TTavSolutionOptions::setIslandBasedAGCInjectionGroupName(const std::string& v) {
  R::Live.IslandBasedAGCInjectionGroupName = ks_detail::Trim(v);
  return true;
}
bool TTavSolutionOptions::setIslandBasedAGCLoadUsePowerFactor(double v, std::string& msg) {
  return SetChecked(R::Live.IslandBasedAGCLoadUsePowerFactor, v, InRange(v, 0, 1), msg,
                    "Power Factor value must be between 0.0 and 1.0");
}
bool TTavSolutionOptions::setIslandBasedAGCPFQMultiplier(double v, std::string& msg) {
  return SetChecked(R::Live.IslandBasedAGCPFQMultiplier, v, InRange(v, 0, 1), msg,
                    "Power factor Mvar multiplier value must be between 0.0 and 1.0");
}
bool TTavSolutionOptions::SetContingentInterfaceInclusion(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.ContingentInterfaceInclusion, v, InRange(v, 0, 2), msg,
                    "ContingentInterfaceInclusion must be between 0 and 2");
}
bool TTavSolutionOptions::setDCPFModelType(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.DCPFModelType, v, InRange(v, 0, 1), msg, "DCPFModelType must be zero 0 or 1");
}
bool TTavSolutionOptions::setMessLogBusIdentifiers(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.MessLogBusIdentifiers, v, InRange(v, 0, 2), msg,
                    "The bus identifier must be set to 0 (number), 1 (name), or 2 (both)");
}

std::int32_t TTavSolutionOptions::getSolutionMethod() { return R::Live.DCPFMode ? 4 : R::Live.SolutionMethod; }

double TTavSolutionOptions::getZBRThreshold() { return zbrThreshold; }
bool TTavSolutionOptions::setZBRThreshold(double v, std::string& msg) {
  if (!(v > 0)) {
    msg = "Zero impedance branch threshold must be greater than 0";
    return false;
  }
  SetZBRThresholdValue(v);
  msg.clear();
  return true;
}

TIDType TTavSolutionOptions::GetMessLogIDType() {
  const bool kv = R::Live.MessLogIncludeNominalVoltages;
  switch (R::Live.MessLogBusIdentifiers) {
    case 0: return kv ? idNumKV : idNum;
    case 1: return kv ? idNameKV : idName;
    case 2: return kv ? idNameNumKV : idNameNum;
    default: return idNameNum;
  }
}

void TTavSolutionOptions::ChangePUValuesForNewSBase(double oldBase, double newBase) {
  if (!(oldBase > 0) || !(newBase > 0)) return;  // no base to convert between
  R::Live.IslandBasedAGCTolerance = static_cast<float>(R::Live.IslandBasedAGCTolerance * oldBase / newBase);
  R::Live.ConvergenceTol = R::Live.ConvergenceTol * newBase / oldBase;
  SetZBRThresholdValue(zbrThreshold * newBase / oldBase);
}

void TTavSolutionOptions::GetSystemStateSolutionOptions(TSGFieldList& fieldList, std::vector<std::string>& values) {
  fieldList.Clear();
  values.clear();
  TTavSolutionOptions options;
  for (const TSGFieldTypeRec& f : kSystemStateFields) {
    fieldList.addfield(f.TheField, f.busloc);
    values.push_back(options.SGGetField(f.TheField, f.busloc, 20, 12));
  }
}

void TTavSolutionOptions::SetSolutionOptions(const TSGFieldList& fieldList, const std::vector<std::string>& values) {
  TTavSolutionOptions options;
  SetInteractiveDataEntry(false);
  for (int i = 0; i < fieldList.Count() && static_cast<std::size_t>(i) < values.size(); ++i)
    options.PutData(fieldList.item(i)->TheField, values[static_cast<std::size_t>(i)], std::string(),
                    fieldList.item(i)->busloc);
  SetInteractiveDataEntry(true);
}

void TTavSolutionOptions::ValidSolutionOptionFieldsForSecondaryApplications(TSGFieldList& fieldList) {
  for (const TSGFieldTypeRec& f : kSecondaryFields) fieldList.addfield(f.TheField, f.busloc);
}

void TTavSolutionOptions::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(std::string& fieldString,
                                                                                   std::string& valueString) {
  if (ks_detail::Trim(fieldString).empty()) return;
  const auto names = ReadFieldListString(ks_detail::Trim(fieldString), U' ');
  const auto values = ReadFieldListString(ks_detail::Trim(valueString), U' ');
  std::string newFields, newValues;
  std::vector<TSGFieldTypeRec> taken;
  for (std::size_t i = 0; names && i < names->size(); ++i) {
    TSGFieldTypeRec f{0, 0};
    if (!ParseFieldVariableNameForClass(&ClassObject, (*names)[i], f.TheField, f.busloc, nullptr)) continue;
    if (!IsSecondaryField(f)) continue;
    if (std::any_of(taken.begin(), taken.end(),
                    [f](TSGFieldTypeRec t) { return t.TheField == f.TheField && t.busloc == f.busloc; }))
      continue;
    const std::string value = values && i < values->size() ? (*values)[i] : std::string();
    if (!taken.empty()) {
      newFields += ' ';
      newValues += ' ';
    }
    newFields += (*names)[i];
    newValues += value;
    taken.push_back(f);
  }
  fieldString = newFields;
  valueString = newValues;
}

float GetSystemMVABase() { return R::Live.PerUnitBase; }
void SetZBRThresholdValue(double value) { zbrThreshold = std::max(value, kZBRMinimum); }
bool IsWithinZBRThreshold(double r, double x) {
  const double limit = zbrThreshold * 1.0001;
  return std::fabs(r) <= limit && std::fabs(x) <= limit;
}
