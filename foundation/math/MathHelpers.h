// Angle, power, root, binomial, colour-ramp and axis-scale helpers of the mathematics unit.
#pragma once

#include <cstdint>

double NormalizeAngle(double x);  // into [-pi, pi]
double AngleMod2Pi(double x);     // sign of x kept
double ArcTan2Quadrant(double a, double b);  // angle of the point (x = b, y = a)
double ArcCosAbs(double x);
double ArcSinSafe(double x);
double TanOf(double x);
double Log10Of(double x);
double Log2Of(double x);
double Power10(double x);
double FastPower(double x, double y);
int DecimalExponent(double x);
double RealSign(double x);
double SafeReciprocal(double x);  // 0 for 0
bool ComplexInvertParts(double a, double b, double& re, double& im);
void ComplexSinh(float a, float b, float& re, float& im);
void ComplexCosh(float a, float b, float& re, float& im);
void ComplexTanh(float a, float b, float& re, float& im);
void SolveQuadratic(double a, double b, double c, double& r1, double& r2, bool& complexRoots);
void SolveCubic(double a, double b, double c, double d, double& r1, double& r2, double& r3,
                bool& complexRoots);
bool RoundToBoolean(float x);
int ValueToRampColor(float v);  // red in the low byte, then green, then blue
double Determinant2(double a, double b, double c, double d);
double Determinant3(double a11, double a12, double a13, double a21, double a22, double a23,
                    double a31, double a32, double a33);
void SwapSingles(float& a, float& b);
void SwapReals(double& a, double& b);
void SwapIntegers(int& a, int& b);
double BinomialTerm(int n, int k, double x);
int Combinations(int n, int k);
double NiceAxisStep(double step, int divisions, int& minorTicks);
void NiceAxisRange(double lo, double hi, int divisions, double& niceLo, double& niceHi);

// Millisecond stopwatch on the system tick.
struct TStopwatch {
  std::uint32_t accumulated = 0;
  std::uint32_t startTick = 0;
  std::uint32_t lastTick = 0;
};
void StopwatchReset(TStopwatch& w);
void StopwatchStart(TStopwatch& w);
void StopwatchRestart(TStopwatch& w);
void StopwatchAccumulate(TStopwatch& w);
double StopwatchSeconds(const TStopwatch& w);
