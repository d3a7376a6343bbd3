#include "case/interfaces/DegreeBuckets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rows of a bucket from its head, checking both links on the way.
std::vector<std::int32_t> Rows(vcpnt head) {
  std::vector<std::int32_t> rows;
  vcpnt before = nullptr;
  for (vcpnt n = head; n; n = n->next) {
    EXPECT_EQ(n->prev, before);
    rows.push_back(n->bus);
    before = n;
  }
  return rows;
}

struct TBucket {
  vcpnt head = nullptr;
  ~TBucket() {
    while (head) RemoveDegreeBucketNode(head, head);
  }
};

TEST(DegreeBuckets, InsertIntoEmptyBucketMakesALoneHead) {
  TBucket b;
  vcpnt n = InsertDegreeBucketNode(7, b.head);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(b.head, n);
  EXPECT_EQ(n->prev, nullptr);
  EXPECT_EQ(n->next, nullptr);
  EXPECT_EQ(n->bus, 7);
}

TEST(DegreeBuckets, NewestNodeStandsFirst) {
  TBucket b;
  InsertDegreeBucketNode(3, b.head);
  InsertDegreeBucketNode(5, b.head);
  InsertDegreeBucketNode(9, b.head);
  EXPECT_EQ(Rows(b.head), (std::vector<std::int32_t>{9, 5, 3}));
}

TEST(DegreeBuckets, RemovalRelinksHeadMiddleAndTail) {
  struct TCase {
    std::int32_t removed;
    std::vector<std::int32_t> left;
  };
  for (const TCase& c : {TCase{9, {5, 3}}, TCase{5, {9, 3}}, TCase{3, {9, 5}}}) {
    SCOPED_TRACE(c.removed);
    TBucket b;
    vcpnt n3 = InsertDegreeBucketNode(3, b.head);
    vcpnt n5 = InsertDegreeBucketNode(5, b.head);
    vcpnt n9 = InsertDegreeBucketNode(9, b.head);
    vcpnt& ref = c.removed == 9 ? n9 : (c.removed == 5 ? n5 : n3);
    ref = RemoveDegreeBucketNode(ref, b.head);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(Rows(b.head), c.left);
    vcpnt tail = b.head;
    while (tail->next) tail = tail->next;
    EXPECT_EQ(tail->next, nullptr);
  }
}

TEST(DegreeBuckets, RemovingTheOnlyNodeEmptiesTheBucket) {
  TBucket b;
  vcpnt n = InsertDegreeBucketNode(1, b.head);
  n = RemoveDegreeBucketNode(n, b.head);
  EXPECT_EQ(n, nullptr);
  EXPECT_EQ(b.head, nullptr);
}

TEST(DegreeBuckets, RemovingNoNodeChangesNothing) {
  TBucket b;
  InsertDegreeBucketNode(4, b.head);
  vcpnt before = b.head;
  EXPECT_EQ(RemoveDegreeBucketNode(nullptr, b.head), nullptr);
  EXPECT_EQ(b.head, before);
  EXPECT_EQ(Rows(b.head), (std::vector<std::int32_t>{4}));
}

TEST(DegreeBuckets, HighDegreesShareTheLastBucketAndLeaveLastInFirstOut) {
  TDegreeBucketHeads heads;
  heads.Insert(1, 200);
  heads.Insert(2, 230);
  heads.Insert(3, 400);
  EXPECT_EQ(Rows(heads.Head(200)), (std::vector<std::int32_t>{3, 2, 1}));
  EXPECT_EQ(heads.TakeLeast(), 3);
  EXPECT_EQ(heads.TakeLeast(), 2);
  EXPECT_EQ(heads.TakeLeast(), 1);
  EXPECT_EQ(heads.TakeLeast(), 0);
  EXPECT_TRUE(heads.Empty());
}

TEST(DegreeBuckets, BucketOfDegree) {
  struct TCase {
    std::int32_t degree;
    int bucket;
  };
  for (const TCase& c : {TCase{0, 0}, TCase{1, 1}, TCase{199, 199}, TCase{200, 200},
                         TCase{250, 200}, TCase{-3, 0}})
    EXPECT_EQ(TDegreeBucketHeads::BucketOf(c.degree), c.bucket) << c.degree;
}

// The ordering's discipline: fill in ascending row order, take the least degree, re-file
// the neighbours of the row taken (a re-filed row goes before the others of its bucket).
TEST(DegreeBuckets, OrderingTakesLeastDegreeHighestRowFirstAndRefiledFirst) {
  TDegreeBucketHeads heads;
  const std::vector<std::int32_t> degree{0, 2, 1, 1, 2, 250};  // rows 1..5
  std::vector<vcpnt> node(degree.size(), nullptr);
  std::vector<std::int32_t> filed(degree);
  for (std::int32_t row = 1; row <= 5; ++row)
    node[static_cast<std::size_t>(row)] = heads.Insert(row, degree[static_cast<std::size_t>(row)]);
  // Degree 1 holds rows 3, 2 (newest first): row 3 is taken first.
  EXPECT_EQ(heads.TakeLeast(), 3);
  node[3] = nullptr;
  // Row 1 shares an entry with row 3: re-filed with an unchanged degree, it now stands
  // before row 4 in bucket 2.
  node[1] = heads.Remove(node[1], filed[1]);
  EXPECT_EQ(node[1], nullptr);
  node[1] = heads.Insert(1, 2);
  EXPECT_EQ(heads.TakeLeast(), 2);
  EXPECT_EQ(heads.TakeLeast(), 1);
  EXPECT_EQ(heads.TakeLeast(), 4);
  EXPECT_EQ(heads.TakeLeast(), 5);  // degree 250: taken once the lower buckets are empty
  EXPECT_TRUE(heads.Empty());
}

TEST(DegreeBuckets, ClearEmptiesEveryHeadIncludingTheLast) {
  TDegreeBucketHeads heads;
  heads.Insert(1, 0);
  heads.Insert(2, 17);
  heads.Insert(3, 200);
  heads.Clear();
  for (int d = 0; d < TDegreeBucketHeads::kBucketCount; ++d) EXPECT_EQ(heads.Head(d), nullptr);
  EXPECT_TRUE(heads.Empty());
}

}  // namespace
