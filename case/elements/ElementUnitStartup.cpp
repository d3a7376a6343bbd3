#include "case/elements/ElementUnitStartup.h"

#include "case/branches/DFactsObject.h"
#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/XFCorrection.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/FactsDevice.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/interfaces/Interface.h"

namespace {
const TElementGridRegistration kGrids[] = {
    {"Bus", 2, "KsBusGrid", &TBus::ClassObject},
    {"Load", 3, "KsLoadGrid", &TBusLoad::ClassObject},
    {"Gen", 6, "KsGenGrid", &TGen::ClassObject},
    {"GenCost", 7, "KsGenCGrid", &TGen::ClassObject},
    {"Shunt", 8, "KsSSGrid", &TSwitchedSHunt::ClassObject},
    {"BranchRun", 10, "KsLineRGrid", &TTRLine::ClassObject},
    {"BranchEdit", 11, "KsLineDGrid", &TTRLine::ClassObject},
    {"Transformer", 12, "KsXFGrid", &TTRLine::ClassObject},
    {"Island", 14, "KsIslandGrid", &TIsland::ClassObject},
    {"TransformerCorrection", 17, "KsXFCorGrid", &TXFCorrection::ClassObject},
    {"DFACTSCorrection", 555, "KsDFACTSCorGrid", &TDFACTSCorrection::ClassObject},
    {"ThreeWindingTransformer", 112, "Ks3WXFGrid", &T3WXFormer::ClassObject},
    {"MSLine", 19, "KsMSLineGrid", &TMSLine::ClassObject},
    {"BusMismatc", 21, "KsMismatchGrid", &TBus::ClassObject},
    {"BusLossSens", 22, "KsLossSensGrid", &TBus::ClassObject},
    {"PTDFLine", 23, "KsPTDFLineGrid", &TTRLine::ClassObject},
    {"PTDFGen", 24, "KsPTDFGenGrid", &TGen::ClassObject},
    {nullptr, 29, "KsBusLimGrid", &TBus::ClassObject},
    {"OPFBus", 32, "KsOPFBusGrid", &TBus::ClassObject},
    {"OPFBranch", 34, "KsOPFLineGrid", &TTRLine::ClassObject},
    {"OPFGen", 41, "KsOPFGenGrid", &TGen::ClassObject},
    {"SensitivityBus", 43, "KsBusSenseGrid", &TBus::ClassObject},
    {"SensitivityGen", 44, "KsGenSenseGrid", &TGen::ClassObject},
    {"SensitivityLoad", 428, "KsLoadSenseGrid", &TBusLoad::ClassObject},
    {"SensitivityPS", 45, "KsXFPSSenseGrid", &TTRLine::ClassObject},
    {"SensitivityShunt", 49, "KsSSSenseGrid", &TSwitchedSHunt::ClassObject},
    {"SensitivityBusSelf", 577, "KsBusSenseSelfGrid", &TBus::ClassObject},
    {"SensitivityBusTransfer", 578, "KsBusSenseTransferGrid", &TBus::ClassObject},
    {"SensitivityBusControlChange", 579, "KsBusSenseControlChangeGrid", &TBus::ClassObject},
    {"SensitivityGenControlChange", 580, "KsGenSenseControlChangeGrid", &TGen::ClassObject},
    {"SensitivityBranchControlChange", 581, "KsBranchSenseControlChangeGrid", &TTRLine::ClassObject},
    {"SensitivityInterfaceControlChange", 582, "KsInterfaceSenseControlChangeGrid", &TInterface::ClassObject},
    {"AllAreaTransactions", 214, "KsAllAreaTransactionGrid", &TStudyTrans::ClassObject},
    {"LineShunt", 261, "KsLineShuntGrid", &TLineShunts::ClassObject},
    {"AllGenVarLimsGrid", 357, "KsAllGenVarLimsGrid", &TGenVarLim::ClassObject},
    {"OwnerBus", 55, "KsOwnerBusGrid", &TBus::ClassObject},
    {"OwnerLoad", 56, "KsOwnerLoadGrid", &TBusLoad::ClassObject},
    {"OwnerGen", 57, "KsOwnerGenGrid", &TGen::ClassObject},
    {"OwnerBranch", 58, "KsOwnerLineGrid", &TTRLine::ClassObject},
    {"PVMonBus", 61, "KsPVMonBus", &TBus::ClassObject},
    {"PVMonGen", 62, "KsPVMonGen", &TGen::ClassObject},
    {"PVMonBranch", 64, "KsPVMonBranches", &TTRLine::ClassObject},
    {"FaultBus", 88, "KsFaultBusStringGrid", &TBus::ClassObject},
    {"FaultBranch", 89, "KsFaultLineStringGrid", &TTRLine::ClassObject},
    {"FaultGen", 90, "KsFaultGenStringGrid", &TGen::ClassObject},
    {"MonitorBus", 93, "KsMonBusesGrid", &TBus::ClassObject},
    {"MonitorBranch", 94, "KsMonLinesGrid", &TTRLine::ClassObject},
    {"PTDFPhaseShifter", 100, "KsPTDFPhaseShifterGrid", &TTRLine::ClassObject},
    {"LODFBranch", 101, "KsLODFLineGrid", &TTRLine::ClassObject},
    {"LODFBus", 102, "KsLODFBusGrid", &TBus::ClassObject},
    {"LODFGen", 103, "KsLODFGenGrid", &TGen::ClassObject},
    {"QVBus", 110, "KsQVBusGrid", &TBus::ClassObject},
    {"GenLossSensitivity", 113, "KsGenLossSensGrid", &TGen::ClassObject},
    {"FaultLoad", 114, "KsFaultLoadStringGrid", &TBusLoad::ClassObject},
    {"FaultShunt", 115, "KsFaultSwitchedShuntStringGrid", &TSwitchedSHunt::ClassObject},
    {"SeriesCapacitor", 117, "KsSeriesCapGrid", &TTRLine::ClassObject},
    {nullptr, 118, "KsYBusGrid", &TBus::ClassObject},
    {nullptr, 124, "KsJacobianGrid", &TBus::ClassObject},
    {"ContingencyBus", 137, "KsBusCTGViolationGrid", &TBus::ClassObject},
    {"ContingencyBranch", 138, "KsLineCTGViolationGrid", &TTRLine::ClassObject},
    {"GenLinearCost", 154, "KsGenLinearCGrid", &TGen::ClassObject},
    {"GenLinearCubicCost", 155, "KsGenLinearCubicCGrid", &TGen::ClassObject},
    {nullptr, 173, "KsBusZBRGrid", &TBus::ClassObject},
    {nullptr, 174, "KsLPOPFBusMarginalControlGrid", &TBus::ClassObject},
    {nullptr, 175, "KsSCOPFBusMarginalControlGrid", &TBus::ClassObject},
    {nullptr, 179, "KsTimePointBusSelectGrid", &TBus::ClassObject},
    {nullptr, 180, "KsTimePointGenSelectGrid", &TGen::ClassObject},
    {nullptr, 182, "KsTimePointLineSelectGrid", &TTRLine::ClassObject},
    {nullptr, 194, "KsTimePointXFSelectGrid", &TTRLine::ClassObject},
    {nullptr, 461, "KsTimePointLoadSelectGrid", &TBusLoad::ClassObject},
    {"LoadLinearBenefit", 195, "KsLoadLinearBenefitGrid", &TBusLoad::ClassObject},
    {"CutLine", 197, "KsCutLineGrid", &TTRLine::ClassObject},
    {"OPFLoad", 198, "KsOPFLoadGrid", &TBusLoad::ClassObject},
    {"ScreenBusObjects", 215, "KsScreenBusObjectGrid", &TBus::ClassObject},
    {"ScreenGenObjects", 216, "KsScreenGenObjectGrid", &TGen::ClassObject},
    {"ScreenLoadObjects", 217, "KsScreenLoadObjectGrid", &TBusLoad::ClassObject},
    {"ScreenBranchObjects", 218, "KsScreenBranchObjectGrid", &TTRLine::ClassObject},
    {"ScreenShuntObjects", 219, "KsScreenShuntObjectGrid", &TSwitchedSHunt::ClassObject},
    {"BusGroupBusObjects", 234, "KsBusGroupBusGrid", &TBus::ClassObject},
    {"BusGroupGenObjects", 235, "KsBusGroupGenGrid", &TGen::ClassObject},
    {"BusGroupLoadObjects", 236, "KsBusGroupLoadGrid", &TBusLoad::ClassObject},
    {"BusGroupSSObjects", 237, "KsBusGroupSSGrid", &TSwitchedSHunt::ClassObject},
    {"IslandBusObjects", 238, "KsIslandBusGrid", &TBus::ClassObject},
    {"IslandGenObjects", 239, "KsIslandGenGrid", &TGen::ClassObject},
    {"IslandLoadObjects", 240, "KsIslandLoadGrid", &TBusLoad::ClassObject},
    {"IslandSSObjects", 241, "KsIslandSSGrid", &TSwitchedSHunt::ClassObject},
    {"GenUC", 244, "KsUCGenGrid", &TGen::ClassObject},
    {"RadialLineLineGrid", 256, "KsRadialLineLineGrid", &TTRLine::ClassObject},
    {"RadialLineBusGrid", 257, "KsRadialLineBusGrid", &TBus::ClassObject},
    {"BusHubBus", 334, "KsBusHubBusGrid", &TBus::ClassObject},
    {"TransmissionCorridorBus", 336, "KsTransmissionCorridorBusGrid", &TBus::ClassObject},
    {"TransmissionCorridorLine", 338, "KsTransmissionCorridorLineGrid", &TTRLine::ClassObject},
    {"MSLineBranchRun", 346, "KsMSLineBranchRGrid", &TTRLine::ClassObject},
    {"MSLineBranchEdit", 347, "KsMSLineBranchDGrid", &TTRLine::ClassObject},
    {"LineStateFlowGrid", 367, "SETEDLineGrid", &TTRLine::ClassObject},
    {"BusStateFlowGrid", 368, "SETEDBusGrid", &TBus::ClassObject},
    {"EABusGrid", 369, "SEEABusgrid", &TBus::ClassObject},
    {"EABreakerGrid", 370, "SEEABreakerGrid", &TTRLine::ClassObject},
    {"EAInjectionGrid", 371, "SEEAInjectionGrid", &TBus::ClassObject},
    {"GenLineSenseUpGrid", 376, "KsGenLineSenseUpGrid", &TGen::ClassObject},
    {"GenLineSenseDownGrid", 377, "KsGenLineSenseDownGrid", &TGen::ClassObject},
    {"TransientStabilityGenStates", 381, "KsTSGenStatesGrid", &TGen::ClassObject},
    {"TransientStabilityBusStates", 382, "KsTSBusStatesGrid", &TBus::ClassObject},
    {"OPFReserveLoadGrid", 383, "KsOPFReserveLoadGrid", &TBusLoad::ClassObject},
    {"OPFReserveGenGrid", 384, "KsOPFReserveGenGrid", &TGen::ClassObject},
    {"OPFReserveAreaGrid", 385, "KsOPFReserveAreaGrid", &TArea::ClassObject},
    {"OPFReserveSuperAreaGrid", 386, "KsOPFReserveSuperAreaGrid", &TSuperArea::ClassObject},
    {"OPFReserveZoneGrid", 387, "KsOPFReserveZoneGrid", &TZone::ClassObject},
    {"TransientStabilityGenSummary", 388, "KsTSGenSummaryGrid", &TGen::ClassObject},
    {"TransientStabilityLoadSummary", 520, "KsTSLoadSummaryGrid", &TBusLoad::ClassObject},
    {"FaultGenInputGrid", 390, "KsFaultGenInputGrid", &TGen::ClassObject},
    {"FaultGenOutputGrid", 391, "KsFaultGenOutputGrid", &TGen::ClassObject},
    {"FaultBusInputGrid", 392, "KsFaultBusInputGrid", &TBus::ClassObject},
    {"FaultBusOutputGrid", 393, "KsFaultBusOutputGrid", &TBus::ClassObject},
    {"FaultLoadOutputGrid", 394, "KsFaultLoadOutputGrid", &TBusLoad::ClassObject},
    {"FaultBranchInputGrid", 395, "KsFaultBranchInputGrid", &TTRLine::ClassObject},
    {"FaultBranchOutputGrid", 396, "KsFaultBranchOutputGrid", &TTRLine::ClassObject},
    {"FaultSwitchedShuntInputGrid", 397, "KsFaultSwitchedShuntInputGrid", &TSwitchedSHunt::ClassObject},
    {"FaultSwitchedShuntOutputGrid", 398, "KsFaultSwitchedShuntOutputGrid", &TSwitchedSHunt::ClassObject},
    {"BranchLineOnlyGrid", 400, "KsBranchLineOnlyGrid", &TTRLine::ClassObject},
    {"BranchTransformerOnlyGrid", 401, "KsBranchXfrmrOnlyGrid", &TTRLine::ClassObject},
    {"BranchSeriesCapOnlyGrid", 402, "KsBranchSeriesCapOnlyGrid", &TTRLine::ClassObject},
    {"BranchBreakerOnlyGrid", 403, "KsBranchBreakerOnlyGrid", &TTRLine::ClassObject},
    {"BranchDisconnectOnlyGrid", 404, "KsBranchDisconnectOnlyGrid", &TTRLine::ClassObject},
    {"BranchZBROnlyGrid", 405, "KsBranchZBROnlyGrid", &TTRLine::ClassObject},
    {"BranchGroundDisconnectOnlyGrid", 483, "KsBranchGroundDisconnectOnlyGrid", &TTRLine::ClassObject},
    {"BranchFuseOnlyGrid", 484, "KsBranchFuseOnlyGrid", &TTRLine::ClassObject},
    {"BranchLoadBreakDisconnectOnlyGrid", 485, "KsBranchLoadBreakDisconnectOnlyGrid", &TTRLine::ClassObject},
    {"BusMappingBusGrid", 426, "KsBusMappingBusGrid", &TBus::ClassObject},
    {"TimePointCRSwitchedShuntGrid", 471, "KsTimePointCRSwitchedShuntGrid", &TSwitchedSHunt::ClassObject},
    {"TimePointSwitchedShuntSelectGrid", 472, "KsTimePointSwitchedShuntSelectGrid", &TSwitchedSHunt::ClassObject},
    {"SwitchedShuntInVoltageControlGroupGrid", 567, "KsSwitchedShuntInVoltageControlGroupGrid", &TSwitchedSHunt::ClassObject},
    {"VoltageControlGroupGrid", 568, "KsVoltageControlGroupGrid", &TVoltageControlGroup::ClassObject},
};

int gStarts = 0;
}  // namespace

std::span<const TElementGridRegistration> ElementGridRegistrations() { return kGrids; }

const TElementGridRegistration* TElementGridRegistry::FindByNumber(std::int32_t number) const {
  for (const TElementGridRegistration& g : grids_)
    if (g.number == number) return &g;
  return nullptr;
}

const TElementGridRegistration* TElementGridRegistry::FindByMember(const std::string& member) const {
  for (const TElementGridRegistration& g : grids_)
    if (member == g.member) return &g;
  return nullptr;
}

TElementGridRegistry& EnsureElementGridRegistry() {
  static TElementGridRegistry registry;
  return registry;
}

void InitializeElementUnit() {
  if (gStarts++ > 0) return;
  TElementGridRegistry& registry = EnsureElementGridRegistry();
  for (const TElementGridRegistration& g : kGrids) registry.Add(g);
}

void FinalizeElementUnit() {
  if (gStarts == 0 || --gStarts > 0) return;
  EnsureElementGridRegistry().Clear();
}

