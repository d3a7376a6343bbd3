#include "case/hvdc/HvdcClasses.h"

#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "case/hvdc/HvdcClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "case/hvdc/HvdcClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TCaseHvdcClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> CaseHvdcClasses() { return kClasses; }

void RegisterHvdcClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
