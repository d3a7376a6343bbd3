// Start-up state of the element unit: the case-list grids it registers and the status
// mappings that let grid users type status texts into the elements' status fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objects/criteria/KsStringGridMapping.h"

// One case-list grid: the name its layout is stored under (none for some), the grid-kind
// number code asks for it by, the registry member that refers to it and the listed class.
struct TElementGridRegistration {
  const char* name;
  std::int32_t number;
  const char* member;
  TKsObjectClass listedClass;
};

// Every grid of the element unit, in registration order.
std::span<const TElementGridRegistration> ElementGridRegistrations();

// The program's grid registry; holds the registrations made at start-up until shut-down.
class TElementGridRegistry {
 public:
  void Add(const TElementGridRegistration& r) { grids_.push_back(r); }
  void Clear() { grids_.clear(); }
  int Count() const { return static_cast<int>(grids_.size()); }
  // The registration of a grid kind or member; nil when none.
  const TElementGridRegistration* FindByNumber(std::int32_t number) const;
  const TElementGridRegistration* FindByMember(const std::string& member) const;

 private:
  std::vector<TElementGridRegistration> grids_;
};
TElementGridRegistry& EnsureElementGridRegistry();

// Typed status texts of the elements' status fields: "Closed" for a text beginning with T, Y,
// C or 1, "Open" otherwise.
class TSGStatusMappingPS : public TSGStatusMapping {
  KS_CLASS(TSGStatusMappingPS, TSGStatusMapping)
 public:
  void RegisterMappedFields(TSGMappingTable& table) override;
};
class TSGBusStatusMappingPS : public TSGBusStatusMapping {
  KS_CLASS(TSGBusStatusMappingPS, TSGBusStatusMapping)
 public:
  void RegisterMappedFields(TSGMappingTable& table) override;
};

// Start-up: registers the grids and creates the status mappings on the program's mapping table.
// Counted: only the first start does the work, and the shut-down matching it undoes it.
void InitializeElementUnit();
void FinalizeElementUnit();
TSGStatusMappingPS* ElementStatusMapping();
TSGBusStatusMappingPS* ElementBusStatusMapping();
