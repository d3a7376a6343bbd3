#include "case/base/BaseClasses.h"

#include "case/base/OwnerObject.h"
#include "case/base/PSElement.h"

#define KS_CLASS_LIST_FILE "case/base/BaseClasses.def"
#define KS_CLASS_LIST_ENUM TCaseBaseClassKind
#define KS_CLASS_LIST_ARRAY CaseBaseClasses
#define KS_CLASS_LIST_REGISTER RegisterBaseClasses
#include "objects/core/KsClassListBody.inc"
