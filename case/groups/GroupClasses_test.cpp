// The class lists of the groups, interfaces and DC-line folders: every class registers under
// a name of its own beside the object model's and the element base's, and every class with
// a factory makes an object of itself.
#include <gtest/gtest.h>

#include <memory>

#include "case/base/BaseClasses.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusPair.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LimitViol.h"
#include "case/groups/GroupClasses.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/HvdcClasses.h"
#include "case/interfaces/InterfaceClasses.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/core/KsObject.h"
#include "objects/core/ObjectClasses.h"

TEST(CaseClassLists, NamesAreUniqueAndFactoriesMakeTheirClass) {
  TKsClassRegistry registry;
  RegisterObjectsCoreClasses(registry);
  RegisterBaseClasses(registry);
  const std::size_t before = registry.Classes().size();
  std::size_t listed = 0;
  for (auto list : {CaseGroupsClasses(), CaseInterfacesClasses(), CaseHvdcClasses()}) {
    for (const TKsObjectClassInfo* cls : list) {
      ++listed;
      EXPECT_TRUE(registry.Add(cls)) << cls->objectName() << " is already taken";
      auto obj = cls->CreateObject();
      if (obj) {
        EXPECT_EQ(obj->ClassType(), cls) << cls->objectName();
      }
    }
  }
  EXPECT_EQ(registry.Classes().size(), before + listed);
}

TEST(CaseClassLists, EveryBusGroupRowReadsAndTakesBackItsText) {
  const TKsObjectClassInfo* busGroups[] = {&TBusGroup::ClassObject, &TArea::ClassObject, &TZone::ClassObject,
                                           &TSubstation::ClassObject, &TBalancingAuthority::ClassObject,
                                           &TSuperArea::ClassObject, &TBusPair::ClassObject,
                                           &TPartPoint::ClassObject, &TGenPartPoint::ClassObject,
                                           &TInjectionGroup::ClassObject, &TBusHub::ClassObject,
                                           &TLimitViol::ClassObject, &TSubsystemElement::ClassObject};
  for (const TKsObjectClassInfo* cls : busGroups)
    for (const std::string& fault : ks_test::CheckEveryRow(*cls)) ADD_FAILURE() << fault;
}
