// Writes the case in the IEEE common data format: the whole case (equivalent mode 0), or the
// buses flagged for the equivalent with the branches between them (mode 1) or also those to
// its boundary (mode 2), and the areas and zones holding flagged buses. A case with a bus
// number above 9999 is written in the wide layout throughout; lines end with CR LF.
#pragma once

#include <string>

class TPowerSystem;

std::string IEEECommonFormatCaseText(TPowerSystem& ps, int equivalentMode = 0);
// Raises the platform's file error when the file cannot be written.
void WriteIEEECommonFormatCase(const std::string& fileName, TPowerSystem& ps, int equivalentMode = 0);
