#include "foundation/math/RelayZones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Streams.h"

namespace {
TKsTimeStamp Ms(int ms) { return MakeTimeStamp(0, ms * 1000); }
}  // namespace

TEST(RelayZones, PickupTimeAndTimer) {
  EXPECT_EQ(TTxRelayZone(0.7f).fPickupTime_MicroSeconds, 699999);
  EXPECT_EQ(TTxRelayZone(0.1f).fPickupTime_MicroSeconds, 100000);
  TTxRelayMinValueZone z(0.02, 5.0);
  EXPECT_EQ(z.UpdateZone(1, 0, Ms(100), 5, false), 1);
  EXPECT_EQ(z.UpdateZone(1, 0, Ms(105), 5, false), 1);
  EXPECT_EQ(z.UpdateZone(1, 0, Ms(120), 5, false), 2);
  EXPECT_EQ(z.UpdateZone(9, 0, Ms(125), 5, false), 0);  // outside: timer restarts
  EXPECT_EQ(z.UpdateZone(1, 0, Ms(130), 5, false), 1);
  EXPECT_EQ(z.UpdateZone(1, 0, Ms(200), 5, true), 0);   // forced out by blinders
  z.fZoneSignal = 5;  // set by the owning relay and kept while inside
  EXPECT_EQ(z.UpdateZone(1, 0, Ms(300), 5, false), 5);
}

TEST(RelayZones, LongPickupTimerPastThirtyFiveMinutes) {
  TTxRelayMinValueZone z(1800.0, 5.0);  // 30 minutes
  EXPECT_EQ(z.UpdateZone(1, 0, MakeTimeStamp(0, 0), 1, false), 1);
  EXPECT_EQ(z.UpdateZone(1, 0, MakeTimeStamp(29, 0), 1, false), 1);
  EXPECT_EQ(z.UpdateZone(1, 0, MakeTimeStamp(30, 0), 1, false), 2);
  EXPECT_EQ(z.UpdateZone(1, 0, MakeTimeStamp(40, 0), 1, false), 2);  // past the 32-bit range
  TTxRelayMinValueZone slow(1800.0, 5.0);
  slow.UpdateZone(1, 0, MakeTimeStamp(0, 0), 1, false);
  EXPECT_EQ(slow.UpdateZone(1, 0, MakeTimeStamp(41, 0), 1, false), 2);
  EXPECT_EQ(TTxRelayZone(3000.0f).fPickupTime_MicroSeconds, 2147483647);
}

TEST(RelayZones, CircleLensAndTomato) {
  struct Case { double width; double r, x; bool inside; };
  const Case cases[] = {{0, 0, 9.9, true},  {0, 0, 10, false}, {0, 0, -0.1, false},
                        {5, 2.4, 5, true},  {5, 2.6, 5, false}, {20, 9.9, 5, true}};
  for (const Case& c : cases) {
    TTxImpedanceRelayCirclesZone z(0.1, 90, 10, 0, c.width);
    EXPECT_EQ(z.InsideZone(c.r, c.x), c.inside) << c.width << " " << c.r << " " << c.x;
  }
  EXPECT_EQ(TTxImpedanceRelayCirclesZone(0.1, 90, 10, 0, 5).Shape, txirsLens);
  EXPECT_EQ(TTxImpedanceRelayCirclesZone(0.1, 90, 10, 0, 20).Shape, txirsTomato);
  std::unique_ptr<TTxImpedanceRelayCirclesZone> dr90(
      TTxImpedanceRelayCirclesZone::CreateDR(0.1, 75, 10, 1, 90, 0, 0));
  std::unique_ptr<TTxImpedanceRelayCirclesZone> dr120(
      TTxImpedanceRelayCirclesZone::CreateDR(0.1, 75, 10, 1, 120, 0, 0));
  std::unique_ptr<TTxImpedanceRelayCirclesZone> dr60(
      TTxImpedanceRelayCirclesZone::CreateDR(0.1, 75, 10, 1, 60, 0, 0));
  std::unique_ptr<TTxImpedanceRelayCirclesZone> dr3(
      TTxImpedanceRelayCirclesZone::CreateDR(0.1, 75, 10, 1, 60, 0, 3));
  EXPECT_EQ(dr90->Shape, txirsCircle);
  EXPECT_EQ(dr120->Shape, txirsLens);
  EXPECT_EQ(dr60->Shape, txirsTomato);
  EXPECT_EQ(dr3->Shape, txirsCircle);
  EXPECT_NEAR(dr3->CenterR1, 0, 1e-12);
  EXPECT_NEAR(dr3->SqrRadiusZ, 25, 1e-12);
  TTxImpedanceRelayCirclesZoneWithReactanceConstraint rc(0.1, 90, 10, 0, 0, 5);
  EXPECT_TRUE(rc.InsideZone(0, 4.9));
  EXPECT_FALSE(rc.InsideZone(0, 5.1));
}

TEST(RelayZones, RectanglesSectorsAndBlinders) {
  TTxImpedanceRelayRectangleZone r(0.1, 0, 10, 2, 4, 1);
  EXPECT_TRUE(r.InsideZone(9, 2.9));
  EXPECT_TRUE(r.InsideZone(-1.9, -0.9));
  EXPECT_FALSE(r.InsideZone(9, 3));
  EXPECT_FALSE(r.InsideZone(-2, 0));
  std::unique_ptr<TTxImpedanceRelayRectangleZone> fwd(
      TTxImpedanceRelayRectangleZone::CreateDR(0.1, 80, 10, 2, 0, 3, 0));
  std::unique_ptr<TTxImpedanceRelayRectangleZone> rev(
      TTxImpedanceRelayRectangleZone::CreateDR(0.1, 80, 10, 2, 0, 3, 1));
  const double pr = 9 * std::cos(80 * M_PI / 180), px = 9 * std::sin(80 * M_PI / 180);
  EXPECT_TRUE(fwd->InsideZone(pr, px));
  EXPECT_TRUE(rev->InsideZone(-pr, -px));
  EXPECT_FALSE(rev->InsideZone(pr, px));

  TTxLOADENRelayCirclesZone le(0.1, 10, 8, 30, -30, 150, -150);
  EXPECT_EQ(le.NFAngle, 330);
  EXPECT_EQ(le.NRAngle, 210);
  EXPECT_TRUE(le.InsideZone(5, 0));
  EXPECT_FALSE(le.InsideZone(11, 0));
  EXPECT_TRUE(le.InsideZone(-5, 0));
  EXPECT_FALSE(le.InsideZone(0, 5));  // between the sectors

  TTxDIRECLEMRelayCirclesZone dir(0.1, 75);
  EXPECT_TRUE(dir.InsideZone(1, 1));
  EXPECT_FALSE(dir.InsideZone(-1, -1));

  TTxImpedanceRelayLinearBlinder right90(2, 5, 90), right0(2, 5, 0), none(0, 5, 0);
  EXPECT_TRUE(right90.InsideBlinderRegion(6, 100));
  EXPECT_FALSE(right90.InsideBlinderRegion(4, 0));
  EXPECT_TRUE(right0.InsideBlinderRegion(100, -1));
  EXPECT_FALSE(right0.InsideBlinderRegion(100, 1));
  EXPECT_FALSE(none.InsideBlinderRegion(0, 0));
  EXPECT_EQ(none.fType, txirlbNone);

  TTxZoneWithReactanceConstraint below(0.1, 2, 1), above(0.1, 2, 0);
  EXPECT_TRUE(below.InsideZone(0, 1));
  EXPECT_TRUE(above.InsideZone(0, 2));
}

TEST(RelayZones, SnapshotRoundTripAndVersionGate) {
  TTxRelayMinValueZone z(0.1, 5);
  z.fZoneSignal = 2;
  z.fBreakerSignal = 1;
  z.fInsideZoneTime = MakeTimeStamp(3, 42);
  TMemoryStream s;
  TTxRelayZone::StoreSnapshotFields(&z, s, 326);
  EXPECT_EQ(s.Size(), 0);
  TTxRelayZone::StoreSnapshotFields(&z, s, 327);
  TTxRelayZone::StoreSnapshotFields(nullptr, s, 327);
  EXPECT_EQ(s.Size(), 19 + 1);
  s.SetPosition(0);
  TTxRelayMinValueZone back(0.1, 5);
  TTxRelayZone::SetToSnapshotFields(&back, s, 327, ZeroTimeStamp());
  EXPECT_EQ(back.fZoneSignal, 2);
  EXPECT_EQ(back.fInsideZoneTime.MicroSeconds, 42);
  TTxRelayZone::SetToSnapshotFields(&back, s, 327, ZeroTimeStamp());  // "no zone" byte
  EXPECT_EQ(s.Remaining(), 0);
  TMemoryStream truncated;
  truncated.WriteValue<std::uint8_t>(1);
  truncated.SetPosition(0);
  EXPECT_THROW(TTxRelayZone::SetToSnapshotFields(&back, truncated, 327, ZeroTimeStamp()), EReadError);
}

TEST(RelayZones, Outlines) {
  std::vector<double> r, x, er, ex;
  EXPECT_EQ(ZoneOutlinePolygon(0, 90, 10, 0, 0, 0, 0, 0, 0, 0, r, x, er, ex), 101);
  EXPECT_NEAR(er[0], 0, 1e-12);   // reach line from rF ...
  EXPECT_NEAR(ex[0], 10, 1e-12);
  EXPECT_NEAR(ex[1], 0, 1e-12);   // ... to -rR
  EXPECT_EQ(ZoneOutlinePolygon(1, 0, 10, 2, 4, 1, 0, 0, 0, 0, r, x, er, ex), 7);
  EXPECT_EQ(ZoneOutlinePolygon(1, 0, 5, 5, 4, 1, 0, 0, 0, 0, r, x, er, ex), 0);
  EXPECT_EQ(ZoneOutlinePolygon(2, 45, 10, 0, 1, 0, 0, 0, 0, 0, r, x, er, ex), 100);
  EXPECT_EQ(ZoneOutlinePolygon(3, 90, 10, 0, 5, 0, 0, 0, 0, 0, r, x, er, ex), 102);
  EXPECT_EQ(er.size(), 1u);
  EXPECT_EQ(ZoneOutlinePolygon(3, 90, 10, 0, 20, 0, 0, 0, 0, 0, r, x, er, ex), 0);
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(ZoneOutlinePolygon(5, 0, 10, 8, 0, 0, 30, -30, 150, -150, r, x, er, ex), 104);
  EXPECT_EQ(r.size(), 52u);
  EXPECT_EQ(ZoneOutlinePolygon(6, 0, 10, 0, 0, 0, 165, -15, 0, 0, r, x, er, ex), 104);
  EXPECT_EQ(ZoneOutlinePolygonDR(1, 80, 0, 2, 10, 0, 0, 0, 0, 0, 0, 3, r, x), 7);
  EXPECT_EQ(ZoneOutlinePolygonDR(4, 80, 0, 2, 10, 0, 0, 0, 0, 0, 0, 3, r, x), 2);
  EXPECT_EQ(ZoneOutlinePolygonDR(0, 80, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, r, x), 0);
}

TEST(RelayZones, TimeCurves) {
  std::vector<double> m, t;
  EXPECT_EQ(OvercurrentTimeCurvePoints(2, 1, 2, 3, 0, 0, 0, 0, m, t), 100);
  EXPECT_DOUBLE_EQ(m[0], 1.02);
  EXPECT_NEAR(m[99], 29.7102, 1e-9);
  EXPECT_NEAR(t[0], 3 / (1.02 * 1.02 - 1), 1e-9);
  EXPECT_EQ(CurrentRatioTimeCurvePoints(2, 3, m, t), 100);
  EXPECT_NEAR(m[99], 0.9808, 1e-12);
  EXPECT_NEAR(t[0], 6 / (1 - 0.07 * 0.07), 1e-12);
}
