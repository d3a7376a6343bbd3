#include "objects/criteria/ConditionEditor.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class ConditionEditorTest : public TCriteriaTest {
 protected:
  void TearDown() override {
    TConditionEditorPresenter::AllowFilterConditionVariables = false;
    TCriteriaTest::TearDown();
  }
  static std::string Caption(TSGFieldType field) {
    std::int32_t maxLoc = 0;
    return TCritItem::ClassObject.SGGetFieldAvail(field, 0, maxLoc, nullptr);
  }
};

TEST_F(ConditionEditorTest, KindsFollowTheChosenField) {
  TConditionEditorPresenter p(&TCritItem::ClassObject, fosmFilter);
  EXPECT_EQ(p.FieldItems.back(), "_UseAnotherFilter");
  p.FieldChanged(Caption(ksfield::BusName));
  EXPECT_EQ(p.Kind, condStringStart);
  EXPECT_TRUE(p.AbsoluteIsCaseSensitivity());
  p.FieldChanged(Caption(ksfield::BusNum));
  EXPECT_EQ(p.Kind, condStringStart);  // still offered for an integer: kept
  p.KindChanged(condBetween);
  EXPECT_TRUE(p.SecondValueVisible());
  EXPECT_EQ(p.SeparatorWord(), "and");
  p.FieldChanged(Caption(ksfield::Date));
  EXPECT_EQ(p.Kind, condBefore);  // a date field offers only the date kinds
  EXPECT_FALSE(p.AbsoluteVisible());
  p.FieldChanged("_UseAnotherFilter");
  EXPECT_EQ(p.OfferedKinds, (std::vector<TConditionType>{condMeetsFilter, condNotMeetsFilter}));
}

TEST_F(ConditionEditorTest, RememberedTextsPerValueType) {
  TConditionEditorPresenter::AllowFilterConditionVariables = true;
  TConditionEditorPresenter p(&TCritItem::ClassObject, fosmFilter);
  p.FieldChanged(Caption(ksfield::BusPUVolt));
  p.ValueTextChanged(0, "1.05");
  p.ValueTypeChanged(0, condvaluetypeVariable);
  EXPECT_EQ(p.ValueTexts[0], "");
  p.ValueTextChanged(0, "BusNum");
  p.ValueTypeChanged(0, condvaluetypeConstant);
  EXPECT_EQ(p.ValueTexts[0], "1.05");
}

TEST_F(ConditionEditorTest, ReturnConditionChecksAndWrites) {
  TFilter* f = AddFilter("f");
  TConditionEditorPresenter p(&TCritItem::ClassObject, fosmFilter);
  TCondition* written = nullptr;
  std::string message;
  EXPECT_FALSE(p.ReturnCondition(f, 1, written, message));  // no field
  EXPECT_FALSE(message.empty());

  p.FieldChanged(Caption(ksfield::BusNum));
  p.KindChanged(condEqual);
  p.ValueTextChanged(0, "abc");
  EXPECT_FALSE(p.ReturnCondition(f, 1, written, message));
  p.ValueTextChanged(0, "3.6");
  ASSERT_TRUE(p.ReturnCondition(f, 1, written, message)) << message;
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->intvalue, 4);
  EXPECT_EQ(f->Count(), 1);

  // A string between survives a round trip through the editor, blanks kept in quotes.
  TCondition* between = AddCondition(f, "BusName between ' a' 'z'");
  TConditionEditorPresenter q(&TCritItem::ClassObject, fosmFilter);
  q.SetInfo(between);
  EXPECT_EQ(q.ValueTexts[0], "\" a\"");
  EXPECT_EQ(q.ValueTexts[1], "z");
  TCondition* over = between;
  ASSERT_TRUE(q.ReturnCondition(f, 2, over, message)) << message;
  EXPECT_EQ(over, between);
  EXPECT_EQ(between->str, " a");
  EXPECT_EQ(between->otherstr, "z");

  // Sort mode: no field is fine and writes nothing.
  TConditionEditorPresenter s(&TCritItem::ClassObject, fosmSort);
  TCondition* none = nullptr;
  EXPECT_TRUE(s.ReturnCondition(f, 3, none, message));
  EXPECT_EQ(none, nullptr);
}
}  // namespace
