#include "objects/core/ObjectClasses.h"

#include "objects/core/CompactDataLists.h"
#include "objects/core/KsBCDataMaintainer.h"
#include "objects/core/KsBCDataObject.h"
#include "objects/core/KsBaseCase.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsCustomMonitors.h"
#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsDocuments.h"
#include "objects/core/KsGeneralDataList.h"
#include "objects/core/KsGeoDataLine.h"
#include "objects/core/KsGeoRings.h"
#include "objects/core/KsInhibits.h"
#include "objects/core/KsSupplementalAssignments.h"
#include "objects/core/KsSupplementalData.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "objects/core/ObjectClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
    &TKsObject::ClassObject,
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "objects/core/ObjectClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TKsCoreClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> ObjectsCoreClasses() { return kClasses; }

void RegisterObjectsCoreClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
