#include "objects/criteria/CalculatedFieldDialog.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class CalculatedFieldDialogTest : public TCriteriaTest {
 protected:
  static std::string Caption(TSGFieldType field) {
    std::int32_t maxLoc = 0;
    return TCritItem::ClassObject.SGGetFieldAvail(field, 0, maxLoc, nullptr);
  }
};

TEST_F(CalculatedFieldDialogTest, DefineRenameAndDelete) {
  TBGCalculatedFieldList list;
  TCalculatedFieldDialogPresenter p(nullptr, {&TCritItem::ClassObject}, &list);
  EXPECT_TRUE(p.NoDefinedVisible());
  EXPECT_EQ(p.CommentLines.size(), 1u);
  std::string message;
  bool again = false;
  EXPECT_FALSE(p.SaveAs("Total", message, again));  // no field chosen
  EXPECT_NE(message.find("Specify a bus field."), std::string::npos);
  p.Operation = bgcfoCount;  // count needs no field
  EXPECT_FALSE(p.FieldGroupEnabled());
  ASSERT_TRUE(p.SaveAs("Total", message, again)) << message;
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(p.SelectedName, "Total");

  p.Operation = bgcfoSum;
  p.FieldText = Caption(ksfield::BusPUVolt);
  EXPECT_FALSE(p.SaveAs("TOTAL", message, again));  // taken, whatever the case
  EXPECT_TRUE(again);
  ASSERT_TRUE(p.SaveAs("Volts", message, again)) << message;
  EXPECT_EQ(list.Item(1)->UseSGFieldType, ksfield::BusPUVolt);
  EXPECT_FALSE(p.Rename("total", message, again));
  EXPECT_TRUE(again);
  EXPECT_TRUE(p.Rename("VOLTS", message, again));  // its own name: nothing changes
  EXPECT_EQ(list.Item(1)->Name, "Volts");
  ASSERT_TRUE(p.Rename("Voltage", message, again));
  EXPECT_EQ(list.Item(1)->Name, "Voltage");
  EXPECT_TRUE(p.Delete());
  EXPECT_EQ(list.Count(), 1);
}
}  // namespace
