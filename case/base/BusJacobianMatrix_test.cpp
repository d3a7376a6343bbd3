#include "case/base/BusJacobianMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "case/container/PowerSystem.h"
#include "foundation/math/SortedIntegerSet.h"
#include "platform/UiServices.h"

namespace {
using TEdges = std::vector<std::pair<std::int32_t, std::int32_t>>;

// A Y-bus pattern of n rows: every diagonal plus a partner pair per edge.
void MakePattern(TYBusStorage& y, std::int32_t n, const TEdges& edges) {
  y.Reset(n);
  for (std::int32_t i = 1; i <= n; ++i) {
    ybspnt e = nullptr, prev = nullptr;
    y.FindOrInsert(i, i, e, prev);
    y.YbsDg[static_cast<std::size_t>(i)] = e;
  }
  for (auto [a, b] : edges) {
    ybspnt e1 = nullptr, e2 = nullptr, prev = nullptr;
    y.FindOrInsert(a, b, e1, prev);
    y.FindOrInsert(b, a, e2, prev);
    e1->Partner = e2;
    e2->Partner = e1;
  }
  y.YBusBuilt = true;
}

// A small deterministic generator so that every run sees the same matrices.
struct TLcg {
  std::uint64_t s;
  double Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  }
  std::int32_t Below(std::int32_t n) { return static_cast<std::int32_t>(Next() * n) % n; }
};

// A meshed network: a chain in shuffled order plus random chords.
TEdges MeshedEdges(std::int32_t n, std::int32_t chords, std::uint64_t seed) {
  TLcg r{seed};
  std::vector<std::int32_t> order(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i + 1;
  for (std::int32_t i = n - 1; i > 0; --i) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(r.Below(i + 1))]);
  TEdges edges;
  for (std::int32_t i = 1; i < n; ++i) edges.emplace_back(order[static_cast<std::size_t>(i - 1)], order[static_cast<std::size_t>(i)]);
  for (std::int32_t k = 0; k < chords; ++k) {
    const std::int32_t a = r.Below(n) + 1, b = r.Below(n) + 1;
    if (a != b) edges.emplace_back(a, b);
  }
  return edges;
}

class TJacobianFixture {
 public:
  TJacobianFixture(std::int32_t n, const TEdges& edges) : n_(n) {
    MakePattern(y_, n, edges);
    jac_.ClearAndSetSize(n);
    jac_.BuildFromYBus(y_);
    jac_.AddFills();
  }
  TBusJacobianMatrix& Jac() { return jac_; }
  const TYBusStorage& YBus() const { return y_; }
  std::int32_t N() const { return n_; }

  // Random values on the Y-bus pattern (fill-ins stay zero), diagonally dominant; the dense
  // 2n x 2n copy in the flat numbering (rows i and i+n of bus i).
  void FillRandom(std::uint64_t seed) {
    TLcg r{seed};
    jac_.ZeroBlocks();
    dense_.assign(static_cast<std::size_t>(4 * n_ * n_), 0.0);
    for (std::int32_t i = 1; i <= n_; ++i)
      for (ybspnt e = y_.YbsHd[static_cast<std::size_t>(i)]; e; e = e->Next) {
        auto* p = static_cast<BJacPnt>(e->JacLink);
        const bool diag = e->Col == i;
        p->b.ul = static_cast<float>(diag ? 20 + r.Next() : r.Next() - 0.5);
        p->b.ur = static_cast<float>(r.Next() - 0.5);
        p->b.ll = static_cast<float>(r.Next() - 0.5);
        p->b.lr = static_cast<float>(diag ? 20 + r.Next() : r.Next() - 0.5);
      }
    for (std::int32_t i = 1; i <= n_; ++i)
      for (BJacPnt p = jac_.Head(i); p; p = p->next) {
        At(i, p->col) = p->b.ul;
        At(i, p->col + n_) = p->b.ur;
        At(i + n_, p->col) = p->b.ll;
        At(i + n_, p->col + n_) = p->b.lr;
      }
  }
  double& At(std::int32_t r, std::int32_t c) { return dense_[static_cast<std::size_t>((r - 1) * 2 * n_ + (c - 1))]; }

  // x of A x = b (or A^T x = b) by dense elimination with partial pivoting.
  std::vector<double> DenseSolve(const BusComplex& rhs, bool transposed) {
    const std::int32_t m = 2 * n_;
    std::vector<double> a(static_cast<std::size_t>(m * m)), b(static_cast<std::size_t>(m));
    for (std::int32_t r = 1; r <= m; ++r)
      for (std::int32_t c = 1; c <= m; ++c)
        a[static_cast<std::size_t>((r - 1) * m + c - 1)] = transposed ? At(c, r) : At(r, c);
    for (std::int32_t i = 1; i <= n_; ++i) {
      b[static_cast<std::size_t>(i - 1)] = rhs[static_cast<std::size_t>(i)].re;
      b[static_cast<std::size_t>(i - 1 + n_)] = rhs[static_cast<std::size_t>(i)].im;
    }
    for (std::int32_t k = 0; k < m; ++k) {
      std::int32_t piv = k;
      for (std::int32_t r = k + 1; r < m; ++r)
        if (std::fabs(a[static_cast<std::size_t>(r * m + k)]) > std::fabs(a[static_cast<std::size_t>(piv * m + k)])) piv = r;
      for (std::int32_t c = 0; c < m; ++c) std::swap(a[static_cast<std::size_t>(k * m + c)], a[static_cast<std::size_t>(piv * m + c)]);
      std::swap(b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(piv)]);
      for (std::int32_t r = k + 1; r < m; ++r) {
        const double f = a[static_cast<std::size_t>(r * m + k)] / a[static_cast<std::size_t>(k * m + k)];
        for (std::int32_t c = k; c < m; ++c) a[static_cast<std::size_t>(r * m + c)] -= f * a[static_cast<std::size_t>(k * m + c)];
        b[static_cast<std::size_t>(r)] -= f * b[static_cast<std::size_t>(k)];
      }
    }
    for (std::int32_t k = m - 1; k >= 0; --k) {
      double s = b[static_cast<std::size_t>(k)];
      for (std::int32_t c = k + 1; c < m; ++c) s -= a[static_cast<std::size_t>(k * m + c)] * b[static_cast<std::size_t>(c)];
      b[static_cast<std::size_t>(k)] = s / a[static_cast<std::size_t>(k * m + k)];
    }
    return b;
  }

  BusComplex RandomRhs(std::uint64_t seed) const {
    TLcg r{seed};
    BusComplex b(static_cast<std::size_t>(n_) + 1, Complex{0, 0});
    for (std::int32_t i = 1; i <= n_; ++i)
      b[static_cast<std::size_t>(i)] = Complex{static_cast<float>(r.Next() * 2 - 1), static_cast<float>(r.Next() * 2 - 1)};
    return b;
  }

  void ExpectSolution(const BusComplex& x, const std::vector<double>& expected, double tol) const {
    for (std::int32_t i = 1; i <= n_; ++i) {
      EXPECT_NEAR(x[static_cast<std::size_t>(i)].re, expected[static_cast<std::size_t>(i - 1)], tol) << "bus " << i;
      EXPECT_NEAR(x[static_cast<std::size_t>(i)].im, expected[static_cast<std::size_t>(i - 1 + n_)], tol) << "bus " << i;
    }
  }

 private:
  std::int32_t n_;
  TYBusStorage y_;
  TBusJacobianMatrix jac_;
  std::vector<double> dense_;
};

std::vector<std::int32_t> Perm(const TBusJacobianMatrix& j) {
  std::vector<std::int32_t> p;
  for (std::int32_t k = 1; k <= j.Size(); ++k) p.push_back(j.PermVector(k));
  return p;
}

TEST(BusJacobianMatrix, EmptyMatrixAnswersNothing) {
  TBusJacobianMatrix j;
  EXPECT_FALSE(j.HasBeenBuilt());
  EXPECT_EQ(j.Head(1), nullptr);
  EXPECT_EQ(j.Diag(0), nullptr);
  EXPECT_EQ(j.PermVector(1), 0);
  TJacobianFixture f(3, {{1, 2}});
  EXPECT_EQ(f.Jac().Head(0), nullptr);
  EXPECT_EQ(f.Jac().Diag(4), nullptr);
  EXPECT_EQ(f.Jac().PermVector(4), 0);
}

// Orderings with a known answer: radial chains go first in position order without fill-ins;
// equal counts take the highest position; a refreshed bus goes before the bus already in its
// bucket.
TEST(BusJacobianMatrix, OrderingAndTieBreaks) {
  struct TCase {
    const char* what;
    std::int32_t n;
    TEdges edges;
    std::vector<std::int32_t> perm;
    std::size_t records;
  };
  const TCase cases[] = {
      {"chain numbered along itself", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, {1, 2, 3, 4, 5}, 5 + 8},
      {"lone buses and a pair", 3, {{2, 3}}, {1, 2, 3}, 3 + 2},
      {"ring of four", 4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}, {4, 2, 3, 1}, 4 + 8 + 2},
      {"chain numbered backwards", 4, {{4, 3}, {3, 2}, {2, 1}}, {1, 2, 3, 4}, 4 + 6},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TJacobianFixture f(c.n, c.edges);
    EXPECT_EQ(Perm(f.Jac()), c.perm);
    EXPECT_EQ(f.Jac().RecordCount(), c.records);
  }
}

// After the build every row holds its diagonal, is sorted by elimination position, every
// off-diagonal record has a partner at the transposed position, and the pattern is closed
// under elimination.
TEST(BusJacobianMatrix, StructureInvariantsOnMeshedNetworks) {
  for (std::uint64_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    const std::int32_t n = 60;
    TJacobianFixture f(n, MeshedEdges(n, 40, seed));
    TBusJacobianMatrix& j = f.Jac();
    std::vector<std::int32_t> position(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t k = 1; k <= n; ++k) position[static_cast<std::size_t>(j.PermVector(k))] = k;
    for (std::int32_t k = 1; k <= n; ++k) ASSERT_NE(position[static_cast<std::size_t>(k)], 0);
    for (std::int32_t i = 1; i <= n; ++i) {
      ASSERT_NE(j.Diag(i), nullptr);
      EXPECT_EQ(j.Diag(i)->col, i);
      std::int32_t last = 0;
      for (BJacPnt p = j.Head(i); p; p = p->next) {
        EXPECT_GT(position[static_cast<std::size_t>(p->col)], last);
        last = position[static_cast<std::size_t>(p->col)];
        if (p->col == i) continue;
        ASSERT_NE(p->sym, nullptr);
        EXPECT_EQ(p->sym->sym, p);
        EXPECT_EQ(p->sym->col, i);
        EXPECT_EQ(j.Find(p->col, i), p->sym);
      }
      std::vector<std::int32_t> later;
      for (BJacPnt p = j.Diag(i)->next; p; p = p->next) later.push_back(p->col);
      for (std::int32_t a : later)
        for (std::int32_t b : later) EXPECT_NE(j.Find(a, b), nullptr) << a << "," << b;
    }
  }
}

TEST(BusJacobianMatrix, FactorAndSolveMatchDenseSolution) {
  const std::int32_t n = 40;
  TJacobianFixture f(n, MeshedEdges(n, 30, 3));
  f.FillRandom(11);
  const BusComplex rhs = f.RandomRhs(5);
  const std::vector<double> expected = f.DenseSolve(rhs, false);
  std::vector<SWRJacBlock> work;
  bool factored = false, zeroDet = true;

  BusComplex x = rhs;
  f.Jac().BFactorF(work, x, factored);
  EXPECT_TRUE(factored);
  EXPECT_TRUE(f.Jac().Factored());
  f.Jac().BBackwrd(x, false, zeroDet);
  EXPECT_FALSE(zeroDet);
  f.ExpectSolution(x, expected, 2e-5);

  // The stored factors solve again: forward then back substitution.
  BusComplex y = rhs;
  f.Jac().BForwrd(y);
  f.Jac().BBackwrd(y, false, zeroDet);
  f.ExpectSolution(y, expected, 2e-5);
}

TEST(BusJacobianMatrix, TransposeOfMatrixAndOfFactors) {
  const std::int32_t n = 30;
  TJacobianFixture f(n, MeshedEdges(n, 20, 9));
  f.FillRandom(21);
  std::vector<JacBlock> before;
  for (std::int32_t i = 1; i <= n; ++i)
    for (BJacPnt p = f.Jac().Head(i); p; p = p->next) before.push_back(p->b);
  f.Jac().Transpose(false);
  EXPECT_TRUE(f.Jac().Transposed());
  f.Jac().Transpose(false);
  EXPECT_FALSE(f.Jac().Transposed());
  std::size_t k = 0;
  for (std::int32_t i = 1; i <= n; ++i)
    for (BJacPnt p = f.Jac().Head(i); p; p = p->next, ++k) {
      EXPECT_EQ(p->b.ul, before[k].ul);
      EXPECT_EQ(p->b.ll, before[k].ll);
      EXPECT_EQ(p->b.ur, before[k].ur);
      EXPECT_EQ(p->b.lr, before[k].lr);
    }

  const BusComplex rhs = f.RandomRhs(8);
  const std::vector<double> expected = f.DenseSolve(rhs, true);
  std::vector<SWRJacBlock> work;
  bool factored = false, zeroDet = false;
  f.Jac().BFactor(work, factored);
  f.Jac().Transpose(true);
  BusComplex x = rhs;
  f.Jac().BForwrd(x);
  f.Jac().BBackwrd(x, false, zeroDet);
  f.ExpectSolution(x, expected, 2e-5);
}

// The path solutions touch only the factorization paths and agree with a full solution.
TEST(BusJacobianMatrix, PathSolutionsAgreeWithFullSolution) {
  const std::int32_t n = 50;
  TJacobianFixture f(n, MeshedEdges(n, 25, 17));
  f.FillRandom(4);
  std::vector<SWRJacBlock> work;
  bool factored = false, zeroDet = false;
  f.Jac().BFactor(work, factored);
  std::vector<std::uint8_t> inPath(static_cast<std::size_t>(n) + 1, 0);

  auto fullSolve = [&](const BusComplex& rhs) {
    BusComplex x = rhs;
    f.Jac().BForwrd(x);
    f.Jac().BBackwrd(x, false, zeroDet);
    return x;
  };
  const std::int32_t a = f.Jac().PermVector(1);
  const std::pair<std::int32_t, std::int32_t> pairs[] = {
      {a, a}, {a, f.Jac().PathNext(a)}, {3, 41}, {50, 7}, {f.Jac().PermVector(n), 12}};
  for (auto [p, q] : pairs) {
    SCOPED_TRACE(std::to_string(p) + "->" + std::to_string(q));
    ASSERT_GE(q, 1);
    BusComplex unit(static_cast<std::size_t>(n) + 1, Complex{0, 0});
    unit[static_cast<std::size_t>(p)] = Complex{0, 1};
    const BusComplex full = fullSolve(unit);
    BusComplex b(static_cast<std::size_t>(n) + 1, Complex{0, 0});
    const double s = f.Jac().BFastForwrdBackwrd(p, q, b, inPath);
    EXPECT_NEAR(s, full[static_cast<std::size_t>(q)].im, 1e-6);
    for (std::uint8_t m : inPath) EXPECT_EQ(m, 0);

    BusComplex c = unit;
    f.Jac().BFastForwrdFullBackwrd(p, c, inPath);
    for (std::int32_t i = 1; i <= n; ++i) EXPECT_NEAR(c[static_cast<std::size_t>(i)].im, full[static_cast<std::size_t>(i)].im, 1e-6);
  }

  // Sparse right-hand side in, chosen components out.
  std::vector<TSparseVectorElement> in{{9, 0.5f, -1.0f}, {33, 0.25f, 0.75f}};
  std::vector<TSparseVectorElement> out{{2, 0, 0}, {33, 0, 0}, {47, 0, 0}};
  BusComplex rhs(static_cast<std::size_t>(n) + 1, Complex{0, 0});
  rhs[9] = Complex{0.5f, -1.0f};
  rhs[33] = Complex{0.25f, 0.75f};
  const BusComplex full = fullSolve(rhs);
  BusComplex b(static_cast<std::size_t>(n) + 1, Complex{0, 0});
  f.Jac().NewBFastForwrdBackwrd(in, &out, b, nullptr, nullptr, true);
  for (const TSparseVectorElement& e : out) {
    EXPECT_NEAR(e.Value.re, full[static_cast<std::size_t>(e.Index)].re, 1e-6) << e.Index;
    EXPECT_NEAR(e.Value.im, full[static_cast<std::size_t>(e.Index)].im, 1e-6) << e.Index;
  }
  for (const Complex& v : b) EXPECT_TRUE(v.re == 0 && v.im == 0);

  // Without outputs only the forward substitution runs; the path keeps its values.
  BusComplex forward = rhs;
  f.Jac().BForwrd(forward);
  BusComplex kept(static_cast<std::size_t>(n) + 1, Complex{0, 0});
  std::vector<TSparseVectorElement> in2{{9, 0.5f, -1.0f}, {33, 0.25f, 0.75f}};
  f.Jac().NewBFastForwrdBackwrd(in2, nullptr, kept, nullptr, nullptr, false);
  for (std::int32_t x = 9; x; x = f.Jac().PathNext(x))
    EXPECT_NEAR(kept[static_cast<std::size_t>(x)].re, forward[static_cast<std::size_t>(x)].re, 1e-6) << x;
}

TEST(BusJacobianMatrix, ZeroPivotIsReportedOnlyByBackSubstitution) {
  static std::vector<std::string> lines;
  lines.clear();
  const TMessageLogSink previous = MessageLogSink();
  SetMessageLogSink([](const std::string& text, TColor, TColor, bool) { lines.push_back(text); });
  TJacobianFixture f(2, {{1, 2}});
  f.Jac().ZeroBlocks();
  f.Jac().Diag(1)->b = JacBlock{1, 0, 0, 1};  // bus 2's pivot stays all zero
  std::vector<SWRJacBlock> work;
  bool factored = false, zeroDet = false;
  BusComplex b{{0, 0}, {1, 2}, {3, 4}};
  f.Jac().BFactorF(work, b, factored);
  EXPECT_TRUE(lines.empty());
  f.Jac().BBackwrd(b, true, zeroDet);
  EXPECT_TRUE(zeroDet);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(kMsgZeroDeterminant) + "    2");
  for (const Complex& v : b) EXPECT_TRUE(std::isfinite(v.re) && std::isfinite(v.im));
  lines.clear();
  f.Jac().BBackwrd(b, false, zeroDet);
  EXPECT_TRUE(zeroDet);
  EXPECT_TRUE(lines.empty());
  SetMessageLogSink(previous);
}

// A case's matrix unlinks the Y-bus elements and regulating buses when it is cleared.
TEST(BusJacobianMatrix, ClearingDropsTheLinksKeptElsewhere) {
  TPowerSystem ps("links");
  TBusJacobianMatrix j(0, &ps);
  MakePattern(ps.YBus, 3, {{1, 3}});
  j.ClearAndSetSize(3);
  j.BuildFromYBus(ps.YBus);
  EXPECT_NE(ps.YBus.YbsDg[1]->JacLink, nullptr);
  j.Clear(true);
  EXPECT_EQ(j.Size(), 0);
  for (std::size_t r = 1; r < ps.YBus.YbsHd.size(); ++r)
    for (ybspnt e = ps.YBus.YbsHd[r]; e; e = e->Next) EXPECT_EQ(e->JacLink, nullptr);
}
}  // namespace

namespace {
// Two re-linking passes put every record back in its own row and column, each row ordered
// by the elimination position of its columns.
TEST(BusJacobianMatrix, ReLinkingSortsRowsByEliminationOrder) {
  TYBusStorage y;
  MakePattern(y, 4, {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {1, 4}});
  TBusJacobianMatrix j;
  j.ClearAndSetSize(4);
  j.BuildFromYBus(y);
  const std::vector<std::int32_t> perm{0, 3, 1, 4, 2};
  std::vector<BJacPnt> heads(5, nullptr), scratch;
  for (std::int32_t i = 1; i <= 4; ++i) heads[static_cast<std::size_t>(i)] = j.Head(i);
  std::vector<BJacPnt> before;
  for (std::int32_t i = 1; i <= 4; ++i)
    for (BJacPnt p = j.Head(i); p; p = p->next) before.push_back(p);
  j.ChangeLinkType(4, perm, heads, scratch);
  j.ChangeLinkType(4, perm, scratch, heads);
  const std::int32_t position[] = {0, 2, 4, 1, 3};
  std::size_t count = 0;
  for (std::int32_t i = 1; i <= 4; ++i) {
    std::int32_t last = 0;
    for (BJacPnt p = heads[static_cast<std::size_t>(i)]; p; p = p->next, ++count) {
      EXPECT_GT(position[p->col], last);
      last = position[p->col];
      if (p->col != i) {
        EXPECT_EQ(p->sym->col, i);
      }
    }
  }
  EXPECT_EQ(count, before.size());
}
}  // namespace
