#include "foundation/math/MapProjections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <numbers>

namespace {
constexpr double kRad = std::numbers::pi / 180;
}

TEST(MapProjections, DerivedConstants) {
  TUSStandardConverter us;
  EXPECT_NEAR(us.n, 0.40933524709, 1e-10);
  EXPECT_NEAR(us.G, 2.44298532095, 1e-10);
  EXPECT_NEAR(us.p0, 69802.233, 1e-3);
  TAlaskaAlbersConverter ak;
  EXPECT_NEAR(ak.n, 0.86272991566, 1e-10);
  EXPECT_NEAR(ak.C, 1.74240387651, 1e-10);
  EXPECT_NEAR(ak.p0, 4794755.95, 1e-2);
}

TEST(MapProjections, ForwardAndInverse) {
  double x, y, la, lo;
  EXPECT_TRUE(LatLonToXY(33, -97, x, y, gpt_None));
  EXPECT_EQ(x, -97);
  EXPECT_EQ(y, 33);
  TUSStandardConverter us;
  ASSERT_TRUE(us.LLtoXY(9.7 * kRad, -96.5 * kRad, x, y));
  EXPECT_NEAR(x, 20968, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  ASSERT_TRUE(us.XYtoLL(x, y, la, lo));
  EXPECT_NEAR(la, 9.7 * kRad, 1e-12);
  EXPECT_NEAR(lo, -96.5 * kRad, 1e-12);
  for (TGeoProjectionType t : {gpt_SimpleConic, gpt_AlaskaAlbersConic, gpt_Mercator}) {
    ASSERT_TRUE(LatLonToXY(61.2, -149.9, x, y, t)) << t;
    ASSERT_TRUE(XYToLatLon(x, y, la, lo, t)) << t;
    EXPECT_NEAR(la, 61.2, 1e-9) << t;
    EXPECT_NEAR(lo, -149.9, 1e-9) << t;
  }
  TMercatorConverter m;
  EXPECT_FALSE(m.LLtoXY(90 * kRad, 0, x, y));
  EXPECT_FALSE(m.LLtoXY(0, 190 * kRad, x, y));
  EXPECT_EQ(CreateGeoConverter(gpt_WebMercator), nullptr);
  EXPECT_STREQ(GeoProjectionTypeText(gpt_None), "x,y");
}

TEST(MapProjections, CoordinateTexts) {
  std::string t;
  ASSERT_TRUE(LatitudeToText(-33.5, true, t, 10, 1));
  EXPECT_EQ(t, " 33:30:00.0 S");
  ASSERT_TRUE(LongitudeToText(5.25, true, t, 10, 1));
  EXPECT_EQ(t, "05:15:00.0 E");
  EXPECT_FALSE(LatitudeToText(91, true, t, 10, 1));
  EXPECT_EQ(t, "");
  struct Case { const char* text; bool dmsOnly; bool ok; double value; };
  const Case cases[] = {{"12:30:36N", true, true, 12.51},  {"12:30:36 s", true, true, -12.51},
                        {"95:00:00N", true, false, 100},   {"12:30", true, false, 100},
                        {"12.5", false, true, 12.5},       {"12.5", true, false, 100},
                        {"12:xx:00N", true, false, 100},   {"12:30:36E", true, false, 100},
                        // minutes and seconds in 0..60 (60 excluded), the whole within 90
                        {"90:00:00N", true, true, 90},     {"89:59:59.5S", true, true, -(89 + 59 / 60.0 + 59.5 / 3600)},
                        {"90:60:60N", true, false, 100},   {"89:60:00N", true, false, 100},
                        {"12:00:60N", true, false, 100},   {"90:00:01N", true, false, 100},
                        {"0:0:-3600S", true, false, 100},  {"0:-30:0N", true, false, 100},
                        {"0:0:0N", true, true, 0}};
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(ParseLatitudeText(c.text, c.dmsOnly, v), c.ok) << c.text;
    EXPECT_NEAR(v, c.value, 1e-12) << c.text;
  }
  double lon = 0;
  EXPECT_TRUE(ParseLongitudeText("150:00:00W", true, lon));
  EXPECT_EQ(lon, -150);
  EXPECT_FALSE(ParseLongitudeText("190:00:00W", true, lon));
  EXPECT_EQ(lon, 200);
  EXPECT_FALSE(ParseLongitudeText("179:59:60E", true, lon));
  EXPECT_TRUE(ParseLongitudeText("179:59:59E", true, lon));
  // Values with no degrees are refused, not taken apart.
  for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -91.0}) {
    EXPECT_FALSE(LatitudeToText(bad, true, t, 10, 1)) << bad;
    EXPECT_EQ(t, "");
  }
  EXPECT_FALSE(LongitudeToText(std::nan(""), true, t, 10, 1));
}

TEST(MapProjections, DistancesAndUtmCells) {
  EXPECT_NEAR(GreatCircleDistance(0, 0, 1, 0, false), 6378.137 * std::numbers::pi / 180, 1e-9);
  EXPECT_EQ(PlaneDistance(0, 0, 3, 4), 5);
  struct Zone { double lon; const char* zone; };
  for (Zone z : {Zone{180, "60"}, Zone{-180, "1"}, Zone{181, ""}, Zone{0, "31"}})
    EXPECT_EQ(UTMZoneNumber(z.lon), z.zone) << z.lon;
  struct Band { double lat; const char* band; };
  for (Band b : {Band{84, "X"}, Band{-80, "C"}, Band{0, "N"}, Band{85, ""}, Band{72, "X"}, Band{71.9, "W"}})
    EXPECT_EQ(UTMLatitudeBand(b.lat), b.band) << b.lat;
  EXPECT_TRUE(IsValidLatLon(-90, 180));
  EXPECT_FALSE(IsValidLatitudeRad(2));
}
