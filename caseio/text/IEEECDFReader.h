// Reads a case in the IEEE common data format (fixed columns, five sections) into an empty
// case: buses with their loads and generators, branches with transformer data, loss zones,
// areas and the metered ends of tie lines. Reading past the last line, 200 top-level lines
// without "END OF DATA", or a full generator table fail the read with ECaseHalt.
#pragma once

#include <string>
#include <vector>

class TPowerSystem;

void ReadIEEECommonFormatCase(const std::vector<std::string>& lines, TPowerSystem& ps);
void ReadIEEECommonFormatCaseFile(const std::string& fileName, TPowerSystem& ps);

// The message that fails a read whose sections do not end before the end of the file.
inline constexpr const char* kMsgCDFUnexpectedEnd = "Unexpected end of the IEEE common data format file";
