// The class a filter selects, for classes that judge filters through their related objects.
#pragma once

#include "objects/core/KsObject.h"

// The filtered class of a filter; any other object stands for its own class; none for none.
TKsObjectClass FilterClassOf(const TKsObject* filter);
