#include "foundation/math/SortedIntegerSet.h"

void TMathUnitIntegerList::Add(std::int32_t TheInt) {
  TMathUnitIntegerListElement** link = &Head;
  while (*link != nullptr && (*link)->TheInt < TheInt) link = &(*link)->Next;
  if (*link != nullptr && (*link)->TheInt == TheInt) return;
  auto* e = new TMathUnitIntegerListElement{TheInt, *link};
  *link = e;
  ++Count;
}

bool TMathUnitIntegerList::Find(std::int32_t TheInt) const {
  const TMathUnitIntegerListElement* e = Head;
  while (e != nullptr && e->TheInt < TheInt) e = e->Next;
  return e != nullptr && e->TheInt == TheInt;
}

void TMathUnitIntegerList::Clear() {
  while (Head != nullptr) {
    TMathUnitIntegerListElement* next = Head->Next;
    delete Head;
    Head = next;
  }
  Count = 0;
}

TSparseVectorPath::~TSparseVectorPath() {
  while (PathHd != nullptr) {
    TSparseVectorPathNode* next = PathHd->Next;
    delete PathHd;
    PathHd = next;
  }
  PathEnd = nullptr;
}

void TSparseVectorPath::Add(std::int32_t TheCol) {
  auto* p = new TSparseVectorPathNode{TheCol, nullptr, PathEnd};
  if (PathEnd != nullptr) PathEnd->Next = p;
  else PathHd = p;
  PathEnd = p;
}

void TSparseVectorPath::AddAtBeginning(std::int32_t TheCol) {
  auto* p = new TSparseVectorPathNode{TheCol, PathHd, nullptr};
  if (PathHd != nullptr) PathHd->Prev = p;
  else PathEnd = p;
  PathHd = p;
}
