// Companions of data objects: the geographic polyline a branch may carry for its route, and
// lists of object types with their comma-separated text form.
#pragma once

#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TKsRecordReader;
class TKsRecordWriter;

class TKsGeoDataLine : public TKsObject {
  KS_CLASS(TKsGeoDataLine, TKsObject)

 public:
  TKsGeoDataLine() = default;
  // Reads a line record; the version is not used by the record.
  explicit TKsGeoDataLine(TKsRecordReader& r);
  virtual void Store(TKsRecordWriter& w) const;
  // A copy of another line; any other object gives an empty line.
  static TKsOwned<TKsGeoDataLine> CreateCopy(const TKsObject& source);

  int Count() const { return static_cast<int>(std::min(fLatitude.size(), fLongitude.size())); }
  // Point aIndex (from 1); 0 outside 1 to Count.
  double Latitude(int aIndex) const;
  double Longitude(int aIndex) const;
  void AddPoint(double newLatitude, double newLongitude);
  // Lines give no point along their length: false, nothing set.
  bool PointAtPercent(double aPercent, double& aLatitude, double& aLongitude) const;

  std::vector<double> fLatitude;
  std::vector<double> fLongitude;
};

// Object types, each at most once, in insertion order.
class TKsObjectClassList : public std::vector<TKsObjectClass> {
 public:
  // Replaces the list from comma text; unknown names and types that cannot be contained in
  // supplemental data are dropped.
  void SetListFromString(const std::string& how);
  std::string GetListAsString() const;
};
