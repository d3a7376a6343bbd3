#include "case/base/CaseModel.h"

#include "case/base/BaseClasses.h"
#include "objects/core/KsObjectContext.h"

// A folder's class list joins once the folder has classes; until then it has no header.
#if __has_include("case/elements/ElementClasses.h")
#include "case/elements/ElementClasses.h"
#define KS_CASE_HAS_ELEMENTS 1
#endif
#if __has_include("case/branches/BranchClasses.h")
#include "case/branches/BranchClasses.h"
#define KS_CASE_HAS_BRANCHES 1
#endif
#if __has_include("case/groups/GroupClasses.h")
#include "case/groups/GroupClasses.h"
#define KS_CASE_HAS_GROUPS 1
#endif
#if __has_include("case/interfaces/InterfaceClasses.h")
#include "case/interfaces/InterfaceClasses.h"
#define KS_CASE_HAS_INTERFACES 1
#endif
#if __has_include("case/hvdc/HvdcClasses.h")
#include "case/hvdc/HvdcClasses.h"
#define KS_CASE_HAS_HVDC 1
#endif
#if __has_include("case/container/ContainerClasses.h")
#include "case/container/ContainerClasses.h"
#define KS_CASE_HAS_CONTAINER 1
#endif

void RegisterCase() {
  TKsClassRegistry& registry = KsObjectContext().Classes;
  RegisterBaseClasses(registry);
#ifdef KS_CASE_HAS_ELEMENTS
  RegisterElementsClasses(registry);
#endif
#ifdef KS_CASE_HAS_BRANCHES
  RegisterBranchesClasses(registry);
#endif
#ifdef KS_CASE_HAS_GROUPS
  RegisterGroupsClasses(registry);
#endif
#ifdef KS_CASE_HAS_INTERFACES
  RegisterInterfacesClasses(registry);
#endif
#ifdef KS_CASE_HAS_HVDC
  RegisterHvdcClasses(registry);
#endif
#ifdef KS_CASE_HAS_CONTAINER
  RegisterContainerClasses(registry);
#endif
}
