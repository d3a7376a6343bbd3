#include "ui/criteria/ModelFieldForm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class ModelFieldFormTest : public TCriteriaTest {};

TEST_F(ModelFieldFormTest, OkNeedsAField) {
  std::unique_ptr<TfrmModelField> form(CreateForm<TfrmModelField>(
      nullptr, nullptr, std::vector<TKsObjectClass>{&TCritItem::ClassObject}, true, true, false));
  form->Presenter().ElementTypeChanged(0);
  auto item = Item(3);
  form->Presenter().Objects = {item.get()};
  form->Presenter().ChosenObject = item.get();
  form->Refresh();
  form->btnOK->click();  // no field chosen: stays open
  EXPECT_NE(form->result(), mrOk);
  std::int32_t maxLoc = 0;
  form->cbFieldType->setCurrentText(
      QString::fromStdString(TCritItem::ClassObject.SGGetFieldAvail(ksfield::BusNum, 0, maxLoc, nullptr)));
  form->btnOK->click();
  EXPECT_EQ(form->result(), mrOk);
  form->btnRemove->click();
  EXPECT_EQ(form->result(), mrNo);
}
}  // namespace
