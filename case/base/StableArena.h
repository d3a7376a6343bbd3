// Records allocated in large chunks: an address never changes while the arena holds the
// record, and records made one after another sit next to each other in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

template <class T, std::size_t kChunk = 4096>
class TStableArena {
 public:
  // A new value-initialised record.
  T* New() {
    if (chunks_.empty() || used_ == kChunk) {
      chunks_.push_back(std::make_unique<T[]>(kChunk));
      used_ = 0;
    }
    T* r = &chunks_.back()[used_++];
    *r = T{};
    return r;
  }
  void Clear() {
    chunks_.clear();
    used_ = 0;
  }
  std::size_t Size() const { return chunks_.empty() ? 0 : (chunks_.size() - 1) * kChunk + used_; }
  bool Empty() const { return Size() == 0; }
  // Calls f on every record in allocation order.
  template <class F>
  void ForEach(F&& f) {
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
      const std::size_t count = c + 1 == chunks_.size() ? used_ : kChunk;
      for (std::size_t i = 0; i < count; ++i) f(chunks_[c][i]);
    }
  }
  void Swap(TStableArena& other) {
    chunks_.swap(other.chunks_);
    std::swap(used_, other.used_);
  }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  std::size_t used_ = 0;
};
