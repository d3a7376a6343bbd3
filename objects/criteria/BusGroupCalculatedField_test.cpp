#include "objects/criteria/BusGroupCalculatedField.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"

namespace {
// A grouping object holding some items (as an area holds its buses).
class TCalcArea : public TKsObject {
  KS_CLASS(TCalcArea, TKsObject)
 public:
  std::vector<TKsObject*> members;
  void SecondaryFilterClassObjects(TKsObjectClass cls, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override {
    if (cls == &TCritItem::ClassObject)
      for (TKsObject* m : members) CheckSecondaryFilterObject(m, filter, W, n);
  }
};
KS_CLASS_IMPL(TCalcArea, .Name = "CalcArea")

class TCalcModel : public TKsGenericDataModel {
  KS_DATA_MODEL_CLASS(TCalcModel, TKsGenericDataModel)
 public:
  std::vector<TKsObject*> items;
  std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                     const TKsObject* filter) override {
    if (cls != &TCritItem::ClassObject) return TKsGenericDataModel::GetListOf(cls, how, filter);
    auto list = std::make_unique<std::vector<TKsObject*>>();
    for (TKsObject* o : items)
      if (MeetsAuxFilter(*o, how, filter)) list->push_back(o);
    return list;
  }
};
KS_DATA_MODEL_CLASS_IMPL(TCalcModel)

class CalculatedFieldTest : public TCriteriaTest {
 protected:
  void SetUp() override {
    TCriteriaTest::SetUp();
    for (int n : {-5, 3, 1, 7}) {
      owned.push_back(Item(n));
      model.items.push_back(owned.back().get());
    }
    area.members = {owned[0].get(), owned[1].get(), owned[2].get()};
  }
  void TearDown() override {
    GlobalCalculatedFieldList().ClearAll();
    TCriteriaTest::TearDown();
  }
  TBGCalculatedField* Field(TBGCalculatedFieldOperation op) {
    TKsOwned<TBGCalculatedField> f(new TBGCalculatedField("F", &model, &TCritItem::ClassObject));
    f->Operation = op;
    f->UseSGFieldType = ksfield::BusNum;
    return GlobalCalculatedFieldList().Add(std::move(f));
  }
  std::vector<TKsOwned<TCritItem>> owned;
  TCalcModel model;
  TCalcArea area;
};

TEST_F(CalculatedFieldTest, Aggregates) {
  struct {
    TBGCalculatedFieldOperation op;
    std::vector<double> values;
    double expected;
  } cases[] = {
      {bgcfoMedian, {4, 1, 3, 2}, 2.5},  {bgcfoMedian, {5, 1, 3}, 3},         {bgcfoVariance, {2, 4, 4, 4, 5, 5, 7, 9}, 4},
      {bgcfoStdDev, {2, 4, 4, 4, 5, 5, 7, 9}, 2}, {bgcfoMinimum, {3, -1, 2}, -1}, {bgcfoMaximum, {3, -1, 2}, 3},
      {bgcfoSum, {3, -1, 2}, 4},           {bgcfoAverage, {3, -1, 1}, 1},      {bgcfoCount, {3, -1}, 2},
      {bgcfoAverage, {}, 0},
  };
  for (auto& c : cases) EXPECT_DOUBLE_EQ(AggregateCalculatedFieldValues(c.op, c.values), c.expected) << c.op;
}

TEST_F(CalculatedFieldTest, OverAGroupAndOverTheClass) {
  TBGCalculatedField* count = Field(bgcfoCount);
  AddCondition(count->Filter.get(), "BusNum > 2");
  EXPECT_EQ(Trim(count->GetTheValueAsString(area, 8, 2)), "1");  // only 3 of -5, 3, 1 meets it
  count->UseTheFilter = false;
  EXPECT_EQ(Trim(count->GetTheValueAsString(area, 8, 2)), "3");

  TBGCalculatedField* minimum = Field(bgcfoMinimum);
  EXPECT_EQ(Trim(minimum->GetTheValueAsString(area, 8, 2)), "-5");  // an integer stays an integer
  minimum->UseAbsoluteValue = true;
  EXPECT_EQ(Trim(minimum->GetTheValueAsString(area, 8, 2)), "1");
  TBGCalculatedField* average = Field(bgcfoAverage);
  EXPECT_EQ(Trim(average->GetTheValueAsString(area, 8, 2)), "-0.33");
  // On a row of the aggregated class itself: every item of the model.
  EXPECT_EQ(Trim(average->GetTheValueAsString(*owned[3], 8, 2)), "1.50");
  // Through the object's own field 1436 at the field's position in the list.
  EXPECT_EQ(Trim(owned[3]->SGGetField(ksfield::CalcField, 2, 8, 2)), "1.50");

  // Blank entries: ignored, or counted as zeros.
  owned[0]->FHasNumber = false;
  average->TreatBlankEntries = bgcfbeIgnore;
  EXPECT_EQ(Trim(average->GetTheValueAsString(area, 8, 2)), "2.00");
  average->TreatBlankEntries = bgcfbeAsZeros;
  EXPECT_EQ(Trim(average->GetTheValueAsString(area, 8, 2)), "1.33");
  TBGCalculatedField* text = Field(bgcfoSum);
  text->UseSGFieldType = ksfield::BusName;  // not numeric: blank
  EXPECT_EQ(text->GetTheValueAsString(area, 8, 2), "");
}

TEST_F(CalculatedFieldTest, FieldsAndOperationTexts) {
  TBGCalculatedField* f = Field(bgcfoSum);
  struct {
    const char* text;
    TBGCalculatedFieldOperation expected;
  } cases[] = {{"m", bgcfoSum}, {"s", bgcfoSum}, {"max", bgcfoMaximum}, {"MEDIAN", bgcfoMedian},
               {"min", bgcfoMinimum}, {"stddev", bgcfoStdDev}, {"sum", bgcfoSum}, {" count", bgcfoCount},
               {"", bgcfoCount}, {"avg", bgcfoAverage}, {"var", bgcfoVariance}};
  for (const auto& c : cases) {
    EXPECT_TRUE(f->PutData(ksfield::BGCalcFieldOperation, c.text, "", 0));
    EXPECT_EQ(f->Operation, c.expected) << c.text;
  }
  EXPECT_TRUE(f->PutData(ksfield::BGCalcFieldBlankEntries, "ignore", "", 0));
  EXPECT_EQ(f->TreatBlankEntries, bgcfbeIgnore);
  EXPECT_TRUE(f->PutData(ksfield::VariableName, "BusPUVolt", "", 0));
  EXPECT_EQ(f->SGGetField(ksfield::VariableName, 0, 0, 0), "BusPUVolt");
  EXPECT_TRUE(f->PutData(ksfield::FilterLogic, "or", "", 0));
  EXPECT_EQ(f->Filter->FilterType, filtOr);
  EXPECT_EQ(f->SGGetField(ksfield::WhoAmI, 0, 0, 0), "F");
}

TEST_F(CalculatedFieldTest, StoredForm) {
  TBGCalculatedField* count = Field(bgcfoCount);
  count->Name = "Counted";
  AddCondition(count->Filter.get(), "BusNum > 2");
  TBGCalculatedField* sum = Field(bgcfoSum);
  sum->UseTheFilter = false;
  for (int version : {300, 198, 194}) {
    TMemoryStream s;
    GlobalCalculatedFieldList().WriteInfo(s, version);
    TBGCalculatedFieldList back;
    s.SetPosition(0);
    back.ReadInfo(&model, s, version);
    EXPECT_EQ(s.Remaining(), 0) << version;
    ASSERT_EQ(back.Count(), version >= 199 ? 2 : 1) << version;
    TBGCalculatedField* b = back.Item(back.Count() - 1);
    EXPECT_EQ(b->Operation, bgcfoSum);
    EXPECT_EQ(b->UseTheFilter, version < 195);  // before 195 the flag reads back true
    EXPECT_EQ(b->UseSGFieldType, ksfield::BusNum);
    if (version >= 199) {
      EXPECT_EQ(back.FindCalculatedField(" counted ")->Filter->Count(), 1);
    }
  }
}
}  // namespace
