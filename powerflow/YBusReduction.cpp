#include "powerflow/YBusReduction.h"

#include <cmath>

#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/elements/Bus.h"
#include "powerflow/SparseElimination.h"

namespace {
inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }
// Classes 0..200; the last holds every larger valence.
constexpr std::int32_t kValenceCap = 200;
constexpr std::size_t kMostDistributed = 8;
}  // namespace

void OrderYBusForReduction(std::int32_t n, std::int32_t m, TYBusStorage& ybus, std::vector<std::int32_t>& order,
                           const std::vector<std::int32_t>& retainedList,
                           const std::vector<std::int32_t>& retainedIndex) {
  if (n <= 0 || ybus.RowCount() < n) {
    order.assign(Ix(n < 0 ? 0 : n) + 1, 0);
    return;
  }
  std::vector<char> retained(Ix(n) + 1, 0);
  for (std::int32_t i = 1; i <= n && Ix(i) < retainedIndex.size(); ++i) retained[Ix(i)] = retainedIndex[Ix(i)] != 0;
  std::vector<std::int32_t> kept;
  for (std::int32_t t = 0; t < m && Ix(t) < retainedList.size(); ++t) kept.push_back(retainedList[Ix(t)]);
  sparseelim::OrderWithFills(ybus, n, kValenceCap, retained, kept, order);
  sparseelim::SortRowsByOrder(ybus, order, n);
}

void ReorderYBusRowsByElimination(std::int32_t n, const std::vector<std::int32_t>& order,
                                  std::vector<ybspnt>& oldHeads, std::vector<ybspnt>& newHeads) {
  if (order.size() < Ix(n) + 1) return;
  sparseelim::Relink(oldHeads, newHeads, order, n);
}

void ReduceYBusPartially(std::int32_t n, std::int32_t m, TYBusStorage& ybus, const std::vector<std::int32_t>& order,
                         const std::vector<std::vector<double>*>& distributed,
                         std::vector<std::complex<double>>* injections) {
  if (n <= 0 || ybus.RowCount() < n || order.size() < Ix(n) + 1) return;
  sparseelim::TCarried carried;
  for (std::size_t v = 0; v < distributed.size() && v < kMostDistributed; ++v) carried.real.push_back(distributed[v]);
  carried.injections = injections;
  sparseelim::Eliminate(ybus, order, n, n - m, true, &carried);
}

float ConvertPhaseShiftToYBusShunts(TTRLine& line, TYBusStorage& ybus) {
  using Cx = std::complex<double>;
  const float phi = line.phase;
  TBus* from = line.pfbs;
  TBus* to = line.ptbs;
  if (!from || !to) return phi;
  const std::int32_t f = from->fybspos, t = to->fybspos;
  if (f < 1 || t < 1 || f > ybus.RowCount() || t > ybus.RowCount() || !ybus.YbsDg[Ix(f)] || !ybus.YbsDg[Ix(t)])
    return phi;
  struct TTerms {
    double gtt = 0, btt = 0, gtf = 0, btf = 0, gft = 0, bft = 0, gff = 0, bff = 0;
  };
  TTerms a, b;
  line.YNode(line.getStatus(), a.gtt, a.btt, a.gtf, a.btf, a.gft, a.bft, a.gff, a.bff, true);
  double c = 1.0;
  if (line.pxf && line.pxf->xftable) {
    c = line.pxf->xftable->Interpolate(line.PRIVATE_TapRat, phi);
    if (!std::isfinite(c)) c = 1.0;
  }
  line.UpdateYBus(&ybus, line.PRIVATE_TapRat, 0, line.PRIVATE_r, line.PRIVATE_x, line.PRIVATE_c, line.PRIVATE_g,
                  line.PRIVATE_LineBypass, true, c);
  line.YNode(line.getStatus(), b.gtt, b.btt, b.gtf, b.btf, b.gft, b.bft, b.gff, b.bff, true, false, false, true, c);
  const Cx dTT(a.gtt - b.gtt, a.btt - b.btt), dTF(a.gtf - b.gtf, a.btf - b.btf);
  const Cx dFT(a.gft - b.gft, a.bft - b.bft), dFF(a.gff - b.gff, a.bff - b.bff);
  const double angle = from->fangle - to->fangle;
  // A dead end carries no current either way; its ratio is taken as one.
  const double rho = (to->fvolt != 0 && std::isfinite(from->fvolt / to->fvolt)) ? from->fvolt / to->fvolt : 1.0;
  const Cx atTo = dTT + dTF * rho * std::polar(1.0, angle);
  const Cx atFrom = dFF + dFT * (rho != 0 ? 1.0 / rho : 0.0) * std::polar(1.0, -angle);
  ybsrec& dt = *ybus.YbsDg[Ix(t)];
  ybsrec& df = *ybus.YbsDg[Ix(f)];
  dt.G += atTo.real();
  dt.B += atTo.imag();
  df.G += atFrom.real();
  df.B += atFrom.imag();
  line.phase = phi;
  return phi;
}
