#include "powerflow/Mismatch.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/UiServices.h"
#include "powerflow/ConnectionBranch.h"

namespace {
inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }

constexpr double kNoMismatchYet = -9999;

double NowAsDays() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

void EnsureSize(BusComplex& v, std::int32_t n) {
  if (v.size() < Ix(n) + 1) v.resize(Ix(n) + 1, Complex{0, 0});
}
void EnsureSize(std::vector<double>& v, std::int32_t n) {
  if (v.size() < Ix(n) + 1) v.resize(Ix(n) + 1, 0);
}

// Stored single, computed in double.
inline void AddTo(float& member, double value) { member = static_cast<float>(member + value); }

// Current injected into the network at bus k: (Ir, Ii) of the Y-bus row times the voltages.
struct TRowCurrent {
  double ir, ii;
};

// The bus voltages in one contiguous array (e, f by position) for the row sums.
class TVoltageArray {
 public:
  explicit TVoltageArray(const TPowerSystem& ps) : ef_(2 * (Ix(ps.lvbus()) + 1), 0) {
    for (std::int32_t k = 1; k <= ps.lvbus(); ++k)
      if (const TBus* bus = ps.Bus(k)) {
        ef_[2 * Ix(k)] = bus->fe;
        ef_[2 * Ix(k) + 1] = bus->ff;
      }
  }
  double e(std::int32_t k) const { return ef_[2 * Ix(k)]; }
  double f(std::int32_t k) const { return ef_[2 * Ix(k) + 1]; }
  TRowCurrent Row(const TYBusStorage& y, std::int32_t k) const {
    double ir = 0, ii = 0;
    for (ybspnt el = y.YbsHd[Ix(k)]; el; el = el->Next) {
      const double ej = ef_[2 * Ix(el->Col)], fj = ef_[2 * Ix(el->Col) + 1];
      ir += ej * el->G - fj * el->B;
      ii += fj * el->G + ej * el->B;
    }
    return {ir, ii};
  }

 private:
  std::vector<double> ef_;
};

bool InRange(const TBus* bus, std::int32_t first, std::int32_t last) {
  return bus && bus->fybspos >= first && bus->fybspos <= last;
}

double VoltageEquation(TSolutionType type, double vset, const TBus* reg) {
  if (!reg) return 0;
  const double e = reg->fe, f = reg->ff;
  return type == stNRRect ? vset * vset - (e * e + f * f) : vset - std::sqrt(e * e + f * f);
}

// A bus whose reactive mismatch is a Q row (not a held voltage) for the records.
bool IsQBus(TBus& bus) { return bus.NotPVBus() || bus.HasAGenOnLineDropComp(false) || bus.fRegSlave; }

// Adds the active or reactive injections of the multi-terminal DC converters at their AC buses
// (slack buses excepted) to a decoupled mismatch vector.
void AddConverterInjections(TPowerSystem& ps, std::vector<double>& mismatch, bool reactive) {
  const std::int32_t n = ps.lvbus();
  for (auto& mt : ps.MultiTerminalDCList) {
    if (!mt) continue;
    for (const auto& owned : mt->ConverterList) {
      TMTDCConverter* conv = owned.get();
      TBus* bus = conv ? conv->ACBus : nullptr;
      if (!bus || bus->IsSlack() || bus->fvolt <= 0 || bus->fybspos < 1 || bus->fybspos > n) continue;
      double p = 0, q = 0;
      conv->StaticPQ(p, q);
      mismatch[Ix(bus->fybspos)] += (reactive ? q : p) / bus->fvolt;
    }
  }
}
}  // namespace

void CalcMismatchForBusRange(TSolutionType type, std::int32_t first, std::int32_t last, TPowerSystem& ps,
                             bool includeSlack) {
  const std::int32_t n = ps.lvbus();
  EnsureSize(ps.BMismatch, n);
  if (first < 1) first = 1;
  if (last > n) last = n;
  for (std::int32_t k = first; k <= last; ++k) ps.BMismatch[Ix(k)] = Complex{0, 0};
  const TYBusStorage& y = ps.YBus;
  if (!y.YBusBuilt || y.RowCount() < n) return;
  const bool fullTopology = ps.ConsolidationStatus == cstFullTopology && ps.getUseConsolidation();
  const bool dcMode = ps.DCPFMode();

  // Power drawn by DC lines and converters at buses of the range.
  for (std::int32_t d = 1; d <= ps.lvdc(); ++d) {
    TDCLine* dc = ps.DC(d);
    if (!dc) continue;
    for (TBus* bus : {dc->pRBus, dc->pIBus}) {
      if (!InRange(bus, first, last) || bus->IsSlack()) continue;
      double p = 0, q = 0;
      dc->StaticPQ(bus, dcMode, p, q);
      Complex& m = ps.BMismatch[Ix(bus->fybspos)];
      AddTo(m.re, -p);
      AddTo(m.im, -q);
    }
  }
  for (auto& mt : ps.MultiTerminalDCList) {
    if (!mt) continue;
    for (const auto& owned : mt->ConverterList) {
      TMTDCConverter* conv = owned.get();
      if (!conv || !InRange(conv->ACBus, first, last) || conv->ACBus->IsSlack()) continue;
      double p = 0, q = 0;
      conv->StaticPQ(p, q);
      Complex& m = ps.BMismatch[Ix(conv->ACBus->fybspos)];
      AddTo(m.re, -p);
      AddTo(m.im, -q);
    }
  }

  const TVoltageArray v(ps);
  for (std::int32_t k = first; k <= last; ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus || bus->fstatus == 0) continue;
    const bool slack = bus->IsSlack();
    if (slack && !includeSlack) continue;
    Complex& m = ps.BMismatch[Ix(k)];
    const TRowCurrent c = v.Row(y, k);
    const double ek = v.e(k), fk = v.f(k);
    AddTo(m.re, -bus->BLMW(false) + bus->BLDistMW(false) - (ek * c.ir + fk * c.ii));
    AddTo(m.im, -bus->BLMvr(false) + bus->BLDistMvr(false) - (fk * c.ir - ek * c.ii));
    TSwitchedSHunt* pvss = bus->PVSS(false);
    const bool shuntHolds = pvss && !pvss->fFakeGen;
    if ((!slack && bus->GenNumberOnline(false) > 0) || includeSlack || shuntHolds) {
      AddTo(m.re, bus->SumGenMW(false));
      if (bus->NotPVBus() || includeSlack || bus->GenLineDropCompSetMVAR() || fullTopology) {
        AddTo(m.im, bus->SumGenMVR(false));
      } else if (bus->fRegSlave) {
        AddTo(m.im, bus->VarInjectionAtSlave());
      } else if (pvss) {
        m.im = static_cast<float>(VoltageEquation(type, bus->PVBusVoltSet(), bus->PVRegBus(false)));
      } else {
        bus->GenAllocateVars(-static_cast<double>(m.im), true);
        m.im = static_cast<float>(VoltageEquation(type, bus->GenVoltSet(), bus->TheGenRegBus(false)));
      }
    }
    // In the full topology, flows on branches inside the bus's consolidated node leave it.
    if (fullTopology)
      for (TConnection* c = bus->conhd; c; c = c->next) {
        TTRLine* line = ConnectionBranch(c);
        if (!line || !c->TheBus || c->TheBus->fpNode != bus->fpNode) continue;
        double p = 0, q = 0;
        line->PQ(bus, p, q, false);
        AddTo(m.re, -p);
        AddTo(m.im, -q);
      }
  }
  ps.TimeCalMismatch = NowAsDays();
}

void StartMismatchRecord(mismtch& rec) {
  rec.pval = kNoMismatchYet;
  rec.qval = kNoMismatchYet;
  rec.pvval = 0;
  rec.max = 0;
}

void TakeBusMismatch(mismtch& rec, double& normSum, TBus& bus, std::int32_t pos, double p, double q) {
  const double aq = std::fabs(q), ap = std::fabs(p);
  if (IsQBus(bus)) {
    if (aq >= rec.qval) {
      rec.qval = aq;
      rec.qloc = pos;
    }
  } else if (aq >= rec.pvval) {
    rec.pvval = aq;
    rec.pvloc = pos;
  }
  if (ap >= rec.pval) {
    rec.pval = ap;
    rec.ploc = pos;
  }
  normSum += p * p + q * q;
}

void FinishMismatchRecord(mismtch& rec) {
  if (rec.pvval > rec.qval || rec.qloc == 0) {
    rec.qval = rec.pvval;
    rec.qloc = rec.pvloc;
  }
  rec.max = rec.pval > rec.qval ? rec.pval : rec.qval;
}

void UpdateMaxMismatch(TPowerSystem& ps, bool storeAsLast) {
  ps.NewMismatchNorm = 0;
  StartMismatchRecord(ps.Maxmis);
  if (!ps.YBus.YBusBuilt) return;
  double sum = 0;
  const std::int32_t n = std::min<std::int32_t>(ps.lvbus(), static_cast<std::int32_t>(ps.BMismatch.size()) - 1);
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    const Complex m = ps.BMismatch[Ix(k)];
    TakeBusMismatch(ps.Maxmis, sum, *bus, k, m.re, m.im);
  }
  FinishMismatchRecord(ps.Maxmis);
  ps.NewMismatchNorm = std::sqrt(sum);
  if (storeAsLast) ps.LastMismatchNorm = ps.NewMismatchNorm;
}

void CalcMismatch(TSolutionType type, TPowerSystem& ps, bool storeAsLast) {
  CalcMismatchForBusRange(type, 1, ps.lvbus(), ps, false);
  UpdateMaxMismatch(ps, storeAsLast);
}

void UpdateMaxPMismatch(TPowerSystem& ps) {
  mismtch& rec = ps.Maxmis;
  rec.pval = kNoMismatchYet;
  const std::int32_t n = std::min<std::int32_t>(ps.lvbus(), static_cast<std::int32_t>(ps.PMismatch.size()) - 1);
  for (std::int32_t k = 1; k <= n; ++k) {
    const double p = std::fabs(static_cast<float>(ps.PMismatch[Ix(k)]));
    if (p >= rec.pval) {
      rec.pval = p;
      rec.ploc = k;
    }
  }
  rec.max = rec.pval > rec.qval ? rec.pval : rec.qval;
}

void UpdateMaxQMismatch(TPowerSystem& ps) {
  mismtch& rec = ps.Maxmis;
  rec.qval = kNoMismatchYet;
  rec.pvval = 0;
  const std::int32_t n = std::min<std::int32_t>(ps.lvbus(), static_cast<std::int32_t>(ps.QMismatch.size()) - 1);
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    const double q = std::fabs(static_cast<float>(ps.QMismatch[Ix(k)]));
    const bool qBus =
        bus->NotPVBus() || bus->HasAGenOnLineDropComp(false) || (bus->RegHead != nullptr && bus->RegHead != bus);
    if (qBus) {
      if (q >= rec.qval) {
        rec.qval = q;
        rec.qloc = k;
      }
    } else if (q >= rec.pvval) {
      rec.pvval = q;
      rec.pvloc = k;
    }
  }
  if (rec.pvval > rec.qval) {
    rec.qval = rec.pvval;
    rec.qloc = rec.pvloc;
  }
  rec.max = rec.pval > rec.qval ? rec.pval : rec.qval;
}

void CalcFDPMismatch(TPowerSystem& ps) {
  const std::int32_t n = ps.lvbus();
  EnsureSize(ps.PMismatch, n);
  const TYBusStorage& y = ps.YBus;
  const bool built = y.YBusBuilt && y.RowCount() >= n;
  const TVoltageArray v(ps);
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    double& pm = ps.PMismatch[Ix(k)];
    pm = 0;
    if (!bus || bus->IsSlack() || bus->fstatus == 0 || !built) continue;
    const double vk = bus->fvolt;
    if (vk == 0) continue;
    const TRowCurrent c = v.Row(y, k);
    pm = (bus->BLMW(false) - bus->BLDistMW(false) + v.e(k) * c.ir + v.f(k) * c.ii) / vk;
    if (bus->GenNumberOnline(false) > 0) pm -= bus->SumGenMW(false) / vk;
  }
  const bool dcMode = ps.DCPFMode();
  for (std::int32_t d = 1; d <= ps.lvdc(); ++d) {
    TDCLine* dc = ps.DC(d);
    if (!dc || dc->fStatus != 1 || dc->MDC == 0) continue;
    for (TBus* bus : {dc->pRBus, dc->pIBus}) {
      if (!bus || bus->IsSlack() || bus->fvolt <= 0 || bus->fybspos < 1 || bus->fybspos > n) continue;
      double p = 0, q = 0;
      dc->StaticPQ(bus, dcMode, p, q);
      ps.PMismatch[Ix(bus->fybspos)] += p / bus->fvolt;
    }
  }
  AddConverterInjections(ps, ps.PMismatch, false);
  UpdateMaxPMismatch(ps);
  ps.TimeCalMismatch = NowAsDays();
}

void CalcFDQMismatch(TPowerSystem& ps) {
  const std::int32_t n = ps.lvbus();
  EnsureSize(ps.QMismatch, n);
  for (std::int32_t k = 1; k <= n; ++k) ps.QMismatch[Ix(k)] = 0;
  const bool dcMode = ps.DCPFMode();
  for (std::int32_t d = 1; d <= ps.lvdc(); ++d) {
    TDCLine* dc = ps.DC(d);
    if (!dc || dc->fStatus == 0 || dc->MDC == 0) continue;
    for (TBus* bus : {dc->pRBus, dc->pIBus}) {
      if (!bus || bus->fvolt <= 0 || bus->fybspos < 1 || bus->fybspos > n) continue;
      double p = 0, q = 0;
      dc->StaticPQ(bus, dcMode, p, q);
      ps.QMismatch[Ix(bus->fybspos)] += q / bus->fvolt;
    }
  }
  AddConverterInjections(ps, ps.QMismatch, true);
  const TYBusStorage& y = ps.YBus;
  const bool built = y.YBusBuilt && y.RowCount() >= n;
  const TVoltageArray v(ps);
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    double& qm = ps.QMismatch[Ix(k)];
    switch (bus->ReactiveEquationType()) {
      case pfetQ: {
        const double vk = bus->fvolt;
        if (vk == 0 || !built) break;
        const TRowCurrent c = v.Row(y, k);
        qm += (bus->BLMvr(false) - bus->BLDistMvr(false) + v.f(k) * c.ir - v.e(k) * c.ii) / vk;
        qm -= (bus->fRegSlave ? bus->VarInjectionAtSlave() : bus->SumGenMVR(false)) / vk;
        break;
      }
      case pfetV:
      case pfetR:
        if (bus->PVSS(false)) {
          const TBus* reg = bus->PVRegBus(false);
          qm = reg ? bus->PVBusVoltSet() - reg->fvolt : 0;
        } else {
          bus->GenAllocateVars(qm * bus->fvolt, true);
          const TBus* reg = bus->TheGenRegBus(false);
          qm = reg ? bus->GenVoltSet() - reg->fvolt : 0;
        }
        break;
      default: qm = 0; break;
    }
  }
  UpdateMaxQMismatch(ps);
  ps.TimeCalMismatch = NowAsDays();
}

void CalcFDMismatch(TPowerSystem& ps, double tolerance) {
  CalcFDPMismatch(ps);
  if (tolerance > ps.Maxmis.pval) CalcFDQMismatch(ps);
  ps.Maxmis.max = ps.Maxmis.pval > ps.Maxmis.qval ? ps.Maxmis.pval : ps.Maxmis.qval;
}

void CalcDCInjectionsForBusRange(std::int32_t first, std::int32_t last, TPowerSystem& ps, bool forSolution) {
  const std::int32_t n = ps.lvbus();
  EnsureSize(ps.PMismatch, n);
  if (first < 1) first = 1;
  if (last > n) last = n;
  const bool dcMode = true;
  for (std::int32_t k = first; k <= last; ++k) {
    TBus* bus = ps.Bus(k);
    double& pm = ps.PMismatch[Ix(k)];
    if (!bus) {
      pm = 0;
      continue;
    }
    if ((forSolution && bus->IsSlack()) || bus->fstatus == 0) {
      pm = bus->IsSlack() ? -bus->fangle : 0;
      continue;
    }
    pm = -bus->BLMW(dcMode) + bus->BLDistMW(dcMode) - bus->GetTotalShuntNomMW(forSolution);
    if (bus->GenNumberOnline(false) > 0) pm += bus->SumGenMW(dcMode);
  }
  if (forSolution) {
    for (TTRLine* line = ps.Lines; line; line = line->next) {
      if (!line->Energized()) continue;
      const double x = line->TotalXforDCPF();
      if (x == 0 || !std::isfinite(x)) continue;
      TBus* fb = line->pfbs;
      TBus* tb = line->ptbs;
      if (line->phase != 0) {
        const double shift = line->phase * std::numbers::pi / 180.0 / x;
        if (InRange(fb, first, last) && !fb->IsSlack()) ps.PMismatch[Ix(fb->fybspos)] += shift;
        if (InRange(tb, first, last) && !tb->IsSlack()) ps.PMismatch[Ix(tb->fybspos)] -= shift;
      }
      if (tb->IsSlack() && InRange(fb, first, last) && !fb->IsSlack()) ps.PMismatch[Ix(fb->fybspos)] += tb->fangle / x;
      if (fb->IsSlack() && InRange(tb, first, last) && !tb->IsSlack()) ps.PMismatch[Ix(tb->fybspos)] += fb->fangle / x;
    }
    for (std::int32_t d = 1; d <= ps.lvdc(); ++d) {
      TDCLine* dc = ps.DC(d);
      if (!dc || dc->fStatus == 0 || dc->MDC == 0) continue;
      for (TBus* bus : {dc->pRBus, dc->pIBus})
        if (InRange(bus, first, last) && !bus->IsSlack())
          ps.PMismatch[Ix(bus->fybspos)] -= dc->PDesiredIntoLine(bus, true);
    }
    for (auto& mt : ps.MultiTerminalDCList) {
      if (!mt) continue;
      for (const auto& owned : mt->ConverterList)
        if (TMTDCConverter* conv = owned.get(); conv && InRange(conv->ACBus, first, last) && !conv->ACBus->IsSlack())
          ps.PMismatch[Ix(conv->ACBus->fybspos)] -= conv->SetP;
    }
  }
  if (ps.BPMatrixHasPhaseShifters) {
    std::int32_t row = n;
    for (TTRLine* line = ps.Lines; line; line = line->next) {
      if (line->btype != kXFTypePhase || !line->pxf) continue;
      ++row;
      EnsureSize(ps.PMismatch, row);
      double& pm = ps.PMismatch[Ix(row)];
      pm = 0;
      const double x = line->TotalXforDCPF();
      TXFormer* xf = line->pxf.get();
      if (!line->Energized() || !xf->ActiveForControl(true) || xf->AtMaxTap() || xf->AtMinTap() ||
          xf->GetIsRadialPhaseShifter() || x == 0 || !std::isfinite(x))
        continue;
      pm = xf->MidRegValue() + line->phase * std::numbers::pi / 180.0 / x;
      if (line->pfbs->IsSlack())
        pm -= line->pfbs->fangle / x;
      else if (line->ptbs->IsSlack())
        pm += line->ptbs->fangle / x;
    }
  }
  ps.TimeCalMismatch = NowAsDays();
}

void CalcDCMismatchForBusRange(std::int32_t first, std::int32_t last, TPowerSystem& ps) {
  CalcDCInjectionsForBusRange(first, last, ps, false);
  const std::int32_t n = ps.lvbus();
  for (std::int32_t k = std::max<std::int32_t>(first, 1); k <= std::min(last, n); ++k)
    if (TBus* bus = ps.Bus(k)) ps.PMismatch[Ix(k)] -= bus->GetTotalLineMWFlow(true);
  UpdateMaxPMismatch(ps);
}

namespace {
std::string BusIdentification(const TPowerSystem& ps, std::int32_t pos, TIDType idStyle) {
  const TBus* bus = ps.Bus(pos);
  return bus ? bus->whoAmI(idStyle, false) : std::string("None");
}
std::string Caption(int n) {
  return GetLOGCaption("SolvePwr", "KsT_Log_NumberMaxPatbusMaxQatbus:" + std::to_string(n));
}
}  // namespace

std::string MaxMismatchText(const TPowerSystem& ps, TIDType idStyle, const mismtch& rec) {
  if (rec.ploc < 1 || rec.qloc < 1)
    return Caption(2) + FloatToStrWidth(0, 8, 3) + Caption(3) + "None" + Caption(4) + FloatToStrWidth(0, 8, 3) +
           Caption(5) + "None";
  const double base = CaseSystemMVABase();
  return Caption(2) + FloatToStrWidth(rec.pval * base, 8, 3) + Caption(3) + BusIdentification(ps, rec.ploc, idStyle) +
         Caption(4) + FloatToStrWidth(rec.qval * base, 8, 3) + Caption(5) + BusIdentification(ps, rec.qloc, idStyle);
}

void LogMismatchIteration(TPowerSystem& ps, TIDType idStyle) {
  AddToMessageLogWithColors(Caption(1) + IntToStrWidth(ps.nitr, 3) + MaxMismatchText(ps, idStyle, ps.Maxmis), clBlack,
                            clWhite, false);
}
