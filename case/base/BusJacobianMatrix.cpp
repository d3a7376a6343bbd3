#include "case/base/BusJacobianMatrix.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

#include "case/base/CaseErrors.h"
#include "case/base/PowerFlowServices.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/interfaces/DegreeBuckets.h"
#include "foundation/math/SortedIntegerSet.h"
#include "platform/UiServices.h"

namespace {
constexpr std::int32_t kCountCap = 200;

inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }

// Determinant of a block in double precision, a zero one replaced.
inline double Det(const JacBlock& d, double zeroDet) {
  const double det = static_cast<double>(d.ul) * d.lr - static_cast<double>(d.ll) * d.ur;
  return det == 0 ? zeroDet : det;
}

// b[r] -= M * b[c], products in double.
inline void SubtractProduct(double& re, double& im, const JacBlock& m, const Complex& x) {
  re -= static_cast<double>(m.ul) * x.re + static_cast<double>(m.ur) * x.im;
  im -= static_cast<double>(m.ll) * x.re + static_cast<double>(m.lr) * x.im;
}

inline JacBlock TransposeBlock(const JacBlock& m) { return JacBlock{m.ul, m.ur, m.ll, m.lr}; }

// a * b of two blocks (row-major meaning, column-major storage).
inline JacBlock Multiply(const JacBlock& a, const JacBlock& b) {
  JacBlock r;
  r.ul = static_cast<float>(static_cast<double>(a.ul) * b.ul + static_cast<double>(a.ur) * b.ll);
  r.ur = static_cast<float>(static_cast<double>(a.ul) * b.ur + static_cast<double>(a.ur) * b.lr);
  r.ll = static_cast<float>(static_cast<double>(a.ll) * b.ul + static_cast<double>(a.lr) * b.ll);
  r.lr = static_cast<float>(static_cast<double>(a.ll) * b.ur + static_cast<double>(a.lr) * b.lr);
  return r;
}

inline JacBlock Inverse(const JacBlock& d, double zeroDet) {
  const double det = Det(d, zeroDet);
  return JacBlock{static_cast<float>(d.lr / det), static_cast<float>(-d.ll / det), static_cast<float>(-d.ur / det),
                  static_cast<float>(d.ul / det)};
}

std::string RightJustified(std::int32_t value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}
}  // namespace

TBusJacobianMatrix::TBusJacobianMatrix(std::int32_t size, TPowerSystem* ps) : PS(ps) {
  ClearAndSetSize(size < 0 ? 0 : size);
}

TBusJacobianMatrix::~TBusJacobianMatrix() { Clear(true); }

void TBusJacobianMatrix::Clear(bool clearVectors) {
  // Buses and Y-bus elements must never keep a link into freed records.
  if (PS && !records_.Empty()) {
    for (std::int32_t i = 1; i <= fSize; ++i)
      if (TBus* bus = PS->Bus(i)) bus->RegBusBJac = nullptr;
    PS->YBus.ClearRowMarks();
  }
  records_.Clear();
  std::fill(fHead.begin(), fHead.end(), nullptr);
  std::fill(fDiag.begin(), fDiag.end(), nullptr);
  if (clearVectors) {
    fHead.clear();
    fDiag.clear();
    fPermVector.clear();
    fSWR.clear();
    fSize = 0;
  }
  fBuilt = false;
  fFactored = false;
}

void TBusJacobianMatrix::ClearAndSetSize(std::int32_t newSize) {
  Clear(false);
  fSize = newSize < 0 ? 0 : newSize;
  fHead.assign(Ix(fSize) + 1, nullptr);
  fDiag.assign(Ix(fSize) + 1, nullptr);
  fPermVector.assign(Ix(fSize) + 1, 0);
  fSWR.assign(Ix(fSize) + 1, 0);
  fBuilt = false;
}

BJacPnt TBusJacobianMatrix::Head(std::int32_t index) const {
  return (index >= 1 && index <= fSize) ? fHead[Ix(index)] : nullptr;
}
BJacPnt TBusJacobianMatrix::Diag(std::int32_t index) const {
  return (index >= 1 && index <= fSize) ? fDiag[Ix(index)] : nullptr;
}
std::int32_t TBusJacobianMatrix::PermVector(std::int32_t index) const {
  return (index >= 1 && index <= fSize) ? fPermVector[Ix(index)] : 0;
}

CoorType TBusJacobianMatrix::JacobianType() const { return static_cast<CoorType>(fJacobianType); }
void TBusJacobianMatrix::SetJacobianType(CoorType t) { fJacobianType = static_cast<std::uint8_t>(t); }

void TBusJacobianMatrix::SetStatus(bool newFactored, bool newTransposed, CoorType newJacobianType) {
  fFactored = newFactored;
  fTransposed = newTransposed;
  SetJacobianType(newJacobianType);
}

BJacPnt TBusJacobianMatrix::NewRecord(std::int32_t col) {
  BJacPnt r = records_.New();
  r->col = col;
  return r;
}

BJacPnt TBusJacobianMatrix::AppendRecord(std::int32_t row, std::int32_t col) {
  BJacPnt r = NewRecord(col);
  BJacPnt* link = &fHead[Ix(row)];
  while (*link) link = &(*link)->next;
  *link = r;
  return r;
}

BJacPnt TBusJacobianMatrix::PushRecord(std::int32_t row, std::int32_t col) {
  BJacPnt r = NewRecord(col);
  r->next = fHead[Ix(row)];
  fHead[Ix(row)] = r;
  return r;
}

BJacPnt TBusJacobianMatrix::PushSymPair(std::int32_t row, std::int32_t col) {
  BJacPnt a = PushRecord(row, col);
  BJacPnt b = PushRecord(col, row);
  a->sym = b;
  b->sym = a;
  return a;
}

BJacPnt TBusJacobianMatrix::Find(std::int32_t row, std::int32_t col) const {
  for (BJacPnt p = Head(row); p; p = p->next)
    if (p->col == col) return p;
  return nullptr;
}

void TBusJacobianMatrix::ZeroBlocks() {
  records_.ForEach([](BJacRec& r) { r.b = JacBlock{}; });
}

void TBusJacobianMatrix::BuildFromYBus(const TYBusStorage& ybus) {
  const std::int32_t n = std::min(fSize, ybus.RowCount());
  // Rows in the Y-bus's own order; each element links to its record and partners pair up.
  for (std::int32_t i = 1; i <= n; ++i) {
    BJacPnt tail = nullptr;
    for (ybspnt e = ybus.YbsHd[Ix(i)]; e; e = e->Next) {
      if (e->Col < 1 || e->Col > fSize) continue;
      BJacPnt r = NewRecord(e->Col);
      if (tail)
        tail->next = r;
      else
        fHead[Ix(i)] = r;
      tail = r;
      e->JacLink = r;
      if (e->Col == i) fDiag[Ix(i)] = r;
      if (e->Partner && e->Partner->JacLink && e->Partner != e) {
        BJacPnt partner = static_cast<BJacPnt>(e->Partner->JacLink);
        r->sym = partner;
        partner->sym = r;
      }
    }
  }
  // Every record has a partner and every row a diagonal, so the pattern is symmetric and
  // the substitutions find a pivot in every row.
  for (std::int32_t i = 1; i <= fSize; ++i) {
    for (BJacPnt p = fHead[Ix(i)]; p; p = p->next)
      if (p->col != i && !p->sym) {
        BJacPnt q = Find(p->col, i);
        if (!q || q->sym) q = PushRecord(p->col, i);
        p->sym = q;
        q->sym = p;
      }
    if (!fDiag[Ix(i)]) fDiag[Ix(i)] = AppendRecord(i, i);
  }
}

void TBusJacobianMatrix::BuildAndAddFills() {
  if (!PS) return;
  TPowerSystem& ps = *PS;
  PFSetTheRegGensSSs(ps);
  const std::int32_t n = ps.lvbus();
  ClearAndSetSize(n);
  BuildFromYBus(ps.YBus);

  // Remote regulation: a regulator's row reaches the regulated bus's column.
  for (std::int32_t i = 1; i <= n; ++i) {
    TBus* bus = ps.Bus(i);
    if (!bus) continue;
    const bool hasGens = bus->gens && !bus->gens->empty();
    if (!hasGens && !bus->PVSS(true)) continue;
    TBus* reg = bus->PVRegBusIgnoreAVR(false);
    if (!reg || reg == bus || reg->fybspos < 1 || reg->fybspos > n) continue;
    BJacPnt r = Find(i, reg->fybspos);
    if (!r) r = PushSymPair(i, reg->fybspos);
    bus->RegBusBJac = r;
  }
  // Regulators sharing a regulated bus see each other's neighbours.
  for (std::int32_t i = 1; i <= n; ++i) {
    TBus* bus = ps.Bus(i);
    if (!bus) continue;
    for (TRegBus* p = bus->RegBuses; p; p = p->next) {
      if (!p->TheBus) continue;
      const std::int32_t pp = p->TheBus->fybspos;
      if (pp < 1 || pp > n) continue;
      for (TRegBus* r = bus->RegBuses; r; r = r->next) {
        if (!r->TheBus || r->TheBus == p->TheBus) continue;
        const std::int32_t rp = r->TheBus->fybspos;
        if (rp < 1 || rp > ps.YBus.RowCount()) continue;
        for (ybspnt e = ps.YBus.YbsHd[Ix(rp)]; e; e = e->Next) {
          const std::int32_t a = e->Col;
          if (a == i || a < 1 || a > n) continue;
          if (!Find(pp, a)) PushSymPair(pp, a);
        }
      }
    }
  }
  fBuilt = true;
  fFactored = false;
  fTransposed = false;
  ps.JFactored = false;
  AddFills();
  CompactRecords();
}

void TBusJacobianMatrix::CompactRecords() {
  // Each old record's block (undefined until the fill) holds the address of its copy.
  auto copyOf = [](const BJacRec* old) -> BJacPnt {
    if (!old) return nullptr;
    BJacPnt p = nullptr;
    std::memcpy(&p, static_cast<const void*>(&old->b), sizeof p);
    return p;
  };
  TStableArena<BJacRec> fresh;
  for (std::int32_t k = 1; k <= fSize; ++k)
    for (BJacPnt p = fHead[Ix(fPermVector[Ix(k)])]; p; p = p->next) {
      BJacPnt q = fresh.New();
      *q = *p;
      std::memcpy(static_cast<void*>(&p->b), &q, sizeof q);
    }
  for (std::int32_t k = 1; k <= fSize; ++k)
    for (BJacPnt p = fHead[Ix(fPermVector[Ix(k)])]; p; p = p->next) {
      BJacPnt q = copyOf(p);
      q->b = JacBlock{};
      q->next = copyOf(p->next);
      q->sym = copyOf(p->sym);
    }
  for (std::int32_t i = 1; i <= fSize; ++i) {
    fHead[Ix(i)] = copyOf(fHead[Ix(i)]);
    fDiag[Ix(i)] = copyOf(fDiag[Ix(i)]);
  }
  if (PS) {
    TYBusStorage& y = PS->YBus;
    for (std::int32_t r = 1; r <= y.RowCount(); ++r)
      for (ybspnt e = y.YbsHd[Ix(r)]; e; e = e->Next) e->JacLink = copyOf(static_cast<BJacPnt>(e->JacLink));
    for (std::int32_t i = 1; i <= fSize; ++i)
      if (TBus* bus = PS->Bus(i)) bus->RegBusBJac = copyOf(bus->RegBusBJac);
  }
  records_.Swap(fresh);
}

void TBusJacobianMatrix::AddFills() {
  const std::int32_t n = fSize;
  TDegreeBucketHeads heads;
  heads.Clear();
  std::fill(fSWR.begin(), fSWR.end(), 0);
  std::vector<std::uint8_t> ordered(Ix(n) + 1, 0);
  std::vector<vcpnt> node(Ix(n) + 1, nullptr);
  std::vector<std::int32_t> degree(Ix(n) + 1, 0);
  std::int32_t k = 0;

  // The ordering walks rows many times: it works on each row's columns and records held in
  // one array, newest first at the back, so that "row order" is back to front and a record
  // pushed at the head of a row is a push_back. The row lists are rebuilt from these.
  struct TRow {
    std::vector<std::int32_t> col;
    std::vector<BJacPnt> rec;
  };
  std::vector<TRow> rows(Ix(n) + 1);
  for (std::int32_t i = 1; i <= n; ++i) {
    TRow& row = rows[Ix(i)];
    std::size_t size = 0;
    for (BJacPnt p = fHead[Ix(i)]; p; p = p->next) ++size;
    row.col.reserve(2 * size);
    row.rec.reserve(2 * size);
    for (BJacPnt p = fHead[Ix(i)]; p; p = p->next) {
      row.col.push_back(p->col);
      row.rec.push_back(p);
    }
    std::reverse(row.col.begin(), row.col.end());
    std::reverse(row.rec.begin(), row.rec.end());
  }
  auto pushPair = [&](std::int32_t c, std::int32_t d) {
    BJacPnt a = NewRecord(d);
    BJacPnt b = NewRecord(c);
    a->sym = b;
    b->sym = a;
    rows[Ix(c)].col.push_back(d);
    rows[Ix(c)].rec.push_back(a);
    rows[Ix(d)].col.push_back(c);
    rows[Ix(d)].rec.push_back(b);
  };
  auto countOpen = [&](std::int32_t row, std::int32_t cap) {
    std::int32_t count = 0;
    const std::vector<std::int32_t>& cols = rows[Ix(row)].col;
    for (auto it = cols.rbegin(); it != cols.rend() && count < cap; ++it)
      if (!ordered[Ix(*it)]) ++count;
    return count;
  };

  // Buses with at most one neighbour left go first, in position order; marks count at once.
  for (std::int32_t i = 1; i <= n; ++i)
    if (countOpen(i, 3) <= 2) {
      ordered[Ix(i)] = 1;
      fPermVector[Ix(++k)] = i;
    }
  for (std::int32_t i = 1; i <= n; ++i) {
    if (ordered[Ix(i)]) continue;
    degree[Ix(i)] = countOpen(i, kCountCap) - 1;
    node[Ix(i)] = heads.Insert(i, degree[Ix(i)]);
  }
  std::uint8_t* mark = fSWR.data();
  std::vector<std::int32_t> pivotCols;
  while (k < n) {
    const std::int32_t pivot = heads.TakeLeast();
    if (pivot < 1 || pivot > n || ordered[Ix(pivot)])
      RaiseCaseHalt("Bigger than lvbus with " + std::to_string(pivot) + " " + std::to_string(k + 1));
    node[Ix(pivot)] = nullptr;
    fPermVector[Ix(++k)] = pivot;
    ordered[Ix(pivot)] = 1;
    // The pivot's row in row order (its own row gains nothing while it is the pivot).
    pivotCols.assign(rows[Ix(pivot)].col.rbegin(), rows[Ix(pivot)].col.rend());
    const std::size_t m = pivotCols.size();
    // Fill-ins: the pivot's remaining neighbours become pairwise connected.
    for (std::size_t a = 0; a < m; ++a) {
      const std::int32_t c = pivotCols[a];
      if (ordered[Ix(c)]) continue;
      for (std::int32_t x : rows[Ix(c)].col) mark[x] = 1;
      for (std::size_t b = a + 1; b < m; ++b) {
        const std::int32_t d = pivotCols[b];
        if (mark[d] || ordered[Ix(d)]) continue;
        pushPair(c, d);
        mark[d] = 1;
      }
      for (std::int32_t x : rows[Ix(c)].col) mark[x] = 0;
    }
    for (std::int32_t c : pivotCols) {
      if (ordered[Ix(c)]) continue;
      node[Ix(c)] = heads.Remove(node[Ix(c)], degree[Ix(c)]);
      degree[Ix(c)] = countOpen(c, kCountCap);
      node[Ix(c)] = heads.Insert(c, degree[Ix(c)]);
    }
  }
  // Every row sorted by the elimination position of its columns, back into row lists: the
  // order the two re-linking passes give, found on the arrays.
  std::vector<std::int32_t> position(Ix(n) + 1, 0);
  for (std::int32_t j = 1; j <= n; ++j) position[Ix(fPermVector[Ix(j)])] = j;
  std::vector<std::pair<std::int32_t, BJacPnt>> sorted;
  for (std::int32_t i = 1; i <= n; ++i) {
    TRow& row = rows[Ix(i)];
    sorted.clear();
    for (std::size_t j = 0; j < row.col.size(); ++j) sorted.emplace_back(position[Ix(row.col[j])], row.rec[j]);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    BJacPnt head = nullptr;
    fDiag[Ix(i)] = nullptr;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
      it->second->next = head;
      head = it->second;
      if (head->col == i) fDiag[Ix(i)] = head;
    }
    fHead[Ix(i)] = head;
  }
}

void TBusJacobianMatrix::ChangeLinkType(std::int32_t n, const std::vector<std::int32_t>& perm,
                                        std::vector<BJacPnt>& oldHead, std::vector<BJacPnt>& newHead) {
  newHead.assign(Ix(n) + 1, nullptr);
  for (std::int32_t k = n; k >= 1; --k) {
    const std::int32_t r = perm[Ix(k)];
    BJacPnt p = oldHead[Ix(r)];
    oldHead[Ix(r)] = nullptr;
    while (p) {
      BJacPnt next = p->next;
      const std::int32_t c = p->col;
      p->col = r;
      p->next = newHead[Ix(c)];
      newHead[Ix(c)] = p;
      p = next;
    }
  }
}

namespace {
// The factorization, with or without the forward substitution of b in the same pass.
template <bool kForward>
void FactorRows(std::int32_t n, const std::vector<std::int32_t>& perm, const std::vector<BJacPnt>& head,
                const std::vector<BJacPnt>& diag, std::vector<SWRJacBlock>& w, BusComplex* b) {
  if (w.size() < Ix(n) + 1) w.resize(Ix(n) + 1);
  std::fill(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(n) + 1, SWRJacBlock{});
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t r = perm[Ix(k)];
    const BJacPnt dr = diag[Ix(r)];
    for (BJacPnt p = head[Ix(r)]; p; p = p->next) {
      SWRJacBlock& x = w[Ix(p->col)];
      x.ul = p->b.ul;
      x.ur = p->b.ur;
      x.ll = p->b.ll;
      x.lr = p->b.lr;
    }
    double bre = 0, bim = 0;
    if constexpr (kForward) {
      bre = (*b)[Ix(r)].re;
      bim = (*b)[Ix(r)].im;
    }
    for (BJacPnt p = head[Ix(r)]; p && p != dr; p = p->next) {
      const std::int32_t c = p->col;
      const BJacPnt dc = diag[Ix(c)];
      if (!dc) continue;
      const JacBlock& d = dc->b;
      const double det = Det(d, kJacFactorZeroDet);
      SWRJacBlock& x = w[Ix(c)];
      const double ul = (x.ul * d.lr - x.ur * d.ll) / det;
      const double ur = (x.ur * d.ul - x.ul * d.ur) / det;
      const double ll = (x.ll * d.lr - x.lr * d.ll) / det;
      const double lr = (x.lr * d.ul - x.ll * d.ur) / det;
      x.ul = ul;
      x.ur = ur;
      x.ll = ll;
      x.lr = lr;
      if constexpr (kForward) {
        const Complex bc = (*b)[Ix(c)];
        bre -= bc.re * ul + bc.im * ur;
        bim -= bc.re * ll + bc.im * lr;
      }
      for (BJacPnt q = dc->next; q; q = q->next) {
        SWRJacBlock& y = w[Ix(q->col)];
        const JacBlock& u = q->b;
        y.ul -= ul * u.ul + ur * u.ll;
        y.ur -= ul * u.ur + ur * u.lr;
        y.ll -= ll * u.ul + lr * u.ll;
        y.lr -= ll * u.ur + lr * u.lr;
      }
    }
    if constexpr (kForward) {
      (*b)[Ix(r)].re = static_cast<float>(bre);
      (*b)[Ix(r)].im = static_cast<float>(bim);
    }
    for (BJacPnt p = head[Ix(r)]; p; p = p->next) {
      const SWRJacBlock& x = w[Ix(p->col)];
      p->b.ul = static_cast<float>(x.ul);
      p->b.ur = static_cast<float>(x.ur);
      p->b.ll = static_cast<float>(x.ll);
      p->b.lr = static_cast<float>(x.lr);
    }
  }
}
}  // namespace

void TBusJacobianMatrix::BFactor(std::vector<SWRJacBlock>& swr, bool& jFactored) {
  FactorRows<false>(fSize, fPermVector, fHead, fDiag, swr, nullptr);
  jFactored = true;
  fFactored = true;
}

void TBusJacobianMatrix::BFactorF(std::vector<SWRJacBlock>& swr, BusComplex& b, bool& jFactored) {
  if (b.size() < Ix(fSize) + 1) b.resize(Ix(fSize) + 1, Complex{0, 0});
  FactorRows<true>(fSize, fPermVector, fHead, fDiag, swr, &b);
  jFactored = true;
  fFactored = true;
}

void TBusJacobianMatrix::BForwrd(BusComplex& b) const {
  if (b.size() < Ix(fSize) + 1) b.resize(Ix(fSize) + 1, Complex{0, 0});
  for (std::int32_t k = 1; k <= fSize; ++k) {
    const std::int32_t r = fPermVector[Ix(k)];
    const BJacPnt dr = fDiag[Ix(r)];
    double re = b[Ix(r)].re, im = b[Ix(r)].im;
    for (BJacPnt p = fHead[Ix(r)]; p && p != dr; p = p->next) SubtractProduct(re, im, p->b, b[Ix(p->col)]);
    b[Ix(r)].re = static_cast<float>(re);
    b[Ix(r)].im = static_cast<float>(im);
  }
}

void TBusJacobianMatrix::DiagSolve(std::int32_t r, BusComplex& b, double zeroDet) const {
  const BJacPnt dr = fDiag[Ix(r)];
  if (!dr) return;
  const JacBlock& d = dr->b;
  const double det = Det(d, zeroDet);
  const double re = b[Ix(r)].re, im = b[Ix(r)].im;
  b[Ix(r)].re = static_cast<float>((d.lr * re - d.ur * im) / det);
  b[Ix(r)].im = static_cast<float>((d.ul * im - d.ll * re) / det);
}

void TBusJacobianMatrix::BBackwrd(BusComplex& b, bool showErrorMessages, bool& hasZeroDeterminantError) const {
  hasZeroDeterminantError = false;
  if (b.size() < Ix(fSize) + 1) b.resize(Ix(fSize) + 1, Complex{0, 0});
  for (std::int32_t k = fSize; k >= 1; --k) {
    const std::int32_t r = fPermVector[Ix(k)];
    const BJacPnt dr = fDiag[Ix(r)];
    if (!dr) continue;
    double re = b[Ix(r)].re, im = b[Ix(r)].im;
    for (BJacPnt p = dr->next; p; p = p->next) SubtractProduct(re, im, p->b, b[Ix(p->col)]);
    b[Ix(r)].re = static_cast<float>(re);
    b[Ix(r)].im = static_cast<float>(im);
    const JacBlock& d = dr->b;
    if (static_cast<double>(d.ul) * d.lr - static_cast<double>(d.ll) * d.ur == 0) {
      hasZeroDeterminantError = true;
      if (showErrorMessages) AddToMessageLogWithColors(kMsgZeroDeterminant + RightJustified(r, 5), clBlack, clWhite, true);
    }
    DiagSolve(r, b, kJacBackZeroDet);
  }
}

void TBusJacobianMatrix::Transpose(bool factored) {
  for (std::int32_t i = 1; i <= fSize; ++i) {
    const BJacPnt dr = fDiag[Ix(i)];
    if (!dr) continue;
    JacBlock dinv;
    if (factored) dinv = Inverse(dr->b, kJacBackZeroDet);
    const JacBlock dt = TransposeBlock(dr->b);
    dr->b = dt;
    for (BJacPnt p = dr->next; p; p = p->next) {
      BJacPnt q = p->sym;
      if (!q) continue;
      const JacBlock pOld = p->b, qOld = q->b;
      JacBlock pNew = TransposeBlock(qOld);
      q->b = TransposeBlock(factored ? Multiply(dinv, pOld) : pOld);
      if (factored) pNew = Multiply(dt, pNew);
      p->b = pNew;
    }
  }
  fTransposed = !fTransposed;
}

std::int32_t TBusJacobianMatrix::PathNext(std::int32_t bus) const {
  const BJacPnt d = Diag(bus);
  return (d && d->next) ? d->next->col : 0;
}

double TBusJacobianMatrix::BFastForwrdBackwrd(std::int32_t buspos, std::int32_t buspos2, BusComplex& b,
                                              std::vector<std::uint8_t>& inPath) const {
  if (!Diag(buspos) || !Diag(buspos2)) return 0;
  if (inPath.size() < Ix(fSize) + 1) inPath.resize(Ix(fSize) + 1, 0);
  if (b.size() < Ix(fSize) + 1) b.resize(Ix(fSize) + 1, Complex{0, 0});
  std::vector<std::int32_t> first, second;
  for (std::int32_t x = buspos; x; x = PathNext(x)) {
    first.push_back(x);
    b[Ix(x)] = Complex{0, 0};
    inPath[Ix(x)] = 1;
  }
  for (std::int32_t x = buspos2; x && !inPath[Ix(x)]; x = PathNext(x)) {
    second.push_back(x);
    b[Ix(x)] = Complex{0, 0};
    inPath[Ix(x)] = 1;
  }
  b[Ix(buspos)] = Complex{0, 1};
  for (std::int32_t r : first) {
    const BJacPnt dr = fDiag[Ix(r)];
    double re = b[Ix(r)].re, im = b[Ix(r)].im;
    for (BJacPnt p = fHead[Ix(r)]; p && p != dr; p = p->next)
      if (inPath[Ix(p->col)]) SubtractProduct(re, im, p->b, b[Ix(p->col)]);
    b[Ix(r)] = Complex{static_cast<float>(re), static_cast<float>(im)};
  }
  auto backward = [&](std::int32_t r) {
    const BJacPnt dr = fDiag[Ix(r)];
    double re = b[Ix(r)].re, im = b[Ix(r)].im;
    for (BJacPnt p = dr->next; p; p = p->next) SubtractProduct(re, im, p->b, b[Ix(p->col)]);
    b[Ix(r)] = Complex{static_cast<float>(re), static_cast<float>(im)};
    DiagSolve(r, b, kJacPathZeroDet);
  };
  for (auto it = first.rbegin(); it != first.rend(); ++it) backward(*it);
  for (auto it = second.rbegin(); it != second.rend(); ++it) backward(*it);
  const double result = b[Ix(buspos2)].im;
  for (std::int32_t x : first) inPath[Ix(x)] = 0;
  for (std::int32_t x : second) inPath[Ix(x)] = 0;
  return result;
}

void TBusJacobianMatrix::BFastForwrdFullBackwrd(std::int32_t buspos, BusComplex& b,
                                                std::vector<std::uint8_t>& inPath) const {
  if (!Diag(buspos)) return;
  if (inPath.size() < Ix(fSize) + 1) inPath.resize(Ix(fSize) + 1, 0);
  if (b.size() < Ix(fSize) + 1) b.resize(Ix(fSize) + 1, Complex{0, 0});
  std::vector<std::int32_t> path;
  for (std::int32_t x = buspos; x; x = PathNext(x)) {
    path.push_back(x);
    inPath[Ix(x)] = 1;
  }
  for (std::int32_t r : path) {
    const BJacPnt dr = fDiag[Ix(r)];
    double re = b[Ix(r)].re, im = b[Ix(r)].im;
    for (BJacPnt p = fHead[Ix(r)]; p && p != dr; p = p->next)
      if (inPath[Ix(p->col)]) SubtractProduct(re, im, p->b, b[Ix(p->col)]);
    b[Ix(r)] = Complex{static_cast<float>(re), static_cast<float>(im)};
  }
  bool zeroDet = false;
  BBackwrd(b, true, zeroDet);
  for (std::int32_t x : path) inPath[Ix(x)] = 0;
}

void TBusJacobianMatrix::NewBFastForwrdBackwrd(std::vector<TSparseVectorElement>& busesIn,
                                               std::vector<TSparseVectorElement>* busesOut, BusComplex& b,
                                               std::vector<std::uint8_t>* inFFPath,
                                               std::vector<std::uint8_t>* inFBPath, bool resetBMismatch) const {
  std::vector<std::uint8_t> tempFF, tempFB;
  std::vector<std::uint8_t>& ff = inFFPath ? *inFFPath : tempFF;
  std::vector<std::uint8_t>& fb = inFBPath ? *inFBPath : tempFB;
  if (ff.size() < Ix(fSize) + 1) ff.resize(Ix(fSize) + 1, 0);
  if (fb.size() < Ix(fSize) + 1) fb.resize(Ix(fSize) + 1, 0);
  if (b.size() < Ix(fSize) + 1) b.resize(Ix(fSize) + 1, Complex{0, 0});
  using TPath = std::vector<std::int32_t>;
  std::deque<TPath> inPaths, outPaths;

  auto makePaths = [&](std::vector<TSparseVectorElement>& items, std::vector<std::uint8_t>& marks, bool input) {
    for (TSparseVectorElement& item : items) item.tempint = Diag(item.Index) ? item.Index : 0;
    if (input)
      std::stable_sort(items.begin(), items.end(),
                       [](const TSparseVectorElement& a, const TSparseVectorElement& c) { return a.tempint < c.tempint; });
    else
      std::stable_sort(items.begin(), items.end(),
                       [](const TSparseVectorElement& a, const TSparseVectorElement& c) { return a.tempint > c.tempint; });
    for (const TSparseVectorElement& item : items) {
      const std::int32_t bus = item.tempint;
      if (bus == 0 || marks[Ix(bus)]) continue;
      TPath path;
      for (std::int32_t x = bus; x; x = PathNext(x)) {
        if (marks[Ix(x)]) continue;
        path.push_back(x);
        b[Ix(x)] = Complex{0, 0};
        marks[Ix(x)] = 1;
      }
      if (input) {
        inPaths.push_front(std::move(path));
      } else {
        std::reverse(path.begin(), path.end());
        outPaths.push_back(std::move(path));
      }
    }
  };
  makePaths(busesIn, ff, true);
  if (busesOut) makePaths(*busesOut, fb, false);
  for (const TSparseVectorElement& item : busesIn)
    if (item.tempint) b[Ix(item.Index)] = item.Value;
  for (const TPath& path : inPaths)
    for (std::int32_t r : path) {
      const BJacPnt dr = fDiag[Ix(r)];
      double re = b[Ix(r)].re, im = b[Ix(r)].im;
      for (BJacPnt p = fHead[Ix(r)]; p && p != dr; p = p->next)
        if (ff[Ix(p->col)]) SubtractProduct(re, im, p->b, b[Ix(p->col)]);
      b[Ix(r)] = Complex{static_cast<float>(re), static_cast<float>(im)};
    }
  if (busesOut) {
    for (const TPath& path : outPaths)
      for (std::int32_t r : path) {
        const BJacPnt dr = fDiag[Ix(r)];
        double re = b[Ix(r)].re, im = b[Ix(r)].im;
        for (BJacPnt p = dr->next; p; p = p->next) SubtractProduct(re, im, p->b, b[Ix(p->col)]);
        b[Ix(r)] = Complex{static_cast<float>(re), static_cast<float>(im)};
        DiagSolve(r, b, kJacPathZeroDet);
      }
    for (TSparseVectorElement& item : *busesOut)
      if (item.Index >= 1 && item.Index <= fSize) item.Value = b[Ix(item.Index)];
  }
  for (const TPath& path : inPaths)
    for (std::int32_t x : path) {
      if (resetBMismatch) b[Ix(x)] = Complex{0, 0};
      ff[Ix(x)] = 0;
    }
  for (const TPath& path : outPaths)
    for (std::int32_t x : path) {
      if (resetBMismatch) b[Ix(x)] = Complex{0, 0};
      fb[Ix(x)] = 0;
    }
}
