// Latitude and longitude (degrees, WGS84) to Universal Transverse Mercator and back.
#pragma once

#include <string>

class TUTMConverter {
 public:
  TUTMConverter();

  static const char* ClassName() { return "UTMConverter"; }

  // No range check on the inputs.
  void ConvertLatLonToUTM(double lat, double lon, bool& IsNorth, int& LongZOne, double& Northing,
                          double& Easting) const;
  void ConvertUTMToLatLon(bool IsNorth, int LongZone, double Northing, double Easting, double& lat,
                          double& lon) const;
  // The parts one by one; IsValid when |lat| <= 90 and |lon| <= 180 (invalid answers -1, or
  // true for the hemisphere).
  bool ConvertLatLonToUTMIsNorth(double lat, double lon, bool& IsValid) const;
  int ConvertLatLonToUTMLongZone(double lat, double lon, bool& IsValid) const;
  double ConvertLatLonToUTMNorthing(double lat, double lon, bool& IsValid) const;
  double ConvertLatLonToUTMEasting(double lat, double lon, bool& IsValid) const;

  static void CheckLongitudeZone(int& LongZone);
  static void CheckNorthing(const std::string& txtNorthing, double& Northing);
  static void CheckEasting(const std::string& txtEasting, double& Easting);
  static void CheckNorthSouth(std::string& txtNorthSouth, bool& isNorth);
  static bool NorthingIsValid(double value) { return value >= 0; }
  static bool EastingIsValid(double value) { return value >= 0; }
  static bool LongitudeZoneIsValid(int LongZone) { return LongZone >= 1 && LongZone <= 60; }

  double Datum_A, Datum_B, Datum_F, Datum_F_inv, MeanRadius, ScaleFactor_K0, Ecc, Eccp2, Num, E1,
      C1, C2, C3, C4, A0, B0, C0, D0, E0;
};

// The shared converter; it holds only constants.
const TUTMConverter& GlobalUTMConverter();
