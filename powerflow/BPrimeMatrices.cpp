#include "powerflow/BPrimeMatrices.h"

#include <cmath>
#include <numbers>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/base/PowerFlowServices.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/containers/KsVector.h"
#include "foundation/matrix/SparMatN.h"
#include "platform/UiServices.h"
#include "powerflow/ConnectionBranch.h"
#include "powerflow/PowerFlowTypes.h"
#include "powerflow/YBusBuild.h"

bool PhaseShiftersChangedLimits = false;

namespace {
inline std::size_t Ix(std::int32_t i) { return static_cast<std::size_t>(i); }

bool IsPhaseShifterRow(const TTRLine& line) { return line.btype == kXFTypePhase && line.pxf != nullptr; }

TMatEle* Append(TSparMat& m, std::int32_t row, std::int32_t col, double value) {
  return m.Row(row).AddAtEnda(m.NewEle(row, col, value));
}

// The element (row, col), added with value 0 when missing.
TMatEle* Ensure(TSparMat& m, std::int32_t row, std::int32_t col) {
  if (TMatEle* e = m.SMGetMatrixElement(row, col)) return e;
  return m.SMAdd(row, col, 0.0, true);
}

void EnsureSymPair(TSparMat& m, std::int32_t a, std::int32_t b) {
  TMatEle* x = Ensure(m, a, b);
  TMatEle* y = Ensure(m, b, a);
  if (a != b) {
    x->sym = y;
    y->sym = x;
  }
}

void AddTo(TMatEle* e, double v) {
  if (e) e->value += v;
}

// Series susceptance b = x/(r^2+x^2), tap t, charging c, end shunts of a branch.
struct TBranchB {
  double b = 0, t = 1, c = 0, bf = 0, bt = 0;
};
TBranchB BranchB(const TTRLine& line) {
  TBranchB out;
  double r = 0, x = 0;
  line.RXBeingUsed(r, x);
  const double z = r * r + x * x;
  out.b = z != 0 ? x / z : 0;
  out.t = line.PRIVATE_TapRat == 0 ? 1.0 : line.PRIVATE_TapRat;
  out.c = line.c();
  out.bf = line.bf();
  out.bt = line.bt();
  return out;
}

bool ControlledPhaseShifter(TTRLine& line, bool useGlobalFlags) {
  TXFormer* xf = line.pxf.get();
  return line.Energized() && xf && xf->ActiveForControl(useGlobalFlags) && !xf->AtMaxTap() && !xf->AtMinTap() &&
         !xf->GetIsRadialPhaseShifter();
}
}  // namespace

std::int32_t PhaseShifterCount(const TPowerSystem& ps) {
  std::int32_t count = 0;
  for (TTRLine* line = ps.Lines; line; line = line->next)
    if (IsPhaseShifterRow(*line)) ++count;
  return count;
}

void ResetXFTapPosInBMatrix(TPowerSystem& ps) {
  for (TTRLine* line = ps.Lines; line; line = line->next)
    if (line->pxf) {
      line->pxf->TapPosInBMatrix = 0;
      line->pxf->JacBPDiag = nullptr;
      line->pxf->JacBPFrom = nullptr;
      line->pxf->JacBPTo = nullptr;
    }
}

void FreeBMatrices(TPowerSystem& ps, bool freeBPMatrix, bool freeBPPMatrix) {
  const std::int32_t rows = ps.YBus.RowCount();
  if (freeBPMatrix && ps.BPMatrix) {
    ResetXFTapPosInBMatrix(ps);
    for (std::int32_t r = 1; r <= rows; ++r)
      for (ybspnt e = ps.YBus.YbsHd[Ix(r)]; e; e = e->Next) e->BPLink = nullptr;
    ps.BPMatrix.reset();
  }
  if (freeBPPMatrix && ps.BPPMatrix) {
    for (std::int32_t r = 1; r <= rows; ++r)
      for (ybspnt e = ps.YBus.YbsHd[Ix(r)]; e; e = e->Next) e->BPPLink = nullptr;
    ps.BPPMatrix.reset();
  }
}

void BuildBMatrices(TPowerSystem& ps, bool buildBPMatrix, bool buildBPPMatrix, bool includePhaseShifters) {
  if (!buildBPMatrix && !buildBPPMatrix) return;
  EnsureYBus(ps);
  PFSetTheRegGensSSs(ps);
  ResetXFTapPosInBMatrix(ps);
  ps.BPMatrixHasPhaseShifters = includePhaseShifters;
  ps.BPMatrixHasDFACTS = true;
  const std::int32_t n = ps.lvbus();
  if (buildBPMatrix) {
    FreeBMatrices(ps, true, false);
    ps.BPMatrix = std::make_unique<TSparMat>(n + (includePhaseShifters ? PhaseShifterCount(ps) : 0), 1);
  }
  if (buildBPPMatrix) {
    FreeBMatrices(ps, false, true);
    ps.BPPMatrix = std::make_unique<TSparMat>(n, 0);
  }
  const TYBusStorage& y = ps.YBus;
  for (std::int32_t r = 1; r <= n; ++r)
    for (ybspnt e = y.YbsHd[Ix(r)]; e; e = e->Next) {
      if (buildBPMatrix) e->BPLink = Append(*ps.BPMatrix, r, e->Col, e->B);
      if (buildBPPMatrix) e->BPPLink = Append(*ps.BPPMatrix, r, e->Col, e->B);
    }
  // Partners of the Y-bus pairs are partners in the B matrices too.
  for (std::int32_t r = 1; r <= n; ++r)
    for (ybspnt e = y.YbsHd[Ix(r)]; e; e = e->Next) {
      if (!e->Partner) continue;
      if (buildBPMatrix && e->BPLink && e->Partner->BPLink)
        static_cast<TMatEle*>(e->BPLink)->sym = static_cast<TMatEle*>(e->Partner->BPLink);
      if (buildBPPMatrix && e->BPPLink && e->Partner->BPPLink)
        static_cast<TMatEle*>(e->BPPLink)->sym = static_cast<TMatEle*>(e->Partner->BPPLink);
    }
  if (buildBPMatrix && includePhaseShifters) {
    TSparMat& m = *ps.BPMatrix;
    std::int32_t p = n;
    for (TTRLine* line = ps.Lines; line; line = line->next) {
      if (!IsPhaseShifterRow(*line)) continue;
      ++p;
      TXFormer* xf = line->pxf.get();
      xf->TapPosInBMatrix = p;
      xf->JacBPDiag = Append(m, p, p, 1.0);
      if (!line->pfbs || !line->ptbs) continue;
      const std::int32_t f = line->pfbs->fybspos, t = line->ptbs->fybspos;
      TMatEle* a = Append(m, p, f, 0.0);
      TMatEle* b = Append(m, f, p, 0.0);
      a->sym = b;
      b->sym = a;
      xf->JacBPFrom = a;
      TMatEle* c = Append(m, p, t, 0.0);
      TMatEle* d = Append(m, t, p, 0.0);
      c->sym = d;
      d->sym = c;
      xf->JacBPTo = c;
    }
  }
  if (buildBPMatrix) ps.BPMatrix->SMSetDiag();
  if (buildBPPMatrix) {
    TSparMat& m = *ps.BPPMatrix;
    m.SMSetDiag();
    for (std::int32_t k = 1; k <= n; ++k) {
      TBus* reg = ps.Bus(k);
      if (!reg || !reg->RegBuses) continue;
      m.Row(k).FillPriority = 1;
      bool allRadialToReg = true;
      for (TRegBus* s = reg->RegBuses; s; s = s->next) {
        TBus* sb = s->TheBus;
        if (!sb) continue;
        const std::int32_t sp = sb->fybspos;
        EnsureSymPair(m, sp, k);
        for (TRegBus* t = reg->RegBuses; t; t = t->next) {
          TBus* tb = t->TheBus;
          if (!tb) continue;
          if (tb != sb) EnsureSymPair(m, sp, tb->fybspos);
          for (TConnection* c = tb->conhd; c; c = c->next)
            if (c->TheBus && c->TheBus != sb) EnsureSymPair(m, sp, c->TheBus->fybspos);
        }
        if (sb->ACRadialBusTo() != reg) allRadialToReg = false;
      }
      if (allRadialToReg) m.Row(k).FillPriority = 0;
      if (reg->RegSSBus && reg->RegSSBus != reg) EnsureSymPair(m, k, reg->RegSSBus->fybspos);
    }
  }
  if (buildBPMatrix) ps.BPMatrix->SMAddFillTinney2();
  if (buildBPPMatrix) ps.BPPMatrix->SMAddFillTinney2();
}

void FillBPrimeMatrix(TPowerSystem& ps, int theMatrixType, bool useGlobalFlags, bool frozenGens) {
  if (!ps.BPMatrix) return;
  TSparMat& m = *ps.BPMatrix;
  m.TheMatrixType = theMatrixType;
  m.SMReset();
  m.SMZeroOut();
  const std::int32_t n = ps.lvbus();
  auto diag = [&](std::int32_t pos) -> TMatEle* { return (pos >= 1 && pos <= m.n()) ? m.Row(pos).diag : nullptr; };
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    if (bus->fstatus == 0 || (!frozenGens && bus->SlackOrDead()))
      if (TMatEle* d = diag(k)) d->value = 1;
  }
  if (frozenGens) {
    const double base = CaseSystemMVABase();
    for (std::int32_t g = 1; g <= ps.lvgen(); ++g) {
      TGen* gen = ps.Gen(g);
      if (!gen || !gen->TheBus || !gen->Online(false)) continue;
      const double x = static_cast<double>(gen->private_ZX) + gen->stepX;
      if (x == 0 || gen->TheBase <= 0) continue;
      AddTo(diag(gen->TheBus->fybspos), -gen->TheBase / (base * x));
    }
  }
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    const double b = line->InvXForDCPD(theMatrixType);
    line->CachedInvXForDCPD = b;
    if (!line->FullyClosed() || !line->pfbs || !line->ptbs) continue;
    const bool fs = line->pfbs->IsSlack(), ts = line->ptbs->IsSlack();
    if (frozenGens || !fs) AddTo(diag(line->pfbs->fybspos), -b);
    if (frozenGens || !ts) AddTo(diag(line->ptbs->fybspos), -b);
    if (frozenGens || (!fs && !ts)) {
      if (line->ybsf) AddTo(static_cast<TMatEle*>(line->ybsf->BPLink), b);
      if (line->ybst) AddTo(static_cast<TMatEle*>(line->ybst->BPLink), b);
    }
  }
  if (ps.BPMatrixHasPhaseShifters)
    for (TTRLine* line = ps.Lines; line; line = line->next) {
      if (!IsPhaseShifterRow(*line)) continue;
      TXFormer* xf = line->pxf.get();
      auto* pd = static_cast<TMatEle*>(xf->JacBPDiag);
      auto* pf = static_cast<TMatEle*>(xf->JacBPFrom);
      auto* pt = static_cast<TMatEle*>(xf->JacBPTo);
      if (!pd) continue;
      const double x = line->TotalXforDCPF();
      if (!ControlledPhaseShifter(*line, useGlobalFlags) || x == 0 || !std::isfinite(x)) {
        pd->value = 1;
        for (TMatEle* e : {pf, pt})
          if (e) {
            e->value = 0;
            if (e->sym) e->sym->value = 0;
          }
        continue;
      }
      pd->value = -1 / x;
      if (pf && !line->pfbs->IsSlack()) {
        pf->value = 1 / x;
        if (pf->sym) pf->sym->value = 1 / x;
      }
      if (pt && !line->ptbs->IsSlack()) {
        pt->value = -1 / x;
        if (pt->sym) pt->sym->value = -1 / x;
      }
    }
  ps.BPMatrixFrozenGens = frozenGens;
  m.SMBuilt = true;
}

void FillBDoublePrimeMatrix(TPowerSystem& ps, int theMatrixType) {
  std::vector<std::int8_t> types(Ix(ps.lvbus()) + 1, pfetD);
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k)
    if (TBus* bus = ps.Bus(k)) types[Ix(k)] = static_cast<std::int8_t>(bus->ReactiveEquationType());
  FillBDoublePrimeMatrix(ps, theMatrixType, types);
}

void FillBDoublePrimeMatrix(TPowerSystem& ps, int theMatrixType, const std::vector<std::int8_t>& types) {
  if (!ps.BPPMatrix) return;
  TSparMat& m = *ps.BPPMatrix;
  const std::int32_t n = ps.lvbus();
  std::vector<std::int8_t> type(Ix(n) + 1, pfetD);
  for (std::int32_t k = 1; k <= n && Ix(k) < types.size(); ++k) type[Ix(k)] = types[Ix(k)];
  m.TheMatrixType = theMatrixType;
  m.SMReset();
  m.SMZeroOut();
  auto diag = [&](std::int32_t pos) -> TMatEle* { return (pos >= 1 && pos <= m.n()) ? m.Row(pos).diag : nullptr; };
  for (std::int32_t k = 1; k <= n; ++k) {
    TBus* bus = ps.Bus(k);
    TMatEle* d = diag(k);
    if (!bus || !d) continue;
    if (bus->SlackOrDead() || bus->fstatus == 0) {
      d->value = 1;
    } else if (type[Ix(k)] == pfetQ) {
      d->value = bus->GetTotCapB() + bus->BLDerivative(5, false);
      double x = 0;
      if (bus->GenLineDropCompdQdV(x) && bus->fvolt != 0) d->value += x / bus->fvolt;
    } else if (type[Ix(k)] == pfetV) {
      d->value = 1;
    } else if (type[Ix(k)] == pfetR) {
      d->value = 0.01f;
      if (TBus* r = bus->PVRegBus(false))
        if (TMatEle* e = m.SMGetMatrixElement(k, r->fybspos)) e->value = 1;
    }
  }
  auto isQ = [&](const TBus* bus) { return bus && type[Ix(bus->fybspos)] == pfetQ && !bus->IsSlack(); };
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    if (!line->FullyClosed() || !line->pfbs || !line->ptbs) continue;
    const TBranchB v = BranchB(*line);
    if (isQ(line->pfbs)) {
      AddTo(diag(line->pfbs->fybspos), -v.b / (v.t * v.t) + v.c / 2 + v.bf);
      if (!line->ptbs->IsSlack() && line->ybsf) AddTo(static_cast<TMatEle*>(line->ybsf->BPPLink), v.b / v.t);
    }
    if (isQ(line->ptbs)) {
      AddTo(diag(line->ptbs->fybspos), -v.b + v.c / 2 + v.bt);
      if (!line->pfbs->IsSlack() && line->ybst) AddTo(static_cast<TMatEle*>(line->ybst->BPPLink), v.b / v.t);
    }
  }
  for (std::int32_t k = 1; k <= ps.lvdc(); ++k) {
    TDCLine* dc = ps.DC(k);
    if (!dc || dc->fStatus == 0 || dc->MDC == 0) continue;
    if (isQ(dc->pRBus)) AddTo(diag(dc->pRBus->fybspos), -dc->dQdVRect());
    if (isQ(dc->pIBus)) AddTo(diag(dc->pIBus->fybspos), -dc->dQdVInv());
  }
  for (auto& mt : ps.MultiTerminalDCList) {
    if (!mt) continue;
    for (const auto& conv : mt->ConverterList)
      if (conv && isQ(conv->ACBus)) AddTo(diag(conv->ACBus->fybspos), -conv->dQdV());
  }
  // Slave regulators: the slave's row less f times the reactive rows of its group's PV buses.
  std::vector<double> w(Ix(n) + 1, 0);
  for (std::int32_t r = 1; r <= n; ++r) {
    TBus* reg = ps.Bus(r);
    if (!reg) continue;
    for (TRegBus* s = reg->RegBuses; s; s = s->next) {
      TBus* slave = s->TheBus;
      if (!slave || !slave->fRegSlave || !slave->PVGen_Old()) continue;
      for (TRegBus* t = reg->RegBuses; t; t = t->next) {
        TBus* tb = t->TheBus;
        if (!tb || !tb->PVGen_Old()) continue;
        w[Ix(tb->fybspos)] += tb->GetTotCapB();
        for (TConnection* c = tb->conhd; c; c = c->next) {
          TTRLine* line = ConnectionBranch(c);
          if (!line || !line->FullyClosed() || !c->TheBus) continue;
          const TBranchB v = BranchB(*line);
          w[Ix(tb->fybspos)] += line->pfbs == tb ? -v.b / (v.t * v.t) + v.c / 2 + v.bf : -v.b + v.c / 2 + v.bt;
          w[Ix(c->TheBus->fybspos)] += v.b / v.t;
        }
      }
      const double f = slave->IncrementalVarInjectionAtSlave(reg, 1.0);
      for (TMatEle* e = m.Row(slave->fybspos).Head; e; e = e->next) {
        if (e->col < 1 || e->col > n) continue;
        e->value -= f * w[Ix(e->col)];
        w[Ix(e->col)] = 0;
      }
      std::fill(w.begin(), w.end(), 0.0);
    }
  }
  m.SMBuilt = true;
}

void ClearBPrimeMismatchVector(TPowerSystem& ps, std::vector<double>* vector, int sizeMode) {
  std::vector<double>& v = vector ? *vector : ps.PMismatch;
  std::int32_t size = ps.lvbus();
  if (sizeMode == 0)
    size = ps.BPMatrix ? ps.BPMatrix->n() : ps.lvbus() + PhaseShifterCount(ps);
  else if (sizeMode == 2)
    size = ps.lvbus() + PhaseShifterCount(ps);
  v.assign(Ix(size) + 1, 0.0);
}

bool CheckPhaseShifterLimitsFDPF(TPowerSystem& ps, bool log) {
  bool result = true;
  std::int32_t p = ps.lvbus();
  auto logLine = [&](const std::string& text) {
    if (log) AddToMessageLogWithColors(text, clBlack, clWhite, true);
  };
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    if (!IsPhaseShifterRow(*line)) continue;
    ++p;
    TXFormer* xf = line->pxf.get();
    if (!line->Energized() || !xf->ActiveForControl(true) || xf->GetIsRadialPhaseShifter()) continue;
    const double dp = Ix(p) < ps.PMismatch.size() ? ps.PMismatch[Ix(p)] : 0.0;
    double phi = line->phase + dp * 180.0 / std::numbers::pi;
    const std::string id = line->whoAmI(idNum, false);
    if (dp == 0) {
      line->CalculatePQAtFromTo(true);
      const double flow = line->MW(line->pfbs, true);
      if (xf->AtMaxTap() && flow < xf->MidRegValue()) {
        phi = (static_cast<double>(xf->fTapMax) + xf->fTapMin) / 2;
        logLine(GetLOGCaption("FDPF", "KsT_Log_PhaseShifterforBackingOffMaxLimit:1") + id +
                GetLOGCaption("FDPF", "KsT_Log_PhaseShifterforBackingOffMaxLimit:2"));
        result = false;
      } else if (xf->AtMinTap() && flow > xf->MidRegValue()) {
        phi = (static_cast<double>(xf->fTapMax) + xf->fTapMin) / 2;
        logLine(GetLOGCaption("FDPF", "KsT_Log_PhaseShifterforBackingOffMinLimit:1") + id +
                GetLOGCaption("FDPF", "KsT_Log_PhaseShifterforBackingOffMinLimit:2"));
        result = false;
      }
    }
    if (phi > xf->fTapMax || phi < xf->fTapMin) {
      const bool high = phi > xf->fTapMax;
      phi = high ? xf->fTapMax : xf->fTapMin;
      logLine(GetLOGCaption("FDPF", "KsT_Log_PhaseShifterforAtLimit:1") + id +
              GetLOGCaption("FDPF", "KsT_Log_PhaseShifterforAtLimit:2") + (high ? "Max" : "Min") +
              GetLOGCaption("FDPF", "KsT_Log_PhaseShifterforAtLimit:3"));
      result = false;
    }
    line->ChangePhaseAndUpdateYBus(phi, &ps.YBus);
  }
  if (!result) {
    logLine("");
    PhaseShiftersChangedLimits = true;
  }
  return result;
}

float dThetadPFFFBDC(TPowerSystem& ps, TBus* bus) {
  if (!bus || !ps.BPMatrix || !ps.BPMatrix->SMFactored) return 0;
  const std::int32_t pos = bus->fybspos;
  TSparMat& m = *ps.BPMatrix;
  if (pos < 1 || pos > m.n()) return 0;
  ClearBPrimeMismatchVector(ps, nullptr, 0);
  TKsDVector b(m.n());
  b.SetCount(m.n());
  double* x = b.Vector();
  for (std::int32_t i = 0; i <= m.n(); ++i) x[i] = 0;
  x[pos] = -1;
  m.SMFactorPathAdd(pos, true);
  m.SMFastForwrdKsD(b, false, nullptr);
  m.SMFastBackwrdKsD(b);
  m.SMFactorPathDestroy();
  for (std::int32_t i = 1; i <= m.n(); ++i) ps.PMismatch[Ix(i)] = b.Vector()[i];
  return static_cast<float>(ps.PMismatch[Ix(pos)]);
}
