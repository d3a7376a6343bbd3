// Speed of the line splitting every file reader goes through: about 10 MB of comma and blank
// separated numbers with quoted names, tokenized and read as numbers.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"

namespace {

// Lines such as: 1042, 'BUS 1042 NORTH', 138.000, 1.02510, -12.50000 0.1250 2
const std::string& SampleText() {
  static const std::string text = [] {
    std::string t;
    t.reserve(11u << 20);
    std::uint32_t x = 12345;
    auto next = [&x] {
      x = x * 1664525u + 1013904223u;
      return x >> 8;
    };
    for (int line = 0; t.size() < (10u << 20); ++line) {
      t += IntToStrWidth(line + 1, 0);
      t += ", '";
      t += line % 3 == 0 ? "BUS " : "GEN ";
      t += IntToStrWidth(static_cast<int>(next() % 100000), 0);
      t += line % 2 ? " NORTH', " : "', ";
      t += FloatToStrWidth(static_cast<double>(next() % 500000) / 1000.0, 0, 3);
      t += ", ";
      t += FloatToStrWidth(0.9 + static_cast<double>(next() % 20000) / 100000.0, 0, 5);
      t += ",";
      t += FloatToStrWidth(-static_cast<double>(next() % 100000) / 100.0, 10, 5);
      t += "  ";
      t += FloatToStrWidth(static_cast<double>(next() % 10000) / 10000.0, 0, 4);
      t += ' ';
      t += IntToStrWidth(static_cast<int>(next() % 9), 0);
      t += '\n';
    }
    return t;
  }();
  return text;
}

std::vector<std::string_view> SampleLines() {
  std::vector<std::string_view> lines;
  std::string_view t = SampleText();
  for (std::size_t p = 0; p < t.size();) {
    std::size_t e = t.find('\n', p);
    if (e == std::string_view::npos) e = t.size();
    lines.push_back(t.substr(p, e - p));
    p = e + 1;
  }
  return lines;
}

// The readers' loop: one token list kept from line to line, every unquoted token read as a number.
void BM_TokenizeIntoAndParseNumbers(benchmark::State& state) {
  const std::vector<std::string_view> lines = SampleLines();
  StringClass::TStrings tokens;
  for (auto _ : state) {
    double sum = 0;
    std::size_t count = 0;
    for (std::string_view line : lines) {
      bool commentFound;
      StringClass::tokenizeInto(tokens, line, " ,", '\'', "//", false, commentFound);
      for (const std::string& tok : tokens) {
        double v;
        if (!tok.empty() && tok[0] != '\'' && StringClass::isNumericDUS(tok, v)) sum += v;
        ++count;
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SampleText().size()));
}
BENCHMARK(BM_TokenizeIntoAndParseNumbers)->Unit(benchmark::kMillisecond);

// Tokenizing alone, as a list per line (the form most callers use).
void BM_TokenizeList(benchmark::State& state) {
  const std::vector<std::string_view> lines = SampleLines();
  for (auto _ : state) {
    std::size_t count = 0;
    for (std::string_view line : lines) {
      auto tokens = StringClass::tokenize(line, " ,", '\'');
      if (tokens) count += tokens->size();
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SampleText().size()));
}
BENCHMARK(BM_TokenizeList)->Unit(benchmark::kMillisecond);

// Tokenizing into a reused list without reading numbers.
void BM_TokenizeInto(benchmark::State& state) {
  const std::vector<std::string_view> lines = SampleLines();
  StringClass::TStrings tokens;
  for (auto _ : state) {
    std::size_t count = 0;
    for (std::string_view line : lines) {
      bool commentFound;
      count += static_cast<std::size_t>(
          StringClass::tokenizeInto(tokens, line, " ,", '\'', "//", false, commentFound));
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SampleText().size()));
}
BENCHMARK(BM_TokenizeInto)->Unit(benchmark::kMillisecond);

// The field-list readers' parser with the comma delimiter and white space ignored.
void BM_ParseStringAndStrToFloat(benchmark::State& state) {
  const std::vector<std::string_view> lines = SampleLines();
  const StringClass::TIsCharacterClassFilterFunc isComma = StringClass::IsComma;
  const StringClass::TIsCharacterClassFilterFunc isQuote = [](char32_t c) { return c == '\''; };
  for (auto _ : state) {
    double sum = 0;
    for (std::string_view line : lines) {
      auto fields = StringClass::ParseString(line, isComma, isQuote, "//", {StringClass::poIgnoreWhiteSpace});
      if (fields)
        for (const std::string& f : *fields) sum += StrToFloatDefault(f, 0);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SampleText().size()));
}
BENCHMARK(BM_ParseStringAndStrToFloat)->Unit(benchmark::kMillisecond);

void BM_TokenCountOnly(benchmark::State& state) {
  const std::vector<std::string_view> lines = SampleLines();
  for (auto _ : state) {
    std::size_t count = 0;
    for (std::string_view line : lines)
      count += static_cast<std::size_t>(StringClass::TokenCountOnly(line, false, " ,", "'", "//", false));
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SampleText().size()));
}
BENCHMARK(BM_TokenCountOnly)->Unit(benchmark::kMillisecond);

}  // namespace
