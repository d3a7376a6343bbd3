// Small linked structures of the sparse network solutions: a set of distinct integers kept
// ascending (the rows of a sparse right-hand side), a doubly linked chain of column numbers and
// one entry of a sparse complex vector.
// Callers walk the chains directly, so the links are public.
#pragma once

#include <cstdint>

#include "foundation/containers/KsComplex.h"

struct TMathUnitIntegerListElement {
  std::int32_t TheInt = 0;
  TMathUnitIntegerListElement* Next = nullptr;
};

// Distinct integers in strictly ascending order from Head; owns its elements.
class TMathUnitIntegerList {
 public:
  TMathUnitIntegerList() = default;
  ~TMathUnitIntegerList() { Clear(); }
  TMathUnitIntegerList(const TMathUnitIntegerList&) = delete;
  TMathUnitIntegerList& operator=(const TMathUnitIntegerList&) = delete;

  // Inserts TheInt at its place; a value already present is left alone.
  void Add(std::int32_t TheInt);
  bool Find(std::int32_t TheInt) const;
  void Clear();

  std::int32_t Count = 0;
  TMathUnitIntegerListElement* Head = nullptr;
};

struct TSparseVectorPathNode {
  std::int32_t Col = 0;
  TSparseVectorPathNode* Next = nullptr;
  TSparseVectorPathNode* Prev = nullptr;
};

// The columns a fast forward or backward substitution visits, walked from PathHd along Next
// or from PathEnd along Prev; owns its nodes.
class TSparseVectorPath {
 public:
  explicit TSparseVectorPath(std::int32_t tHeadCol) : HeadCol(tHeadCol) {}
  ~TSparseVectorPath();
  TSparseVectorPath(const TSparseVectorPath&) = delete;
  TSparseVectorPath& operator=(const TSparseVectorPath&) = delete;

  void Add(std::int32_t TheCol);
  void AddAtBeginning(std::int32_t TheCol);

  std::int32_t HeadCol = 0;
  TSparseVectorPathNode* PathHd = nullptr;
  TSparseVectorPathNode* PathEnd = nullptr;
};

// One entry of a sparse complex vector; tempint is the caller's scratch.
struct TSparseVectorElement {
  TSparseVectorElement(std::int32_t tIndex, float tr, float ti) : Index(tIndex), Value{tr, ti} {}

  std::int32_t tempint = 0;
  std::int32_t Index = 0;
  Complex Value{0.0f, 0.0f};
};
