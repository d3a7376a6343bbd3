// PROMOD flowgate files: every flowgate becomes a FORWARD and a REVERSE interface holding the
// same branches metered in opposite directions; contingency blocks attach branches that open.
#pragma once

#include <cstdint>
#include <string>

class TPowerSystem;

// Reads the file into the case: true when the whole file was read, false when it stopped at
// a syntax error (shown and logged; interfaces made until then stay). A file that cannot be
// opened raises EFOpenError.
bool ReadPROMODFlowgates(const std::string& fileName, TPowerSystem& ps);

// A pending name ("FORWARD"/"REVERSE" alone or with a flowgate name): a bare word is completed
// with the branch's text, then " #1", " #2" ... make it free in the case. False when the
// branch text is needed and the branch is not in the case.
bool MakePROMODInterfaceName(TPowerSystem& ps, const std::string& pending, std::int32_t fromBus, std::int32_t toBus,
                             const std::string& circuit, std::string& name);
