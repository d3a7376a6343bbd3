#include "objects/core/KsExpressionVariables.h"

#include <gtest/gtest.h>

#include "foundation/containers/KsVector.h"
#include "objects/core/KsObjectTestClasses.h"

namespace {
// A data model with one named expression "Twice" (value 2, text "2.00"), a field-like name
// "BusNum" as an expression too, reference values and a label manager.
class TModel : public IKsDataModel, public IKsLabelManager {
 public:
  TKsObject twice, busNumExpression;
  TVariableObjectKeyValueDictionary reference;
  bool special = true;
  std::map<const TKsObject*, std::string> labels;
  int added = 0;
  TKsObject* FindNamedExpression(const std::string& name) override {
    if (name == "Twice") return &twice;
    if (name == "BusNum") return &busNumExpression;
    return nullptr;
  }
  double EvaluateNamedExpressionValue(const std::string& name, bool& valid) override {
    valid = name == "Twice";
    return valid ? 2 : 0;
  }
  std::string EvaluateNamedExpression(const std::string& name, int, int) override {
    return name == "Twice" ? "2.00" : "";
  }
  TVariableObjectKeyValueDictionary* ReferenceValueDictionary() override { return &reference; }
  bool AllowSpecialHandlingOfModelExpressionsConditionsAndFilters() const override { return special; }
  IKsLabelManager* objectLabels() override { return this; }
  std::string getPrimaryLabelForObjectAsString(const TKsObject& obj, const std::string& encloser, bool) override {
    const auto it = labels.find(&obj);
    return it == labels.end() ? std::string() : encloser + it->second + encloser;
  }
  void addPrimaryLabelForObject(TKsObject& obj, const std::string& label) override {
    labels[&obj] = label;
    ++added;
  }
};

class TModelElement : public TTestElement {
 public:
  IKsDataModel* model = nullptr;
  IKsDataModel* getDataModel() const override { return model; }
};
}  // namespace

TEST(KsExpressionVariables, VariablesDescribeThemselvesAndForgetTheirType) {
  TVariableObject unbound(nullptr, "  ", 1, 0, false, false);
  EXPECT_EQ(unbound.StringDescription(), "ERROR: in Object");
  unbound.ExpressionName = "Twice";
  EXPECT_EQ(unbound.StringDescription(), "Twice");
  TTestElement e;
  e.FNumber = 7;
  e.FName = "North";
  TVariableObject bound(&e, "", 1, 0, false, false);
  EXPECT_EQ(bound.StringDescription().substr(0, bound.StringDescription().find(" : ")), e.whoAmI(idNameNum, true));
  unbound.FieldTypeType = SGFieldTypeString;
  unbound.setBusLoc(2);
  EXPECT_EQ(unbound.FieldTypeType, sgFieldTypeUseDefault);
  unbound.FieldTypeType = SGFieldTypeString;
  unbound.setSgFieldType(3);
  EXPECT_EQ(unbound.FieldTypeType, sgFieldTypeUseDefault);
}

TEST(KsExpressionVariables, HistoryFindsValuesByIndexAndField) {
  THistory history;
  history.Add(5, 3, 1.5f);
  history.Add(2, 3, 0.5f);
  history.Add(5, 4, 9.0f);
  history.Add(2, 4, 8.0f);
  struct Case {
    int index, field;
    bool found;
    float value;
  };
  const Case cases[] = {{5, 3, true, 1.5f}, {5, 4, true, 9.0f}, {2, 3, true, 0.5f}, {5, 7, false, 0}, {3, 3, false, 0}};
  for (const Case& c : cases) {
    bool found = !c.found;
    EXPECT_EQ(history.RetrieveValueAtIndex(c.index, static_cast<TSGFieldType>(c.field), found), c.value);
    EXPECT_EQ(found, c.found) << c.index << " " << c.field;
  }
  history.Add(1, 3, 7.0f);  // added after a search sorted the records
  bool found = false;
  EXPECT_EQ(history.RetrieveValueAtIndex(1, 3, found), 7.0f);
  EXPECT_TRUE(found);
  EXPECT_EQ(history.RetrieveValueAtIndex(5, 3, found), 1.5f);
  const auto all = history.RetrieveAllValues(3);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 3u);
  EXPECT_EQ((*all)[0].index, 1);
  EXPECT_EQ((*all)[1].index, 2);
  EXPECT_EQ((*all)[2].index, 5);
  EXPECT_FALSE(history.RetrieveAllValues(7));
}

TEST(KsExpressionVariables, VariableValuesFromObjectReferenceAndExpressions) {
  TModel model;
  TModelElement e;
  e.model = &model;
  e.FNumber = 11;
  e.FName = "North";
  TVariable number(1, 0, false, false), name(2, 0, false, false), blankZero(22, 5, true, false),
      blank(22, 5, false, false), inRef(1, 0, false, true);
  TVariableObject expression(nullptr, "Twice", 3, 0, false, false);
  TVariableList vars{};
  vars[0] = &number;
  vars[1] = &name;
  vars[3] = &blankZero;
  vars[4] = &expression;
  TKsDVector values(0, true);
  std::vector<std::string> texts;
  EXPECT_TRUE(GetExpressionVariables(e, vars, values, texts));
  EXPECT_EQ(values.Get(1), 11);
  EXPECT_EQ(texts.at(1), "North");
  EXPECT_EQ(values.Get(4), 0);
  EXPECT_EQ(values.Get(5), 2);
  EXPECT_EQ(name.FieldTypeType, SGFieldTypeString);

  vars[3] = &blank;  // a missing value without BlankIsZero is invalid
  EXPECT_FALSE(GetExpressionVariables(e, vars, values, texts));

  vars = {};
  vars[0] = &inRef;
  model.reference.AddOne(&e, 1, 0, 40, "40");
  model.reference.AddOne(&e, 1, 0, 50, "50");  // the first value stays
  EXPECT_TRUE(GetExpressionVariables(e, vars, values, texts));
  EXPECT_EQ(values.Get(1), 40);
  model.special = false;
  EXPECT_TRUE(GetExpressionVariables(e, vars, values, texts));
  EXPECT_EQ(values.Get(1), 11);
  model.special = true;
  model.reference.ResetDictionary();
  model.reference.AddOne(&e, 1, 0, 0, "");  // recorded blank
  EXPECT_FALSE(GetExpressionVariables(e, vars, values, texts));
}

TEST(KsExpressionVariables, ReferencesPreferExpressionsAndRewriteTheirPrefix) {
  TModel model;
  TModelElement e;
  e.model = &model;
  e.FNumber = 3;
  struct Case {
    const char* text;
    TKsReferenceKind kind;
    bool found;
    int field;
    const char* rewritten;
  };
  const Case cases[] = {
      {"<expression> Twice", rkExpression, true, 0, "<Expression>Twice"},
      {"  Twice ", rkExpression, true, 0, "<Expression>Twice"},
      {"BusNum", rkExpression, true, 0, "<Expression>BusNum"},  // an expression wins over a field
      {"<FIELD>BusNum", rkField, true, 1, "<Field>BusNum"},
      {"BusPUVolt:1", rkField, true, 3, "<Field>BusPUVolt:1"},
      {"<Expression>BusPUVolt", rkNone, false, 0, "<Expression>BusPUVolt"},
      {"Nothing", rkNone, false, 0, "Nothing"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    TKsReferenceKind kind = rkField;
    TSGFieldType field = -1;
    std::int32_t location = -1;
    bool found = !c.found;
    TKsObject* expression = nullptr;
    ParseFieldOrExpressionReference(&e, &model, text, kind, field, location, found, expression);
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(field, c.field) << c.text;
    EXPECT_EQ(text, c.rewritten) << c.text;
  }
  std::string text = "Twice";
  EXPECT_EQ(EvaluateFieldOrExpressionReference(e, &model, text), 2);
  text = "<Field>BusNum";
  EXPECT_EQ(EvaluateFieldOrExpressionReference(e, &model, text), 3);
  text = "Nothing";
  EXPECT_EQ(EvaluateFieldOrExpressionReference(e, &model, text), 0);
}

TEST(KsExpressionVariables, UniqueLabelsAreRegisteredOnce) {
  TModel model;
  TModelElement e;
  e.FNumber = 4;
  EXPECT_EQ(assignUniqueLabel(e), "");  // no data model
  e.model = &model;
  const std::string generated = assignUniqueLabel(e);
  EXPECT_EQ(generated, generateUniqueLabel(e));
  EXPECT_EQ(generated.find(' '), std::string::npos);
  EXPECT_EQ(model.added, 1);
  EXPECT_EQ(assignUniqueLabel(e), "TESTELEMENT '" + generated + "'");
  EXPECT_EQ(assignUniqueLabel(e), "TESTELEMENT '" + generated + "'");
  EXPECT_EQ(model.added, 1);
}
