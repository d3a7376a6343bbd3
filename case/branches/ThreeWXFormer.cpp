#include "case/branches/ThreeWXFormer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"

T3WXFormer::T3WXFormer() = default;

T3WXFormer::T3WXFormer(double tpsr, double tpsx, double tstr, double tstx, double ttpr, double ttpx, double tapNomPri,
                       double tapNomSec, double tapNomTer, double tapPri, double tapSec, double tapTer,
                       double nomVPri, double nomVSec, double nomVTer, TTRLine* priXF, TTRLine* secXF,
                       TTRLine* terXF, const std::string& id, double magG, double magB, bool)
    : psr(static_cast<float>(tpsr)),
      psx(static_cast<float>(tpsx)),
      str(static_cast<float>(tstr)),
      stx(static_cast<float>(tstx)),
      tpr(static_cast<float>(ttpr)),
      tpx(static_cast<float>(ttpx)),
      magnetG(static_cast<float>(magG)),
      magnetB(static_cast<float>(magB)),
      NomVpri(static_cast<float>(nomVPri)),
      NomVsec(static_cast<float>(nomVSec)),
      NomVter(static_cast<float>(nomVTer)),
      TapPri(static_cast<float>(tapPri)),
      TapSec(static_cast<float>(tapSec)),
      TapTer(static_cast<float>(tapTer)),
      TapNomPri(static_cast<float>(tapNomPri)),
      TapNomSec(static_cast<float>(tapNomSec)),
      TapNomTer(static_cast<float>(tapNomTer)),
      PriXF(priXF),
      SecXF(secXF),
      TerXF(terXF) {
  // The windings keep the circuits they were made with: callers that build a transformer
  // around existing branches decide when those take its identifier (ShareID, PostCreate).
  SetID(id);
  for (TTRLine* w : {PriXF, SecXF, TerXF})
    if (w) w->xf3w = this;
}

T3WXFormer::~T3WXFormer() {
  for (TTRLine* w : {PriXF, SecXF, TerXF})
    if (w && w->xf3w == this) w->xf3w = nullptr;
}

namespace {
bool TrimmedChar(char c) { return static_cast<unsigned char>(c) <= ' '; }
// Before the options are read the base is 0: the case's own base stands in.
double SystemBase() {
  const double b = GetSystemMVABase();
  return b > 0 ? b : CaseSystemMVABase();
}
double NomKV(const TBus* b) { return b ? b->fnomvoltage : 0.0; }
// The case's Y-bus of a winding, or an unbuilt one so that a change is stored without an update.
TYBusStorage& YBusOf(const TTRLine& w) {
  static thread_local TYBusStorage unbuilt;
  TYBusStorage* y = w.CaseYBus();
  return y ? *y : unbuilt;
}
}  // namespace

std::string T3WXFormer::NormalID(const std::string& id) {
  std::string s = id.substr(0, std::min<std::size_t>(id.size(), 2));
  if (s.empty()) return s;
  while (!s.empty() && TrimmedChar(s.back())) s.pop_back();
  while (!s.empty() && TrimmedChar(s.front())) s.erase(s.begin());
  while (s.size() < 2) s.insert(s.begin(), ' ');
  return s;
}

void T3WXFormer::SetID(const std::string& id) {
  if (const std::string s = NormalID(id); !s.empty()) ID = s;
}

void T3WXFormer::ShareID(const std::string& id) {
  SetID(id);
  for (TTRLine* w : {PriXF, SecXF, TerXF})
    if (w) w->circuit = ID;
}

TTRLine* T3WXFormer::Winding(int w) const { return w == 0 ? PriXF : w == 1 ? SecXF : w == 2 ? TerXF : nullptr; }

TBus* T3WXFormer::GetStarBus() const {
  for (const TTRLine* w : {PriXF, SecXF, TerXF})
    if (w && w->pfbs) return w->ptbs;
  return nullptr;
}

TBus* T3WXFormer::GetStarBusGeneral() const {
  for (const TTRLine* w : {PriXF, SecXF}) {
    if (!w) continue;
    for (TBus* b : {w->ptbs, w->pfbs})
      if (b && b->IsStarBus()) return b;
  }
  if (!PriXF || !SecXF) return nullptr;
  const auto endOfSecondary = [&](const TBus* b) { return b && (b == SecXF->pfbs || b == SecXF->ptbs); };
  if (endOfSecondary(PriXF->pfbs)) return PriXF->pfbs;
  if (endOfSecondary(PriXF->ptbs)) return PriXF->ptbs;
  return nullptr;
}

void T3WXFormer::GetBusesLinesInOrder(TBus*& high, TBus*& mid, TBus*& low, TTRLine*& highLine, TTRLine*& midLine,
                                      TTRLine*& lowLine) const {
  const TBus* star = GetStarBusGeneral();
  const auto farEnd = [&](const TTRLine* w) -> TBus* {
    if (!w) return nullptr;
    return w->pfbs == star ? w->ptbs : w->pfbs;
  };
  high = farEnd(PriXF), mid = farEnd(SecXF), low = farEnd(TerXF);
  highLine = PriXF, midLine = SecXF, lowLine = TerXF;
  const auto swapIfGreater = [](TBus*& a, TTRLine*& la, TBus*& b, TTRLine*& lb) {
    if (NomKV(b) > NomKV(a)) {
      std::swap(a, b);
      std::swap(la, lb);
    }
  };
  swapIfGreater(high, highLine, mid, midLine);
  if (!TerXF) {
    low = nullptr;
    lowLine = nullptr;
    return;
  }
  swapIfGreater(mid, midLine, low, lowLine);
  swapIfGreater(high, highLine, mid, midLine);
}

void T3WXFormer::GetBusNums(std::int32_t& pri, std::int32_t& sec, std::int32_t& ter, std::string& id) const {
  const auto num = [](const TTRLine* w) { return w && w->pfbs ? w->pfbs->num() : 0; };
  pri = num(PriXF);
  sec = num(SecXF);
  ter = num(TerXF);
  id = ID;
}

void T3WXFormer::StarImpedance(int w, double& r, double& x) const {
  const double rps = psr, rst = str, rtp = tpr, xps = psx, xst = stx, xtp = tpx;
  switch (w) {
    case 0:
      r = (rps + rtp - rst) / 2, x = (xps + xtp - xst) / 2;
      return;
    case 1:
      r = (rps + rst - rtp) / 2, x = (xps + xst - xtp) / 2;
      return;
    default:
      r = (rtp + rst - rps) / 2, x = (xtp + xst - xps) / 2;
  }
}

double T3WXFormer::StarTapRatio(int w) const {
  const double tap = w == 0 ? TapPri : w == 1 ? TapSec : TapTer;
  const double fixed = w == 0 ? TapNomPri : w == 1 ? TapNomSec : TapNomTer;
  const double kv = w == 0 ? NomVpri : w == 1 ? NomVsec : NomVter;
  const TTRLine* line = Winding(w);
  const double bus = line ? NomKV(line->pfbs) : 0.0;
  const double t = (tap + fixed - 1) * kv / bus;
  return std::isfinite(t) && t != 0 ? t : tap + fixed - 1;  // no terminal voltage: the per-unit tap
}

double T3WXFormer::PairBase(int pair) const {
  const double b = pair == 0 ? tbaseps : pair == 1 ? tbasets : tbasept;
  return b > 0 ? b : SystemBase();
}

void T3WXFormer::UpdateImpedanceFrom2WXfr() {
  if (!PriXF || !SecXF || !TerXF) return;
  psr = PriXF->r() + SecXF->r();
  psx = PriXF->x() + SecXF->x();
  tpr = TerXF->r() + PriXF->r();
  tpx = TerXF->x() + PriXF->x();
  str = SecXF->r() + TerXF->r();
  stx = SecXF->x() + TerXF->x();
  double g = 0, b = 0;
  for (const TTRLine* w : {PriXF, SecXF, TerXF})
    if (w->pxf) g += w->pxf->magnetG, b += w->pxf->magnetB;
  magnetG = static_cast<float>(g);
  magnetB = static_cast<float>(b);
}

void T3WXFormer::Get3WTapsFrom2WRecords() {
  float* taps[] = {&TapPri, &TapSec, &TapTer};
  float* fixed[] = {&TapNomPri, &TapNomSec, &TapNomTer};
  const float kvs[] = {NomVpri, NomVsec, NomVter};
  for (int w = 0; w < 3; ++w) {
    const TTRLine* line = Winding(w);
    if (!line || !line->pxf) continue;
    *fixed[w] = line->pxf->FixedTapFrom;
    const double t = static_cast<double>(line->taprat()) * NomKV(line->pfbs) / kvs[w] - *fixed[w] + 1;
    if (std::isfinite(t)) *taps[w] = static_cast<float>(t);
  }
}

void T3WXFormer::UpdateYBusR() {
  for (int w = 0; w < 3; ++w)
    if (TTRLine* line = Winding(w)) {
      double r = 0, x = 0;
      StarImpedance(w, r, x);
      line->ChangeRAndUpdateYBus(r);
    }
}

void T3WXFormer::UpdateYBusX() {
  for (int w = 0; w < 3; ++w)
    if (TTRLine* line = Winding(w)) {
      double r = 0, x = 0;
      StarImpedance(w, r, x);
      line->ChangeXAndUpdateYBus(x);
    }
}

void T3WXFormer::UpdateYBusRXandTapRatiosAfterChanges() {
  const float fixed[] = {TapNomPri, TapNomSec, TapNomTer};
  for (int w = 0; w < 3; ++w) {
    TTRLine* line = Winding(w);
    if (!line) continue;
    double r = 0, x = 0;
    StarImpedance(w, r, x);
    if (line->pxf) line->pxf->FixedTapFrom = fixed[w];
    line->UpdateYBus(StarTapRatio(w), line->phase, r, x, line->c(), line->g(), line->LineByPass(), false, 1.0);
    if (line->pxf)
      line->pxf->MagnetizingImpChangeYBus(YBusOf(*line), w == 0 ? magnetG : 0.0, w == 0 ? magnetB : 0.0,
                                          line->pxf->fmagnetGIC_F, true);
  }
}

void T3WXFormer::PostCreate() {
  const double s = SystemBase();
  const float fixed[] = {TapNomPri, TapNomSec, TapNomTer};
  const float kvs[] = {NomVpri, NomVsec, NomVter};
  for (int w = 0; w < 3; ++w) {
    TTRLine* line = Winding(w);
    if (!line) continue;
    const bool hadXF = line->pxf != nullptr;
    BranchLimitArray limits{};
    line->GetLimits(limits);
    double r = 0, x = 0;
    StarImpedance(w, r, x);
    line->SetTheFields(r, x, 0, StarTapRatio(w), line->phase, limits, line->getStatus());
    if (!hadXF)
      line->pxf = std::make_unique<TXFormer>(kXFTypeFixed, line, nullptr, 0.51, 1.5, 0.51, 1.5, 0.00625, 0, 0);
    line->SetSpecifiedBranchDeviceType(btXfrmr);
    line->IsSeriesCap = false;
    TXFormer& xf = *line->pxf;
    line->SetXFMagnetizingImp(w == 0 ? magnetG : 0.0, w == 0 ? magnetB : 0.0, xf.fmagnetGIC_F);
    line->xf3w = this;
    const double ratio = kvs[w] / NomKV(line->pfbs);
    if (!hadXF && std::isfinite(ratio)) {
      xf.SetTapMin(fixed[w] * 0.51 * ratio);
      xf.SetTapMax(fixed[w] * 1.5 * ratio);
      xf.SetStep(fixed[w] * 0.00625 * ratio);
      xf.reglow = 0.9f;
      xf.reghigh = 1.1f;
    }
    xf.FixedTapFrom = fixed[w];
    xf.PRIVATE_FixedTapTo = 1;
    xf.NomKVFrom = kvs[w];
    xf.PRIVATE_NomKVTo = static_cast<float>(NomKV(line->ptbs));
    xf.MVABase = static_cast<float>(s);
  }
  std::string id = ID;
  if (id.find_first_not_of(" ") == std::string::npos) {
    id = "0";
    for (const TTRLine* w : {PriXF, SecXF, TerXF})
      if (w) {
        id = w->circuit;
        break;
      }
  }
  ShareID(id);
}

bool T3WXFormer::TClass::DoPostCreation(TKsObject& obj) const {
  static_cast<T3WXFormer&>(obj).PostCreate();
  return true;
}

bool T3WXFormer::ChangeStatus(TYBusStorage& ybus, std::uint8_t status) {
  bool changed = false;
  for (TTRLine* w : {PriXF, SecXF, TerXF})
    if (w && w->ChangeStatus(ybus, status, false)) changed = true;
  return changed;
}

bool T3WXFormer::DeviceIsEnergized() const {
  for (const TTRLine* w : {PriXF, SecXF, TerXF})
    if (w && !w->DeviceIsEnergized()) return false;
  return true;
}

void T3WXFormer::GetNewStarBusVoltageFromTerminals() {
  std::complex<double> sumY, sumYV;
  for (const TTRLine* w : {PriXF, SecXF, TerXF}) {
    if (!w || !w->pfbs) continue;
    double r = 0, x = 0;
    w->RXBeingUsed(r, x, false, true, 1.0);
    if (r == 0 && x == 0) continue;  // no admittance to weigh the terminal by
    const std::complex<double> y = 1.0 / std::complex<double>(r, x);
    const double tap = w->taprat() != 0 ? w->taprat() : 1.0;
    const std::complex<double> v = std::complex<double>(w->pfbs->fe, w->pfbs->ff) / tap *
                                   std::polar(1.0, w->phase * std::numbers::pi / 180.0);
    sumY += y;
    sumYV += y * v;
  }
  TBus* star = PriXF ? PriXF->ptbs : nullptr;
  if (!star || std::abs(sumY) == 0) return;
  const std::complex<double> v = sumYV / sumY;
  if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) return;
  star->fe = v.real();
  star->ff = v.imag();
  star->fvolt = std::abs(v);
  star->fangle = std::arg(v);
  star->SetBusStatusJustChanged(true);
}

// Owner copies join with the owner lists of the windings; nothing is copied yet.
void T3WXFormer::SetOwnersToPrimaryOwnership(int, const std::vector<std::int32_t>&, const std::vector<float>&) {}

void T3WXFormer::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double up = newSBase / oldSBase, down = oldSBase / newSBase;
  for (float* z : {&psr, &psx, &str, &stx, &tpr, &tpx}) *z = static_cast<float>(*z * up);
  magnetG = static_cast<float>(magnetG * down);
  magnetB = static_cast<float>(magnetB * down);
}

bool T3WXFormer::IncludeInEquiv(int eCode) const { return eCode == 0; }
T3WXFormer* T3WXFormer::FindInNewPS(TPowerSystem* newPS) const {
  if (!newPS) return nullptr;
  std::int32_t p = 0, s = 0, t = 0;
  std::string id;
  GetBusNums(p, s, t, id);
  return newPS->Find3WXF(p, s, t, id);
}
TKsObject* T3WXFormer::GetDataMaintainerUsed(std::string& description) const {
  description.clear();
  return nullptr;
}
// The case keeps its buses sorted by number: the first gap above a number is the end of the
// run of consecutive numbers that follows it.
std::int32_t T3WXFormer::AutoNewGetStarBusNumber(TPowerSystem* ps, int option, std::int32_t start,
                                                 std::int32_t primaryNumber) {
  if (!ps || ps->lvbus() == 0) return option == 2 ? start : option == 1 ? 1 : primaryNumber + 1;
  ps->OrderBuses();
  const std::int32_t highest = ps->Bus(ps->lvbus())->num();
  if (option == 1) return highest + 1;
  std::int32_t n = primaryNumber;
  if (option == 2) {
    if (highest < start || ps->PSFindBusPos(start) == 0) return start;
    n = start;
  }
  // Position after n: where n is, or where it would go.
  std::int32_t pos = ps->PSFindBusPos(n, true);
  if (pos >= 1 && pos <= ps->lvbus() && ps->Bus(pos)->num() == n) ++pos;
  std::int32_t last = n;
  for (; pos <= ps->lvbus(); ++pos) {
    const std::int32_t num = ps->Bus(pos)->num();
    if (num != last + 1) break;
    last = num;
  }
  return last + 1;
}
TKsOwned<T3WXFormer> T3WXFormer::CreateTemp(TBus*) { return TKsOwned<T3WXFormer>(new T3WXFormer()); }

int Compare3WXFormers(const T3WXFormer& a, const T3WXFormer& b) {
  std::int32_t ap = 0, as = 0, at = 0, bp = 0, bs = 0, bt = 0;
  std::string aid, bid;
  a.GetBusNums(ap, as, at, aid);
  b.GetBusNums(bp, bs, bt, bid);
  const auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (int c = cmp(ap, bp)) return c;
  if (int c = cmp(as, bs)) return c;
  if (int c = cmp(at, bt)) return c;
  const auto norm = [](const std::string& id) {
    std::string t(TrimView(id));
    for (char& ch : t)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return t;
  };
  if (int c = cmp(norm(aid), norm(bid))) return c;
  const TBus* sa = a.GetStarBus();
  const TBus* sb = b.GetStarBus();
  return cmp(sa ? sa->num() : 0, sb ? sb->num() : 0);
}
