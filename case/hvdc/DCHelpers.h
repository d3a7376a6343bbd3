// Small pieces the DC line classes share: the legacy integer slot of old records, the texts
// of the VSC converter modes, substation EMS keys, and the numbering of DC buses around an
// EPC case write.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TBus;
class TKsObject;
class TKsRecordReader;
class TKsRecordWriter;
class TPowerSystem;

// 16 bytes: 3, 0, the value, 0 (int32 each).
void WriteLegacyIntegerSlot(TKsRecordWriter& w, std::int32_t value);
// Skips 8 bytes, reads the value, skips 4.
std::int32_t ReadLegacyIntegerSlot(TKsRecordReader& r);

std::string VSCDCModeText(int mode);
std::string VSCACModeText(int mode);
// By the first character of the trimmed, upper-cased text; empty or unknown keeps current.
int ParseVSCDCMode(const std::string& text, int current);
int ParseVSCACMode(const std::string& text, int current);

// Adds "XF"/"DCCNV" keys under the bus's substation that map to element; an existing key
// keeps its element.
void AddSubstationEMSKeys(std::map<std::string, TKsObject*>& emsDict, TKsObject* element, TBus* bus,
                          const std::vector<std::string>& transformerIDs, const std::vector<std::string>& converterIDs,
                          const std::string& delim);

// The smallest positive integer not in used.
std::int32_t FindAvailableInt(const std::vector<std::int32_t>& used);

// The EPC format numbers every DC bus of the case in one space: two-terminal lines get
// numbers not used by the multi-terminal networks, and networks whose numbers collide are
// renumbered for the write and put back afterwards.
void AssignDCBusNumbersForGEWrite(TPowerSystem& ps);
void RestoreDCBusNumbersAfterGEWrite(TPowerSystem& ps);
