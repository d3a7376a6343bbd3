#include "objects/auxfile/AuxFileClasses.h"

#include "objects/auxfile/AuxFormatExport.h"
#include "objects/auxfile/DataBaseConnection.h"

#define KS_CLASS_LIST_FILE "objects/auxfile/AuxFileClasses.def"
#define KS_CLASS_LIST_ENUM TKsAuxFileClassKind
#define KS_CLASS_LIST_ARRAY AuxFileClasses
#define KS_CLASS_LIST_REGISTER RegisterAuxFileClasses
#include "objects/core/KsClassListBody.inc"
