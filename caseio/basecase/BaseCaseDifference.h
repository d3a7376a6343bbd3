// The difference script: an auxiliary file that, run against the base case, deletes the
// removed objects, adds the new ones and brings the changed values up to date.
#pragma once

#include <string>

class TPSBaseCase;
class TSGFieldList;
class TKsObjectClassInfo;

// Writes the script into fileName (created, or emptied). Nothing is written when none of the
// three switches is on; false when the file could not be written.
bool WriteBaseCaseComparisonToFile(TPSBaseCase& store, const std::string& fileName, bool saveAdded, bool saveRemoved,
                                   bool saveBoth);
// Asks for the file (a save dialog for ".aux"), then writes the script there.
void WriteBaseCaseComparison(TPSBaseCase& store, bool saveAdded, bool saveRemoved, bool saveBoth);

// The fields written for new and common objects of a class: by default the class's key
// fields; the export groups of power-system objects install theirs.
using TDifferenceFieldsFn = void (*)(const TKsObjectClassInfo& presentClass, TSGFieldList& fields);
void SetDifferenceScriptFields(TDifferenceFieldsFn fn);
