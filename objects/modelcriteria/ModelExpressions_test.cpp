#include "objects/modelcriteria/ModelExpressions.h"

#include <gtest/gtest.h>

#include "objects/core/KsRecordStream.h"
#include "objects/expressions/MathParserFunctions.h"
#include "objects/modelcriteria/ModelCriteria.h"
#include "objects/modelcriteria/ModelCriteriaTestSupport.h"
#include "platform/Streams.h"

namespace {

class ModelExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterExpressionFunctions(); }
  // A numeric expression in the model's list, with x(slot+1) reading `field` of `obj`.
  TCustomExpressionObject* Add(const std::string& name, const std::string& text, bool textKind = false) {
    TCustomExpressionObjectList& list = textKind ? data.CustomExpressionObjectStrList : data.CustomExpressionObjectList;
    bool created = false;
    TCustomExpressionObject* e = list.FindExpression(name, true, created);
    e->SetExpressionText(text);
    return e;
  }
  static void Bind(TCustomExpressionObject* e, int slot, TKsObject* obj, TSGFieldType field, bool blankIsZero = true) {
    e->SetVariable(slot, std::make_unique<TVariableObject>(obj, std::string(), field, 0, blankIsZero, false));
    e->Compile();
  }
  struct TResult {
    double value;
    bool valid;
    std::string error;
  };
  static TResult Eval(TCustomExpressionObject* e, bool reference = false) {
    TResult r{};
    r.value = e->Evaluate(r.valid, reference, r.error);
    return r;
  }
  TCritTestModel model;
  TModelCriteriaData& data = model.Criteria();
  TCritTestElement* a = model.Add(1, 2.5);
  TCritTestElement* b = model.Add(2, 4);
};

TEST_F(ModelExpressionTest, SortedListLookups) {
  TCustomExpressionObjectList& list = data.CustomExpressionObjectList;
  Add("Beta", "1");
  Add("delta", "2");
  int pos = -1;
  EXPECT_EQ(list.FindSortedCustomExpressionObject("  BETA ", pos), list.Item(0));
  EXPECT_EQ(list.FindSortedCustomExpressionObject("charlie", pos), nullptr);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(list.FindSortedCustomExpressionObject("echo", pos), nullptr);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(list.FindSortedCustomExpressionObject("alpha", pos), nullptr);
  EXPECT_EQ(pos, 0);
  TKsOwned<TCustomExpressionObject> dup(new TCustomExpressionObject("3", {}, "beta", &model));
  EXPECT_FALSE(list.AddIt(dup));
  EXPECT_NE(dup, nullptr);
  EXPECT_EQ(list.Count(), 2);
  for (const char* name : {"Charlie", "Alpha", "Echo", "Foxtrot", "Golf"}) Add(name, "1");
  std::string order;
  for (int i = 0; i < list.Count(); ++i) order += list.Item(i)->MyExpName.substr(0, 1);
  EXPECT_EQ(order, "ABCdEFG");
}

TEST_F(ModelExpressionTest, ValuesAndErrors) {
  TCustomExpressionObject* sum = Add("Sum", "x1 + x2 * 2");
  Bind(sum, 0, a, ksfield::BusPUVolt);
  Bind(sum, 1, b, ksfield::BusPUVolt);
  TResult r = Eval(sum);
  EXPECT_TRUE(r.valid);
  EXPECT_DOUBLE_EQ(r.value, 10.5);
  EXPECT_EQ(data.CustomExpressionObjectList.EvaluateString("sum", 6, 2), " 10.50");
  EXPECT_EQ(sum->SGGetFieldObj(ksfield::String, 0, 0, 0), "");  // no error

  // A blank numeric field fails unless it counts as zero; the last failing slot names itself.
  a->FDate = -1;
  TCustomExpressionObject* dates = Add("Dates", "x2 + x5");
  Bind(dates, 1, a, ksfield::Date, false);
  Bind(dates, 4, a, ksfield::Date, false);
  r = Eval(dates);
  EXPECT_FALSE(r.valid);
  EXPECT_EQ(r.error, "ERROR: x5 is not numeric");
  Bind(dates, 1, a, ksfield::Date, true);
  Bind(dates, 4, a, ksfield::Date, true);
  r = Eval(dates);
  EXPECT_TRUE(r.valid);
  EXPECT_EQ(r.value, 0);

  Bind(dates, 2, nullptr, ksfield::Date);
  EXPECT_EQ(Eval(dates).error, "ERROR: x3 object is invalid");

  TCustomExpressionObject* bad = Add("Bad", "x1 +");
  EXPECT_EQ(Eval(bad).error, "ERROR: Expression object not created.  Contact Kestrom for assistance.");
  TCustomExpressionObject* word = Add("Word", "'abc'");
  EXPECT_EQ(Eval(word).error, "ERROR: Cannot convert value from string into number");

  TCustomExpressionObject* text = Add("Greeting", "'Hi ' + x1", true);
  Bind(text, 0, a, ksfield::BusName);
  bool valid = false;
  std::string error;
  EXPECT_EQ(text->EvaluateToString(valid, error), "Hi E1");
  EXPECT_TRUE(valid);
  text->Style = ceosLookup;  // the text kind has no table
  EXPECT_EQ(text->EvaluateToString(valid, error), "");
  EXPECT_FALSE(valid);
  EXPECT_EQ(error, "");
}

TEST_F(ModelExpressionTest, ExpressionsReadingEachOtherAreCircular) {
  TCustomExpressionObject* p = Add("P", "x1 + 1");
  TCustomExpressionObject* q = Add("Q", "x1 + 1");
  Bind(p, 0, q, ksfield::CustomExpression);
  Bind(q, 0, p, ksfield::CustomExpression);
  const TResult r = Eval(p);
  EXPECT_FALSE(r.valid);
  EXPECT_EQ(r.error, "ERROR: Circular reference found");
  EXPECT_FALSE(Eval(q).valid);
}

TEST_F(ModelExpressionTest, OverridesAndReferenceValues) {
  TCustomExpressionObject* e = Add("E", "x1");
  Bind(e, 0, nullptr, ksfield::BusPUVolt);  // missing object
  EXPECT_FALSE(Eval(e).valid);
  bool added = false;
  TModelResultOverride* m = data.ModelResultOverrideDict.AddOrReturnModelResultOverride("m", &model, added);
  m->SetModelObject(e);
  m->fResultValue = 7;
  m->fEnabled = true;
  EXPECT_EQ(Eval(e).value, 7);
  EXPECT_EQ(Eval(e, true).value, 7);
  EXPECT_EQ(e->SGGetFieldObj(ksfield::Overridden, 0, 0, 0), "YES");
  m->fEnabled = false;
  EXPECT_FALSE(Eval(e).valid);
  EXPECT_EQ(e->SGGetFieldObj(ksfield::Overridden, 0, 0, 0), "NO ");

  Bind(e, 0, a, ksfield::BusPUVolt);
  data.CustomExpressionObjectList.EvaluateAllInReferenceState();
  a->FValue = 9;
  EXPECT_EQ(Eval(e, true).value, 2.5);
  EXPECT_EQ(Eval(e).value, 9);
}

TEST_F(ModelExpressionTest, LookupStyle) {
  TCustomExpressionObject* e = Add("L", "");
  e->Style = ceosLookup;
  EXPECT_EQ(Eval(e).error, "ERROR: First lookup variable is undefined");
  Bind(e, 0, nullptr, ksfield::BusPUVolt);
  EXPECT_EQ(Eval(e).error, "ERROR: First lookup variable object is invalid");
  Bind(e, 0, a, ksfield::BusPUVolt);
  e->Lookup.SetX1Dimension(2);
  e->Lookup.X1Points = {0, 2};
  e->Lookup.TheTable[0] = {10, 20};
  EXPECT_EQ(Eval(e).value, 20);
  e->Lookup.SetX2Dimension(1);
  EXPECT_EQ(Eval(e).error, "ERROR: Second lookup variable is undefined");
}

TEST_F(ModelExpressionTest, FieldEntry) {
  TCustomExpressionObject* e = Add("E", "x1");
  EXPECT_TRUE(e->PutData(ksfield::CustomExpressionStyle, "lookup", "", 0));
  EXPECT_EQ(e->Style, ceosLookup);
  e->PutData(ksfield::CustomExpressionStyle, "xyz", "", 0);
  EXPECT_EQ(e->Style, ceosLookup);
  e->PutData(ksfield::CustomExpressionString, "   ", "", 0);
  EXPECT_EQ(e->Expression, "x1");

  // Objects first, then the variable names parse against their class.
  EXPECT_TRUE(e->PutData(ksfield::WhoAmI, a->WhoAmI(), "", 0));
  EXPECT_TRUE(e->PutData(ksfield::VariableName, "Value", "", 0));
  ASSERT_NE(e->Variables[0], nullptr);
  EXPECT_EQ(e->Variables[0]->ksobject, a);
  EXPECT_EQ(e->Variables[0]->sgFieldType(), ksfield::BusPUVolt);
  // Read back by the field-type table's name (registered names are not selected).
  EXPECT_EQ(e->SGGetFieldObj(ksfield::VariableName, 0, 0, 0), "BusPUVolt");
  EXPECT_EQ(e->SGGetFieldObj(ksfield::VarBlankIsZero, 0, 0, 0), "YES");
  EXPECT_EQ(e->SGGetFieldObj(ksfield::VarBlankIsZero, 1, 0, 0), "");

  Add("Other", "1");
  e->PutData(ksfield::ObjectType, "other", "", 0);  // in use: the name stays
  EXPECT_EQ(e->MyExpName, "E");
  e->PutData(ksfield::ObjectType, " Zulu ", "", 0);
  EXPECT_EQ(e->MyExpName, "Zulu");
  EXPECT_EQ(data.CustomExpressionObjectList.Item(1), e);
}

TEST_F(ModelExpressionTest, CaseFileBlockByVersion) {
  TCustomExpressionObject* e = Add("E", "x1 * 2");
  e->SetVariable(0, std::make_unique<TVariableObject>(a, std::string(), ksfield::BusPUVolt, 0, false, true));
  e->fTheMemo = "memo";
  TCustomExpressionObject* t = Add("T", "x1", true);
  Bind(t, 0, b, ksfield::BusName);
  TCustomExpressionObject* lost = Add("Lost", "x1");
  lost->SetVariable(0, std::make_unique<TVariableObject>(nullptr, std::string(), ksfield::BusPUVolt, 0, true, false));
  TCritTestElement absent;  // the identity of an element this case does not have
  absent.FNumber = 3;
  lost->Variables[0]->SaveUnlinkedStringForRecheckDuringReadInfo = absent.WhoAmI();

  for (std::int32_t version : {300, 355}) {
    TMemoryStream m;
    TKsRecordWriter w(m, version);
    WriteCustomExpressionObjectsToStream(w, data.CustomExpressionObjectList, data.CustomExpressionObjectStrList);
    m.SetPosition(0);
    TCritTestModel target;
    target.Add(1, 2.5);
    target.Add(2, 4);
    TCritTestElement* third = target.Add(3, 1);
    TModelCriteriaData& td = target.Criteria();
    TKsRecordReader r(m, version);
    ReadCustomExpressionObjectsFromStream(r, &target, td.CustomExpressionObjectList, td.CustomExpressionObjectStrList);
    EXPECT_EQ(r.Remaining(), 0);
    TCustomExpressionObject* back = td.CustomExpressionObjectList.FindExpression("E");
    ASSERT_NE(back, nullptr) << version;
    EXPECT_EQ(back->Variables[0]->ksobject, target.elements[0].get());
    EXPECT_EQ(back->Variables[0]->BlankIsZero, version < 355);
    EXPECT_EQ(back->Variables[0]->EvaluateInRef, version >= 355);
    EXPECT_EQ(back->fTheMemo, version >= 310 ? "memo" : "");
    bool valid = false;
    std::string error;
    EXPECT_EQ(back->Evaluate(valid, false, error), 5);
    // Without kind bytes every expression reads back numeric.
    EXPECT_EQ(td.CustomExpressionObjectStrList.Count(), version >= 310 ? 1 : 0);
    EXPECT_EQ(td.CustomExpressionObjectList.FindExpression("Lost")->Variables[0]->ksobject, third);
  }
}

}  // namespace
