#include "foundation/matrix/SparMatN.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/containers/KsVector.h"
#include "foundation/math/SortedIntegerSet.h"
#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

namespace {

std::vector<int> Cols(const TSparMat& m, int r) {
  std::vector<int> v;
  for (const TMatEle* e = m.Row(r).Head; e != nullptr; e = e->next) v.push_back(e->col);
  return v;
}

std::vector<int> Perm(const TSparMat& m) {
  std::vector<int> v;
  for (int k = 1; k <= m.n(); ++k) v.push_back(m.RowPerm->Get(k));
  return v;
}

std::unique_ptr<TKsDVector> DVec(std::vector<double> xs) {
  auto v = std::make_unique<TKsDVector>(0);
  for (double x : xs) v->Add(x);
  return v;
}

// A symmetric pattern from an edge list, every row holding its diagonal, columns ascending.
std::unique_ptr<TSparMat> Pattern(int n, const std::vector<std::pair<int, int>>& edges) {
  auto m = std::make_unique<TSparMat>(n, 0);
  for (int r = 1; r <= n; ++r) m->SMSetValue(r, r, 4.0, true, true, false);
  for (auto [a, b] : edges) {
    m->SMSetValue(a, b, -1.0, true, true, false);
    m->SMSetValue(b, a, -1.0, true, true, false);
  }
  return m;
}

// Every row's Tail is its last element and every element sits in its own row.
void ExpectListsConsistent(const TSparMat& m) {
  for (int r = 0; r <= m.n(); ++r) {
    const TSparMatLL& row = m.Row(r);
    const TMatEle* last = nullptr;
    for (const TMatEle* e = row.Head; e != nullptr; e = e->next) {
      EXPECT_EQ(e->row, r);
      last = e;
    }
    EXPECT_EQ(row.Tail, last) << "row " << r;
  }
}

// ---------------------------------------------------------------------------------------------
// Storage

TEST(SparMatStorage, GrowsOnInsertBeyondOrder) {
  TSparMat m(0, 7);
  EXPECT_EQ(m.n(), 0);
  EXPECT_EQ(m.fRow.size(), 1u);
  EXPECT_EQ(m.SMCount(), 0);
  m.SMSetValue(3, 1, 2.0, true, false, false);
  EXPECT_EQ(m.n(), 3);
  EXPECT_EQ(m.Row(1).Head, nullptr);
  EXPECT_EQ(m.Row(2).Head, nullptr);
  EXPECT_EQ(m.SMGetValue(3, 1), 2.0);
  EXPECT_EQ(m.SMGetValue(2, 2), 0.0);
  EXPECT_EQ(m.TheMatrixType, 7);
  EXPECT_THROW(m.SMSetValue(5, 1, 1.0, false, false, false), EListError);
  EXPECT_THROW(m.Row(4), EListError);
  EXPECT_THROW(m.Row(-1), EListError);
  EXPECT_EQ(m.SMSetValue(3, 2, 1.0, false, false, false), nullptr);
  EXPECT_EQ(m.SMCount(), 1);
  EXPECT_FALSE(m.SMReadFromDisk("any.txt"));
}

TEST(SparMatStorage, RowListInsertionKeepsTail) {
  TSparMat m(3, 0);
  TSparMatLL& row = m.Row(2);
  row.AddAtEnda(m.NewEle(2, 3, 1.0));  // empty row: same as Add
  row.Add(m.NewEle(2, 1, 2.0));
  row.AddSortedbyCol(m.NewEle(2, 3, 3.0));  // ahead of the existing column 3
  row.AddSortedbyCol(m.NewEle(2, 5, 4.0));  // appended: becomes Tail
  EXPECT_EQ(Cols(m, 2), (std::vector<int>{1, 3, 3, 5}));
  EXPECT_EQ(row.Head->next->value, 3.0);
  EXPECT_EQ(row.Tail->col, 5);
  EXPECT_EQ(row.Count(), 4);
  EXPECT_EQ(row.Sum(), 10.0);
  // SetValue with insert finds the first (2,3) and changes it; inc adds.
  EXPECT_EQ(row.SetValue(2, 3, 7.0, true, true, false), row.Head->next);
  EXPECT_EQ(row.Head->next->value, 7.0);
  row.SetValue(2, 3, 1.0, true, true, true);
  EXPECT_EQ(row.Head->next->value, 8.0);
  EXPECT_TRUE(row.RemoveByCol(5));
  EXPECT_EQ(row.Tail->col, 3);
  EXPECT_FALSE(row.RemoveByCol(9));
  row.Negate();
  EXPECT_EQ(row.Head->value, -2.0);
  // Scatter into a work row and gather back, which also clears it.
  auto work = TKsDVector::CreateAndFill(3, false);
  row.LoadSWRbyCol(*work);
  EXPECT_EQ(work->Get(1), -2.0);
  work->Put(1, 6.0);
  row.UnloadSWRbyCol(*work);
  EXPECT_EQ(row.Head->value, 6.0);
  EXPECT_EQ(work->Get(1), 0.0);
  auto shortWork = TKsDVector::CreateAndFill(2, false);  // no slot for column 3
  EXPECT_THROW(row.LoadSWRbyCol(*shortWork), EListError);
  ExpectListsConsistent(m);
}

TEST(SparMatStorage, AddTwiceKeepsBothAndFirstWins) {
  TSparMat m(2, 0);
  m.SMAdd(1, 2, 5.0, false);
  m.SMAdd(1, 2, 6.0, false);  // at the head
  EXPECT_EQ(m.SMCount(), 2);
  EXPECT_EQ(m.SMGetValue(1, 2), 6.0);
  m.SMAdd(4, 1, 1.0, true);
  EXPECT_EQ(m.n(), 4);
}

TEST(SparMatStorage, SetValueSymLinksPartners) {
  TSparMat m(0, 0);
  TMatEle* b = m.SMSetValueSym(2, 5, 1.0, true, true, false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->row, 5);
  EXPECT_EQ(b->col, 2);
  TMatEle* a = m.SMGetMatrixElement(2, 5);
  EXPECT_EQ(a->sym, b);
  EXPECT_EQ(b->sym, a);
  EXPECT_EQ(m.SMSetValueSym(2, 5, 1.0, true, true, false), nullptr);
  EXPECT_EQ(m.SMGetValue(2, 5), 1.0);
  EXPECT_EQ(m.SMGetValue(5, 2), 1.0);
  EXPECT_EQ(m.SMSetValueSym(2, 5, 1.0, true, true, true), nullptr);
  EXPECT_EQ(m.SMGetValue(2, 5), 2.0);
  EXPECT_EQ(m.SMGetValue(5, 2), 2.0);
  a->IncLocSym(0.5);
  EXPECT_EQ(b->value, 2.5);
}

TEST(SparMatStorage, RemoveLeavesNoDanglingLinks) {
  auto m = Pattern(3, {{1, 2}, {2, 3}});
  m->SMSetDiag();
  m->SMSetSymPointers();
  TMatEle* e12 = m->SMGetMatrixElement(1, 2);
  TMatEle* e21 = m->SMGetMatrixElement(2, 1);
  ASSERT_EQ(e21->sym, e12);
  EXPECT_TRUE(m->SMRemove(1, 2));
  EXPECT_EQ(e21->sym, nullptr);
  EXPECT_TRUE(m->SMRemove(2, 2));
  EXPECT_EQ(m->Row(2).diag, nullptr);
  EXPECT_FALSE(m->SMSetDiag());
  EXPECT_FALSE(m->SMRemove(1, 3));
  // Reused storage must not come back through an old link.
  m->SMAdd(3, 1, 9.0, true);
  EXPECT_EQ(e21->sym, nullptr);
  ExpectListsConsistent(*m);
}

TEST(SparMatStorage, SetDiagAndSymPointers) {
  auto m = Pattern(4, {{1, 2}, {3, 4}});
  m->SMRemove(4, 4);
  TMatEle* old = m->Row(4).diag;
  EXPECT_FALSE(m->SMSetDiag());
  EXPECT_EQ(m->Row(4).diag, old);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(m->Row(r).diag, m->SMGetMatrixDiagElement(r));
  m->SMAdd(1, 3, 1.0, true);  // no partner at (3,1)
  m->SMSetSymPointers();
  EXPECT_TRUE(m->SymPointersSet);
  EXPECT_EQ(m->SMGetMatrixElement(1, 3)->sym, nullptr);
  EXPECT_EQ(m->SMGetMatrixElement(1, 1)->sym, m->SMGetMatrixElement(1, 1));
  EXPECT_EQ(m->SMGetMatrixElement(3, 4)->sym, m->SMGetMatrixElement(4, 3));
}

TEST(SparMatStorage, CopyOrdersWithFill) {
  auto m = Pattern(5, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 5}});
  auto c = TSparMat::CreateCopy(*m);
  EXPECT_EQ(c->n(), 5);
  EXPECT_EQ(c->SMCount(), m->SMCount() + 2);
  for (int r = 1; r <= 5; ++r)
    for (int col = 1; col <= 5; ++col) EXPECT_EQ(c->SMGetValue(r, col), m->SMGetValue(r, col));
  ASSERT_TRUE(c->RowPerm);
  EXPECT_FALSE(c->SymPointersSet);
}

TEST(SparMatStorage, SetNGrowsEveryRowStructure) {
  TSparMat m(2, 0);
  m.SMInitializeSWR();
  m.SMAddFillNoOrdering();
  m.SetN(5);
  EXPECT_EQ(m.n(), 5);
  EXPECT_EQ(m.SWR->Count(), 5);
  EXPECT_EQ(m.RowPerm->Count(), 5);
  EXPECT_EQ(m.RowPerm->Get(5), 0);
  m.SetN(3);
  EXPECT_EQ(m.n(), 5);
}

// ---------------------------------------------------------------------------------------------
// Ordering

TEST(SparMatOrdering, TinneyOrders) {
  struct Case {
    const char* name;
    int n;
    std::vector<std::pair<int, int>> edges;
    int heldBack;  // row with FillPriority, 0 for none
    std::vector<int> order;
  } cases[] = {
      {"ring with tail", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 5}}, 0, {5, 4, 3, 2, 1}},
      {"ring, row 4 held back", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 5}}, 4, {5, 2, 3, 1, 4}},
      {"chain", 4, {{1, 2}, {2, 3}, {3, 4}}, 0, {1, 2, 3, 4}},
      {"triangle", 3, {{1, 2}, {2, 3}, {1, 3}}, 0, {3, 2, 1}},
      {"single", 1, {}, 0, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Pattern(c.n, c.edges);
    if (c.heldBack != 0) m->Row(c.heldBack).FillPriority = 1;
    const int before = m->SMCount();
    m->SMAddFillTinney2();
    EXPECT_EQ(Perm(*m), c.order);
    EXPECT_FALSE(m->SymPointersSet);
    if (c.n == 5) {
      EXPECT_EQ(m->SMCount(), before + 2);
      EXPECT_NE(m->SMGetMatrixElement(1, 3), nullptr);
      EXPECT_NE(m->SMGetMatrixElement(3, 1), nullptr);
    } else {
      EXPECT_EQ(m->SMCount(), before);
    }
    for (int r = 1; r <= c.n; ++r) EXPECT_EQ(m->Row(r).diag->col, r);
    ExpectListsConsistent(*m);
  }
  auto m = Pattern(5, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 5}});
  m->SMAddFillTinney2();
  EXPECT_EQ(Cols(*m, 1), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(Cols(*m, 3), (std::vector<int>{5, 4, 3, 2, 1}));
}

// Rows held back by FillPriority can be left in a class below the search pointer; the ordering
// must still complete with a valid permutation (the power flow's B'' relies on it).
TEST(SparMatOrdering, HeldBackRowsStillGetOrdered) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 6 + trial % 30;
    std::vector<std::pair<int, int>> edges;
    for (int i = 2; i <= n; ++i) edges.push_back({i, 1 + static_cast<int>(rng() % (i - 1))});
    for (int extra = 0; extra < n / 2; ++extra) {
      int a = 1 + rng() % n, b = 1 + rng() % n;
      if (a != b) edges.push_back({a, b});
    }
    auto m = Pattern(n, edges);
    for (int r = 1; r <= n; ++r)
      if (rng() % 3 == 0) m->Row(r).FillPriority = 1;
    ASSERT_NO_THROW(m->SMAddFillTinney2()) << trial;
    std::vector<int> p = Perm(*m);
    std::sort(p.begin(), p.end());
    for (int k = 0; k < n; ++k) ASSERT_EQ(p[k], k + 1);
  }
  // A star whose hub is held back and whose leaves are too: every class gets passed.
  auto star = Pattern(8, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3}, {4, 5}, {6, 7}, {7, 8}, {6, 8}, {1, 6}});
  for (int r : {1, 2, 3, 6}) star->Row(r).FillPriority = 1;
  ASSERT_NO_THROW(star->SMAddFillTinney2());
}

TEST(SparMatOrdering, GivenOrderAndNoOrdering) {
  auto m = Pattern(4, {{1, 2}, {1, 3}, {1, 4}});
  m->SMAddFillNoOrdering();  // eliminating the hub first fills the rest
  EXPECT_EQ(Perm(*m), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(m->SMCount(), 16);
  auto g = Pattern(4, {{1, 2}, {1, 3}, {1, 4}});
  TKsIVector order(0);
  for (int r : {2, 3, 4, 1}) order.Add(r);
  g->SMAddFillGivenOrder(order);
  EXPECT_EQ(Perm(*g), (std::vector<int>{2, 3, 4, 1}));
  EXPECT_EQ(g->SMCount(), 10);
  EXPECT_EQ(Cols(*g, 1), (std::vector<int>{2, 3, 4, 1}));
}

TEST(SparMatOrdering, ColumnOutsideOrderFailsCleanly) {
  auto m = Pattern(3, {{1, 2}});
  m->SMAdd(2, 9, 1.0, false);
  EXPECT_THROW(m->SMAddFillTinney2(), EListError);
}

// ---------------------------------------------------------------------------------------------
// Factorization and substitution

TEST(SparMatFactor, TwoByTwo) {
  TSparMat m(2, 0);
  m.SMSetValue(1, 1, 4.0, true, true, false);
  m.SMSetValue(1, 2, 1.0, true, true, false);
  m.SMSetValue(2, 1, 1.0, true, true, false);
  m.SMSetValue(2, 2, 3.0, true, true, false);
  m.SMAddFillTinney2();
  EXPECT_EQ(Perm(m), (std::vector<int>{1, 2}));
  auto x = DVec({2, -1}), ax = DVec({0, 0});
  m.SMMultiplyKsD(*x, *ax);
  EXPECT_EQ(ax->Get(1), 7.0);
  EXPECT_EQ(ax->Get(2), -1.0);
  int er = -1, ep = -1;
  EXPECT_EQ(m.SMFactor(er, ep), 0);
  EXPECT_TRUE(m.SMFactored);
  EXPECT_EQ(er, 0);
  EXPECT_EQ(m.SMGetValue(1, 1), 4.0);
  EXPECT_EQ(m.SMGetValue(1, 2), 1.0);
  EXPECT_EQ(m.SMGetValue(2, 1), 0.25);
  EXPECT_EQ(m.SMGetValue(2, 2), 2.75);
  auto b = DVec({1, 2});
  m.SMForwrdKsD(*b);
  m.SMBackwrdKsD(*b, er, ep);
  EXPECT_NEAR(b->Get(1), 1.0 / 11, 1e-15);
  EXPECT_NEAR(b->Get(2), 7.0 / 11, 1e-15);
  // A factor value changed through the matrix is what the next solve uses.
  m.SMSetValue(2, 2, 1.75, false, false, false);
  auto c = DVec({1, 2});
  m.SMForwrdKsD(*c);
  m.SMBackwrdKsD(*c, er, ep);
  EXPECT_EQ(c->Get(2), 1.0);
  EXPECT_EQ(c->Get(1), 0.0);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(m.SWR->Get(k), 0.0);
}

// A grid-like random system: solution of the factors times the original matrix is the rhs,
// both for the first factorization and after restamping different values.
TEST(SparMatFactor, SolvesAndRefactorsAfterRestamp) {
  std::mt19937 rng(3);
  const int side = 9, n = side * side;
  std::vector<std::pair<int, int>> edges;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      int r = i * side + j + 1;
      if (j + 1 < side) edges.push_back({r, r + 1});
      if (i + 1 < side) edges.push_back({r, r + side});
    }
  edges.push_back({1, n});
  auto a = Pattern(n, edges);
  auto m = Pattern(n, edges);
  m->SMAddFillTinney2();
  std::uniform_real_distribution<double> u(-1, 1);
  for (int pass = 0; pass < 2; ++pass) {
    m->SMZeroOut();
    for (int r = 1; r <= n; ++r) {
      double sum = 0;
      for (TMatEle* e = a->Row(r).Head; e != nullptr; e = e->next) {
        if (e->col == r) continue;
        e->value = u(rng);
        sum += std::fabs(e->value);
        m->SMSetValue(r, e->col, e->value, false, false, false);
      }
      a->SMSetValue(r, r, sum + 1 + pass, false, false, false);
      m->SMSetValue(r, r, sum + 1 + pass, false, false, false);
    }
    int er, ep;
    ASSERT_EQ(m->SMFactor(er, ep), 0);
    TKsDVector x(0), b(0);
    for (int r = 1; r <= n; ++r) x.Add(u(rng));
    for (int r = 1; r <= n; ++r) {
      double s = 0;
      for (const TMatEle* e = a->Row(r).Head; e != nullptr; e = e->next) s += e->value * x.Get(e->col);
      b.Add(s);
    }
    m->SMForwrdKsD(b);
    m->SMBackwrdKsD(b, er, ep);
    for (int r = 1; r <= n; ++r) EXPECT_NEAR(b.Get(r), x.Get(r), 1e-12) << r;
  }
}

TEST(SparMatFactor, SmallPivots) {
  // Row 1 has pivot -1e-9, used by row 2: clamped to +1e-7 and reported with the order.
  TSparMat m(2, 0);
  m.SMSetValue(1, 1, -1e-9, true, true, false);
  m.SMSetValue(1, 2, 1.0, true, true, false);
  m.SMSetValue(2, 1, 1.0, true, true, false);
  m.SMSetValue(2, 2, 1.0, true, true, false);
  m.SMAddFillNoOrdering();
  int er, ep;
  EXPECT_EQ(m.SMFactor(er, ep), 1);
  EXPECT_EQ(er, 2);
  EXPECT_EQ(ep, 2);
  EXPECT_EQ(m.SMGetValue(1, 1), 1e-7);
  EXPECT_EQ(m.SMGetValue(2, 1), 1.0 / 1e-7);

  // A final pivot of 5e-8 becomes 1.0 with correction and its position is listed.
  TSparMat c(2, 0);
  c.SMSetValue(1, 1, 2.0, true, true, false);
  c.SMSetValue(1, 2, 1.0, true, true, false);
  c.SMSetValue(2, 1, 1.0, true, true, false);
  c.SMSetValue(2, 2, 0.5 + 5e-8, true, true, false);
  c.SMAddFillNoOrdering();
  TKsIVector zeros(0);
  EXPECT_EQ(c.SMFactorAndCorrectZerosOnDiagonal(er, ep, &zeros), 1);
  EXPECT_EQ(zeros.Count(), 1);
  EXPECT_EQ(zeros.Get(1), 2);
  EXPECT_EQ(c.SMGetValue(2, 2), 1.0);
  EXPECT_EQ(er, 0);

  // The observability variant marks the pivot and corrects it only for listed positions.
  for (bool pseudo : {false, true}) {
    TSparMat o(2, 0);
    o.SMSetValue(1, 1, 1.0, true, true, false);
    o.SMSetValue(2, 2, 0.0, true, true, false);
    o.SMAddFillNoOrdering();
    TKsIVector pseudoIndex(0), list(0);
    if (pseudo) pseudoIndex.Add(2);
    EXPECT_EQ(o.SMFactorObs(false, pseudoIndex, er, ep, list), 1);
    EXPECT_EQ(o.Row(2).diag->testInt, 2);
    EXPECT_EQ(o.SMGetValue(2, 2), pseudo ? 1.0 : 0.0);
    EXPECT_EQ(list.Get(1), 2);
  }
}

TEST(SparMatFactor, MissingDiagonalFailsCleanly) {
  auto m = Pattern(3, {{1, 2}, {2, 3}});
  m->SMAddFillTinney2();
  m->SMRemove(2, 2);
  int er, ep;
  EXPECT_THROW(m->SMFactor(er, ep), Exception);
  TSparMat fresh(2, 0);
  EXPECT_THROW(fresh.SMFactor(er, ep), Exception);
}

TEST(SparMatFactor, BackwardClampsAndReportsLowestPosition) {
  TSparMat m(3, 0);
  const double diag[] = {1.0, -1e-8, 0.0};
  for (int r = 1; r <= 3; ++r) m.SMSetValue(r, r, diag[r - 1], true, true, false);
  m.SMAddFillNoOrdering();
  int er, ep;
  EXPECT_EQ(m.SMFactor(er, ep), 2);  // counted, not clamped: no later row uses them
  EXPECT_EQ(m.Row(3).diag->value, 0.0);
  auto b = DVec({1, 1, 1});
  ep = 99;
  m.SMBackwrdKsD(*b, er, ep);
  EXPECT_EQ(er, 2);
  EXPECT_EQ(ep, 2);
  EXPECT_EQ(b->Get(2), 1e7);
  EXPECT_EQ(m.Row(3).diag->value, 1e-7);
}

// The path solve with one nonzero right-hand-side row gives that row's full-solve value, and the
// path lists every row before the rows that depend on it.
TEST(SparMatFactor, PathSolveMatchesFullSolve) {
  const int side = 7, n = side * side;
  std::vector<std::pair<int, int>> edges;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      int r = i * side + j + 1;
      if (j + 1 < side) edges.push_back({r, r + 1});
      if (i + 1 < side) edges.push_back({r, r + side});
    }
  auto m = Pattern(n, edges);
  m->SMAddFillTinney2();
  int er, ep;
  m->SMFactor(er, ep);
  for (std::vector<int> rows : {std::vector<int>{5}, std::vector<int>{1, 30, 49}}) {
    TKsDVector full(0), fast(0);
    for (int r = 1; r <= n; ++r) {
      full.Add(0.0);
      fast.Add(0.0);
    }
    TMathUnitIntegerList list;
    for (int r : rows) {
      full.Put(r, r);
      fast.Put(r, r);
      list.Add(r);
    }
    m->SMForwrdKsD(full);
    m->SMBackwrdKsD(full, er, ep);
    m->SMFastForwrdKsD(fast, true, &list);
    std::vector<int> pos(n + 1);
    for (int k = 1; k <= n; ++k) pos[m->RowPerm->Get(k)] = k;
    int prevPos = 0, count = 0;
    for (const TFPathEle* p = m->FPathHD; p != nullptr; p = p->next, ++count) {
      EXPECT_TRUE(m->InPath->Get(p->num));
      if (p->prev == nullptr || rows.size() == 1) {
        EXPECT_GT(pos[p->num], prevPos);
        prevPos = pos[p->num];
      }
    }
    EXPECT_GT(count, 0);
    m->SMFastBackwrdKsD(fast);
    for (int r : rows) EXPECT_NEAR(fast.Get(r), full.Get(r), 1e-12) << r;
  }
  m->SMFactorPathDestroy();
  EXPECT_EQ(m->FPathHD, nullptr);
  for (int r = 1; r <= n; ++r) EXPECT_FALSE(m->InPath->Get(r));
}

TEST(SparMatFactor, TransposeTwiceRestoresFactors) {
  TSparMat m(3, 0);
  const double a[3][3] = {{4, 1, 0}, {2, 5, 1}, {0, 3, 6}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      if (a[r - 1][c - 1] != 0) m.SMSetValue(r, c, a[r - 1][c - 1], true, true, false);
  m.SMAddFillNoOrdering();
  int er, ep;
  m.SMFactor(er, ep);
  std::vector<double> before;
  for (int r = 1; r <= 3; ++r)
    for (const TMatEle* e = m.Row(r).Head; e != nullptr; e = e->next) before.push_back(e->value);
  m.SMTranspose(true);
  EXPECT_TRUE(m.SMTransposed);
  // The transposed factors solve A^T x = b.
  auto b = DVec({1, 2, 3});
  m.SMForwrdKsD(*b);
  m.SMBackwrdKsD(*b, er, ep);
  for (int c = 1; c <= 3; ++c) {
    double s = 0;
    for (int r = 1; r <= 3; ++r) s += a[r - 1][c - 1] * b->Get(r);
    EXPECT_NEAR(s, c, 1e-12);
  }
  m.SMTranspose(true);
  EXPECT_FALSE(m.SMTransposed);
  std::size_t i = 0;
  for (int r = 1; r <= 3; ++r)
    for (const TMatEle* e = m.Row(r).Head; e != nullptr; e = e->next)
      EXPECT_NEAR(e->value, before[i++], 1e-15);
  // Unfactored: values swap with their partners.
  TSparMat u(2, 0);
  u.SMSetValue(1, 2, 7.0, true, true, false);
  u.SMSetValue(2, 1, 3.0, true, true, false);
  u.SMTranspose(false);
  EXPECT_EQ(u.SMGetValue(1, 2), 3.0);
  EXPECT_EQ(u.SMGetValue(2, 1), 7.0);
}

TEST(SparMatFactor, DiagonalRepairs) {
  TSparMat m(3, 0);
  m.SMSetValue(1, 1, 0.0, true, true, false);
  m.SMSetValue(2, 1, 1.0, true, true, false);
  m.SMSetValue(3, 3, 2.0, true, true, false);
  int zeros = -1;
  m.SMCheckDiagonal(zeros);
  EXPECT_EQ(zeros, 2);
  EXPECT_EQ(m.SMGetValue(1, 1), 1.0);
  EXPECT_EQ(m.SMGetValue(2, 2), 1.0);
  EXPECT_EQ(m.Row(2).Tail, m.Row(2).diag);

  TSparMat s(2, 0);
  s.SMSetValue(1, 1, 0.0, true, true, false);
  std::vector<TMatEle*> list;
  s.SMCheckDiagonalSEObs(zeros, list);
  EXPECT_EQ(zeros, 2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], s.Row(1).diag);

  TSparMat f(2, 0);
  f.SMSetValue(1, 1, 0.0, true, true, false);
  f.SMCheckDiagonalForFault();
  EXPECT_EQ(f.SMGetValue(1, 1), 1e-5);
  EXPECT_EQ(f.SMGetValue(2, 2), 1e-5);
}

TEST(SparMatFactor, RemoveLowerTriangle) {
  auto m = Pattern(3, {{1, 2}, {2, 3}, {1, 3}});
  m->SMAddFillNoOrdering();
  m->SMSetSymPointers();
  TMatEle* u12 = m->SMGetMatrixElement(1, 2);
  m->SMRemoveLowerTriangularMatrix();
  EXPECT_EQ(Cols(*m, 3), std::vector<int>{3});
  EXPECT_EQ(Cols(*m, 2), (std::vector<int>{2, 3}));
  EXPECT_EQ(m->Row(2).Head, m->Row(2).diag);
  EXPECT_EQ(u12->sym, nullptr);
  EXPECT_EQ(m->SMCount(), 6);
}

}  // namespace

namespace {

// The compact elimination graph must give the very orders and fill of the plain row-list walk.
TEST(SparMatOrdering, CompactGraphMatchesListWalk) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 60; ++trial) {
    const int n = 5 + trial * 3;
    std::vector<std::pair<int, int>> edges;
    for (int i = 2; i <= n; ++i) edges.push_back({i, 1 + static_cast<int>(rng() % (i - 1))});
    for (int extra = 0; extra < n; ++extra) {
      int a = 1 + rng() % n, b = 1 + rng() % n;
      if (a != b && !std::count(edges.begin(), edges.end(), std::make_pair(a, b)) &&
          !std::count(edges.begin(), edges.end(), std::make_pair(b, a)))
        edges.push_back({a, b});
    }
    std::vector<int> held;
    for (int r = 1; r <= n; ++r)
      if (rng() % 5 == 0) held.push_back(r);
    std::vector<std::vector<int>> results[2];
    for (int walk = 0; walk < 2; ++walk) {
      detail::gSparMatActiveGraph = walk == 0;
      for (bool given : {false, true}) {
        auto m = Pattern(n, edges);
        for (int r : held) m->Row(r).FillPriority = 1;
        if (given) m->SMAddFillNoOrdering();
        else m->SMAddFillTinney2();
        results[walk].push_back(Perm(*m));
        for (int r = 1; r <= n; ++r) results[walk].push_back(Cols(*m, r));
      }
    }
    detail::gSparMatActiveGraph = true;
    ASSERT_EQ(results[0], results[1]) << trial;
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Text dumps

class SparMatDump : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() /
             ("sparmat_dump_" + std::to_string(::getpid()) + ".txt")).string();
    m_.SMSetValue(1, 1, 2.0, true, true, false);
    m_.SMSetValue(1, 2, -0.25, true, true, false);
    m_.SMSetValue(2, 2, 5e-7, true, true, false);
    m_.SMSetValue(2, 1, 1234.5678, true, true, false);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  template <class F>
  std::string Dump(F write) {
    TTextFile f;
    f.Assign(path_);
    EXPECT_TRUE(f.Rewrite());
    write(f);
    f.Close();
    return Read();
  }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string path_;
  TSparMat m_{2, 0};
};

TEST_F(SparMatDump, Forms) {
  EXPECT_EQ(Dump([&](TTextFile& f) { m_.SMWrite(f); }),
            "    2     2\r\n"
            "    1     1    2.00000\r\n"
            "    1     2   -0.25000\r\n"
            "    2     1 1234.56780\r\n"
            "    2     2    0.00000\r\n");
  EXPECT_EQ(Dump([&](TTextFile& f) { m_.SMWriteMatlab(f, "Jac", 12, 6, true, 5e-7); }),
            "Jac = sparse(2);\r\n"
            "Jac(1,1)=    2.000000;\r\n"
            "Jac(1,2)=   -0.250000;\r\n"
            "Jac(2,1)= 1234.567800;\r\n");
  EXPECT_EQ(Dump([&](TTextFile& f) { m_.SMWriteMatlab(f, "", 8, 2, false, 0); }),
            "    1     1     2.00\r\n"
            "    1     2    -0.25\r\n"
            "    2     1  1234.57\r\n"
            "    2     2     0.00\r\n");
  EXPECT_EQ(Dump([&](TTextFile& f) { m_.SMWriteMatlabInExpNot(f, "A", 7, 5, true, 1e-6); }),
            "A = sparse(2);\r\n"
            "A(1,1)=2.000000E+00000;\r\n"
            "A(1,2)=-2.500000E-00001;\r\n"
            "A(2,1)=1.234568E+00003;\r\n");
  TSparMat carry(1, 0);
  carry.SMSetValue(1, 1, 9.99999996, true, true, false);
  EXPECT_EQ(Dump([&](TTextFile& f) { carry.SMWriteMatlabInExpNot(f, "", 7, 2, false, 0); }),
            "    1     1 1.000000E+01\r\n");
  m_.DumpToFile(path_);
  EXPECT_EQ(Read(),
            "1,1,2.00000000000000E+000\r\n"
            "1,2,-2.50000000000000E-001\r\n"
            "2,1,1.23456780000000E+003\r\n"
            "2,2,5.00000000000000E-007\r\n");
  EXPECT_THROW(m_.DumpToFile("/nonexistent-folder/x/y.csv"), EStreamError);
  TTextFile closed;
  EXPECT_THROW(m_.SMWrite(closed), EWriteError);
}

}  // namespace

namespace {

// Reordering sorts each row by the position of its columns, repeated columns keeping their
// order: the same lists as moving every element out to the column lists and back.
TEST(SparMatOrdering, OrderRowsEqualsMoveThroughColumns) {
  std::mt19937 rng(5);
  const int n = 30;
  std::vector<int> order(n);
  for (int k = 0; k < n; ++k) order[k] = k + 1;
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<std::tuple<int, int, double>> items;
  for (int i = 0; i < 150; ++i)
    items.emplace_back(1 + rng() % n, 1 + rng() % n, static_cast<double>(i));
  TSparMat a(n, 0), b(n, 0);
  for (auto [r, c, v] : items) {
    a.SMAdd(r, c, v, false);
    b.SMAdd(r, c, v, false);
  }
  for (TSparMat* m : {&a, &b}) {
    m->RowPerm = std::make_unique<TKsIVector>(0);
    for (int r : order) m->RowPerm->Add(r);
  }
  a.SMOrderRows();
  b.SMInitColumn();
  b.SMChangeLinkType(b.fRow, *b.Column);
  b.SMChangeLinkType(*b.Column, b.fRow);
  b.SMDeleteAllColumns();
  for (int r = 1; r <= n; ++r) {
    std::vector<double> va, vb;
    for (const TMatEle* e = a.Row(r).Head; e != nullptr; e = e->next) va.push_back(e->value);
    for (const TMatEle* e = b.Row(r).Head; e != nullptr; e = e->next) vb.push_back(e->value);
    EXPECT_EQ(va, vb) << r;
    EXPECT_EQ(Cols(a, r), Cols(b, r));
  }
  ExpectListsConsistent(a);
  ExpectListsConsistent(b);
}

}  // namespace

namespace {

// The ordering and the factorization run over compact copies of the pattern; they must give
// exactly what the plain steps give when walked over the row lists themselves: minimum valence
// in classes entered at their head, fill through SMAddFillForRow, elimination through the work
// row.
std::vector<int> WalkTinney(TSparMat& m) {
  const int n = m.n(), kCap = 75;
  std::vector<int> perm(n + 1, 0), valence(n + 1, 0);
  auto ordered = TKsBVector::CreateAndFill(n, false);
  auto marks = TKsBVector::CreateAndFill(n, false);
  std::vector<std::list<int>> classes(kCap + 1);
  auto count = [&](int r) {
    int c = 0;
    for (const TMatEle* e = m.Row(r).Head; e != nullptr; e = e->next) c += ordered->Get(e->col) ? 0 : 1;
    return std::min(c, kCap);
  };
  auto eligible = [&](int r) {
    if (m.Row(r).FillPriority == 0) return true;
    for (const TMatEle* e = m.Row(r).Head; e != nullptr; e = e->next)
      if (!ordered->Get(e->col) && m.Row(e->col).FillPriority == 0) return false;
    return true;
  };
  int k = 0;
  for (int r = 1; r <= n; ++r) {
    valence[r] = count(r);
    if (valence[r] <= 2) {
      ordered->Put(r, true);
      perm[++k] = r;
    }
  }
  for (int r = 1; r <= n; ++r)
    if (!ordered->Get(r)) classes[valence[r]].push_front(r);
  int j = 1;
  while (k < n) {
    int r = 0;
    for (; r == 0; ++j) {
      if (j > kCap) j = 0;  // held-back rows left below the pointer: search from the bottom
      for (int x : classes[j])
        if (eligible(x)) {
          r = x;
          break;
        }
      if (r != 0) break;
    }
    perm[++k] = r;
    ordered->Put(r, true);
    classes[valence[r]].remove(r);
    m.SMAddFillForRow(r, *ordered, *marks);
    for (const TMatEle* e = m.Row(r).Head; e != nullptr; e = e->next) {
      const int c = e->col, v = ordered->Get(c) ? valence[c] : count(c);
      if (v == valence[c]) continue;
      classes[valence[c]].remove(c);
      valence[c] = v;
      classes[v].push_front(c);
      j = std::min(j, v);
    }
  }
  return perm;
}

int WalkFactor(TSparMat& m, int& er, int& ep) {
  const int n = m.n();
  auto work = TKsDVector::CreateAndFill(n, false);
  double* w = work->Vector();
  int count = 0;
  er = ep = 0;
  for (int k = 1; k <= n; ++k) {
    TSparMatLL& row = m.Row(m.RowPerm->Get(k));
    row.LoadSWRbyCol(*work);
    for (const TMatEle* e = row.Head; e != row.diag; e = e->next) {
      TMatEle* d = m.Row(e->col).diag;
      if (std::fabs(d->value) < 1e-7) {
        er = row.diag->row;
        ep = n;
        d->value = 1e-7;
      }
      w[e->col] /= d->value;
      for (const TMatEle* u = d->next; u != nullptr; u = u->next) w[u->col] -= w[e->col] * u->value;
    }
    row.UnloadSWRbyCol(*work);
    if (std::fabs(row.diag->value) < 1e-7) ++count;
  }
  return count;
}

std::vector<double> Values(const TSparMat& m) {
  std::vector<double> v;
  for (int r = 1; r <= m.n(); ++r)
    for (const TMatEle* e = m.Row(r).Head; e != nullptr; e = e->next) v.push_back(e->value);
  return v;
}

TEST(SparMatOrdering, OrderingAndFactorsFollowTheRowListWalk) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int trial = 0; trial < 240; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 3 + trial % 90;
    std::vector<std::pair<int, int>> edges;
    for (int e = 0; e < n * (1 + trial % 3); ++e) {
      const int a = 1 + rng() % n, b = 1 + rng() % n;
      if (a != b) edges.push_back({a, b});
    }
    if (trial % 8 == 0)  // a hub beyond the last valence class
      for (int r = 2; r <= n; ++r) edges.push_back({1, r});
    std::vector<int> held;
    if (trial % 3 == 0)
      for (int r = 1; r <= n; ++r)
        if (rng() % 4 == 0) held.push_back(r);
    auto a = Pattern(n, edges), b = Pattern(n, edges);
    for (int r : held) a->Row(r).FillPriority = b->Row(r).FillPriority = 1;
    a->SMAddFillTinney2();
    const std::vector<int> perm = WalkTinney(*b);
    b->RowPerm = std::make_unique<TKsIVector>(0);
    for (int k = 1; k <= n; ++k) b->RowPerm->Add(perm[k]);
    b->SMOrderRows();
    b->SMSetDiag();
    ASSERT_EQ(Perm(*a), Perm(*b));
    for (int r = 1; r <= n; ++r) ASSERT_EQ(Cols(*a, r), Cols(*b, r)) << "row " << r;

    // Random values, some pivots near zero, factored twice to cover the refactorization.
    for (int pass = 0; pass < 2; ++pass) {
      for (int r = 1; r <= n; ++r)
        for (TMatEle* e = a->Row(r).Head; e != nullptr; e = e->next) {
          e->value = e->col != r ? u(rng) : trial % 4 == 0 && rng() % 5 == 0 ? -1e-9 : 3 + u(rng);
          b->SMGetMatrixElement(r, e->col)->value = e->value;
        }
      int er1, ep1, er2, ep2;
      ASSERT_EQ(a->SMFactor(er1, ep1), WalkFactor(*b, er2, ep2));
      EXPECT_EQ(er1, er2);
      EXPECT_EQ(ep1, ep2);
      ASSERT_EQ(Values(*a), Values(*b));
    }
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Factor values changed after a factorization

// The substitutions as plain walks over the row lists, reading every factor from its element
// (and clamping small pivots there), which is what the packed copy must reproduce.
void WalkSolve(TSparMat& m, std::vector<double>& b) {
  const int n = m.n();
  for (int k = 1; k <= n; ++k) {
    const TSparMatLL& row = m.Row(m.RowPerm->Get(k));
    for (const TMatEle* e = row.Head; e != row.diag; e = e->next) b[row.diag->row] -= b[e->col] * e->value;
  }
  for (int k = n; k >= 1; --k) {
    const TSparMatLL& row = m.Row(m.RowPerm->Get(k));
    const int r = row.diag->row;
    double x = b[r];
    for (const TMatEle* e = row.diag->next; e != nullptr; e = e->next) x -= b[e->col] * e->value;
    if (std::fabs(row.diag->value) < 1e-7) row.diag->value = 1e-7;
    b[r] = x / row.diag->value;
  }
}

// The same elements, values and pivot order in a matrix of its own.
std::unique_ptr<TSparMat> ListCopy(const TSparMat& m) {
  auto c = std::make_unique<TSparMat>(m.n(), 0);
  for (int r = 1; r <= m.n(); ++r)
    for (const TMatEle* e = m.Row(r).Head; e != nullptr; e = e->next)
      c->Row(r).AddAtEnda(c->NewEle(r, e->col, e->value));
  c->RowPerm = std::make_unique<TKsIVector>(0);
  for (int k = 1; k <= m.n(); ++k) c->RowPerm->Add(m.RowPerm->Get(k));
  c->SMOrderRows();
  c->SMSetDiag();
  return c;
}

std::vector<double> Solve(TSparMat& m, const std::vector<double>& rhs) {
  TKsDVector b(0);
  for (std::size_t r = 1; r < rhs.size(); ++r) b.Add(rhs[r]);
  int er, ep;
  m.SMForwrdKsD(b);
  m.SMBackwrdKsD(b, er, ep);
  std::vector<double> x(rhs.size(), 0.0);
  for (std::size_t r = 1; r < rhs.size(); ++r) x[r] = b.Get(static_cast<int>(r));
  return x;
}

// Every way of changing factor values between a factorization and a solve reaches the next
// substitution, full or along a path.
TEST(SparMatFactor, SolvesSeeFactorValuesChangedAfterFactoring) {
  const int side = 5, n = side * side;
  std::vector<std::pair<int, int>> edges;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const int r = i * side + j + 1;
      if (j + 1 < side) edges.push_back({r, r + 1});
      if (i + 1 < side) edges.push_back({r, r + side});
    }
  struct Case {
    const char* name;
    void (*change)(TSparMat& m);
  } cases[] = {
      {"SMSetValue", [](TSparMat& m) { m.SMSetValue(7, 7, 2.5, false, false, false); }},
      {"SMSetValue inc", [](TSparMat& m) { m.SMSetValue(8, 3, 0.125, false, false, true); }},
      {"row SetValue", [](TSparMat& m) { m.Row(12).SetValue(12, 13, -0.75, false, false, false); }},
      {"SMSetValueSym", [](TSparMat& m) { m.SMSetValueSym(12, 17, 0.5, false, false, false); }},
      {"row ZeroOut", [](TSparMat& m) { m.Row(9).ZeroOut(); }},
      {"SMZeroOut", [](TSparMat& m) { m.SMZeroOut(); }},
      {"row Negate", [](TSparMat& m) { m.Row(3).Negate(); }},
      {"SMNegate", [](TSparMat& m) { m.SMNegate(); }},
      {"SMSetDiagValues", [](TSparMat& m) { m.SMSetDiagValues(3.0); }},
      {"UnloadSWRbyCol",
       [](TSparMat& m) {
         auto w = TKsDVector::CreateAndFill(m.n(), false);
         m.Row(20).LoadSWRbyCol(*w);
         for (int c = 1; c <= m.n(); ++c) w->Put(c, 2.0 * w->Get(c));
         m.Row(20).UnloadSWRbyCol(*w);
       }},
      {"SMCheckDiagonal",
       [](TSparMat& m) {
         m.SMGetMatrixElement(11, 11)->value = 0.0;
         int zeros;
         m.SMCheckDiagonal(zeros);
       }},
      {"SMTranspose", [](TSparMat& m) { m.SMTranspose(true); }},
      {"direct write, told",
       [](TSparMat& m) {
         m.SMGetMatrixElement(5, 5)->value *= 4.0;
         m.SMFactorValuesChanged();
       }},
  };
  std::vector<double> rhs(n + 1, 0.0);
  for (int r = 1; r <= n; ++r) rhs[r] = std::sin(r);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Pattern(n, edges);
    m->SMAddFillTinney2();
    int er, ep;
    m->SMFactor(er, ep);
    Solve(*m, rhs);  // the packed copy is now in use
    c.change(*m);
    auto walk = ListCopy(*m);
    std::vector<double> expected = rhs;
    WalkSolve(*walk, expected);
    EXPECT_EQ(Solve(*m, rhs), expected);

    // Along a path: the solution at the one nonzero row.
    auto again = ListCopy(*m);
    std::vector<double> unit(n + 1, 0.0);
    unit[13] = 1.0;
    WalkSolve(*again, unit);
    auto bp = TKsDVector::CreateAndFill(n, false);
    TKsDVector& b = *bp;
    b.Put(13, 1.0);
    TMathUnitIntegerList rows;
    rows.Add(13);
    m->SMFastForwrdKsD(b, true, &rows);
    m->SMFastBackwrdKsD(b);
    EXPECT_NEAR(b.Get(13), unit[13], 1e-9 * std::fabs(unit[13]));
  }
}

// A refactorization after a restamp replaces the packed factors the solves use.
TEST(SparMatFactor, RefactoringRenewsThePackedFactors) {
  auto m = Pattern(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
  m->SMAddFillTinney2();
  int er, ep;
  m->SMFactor(er, ep);
  const std::vector<double> rhs = {0, 1, 2, 3, 4};
  const std::vector<double> first = Solve(*m, rhs);
  m->SMZeroOut();
  for (int r = 1; r <= 4; ++r)
    for (TMatEle* e = m->Row(r).Head; e != nullptr; e = e->next) {
      const bool original = e->col == r || std::abs(e->col - r) == 1 || std::abs(e->col - r) == 3;
      if (original) e->value = e->col == r ? 8.0 : -1.0;  // written straight into the elements
    }
  m->SMFactor(er, ep);
  const std::vector<double> second = Solve(*m, rhs);
  EXPECT_NE(first, second);
  // Check against the matrix itself: 8 on the diagonal, -1 around the ring.
  for (int r = 1; r <= 4; ++r) {
    const int left = r == 1 ? 4 : r - 1, right = r == 4 ? 1 : r + 1;
    EXPECT_NEAR(8 * second[r] - second[left] - second[right], rhs[r], 1e-12) << r;
  }
}

// Rows of 75 and more neighbours are still told apart by their valence: of two hubs, the one
// with fewer neighbours goes first.
TEST(SparMatOrdering, LargeValencesAreNotCapped) {
  std::vector<std::pair<int, int>> edges = {{1, 2}};
  int next = 3;
  for (int leaf = 0; leaf < 80; ++leaf) edges.push_back({1, next++});
  for (int leaf = 0; leaf < 100; ++leaf) edges.push_back({2, next++});
  const int n = next - 1;
  auto m = Pattern(n, edges);
  m->SMAddFillTinney2();
  const std::vector<int> perm = Perm(*m);
  for (int k = 0; k < n - 2; ++k) EXPECT_EQ(perm[k], k + 3);  // the leaves, in the first pass
  EXPECT_EQ(perm[n - 2], 1);
  EXPECT_EQ(perm[n - 1], 2);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Minimum-degree order

std::vector<int> MinimumDegree(const TSparMat& m) {
  TKsIVector order(0);
  m.SMMinimumDegreeOrder(order);
  std::vector<int> v;
  for (int k = 1; k <= m.n(); ++k) v.push_back(order.Get(k));
  return v;
}

std::vector<std::pair<int, int>> Lattice(int side) {
  std::vector<std::pair<int, int>> edges;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const int r = i * side + j + 1;
      if (j + 1 < side) edges.push_back({r, r + 1});
      if (i + 1 < side) edges.push_back({r, r + side});
    }
  return edges;
}

TEST(SparMatOrdering, MinimumDegreeOrders) {
  struct Case {
    const char* name;
    int n;
    std::vector<std::pair<int, int>> edges;
    std::vector<int> order;
  } cases[] = {
      // Leaves first, lowest number first; once the hub is down to one neighbour it ties with
      // the last leaf and goes first, its degree having changed last.
      {"star", 5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, {2, 3, 4, 1, 5}},
      // The ends of a chain first; then each new end as soon as it has degree 1.
      {"chain", 4, {{1, 2}, {2, 3}, {3, 4}}, {1, 2, 3, 4}},
      // After row 1, rows 2 and 3 have the same closed neighbourhood: one group of external
      // degree 1, eliminated together before row 4 (degree 2: the group's two rows).
      {"twins", 4, {{1, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 4}}, {1, 2, 3, 4}},
      {"single", 1, {}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Pattern(c.n, c.edges);
    EXPECT_EQ(MinimumDegree(*m), c.order);
  }
}

// Any pattern gets a permutation, the matrix is left alone, and the order works through the
// given-order entry: the solution equals the one with the Tinney order.
TEST(SparMatOrdering, MinimumDegreeThroughGivenOrder) {
  std::mt19937 rng(23);
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 2 + trial * 2;
    std::vector<std::pair<int, int>> edges;
    for (int e = 0; e < n * (1 + trial % 3); ++e) {
      const int a = 1 + rng() % n, b = 1 + rng() % n;
      if (a != b) edges.push_back({a, b});
    }
    auto m = Pattern(n, edges), t = Pattern(n, edges);
    if (trial % 4 == 1) {  // one element without its partner
      const int a = 1 + rng() % n, b = 1 + rng() % n;
      m->SMSetValue(a, b, 0.0, true, false, false);
      t->SMSetValue(a, b, 0.0, true, false, false);
    }
    std::vector<std::vector<int>> before;
    for (int r = 1; r <= n; ++r) before.push_back(Cols(*m, r));
    const std::vector<int> order = MinimumDegree(*m);
    for (int r = 1; r <= n; ++r) EXPECT_EQ(Cols(*m, r), before[r - 1]);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < n; ++k) ASSERT_EQ(sorted[k], k + 1);

    TKsIVector given(0);
    for (int r : order) given.Add(r);
    m->SMAddFillGivenOrder(given);
    EXPECT_EQ(Perm(*m), order);
    // The fill step takes the pattern as symmetric, so only symmetric ones solve alike.
    if (trial % 4 == 1) continue;
    t->SMAddFillTinney2();
    // The same values in both: the original elements from their position, the fill at zero.
    for (TSparMat* x : {m.get(), t.get()})
      for (int r = 1; r <= n; ++r)
        for (TMatEle* e = x->Row(r).Head; e != nullptr; e = e->next) {
          const auto& cols = before[r - 1];
          const bool original = std::find(cols.begin(), cols.end(), e->col) != cols.end();
          e->value = e->col == r ? 2.0 * n : original ? std::sin(r + 7.0 * e->col) : 0.0;
        }
    int er, ep;
    ASSERT_EQ(m->SMFactor(er, ep), 0);
    ASSERT_EQ(t->SMFactor(er, ep), 0);
    std::vector<double> rhs(n + 1);
    for (int r = 1; r <= n; ++r) rhs[r] = r;
    const std::vector<double> a = Solve(*m, rhs), b = Solve(*t, rhs);
    for (int r = 1; r <= n; ++r) EXPECT_NEAR(a[r], b[r], 1e-12 * (1 + std::fabs(b[r]))) << r;
  }
  auto bad = Pattern(3, {{1, 2}});
  bad->SMAdd(2, 9, 1.0, false);
  TKsIVector order(0);
  EXPECT_THROW(bad->SMMinimumDegreeOrder(order), EListError);
}

// On a meshed lattice the minimum-degree order fills less than the Tinney order.
TEST(SparMatOrdering, MinimumDegreeFillsLessOnALattice) {
  const int side = 40, n = side * side;
  auto tinney = Pattern(n, Lattice(side));
  auto md = Pattern(n, Lattice(side));
  tinney->SMAddFillTinney2();
  TKsIVector order(0);
  md->SMMinimumDegreeOrder(order);
  md->SMAddFillGivenOrder(order);
  EXPECT_LT(md->SMCount(), tinney->SMCount());
}

}  // namespace
