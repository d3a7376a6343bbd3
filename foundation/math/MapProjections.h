// Spherical map projections between latitude/longitude and drawing coordinates, and the
// geographic helpers around them: coordinate texts, validity tests, distances, UTM zones.
#pragma once

#include <memory>
#include <string>

enum TGeoProjectionType {
  gpt_SimpleConic,
  gpt_AlbersConic,
  gpt_Mercator,
  gpt_None,
  gpt_AlaskaAlbersConic,
  gpt_WebMercator
};

// The display text of a projection type ("Simple Conic", "x,y" ...).
const char* GeoProjectionTypeText(TGeoProjectionType t);

// A projection on a sphere; angles in radians.
class TGeoConverter {
 public:
  TGeoConverter(double fe, double fn, double lat0, double lon0, double slat1, double slat2, double er,
                TGeoProjectionType atype);
  virtual ~TGeoConverter() = default;

  virtual bool XYtoLL(double x, double y, double& latitude, double& longitude) const;
  virtual bool LLtoXY(double latitude, double longitude, double& x, double& y) const;

  double n = 0, G = 0, p0 = 0;
  int signn = 1;
  double C = 0;
  double FalseEasting, FalseNorthing, Latitude0, Longitude0, StandLat1, StandLat2, EarthRadius;
  TGeoProjectionType thetype;

 protected:
  void DeriveSimpleConic();
  void DeriveAlbers();
};

class TUSStandardConverter : public TGeoConverter {
 public:
  TUSStandardConverter();
};

class TAlaskaAlbersConverter : public TGeoConverter {
 public:
  TAlaskaAlbersConverter();
};

class TMercatorConverter : public TGeoConverter {
 public:
  TMercatorConverter();
  bool XYtoLL(double x, double y, double& latitude, double& longitude) const override;
  bool LLtoXY(double latitude, double longitude, double& x, double& y) const override;
};

// A converter for gpt_SimpleConic, gpt_Mercator or gpt_AlaskaAlbersConic; null for the others.
std::unique_ptr<TGeoConverter> CreateGeoConverter(TGeoProjectionType kind);
// Degrees in and out; kinds without a converter pass x = longitude, y = latitude through.
bool LatLonToXY(double latitude, double longitude, double& x, double& y, TGeoProjectionType kind);
bool XYToLatLon(double x, double y, double& latitude, double& longitude, TGeoProjectionType kind);

// Decimal text, or degrees:minutes:seconds with the hemisphere letter ("33:30:00.0 S").
bool LatitudeToText(double lat, bool asDms, std::string& text, int width, int decimals);
bool LongitudeToText(double lon, bool asDms, std::string& text, int width, int decimals);
// Decimal degrees (unless dmsOnly) or d:m:sH; on failure the value is 100 (latitude) or 200.
bool ParseLatitudeText(const std::string& text, bool dmsOnly, double& lat);
bool ParseLongitudeText(const std::string& text, bool dmsOnly, double& lon);

bool IsValidLatitude(double deg);
bool IsValidLongitude(double deg);
bool IsValidLatLon(double lat, double lon);
bool IsValidLatitudeRad(double rad);
bool IsValidLongitudeRad(double rad);
// Haversine distance in miles or kilometres; arguments in degrees.
double GreatCircleDistance(double lon1, double lat1, double lon2, double lat2, bool inMiles);
double PlaneDistance(double x1, double y1, double x2, double y2);
std::string UTMZoneNumber(double lon);   // "1".."60", empty outside [-180, 180]
std::string UTMLatitudeBand(double lat); // "C".."X", empty outside [-80, 84]
