#include "ui/criteria/ModelFieldForm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "objects/criteria/CriteriaTestSupport.h"
#include "objects/datamodel/KsDataModel.h"
#include "ui/datamodel/ReturnKsObjectForm.h"

// A model that lists a few items.
class TFieldFormModel : public TKsDataModel {
  KS_DATA_MODEL_CLASS(TFieldFormModel, TKsDataModel)
 public:
  std::vector<TKsObject*> items;
  std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                     const TKsObject* filter) override {
    if (cls != &TCritItem::ClassObject) return TKsDataModel::GetListOf(cls, how, filter);
    return std::make_unique<std::vector<TKsObject*>>(items);
  }
  using TKsDataModel::GetListOf;
};
inline KS_DATA_MODEL_CLASS_IMPL(TFieldFormModel)

namespace {
class ModelFieldFormTest : public TCriteriaTest {};

TEST_F(ModelFieldFormTest, TheObjectIsChosenInTheChooser) {
  TFieldFormModel model;
  auto first = Item(3, "A");
  auto second = Item(4, "B");
  model.items = {first.get(), second.get()};
  std::unique_ptr<TfrmModelField> form(CreateForm<TfrmModelField>(
      nullptr, &model, std::vector<TKsObjectClass>{&TCritItem::ClassObject}, true, true, false));
  form->Presenter().ElementTypeChanged(0);
  form->Refresh();
  EXPECT_EQ(form->TheChooser->lbObjects->count(), 2);
  EXPECT_EQ(form->TheChooser->ReturnKsObject(), form->Presenter().ChosenObject);
  form->TheChooser->SettheKsObject(second.get());
  form->Collect();
  EXPECT_EQ(form->Presenter().ChosenObject, second.get());
  form->Presenter().ChooseObjectEnabled = false;
  form->Refresh();
  EXPECT_FALSE(form->TheChooser->isEnabled());
}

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
