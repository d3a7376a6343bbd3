#include "powerflow/OptimalMultiplier.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "platform/UiServices.h"

namespace {
inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }

// The real cube root, sign(s)*exp(ln|s|/3), 0 for 0.
double RealCubeRoot(double s) {
  if (s == 0) return 0;
  const double r = std::exp(std::log(std::fabs(s)) / 3);
  return s < 0 ? -r : r;
}
}  // namespace

void CalcOptMultQuadraticTerms(TPowerSystem& ps, const BusComplex& dx) {
  const std::int32_t n = std::min<std::int32_t>(ps.lvbus(), static_cast<std::int32_t>(dx.size()) - 1);
  const TYBusStorage& y = ps.YBus;
  const bool built = y.YBusBuilt && y.RowCount() >= n;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (!bus) continue;
    if (bus->SlackOrDead() || !built || i > n) {
      bus->OptMultConstC = Complex{0, 0};
      continue;
    }
    double a = 0, b = 0;
    for (ybspnt e = y.YbsHd[Ix(i)]; e; e = e->Next) {
      if (e->Col > n) continue;
      const double de = dx[Ix(e->Col)].re, df = dx[Ix(e->Col)].im;
      a += e->G * de - e->B * df;
      b += e->B * de + e->G * df;
    }
    const double dei = dx[Ix(i)].re, dfi = dx[Ix(i)].im;
    double cp = -(dei * a + dfi * b);
    double cq = -(dfi * a - dei * b);
    if (bus->IsPVBus())
      if (const TBus* r = bus->PVRegBus(false); r && r->fybspos >= 1 && r->fybspos <= n) {
        const double er = dx[Ix(r->fybspos)].re, fr = dx[Ix(r->fybspos)].im;
        cq = -(er * er + fr * fr);
      }
    bus->OptMultConstC = Complex{static_cast<float>(cp), static_cast<float>(cq)};
  }
}

bool SolveCubic(double g0, double g1, double g2, double g3, double& x1, double& x2, double& x3) {
  x2 = x3 = 0;
  if (g3 == 0) {
    AddToMessageLogWithColors("Solvecubic divide by zero - u set to 1.0", clBlack, clWhite, false);
    x1 = 1;
    return false;
  }
  const double c = g2 / g3;
  const double p = g1 / g3 - c * c / 3;
  const double q = c * c * c / 13.5 - (g1 / g3) * c / 3 + g0 / g3;
  const double d = std::pow(p / 3, 3) + std::pow(q / 2, 2);
  const double shift = g2 / (3 * g3);
  if (d >= 0) {
    const double a = RealCubeRoot(-q / 2 + std::sqrt(d));
    const double b = RealCubeRoot(-q / 2 - std::sqrt(d));
    x1 = a + b - shift;
    x2 = x3 = -(a + b) / 2 - shift;
    return true;
  }
  const double r = std::sqrt(std::fabs(p) * p * p / 27);
  const double t = (-q / 2) / r;
  const double s = std::sqrt(std::max(0.0, 1 - t * t));
  double phi;
  if (t != 0)
    phi = std::atan(s / t);
  else
    phi = s > 0 ? std::numbers::pi / 2 : 4.71238898038469;
  if (phi < 0) phi += std::numbers::pi;
  const double m = std::sqrt(std::fabs(p) / 3);
  x1 = 2 * m * std::cos(phi / 3) - shift;
  x2 = -2 * m * std::cos((phi + std::numbers::pi) / 3) - shift;
  x3 = -2 * m * std::cos((phi - std::numbers::pi) / 3) - shift;
  if (x1 > x2) std::swap(x1, x2);
  if (x1 > x3) std::swap(x1, x3);
  if (x2 > x3) std::swap(x2, x3);
  if (std::fabs(x1) > std::fabs(x3)) std::swap(x1, x3);
  if (x1 < 0 && 0 < x3 && x3 < 1.5) std::swap(x1, x3);
  return false;
}

double OptimalMultiplierOfBuses(TPowerSystem& ps, const std::vector<TBus*>& buses) {
  double saa = 0, sac = 0, scc = 0;
  for (TBus* bus : buses) {
    if (!bus) continue;
    double w = 1;
    if (bus->IsPVBus() && !bus->fRegSlave) w = ps.VoltageConstraintScaler(bus->PVRegBus(false));
    const Complex a = bus->OptMultConstA, c = bus->OptMultConstC;
    const double aq = w * a.im, cq = w * c.im;
    saa += static_cast<double>(a.re) * a.re + aq * aq;
    sac += static_cast<double>(a.re) * c.re + aq * cq;
    scc += static_cast<double>(c.re) * c.re + cq * cq;
  }
  const double g0 = -saa, g1 = saa + 2 * sac, g2 = -3 * sac, g3 = 2 * scc;
  if (std::fabs(g0) + std::fabs(g1) + std::fabs(g2) + std::fabs(g3) <= 1e-7) return 1;
  double x1 = 1, x2 = 0, x3 = 0;
  SolveCubic(g0, g1, g2, g3, x1, x2, x3);
  return x1;
}

double CalcOptimalMultiplier(TPowerSystem& ps, const BusComplex& dx, const std::vector<std::vector<TBus*>>& islands,
                             std::vector<double>* islandMultipliers) {
  double result = 1;
  CalcOptMultQuadraticTerms(ps, dx);
  if (islandMultipliers) islandMultipliers->clear();
  for (const std::vector<TBus*>& island : islands) {
    const double u = OptimalMultiplierOfBuses(ps, island);
    if (islandMultipliers) islandMultipliers->push_back(u);
    result = std::min(result, u);
  }
  return result;
}
