#include "foundation/math/GeoMagnetic.h"

#include <cmath>
#include <numbers>

#include "foundation/math/MathHelpers.h"

namespace {
constexpr double kRad = std::numbers::pi / 180;
constexpr double kPoleLat = 80.37, kPoleLon = -72.62;
}  // namespace

double MilesPerDegreeLatitude(double lat) { return 69.0548 - 0.3478 * std::cos(2 * lat * kRad); }
double KmPerDegreeLatitude(double lat) { return 111.1329 - 0.5598 * std::cos(2 * lat * kRad); }

double MilesPerDegreeLongitude(double lat) {
  const double s = std::sin(lat * kRad);
  return 69.171 * std::cos(lat * kRad) / std::sqrt(1 - 0.0067 * s * s);
}

double KmPerDegreeLongitude(double lat) {
  const double s = std::sin(lat * kRad);
  return 111.32 * std::cos(lat * kRad) / std::sqrt(1 - 0.0067 * s * s);
}

double FlatDistanceMilesAndBearing(double lat1, double lon1, double lat2, double lon2,
                                   double& bearing) {
  const double m = (lat1 + lat2) / 2;
  const double dN = MilesPerDegreeLatitude(m) * (lat2 - lat1);
  const double dE = MilesPerDegreeLongitude(m) * (lon2 - lon1);
  bearing = ArcTan2Quadrant(dE, dN);
  if (bearing < 0) bearing += 2 * std::numbers::pi;
  return std::sqrt(dN * dN + dE * dE);
}

double FlatDistanceKmAndBearing(double lat1, double lon1, double lat2, double lon2, double& bearing) {
  return FlatDistanceMilesAndBearing(lat1, lon1, lat2, lon2, bearing) * 1.609344;
}

double InitialBearingDegrees(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 * kRad, p2 = lat2 * kRad, dl = (lon2 - lon1) * kRad;
  double t = std::atan2(std::sin(dl) * std::cos(p2),
                        std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
  if (t < 0) t += 2 * std::numbers::pi;
  return t / kRad;
}

double GeographicToGeomagnetic(double lat, double lon, double& magLat, double& magLon) {
  const double la = lat * kRad, lo = lon * kRad;
  const double x = std::cos(la) * std::cos(lo), y = std::cos(la) * std::sin(lo), z = std::sin(la);
  const double lp = kPoleLon * kRad, tp = (90 - kPoleLat) * kRad;
  const double x1 = x * std::cos(lp) + y * std::sin(lp);
  const double y1 = -x * std::sin(lp) + y * std::cos(lp);
  const double x2 = x1 * std::cos(tp) - z * std::sin(tp);
  const double z2 = x1 * std::sin(tp) + z * std::cos(tp);
  magLat = ArcTan2Quadrant(z2, std::sqrt(x2 * x2 + y1 * y1)) / kRad;
  magLon = ArcTan2Quadrant(y1, x2) / kRad;
  return lon;
}
