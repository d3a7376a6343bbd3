// TBusLoad: a load at a bus, with constant-power, constant-current and constant-impedance
// parts, distributed generation, OPF benefit data and its dynamic load models. The bus
// owns its loads as a chain through next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/elements/PSShuntObject.h"
#include "case/elements/TSModelLists.h"

enum TIslandBasedAGCIGLoadType : std::uint8_t { ibagcNone, ibagcSource, ibagcSink };
enum TLoadBenefitModelType : std::uint8_t { lbmtLinear, lbmtNone };

class TBusLoad : public TPSShuntObjectWithOPFReserve {
  KS_CLASS(TBusLoad, TPSShuntObjectWithOPFReserve)

 public:
  TBusLoad() = default;
  TBusLoad(TBus* bus, const std::string& id, std::uint8_t status, float smw, float smvr, float imw, float imvr,
           float zmw, float zmvr);
  ~TBusLoad() override;

  TTSClimateLoadModelGroup* theClimateLoadModelGroup = nullptr;
  TKsOwned<TKsObject> theGELoadData;
  bool interruptible = false;
  bool ScaleMvarWithInjectionGroup = true;
  TKsObject* theSCLoadData = nullptr;
  std::uint16_t fDevOwner = 0;  // 0: the load has the owner of its bus
  TOwnerObject* fTheOwner = nullptr;
  std::uint8_t fstatus = 1;
  float fsmw = 0, fsmvr = 0;
  float fimw = 0, fimvr = 0;
  float fzmw = 0, fzmvr = 0;
  std::uint8_t fDistStatus = 1;
  float fDistMWInput = 0, fDistMvarInput = 0;
  float fqpratio = 0;
  float fmwscale = 1.0f, fmvrscale = 1.0f;
  float fParFac = 0;
  TIslandBasedAGCIGLoadType fIBAGCLoadType = ibagcNone;
  bool CreatedByCTG_CanBeDeletedDuringSystemRestore = false;
  TBusLoad* next = nullptr;
  TKsObject* BCase = nullptr;
  float IGInitPF = 0;
  bool IGInitPFSet = false;
  bool TimeDomainSelected = false;
  std::uint8_t fOPFByte = 0;
  float fMWLoadSetPoint = 0;
  float fBaseLoadDispatchMW = 0, fBaseLoadDispatchMvar = 0, fBaseLoadDispatchSMW = 0, fBaseLoadDispatchIMW = 0,
        fBaseLoadDispatchZMW = 0, fBaseLoadDispatchSMvar = 0, fBaseLoadDispatchIMvar = 0,
        fBaseLoadDispatchZMvar = 0;
  float fCostMultiplier = 1.0f;
  float fCostShift = 0;
  float fMinFixedBenefit = 0;
  float fMaxLoadMW = 0, fMinLoadMW = 0;
  float fLPOrgMW = 0, fLPOrgBenefit = 0;
  TGenBid* bids = nullptr;  // owned chain of benefit-curve points
  TLoadBenefitModelType BenefitModel = lbmtNone;
  std::uint8_t fOPFMaxLimitBinding = 0, fOPFMinLimitBinding = 0;
  float fOPFMaxLimitReserveMarginalCost = 0, fOPFMinLimitReserveMarginalCost = 0;
  std::uint8_t fOPFReserveMaxLimitIsBinding = 0, fOPFReserveMinLimitIsBinding = 0;
  std::unique_ptr<std::vector<TKsObject*>> TemporaryObjectList;
  TKsObject* fKsTxLoad = nullptr;
  std::unique_ptr<TTSLoadCharacteristicModelList> TSLoadCharacteristicModelList;
  std::unique_ptr<TTSLoadRelayModelList> TSLoadRelayModelList;
  std::unique_ptr<TTSLoadDistGenModelList> TSLoadDistGenModelList;
  float TSFeederMVABase = 0;
  TKsObject* PRIVATE_TSFeederType = nullptr;

  Ltype GetShuntObjectLType() const override { return ltload; }
  std::uint8_t getStatus() const override { return fstatus; }
  // The load's own owner number, else its bus's.
  std::uint16_t GetDevOwner() const;
  TOwnerObject* GetTheOwner() const;
  // An owner other than the bus's becomes the load's own; otherwise the load follows its bus.
  void SetTheOwner(TOwnerObject* owner);
  bool GetDefaultOwner() const override;
  void SetDefaultOwner(bool value) override;
  void UpdateOwnersList(bool add) override;
  void RemoveOwner(TOwnerObject* owner) override;
  void UpdateDeviceOwnerPointers() override;
};
