#include <gtest/gtest.h>

#include "objects/modelcriteria/ModelCriteria.h"
#include "objects/modelcriteria/ModelResultOverride.h"

namespace {
// The case model reaches its result overrides through the front this folder installs.
TEST(ModelCriteriaFront, TheCaseModelAnswersThroughTheInstalledFront) {
  InstallModelCriteriaFront();
  TKsDataModel model;
  bool added = false;
  TKsObject* mro = model.AddOrReturnModelResultOverride("M1", added);
  ASSERT_NE(mro, nullptr);
  EXPECT_TRUE(added);
  EXPECT_EQ(model.AddOrReturnModelResultOverride("M1", added), mro);
  EXPECT_FALSE(added);
  EXPECT_EQ(model.ReturnModelResultOverride("M1"), mro);
  TKsObject device;
  double analog = 1;
  bool flag = true;
  EXPECT_EQ(model.GetAnalogAndBooleanValueFromModelResultOverride(&device, analog, flag), nullptr);
  EXPECT_FALSE(model.ModelObjectHasEnabledModelResultOverride(&device));
  EXPECT_FALSE(model.CheckModelConditionsAndFiltersForBaseCase());  // no criteria yet
  EXPECT_TRUE(model.RemoveModelResultOverride(mro));
  EXPECT_EQ(model.ReturnModelResultOverride("M1"), nullptr);
  SetModelCriteriaFront(nullptr);
}
}  // namespace
