#include "case/branches/Island.h"

#include <algorithm>
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"

KS_CLASS_IMPL(TIsland, .Name = "Island", .PrettyName = "Island", .Path = "Aggregations")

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

// ---- Aggregates: sums over buses, loads and generators join as those are built; zero now.
double TIsland::TotalLoad(TPowerType, bool) const { return 0; }
double TIsland::TotalLoadIgnoreStatus(TPowerType, bool) const { return 0; }
double TIsland::Generation(TPowerType) const { return 0; }
double TIsland::GenerationIgnoreStatus(TPowerType, bool) const { return 0; }
double TIsland::Shunt(TPowerType, bool) const { return 0; }
double TIsland::GetDCMWExports(bool) const { return 0; }
double TIsland::GetSchedMWExports() const { return 0; }
double TIsland::RealPowerLosses(bool forDCPF) const {
  return Generation(ptP) - GetDCMWExports(forDCPF) - TotalLoad(ptP, forDCPF) - Shunt(ptP, forDCPF);
}
double TIsland::LossesCalculatingLossesDirectlyUsingBusListTemp() const { return 0; }
namespace {
// The first bus of the case, in its bus order, that lies in the island; none without a case.
TBus* FirstBusOf(const TIsland& island) {
  if (!island.ThePS) return nullptr;
  for (std::int32_t pos = 1; pos <= island.ThePS->lvbus(); ++pos) {
    TBus* b = island.ThePS->Bus(pos);
    if (b && b->pIsland == &island) return b;
  }
  return nullptr;
}
}  // namespace

std::int32_t TIsland::MaxBusNum() const {
  std::int32_t best = 0;
  bool any = false;
  if (ThePS)
    for (std::int32_t pos = 1; pos <= ThePS->lvbus(); ++pos)
      if (const TBus* b = ThePS->Bus(pos); b && b->pIsland == this && (!any || b->fnum > best)) {
        best = b->fnum;
        any = true;
      }
  return best;
}
std::int32_t TIsland::MinBusNum() const {
  std::int32_t best = 0;
  bool any = false;
  if (ThePS)
    for (std::int32_t pos = 1; pos <= ThePS->lvbus(); ++pos)
      if (const TBus* b = ThePS->Bus(pos); b && b->pIsland == this && (!any || b->fnum < best)) {
        best = b->fnum;
        any = true;
      }
  return best;
}
double TIsland::TrainerInertia() const { return 0; }
double TIsland::GetBusWithLargestMismatch(int, TBus*& bus) const {
  bus = nullptr;
  return 0;
}
void TIsland::PopulateCTGIslandViolation(TCTGIslandViolation&) const {}
bool TIsland::HasOPFMWControls(TKsObject*, bool) const { return false; }
bool TIsland::HasOPFReserveMWControls(TKsObject*, int) const { return false; }

// ---- Island AGC: nothing to dispatch until generators are built.
double TIsland::IslandGenNeeded(bool, bool) const { return 0; }
void TIsland::GenSetMWSetPoint() {}
bool TIsland::HasSomePFAvailable(double, bool& hadAtLeastOneGenOnAGCWithNonZeroPF) const {
  hadAtLeastOneGenOnAGCWithNonZeroPF = false;
  return false;
}
bool TIsland::IslandNeedsToBringGenerationBackToLimit(int) const { return false; }
bool TIsland::ParticipationFactorControl(double&, bool, bool, bool, double, int) { return false; }

std::string TIsland::whoAmI(TIDType IDby, int option) const {
  if (slack) return "Island with Slack Bus " + slack->whoAmI(IDby, option);
  const TBus* first = FirstBusOf(*this);
  return "Island with bus " + (first ? first->whoAmI(IDby, option) : std::string());
}

IKsDataModel* TIsland::getDataModel() const { return ThePS; }
