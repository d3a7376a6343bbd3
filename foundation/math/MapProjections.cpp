#include "foundation/math/MapProjections.h"

#include <cmath>
#include <numbers>

#include "foundation/math/MathHelpers.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/StringClassUnit.h"
#include "platform/StrUtils.h"

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180;

// Brings an angle into [-pi, pi] with at most one turn.
double WrapOnce(double a) {
  if (a > kPi) return a - 2 * kPi;
  if (a < -kPi) return a + 2 * kPi;
  return a;
}

bool DmsText(double value, double limit, char positive, char negative, std::string& text, int width,
             int decimals) {
  text.clear();
  const double a = std::fabs(value);
  if (!(a <= limit)) return false;  // NaN too: it has no degrees to take
  const char letter = value < 0 ? negative : positive;
  const int d = static_cast<int>(std::trunc(a));
  const double fracMinutes = (a - std::trunc(a)) * 60;
  const int m = static_cast<int>(std::trunc(fracMinutes));
  const double s = (fracMinutes - std::trunc(fracMinutes)) * 60;
  if (width < 7 || width > 15) width = 15;
  if (decimals > 8) decimals = 8;
  // Appended piece by piece: g++ 12 at -O3 warns falsely about "0" + std::string.
  if (d < 10) text += '0';
  text += d < 10 ? Trim(IntToStrWidth(d, 3)) : IntToStrWidth(d, 3);
  text += ':';
  if (m < 10) text += '0';
  text += Trim(IntToStrWidth(m, 2));
  text += ':';
  if (s < 10) text += '0';
  text += Trim(FloatToStrWidth(s, width - 5, decimals));
  text += ' ';
  text += letter;
  return true;
}

bool ParseDms(const std::string& text, bool dmsOnly, double limit, char positive, char negative,
              double invalid, double& value) {
  if (!dmsOnly && StringClass::isNumericD(text, value)) return true;
  value = invalid;
  const auto parts = StringClass::tokenize(text, ':');
  if (!parts || parts->size() != 3) return false;
  const std::string deg = Trim((*parts)[0]), min = Trim((*parts)[1]);
  std::string sec = Trim((*parts)[2]);
  if (sec.empty()) return false;
  const char letter = AsciiUpper(sec.back());
  if (letter != positive && letter != negative) return false;
  sec = Trim(sec.substr(0, sec.size() - 1));
  double d, m, s;
  if (!StringClass::isNumericD(deg, d) || !StringClass::isNumericD(min, m) ||
      !StringClass::isNumericD(sec, s))
    return false;
  // Minutes and seconds count up to the next unit, never past it or backwards; the hemisphere
  // letter alone gives the sign of the whole.
  if (!(std::fabs(d) <= limit && m >= 0 && m < 60 && s >= 0 && s < 60)) return false;
  const double total = d + m / 60 + s / 3600;
  if (!(std::fabs(total) <= limit)) return false;
  value = letter == negative ? -total : total;
  return true;
}

}  // namespace

const char* GeoProjectionTypeText(TGeoProjectionType t) {
  switch (t) {
    case gpt_SimpleConic: return "Simple Conic";
    case gpt_AlbersConic: return "Albers Conic";
    case gpt_Mercator: return "Mercator";
    case gpt_None: return "x,y";
    case gpt_AlaskaAlbersConic: return "Alaska Albers Conic";
    case gpt_WebMercator: return "Web Mercator";
  }
  return "";
}

TGeoConverter::TGeoConverter(double fe, double fn, double lat0, double lon0, double slat1,
                             double slat2, double er, TGeoProjectionType atype)
    : FalseEasting(fe),
      FalseNorthing(fn),
      Latitude0(lat0),
      Longitude0(lon0),
      StandLat1(slat1),
      StandLat2(slat2),
      EarthRadius(er),
      thetype(atype) {}

void TGeoConverter::DeriveSimpleConic() {
  n = (std::cos(StandLat1) - std::cos(StandLat2)) / (StandLat2 - StandLat1);
  G = std::cos(StandLat1) / n + StandLat1;
  p0 = EarthRadius * (G - Latitude0);
  signn = n > 0 ? 1 : -1;
}

void TGeoConverter::DeriveAlbers() {
  n = (std::sin(StandLat1) + std::sin(StandLat2)) / 2;
  C = std::cos(StandLat1) * std::cos(StandLat1) + 2 * n * std::sin(StandLat1);
  p0 = EarthRadius * std::sqrt(C - 2 * n * std::sin(Latitude0)) / n;
}

bool TGeoConverter::LLtoXY(double latitude, double longitude, double& x, double& y) const {
  const double theta = n * (longitude - Longitude0);
  const double rho = thetype == gpt_AlbersConic
                         ? EarthRadius * std::sqrt(C - 2 * n * std::sin(latitude)) / n
                         : EarthRadius * (G - latitude);
  x = rho * std::sin(theta) + FalseEasting;
  y = p0 - rho * std::cos(theta) + FalseNorthing;
  return true;
}

bool TGeoConverter::XYtoLL(double x, double y, double& latitude, double& longitude) const {
  const double dx = x - FalseEasting, dy = p0 - y + FalseNorthing;
  const double rho = std::sqrt(dx * dx + dy * dy);
  const double theta = ArcTan2Quadrant(dx, dy);
  longitude = Longitude0 + theta / n;
  if (longitude < -kPi) longitude += 2 * kPi;
  if (thetype == gpt_AlbersConic) {
    const double q = rho * n / EarthRadius;
    latitude = std::asin((C - q * q) / (2 * n));
    return true;
  }
  latitude = G - signn * rho / EarthRadius;
  return !(std::fabs(latitude) > kPi / 2 || std::fabs(longitude) > kPi);
}

TUSStandardConverter::TUSStandardConverter()
    : TGeoConverter(20968.0, 0, 9.7 * kRad, -96.5 * kRad, 0, 50 * kRad, 30700.0, gpt_SimpleConic) {
  DeriveSimpleConic();
}

TAlaskaAlbersConverter::TAlaskaAlbersConverter()
    : TGeoConverter(0, 0, 50 * kRad, -154 * kRad, 55 * kRad, 65 * kRad, 6378137.0, gpt_AlbersConic) {
  DeriveAlbers();
}

TMercatorConverter::TMercatorConverter() : TGeoConverter(0, 0, 0, 0, 0, 0, 30700.0, gpt_Mercator) {}

bool TMercatorConverter::LLtoXY(double latitude, double longitude, double& x, double& y) const {
  if (!(std::fabs(latitude) <= kPi / 2 && std::fabs(longitude) <= kPi)) return false;
  x = EarthRadius * WrapOnce(longitude - Longitude0);
  if (!(std::fabs(latitude) < kPi / 2)) return false;
  y = EarthRadius * std::log(std::tan(latitude / 2 + kPi / 4));
  return true;
}

bool TMercatorConverter::XYtoLL(double x, double y, double& latitude, double& longitude) const {
  longitude = x / EarthRadius + Longitude0;
  latitude = std::atan(std::sinh(y / EarthRadius));
  const bool ok = std::fabs(latitude) <= kPi / 2 && std::fabs(longitude - Longitude0) <= kPi;
  longitude = WrapOnce(longitude);
  return ok;
}

std::unique_ptr<TGeoConverter> CreateGeoConverter(TGeoProjectionType kind) {
  switch (kind) {
    case gpt_SimpleConic: return std::make_unique<TUSStandardConverter>();
    case gpt_Mercator: return std::make_unique<TMercatorConverter>();
    case gpt_AlaskaAlbersConic: return std::make_unique<TAlaskaAlbersConverter>();
    default: return nullptr;
  }
}

bool LatLonToXY(double latitude, double longitude, double& x, double& y, TGeoProjectionType kind) {
  const auto conv = CreateGeoConverter(kind);
  if (!conv) {
    x = longitude;
    y = latitude;
    return true;
  }
  return conv->LLtoXY(latitude * kRad, longitude * kRad, x, y);
}

bool XYToLatLon(double x, double y, double& latitude, double& longitude, TGeoProjectionType kind) {
  const auto conv = CreateGeoConverter(kind);
  if (!conv) {
    longitude = x;
    latitude = y;
    return true;
  }
  double la = 0, lo = 0;
  const bool ok = conv->XYtoLL(x, y, la, lo);
  latitude = la / kRad;
  longitude = lo / kRad;
  return ok;
}

bool LatitudeToText(double lat, bool asDms, std::string& text, int width, int decimals) {
  if (!asDms) {
    text = FloatToStr15x12(lat);
    return true;
  }
  return DmsText(lat, 90, 'N', 'S', text, width, decimals);
}

bool LongitudeToText(double lon, bool asDms, std::string& text, int width, int decimals) {
  if (!asDms) {
    text = FloatToStr15x12(lon);
    return true;
  }
  return DmsText(lon, 180, 'E', 'W', text, width, decimals);
}

bool ParseLatitudeText(const std::string& text, bool dmsOnly, double& lat) {
  return ParseDms(text, dmsOnly, 90, 'N', 'S', 100, lat);
}

bool ParseLongitudeText(const std::string& text, bool dmsOnly, double& lon) {
  return ParseDms(text, dmsOnly, 180, 'E', 'W', 200, lon);
}

bool IsValidLatitude(double deg) { return std::fabs(deg) <= 90; }
bool IsValidLongitude(double deg) { return std::fabs(deg) <= 180; }
bool IsValidLatLon(double lat, double lon) { return IsValidLatitude(lat) && IsValidLongitude(lon); }
bool IsValidLatitudeRad(double rad) { return std::fabs(rad) <= kPi / 2; }
bool IsValidLongitudeRad(double rad) { return std::fabs(rad) <= kPi; }

double GreatCircleDistance(double lon1, double lat1, double lon2, double lat2, bool inMiles) {
  const double R = inMiles ? 3963.1905919430524 : 6378.137;
  const double p1 = lat1 * kRad, p2 = lat2 * kRad;
  const double sdp = std::sin((p1 - p2) / 2), sdl = std::sin((lon1 - lon2) * kRad / 2);
  return 2 * R * std::asin(std::sqrt(sdp * sdp + std::cos(p1) * std::cos(p2) * sdl * sdl));
}

double PlaneDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

std::string UTMZoneNumber(double lon) {
  if (!(lon >= -180 && lon <= 180)) return "";
  if (lon == 180) return "60";
  for (int j = 1; j <= 60; ++j)
    if (lon >= -180 + 6.0 * (j - 1) && lon < -180 + 6.0 * j) return std::to_string(j);
  return "";
}

std::string UTMLatitudeBand(double lat) {
  static constexpr char kBands[] = "CDEFGHJKLMNPQRSTUVWX";
  if (!(lat >= -80 && lat <= 84)) return "";
  const int band = lat >= 72 ? 19 : static_cast<int>(std::floor((lat + 80) / 8));
  return std::string(1, kBands[band]);
}
