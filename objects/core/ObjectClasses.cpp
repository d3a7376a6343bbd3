#include "objects/core/ObjectClasses.h"

#include "objects/core/CompactDataLists.h"
#include "objects/core/KsBCDataMaintainer.h"
#include "objects/core/KsBCDataObject.h"
#include "objects/core/KsBaseCase.h"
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

#define KS_CLASS_LIST_FILE "objects/core/ObjectClasses.def"
#define KS_CLASS_LIST_ENUM TKsCoreClassKind
#define KS_CLASS_LIST_ARRAY ObjectsCoreClasses
#define KS_CLASS_LIST_REGISTER RegisterObjectsCoreClasses
#define KS_CLASS_LIST_FIRST &TKsObject::ClassObject,
#include "objects/core/KsClassListBody.inc"
