#include "ui/modelcriteria/ModelCriteriaForms.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "objects/expressions/MathParserFunctions.h"
#include "objects/modelcriteria/ModelCriteriaTestSupport.h"
#include "ui/datamodel/ReturnKsObjectForm.h"

namespace {

TAskNameFn Answer(const std::string& name) {
  return [name](const std::string&, const std::string&, const std::string&) { return name; };
}

TEST(ModelCriteriaForms, FilterDialogRowsAndSaveAs) {
  TCritTestModel model;
  model.AddCondition("C1", model.Add(1, 5));
  TfrmModelFilter form(nullptr, model);
  EXPECT_TRUE(form.names.panNone->isVisibleTo(&form));
  ASSERT_EQ(form.rows.size(), 1u);
  EXPECT_FALSE(form.radFilterType[0]->isEnabled());  // one row with AND
  form.btnAdd->click();
  ASSERT_EQ(form.rows.size(), 2u);
  EXPECT_TRUE(form.radFilterType[0]->isEnabled());
  form.rows[0].cbModelCondition->setCurrentText("C1");
  form.rows[1].cbModelCondition->setCurrentText("C1");
  form.rows[1].CheckNegate->setChecked(true);
  form.radFilterType[1]->setChecked(true);
  form.Presenter().AskName = Answer("F1");
  form.names.btnSave->click();  // nothing selected: Save As
  TModelFilter* f = ModelCriteriaOf(model).DataModelFilterList.FindModelFilter("F1");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->FilterType, filtOr);
  ASSERT_EQ(f->ModelConditionCount(), 2);
  EXPECT_TRUE(f->ModelFilterCondition(1)->fIsNegated);
  EXPECT_EQ(form.names.cbName->currentText(), "F1");
  EXPECT_TRUE(form.names.btnDelete->isEnabled());
}

TEST(ModelCriteriaForms, ConditionDialogChoosesTheObjectInTheChooser) {
  TCritTestModel model;
  TCritTestElement* first = model.Add(1, 5);
  TCritTestElement* second = model.Add(2, 7);
  TModelCondition* existing = model.AddCondition("Existing", second);
  TfrmModelCondition form(nullptr, model, {&TCritTestElement::ClassObject});
  ASSERT_TRUE(form.TheChooser->isVisibleTo(&form));
  EXPECT_FALSE(form.TheChooser->btnOK->isVisibleTo(&form));  // embedded: no buttons of its own
  EXPECT_EQ(form.TheChooser->lbObjects->count(), 2);

  form.SetInfo(existing);
  EXPECT_EQ(form.TheChooser->ReturnKsObject(), second);

  form.SetInfo(nullptr);
  form.TheChooser->SettheKsObject(first);
  form.Presenter().AskName = Answer("OnFirst");
  form.names.btnSaveAs->click();
  TModelCondition* c = ModelCriteriaOf(model).DataModelConditionList.FindModelCondition("OnFirst");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->KsObject, first);
  EXPECT_EQ(c->Filter->fKsObjectType, &TCritTestElement::ClassObject);
}

TEST(ModelCriteriaForms, ConditionDialogNoneElementType) {
  TCritTestModel model;
  TfrmModelCondition form(nullptr, model, {&TCritTestElement::ClassObject});
  form.cbElementType->setCurrentIndex(1);  // the none entry
  EXPECT_FALSE(form.TheChooser->isVisibleTo(&form));
  form.chkEvaluateInCTGRef->setChecked(true);
  form.Presenter().AskName = Answer("NoObject");
  form.names.btnSaveAs->click();
  TModelCondition* c = ModelCriteriaOf(model).DataModelConditionList.FindModelCondition("NoObject");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->KsObject, nullptr);
  EXPECT_EQ(c->EvaluateInCTGRef, 1);
}

TEST(ModelCriteriaForms, ExpressionDialogKinds) {
  RegisterExpressionFunctions();
  TCritTestModel model;
  TfrmExpressionObject text(nullptr, model, true);
  EXPECT_EQ(text.windowTitle(), "Define Model String Expressions");
  EXPECT_FALSE(text.pcType->isTabVisible(1));

  TfrmExpressionObject form(nullptr, model, false);
  form.memoExpression->setPlainText("1 + 2");
  form.Presenter().AskName = Answer("Three");
  form.names.btnSaveAs->click();
  TCustomExpressionObject* e = ModelCriteriaOf(model).CustomExpressionObjectList.FindExpression("Three");
  ASSERT_NE(e, nullptr);
  bool valid = false;
  std::string error;
  EXPECT_EQ(e->Evaluate(valid, false, error), 3);
  EXPECT_FALSE(form.cbBlankIsZeroArray[0]->isEnabled());  // no variable in x1
}

}  // namespace
