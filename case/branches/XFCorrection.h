// TXFCorrection: an impedance correction table: the factor by which a transformer's series
// impedance is scaled as a function of its tap ratio, or of its phase angle for a phase table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TPowerSystem;
class TKsRecordReader;
class TKsRecordWriter;

class TXFCorrection : public TKsObject {
  KS_CLASS(TXFCorrection, TKsObject)

 public:
  TXFCorrection() = default;
  TXFCorrection(TPowerSystem* ps, std::int32_t tableNumber, const std::string& tableName);

  TPowerSystem* theps = nullptr;
  bool Used = false;
  std::int32_t TableNumber = 0;
  std::vector<float> Tap;     // ascending tap ratios or phase angles (degrees)
  std::vector<float> Factor;  // the factor at each point
  std::string TableName;
  TKsObject* BCase = nullptr;

  // A phase table's first point is below 0.49 or its last above 1.51.
  bool IsPhaseTable() const;
  // Replaces the points by the pairs of the two vectors (the shorter length), then drops
  // points whose factor is exactly 0.
  void SetTapAndFactor(const std::vector<float>& taps, const std::vector<float>& factors);
  void ValidateTerms();
  // The factor at the tap ratio (or the phase for a phase table); 1 for an empty table.
  float Interpolate(double tapRatio, double phase) const;
  // The slope of the factor there, per radian of phase (times 180/pi); 0 at an end point or
  // with fewer than two points.
  double GetDerivative(double tapRatio, double phase) const;
  // The two points around the lookup value (from 0); atEndPoint when it lies outside them.
  void GetTapPoints(double tapRatio, double phase, double& lookupValue, int& point1, int& point2,
                    bool& atEndPoint) const;

  // Eleven points evenly spaced between the first and last tap, with their factors.
  void ParseTo11PointsForSaving(std::vector<float>& newTap, std::vector<float>& newFactor) const;
  // The table's record of the binary case file; tables of 12 or more points are resampled
  // to 11 for versions up to 145.
  void Store(TKsRecordWriter& w) const;
  // Reads a table record; old files name their tables "New Table". Zero factors are dropped.
  static TKsOwned<TXFCorrection> Load(TKsRecordReader& r, TPowerSystem* ps);

  IKsDataModel* getDataModel() const override;
  TKsObject* getBCasePointer() const override { return BCase; }
};
