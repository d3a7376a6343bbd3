#include "powerflow/ControlSensitivities.h"

#include <cmath>
#include <vector>

#include "case/base/BusJacobianMatrix.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/math/ClampsAndFlags.h"
#include "foundation/math/SortedIntegerSet.h"
#include "objects/options/SolutionOptions.h"

namespace {
bool Placed(const TPowerSystem& ps, const TBus* bus) {
  return bus && bus->fybspos >= 1 && bus->fybspos <= ps.lvbus() && ps.Bus(bus->fybspos) == bus;
}

// Solves J x = unit (on the reactive equation with reactive, else on the real one) at the
// regulator and answers the voltage response at the regulated bus.
double VoltageResponse(TPowerSystem& ps, TSolutionType solutionType, TBus* regulator, TBus* regulated,
                       BusComplex& work, bool vSquared, bool reactive, double& dTheta) {
  dTheta = 0;
  if (solutionType == stDCPowerFlow || !ps.BJacobian || !ps.BJacobian->Factored() || !Placed(ps, regulator) ||
      !Placed(ps, regulated))
    return 0;
  const CoorType type = ps.JacobianType;
  if (type != ctRect && type != ctPolar) return 0;
  const auto size = static_cast<std::size_t>(ps.lvbus()) + 1;
  if (work.size() < size) work.assign(size, Complex{0, 0});
  std::vector<TSparseVectorElement> in{{regulator->fybspos, reactive ? 0.0f : 1.0f, reactive ? 1.0f : 0.0f}};
  std::vector<TSparseVectorElement> out{{regulated->fybspos, 0.0f, 0.0f}};
  ps.BJacobian->NewBFastForwrdBackwrd(in, &out, work, nullptr, nullptr, true);
  double first = out[0].Value.re, second = out[0].Value.im;
  if (type == ctPolar) {
    // The polar form holds the derivatives of the calculated injection, the rectangular one
    // those of the mismatch; the answer follows the mismatch in both, as its callers expect.
    first = -first;
    second = -second;
  }
  if (type == ctRect) {
    const double e = regulated->fe, f = regulated->ff;
    if (vSquared) return 2 * e * first + 2 * f * second;
    const double v = std::hypot(e, f);
    return v > 0 ? (e * first + f * second) / v : 0;
  }
  if (vSquared) return 2 * regulated->fvolt * second;
  dTheta = first;
  return second;
}
}  // namespace

double dVdQFFFB(TPowerSystem& ps, TSolutionType solutionType, TBus* regulator, TBus* regulated, BusComplex& work,
                bool vSquared, double& dThetadQ) {
  return VoltageResponse(ps, solutionType, regulator, regulated, work, vSquared, true, dThetadQ);
}

double dVdPFFFB(TPowerSystem& ps, TSolutionType solutionType, TBus* regulator, TBus* regulated, BusComplex& work,
                bool vSquared, double& dThetadP) {
  return VoltageResponse(ps, solutionType, regulator, regulated, work, vSquared, false, dThetadP);
}

void ChangeXFTap(TTRLine& line, double newTap, double newPhase) {
  if (const TXFormer* xf = line.pxf.get()) {
    const int type = std::abs(static_cast<int>(line.btype));
    if (type == kXFTypeLTC && xf->fTapMin > 0 && xf->fTapMax > 0) newTap = ClampToRange(newTap, xf->fTapMin, xf->fTapMax);
    else if (type == kXFTypePhase) newPhase = ClampToRange(newPhase, xf->fTapMin, xf->fTapMax);
  }
  line.UpdateYBus(newTap, newPhase, line.r(), line.x(), line.c(), line.g(), line.LineByPass(), false, 1.0);
}

void SetDynamicTapMinMax(TPowerSystem& ps) {
  const bool discrete = TTavSolutionOptions::getModelPSDiscrete();
  for (TTRLine* line = ps.Lines; line; line = line->next)
    if (line->pxf) line->pxf->SetDynTapMinMax(discrete);
}

std::int32_t DFACTSLinesCount(const TPowerSystem& ps) {
  std::int32_t count = 0;
  for (const TTRLine* line = ps.Lines; line; line = line->next)
    if (line->fDFacts) ++count;
  return count;
}
