#include "objects/modelcriteria/ModelResultOverride.h"

#include <gtest/gtest.h>

#include "objects/core/KsRecordStream.h"
#include "objects/modelcriteria/ModelCriteriaTestSupport.h"
#include "platform/Streams.h"

namespace {

class OverrideTest : public ::testing::Test {
 protected:
  TModelResultOverride* Add(const std::string& name, TKsObject* target, bool enabled, bool value) {
    bool added = false;
    TModelResultOverride* m = dict.AddOrReturnModelResultOverride(name, &model, added);
    m->SetModelObject(target);
    m->fEnabled = enabled;
    m->fResultBoolean = value;
    return m;
  }
  bool Meets(TModelCriteria& c) {
    TKsTimeStamp delay;
    bool disabled = false;
    return c.MeetsCriteriaAfterTimeDelay(delay, disabled);
  }
  TCritTestModel model;
  TModelResultOverrideDict& dict = model.Criteria().ModelResultOverrideDict;
  TCritTestElement* el = model.Add(1, 5);
  TModelCondition* c = model.AddCondition("C", el);
};

TEST_F(OverrideTest, TheFirstEnabledOverrideDecides) {
  TModelResultOverride* a = Add("a", c, false, false);
  EXPECT_TRUE(Meets(*c));  // only a disabled one: the condition evaluates itself
  EXPECT_EQ(c->SGGetFieldObj(ksfield::Overridden, 0, 0, 0), "NO ");
  a->fEnabled = true;
  EXPECT_FALSE(Meets(*c));
  EXPECT_EQ(c->SGGetFieldObj(ksfield::Overridden, 0, 0, 0), "YES");
  Add("b", c, true, true);  // later in the walk: not used
  EXPECT_FALSE(Meets(*c));
  std::vector<TModelResultOverride*> all;
  EXPECT_EQ(dict.ReturnFirstEnabledMROOrEntireList(c, &all), a);
  EXPECT_EQ(all.size(), 2u);

  bool added = true;
  EXPECT_EQ(dict.AddOrReturnModelResultOverride("a", &model, added), a);
  EXPECT_FALSE(added);
  EXPECT_NE(dict.AddOrReturnModelResultOverride("A", &model, added), a);  // names keep their case
  EXPECT_TRUE(added);
}

TEST_F(OverrideTest, FieldsFollowTheKindOfModelObject) {
  TModelResultOverride* m = Add("m", c, true, true);
  m->fResultValue = 2.5f;
  EXPECT_EQ(m->SGGetFieldObj(ksfield::Single, 0, 8, 2), "");  // a condition takes no value
  EXPECT_EQ(m->SGGetFieldObj(ksfield::String, 0, 0, 0), "YES");
  EXPECT_TRUE(m->PutData(ksfield::String, "  sub A ", "", 4));
  EXPECT_EQ(m->fEMSSub, "sub A");
  EXPECT_TRUE(m->PutData(ksfield::Integer, "x", "", 0));
  EXPECT_EQ(m->fEMSSubscript, 0);
  EXPECT_TRUE(m->PutData(ksfield::Integer, "7", "", 0));
  EXPECT_EQ(m->fEMSSubscript, 7);

  // An identity of no model object keeps the present one.
  m->PutData(ksfield::Object, el->WhoAmI(), "", 0);
  EXPECT_EQ(m->ModelObject(), c);
  m->PutData(ksfield::Object, "nothing at all", "", 0);
  EXPECT_EQ(m->ModelObject(), c);
}

TEST_F(OverrideTest, MeasurementsNameTheirCondition) {
  EXPECT_EQ(TModelResultOverride::ReturnSPMEASID("S", "", "D", ""), "S$$D$");
  TModelResultOverride* m = Add("m", nullptr, true, true);
  m->SetParameters("id", "DEV", "IT", "SUB", "CB", 0, 0, true, true);
  m->CreateModelConditionOrExpression(true, false);
  ASSERT_NE(m->ModelObject(), nullptr);
  EXPECT_EQ(static_cast<TModelCondition*>(m->ModelObject())->fName, "SPMEAS SUB$CB$DEV$IT");
  TModelResultOverride* n = Add("n", nullptr, true, false);
  n->SetParameters("id2", "DEV", "IT", "SUB", "CB", 0, 0, false, true);
  n->CreateModelConditionOrExpression(true, false);
  EXPECT_EQ(n->ModelObject(), m->ModelObject());  // one condition per measurement
}

TEST_F(OverrideTest, FreedModelObjectsAreForgotten) {
  TModelResultOverride* m = Add("m", c, true, true);
  model.Criteria().DataModelConditionList.Extract(c);  // freed with the owner that takes it
  EXPECT_EQ(m->ModelObject(), nullptr);
  EXPECT_EQ(dict.ReturnFirstEnabledMROOrEntireList(c, nullptr), nullptr);
}

TEST_F(OverrideTest, CaseFileBlockRoundTrips) {
  TModelResultOverride* m = Add("m", c, true, true);
  m->SetParameters("id", "dev", "type", "sub", "devtyp", 1.5f, 3, true, false);
  TMemoryStream stream;
  TKsRecordWriter w(stream, 500);
  dict.WriteInfo(w);
  stream.SetPosition(0);
  TModelResultOverrideDict back;
  TKsRecordReader r(stream, 500);
  back.ReadInfo(&model, r);
  EXPECT_EQ(r.Remaining(), 0);
  TModelResultOverride* b = back.ReturnModelResultOverride("m");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->fEMSDevTyp, "devtyp");
  EXPECT_EQ(b->fResultValue, 1.5f);
  EXPECT_EQ(b->fEMSSubscript, 3);
  EXPECT_TRUE(b->fResultBoolean);
  EXPECT_FALSE(b->fEnabled);
  EXPECT_EQ(b->ModelObject(), nullptr);  // the test model finds criteria by no identity
}

}  // namespace
