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
  // The Load constructor: the load record at the reader's version; busNum gets the number of
  // the load's bus.
  TBusLoad(TKsRecordReader& r, std::int32_t& busNum);
  ~TBusLoad() override;

  // ---- Records
  void Store(TKsRecordWriter& w) const override;
  // Reads a load and links it into its bus of the case. Appending onto a bus that already has
  // a load of that ID updates that load instead. A load whose bus the case lacks is freed
  // with freeForNilBus, else answered unlinked.
  static TBusLoad* InsertLoadFromStream(TKsRecordReader& r, TPowerSystem* ps, bool append, bool freeForNilBus);
  // A copy of the load in another case, made through a record at the current version.
  TBusLoad* CreateAndAssignToUsingStream(TPowerSystem* other) const;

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
  // Feeder-type and climate-group names a record gave while no list could resolve them;
  // written back so that a save keeps them.
  std::string PRIVATE_TSFeederTypeName;
  std::string PRIVATE_ClimateGroupName;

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

  // ---- Operations other parts of the case model call
  // tsmw, tsmvr, timw, timvr, tzmw, tzmvr: single) -> adds each value to the matching ZIP component
  void AddLoad(float smw, float smvr, float imw, float imvr, float zmw, float zmvr);
  // re-attach the device to another bus
  bool ChangeBus(TBus* newBus);
  // the MW and Mvar of the load's distributed generation, per unit
  float DistGenMVR(bool forDCPF);
  // the MW and Mvar of the load's distributed generation, per unit
  float DistGenMW(bool forDCPF);
  // ForDCPF) -> single; DistGenMW when the load and bus are in service, else the distributed-generation ...
  float DistGenMWIS(bool forDCPF);
  bool GetIsOPFControl();
  // true when the dynamic load characteristic that applies to the load has a motor model
  bool GetTSApplicableLoadCharacteristicHasMotorModel();
  // Dir: integer, the load's own direction; forDCPF, IgnoreStatus: Boolean) -> Boolean; false when the ...
  bool HasReservesInDirectionForCTG(int dir, bool forDCPF, bool ignoreStatus);
  // Boolean property, true when bit 0 of the load's OPF option byte is set
  bool LoadAGCAble();
  // ForDCPF) -> single; present load MW and Mvar and distributed-generation MW and Mvar
  float MVR(bool forDCPF);
  // , TBusLoad.NominalMW(0, ForDCPF), TBusLoad.NominalMVR(0, ForDCPF), TBusLoad.SetIGInitPF(ForDCPF, 1, ...
  float MVRScaling();
  // , TBusLoad.MWScaling(1), TBusLoad.MVRScaling, TBusLoad.NominalMW(0, ForDCPF), ...
  float MW(bool forDCPF);
  // ForDCPF) -> single; the load's MW ignoring status: the constant-MW value when in service and ...
  float MWIS(bool forDCPF);
  // , TBusLoad.MVRScaling, TBusLoad.NominalMW(0, ForDCPF), TBusLoad.NominalMVR(0, ForDCPF), ...
  float MWScaling(int option);
  // , TBusLoad.SetIGInitPF(ForDCPF, 1, 0) (stores the present power factor as the initial one), ...
  float NominalMVR(int option, bool forDCPF);
  // , TBusLoad.NominalMVR(0, ForDCPF), TBusLoad.SetIGInitPF(ForDCPF, 1, 0) (stores the present power ...
  float NominalMW(int option, bool forDCPF);
  // whether the load is in service at a connected bus
  bool Online();
  // in-out PwrFlowNeeded: Boolean; lstatus: byte; in-out MWChange: single) -> sets the load's status ...
  void OpenOrCloseForCTGAction(bool& pwrFlowNeeded, std::uint8_t lstatus, float& mWChange) override;
  // scales the six components of the loads of a list to reach the given MW and Mvar (inMW) or by the ...
  static void ScaleLoadsInList(std::vector<TBusLoad*>& loads, double mw, double mvar, bool inMW, bool maintainConstPF, bool includeOutOfService, bool onlyAGCable);
  // stores the present power factor as the initial one), TBusLoad.GetIsOPFControl
  void SetIGInitPF(bool forDCPF, int option, int reset);
  // ; fields fstatus, fsmw (constant-power MW), fimw (constant-current MW), fShuntEMSType, fShuntEMSID, ...
  void SetTSFeederType(TKsObject* feederType);
  // sets the load's six components (constant-power, constant-current and constant-impedance MW and ...
  void ZeroAll();
  // value: single in displayed units; constPF: Boolean) -> divides the value by ...
  void setMVR(float value, bool constPF);
  // value: single in displayed units; constPF: Boolean) -> divides the value by ...
  void setMW(float value, bool constPF);

 private:
  void LoadItems(TKsRecordReader& r, std::int32_t& busNum);
};
