#include "foundation/geo/UTMConverter.h"

#include <gtest/gtest.h>

TEST(UTMConverter, ForwardCasesAndZones) {
  const TUTMConverter& c = GlobalUTMConverter();
  bool north;
  int zone;
  double n, e;
  c.ConvertLatLonToUTM(0, 3, north, zone, n, e);
  EXPECT_TRUE(north);
  EXPECT_EQ(zone, 31);
  EXPECT_NEAR(n, 0, 1e-6);
  EXPECT_NEAR(e, 500000, 1e-6);
  c.ConvertLatLonToUTM(-10, 3, north, zone, n, e);
  EXPECT_FALSE(north);
  EXPECT_NEAR(n, 10000000 - 1105854.83 * 0.9996, 1.0);  // meridian arc to 10 degrees, scaled by k0
  struct Z { double lon; int zone; };
  for (Z z : {Z{-180, 1}, Z{180, 60}, Z{0, 31}, Z{-0.5, 30}, Z{-97, 14}}) {
    c.ConvertLatLonToUTM(40, z.lon, north, zone, n, e);
    EXPECT_EQ(zone, z.zone) << z.lon;
  }
  bool valid = true;
  EXPECT_EQ(c.ConvertLatLonToUTMEasting(95, 10, valid), -1);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(c.ConvertLatLonToUTMIsNorth(-95, 10, valid));
}

TEST(UTMConverter, RoundTrip) {
  const TUTMConverter& c = GlobalUTMConverter();
  for (double lat : {-60.0, -33.5, 0.5, 32.7767, 64.8}) {
    for (double lon : {-154.0, -96.797, 2.35, 151.2}) {
      bool north;
      int zone;
      double n, e, lat2, lon2;
      c.ConvertLatLonToUTM(lat, lon, north, zone, n, e);
      c.ConvertUTMToLatLon(north, zone, n, e, lat2, lon2);
      // The series are truncated: a round trip is good to about a metre.
      EXPECT_NEAR(lat2, lat, 5e-5) << lat << " " << lon;
      EXPECT_NEAR(lon2, lon, 5e-5) << lat << " " << lon;
    }
  }
}

TEST(UTMConverter, TextChecks) {
  struct C { const char* in; const char* out; bool north; };
  for (C t : {C{"S", "South", false}, C{"South", "South", false}, C{"s", "North", true},
              C{"n", "North", true}, C{"X", "North", true}, C{"", "", false}}) {
    std::string s = t.in;
    bool north = !t.north;
    TUTMConverter::CheckNorthSouth(s, north);
    EXPECT_EQ(s, t.out);
    EXPECT_EQ(north, t.north) << t.in;
  }
  double v;
  TUTMConverter::CheckNorthing("abc", v);
  EXPECT_EQ(v, 1000000);
  TUTMConverter::CheckEasting("-5", v);
  EXPECT_EQ(v, 500000);
  TUTMConverter::CheckEasting("123.5", v);
  EXPECT_EQ(v, 123.5);
  int z = 0;
  TUTMConverter::CheckLongitudeZone(z);
  EXPECT_EQ(z, 1);
  z = 75;
  TUTMConverter::CheckLongitudeZone(z);
  EXPECT_EQ(z, 60);
}
