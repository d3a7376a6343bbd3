#include "ui/core/UiClasses.h"

#include "ui/core/KsShortCuts.h"
#include "ui/core/MessageLogOptions.h"

#define KS_CLASS_LIST_FILE "ui/core/UiClasses.def"
#define KS_CLASS_LIST_ENUM TKsUiCoreClassKind
#define KS_CLASS_LIST_ARRAY UiCoreClasses
#define KS_CLASS_LIST_REGISTER RegisterUiCoreClasses
#include "objects/core/KsClassListBody.inc"
