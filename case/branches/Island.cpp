#include "case/branches/Island.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "case/container/PowerSystem.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/LimitViol.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/options/EnvironmentOptions.h"


void TSolutionInformation::InitializeAll() {
  SolutionAttempted = false;
  IslandSolved = true;
  MismatchConverged = false;
  GivenUpSolving = false;
  InitializeMismatch();
  InitializeVoltageControlLoop();
}

void TSolutionInformation::InitializeMismatch() {
  uOptMult = 1.0;
  Maxmis.ZeroOut();
  LastMismatchNorm = 0;
  NewMismatchNorm = 0;
}

void TSolutionInformation::InitializeVoltageControlLoop() {
  Varlim = tapmove = SwitchedShuntChange = DFactsChange = SVDSwitchedShuntChange = false;
  DCLinesSolved = true;
}

void TSolutionInformation::AddVoltR(const BusComplex& dx, bool clamp, bool alsoConvertToPolar,
                                    bool useOptimalMultiplier, TIsland& island) {
  if (GivenUpSolving) return;
  auto inRange = [&dx](const TBus* bus) {
    return bus && bus->fybspos >= 1 && static_cast<std::size_t>(bus->fybspos) < dx.size();
  };
  double factor = useOptimalMultiplier ? uOptMult : 1.0;
  if (clamp) {
    double m = 0;
    for (const TBus* bus : island.IslandBuses) {
      if (!inRange(bus)) continue;
      const Complex& d = dx[static_cast<std::size_t>(bus->fybspos)];
      m = std::max({m, std::fabs(static_cast<double>(d.re)), std::fabs(static_cast<double>(d.im))});
    }
    if (m * factor > 0.25) factor *= 0.25 / (m * factor);
  }
  for (TBus* bus : island.IslandBuses) {
    if (!inRange(bus)) continue;
    const Complex& d = dx[static_cast<std::size_t>(bus->fybspos)];
    bus->fe -= factor * d.re;
    bus->ff -= factor * d.im;
    if (alsoConvertToPolar) bus->ToPolar();
  }
}

TIsland::TIsland() : fSolutionInformation(std::make_unique<TSolutionInformation>()) {}

TIsland::TIsland(TPowerSystem* ps, std::int32_t number, bool viable, TBus* tslack, std::int16_t orgSlackBusCat)
    : fNumber(number),
      fViable(viable),
      forgslackbuscat(orgSlackBusCat),
      slack(tslack),
      ThePS(ps),
      fSolutionInformation(std::make_unique<TSolutionInformation>()) {}

TIsland::~TIsland() = default;

void TIsland::Assign(const TKsObject& source) {
  const auto* s = dynamic_cast<const TIsland*>(&source);
  if (!s) return;
  fNumber = s->fNumber;
  fViable = s->fViable;
  forgslackbuscat = s->forgslackbuscat;
  fSingleArea = s->fSingleArea;
  fSingleSuperArea = s->GetSingleSuperArea();
  fIslandGroupNumber = s->fIslandGroupNumber;
}

std::int32_t TIsland::IslandSuperBusCount() const {
  std::int32_t n = 0;
  for (const TBus* b : IslandBuses)
    if (b && b->fpNode == b) ++n;
  return n;
}

void TIsland::ReStoreStateIslandLossPercentWithSystemState() {
  if (fIslandLossPercentWithSystemState > 0) {
    fIslandLossPercent = fIslandLossPercentWithSystemState;
  } else {
    UpdateIslandLossPercent(false);
    StoreStateIslandLossPercentWithSystemState();
  }
}

void TIsland::UpdateIslandLossPercent(bool forDCPF) {
  if (forDCPF) return;
  const double load = TotalLoad(ptP, false);
  const double v = load > 0 ? RealPowerLosses(false) / load : 0.0;
  fIslandLossPercent = std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

// ---- Aggregates (per unit on the system base)

namespace {
// The case's buses that lie in the island, in the case's bus order.
template <class Each>
void ForCaseBusesOf(const TIsland& island, Each each) {
  if (!island.ThePS) return;
  for (std::int32_t pos = 1; pos <= island.ThePS->lvbus(); ++pos)
    if (TBus* b = island.ThePS->Bus(pos); b && b->pIsland == &island) each(*b);
}
// Runs what with the bus counted as in service, its status put back afterwards.
template <class What>
double AsInService(TBus& bus, What what) {
  const std::uint8_t kept = bus.fstatus;
  bus.fstatus = 1;
  const double v = what(bus);
  bus.fstatus = kept;
  return v;
}
bool InIsland(const TBus* b, const TIsland& island) { return b && b->pIsland == &island; }
}  // namespace

double TIsland::TotalLoad(TPowerType type, bool forDCPF) const {
  double sum = 0;
  ForCaseBusesOf(*this, [&](TBus& b) { sum += type == ptP ? b.BLMW(forDCPF) : b.BLMvr(forDCPF); });
  return sum;
}
double TIsland::TotalLoadIgnoreStatus(TPowerType type, bool forDCPF) const {
  double sum = 0;
  for (TBus* b : IslandBuses)
    if (b) sum += AsInService(*b, [&](TBus& x) { return type == ptP ? x.BLMW(forDCPF) : x.BLMvr(forDCPF); });
  return sum;
}
double TIsland::Generation(TPowerType type) const {
  double sum = 0;
  ForCaseBusesOf(*this, [&](TBus& b) { sum += type == ptP ? b.SumGenMW(false) : b.SumGenMVR(false); });
  return sum;
}
double TIsland::GenerationIgnoreStatus(TPowerType type, bool) const {
  double sum = 0;
  for (TBus* b : IslandBuses)
    if (b) sum += AsInService(*b, [&](TBus& x) { return type == ptP ? x.SumGenMW(false) : x.SumGenMVR(false); });
  return sum;
}

double TIsland::ShuntParts(TPowerType type, bool forDCPF, double& switched, double& busShunts, double& lineShunts,
                           double& magnetizing) const {
  switched = busShunts = lineShunts = magnetizing = 0;
  ForCaseBusesOf(*this, [&](TBus& b) {
    switched += b.TotalSwitchedShuntValue(type, false, false, false);
    if (b.fstatus == 0) return;
    busShunts += b.BusShunt(type, false);
    for (const TConnection* c = b.conhd; c; c = c->next) {
      const TTRLine* line = c->cat == ac ? c->TheLine() : nullptr;
      if (!line || line->getStatus() != 1) continue;
      if (line->pfbs == &b) lineShunts += line->FromEndShunt(type, false);
      if (line->ptbs == &b) lineShunts += line->ToEndShunt(type, false);
      if (forDCPF) {
        magnetizing += line->g() / 2;
        if (line->pxf && line->pfbs == &b) magnetizing += line->pxf->magnetG;
      }
    }
  });
  double total = switched + busShunts;
  if (forDCPF) total += magnetizing;
  if (!(ThePS && ThePS->IncludeShuntsInLineLosses)) total += lineShunts;
  return total;
}
double TIsland::Shunt(TPowerType type, bool forDCPF) const {
  double s = 0, b = 0, l = 0, m = 0;
  return ShuntParts(type, forDCPF, s, b, l, m);
}

double TIsland::GetDCMWExports(bool forDCPF) const {
  double sum = 0;
  if (!ThePS) return 0;
  for (std::int32_t k = 1; k <= ThePS->lvdc(); ++k) {
    TDCLine* line = ThePS->DC(k);
    if (!line || !line->pRBus || !line->pIBus) continue;
    const bool rect = InIsland(line->pRBus, *this), inv = InIsland(line->pIBus, *this);
    if (rect == inv || line->pRBus->pIsland == line->pIBus->pIsland) continue;
    const double s = rect ? 1.0 : -1.0;
    if (line->Meter == 'I' || line->Meter == ' ' || line->Meter == '\0')
      sum -= s * line->MW(line->pIBus, forDCPF);
    else
      sum += s * line->MW(line->pRBus, forDCPF);
  }
  return sum;
}

double TIsland::GetSchedMWExports() const {
  double sum = 0;
  if (!ThePS) return 0;
  for (std::int32_t a = 1; a <= ThePS->lvarea(); ++a) {
    TArea* area = ThePS->Area(a);
    if (!area) continue;
    const auto& islands = area->ViableIslands();
    if (std::find(islands.begin(), islands.end(), this) != islands.end()) sum += area->MW();
  }
  return sum;
}

double TIsland::RealPowerLosses(bool forDCPF) const {
  return Generation(ptP) - GetDCMWExports(forDCPF) - TotalLoad(ptP, forDCPF) - Shunt(ptP, forDCPF);
}

// Each branch inside the island counts once, however many of its ends list it.
double TIsland::LossesCalculatingLossesDirectlyUsingBusListTemp() const {
  double sum = 0;
  std::set<const TPSElement*> seen;
  for (TBus* b : IslandBuses) {
    if (!b) continue;
    for (const TConnection* c = b->conhd; c; c = c->next) {
      if (!InIsland(c->TheBus, *this) || !c->TheBranch || !seen.insert(c->TheBranch).second) continue;
      if (c->cat == ac) {
        if (const TTRLine* line = c->TheLine()) {
          double p = 0, q = 0;
          line->Losses(p, q, false, false);
          sum += p;
        }
      } else if (c->cat == ltdcline) {
        auto* line = static_cast<TDCLine*>(c->TheBranch);
        for (const TBus* end : {line->pRBus, line->pIBus}) {
          double p = 0, q = 0;
          line->StaticPQ(end, false, p, q);
          sum += p;
        }
      } else if (c->cat == ltVSCDCLine) {
        const auto* line = static_cast<const TVSCDCLine*>(c->TheBranch);
        sum += line->GetFromACMW() + line->GetToACMW();
      }
    }
  }
  if (ThePS) {
    const double base = PowerBaseOf();
    for (const auto& network : ThePS->MultiTerminalDCList) {
      if (!network) continue;
      bool inside = true;
      for (const auto& conv : network->ConverterList)
        if (conv && conv->ACBus && !InIsland(conv->ACBus, *this)) inside = false;
      if (!inside) continue;
      for (const auto& conv : network->ConverterList)
        if (conv) sum += conv->MTDCConverterLoss() / base;
    }
  }
  return sum;
}

double TIsland::PowerBaseOf() {
  const double b = GetSystemMVABaseInPowerUnits();
  return b > 0 ? b : CaseSystemMVABase();
}

namespace {
// The first bus of the case, in its bus order, that lies in the island; none without a case.
TBus* FirstBusOf(const TIsland& island) {
  TBus* first = nullptr;
  ForCaseBusesOf(island, [&](TBus& b) {
    if (!first) first = &b;
  });
  return first;
}
}  // namespace

std::int32_t TIsland::MaxBusNum() const {
  std::int32_t best = 0;
  bool any = false;
  ForCaseBusesOf(*this, [&](TBus& b) {
    if (!any || b.fnum > best) best = b.fnum;
    any = true;
  });
  return best;
}
std::int32_t TIsland::MinBusNum() const {
  std::int32_t best = 0;
  bool any = false;
  ForCaseBusesOf(*this, [&](TBus& b) {
    if (!any || b.fnum < best) best = b.fnum;
    any = true;
  });
  return best;
}
double TIsland::TrainerInertia() const {
  double sum = 0;
  ForCaseBusesOf(*this, [&](TBus& b) {
    if (b.gens)
      for (const TGen* g : *b.gens)
        if (g) sum += g->fTrainerInertia;
  });
  return sum;
}

double TIsland::GetBusWithLargestMismatch(int type, TBus*& bus) const {
  bus = nullptr;
  if (!ThePS) return 0;
  const bool dc = ThePS->DCPFMode();
  if (dc && type == 2) return 0;
  const double base = PowerBaseOf();
  double best = 0, bestSigned = 0;
  for (TBus* b : IslandBuses) {
    if (!b || b->fybspos < 1) continue;
    const auto pos = static_cast<std::size_t>(b->fybspos);
    double v = 0;
    if (dc) {
      if (pos >= ThePS->PMismatch.size()) continue;
      v = ThePS->PMismatch[pos];
    } else {
      if (pos >= ThePS->BMismatch.size()) continue;
      const Complex& m = ThePS->BMismatch[pos];
      v = type == 1 ? m.re : type == 2 ? m.im : std::hypot(static_cast<double>(m.re), static_cast<double>(m.im));
    }
    v *= base;
    if (std::fabs(v) > best) {
      best = std::fabs(v);
      bestSigned = v;
      bus = b;
    }
  }
  return bestSigned;
}

void TIsland::PopulateCTGIslandViolation(TCTGIslandViolation& violation) const {
  violation.InitializeResults();
  const bool solved = fSolutionInformation->IslandSolved;
  for (TBus* b : IslandBuses)
    if (b) violation.AddResultsForBus(b, solved);
}

namespace {
// The OPF control object an element's area answers to; none off OPF control.
const TKsObject* OPFControlOf(const TArea* area) { return area ? area->OnOPFControl() : nullptr; }
bool ReserveOffered(const TPSShuntObjectWithOPFReserve& d, int type) {
  const TOPFReserveMarketBid* bid = d.OPFReserveMarketBid.get();
  if (!bid) return false;
  switch (type) {
    case TIsland::kOPFOperatingReserve:
      return bid->RegulationAvailable || bid->SpinningAvailable || bid->SupplementalAvailable;
    case TIsland::kOPFRegulatingReserveUp:
    case TIsland::kOPFRegulatingReserveDown: return bid->RegulationAvailable;
    case TIsland::kOPFContingencyReserve: return bid->SpinningAvailable || bid->SupplementalAvailable;
    case TIsland::kOPFSpinPercent: return bid->SpinningAvailable && bid->SupplementalAvailable;
    default: return false;
  }
}
}  // namespace

bool TIsland::HasOPFMWControls(TKsObject* opfAreaSA, bool singleIsland) const {
  bool found = false;
  ForCaseBusesOf(*this, [&](TBus& b) {
    if (found || !b.gens) return;
    for (const TGen* g : *b.gens)
      if (g && g->IsOPFControl() && OPFControlOf(g->GetShuntObjectArea()) == opfAreaSA) found = true;
  });
  if (found) return true;
  ForCaseBusesOf(*this, [&](TBus& b) {
    for (TBusLoad* l = b.BusLoad; l && !found; l = l->next)
      if (l->GetIsOPFControl() && OPFControlOf(l->GetShuntObjectArea()) == opfAreaSA) found = true;
  });
  if (found || !singleIsland || !ThePS) return found;
  for (std::int32_t k = 1; k <= ThePS->lvdc(); ++k) {
    const TDCLine* line = ThePS->DC(k);
    if (!line || !line->fIsOPFControl || !line->pRBus || !line->pIBus) continue;
    if (OPFControlOf(line->pRBus->BusArea) != OPFControlOf(line->pIBus->BusArea)) return true;
  }
  if (auto* area = dynamic_cast<TArea*>(opfAreaSA)) return area->HasStudyTransToAnotherOPFArea();
  if (auto* sa = dynamic_cast<TSuperArea*>(opfAreaSA)) return sa->HasStudyTransToAnotherOPFArea();
  return false;
}

bool TIsland::HasOPFReserveMWControls(TKsObject* opfAreaSA, int type) const {
  bool found = false;
  ForCaseBusesOf(*this, [&](TBus& b) {
    if (found || !b.gens) return;
    for (const TGen* g : *b.gens)
      if (g && g->IsOPFControl() && OPFControlOf(g->GetShuntObjectArea()) == opfAreaSA && ReserveOffered(*g, type))
        found = true;
  });
  if (found) return true;
  ForCaseBusesOf(*this, [&](TBus& b) {
    for (TBusLoad* l = b.BusLoad; l && !found; l = l->next)
      if (l->GetIsOPFControl() && OPFControlOf(l->GetShuntObjectArea()) == opfAreaSA && ReserveOffered(*l, type))
        found = true;
  });
  return found;
}

std::string TIsland::whoAmI(TIDType IDby, int option) const {
  if (slack) return "Island with Slack Bus " + slack->whoAmI(IDby, option);
  const TBus* first = FirstBusOf(*this);
  return "Island with bus " + (first ? first->whoAmI(IDby, option) : std::string());
}

IKsDataModel* TIsland::getDataModel() const { return ThePS; }
