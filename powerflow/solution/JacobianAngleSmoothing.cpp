#include "powerflow/solution/JacobianAngleSmoothing.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "powerflow/solution/AngleSmoothing.h"
#include "powerflow/solution/TapSensitivity.h"

namespace {
std::size_t Ix(std::int32_t pos) { return static_cast<std::size_t>(pos); }
bool OnRow(const TPowerSystem& ps, const TBus* b) { return b && b->fybspos > 0 && b->fybspos <= ps.lvbus(); }

// The angle change of a bus for its rectangular voltage change d.
double AngleChange(const TBus& bus, const Complex& d) {
  const double v2 = bus.fe * bus.fe + bus.ff * bus.ff;
  return v2 > 0 ? (bus.fe * d.im - bus.ff * d.re) / v2 : 0;
}
}  // namespace

bool SmoothAngleAcrossLine(TPowerSystem& ps, TTRLine* line, TBus* from, TBus* to, double r, double x, double angleDeg) {
  if (!OnRow(ps, from) || !OnRow(ps, to) || from == to) return true;
  if (std::hypot(from->fe, from->ff) == 0 || std::hypot(to->fe, to->ff) == 0) return true;
  // The network's response to a unit transfer from the from end to the to end.
  std::vector<Complex> d(Ix(ps.lvbus()) + 1, Complex{0, 0});
  d[Ix(from->fybspos)].re = 1;
  d[Ix(to->fybspos)].re = -1;
  if (!ControlVoltageResponse(ps, d)) return true;
  const double sense = AngleChange(*from, d[Ix(from->fybspos)]) - AngleChange(*to, d[Ix(to->fybspos)]);
  // A zero-impedance object closes the whole angle gap.
  const double reactance = std::fabs(r) + std::fabs(x) < 1e-7 ? 0.0 : x;
  const double den = reactance + sense;
  if (!std::isfinite(den) || std::fabs(den) < 1e-12) return true;
  const double phase = (line ? line->phase : angleDeg) * std::numbers::pi / 180;
  double gap = std::atan2(from->ff, from->fe) - std::atan2(to->ff, to->fe) - phase;
  while (gap > 1.5 * std::numbers::pi) gap -= 2 * std::numbers::pi;
  while (gap <= -1.5 * std::numbers::pi) gap += 2 * std::numbers::pi;
  // The transfer the closed object takes over; the network gives it up.
  const double transfer = gap / den;
  if (!std::isfinite(transfer)) return true;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* b = ps.Bus(k);
    if (!b || Ix(k) >= d.size()) continue;
    b->fe -= transfer * d[Ix(k)].re;
    b->ff -= transfer * d[Ix(k)].im;
    b->ToPolar();
  }
  return false;
}

void InstallJacobianAngleSmoother() {
  SetAngleSmoother([](TPowerSystem& ps, const TSmoothAngleObject& o) {
    return SmoothAngleAcrossLine(ps, o.theLine, o.FromBus, o.ToBus, o.Rval, o.Xval, o.LineAngle);
  });
}
