#include "foundation/math/ScratchPads.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ScratchPads, PoolLendsFreePadsFirstAndGrowsUnderLoad) {
  auto pool = TScratchPadCacheList::CreateInit(3, &TScratchPadListParFacCache::Create);
  ASSERT_EQ(pool->Count(), 3);
  std::set<TScratchPadCache*> lent;
  for (int i = 0; i < 3; ++i) lent.insert(pool->GetAvailableCache());
  EXPECT_EQ(lent.size(), 3u);
  EXPECT_EQ(lent.count(nullptr), 0u);

  TScratchPadCache* fourth = pool->GetAvailableCache();
  EXPECT_EQ(pool->Count(), 4);
  EXPECT_EQ(lent.count(fourth), 0u);
  EXPECT_TRUE(fourth->SetCapZeroOnRelease);  // made under load: gives its memory back
  EXPECT_NE(dynamic_cast<TScratchPadListParFacCache*>(fourth), nullptr);

  TScratchPadCache* second = pool->Items(1);
  second->ReleaseCache();
  EXPECT_EQ(pool->GetAvailableCache(), second);
  EXPECT_EQ(pool->Count(), 4);
  EXPECT_THROW(pool->Items(4), EListError);
}

TEST(ScratchPads, LentPadsAreLeftAloneAndComeBackEmpty) {
  auto pool = TScratchPadCacheList::CreateInit(1, &TScratchPadVectorParFacCache::Create);
  auto* pad = static_cast<TScratchPadVectorParFacCache*>(pool->GetAvailableCache());
  int a = 0;
  for (int i = 0; i < 100; ++i) {
    pad->theVector.Add(&a);
    pad->ParFacs.Add(0.5);
  }
  EXPECT_EQ(pad->GetCache(), nullptr);  // lent: contents untouched
  EXPECT_EQ(pad->theVector.Count(), 100);

  pad->ReleaseCache();
  EXPECT_FALSE(pad->InUse);
  EXPECT_EQ(pad->GetCache(), pad);
  EXPECT_EQ(pad->theVector.Count(), 0);
  EXPECT_EQ(pad->ParFacs.Count(), 0);
  EXPECT_GE(pad->theVector.Capacity(), 100);  // made in advance: keeps its memory
  EXPECT_GE(pad->ParFacs.Capacity(), 100);
}

TEST(ScratchPads, PadsMadeToFreeMemoryDoSoOnRelease) {
  TScratchPadListParFacCache list(true);
  TScratchPadVectorCache vector(true);
  TScratchPadListCache keeping(false);
  int a = 0;
  ASSERT_EQ(list.GetCache(), &list);
  ASSERT_EQ(vector.GetCache(), &vector);
  ASSERT_EQ(keeping.GetCache(), &keeping);
  for (int i = 0; i < 50; ++i) {
    list.theList.push_back(&a);
    list.ParFacs.Add(1);
    vector.theVector.Add(&a);
    keeping.theList.push_back(&a);
  }
  list.ReleaseCache();
  vector.ReleaseCache();
  keeping.ReleaseCache();
  EXPECT_EQ(list.theList.capacity(), 0u);
  EXPECT_EQ(list.ParFacs.Capacity(), 0);
  EXPECT_EQ(vector.theVector.Capacity(), 0);
  EXPECT_TRUE(keeping.theList.empty());
  EXPECT_GE(keeping.theList.capacity(), 50u);
}

}  // namespace
