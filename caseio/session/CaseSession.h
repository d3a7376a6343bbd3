// The one road by which a case file becomes the case and by which the case is saved:
// reading by format code into the container given, the steps after a load, saving by
// format code, and the name of the case file now open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"

class TPowerSystem;
class TStream;
struct TKsCaseFileData;

// Puts the case-specific settings of every option set back to their case defaults.
void ResetCaseSpecificOptions();

// The read itself: binary codes through the binary case reader, the others through the
// text dispatch. A Stream (binary case at its magic) is read whatever the code. A missing
// file, an empty reader slot or a damaged file return false with Data.FileIOError and
// Data.LastFailure set; nothing raises. System stays usable whatever was read.
bool LoadCaseFileIntoSystem(bool resetCaseOptions, const std::string& fileName, bool readFlag, TPowerSystem& system,
                            TKsCaseFileData& data, std::uint8_t formatCode, bool silent, TStream* stream);

// The text formats: the reader of the code's slot, then the steps every text read shares.
// False (with the "incomplete" log line) when the slot is empty or the reader raised.
bool ReadTextCaseByFormat(const std::string& fileName, bool readFlag, TPowerSystem& system, TKsCaseFileData& data,
                          std::uint8_t formatCode, bool silent);

// The whole open: LoadCaseFileIntoSystem, then, when it read a case that validated, the
// steps that make it ready to solve. True when the file was read.
bool OpenCaseFile(TPowerSystem& system, TKsCaseFileData& data, bool resetCaseOptions, const std::string& fileName,
                  std::uint8_t formatCode, bool buildTheJacobian, bool silent, TStream* stream);

// The binary case version a binary format code writes; for KsKSB the version asked for.
// 0 for a code that is not a binary one.
std::int32_t BinaryCaseVersionOfCode(std::uint8_t formatCode, std::int32_t versionForKsb);

// Writes the case in the format of the code. binaryVersion is the version KsKSB writes
// (the versioned binary codes write their own); a beta version above 368 replaces the
// current version when given (0: none). False, with Data.LastFailure set and any existing
// file left as it was, when no writer is installed for the code or the writer failed.
// writtenName receives the name actually written (a MATPOWER name is made a valid one).
bool SaveCaseByFormatCode(std::uint8_t formatCode, const std::string& fileName, TPowerSystem& system,
                          TKsCaseFileData& data, std::int32_t saveSelector, std::int32_t binaryVersion,
                          std::string* writtenName = nullptr, std::int32_t betaVersion = 0);

// The name a MATPOWER save writes: in the name part (not the folder) every "-" becomes "_"
// and ".M" becomes ".m", since the file name is the case function's name.
std::string MatPowerSaveName(const std::string& fileName);

// The name of the case file now open ("" at start-up).
const std::string& GetCurrentCaseFileName();
void SetCurrentCaseFileName(const std::string& fileName);

// The areas' control statuses carried from one load to the next, by area position from 1
// (index 0 is area 1).
std::vector<TAreaControl>& SavedAreaControlStatuses();
