#include "powerflow/solution/NetworkKernel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "case/base/BusJacobianMatrix.h"
#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "foundation/containers/KsVector.h"
#include "foundation/matrix/SparMatN.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/BPrimeMatrices.h"
#include "powerflow/Jacobian.h"
#include "powerflow/Mismatch.h"
#include "powerflow/OptimalMultiplier.h"
#include "powerflow/VoltageUpdate.h"
#include "powerflow/YBusBuild.h"
#include "powerflow/solution/IslandSolution.h"

namespace {
// B' is filled for the DC and decoupled solutions with this matrix type.
constexpr int kBPrimeMatrixType = 1;
constexpr int kBDoublePrimeMatrixType = 0;
// Acceleration of the Gauss-Seidel voltage step: the value usual for power flows.
constexpr double kGaussSeidelAcceleration = 1.6;

std::size_t Ix(std::int32_t pos) { return static_cast<std::size_t>(pos); }

bool Finite(const Complex& c) { return std::isfinite(c.re) && std::isfinite(c.im); }

// The largest-mismatch record and norm of each island taking part, from BMismatch. A mismatch
// that is not a number makes the island's (and the case's) largest mismatch infinite: the
// records compare with >=, which a not-a-number never passes.
void UpdateIslandMismatches(TPowerSystem& ps, bool storeAsLast) {
  auto& byIsland = SolutionInformationByIsland(ps);
  bool caseFinite = true;
  for (TIsland* island : byIsland.Islands()) {
    TSolutionInformation& s = island->SolutionInformation();
    if (s.GivenUpSolving) continue;
    StartMismatchRecord(s.Maxmis);
    double sum = 0;
    bool finite = true;
    for (TBus* bus : island->IslandBuses) {
      const std::int32_t pos = bus ? bus->fybspos : 0;
      if (pos < 1 || Ix(pos) >= ps.BMismatch.size() || bus->IsSlack()) continue;
      const Complex m = ps.BMismatch[Ix(pos)];
      if (!Finite(m)) {
        finite = false;
        continue;
      }
      TakeBusMismatch(s.Maxmis, sum, *bus, pos, m.re, m.im);
    }
    FinishMismatchRecord(s.Maxmis);
    s.NewMismatchNorm = std::sqrt(sum);
    if (!finite) s.Maxmis.max = s.NewMismatchNorm = HUGE_VAL;
    if (storeAsLast) s.LastMismatchNorm = s.NewMismatchNorm;
    caseFinite = caseFinite && finite;
  }
  for (std::size_t k = 1; k < ps.BMismatch.size() && caseFinite; ++k) caseFinite = Finite(ps.BMismatch[k]);
  if (!caseFinite) ps.Maxmis.max = ps.NewMismatchNorm = HUGE_VAL;
  byIsland.NewMismatchNorm = ps.NewMismatchNorm;
  if (storeAsLast) byIsland.LastMismatchNorm = ps.NewMismatchNorm;
}
// The decoupled mismatches of each island taking part: its largest |P| and |Q|.
void UpdateIslandFDMismatches(TPowerSystem& ps) {
  for (TIsland* island : SolutionInformationByIsland(ps).Islands()) {
    TSolutionInformation& s = island->SolutionInformation();
    if (s.GivenUpSolving) continue;
    s.Maxmis.ZeroOut();
    for (TBus* bus : island->IslandBuses) {
      const std::int32_t pos = bus ? bus->fybspos : 0;
      if (pos < 1) continue;
      const double p = Ix(pos) < ps.PMismatch.size() ? std::fabs(ps.PMismatch[Ix(pos)]) : 0;
      const double q = Ix(pos) < ps.QMismatch.size() ? std::fabs(ps.QMismatch[Ix(pos)]) : 0;
      if (!(p <= s.Maxmis.pval)) {
        s.Maxmis.pval = p;
        s.Maxmis.ploc = pos;
      }
      if (!(q <= s.Maxmis.qval)) {
        s.Maxmis.qval = q;
        s.Maxmis.qloc = pos;
      }
    }
    s.Maxmis.max = std::max(s.Maxmis.pval, s.Maxmis.qval);
    if (!std::isfinite(s.Maxmis.pval) || !std::isfinite(s.Maxmis.qval)) s.Maxmis.max = HUGE_VAL;
  }
}

// Solves v in place with a factored sparse matrix (positions 1..dimension).
void SolveWith(TSparMat& m, std::vector<double>& v) {
  const std::int32_t dim = m.n();
  TKsDVector rhs(dim);
  rhs.SetCount(dim);
  double* x = rhs.Vector();
  for (std::int32_t k = 0; k <= dim; ++k) x[k] = (k >= 1 && Ix(k) < v.size()) ? v[Ix(k)] : 0;
  std::int32_t errRow = 0, errPos = 0;
  m.SMForwrdKsD(rhs);
  m.SMBackwrdKsD(rhs, errRow, errPos);
  if (v.size() < Ix(dim) + 1) v.resize(Ix(dim) + 1, 0.0);
  for (std::int32_t k = 1; k <= dim; ++k) v[Ix(k)] = std::isfinite(x[k]) ? x[k] : 0.0;
}

void Factor(TSparMat& m) {
  std::int32_t errRow = 0, errPos = 0;
  m.SMFactor(errRow, errPos);
}
// Total generator Mvar of the bus, in either form the bus offers.
template <class Bus>
double BusGenMvar(Bus& bus) {
  if constexpr (requires { bus.SumGenMVR(true, true); })
    return bus.SumGenMVR(true, true);
  else
    return bus.SumGenMVR(false);
}

// One Gauss-Seidel update of a bus from its injection and the Y-bus row.
void GaussSeidelUpdate(TPowerSystem& ps, TBus& bus, std::int32_t pos, bool dcMode) {
  const double p = bus.SumGenMW(dcMode) - bus.BLMW(dcMode);
  double maxVar = 0, minVar = 0;
  bus.GenVarRange(maxVar, minVar);
  const double q = std::clamp(BusGenMvar(bus), std::min(minVar, maxVar), std::max(minVar, maxVar)) - bus.BLMvr(dcMode);
  const double e = bus.fe, f = bus.ff, v2 = e * e + f * f;
  if (v2 == 0) return;
  double ire = (p * e + q * f) / v2, iim = (p * f - q * e) / v2;
  double gii = 0, bii = 0;
  for (ybspnt y = ps.YBus.YbsHd[Ix(pos)]; y; y = y->Next) {
    if (y->Col == pos) {
      gii = y->G;
      bii = y->B;
      continue;
    }
    const TBus* other = ps.Bus(y->Col);
    if (!other) continue;
    ire -= y->G * other->fe - y->B * other->ff;
    iim -= y->G * other->ff + y->B * other->fe;
  }
  const double d = gii * gii + bii * bii;
  if (d == 0) return;
  // V_new = I / Y_ii; the step toward it is accelerated.
  const double ve = (ire * gii + iim * bii) / d, vf = (iim * gii - ire * bii) / d;
  bus.fe += kGaussSeidelAcceleration * (ve - e);
  bus.ff += kGaussSeidelAcceleration * (vf - f);
}
}  // namespace

void TNetworkKernel::GaussSeidelStep(TPowerSystem& ps) {
  if (!ps.YBus.YBusBuilt) BuildYBus(ps);
  const bool dcMode = TTavSolutionOptions::getDCPFMode();
  for (std::int32_t i = 1; i <= ps.lvbus() && i <= ps.YBus.RowCount(); ++i) {
    TBus* bus = ps.Bus(i);
    if (!bus || bus->fstatus != 1 || bus->IsSlack()) continue;
    TGen* regulating = bus->PVGen_Old();
    if (regulating) bus->GenCalcOutput(i, 2, dcMode);
    GaussSeidelUpdate(ps, *bus, i, dcMode);
    bus->ToPolar();
    if (regulating) {
      const TBus* reg = bus->TheGenRegBus(false);
      bus->fvolt += bus->GenVoltSet() - (reg ? reg->fvolt : bus->fvolt);
      bus->ToRectangular();
    } else {
      // A second sweep of the same bus with its updated outputs.
      bus->GenCalcOutput(i, 2, dcMode);
      GaussSeidelUpdate(ps, *bus, i, dcMode);
    }
  }
}

void TNetworkKernel::FastDecoupledStep(TPowerSystem& ps, bool& factorBP, bool& factorBPP) {
  if (!ps.YBus.YBusBuilt) BuildYBus(ps);
  if (!ps.BPMatrix || !ps.BPPMatrix) BuildBMatrices(ps, !ps.BPMatrix, !ps.BPPMatrix, false);
  if (!ps.BPMatrix || !ps.BPPMatrix) return;
  if (factorBP) {
    CalcFDPMismatch(ps);
    FillBPrimeMatrix(ps, kBPrimeMatrixType, true, false);
    Factor(*ps.BPMatrix);
    factorBP = false;
  }
  if (factorBPP) {
    CalcFDQMismatch(ps);
    FillBDoublePrimeMatrix(ps, kBDoublePrimeMatrixType);
    Factor(*ps.BPPMatrix);
    factorBPP = false;
  }
  auto& byIsland = SolutionInformationByIsland(ps);
  SolveWith(*ps.BPMatrix, ps.PMismatch);
  byIsland.AddVoltAngle(ps.PMismatch);
  ConvertToRectangular(ps, 1, ps.lvbus());
  CalcFDQMismatch(ps);
  LogMismatchIteration(ps);
  SolveWith(*ps.BPPMatrix, ps.QMismatch);
  byIsland.AddVoltMag(ps.QMismatch);
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    if (bus->fvolt <= 0.01) bus->fvolt = 0.01;
    if (bus->fvolt >= 2.0) bus->fvolt = 2.0;
  }
  ConvertToRectangular(ps, 1, ps.lvbus());
  CalcFDMismatch(ps, TTavSolutionOptions::getConvergenceTol());
  UpdateIslandFDMismatches(ps);
}

void TNetworkKernel::BuildNetworkMatrices(TPowerSystem& ps) { BuildJacobianStructure(ps); }

void TNetworkKernel::NotifyOfNewSolution(TPowerSystem& ps) { ::NotifyOfNewSolution(ps); }

void TNetworkKernel::CalcMismatch(TSolutionType method, TPowerSystem& ps, bool storeAsLast) {
  if (!ps.YBus.YBusBuilt) BuildJacobianStructure(ps);
  if (method == stFastDecoupled) {
    CalcFDMismatch(ps, TTavSolutionOptions::getConvergenceTol());
    UpdateIslandFDMismatches(ps);
    return;
  }
  ::CalcMismatch(method, ps, storeAsLast);
  UpdateIslandMismatches(ps, storeAsLast);
}

void TNetworkKernel::LogMismatchIteration(TPowerSystem& ps) {
  ::LogMismatchIteration(ps, TTavSolutionOptions::GetMessLogIDType());
}

void TNetworkKernel::CalThePVBusOutput(TPowerSystem& ps, std::int32_t first, std::int32_t last, int kind) {
  ::CalThePVBusOutput(ps, first, last, kind);
}

void TNetworkKernel::SolveRectangularNewton(TPowerSystem& ps) {
  if (!ps.BJacobian || !ps.BJacobian->Built()) BuildJacobianStructure(ps);
  FillRectangularJacobian(ps);
  FactorAndSolveJacobian(ps, ps.BMismatch, false);
}

void TNetworkKernel::SolvePolarNewton(TPowerSystem& ps) {
  if (!ps.BJacobian || !ps.BJacobian->Built()) BuildJacobianStructure(ps);
  FillPolarJacobian(ps);
  FactorAndSolveJacobian(ps, ps.BMismatch, false);
}

bool TNetworkKernel::SolveWithRectangularJacobian(TPowerSystem& ps, std::vector<Complex>& rhs) {
  if (!ps.BJacobian || !ps.BJacobian->Built()) BuildJacobianStructure(ps);
  if (!ps.BJacobian || !ps.BJacobian->Built()) return false;
  if (ps.JacobianType != ctRect || !ps.JFactored) {
    FillRectangularJacobian(ps);
    FactorAndSolveJacobian(ps, rhs, false);
  } else {
    SolveFactoredJacobian(ps, rhs, false);
  }
  return true;
}

// The linear change of the network's reactive injection at the bus for the rectangular
// voltage change delta (the loads' voltage dependence left out).
double TNetworkKernel::ReactiveInjectionChange(TPowerSystem& ps, std::int32_t busPos,
                                               const std::vector<Complex>& delta) {
  const TBus* bus = ps.Bus(busPos);
  if (!bus || busPos > ps.YBus.RowCount() || Ix(busPos) >= delta.size()) return 0;
  const double e = bus->fe, f = bus->ff;
  double total = 0, s1 = 0, s2 = 0, gii = 0, bii = 0;
  for (ybspnt y = ps.YBus.YbsHd[Ix(busPos)]; y; y = y->Next) {
    if (y->Col == busPos) {
      gii = y->G;
      bii = y->B;
      continue;
    }
    const TBus* other = ps.Bus(y->Col);
    if (!other || Ix(y->Col) >= delta.size()) continue;
    const Complex d = delta[Ix(y->Col)];
    total += (e * y->B - f * y->G) * d.re + (e * y->G + f * y->B) * d.im;
    s1 += -other->fe * y->B - other->ff * y->G;
    s2 += -other->fe * y->G + other->ff * y->B;
  }
  // The bus's own terms, in the sign of the Jacobian's reactive row.
  (void)gii;
  const Complex di = delta[Ix(busPos)];
  total += (2 * e * bii - s1) * di.re + (2 * f * bii + s2) * di.im;
  return total;
}

void TNetworkKernel::ApplyBusVarChangeByBDoublePrime(TPowerSystem& ps, std::int32_t busPos, double deltaQ) {
  TBus* bus = ps.Bus(busPos);
  if (!bus) return;
  const std::int32_t n = ps.lvbus();
  ps.QMismatch.assign(Ix(n) + 1, 0.0);
  // Series susceptance of a connection's branch, 0 without one.
  auto seriesB = [](const TConnection* c) {
    TTRLine* line = c->TheLine();
    if (!line) return 0.0;
    double r = 0, x = 0;
    line->RXBeingUsed(r, x);
    const double a = r * r + x * x;
    return a != 0 ? x / a : 0.0;
  };
  auto counts = [](TBus* other) { return other && !other->IsSlack() && !other->GenLocalReg(); };
  const bool neighbourForm = ps.BPPMatrix && ps.BPPMatrix->SMBuilt;
  if (neighbourForm) {
    for (const TConnection* c = bus->conhd; c; c = c->next)
      if (counts(c->TheBus) && c->TheBus->fybspos >= 1 && c->TheBus->fybspos <= n)
        ps.QMismatch[Ix(c->TheBus->fybspos)] -= seriesB(c);
  } else {
    ps.QMismatch[Ix(busPos)] = -1;
    if (!ps.BPPMatrix) BuildBMatrices(ps, false, true, false);
    if (!ps.BPPMatrix) return;
    FillBDoublePrimeMatrix(ps, kBDoublePrimeMatrixType);
  }
  if (!ps.BPPMatrix->SMFactored) Factor(*ps.BPPMatrix);
  SolveWith(*ps.BPPMatrix, ps.QMismatch);
  double a = deltaQ;
  if (neighbourForm) {
    double sum = 0;
    for (const TConnection* c = bus->conhd; c; c = c->next) {
      const std::int32_t pos = c->TheBus ? c->TheBus->fybspos : 0;
      if (pos >= 1 && pos <= n) sum += (1 - ps.QMismatch[Ix(pos)]) * seriesB(c);
    }
    a = sum != 0 ? deltaQ / sum : 0;
    ps.QMismatch[Ix(busPos)] = 1;
  }
  for (std::int32_t k = 1; k <= n && Ix(k) < ps.QMismatch.size(); ++k) {
    TBus* b = ps.Bus(k);
    b->fvolt += a * ps.QMismatch[Ix(k)];
    b->ToRectangular();
  }
}

double TNetworkKernel::CalcOptimalMultiplier(TPowerSystem& ps) {
  auto& byIsland = SolutionInformationByIsland(ps);
  std::vector<std::vector<TBus*>> islands;
  std::vector<TIsland*> taking;
  for (TIsland* island : byIsland.Islands())
    if (!island->SolutionInformation().GivenUpSolving) {
      islands.push_back(island->IslandBuses);
      taking.push_back(island);
    }
  std::vector<double> multipliers;
  const double result = ::CalcOptimalMultiplier(ps, ps.BMismatch, islands, &multipliers);
  for (std::size_t k = 0; k < taking.size() && k < multipliers.size(); ++k)
    taking[k]->SolutionInformation().uOptMult = multipliers[k];
  return result;
}

void TNetworkKernel::CalculatePQAtFromToForAllLines(TPowerSystem& ps, bool dcMode) {
  ps.CalculatePQAtFromToForAllLines(dcMode);
}

bool TNetworkKernel::SolveDCAngles(TPowerSystem& ps) {
  const std::int32_t n = ps.lvbus();
  if (!ps.YBus.YBusBuilt) BuildYBus(ps);
  if (!ps.BPMatrix) BuildBMatrices(ps, true, false, true);
  if (!ps.BPMatrix) return false;
  CalcDCInjectionsForBusRange(1, n, ps, true);
  FillBPrimeMatrix(ps, kBPrimeMatrixType, true, false);
  TSparMat& bp = *ps.BPMatrix;
  std::int32_t errRow = 0, errPos = 0;
  bp.SMFactor(errRow, errPos);
  const std::int32_t dim = bp.n();
  TKsDVector rhs(dim);
  rhs.SetCount(dim);
  double* v = rhs.Vector();
  for (std::int32_t k = 0; k <= dim; ++k) v[k] = (k >= 1 && Ix(k) < ps.PMismatch.size()) ? -ps.PMismatch[Ix(k)] : 0;
  bp.SMForwrdKsD(rhs);
  bp.SMBackwrdKsD(rhs, errRow, errPos);
  ps.PMismatch.assign(Ix(dim) + 1, 0.0);
  for (std::int32_t k = 1; k <= dim; ++k) ps.PMismatch[Ix(k)] = std::isfinite(v[k]) ? v[k] : 0.0;
  SetVoltAngle(ps, ps.PMismatch, false);
  return ps.BPMatrixHasPhaseShifters && PhaseShifterCount(ps) > 0 && !CheckPhaseShifterLimitsFDPF(ps, true);
}

bool TNetworkKernel::DCLineFlowsWithExcessiveAngles(TPowerSystem& ps) { return ::DCLineFlowsWithExcessiveAngles(ps); }
