// Routines many element kinds share: the breaker-derived status of a device, the
// representative bus of a case object, equivalent circuit identifiers, the error display that
// may stop what is running, and the orderings of buses and control-group shunts.
#pragma once

#include <cstdint>
#include <string>

#include "case/base/CaseTypes.h"

class TKsObject;

// The case-file version this program writes; copies between cases go through it.
constexpr std::int32_t kCaseFileVersion = 483;

// Derived status values beyond 0 (open) and 1 (connected).
constexpr std::uint8_t kDerivedStatusToOnly = 2;      // a branch connected at its to bus only
constexpr std::uint8_t kDerivedStatusFromOnly = 3;    // a branch connected at its from bus only
constexpr std::uint8_t kDerivedStatusReevaluate = 253;
constexpr std::uint8_t kDerivedStatusNoBreakers = 254;

// 255 when the case has breakers (a search is due), else 254.
void ResetDerivedStatus(bool someBreakersExist, std::uint8_t& status);
// Evaluates and caches a device's derived status: its own status, narrowed by whether closed
// breakers reach its bus (a branch: each end) when the case has breakers to search.
std::uint8_t ComputeDerivedStatus(bool ownStatus, TBus* bus, TBus* bus2, std::uint8_t& status, TPSElement* device);
// The same inside a linear contingency: searched in the contingency's state, not cached.
std::uint8_t ComputeLinearCTGDerivedStatus(std::uint8_t ownStatus, TBus* bus, TBus* bus2, TPSElement* device);

// The bus that stands for a case object: a device's bus, a bus itself, a branch's from bus,
// a DC line's rectifier bus, a VSC line's from converter bus, an area's or zone's first bus.
TBus* BusOfObject(TKsObject* object);
// "99", "98", "97", "EQ" (any case) or the extra ID exactly.
bool IsEquivalentCircuitID(const std::string& circuitID, const std::string& extraID);

// Shows the text (with the caption) unless the level is negative and no halt is asked; a halt
// raises ECaseHalt with the text instead of ending the program.
void ShowErrorAndOptionallyHalt(const std::string& text, const std::string& caption, bool beep, bool halt, int level);
// Writes the closing log line; with halt raises ECaseHalt.
void CloseOutputFilesAndHalt(bool halt);

// By bus number ascending; a missing bus compares equal.
int CompareBusesByNumber(const TBus* a, const TBus* b);
// Switched shunts of a control group: by control mode, var sharing (descending, 1e-4 apart),
// bus number, then trimmed upper-cased ID.
int CompareSwitchedShuntsInControlGroup(TSwitchedSHunt* a, TSwitchedSHunt* b);
