#include "powerflow/SparseElimination.h"

#include <algorithm>

namespace sparseelim {
namespace {
inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }

// Doubly linked lists of rows, one per valence; a row joins at the head of its class.
class TValenceClasses {
 public:
  TValenceClasses(std::int32_t n, std::int32_t cap)
      : cap_(cap), heads_(Ix(cap) + 1, 0), prev_(Ix(n) + 1, 0), next_(Ix(n) + 1, 0), cls_(Ix(n) + 1, -1) {}

  void Add(std::int32_t row, std::int32_t valence) {
    const std::int32_t c = std::clamp(valence, 0, cap_);
    const std::int32_t old = heads_[Ix(c)];
    prev_[Ix(row)] = 0;
    next_[Ix(row)] = old;
    if (old) prev_[Ix(old)] = row;
    heads_[Ix(c)] = row;
    cls_[Ix(row)] = c;
  }
  void Remove(std::int32_t row) {
    const std::int32_t c = cls_[Ix(row)];
    if (c < 0) return;
    const std::int32_t p = prev_[Ix(row)], q = next_[Ix(row)];
    if (p)
      next_[Ix(p)] = q;
    else
      heads_[Ix(c)] = q;
    if (q) prev_[Ix(q)] = p;
    cls_[Ix(row)] = -1;
  }
  // Head of the lowest non-empty class, 0 when all are empty.
  std::int32_t First() const {
    for (std::int32_t h : heads_)
      if (h) return h;
    return 0;
  }

 private:
  std::int32_t cap_;
  std::vector<std::int32_t> heads_, prev_, next_, cls_;
};

bool Marked(const std::vector<char>& v, std::int32_t i) { return !v.empty() && v[Ix(i)] != 0; }
}  // namespace

void OrderWithFills(TYBusStorage& storage, std::int32_t n, std::int32_t classCap, const std::vector<char>& retained,
                    const std::vector<std::int32_t>& retainedList, std::vector<std::int32_t>& order) {
  order.assign(Ix(n) + 1, 0);
  if (n <= 0 || storage.RowCount() < n) return;
  auto& head = storage.YbsHd;
  TValenceClasses classes(n, classCap);
  std::int32_t external = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (Marked(retained, i)) continue;
    ++external;
    std::int32_t count = 0;
    for (ybspnt e = head[Ix(i)]; e; e = e->Next) ++count;
    classes.Add(i, count - 1);
  }
  std::vector<char> eliminated(Ix(n) + 1, 0), mark(Ix(n) + 1, 0);
  auto inRange = [n](std::int32_t c) { return c >= 1 && c <= n; };
  for (std::int32_t s = 1; s <= external; ++s) {
    const std::int32_t k = classes.First();
    if (!k) break;
    order[Ix(s)] = k;
    eliminated[Ix(k)] = 1;
    classes.Remove(k);
    for (ybspnt ej = head[Ix(k)]; ej; ej = ej->Next) {
      const std::int32_t j = ej->Col;
      if (!inRange(j) || eliminated[Ix(j)]) continue;
      for (ybspnt e = head[Ix(j)]; e; e = e->Next)
        if (inRange(e->Col)) mark[Ix(e->Col)] = 1;
      for (ybspnt ec = head[Ix(k)]; ec; ec = ec->Next) {
        const std::int32_t c = ec->Col;
        if (!inRange(c) || mark[Ix(c)] || eliminated[Ix(c)]) continue;
        ybspnt fill = storage.NewElement(c);
        fill->Next = head[Ix(j)];
        head[Ix(j)] = fill;
        mark[Ix(c)] = 1;
      }
      for (ybspnt e = head[Ix(j)]; e; e = e->Next)
        if (inRange(e->Col)) mark[Ix(e->Col)] = 0;
    }
    for (ybspnt ej = head[Ix(k)]; ej; ej = ej->Next) {
      const std::int32_t j = ej->Col;
      if (!inRange(j) || eliminated[Ix(j)] || Marked(retained, j)) continue;
      classes.Remove(j);
      std::int32_t valence = 0;
      for (ybspnt e = head[Ix(j)]; e; e = e->Next)
        if (inRange(e->Col) && !eliminated[Ix(e->Col)] && !Marked(retained, e->Col)) ++valence;
      classes.Add(j, valence);
    }
  }
  std::int32_t s = external;
  for (std::int32_t r : retainedList)
    if (s < n && inRange(r)) order[Ix(++s)] = r;
}

void Relink(std::vector<ybspnt>& oldHeads, std::vector<ybspnt>& newHeads, const std::vector<std::int32_t>& order,
            std::int32_t n) {
  std::fill(newHeads.begin(), newHeads.end(), nullptr);
  for (std::int32_t s = n; s >= 1; --s) {
    const std::int32_t r = order[Ix(s)];
    if (r < 1 || Ix(r) >= oldHeads.size()) continue;
    ybspnt e = oldHeads[Ix(r)];
    oldHeads[Ix(r)] = nullptr;
    while (e) {
      ybspnt following = e->Next;
      const std::int32_t c = e->Col;
      if (c >= 1 && Ix(c) < newHeads.size()) {
        e->Col = r;
        e->Next = newHeads[Ix(c)];
        newHeads[Ix(c)] = e;
      }
      e = following;
    }
  }
}

void SortRowsByOrder(TYBusStorage& storage, const std::vector<std::int32_t>& order, std::int32_t n) {
  // Only a complete order moves every element; a partial one would strand rows.
  std::vector<char> seen(Ix(n) + 1, 0);
  for (std::int32_t s = 1; s <= n; ++s) {
    const std::int32_t r = order[Ix(s)];
    if (r < 1 || r > n || seen[Ix(r)]) return;
    seen[Ix(r)] = 1;
  }
  std::vector<ybspnt> temporary(storage.YbsHd.size(), nullptr);
  Relink(storage.YbsHd, temporary, order, n);
  Relink(temporary, storage.YbsHd, order, n);
  for (std::int32_t i = 1; i <= n; ++i) {
    storage.YbsDg[Ix(i)] = nullptr;
    for (ybspnt e = storage.YbsHd[Ix(i)]; e; e = e->Next)
      if (e->Col == i) storage.YbsDg[Ix(i)] = e;
  }
}

bool Eliminate(TYBusStorage& storage, const std::vector<std::int32_t>& order, std::int32_t n, std::int32_t count,
               bool floorPivot, const TCarried* carried) {
  constexpr double kPivotFloor = 1e-6;
  bool ok = true;
  std::vector<Cx> w(Ix(n) + 1, Cx{});
  for (std::int32_t s = 1; s <= count && s <= n; ++s) {
    const std::int32_t k = order[Ix(s)];
    ybspnt diag = (k >= 1 && k <= n) ? storage.YbsDg[Ix(k)] : nullptr;
    if (!diag) {
      ok = false;
      continue;
    }
    for (ybspnt e = storage.YbsHd[Ix(k)]; e; e = e->Next)
      if (e->Col >= 1 && e->Col <= n) w[Ix(e->Col)] = Value(*e);
    const Cx d = w[Ix(k)];
    double dd = std::norm(d);
    bool skip = false;
    if (dd == 0 && !floorPivot) {
      ok = false;
      skip = true;
    }
    if (floorPivot && std::abs(dd) < kPivotFloor) dd = kPivotFloor;
    for (ybspnt ej = diag->Next; ej && !skip; ej = ej->Next) {
      const std::int32_t j = ej->Col;
      if (j < 1 || j > n) continue;
      ybspnt q = storage.YbsHd[Ix(j)];
      while (q && q->Col != k) q = q->Next;
      if (!q) continue;
      const Cx m = Value(*q) * std::conj(d) / dd;
      SetValue(*q, m);
      for (ybspnt r = q->Next; r; r = r->Next)
        if (r->Col >= 1 && r->Col <= n) SetValue(*r, Value(*r) - m * w[Ix(r->Col)]);
      if (carried) {
        const double t = std::abs(m);
        for (std::vector<double>* v : carried->real)
          if (v && Ix(j) < v->size() && Ix(k) < v->size()) (*v)[Ix(j)] += t * (*v)[Ix(k)];
        if (std::vector<Cx>* inj = carried->injections; inj && Ix(j) < inj->size() && Ix(k) < inj->size())
          (*inj)[Ix(j)] -= m * (*inj)[Ix(k)];
      }
    }
    for (ybspnt e = storage.YbsHd[Ix(k)]; e; e = e->Next)
      if (e->Col >= 1 && e->Col <= n) w[Ix(e->Col)] = Cx{};
  }
  return ok;
}

}  // namespace sparseelim
