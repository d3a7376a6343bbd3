#include "powerflow/YBusBuild.h"

#include <algorithm>
#include <cmath>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/FileUtils.h"

namespace {
inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }

// Adds a closed branch's pi-model terms (tap and shift included) into its four entries.
void AddBranch(TTRLine& line, const TYBusStorage& y, std::int32_t f, std::int32_t t) {
  ybspnt fromDiag = y.YbsDg[Ix(f)], toDiag = y.YbsDg[Ix(t)];
  line.YNode(line.getStatus(), toDiag->G, toDiag->B, line.ybst->G, line.ybst->B, line.ybsf->G, line.ybsf->B,
             fromDiag->G, fromDiag->B, false, false, false, false, 1.0);
}

// A branch the matrix can take: both ends placed, distinct.
bool Placeable(const TTRLine& line, std::int32_t n) {
  if (!line.pfbs || !line.ptbs) return false;
  const std::int32_t f = line.pfbs->fybspos, t = line.ptbs->fybspos;
  return f >= 1 && t >= 1 && f <= n && t <= n && f != t;
}

void SetShunt(TBus& bus, ybsrec& diag) {
  diag.G = bus.GetTotalShuntNomMW(false);
  diag.B = bus.GetTotCapB();
}
}  // namespace

void BuildYBus(TPowerSystem& ps) {
  ps.DestroyYBusAndJacobians(false, false);
  const std::int32_t n = ps.lvbus();
  TYBusStorage& y = ps.YBus;
  y.Reset(n);
  // The pattern first (diagonal plus both ends of every branch, parallel branches once),
  // then the elements row by row in column order, so that a row walk reads neighbouring
  // memory: the same rows the find-or-insert of each branch would give.
  struct TEnds {
    std::int32_t f, t;
    TTRLine* line;
  };
  std::vector<TEnds> ends;
  std::vector<std::int32_t> start(Ix(n) + 2, 0);
  for (std::int32_t a = 1; a <= n; ++a) start[Ix(a)] = 1;
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    line->ybsf = line->ybst = nullptr;
    if (!Placeable(*line, n)) continue;
    ends.push_back({line->pfbs->fybspos, line->ptbs->fybspos, line});
    ++start[Ix(ends.back().f)];
    ++start[Ix(ends.back().t)];
  }
  // start[a] becomes the first slot of row a.
  std::int32_t total = 0;
  for (std::int32_t a = 1; a <= n + 1; ++a) {
    const std::int32_t c = start[Ix(a)];
    start[Ix(a)] = total;
    total += c;
  }
  std::vector<std::int32_t> cols(Ix(total));
  std::vector<std::int32_t> fill(start.begin(), start.end());
  for (std::int32_t a = 1; a <= n; ++a) cols[Ix(fill[Ix(a)]++)] = a;
  for (const TEnds& e : ends) {
    cols[Ix(fill[Ix(e.f)]++)] = e.t;
    cols[Ix(fill[Ix(e.t)]++)] = e.f;
  }
  std::vector<ybspnt> elem(Ix(total), nullptr);
  std::vector<std::int32_t> rowEnd(Ix(n) + 1, 0);
  for (std::int32_t a = 1; a <= n; ++a) {
    auto first = cols.begin() + start[Ix(a)], last = cols.begin() + start[Ix(a) + 1];
    std::sort(first, last);
    last = std::unique(first, last);
    rowEnd[Ix(a)] = static_cast<std::int32_t>(last - cols.begin());
    ybspnt prev = nullptr;
    for (auto it = first; it != last; ++it) {
      ybspnt e = y.NewElement(*it);
      elem[Ix(static_cast<std::int32_t>(it - cols.begin()))] = e;
      if (prev)
        prev->Next = e;
      else
        y.YbsHd[Ix(a)] = e;
      prev = e;
      if (*it == a) y.YbsDg[Ix(a)] = e;
    }
    if (TBus* bus = ps.Bus(a)) {
      bus->fybspos = a;
      SetShunt(*bus, *y.YbsDg[Ix(a)]);
    }
  }
  auto find = [&](std::int32_t row, std::int32_t col) {
    auto first = cols.begin() + start[Ix(row)], last = cols.begin() + rowEnd[Ix(row)];
    return elem[Ix(static_cast<std::int32_t>(std::lower_bound(first, last, col) - cols.begin()))];
  };
  for (const TEnds& e : ends) {
    ybspnt e1 = find(e.f, e.t), e2 = find(e.t, e.f);
    e1->Partner = e2;
    e2->Partner = e1;
    e.line->ybsf = e1;
    e.line->ybst = e2;
    if (!e.line->FullyOpen()) AddBranch(*e.line, y, e.f, e.t);
  }
  y.YBusBuilt = true;
}

void RefreshYBus(TPowerSystem& ps) {
  TYBusStorage& y = ps.YBus;
  const std::int32_t n = ps.lvbus();
  if (y.RowCount() != n || y.YbsHd.empty()) {
    BuildYBus(ps);
    return;
  }
  for (std::int32_t r = 1; r <= n; ++r)
    for (ybspnt e = y.YbsHd[Ix(r)]; e; e = e->Next) e->G = e->B = 0;
  for (std::int32_t a = 1; a <= n; ++a)
    if (TBus* bus = ps.Bus(a); bus && y.YbsDg[Ix(a)]) SetShunt(*bus, *y.YbsDg[Ix(a)]);
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    if (line->FullyOpen() || !Placeable(*line, n)) continue;
    // A branch the structure does not hold yet makes the structure stale.
    if (!line->ybsf || !line->ybst || line->ybsf->Partner != line->ybst) {
      BuildYBus(ps);
      return;
    }
    AddBranch(*line, y, line->pfbs->fybspos, line->ptbs->fybspos);
  }
  y.YBusBuilt = true;
}

void EnsureYBus(TPowerSystem& ps) {
  if (!ps.YBus.YBusBuilt || ps.YBus.RowCount() != ps.lvbus()) BuildYBus(ps);
}

ybspnt YBusHeadForJac(const TPowerSystem& ps, std::int32_t busPos) {
  return (busPos >= 1 && busPos <= ps.YBus.RowCount()) ? ps.YBus.YbsHd[Ix(busPos)] : nullptr;
}
ybspnt YBusDiagForJac(const TPowerSystem& ps, std::int32_t busPos) {
  return (busPos >= 1 && busPos <= ps.YBus.RowCount()) ? ps.YBus.YbsDg[Ix(busPos)] : nullptr;
}

void SetYBusFields(TPowerSystem& ps) {
  TYBusStorage& y = ps.YBus;
  const std::int32_t n = std::min(ps.lvbus(), y.RowCount());
  std::vector<double> angle(Ix(n) + 1, 0), volt(Ix(n) + 1, 0);
  for (std::int32_t k = 1; k <= n; ++k)
    if (const TBus* bus = ps.Bus(k)) {
      angle[Ix(k)] = bus->fangle;
      volt[Ix(k)] = bus->fvolt;
    }
  for (std::int32_t i = 1; i <= n; ++i) {
    ybspnt diag = y.YbsDg[Ix(i)];
    double sa = 0, sb = 0;
    for (ybspnt e = y.YbsHd[Ix(i)]; e; e = e->Next) {
      if (e == diag || e->Col < 1 || e->Col > n) continue;
      const double d = angle[Ix(i)] - angle[Ix(e->Col)];
      const double cs = static_cast<float>(std::cos(d)), sn = static_cast<float>(std::sin(d));
      e->GcosBsin = static_cast<float>(e->G * cs + e->B * sn);
      e->BcosGsin = static_cast<float>(-e->G * sn + e->B * cs);
      sa += static_cast<double>(e->GcosBsin) * volt[Ix(e->Col)];
      sb += static_cast<double>(e->BcosGsin) * volt[Ix(e->Col)];
    }
    if (diag) {
      diag->GcosBsin = static_cast<float>(sa);
      diag->BcosGsin = static_cast<float>(sb);
    }
  }
}

void CalcNetworkInjections(const TPowerSystem& ps, std::vector<KsDComplex>& s) {
  const std::int32_t n = ps.lvbus();
  s.assign(Ix(n) + 1, KsDComplex{0, 0});
  const TYBusStorage& y = ps.YBus;
  if (!y.YBusBuilt || y.RowCount() < n) return;
  std::vector<double> ef(2 * (Ix(n) + 1), 0);
  for (std::int32_t k = 1; k <= n; ++k)
    if (const TBus* bus = ps.Bus(k)) {
      ef[2 * Ix(k)] = bus->fe;
      ef[2 * Ix(k) + 1] = bus->ff;
    }
  for (std::int32_t k = 1; k <= n; ++k) {
    double ir = 0, ii = 0;
    for (ybspnt e = y.YbsHd[Ix(k)]; e; e = e->Next) {
      const double ej = ef[2 * Ix(e->Col)], fj = ef[2 * Ix(e->Col) + 1];
      ir += ej * e->G - fj * e->B;
      ii += fj * e->G + ej * e->B;
    }
    const double ek = ef[2 * Ix(k)], fk = ef[2 * Ix(k) + 1];
    s[Ix(k)] = KsDComplex{ek * ir + fk * ii, fk * ir - ek * ii};
  }
}

namespace {
std::string IntW(std::int32_t v, int w) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  return s;
}
}  // namespace

std::string YBusMatlabText(bool includeVoltages, const TPowerSystem& ps) {
  const TYBusStorage& y = ps.YBus;
  const std::int32_t count = y.RowCount();
  std::string out = "j = sqrt(-1);\r\n";
  out += "Ybus = sparse(" + std::to_string(count) + ");\r\n";
  for (std::int32_t r = 1; r <= count; ++r)
    for (ybspnt e = y.YbsHd[Ix(r)]; e; e = e->Next)
      out += "Ybus(" + IntW(r, 5) + "," + IntW(e->Col, 5) + ") =  " + FloatToStrWidthUS(e->G, 10, 4) + "+ j*(" +
             FloatToStrWidthUS(e->B, 10, 4) + ");\r\n";
  if (includeVoltages)
    for (std::int32_t r = 1; r <= count; ++r) {
      const TBus* bus = ps.Bus(r);
      const double e = bus ? bus->fe : 0, f = bus ? bus->ff : 0;
      out += "V(" + IntW(r, 5) + ") = " + FloatToStrWidthUS(e, 9, 6) + " + j*(" + FloatToStrWidthUS(f, 9, 6) + ");\r\n";
    }
  return out;
}

bool WriteYBusMatlabFile(const std::string& fileName, bool includeVoltages, const TPowerSystem& ps) {
  TTextFile f;
  f.Assign(fileName);
  if (!f.Rewrite()) return false;
  const std::string text = YBusMatlabText(includeVoltages, ps);
  std::size_t start = 0;
  bool ok = true;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    ok = f.WriteLn(text.substr(start, end - start)) && ok;
    start = end + 2;
  }
  return f.Close() && ok;
}
