// Identity of the running program and of the moment of a run: the build date recorded in the
// program file, the special keywords of user texts and the product's settings key.
#pragma once

#include <string>

using TDateTime = double;  // days since 1899-12-30; the fraction is the time of day

// The build date recorded in the program file FileName; 0 when the file cannot be read or
// holds no build record.
TDateTime GetExeBuildDateTime(const std::string& FileName);
// The running program's build date as "<long month name> <day>, <year>", e.g. "December 3, 2025".
std::string GetBuildDateText();
// The same date as "<year>_<month>_<day>" without leading zeros, e.g. "2025_12_3".
std::string GetBuildDateFileText();
// Replaces "@BUILDDATE", "@VERSION", "@DATETIME", "@DATE" and "@TIME" (any letter case); with
// ForAFileName the date and time take forms fit for file names.
std::string ReplaceSpecialKeywords(const std::string& theString, bool ForAFileName);
// "\Software\Kestrom\Vequor <20 + VersionOffset>\".
std::string GetRegistryBaseKey(int VersionOffset);

namespace textdetail {
// The marker that precedes the build day ("yyyy-mm-dd") in the program file.
extern const char kBuildDayMarker[];
// The build day of this program as recorded in its file.
const char* EmbeddedBuildDay();
}  // namespace textdetail
