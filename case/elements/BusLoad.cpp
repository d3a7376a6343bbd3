#include "case/elements/BusLoad.h"

#include "case/base/OwnerObject.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "objects/core/KsRecordStream.h"


TBusLoad::TBusLoad(TBus* bus, const std::string& id, std::uint8_t status, float smw, float smvr, float imw,
                   float imvr, float zmw, float zmvr)
    : fstatus(status), fsmw(smw), fsmvr(smvr), fimw(imw), fimvr(imvr), fzmw(zmw), fzmvr(zmvr) {
  TheBus = bus;
  fID = id;
  TSLoadCharacteristicModelList = std::make_unique<TTSLoadCharacteristicModelList>();
  TSLoadRelayModelList = std::make_unique<TTSLoadRelayModelList>();
  TSLoadDistGenModelList = std::make_unique<TTSLoadDistGenModelList>();
}

TBusLoad::~TBusLoad() {
  UpdateOwnersList(false);
  TGenBid::BidsClear(bids);
}

std::uint16_t TBusLoad::GetDevOwner() const {
  if (fDevOwner != 0) return fDevOwner;
  return TheBus ? TheBus->fDevOwner : 0;
}

TOwnerObject* TBusLoad::GetTheOwner() const {
  if (fDevOwner != 0) return fTheOwner;
  return TheBus ? TheBus->TheOwner : nullptr;
}

bool TBusLoad::GetDefaultOwner() const { return fDevOwner == 0; }

void TBusLoad::SetDefaultOwner(bool value) {
  if (value) {
    UpdateOwnersList(false);
    fDevOwner = 0;
    fTheOwner = nullptr;
    UpdateOwnersList(true);
  } else if (fDevOwner == 0 && TheBus) {
    fDevOwner = TheBus->fDevOwner;
    fTheOwner = nullptr;
  }
}

void TBusLoad::SetTheOwner(TOwnerObject* owner) {
  if (owner && (!TheBus || owner != TheBus->TheOwner)) {
    fTheOwner = owner;
    fDevOwner = static_cast<std::uint16_t>(owner->fNum);
  } else {
    SetDefaultOwner(true);
  }
}

void TBusLoad::UpdateOwnersList(bool add) {
  TOwnerObject* owner = GetTheOwner();
  if (!owner) return;
  if (add)
    owner->AddPSElementToSubsystem(this);
  else
    owner->RemovePSElementFromSubsystem(this);
}

void TBusLoad::RemoveOwner(TOwnerObject* owner) {
  if (owner == fTheOwner) {
    fTheOwner = nullptr;
    fDevOwner = 0;
  }
}

void TBusLoad::UpdateDeviceOwnerPointers() {
  if (fDevOwner != 0) {
    TOwnersList* owners = TheBus ? TOwnersList::OfCase(TheBus->BusPS) : nullptr;
    fTheOwner = owners ? owners->FindOwner(fDevOwner) : nullptr;
    if (fTheOwner) fTheOwner->AddPSElementToSubsystem(this);
  } else {
    fTheOwner = nullptr;
    if (TheBus && TheBus->TheOwner) TheBus->TheOwner->AddPSElementToSubsystem(this);
  }
}

// ---------------------------------------------------------------------------------------
// TBusLoad: operations that answer the neutral value until their behaviour is built

// Answers false for now.
bool TBusLoad::ChangeBus(TBus*) { return false; }
bool TBusLoad::GetIsOPFControl() { return KsBit(fOPFByte, 2); }
// Answers false for now.
bool TBusLoad::GetTSApplicableLoadCharacteristicHasMotorModel() { return false; }
bool TBusLoad::LoadAGCAble() const { return KsBit(fOPFByte, 1); }
// Does nothing for now.
void TBusLoad::SetTSFeederType(TKsObject*) {}
