#include "objects/criteria/Expression.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"

namespace {
class TCritSubItem : public TCritItem {
  KS_CLASS(TCritSubItem, TCritItem)
};
KS_CLASS_IMPL(TCritSubItem, .Name = "CritSubItem")

class ExpressionTest : public TCriteriaTest {
 protected:
  void SetUp() override {
    TCriteriaTest::SetUp();
    GlobalCustomExpressionList().ClearAll();
    GlobalCustomExpressionStrList().ClearAll();
  }
  void TearDown() override {
    GlobalCustomExpressionList().ClearAll();
    GlobalCustomExpressionStrList().ClearAll();
    TCriteriaTest::TearDown();
  }
  static TCustomExpression* Add(const std::string& text, const std::string& name = "", bool str = false) {
    TCustomExpressionList& list = str ? GlobalCustomExpressionStrList() : GlobalCustomExpressionList();
    TKsOwned<TCustomExpression> e(str ? new TCustomExpressionStr(&TCritItem::ClassObject)
                                      : new TCustomExpression(&TCritItem::ClassObject));
    e->Expression = text;
    e->MyExpName = name;
    return list.AddIt(std::move(e));
  }
};

TEST_F(ExpressionTest, EvaluatesForItsExactClassWithVariables) {
  TCustomExpression* constant = Add("2+3");
  auto item = Item(7, "abc", 1.5);
  bool valid = false;
  EXPECT_DOUBLE_EQ(constant->EvaluateForObject(*item, valid), 5);
  EXPECT_TRUE(valid);
  TKsOwned<TCritSubItem> sub(new TCritSubItem());
  constant->EvaluateForObject(*sub, valid);
  EXPECT_FALSE(valid);

  TCustomExpression* scaled = Add("x1*2 + x2");
  EXPECT_TRUE(scaled->PutData(ksfield::VariableName, "BusPUVolt", "", 0));
  EXPECT_TRUE(scaled->PutData(ksfield::VariableName, "BusNum", "", 1));
  ReparseAllCustomExpressions();
  EXPECT_DOUBLE_EQ(scaled->EvaluateForObject(*item, valid), 10);
  EXPECT_TRUE(valid);
  // The object's own field 436 at location 1 is the second expression of its class.
  EXPECT_EQ(Trim(item->SGGetField(ksfield::CustomExpression, 1, 8, 2)), "10.00");

  // A blank number makes the result blank unless the variable reads blanks as zero.
  item->FHasNumber = false;
  scaled->EvaluateForObject(*item, valid);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(scaled->PutData(ksfield::VarBlankIsZero, " yes", "", 1));
  EXPECT_DOUBLE_EQ(scaled->EvaluateForObject(*item, valid), 3);
  EXPECT_TRUE(valid);
  EXPECT_TRUE(scaled->PutData(ksfield::VarBlankIsZero, "1", "", 1));
  EXPECT_EQ(scaled->SGGetField(ksfield::VarBlankIsZero, 1, 0, 0), "NO ");
  EXPECT_TRUE(scaled->PutData(ksfield::VariableName, "", "", 1));  // removes x2
  EXPECT_EQ(scaled->NumUsedVariables(), 1);
  EXPECT_TRUE(scaled->PutData(ksfield::VarBlankIsZero, "YES", "", 1));  // no variable: ignored
  EXPECT_EQ(scaled->SGGetField(ksfield::VarBlankIsZero, 1, 0, 0), "");

  TCustomExpression* text = Add("x1 + 1", "", true);
  text->PutData(ksfield::VariableName, "BusNum", "", 0);
  ReparseAllCustomExpressions();
  EXPECT_EQ(text->EvaluateStringForObject(*item, valid), "Unable to evaluate fields");
  TCustomExpression* broken = Add("((", "", true);
  EXPECT_EQ(broken->EvaluateStringForObject(*item, valid).rfind("Unable to parse expression: ", 0), 0u);
}

TEST_F(ExpressionTest, LocationsNamesAndDescriptors) {
  Add("1", "First");
  Add("2");
  Add("3", "third");
  TCustomExpressionList& list = GlobalCustomExpressionList();
  std::int32_t maxLoc = 0;
  list.GetFieldAvail(&TCritItem::ClassObject, 0, maxLoc);
  EXPECT_EQ(maxLoc, 2);
  list.GetFieldAvail(&TCritArea::ClassObject, 0, maxLoc);
  EXPECT_EQ(maxLoc, 1);
  EXPECT_NE(list.GetFieldAvail(&TCritItem::ClassObject, 0, maxLoc).find(" - First"), std::string::npos);
  EXPECT_NE(list.GetFieldAvail(&TCritItem::ClassObject, 1, maxLoc).find(" 2 (CritItem)"), std::string::npos);
  EXPECT_EQ(list.GetBusLocFromName(&TCritItem::ClassObject, " THIRD "), 2);
  EXPECT_EQ(list.GetBusLocFromName(&TCritItem::ClassObject, ""), -1);
  EXPECT_EQ(list.Item(2)->SGGetField(ksfield::ObjectType, 0, 0, 0), "CritItem:3");

  bool created = false;
  TCustomExpression* fifth = list.FindExpression("CritItem:5", true, created);
  EXPECT_EQ(fifth, list.Item(4));
  EXPECT_TRUE(created);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.FindExpression("CritItem:0", true, created), nullptr);
  EXPECT_EQ(list.FindExpression("CritItem", true, created), nullptr);
  EXPECT_FALSE(created);
}

TEST_F(ExpressionTest, StoredFormRoundTrips) {
  TCustomExpression* e = Add("x1 + 1", "Named");
  e->PutData(ksfield::VariableName, "BusPUVolt", "", 0);
  e->PutData(ksfield::VariableName, "SomeModelExpression", "", 2);
  e->PutData(ksfield::VarBlankIsZero, "YES", "", 0);
  for (int version : {300, 100, 40}) {
    TMemoryStream s;
    GlobalCustomExpressionList().WriteInfo(s, version);
    TCustomExpressionList back(false);
    s.SetPosition(0);
    back.ReadInfo(s, version);
    EXPECT_EQ(s.Remaining(), 0);
    ASSERT_EQ(back.Count(), 1) << version;
    const TCustomExpression* b = back.Item(0);
    EXPECT_EQ(b->Expression, "x1 + 1");
    EXPECT_EQ(b->MyExpName, version >= 52 ? "Named" : "");
    EXPECT_EQ(b->VariableText(0), "BusPUVolt");
    EXPECT_EQ(b->FlagText(0, false), version >= 180 ? "YES" : "NO ");
    EXPECT_EQ(b->NumUsedVariables(), 2);
    if (version >= 180) {
      EXPECT_EQ(b->VariableText(2), "SomeModelExpression");
    }
  }
}
}  // namespace
