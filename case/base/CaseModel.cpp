#include "case/base/CaseModel.h"

#include "case/base/BaseClasses.h"
#include "case/base/PSElement.h"
#include "case/branches/BranchClasses.h"
#include "case/container/ContainerClasses.h"
#include "case/elements/ElementClasses.h"
#include "case/groups/GroupClasses.h"
#include "case/hvdc/HvdcClasses.h"
#include "case/interfaces/InterfaceClasses.h"
#include "objects/auxfile/AuxFormatExportPS.h"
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
  // Default export field lists list as many owners as an element class supports.
  SetDefaultListOwnerCount([](TKsObjectClass cls) {
    const auto* element = dynamic_cast<const TPSElement::TClass*>(cls);
    return element ? element->SupportsMultipleOwners() : -1;
  });
}
