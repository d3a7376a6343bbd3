#include "powerflow/VoltageUpdate.h"

#include <cmath>
#include <deque>
#include <numbers>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "foundation/containers/KsVector.h"
#include "foundation/math/ClampsAndFlags.h"
#include "foundation/matrix/SparMatN.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/ConnectionBranch.h"

namespace {
inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }
constexpr double kPi = std::numbers::pi;

// Magnitude and angle from e and f (angle 0 at the origin).
void SetPolarFromRect(TBus& bus) {
  bus.fvolt = std::sqrt(bus.fe * bus.fe + bus.ff * bus.ff);
  bus.fangle = (bus.fe == 0 && bus.ff == 0) ? 0 : std::atan2(bus.ff, bus.fe);
}
// A correction that is not a number (a singular solve) moves nothing: no NaN reaches a bus.
inline double Finite(double x) { return std::isfinite(x) ? x : 0.0; }

void SetRectFromPolar(TBus& bus) {
  bus.fe = bus.fvolt * std::cos(bus.fangle);
  bus.ff = bus.fvolt * std::sin(bus.fangle);
}
}  // namespace


void AddVolt(TPowerSystem& ps, const BusComplex& dx) {
  const std::int32_t n = std::min<std::int32_t>(ps.lvbus(), static_cast<std::int32_t>(dx.size()) - 1);
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    double angle = bus->fangle + Finite(dx[Ix(k)].re);
    double v = bus->fvolt + Finite(dx[Ix(k)].im);
    if (v < 0) {
      v = -v;
      angle += kPi;
    }
    bus->fvolt = v;
    bus->fangle = NormalizeAngle(angle);
  }
}

double AddVoltR(TPowerSystem& ps, const BusComplex& dx, double u, bool clamp, bool alsoConvertToPolar) {
  const std::int32_t n = std::min<std::int32_t>(ps.lvbus(), static_cast<std::int32_t>(dx.size()) - 1);
  if (clamp) {
    double a = 0;
    for (std::int32_t k = 1; k <= n; ++k)
      a = std::max({a, std::fabs(Finite(dx[Ix(k)].re)), std::fabs(Finite(dx[Ix(k)].im))});
    if (a * u > 0.25) u = 0.25 / a;
  }
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    bus->fe -= u * Finite(dx[Ix(k)].re);
    bus->ff -= u * Finite(dx[Ix(k)].im);
    if (alsoConvertToPolar) SetPolarFromRect(*bus);
  }
  return u;
}

void AddVoltAngle(TPowerSystem& ps, const std::vector<double>& dx) {
  const std::int32_t n = std::min<std::int32_t>(ps.lvbus(), static_cast<std::int32_t>(dx.size()) - 1);
  for (std::int32_t k = 1; k <= n; ++k)
    if (TBus* bus = ps.Bus(k)) bus->fangle = NormalizeAngle(bus->fangle + Finite(dx[Ix(k)]));
}

void SetVoltAngle(TPowerSystem& ps, const std::vector<double>& theAngle, bool doAngleMod) {
  const std::int32_t n = std::min<std::int32_t>(ps.lvbus(), static_cast<std::int32_t>(theAngle.size()) - 1);
  for (std::int32_t k = 1; k <= n; ++k)
    if (TBus* bus = ps.Bus(k)) bus->fangle = doAngleMod ? AngleMod2Pi(theAngle[Ix(k)]) : theAngle[Ix(k)];
}

void AddVoltMag(TPowerSystem& ps, const std::vector<double>& dx) {
  const std::int32_t n = std::min<std::int32_t>(ps.lvbus(), static_cast<std::int32_t>(dx.size()) - 1);
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    // A regulated bus takes the setpoint of its group's master regulator.
    TBus* master = nullptr;
    for (TRegBus* r = bus->RegBuses; r && !master; r = r->next)
      if (r->TheBus && !r->TheBus->fRegSlave) master = r->TheBus;
    if (master)
      bus->fvolt = master->GenVoltSet();
    else
      bus->fvolt += Finite(dx[Ix(k)]);
  }
}

void ConvertToPolar(TPowerSystem& ps, std::int32_t first, std::int32_t last, bool justGens) {
  for (std::int32_t k = std::max<std::int32_t>(first, 1); k <= last; ++k) {
    TBus* bus = nullptr;
    if (justGens) {
      TGen* gen = ps.Gen(k);
      if (!gen) continue;
      bus = gen->TheBus;
    } else {
      if (k > ps.lvbus()) break;
      bus = ps.Bus(k);
    }
    if (bus) SetPolarFromRect(*bus);
  }
}

void ConvertToRectangular(TPowerSystem& ps, std::int32_t first, std::int32_t last) {
  for (std::int32_t k = std::max<std::int32_t>(first, 1); k <= std::min(last, ps.lvbus()); ++k)
    if (TBus* bus = ps.Bus(k)) SetRectFromPolar(*bus);
}

bool DCLineFlowsWithExcessiveAngles(TPowerSystem& ps) {
  for (TTRLine* line = ps.Lines; line; line = line->next)
    if (line->Energized() && std::fabs(line->pfbs->fangle - line->ptbs->fangle) > 2 * kPi) return true;
  return false;
}

void CalThePVBusOutput(TPowerSystem& ps, std::int32_t first, std::int32_t last, int gtype) {
  const bool dcMode = ps.DCPFMode();
  for (std::int32_t k = std::max<std::int32_t>(first, 1); k <= std::min(last, ps.lvbus()); ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    if (gtype != 3 || bus->IsSlack()) bus->GenCalcOutput(k, gtype, dcMode);
    if (gtype != 3) bus->SSPVSetOutput();
  }
}

void SetToFlatStart(TPowerSystem& ps, bool reSetGens, bool forDCPowerFlow, bool resetVoltagesAndAngles, bool,
                    bool, bool) {
  const std::int32_t n = ps.lvbus();
  if (reSetGens) {
    for (std::int32_t k = 1; k <= n; ++k)
      if (TBus* bus = ps.Bus(k)) bus->SetSetOffAVR(false, true);
    const bool dc = ps.DCPFMode();
    for (std::int32_t g = 1; g <= ps.lvgen(); ++g) {
      TGen* gen = ps.Gen(g);
      if (!gen) continue;
      if (dc)
        gen->mvr = 0;
      else if (gen->Online(false))
        gen->mvr = static_cast<float>(ClampToRange(gen->mvr, gen->PRIVATE_minvar, gen->PRIVATE_maxvar));
    }
  }
  if (resetVoltagesAndAngles)
    for (std::int32_t k = 1; k <= n; ++k) {
      TBus* bus = ps.Bus(k);
      if (!bus || bus->fstatus == 0) continue;
      if (forDCPowerFlow || !bus->IsSlack()) {
        bus->fvolt = 1;
        SetRectFromPolar(*bus);
      }
    }
  // Angles from phase shifts, outward from the slack buses, the smallest shift winning.
  std::deque<TBus*> queue;
  for (std::int32_t k = 1; k <= n; ++k)
    if (TBus* bus = ps.Bus(k)) {
      bus->fExamined = false;
      bus->ftempfieldSingle = 0;
      if (bus->IsSlack()) {
        bus->fExamined = true;
        queue.push_back(bus);
      }
    }
  while (!queue.empty()) {
    TBus* x = queue.front();
    queue.pop_front();
    for (TConnection* c = x->conhd; c; c = c->next) {
      TTRLine* line = ConnectionBranch(c);
      TBus* y = c->TheBus;
      if (!line || !y || y == x) continue;
      double cand = x->ftempfieldSingle;
      if (std::fabs(line->phase) >= 1e-4) cand = (y == line->ptbs) ? cand - line->phase : cand + line->phase;
      const float candidate = static_cast<float>(cand);
      if (y->fExamined) {
        if (std::fabs(candidate) < std::fabs(y->ftempfieldSingle)) {
          y->ftempfieldSingle = candidate;
          queue.push_back(y);
        }
      } else {
        y->ftempfieldSingle = candidate;
        y->fExamined = true;
        queue.push_back(y);
      }
    }
  }
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus || bus->IsSlack() || !bus->pIsland || !bus->pIsland->slack) continue;
    double a = bus->pIsland->slack->fangle + static_cast<float>(bus->ftempfieldSingle * kPi / 180.0);
    if (a > kPi) a -= 2 * kPi;
    if (a < -kPi) a += 2 * kPi;
    bus->fangle = a;
    SetRectFromPolar(*bus);
  }
  if (!forDCPowerFlow) {
    for (std::int32_t k = 1; k <= n; ++k) {
      TBus* bus = ps.Bus(k);
      if (!bus || bus->IsSlack() || bus->fstatus == 0 || !bus->PVGen_Old()) continue;
      if (TBus* reg = bus->TheGenRegBus(false)) {
        reg->fvolt = bus->GenVoltSet();
        SetRectFromPolar(*reg);
        reg->ZBRBusListSetVolt(reg->fvolt, reg->fangle);
      }
      bus->fvolt = bus->GenVoltSet();
      SetRectFromPolar(*bus);
    }
    // Buses joined by near-zero impedance take one magnitude.
    const double zbr = 40.004 * TTavSolutionOptions::getZBRThreshold();
    for (int pass = 0; pass < 5; ++pass)
      for (TTRLine* line = ps.Lines; line; line = line->next) {
        if (!line->FullyClosed() || !line->pfbs || !line->ptbs) continue;
        if (std::fabs(line->r()) >= zbr || std::fabs(line->x()) >= zbr) continue;
        TBus* fb = line->pfbs;
        TBus* tb = line->ptbs;
        if (fb->fvolt == tb->fvolt) continue;
        if (fb->fvolt != 1 && fb->fstatus == 1) {
          tb->fvolt = fb->fvolt;
          SetRectFromPolar(*tb);
        } else if (tb->fstatus == 1) {
          fb->fvolt = tb->fvolt;
          SetRectFromPolar(*fb);
        }
      }
  }
  ps.SetPnodePointers(false, false);
  ps.CalculatePQAtFromToForAllLines(true);
  CalThePVBusOutput(ps, 1, n, 2);
}

void LinearSolveBusListVoltages(TPowerSystem& ps, std::vector<TBus*>& buses) {
  for (std::size_t i = buses.size(); i-- > 0;) {
    TBus* bus = buses[i];
    if (!bus || bus->IsSlack()) {
      buses.erase(buses.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (bus->fstatus == 0) {
      bus->fvolt = 1;
      bus->fangle = 0;
      bus->fe = 1;
      bus->ff = 0;
      buses.erase(buses.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (buses.empty()) return;
  const TYBusStorage& y = ps.YBus;
  if (!y.YBusBuilt) return;
  const std::int32_t m = static_cast<std::int32_t>(buses.size());
  std::vector<std::int32_t> number(Ix(ps.lvbus()) + 1, 0);
  for (std::int32_t j = 1; j <= m; ++j) {
    const std::int32_t pos = buses[Ix(j - 1)]->fybspos;
    if (pos >= 1 && pos <= ps.lvbus()) number[Ix(pos)] = j;
  }
  TSparMat a(2 * m, 0);
  TKsDVector rhsVector(2 * m);
  rhsVector.SetCount(2 * m);
  double* rhs = rhsVector.Vector();
  for (std::int32_t i = 0; i <= 2 * m; ++i) rhs[i] = 0;
  for (std::int32_t j = 1; j <= m; ++j) {
    TBus* bus = buses[Ix(j - 1)];
    const std::int32_t pos = bus->fybspos;
    rhs[2 * j - 1] = bus->SumGenMW(true) - bus->BLGetNominalMW(false);
    if (!bus->IsPVBus()) rhs[2 * j] = bus->SumGenMVR(true) - bus->BLGetNominalMvr(false);
    if (pos < 1 || pos > y.RowCount()) continue;
    for (ybspnt e = y.YbsHd[Ix(pos)]; e; e = e->Next) {
      const std::int32_t t = e->Col <= ps.lvbus() ? number[Ix(e->Col)] : 0;
      if (t > 0) {
        a.SMSetValue(2 * j - 1, 2 * t - 1, e->G, true, false, true);
        a.SMSetValue(2 * j - 1, 2 * t, -e->B, true, false, true);
        a.SMSetValue(2 * j, 2 * t - 1, e->B, true, false, true);
        a.SMSetValue(2 * j, 2 * t, e->G, true, false, true);
      } else if (const TBus* other = ps.Bus(e->Col)) {
        rhs[2 * j - 1] -= e->G * other->fe - e->B * other->ff;
        rhs[2 * j] -= e->B * other->fe + e->G * other->ff;
      }
    }
  }
  a.SMAddFillTinney2();
  a.SMSetDiag();
  std::int32_t errRow = 0, errPos = 0;
  a.SMFactor(errRow, errPos);
  a.SMForwrdKsD(rhsVector);
  a.SMBackwrdKsD(rhsVector, errRow, errPos);
  for (std::int32_t j = 1; j <= m; ++j) {
    TBus* bus = buses[Ix(j - 1)];
    bus->fe = rhs[2 * j - 1];
    bus->ff = rhs[2 * j];
    SetPolarFromRect(*bus);
  }
}

void NotifyOfNewSolution(TPowerSystem& ps) {
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    line->StatusJustChangedSet(false);
    line->ByPassJustChangedSet(false);
  }
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k)
    if (TBus* bus = ps.Bus(k)) {
      bus->SetBusStatusJustChanged(false);
      bus->BusVoltagePhasorUpdatedOnReadAuxSet(false);
    }
  for (TBus* bus : ps.NonPnodeList)
    if (bus) {
      bus->SetBusStatusJustChanged(false);
      bus->BusVoltagePhasorUpdatedOnReadAuxSet(false);
    }
}
