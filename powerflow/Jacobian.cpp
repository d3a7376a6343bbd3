#include "powerflow/Jacobian.h"

#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "foundation/matrix/SparMatN.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/FileUtils.h"
#include "powerflow/BPrimeMatrices.h"
#include "powerflow/PowerFlowTypes.h"
#include "powerflow/YBusBuild.h"

namespace {
inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }

// Dead or slack buses contribute no column to other rows.
bool NoColumn(const TBus* bus) { return !bus || bus->SlackOrDead(); }

// Voltages and column flags in contiguous arrays for the row walks.
struct TFillData {
  std::vector<double> e, f, v;
  std::vector<std::uint8_t> noColumn;
  explicit TFillData(TPowerSystem& ps) {
    const std::size_t n = Ix(ps.lvbus()) + 1;
    e.assign(n, 0);
    f.assign(n, 0);
    v.assign(n, 0);
    noColumn.assign(n, 1);
    for (std::int32_t k = 1; k <= ps.lvbus(); ++k)
      if (TBus* bus = ps.Bus(k)) {
        e[Ix(k)] = bus->fe;
        f[Ix(k)] = bus->ff;
        v[Ix(k)] = bus->fvolt;
        noColumn[Ix(k)] = NoColumn(bus) ? 1 : 0;
        bus->E_UsedInJacobianCreation = static_cast<float>(bus->fe);
        bus->F_UsedInJacobianCreation = static_cast<float>(bus->ff);
      }
  }
};

inline void Add(float& x, double v) { x = static_cast<float>(x + v); }

// Fill preparation common to both forms: structure present, every block zero.
TBusJacobianMatrix& PrepareFill(TPowerSystem& ps) {
  if (!ps.BJacobian || !ps.BJacobian->Built() || ps.BJacobian->Size() != ps.lvbus()) BuildJacobianStructure(ps);
  ps.BJacobian->ZeroBlocks();
  return *ps.BJacobian;
}

void FinishFill(TPowerSystem& ps, CoorType form) {
  ps.JFactored = false;
  ps.BJacobian->SetStatus(false, false, form);
  ps.JacobianType = form;
  ps.ForceJacobianPut = false;
}

// Terms of a DC line or converter drawing power at bus (a = dQ/dV, b = dP/dV).
void AddDCTerms(TPowerSystem& ps, TBus* bus, double a, double b, bool rect) {
  if (!bus || !bus->NotPVBus() || bus->fybspos < 1 || bus->fybspos > ps.lvbus()) return;
  BJacPnt d = ps.BJacobian->Diag(bus->fybspos);
  if (!d) return;
  if (rect) {
    const double v = bus->fvolt;
    if (v == 0) return;
    Add(d->b.ll, -(bus->fe / v) * a);
    Add(d->b.lr, -(bus->ff / v) * a);
    Add(d->b.ul, -(bus->fe / v) * b);
    Add(d->b.ur, -(bus->ff / v) * b);
  } else {
    Add(d->b.lr, a);
    Add(d->b.ur, b);
  }
}

void AddDCLines(TPowerSystem& ps, bool rect) {
  for (std::int32_t k = 1; k <= ps.lvdc(); ++k) {
    TDCLine* dc = ps.DC(k);
    if (!dc || dc->MDC == 0) continue;
    if (rect ? !dc->Energized() : dc->fStatus == 0) continue;
    AddDCTerms(ps, dc->pRBus, dc->dQdVRect(), dc->dPdVRect(), rect);
    AddDCTerms(ps, dc->pIBus, dc->dQdVInv(), dc->dPdVInv(), rect);
  }
  for (auto& mt : ps.MultiTerminalDCList) {
    if (!mt) continue;
    for (const auto& conv : mt->ConverterList)
      if (conv) AddDCTerms(ps, conv->ACBus, conv->dQdV(), conv->dPdV(), rect);
  }
}

// A slave's second equation is its own reactive row combined with w times the negated
// reactive rows of every PV generator bus regulating the same bus.
void CombineSlaveRows(TPowerSystem& ps, const TFillData& d, bool rect) {
  std::vector<SWRJacBlock>& w = ps.BFacSwr;
  const std::int32_t n = ps.lvbus();
  if (w.size() < Ix(n) + 1) w.resize(Ix(n) + 1);
  bool anySlave = false;
  for (std::int32_t r = 1; r <= n && !anySlave; ++r)
    if (TBus* bus = ps.Bus(r))
      for (TRegBus* s = bus->RegBuses; s; s = s->next)
        if (s->TheBus && s->TheBus->fRegSlave) anySlave = true;
  if (!anySlave) return;
  for (std::int32_t k = 0; k <= n; ++k) w[Ix(k)] = SWRJacBlock{};
  const TYBusStorage& y = ps.YBus;
  for (std::int32_t r = 1; r <= n; ++r) {
    TBus* reg = ps.Bus(r);
    if (!reg) continue;
    for (TRegBus* s = reg->RegBuses; s; s = s->next) {
      TBus* slave = s->TheBus;
      if (!slave || !slave->fRegSlave || !slave->PVGen_Old()) continue;
      const double share = slave->IncrementalVarInjectionAtSlave(reg, 1.0);
      for (TRegBus* t = reg->RegBuses; t; t = t->next) {
        TBus* tb = t->TheBus;
        if (!tb || !tb->PVGen_Old()) continue;
        const std::int32_t tp = tb->fybspos;
        if (tp < 1 || tp > n) continue;
        const ybspnt diag = y.YbsDg[Ix(tp)];
        if (!diag) continue;
        SWRJacBlock& wt = w[Ix(tp)];
        if (rect) {
          const double e = d.e[Ix(tp)], f = d.f[Ix(tp)];
          wt.ll += -2 * e * diag->B + tb->BLDerivative(2, false);
          wt.lr += -2 * f * diag->B + tb->BLDerivative(3, false);
          double s1 = 0, s2 = 0;
          for (ybspnt el = y.YbsHd[Ix(tp)]; el; el = el->Next) {
            if (el == diag) continue;
            const std::int32_t k = el->Col;
            w[Ix(k)].ll -= e * el->B - f * el->G;
            w[Ix(k)].lr -= e * el->G + f * el->B;
            s1 += -d.e[Ix(k)] * el->B - d.f[Ix(k)] * el->G;
            s2 += -d.e[Ix(k)] * el->G + d.f[Ix(k)] * el->B;
          }
          wt.ll += s1;
          wt.lr -= s2;
        } else {
          const double vt = d.v[Ix(tp)];
          wt.lr += -2 * vt * diag->B + tb->BLDerivative(5, false);
          double sa = 0, sb = 0;
          for (ybspnt el = y.YbsHd[Ix(tp)]; el; el = el->Next) {
            if (el == diag) continue;
            const std::int32_t k = el->Col;
            const double dd = el->GcosBsin * d.v[Ix(k)] * vt;
            sa += dd;
            if (!d.noColumn[Ix(k)]) w[Ix(k)].ll -= dd;
            sb += -el->BcosGsin * d.v[Ix(k)];
            if (!d.noColumn[Ix(k)]) w[Ix(k)].lr -= vt * el->BcosGsin;
          }
          wt.ll += sa;
          wt.lr += sb;
        }
      }
      const std::int32_t sp = slave->fybspos;
      for (BJacPnt p = ps.BJacobian->Head(sp); p; p = p->next) {
        SWRJacBlock& wc = w[Ix(p->col)];
        if (rect) {
          Add(p->b.ll, share * wc.ll);
          Add(p->b.lr, share * wc.lr);
        } else {
          Add(p->b.ll, -share * wc.ll);
          Add(p->b.lr, -share * wc.lr);
        }
        wc.ll = wc.lr = 0;
      }
      // Scratch entries outside the slave's row are cleared too, so none carries over.
      for (std::int32_t k = 0; k <= n; ++k) w[Ix(k)] = SWRJacBlock{};
    }
  }
}
}  // namespace

void BuildJacobianStructure(TPowerSystem& ps) {
  EnsureYBus(ps);
  if (!ps.BJacobian) ps.BJacobian = std::make_unique<TBusJacobianMatrix>(0, &ps);
  ps.BJacobian->BuildAndAddFills();
}

void GatherReactiveEquationTypes(TPowerSystem& ps, std::vector<std::int8_t>& types) {
  types.assign(Ix(ps.lvbus()) + 1, pfetD);
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k)
    if (TBus* bus = ps.Bus(k)) types[Ix(k)] = static_cast<std::int8_t>(bus->ReactiveEquationType());
}

void FillRectangularJacobian(TPowerSystem& ps) {
  std::vector<std::int8_t> types;
  GatherReactiveEquationTypes(ps, types);
  FillRectangularJacobian(ps, types);
}

void FillRectangularJacobian(TPowerSystem& ps, const std::vector<std::int8_t>& types) {
  TBusJacobianMatrix& jac = PrepareFill(ps);
  const TFillData d(ps);
  const TYBusStorage& y = ps.YBus;
  const std::int32_t n = ps.lvbus();
  for (std::int32_t i = 1; i <= n; ++i) {
    TBus* bus = ps.Bus(i);
    BJacPnt dj = jac.Diag(i);
    const ybspnt ydiag = y.YbsDg[Ix(i)];
    if (!bus || !dj || !ydiag) continue;
    if (bus->fstatus == 0 || bus->SlackOrDead()) {
      dj->b.ul = -1;
      dj->b.lr = -1;
      continue;
    }
    const int type = Ix(i) < types.size() ? types[Ix(i)] : static_cast<int>(pfetD);
    const double e = d.e[Ix(i)], f = d.f[Ix(i)];
    JacBlock& D = dj->b;
    D.ul = static_cast<float>(-2 * e * ydiag->G - bus->BLDerivative(0, false));
    D.ur = static_cast<float>(-2 * f * ydiag->G - bus->BLDerivative(1, false));
    if (type == pfetQ) {
      D.ll = static_cast<float>(2 * e * ydiag->B - bus->BLDerivative(2, false));
      D.lr = static_cast<float>(2 * f * ydiag->B - bus->BLDerivative(3, false));
      double x = 0;
      if (bus->GenLineDropCompdQdV(x)) {
        const double v = std::sqrt(e * e + f * f);
        if (v > 0) {
          Add(D.ll, x * e / v);
          Add(D.lr, x * f / v);
        }
      }
    } else if (type == pfetV) {
      D.ll = static_cast<float>(-2 * e);
      D.lr = static_cast<float>(-2 * f);
    } else if (type == pfetR) {
      D.ll = -0.003f;
      D.lr = -0.002f;
      if (bus->RegBusBJac)
        if (const TBus* r = bus->PVRegBus(false)) {
          bus->RegBusBJac->b.ll = static_cast<float>(-2 * r->fe);
          bus->RegBusBJac->b.lr = static_cast<float>(-2 * r->ff);
        }
    }
    double s1 = 0, s2 = 0;
    for (ybspnt el = y.YbsHd[Ix(i)]; el; el = el->Next) {
      if (el == ydiag) continue;
      const std::int32_t k = el->Col;
      const double ek = d.e[Ix(k)], fk = d.f[Ix(k)], g = el->G, b = el->B;
      s1 += -ek * b - fk * g;
      s2 += -ek * g + fk * b;
      if (d.noColumn[Ix(k)] || !el->JacLink) continue;
      JacBlock& o = static_cast<BJacPnt>(el->JacLink)->b;
      o.ul = static_cast<float>(-e * g - f * b);
      o.ur = static_cast<float>(e * b - f * g);
      if (type == pfetQ) {
        o.ll = o.ur;
        o.lr = -o.ul;
      }
    }
    Add(D.ul, s2);
    Add(D.ur, s1);
    if (type == pfetQ) {
      Add(D.ll, -s1);
      Add(D.lr, s2);
    }
  }
  AddDCLines(ps, true);
  CombineSlaveRows(ps, d, true);
  FinishFill(ps, ctRect);
}

void FillPolarJacobian(TPowerSystem& ps) {
  std::vector<std::int8_t> types;
  GatherReactiveEquationTypes(ps, types);
  FillPolarJacobian(ps, types);
}

void FillPolarJacobian(TPowerSystem& ps, const std::vector<std::int8_t>& types) {
  TBusJacobianMatrix& jac = PrepareFill(ps);
  SetYBusFields(ps);
  const TFillData d(ps);
  const TYBusStorage& y = ps.YBus;
  const std::int32_t n = ps.lvbus();
  for (std::int32_t i = 1; i <= n; ++i) {
    TBus* bus = ps.Bus(i);
    BJacPnt dj = jac.Diag(i);
    const ybspnt ydiag = y.YbsDg[Ix(i)];
    if (!bus || !dj || !ydiag) continue;
    if (bus->fstatus == 0 || bus->SlackOrDead()) {
      dj->b.ul = 1;
      dj->b.lr = 1;
      continue;
    }
    const int type = Ix(i) < types.size() ? types[Ix(i)] : static_cast<int>(pfetD);
    const double vi = d.v[Ix(i)];
    JacBlock& D = dj->b;
    double ul = 0, ur = 2 * vi * ydiag->G + bus->BLDerivative(4, false), ll = 0, lr = 0;
    if (type == pfetQ) {
      lr = -2 * vi * ydiag->B + bus->BLDerivative(5, false);
      double x = 0;
      if (bus->GenLineDropCompdQdV(x)) lr -= x;
    } else if (type == pfetV) {
      lr = 1;
    } else if (type == pfetR) {
      lr = 0.01f;
      if (bus->RegBusBJac) {
        bus->RegBusBJac->b.ll = 0;
        bus->RegBusBJac->b.lr = 1;
      }
    }
    for (ybspnt el = y.YbsHd[Ix(i)]; el; el = el->Next) {
      if (el == ydiag) continue;
      const std::int32_t k = el->Col;
      const double a = el->GcosBsin, b = el->BcosGsin, vk = d.v[Ix(k)];
      const double dd = -b * vk * vi;
      ul -= dd;
      ur += a * vk;
      if (type == pfetQ) {
        ll += a * vk * vi;
        lr += -b * vk;
      }
      if (d.noColumn[Ix(k)] || !el->JacLink) continue;
      JacBlock& o = static_cast<BJacPnt>(el->JacLink)->b;
      o.ul = static_cast<float>(dd);
      o.ur = static_cast<float>(a * vi);
      if (type == pfetQ) {
        o.ll = static_cast<float>(-a * vk * vi);
        o.lr = static_cast<float>(-vi * b);
      }
    }
    D.ul = static_cast<float>(ul);
    D.ur = static_cast<float>(ur);
    if (type == pfetQ) D.ll = static_cast<float>(ll);
    if (type == pfetQ || type == pfetV || type == pfetR) D.lr = static_cast<float>(lr);
  }
  AddDCLines(ps, false);
  CombineSlaveRows(ps, d, false);
  FinishFill(ps, ctPolar);
}

bool FactorAndSolveJacobian(TPowerSystem& ps, BusComplex& b, bool showErrorMessages) {
  if (!ps.BJacobian || !ps.BJacobian->Built()) return true;
  ps.BJacobian->BFactorF(ps.BFacSwr, b, ps.JFactored);
  bool zeroDet = false;
  ps.BJacobian->BBackwrd(b, showErrorMessages, zeroDet);
  return zeroDet;
}

bool SolveFactoredJacobian(TPowerSystem& ps, BusComplex& b, bool showErrorMessages) {
  if (!ps.BJacobian || !ps.BJacobian->Factored()) return true;
  ps.BJacobian->BForwrd(b);
  bool zeroDet = false;
  ps.BJacobian->BBackwrd(b, showErrorMessages, zeroDet);
  return zeroDet;
}

bool JacobianSetRegBusBJac(TPowerSystem& ps) {
  bool any = false;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    const bool hasGens = bus->gens && !bus->gens->empty();
    if (!hasGens && !bus->PVSS(true)) continue;
    TBus* r = bus->PVRegBusIgnoreAVR(false);
    if (!r) continue;
    if (r == bus) {
      bus->RegBusBJac = nullptr;
      continue;
    }
    any = true;
    if (!bus->RegBusBJac || bus->RegBusBJac->col != r->fybspos) {
      BJacPnt p = JacobianFindElement(ps, k, r->fybspos);
      if (!p)
        if (TBus* r2 = bus->PVRegBus(true)) p = JacobianFindElement(ps, k, r2->fybspos);
      bus->RegBusBJac = p;
    }
  }
  return any;
}

std::int32_t ValidJacobianStructure(TPowerSystem& ps, bool fullJacobian, bool forDCPF) {
  const std::int32_t n = ps.lvbus();
  if (fullJacobian) {
    if (!ps.BJacobian || !ps.BJacobian->HasBeenBuilt()) return n;
    std::int32_t count = 0;
    std::vector<std::uint8_t> mark(Ix(n) + 1, 0);
    for (std::int32_t k = 1; k <= n; ++k) {
      TBus* reg = ps.Bus(k);
      if (!reg || !reg->RegBuses) continue;
      for (TRegBus* s = reg->RegBuses; s; s = s->next)
        if (s->TheBus)
          for (BJacPnt p = ps.BJacobian->Head(s->TheBus->fybspos); p; p = p->next) mark[Ix(p->col)] = 1;
      for (TRegBus* t = reg->RegBuses; t; t = t->next) {
        TBus* tb = t->TheBus;
        if (!tb) continue;
        if (!tb->fRegSlave && !tb->RegBusBJac && tb->ZBRBus != reg) ++count;
        if (tb->fybspos < 1 || tb->fybspos > n || !mark[Ix(tb->fybspos)]) ++count;
      }
      std::fill(mark.begin(), mark.end(), 0);
    }
    for (std::int32_t k = 1; k <= n; ++k) {
      TBus* bus = ps.Bus(k);
      if (!bus || !bus->PVSS(false)) continue;
      TBus* r = bus->PVRegBus(false);
      if (r && r != bus && !JacobianFindElement(ps, k, r->fybspos)) ++count;
    }
    return count;
  }
  if (forDCPF) {
    return (ps.BPMatrix && ps.BPMatrix->n() == n + PhaseShifterCount(ps)) ? 0 : 1;
  }
  if (!ps.BPMatrix || !ps.BPPMatrix) return 1;
  std::int32_t count = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* reg = ps.Bus(k);
    if (!reg) continue;
    for (TRegBus* s = reg->RegBuses; s; s = s->next)
      if (s->TheBus && !ps.BPPMatrix->SMGetMatrixElement(s->TheBus->fybspos, k)) ++count;
    if (reg->PVSS(false)) {
      TBus* r = reg->PVRegBus(false);
      if (r && r != reg && !ps.BPPMatrix->SMGetMatrixElement(k, r->fybspos)) ++count;
    }
  }
  return count;
}

BJacPnt JacobianFindElement(const TPowerSystem& ps, std::int32_t row, std::int32_t col) {
  if (!ps.BJacobian || !ps.BJacobian->HasBeenBuilt() || row < 1 || row > ps.lvbus()) return nullptr;
  return ps.BJacobian->Find(row, col);
}

double JacobianDeterminant(TPowerSystem& ps) {
  std::vector<std::int8_t> types;
  GatherReactiveEquationTypes(ps, types);
  return JacobianDeterminant(ps, types);
}

double JacobianDeterminant(TPowerSystem& ps, const std::vector<std::int8_t>& types) {
  FillPolarJacobian(ps, types);
  ps.BJacobian->BFactor(ps.BFacSwr, ps.JFactored);
  double det = 1;
  for (std::int32_t k = 1; k <= ps.BJacobian->Size(); ++k)
    if (BJacPnt d = ps.BJacobian->Diag(k))
      det *= static_cast<double>(d->b.ul) * d->b.lr - static_cast<double>(d->b.ur) * d->b.ll;
  return det;
}

std::string JacobianBusTypeText(TBus& bus) {
  if (bus.IsDead()) return "Dead ";
  if (bus.IsSlack()) return "Slack";
  return " " + bus.GetCat().substr(0, 2) + "  ";
}

namespace {
std::string IntW(std::int32_t v, int w) { return IntToStrWidth2(v, w); }

std::string ExpText(double v) {
  // Seven significant digits, the exponent with its sign and no leading zeros.
  if (v == 0) return "0.000000E+0";
  int exp10 = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  double mant = v / std::pow(10.0, exp10);
  std::string m = FloatToStrWidthUS(mant, 0, 6);
  if (m == "10.000000" || m == "-10.000000") {
    ++exp10;
    m = FloatToStrWidthUS(mant / 10, 0, 6);
  }
  return m + "E" + (exp10 < 0 ? "-" : "+") + std::to_string(exp10 < 0 ? -exp10 : exp10);
}
}  // namespace

bool WriteJacobianFile(TTextFile& f, const std::string& idFileName, std::int32_t n, int fileType, int form,
                       TPowerSystem& ps) {
  if (form == 1)
    FillRectangularJacobian(ps);
  else
    FillPolarJacobian(ps);
  bool ok = true;
  if (!idFileName.empty()) {
    TTextFile idf;
    idf.Assign(idFileName);
    if (!idf.Rewrite()) return false;
    ok = idf.WriteLn(" ---------------- Bus -------------------     ---- Jacobian ---") && ok;
    ok = idf.WriteLn(" Number   Name     Type  Voltage   Angle(Deg)    P-Row//Angle-Column     Q/V-Row//Voltage-Column") &&
         ok;
    for (std::int32_t p = 1; p <= n; ++p) {
      TBus* bus = ps.Bus(p);
      if (!bus) continue;
      ok = idf.WriteLn(IntW(bus->fnum, 6) + "    " + bus->fname + " " + JacobianBusTypeText(*bus) + " " +
                       FloatToStrWidthUS(bus->fvolt, 7, 4) + "  " +
                       FloatToStrWidthUS(bus->fangle * 180.0 / 3.14159265358979323846, 7, 2) + "    " + IntW(p, 8) +
                       "   " + IntW(p + n, 8)) &&
           ok;
    }
    ok = idf.Close() && ok;
  }
  if (fileType == 1 || fileType == 3) {
    ok = f.WriteLn("Jac = sparse(" + std::to_string(2 * n) + ");") && ok;
  } else {
    std::int32_t s = 0;
    for (std::int32_t k = 1; k <= ps.lvbus() && s == 0; ++k)
      if (TBus* bus = ps.Bus(k); bus && bus->IsSlack()) s = k;
    ok = f.WriteLn(IntW(s, 5) + " " + IntW(s, 5) + " 1.000000") && ok;
    ok = f.WriteLn(IntW(s + n, 5) + " " + IntW(s + n, 5) + " 1.000000") && ok;
  }
  for (std::int32_t i = 1; i <= n; ++i)
    for (BJacPnt p = ps.BJacobian->Head(i); p; p = p->next) {
      const std::int32_t c = p->col;
      const struct {
        std::int32_t r, c;
        float v;
      } vals[4] = {{i, c, p->b.ul}, {i, c + n, p->b.ur}, {i + n, c, p->b.ll}, {i + n, c + n, p->b.lr}};
      if (fileType == 1 || fileType == 3) {
        for (const auto& x : vals)
          if (std::fabs(x.v) > 5e-6)
            ok = f.WriteLn("Jac(" + std::to_string(x.r) + "," + std::to_string(x.c) + ")=" +
                           (fileType == 1 ? FloatToStrWidthUS(x.v, 10, 5) : ExpText(x.v)) + ";") &&
                 ok;
      } else {
        if (p->b.ul == 0 && p->b.ur == 0 && p->b.ll == 0 && p->b.lr == 0) continue;
        for (const auto& x : vals)
          if (std::fabs(x.v) > 5e-7)
            ok = f.WriteLn(IntW(x.r, 5) + " " + IntW(x.c, 5) + " " + FloatToStrWidthUS(x.v, 12, 6)) && ok;
      }
    }
  return ok;
}
