// Helpers shared by the units of the root object model.
#pragma once

#include <string>

#include "foundation/fields/KsObjectClass.h"
#include "foundation/fields/globtype.h"

namespace ks_detail {
// Reads a field variable name "Name", "Name:loc", "Name:digits:decimals" or
// "Name:loc:digits:decimals" of a class; width
// and decimals are -1 where not given. False when the class has no such field.
bool ParseFieldVariableName(TKsObjectClass cls, const std::string& text, TSGFieldTypeRec& field, int& width,
                            int& decimals);
}  // namespace ks_detail
