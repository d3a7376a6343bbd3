// Elements of the bus impedance matrix without forming it: one column of a sequence
// network's impedance matrix (fault analysis) and every bus's driving-point impedance.
// Both solve the complex network in real form, order 2n: rows 1..n state the imaginary part
// of the injected current and rows n+1..2n its real part, for unknowns holding the real
// parts of the bus voltages in 1..n and the imaginary parts in n+1..2n.
#include <memory>

#include "case/base/YBus.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/containers/KsVector.h"
#include "foundation/matrix/SparMatN.h"

namespace {

// Ties the slack bus to ground so that the power-flow network has an inverse.
constexpr double kSlackGrounding = 1e6;

void FillRealForm(TSparMat& m, const TPowerSystem& ps, const std::vector<ybspnt>& rows) {
  const std::int32_t n = ps.lvbus();
  const auto valid = [n](std::int32_t c) { return c >= 1 && c <= n; };
  for (std::int32_t p = 1; p <= n; ++p) {
    const TBus* bus = ps.Bus(p);
    const std::int32_t r = bus ? bus->fybspos : 0;
    if (!valid(r) || static_cast<std::size_t>(r) >= rows.size()) continue;
    for (const ybsrec* e = rows[static_cast<std::size_t>(r)]; e; e = e->Next) {
      if (!valid(e->Col)) continue;
      m.SMAdd(n + r, e->Col, e->G, false);
      m.SMAdd(r, e->Col, e->B, false);
    }
    for (const ybsrec* e = rows[static_cast<std::size_t>(r)]; e; e = e->Next) {
      if (!valid(e->Col)) continue;
      m.SMAdd(n + r, n + e->Col, -e->B, false);
      m.SMAdd(r, n + e->Col, e->G, false);
    }
  }
}

// Rows without a diagonal get a zero one, so that a network given without some of its
// buses factors (with a tiny pivot) instead of failing on a missing pivot.
void EnsureDiagonals(TSparMat& m) {
  for (std::int32_t r = 1; r <= m.n(); ++r)
    if (!m.SMGetMatrixDiagElement(r)) m.SMAdd(r, r, 0.0, false);
}

// Voltages for a unit real current injected at position k (of n). The forward pass follows
// a factor path holding the injection; a full backward pass gives every bus's voltage, a
// fast one along the path only those on it. Rows k and n+k always share an element, so the
// path of the one eliminated first holds both parts of bus k's voltage.
void SolveUnitInjection(TSparMat& m, std::int32_t n, std::int32_t k, TKsDVector& x, bool allBuses) {
  double* v = x.Vector();
  for (std::int32_t i = 0; i <= 2 * n; ++i) v[i] = 0;
  v[n + k] = 1.0;
  m.SMFactorPathAdd(n + k, true);
  if (!allBuses && !m.InPath->Vector()[k]) m.SMFactorPathAdd(k, true);
  m.SMFastForwrdKsD(x, false, nullptr);
  if (allBuses) {
    std::int32_t errRow = 0, errPos = 0;
    m.SMBackwrdKsD(x, errRow, errPos);
  } else {
    m.SMFastBackwrdKsD(x);
  }
  m.SMFactorPathDestroy();
}

}  // namespace

void TPowerSystem::ComputeZBusVector(std::unique_ptr<TKsDVector>& zVect, const TBus* theBus,
                                     const std::vector<ybspnt>& seqYBus, bool isZeroSeq) const {
  const std::int32_t n = lvbus();
  if (!zVect) zVect = std::make_unique<TKsDVector>(2 * n);
  zVect->SetCount(2 * n);
  for (std::int32_t i = 0; i <= 2 * n; ++i) zVect->Vector()[i] = 0;
  const std::int32_t k = theBus ? theBus->fybspos : 0;
  if (n == 0 || k < 1 || k > n || Bus(k) != theBus) return;

  TSparMat m(2 * n, 0);
  FillRealForm(m, *this, seqYBus);
  // A zero-sequence network may leave buses without a path to ground: a tiny diagonal keeps
  // them solvable.
  if (isZeroSeq) m.SMCheckDiagonalForFault();
  else EnsureDiagonals(m);
  m.SMAddFillTinney2();
  m.SMSetDiag();
  std::int32_t errRow = 0, errPos = 0;
  m.SMFactor(errRow, errPos);
  SolveUnitInjection(m, n, k, *zVect, true);
}

bool TPowerSystem::CalculateBusDriveZ(std::string& errorMsg) {
  errorMsg.clear();
  const std::int32_t n = lvbus();
  const auto dead = [](const TBus* bus) { return bus->fstatus != 1; };

  // The power-flow network without dead buses, with every bus's shunts.
  TYBusStorage y;
  y.Reset(n);
  ybspnt element = nullptr, previous = nullptr;
  for (std::int32_t p = 1; p <= n; ++p) {
    TBus* bus = Bus(p);
    y.FindOrInsert(p, p, element, previous);
    if (!bus || !element) continue;
    y.YbsDg[static_cast<std::size_t>(p)] = element;
    if (dead(bus)) {
      element->G = 0;
      element->B = 1;
      continue;
    }
    element->G = bus->GetTotalShuntNomMW(false);
    element->B = bus->GetTotCapB();
    if (bus->IsSlack()) element->B -= kSlackGrounding;
  }
  for (TTRLine* line = Lines; line; line = line->next) {
    if (!line->pfbs || !line->ptbs || line->pfbs == line->ptbs || line->FullyOpen()) continue;
    if (dead(line->pfbs) || dead(line->ptbs)) continue;
    const std::int32_t f = line->pfbs->fybspos, t = line->ptbs->fybspos;
    if (f < 1 || f > n || t < 1 || t > n) continue;
    ybspnt fromTo = nullptr, toFrom = nullptr;
    y.FindOrInsert(f, t, fromTo, previous);
    y.FindOrInsert(t, f, toFrom, previous);
    ybspnt fromDiag = y.YbsDg[static_cast<std::size_t>(f)], toDiag = y.YbsDg[static_cast<std::size_t>(t)];
    if (!fromTo || !toFrom || !fromDiag || !toDiag) continue;
    line->YNode(line->getStatus(), toDiag->G, toDiag->B, toFrom->G, toFrom->B, fromTo->G, fromTo->B,
                fromDiag->G, fromDiag->B, false);
  }

  TSparMat m(2 * n, 0);
  FillRealForm(m, *this, y.YbsHd);
  EnsureDiagonals(m);
  m.SMAddFillTinney2();
  m.SMSetDiag();
  std::int32_t errRow = 0, errPos = 0;
  if (n > 0) m.SMFactor(errRow, errPos);
  if (errRow != 0) {
    errorMsg = "Error: Ybus is Singular";
    return false;
  }

  TKsDVector x(2 * n);
  x.SetCount(2 * n);
  for (std::int32_t p = 1; p <= n; ++p) {
    TBus* bus = Bus(p);
    if (!bus) continue;
    if (bus->IsSlack() || dead(bus)) {
      bus->DriveZSet(0, 0);
      continue;
    }
    SolveUnitInjection(m, n, p, x, false);
    bus->DriveZSet(static_cast<float>(x.Vector()[p]), static_cast<float>(x.Vector()[n + p]));
  }
  return true;
}
