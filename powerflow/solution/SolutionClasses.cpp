#include "powerflow/solution/SolutionClasses.h"

#include "powerflow/solution/TopologyGroups.h"

#define KS_CLASS_LIST_FILE "powerflow/solution/SolutionClasses.def"
#define KS_CLASS_LIST_ENUM TSolutionClassKind
#define KS_CLASS_LIST_ARRAY SolutionClasses
#define KS_CLASS_LIST_REGISTER RegisterSolutionClasses
#include "objects/core/KsClassListBody.inc"
