// Start-up state of the element unit: the case-list grids it registers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/fields/KsObjectClass.h"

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

// Start-up: registers the grids. Counted: only the first start does the work, and the shut-down
// matching it undoes it.
void InitializeElementUnit();
void FinalizeElementUnit();
