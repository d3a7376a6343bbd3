#include "objects/modelcriteria/ModelExpressionDialog.h"

#include <deque>

#include <gtest/gtest.h>

#include "objects/expressions/MathParserFunctions.h"
#include "objects/modelcriteria/ModelCriteriaTestSupport.h"
#include "platform/UiServices.h"

namespace {

class ExpressionDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterExpressionFunctions();
    ClearAutomationMessages();
  }
  void TearDown() override { ClearAutomationMessages(); }
  static TAskNameFn Script(std::deque<std::string> answers) {
    return [answers = std::move(answers)](const std::string&, const std::string&, const std::string& start) mutable {
      if (answers.empty()) return start;
      std::string a = answers.front();
      answers.pop_front();
      return a;
    };
  }
  static int Logged(const std::string& keyPart) {
    int n = 0;
    for (const std::string& m : GetAutomationMessages()) n += m.find(keyPart) != std::string::npos;
    return n;
  }
  TCritTestModel model;
  TModelCriteriaData& data = model.Criteria();
  TCritTestElement* el = model.Add(1, 2);
};

TEST_F(ExpressionDialog, SaveAsAndNames) {
  bool created = false;
  data.CustomExpressionObjectStrList.FindExpression("Label", true, created);
  TExpressionDialogPresenter dlg(model, false);
  EXPECT_EQ(dlg.Caption(), "Define Model Expressions");
  EXPECT_TRUE(dlg.ShowNoExpressionsPanel());
  EXPECT_FALSE(dlg.RenameAndDeleteEnabled());

  dlg.MemoText = "  x1 * 3 ";
  dlg.DefineVariable(0, std::make_unique<TVariableObject>(el, std::string(), ksfield::BusPUVolt, 0, true, false));
  EXPECT_TRUE(dlg.VariableOptionsEnabled(0));
  EXPECT_FALSE(dlg.VariableOptionsEnabled(1));
  dlg.AskName = Script({"label", "Triple"});  // the other kind's name is refused, then taken
  dlg.Save();
  EXPECT_EQ(Logged("AModelExpressionalreadyexists"), 1);
  TCustomExpressionObject* e = dlg.ReturnExpressionObject();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->MyExpName, "Triple");
  EXPECT_EQ(e->Expression, "x1 * 3");
  bool valid = false;
  std::string error;
  EXPECT_EQ(e->Evaluate(valid, false, error), 6);

  dlg.SetInfo(nullptr);
  dlg.SaveAs();  // a cancelled box reports the missing name
  EXPECT_EQ(Logged("NonamespecifiedforModelExpression"), 1);
  EXPECT_EQ(data.CustomExpressionObjectList.Count(), 1);
}

TEST_F(ExpressionDialog, RenameDeleteAndDroppedEdits) {
  bool created = false;
  TCustomExpressionObject* a = data.CustomExpressionObjectList.FindExpression("Alpha", true, created);
  data.CustomExpressionObjectList.FindExpression("Beta", true, created);
  a->SetExpressionText("1");
  TExpressionDialogPresenter dlg(model, false);
  dlg.ChooseName("alpha");
  EXPECT_EQ(dlg.ReturnExpressionObject(), a);
  dlg.MemoText = "2";
  dlg.ChooseName("Beta");  // unsaved edits are dropped
  dlg.ChooseName("Alpha");
  EXPECT_EQ(dlg.MemoText, "1");

  dlg.AskName = Script({"ALPHA"});
  dlg.Rename();
  EXPECT_EQ(a->MyExpName, "Alpha");
  dlg.AskName = Script({"beta", "Zeta"});
  dlg.Rename();
  EXPECT_EQ(Logged("AModelExpressionalreadyexists"), 1);
  EXPECT_EQ(a->MyExpName, "Zeta");
  EXPECT_EQ(dlg.Names(), (std::vector<std::string>{"Beta", "Zeta"}));

  dlg.Delete();  // confirmed by the default answer
  EXPECT_EQ(dlg.Names(), std::vector<std::string>{"Beta"});
  EXPECT_EQ(dlg.ReturnExpressionObject(), nullptr);
}

TEST_F(ExpressionDialog, LookupTablePopupAndGridColumns) {
  TExpressionDialogPresenter dlg(model, false);
  dlg.Working->Style = ceosLookup;
  dlg.Working->Lookup.SetX1Dimension(3);
  dlg.LastRow = 1;
  dlg.LastCol = 1;
  EXPECT_EQ(dlg.TableColumns(), 2);
  EXPECT_EQ(dlg.TableRows(), 4);
  EXPECT_TRUE(dlg.InsertRowEnabled());
  EXPECT_TRUE(dlg.DeleteRowEnabled());
  EXPECT_FALSE(dlg.InsertColumnEnabled());  // 1D lookup
  EXPECT_FALSE(dlg.DeleteColumnEnabled());
  dlg.Working->Lookup.SetX1Dimension(50);
  EXPECT_FALSE(dlg.InsertRowEnabled());
  dlg.Working->Lookup.SetX2Dimension(2);
  EXPECT_TRUE(dlg.InsertColumnEnabled());
  EXPECT_TRUE(dlg.DeleteColumnEnabled());

  TExpressionDialogPresenter text(model, true);
  EXPECT_FALSE(text.LookupPageOffered());
  EXPECT_EQ(ModelExpressionGridColumns(false).size(), 6u + 32u + 1u);
  EXPECT_EQ(ModelExpressionGridColumns(true).size(), 5u + 32u + 1u);
  EXPECT_EQ(ModelExpressionGridColumns(false)[4].Field, ksfield::CustomExpressionStyle);
}

}  // namespace
