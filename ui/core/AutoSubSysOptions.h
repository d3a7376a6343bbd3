// Options with which the one-line window inserts, automatically, the part of the network
// around selected buses and substations: how many tiers of buses to search, whether to pass
// only through lower voltages, which buses to take regardless and which objects may be
// inserted. One set exists per process.
#pragma once

#include <cstdint>

#include "objects/core/KsObject.h"

class TSubSystemOptions {
 public:
  TSubSystemOptions() = default;
  TSubSystemOptions(const TSubSystemOptions&) = delete;
  TSubSystemOptions& operator=(const TSubSystemOptions&) = delete;

  // Six tiers, lower voltages only, and both filters freed.
  void SetDefaults();

  // Buses that meet this filter are taken into the inserted part whether or not the search
  // reached them; none takes no extra bus. A filter of the filter layer (a TCriteria).
  TKsOwned<TCriteria> SubsystemFilter;
  // Branch steps searched outward from each selected bus and each bus of a selected substation.
  std::int32_t SearchTiers = 6;
  // The search passes only through buses whose nominal voltage is at most the starting bus's
  // less 1 kV; buses beyond that limit are end points.
  bool OnlyLowerVoltage = true;
  // Only objects that meet this filter are inserted; none lets every object in.
  TKsOwned<TCriteria> InsertionFilter;

  // The two filters as the search asks them.
  bool TakenRegardless(const TKsObject& bus) const;
  bool MayInsert(const TKsObject& obj) const;
};

// The process-wide options, created with their defaults on first use. The program calls
// SetDefaults at shut-down so that the filters are freed while the object model still stands.
TSubSystemOptions& SubSystemOptions();
