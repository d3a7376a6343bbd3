// Sparse LU on generated admittance-like patterns: ordering with fill-in, refactorization after a
// restamp, full solve and path solve with one nonzero right-hand-side row; KLU on the same
// matrices when it was found at configure time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/containers/KsVector.h"
#include "foundation/math/SortedIntegerSet.h"
#include "foundation/matrix/SparMatN.h"

#ifdef KS_HAVE_KLU
#include <klu.h>
#endif

namespace {

// A meshed grid: buses on a square lattice, each tied to its right and lower neighbour with
// some probability, plus a few long ties; then every lattice tie that joins two separate parts
// is added, so the network is connected. Symmetric pattern, diagonally dominant real values.
// Size 9241 is the PEGASE case of the MATPOWER data instead, when the data can be found.
struct TNetwork {
  int n = 0;
  std::vector<std::pair<int, int>> branches;  // 1-based, a < b
  std::vector<double> b;                      // branch susceptance
  std::string name;
};

constexpr int kPegase = 9241;

// Union-find over bus numbers, for the connectivity repair.
struct TParts {
  std::vector<int> up;
  explicit TParts(int n) : up(n + 1) { std::iota(up.begin(), up.end(), 0); }
  int Find(int x) {
    while (up[x] != x) x = up[x] = up[up[x]];
    return x;
  }
  bool Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a == b) return false;
    up[a] = b;
    return true;
  }
};

void Finish(TNetwork& net) {
  std::sort(net.branches.begin(), net.branches.end());
  net.branches.erase(std::unique(net.branches.begin(), net.branches.end()), net.branches.end());
}

TNetwork Generated(int n) {
  TNetwork net;
  net.n = n;
  net.name = "grid";
  std::mt19937 rng(12345 + n);
  std::uniform_real_distribution<double> u(0, 1);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  auto id = [&](int i, int j) { return i * side + j + 1; };
  auto right = [&](int i, int j) { return j + 1 < side && id(i, j + 1) <= n ? id(i, j + 1) : 0; };
  auto down = [&](int i, int j) { return id(i + 1, j) <= n ? id(i + 1, j) : 0; };
  for (int i = 0; i * side < n; ++i)
    for (int j = 0; j < side && id(i, j) <= n; ++j) {
      const int r = id(i, j);
      if (right(i, j) != 0 && (u(rng) < 0.75 || j == 0)) net.branches.push_back({r, right(i, j)});
      if (down(i, j) != 0 && (u(rng) < 0.45 || j == 0)) net.branches.push_back({r, down(i, j)});
    }
  for (int t = 0; t < std::max(2, n / 500); ++t) {
    int a = 1 + static_cast<int>(rng() % n), c = 1 + static_cast<int>(rng() % n);
    if (a != c) net.branches.push_back({std::min(a, c), std::max(a, c)});
  }
  TParts parts(n);
  for (auto [a, c] : net.branches) parts.Join(a, c);
  for (int i = 0; i * side < n; ++i)
    for (int j = 0; j < side && id(i, j) <= n; ++j)
      for (int nb : {right(i, j), down(i, j)})
        if (nb != 0 && parts.Join(id(i, j), nb)) net.branches.push_back({id(i, j), nb});
  Finish(net);
  for (std::size_t k = 0; k < net.branches.size(); ++k) net.b.push_back(5.0 + 20.0 * u(rng));
  return net;
}

// The in-service branches of a MATPOWER case file, buses numbered in file order, susceptance
// 1/|x|. Empty when the file cannot be read.
TNetwork Matpower(const std::string& file) {
  TNetwork net;
  std::ifstream in(file);
  if (!in) return net;
  net.name = file.substr(file.find_last_of('/') + 1);
  std::map<long, int> bus;
  std::map<std::pair<int, int>, double> ties;
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.rfind("mpc.", 0) == 0) {
      section = line.find('[') != std::string::npos ? line.substr(4, line.find(' ') - 4) : "";
      continue;
    }
    if (line.find("];") != std::string::npos) {
      section.clear();
      continue;
    }
    std::istringstream fields(line);
    if (section == "bus") {
      long number;
      if (fields >> number) bus.emplace(number, static_cast<int>(bus.size()) + 1);
    } else if (section == "branch") {
      long f, t;
      double r, x, skip, status = 0;
      if (!(fields >> f >> t >> r >> x)) continue;
      for (int c = 5; c <= 11; ++c) fields >> (c == 11 ? status : skip);
      if (status == 0 || !bus.count(f) || !bus.count(t) || bus[f] == bus[t]) continue;
      const int a = std::min(bus[f], bus[t]), c = std::max(bus[f], bus[t]);
      ties[{a, c}] += 1.0 / std::max(std::fabs(x), 1e-4);
    }
  }
  net.n = static_cast<int>(bus.size());
  for (auto [ac, v] : ties) {
    net.branches.push_back(ac);
    net.b.push_back(v);
  }
  return net;
}

std::string MatpowerData() {
  if (const char* dir = std::getenv("KS_MATPOWER_DATA")) return dir;
  for (const char* up : {"/../shared", "/../../shared"}) {
    const std::string dir = std::string(KS_SOURCE_DIR) + up + "/peers/matpower/data";
    if (std::ifstream(dir + "/case9241pegase.m")) return dir;
  }
  return "";
}

// Null when the size names a case that is not there.
const TNetwork* Network(int n) {
  static std::map<int, TNetwork> cache;
  auto it = cache.find(n);
  if (it == cache.end())
    it = cache.emplace(n, n == kPegase ? Matpower(MatpowerData() + "/case9241pegase.m")
                                       : Generated(n)).first;
  return it->second.n > 0 ? &it->second : nullptr;
}

// Dense-by-row copy of the values: diagonal = sum of the ties plus a small shunt.
std::vector<std::vector<std::pair<int, double>>> Rows(const TNetwork& net, double scale) {
  std::vector<std::vector<std::pair<int, double>>> rows(net.n + 1);
  std::vector<double> diag(net.n + 1, 0.1 * scale);
  for (std::size_t k = 0; k < net.branches.size(); ++k) {
    auto [a, c] = net.branches[k];
    const double v = net.b[k] * scale;
    rows[a].push_back({c, -v});
    rows[c].push_back({a, -v});
    diag[a] += v;
    diag[c] += v;
  }
  for (int r = 1; r <= net.n; ++r) {
    rows[r].push_back({r, diag[r]});
    std::sort(rows[r].begin(), rows[r].end());
  }
  return rows;
}

struct TStamped {
  std::unique_ptr<TSparMat> m;
  std::vector<TMatEle*> refs;  // element of every original value, kept for restamping
  std::vector<double> vals;
};

TStamped Assemble(const TNetwork& net) {
  TStamped s;
  s.m = std::make_unique<TSparMat>(net.n, 0);
  auto rows = Rows(net, 1.0);
  for (int r = 1; r <= net.n; ++r)
    for (auto [c, v] : rows[r]) {
      s.refs.push_back(s.m->Row(r).AddAtEnda(s.m->NewEle(r, c, v)));
      s.vals.push_back(v);
    }
  return s;
}

// The second benchmark argument picks the pivot order: 0 Tinney's, 1 minimum degree handed to
// the given-order entry.
void Order(TSparMat& m, bool minimumDegree) {
  if (!minimumDegree) {
    m.SMAddFillTinney2();
    return;
  }
  TKsIVector order(0);
  m.SMMinimumDegreeOrder(order);
  m.SMAddFillGivenOrder(order);
}

TStamped* Ordered(int n, bool minimumDegree) {
  static std::map<std::pair<int, bool>, TStamped> cache;
  auto it = cache.find({n, minimumDegree});
  if (it != cache.end()) return &it->second;
  const TNetwork* net = Network(n);
  if (net == nullptr) return nullptr;
  TStamped s = Assemble(*net);
  Order(*s.m, minimumDegree);
  int er, ep;
  s.m->SMFactor(er, ep);
  return &cache.emplace(std::make_pair(n, minimumDegree), std::move(s)).first->second;
}

// The network of the benchmark's size, or null (and the benchmark skipped) when it is missing.
// With orders, the second argument names the pivot order.
const TNetwork* Net(benchmark::State& state, bool withOrder = false) {
  const TNetwork* net = Network(static_cast<int>(state.range(0)));
  if (net == nullptr) state.SkipWithError("MATPOWER case data not found (KS_MATPOWER_DATA)");
  else if (withOrder) state.SetLabel(net->name + (state.range(1) ? " md" : " tinney"));
  else state.SetLabel(net->name);
  return net;
}

TStamped* Matrix(benchmark::State& state) {
  return Net(state, true) != nullptr ? Ordered(static_cast<int>(state.range(0)), state.range(1) != 0)
                                : nullptr;
}

void Restamp(TStamped& s) {
  s.m->SMZeroOut();
  for (std::size_t i = 0; i < s.refs.size(); ++i) s.refs[i]->value = s.vals[i];
}

void BM_SparMatOrder(benchmark::State& state) {
  const TNetwork* found = Net(state, true);
  if (found == nullptr) return;
  const TNetwork& net = *found;
  int nnz = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TStamped s = Assemble(net);
    state.ResumeTiming();
    Order(*s.m, state.range(1) != 0);
    state.PauseTiming();
    nnz = s.m->SMCount();
    s.m.reset();
    state.ResumeTiming();
  }
  state.counters["n"] = net.n;
  state.counters["nnzA"] = static_cast<double>(2 * net.branches.size() + net.n);
  state.counters["nnzLU"] = nnz;
}

// Multiply-adds of one factorization: every L element costs its pivot row's U part plus one
// division.
double Flops(const TSparMat& m) {
  double f = 0;
  for (int r = 1; r <= m.n(); ++r)
    for (const TMatEle* e = m.Row(r).Head; e != m.Row(r).diag; e = e->next) {
      f += 1;
      for (const TMatEle* u = m.Row(e->col).diag->next; u != nullptr; u = u->next) f += 1;
    }
  return f;
}

void BM_SparMatRefactor(benchmark::State& state) {
  TStamped* found = Matrix(state);
  if (found == nullptr) return;
  TStamped& s = *found;
  int er, ep;
  for (auto _ : state) {
    state.PauseTiming();
    Restamp(s);
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.m->SMFactor(er, ep));
  }
  state.counters["nnzLU"] = s.m->SMCount();
  static std::map<std::pair<int, int>, double> flops;
  const auto key = std::make_pair(s.m->n(), static_cast<int>(state.range(1)));
  if (!flops.count(key)) flops[key] = Flops(*s.m);
  state.counters["flops"] = flops[key];
}

// The caller's side of a refactorization: fill-ins back to zero, the values written through
// the element references kept from the assembly.
void BM_SparMatRestamp(benchmark::State& state) {
  TStamped* found = Matrix(state);
  if (found == nullptr) return;
  TStamped& s = *found;
  for (auto _ : state) Restamp(s);
  int er, ep;
  s.m->SMFactor(er, ep);
}

std::unique_ptr<TKsDVector> Rhs(int n) {
  auto b = std::make_unique<TKsDVector>(n);
  for (int r = 1; r <= n; ++r) b->Add(std::sin(r));
  return b;
}

void BM_SparMatSolve(benchmark::State& state) {
  TStamped* found = Matrix(state);
  if (found == nullptr) return;
  TStamped& s = *found;
  const int n = s.m->n();
  auto b0 = Rhs(n), b = Rhs(n);
  int er, ep;
  for (auto _ : state) {
    std::copy(b0->Vector() + 1, b0->Vector() + n + 1, b->Vector() + 1);
    s.m->SMForwrdKsD(*b);
    s.m->SMBackwrdKsD(*b, er, ep);
    benchmark::ClobberMemory();
  }
}

// One nonzero right-hand-side row, solution wanted at that row only: build the path, fast
// forward, fast backward, then clear the path rows for the next column.
void BM_SparMatPathSolve(benchmark::State& state) {
  TStamped* found = Matrix(state);
  if (found == nullptr) return;
  TStamped& s = *found;
  const int n = s.m->n();
  TKsDVector b(n);
  for (int r = 1; r <= n; ++r) b.Add(0.0);
  double* x = b.Vector();
  int row = 1, pathLen = 0;
  for (auto _ : state) {
    TMathUnitIntegerList list;
    list.Add(row);
    x[row] = 1.0;
    s.m->SMFastForwrdKsD(b, true, &list);
    s.m->SMFastBackwrdKsD(b);
    benchmark::DoNotOptimize(x[row]);
    pathLen = 0;
    for (const TFPathEle* p = s.m->FPathHD; p != nullptr; p = p->next, ++pathLen) x[p->num] = 0.0;
    row = row % n + 1 + 7919 % n;
    if (row > n) row -= n;
  }
  state.counters["lastPath"] = pathLen;
}

#ifdef KS_HAVE_KLU
struct TKlu {
  int n = 0;
  std::vector<int> Ap, Ai;
  std::vector<double> Ax;
  klu_common common{};
  klu_symbolic* symbolic = nullptr;
  klu_numeric* numeric = nullptr;
  explicit TKlu(const TNetwork& net) : n(net.n) {
    auto rows = Rows(net, 1.0);  // symmetric: rows serve as columns
    Ap.push_back(0);
    for (int c = 1; c <= n; ++c) {
      for (auto [r, v] : rows[c]) {
        Ai.push_back(r - 1);
        Ax.push_back(v);
      }
      Ap.push_back(static_cast<int>(Ai.size()));
    }
    klu_defaults(&common);
  }
  ~TKlu() {
    if (numeric) klu_free_numeric(&numeric, &common);
    if (symbolic) klu_free_symbolic(&symbolic, &common);
  }
};

TKlu* Klu(benchmark::State& state) {
  static std::map<int, std::unique_ptr<TKlu>> cache;
  const TNetwork* net = Net(state);
  if (net == nullptr) return nullptr;
  auto& k = cache[net->n];
  if (!k) {
    k = std::make_unique<TKlu>(*net);
    k->symbolic = klu_analyze(k->n, k->Ap.data(), k->Ai.data(), &k->common);
    k->numeric = klu_factor(k->Ap.data(), k->Ai.data(), k->Ax.data(), k->symbolic, &k->common);
  }
  state.counters["blocks"] = k->symbolic->nblocks;
  return k.get();
}

void BM_KluAnalyzeFactor(benchmark::State& state) {
  TKlu* found = Klu(state);
  if (found == nullptr) return;
  TKlu& k = *found;
  for (auto _ : state) {
    klu_symbolic* sym = klu_analyze(k.n, k.Ap.data(), k.Ai.data(), &k.common);
    klu_numeric* num = klu_factor(k.Ap.data(), k.Ai.data(), k.Ax.data(), sym, &k.common);
    state.counters["nnzLU"] = static_cast<double>(num->lnz + num->unz - k.n);
    klu_free_numeric(&num, &k.common);
    klu_free_symbolic(&sym, &k.common);
  }
}

void BM_KluRefactor(benchmark::State& state) {
  TKlu* found = Klu(state);
  if (found == nullptr) return;
  TKlu& k = *found;
  for (auto _ : state)
    benchmark::DoNotOptimize(klu_refactor(k.Ap.data(), k.Ai.data(), k.Ax.data(), k.symbolic,
                                          k.numeric, &k.common));
  state.counters["nnzLU"] = static_cast<double>(k.numeric->lnz + k.numeric->unz - k.n);
  klu_flops(k.symbolic, k.numeric, &k.common);
  state.counters["flops"] = k.common.flops;
}

void BM_KluSolve(benchmark::State& state) {
  TKlu* found = Klu(state);
  if (found == nullptr) return;
  TKlu& k = *found;
  std::vector<double> b0(k.n), b(k.n);
  for (int r = 0; r < k.n; ++r) b0[r] = std::sin(r + 1);
  for (auto _ : state) {
    std::copy(b0.begin(), b0.end(), b.begin());
    klu_solve(k.symbolic, k.numeric, k.n, 1, b.data(), &k.common);
    benchmark::ClobberMemory();
  }
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {2000, 10000, kPegase, 100000}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

void SizesAndOrders(benchmark::internal::Benchmark* b) {
  for (int order : {0, 1})
    for (int n : {2000, 10000, kPegase, 100000}) b->Args({n, order});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SparMatOrder)->Apply(SizesAndOrders);
BENCHMARK(BM_SparMatRestamp)->Apply(SizesAndOrders);
BENCHMARK(BM_SparMatRefactor)->Apply(SizesAndOrders);
BENCHMARK(BM_SparMatSolve)->Apply(SizesAndOrders);
BENCHMARK(BM_SparMatPathSolve)->Apply(SizesAndOrders);
#ifdef KS_HAVE_KLU
BENCHMARK(BM_KluAnalyzeFactor)->Apply(Sizes);
BENCHMARK(BM_KluRefactor)->Apply(Sizes);
BENCHMARK(BM_KluSolve)->Apply(Sizes);
#endif

}  // namespace
