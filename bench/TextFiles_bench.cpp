// Reading large text files: the chunked stream and the tolerant whole-file loader.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/files/FileClassUnit.h"
#include "foundation/files/FileStringList.h"

namespace {
// A sample file of this run's own (other runs may share the temporary folder), removed at exit.
struct TSampleFile {
  std::string path;
  TSampleFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-textfiles-bench-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    path = pattern;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 200000; ++i)
      f << i << ",'BUS " << i << "',138.0,1.0234,-12.5,1,1,\"caf\xE9\"\r\n";
  }
  ~TSampleFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

const std::string& SampleFile() {
  static const TSampleFile file;
  return file.path;
}

void BM_TextFileStreamReadLn(benchmark::State& state) {
  const std::string& path = SampleFile();
  for (auto _ : state) {
    TTextFileStream r(path, static_cast<std::int32_t>(state.range(0)), tftAuto);
    r.Reset();
    std::size_t bytes = 0;
    while (!r.Eof()) bytes += r.ReadLn().size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_TextFileStreamReadLn)->Arg(32768)->Arg(16777216);

void BM_FileStringListLoadAvoidNulls(benchmark::State& state) {
  const std::string& path = SampleFile();
  for (auto _ : state) {
    auto list = TFileStringList::CreateAndLoadAvoidNulls(path);
    benchmark::DoNotOptimize(list->Count());
  }
}
BENCHMARK(BM_FileStringListLoadAvoidNulls);

void BM_FileStringListTokens(benchmark::State& state) {
  auto list = TFileStringList::CreateAndLoadAvoidNulls(SampleFile());
  for (auto _ : state) {
    list->ResetToBeginning();
    double sum = 0;
    while (!list->Eof()) {
      sum += list->ReadInt();
      list->ReadString();
      sum += list->ReadReal() + list->ReadReal() + list->ReadReal();
      list->NextLine();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FileStringListTokens);
}  // namespace
