#include "objects/core/KsBCDataObject.h"

#include <gtest/gtest.h>

#include "objects/core/KsCustomFields.h"

namespace {
struct TListLabels : IKsLabelManager {
  std::vector<std::string> labels;
  std::string getPrimaryLabelForObjectAsString(const TKsObject&, const std::string&, bool) override {
    return labels.empty() ? "" : labels[0];
  }
  void getLabelsForObjectByName(const TKsObject&, std::vector<std::string>& list) override {
    list.insert(list.end(), labels.begin(), labels.end());
  }
};
struct TLabelModel : IKsDataModel {
  TListLabels labels;
  IKsLabelManager* objectLabels() override { return &labels; }
};
}  // namespace

TEST(BCDataObject, CopiesLabelsMemoAndCustomValuesEachTime) {
  CustomFieldTypeDescriptions().ClearCustom();
  TLabelModel model;
  TKsDataObject live;
  TBCKsDataObject copy;
  copy.UpdateCustom(live, &model);
  EXPECT_FALSE(copy.ObjectHasAtLeastOneLabel());
  EXPECT_EQ(copy.MyBCObjectLabels, nullptr);
  EXPECT_EQ(copy.SGGetFieldObj(ksfield::Label, 0, 0, 0), "");

  model.labels.labels = {"Main", "B, C", "It's"};
  live.TheMemo = "a\r\nb";
  live.SetCustomValue(1, 4);
  live.SetCustomString(0, "s");
  copy.UpdateCustom(live, &model);
  EXPECT_EQ(copy.GetPrimaryLabel(), "Main");
  EXPECT_EQ(copy.SGGetFieldObj(ksfield::AllLabels, 0, 0, 0), "Main,'B, C',It's");
  EXPECT_EQ(copy.SGGetFieldObj(ksfield::ObjectMemo, 0, 0, 0), "a<>b");
  EXPECT_EQ(copy.SGGetFieldObj(ksfield::CustomFloat, 1, 0, 1), "4.0");
  EXPECT_EQ(copy.SGGetFieldObj(ksfield::CustomFloat, 0, 0, 1), "");
  EXPECT_EQ(copy.GetCustomString(0), "s");

  // The live object lost its values: the copy keeps none either.
  live.CustomFields.reset();
  copy.UpdateCustom(live, &model);
  EXPECT_EQ(copy.CustomFields, nullptr);
  bool defined = true;
  copy.GetCustomValue(1, defined);
  EXPECT_FALSE(defined);
}
