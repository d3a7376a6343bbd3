// Model criteria through the data model's key lookup, deletion and clean-up.
#include <gtest/gtest.h>

#include "objects/core/KsClassLookup.h"
#include "objects/modelcriteria/ModelCriteria.h"
#include "objects/modelcriteria/ModelCriteriaTestSupport.h"

namespace {

class CriteriaFamilies : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKsClassCache();
    ClearCaseObjectFamilies();
    RegisterModelCriteriaFamilies();
  }
  void TearDown() override {
    ClearCaseObjectFamilies();
    ResetKsClassCache();
  }
  TKsObject* Find(TKsObjectClass cls, const std::vector<std::string>& values, int mode, int extraKey = -1) {
    bool created = false;
    std::string message;
    std::vector<int> extra;
    if (extraKey >= 0) extra.push_back(extraKey);
    return model.findObjectFromKeyFields({0, -1, -1}, values, 1, adktPrimary, cls, extra, {}, mode, created, message);
  }
  TCritTestModel model;
};

TEST_F(CriteriaFamilies, RecordsFindAndCreateCriteria) {
  EXPECT_EQ(model.findKsObjectClass("ModelFilterCondition", false), &TModelFilterCondition::ClassObject);
  EXPECT_EQ(Find(&TModelCondition::ClassObject, {"C1"}, 0), nullptr);  // not allowed to create
  auto* c1 = static_cast<TModelCondition*>(Find(&TModelCondition::ClassObject, {" C1 "}, 1));
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->fName, "C1");
  EXPECT_EQ(Find(&TModelCondition::ClassObject, {"c1"}, 1), c1);
  EXPECT_EQ(Find(&TModelFilter::ClassObject, {"C1"}, 1), nullptr);  // the name is a condition's
  EXPECT_TRUE(c1->PutData(ksfield::ObjectType, " modelfilter ", "", 0));
  EXPECT_EQ(c1->Filter->fKsObjectType, &TModelFilter::ClassObject);
  EXPECT_TRUE(c1->PutData(ksfield::ObjectType, "NoSuchType", "", 0));
  EXPECT_EQ(c1->Filter->fKsObjectType, nullptr);

  // A missing entry is added with its number, naming the first model condition.
  auto* e = static_cast<TModelFilterCondition*>(Find(&TModelFilterCondition::ClassObject, {"F", "4"}, 1, 1));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->fMyConditionNumber, 4);
  EXPECT_EQ(e->Condition(), c1);
  auto* f = static_cast<TModelFilter*>(Find(&TModelFilter::ClassObject, {"F"}, 0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(e->MyFilter(), f);
  EXPECT_EQ(Find(&TModelFilterCondition::ClassObject, {"F", "4"}, 0, 1), e);
  EXPECT_EQ(model.GetListOf(&TModelFilterCondition::ClassObject)->size(), 1u);

  // Deleting the condition leaves the entry unlinked under the same name.
  EXPECT_TRUE(model.DeleteObject(*c1));
  EXPECT_EQ(model.GetListOf(&TModelCondition::ClassObject)->size(), 0u);
  EXPECT_TRUE(e->Unlinked());
  EXPECT_EQ(e->Condition()->fName, "C1");
}

TEST_F(CriteriaFamilies, FieldConditionRecordsFindAndCreate) {
  const TKsObjectClass cls = &TModelConditionCondition::ClassObject;
  EXPECT_EQ(model.findKsObjectClass("ModelConditionCondition", false), cls);
  EXPECT_EQ(Find(cls, {"M", "2"}, 0, 1), nullptr);  // not allowed to create
  EXPECT_EQ(model.Criteria().DataModelConditionList.Count(), 0);
  EXPECT_EQ(Find(cls, {"M", "x"}, 1, 1), nullptr);  // no number
  EXPECT_EQ(Find(cls, {"M", "0"}, 1, 1), nullptr);
  auto* c = static_cast<TModelConditionCondition*>(Find(cls, {" M ", "2"}, 1, 1));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(KsIsA<TModelConditionCondition>(c));
  EXPECT_EQ(c->fMyConditionNumber, 2);
  TModelCondition* m = model.Criteria().DataModelConditionList.FindModelCondition("M");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(c->OwningModelCondition(), m);
  EXPECT_EQ(Find(cls, {"m", "2"}, 0, 1), c);
  EXPECT_EQ(model.GetListOf(cls)->size(), 1u);

  // A name of a model filter is not taken by a new model condition.
  model.AddFilter("F", filtAnd);
  EXPECT_EQ(Find(cls, {"F", "1"}, 1, 1), nullptr);

  EXPECT_TRUE(model.DeleteObject(*c));
  EXPECT_EQ(m->Filter->Count(), 0);
}

TEST_F(CriteriaFamilies, DeletedElementsTakeTheirConditionsAlong) {
  TCritTestElement* el = model.Add(1, 5);
  TModelCondition* c = model.AddCondition("OnEl", el);
  TModelFilter* f = model.AddFilter("F", filtAnd);
  f->AddModelConditionEntry(c, false, 0, -1);
  model.CleanUpObjectReferences(*el);
  EXPECT_EQ(model.Criteria().DataModelConditionList.Count(), 0);
  EXPECT_TRUE(f->ModelFilterCondition(0)->Unlinked());

  // Deleting a filter unlinks the references to it.
  TModelFilter* g = model.AddFilter("G", filtOr);
  g->AddModelConditionByName("F", false, 0, -1);
  ASSERT_TRUE(g->ModelCondition(0)->IsModelFilter);
  EXPECT_TRUE(model.DeleteObject(*f));
  EXPECT_TRUE(g->ModelFilterCondition(0)->Unlinked());
}

TEST_F(CriteriaFamilies, ExpressionsOfBothKinds) {
  auto* n = static_cast<TCustomExpressionObject*>(Find(&TCustomExpressionObject::ClassObject, {"N"}, 1));
  auto* t = static_cast<TCustomExpressionObject*>(Find(&TCustomExpressionObjectStr::ClassObject, {"T"}, 1));
  ASSERT_NE(n, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(n->IsTextKind());
  EXPECT_TRUE(t->IsTextKind());
  EXPECT_EQ(Find(&TCustomExpressionObject::ClassObject, {"n"}, 0), n);
  EXPECT_EQ(Find(&TCustomExpressionObject::ClassObject, {"T"}, 0), nullptr);  // the other kind's

  // A variable naming an object that comes later in the section is linked at its end.
  TCritTestElement later;
  later.FNumber = 7;
  model.OnStartChanges(&TCustomExpressionObject::ClassObject);
  EXPECT_TRUE(n->PutData(ksfield::WhoAmI, later.WhoAmI(), "", 0));
  ASSERT_NE(n->Variables[0], nullptr);
  EXPECT_EQ(n->Variables[0]->ksobject, nullptr);
  TCritTestElement* el = model.Add(7, 1);
  model.FinishOffChanges(&TCustomExpressionObject::ClassObject, nullptr);
  EXPECT_FALSE(model.AllowUnlinkedCustomExpressionObjectVariables);
  EXPECT_EQ(n->Variables[0]->ksobject, el);

  model.CleanUpObjectReferences(*el);  // the element goes: its variable goes with it
  EXPECT_EQ(n->Variables[0], nullptr);
  EXPECT_TRUE(model.DeleteObject(*t));
  EXPECT_EQ(model.GetListOf(&TCustomExpressionObjectStr::ClassObject)->size(), 0u);
}

}  // namespace
