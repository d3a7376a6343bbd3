#include "foundation/math/DigitalFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "foundation/containers/KsVector.h"

namespace {
constexpr double kPi = std::numbers::pi;
void Fill(TKsDVector& r, std::initializer_list<double> v) {
  for (double x : v) r.Add(x);
}
}  // namespace

TEST(DigitalFilters, LowPassTapsAndRefusals) {
  auto h = DesignFIRFilter(ksdftLow, 0.01, 10, 0, 4, ksdfwRect);
  ASSERT_TRUE(h);
  const double expected[] = {std::sin(-0.4 * kPi) / (-2 * kPi), std::sin(-0.2 * kPi) / -kPi, 0.2,
                             std::sin(0.2 * kPi) / kPi, std::sin(0.4 * kPi) / (2 * kPi)};
  ASSERT_EQ(h->Count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(h->Get(i + 1), expected[i], 1e-15) << i;
  EXPECT_TRUE(DesignFIRFilter(ksdftLow, 0.01, 50, 0, 4, ksdfwRect));   // exactly Nyquist
  EXPECT_FALSE(DesignFIRFilter(ksdftLow, 0.01, 51, 0, 4, ksdfwRect));
  EXPECT_FALSE(DesignFIRFilter(ksdftBandPass, 0.01, 10, 10, 4, ksdfwHann));
  EXPECT_FALSE(DesignFIRFilter(ksdftLow, 0, 10, 0, 4, ksdfwRect));
  EXPECT_FALSE(DesignFIRFilter(ksdftLow, 0.01, 10, 0, 0, ksdfwRect));
}

TEST(DigitalFilters, TapSumsAndGain) {
  auto lp = DesignFIRFilter(ksdftLow, 0.01, 10, 0, 400, ksdfwRect);
  auto hp = DesignFIRFilter(ksdftHigh, 0.01, 10, 0, 400, ksdfwRect);
  EXPECT_NEAR(lp->Sum(), 1, 0.01);
  EXPECT_NEAR(hp->Sum(), 0, 0.01);
  double re, im;
  auto lpw = DesignFIRFilter(ksdftLow, 0.01, 10, 0, 100, ksdfwHamming);
  EXPECT_NEAR(FIRGainAtFrequency(*lpw, 1, 100, re, im), 1, 0.01);  // pass band
  EXPECT_LT(FIRGainAtFrequency(*lpw, 30, 100, re, im), 0.01);      // stop band
}

TEST(DigitalFilters, ApplyFilter) {
  TKsDVector x, h, y;
  Fill(x, {2, 4, 6});
  Fill(h, {0.5, 0.5});
  ASSERT_TRUE(ApplyFIRFilter(&x, &y, &h, false, 0));
  EXPECT_EQ(y.Get(1), 2);
  EXPECT_EQ(y.Get(2), 3);
  EXPECT_EQ(y.Get(3), 5);
  ASSERT_TRUE(ApplyFIRFilter(&x, &y, &h, true, 0));
  EXPECT_EQ(y.Get(1), 1);
  TKsDVector longTaps;
  Fill(longTaps, {1, 1, 1, 1});
  EXPECT_FALSE(ApplyFIRFilter(&x, &y, &longTaps, false, 0));
  EXPECT_FALSE(ApplyFIRFilter(nullptr, &y, &h, false, 0));
}

TEST(DigitalFilters, FftMatchesDirectTransform) {
  const int N = 16;
  TKsDVector data;
  std::vector<std::complex<double>> x(N);
  for (int k = 0; k < N; ++k) {
    x[k] = {std::sin(k * 0.7) + 0.1 * k, std::cos(k * 1.3)};
    data.Add(x[k].real());
    data.Add(x[k].imag());
  }
  TKsDVector original;
  data.CopyTo(&original);
  ComplexFFT(N, data, true);
  for (int k = 0; k < N; ++k) {
    std::complex<double> s = 0;
    for (int n = 0; n < N; ++n) s += x[n] * std::polar(1.0, 2 * kPi * n * k / N);
    EXPECT_NEAR(data.Get(2 * k + 1), s.real(), 1e-9) << k;
    EXPECT_NEAR(data.Get(2 * k + 2), s.imag(), 1e-9) << k;
  }
  ComplexFFT(N, data, false);
  for (int i = 1; i <= 2 * N; ++i) EXPECT_NEAR(data.Get(i), original.Get(i), 1e-12);
  TKsDVector impulse;
  Fill(impulse, {1, 0, 0, 0, 0, 0, 0, 0});
  ComplexFFT(4, impulse, true);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(impulse.Get(2 * k + 1), 1);
}

TEST(DigitalFilters, Resampling) {
  TKsDVector t, v, out;
  for (int i = 0; i < 10; ++i) {
    t.Add(i * i * 0.1);
    v.Add(i * i * 0.2);  // v = 2 t
  }
  int N;
  double step;
  ResampleEvenly(&t, &v, &out, N, step);
  EXPECT_EQ(N, 8);
  EXPECT_DOUBLE_EQ(step, 8.1 / 8);
  for (int i = 1; i <= N; ++i) EXPECT_NEAR(out.Get(i), 2 * (i - 1) * step, 1e-12);
  TKsDVector shortT;
  Fill(shortT, {1, 2});
  ResampleEvenly(&shortT, &v, &out, N, step);
  EXPECT_EQ(N, 0);
  EXPECT_FALSE(ResampleAtStep(-1, 4, &t, &v, &out));
}
