#include "powerflow/solution/TapSensitivity.h"

#include <cmath>
#include <cstddef>

#include "case/branches/BranchTypes.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "powerflow/solution/SolutionKernel.h"

namespace {
std::size_t Ix(std::int32_t pos) { return static_cast<std::size_t>(pos); }

// Steps of the central differences: the flows are quadratic in the rectangular voltages (the
// difference is exact there) and smooth in the tap and the phase.
constexpr double kVoltageStep = 1e-3;
constexpr double kTapStep = 1e-4;
constexpr double kPhaseStepDeg = 1e-3;

struct TSavedVoltage {
  TBus* bus;
  double e, f, v, a;
  explicit TSavedVoltage(TBus* b) : bus(b), e(b->fe), f(b->ff), v(b->fvolt), a(b->fangle) {}
  ~TSavedVoltage() {
    bus->fe = e;
    bus->ff = f;
    bus->fvolt = v;
    bus->fangle = a;
  }
  TSavedVoltage(const TSavedVoltage&) = delete;
  TSavedVoltage& operator=(const TSavedVoltage&) = delete;
};

void Shift(const TSavedVoltage& s, const std::vector<Complex>& delta, double by) {
  const std::int32_t pos = s.bus->fybspos;
  if (pos <= 0 || Ix(pos) >= delta.size()) return;
  s.bus->fe = s.e + by * delta[Ix(pos)].re;
  s.bus->ff = s.f + by * delta[Ix(pos)].im;
  s.bus->ToPolar();
}

bool InRhs(const TBus* bus, const std::vector<Complex>& rhs) {
  return bus && bus->fybspos > 0 && Ix(bus->fybspos) < rhs.size();
}
}  // namespace

bool ControlVoltageResponse(TPowerSystem& ps, std::vector<Complex>& rhs) {
  rhs.resize(Ix(ps.lvbus()) + 1, Complex{0, 0});
  rhs[0] = Complex{0, 0};
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    Complex& r = rhs[Ix(k)];
    if (!bus || bus->fstatus == 0 || bus->IsSlack()) {
      r = Complex{0, 0};
    } else if (bus->IsPVBus()) {
      r.im = 0;  // the voltage equation does not see an injection
    }
  }
  if (!PowerFlowKernel().SolveWithRectangularJacobian(ps, rhs)) return false;
  for (const Complex& d : rhs)
    if (!std::isfinite(d.re) || !std::isfinite(d.im)) return false;
  return true;
}

double VoltageMagnitudeChange(const TBus& bus, const Complex& d) {
  const double v = std::hypot(bus.fe, bus.ff);
  if (v == 0) return 0;
  return (bus.fe * d.re + bus.ff * d.im) / v;
}

void BranchFlowChange(TTRLine& line, const TBus& nearBus, const std::vector<Complex>& delta, double& dp, double& dq) {
  dp = dq = 0;
  if (!line.pfbs || !line.ptbs || (&nearBus != line.pfbs && &nearBus != line.ptbs)) return;
  double p[2] = {0, 0}, q[2] = {0, 0};
  {
    TSavedVoltage from(line.pfbs), to(line.ptbs);
    for (int side = 0; side < 2; ++side) {
      const double by = side == 0 ? kVoltageStep : -kVoltageStep;
      Shift(from, delta, by);
      Shift(to, delta, by);
      line.CalculatePQAtBus(&nearBus, p[side], q[side], false);
    }
  }
  dp = (p[0] - p[1]) / (2 * kVoltageStep);
  dq = (q[0] - q[1]) / (2 * kVoltageStep);
}

void BranchFlowPerControl(TTRLine& line, bool phase, Complex& atFrom, Complex& atTo) {
  atFrom = atTo = Complex{0, 0};
  if (!line.pfbs || !line.ptbs) return;
  const float tap = line.PRIVATE_TapRat, angle = line.phase;
  const double step = phase ? kPhaseStepDeg : kTapStep;
  double pf[2] = {0, 0}, qf[2] = {0, 0}, pt[2] = {0, 0}, qt[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    const double by = side == 0 ? step : -step;
    if (phase)
      line.phase = static_cast<float>(angle + by);
    else
      line.PRIVATE_TapRat = static_cast<float>(tap + by);
    line.CalculatePQAtBus(line.pfbs, pf[side], qf[side], false);
    line.CalculatePQAtBus(line.ptbs, pt[side], qt[side], false);
  }
  line.PRIVATE_TapRat = tap;
  line.phase = angle;
  // The float fields move by what they can hold; divide by that.
  atFrom = Complex{static_cast<float>((pf[0] - pf[1]) / (2 * step)), static_cast<float>((qf[0] - qf[1]) / (2 * step))};
  atTo = Complex{static_cast<float>((pt[0] - pt[1]) / (2 * step)), static_cast<float>((qt[0] - qt[1]) / (2 * step))};
}

double CalculateXFTapSense(TTRLine& line, TBus* bus, TPowerSystem& ps, bool refactor) {
  if (line.btype == 0 || !line.pxf || !bus || !line.pfbs || !line.ptbs) return 0;
  const int type = line.btype;
  if (type != kXFTypeLTC && type != kXFTypeMvar && type != kXFTypePhase) return 0;
  if (type == kXFTypePhase && bus != line.pfbs && bus != line.ptbs) return 0;
  if (refactor) ps.JFactored = false;
  Complex atFrom{0, 0}, atTo{0, 0};
  BranchFlowPerControl(line, type == kXFTypePhase, atFrom, atTo);
  std::vector<Complex> delta(Ix(ps.lvbus()) + 1, Complex{0, 0});
  if (!InRhs(line.pfbs, delta) || !InRhs(line.ptbs, delta)) return 0;
  // The flows into the branch leave the buses: the network injection changes by them.
  Complex& f = delta[Ix(line.pfbs->fybspos)];
  Complex& t = delta[Ix(line.ptbs->fybspos)];
  f.re += atFrom.re;
  f.im += atFrom.im;
  t.re += atTo.re;
  t.im += atTo.im;
  if (!ControlVoltageResponse(ps, delta)) return 0;
  if (type == kXFTypeLTC) {
    if (!InRhs(bus, delta) || std::hypot(bus->fe, bus->ff) == 0) return 0;
    return VoltageMagnitudeChange(*bus, delta[Ix(bus->fybspos)]);
  }
  double dp = 0, dq = 0;
  BranchFlowChange(line, *bus, delta, dp, dq);
  const Complex direct = bus == line.pfbs ? atFrom : atTo;
  return type == kXFTypeMvar ? direct.im + dq : direct.re + dp;
}
