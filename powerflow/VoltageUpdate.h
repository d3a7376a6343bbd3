// Bus voltages: the flat start, Newton and decoupled corrections in polar and rectangular
// form, conversions between the forms, the outputs of voltage-controlling devices, a check
// for absurd angles, a linear estimate for a group of buses and the reset after a solution.
#pragma once

#include <cstdint>
#include <vector>

#include "case/base/YBus.h"
#include "foundation/math/MathHelpers.h"  // NormalizeAngle, AngleMod2Pi

class TPowerSystem;
class TBus;

void SetToFlatStart(TPowerSystem& ps, bool reSetGens, bool forDCPowerFlow, bool resetVoltagesAndAngles,
                    bool resetShunts, bool resetLTCs, bool resetPhase);
// Polar Newton update: angle += dx.re, V += dx.im (a negative V turns the angle by pi).
void AddVolt(TPowerSystem& ps, const BusComplex& dx);
// Rectangular update e -= u*dx.re, f -= u*dx.im; with clamp no component moves by more than
// 0.25; answers the u used.
double AddVoltR(TPowerSystem& ps, const BusComplex& dx, double u, bool clamp, bool alsoConvertToPolar);
void AddVoltAngle(TPowerSystem& ps, const std::vector<double>& dx);
void SetVoltAngle(TPowerSystem& ps, const std::vector<double>& theAngle, bool doAngleMod);
void AddVoltMag(TPowerSystem& ps, const std::vector<double>& dx);
void ConvertToPolar(TPowerSystem& ps, std::int32_t first, std::int32_t last, bool justGens);
void ConvertToRectangular(TPowerSystem& ps, std::int32_t first, std::int32_t last);
bool DCLineFlowsWithExcessiveAngles(TPowerSystem& ps);
void CalThePVBusOutput(TPowerSystem& ps, std::int32_t first, std::int32_t last, int gtype);
void LinearSolveBusListVoltages(TPowerSystem& ps, std::vector<TBus*>& buses);
void NotifyOfNewSolution(TPowerSystem& ps);
