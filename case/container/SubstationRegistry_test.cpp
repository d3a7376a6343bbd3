// The substation registry: emptied substations and their question, creation by name and
// number, the name index after deletion, the coordinate extent, longitude repair and
// grouping buses by distance.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Substation.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "platform/UiServices.h"

namespace {

class SubstationRegistryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TBus* B(std::int32_t n) { return ps.PSFindBus(n); }
  void Place(std::int32_t n, double lat, double lon) {
    B(n)->flatitude = lat;
    B(n)->flongitude = lon;
  }
  TPowerSystem ps{"subs"};
  TCaseBuilder b{ps};
};

TEST_F(SubstationRegistryTest, EmptiedSubstationsFollowTheRememberedAnswer) {
  b.Bus(1, "ALPHA").Bus(2).Bus(3);
  TSubstation* s = ps.AddBusToSubbyNum(B(1), 7, "", "", 0, true);
  EXPECT_EQ(s->fname, "ALPHA");
  ps.PromptForDeleteEmptySubstations = 2;
  ps.RemoveBusFromItsSub(B(1), 2);
  EXPECT_EQ(ps.FindSub(7), s);  // kept without a question
  ps.PromptForDeleteEmptySubstations = 0;
  ps.AddBusToSub(B(2), s, 0);
  ps.RemoveBusFromItsSub(B(2), 2);  // headless: the question answers Yes
  EXPECT_EQ(ps.FindSub(7), nullptr);
}

TEST_F(SubstationRegistryTest, ByNameCreatesAboveTheLargestAndTheIndexForgetsDeletedOnes) {
  b.Bus(1).Bus(2);
  ps.AddSub(nullptr, 12, "North", "N");
  ps.SetupTemporarySubListSortedByName();
  TSubstation* s = ps.AddBusToSubByName(B(1), 0, "South", "", 0);
  EXPECT_EQ(s->fnum, 13);
  EXPECT_EQ(s->fSubID, "South");
  EXPECT_EQ(ps.FindSubByName(" south "), s);
  ps.DeleteSub(s);
  EXPECT_EQ(ps.FindSubByName("South"), nullptr);  // no freed entry is found
  EXPECT_EQ(ps.PRIVATE_SubListSortedByName->size(), 1u);
  TSubstation* byID = ps.AddBusToSubBySubID(B(2), 0, "", "X9", 0);
  EXPECT_EQ(byID->fname, "X9");
}

TEST_F(SubstationRegistryTest, ExtentAndLongitudeRepair) {
  for (int n = 1; n <= 12; ++n) b.Bus(n);
  double minLat = 0, maxLat = 0, minLong = 0, maxLong = 0;
  EXPECT_EQ(ps.SubBusMinMaxLatLong(minLat, maxLat, minLong, maxLong), 0);
  Place(1, 40, -90);
  EXPECT_EQ(ps.SubBusMinMaxLatLong(minLat, maxLat, minLong, maxLong), 1);
  EXPECT_EQ(minLat, 40);
  EXPECT_EQ(maxLong, -90);
  for (int n = 1; n <= 10; ++n) Place(n, 40, -95);
  Place(11, 40, 95);
  Place(12, 40, 7);
  EXPECT_EQ(ps.FixBadLongitudes(), 0);  // no branch spans east and west
  b.Line(1, 11, "1", 0, 0.1, 0);
  EXPECT_EQ(ps.FixBadLongitudes(), 2);
  EXPECT_EQ(B(11)->flongitude, -95);
  EXPECT_EQ(B(12)->flongitude, -7);
}

TEST_F(SubstationRegistryTest, BusesCloseTogetherShareANewSubstation) {
  b.Bus(1).Bus(2).Bus(3).Bus(4);
  Place(1, 30, -90);
  Place(2, 30.005, -90);
  Place(3, 30.02, -90);
  std::int32_t made = 0;
  EXPECT_EQ(ps.SubPutBuses(0, false, 0, made, 0.01), 3);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(B(1)->fSubstation, B(2)->fSubstation);
  EXPECT_NE(B(3)->fSubstation, B(1)->fSubstation);
  EXPECT_EQ(B(4)->fSubstation, nullptr);  // no coordinates
  EXPECT_TRUE(B(1)->fSubstation->fAutoInserted);
  ps.DeleteAutoInsertedSubstations();
  EXPECT_EQ(ps.SubStations->Count(), 0);
  EXPECT_EQ(ps.SubPutBuses(1, true, 1000, made, 0), 4);
  EXPECT_EQ(made, 4);
  EXPECT_EQ(ps.LargestSubNumber(), 4);
}

}  // namespace
