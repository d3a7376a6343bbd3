#include "case/branches/BranchClasses.h"

#include "case/branches/BusShuntWrapper.h"
#include "case/branches/CaseInformation.h"
#include "case/branches/DFactsObject.h"
#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"

#define KS_CLASS_LIST_FILE "case/branches/BranchClasses.def"
#define KS_CLASS_LIST_ENUM TCaseBranchClassKind
#define KS_CLASS_LIST_ARRAY CaseBranchClasses
#define KS_CLASS_LIST_REGISTER RegisterBranchesClasses
#include "objects/core/KsClassListBody.inc"
