#include "powerflow/FactorableYBus.h"

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "powerflow/SparseElimination.h"

namespace {
inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }
// Classes 0..400; the last holds every larger valence.
constexpr std::int32_t kValenceCap = 400;
constexpr double kSlackGrounding = 1e6;
}  // namespace

TYBusMatrixWithFills::TYBusMatrixWithFills(std::int32_t size) {
  SetSize(size);
  perInt_.assign(Ix(fSize) + 1, 0);
}

TYBusMatrixWithFills::~TYBusMatrixWithFills() { TYBusMatrixWithFills::Clear(); }

void TYBusMatrixWithFills::Clear() {
  perInt_.clear();
  pairs_.clear();
  factored_ = fillsAdded_ = false;
  TYBusMatrix::Clear();
}

ybspnt TYBusMatrixWithFills::FindAnywhere(std::int32_t row, std::int32_t col) const {
  if (row < 1 || row > Storage.RowCount()) return nullptr;
  for (ybspnt e = Storage.YbsHd[Ix(row)]; e; e = e->Next)
    if (e->Col == col) return e;
  return nullptr;
}

bool TYBusMatrixWithFills::AddTo(std::int32_t bus1, std::int32_t bus2, ybspnt& p1, ybspnt& p2) {
  // Once ordered, rows are no longer in column order: look through the whole row first.
  if (fillsAdded_) {
    if (ybspnt e = FindAnywhere(bus1, bus2)) {
      p1 = e;
      p2 = nullptr;
      return false;
    }
    if (bus1 < 1 || bus1 > Storage.RowCount() || bus2 < 1 || bus2 > Storage.RowCount()) {
      p1 = p2 = nullptr;
      return false;
    }
    p1 = Storage.NewElement(bus2);
    p1->Next = Storage.YbsHd[Ix(bus1)];
    Storage.YbsHd[Ix(bus1)] = p1;
    p2 = nullptr;
    if (bus1 == bus2) Storage.YbsDg[Ix(bus1)] = p1;
    return true;
  }
  return Add(bus1, bus2, p1, p2);
}

void TYBusMatrixWithFills::RemoveFrom(std::int32_t bus1, std::int32_t bus2) {
  auto unlink = [this](std::int32_t row, std::int32_t col) {
    if (row < 1 || row > Storage.RowCount()) return;
    ybspnt prev = nullptr;
    for (ybspnt e = Storage.YbsHd[Ix(row)]; e; prev = e, e = e->Next) {
      if (e->Col != col) continue;
      (prev ? prev->Next : Storage.YbsHd[Ix(row)]) = e->Next;
      if (e->Partner && e->Partner->Partner == e) e->Partner->Partner = nullptr;
      if (Storage.YbsDg[Ix(row)] == e) Storage.YbsDg[Ix(row)] = nullptr;
      for (TBranchPair& p : pairs_) {
        if (p.fromTo == e) p.fromTo = nullptr;
        if (p.toFrom == e) p.toFrom = nullptr;
      }
      e->Next = nullptr;  // the storage's pool frees it with the matrix
      return;
    }
  };
  unlink(bus1, bus2);
  if (bus1 != bus2) unlink(bus2, bus1);
  factored_ = false;
}

void TYBusMatrixWithFills::SetValues(TPowerSystem& ps, bool ignoreDeadBuses, bool includeSlackShunts) {
  for (std::int32_t i = 1; i <= fSize; ++i) {
    ybspnt d = Storage.YbsDg[Ix(i)];
    TBus* bus = ps.Bus(i);
    if (!d || !bus) continue;
    if (bus->fstatus != 1 && ignoreDeadBuses) {
      d->G = 0;
      d->B = 1;
      continue;
    }
    d->G = bus->GetTotalShuntNomMW(false);
    d->B = bus->GetTotCapB();
    if (includeSlackShunts && bus->IsSlack()) d->B -= kSlackGrounding;
  }
  for (const TBranchPair& p : pairs_) {
    TTRLine& line = *p.line;
    if (!p.fromTo || !p.toFrom || line.FullyOpen()) continue;
    if (ignoreDeadBuses && (line.pfbs->fstatus != 1 || line.ptbs->fstatus != 1)) continue;
    ybspnt fromDiag = Storage.YbsDg[Ix(line.pfbs->fybspos)], toDiag = Storage.YbsDg[Ix(line.ptbs->fybspos)];
    if (!fromDiag || !toDiag) continue;
    line.YNode(line.getStatus(), toDiag->G, toDiag->B, p.toFrom->G, p.toFrom->B, p.fromTo->G, p.fromTo->B, fromDiag->G,
               fromDiag->B, false, false, false, false, 1.0);
  }
}

void TYBusMatrixWithFills::DoBuild(TPowerSystem& ps, bool ignoreDeadBuses, bool includeSlackShunts) {
  Clear();
  SetSize(ps.lvbus());
  perInt_.assign(Ix(fSize) + 1, 0);
  ybspnt p1 = nullptr, p2 = nullptr;
  for (std::int32_t i = 1; i <= fSize; ++i) Add(i, i, p1, p2);
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    if (!line->pfbs || !line->ptbs) continue;
    const std::int32_t f = line->pfbs->fybspos, t = line->ptbs->fybspos;
    if (f < 1 || t < 1 || f > fSize || t > fSize || f == t) continue;
    ybspnt ft = nullptr, tf = nullptr;
    Add(f, t, ft, p2);
    Add(t, f, tf, p2);
    ft->Partner = tf;
    tf->Partner = ft;
    pairs_.push_back({line, ft, tf});
  }
  SetValues(ps, ignoreDeadBuses, includeSlackShunts);
  fBuilt = true;
}

void TYBusMatrixWithFills::DoRefresh(TPowerSystem& ps, bool ignoreDeadBuses, bool includeSlackShunts) {
  ZeroOut();
  factored_ = fillsAdded_ = false;
  SetValues(ps, ignoreDeadBuses, includeSlackShunts);
}

void TYBusMatrixWithFills::ResetPerInt() {
  perInt_.assign(Ix(fSize) + 1, 0);
  for (std::int32_t i = 1; i <= fSize; ++i) perInt_[Ix(i)] = i;
}

void TYBusMatrixWithFills::SortByColumn() {
  if (RowCount() != fSize) ResetPerInt();
  sparseelim::SortRowsByOrder(Storage, perInt_, fSize);
}

void TYBusMatrixWithFills::AddFills() {
  sparseelim::OrderWithFills(Storage, fSize, kValenceCap, {}, {}, perInt_);
  sparseelim::SortRowsByOrder(Storage, perInt_, fSize);
  fillsAdded_ = true;
}

bool TYBusMatrixWithFills::Factor() {
  const bool ok = sparseelim::Eliminate(Storage, perInt_, fSize, fSize, false, nullptr);
  factored_ = true;
  return ok;
}

bool TYBusMatrixWithFills::Forwrd(std::vector<Cx>& x) const {
  if (x.size() < Ix(fSize) + 1) x.resize(Ix(fSize) + 1);
  for (std::int32_t s = 1; s <= fSize && Ix(s) < perInt_.size(); ++s) {
    const std::int32_t k = perInt_[Ix(s)];
    if (k < 1 || k > fSize) continue;
    const ybspnt diag = Storage.YbsDg[Ix(k)];
    for (ybspnt e = Storage.YbsHd[Ix(k)]; e && e != diag; e = e->Next)
      x[Ix(k)] -= sparseelim::Value(*e) * x[Ix(e->Col)];
  }
  return true;
}

bool TYBusMatrixWithFills::Backwrd(std::vector<Cx>& x) const {
  if (x.size() < Ix(fSize) + 1) x.resize(Ix(fSize) + 1);
  for (std::int32_t s = fSize; s >= 1 && Ix(s) < perInt_.size(); --s) {
    const std::int32_t k = perInt_[Ix(s)];
    if (k < 1 || k > fSize) continue;
    const ybspnt diag = Storage.YbsDg[Ix(k)];
    if (!diag) return false;
    Cx t = x[Ix(k)];
    for (ybspnt e = diag->Next; e; e = e->Next) t -= sparseelim::Value(*e) * x[Ix(e->Col)];
    const Cx d = sparseelim::Value(*diag);
    if (std::norm(d) == 0) return false;
    x[Ix(k)] = t / d;
  }
  return true;
}

TYBusMatrixWithFills::Cx TYBusMatrixWithFills::FastForwardFastBackward(std::int32_t pos, std::vector<Cx>& x,
                                                                       std::vector<char>& inPath) const {
  if (pos < 1 || pos > fSize || !factored_ || !fillsAdded_) return {};
  if (x.size() < Ix(fSize) + 1) x.resize(Ix(fSize) + 1);
  if (inPath.size() < Ix(fSize) + 1) inPath.resize(Ix(fSize) + 1);
  std::vector<std::int32_t> path;
  for (std::int32_t k = pos; k >= 1 && k <= fSize && !inPath[Ix(k)];) {
    path.push_back(k);
    inPath[Ix(k)] = 1;
    x[Ix(k)] = Cx{};
    const ybspnt diag = Storage.YbsDg[Ix(k)];
    k = (diag && diag->Next) ? diag->Next->Col : 0;
  }
  x[Ix(pos)] = 1;
  for (std::int32_t k : path) {
    const ybspnt diag = Storage.YbsDg[Ix(k)];
    for (ybspnt e = Storage.YbsHd[Ix(k)]; e && e != diag; e = e->Next)
      if (inPath[Ix(e->Col)]) x[Ix(k)] -= sparseelim::Value(*e) * x[Ix(e->Col)];
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const std::int32_t k = *it;
    const ybspnt diag = Storage.YbsDg[Ix(k)];
    if (!diag) continue;
    Cx t = x[Ix(k)];
    for (ybspnt e = diag->Next; e; e = e->Next)
      if (inPath[Ix(e->Col)]) t -= sparseelim::Value(*e) * x[Ix(e->Col)];
    x[Ix(k)] = t / sparseelim::Value(*diag);
  }
  const Cx result = x[Ix(pos)];
  for (std::int32_t k : path) {
    inPath[Ix(k)] = 0;
    x[Ix(k)] = Cx{};
  }
  return result;
}
