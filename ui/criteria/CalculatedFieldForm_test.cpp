#include "ui/criteria/CalculatedFieldForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class CalculatedFieldFormTest : public TCriteriaTest {};

TEST_F(CalculatedFieldFormTest, CountDisablesTheFieldGroupAndOkValidates) {
  TBGCalculatedFieldList list;
  std::unique_ptr<TfrmBusGroupCalculatedField> form(CreateForm<TfrmBusGroupCalculatedField>(
      nullptr, nullptr, std::vector<TKsObjectClass>{&TCritItem::ClassObject}, &list));
  EXPECT_TRUE(form->cbField->isEnabled());
  form->rgOperation->button(bgcfoCount)->click();
  EXPECT_FALSE(form->cbField->isEnabled());
  form->btnOK->click();  // no list entry selected: the controls validate
  EXPECT_EQ(form->result(), mrOk);
}
}  // namespace
