#include "objects/criteria/KsStringGridMapping.h"

#include "objects/core/KsFieldListText.h"

KS_CLASS_IMPL(TSGMappingBase, .Name = "SGMappingBase")
KS_CLASS_IMPL(TSGStatusMapping, .Name = "SGStatusMapping")
KS_CLASS_IMPL(TSGBusStatusMapping, .Name = "SGBusStatusMapping")

namespace {
TSGStatusMapping* gStatusMapping = nullptr;
std::string ClassNameOf(const TKsObject& obj) { return obj.ClassType()->ClassName(); }
}  // namespace

void TSGMappingBase::RegisterMapping(TKsObjectClass cls, TSGFieldType field, std::int32_t location,
                                     TSGMappingTable& table) {
  table.RegisterMapping(*this, cls, field, location);
}

void TSGStatusMapping::SetDefaultMappings() {
  ClearAll();
  AddMapping("^[TtYyCc1].*$", KsStatusClosedText);
  AddMapping(".*", KsStatusOpenText);
}

TSGStatusMapping* TSGStatusMapping::CreateIn(std::unique_ptr<TSGStatusMapping> mapping, TSGMappingTable& table) {
  mapping->SetDefaultMappings();
  mapping->RegisterMappedFields(table);
  return static_cast<TSGStatusMapping*>(table.Adopt(std::move(mapping)));
}

// ---------------------------------------------------------------------------------------
TSGMappingTable::TSGMappingTable() = default;

TSGMappingTable::~TSGMappingTable() {
  FSGMappingObjects.clear();
  FMappingObjects.clear();
}

TSGMappingBase* TSGMappingTable::Adopt(std::unique_ptr<TSGMappingBase> mapping) {
  FMappingObjects.emplace_back(mapping.release());
  return FMappingObjects.back().get();
}

void TSGMappingTable::RegisterMapping(TSGMappingBase& mapping, TKsObjectClass cls, TSGFieldType field,
                                      std::int32_t location) {
  if (cls == nullptr || location < 0) return;
  const std::string key = static_cast<const TKsObjectClassInfo*>(cls)->objectName();
  TSGMappingClassObject& entry = FSGMappingObjects[key];
  entry.TheClass = cls;
  std::vector<TSGMappingBase*>& list = entry.MappingObjects[field];
  if (list.size() < static_cast<std::size_t>(location) + 1) list.resize(static_cast<std::size_t>(location) + 1);
  TSGMappingBase*& slot = list[static_cast<std::size_t>(location)];
  if (slot != nullptr)
    throw EKsMappingError("Registering mapping " + ClassNameOf(mapping) + " to field " +
                          GetFieldVariableNameOfClassWithLocation(cls, field, location, true) + " when " +
                          ClassNameOf(*slot) + " is already registered.");
  slot = &mapping;
}

TSGMappingBase* TSGMappingTable::FindMappingObject(TKsObjectClass cls, TSGFieldType field,
                                                   std::int32_t location) const {
  if (cls == nullptr || location < 0) return nullptr;
  const auto c = FSGMappingObjects.find(static_cast<const TKsObjectClassInfo*>(cls)->objectName());
  if (c == FSGMappingObjects.end()) return nullptr;
  const auto f = c->second.MappingObjects.find(field);
  if (f == c->second.MappingObjects.end() || static_cast<std::size_t>(location) >= f->second.size()) return nullptr;
  return f->second[static_cast<std::size_t>(location)];
}

std::vector<TSGMappingBase*> TSGMappingTable::GetAllMappings() const {
  std::vector<TSGMappingBase*> out;
  for (const auto& m : FMappingObjects) out.push_back(m.get());
  return out;
}

std::vector<TKsObjectClass> TSGMappingTable::GetMappedClasses() const {
  std::vector<TKsObjectClass> out;
  for (const auto& [name, entry] : FSGMappingObjects) out.push_back(entry.TheClass);
  return out;
}

std::vector<std::unique_ptr<TSGFieldTypeBusLoc>> TSGMappingTable::GetMappedFields(TKsObjectClass cls) const {
  std::vector<std::unique_ptr<TSGFieldTypeBusLoc>> out;
  if (cls == nullptr) return out;
  const auto c = FSGMappingObjects.find(static_cast<const TKsObjectClassInfo*>(cls)->objectName());
  if (c == FSGMappingObjects.end()) return out;
  for (const auto& [field, list] : c->second.MappingObjects)
    for (std::size_t loc = 0; loc < list.size(); ++loc)
      out.push_back(std::make_unique<TSGFieldTypeBusLoc>(field, static_cast<std::int32_t>(loc)));
  return out;
}

TSGMappingTable& GlobalMappingTable() {
  static TSGMappingTable table;
  return table;
}

TSGStatusMapping* ProgramStatusMapping() { return gStatusMapping; }
void SetProgramStatusMapping(TSGStatusMapping* mapping) { gStatusMapping = mapping; }
