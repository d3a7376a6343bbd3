#include "case/base/BaseClasses.h"

#include "case/base/OwnerObject.h"
#include "case/base/PSElement.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "case/base/BaseClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "case/base/BaseClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TCaseBaseClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> CaseBaseClasses() { return kClasses; }

void RegisterBaseClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
