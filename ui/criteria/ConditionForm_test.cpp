#include "ui/criteria/ConditionForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class ConditionFormTest : public TCriteriaTest {};

TEST_F(ConditionFormTest, ControlsFollowTheConditionAndWriteItBack) {
  TFilter* f = AddFilter("f");
  TCondition* c = AddCondition(f, "BusName between 'a' 'm'");
  std::unique_ptr<TConditionForm> form(CreateForm<TConditionForm>(nullptr, &TCritItem::ClassObject, fosmFilter));
  form->SetInfo(c);
  EXPECT_EQ(form->cbConditionType->currentText().toStdString(), " between");
  EXPECT_FALSE(form->cbOtherValue->isHidden());
  EXPECT_EQ(form->cbOtherValue->currentText().toStdString(), "m");
  EXPECT_EQ(form->cbUseABS->text().toStdString(), "Case Sensitive");

  form->cbOtherValue->setEditText(QStringLiteral("z"));
  form->cbUseABS->setChecked(true);
  TCondition* over = c;
  ASSERT_TRUE(form->ReturnCondition(f, 1, over));
  EXPECT_EQ(c->otherstr, "z");
  EXPECT_TRUE(c->GetUseAbsolute());

  // Another filter: the kinds offered become meets / not meets.
  form->cbUseAnotherFilter->setChecked(true);
  EXPECT_EQ(form->cbConditionType->count(), 2);
  EXPECT_TRUE(form->cbUseABS->isHidden());
}
}  // namespace
