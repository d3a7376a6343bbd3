#include "case/elements/ElementClasses.h"

#include "case/elements/BidCurve.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/EquipmentTransfer.h"
#include "case/elements/FactsDevice.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/MonitoredElements.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"

#define KS_CLASS_LIST_FILE "case/elements/ElementClasses.def"
#define KS_CLASS_LIST_ENUM TCaseElementClassKind
#define KS_CLASS_LIST_ARRAY CaseElementClasses
#define KS_CLASS_LIST_REGISTER RegisterElementsClasses
#include "objects/core/KsClassListBody.inc"
