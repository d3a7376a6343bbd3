#include "case/elements/Gen.h"

#include "case/elements/BidCurve.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"

KS_CLASS_IMPL(TGenUC, .Name = "GenUC")
KS_CLASS_IMPL(TGen, .Name = "Gen", .PrettyName = "Generator")

TGen::TGen(const std::string& id, TBus* bus, TBus* regBus, std::int32_t /*busNum*/, double mw, double mvr,
           double voltSet, double maxVar, double minVar, double maxMW, double minMW, std::uint8_t status) {
  fID = id;
  TheBus = bus;
  fRegBusSpecified = regBus;
  MWRef = static_cast<float>(mw);
  this->mvr = static_cast<float>(mvr);
  PRIVATE_voltset = static_cast<float>(voltSet);
  PRIVATE_maxvar = static_cast<float>(maxVar);
  PRIVATE_minvar = static_cast<float>(minVar);
  fMaxMW = static_cast<float>(maxMW);
  fMinMW = static_cast<float>(minMW);
  fGstatus = status;
}

TGen::~TGen() {
  WithdrawFromOwners();
  TGenBid::BidsClear(bids);
  TGenBid::BidsClear(TempBids);
  TGenBid::BidsClear(LPOPFBids);
}

bool TGen::GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const {
  bus = TheBus;
  list = fDevGenOwner.get();
  return true;
}
void TGen::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) { fDevGenOwner = std::move(list); }
std::unique_ptr<TDeviceOwnerList> TGen::ReleaseDeviceOwnerList() { return std::move(fDevGenOwner); }

// ---------------------------------------------------------------------------------------
// TGen: operations that answer the neutral value until their behaviour is built

// Does nothing for now.
void TGen::BidConvertFromCubic(int) {}
// Answers none for now.
TGenVarLim* TGen::CapabilityCurveAddPoint(float, float, float) { return nullptr; }
// Answers false for now.
bool TGen::ChangeBus(TBus*, TBus*) { return false; }
// Answers 0 for now.
double TGen::ChangeMWRef(double, TGenMWLimitEnforcementType, double, bool) { return 0; }
// Answers 0 for now.
double TGen::ChangeMWRefWithSlackLimitEnforced(double, TGenMWLimitEnforcementType, double, bool, bool&) { return 0; }
// Answers false for now.
bool TGen::ChangeStatus(std::uint8_t) { return false; }
// Does nothing for now.
void TGen::ChangeVoltSet(float) {}
// Answers false for now.
bool TGen::CheckIncCostOK() { return false; }
// Answers false for now.
bool TGen::CostModelValidForED() { return false; }
// Answers 0 for now.
double TGen::DeviceTotalMVACapacityPU(bool, bool) const { return 0; }
// Does nothing for now.
void TGen::FixVarLimOscillations() {}
// Answers 0 for now.
double TGen::GIC_DCAmpFlowToNeutral() { return 0; }
// Answers 0 for now.
double TGen::GIC_Get3PhaseGMhos() { return 0; }
// Answers 0 for now.
double TGen::GIC_QLossesPU(bool) { return 0; }
// Answers false for now.
bool TGen::GenIsOnLineDropCompVoltageControl() { return false; }
// Answers an empty text for now.
std::string TGen::GetGenFuelTypeString() { return {}; }
// Answers an empty text for now.
std::string TGen::GetGenUnitTypeString() { return {}; }
// Answers false for now.
bool TGen::GetIsOPFControl() { return false; }
// Answers 0 for now.
float TGen::GetMWRef() { return 0; }
// Answers 0 for now.
float TGen::GetMaxMW() { return 0; }
// Answers 0 for now.
float TGen::GetMechMW() { return 0; }
// Answers 0 for now.
float TGen::GetMinMW() { return 0; }
// Answers false for now.
bool TGen::GetOPFFastStart() { return false; }
// Answers 0 for now.
float TGen::GetParFac(double) { return 0; }
// Answers 0 for now.
float TGen::GetRLineDropComp() { return 0; }
// Answers false for now.
bool TGen::GetShouldEnforceMWLimits() { return false; }
// Answers 0 for now.
float TGen::GetVoltSet() { return 0; }
// Answers 0 for now.
float TGen::GetXLineDropComp() { return 0; }
// Answers false for now.
bool TGen::HideGenInGUI() { return false; }
// Does nothing for now.
void TGen::InitializeSetOffAVR() {}
// Answers 0 for now.
float TGen::MVRReserves(int) { return 0; }
// Answers 0 for now.
double TGen::MWLambda(bool, double, bool, bool, double&, double&, bool&, bool&, bool&, bool) { return 0; }
// Does nothing for now.
void TGen::MoveToOrigBus() {}
// Does nothing for now.
void TGen::MoveToPnode(bool) {}
// Answers false for now.
bool TGen::ONAVR() { return false; }
// Answers false for now.
bool TGen::OPFFastStart() { return false; }
// Answers 0 for now.
double TGen::OPFProfit(double, double, bool, bool) { return 0; }
// Answers false for now.
bool TGen::Online(bool) { return false; }
// Does nothing for now.
void TGen::OpenOrCloseForCTGAction(bool&, std::uint8_t, float&) {}
// Answers 0 for now.
double TGen::ProductionCost(bool, double, bool) { return 0; }
// Answers 0 for now.
float TGen::RMPCT(bool, float) { return 0; }
// Does nothing for now.
void TGen::RMPCTSet(float) {}
// Answers none for now.
TBus* TGen::RegBusUsed() { return nullptr; }
// Answers 0 for now.
float TGen::Reserves(std::int32_t, bool) { return 0; }
// Answers 0 for now.
float TGen::ReservesWithinLimits(std::int32_t, bool) { return 0; }
// Does nothing for now.
void TGen::SetAVRAble(bool) {}
// Does nothing for now.
void TGen::SetMWRef(double) {}
// Does nothing for now.
void TGen::SetMaxVar(float) {}
// Does nothing for now.
void TGen::SetRegBusSpecified(TBus*) {}
// Does nothing for now.
void TGen::SetShouldEnforceMWLimits(bool) {}
// Does nothing for now.
void TGen::SetUseLineDropComp(TGenLineDropCompStatus) {}
// Does nothing for now.
void TGen::SetUsingTempMWLimits(std::uint8_t) {}
// Does nothing for now.
void TGen::SetXLineDropComp(float) {}
// Does nothing for now.
void TGen::Setagcable(bool) {}
// Does nothing for now.
void TGen::Setgstatus(std::uint8_t) {}
// Answers 0 for now.
float TGen::TermMVA() { return 0; }
// Answers 0 for now.
float TGen::TermMW(bool) { return 0; }
// Answers 0 for now.
float TGen::TermMvr(bool) { return 0; }
// Answers 0 for now.
float TGen::TotalParFac(bool, TGenLimitType) { return 0; }
// Does nothing for now.
void TGen::UpdateMVRLimits() {}
// Answers false for now.
bool TGen::agcable() { return false; }
// Answers 0 for now.
std::uint8_t TGen::gstatus() { return 0; }
// Answers false for now.
bool TGen::hasReservesInDirection(std::int32_t) { return false; }
// Answers false for now.
bool TGen::hasReservesInDirectionIgnoreOnline(std::int32_t) { return false; }
