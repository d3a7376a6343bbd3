#include "case/base/CaseModel.h"

#include "case/base/BaseClasses.h"
#include "case/branches/BranchClasses.h"
#include "case/container/ContainerClasses.h"
#include "case/elements/ElementClasses.h"
#include "case/groups/GroupClasses.h"
#include "case/hvdc/HvdcClasses.h"
#include "case/interfaces/InterfaceClasses.h"
#include "objects/core/KsObjectContext.h"

// Layer order: the element base first, the container (which finds classes of every folder) last.
void RegisterCase() {
  TKsClassRegistry& registry = KsObjectContext().Classes;
  RegisterBaseClasses(registry);
  RegisterElementsClasses(registry);
  RegisterBranchesClasses(registry);
  RegisterGroupsClasses(registry);
  RegisterInterfacesClasses(registry);
  RegisterHvdcClasses(registry);
  RegisterContainerClasses(registry);
}
