#include "case/interfaces/InterfaceClasses.h"

#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "case/interfaces/InterfaceClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "case/interfaces/InterfaceClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TCaseInterfacesClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> CaseInterfacesClasses() { return kClasses; }

void RegisterInterfacesClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
