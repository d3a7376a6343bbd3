#include "ui/criteria/FilterForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "objects/criteria/CriteriaTestSupport.h"
#include "ui/criteria/ConditionForm.h"

namespace {
class FilterFormTest : public TCriteriaTest {};

TEST_F(FilterFormTest, ShowsAFilterOfTheListAndReturnsIt) {
  TFilter* big = AddFilter("Big", filtOr);
  AddCondition(big, "BusNum > 5");
  AddCondition(big, "BusName = 'x'");
  std::unique_ptr<TfrmFilter> form(
      CreateForm<TfrmFilter>(nullptr, &GlobalFilterList(), &TCritItem::ClassObject, fosmFilter));
  form->SetInfo(big);
  ASSERT_EQ(form->ConditionForms.size(), 2u);
  EXPECT_EQ(form->cbFilterName->currentText().toStdString(), "Big");
  EXPECT_TRUE(form->radgroupFilterType->button(filtOr)->isChecked());
  EXPECT_EQ(form->ConditionForms[1]->gbCondition->title().toStdString(), "Condition 2");

  form->btnAdd->click();
  EXPECT_EQ(form->ConditionForms.size(), 3u);
  form->btnFilter->click();  // the new row names no field: refused, the dialog stays
  EXPECT_NE(form->result(), mrOk);

  form->SetInfo(big);
  form->cbPreFilter->setChecked(true);
  form->btnSaveFilter->click();
  EXPECT_TRUE(big->fPreFilter);
  TKsObject* chosen = nullptr;
  form->ReturnFilter(true, chosen);
  EXPECT_EQ(chosen, big);
}

TEST_F(FilterFormTest, SortModeStartsWithThreeRows) {
  std::unique_ptr<TfrmFilter> form(CreateForm<TfrmFilter>(nullptr, nullptr, &TCritItem::ClassObject, fosmSort));
  ASSERT_EQ(form->ConditionForms.size(), 3u);
  EXPECT_EQ(form->ConditionForms[0]->gbCondition->title().toStdString(), "Sort by (Condition 1)");
  EXPECT_EQ(form->btnFilter->text().toStdString(), "&Sort");
}
}  // namespace
