// Windowed-sinc FIR filters, their gain, a radix-2 complex FFT and even resampling of a signal.
#pragma once

#include <memory>

class TKsDVector;

enum TKsDigitalFilterType { ksdftLow, ksdftHigh, ksdftBandPass, ksdftBandStop };
enum TKsDigitalFilterWindowType {
  ksdfwRect,
  ksdfwHamming,
  ksdfwBartlett,
  ksdfwHann,
  ksdfwBarlettHanning,
  ksdfwBlackman,
  ksdfwBlackmanHarris
};

// M + 1 taps for sample period T (s) and cut-offs f1, f2 (Hz); null when refused.
std::unique_ptr<TKsDVector> DesignFIRFilter(TKsDigitalFilterType filterType, double T, double f1,
                                            double f2, int M, TKsDigitalFilterWindowType window);
// y gets x filtered by h; samples before the first are startValue (useStartValue) or x(1).
bool ApplyFIRFilter(const TKsDVector* x, TKsDVector* y, const TKsDVector* h, bool useStartValue,
                    double startValue);
// Magnitude of the response of taps h at frequency f for sample rate fs.
double FIRGainAtFrequency(const TKsDVector& h, double f, double fs, double& re, double& im);
// In-place transform of N complex values stored as 2N interleaved doubles; N a power of two.
// Forward uses the positive exponent without scaling; the inverse divides by N.
void ComplexFFT(int N, TKsDVector& data, bool forward);
// N (largest power of two not above the count) samples of v at even steps of t.
void ResampleEvenly(const TKsDVector* t, const TKsDVector* v, TKsDVector* out, int& N, double& step);
bool ResampleAtStep(double step, int N, const TKsDVector* t, const TKsDVector* v, TKsDVector* out);
