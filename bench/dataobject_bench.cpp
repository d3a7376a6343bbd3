// Data-object records as the binary case file writes and reads them: the common part with a
// memo and custom values, for many objects through one stream.
// Links: ks_objects_core
#include <benchmark/benchmark.h>

#include "objects/core/KsCustomFields.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"

namespace {
constexpr int kObjects = 10000;

void Fill(TKsDataObject& obj, int i) {
  obj.TheMemo = "Maintained by the north region";
  for (int k = 0; k < 4; ++k) obj.SetCustomValue(k, i * 0.5 + k);
  obj.SetCustomString(0, "Tag");
  obj.SetCustomInteger(1, i);
}

void BM_DataObjectStore(benchmark::State& state) {
  TKsDataObject obj;
  Fill(obj, 7);
  for (auto _ : state) {
    TMemoryStream s;
    TKsRecordWriter w(s, 300);
    for (int i = 0; i < kObjects; ++i) obj.Store(w);
    benchmark::DoNotOptimize(s.Size());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DataObjectStore);

void BM_DataObjectLoad(benchmark::State& state) {
  TKsDataObject obj;
  Fill(obj, 7);
  TMemoryStream s;
  TKsRecordWriter w(s, 300);
  for (int i = 0; i < kObjects; ++i) obj.Store(w);
  for (auto _ : state) {
    s.SetPosition(0);
    TKsRecordReader r(s, 300);
    for (int i = 0; i < kObjects; ++i) {
      TKsDataObject back(r);
      benchmark::DoNotOptimize(back.CustomFields.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DataObjectLoad);
}  // namespace
