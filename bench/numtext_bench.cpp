// Speed of the number text every grid, log and file writer goes through.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#ifdef KS_HAVE_FAST_FLOAT
#include <fast_float/fast_float.h>
#endif

#include "foundation/numtext/DecimalConversion.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"

namespace {

std::vector<double> SampleValues() {
  std::vector<double> values;
  values.reserve(1000);
  double x = 0.123456789;
  for (int i = 0; i < 1000; ++i) {
    x = x * 7.31 + 0.77;
    if (x > 1e6) x /= 997.0;
    values.push_back((i % 3 == 0 ? -x : x) / ((i % 7) + 1));
  }
  return values;
}

// 10^6 FloatToStrWidth calls per iteration.
void BM_FloatToStrWidthMillion(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  const int decimals = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::size_t total = 0;
    for (int i = 0; i < 1000000; ++i) {
      const std::string s =
          FloatToStrWidth(values[static_cast<std::size_t>(i) % values.size()], 10, decimals);
      total += s.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_FloatToStrWidthMillion)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_IntToStrWidth(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    std::string s = IntToStrWidth(i++ * 37, 8);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntToStrWidth);

// A large numeric text (200,000 numbers as a case file would hold them), token by token.
void BM_ParseLargeNumericText(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  std::string text;
  for (int i = 0; i < 200000; ++i) {
    text += FloatToStrWidth(
        values[static_cast<std::size_t>(i) % values.size()] * (i % 5 == 0 ? 1e5 : 1), 0, 1 + i % 9);
    text += (i % 10 == 9) ? '\n' : ' ';
  }
  for (auto _ : state) {
    double sum = 0;
    std::size_t start = 0;
    std::string token;
    while (start < text.size()) {
      std::size_t end = text.find_first_of(" \n", start);
      if (end == std::string::npos) end = text.size();
      token.assign(text, start, end - start);
      sum += StrToFloatDefault(token, 0);
      start = end + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
  state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(BM_ParseLargeNumericText)->Unit(benchmark::kMillisecond);

void BM_StrToIntDefault(benchmark::State& state) {
  const std::string texts[] = {"42", " 123456 ", "-7", "1,234", "x"};
  std::size_t i = 0;
  for (auto _ : state) {
    int v = StrToIntDefault(texts[i++ % 5], 0);
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToIntDefault);

// Text to double beside its peers, on three sets of 4,096 texts: the shortest round-trip text
// of random doubles (mostly 16 and 17 digits, exponents across the range), values with four
// decimals as files hold them, and round-trip texts of values between 10^-3 and 10^6. The peers only read the same texts; ours also checks our syntax.
std::vector<std::string> RoundTripTexts() {
  std::mt19937_64 rng(42);
  std::vector<std::string> out;
  char buf[40];
  while (out.size() < 4096) {
    const double x = std::fabs(std::bit_cast<double>(rng()));
    if (!std::isfinite(x)) continue;
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    out.emplace_back(buf, r.ptr);
  }
  return out;
}

std::vector<std::string> FourDecimalTexts() {
  std::mt19937_64 rng(7);
  std::vector<std::string> out;
  for (int i = 0; i < 4096; ++i) {
    const std::uint64_t v = rng() % 10000000;
    std::string s = std::to_string(v / 10000) + "." + std::to_string(10000 + v % 10000).substr(1);
    out.push_back(s);
  }
  return out;
}

// Shortest round-trip texts of values as case files hold them, between 10^-3 and 10^6.
std::vector<std::string> MidRangeTexts() {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> exponent(-3, 6);
  std::vector<std::string> out;
  char buf[40];
  while (out.size() < 4096) {
    const double x = std::pow(10.0, exponent(rng));
    out.emplace_back(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
  }
  return out;
}

const char* const kTextSetNames[] = {"round-trip texts", "4-decimal texts", "mid-range round-trip texts"};

const std::vector<std::string>& TextSet(std::int64_t which) {
  static const std::vector<std::string> sets[] = {RoundTripTexts(), FourDecimalTexts(), MidRangeTexts()};
  return sets[which];
}

template <class Read>
void RunTextToDouble(benchmark::State& state, Read read) {
  const std::vector<std::string>& texts = TextSet(state.range(0));
  state.SetLabel(kTextSetNames[state.range(0)]);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(read(texts[i]));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TextToDouble_Ours(benchmark::State& state) {
  RunTextToDouble(state, [](const std::string& s) {
    double v;
    detail::ScanInvariantReal(s, v);
    return v;
  });
}
BENCHMARK(BM_TextToDouble_Ours)->DenseRange(0, 2);

void BM_TextToDouble_StrToFloatDefault(benchmark::State& state) {
  RunTextToDouble(state, [](const std::string& s) { return StrToFloatDefault(s, 0); });
}
BENCHMARK(BM_TextToDouble_StrToFloatDefault)->DenseRange(0, 2);

void BM_TextToDouble_StdFromChars(benchmark::State& state) {
  RunTextToDouble(state, [](const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
  });
}
BENCHMARK(BM_TextToDouble_StdFromChars)->DenseRange(0, 2);

#ifdef KS_HAVE_FAST_FLOAT
void BM_TextToDouble_FastFloat(benchmark::State& state) {
  RunTextToDouble(state, [](const std::string& s) {
    double v = 0;
    fast_float::from_chars(s.data(), s.data() + s.size(), v);
    return v;
  });
}
BENCHMARK(BM_TextToDouble_FastFloat)->DenseRange(0, 2);
#endif

}  // namespace
