// Small numeric and system helpers: complex products, Gaussian noise, sign-coded on/off
// states, plot colours, real-time pacing, date texts, host name and addresses, window
// placement on the desktop and numbered file histories.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers/KsComplex.h"
#include "foundation/numtext/DateParts.h"
#include "platform/Types.h"

// a * conj(b); returns the real part.
double ComplexTimesConjugate(const KsDComplex& a, const KsDComplex& b, double& imaginary, double& real);
double ComplexTimesConjugateParts(double ar, double ai, double br, double bi, double& imaginary,
                                  double& real);
// z * (c - j s): the back-rotation by the angle whose sine and cosine are s and c.
void ComplexMulRotation(const KsDComplex& z, double s, double c, KsDComplex& result);
// A normal sample with mean 0 and standard deviation sigma (one Box-Muller value).
double GaussianRandom(double sigma);
float PointToRectangleDistance(float x1, float y2, float x2, float y1, float px, float py);
TColor DefaultPlotColor(int index);

// Sign-coded states: zero or positive is on, negative off, -1 an off zero.
void SetSignedStatus(bool on, int& n);
void ToggleSignedStatus(int& n);
void SetSignedStatusFromText(const std::string& text, int& n);

// Sleeps in steps of milliseconds, pumping the main-thread queue when called on the main
// thread, until the high-resolution counter reaches target.
void WaitUntilPerformanceCount(std::int64_t target, int milliseconds);
// Parses with the current format settings; on failure value is -693594 (0001-01-01).
bool TryTextToDateTime(const std::string& text, TDateTime& value);
std::string DateTimeToMDYHM(TDateTime dt);  // "MM/DD/YYYY hh:nn"
std::string ComputerName();                  // empty on failure
std::string LocalIPAddresses();              // IPv4 addresses of the host name, joined by ", "
// Moves a window of the given size (times scale; above 1 a percentage) back onto the desktop
// (the rectangle of all monitors, which the window layer supplies).
void FitWindowOnDesktop(int width, int height, int& left, int& top, float scale, const TRect& desktop);
// Keeps base_1 .. base_keep of a file: the newest (base itself) becomes number 1. Returns
// false when a rename or deletion failed.
bool RotateNumberedFiles(const std::string& fileName, int keep);
