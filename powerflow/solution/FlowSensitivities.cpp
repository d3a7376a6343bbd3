#include "powerflow/solution/FlowSensitivities.h"

#include <cmath>
#include <numbers>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/container/LimitSet.h"
#include "case/interfaces/Interface.h"
#include "objects/options/EnvironmentOptions.h"
#include "powerflow/solution/TapSensitivity.h"

namespace {
constexpr double kDCPhaseStepDeg = 0.01;

bool OnRow(const TPowerSystem& ps, const TBus* b) { return b && b->fybspos > 0 && b->fybspos <= ps.lvbus(); }
Complex At(const BusComplex& v, const TBus* b) {
  const auto i = static_cast<std::size_t>(b->fybspos);
  return i < v.size() ? v[i] : Complex{0, 0};
}
double At(const std::vector<double>& v, const TBus* b) {
  const auto i = static_cast<std::size_t>(b->fybspos);
  return i < v.size() ? v[i] : 0.0;
}

// Whether the control branch is itself metered; end gets the metered end.
bool MeteredDirectly(TTRLine& c, TTRLine* line, TInterface* iface, TBus*& end) {
  if (line) return line == &c;
  if (iface && iface->FindLine(&c, end)) return true;
  if (!end) return false;
  if (end == c.pfbs) return c.pfbs->FindLine(c.ptbs, c.circuit) != nullptr;
  if (end == c.ptbs) return c.ptbs->FindLine(c.pfbs, c.circuit) != nullptr;
  return false;
}

// The direct term of the metered end M from the derivatives at both ends.
double DirectTerm(TTRLine& c, const TBus* m, int flowType, const Complex& atFrom, const Complex& atTo, bool dc) {
  const Complex d = m == c.ptbs ? atTo : atFrom;
  switch (flowType) {
    case 0: return d.re;
    case 1: return d.im;
    case 2: {
      double p = 0, q = 0;
      c.CalculatePQAtBus(m == c.ptbs ? c.ptbs : c.pfbs, p, q, dc);
      const double s = std::hypot(p, q);
      return s > 0 ? (p * d.re + q * d.im) / s : 0;
    }
    default: return 0;
  }
}
}  // namespace

double SetLTCSensitivity(TPowerSystem& ps, TTRLine& c, TTRLine* meteredLine, TBus* meteredBus, TInterface* iface,
                         int flowType, const BusComplex& lambda) {
  if (!c.IsLTC() || !OnRow(ps, c.pfbs) || !OnRow(ps, c.ptbs)) return 0;
  Complex f{0, 0}, t{0, 0};
  BranchFlowPerControl(c, false, f, t);
  const Complex directF = f, directT = t;
  if (c.pfbs->IsPVBus()) f.im = 0;
  if (c.ptbs->IsPVBus()) t.im = 0;
  if (c.pfbs->IsSlack()) f.re = 0;
  if (c.ptbs->IsSlack()) t.re = 0;
  const Complex lf = At(lambda, c.pfbs), lt = At(lambda, c.ptbs);
  double result = -f.re * lf.re - f.im * lf.im - t.re * lt.re - t.im * lt.im;
  TBus* end = meteredBus;
  if (MeteredDirectly(c, meteredLine, iface, end)) result += DirectTerm(c, end, flowType, directF, directT, false);
  return result;
}

double SetPhaseShifterSensitivity(TPowerSystem& ps, TTRLine& c, TTRLine* meteredLine, TBus* meteredBus,
                                  TInterface* iface, int flowType, const BusComplex& deltaX) {
  if (!c.IsPhaseShifter() || !OnRow(ps, c.pfbs) || !OnRow(ps, c.ptbs)) return 0;
  // Per degree of the branch's own phase field, which carries the program's convention.
  Complex f{0, 0}, t{0, 0};
  BranchFlowPerControl(c, true, f, t);
  const Complex directF = f, directT = t;
  if (c.pfbs->IsPVBus()) f.im = 0;
  if (c.ptbs->IsPVBus()) t.im = 0;
  const Complex lf = At(deltaX, c.pfbs), lt = At(deltaX, c.ptbs);
  double result = f.re * lf.re + f.im * lf.im + t.re * lt.re + t.im * lt.im;
  TBus* end = meteredBus;
  if (MeteredDirectly(c, meteredLine, iface, end)) result -= DirectTerm(c, end, flowType, directF, directT, false);
  return result;
}

double DCSetPhaseShifterSensitivity(TPowerSystem& ps, TTRLine& c, TTRLine* meteredLine, TBus* meteredBus,
                                    TInterface* iface, const std::vector<double>& pMismatch) {
  if (!c.IsPhaseShifter() || !OnRow(ps, c.pfbs) || !OnRow(ps, c.ptbs)) return 0;
  // The DC flows' change per degree, by a central difference of the branch's DC flows.
  const float angle = c.phase;
  double pf[2] = {0, 0}, pt[2] = {0, 0}, q = 0;
  for (int side = 0; side < 2; ++side) {
    c.phase = static_cast<float>(angle + (side == 0 ? kDCPhaseStepDeg : -kDCPhaseStepDeg));
    c.CalculatePQAtBus(c.pfbs, pf[side], q, true);
    c.CalculatePQAtBus(c.ptbs, pt[side], q, true);
  }
  c.phase = angle;
  const double dF = (pf[0] - pf[1]) / (2 * kDCPhaseStepDeg), dT = (pt[0] - pt[1]) / (2 * kDCPhaseStepDeg);
  const double d = dF * At(pMismatch, c.pfbs) + dT * At(pMismatch, c.ptbs);
  TBus* end = meteredBus;
  const bool metered = meteredLine ? meteredLine == &c : (iface && iface->FindLine(&c, end));
  if (!metered) return d;
  return d - (end == c.pfbs ? dF : dT);
}

double CalculateDFACTSXinjSensitivity(TPowerSystem& ps, TTRLine* xinjLine, TTRLine* meteredLine, TBus* meteredBus,
                                      TInterface* iface, int flowType, const BusComplex& deltaX) {
  if (!xinjLine || !xinjLine->fDFacts) return 0;
  TTRLine& c = *xinjLine;
  if (!OnRow(ps, c.pfbs) || !OnRow(ps, c.ptbs)) return 0;
  double fp = 0, fq = 0, tp = 0, tq = 0;
  c.dPQdX_direct(c.pfbs, fp, fq);
  c.dPQdX_direct(c.ptbs, tp, tq);
  Complex f{static_cast<float>(fp), static_cast<float>(fq)}, t{static_cast<float>(tp), static_cast<float>(tq)};
  const Complex directF = f, directT = t;
  if (c.pfbs->IsPVBus()) f.im = 0;
  if (c.ptbs->IsPVBus()) t.im = 0;
  const Complex lf = At(deltaX, c.pfbs), lt = At(deltaX, c.ptbs);
  const double s = f.re * lf.re + t.re * lt.re + f.im * lf.im + t.im * lt.im;
  TBus* end = meteredBus;
  if (!MeteredDirectly(c, meteredLine, iface, end)) return -s;
  return -s + DirectTerm(c, end, flowType, directF, directT, false);
}

double DCCalculateDFACTSXinjSensitivity(TPowerSystem& ps, TTRLine* xinjLine, TTRLine* meteredLine, TBus* meteredBus,
                                        TInterface* iface, const std::vector<double>& pMismatch) {
  if (!xinjLine || !xinjLine->fDFacts) return 0;
  TTRLine& c = *xinjLine;
  if (!OnRow(ps, c.pfbs) || !OnRow(ps, c.ptbs)) return 0;
  const double dF = c.DCdPQdX_direct(c.pfbs), dT = c.DCdPQdX_direct(c.ptbs);
  const double d = dF * At(pMismatch, c.pfbs) + dT * At(pMismatch, c.ptbs);
  TBus* end = meteredBus;
  const bool metered = meteredLine ? meteredLine == &c : (iface && iface->FindLine(&c, end));
  if (!metered) return d;
  return d - (end == c.pfbs ? dF : dT);
}

void GendSGendV(TPowerSystem& ps, std::int32_t busPos, bool doP, double& dSdE, double& dSdF) {
  dSdE = dSdF = 0;
  const TYBusStorage& y = ps.YBus;
  if (busPos < 1 || busPos > ps.lvbus()) return;
  const auto i = static_cast<std::size_t>(busPos);
  TBus* bus = ps.Bus(busPos);
  if (!bus || i >= y.YbsDg.size() || i >= y.YbsHd.size() || !y.YbsDg[i]) return;
  const ybspnt ydiag = y.YbsDg[i];
  const double e = bus->fe, f = bus->ff;
  double s1 = 0, s2 = 0;
  for (ybspnt el = y.YbsHd[i]; el; el = el->Next) {
    if (el == ydiag) continue;
    const TBus* other = el->Col >= 1 && el->Col <= ps.lvbus() ? ps.Bus(el->Col) : nullptr;
    if (!other) continue;
    s1 += -other->fe * el->B - other->ff * el->G;
    s2 += -other->fe * el->G + other->ff * el->B;
  }
  if (doP) {
    dSdE = -2 * e * ydiag->G - bus->BLDerivative(0, false) + s2;
    dSdF = -2 * f * ydiag->G - bus->BLDerivative(1, false) + s1;
  } else {
    dSdE = 2 * e * ydiag->B - bus->BLDerivative(2, false) - s1;
    dSdF = 2 * f * ydiag->B - bus->BLDerivative(3, false) + s2;
  }
}

void CalculateOverloadRank(TPowerSystem& ps, float& orank, float& vrank) {
  orank = vrank = 0;
  const bool dc = ps.DCPFMode();
  const bool ignoreRadials = ps.GetNoRadialOptionConsideringITP();
  const double base = GetSystemMVABaseInPowerUnits();
  const TLimitSet defaults;
  double o = 0, v = 0;
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    if (!line->ReportLimits(ksaPF, ignoreRadials, true, false)) continue;
    const TLimitSet* set = ps.LimitSetMonEle(line->MonEle);
    if (!set) set = &defaults;
    TypeOfLimitViol kind{};
    double flow = 0, limit = 0;
    const TBus* end = nullptr;
    line->LimitViolation(dc, true, 1, set->LimBranchEndMonitor, set->LineRateSet, set->LinePercent, kind, flow, limit,
                         end);
    if (limit > 0) o += (flow / limit) * (flow / limit);
    if (base > 0) v += line->x() * (flow / base) * (flow / base);
  }
  orank = static_cast<float>(o);
  vrank = static_cast<float>(v);
}
