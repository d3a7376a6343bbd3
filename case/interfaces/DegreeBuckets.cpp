// Degree buckets of the sparse fill-in orderings.
#include "case/interfaces/DegreeBuckets.h"

#include <new>

vcpnt InsertDegreeBucketNode(std::int32_t bus, vcpnt& head) {
  vcpnt node = new (std::nothrow) vcrec;
  if (!node) return nullptr;
  if (head) head->prev = node;
  node->next = head;
  node->bus = bus;
  node->prev = nullptr;
  head = node;
  return node;
}

vcpnt RemoveDegreeBucketNode(vcpnt node, vcpnt& head) {
  if (!node) return nullptr;
  vcpnt p = node->prev;
  vcpnt n = node->next;
  if (p) {
    p->next = n;
  } else {
    head = n;
    if (n) n->prev = nullptr;
  }
  if (n) n->prev = p;
  delete node;
  return nullptr;
}

void TDegreeBucketHeads::Clear() {
  for (vcpnt& head : heads_)
    while (head) RemoveDegreeBucketNode(head, head);  // the removal moves head on
}

std::int32_t TDegreeBucketHeads::TakeLeast() {
  for (vcpnt& head : heads_) {
    if (!head) continue;
    std::int32_t bus = head->bus;
    RemoveDegreeBucketNode(head, head);
    return bus;
  }
  return 0;
}

bool TDegreeBucketHeads::Empty() const {
  for (vcpnt head : heads_)
    if (head) return false;
  return true;
}
