// The case's snapshots: each store replaces its own, restores leave it in place, a failed
// restore is reported and the reference case's convergence is checked.
#include "case/container/CaseSnapshots.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "platform/SysUtils.h"

namespace {

struct TCalls {
  int made = 0, stores = 0, restores = 0, freed = 0;
  bool failRestore = false;
};
TCalls gCalls;

class TFakeState : public ISystemState {
 public:
  ~TFakeState() override { ++gCalls.freed; }
  void StoreStates(bool) override { ++gCalls.stores; }
  void RestoreStates(bool, bool, bool, bool) override {
    ++gCalls.restores;
    if (gCalls.failRestore) throw Exception("bus 7 is gone");
  }
};

std::unique_ptr<ISystemState> MakeFake(TPowerSystem&, bool storeMWTransactions) {
  EXPECT_TRUE(storeMWTransactions);
  ++gCalls.made;
  return std::make_unique<TFakeState>();
}

class CaseSnapshotsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    gCalls = {};
    SetSystemStateFactory(&MakeFake);
  }
  void TearDown() override { SetSystemStateFactory(nullptr); }
  TPowerSystem ps{"snapshots"};
  TCaseBuilder b{ps};
};

TEST_F(CaseSnapshotsTest, EachStoreReplacesItsOwnSnapshotAndRestoresKeepIt) {
  b.Bus(1).Load(1, "1", 10, 1);
  ps.PSFindBus(1)->BusLoad->CreatedByCTG_CanBeDeletedDuringSystemRestore = true;
  ps.CTGStoreBaseCase();
  EXPECT_FALSE(ps.PSFindBus(1)->BusLoad->CreatedByCTG_CanBeDeletedDuringSystemRestore);
  ps.CTGStoreBaseCase();
  EXPECT_EQ(gCalls.made, 2);
  EXPECT_EQ(gCalls.freed, 1);  // the first one went
  std::string err;
  EXPECT_TRUE(ps.CTGRestoreBaseCase(err));
  EXPECT_TRUE(ps.CTGRestoreBaseCase(err));
  EXPECT_EQ(gCalls.restores, 2);
  EXPECT_NE(ps.BaseCaseState, nullptr);
  ps.error = 4;  // the re-solved reference did not converge
  EXPECT_FALSE(ps.CTGRestorePrimaryBaseState(err));
  EXPECT_EQ(err, "The reference case did not converge.");
}

TEST_F(CaseSnapshotsTest, AutomationRestoreReportsAFailureAndKeepsGoing) {
  std::string err = "old";
  EXPECT_FALSE(ps.TavAutoStateHasBeenStored());
  EXPECT_TRUE(ps.TavAutoRestoreCase(err));  // nothing stored: nothing to do
  EXPECT_EQ(err, "");
  ps.TavAutoStoreCase();
  EXPECT_TRUE(ps.TavAutoStateHasBeenStored());
  gCalls.failRestore = true;
  EXPECT_FALSE(ps.TavAutoRestoreCase(err));
  EXPECT_NE(err.find("bus 7 is gone"), std::string::npos);
  ps.OutageStoreCase();
  ps.OutageRestoreCase();  // logged, not raised
  EXPECT_EQ(gCalls.restores, 2);
}

TEST_F(CaseSnapshotsTest, TheDefaultRecordIsTheCasesSystemState) {
  SetSystemStateFactory(nullptr);
  b.Bus(1).Load(1, "1", 10, 1);
  ps.CTGStoreBaseCase();
  ps.TavAutoStoreCase();
  ASSERT_NE(ps.BaseCaseState, nullptr);
  EXPECT_TRUE(ps.TavAutoStateHasBeenStored());
  ps.PSFindBus(1)->BusLoad->fsmw = 0.5f;
  std::string err;
  EXPECT_TRUE(ps.TavAutoRestoreCase(err));
  EXPECT_FLOAT_EQ(ps.PSFindBus(1)->BusLoad->fsmw, 0.1f);
}

}  // namespace
