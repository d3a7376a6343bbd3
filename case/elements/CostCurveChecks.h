// Whether a generator's cost curve can be used for dispatch as it stands, and the part of
// its MW range in which the incremental cost is positive and rising.
#pragma once

class TGen;

// The smallest MW range (per unit) that counts as dispatchable.
constexpr float kZeroOperatingRange = 0.0001f;

// The MW limits lie closer than the dispatchable range.
bool IsFixedUnit(const TGen& gen);
// Linear and fixed units, and curves without a negative coefficient, pass; otherwise a
// negative production cost at the minimum, or a negative incremental cost or slope at either
// limit, fails.
bool TestCostCurve(const TGen& gen);
// The width (per unit) of the convex part of the range with positive incremental cost;
// newPMin and newPMax are its ends in MW. 0 and both ends 0 when there is none. A curve
// refused during the walks leaves automatic generation control.
float ConvexCostCurveRegionWidth(TGen& gen, float& newPMin, float& newPMax);
