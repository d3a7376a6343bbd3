#include "ui/core/FormStyles.h"

#include <gtest/gtest.h>

namespace {

TEST(FormStyles, EachStoreKeepsTheOtherGroups) {
  TRootDialogNonKsFormDefaultStyleList list;
  list.StoreDimensions("TA", 300, 200, 10, 20);
  list.StoreDisplayMode("TA", 3);
  list.StoreTransparency("TA", true, 204);
  const TRootDialogNonKsFormDefaultStyle* e = list.Find("TA");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->DimensionsStored && e->DefaultStyleStored && e->AlphaBlendStored);
  EXPECT_EQ(e->DimWidth, 300);
  EXPECT_EQ(e->DefaultStyle, 3);
  EXPECT_EQ(e->AlphaBlendValue, 204);
  list.ForgetTransparency();
  EXPECT_FALSE(list.Find("TA")->AlphaBlendStored);
  EXPECT_TRUE(list.Find("TA")->DimensionsStored);
  EXPECT_EQ(list.Find("TB"), nullptr);
}

TEST(FormStyles, RegisteredModeNeverOverridesAnEntry) {
  GetDefaultStyleList().Clear();
  GetDefaultStyleList().StoreDimensions("TGridCust", 1, 1, 0, 0);
  RegisterDefaultDisplayMode("TGridCust", 1);
  EXPECT_FALSE(GetDefaultStyleList().Find("TGridCust")->DefaultStyleStored);
  RegisterDefaultDisplayMode("TOther", 1);
  EXPECT_EQ(GetDefaultStyleList().Find("TOther")->DefaultStyle, 1);
  GetDefaultStyleList().Clear();
}

TEST(FormStyles, DisplayModeNames) {
  EXPECT_EQ(DisplayModeName(1), "Free-Floating on Top");
  EXPECT_EQ(DisplayModeName(2), "Free-Floating");
  EXPECT_EQ(DisplayModeName(3), "In Container Window");
  EXPECT_EQ(DisplayModeName(0), "");
  EXPECT_EQ(DisplayModeName(4), "");
}

TEST(FormStyles, RestorePlanByBorder) {
  TRootDialogNonKsFormDefaultStyle e;
  e.DimensionsStored = true;
  struct TCase {
    TBorderKind border;
    bool maximized, size, position;
  };
  const TCase cases[] = {{TBorderKind::Sizeable, false, true, true},
                         {TBorderKind::Dialog, false, false, true},
                         {TBorderKind::None, false, false, false},
                         {TBorderKind::Sizeable, true, false, false}};
  for (const TCase& c : cases) {
    const TDimensionsPlan p = PlanRestoreDimensions(&e, c.maximized, c.border);
    EXPECT_EQ(p.SetSize, c.size);
    EXPECT_EQ(p.SetPosition, c.position);
  }
  EXPECT_FALSE(PlanRestoreDimensions(nullptr, false, TBorderKind::Sizeable).SetPosition);
}

}  // namespace
