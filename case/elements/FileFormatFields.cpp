// Default file-format, required and priority field lists of loads and switched shunts.
#include "case/elements/FileFormatFields.h"

#include <atomic>
#include <string>
#include <utility>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Substation.h"
#include "foundation/fields/VariableNameManager.h"

namespace {
std::atomic<bool> gFollowSubdataChoice{false};
std::atomic<int> gSubdataChoice{0};

constexpr std::int32_t kNone = SGFormatNotSpecified;

void AddNamed(TKsObjectClass cls, TSGFieldList& list, const std::string& name, std::int32_t digits = kNone,
              std::int32_t rod = kNone) {
  TSGFieldTypeRec rec;
  if (GetVariableNameManager().TryGetFieldRec(cls, name, rec)) list.addfield(rec.TheField, rec.busloc, digits, rod);
}

// A device's terminal bus: by its name-and-kV identity under that key-field choice.
void AddDeviceBusKey(TKsObjectClass cls, TSGFieldList& list) {
  AddNamed(cls, list, KeyFieldsUseBusNameNomkV() ? "BusNameNomkV" : "BusNum");
}

void AddNamedList(TKsObjectClass cls, TSGFieldList& list, std::span<const char* const> names) {
  for (const char* name : names) AddNamed(cls, list, name);
}

std::unique_ptr<TSGFieldList> OrEmpty(std::unique_ptr<TSGFieldList> list) {
  return list ? std::move(list) : std::make_unique<TSGFieldList>();
}

constexpr TFileFormatField kLoadFields[] = {
    {"ID"},           {"Status"},         {"SMW", 9, 3},         {"SMvar", 9, 3},          {"IMW", 9, 3},
    {"IMvar", 9, 3},  {"ZMW", 9, 3},      {"ZMvar", 9, 3},       {"DistStatus", 9, 3},     {"DistMWInput", 9, 3},
    {"DistMvarInput", 9, 3}, {"AreaNumber"}, {"ZoneNumber"},     {"BANumber"},             {"AGC"},
    {"OwnerNumber"}};

constexpr TFileFormatField kShuntHead[] = {{"ID"},          {"AreaNumber"},  {"ZoneNumber"}, {"BANumber"},
                                           {"RegBusNum"},   {"Status"},      {"ShuntMode"},  {"RegHigh", 6, 4},
                                           {"RegLow", 6, 4}, {"MvarNom", 9, 3}};
constexpr TFileFormatField kShuntControl[] = {
    {"MWNom", 8, 4},       {"RegulationType"},         {"CustomControlModelExpressionName"},
    {"ContinuousUse"},     {"FullCapacitySwitch"},     {"RegTargetHighUse"},
    {"RegTarget", 8, 4},   {"RegTargetHigh", 8, 4},    {"ContinuousBpuMin", 8, 4},
    {"ContinuousBpuMax", 8, 4}, {"PVMonMvar"},         {"PVMonMW"},
    {"PVMonMvarNom"},      {"PVMonMWNom"},             {"PVMonRegError"},
    {"PVMonRegValue"},     {"TSSUseDelay"},            {"TSSUseSec"}};
constexpr int kMoveDelays = 8;  // low, high, next low, next high; then the same for the second set
constexpr TFileFormatField kShuntTail[] = {
    {"TSSStepsToMove"}, {"TSSStepsToMoveSec"}, {"TSSVoltageHighSec", 6, 4}, {"TSSVoltageLowSec", 6, 4},
    {"AutoControl", 0, 0}, {"VoltageControlGroup", 0, 0}, {"SVCControllingBusNum"}, {"SVCControllingID"},
    {"SVCControlling"}, {"SVCType"}, {"SVCXcomp"}, {"SVCBMaxSH"}, {"SVCBMinSH"}, {"SVCBMinSB"}, {"SVCBMaxSB"},
    {"SVCVrefmin"}, {"SVCVrefmax"}, {"SVCdvdb"}, {"SVCstsv"}, {"SVCstsb"}};
constexpr int kShuntBlocks = 10;

constexpr TFileFormatField kBusFields[] = {
    {"Number"}, {"Name"}, {"NomkV", 6, 2}, {"Vpu", 8, 6}, {"Vangle", 10, 6}, {"NomG", 8, 4}, {"NomB", 8, 4},
    {"AreaNumber"}, {"ZoneNumber"}, {"BANumber"}, {"SubNumber"}, {"Slack"}, {"Status"}, {"CTGLoadThrowNum"},
    {"CTGLoadThrowNameNomkV"}, {"LongName"}, {"kV", 8, 4}, {"VangleRad", 10, 6}, {"VpuReal", 8, 4},
    {"VpuImag", 8, 4}, {"MargCostMW", 8, 4}, {"MargCostMWEnergy", 8, 4}, {"MargCostMWCong", 8, 4},
    {"MargCostMWLoss", 8, 4}, {"MargCostMvar", 8, 4}, {"MargCostMvarCong", 8, 4}, {"MargCostMvarLoss", 8, 4},
    {"MargCostVolt", 8, 4}, {"GenRemRegVoltSet", 8, 4}, {"OwnerNumber"}, {"Equiv"}, {"Scale"},
    {"TimeStepSelected"}, {"LimitSet"}, {"Monitor"}, {"UseSpecificLimits"}, {"LimitLowUsed", 8, 4},
    {"LimitHighUsed", 8, 4}, {"OPFUnenforceableVolt"}, {"OPFVoltBinding"}, {"LossSensMW", 8, 4},
    {"LossSensMvar", 8, 4}, {"DCLossMultiplier", 8, 4}, {"Latitude", 8, 4}, {"Longitude", 8, 4},
    {"LatitudeString"}, {"LongitudeString"}, {"Datum"}, {"PVMonVpu"}, {"PVMonKV"}, {"PVMonVangle"},
    {"PVMonSensdVdQself"}, {"PVMonLoadMW"}, {"PVMonLoadMvar"}, {"PVMonShuntMvar"}, {"QVMinVolt"},
    {"QVMaxVolt"}, {"QVStepSize"}};
constexpr const char* kBusRequired[] = {"Number", "Name", "NomkV", "AreaNumber", "ZoneNumber"};
constexpr const char* kBusPriority[] = {"NomkV",      "SubNumber", "UTMNorthSouth",  "UTMLongitudeZone",
                                        "UTMNorthing", "UTMEasting", "LatitudeString", "LongitudeString"};

constexpr TFileFormatField kGenFields[] = {
    {"ID"}, {"Status"}, {"MW", 9, 4}, {"Mvar", 9, 4}, {"AGC"}, {"EnforceMWLimit"}, {"MWMin", 9, 4},
    {"MWMax", 9, 4}, {"PartFact", 9, 4}, {"AVR"}, {"VoltSet", 8, 6}, {"RegBusNum"}, {"MvarMin", 9, 4},
    {"MvarMax", 9, 4}, {"RegFactor", 9, 4}, {"UseCapCurve"}, {"UseLineDrop"}, {"Rcomp"}, {"Xcomp"},
    {"MVABase", 9, 4}, {"GenR", 9, 5}, {"GenZ", 9, 5}, {"StepR", 9, 5}, {"StepX", 9, 5}, {"StepTap", 9, 5},
    {"AreaNumber"}, {"ZoneNumber"}, {"BANumber"}, {"CTGMaxResp", 8, 4}, {"CTGMaxRespPerc", 8, 4},
    {"CTGPreventAGC"}, {"GovRespLimit"}, {"TimeStepOrgMWMin", 8, 4}, {"TimeStepOrgMWMax", 8, 4}, {"FuelType"},
    {"UnitType"}, {"FixedCostDep", 8, 4}, {"CubicB", 8, 4}, {"CubicC", 8, 4}, {"CubicD", 8, 4},
    {"VariableOM", 8, 4}, {"CostShift", 8, 4}, {"FuelCostExtra", 8, 4}, {"CostMultiplier", 8, 4},
    {"FuelCost", 8, 4}, {"OPFAGC"}, {"OPFFastStart"}, {"TimeStepSelected"}, {"PVMonMW"}, {"PVMonMvar"},
    {"PVMonMvarReserve"}};
constexpr const char* kGenRequired[] = {"Status", "MWSetPoint", "MvarSetPoint", "AGC",     "MWMin",
                                        "MWMax",  "AVR",        "VoltSet",      "MvarMin", "MvarMax"};
constexpr const char* kGenPriority[] = {"MVABase", "MW", "MWSetPoint", "GenR", "GenZ", "WindContMode",
                                        "WindContModePF"};

bool FieldOfName(TKsObjectClass cls, const char* name, TSGFieldTypeRec& rec) {
  return GetVariableNameManager().TryGetFieldRec(cls, name, rec);
}

// A device's key: its type, its bus's substation name and its EMS ID; empty without a substation.
std::string DeviceEMSKey(const TPSShuntObject& device, const std::string& delimiter) {
  const TSubstation* sub = device.TheBus ? device.TheBus->fSubstation : nullptr;
  if (!sub) return {};
  return device.fShuntEMSType + delimiter + sub->fname + delimiter + device.fShuntEMSID;
}

constexpr const char* kLoadRequired[] = {"Status", "SMW", "SMvar"};
constexpr const char* kShuntRequired[] = {"Status", "ShuntMode", "MvarNom"};
}  // namespace

void AddNamedFileFormatFields(TKsObjectClass cls, TSGFieldList& list, std::span<const TFileFormatField> fields) {
  for (const TFileFormatField& f : fields) AddNamed(cls, list, f.name, f.digits, f.rod);
}

void AddOwnerFileFormatFields(TKsObjectClass cls, TSGFieldList& list, int owners) {
  for (int k = 1; k <= owners; ++k) {
    AddNamed(cls, list, "OwnerNum" + std::to_string(k));
    AddNamed(cls, list, "OwnerPerc" + std::to_string(k), 8, 4);
  }
}

bool KeyFieldsFollowSubdataChoice() { return gFollowSubdataChoice.load(); }
bool KeyFieldsUseBusNameNomkV() { return gFollowSubdataChoice.load() && gSubdataChoice.load() == 1; }

TKeyFieldsSubdataChoiceScope::TKeyFieldsSubdataChoiceScope(int keyFieldsToUseInSubdata)
    : oldFollow_(gFollowSubdataChoice.exchange(true)), oldChoice_(gSubdataChoice.exchange(keyFieldsToUseInSubdata)) {}

TKeyFieldsSubdataChoiceScope::~TKeyFieldsSubdataChoiceScope() {
  gSubdataChoice.store(oldChoice_);
  gFollowSubdataChoice.store(oldFollow_);
}

// ---------------------------------------------------------------------------------------
// Load

void TBusLoad::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  AddDeviceBusKey(this, fieldList);
  AddNamedFileFormatFields(this, fieldList, kLoadFields);
}

std::unique_ptr<TSGFieldList> TBusLoad::TClass::RequiredFieldsThatAreNotKeys() const {
  std::unique_ptr<TSGFieldList> list = OrEmpty(TPSShuntObjectWithOPFReserve::TClass::RequiredFieldsThatAreNotKeys());
  AddNamedList(this, *list, kLoadRequired);
  return list;
}

// ---------------------------------------------------------------------------------------
// Switched shunt

void TSwitchedSHunt::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  AddDeviceBusKey(this, fieldList);
  AddNamedFileFormatFields(this, fieldList, kShuntHead);
  for (int b = 0; b < kShuntBlocks; ++b) {
    fieldList.addfield(ksfield::SSBlockNumSteps, b);
    fieldList.addfield(ksfield::SSBlockMVarPerStep, b, 9, 3);
  }
  AddNamedFileFormatFields(this, fieldList, kShuntControl);
  for (int k = 0; k < kMoveDelays; ++k) fieldList.addfield(ksfield::MoveDelay, k, 8, 0);
  AddNamedFileFormatFields(this, fieldList, kShuntTail);
  AddOwnerFileFormatFields(this, fieldList, SupportsMultipleOwners());
}

std::unique_ptr<TSGFieldList> TSwitchedSHunt::TClass::RequiredFieldsThatAreNotKeys() const {
  std::unique_ptr<TSGFieldList> list = OrEmpty(TPSShuntObject::TClass::RequiredFieldsThatAreNotKeys());
  AddNamedList(this, *list, kShuntRequired);
  return list;
}

std::unique_ptr<TSGFieldList> TSwitchedSHunt::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                    TAuxDataKeyTypes keyType) const {
  std::unique_ptr<TSGFieldList> list = OrEmpty(TPSShuntObject::TClass::PriorityFields(pasteFields, keyType));
  AddNamed(this, *list, "RegulationType");
  return list;
}

TBus* TSwitchedSHunt::GetRegBusFullTopology() const {
  const TPowerSystem* ps = TheBus ? TheBus->BusPS : nullptr;
  return ps && ps->ConsolidationStatus == cstConsolidated ? OrigRegBus : fRegBus;
}

void TSwitchedSHunt::SetRegBusFullTopology(TBus* bus) {
  const TPowerSystem* ps = TheBus ? TheBus->BusPS : nullptr;
  if (ps && ps->ConsolidationStatus == cstConsolidated) {
    OrigRegBus = bus;
    SetRegBus(bus && bus->fpNode ? bus->fpNode : bus);
  } else {
    SetRegBus(bus);
    OrigRegBus = nullptr;
  }
}

// ---------------------------------------------------------------------------------------
// Bus

void TBus::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  if (KeyFieldsUseBusNameNomkV()) AddNamed(this, fieldList, "NameNomkV");
  AddNamedFileFormatFields(this, fieldList, kBusFields);
}

std::unique_ptr<TSGFieldList> TBus::TClass::RequiredFieldsThatAreNotKeys() const {
  auto list = std::make_unique<TSGFieldList>();
  AddNamedList(this, *list, kBusRequired);
  return list;
}

void TBus::TClass::OtherFieldsNeededInFindObjectFromKeyFields(TSGFieldList& list) const {
  AddNamed(this, list, "BANumber");
}

std::unique_ptr<TSGFieldList> TBus::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                          TAuxDataKeyTypes keyType) const {
  std::unique_ptr<TSGFieldList> list = OrEmpty(TPSElement::TClass::PriorityFields(pasteFields, keyType));
  AddNamedList(this, *list, kBusPriority);
  return list;
}

std::string TBus::BuildArevaEMSKey(const std::string& delimiter) const {
  if (!fSubstation) return {};
  return fBusEMSType + delimiter + fSubstation->fname + delimiter + fBusEMSID;
}

// ---------------------------------------------------------------------------------------
// Generator

void TGen::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  AddDeviceBusKey(this, fieldList);
  AddNamedFileFormatFields(this, fieldList, kGenFields);
  AddOwnerFileFormatFields(this, fieldList, SupportsMultipleOwners());
}

std::unique_ptr<TSGFieldList> TGen::TClass::RequiredFieldsThatAreNotKeys() const {
  auto list = std::make_unique<TSGFieldList>();
  AddNamedList(this, *list, kGenRequired);
  return list;
}

// A record may give the present output in place of the set point.
bool TGen::TClass::GetAlternateRequiredField(TSGFieldType field, std::int32_t, TSGFieldType& altField,
                                             std::int32_t& altLocation) const {
  static constexpr std::pair<const char*, const char*> kAlternates[] = {{"MWSetPoint", "MW"},
                                                                        {"MvarSetPoint", "Mvar"}};
  for (const auto& [required, alternate] : kAlternates) {
    TSGFieldTypeRec want, alt;
    if (!FieldOfName(this, required, want) || want.TheField != field || !FieldOfName(this, alternate, alt)) continue;
    altField = alt.TheField;
    altLocation = 0;
    return true;
  }
  return false;
}

std::unique_ptr<TSGFieldList> TGen::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                          TAuxDataKeyTypes keyType) const {
  std::unique_ptr<TSGFieldList> list =
      OrEmpty(TPSShuntObjectWithOPFReserve::TClass::PriorityFields(pasteFields, keyType));
  AddNamedList(this, *list, kGenPriority);
  return list;
}

std::string TGen::BuildArevaEMSKey(const std::string& delimiter) const { return DeviceEMSKey(*this, delimiter); }
std::string TBusLoad::BuildArevaEMSKey(const std::string& delimiter) const { return DeviceEMSKey(*this, delimiter); }
std::string TSwitchedSHunt::BuildArevaEMSKey(const std::string& delimiter) const {
  return DeviceEMSKey(*this, delimiter);
}
