// Relations of a line-commutated converter shared by two-terminal lines and multi-terminal
// networks: bridge voltage constant, commutation overlap and the slope of its power factor.
#pragma once

#include <cmath>

namespace hvdc {
constexpr double kPi = 3.14159265358979323846;
inline const double kSqrt2 = std::sqrt(2.0);
// Ideal no-load DC voltage of a six-pulse bridge per kV of AC voltage.
inline const double kBridge = kSqrt2 * 3 / kPi;
constexpr double kThreeOverPi = 0.954929658551372;

inline double Rad(double degrees) { return degrees * kPi / 180; }

// Commutation overlap of a converter and the terms of its power factor: tan phi = N / M.
struct TOverlap {
  double mu = 0, N = 0, M = 0;
};
// For a converter at DC voltage Vdc (kV), current I (kA), angle (radians), with its bridges,
// per-bridge commutating drop (kV) and commutating reactance (ohms).
TOverlap ConverterOverlap(double Vdc, double I, double angle, int bridges, double drop, double xc);

// The bus-voltage slope of tan phi for a converter angle, the angle's own slope dAngle, the
// cosine c of angle + overlap and the overlap's slope dMu: slope = d(N/M)/dV and ratio = N/M;
// false when M is 0.
bool PowerFactorSlope(double angle, double dAngle, double c, double dMu, double& slope, double& ratio);
}  // namespace hvdc
