#include "foundation/math/BestFitSubset.h"

#include <cmath>

#include "foundation/math/MathHelpers.h"

namespace {

struct Judge {
  double target, tol;
  bool over;
  TBestFitAlgorithmNode* best = nullptr;
  TBestFitAlgorithmNode* fit = nullptr;
  double bestDist = 0, fitDist = 0;

  void operator()(TBestFitAlgorithmNode* n) {
    const double d = n->NodeValue - target;
    if (over ? !(d > 0) : !(d < 0)) return;
    const double ad = std::fabs(d);
    if (ad <= tol) {
      if (!fit || ad < fitDist) {
        fit = n;
        fitDist = ad;
      }
      best = fit;
      bestDist = fitDist;
    } else if (!best || ad < bestDist) {
      best = n;
      bestDist = ad;
    }
  }
};

// Largest subset size whose count of subsets of sizes 1..k stays below a million.
int SearchDepth(int n) {
  double total = 0;
  for (int k = 1; k <= n; ++k) {
    total += Combinations(n, k);
    if (total >= 1000000) return k - 1;
  }
  return n;
}

}  // namespace

TBestFitAlgorithmNode* BestFitSubset(const TBestFitNodeList& candidates, TBestFitBuiltLists& built,
                                     double target, double toleranceFraction, bool over,
                                     bool& needsAll) {
  Judge judge{target, toleranceFraction * target, over};
  needsAll = false;
  double sum = 0;
  for (const auto& c : candidates) {
    judge(c.get());
    sum += c->NodeValue;
  }
  if (target >= sum) {
    needsAll = true;
    return nullptr;
  }
  if (judge.fit) return judge.fit;

  const int n = static_cast<int>(candidates.size());
  const int depth = SearchDepth(n);
  std::vector<const TBestFitNodeList*> level{&candidates};
  for (int size = 2; size <= depth && !judge.fit && !level.empty(); ++size) {
    std::vector<const TBestFitNodeList*> next;
    for (const TBestFitNodeList* list : level) {
      for (const auto& parent : *list) {
        if (!(target > parent->NodeValue)) continue;
        if (parent->OrgIndex + 1 >= n) continue;
        auto children = std::make_unique<TBestFitNodeList>();
        for (int i = parent->OrgIndex + 1; i < n; ++i) {
          const auto& cand = candidates[i];
          children->push_back(std::make_unique<TBestFitAlgorithmNode>(
              cand->MyObject, parent->NodeValue + cand->NodeValue, parent.get(), i));
          judge(children->back().get());
        }
        next.push_back(children.get());
        built.push_back(std::move(children));
      }
    }
    level = std::move(next);
  }
  return judge.fit ? judge.fit : judge.best;
}
