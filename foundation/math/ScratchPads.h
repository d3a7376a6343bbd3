// Scratch pads: work lists and vectors lent from a pool and given back, so that repeated
// computations reuse storage instead of allocating it on every call. Neither pads nor pools
// lock: a pool is used from one thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "foundation/containers/KsVector.h"

class TScratchPadCache;

// Makes a pad of one kind; a pool keeps one to make more of its kind under load.
using TScratchPadClass = std::unique_ptr<TScratchPadCache> (*)(bool theSetCapZeroOnRelease);

class TScratchPadCache {
 public:
  explicit TScratchPadCache(bool theSetCapZeroOnRelease) : SetCapZeroOnRelease(theSetCapZeroOnRelease) {}
  virtual ~TScratchPadCache() { InUse = false; }
  TScratchPadCache(const TScratchPadCache&) = delete;
  TScratchPadCache& operator=(const TScratchPadCache&) = delete;

  static std::unique_ptr<TScratchPadCache> Create(bool theSetCapZeroOnRelease);

  // The pad itself, emptied and marked lent; null when it is lent already.
  TScratchPadCache* GetCache();
  // Gives the pad back, emptying its storage (and freeing its memory when
  // SetCapZeroOnRelease).
  virtual void ReleaseCache();

  bool InUse = false;
  bool SetCapZeroOnRelease;
};

// A list of references (e.g. points of an injection group).
class TScratchPadListCache : public TScratchPadCache {
 public:
  using TScratchPadCache::TScratchPadCache;
  static std::unique_ptr<TScratchPadCache> Create(bool theSetCapZeroOnRelease);
  void ReleaseCache() override;

  std::vector<void*> theList;
};

// A list and its participation factors.
class TScratchPadListParFacCache : public TScratchPadListCache {
 public:
  using TScratchPadListCache::TScratchPadListCache;
  static std::unique_ptr<TScratchPadCache> Create(bool theSetCapZeroOnRelease);
  void ReleaseCache() override;

  TKsDVector ParFacs{1, true};
};

// An object vector.
class TScratchPadVectorCache : public TScratchPadCache {
 public:
  using TScratchPadCache::TScratchPadCache;
  static std::unique_ptr<TScratchPadCache> Create(bool theSetCapZeroOnRelease);
  void ReleaseCache() override;

  TKsVector theVector{1, true};
};

// An object vector and its participation factors.
class TScratchPadVectorParFacCache : public TScratchPadVectorCache {
 public:
  using TScratchPadVectorCache::TScratchPadVectorCache;
  static std::unique_ptr<TScratchPadCache> Create(bool theSetCapZeroOnRelease);
  void ReleaseCache() override;

  TKsDVector ParFacs{1, true};
};

// A pool of pads of one kind that owns them. Pads made in advance keep their memory between
// uses; pads made when all were lent give theirs back on every release.
class TScratchPadCacheList {
 public:
  static std::unique_ptr<TScratchPadCacheList> CreateInit(int NumberInit, TScratchPadClass theScratchClass);

  // The first free pad, emptied and lent; a new pad when all are lent.
  TScratchPadCache* GetAvailableCache();

  int Count() const { return static_cast<int>(fItems.size()); }
  TScratchPadCache* Items(int index) const;  // 0-based

  TScratchPadClass MyScratchClass = nullptr;

 private:
  std::vector<std::unique_ptr<TScratchPadCache>> fItems;
};
