// Switched shunt control groups: common band and targets, member order, retention, the
// coordinated change and the oscillation fix; the list of the shunts of a bus.
#include <gtest/gtest.h>

#include <string>

#include "case/base/YBus.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct TShuntGroups : ::testing::Test {
  TFactoryOptions options;
  TPowerSystem ps{"groups"};
  TCaseBuilder b{ps};
  TSwitchedSHunt* one = nullptr;
  TSwitchedSHunt* two = nullptr;
  TSwitchedShuntControlGroup group;
  TYBusStorage unbuilt;
  void SetUp() override {
    b.Bus(1).Shunt(1, "1", 0).Shunt(1, "2", 0);
    one = b.LastBus()->ShuntList->Item(0);
    two = b.LastBus()->ShuntList->Item(1);
    group.RegulatedBus = b.LastBus();
    for (TSwitchedSHunt* s : {one, two}) {
      s->fnblocks = 1;
      s->blocks[1] = 0.25f;
      s->steps[1] = 2;
      s->fVLow = 0.95f;
      s->fVHigh = 1.05f;
      s->PRIVATE_Vdesired = 1.0f;
    }
  }
};
}  // namespace

TEST_F(TShuntGroups, CommonBandTargetsAndRetention) {
  one->fVLow = 0.98f;
  one->fVHigh = 1.04f;
  two->fVLow = 0.99f;
  two->fVHigh = 1.05f;
  two->PRIVATE_Vdesired = 1.005f;
  group.AddShuntToGroup(one, true);
  EXPECT_FALSE(group.IShouldBeRetained());  // one online member alone
  group.AddShuntToGroup(two, true);
  EXPECT_TRUE(group.IShouldBeRetained());
  group.DetermineRangeParameters();
  EXPECT_FLOAT_EQ(group.VLow, 0.99f);
  EXPECT_FLOAT_EQ(group.VHigh, 1.04f);
  EXPECT_FLOAT_EQ(group.VDesired, 1.005f);
  two->PRIVATE_Vdesired = 1.02f;
  group.DetermineRangeParameters();
  EXPECT_FLOAT_EQ(group.VDesired, (1.04f + 0.99f) / 2);
  EXPECT_EQ(one->SSControlGroup, &group);
  two->fVLow = 1.045f;  // no common band
  group.HasAlreadySentControlConflictWarning = false;
  group.DetermineRangeParameters();
  EXPECT_FALSE(group.Enabled);
  EXPECT_EQ(group.GroupErrorType, sscgnetBadRange);
  group.SetAllShuntGroupPointersToNil();
  EXPECT_EQ(one->SSControlGroup, nullptr);
}

TEST_F(TShuntGroups, MemberOrderDiscreteFirstThenShares) {
  one->SetConMode(2, true);
  two->SetConMode(1, true);
  group.AddShuntToGroup(one, false);
  group.AddShuntToGroup(two, false);
  EXPECT_EQ(group.ShuntList.front(), two);  // the discrete member leads
  TSwitchedShuntControlGroup shares;
  two->SetConMode(2, true);
  one->fVarRegulationSharing = 1;
  two->fVarRegulationSharing = 2;
  shares.AddShuntToGroup(one, false);
  shares.AddShuntToGroup(two, false);
  EXPECT_EQ(shares.ShuntList.front(), two);
  EXPECT_EQ(shares.GetIndexOfShunt(one), 1);
}

TEST_F(TShuntGroups, CoordinatedChangeRedispatchesDiscreteMembers) {
  for (TSwitchedSHunt* s : {one, two}) {
    s->SetConMode(1, true);
    s->PRIVATE_NomValue = 0.25f;
    group.AddShuntToGroup(s, true);
  }
  double actual = 0, estimate = 0;
  EXPECT_TRUE(group.ChangeShunt(0.25, false, unbuilt, actual, false, 0.25, 0.25, estimate));
  EXPECT_NEAR(group.ShuntList[0]->PRIVATE_NomValue, 0.5, 1e-6);
  EXPECT_NEAR(group.ShuntList[1]->PRIVATE_NomValue, 0.25, 1e-6);
  EXPECT_NEAR(actual, 0.25, 1e-6);
  EXPECT_NEAR(estimate, 0.75, 1e-6);
  EXPECT_FALSE(group.ChangeShunt(0.00001, false, unbuilt, actual, false, 0, 0, estimate));  // below 0.01 Mvar
  // A member asked through its own change hands it to its group.
  EXPECT_TRUE(one->ChangeShunt(-0.5, false, unbuilt, actual, false, -0.5, -0.5, true, estimate));
  EXPECT_NEAR(group.GetTotalNominalMVar(), 0.25, 1e-6);
}

TEST_F(TShuntGroups, ContinuousMembersShareTheRest) {
  for (TSwitchedSHunt* s : {one, two}) {
    s->SetConMode(2, true);
    s->fnblocks = 0;
    s->PRIVATE_MaxContinuousElement = 1.0f;
    s->PRIVATE_MinContinuousElement = -1.0f;
    s->PRIVATE_BooByte = 1;  // continuous element in use
  }
  one->fVarRegulationSharing = 2;
  two->fVarRegulationSharing = 1;
  group.AddShuntToGroup(one, true);
  group.AddShuntToGroup(two, true);
  double actual = 0, estimate = 0;
  EXPECT_TRUE(group.ChangeShunt(0.3, false, unbuilt, actual, false, 0.3, 0.3, estimate));
  EXPECT_NEAR(one->PRIVATE_NomValue, 0.2, 1e-6);
  EXPECT_NEAR(two->PRIVATE_NomValue, 0.1, 1e-6);
}

TEST_F(TShuntGroups, OscillationDisablesTheGroupAndTheListAnswersForItsShunts) {
  group.AddShuntToGroup(one, true);
  for (double del : {0.1, -0.1, 0.1, -0.1}) group.FixOscillations(del);
  EXPECT_FALSE(group.Enabled);
  EXPECT_EQ(group.GroupErrorType, sscgnetOscillating);

  TSwitchedShuntList& list = *b.LastBus()->ShuntList;
  one->fnblocks = 2;
  one->blocks[1] = -0.3f;
  one->steps[1] = 1;
  one->blocks[2] = 0.2f;
  one->steps[2] = 1;
  two->blocks[1] = 0.1f;
  EXPECT_NEAR(list.TotalMVACapacityPU(false, false), 0.5, 1e-6);
  EXPECT_TRUE(list.Online());
  EXPECT_EQ(list.GetFirstControllableSS(), nullptr);  // both fixed
  two->SetConMode(1, true);
  EXPECT_EQ(list.GetFirstControllableSS(), two);
  EXPECT_EQ(list.SSFind(" 1"), one);
}
