#include "objects/criteria/ModelField.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/UiServices.h"

namespace {
class TFieldModel : public TKsGenericDataModel {
  KS_DATA_MODEL_CLASS(TFieldModel, TKsGenericDataModel)
 public:
  std::vector<TKsObject*> items;
  std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                     const TKsObject* filter) override {
    if (cls != &TCritItem::ClassObject) return TKsGenericDataModel::GetListOf(cls, how, filter);
    return std::make_unique<std::vector<TKsObject*>>(items);
  }
};
KS_DATA_MODEL_CLASS_IMPL(TFieldModel)

class ModelFieldTest : public TCriteriaTest {
 protected:
  static std::string Caption(TSGFieldType field) {
    std::int32_t maxLoc = 0;
    return TCritItem::ClassObject.SGGetFieldAvail(field, 0, maxLoc, nullptr);
  }
};

TEST_F(ModelFieldTest, ChoosesAnObjectAndAField) {
  auto a = Item(1), b = Item(2);
  TFieldModel model;
  model.items = {a.get(), b.get()};
  TModelFieldPresenter p(&model, {&TCritArea::ClassObject, &TCritItem::ClassObject}, false);
  EXPECT_EQ(TModelFieldPresenter::TotalDigits, 8);
  p.SetInfo(b.get(), ksfield::BusPUVolt, 0);
  EXPECT_EQ(p.ElementIndex, 1);
  EXPECT_EQ(p.ChosenObject, b.get());
  EXPECT_TRUE(p.BlankEnabled);
  std::string message;
  EXPECT_TRUE(p.Validate(message));
  std::unique_ptr<TVariableObject> field;
  p.ReturnModelField(mrOk, field);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->ksobject, b.get());
  EXPECT_EQ(field->sgFieldType(), ksfield::BusPUVolt);
  p.ReturnModelField(mrCancel, field);
  EXPECT_TRUE(field);
  p.ReturnModelField(mrNo, field);  // Remove
  EXPECT_FALSE(field);
  p.FieldChanged("nothing of that name");
  EXPECT_FALSE(p.Validate(message));
}

TEST_F(ModelFieldTest, CustomMonitorRoundTrip) {
  auto a = Item(1);
  TFieldModel model;
  model.items = {a.get()};
  TModelFieldPresenter p(&model, {&TCritItem::ClassObject}, true);
  TBasicCustomMonitor given("Watch", &model);
  given.SetTheObjectType(&TCritItem::ClassObject);
  given.SetTheField(ksfield::BusPUVolt);
  given.SetIncValueToCheck(5);
  p.SetInfoForCustomMonitor(&given);
  EXPECT_EQ(p.MonitorName, "Watch");
  EXPECT_FALSE(p.SpecificObject);
  EXPECT_EQ(p.FieldText, Caption(ksfield::BusPUVolt));
  EXPECT_DOUBLE_EQ(p.IncreaseValue, 5);
  p.ElementTypeChanged(0);  // a new element type clears the thresholds
  EXPECT_DOUBLE_EQ(p.IncreaseValue, 0);
  p.FieldChanged(Caption(ksfield::BusNum));
  p.Categories = "b, a";
  TBasicCustomMonitor* out = p.ReturnCustomMonitor();
  EXPECT_EQ(out->TheField(), ksfield::BusNum);
  EXPECT_EQ(out->CategoryList().Items, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(given.TheField(), ksfield::BusPUVolt);  // the given monitor is not changed
  std::string message;
  EXPECT_TRUE(p.RenameMonitor("Watch", nullptr, message));
}
}  // namespace
