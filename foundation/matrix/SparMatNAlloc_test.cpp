// Refactoring and solving an ordered matrix must not touch the heap: the network solutions do
// it every iteration. Counts operator new while a test has counting switched on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/containers/KsVector.h"
#include "foundation/math/SortedIntegerSet.h"
#include "foundation/matrix/SparMatN.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gNews{0};
}  // namespace

// The replacements allocate with malloc and release with free; every plain (not over-aligned)
// form is replaced so that allocation and release always match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* Counted(std::size_t size) noexcept {
  if (gCounting.load(std::memory_order_relaxed)) gNews.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace
void* operator new(std::size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST(SparMatAllocation, RefactorAndSolvesAllocateNothing) {
  const int side = 12, n = side * side;
  TSparMat m(n, 0);
  std::vector<TMatEle*> refs;
  std::vector<double> vals;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const int r = i * side + j + 1;
      refs.push_back(m.SMSetValue(r, r, 4.5, true, true, false));
      vals.push_back(4.5);
      for (int c : {j + 1 < side ? r + 1 : 0, i + 1 < side ? r + side : 0}) {
        if (c == 0) continue;
        refs.push_back(m.SMSetValue(r, c, -1.0, true, true, false));
        refs.push_back(m.SMSetValue(c, r, -1.0, true, true, false));
        vals.push_back(-1.0);
        vals.push_back(-1.0);
      }
    }
  m.SMAddFillTinney2();
  auto b = TKsDVector::CreateAndFill(n, false);
  TMathUnitIntegerList rows;
  rows.Add(17);
  int er, ep;
  // The first round makes the work row, the compiled pattern and the path storage.
  for (int round = 0; round < 3; ++round) {
    gNews = 0;
    gCounting = round > 0;
    m.SMZeroOut();
    for (std::size_t i = 0; i < refs.size(); ++i) refs[i]->value = vals[i] + round;
    m.SMFactor(er, ep);
    for (int r = 1; r <= n; ++r) b->Put(r, r);
    m.SMForwrdKsD(*b);
    m.SMBackwrdKsD(*b, er, ep);
    for (int r = 1; r <= n; ++r) b->Put(r, 0.0);
    b->Put(17, 1.0);
    m.SMFastForwrdKsD(*b, true, &rows);
    m.SMFastBackwrdKsD(*b);
    m.SMFactorPathDestroy();
    gCounting = false;
    if (round > 0) {
      EXPECT_EQ(gNews.load(), 0) << "round " << round;
    }
  }
}

}  // namespace

namespace {

// Solves after a value change that the factorization did not make (here the transposition of
// the factors) copy the factors in again, also without touching the heap.
TEST(SparMatAllocation, RefreshedFactorsAllocateNothing) {
  const int side = 10, n = side * side;
  TSparMat m(n, 0);
  for (int r = 1; r <= n; ++r) {
    m.SMSetValue(r, r, 5.0, true, true, false);
    if (r % side != 0) {
      m.SMSetValue(r, r + 1, -1.0, true, true, false);
      m.SMSetValue(r + 1, r, -2.0, true, true, false);
    }
    if (r + side <= n) {
      m.SMSetValue(r, r + side, -1.5, true, true, false);
      m.SMSetValue(r + side, r, -0.5, true, true, false);
    }
  }
  TKsIVector order(0);
  m.SMMinimumDegreeOrder(order);
  m.SMAddFillGivenOrder(order);
  auto b = TKsDVector::CreateAndFill(n, false);
  int er, ep;
  m.SMFactor(er, ep);
  m.SMForwrdKsD(*b);
  m.SMBackwrdKsD(*b, er, ep);
  m.SMSetSymPointers();
  for (int round = 0; round < 2; ++round) {
    gNews = 0;
    gCounting = true;
    m.SMTranspose(true);
    for (int r = 1; r <= n; ++r) b->Put(r, r);
    m.SMForwrdKsD(*b);
    m.SMBackwrdKsD(*b, er, ep);
    m.SMSetValue(7, 7, 6.0, false, false, false);
    m.SMForwrdKsD(*b);
    gCounting = false;
    EXPECT_EQ(gNews.load(), 0) << "round " << round;
  }
}

}  // namespace
