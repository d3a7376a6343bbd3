// The process-wide pool of scratch vectors that injection-group list operations borrow and
// give back, so that shifting allocates nothing per call once warm; and the path of a nested
// walk, kept on the call stack.
#pragma once

#include <memory>
#include <vector>

class TInjectionGroup;

namespace ks_ig {

// Vectors of one element type; each comes back empty with its capacity kept. Main thread only.
template <class T>
class TPool {
 public:
  std::vector<T>* Take() {
    if (free_.empty()) return new std::vector<T>();
    std::vector<T>* v = free_.back().release();
    free_.pop_back();
    return v;
  }
  void Give(std::vector<T>*& v) {
    if (v == nullptr) return;
    v->clear();
    free_.emplace_back(v);
    v = nullptr;
  }
  static TPool& Instance() {
    static TPool pool;
    return pool;
  }

 private:
  std::vector<std::unique_ptr<std::vector<T>>> free_;
};

// A vector borrowed for a scope; given back also on an exception.
template <class T>
class TLease {
 public:
  TLease() : v_(TPool<T>::Instance().Take()) {}
  ~TLease() { TPool<T>::Instance().Give(v_); }
  TLease(const TLease&) = delete;
  TLease& operator=(const TLease&) = delete;
  std::vector<T>* get() const { return v_; }
  std::vector<T>* operator->() const { return v_; }
  std::vector<T>& operator*() const { return *v_; }

 private:
  std::vector<T>* v_;
};

// The groups a nested walk is inside, innermost first.
struct TPathNode {
  const TInjectionGroup* Group;
  const TPathNode* Up;
};
inline bool OnPath(const TPathNode* path, const TInjectionGroup* g) {
  for (; path != nullptr; path = path->Up)
    if (path->Group == g) return true;
  return false;
}

}  // namespace ks_ig
