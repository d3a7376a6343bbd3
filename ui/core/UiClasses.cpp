#include "ui/core/UiClasses.h"

#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"
#include "ui/core/KsShortCuts.h"
#include "ui/core/MessageLogOptions.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "ui/core/UiClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "ui/core/UiClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TKsUiCoreClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> UiCoreClasses() { return kClasses; }

void RegisterUiCoreClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
