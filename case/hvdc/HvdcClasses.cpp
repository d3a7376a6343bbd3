#include "case/hvdc/HvdcClasses.h"

#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/hvdc/MultiTerminalDC.h"

#define KS_CLASS_LIST_FILE "case/hvdc/HvdcClasses.def"
#define KS_CLASS_LIST_ENUM TCaseHvdcClassKind
#define KS_CLASS_LIST_ARRAY CaseHvdcClasses
#define KS_CLASS_LIST_REGISTER RegisterHvdcClasses
#include "objects/core/KsClassListBody.inc"
