#include "case/branches/BranchClasses.h"

#include "case/branches/BusShuntWrapper.h"
#include "case/branches/CaseInformation.h"
#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "case/branches/BranchClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "case/branches/BranchClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TCaseBranchClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> CaseBranchClasses() { return kClasses; }

void RegisterBranchesClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
