// A switched shunt's monitoring choices, its limit track along PV and QV curves and its GIC
// conductance.
#include <gtest/gtest.h>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"
#include "case/elements/ElementTestOptions.h"

namespace {
struct ShuntTracking : ::testing::Test {
  TFactoryOptions options;
  TPowerSystem ps{"tracks"};
  TCaseBuilder b{ps};
  TSwitchedSHunt* shunt = nullptr;
  void SetUp() override {
    b.Bus(1).Shunt(1, "1", 0);
    shunt = b.LastShunt();
    shunt->fnblocks = 1;
    shunt->blocks.fill(0);
    shunt->steps.fill(0);
    shunt->blocks[1] = -0.5f;
    shunt->steps[1] = 2;
  }
  void Record(TKsAppType kind, std::uint8_t state, float level, bool order) {
    const float mx = shunt->MaxMVR(true, false), mn = shunt->MinMVR(true, false);
    shunt->PRIVATE_NomValue = state == 1 ? mn : state == 3 ? mx : (mx + mn) / 2;
    shunt->RecordPVQVCurrentLimit(kind, level, order);
  }
};
}  // namespace

TEST_F(ShuntTracking, MonitoringBitsAreSetAndClearedAlone) {
  shunt->SetPVMonShuntRegVal(true);
  EXPECT_EQ(shunt->PVMon, 8);
  shunt->SetPVMonShuntActualMVR(true);
  shunt->SetPVMonShuntRegVal(false);
  EXPECT_EQ(shunt->PVMon, 1);
  EXPECT_TRUE(shunt->GetPVMonShuntActualMVR());
  shunt->initializePVMonitoring();
  EXPECT_EQ(shunt->PVMon, 0);
}

TEST_F(ShuntTracking, TrackRecordsStatesAlongTheCurve) {
  std::vector<std::uint8_t>* st = nullptr;
  std::vector<float>* tr = nullptr;
  EXPECT_FALSE(shunt->GetPVQVTrackVectors(ksaPF, st, tr));
  shunt->RecordPVQVCurrentLimit(ksaQVC, 0, false);
  EXPECT_EQ(shunt->GetPVQVLimitByteAtTransfer(ksaQVC, 0), 0) << "nothing before the track is made";
  shunt->InitializePVQVTrackVectors(ksaQVC);
  Record(ksaQVC, 2, 0, false);
  Record(ksaQVC, 2, 10, false);
  Record(ksaQVC, 3, 20, false);
  ASSERT_TRUE(shunt->GetPVQVTrackVectors(ksaQVC, st, tr));
  EXPECT_EQ(*st, (std::vector<std::uint8_t>{2, 3}));
  EXPECT_EQ(shunt->GetPVQVLimitStringAtTransfer(ksaQVC, 15), "Within Range");
  EXPECT_EQ(shunt->GetPVQVLimitStringAtTransfer(ksaQVC, 25), "At Max");
  EXPECT_TRUE(shunt->ShouldBeIncludedInTrackPVQVResults(ksaQVC, true));
  EXPECT_FALSE(shunt->ShouldBeIncludedInTrackPVQVResults(ksaPVC, false)) << "the PV track was never made";

  shunt->InitializePVQVTrackVectors(ksaPVC);
  Record(ksaPVC, 1, 0, true);
  EXPECT_FALSE(shunt->ShouldBeIncludedInTrackPVQVResults(ksaPVC, true)) << "a single entry does not change";
  Record(ksaPVC, 3, 20, true);
  Record(ksaPVC, 2, 10, true);
  ASSERT_TRUE(shunt->GetPVQVTrackVectors(ksaPVC, st, tr));
  EXPECT_EQ(*tr, (std::vector<float>{0, 10, 20}));
  EXPECT_EQ(shunt->GetPVQVLimitStringAtTransfer(ksaPVC, 5), "At Min");
  shunt->InitializePVQVTrackVectors(ksaPVC);
  EXPECT_TRUE(st->empty());
}

TEST_F(ShuntTracking, GICConductanceOfReactorsOnly) {
  ASSERT_FLOAT_EQ(shunt->MinMVR(true, false), -1.0f);
  shunt->PRIVATE_NomValue = -0.5f;
  shunt->fGIC_G3Nominal = 2;
  shunt->fGIC_Scale = true;
  shunt->fGIC_NeutralR = 0.5f;
  ASSERT_TRUE(shunt->Online());
  EXPECT_NEAR(shunt->GIC_G3Used(), 1.0 / (1.0 / 1.0 + 0.5), 1e-6);
  shunt->fGIC_Scale = false;
  EXPECT_NEAR(shunt->GIC_G3Used(), 1.0 / (0.5 + 0.5), 1e-6);
  shunt->PRIVATE_NomValue = 0.5f;
  EXPECT_EQ(shunt->GIC_G3Used(), 0) << "a capacitor conducts no DC";
  EXPECT_EQ(shunt->GIC_DCAmpFlowToNeutral3(), 0);
  for (float r : {0.0f, -2.0f}) {
    shunt->SetGIC_R1Nominal(r);
    EXPECT_EQ(shunt->fGIC_G3Nominal, 0);
    EXPECT_EQ(shunt->GetGIC_R1Nominal(), 0);
  }
  shunt->SetGIC_R1Nominal(1.5f);
  EXPECT_FLOAT_EQ(shunt->fGIC_G3Nominal, 2.0f);
  EXPECT_FLOAT_EQ(shunt->GetGIC_R1Nominal(), 1.5f);
  shunt->GIC_ClearInput();
  EXPECT_TRUE(shunt->fGIC_Scale);
  EXPECT_EQ(shunt->fGIC_NeutralR, 0);
}

TEST_F(ShuntTracking, RegulatedBusOfTheFullTopology) {
  b.Bus(2);
  TBus* one = ps.PSFindBus(1);
  TBus* two = ps.PSFindBus(2);
  two->fpNode = one;
  ps.ConsolidationStatus = cstConsolidated;
  shunt->SetRegBusFullTopology(two);
  EXPECT_EQ(shunt->OrigRegBus, two);
  EXPECT_EQ(shunt->fRegBus, one) << "the node stands for the bus while consolidated";
  EXPECT_EQ(shunt->GetRegBusFullTopology(), two);
  ps.ConsolidationStatus = cstFullTopology;
  EXPECT_EQ(shunt->GetRegBusFullTopology(), one);
  shunt->SetRegBusFullTopology(two);
  EXPECT_EQ(shunt->fRegBus, two);
  EXPECT_EQ(shunt->OrigRegBus, nullptr);
  two->fpNode = nullptr;
}
