#include "objects/modelcriteria/ModelCriteriaDialogs.h"

#include <deque>

#include <gtest/gtest.h>

#include "objects/modelcriteria/ModelCriteriaTestSupport.h"
#include "platform/UiServices.h"

namespace {

class CriteriaDialogs : public ::testing::Test {
 protected:
  void SetUp() override { ClearAutomationMessages(); }
  void TearDown() override { ClearAutomationMessages(); }
  // Answers the name boxes from a script, then as a cancelled box.
  TAskNameFn Script(std::deque<std::string> answers) {
    return [answers = std::move(answers)](const std::string&, const std::string&, const std::string& start) mutable {
      if (answers.empty()) return start;
      std::string a = answers.front();
      answers.pop_front();
      return a;
    };
  }
  static bool Logged(const std::string& keyPart) {
    for (const std::string& m : GetAutomationMessages())
      if (m.find(keyPart) != std::string::npos) return true;
    return false;
  }
  TCritTestModel model;
  TModelCriteriaData& data = model.Criteria();
  TCritTestElement* el = model.Add(1, 5);
};

TEST_F(CriteriaDialogs, ConditionNameRow) {
  TModelConditionDialogPresenter dlg(model, true);
  EXPECT_TRUE(dlg.ShowNoneDefinedPanel());
  EXPECT_FALSE(dlg.RenameAndDeleteEnabled());
  dlg.Save();  // nothing selected: Save As, and a cancelled box creates nothing
  EXPECT_TRUE(Logged("NonamespecifiedforModelCondition"));
  EXPECT_EQ(data.DataModelConditionList.Count(), 0);

  model.AddFilter("Taken", filtAnd);
  dlg.SetElementType(&TCritTestElement::ClassObject);
  dlg.ChosenObject = el;
  dlg.EvaluateInCTGRef = true;
  dlg.AskName = Script({"taken", "  Cond  "});
  dlg.SaveAs();
  EXPECT_TRUE(Logged("AModelFilteralreadyexists"));
  ASSERT_NE(dlg.Selected(), nullptr);
  auto* c = static_cast<TModelCondition*>(dlg.Selected());
  EXPECT_EQ(c->fName, "Cond");
  EXPECT_EQ(c->KsObject, el);
  EXPECT_EQ(c->Filter->fKsObjectType, &TCritTestElement::ClassObject);
  EXPECT_EQ(c->EvaluateInCTGRef, 1);
  EXPECT_TRUE(dlg.RenameAndDeleteEnabled());

  dlg.AskName = Script({"COND"});  // its own name in other case: nothing changes
  dlg.Rename();
  EXPECT_EQ(c->fName, "Cond");
  dlg.AskName = Script({"Alpha"});
  dlg.Rename();
  EXPECT_EQ(dlg.Names(), std::vector<std::string>{"Alpha"});

  // The none entry: no object, a filter without type.
  dlg.SetElementType(nullptr);
  EXPECT_FALSE(dlg.FilterPartShown());
  EXPECT_TRUE(dlg.TryOK());
  EXPECT_EQ(c->KsObject, nullptr);
  EXPECT_EQ(c->Filter->fKsObjectType, nullptr);
}

TEST_F(CriteriaDialogs, DeletingAConditionUnlinksFilterRows) {
  TModelCondition* c = model.AddCondition("Used", el);
  TModelFilter* f = model.AddFilter("F", filtAnd);
  f->AddModelConditionEntry(c, false, 1.5, -1);

  TModelConditionDialogPresenter cdlg(model, true);
  cdlg.SetInfo(c);
  cdlg.Delete();  // confirmed by the default answer
  EXPECT_EQ(data.DataModelConditionList.Count(), 0);
  EXPECT_TRUE(f->ModelFilterCondition(0)->Unlinked());

  TModelFilterDialogPresenter fdlg(model, true);
  fdlg.SetInfo(f);
  ASSERT_EQ(fdlg.Rows.size(), 1u);
  EXPECT_EQ(fdlg.RowText(fdlg.Rows[0]), "UNLINKED: Used");
  EXPECT_DOUBLE_EQ(fdlg.Rows[0].DelaySeconds, 1.5);
  EXPECT_FALSE(fdlg.TryOK());
  EXPECT_TRUE(Logged("Amodelconditionmustbechosenfor"));
}

TEST_F(CriteriaDialogs, FilterRows) {
  for (const char* name : {"A", "B", "C", "D", "E"}) model.AddCondition(name, el);
  TModelFilterDialogPresenter dlg(model, true);
  ASSERT_EQ(dlg.Rows.size(), 1u);  // a new dialog shows one row
  EXPECT_FALSE(dlg.DeleteRow(0));
  EXPECT_TRUE(Logged("MustHaveOneCondition"));
  EXPECT_FALSE(dlg.LogicEnabled());
  dlg.Logic = filtNand;
  EXPECT_TRUE(dlg.LogicEnabled());

  dlg.Rows[0].CriterionName = "A";
  for (const char* name : {"B", "C", "D", "E"}) dlg.AddRow({name, false, false, 0});
  EXPECT_FALSE(dlg.DeleteRows("2,x"));
  EXPECT_TRUE(dlg.DeleteRows("2, 4"));
  std::string left;
  for (const auto& r : dlg.Rows) left += r.CriterionName;
  EXPECT_EQ(left, "ACE");

  dlg.Rows[1].Negated = true;
  dlg.Rows[2].DelaySeconds = 3;
  dlg.AskName = Script({"NewFilter"});
  dlg.Save();  // nothing selected: Save As
  auto* f = static_cast<TModelFilter*>(dlg.Selected());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->FilterType, filtNand);
  ASSERT_EQ(f->ModelConditionCount(), 3);
  EXPECT_TRUE(f->ModelFilterCondition(1)->fIsNegated);
  EXPECT_DOUBLE_EQ(f->ModelFilterCondition(2)->GetTimeInSeconds(), 3);
}

TEST_F(CriteriaDialogs, OKRefusesAFilterThatLoopsBackToItself) {
  TModelFilter* a = model.AddFilter("A", filtAnd);
  a->AddModelConditionByName("B", false, 0, -1);  // B does not exist yet: unlinked
  TModelFilter* b = model.AddFilter("B", filtAnd);
  b->AddModelConditionByName("A", false, 0, -1);
  data.DataModelFilterList.PerformCircularReferenceChecks();

  TModelFilterDialogPresenter dlg(model, true);
  dlg.SetInfo(a);
  EXPECT_TRUE(dlg.CircularErrorShown());
  EXPECT_EQ(dlg.CircularText, "Condition filters loop back to this filter");
  ASSERT_EQ(dlg.Rows.size(), 1u);
  EXPECT_TRUE(dlg.Rows[0].IsModelFilter);
  EXPECT_FALSE(dlg.TryOK());

  // Without a list the dialog edits the filter handed in.
  TModelFilterDialogPresenter loose(model, false);
  EXPECT_FALSE(loose.TryOK());  // its one row names nothing
  loose.Rows[0] = {"B", true, false, 0};
  EXPECT_TRUE(loose.TryOK());
}

}  // namespace
