// The built-in table of default export fields: per object class (and variant), the key fields,
// the input data and the operating-state values, each with its number format.
#include <algorithm>
#include <span>

#include "objects/auxfile/AuxFormatExport.h"
#include "objects/auxfile/AuxFormatExportPS.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/datamodel/KsGenericDataModel.h"

namespace {
enum TEntryKind : std::uint8_t { kKey, kOptional, kState, kCompanion };
struct TEntry {
  TSGFieldType field;
  std::int32_t location = 0;
  std::int32_t digits = -1;
  std::int32_t rod = -1;
  TEntryKind kind = kKey;
};
constexpr TEntry K(TSGFieldType f, std::int32_t loc = 0, std::int32_t d = -1, std::int32_t r = -1) { return {f, loc, d, r, kKey}; }
constexpr TEntry O(TSGFieldType f, std::int32_t loc = 0, std::int32_t d = -1, std::int32_t r = -1) {
  return {f, loc, d, r, kOptional};
}
constexpr TEntry S(TSGFieldType f, std::int32_t loc = 0, std::int32_t d = -1, std::int32_t r = -1) {
  return {f, loc, d, r, kState};
}
constexpr TEntry C(TSGFieldType f, std::int32_t loc = 0, std::int32_t d = -1, std::int32_t r = -1) {
  return {f, loc, d, r, kCompanion};
}
using namespace ksfield;

constexpr TEntry kBus[] = {
    K(BusNum, 0, 8, 0), O(BusName), O(BusNomVolt, 0, 8, 4), O(BusSlack), O(BusB, 1, 10, 5), O(BusG, 1, 10, 5),
    S(BusPUVolt, 0, 10, 8), S(BusAngle, 0, 11, 7), O(DCLossMultiplier, 0, 8, 6), O(AreaNum, 0, 6, 0),
    O(ZoneNum, 0, 6, 0), O(BANumber, 0, 6, 0), O(OwnerNum, 0, 6, 0), O(SubNum, 0, 6, 0), O(BusMonEle), O(LSName),
    O(BusVoltLim), O(BusVoltLimLow, 1, 8, 6), O(BusVoltLimLow, 2, 8, 6), O(BusVoltLimLow, 3, 8, 6),
    O(BusVoltLimLow, 4, 8, 6), O(BusVoltLimHigh, 1, 8, 6), O(BusVoltLimHigh, 2, 8, 6), O(BusVoltLimHigh, 3, 8, 6),
    O(BusVoltLimHigh, 4, 8, 6), O(Latitude, 0, 16, 13), O(Longitude, 0, 16, 12), O(TopologyBusType),
    O(Priority, 0, 5, 0), O(EMSType), O(EMSDeviceID), O(DataMaintainerAssign), O(DataMaintainerInherit),
    O(DataMaintainerInheritBlock), O(AllLabels)};
constexpr TEntry kBus10[] = {K(ObjectID), K(CTGLoadThrow)};
constexpr TEntry kGen[] = {
    K(BusNum, 0, 8, 0), C(BusName), C(BusNomVolt, 0, 8, 4), K(GenID), S(GenStatus), S(GenVoltSet, 0, 7, 5),
    O(GenRegNum, 0, 8, 0), O(GenRMPCT, 0, 9, 5), S(GenAGCAble), S(GenParFac, 0, 10, 5), S(GenMWSetPoint, 0, 10, 5),
    O(GenMWMax, 0, 10, 5), O(GenMWMin, 0, 10, 5), O(GenEnforceMWLimits), S(GenAVRAble), S(GenMvrSetPoint, 0, 10, 5),
    O(GenMVRMax, 0, 10, 5), O(GenMVRMin, 0, 10, 5), O(GenUseCapCurve), O(GenWindControlMode),
    O(GenWindPowerFactor, 0, 8, 6), O(GenUseLDCRCC), O(GenRLDCRCC, 0, 8, 6), O(GenXLDCRCC, 0, 8, 6),
    O(GenMVABase, 0, 8, 4), O(GenZR, 0, 8, 6), O(GenZX, 0, 8, 6), O(GenStepR, 0, 8, 6), O(GenStepX, 0, 8, 6),
    O(GenStepTap, 0, 8, 6), O(TSGovRespLimit), O(GenUnitType, 1), O(AreaNum, 0, 6, 0), O(ZoneNum, 0, 6, 0),
    O(BANumber, 0, 6, 0), O(OwnerNum, 0, 5, 0), O(OwnPercent, 0, 7, 3), O(EMSType), O(EMSDeviceID),
    O(DataMaintainerAssign), O(DataMaintainerInherit), O(AllLabels)};
constexpr TEntry kGen10[] = {K(ObjectID), K(CTGMakeUpGen, 0, 10, 4), K(GenPostCTGPreventAGC), K(GenParFac, 1, 8, 6)};
constexpr TEntry kGen11[] = {K(ObjectID), K(GenMVABase, 0, 7, -4), K(TSGovRespLimit, 0, 0, 0), K(BreakerDelay, 0, 8, 6)};
constexpr TEntry kLoad[] = {
    K(BusNum, 0, 8, 0), C(BusName), C(BusNomVolt, 0, 8, 4), K(LoadID), S(LoadStatus), S(GenAGCAble),
    S(LoadSMW, 0, 10, 5), S(LoadSMVR, 0, 10, 5), S(LoadIMW, 0, 10, 5), S(LoadIMVR, 0, 10, 5), S(LoadZMW, 0, 10, 5),
    S(LoadZMVR, 0, 10, 5), S(DistStatus), S(DistMWInput, 0, 10, 5), S(DistMvarInput, 0, 10, 5), O(Interruptible),
    O(GenMWMax, 0, 10, 5), O(GenMWMin, 0, 10, 5), O(LoadModelGroup), O(AreaNum, 0, 6, 0), O(ZoneNum, 0, 6, 0),
    O(BANumber, 0, 6, 0), O(OwnerNum, 0, 6, 0), O(EMSType), O(EMSDeviceID), O(DataMaintainerAssign),
    O(DataMaintainerInherit), O(AllLabels)};
constexpr TEntry kLoad11[] = {K(ObjectID), K(LoadModelGroup), K(DistributionEquivalentType), K(MVABase, 0, 8, 3),
                              K(BreakerDelay, 0, 8, 6)};
// The line block of category 1.
constexpr TEntry kLine[] = {
    K(BusNum, 0, 8, 0), C(BusName), C(BusNomVolt, 0, 8, 4), K(BusNum, 1, 8, 0), C(BusName, 1), C(BusNomVolt, 1, 8, 4),
    K(LineCircuit), O(BranchDeviceType), O(ConsolidateBranch), O(OpenOrCloseBreakersAllow), S(LineStatus),
    O(NormLineStatus), O(SeriesCapStatus), O(LineMeter, 1), O(LineR, 0, 9, 6), O(LineX, 0, 9, 6), O(LineC, 0, 9, 6),
    O(LineG, 0, 9, 6), O(LineLength, 0, 10, 5), O(LineMonEle), O(LSName), O(LineAMVA, 0, 6, 1), O(LineAMVA, 1, 6, 1),
    O(LineAMVA, 2, 6, 1), O(LineAMVA, 3, 6, 1), O(LineAMVA, 4, 6, 1), O(LineAMVA, 5, 6, 1), O(LineAMVA, 6, 6, 1),
    O(LineAMVA, 7, 6, 1), O(LineAMVA, 8, 6, 1), O(LineAMVA, 9, 6, 1), O(LineAMVA, 10, 6, 1), O(LineAMVA, 11, 6, 1),
    O(LineAMVA, 12, 6, 1), O(LineAMVA, 13, 6, 1), O(LineAMVA, 14, 6, 1), O(OwnerNum, 0, 5, 0), O(OwnPercent, 0, 7, 3),
    O(EMSType), O(EMSDeviceID), O(EMSDeviceID, 1), O(EMSType, 1), O(EMSDeviceID, 2), O(EMSDeviceID, 3),
    O(DataMaintainerAssign), O(DataMaintainerInherit), O(AllLabels)};
// Transformers (variant 1, through the filter of category 1): the line's keys; tap, phase and
// automatic control are operating state; the transformer's own input data follows the ratings.
constexpr TEntry kTransformer[] = {
    K(BusNum, 0, 8, 0), C(BusName), C(BusNomVolt, 0, 8, 4), K(BusNum, 1, 8, 0), C(BusName, 1), C(BusNomVolt, 1, 8, 4),
    K(LineCircuit), O(BranchDeviceType), O(ConsolidateBranch), O(OpenOrCloseBreakersAllow), S(LineStatus),
    S(XFAuto), S(XFRegMax, 0, 10, 6), S(XFRegMin, 0, 10, 6), S(LineTap, 1, 8, 6), S(LinePhase, 0, 8, 4),
    O(NormLineStatus), O(SeriesCapStatus), O(LineMeter, 1), O(LineR, 0, 9, 6), O(LineX, 0, 9, 6), O(LineC, 0, 9, 6),
    O(LineG, 0, 9, 6), O(LineLength, 0, 10, 5), O(LineMonEle), O(LSName), O(LineAMVA, 0, 6, 1), O(LineAMVA, 1, 6, 1),
    O(LineAMVA, 2, 6, 1), O(LineAMVA, 3, 6, 1), O(LineAMVA, 4, 6, 1), O(LineAMVA, 5, 6, 1), O(LineAMVA, 6, 6, 1),
    O(LineAMVA, 7, 6, 1), O(LineAMVA, 8, 6, 1), O(LineAMVA, 9, 6, 1), O(LineAMVA, 10, 6, 1), O(LineAMVA, 11, 6, 1),
    O(LineAMVA, 12, 6, 1), O(LineAMVA, 13, 6, 1), O(LineAMVA, 14, 6, 1), O(LineXFType), O(XFRegBus), O(XFUseLDCRCC),
    O(XFRLDCRCC, 0, 8, 6), O(XFXLDCRCC, 0, 8, 6), O(XFRegTargetType), O(XFMVABase, 0, 8, 3), O(XFNominalKV, 0, 8, 4),
    O(XFNominalKV, 1, 8, 4), O(LineR, 1, 9, 6), O(LineX, 1, 9, 6), O(XfrmerMagnetizingG, 1, 9, 6),
    O(XfrmerMagnetizingB, 1, 9, 6), O(XFFixedTap, 0, 8, 6), O(XFFixedTap, 1, 8, 6), O(XFTapMax, 0, 8, 6),
    O(XFTapMin, 0, 8, 6), O(XFStep, 0, 8, 6), O(XFTableNum, 0, 6, 0), O(OwnerNum, 0, 5, 0), O(OwnPercent, 0, 7, 3),
    O(EMSType), O(EMSDeviceID), O(EMSDeviceID, 1), O(EMSType, 1), O(EMSDeviceID, 2), O(EMSDeviceID, 3),
    O(DataMaintainerAssign), O(DataMaintainerInherit), O(AllLabels)};
constexpr TEntry kLine11[] = {K(ObjectID), K(BreakerDelay, 0, 8, 6), K(BreakerDelay, 1, 8, 6)};
constexpr TEntry kThreeWinding11[] = {K(ObjectID), K(BreakerDelay, 0, 8, 6), K(BreakerDelay, 1, 8, 6),
                                      K(BreakerDelay, 2, 8, 6)};
constexpr TEntry kShunt10[] = {K(ObjectID), K(SSCMode, 1), K(CTGUse), K(SSVHigh, 2, 8, 5), K(SSVLow, 2, 8, 5),
                               K(CTGUse, 1), K(SSMaxMVR, 1, 8, 3), K(SSMinMVR, 1, 8, 3)};
// Switched shunts (variant 1, through the filter of category 1): status, nominal values and the
// voltage band are operating state; control, blocks and the static var compensator are input.
constexpr TEntry kSwitchedShunt[] = {
    K(BusNum, 0, 8, 0), C(BusName), C(BusNomVolt, 0, 8, 4), K(ShuntID), S(SSStatus), S(StatusBranch), S(AutoControl),
    S(SSNMW, 0, 10, 5), S(SSNMVR, 0, 10, 5), S(SSVHigh, 0, 8, 6), S(SSVLow, 0, 8, 6), S(DesiredVoltage, 0, 8, 6),
    S(UseVdesiredHigh), S(DesiredVoltage, 1, 8, 6), O(SSCMode), O(SSRegNum, 0, 8, 0), O(VoltageControlGroup),
    O(SSVarRegSharing, 0, 8, 3), O(UseContinuousElement), O(ContinuousElementSusceptance, 0, 10, 5),
    O(SSInnerPFLoop), O(SSBlockNumSteps, 0, 3, 0), O(SSBlockMVarPerStep, 0, 10, 5), O(SSBlockNumSteps, 1, 3, 0),
    O(SSBlockMVarPerStep, 1, 10, 5), O(SSBlockNumSteps, 2, 3, 0), O(SSBlockMVarPerStep, 2, 10, 5),
    O(SSBlockNumSteps, 3, 3, 0), O(SSBlockMVarPerStep, 3, 10, 5), O(SSBlockNumSteps, 4, 3, 0),
    O(SSBlockMVarPerStep, 4, 10, 5), O(SSBlockNumSteps, 5, 3, 0), O(SSBlockMVarPerStep, 5, 10, 5),
    O(SSBlockNumSteps, 6, 3, 0), O(SSBlockMVarPerStep, 6, 10, 5), O(SSBlockNumSteps, 7, 3, 0),
    O(SSBlockMVarPerStep, 7, 10, 5), O(SSBlockNumSteps, 8, 3, 0), O(SSBlockMVarPerStep, 8, 10, 5),
    O(SSBlockNumSteps, 9, 3, 0), O(SSBlockMVarPerStep, 9, 10, 5), O(SVCType), O(SVCXc, 0, 10, 6),
    O(SVCBmaxsh, 0, 10, 6), O(SVCBminsh, 0, 10, 6), O(SVCBmaxsb, 0, 10, 6), O(SVCBminsb, 0, 10, 6),
    O(SVCVrefmax, 0, 8, 6), O(SVCVrefmin, 0, 8, 6), O(SVCdvdb, 0, 8, 6), O(SVCStsb), O(SVCSTSV), O(AreaNum, 0, 6, 0),
    O(ZoneNum, 0, 6, 0), O(BANumber, 0, 6, 0), O(OwnerNum, 0, 5, 0), O(OwnPercent, 0, 7, 3), O(EMSType),
    O(EMSDeviceID), O(DataMaintainerAssign), O(DataMaintainerInherit), O(AllLabels)};
// Bus shunts (category 1, variant 0): keys only.
constexpr TEntry kBusShunt[] = {
    K(BusNum, 0, 8, 0), C(BusName), C(BusNomVolt, 0, 8, 4), K(ShuntID), K(SSStatus), K(StatusBranch), K(SSCMode),
    K(SSNMW, 0, 10, 5), K(SSNMVR, 0, 10, 5), K(SVCSTSV), K(ShuntID, 2), K(AreaNum, 0, 6, 0), K(ZoneNum, 0, 6, 0),
    K(BANumber, 0, 6, 0), K(OwnerNum, 0, 5, 0), K(OwnPercent, 0, 7, 3), K(EMSType), K(EMSDeviceID),
    K(DataMaintainerAssign), K(DataMaintainerInherit), K(AllLabels)};
// Multi-section lines: terminals and circuit, then the name and the status of the whole line.
constexpr TEntry kMSLine[] = {
    K(BusNum, 0, 8, 0), C(BusName), C(BusNomVolt, 0, 8, 4), K(BusNum, 1, 8, 0), C(BusName, 1), C(BusNomVolt, 1, 8, 4),
    K(LineCircuit), S(MSLineStatus), O(MSLineName), O(MSLineAllowMixedStatuses), O(LineMeter),
    O(DataMaintainerAssign), O(DataMaintainerInherit), O(AllLabels)};
// Line shunts: the branch, the end the shunt sits at and its ID; status and values as state.
constexpr TEntry kLineShunt[] = {
    K(BusNum, 0, 8, 0), C(BusName), C(BusNomVolt, 0, 8, 4), K(BusNum, 1, 8, 0), C(BusName, 1), C(BusNomVolt, 1, 8, 4),
    K(LineCircuit), K(BusNum, 2, 8, 0), K(LineShuntID), S(LineShuntStatus), S(LineShuntMW, 0, 10, 5),
    S(LineShuntMVR, 0, 10, 5), O(GICLineShuntR, 0, 10, 5), O(DataMaintainerAssign), O(AllLabels)};
constexpr TEntry kLineShunt11[] = {K(ObjectID), K(BreakerDelay, 0, 8, 6)};
// Two-terminal DC lines: rectifier and inverter buses and the line number; mode and set points
// as state; line, converter and tap data as input.
constexpr TEntry kDCLine[] = {
    K(BusNum, 0, 8, 0), C(BusName), C(BusNomVolt, 0, 8, 4), K(BusNum, 1, 8, 0), C(BusName, 1), C(BusNomVolt, 1, 8, 4),
    K(DCLID), O(DCName), S(LineStatus), S(DCLMode), S(DCLSetPointMag, 0, 10, 5), S(DCLSetPointSpecifiedEnd),
    S(DCLSetVolt, 0, 10, 5), O(DCModeSwitchVolt, 0, 10, 5), O(DCLR, 0, 10, 5), O(DCRComp, 0, 10, 5),
    O(DCMargin, 0, 8, 5), O(DCVMin, 0, 10, 5), O(DCLMeter), O(NumBridges, 0, 3, 0), O(NumBridges, 1, 3, 0),
    O(DCLAlphaMax, 0, 8, 3), O(DCLAlphaMin, 0, 8, 3), O(DCLGammaMax, 0, 8, 3), O(DCLGammaMin, 0, 8, 3),
    O(DCRC, 0, 10, 5), O(DCRC, 1, 10, 5), O(DCXC, 0, 10, 5), O(DCXC, 1, 10, 5), O(DCBaseAC, 0, 10, 4),
    O(DCBaseAC, 1, 10, 4), O(DCLRTR, 0, 10, 6), O(DCLRTAP, 0, 10, 6), O(DCLRTMX, 0, 10, 6), O(DCLRTMN, 0, 10, 6),
    O(DCLITR, 0, 10, 6), O(DCLITAP, 0, 10, 6), O(DCLITMX, 0, 10, 6), O(DCLITMN, 0, 10, 6), O(DCStep, 0, 10, 6),
    O(DCStep, 1, 10, 6), O(DCLLPControl), O(DCLMaxSetVL, 0, 10, 5), O(DCLMinSetVL, 0, 10, 5),
    O(DCLTransmissionCharge, 0, 10, 5), O(DataMaintainerAssign), O(DataMaintainerInherit), O(AllLabels)};
// Injection groups by name; their points are the participation-point records below.
constexpr TEntry kInjectionGroup[] = {K(InjGrpName), O(EMSType), O(DataMaintainerAssign), O(AllLabels)};
// Points by their group's name and the object they stand for (location 1 of the point type is the
// group's name).
constexpr TEntry kPartPoint[] = {K(PPntType, 1), K(WhoAmI), S(PPntParFac, 0, 10, 5), O(PPntUseFixedParFac),
                                 O(PPntPFInit)};
// Interfaces by name; limits and monitoring as input.
constexpr TEntry kInterface[] = {
    K(FGName), O(IntNum, 0, 8, 0), O(IntMonEle), O(IntMonDir), O(LSName), O(FGLimA, 0, 10, 3), O(FGLimA, 1, 10, 3),
    O(FGLimA, 2, 10, 3), O(FGLimA, 3, 10, 3), O(FGLimA, 4, 10, 3), O(FGLimA, 5, 10, 3), O(FGLimA, 6, 10, 3),
    O(FGLimA, 7, 10, 3), O(FGLimA, 8, 10, 3), O(FGLimA, 9, 10, 3), O(FGLimA, 10, 10, 3), O(FGLimA, 11, 10, 3),
    O(FGLimA, 12, 10, 3), O(FGLimA, 13, 10, 3), O(FGLimA, 14, 10, 3), O(FGFlowOffset, 0, 10, 3), O(EMSType),
    O(DataMaintainerAssign), O(AllLabels)};
// An element by its interface and its object identifier; the metered end and weight as input.
constexpr TEntry kInterfaceElement[] = {K(FGName), K(ObjectID), O(LineMeter), O(LPConWeight, 0, 10, 5),
                                        O(PPntParFac, 0, 10, 5)};
// Contingencies by label; elements by their contingency, action and condition.
constexpr TEntry kContingency[] = {K(CTGLabel), O(CTGSkip), O(CTGProc), O(CTGSolved), O(CTGGroupName),
                                   O(DataMaintainerAssign), O(AllLabels)};
constexpr TEntry kContingencyElement[] = {K(CTGLabel), K(Object), O(Description)};
// Supplemental data: classifications, their items and the items' assignments to case objects.
constexpr TEntry kSupplementalClassification[] = {K(SDClassification), K(ObjectType), O(Description), O(Multiple),
                                                  O(Inherit), O(Contain), O(Assign)};
constexpr TEntry kSupplementalData[] = {
    K(SDClassification), K(SDName), O(Latitude, 0, 16, 13), O(Longitude, 0, 16, 12), O(Datum),
    O(SDOSignalSource), O(SDOSignalIDInt), O(SDOSignalIDString), O(DataMaintainerAssign)};
constexpr TEntry kSupplementalAssignment[] = {K(SDClassification), K(SDName), K(Object)};
constexpr TEntry kArea[] = {
    K(AreaNum, 0, 8, 0), K(AreaName), K(SAName), K(BGReportLimits), K(BGReportLimMaxKV, 0, 8, 4),
    K(BGReportLimMinKV, 0, 8, 4), K(BGAutoSS), K(BGAutoXF), K(BGAGC), K(AreaUnSpecifiedStudyMW, 0, 12, 3),
    K(BusSlack), K(ConvergenceTol, 0, 5, 2), K(EnforceGenMWLimits), K(InjGrpName), K(UseConstantPF),
    K(AreaInjGrpSlackPowerFactor, 0, 8, 6), K(PVCQPowerFactMult, 0, 8, 6), K(AreaInjGrpSlackEnforcePosLoad),
    K(AreaInjGrpSlackEnforceMWLimits), K(AreaInjGrpSlackEnforceAGC), K(DataMaintainerAssign)};
constexpr TEntry kArea10[] = {K(ObjectID), K(CTGMakeUpGen, 0, 10, 4)};
constexpr TEntry kGroup11[] = {K(ObjectID), K(DistributionEquivalentType), K(MVABase, 0, 8, 3)};
constexpr TEntry kLimitSet[] = {
    K(LSName), K(LSDisabled), K(DataMaintainerAssign), K(LSAmpMVA), K(LSEndMonitor), K(LSLinePercent, 0, 8, 4),
    K(LSInterfacePercent, 0, 8, 4), K(LSLineRateSet), K(LSInterfaceRateSet), K(LSLineRateSet, 1),
    K(LSInterfaceRateSet, 1), K(LSPUHigh, 0, 8, 6), K(LSPULow, 0, 8, 6), K(LSCtgPUHigh, 0, 8, 6),
    K(LSCtgPULow, 0, 8, 6), K(LSBusHighRateSet), K(LSBusLowRateSet), K(LSCtgBusHighRateSet), K(LSCtgBusLowRateSet)};
constexpr TEntry kSubstation[] = {K(SubNum, 0, 8, 0), K(SubName), K(SubID), K(Latitude, 0, 16, 13),
                                  K(Longitude, 0, 16, 12), K(DataMaintainerAssign), K(DataMaintainerInheritBlock)};
constexpr TEntry kCaseInformation[] = {K(Selected)};
constexpr TEntry kFilter[] = {K(ObjectType), K(FilterName), K(FilterLogic), K(FilterPre), K(Enabled),
                              K(DataMaintainerAssign)};
constexpr TEntry kCondition[] = {K(ObjectType), K(FilterName), K(ConditionNumber), K(VariableName), K(ConditionType),
                                 K(ConditionValue), K(ConditionValue, 1), K(ConditionCaseAbs)};
constexpr TEntry kOption[] = {K(VariableName), K(ValueField)};
constexpr TEntry kModelCriteria[] = {C(Overridden)};

constexpr const char* kCaseInformationSubs[] = {"TKsCaseHeader"};
constexpr const char* kNomogramSubs[] = {"TInterfaceAElement", "TInterfaceBElement", "TNomogramBreakPoint"};
constexpr const char* kCalculatedFieldSubs[] = {"TCondition"};
constexpr const char* kExpressionObjectSubs[] = {"TLookupTable"};

struct TRow {
  const char* className;
  int variant;  // -1: the standard row
  std::span<const TEntry> entries;
  std::span<const char* const> subObjects = {};
  bool noCustomFields = false;
  bool descendants = false;  // the row serves the classes derived from its class too
};
// In test order; a row with a variant is tried before the standard row of its class.
constexpr TRow kRows[] = {
    {"TKsCaseInformation", -1, kCaseInformation, kCaseInformationSubs},
    {"TOwnerObject", 11, kGroup11, {}, true},
    {"TTSClimateLoadModelGroup", 11, kGroup11, {}, true},
    {"TSubstation", -1, kSubstation},
    {"TLimMonApplicationOption", -1, kOption, {}, true},
    {"TLimitSet", -1, kLimitSet},
    {"TBus", 10, kBus10, {}, true},
    {"TBus", -1, kBus},
    {"TGen", 10, kGen10, {}, true},
    {"TGen", 11, kGen11, {}, true},
    {"TGen", -1, kGen},
    {"TBusLoad", 11, kLoad11, {}, true},
    {"TBusLoad", -1, kLoad},
    {"TTRLine", 11, kLine11, {}, true},
    {"TTRLine", 1, kTransformer},
    {"TTRLine", -1, kLine},
    {"T3WXFormer", 11, kThreeWinding11, {}, true},
    {"TMSLine", -1, kMSLine},
    {"TSwitchedSHunt", 10, kShunt10, {}, true},
    {"TSwitchedSHunt", 1, kSwitchedShunt},
    {"TSwitchedSHunt", -1, kBusShunt},
    {"TLineShunts", 11, kLineShunt11, {}, true},
    {"TLineShunts", -1, kLineShunt},
    {"TDCLine", -1, kDCLine},
    {"TInjectionGroup", -1, kInjectionGroup},
    {"TPartPoint", -1, kPartPoint, {}, false, true},
    {"TNomogram", -1, {}, kNomogramSubs},
    {"TArea", 11, kGroup11, {}, true},
    {"TArea", 10, kArea10, {}, true},
    {"TArea", -1, kArea},
    {"TZone", 11, kGroup11, {}, true},
    {"TInterface", -1, kInterface},
    {"TInterfaceElement", -1, kInterfaceElement, {}, false, true},
    {"TTavSolutionApplicationOption", -1, kOption, {}, true},
    {"TFilter", -1, kFilter},
    {"TCondition", -1, kCondition},
    {"TBGCalculatedField", -1, {}, kCalculatedFieldSubs},
    {"TContingencyApplicationOption", -1, kOption, {}, true},
    {"TCTGAutoInsertApplicationOption", -1, kOption, {}, true},
    {"TCtgRec", -1, kContingency},
    {"TContingencyElement", -1, kContingencyElement},
    {"TTSSolutionApplicationOption", -1, kOption, {}, true},
    {"TModelFilter", -1, kModelCriteria},
    {"TModelCondition", -1, kModelCriteria},
    {"TCustomExpressionObject", -1, kModelCriteria, kExpressionObjectSubs},
    {"TKsSupplementalClassification", -1, kSupplementalClassification},
    {"TKsSupplementalData", -1, kSupplementalData},
    {"TKsSupplementalDataAssignment", -1, kSupplementalAssignment},
};

bool IsClass(TKsObjectClass cls, const char* name) { return cls != nullptr && std::string_view(cls->ClassName()) == name; }

int NoOwnerCount(TKsObjectClass) { return -1; }
TDefaultListOwnerCount& OwnerCountQuery() {
  static TDefaultListOwnerCount query = &NoOwnerCount;
  return query;
}

bool RowServes(const TRow& row, TKsObjectClass cls) {
  if (!row.descendants) return IsClass(cls, row.className);
  for (TKsObjectClass c = cls; c != nullptr; c = c->ClassParent())
    if (IsClass(c, row.className)) return true;
  return false;
}

const TRow* FindRow(TKsObjectClass cls, int variant) {
  for (const TRow& row : kRows)
    if (RowServes(row, cls) && (row.variant < 0 || row.variant == variant)) return &row;
  return nullptr;
}

// A class by its class name among the model's classes and their sub-object classes.
TKsObjectClass FindClassNamed(TKsGenericDataModel* model, const char* name) {
  if (model == nullptr) return nullptr;
  std::vector<TKsObjectClass> classes;
  model->GetListOfSupportedObjectClasses(classes);
  for (TKsObjectClass cls : classes) {
    if (IsClass(cls, name)) return cls;
    for (TKsObjectClass sub : static_cast<const TKsObjectClassInfo&>(*cls).SubObjectClasses())
      if (IsClass(sub, name)) return sub;
  }
  return nullptr;
}

struct TBlockSpec {
  const char* className;
  int variant = 0;
  const char* filter = "";
};
constexpr TBlockSpec kCategory0[] = {{"TCustomFieldTypeDescription"}, {"TFilter"}, {"TCondition"},
                                     {"TCustomExpression"}, {"TCustomExpressionStr"}, {"TBGCalculatedField"}};
constexpr TBlockSpec kCategory1[] = {
    {"TKsCaseInformation"}, {"TDataMaintainer"}, {"TOwnerObject"}, {"TTSClimateLoadModelGroup"}, {"TSubstation"},
    {"TXFCorrection"}, {"TVoltageControlGroup"}, {"TLimMonApplicationOption"}, {"TLimitSet"}, {"TBusLimitName"},
    {"TBranchLimitName"}, {"TInterfaceLimitName"}, {"TBusPairLimitName"}, {"TBus"}, {"TGen"}, {"TGenVarLim"},
    {"TBusLoad"}, {"TTRLine", 0, "BranchDeviceType notcontains 'Transformer'"},
    {"TTRLine", 1, "BranchDeviceType = 'Transformer'"}, {"T3WXFormer"}, {"TMSLine"},
    {"TSwitchedSHunt", 1, "ShuntMode <> 'Bus Shunt'"}, {"TSwitchedSHunt", 0, "ShuntMode = 'Bus Shunt'"},
    {"TLineShunts"}, {"TDFACTSCorrection"}, {"TDFactsObject"}, {"TDCLine"}, {"TVSCDCLine"}, {"TMultiTerminalDC"},
    {"TMTDCBus"}, {"TMTDCConverter"}, {"TMTDCLine"}, {"TInjectionGroup"}, {"TPartPoint"}, {"TSuperArea"}, {"TArea"},
    {"TStudyTrans"}, {"TBalancingAuthority"}, {"TZone"}, {"TInterface"}, {"TInterfaceElement"}, {"TNomogram"},
    {"TTavSolutionApplicationOption"}, {"TPostPowerFlowSolutionActions"}, {"TPostPowerFlowActionsElement"}};
constexpr TBlockSpec kCategory3[] = {
    {"TContingencyApplicationOption"}, {"TCTGAutoInsertApplicationOption"}, {"TArea", 10}, {"TGen", 10},
    {"TBus", 10}, {"TSwitchedSHunt", 10}, {"TCustomMonitor"}, {"TCTGElementBlock"}, {"TCTGElementBlockElement"},
    {"TCTGRecNaked"}, {"TGlobalContingencyActionsElement"}, {"TRemedialAction"}, {"TRemedialActionElement"},
    {"TCtgRec"}, {"TContingencyElement"}, {"TCTGSpecialLimitMonitoring"}};
constexpr TBlockSpec kCategory5[] = {{"TTSLoadComponent"}, {"TGen", 11}, {"TBusLoad", 11}, {"TSwitchedSHunt", 11},
                                     {"TLineShunts", 11}, {"TTRLine", 11, "BranchDeviceType <> 'TransformerWinding'"},
                                     {"T3WXFormer", 11}, {"TTSClimateLoadModelGroup", 11}, {"TOwnerObject", 11},
                                     {"TZone", 11}, {"TArea", 11}};
constexpr TBlockSpec kCategory6[] = {{"TTSSolutionApplicationOption"}, {"TKsTSPlot"}, {"TKsTSSubPlot"},
                                     {"TKsTSVertAxisGroup"}, {"TKsTSPlotSeries"}, {"TTSContingency"},
                                     {"TTSContingencyElement"}, {"TTSLimitMonitor"}};
constexpr TBlockSpec kCategory16[] = {{"TModelFilter"}, {"TModelFilterCondition"}, {"TModelCondition"},
                                      {"TModelConditionCondition"}, {"TCustomExpressionObject"},
                                      {"TCustomExpressionObjectStr"}, {"TKsSupplementalClassification"},
                                      {"TKsSupplementalData"}, {"TKsSupplementalDataAssignment"}};
}  // namespace

void BuildDefaultFieldList(TKsGenericDataModel* model, TKsObjectClass cls, int variant, bool keyCompanions, int pass,
                           bool& more, std::unique_ptr<TSGFieldList>& fields,
                           std::unique_ptr<std::vector<TKsObjectClass>>& subObjects) {
  more = false;
  fields = std::make_unique<TSGFieldList>();
  subObjects.reset();
  const TRow* row = FindRow(cls, variant);
  if (row != nullptr) {
    for (const TEntry& e : row->entries) {
      if (e.kind == kCompanion && !keyCompanions) continue;
      if (e.kind == kState && pass == 2) continue;
      if (e.kind == kOptional && pass == 1) continue;
      if (e.kind == kOptional && pass == 2) more = true;
      fields->addfield(e.field, e.location, e.digits, e.rod);
      // The first owner's share is followed by the further owners the class supports.
      if (e.field == OwnPercent && e.location == 0)
        for (int i = 1; i < OwnerCountQuery()(cls); ++i) {
          fields->addfield(OwnerNum, i, 5, 0);
          fields->addfield(OwnPercent, i, 6, 3);
        }
    }
    if (!row->subObjects.empty()) {
      subObjects = std::make_unique<std::vector<TKsObjectClass>>();
      for (const char* name : row->subObjects)
        for (TKsObjectClass sub : static_cast<const TKsObjectClassInfo&>(*cls).SubObjectClasses())
          if (IsClass(sub, name)) subObjects->push_back(sub);
    }
  }
  const bool customFields = (row == nullptr || !row->noCustomFields) && variant != 10 && variant != 11;
  if (customFields && pass != 1 && model != nullptr && cls != nullptr)
    model->AddCustomFieldsForClassIfInUse(cls, *fields, nullptr);
}

void SetDefaultListOwnerCount(TDefaultListOwnerCount query) { OwnerCountQuery() = query ? query : &NoOwnerCount; }

void GetDefaultFieldList(TKsGenericDataModel* model, TKsObjectClass cls, int variant, bool keyCompanions,
                         std::unique_ptr<TSGFieldList>& fields,
                         std::unique_ptr<std::vector<TKsObjectClass>>& subObjects) {
  bool more = false;
  BuildDefaultFieldList(model, cls, variant, keyCompanions, 0, more, fields, subObjects);
}

void AddDataBlockWithFields(TExportDescription& description, TKsObjectClass cls, std::unique_ptr<TSGFieldList> fields,
                            std::unique_ptr<std::vector<TKsObjectClass>> subObjects, const std::string& filter) {
  TDataBlockDescription::CreateBasicAndAddToFormat(description, cls, std::move(fields), std::move(subObjects), filter);
}

void AddDefaultDataBlock(TKsGenericDataModel* model, TExportDescription& description, TKsObjectClass cls, int variant,
                         const std::string& filter) {
  std::unique_ptr<TSGFieldList> fields;
  std::unique_ptr<std::vector<TKsObjectClass>> subObjects;
  GetDefaultFieldList(model, cls, variant, false, fields, subObjects);
  AddDataBlockWithFields(description, cls, std::move(fields), std::move(subObjects), filter);
}

void AddDefaultDataBlockSplit(TKsGenericDataModel* model, TExportDescription& description, TKsObjectClass cls,
                              int variant, bool split, const std::string& filter) {
  if (!split) {
    AddDefaultDataBlock(model, description, cls, variant, filter);
    return;
  }
  bool more = false;
  std::unique_ptr<TSGFieldList> fields;
  std::unique_ptr<std::vector<TKsObjectClass>> subObjects;
  BuildDefaultFieldList(model, cls, variant, false, 2, more, fields, subObjects);
  AddDataBlockWithFields(description, cls, std::move(fields), std::move(subObjects), filter);
  if (!more) return;
  BuildDefaultFieldList(model, cls, variant, false, 1, more, fields, subObjects);
  AddDataBlockWithFields(description, cls, std::move(fields), std::move(subObjects), filter);
}

void AddDataBlocksForCategory(int category, TKsGenericDataModel* model, TExportDescription& description, bool split) {
  std::span<const TBlockSpec> specs;
  switch (category) {
    case 0: specs = kCategory0; break;
    case 1: specs = kCategory1; break;
    case 3: specs = kCategory3; break;
    case 5: specs = kCategory5; break;
    case 6: specs = kCategory6; break;
    case 16: specs = kCategory16; break;
    default: return;
  }
  for (const TBlockSpec& spec : specs) {
    TKsObjectClass cls = FindClassNamed(model, spec.className);
    if (cls == nullptr) continue;  // a class this model does not hold
    AddDefaultDataBlockSplit(model, description, cls, spec.variant, category == 1 && split, spec.filter);
  }
}

bool WriteDefaultDataAuxFile(std::uint32_t categories, const std::string& fileName, TKsGenericDataModel* model,
                             std::string& errMsg) {
  auto description = TExportDescription::Create(TAuxFileExportFormatPS::ClassObject, model, "Temporary Export Format");
  for (int category = 0; category <= 17; ++category)
    if (categories & (1u << category)) AddDataBlocksForCategory(category, model, *description, false);
  return description->WriteData(model, fileName, auxDEFSimpleHeader, errMsg, nullptr, nullptr);
}
