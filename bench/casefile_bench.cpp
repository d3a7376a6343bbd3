// Writing and reading the binary case file for a large case: case13659pegase of the shared
// peer data read through the MATPOWER reader, or, without the data, a meshed case of the same
// size made with the case builder. Both ways go through memory streams, so the figures are
// the encoding and decoding alone.
// Links: ks_caseio_ksb ks_caseio_text ks_case_testing
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/MatPowerData.h"
#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/testing/CaseBuilder.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/text/MatPowerReader.h"
#include "objects/core/ObjectsCore.h"
#include "platform/Streams.h"

namespace {

// A ring of rows of buses with cross ties, a load at every bus and a generator at every tenth.
void BuildGrid(TPowerSystem& ps, std::int32_t buses) {
  TCaseBuilder b(ps);
  b.Area(1, "A").Zone(1, "Z");
  for (std::int32_t n = 1; n <= buses; ++n) {
    b.Bus(n, "B" + std::to_string(n), 220);
    b.Load(n, "1", 10, 3);
    if (n % 10 == 1) b.Gen(n, "1", 50, 200);
    if (n > 1) b.Line(n - 1, n, "1", 0.001, 0.01, 0.002);
    if (n > 100) b.Line(n - 100, n, "1", 0.002, 0.02, 0.001);
  }
}

TPowerSystem& BigCase() {
  static std::unique_ptr<TPowerSystem> ps = [] {
    RegisterObjectsCore();
    RegisterCase();
    auto made = std::make_unique<TPowerSystem>("bench");
    const std::string file = MatPowerCaseFile("case13659pegase.m");
    if (std::filesystem::exists(file))
      ReadMatPowerCaseFile(file, *made);
    else
      BuildGrid(*made, 13659);
    return made;
  }();
  return *ps;
}

void Counters(benchmark::State& state, const TPowerSystem& ps, std::int64_t bytes) {
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["buses"] = ps.lvbus();
  state.counters["branches"] = ps.NumberOfLines();
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_WriteCaseFile(benchmark::State& state) {
  TPowerSystem& ps = BigCase();
  const auto version = static_cast<std::int32_t>(state.range(0));
  TKsCaseFileData data;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    TMemoryStream s;
    WriteBinaryCaseFile(0, "", ps, data, 0, &s, version);
    bytes = s.Size();
    benchmark::DoNotOptimize(s.Memory());
  }
  Counters(state, ps, bytes);
}

void BM_ReadCaseFile(benchmark::State& state) {
  TPowerSystem& ps = BigCase();
  const auto version = static_cast<std::int32_t>(state.range(0));
  TKsCaseFileData data;
  TMemoryStream file;
  WriteBinaryCaseFile(0, "", ps, data, 0, &file, version);
  for (auto _ : state) {
    auto read = std::make_unique<TPowerSystem>("read");
    TKsCaseFileData readData;
    file.SetPosition(0);
    if (!ReadBinaryCaseFile("", *read, readData, false, false, &file, false)) {
      state.SkipWithError(readData.LastFailure.c_str());
      return;
    }
    benchmark::DoNotOptimize(read->lvbus());
    // Freeing the case is not part of reading it.
    state.PauseTiming();
    read.reset();
    state.ResumeTiming();
  }
  Counters(state, ps, file.Size());
}

}  // namespace

BENCHMARK(BM_WriteCaseFile)->Arg(483)->Arg(165)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCaseFile)->Arg(483)->Arg(165)->Unit(benchmark::kMillisecond);
