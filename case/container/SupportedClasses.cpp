// The classes a case offers to auxiliary files, scripts and key-field lookups, in the order
// the case lists them, and the authority needed to create objects of each. Classes are named
// here so that the list stays one table while the subsystems that declare them arrive: a name
// whose class is not registered is left out.
#include <string_view>

#include "case/container/PowerSystem.h"
#include "foundation/fields/globtype.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectContext.h"

namespace {

constexpr std::string_view kSupportedClassNames[] = {
    // Network elements, groups and interfaces
    "TArea", "TBalancingAuthority", "TBus", "TBusLoad", "TGen", "TSwitchedSHunt", "TTRLine", "TXFormer",
    "TDCLine", "TVSCDCLine", "TDFactsObject", "TCpCyberDevice", "TCpCyberEdge", "TRelayImportData",
    "TTSFeederType", "TTSClimateLoadModelGroup", "TVoltageControlGroup", "TTSLoadComponent", "TBusPair",
    "TTSMeasurementObjectPSElement", "TBranchLimitName", "TInterfaceLimitName", "TBusLimitName",
    "TBusPairLimitName", "TSubstation", "TZone", "TSuperArea", "TAreaTieLine", "TBalancingAuthorityTieLine",
    "TZoneTieLine", "TInterface", "TInterfaceElement", "TInterfaceBranchElement", "TInterfaceBranchOpenElement",
    "TInterfaceBranchCloseElement", "TInterfaceDCLineElement", "TInterfaceGenElement", "TInterfaceLoadElement",
    "TInterfaceGenOpenElement", "TInterfaceLoadOpenElement", "TInterfaceInjGroupElement",
    "TInterfaceMSLineElement", "TInterfaceInterfaceElement", "TNomogramInterface", "TNomogram",
    // Analysis objects
    "TDefaultsForOnelines", "TCtgRec", "TCTGRecActive", "TContingencyPrimary", "TCTGStoreToHardDriveField",
    "TCTGElementBlock", "TPostPowerFlowSolutionActions", "TCustomMonitor", "TKsFault", "TTimeStepAction",
    "TCTGRecNaked", "TViolationCTG", "TContingencyElement", "TCTGElementBlockElement", "TRemedialAction",
    "TRemedialActionElement", "TGlobalContingencyActionsElement", "TPostPowerFlowActionsElement",
    "TWhatOccurredDuringCTGRec", "TCTGSpecialLimitMonitoring", "TXFCorrection", "TDFACTSCorrection",
    "TStudyTrans", "TOwnerObject", "TMSLine", "TMultiTerminalDC", "TMTDCBus", "TMTDCConverter", "TMTDCLine",
    "T3WXFormer", "TGICXFormer", "TGenVarLim", "TInjectionGroup", "TPartPoint", "TGenPartPoint",
    "TLoadPartPoint", "TSShuntPartPoint", "TInjectionGroupPartPoint", "TDirection", "TLimitSet", "TLimitCost",
    // Results
    "TOPFSolutionSummary", "TMWMarginalCostValues", "TMvarMarginalCostValues", "TLPOPFMarginalControls",
    "TKsCaseInformation", "TKsCaseComment",
    // Bids
    "TGeneratorBid", "TBusLoadBid", "TStudyTransBid", "TAreaRegulatingReserveBid", "TAreaOperatingReserveBid",
    "TAreaContingencyReserveBid", "TSuperAreaRegulatingReserveBid", "TSuperAreaOperatingReserveBid",
    "TSuperAreaContingencyReserveBid", "TZoneRegulatingReserveBid", "TZoneOperatingReserveBid",
    "TZoneContingencyReserveBid",
    // Devices of outside formats and the topology records
    "TGEMotor", "TLineShunts", "TIsland", "TSuperbus", "TSubnet", "TMutualImpSC",
};

// Create levels, the first matching row deciding: 100 only while building the case, 1000 in
// any mode, -1 never through the registry.
struct TCreateLevelRow {
  std::string_view ClassName;
  bool Descendants;
  int Level;
};

constexpr TCreateLevelRow kCreateLevels[] = {
    {"TArea", false, 1000}, {"TBalancingAuthority", false, 1000},
    {"TBus", false, 100}, {"TBusLoad", false, 100}, {"TGen", false, 100}, {"TSwitchedSHunt", false, 100},
    {"TTRLine", false, 100}, {"TLineShunts", false, 100},
    {"TDFactsObject", false, 1000}, {"TCpCyberDevice", false, 1000}, {"TCpCyberEdge", false, 1000},
    {"TRelayImportData", false, 1000},
    {"TXFormer", false, 100}, {"TDCLine", false, 100}, {"TVSCDCLine", false, 100},
    {"TIsland", false, -1}, {"TSubnet", false, -1}, {"TSuperbus", false, -1},
    {"TSubstation", false, 1000}, {"TTSFeederType", false, 1000}, {"TTSClimateLoadModelGroup", false, 1000},
    {"TVoltageControlGroup", false, 1000}, {"TTSLoadComponent", false, 1000}, {"TBusPair", false, 1000},
    {"TTSMeasurementObjectPSElement", true, 1000},
    {"TBranchLimitName", false, -1}, {"TInterfaceLimitName", false, -1}, {"TBusLimitName", false, -1},
    {"TBusPairLimitName", false, -1},
    {"TZone", false, 1000}, {"TSuperArea", false, 1000},
    {"TTieLine", true, -1},
    {"TInterface", false, 1000}, {"TInterfaceElement", true, 1000},
    {"TNomogramInterface", false, -1},
    {"TNomogram", false, 1000}, {"TCtgRec", false, 1000},
    {"TXFCorrection", false, 1000}, {"TDFACTSCorrection", false, 1000}, {"TStudyTrans", false, 1000},
    {"TOwnerObject", false, 1000},
    {"TMSLine", false, 100}, {"TMultiTerminalDC", false, 100}, {"TMTDCBus", false, 100},
    {"TMTDCConverter", false, 100}, {"TMTDCLine", false, 100}, {"T3WXFormer", false, 100},
    {"TGenVarLim", false, 1000}, {"TInjectionGroup", false, 1000}, {"TDirection", false, 1000},
    {"TLimitSet", false, 1000}, {"TMutualImpSC", false, 1000}, {"TPartPoint", true, 1000},
    {"TGEMotor", false, 1000}, {"TGenBid", true, 1000},
};

bool Named(TKsObjectClass cls, std::string_view name, bool descendants) {
  for (TKsObjectClass c = cls; c; c = descendants ? c->ClassParent() : nullptr)
    if (name == c->ClassName()) return true;
  return false;
}

}  // namespace

void TPowerSystem::TClass::GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const {
  TKsDataModel::TClass::GetListOfSupportedObjectClasses(list);
  const auto registered = KsObjectContext().Classes.Classes();
  for (std::string_view name : kSupportedClassNames)
    for (const TKsObjectClassInfo* cls : registered)
      if (const TKsClassInfo* info = cls; name == info->ClassName()) {
        list.push_back(info);
        break;
      }
}

int TPowerSystem::TClass::GetAuthorityLevel() const {
  switch (GetAppMode()) {
    case amBuild:
      return 100;
    case amVaz:
      return 1000;
    case amRealTime:
    case amStudy:
      return 10001;
  }
  return 10001;
}

int TPowerSystem::TClass::GetObjectClassCreateAuthorityLevel(TKsObjectClass cls) const {
  const int inherited = TKsDataModel::TClass::GetObjectClassCreateAuthorityLevel(cls);
  if (inherited != -1 || !cls) return inherited;
  for (const TCreateLevelRow& row : kCreateLevels)
    if (Named(cls, row.ClassName, row.Descendants)) return row.Level;
  return -1;
}
