#include "case/elements/Gen.h"

#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/core/KsRecordStream.h"

KS_CLASS_IMPL(TGenUC, .Name = "GenUC")

TGen::TGen(const std::string& id, TBus* bus, TBus* regBus, std::int32_t /*busNum*/, double mw, double mvr,
           double voltSet, double maxVar, double minVar, double maxMW, double minMW, std::uint8_t status) {
  TSExciterList = std::make_unique<TTSExciterList>();
  TSMachineModelList = std::make_unique<TTSMachineModelList>();
  TSGovernorList = std::make_unique<TTSGovernorList>();
  TSStabilizerList = std::make_unique<TTSStabilizerList>();
  TSGenOtherModelList = std::make_unique<TTSGenOtherModelList>();
  fShouldEnforceMWLimits = true;
  fCostModel = gcmtNone;
  PRIVATE_voltset = 1.0f;
  fID = id.substr(0, 2);
  TheBus = bus;
  SetRegBusSpecified(regBus ? regBus : bus);
  SetFields(mw, mvr, voltSet, maxVar, minVar, maxMW, minMW, status);
  if (bus) {
    PRIVATE_ShuntObjectAreanum = bus->fareanum;
    PRIVATE_ShuntObjectBalancingAuthoritynum = bus->fBalancingAuthorityNum;
    PRIVATE_ShuntObjectZonenum = bus->fzonenum;
  }
  CostMultiplier = 1.0f;
  postCTGparfac = -1.0f;
  fOPFBooByte = static_cast<std::uint8_t>(fOPFBooByte | KsBitMask(7));
  fWindMachineControlMode = wmcmNone;
  fWindMachineControlPowerFactor = 1.0;
  fEconomicMaxMW = fEconomicMinMW = 0;
  fSensdQdControl = 0;
  if (bus && bus->BusPS) bus->BusPS->BreakersNeedValidationForDerivedStatus = true;
}

TGen::~TGen() {
  WithdrawFromOwners();
  if (ShuntSVC567 && ShuntSVC567->fFakeGen == this) ShuntSVC567->UnlinkGenWhichIsBeingDeleted();
  SetRegBusSpecified(nullptr);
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

void TGen::SetZX(float value) {
  if (!std::isfinite(value)) return;
  private_ZX = std::fabs(value) < 1e-5f ? 1e-5f : value;
}

// ---------------------------------------------------------------------------------------
// TGen: operations that answer the neutral value until their behaviour is built

// Answers 0 for now.
double TGen::GIC_DCAmpFlowToNeutral() { return 0; }
// Answers 0 for now.
double TGen::GIC_Get3PhaseGMhos() { return 0; }
// Answers 0 for now.
double TGen::GIC_QLossesPU(bool) { return 0; }
