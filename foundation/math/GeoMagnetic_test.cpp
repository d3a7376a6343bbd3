#include "foundation/math/GeoMagnetic.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(GeoMagnetic, DegreeLengths) {
  EXPECT_NEAR(MilesPerDegreeLatitude(0), 68.707, 1e-9);
  EXPECT_NEAR(MilesPerDegreeLatitude(90), 69.4026, 1e-9);
  EXPECT_NEAR(MilesPerDegreeLongitude(0), 69.171, 1e-9);
  EXPECT_NEAR(MilesPerDegreeLongitude(90), 0, 1e-9);
}

TEST(GeoMagnetic, DistancesAndBearings) {
  double b;
  EXPECT_NEAR(FlatDistanceMilesAndBearing(45, -90, 46, -90, b), MilesPerDegreeLatitude(45.5), 1e-9);
  EXPECT_NEAR(b, 0, 1e-12);
  FlatDistanceMilesAndBearing(45, -90, 45, -89, b);
  EXPECT_NEAR(b, std::numbers::pi / 2, 1e-12);
  FlatDistanceMilesAndBearing(45, -90, 44, -90, b);
  EXPECT_NEAR(b, std::numbers::pi, 1e-12);
  EXPECT_NEAR(FlatDistanceKmAndBearing(45, -90, 46, -90, b), MilesPerDegreeLatitude(45.5) * 1.609344, 1e-9);
  EXPECT_NEAR(InitialBearingDegrees(0, 0, 0, 10), 90, 1e-9);
  EXPECT_NEAR(InitialBearingDegrees(0, 0, 10, 0), 0, 1e-9);
  EXPECT_NEAR(InitialBearingDegrees(0, 0, 0, -10), 270, 1e-9);
}

TEST(GeoMagnetic, PoleMapsToNinety) {
  double lat, lon;
  EXPECT_EQ(GeographicToGeomagnetic(80.37, -72.62, lat, lon), -72.62);
  EXPECT_NEAR(lat, 90, 1e-6);
}
