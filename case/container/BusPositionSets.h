// Disjoint sets over bus positions 1..n (union-find with path halving, no recursion): buses
// joined by branches fall into one set whose root is its lowest position.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

class TBusPositionSets {
 public:
  explicit TBusPositionSets(std::int32_t count) : parent_(static_cast<std::size_t>(count) + 1) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  std::int32_t Find(std::int32_t x) {
    while (At(x) != x) {
      At(x) = At(At(x));
      x = At(x);
    }
    return x;
  }
  void Join(std::int32_t a, std::int32_t b) {
    a = Find(a);
    b = Find(b);
    if (a != b) At(std::max(a, b)) = std::min(a, b);
  }

 private:
  std::int32_t& At(std::int32_t x) { return parent_[static_cast<std::size_t>(x)]; }
  std::vector<std::int32_t> parent_;
};
