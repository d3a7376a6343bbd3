#include "case/branches/Island.h"

#include <algorithm>
#include <cmath>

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

// Moving the bus voltages needs the bus's voltage members; nothing moves until the bus is built.
void TSolutionInformation::AddVoltR(const std::vector<float>&, bool, bool, bool, TIsland&) {}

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

// Needs the buses' primary nodes; counts every bus until consolidation is built.
std::int32_t TIsland::IslandSuperBusCount() const { return Islandnbuses(); }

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
std::int32_t TIsland::MaxBusNum() const { return 0; }
std::int32_t TIsland::MinBusNum() const { return 0; }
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

// Needs the slack bus's identification; the object's own answer until the bus is built.
std::string TIsland::whoAmI(TIDType IDby, int option) const { return TKsDataObject::whoAmI(IDby, option); }

// The owning case answers as data model once the container is built.
IKsDataModel* TIsland::getDataModel() const { return nullptr; }
