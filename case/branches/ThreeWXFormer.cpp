#include "case/branches/ThreeWXFormer.h"

#include "case/branches/TRLine.h"

KS_CLASS_IMPL(T3WXFormer, .Name = "3WXFormer", .PrettyName = "3W Transformer", .Path = "Network")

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
  SetID(id);
  for (TTRLine* w : {PriXF, SecXF, TerXF})
    if (w) w->xf3w = this;
}

T3WXFormer::~T3WXFormer() {
  for (TTRLine* w : {PriXF, SecXF, TerXF})
    if (w && w->xf3w == this) w->xf3w = nullptr;
}

void T3WXFormer::SetID(const std::string& id) {
  std::string s = KsString2(id);
  while (s.size() < 2) s.insert(s.begin(), ' ');
  ID = s;
}

TBus* T3WXFormer::GetStarBus() const {
  for (const TTRLine* w : {PriXF, SecXF, TerXF})
    if (w && w->pfbs) return w->ptbs;
  return nullptr;
}

// Bus numbers need the bus; zeros and the identifier until the bus is built.
void T3WXFormer::GetBusNums(std::int32_t& pri, std::int32_t& sec, std::int32_t& ter, std::string& id) const {
  pri = sec = ter = 0;
  id = ID;
}

void T3WXFormer::UpdateImpedanceFrom2WXfr() {
  if (!PriXF || !SecXF || !TerXF) return;
  psr = PriXF->r() + SecXF->r();
  psx = PriXF->x() + SecXF->x();
  tpr = TerXF->r() + PriXF->r();
  tpx = TerXF->x() + PriXF->x();
  str = SecXF->r() + TerXF->r();
  stx = SecXF->x() + TerXF->x();
}

// The windings' Y-bus entries follow once branch admittances are built.
void T3WXFormer::UpdateYBusRXandTapRatiosAfterChanges() {}
// Needs the terminal bus voltages; the star bus keeps its voltage until the bus is built.
void T3WXFormer::GetNewStarBusVoltageFromTerminals() {}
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
// Needs the container's lookup; none until it is built.
T3WXFormer* T3WXFormer::FindInNewPS(TPowerSystem*) const { return nullptr; }
TKsObject* T3WXFormer::GetDataMaintainerUsed(std::string& description) const {
  description.clear();
  return nullptr;
}
// Needs the container's bus lookup; the start number until it is built.
std::int32_t T3WXFormer::AutoNewGetStarBusNumber(TPowerSystem*, int, std::int32_t start, std::int32_t) {
  return start;
}
TKsOwned<T3WXFormer> T3WXFormer::CreateTemp(TBus*) { return TKsOwned<T3WXFormer>(new T3WXFormer()); }
