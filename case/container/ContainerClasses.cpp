#include "case/container/ContainerClasses.h"

#include "case/container/KeyLookup.h"
#include "case/container/PowerSystem.h"
#include "objects/datamodel/KsDataModelHolder.h"

void RegisterContainerClasses(TKsClassRegistry& /*registry*/) {
  RegisterNetworkElementKeyRules();
  // The holder keeps a list, so the class joins it once however often the case registers.
  static bool modelClassRegistered = false;
  if (!modelClassRegistered)
    GetDataModelHolder().RegisterDataModelClass(&TPowerSystem::ClassObject);
  modelClassRegistered = true;
}
