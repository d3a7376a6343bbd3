#include "case/elements/ElementClasses.h"

#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/PSShuntObject.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "case/elements/ElementClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "case/elements/ElementClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TCaseElementClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> CaseElementClasses() { return kClasses; }

void RegisterElementsClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
