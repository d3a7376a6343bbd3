#include "foundation/math/BestFitSubset.h"

#include <gtest/gtest.h>

namespace {
TBestFitNodeList Candidates(std::initializer_list<double> amounts) {
  TBestFitNodeList list;
  int i = 0;
  for (double a : amounts) list.push_back(std::make_unique<TBestFitAlgorithmNode>(nullptr, a, nullptr, i++));
  return list;
}
}  // namespace

TEST(BestFitSubset, SidesTolerancesAndNeedsAll) {
  struct Case { double target; bool over; double expected; int expectedIndex; bool parent; };
  const Case cases[] = {
      {25, true, 30, 2, false},  // pairs 10+20 tie with 30 but come later
      {29, true, 30, 2, false},  // 30 fits within 5 %: no pairs built
      {20, false, 10, 0, false}, // 20 itself (d = 0) is never taken
      {45, true, 50, 2, true},   // 20 + 30 after 10 + 30 = 40 (wrong side)
  };
  for (const Case& c : cases) {
    auto cand = Candidates({10, 20, 30});
    TBestFitBuiltLists built;
    bool all = true;
    TBestFitAlgorithmNode* r = BestFitSubset(cand, built, c.target, 0.05, c.over, all);
    ASSERT_NE(r, nullptr) << c.target;
    EXPECT_FALSE(all);
    EXPECT_EQ(r->NodeValue, c.expected) << c.target;
    EXPECT_EQ(r->OrgIndex, c.expectedIndex) << c.target;
    EXPECT_EQ(r->MyParent != nullptr, c.parent) << c.target;
  }
  auto cand = Candidates({10, 20, 30});
  TBestFitBuiltLists built;
  bool all = false;
  EXPECT_EQ(BestFitSubset(cand, built, 60, 0.05, true, all), nullptr);
  EXPECT_TRUE(all);
}

TEST(BestFitSubset, DepthBoundForThirtyCandidates) {
  TBestFitNodeList cand;
  for (int i = 0; i < 30; ++i) cand.push_back(std::make_unique<TBestFitAlgorithmNode>(nullptr, 1.0, nullptr, i));
  TBestFitBuiltLists built;
  bool all = false;
  // Unreachable on the under side with a tiny tolerance: the search runs to its depth bound.
  TBestFitAlgorithmNode* r = BestFitSubset(cand, built, 29.5, 0.0, false, all);
  ASSERT_NE(r, nullptr);
  int size = 0;
  for (auto* n = r; n; n = n->MyParent) ++size;
  EXPECT_EQ(size, 6);
}
