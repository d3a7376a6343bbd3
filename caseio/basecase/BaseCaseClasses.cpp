#include "caseio/basecase/BaseCaseClasses.h"

#include "caseio/basecase/BaseCaseRecords.h"

#define KS_CLASS_LIST_FILE "caseio/basecase/BaseCaseClasses.def"
#define KS_CLASS_LIST_ENUM TBaseCaseClassKind
#define KS_CLASS_LIST_ARRAY BaseCaseClasses
#define KS_CLASS_LIST_REGISTER RegisterBaseCaseClasses
#include "objects/core/KsClassListBody.inc"
