#include "objects/criteria/FilterObjectForm.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class FilterDialogTest : public TCriteriaTest {};

TEST_F(FilterDialogTest, SortRowsAreCaptionedAndRenumbered) {
  TFilterDialogPresenter p(nullptr, &TCritItem::ClassObject, fosmSort);
  ASSERT_EQ(p.Rows.size(), 3u);
  EXPECT_EQ(p.Rows[0]->GroupCaption, "Sort by (Condition 1)");
  EXPECT_EQ(p.Rows[2]->GroupCaption, "Then by (Condition 3)");
  std::string message;
  EXPECT_TRUE(p.DeleteRow(0, message));
  EXPECT_EQ(p.Rows[0]->GroupCaption, "Sort by (Condition 1)");
  EXPECT_EQ(p.Rows[1]->GroupCaption, "Then by (Condition 2)");
}

TEST_F(FilterDialogTest, RowsLogicAndValidation) {
  TFilterDialogPresenter p(nullptr, &TCritItem::ClassObject, fosmFilter);
  ASSERT_EQ(p.Rows.size(), 1u);
  EXPECT_FALSE(p.LogicEnabled());  // AND with one row
  p.Logic = filtNand;
  EXPECT_TRUE(p.LogicEnabled());
  EXPECT_FALSE(p.DeleteEnabled());
  std::string message;
  EXPECT_FALSE(p.DeleteRow(0, message));  // the only row stays
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(p.IsValidFilter(message));  // no field chosen
  p.MaximumFilterConditions = 1;
  EXPECT_FALSE(p.AddRow(nullptr, message));
}

TEST_F(FilterDialogTest, NamedFiltersSaveRenameDeleteAndReturn) {
  TFilter* existing = AddFilter("Big");
  AddCondition(existing, "BusNum > 5");
  TFilterDialogPresenter p(&GlobalFilterList(), &TCritItem::ClassObject, fosmFilter);
  EXPECT_EQ(p.FilterNames, std::vector<std::string>{"Big"});
  p.SetInfo(existing);
  EXPECT_EQ(p.SelectedName, "Big");
  std::string message;
  bool again = false;
  EXPECT_FALSE(p.SaveAs("bIG", message, again));  // the name is taken whatever its case
  EXPECT_TRUE(again);
  ASSERT_TRUE(p.SaveAs(" Small ", message, again)) << message;
  EXPECT_EQ(p.SelectedName, "Small");
  TFilter* small = GlobalFilterList().FindFilter(&TCritItem::ClassObject, "Small");
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(small->SameAsOther(*existing, false));  // another name
  EXPECT_EQ(small->Count(), 1);

  ASSERT_TRUE(p.Rename("Tiny", message, again)) << message;
  EXPECT_EQ(small->Name, "Tiny");
  TKsObject* result = nullptr;
  p.ReturnFilter(true, result, nullptr);
  EXPECT_EQ(result, small);
  p.ReturnFilter(false, result, nullptr);  // Remove with a list: the filter stays
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(GlobalFilterList().Count(), 2);
  p.SetInfo(small);
  EXPECT_TRUE(p.Delete());
  EXPECT_EQ(GlobalFilterList().Count(), 1);

  // Without a list the dialog fills the caller's filter.
  TFilterDialogPresenter q(nullptr, &TCritItem::ClassObject, fosmFilter);
  q.SetInfo(existing);
  TKsObject* own = nullptr;
  q.ReturnFilter(true, own, nullptr);
  ASSERT_TRUE(KsIsA<TFilter>(own));
  EXPECT_EQ(static_cast<TFilter*>(own)->Count(), 1);
  q.ReturnFilter(false, own, nullptr);
  EXPECT_EQ(own, nullptr);
}

TEST_F(FilterDialogTest, CriteriaStringFilter) {
  auto f = TFilterDialogPresenter::MakeCriteriaStringFilter(&TCritItem::ClassObject, "BusNum > 5");
  ASSERT_EQ(f->Count(), 1);
  EXPECT_EQ(f->GetFilterCondition(0)->GetStringForStandAlone(nullptr), "BusNum > 5");
  EXPECT_EQ(TFilterDialogPresenter::MakeCriteriaStringFilter(&TCritItem::ClassObject, "")->Count(), 0);
}
}  // namespace
