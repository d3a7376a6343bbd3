// Status mappings of grid and file fields, and the table that says which mapping applies to
// which field of which object class.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/criteria/StringMapping.h"

class TSGMappingTable;

class TSGMappingBase : public TStringMappingBase {
  KS_CLASS(TSGMappingBase, TStringMappingBase)
 public:
  virtual void SetDefaultMappings() = 0;
  virtual void RegisterMappedFields(TSGMappingTable& table) = 0;
  // Records the mapping for the class, field and location; raises EKsMappingError when
  // another mapping is registered there already.
  void RegisterMapping(TKsObjectClass cls, TSGFieldType field, std::int32_t location, TSGMappingTable& table);
};

// "Closed" for a text beginning with T, Y, C (either case) or 1; "Open" otherwise.
class TSGStatusMapping : public TSGMappingBase {
  KS_CLASS(TSGStatusMapping, TSGMappingBase)
 public:
  void SetDefaultMappings() override;
  // Fills the defaults, registers the fields and hands the mapping to the table.
  static TSGStatusMapping* CreateIn(std::unique_ptr<TSGStatusMapping> mapping, TSGMappingTable& table);
};

class TSGBusStatusMapping : public TSGStatusMapping {
  KS_CLASS(TSGBusStatusMapping, TSGStatusMapping)
};

inline constexpr const char* KsStatusClosedText = "Closed";
inline constexpr const char* KsStatusOpenText = "Open";

class EKsMappingError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The mappings of one object class, by field and location (not owned).
struct TSGMappingClassObject {
  TKsObjectClass TheClass = nullptr;
  std::map<TSGFieldType, std::vector<TSGMappingBase*>> MappingObjects;
};

class TSGMappingTable {
 public:
  TSGMappingTable();
  ~TSGMappingTable();
  TSGMappingTable(const TSGMappingTable&) = delete;
  TSGMappingTable& operator=(const TSGMappingTable&) = delete;

  TSGMappingBase* Adopt(std::unique_ptr<TSGMappingBase> mapping);
  void RegisterMapping(TSGMappingBase& mapping, TKsObjectClass cls, TSGFieldType field, std::int32_t location);
  TSGMappingBase* FindMappingObject(TKsObjectClass cls, TSGFieldType field, std::int32_t location) const;
  std::vector<TSGMappingBase*> GetAllMappings() const;
  std::vector<TKsObjectClass> GetMappedClasses() const;
  std::vector<std::unique_ptr<TSGFieldTypeBusLoc>> GetMappedFields(TKsObjectClass cls) const;

 private:
  std::vector<TKsOwned<TSGMappingBase>> FMappingObjects;
  // Keyed by object type name, so that the classes come out in name order.
  std::map<std::string, TSGMappingClassObject> FSGMappingObjects;
};

// The program's table and its status mapping (none until the case-element layer makes it).
TSGMappingTable& GlobalMappingTable();
TSGStatusMapping* ProgramStatusMapping();
void SetProgramStatusMapping(TSGStatusMapping* mapping);
