#include "objects/criteria/ExpressionDialog.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class ExpressionDialogTest : public TCriteriaTest {
 protected:
  void TearDown() override {
    GlobalCustomExpressionList().ClearAll();
    TCriteriaTest::TearDown();
  }
  static std::string Caption(TSGFieldType field) {
    std::int32_t maxLoc = 0;
    return TCritItem::ClassObject.SGGetFieldAvail(field, 0, maxLoc, nullptr);
  }
};

TEST_F(ExpressionDialogTest, DefineTestSaveAndDelete) {
  auto item = Item(4, "abc", 2.5);
  TExpressionDialogPresenter p(&TCritItem::ClassObject, GlobalCustomExpressionList(), nullptr, item.get());
  EXPECT_TRUE(p.AnnounceNoExpression());
  EXPECT_EQ(p.VarTypeChoices(), std::vector<std::string>{"Field"});  // no data model
  p.New();
  ASSERT_NE(p.Selected, nullptr);
  std::string message;
  EXPECT_FALSE(p.Ok(message));  // an empty function
  p.Text = "x1 * x2";
  p.FieldChanged(0, Caption(ksfield::BusNum));
  p.FieldChanged(1, Caption(ksfield::BusPUVolt));
  p.FieldChanged(2, Caption(ksfield::BusName));
  EXPECT_FALSE(p.Rows[2].blankEnabled);  // a text field has no blanks to treat
  p.Rows[2].fieldText = TExpressionDialogPresenter::kChooseAField;
  p.Evaluate();
  EXPECT_EQ(p.ResultText, "10");
  EXPECT_TRUE(p.Ok(message)) << message;
  p.Text = "((";
  EXPECT_FALSE(p.Ok(message));
  EXPECT_EQ(message.rfind("Error in expression ", 0), 0u);

  TExpressionDialogPresenter noObject(&TCritItem::ClassObject, GlobalCustomExpressionList(), nullptr, nullptr);
  EXPECT_EQ(noObject.Expressions.size(), 1u);
  noObject.Evaluate();
  EXPECT_EQ(noObject.ResultText, "No object chosen to evaluate expression.");
  noObject.Delete();
  EXPECT_EQ(GlobalCustomExpressionList().Count(), 0);
  EXPECT_TRUE(noObject.AnnounceNoExpression());
}
}  // namespace
