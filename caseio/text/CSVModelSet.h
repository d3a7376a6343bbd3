// The case as a CSV model set: one text file holding a series of CSV tables, each opened by
// a head line "## " + table name + ".csv". The organisational tables (owners, areas, zones,
// substations) are filled from the case; the device tables are empty placeholders.
#pragma once

#include <string>

class TKsObject;
class TPowerSystem;

// Creates or replaces the file and writes the model set; a file that cannot be created or
// written raises EWriteError (what was written stays).
void WriteCSVModelSet(const std::string& fileName, TPowerSystem& ps);

// "Owner_" + name, "Area_" + number, "Zone_" + number, "Sub_" + number; empty for others.
std::string ModelSetObjectID(const TKsObject* object);

// A value as a CSV field: as it stands, or quoted (quotes doubled) when it holds a comma, a
// quote or a line break, so that a reader reads back the same text.
std::string CSVField(const std::string& value);
