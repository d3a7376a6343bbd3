#include "case/container/ContainerClasses.h"

#include "case/container/KeyLookup.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"
#include "objects/datamodel/KsDataModelHolder.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "case/container/ContainerClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "case/container/ContainerClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TCaseContainerClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> CaseContainerClasses() { return kClasses; }

void RegisterContainerClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
  RegisterNetworkElementKeyRules();
  RegisterGroupKeyRules();
  // The holder keeps a list, so the class joins it once however often the case registers.
  static bool modelClassRegistered = false;
  if (!modelClassRegistered)
    GetDataModelHolder().RegisterDataModelClass(&TPowerSystem::ClassObject);
  modelClassRegistered = true;
}
