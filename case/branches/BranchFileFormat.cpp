#include "case/branches/BranchFileFormat.h"

#include <span>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/FileFormatFields.h"
#include "case/groups/Substation.h"
#include "foundation/fields/VariableNameManager.h"

namespace {
TKsObjectClass Branch() { return &TTRLine::ClassObject; }

void AddNames(TSGFieldList& list, std::span<const char* const> names) {
  for (const char* name : names) {
    TSGFieldTypeRec rec;
    if (GetVariableNameManager().TryGetFieldRec(Branch(), name, rec)) list.addfield(rec.TheField, rec.busloc);
  }
}

constexpr TFileFormatField kHead[] = {{"Circuit"}, {"Status"}, {"R", 9, 6}, {"X", 9, 6}, {"B", 9, 6}, {"G", 9, 6}};
constexpr int kRatings = 15;
constexpr TFileFormatField kTail[] = {
    {"LineShuntMWFrom", 9, 4}, {"LineShuntMWTo", 9, 4}, {"LineShuntMvarFrom", 9, 4}, {"LineShuntMvarTo", 9, 4},
    {"Tap", 8, 6}, {"Phase", 10, 6}, {"ByPass"}, {"StatusNormal"}, {"SeriesCap"}, {"MeteredEnd"},
    {"MargCostMVA", 8, 4}, {"LimitSet"}, {"Monitor"}, {"OPFLimitBinding"}, {"TimeStepSelected"},
    {"OPFEnforceEquality"}, {"LineLength", 8, 4}, {"Gmag", 8, 4}, {"Bmag", 8, 4}, {"BranchDeviceType"},
    {"ConsolidateAllow"}, {"OpenOrCloseBreakersAllow"}, {"BranchCloseAngleThreshold"}, {"PVMonMW"},
    {"PVMonMvar"}, {"PVMonMVA"}, {"PVMonPTDF"}, {"PVMonLossMW"}, {"PVMonLossMvar"}, {"PVMonTap"},
    {"PVMonRegValue"}, {"PVMonTapPos"}, {"PVMonRegError"}};
constexpr const char* kRequired[] = {"R", "X", "LimitMVAA", "LimitMVAB", "LimitMVAC"};
constexpr const char* kPriority[] = {"IsXF",         "ControlType",  "BranchDeviceType",  "XFNomkVbaseFrom",
                                     "XFNomkVbaseTo", "TapFixedFrom", "TapFixedTo",        "Tap",
                                     "TapPosEMSStepSign", "TapPosEMSNom", "XFMVABase",     "ImpCorrTable"};

bool Consolidated(const TTRLine& line) {
  const TPowerSystem* ps = line.pfbs ? line.pfbs->BusPS : (line.ptbs ? line.ptbs->BusPS : nullptr);
  return ps && ps->ConsolidationStatus == cstConsolidated;
}

std::string SubstationName(const TBus* bus) { return bus && bus->fSubstation ? bus->fSubstation->fname : std::string(); }
}  // namespace

void BranchFileFormatFields(TSGFieldList& fieldList) {
  static constexpr const char* kByName[] = {"BusNameNomkVFrom", "BusNameNomkVTo"};
  static constexpr const char* kByNumber[] = {"BusNumFrom", "BusNumTo"};
  AddNames(fieldList, KeyFieldsUseBusNameNomkV() ? std::span<const char* const>(kByName)
                                                  : std::span<const char* const>(kByNumber));
  AddNamedFileFormatFields(Branch(), fieldList, kHead);
  for (int k = 0; k < kRatings; ++k) fieldList.addfield(ksfield::LineAMVA, k, 9, 3);
  AddNamedFileFormatFields(Branch(), fieldList, kTail);
  const int owners = static_cast<const TPSElement::TClass&>(TTRLine::ClassObject).SupportsMultipleOwners();
  AddOwnerFileFormatFields(Branch(), fieldList, owners);
}

void BranchRequiredFields(TSGFieldList& list) { AddNames(list, kRequired); }

bool BranchAlternateRequiredField(TSGFieldType field, std::int32_t location, TSGFieldType& altField,
                                  std::int32_t& altLocation) {
  if (location != 0) return false;
  static constexpr std::pair<const char*, const char*> kAlternates[] = {{"R", "Rxfbase"}, {"X", "Xxfbase"}};
  IVariableNameManager& m = GetVariableNameManager();
  for (const auto& [required, alternate] : kAlternates) {
    TSGFieldTypeRec want, alt;
    if (!m.TryGetFieldRec(Branch(), required, want) || want.TheField != field || want.busloc != 0) continue;
    if (!m.TryGetFieldRec(Branch(), alternate, alt)) return false;
    altField = alt.TheField;
    altLocation = alt.busloc;
    return true;
  }
  return false;
}

void BranchPriorityFields(TSGFieldList& list) { AddNames(list, kPriority); }

std::string BranchEMSKey(const TTRLine& line, const std::string& delimiter) {
  const std::string& type = line.fEMSType;
  if (type == "LN" || type == "ZBR") return type + delimiter + line.fEMSLineID + delimiter + line.fEMSID;
  if (type == "CB")
    return type + delimiter + SubstationName(line.pfbs) + delimiter + line.fEMSCBTyp + delimiter + line.fEMSID;
  if (type == "XF") return type + delimiter + SubstationName(line.pfbs) + delimiter + line.fEMSID;
  return {};
}

TBus* BranchFromBusFullTopology(const TTRLine& line) { return Consolidated(line) ? line.OrigPfbs : line.pfbs; }
TBus* BranchToBusFullTopology(const TTRLine& line) { return Consolidated(line) ? line.OrigPtbs : line.ptbs; }
std::string BranchCircuitFullTopology(const TTRLine& line) {
  return Consolidated(line) ? line.OrigCircuit : line.circuit;
}
