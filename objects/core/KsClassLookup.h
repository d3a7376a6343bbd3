// Finding an object class by its object type name, as case files and auxiliary files name
// classes. The data-model registry installs the lookup at start-up; until then no name is
// found.
#pragma once

#include <string>

#include "foundation/fields/KsObjectClass.h"

using TKsClassLookupByName = TKsObjectClass (*)(const std::string& name, bool includeSubclasses);
// Null restores the default (finds nothing).
void SetKsClassLookupByName(TKsClassLookupByName lookup);
TKsObjectClass FindKsObjectClassByName(const std::string& name, bool includeSubclasses);
