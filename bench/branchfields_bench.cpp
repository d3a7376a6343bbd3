// Branch fields: values read through the field table against the same members read
// directly, over a chain of branches (the cost grids and auxiliary files pay per cell).
// Links: ks_case
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/CaseBenchSupport.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"

namespace {

struct TBranchSet {
  std::vector<std::unique_ptr<TBus>> buses;
  std::vector<std::unique_ptr<TTRLine>> lines;
  explicit TBranchSet(int count) {
    TTRLine* chain = nullptr;
    for (int i = 0; i <= count; ++i)
      buses.push_back(std::make_unique<TBus>(nullptr, std::string(), i + 1, 1, 1, 1, 1.0, 0, 138, 0, 0));
    BranchLimitArray lims{};
    lims[0] = 1.0f;
    for (int i = 0; i < count; ++i)
      lines.push_back(std::make_unique<TTRLine>(buses[i].get(), buses[i + 1].get(), " 1", 0, 0, 0, 0.01 + i * 1e-6,
                                                0.1, 0.02, 1.0, 0, lims, 1, chain, false));
  }
};

constexpr int kBranches = 4096;

// R, X, B and the rating A: four plain numbers per branch.
void BM_BranchFieldsThroughTable(benchmark::State& state) {
  RegisterCaseOnce();
  TBranchSet set(kBranches);
  const TSGFieldType fields[] = {ksfield::LineR, ksfield::LineX, ksfield::LineC, ksfield::LineAMVA};
  for (auto _ : state) {
    double sum = 0;
    for (const auto& l : set.lines)
      for (TSGFieldType f : fields) {
        bool valid = false;
        sum += l->SGGetValueObj(f, 0, otPresent, valid);
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBranches * 4);
}
BENCHMARK(BM_BranchFieldsThroughTable);

void BM_BranchFieldsDirect(benchmark::State& state) {
  RegisterCaseOnce();
  TBranchSet set(kBranches);
  for (auto _ : state) {
    double sum = 0;
    for (const auto& l : set.lines) {
      benchmark::DoNotOptimize(l.get());
      sum += l->r() + l->x() + l->c() + l->GetLimSpecified(1) * 100.0;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBranches * 4);
}
BENCHMARK(BM_BranchFieldsDirect);

}  // namespace
