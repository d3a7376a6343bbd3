// Switched shunt blocks, capacity, present power and status changes against a built Y-bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/base/YBus.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct TShunts : ::testing::Test {
  TFactoryOptions options;
  TPowerSystem ps{"shunts"};
  TCaseBuilder b{ps};
  TSwitchedSHunt* shunt = nullptr;
  void SetUp() override {
    b.Bus(1).Shunt(1, "1", 0);
    shunt = b.LastShunt();
  }
  void Blocks(std::initializer_list<std::pair<float, int>> list) {
    shunt->fnblocks = 0;
    shunt->blocks.fill(0);
    shunt->steps.fill(0);
    for (const auto& [mvar, n] : list) {
      ++shunt->fnblocks;
      shunt->blocks[shunt->fnblocks] = mvar;
      shunt->steps[shunt->fnblocks] = static_cast<std::int16_t>(n);
    }
  }
  std::string Text() const {
    std::string s;
    for (int i = 1; i <= shunt->fnblocks; ++i)
      s += std::to_string(shunt->blocks[i]).substr(0, 5) + "x" + std::to_string(shunt->steps[i]) + " ";
    return s;
  }
};
}  // namespace

TEST_F(TShunts, BlockOrderPackingAndZeroBlocks) {
  Blocks({{0.10f, 2}, {-0.05f, 1}});
  EXPECT_FALSE(shunt->ValidateNegativePositiveBlockOrder());
  EXPECT_EQ(Text(), "-0.05x1 0.100x2 ");
  Blocks({{0.0f, 3}, {-0.05f, 1}});
  EXPECT_TRUE(shunt->ValidateNegativePositiveBlockOrder());  // a zero block counts as non-negative
  Blocks({{-0.05f, 1}, {0.0f, 3}, {0.10f, 2}});
  shunt->ClearShuntZeroBlocks();
  EXPECT_EQ(Text(), "-0.05x1 0.100x2 ");
  Blocks({{0.1f, 1}, {0.2f, 2}, {0.1f, 3}});
  shunt->PackSameMVarBlocks(true);
  EXPECT_EQ(Text(), "0.100x1 0.200x2 0.100x3 ");
  shunt->PackSameMVarBlocks(false);
  EXPECT_EQ(Text(), "0.200x2 0.100x4 ");
  Blocks({{0.1f, 1}, {0.1f, 2}});
  shunt->PackSameMVarBlocks(true);
  EXPECT_EQ(Text(), "0.100x3 ");
  EXPECT_FALSE(shunt->RemoveBlock(11));
}

TEST_F(TShunts, CapacityByControlMode) {
  Blocks({{-0.30f, 1}, {0.20f, 1}});
  EXPECT_DOUBLE_EQ(shunt->DeviceTotalMVACapacityPU(false, false), static_cast<double>(0.30f));
  EXPECT_EQ(shunt->TotalSteps(), 2);
  shunt->PRIVATE_MaxContinuousElement = 0.5f;
  shunt->PRIVATE_MinContinuousElement = -0.1f;
  shunt->SetConMode(2, true);
  EXPECT_FLOAT_EQ(shunt->MaxMVR(false, false), 0.2f);  // continuous element off
  EXPECT_FLOAT_EQ(shunt->MaxMVR(true, false), 0.7f);
  shunt->SetConMode(4, true);
  shunt->fSVCType = tsvsmo1;
  EXPECT_FLOAT_EQ(shunt->MaxMVR(false, false), 0.5f);  // only the continuous element
  EXPECT_FLOAT_EQ(shunt->MinMVR(false, false), -0.1f);
  shunt->fSVCType = tsvsmo2;
  EXPECT_FLOAT_EQ(shunt->MaxMVR(true, false), 0.2f);  // steps only
  shunt->SetConMode(1, true);
  shunt->PRIVATE_NomValue = 0.2f;
  double up = 0, down = 0;
  shunt->ShuntRange(up, down, false);
  EXPECT_NEAR(up, 0.0, 1e-7);
  EXPECT_NEAR(down, 0.5, 1e-6);
  shunt->fstatus = 0;
  EXPECT_EQ(shunt->DeviceTotalMVACapacityPU(false, false), 0);
  EXPECT_GT(shunt->DeviceTotalMVACapacityPU(true, false), 0);
  EXPECT_EQ(TSwitchedSHunt::ControlStatusS(4), "SVC Shunt");
  EXPECT_EQ(TSwitchedSHunt::ControlStatusS(9), "");
}

TEST_F(TShunts, StatusAndNominalChangesKeepTheDiagonalInStep) {
  TYBusStorage y;
  y.Reset(1);
  ybspnt e = nullptr, prev = nullptr;
  y.FindOrInsert(1, 1, e, prev);
  y.YbsDg[1] = e;
  y.YBusBuilt = true;
  shunt->TheBus->fybspos = 1;
  shunt->PRIVATE_NomValue = 0.5f;
  shunt->fstatus = 0;
  shunt->ChangeStatus(1, y);
  EXPECT_NEAR(e->B, 0.5, 1e-7);
  shunt->changeNomValue(y, 0.3f);
  EXPECT_NEAR(e->B, 0.3, 1e-7);
  shunt->TheBus->fvolt = 0.9;
  EXPECT_NEAR(shunt->MVR(), 0.3 * 0.81, 1e-6);
  shunt->ChangeStatus(0, y);
  EXPECT_NEAR(e->B, 0.0, 1e-7);
  EXPECT_EQ(shunt->MVR(), 0);
  EXPECT_TRUE(ps.UpdateDerivedStatus);
  shunt->ChangePUValuesForNewSBase(100, 200);
  EXPECT_FLOAT_EQ(shunt->PRIVATE_NomValue, 0.15f);
}

TEST_F(TShunts, FieldsOfModeBlocksAndEditStates) {
  auto text = [&](TSGFieldType f, std::int32_t loc = 0) { return shunt->SGGetFieldObj(f, loc, 0, 2); };
  auto put = [&](TSGFieldType f, const std::string& t, std::int32_t loc = 0) { return shunt->PutData(f, t, "", loc); };
  ASSERT_TRUE(put(ksfield::SSCMode, "discrete"));
  EXPECT_EQ(shunt->ConMode(), 1);
  ASSERT_TRUE(put(ksfield::SSCMode, "x"));
  EXPECT_EQ(shunt->ConMode(), 1);
  ASSERT_TRUE(put(ksfield::SSCMode, "default", 1));
  EXPECT_EQ(text(ksfield::SSCMode, 1), "Default");
  shunt->ToggleToNext(ksfield::SSCMode, 0);
  EXPECT_EQ(text(ksfield::SSCMode), "Continuous");
  // Steps at a block beyond the count add that block; zero blocks are cleared when the case
  // allows it, so a block is entered with clearing held off.
  ASSERT_TRUE(put(ksfield::SSBlockNumSteps, "2", 1));
  EXPECT_EQ(shunt->fnblocks, 0);
  ps.AllowClearShuntZeroBlocks = false;
  ASSERT_TRUE(put(ksfield::SSBlockNumSteps, "2", 1));
  EXPECT_EQ(shunt->fnblocks, 2);
  ASSERT_TRUE(put(ksfield::SSBlockMVarPerStep, "10", 1));
  EXPECT_FLOAT_EQ(shunt->blocks[2], 0.1f);
  EXPECT_EQ(text(ksfield::SSBlockMVarPerStep, 1), "10.00");
  EXPECT_EQ(text(ksfield::SSBlockMVarPerStep, 5), "");
  ASSERT_TRUE(put(ksfield::SSStatus, "Open"));
  EXPECT_EQ(shunt->fstatus, 0);
  std::string reason;
  EXPECT_EQ(shunt->GetFieldEnabled(0, ksfield::SSVHigh, 0, reason), 0);
  EXPECT_EQ(reason, "Switched shunt is not in-service");
  ASSERT_TRUE(put(ksfield::SSStatus, "Closed"));
  shunt->SetConMode(0, true);
  EXPECT_EQ(shunt->GetFieldEnabled(0, ksfield::SSVHigh, 0, reason), -1);
  EXPECT_EQ(reason, "Switched shunt has a fixed value");
  EXPECT_EQ(shunt->GetFieldEnabled(0, ksfield::SVCXc, 0, reason), -1);
  EXPECT_EQ(reason, "Switched shunt is not in SVC mode");
  ASSERT_TRUE(put(ksfield::SVCType, "svsmo2"));
  EXPECT_EQ(shunt->fSVCType, tsvsmo2);
}

TEST_F(TShunts, StepsDeadbandAndVoltageError) {
  Blocks({{-0.10f, 2}, {0.20f, 3}});
  shunt->SetConMode(1, true);
  EXPECT_NEAR(shunt->ChangeShuntDeadband(), 0.01, 1e-9);  // block 1 / 10, within [1e-4, 0.01]
  shunt->PRIVATE_NomValue = 0;
  EXPECT_FLOAT_EQ(shunt->NextStep(true), 0.2f);
  EXPECT_FLOAT_EQ(shunt->NextStep(false), -0.1f);
  shunt->PRIVATE_NomValue = 0.4f;
  EXPECT_NEAR(shunt->NextStep(true), 0.6, 1e-6);
  EXPECT_NEAR(shunt->NextStep(false), 0.2, 1e-6);
  // Moving by a step is for fixed shunts or those kept from automatic control.
  TYBusStorage unbuilt;
  EXPECT_FALSE(shunt->MoveToNextStep(true, unbuilt));
  shunt->fAutoControl = sctNo;
  EXPECT_TRUE(shunt->MoveToNextStep(true, unbuilt));
  EXPECT_NEAR(shunt->PRIVATE_NomValue, 0.6, 1e-6);

  shunt->fVLow = 0.98f;
  shunt->fVHigh = 1.02f;
  shunt->PRIVATE_Vdesired = 1.05f;
  EXPECT_FLOAT_EQ(shunt->getVdesired(true), 1.02f);
  EXPECT_TRUE(shunt->ShuntHasVoltageError(0.97));
  EXPECT_FALSE(shunt->ShuntHasVoltageError(1.0));
  shunt->fVHigh = shunt->fVLow;  // a discrete shunt needs a real band
  EXPECT_FALSE(shunt->ShuntHasVoltageError(0.5));
  shunt->fstatus = 0;
  shunt->fVHigh = 1.02f;
  EXPECT_FALSE(shunt->ShuntHasVoltageError(0.5));
}

TEST_F(TShunts, DiscreteChangesRoundToStepsWithinRangeAndBand) {
  Blocks({{0.25f, 3}});
  shunt->SetConMode(1, true);
  TYBusStorage unbuilt;
  const struct {
    double desired;
    bool lowHigh;
    double low, high;
    double result;
  } cases[] = {{0.3, false, 0, 0, 0.25}, {0.375, false, 0, 0, 0.25}, {0.4, false, 0, 0, 0.5},
               {1.0, false, 0, 0, 0.75}, {0.3, true, 0.3, 0.6, 0.5}};
  for (const auto& c : cases) {
    shunt->PRIVATE_NomValue = 0;
    double actual = 0, estimate = 0;
    shunt->ChangeShunt(c.desired, false, unbuilt, actual, c.lowHigh, c.low, c.high, false, estimate);
    EXPECT_NEAR(shunt->PRIVATE_NomValue, c.result, 1e-6) << c.desired;
    EXPECT_NEAR(actual, c.result, 1e-6) << c.desired;
  }
  // All or nothing: the whole range at once, then no more switching.
  shunt->PRIVATE_NomValue = 0;
  shunt->PRIVATE_BooByte = 2;
  double actual = 0, estimate = 0;
  EXPECT_TRUE(shunt->ChangeShunt(0.05, false, unbuilt, actual, false, 0, 0, false, estimate));
  EXPECT_NEAR(shunt->PRIVATE_NomValue, 0.75, 1e-6);
  EXPECT_FALSE(shunt->ChangeShunt(-0.5, false, unbuilt, actual, false, 0, 0, false, estimate));
  // One step at a time when switching delays are modelled.
  shunt->PRIVATE_BooByte = 0;
  shunt->fModelSwitchingDelayInTSS = true;
  shunt->fMaxAllowedStepsToMove = 1;
  shunt->PRIVATE_NomValue = 0.25f;
  double maxNom = 0, minNom = 0;
  shunt->GetNominalValueRangeBySpecifiedNumberOfSteps(1, maxNom, minNom);
  EXPECT_NEAR(maxNom, 0.5, 1e-6);
  EXPECT_NEAR(minNom, 0.0, 1e-6);
  shunt->ChangeShunt(1.0, false, unbuilt, actual, false, 0, 0, false, estimate);
  EXPECT_NEAR(shunt->PRIVATE_NomValue, 0.5, 1e-6);
}

TEST_F(TShunts, SameStepCombinationsAndOscillation) {
  Blocks({{0.1f, 3}});
  shunt->PRIVATE_NomValue = 0.103f;
  EXPECT_NEAR(shunt->NextStepOrSameStep(false), 0.1, 1e-6);
  shunt->PRIVATE_NomValue = 0.11f;
  EXPECT_NEAR(shunt->NextStepOrSameStep(false), 0.2, 1e-6);

  shunt->SetConMode(4, true);
  shunt->fSVCType = tsvsmo2;
  const struct {
    std::initializer_list<std::pair<float, int>> blocks;
    std::vector<float> combinations;
  } cases[] = {{{{-0.1f, 1}, {0.1f, 1}}, {-0.1f, 0.0f, 0.1f}},
               {{{0.1f, 1}, {0.2f, 1}}, {0.0f, 0.1f, 0.2f, 0.3f}},
               {{{0.1f, 1}}, {0.1f}}};
  for (const auto& c : cases) {
    Blocks(c.blocks);
    shunt->theMVARSCombinations.reset();
    shunt->CalculateMVARsEffect(1e-4);
    ASSERT_TRUE(shunt->theMVARSCombinations);
    EXPECT_EQ(shunt->theMVARSCombinations->size(), c.combinations.size());
    for (std::size_t i = 0; i < c.combinations.size() && i < shunt->theMVARSCombinations->size(); ++i)
      EXPECT_NEAR((*shunt->theMVARSCombinations)[i], c.combinations[i], 1e-6);
  }
  *shunt->theMVARSCombinations = {-0.1f, 0.0f, 0.1f, 0.2f};
  EXPECT_NEAR(shunt->CheckHowClosewithVector(0.04, 0.001), 0.0, 1e-9);
  EXPECT_NEAR(shunt->CheckHowClosewithVector(-0.06, 0.001), 0.0, 1e-9);

  // Three reversals of the same size end automatic control; other changes start counting anew.
  shunt->fAutoControl = sctYes;
  for (double del : {0.1, -0.1, 0.2, -0.2}) {
    shunt->FixOscillations(del, false);
    shunt->fprevdel = del;
  }
  EXPECT_EQ(shunt->fAutoControl, sctYes);
  shunt->fprevdel = 0;
  shunt->fOscCnt = 0;
  for (double del : {0.1, -0.1, 0.1, -0.1}) {
    shunt->FixOscillations(del, false);
    shunt->fprevdel = del;
  }
  EXPECT_EQ(shunt->fAutoControl, sctNo);
}
