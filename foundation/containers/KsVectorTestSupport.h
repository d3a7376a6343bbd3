// Helpers shared by the vector tests: reading a vector's values out and filling it.
#pragma once

#include <initializer_list>
#include <vector>

namespace kvtest {

template <class V>
std::vector<typename V::ElementType> Values(const V& v) {
  if (v.Count() == 0) return {};  // an empty vector may have no storage at all
  return std::vector<typename V::ElementType>(v.Vector() + 1, v.Vector() + v.Count() + 1);
}

template <class V>
void Fill(V& v, std::initializer_list<typename V::ElementType> xs) {
  v.Clear();
  for (auto x : xs) v.Add(x);
}

}  // namespace kvtest
