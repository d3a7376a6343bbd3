#include "case/container/ContainerClasses.h"

#include "case/container/Direction.h"
#include "case/container/KeyLookup.h"
#include "case/container/LimitSet.h"
#include "case/container/OPFSolutionSummary.h"
#include "case/container/PowerSystem.h"
#include "case/container/ScheduledOutages.h"
#include "objects/datamodel/KsDataModelHolder.h"

#define KS_CLASS_LIST_FILE "case/container/ContainerClasses.def"
#define KS_CLASS_LIST_ENUM TCaseContainerClassKind
#define KS_CLASS_LIST_ARRAY CaseContainerClasses
#define KS_CLASS_LIST_REGISTER RegisterContainerClassList
#include "objects/core/KsClassListBody.inc"

void RegisterContainerClasses(TKsClassRegistry& registry) {
  RegisterContainerClassList(registry);
  RegisterNetworkElementKeyRules();
  RegisterGroupKeyRules();
  RegisterAnalysisKeyRules();
  // The holder keeps a list, so the class joins it once however often the case registers.
  static bool modelClassRegistered = false;
  if (!modelClassRegistered)
    GetDataModelHolder().RegisterDataModelClass(&TPowerSystem::ClassObject);
  modelClassRegistered = true;
}
