#include "foundation/math/ScratchPads.h"

namespace {

template <class Pad>
std::unique_ptr<TScratchPadCache> MakePad(bool theSetCapZeroOnRelease) {
  return std::make_unique<Pad>(theSetCapZeroOnRelease);
}

void EmptyVector(TKsVectorBase& v, bool freeMemory) {
  v.SetCountFast(0);
  if (freeMemory) v.SetCapacity(0);
}

}  // namespace

std::unique_ptr<TScratchPadCache> TScratchPadCache::Create(bool theSetCapZeroOnRelease) {
  return MakePad<TScratchPadCache>(theSetCapZeroOnRelease);
}

TScratchPadCache* TScratchPadCache::GetCache() {
  if (InUse) return nullptr;
  ReleaseCache();
  InUse = true;
  return this;
}

void TScratchPadCache::ReleaseCache() { InUse = false; }

std::unique_ptr<TScratchPadCache> TScratchPadListCache::Create(bool theSetCapZeroOnRelease) {
  return MakePad<TScratchPadListCache>(theSetCapZeroOnRelease);
}

void TScratchPadListCache::ReleaseCache() {
  TScratchPadCache::ReleaseCache();
  theList.clear();
  if (SetCapZeroOnRelease) theList.shrink_to_fit();
}

std::unique_ptr<TScratchPadCache> TScratchPadListParFacCache::Create(bool theSetCapZeroOnRelease) {
  return MakePad<TScratchPadListParFacCache>(theSetCapZeroOnRelease);
}

void TScratchPadListParFacCache::ReleaseCache() {
  TScratchPadListCache::ReleaseCache();
  EmptyVector(ParFacs, SetCapZeroOnRelease);
}

std::unique_ptr<TScratchPadCache> TScratchPadVectorCache::Create(bool theSetCapZeroOnRelease) {
  return MakePad<TScratchPadVectorCache>(theSetCapZeroOnRelease);
}

void TScratchPadVectorCache::ReleaseCache() {
  TScratchPadCache::ReleaseCache();
  EmptyVector(theVector, SetCapZeroOnRelease);
}

std::unique_ptr<TScratchPadCache> TScratchPadVectorParFacCache::Create(bool theSetCapZeroOnRelease) {
  return MakePad<TScratchPadVectorParFacCache>(theSetCapZeroOnRelease);
}

void TScratchPadVectorParFacCache::ReleaseCache() {
  TScratchPadVectorCache::ReleaseCache();
  EmptyVector(ParFacs, SetCapZeroOnRelease);
}

std::unique_ptr<TScratchPadCacheList> TScratchPadCacheList::CreateInit(int NumberInit,
                                                                       TScratchPadClass theScratchClass) {
  auto pool = std::make_unique<TScratchPadCacheList>();
  pool->MyScratchClass = theScratchClass ? theScratchClass : &TScratchPadCache::Create;
  for (int i = 0; i < NumberInit; ++i) pool->fItems.push_back(pool->MyScratchClass(false));
  return pool;
}

TScratchPadCache* TScratchPadCacheList::GetAvailableCache() {
  for (const auto& pad : fItems)
    if (TScratchPadCache* lent = pad->GetCache()) return lent;
  fItems.push_back(MyScratchClass(true));
  return fItems.back()->GetCache();
}

TScratchPadCache* TScratchPadCacheList::Items(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return fItems[static_cast<std::size_t>(index)].get();
}
