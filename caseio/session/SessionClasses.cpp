#include "caseio/session/SessionClasses.h"

#include "caseio/session/KsTavrinSession.h"

#define KS_CLASS_LIST_FILE "caseio/session/SessionClasses.def"
#define KS_CLASS_LIST_ENUM TCaseSessionClassKind
#define KS_CLASS_LIST_ARRAY CaseSessionClasses
#define KS_CLASS_LIST_REGISTER RegisterCaseSessionClasses
#include "objects/core/KsClassListBody.inc"
