// Writes the case as a MATPOWER case file (format version 2). Powers go out in MW and MVAr
// on the system MVA base; the case is not changed.
#pragma once

#include <string>

class TPowerSystem;

// The whole file's text (lines end with CR LF); fileName gives the function name (its
// folder and extension are dropped).
std::string MatPowerCaseText(const std::string& fileName, TPowerSystem& ps);
// Writes that text to the file; raises the platform's file error when it cannot be written.
void WriteMatPowerCase(const std::string& fileName, TPowerSystem& ps);
// Whether any bus has a marginal cost, that is whether OPF results are present.
bool CaseHasOPFMarginalCosts(const TPowerSystem& ps);
