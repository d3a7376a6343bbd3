#include "objects/core/KsGeoRings.h"

#include <algorithm>
#include <cmath>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectText.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
// Shown, never written: a ring's corners change as a whole through its SUBDATA block.
constexpr TKsFieldRow kPointRows[] = {
    KsField<&TKsGeoPoint::fLat>(ksfield::Latitude, nullptr).NoWrite(),
    KsField<&TKsGeoPoint::fLong>(ksfield::Longitude, nullptr).NoWrite(),
};

constexpr double kMeridianSlope = 1e8;
constexpr double kParallelSlope = 1e-8;
constexpr std::int64_t kPointBytes = 16;

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

double ToReal(const std::string& text) {
  bool ok = false;
  const double value = StrToFloatDefOk(text, 0, ok);
  if (!ok) throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}
}  // namespace

KS_CLASS_IMPL(TKsGeoPoint, .Fields = kPointRows)
KS_CLASS_IMPL(TKsGeoRing)

// ---- Points
TKsOwned<TKsGeoPoint> TKsGeoPoint::Load(TStream& s, int) {
  TKsOwned<TKsGeoPoint> point(new TKsGeoPoint());
  point->fLat = s.ReadValue<double>();
  point->fLong = s.ReadValue<double>();
  return point;
}

void TKsGeoPoint::Store(TStream& s, int) const {
  s.WriteValue(fLat);
  s.WriteValue(fLong);
}

// ---- Rings
std::vector<TKsObjectClass> TKsGeoRing::TClass::SubObjectClasses() const { return {&TKsGeoPoint::ClassObject}; }

TSubObjectClassKind TKsGeoRing::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TKsGeoPoint::ClassObject ? socRequired : socOptional;
}

TKsOwned<TKsGeoRing> TKsGeoRing::Load(TStream& s, int version, TKsObject* owner) {
  TKsOwned<TKsGeoRing> ring(new TKsGeoRing(owner));
  const auto count = s.ReadValue<std::int32_t>();
  s.ReadValue<std::int16_t>();  // reserved
  if (count < 0 || count > s.Remaining() / kPointBytes) throw EReadError("File Format is Incorrect");
  ring->fPoints.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) ring->fPoints.push_back(TKsGeoPoint::Load(s, version));
  return ring;
}

void TKsGeoRing::Store(TStream& s, int version) const {
  s.WriteValue(static_cast<std::int32_t>(fPoints.size()));
  s.WriteValue(static_cast<std::int16_t>(0));
  for (const auto& point : fPoints) point->Store(s, version);
}

void TKsGeoRing::AddGeoPoint(double aLat, double aLong) { fPoints.emplace_back(new TKsGeoPoint(aLat, aLong)); }

TKsGeoPoint* TKsGeoRing::aGeoPoint(int Index) const {
  return Index >= 1 && Index <= GeoPointCount() ? fPoints[static_cast<std::size_t>(Index) - 1].get() : nullptr;
}

void TKsGeoRing::ClearPoints() { fPoints.clear(); }
void TKsGeoRing::ClearLineData() { fEdges.reset(); }

void TKsGeoRing::GetBoundingRect(double& local_MinLat, double& local_MaxLat, double& local_MinLong,
                                 double& local_MaxLong) const {
  for (std::size_t i = 0; i < fPoints.size(); ++i) {
    const TKsGeoPoint& p = *fPoints[i];
    if (i == 0) {
      local_MinLat = local_MaxLat = p.fLat;
      local_MinLong = local_MaxLong = p.fLong;
      continue;
    }
    if (p.fLat < local_MinLat)
      local_MinLat = p.fLat;
    else if (p.fLat > local_MaxLat)
      local_MaxLat = p.fLat;
    if (p.fLong < local_MinLong)
      local_MinLong = p.fLong;
    else if (p.fLong > local_MaxLong)
      local_MaxLong = p.fLong;
  }
}

void TKsGeoRing::GetLineEquation(const TKsGeoPoint& aPoint1, const TKsGeoPoint& aPoint2, double& local_M,
                                 double& local_B) {
  if (aPoint1.fLong != aPoint2.fLong) {
    local_M = (aPoint2.fLat - aPoint1.fLat) / (aPoint2.fLong - aPoint1.fLong);
    local_B = aPoint2.fLat - local_M * aPoint2.fLong;
  } else {
    local_M = kMeridianSlope;
    local_B = aPoint1.fLong;
  }
}

bool TKsGeoRing::PointInRingStart() {
  ClearLineData();
  const std::size_t n = fPoints.size();
  if (n < 3) return false;
  TEdges edges;
  for (std::size_t i = 0; i < n; ++i) {
    const TKsGeoPoint& a = *fPoints[i];
    const TKsGeoPoint& b = *fPoints[(i + 1) % n];
    double m = 0, bb = 0;
    GetLineEquation(a, b, m, bb);
    edges.fM.push_back(m);
    edges.fB.push_back(bb);
    double low = a.fLat, high = b.fLat;
    if (std::fabs(m) < kParallelSlope) {
      low = a.fLong;
      high = b.fLong;
    }
    if (!(high > low)) std::swap(low, high);
    edges.fMinLat.push_back(low);
    edges.fMaxLat.push_back(high);
  }
  fEdges = std::move(edges);
  return true;
}

bool TKsGeoRing::PointInRingQuick(double aLat, double aLong) const {
  if (!fEdges) return false;
  const TEdges& e = *fEdges;
  int count = 0;
  for (std::size_t i = 0; i < e.fM.size(); ++i) {
    if (std::fabs(e.fM[i]) >= kParallelSlope) {
      const double a = e.fM[i] * aLong + e.fB[i];
      if (aLat >= a && e.fMinLat[i] <= a && a <= e.fMaxLat[i]) ++count;
    } else if (aLat >= e.fB[i] && e.fMinLat[i] <= aLong && aLong <= e.fMaxLat[i]) {
      ++count;
    }
  }
  return count % 2 == 1;
}

bool TKsGeoRing::PointInRing(double aLat, double aLong) {
  if (!PointInRingStart()) return false;
  const bool inside = PointInRingQuick(aLat, aLong);
  PointInRingFinish();
  return inside;
}

// ---- SUBDATA
bool TKsGeoRing::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  ClearPoints();
  if (subClass != &TKsGeoPoint::ClassObject) return false;
  std::string line;
  while (reader.ReadNextNonCommentLine(line)) {
    // The writer indents its end marker, so leading blanks are skipped before it is compared.
    if (ks_detail::Upper(ks_detail::Trim(ks_detail::Trim(line).substr(0, 10))) == "</SUBDATA>") return true;
    const auto tokens = ReadFieldListString(line, delimiter);
    if (!tokens || tokens->size() < 2) continue;
    const double longitude = ToReal((*tokens)[0]);
    const double latitude = ToReal((*tokens)[1]);
    AddGeoPoint(latitude, longitude);
  }
  return false;
}

void TKsGeoRing::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                 int indent) const {
  if (subClass != &TKsGeoPoint::ClassObject) return;
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  writer.WriteLine(pad + "<SUBDATA " + TKsGeoPoint::ClassObject.objectName() + ">");
  writer.WriteLine(pad + "  // Longitude and Latitude Points (with west longitudes and south latitudes negative");
  const std::string sep = Utf8(delimiter);
  for (const auto& p : fPoints)
    writer.WriteLine(pad + "  " + FloatToStrWidth(p->fLong, 12, 8) + sep + FloatToStrWidth(p->fLat, 12, 8));
  writer.WriteLine(pad + "</SUBDATA>");
}
