// Geographic points and rings: closed polygons of latitude/longitude corners that describe a
// region, with their case-file form, their SUBDATA block and the point-in-ring test.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

// Degrees; west longitudes and south latitudes negative.
class TKsGeoPoint : public TKsObject {
  KS_CLASS(TKsGeoPoint, TKsObject)
 public:
  TKsGeoPoint() = default;
  TKsGeoPoint(double aLat, double aLong) : fLat(aLat), fLong(aLong) {}
  // 16 bytes: latitude, then longitude.
  static TKsOwned<TKsGeoPoint> Load(TStream& s, int version);
  void Store(TStream& s, int version) const;

  double fLat = 0;
  double fLong = 0;
};

class TKsGeoRing : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TKsGeoRing, TKsObject)
 public:
  TKsGeoRing() = default;
  explicit TKsGeoRing(TKsObject* aOwner) : fOwner(aOwner) {}
  // A 4-byte count, 2 reserved bytes and the points; raises EReadError when the count does
  // not fit the bytes that remain.
  static TKsOwned<TKsGeoRing> Load(TStream& s, int version, TKsObject* owner);
  virtual void Store(TStream& s, int version) const;

  void AddGeoPoint(double aLat, double aLong);
  int GeoPointCount() const { return static_cast<int>(fPoints.size()); }
  // 1-based; null outside 1 .. count.
  TKsGeoPoint* aGeoPoint(int Index) const;
  void ClearPoints();
  void ClearLineData();
  // Bounds over all points; a ring without points leaves the outputs unchanged.
  void GetBoundingRect(double& local_MinLat, double& local_MaxLat, double& local_MinLong,
                       double& local_MaxLong) const;
  // latitude = M * longitude + B; a meridian edge gives M = 1e8 and B = its longitude.
  static void GetLineEquation(const TKsGeoPoint& aPoint1, const TKsGeoPoint& aPoint2, double& local_M,
                              double& local_B);
  bool PointInRingStart();
  bool PointInRingQuick(double aLat, double aLong) const;
  void PointInRingFinish() { ClearLineData(); }
  bool PointInRing(double aLat, double aLong);

  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;

  TKsObject* fOwner = nullptr;

 private:
  struct TEdges {
    std::vector<double> fM, fB, fMinLat, fMaxLat;
  };
  std::vector<TKsOwned<TKsGeoPoint>> fPoints;
  std::optional<TEdges> fEdges;  // between PointInRingStart and PointInRingFinish
};
