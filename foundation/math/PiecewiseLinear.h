// A characteristic curve held as ordered breakpoints (x, y) and evaluated by linear
// interpolation. Before the first breakpoint the first y holds; past the last one the last
// y holds, or the last segment's slope continues when extrapolation is on. An empty curve
// is the identity.
#pragma once

#include "foundation/containers/KsVector.h"

class TKsPieceWiseLinearFunctionObject {
 public:
  // Creates the curve with its first point.
  TKsPieceWiseLinearFunctionObject(double firstX, double firstY, bool tExtrapolatePastEnd);
  // CreateEmpty: no point, no extrapolation.
  TKsPieceWiseLinearFunctionObject();
  virtual ~TKsPieceWiseLinearFunctionObject() = default;
  TKsPieceWiseLinearFunctionObject(const TKsPieceWiseLinearFunctionObject&) = delete;
  TKsPieceWiseLinearFunctionObject& operator=(const TKsPieceWiseLinearFunctionObject&) = delete;

  bool ExtrapolatePastEnd() const { return fExtrapolatePastEnd; }
  void SetExtrapolatePastEnd(bool value) { fExtrapolatePastEnd = value; }

  void Clear();
  void SetCount(int aNewCount);  // new points are (0, 0)
  // Stores both values at aIndex without checking order (one past the end appends).
  void SetValueQuick(int aIndex, double newXValue, double newYValue);
  // Appends when newX is beyond the last x (or equal to it with allowDuplicates); otherwise
  // the point is dropped.
  void AddPointAtEnd(double newX, double newY, bool allowDuplicates);
  // Inserts ordered by x, then y; an exact copy of a point is dropped unless allowDuplicates.
  void AddPointInOrder(double newX, double newY, bool allowDuplicates);
  void ScaleAll(double aScaleFactor);
  void ScaleX(double local_Scale);
  void ScaleY(double local_Scale);
  // Extends the curve back to x = 0 along its first segment (or at y = 0), and when Check11
  // and the curve ends between x = 0 and 1, on to (1, 1).
  void ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(bool Check11);

  int Count() const { return fX.Count(); }
  double X(int index) const { return fX.Get(index); }  // 0 outside 1..Count
  double Y(int index) const { return fY.Get(index); }
  void getXYQuick(int aIndex, double& local_X, double& local_Y) const;
  double FirstX() const { return fX.Get(1); }  // 0 when empty
  double FirstY() const { return fY.Get(1); }
  double LastX() const { return fX.Get(Count()); }
  double LastY() const { return fY.Get(Count()); }
  double getMinY() const;
  double getMaxY() const;
  // The greatest y (or greatest |y|) and its x; the first of equal maxima wins.
  double getMaxYwithX(bool local_UseAbs, double& theX) const;
  void GetMinMaxValues(double& local_XMin, double& local_Xmax, double& local_Ymin, double& local_Ymax) const;
  bool AllZeros() const;
  bool UnityGain() const;
  bool X_BeforeFirstX(double anX) const;

  double XtoY(double anX) const;
  // XtoY that takes the right-hand breakpoint's y instead of interpolating across a
  // near-vertical segment or within a hair of that breakpoint.
  double XtoYSafe(double anX) const;
  // Forward search from the segment aIndex; aNewIndex is where to start next time.
  double XtoYStartAt(double anX, int aIndex, int& aNewIndex) const;
  // The value, the left end of the segment used (local_Index) and its slope. The search
  // starts at astartIndex + 1, the index returned by the previous call for increasing x.
  double XtoYWithSlope(int astartIndex, double anX, int& local_Index, double& local_Slope) const;
  // Inverse evaluation, the direction taken from the end points.
  double YtoX(double aY) const;
  double deltaYtoDeltaX_AtY(double local_CurrentY, double local_DeltaY) const;
  double deltaYtoDeltaX_AtX(double local_CurrentX, double local_DeltaY) const;
  // The fractional breakpoint position of an x (1 before the curve, Count after it).
  double XIndex(double aXValue) const;
  // Appends the curve's points over [aStartX, aEndX] to the two vectors, which may already
  // hold the points of a preceding curve.
  void FillVectorsForRange(double aStartX, double aEndX, TKsDVector& aXVector, TKsDVector& aYVector) const;

 protected:
  TKsDVector fX{1, true};
  TKsDVector fY{1, true};
  bool fExtrapolatePastEnd = false;
};
