#include "ui/criteria/ExpressionForm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class ExpressionFormTest : public TCriteriaTest {
 protected:
  void TearDown() override {
    GlobalCustomExpressionList().ClearAll();
    TCriteriaTest::TearDown();
  }
};

TEST_F(ExpressionFormTest, NewEvaluateAndOk) {
  auto item = Item(4, "abc", 2.5);
  std::unique_ptr<TfrmExpression> form(CreateForm<TfrmExpression>(
      nullptr, &TCritItem::ClassObject, GlobalCustomExpressionList(), nullptr, item.get()));
  EXPECT_FALSE(form->memoExpression->isEnabled());  // nothing defined yet
  form->panAnnounceNoExpression->click();
  EXPECT_TRUE(form->memoExpression->isEnabled());
  form->memoExpression->setPlainText(QStringLiteral("x1 + 1"));
  std::int32_t maxLoc = 0;
  form->cbVar[0]->setEditText(
      QString::fromStdString(TCritItem::ClassObject.SGGetFieldAvail(ksfield::BusNum, 0, maxLoc, nullptr)));
  form->TestBtn->click();
  EXPECT_EQ(form->resultEdit->text().toStdString(), "5");
  form->btnOK->click();
  EXPECT_EQ(form->result(), mrOk);
  EXPECT_EQ(GlobalCustomExpressionList().Count(), 1);
}
}  // namespace
