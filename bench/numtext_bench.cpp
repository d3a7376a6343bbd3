// Speed of the number text every grid, log and file writer goes through.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

}  // namespace
