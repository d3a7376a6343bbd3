// Bus impedance matrix elements: a column of a sequence network, driving-point impedances.
#include <gtest/gtest.h>

#include <memory>

#include "case/base/CaseModel.h"
#include "case/base/YBus.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/containers/KsVector.h"
#include "objects/core/ObjectsCore.h"

namespace {

class BusImpedanceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  // Adds g + jb to the element (row, col) of the rows.
  static void Put(TYBusStorage& y, std::int32_t row, std::int32_t col, double g, double b) {
    ybspnt e = nullptr, prev = nullptr;
    y.FindOrInsert(row, col, e, prev);
    ASSERT_NE(e, nullptr);
    e->G += g;
    e->B += b;
  }
  TPowerSystem ps{"test"};
  TCaseBuilder b{ps};
};

TEST_F(BusImpedanceTest, ColumnOfABusWithTheOnlyShuntIsOneOverTheShuntAtBothBuses) {
  b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2).Bus(3);
  // Line of impedance j0.1 (admittance -j10) between 1 and 2, shunt j0.5 at bus 1; bus 3 is
  // not connected at all.
  TYBusStorage y;
  y.Reset(3);
  Put(y, 1, 1, 0, 0.5 - 10);
  Put(y, 1, 2, 0, 10);
  Put(y, 2, 1, 0, 10);
  Put(y, 2, 2, 0, -10);
  std::unique_ptr<TKsDVector> z;
  // Zero sequence: bus 3 gets a tiny diagonal instead of failing the factorisation.
  ps.ComputeZBusVector(z, ps.PSFindBus(1), y.YbsHd, true);
  ASSERT_TRUE(z);
  ASSERT_EQ(z->Count(), 6);
  const double* v = z->Vector();
  EXPECT_NEAR(v[1], 0, 1e-9);
  EXPECT_NEAR(v[2], 0, 1e-9);
  EXPECT_NEAR(v[4], -2.0, 1e-6);  // 1 / (j0.5)
  EXPECT_NEAR(v[5], -2.0, 1e-6);
  EXPECT_NEAR(v[3], 0, 1e-9);
  EXPECT_NEAR(v[6], 0, 1e-9);

  // The vector is reused and cleared; a bus outside the case leaves it zero.
  ps.ComputeZBusVector(z, nullptr, y.YbsHd, false);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(z->Vector()[i], 0);
}

TEST_F(BusImpedanceTest, DrivingPointImpedancesWithSlackAndDeadBusesAtZero) {
  b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2).Bus(3).Bus(4);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(2, 3, "1", 0.02, 0.2, 0).Line(3, 4, "1", 0, 0.1, 0);
  ps.PSFindBus(1)->fMyCat = 3;
  ps.PSFindBus(4)->fstatus = 0;
  ps.PSFindBus(4)->DriveZSet(5, 5);
  std::string msg = "stale";
  ASSERT_TRUE(ps.CalculateBusDriveZ(msg));
  EXPECT_EQ(msg, "");
  EXPECT_FLOAT_EQ(ps.PSFindBus(1)->fDriveZR, 0);
  EXPECT_FLOAT_EQ(ps.PSFindBus(1)->fDriveZX, 0);
  EXPECT_FLOAT_EQ(ps.PSFindBus(4)->fDriveZR, 0);
  EXPECT_FLOAT_EQ(ps.PSFindBus(4)->fDriveZX, 0);
  EXPECT_NEAR(ps.PSFindBus(2)->fDriveZR, 0, 1e-5);
  EXPECT_NEAR(ps.PSFindBus(2)->fDriveZX, 0.1, 1e-4);
  EXPECT_NEAR(ps.PSFindBus(3)->fDriveZR, 0.02, 1e-4);
  EXPECT_NEAR(ps.PSFindBus(3)->fDriveZX, 0.3, 1e-4);
}

TEST_F(BusImpedanceTest, AnUngroundedNetworkIsSingularAndChangesNoBus) {
  b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2);
  b.Line(1, 2, "1", 0, 0.1, 0);
  ps.PSFindBus(2)->DriveZSet(7, 8);
  std::string msg;
  EXPECT_FALSE(ps.CalculateBusDriveZ(msg));
  EXPECT_EQ(msg, "Error: Ybus is Singular");
  EXPECT_FLOAT_EQ(ps.PSFindBus(2)->fDriveZR, 7);
  EXPECT_FLOAT_EQ(ps.PSFindBus(2)->fDriveZX, 8);
}

}  // namespace
