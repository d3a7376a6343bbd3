#include "case/groups/GroupClasses.h"

#include "case/groups/BusGroup.h"
#include "case/groups/Zone.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Substation.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/LoadModelGroups.h"
#include "case/groups/Subsystem.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LimitViol.h"
#include "case/groups/BusPair.h"

#define KS_CLASS_LIST_FILE "case/groups/GroupClasses.def"
#define KS_CLASS_LIST_ENUM TCaseGroupsClassKind
#define KS_CLASS_LIST_ARRAY CaseGroupsClasses
#define KS_CLASS_LIST_REGISTER RegisterGroupsClasses
#include "objects/core/KsClassListBody.inc"
