// Degree lengths, flat distances, bearings and geomagnetic coordinates (angles in degrees).
#pragma once

double MilesPerDegreeLatitude(double lat);
double KmPerDegreeLatitude(double lat);
double MilesPerDegreeLongitude(double lat);
double KmPerDegreeLongitude(double lat);
// Distance of two nearby points; bearing in radians clockwise from north, in [0, 2pi).
double FlatDistanceMilesAndBearing(double lat1, double lon1, double lat2, double lon2, double& bearing);
double FlatDistanceKmAndBearing(double lat1, double lon1, double lat2, double lon2, double& bearing);
double InitialBearingDegrees(double lat1, double lon1, double lat2, double lon2);
// Centred-dipole geomagnetic coordinates; returns the geographic longitude.
double GeographicToGeomagnetic(double lat, double lon, double& magLat, double& magLon);
