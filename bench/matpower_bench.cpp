// Reading case text: the whole reader against merely loading the file and splitting it into
// lines. MATPOWER on the PEGASE cases of the shared peer data (skipped when absent); the IEEE
// common data format on a large meshed case generated once per run.
// Links: ks_caseio_text ks_case_testing
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/CaseBenchSupport.h"
#include "bench/MatPowerData.h"
#include "case/container/PowerSystem.h"
#include "case/testing/CaseBuilder.h"
#include "caseio/text/IEEECDFReader.h"
#include "caseio/text/IEEECDFWriter.h"
#include "caseio/text/MatPowerReader.h"
#include "foundation/files/FileStringList.h"

namespace {

std::string CaseFile(const char* name) { return MatPowerCaseFile(name); }

void Register() { RegisterCaseOnce(); }

// A common-format file of this run's own (other runs may share the temporary folder), removed
// at exit: 9,999 buses (the standard layout's most) in a meshed grid of 100 columns, about
// 20,000 branches of which every tenth is a transformer, loads on most buses and a generator
// on every eighth.
struct TCDFSample {
  std::string path;
  TCDFSample() {
    Register();
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-cdf-bench-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    path = pattern;
    TPowerSystem ps("sample");
    TCaseBuilder b(ps);
    constexpr int kBuses = 9999, kColumns = 100;
    for (int n = 1; n <= kBuses; ++n)
      b.Bus(n, "Bus " + std::to_string(n), n % 7 == 0 ? 69.0f : 138.0f, 1 + n / 2500, 1 + n / 1000);
    for (int n = 1; n <= kBuses; ++n) {
      if (n % 5 != 0) b.Load(n, "1", 10.0f + static_cast<float>(n % 37), 2.0f + static_cast<float>(n % 11));
      if (n % 8 == 1) b.Gen(n, "1", 50 + n % 97, 200, 1.02);
    }
    for (int n = 1; n <= kBuses; ++n) {
      const int right = n % kColumns != 0 && n < kBuses ? n + 1 : 0, down = n + kColumns <= kBuses ? n + kColumns : 0;
      for (int to : {right, down}) {
        if (to == 0) continue;
        if ((n + to) % 10 == 0)
          b.Transformer(n, to, "1", 0.001, 0.05 + (n % 13) * 0.001, 1.0 + (n % 5) * 0.0125);
        else
          b.Line(n, to, "1", 0.002 + (n % 17) * 0.0005, 0.02 + (n % 19) * 0.002, 0.01 + (n % 7) * 0.002);
      }
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << IEEECommonFormatCaseText(ps);
  }
  ~TCDFSample() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

const std::string& CDFSampleFile() {
  static const TCDFSample sample;
  return sample.path;
}

std::string BenchFile(const char* name) { return name ? CaseFile(name) : CDFSampleFile(); }

// Loading the file into a line list and copying the lines out: the floor of any reader. A
// null name stands for the generated common-format file.
void BM_LoadLines(benchmark::State& state, const char* name) {
  const std::string file = BenchFile(name);
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("MATPOWER data not found");
    return;
  }
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(file));
  for (auto _ : state) {
    auto list = TFileStringList::CreateAndLoadAvoidNulls(file);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(list->Count()));
    for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Strings(i));
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// The whole read into an empty case.
void BM_ReadMatPower(benchmark::State& state, const char* name) {
  Register();
  const std::string file = CaseFile(name);
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("MATPOWER data not found");
    return;
  }
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(file));
  std::int32_t buses = 0;
  for (auto _ : state) {
    auto ps = std::make_unique<TPowerSystem>("bench");
    ReadMatPowerCaseFile(file, *ps);
    buses = ps->lvbus();
    benchmark::DoNotOptimize(buses);
    // Freeing the case is not part of reading it.
    state.PauseTiming();
    ps.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["buses"] = buses;
}

// The whole read of the generated common-format file into an empty case.
void BM_ReadIEEECDF(benchmark::State& state) {
  const std::string& file = CDFSampleFile();
  if (file.empty()) {
    state.SkipWithError("no temporary file");
    return;
  }
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(file));
  std::int32_t buses = 0;
  for (auto _ : state) {
    auto ps = std::make_unique<TPowerSystem>("bench");
    ReadIEEECommonFormatCaseFile(file, *ps);
    buses = ps->lvbus();
    benchmark::DoNotOptimize(buses);
    state.PauseTiming();
    ps.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["buses"] = buses;
}

}  // namespace

BENCHMARK_CAPTURE(BM_LoadLines, case1354pegase, "case1354pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMatPower, case1354pegase, "case1354pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLines, case9241pegase, "case9241pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMatPower, case9241pegase, "case9241pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLines, case13659pegase, "case13659pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMatPower, case13659pegase, "case13659pegase.m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLines, ieeecdf9999, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIEEECDF)->Unit(benchmark::kMillisecond);
