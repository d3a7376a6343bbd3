// Reads a MATPOWER case file into an empty case: buses, loads, fixed shunts, generators with
// their capability curves and costs, branches with transformer data, and DC lines as pairs of
// fixed generators. Rows naming a missing bus are passed over; a block without its closing
// line, or a full generator table, fails the read with ECaseHalt.
#pragma once

#include <string>
#include <vector>

class TPowerSystem;

// Reads the lines of a MATPOWER file.
void ReadMatPowerCase(const std::vector<std::string>& lines, TPowerSystem& ps);
// Loads the file into a line list and reads it.
void ReadMatPowerCaseFile(const std::string& fileName, TPowerSystem& ps);

// Parallel branches, all read with circuit "1", get the first circuits not yet used.
void RenumberDuplicateCircuits(TPowerSystem& ps);

// The message that fails a read when the generator table is full.
inline constexpr const char* kMsgMatPowerMaxGens = "Maximum number of generators reached - Increase MXGen";
// The message that fails a read whose block is not closed before the end of the file.
inline constexpr const char* kMsgMatPowerUnexpectedEnd =
    "Unexpected end of the MATPOWER case file: a block is not closed";
