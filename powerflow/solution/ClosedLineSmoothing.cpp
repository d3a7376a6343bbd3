#include "powerflow/solution/ClosedLineSmoothing.h"

#include <cmath>
#include <deque>
#include <vector>

#include "case/base/BusJacobianMatrix.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/math/SortedIntegerSet.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/ControlSensitivities.h"
#include "powerflow/solution/AngleSmoothing.h"
#include "powerflow/solution/ControlSteps.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// The angle change at a bus from its solution entry; false at a bus without voltage.
bool AngleChange(const TBus& bus, const Complex& d, double& dTheta) {
  const auto e = static_cast<float>(bus.fe), f = static_cast<float>(bus.ff);
  const float s = e * e + f * f;
  if (s == 0) return false;
  dTheta = static_cast<double>(static_cast<float>(-f / s)) * d.re +
           static_cast<double>(static_cast<float>(e / s)) * d.im;
  return true;
}

bool Jumper(const TTRLine& line) {
  return std::abs(line.r()) + std::abs(line.x()) < TTavSolutionOptions::getZBRThreshold() * 1.0001;
}
}  // namespace

void SmoothAngleAcrossClosedLine(TPowerSystem& ps, TTRLine* theLine, TBus* fromBus, TBus* toBus, double rval,
                                 double xval, bool& hasZeroDeterminantError, double lineAngle) {
  hasZeroDeterminantError = false;
  const std::int32_t n = ps.lvbus();
  if (!fromBus || !toBus || !ps.BJacobian || !ps.BJacobian->Factored() || ps.BJacobian->Size() < n ||
      fromBus->fybspos < 1 || fromBus->fybspos > n || toBus->fybspos < 1 || toBus->fybspos > n) {
    hasZeroDeterminantError = true;  // nothing to smooth with
    return;
  }
  const std::int32_t i = fromBus->fybspos, j = toBus->fybspos;
  ps.InitBMismatchToZero();
  if (static_cast<std::int32_t>(ps.BMismatch.size()) <= n) ps.BMismatch.resize(static_cast<std::size_t>(n) + 1);
  std::vector<TSparseVectorElement> unit;
  unit.emplace_back(i, fromBus->IsSlack() ? 0.0f : 1.0f, 0.0f);
  unit.emplace_back(j, toBus->IsSlack() ? 0.0f : -1.0f, 0.0f);
  ps.BJacobian->NewBFastForwrdBackwrd(unit, nullptr, ps.BMismatch, nullptr, nullptr, false);
  ps.BJacobian->BBackwrd(ps.BMismatch, false, hasZeroDeterminantError);
  if (hasZeroDeterminantError) return;

  double dI = 0, dJ = 0;
  if (!AngleChange(*fromBus, ps.BMismatch[static_cast<std::size_t>(i)], dI) ||
      !AngleChange(*toBus, ps.BMismatch[static_cast<std::size_t>(j)], dJ))
    return;
  const double d = dI - dJ;
  if (xval != d) {
    const double phi = theLine ? theLine->phase : lineAngle;
    double a = fromBus->fangle - toBus->fangle - phi * kPi / 180;
    if (a > 3 * kPi / 2) a -= 2 * kPi;
    if (a < -3 * kPi / 2) a += 2 * kPi;
    const double k = a / (xval - d);
    for (std::int32_t p = 1; p <= n; ++p) {
      TBus* bus = ps.Bus(p);
      if (!bus) continue;
      const Complex& c = ps.BMismatch[static_cast<std::size_t>(p)];
      bus->fe += k * c.re;
      bus->ff += k * c.im;
      bus->ToPolar();
    }
  }
  if (!(std::abs(xval) + std::abs(rval) < TTavSolutionOptions::getZBRThreshold() * 1.0001)) return;
  // A zero-impedance path: its ends and everything joined to them by jumpers share one voltage.
  const double v = (fromBus->fvolt + toBus->fvolt) / 2;
  const double ang = (fromBus->fangle + toBus->fangle) / 2;
  fromBus->fvolt = toBus->fvolt = v;
  fromBus->fangle = toBus->fangle = ang;
  std::vector<std::uint8_t> visited(static_cast<std::size_t>(n) + 1, 0);
  visited[static_cast<std::size_t>(i)] = visited[static_cast<std::size_t>(j)] = 1;
  std::deque<TBus*> queue{fromBus, toBus};
  while (!queue.empty()) {
    TBus* bus = queue.front();
    queue.pop_front();
    for (const TConnection* c = bus->conhd; c; c = c->next) {
      const TTRLine* line = c->cat == ac ? c->TheLine() : nullptr;
      TBus* other = c->TheBus;
      if (!line || !other || other->fybspos < 1 || other->fybspos > n || !line->FullyClosed() || !Jumper(*line))
        continue;
      auto& mark = visited[static_cast<std::size_t>(other->fybspos)];
      if (mark) continue;
      mark = 1;
      other->fvolt = v;
      other->fangle = ang;
      other->ToRectangular();
      queue.push_back(other);
    }
  }
  fromBus->ToRectangular();
  toBus->ToRectangular();
}

void InitAutomaticControls(TPowerSystem& ps) {
  SetDynamicTapMinMax(ps);
  ps.ResetAutomaticControlCounters();
}

void TPowerFlowControls::InitAutomaticControls(TPowerSystem& ps) { ::InitAutomaticControls(ps); }
void TPowerFlowControls::InitAutomaticControlsGensOnly(TPowerSystem& ps) { ps.InitAutomaticControlsGensOnly(); }

void RegisterClosedLineSmoothing() {
  SetAngleSmoother([](TPowerSystem& ps, const TSmoothAngleObject& o) {
    bool failed = false;
    SmoothAngleAcrossClosedLine(ps, o.theLine, o.FromBus, o.ToBus, o.Rval, o.Xval, failed, o.LineAngle);
    return failed;
  });
}
