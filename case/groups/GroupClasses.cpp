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
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "case/groups/GroupClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "case/groups/GroupClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TCaseGroupsClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> CaseGroupsClasses() { return kClasses; }

void RegisterGroupsClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
