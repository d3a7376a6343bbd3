// The field type table: default caption, value kind, units and global variable name of
// every field number. Constant data, read by grids, auxiliary files, filters and the
// variable name manager.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/fields/KsObjectClass.h"

// The value kind of a field.
enum TSGFieldTypeType : std::uint8_t {
  SGFieldTypeSingle = 0,            // a floating-point value
  SGFieldTypeInteger = 1,
  SGFieldTypeString = 2,
  SGFieldTypeSingleComplexMag = 3,  // a complex value shown by its magnitude
  sgFieldTypeVector = 4,
  sgFieldTypeUseDefault = 5,        // take the kind from the table; an argument only, never stored
};

// One row of the table. Captions and units may hold the unit tokens "ppp", "qqq", "sss"
// and "$$$", which the option sets replace when a text is shown.
struct TSGFieldTypeInfo {
  std::string_view Caption;
  TSGFieldTypeType FieldTypeType;
  std::string_view Units;
  std::string_view VariableName;
};

// The table's rows run from SGFieldTypeMin (two placeholders) through 0 (the empty field
// "None") to SGFieldTypeMax. Code that scans every field runs over 0 to SGFieldTypeMax.
constexpr TSGFieldType SGFieldTypeMin = -2;
constexpr TSGFieldType SGFieldTypeMax = 4690;

// The row of a field number; a number outside the table gives the row of the empty field.
const TSGFieldTypeInfo& SGFieldTypeInfo(TSGFieldType field);

// Every row, from SGFieldTypeMin to SGFieldTypeMax.
std::span<const TSGFieldTypeInfo> SGFieldTypeTable();

// Raises Exception("Duplicate variable name = " + name) for the second of two names that
// are equal ignoring letter case (the later one in the list when the two sort together).
void CheckVariableNamesUnique(std::span<const std::string_view> names);

// Start-up check of the table: the variable names of fields 1 to SGFieldTypeMax must be
// unique ignoring letter case. Runs the check once; later calls return at once.
void InitializeFieldTypeTable();
