// Lookups in the object hash table and the sorted dictionaries by string key, and binary search
// in an owning record list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/DataList.h"
#include "foundation/containers/GenericsCollections.h"
#include "foundation/containers/Hashing.h"

namespace {

class TNamed : public IHashable {
 public:
  explicit TNamed(std::string key) : key_(std::move(key)) {}
  std::string HashKey() const override { return key_; }

 private:
  std::string key_;
};

// Bus-like names: "BUS_000123 138KV".
std::vector<std::string> Names(std::int64_t n) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    std::string digits = std::to_string(i * 7919 % 1000003);
    out.push_back("BUS_" + std::string(6 - std::min<std::size_t>(6, digits.size()), '0') + digits + " 138KV");
  }
  return out;
}

void BM_HashTableValueOf(benchmark::State& state) {
  const auto names = Names(state.range(0));
  TObjectHashTable table(9, 0.75f, true);
  for (const auto& n : names) table.Add(new TNamed(n));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.ValueOf(names[i]));
    if (++i == names.size()) i = 0;
  }
}
BENCHMARK(BM_HashTableValueOf)->Arg(1000)->Arg(100000);

void BM_SortedDictionaryCaseInsensitive(benchmark::State& state) {
  const auto names = Names(state.range(0));
  TSortedDictionary<std::string, int> dict(std::make_shared<TCaseInsensitiveStringComparer>());
  for (std::size_t k = 0; k < names.size(); ++k) dict.Add(names[k], static_cast<int>(k));
  std::size_t i = 0;
  int v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dict.TryGetValue(names[i], v));
    if (++i == names.size()) i = 0;
  }
}
BENCHMARK(BM_SortedDictionaryCaseInsensitive)->Arg(1000)->Arg(100000);

void BM_SortedDictionaryOrdinal(benchmark::State& state) {
  const auto names = Names(state.range(0));
  TSortedDictionary<std::string, int> dict;
  for (std::size_t k = 0; k < names.size(); ++k) dict.Add(names[k], static_cast<int>(k));
  std::size_t i = 0;
  int v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dict.TryGetValue(names[i], v));
    if (++i == names.size()) i = 0;
  }
}
BENCHMARK(BM_SortedDictionaryOrdinal)->Arg(1000)->Arg(100000);

void BM_CaseInsensitiveHash(benchmark::State& state) {
  const auto names = Names(1000);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(names[i]));
    if (++i == names.size()) i = 0;
  }
}
BENCHMARK(BM_CaseInsensitiveHash);

void BM_RecordListFind(benchmark::State& state) {
  TIntegerList list;
  for (std::int32_t k = 0; k < state.range(0); ++k) list.Add(new TInteger(2 * k));
  const auto cmp = [](const TInteger* a, const TInteger* b) {
    return a->theinteger < b->theinteger ? -1 : (a->theinteger > b->theinteger ? 1 : 0);
  };
  std::int32_t probe = 0;
  for (auto _ : state) {
    const TInteger item(probe);
    benchmark::DoNotOptimize(list.Find(&item, cmp));
    probe = (probe + 7919) % static_cast<std::int32_t>(2 * state.range(0));
  }
}
BENCHMARK(BM_RecordListFind)->Arg(1000)->Arg(1000000);

void BM_IntegerRangeListFindInt(benchmark::State& state) {
  TIntegerRangeList ranges;
  for (std::int32_t k = 0; k < state.range(0); ++k) ranges.AddRange(10 * k, 10 * k + 4, false);
  std::int32_t probe = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ranges.FindInt(probe));
    probe = (probe + 7919) % static_cast<std::int32_t>(10 * state.range(0));
  }
}
BENCHMARK(BM_IntegerRangeListFindInt)->Arg(10000);

}  // namespace
