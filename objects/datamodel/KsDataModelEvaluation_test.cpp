#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "objects/datamodel/KsDataModel.h"

using ::testing::ElementsAre;

namespace {
TEST(EvaluationCaches, BaseCacheLivesForTheOutermostBracket) {
  TKsDataModel model;
  TKsObject a, b;
  double v = 0;
  model.StoreExpressionObjectValue(&a, 1);  // no cache: nothing kept
  EXPECT_FALSE(model.CanGetExpressionObjectValue(&a, v));
  model.CreateExpressionObjectEvalDict();
  model.CreateExpressionObjectEvalDict();
  model.StoreExpressionObjectValue(&a, 2);
  model.DestroyExpressionObjectEvalDict();
  ASSERT_TRUE(model.CanGetExpressionObjectValue(&a, v));  // the inner close keeps it
  EXPECT_EQ(v, 2);
  model.DestroyExpressionObjectEvalDict();
  EXPECT_FALSE(model.CanGetExpressionObjectValue(&a, v));
  EXPECT_EQ(model.ExpressionObjectEvalDict, nullptr);
  model.DestroyExpressionObjectEvalDict();  // unmatched: stays at 0
  EXPECT_EQ(model.ExpressionObjectEvalLevel, 0);

  // The contingency cache answers first and the base cache receives every value too.
  model.CreateExpressionObjectEvalDict();
  model.StoreExpressionObjectValue(&a, 3);
  bool wasInUse = true;
  model.CreateCTGExpressionObjectEvalDictAndAllowUse(wasInUse);
  EXPECT_FALSE(wasInUse);
  model.StoreExpressionObjectValue(&b, 4);
  (*model.CTGExpressionObjectEvalDict)[&a] = 5;
  ASSERT_TRUE(model.CanGetExpressionObjectValue(&a, v));
  EXPECT_EQ(v, 5);
  model.CreateCTGExpressionObjectEvalDictAndAllowUse(wasInUse);  // already in use: kept
  EXPECT_TRUE(wasInUse);
  EXPECT_EQ(model.CTGExpressionObjectEvalDict->size(), 2u);
  model.ClearCTGExpressionObjectEvalDictAndAllowUse();
  EXPECT_TRUE(model.UseCTGExpressionObjectEvalDict);
  ASSERT_TRUE(model.CanGetExpressionObjectValue(&b, v));  // from the base cache
  EXPECT_EQ(v, 4);
  model.DestroyCTGExpressionObjectEvalDict();
  EXPECT_FALSE(model.UseCTGExpressionObjectEvalDict);
  model.ClearCTGExpressionObjectEvalDictAndAllowUse();  // without a cache: stays out of use
  EXPECT_FALSE(model.UseCTGExpressionObjectEvalDict);
  model.DestroyExpressionObjectEvalDict();
}

struct TMap : TKsColorMap {
  TMap(std::string n, bool v) : name(std::move(n)), valueMap(v) {}
  std::string name;
  bool valueMap;
  std::string became;
  std::string Name() const override { return name; }
  bool ValueMap() const override { return valueMap; }
  void AssignFrom(const TKsColorMap& source) override { became = source.Name(); }
  void SetToPredefined(int index) override { became = KsPredefinedColorMapNames()[static_cast<std::size_t>(index)]; }
};

TEST(ColorMaps, NamedFoundAndAssigned) {
  TKsDataModel model;
  model.DataModelColorMaps.push_back(std::make_unique<TMap>("Heat", false));
  model.DataModelColorMaps.push_back(std::make_unique<TMap>(" Zones ", true));
  ASSERT_EQ(KsPredefinedColorMapNames().size(), 30u);
  std::vector<std::string> names{"stale"};
  model.FillColorMapString(names, 1);
  EXPECT_THAT(names, ElementsAre(" Zones "));
  model.FillColorMapString(names, 0);
  ASSERT_EQ(names.size(), 31u);
  EXPECT_EQ(names[0], "Heat");
  EXPECT_EQ(names[1], "Blue=low, Red=High");
  EXPECT_EQ(names.back(), "IntegerA 16 Color");
  model.FillColorMapString(names, 2);
  EXPECT_EQ(names.size(), 32u);

  EXPECT_EQ(model.FindColorMap("zones"), model.DataModelColorMaps[1].get());
  EXPECT_EQ(model.FindColorMap("Nothing"), nullptr);
  TMap dest("Dest", false);
  struct TCase {
    const char* source;
    int def;
    const char* became;
  } cases[] = {{" heat", -1, "Heat"}, {"discrete 10 green", -1, "Discrete 10 Green"}, {"Nothing", 2,
               "Blue to Red. Highlight Limit"}, {"Nothing", -1, ""}, {"Nothing", 99, ""}};
  for (const TCase& c : cases) {
    dest.became.clear();
    model.SetColorMapTo(dest, c.source, c.def);
    EXPECT_EQ(dest.became, c.became) << c.source << " " << c.def;
  }
}

// Without the model-criteria layer nothing is evaluated and no override exists.
TEST(ModelCriteriaFront, DefaultsAnswerNone) {
  TKsDataModel model;
  bool added = true;
  EXPECT_EQ(model.AddOrReturnModelResultOverride("x", added), nullptr);
  EXPECT_FALSE(added);
  double analog = 1;
  bool flag = true;
  EXPECT_EQ(model.GetAnalogAndBooleanValueFromModelResultOverride(nullptr, analog, flag), nullptr);
  EXPECT_EQ(analog, 0);
  EXPECT_FALSE(model.CheckModelConditionsAndFiltersForBaseCase());
}
}  // namespace
