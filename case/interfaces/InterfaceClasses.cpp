#include "case/interfaces/InterfaceClasses.h"

#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"

#define KS_CLASS_LIST_FILE "case/interfaces/InterfaceClasses.def"
#define KS_CLASS_LIST_ENUM TCaseInterfacesClassKind
#define KS_CLASS_LIST_ARRAY CaseInterfacesClasses
#define KS_CLASS_LIST_REGISTER RegisterInterfacesClasses
#include "objects/core/KsClassListBody.inc"
