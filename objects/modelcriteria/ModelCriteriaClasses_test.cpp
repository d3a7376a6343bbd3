// Every class of objects/modelcriteria, every row.
#include "objects/modelcriteria/ModelCriteriaClasses.h"

#include <gtest/gtest.h>

#include "objects/core/KsClassLookup.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/modelcriteria/KsLookupTable.h"
#include "objects/modelcriteria/ModelCriteriaTestSupport.h"

namespace {

TEST(ModelCriteriaClasses, EveryRowBehaves) {
  TCritTestModel model;
  TModelFilter* owner = model.AddFilter("Owner", filtAnd);
  TModelCondition* condition = model.AddCondition("OwnerCondition", model.Add(1, 5));
  auto attach = [&](TKsObject& obj) {
    if (auto* c = KsDynCast<TModelCriteria>(&obj)) c->DataModel = &model;
    if (auto* e = KsDynCast<TModelFilterCondition>(&obj)) e->fMyFilter = owner;
    // A field condition is read and written against its model condition's element type.
    if (auto* c = KsDynCast<TModelConditionCondition>(&obj)) {
      c->fMyFilter = condition->Filter.get();
      c->condsgFieldType = ksfield::BusPUVolt;
    }
  };
  for (const TKsObjectClassInfo* cls : ModelCriteriaClasses())
    for (const std::string& fault : ks_test::CheckEveryRow(*cls, attach)) ADD_FAILURE() << fault;
}

TEST(ModelCriteriaClasses, RegisteredClassesAreFoundByTheirObjectName) {
  TKsClassRegistry registry;
  RegisterModelCriteriaClasses(registry);
  EXPECT_EQ(registry.FindByName("ModelCondition"), &TModelCondition::ClassObject);
  EXPECT_EQ(registry.FindByName("modelfilter"), &TModelFilter::ClassObject);
  EXPECT_EQ(registry.FindByName("LookupTable"), &TLookupTable::ClassObject);
}

}  // namespace
