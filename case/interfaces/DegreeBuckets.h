// Degree buckets of the sparse fill-in orderings: rows still waiting to be ordered are kept in
// doubly linked lists by degree, so a row of least degree is found by testing at most 201
// heads and a row whose degree changes moves to another list in constant time.
//
// Each ordering owns its own table of heads (TDegreeBucketHeads); nothing is shared between
// orderings, so two orderings may run at once on different cases.
#pragma once

#include <array>
#include <cstdint>

struct vcrec;
using vcpnt = vcrec*;

// One node of a bucket: the row it stands for and its two links.
struct vcrec {
  std::int32_t bus = 0;
  vcpnt prev = nullptr;  // nearer the head; null at the head
  vcpnt next = nullptr;  // farther from the head; null at the tail
};

// Makes a node for row bus at the head of the bucket whose head slot is given; null (and the
// bucket unchanged) when no node could be allocated.
vcpnt InsertDegreeBucketNode(std::int32_t bus, vcpnt& head);
// Unlinks the node from the bucket whose head slot is given and releases it; answers null so
// that the caller's reference becomes empty in the same step. A null node changes nothing.
vcpnt RemoveDegreeBucketNode(vcpnt node, vcpnt& head);

// The 201 heads of one ordering: bucket d holds the waiting rows of degree d, bucket 200
// those of degree 200 or more. Newest first in every bucket.
class TDegreeBucketHeads {
 public:
  static constexpr int kLastBucket = 200;
  static constexpr int kBucketCount = kLastBucket + 1;

  TDegreeBucketHeads() = default;
  TDegreeBucketHeads(const TDegreeBucketHeads&) = delete;
  TDegreeBucketHeads& operator=(const TDegreeBucketHeads&) = delete;
  // Nodes an ordering left behind (it stopped early) are released with the table.
  ~TDegreeBucketHeads() { Clear(); }

  // The bucket of a degree: degrees above 200 share bucket 200, negative ones bucket 0.
  static int BucketOf(std::int32_t degree) {
    return degree < 0 ? 0 : (degree > kLastBucket ? kLastBucket : static_cast<int>(degree));
  }
  // Empties every head before an ordering starts; nodes still linked are released rather
  // than lost.
  void Clear();
  // Files row bus under its degree; the node, or null when none could be allocated.
  vcpnt Insert(std::int32_t bus, std::int32_t degree) {
    return InsertDegreeBucketNode(bus, heads_[static_cast<std::size_t>(BucketOf(degree))]);
  }
  // Removes the node filed under degree; answers null for the caller's reference.
  vcpnt Remove(vcpnt node, std::int32_t degree) {
    return RemoveDegreeBucketNode(node, heads_[static_cast<std::size_t>(BucketOf(degree))]);
  }
  // Takes the head of the first non-empty bucket and answers its row; 0 when every bucket
  // is empty (rows count from 1).
  std::int32_t TakeLeast();
  vcpnt Head(int bucket) const {
    return (bucket >= 0 && bucket < kBucketCount) ? heads_[static_cast<std::size_t>(bucket)]
                                                  : nullptr;
  }
  bool Empty() const;

 private:
  std::array<vcpnt, kBucketCount> heads_{};
};
