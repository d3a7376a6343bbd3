// Writes the whole case in the IEEE common data format. A case with a bus number above 9999
// is written in the wide layout throughout; lines end with CR LF.
#pragma once

#include <string>

class TPowerSystem;

std::string IEEECommonFormatCaseText(TPowerSystem& ps);
// Raises the platform's file error when the file cannot be written.
void WriteIEEECommonFormatCase(const std::string& fileName, TPowerSystem& ps);
