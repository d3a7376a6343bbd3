#include "objects/auxfile/AuxFileClasses.h"

#include "objects/auxfile/AuxFormatExport.h"
#include "objects/auxfile/DataBaseConnection.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "objects/auxfile/AuxFileClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "objects/auxfile/AuxFileClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TKsAuxFileClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> AuxFileClasses() { return kClasses; }

void RegisterAuxFileClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
