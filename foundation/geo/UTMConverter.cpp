#include "foundation/geo/UTMConverter.h"

#include <cmath>
#include <numbers>

#include "foundation/numtext/NumberParse.h"

namespace {
constexpr double kRad = std::numbers::pi / 180;

int ZoneOf(double lon) {
  if (lon >= 180) return 60;
  if (lon < 0) return static_cast<int>(std::trunc((lon + 180) / 6)) + 1;
  return static_cast<int>(std::trunc(lon / 6)) + 31;
}

double CentralMeridian(int zone) { return 6.0 * zone - 183; }

bool IsValidLatLon(double lat, double lon) { return std::fabs(lat) <= 90 && std::fabs(lon) <= 180; }
}  // namespace

TUTMConverter::TUTMConverter() {
  Datum_A = 6378137;
  Datum_B = 6356752.3142;
  Datum_F = 0.00335281066474748;
  Datum_F_inv = Datum_F == 0 ? 0 : 1 / Datum_F;
  MeanRadius = std::sqrt(Datum_A * Datum_B);
  ScaleFactor_K0 = 0.9996;
  const double a = Datum_A, b = Datum_B;
  Ecc = std::sqrt(1 - (b / a) * (b / a));
  const double e2 = Ecc * Ecc;
  Eccp2 = e2 / (1 - e2);
  const double n = (a - b) / (a + b);
  Num = n;
  E1 = (1 - std::sqrt(1 - e2)) / (1 + std::sqrt(1 - e2));
  const double e1 = E1;
  C1 = 3 * e1 / 2 - 27 * std::pow(e1, 3) / 32;
  C2 = 21 * e1 * e1 / 16 - 55 * std::pow(e1, 4) / 32;
  C3 = 151 * std::pow(e1, 3) / 96;
  C4 = 1097 * std::pow(e1, 4) / 512;
  const double n2 = n * n, n3 = n2 * n, n4 = n2 * n2;
  A0 = a * (1 - n + (5 * n2 / 4) * (1 - n) + (81 * n4 / 64) * (1 - n));
  B0 = (3 * a * n / 2) * (1 - n - (7 * n2 / 8) * (1 - n) + 55 * n4 / 64);
  C0 = (15 * a * n2 / 16) * (1 - n + (3 * n2 / 4) * (1 - n));
  D0 = (35 * a * n3 / 48) * (1 - n + 11 * n2 / 16);
  E0 = (315 * a * n4 / 512) * (1 - n);
}

void TUTMConverter::ConvertLatLonToUTM(double lat, double lon, bool& IsNorth, int& LongZOne,
                                       double& Northing, double& Easting) const {
  IsNorth = lat >= 0;
  LongZOne = ZoneOf(lon);
  const double phi = lat * kRad;
  const double dl = (lon - CentralMeridian(LongZOne)) * kRad;
  const double e2 = Ecc * Ecc, ep2 = Eccp2, k0 = ScaleFactor_K0;
  const double s = std::sin(phi), c = std::cos(phi), t = std::tan(phi);
  const double N = Datum_A / std::sqrt(1 - e2 * s * s);
  const double S = A0 * phi - B0 * std::sin(2 * phi) + C0 * std::sin(4 * phi) -
                   D0 * std::sin(6 * phi) + E0 * std::sin(8 * phi);
  const double K1 = S * k0;
  const double K2 = k0 * N * s * c / 2;
  const double K3 = k0 * (N * s * c * c * c / 24) *
                    (5 - t * t + 9 * ep2 * c * c + 4 * ep2 * ep2 * c * c * c * c);
  const double K4 = k0 * N * c;
  const double K5 = k0 * (N / 6) * c * c * c * (1 - t * t + ep2 * c * c);
  Northing = K1 + K2 * dl * dl + K3 * std::pow(dl, 4);
  if (Northing < 0) Northing += 10000000;
  Easting = 500000 + K4 * dl + K5 * dl * dl * dl;
}

void TUTMConverter::ConvertUTMToLatLon(bool IsNorth, int LongZone, double Northing, double Easting,
                                       double& lat, double& lon) const {
  const double a = Datum_A, e2 = Ecc * Ecc, ep2 = Eccp2, k0 = ScaleFactor_K0;
  const double M = IsNorth ? Northing / k0 : (10000000 - Northing) / k0;
  const double x = 500000 - Easting;
  const double mu = M / (a * (1 - e2 / 4 - 3 * e2 * e2 / 64 - 5 * e2 * e2 * e2 / 256));
  const double p1 = mu + C1 * std::sin(2 * mu) + C2 * std::sin(4 * mu) + C3 * std::sin(6 * mu) +
                    C4 * std::sin(8 * mu);
  const double s1 = std::sin(p1), c1 = std::cos(p1), t1 = std::tan(p1);
  const double Cp = ep2 * c1 * c1, T1 = t1 * t1;
  const double N1 = a / std::sqrt(1 - e2 * s1 * s1);
  const double R1 = a * (1 - e2) / std::pow(1 - e2 * s1 * s1, 1.5);
  const double D = x / (N1 * k0);
  const double D2 = D * D, D4 = D2 * D2, D6 = D4 * D2;
  double la = p1 - (N1 * t1 / R1) *
                       (D2 / 2 + (5 + 3 * T1 + 10 * Cp - 4 * Cp * Cp - 9 * ep2) * D4 / 24 +
                        (61 + 90 * T1 + 298 * Cp + 45 * T1 * T1 - 252 * ep2 - 3 * Cp * Cp) * D6 / 720);
  la /= kRad;
  lat = IsNorth ? la : -la;
  lon = CentralMeridian(LongZone) -
        (D - (1 + 2 * T1 + Cp) * D2 * D / 6 +
         (5 - 2 * Cp + 28 * T1 - 3 * Cp * Cp + 8 * ep2 + 24 * T1 * T1) * D4 * D / 120) /
            c1 / kRad;
}

bool TUTMConverter::ConvertLatLonToUTMIsNorth(double lat, double lon, bool& IsValid) const {
  IsValid = IsValidLatLon(lat, lon);
  return IsValid ? lat >= 0 : true;
}

int TUTMConverter::ConvertLatLonToUTMLongZone(double lat, double lon, bool& IsValid) const {
  IsValid = IsValidLatLon(lat, lon);
  return IsValid ? ZoneOf(lon) : -1;
}

double TUTMConverter::ConvertLatLonToUTMNorthing(double lat, double lon, bool& IsValid) const {
  IsValid = IsValidLatLon(lat, lon);
  if (!IsValid) return -1;
  bool north;
  int zone;
  double n, e;
  ConvertLatLonToUTM(lat, lon, north, zone, n, e);
  return n;
}

double TUTMConverter::ConvertLatLonToUTMEasting(double lat, double lon, bool& IsValid) const {
  IsValid = IsValidLatLon(lat, lon);
  if (!IsValid) return -1;
  bool north;
  int zone;
  double n, e;
  ConvertLatLonToUTM(lat, lon, north, zone, n, e);
  return e;
}

void TUTMConverter::CheckLongitudeZone(int& LongZone) {
  if (LongZone < 1) LongZone = 1;
  if (LongZone > 60) LongZone = 60;
}

void TUTMConverter::CheckNorthing(const std::string& txtNorthing, double& Northing) {
  Northing = StrToFloatDefault(txtNorthing, 1000000);
  if (Northing < 0) Northing = 1000000;
}

void TUTMConverter::CheckEasting(const std::string& txtEasting, double& Easting) {
  Easting = StrToFloatDefault(txtEasting, 500000);
  if (Easting < 0) Easting = 500000;
}

void TUTMConverter::CheckNorthSouth(std::string& txtNorthSouth, bool& isNorth) {
  if (txtNorthSouth.empty()) {
    isNorth = false;
    return;
  }
  isNorth = txtNorthSouth[0] != 'S';
  txtNorthSouth = isNorth ? "North" : "South";
}

const TUTMConverter& GlobalUTMConverter() {
  static const TUTMConverter converter;
  return converter;
}
