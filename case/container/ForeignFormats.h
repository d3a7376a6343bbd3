// What writers of other programs' file formats need of the case that the case does not keep
// in their form: bus names no longer than the format allows and still unique (shortened for
// the time of writing, then restored), and a bus found from a fixed-width name-and-kV text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TBus;
class TPowerSystem;

// Bus names as they were, with their buses, in bus-array order.
using TOldBusNames = std::vector<std::pair<std::string, TBus*>>;

// True as soon as one bus's trimmed name is longer than maxChars.
bool MayNeedTruncateOfBusNames(const TPowerSystem& ps, std::int32_t maxChars);
// The longest trimmed bus name; -1 without buses.
std::int32_t GetMaximumBusNameChars(const TPowerSystem& ps);
// Trims every name and shortens those longer than maxChars to a unique prefix~k (k counting
// names sharing their first maxChars - 2 characters, in name order); names equal apart from
// letter case stay equal. oldBusNames (may be null) receives the names as they were.
void TruncateAllBusNamesToXCharacters(TPowerSystem& ps, std::int32_t maxChars, TOldBusNames* oldBusNames);
void ResetAllBusNamesBackToOldBusNames(TPowerSystem& ps, const TOldBusNames* oldBusNames);
// An 8-character name field followed by the base kV, else a 12-character one; null if none.
TBus* FindBusGivenStringNameAndkVComboForPTI(TPowerSystem& ps, const std::string& nameKV);
