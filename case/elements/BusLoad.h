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
// Which derivative of a load's drawn power: P or Q with respect to the real part e, the
// imaginary part f or the magnitude V of its bus voltage.
enum LoadDerType : std::uint8_t { dPdE, dPdF, dQdE, dQdF, dPdV, dQdV };

class TBusLoad : public TPSShuntObjectWithOPFReserve {
 public:
  struct TClass : TPSShuntObjectWithOPFReserve::TClass {
    using TPSShuntObjectWithOPFReserve::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
    void GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
  };
  KS_CLASS(TBusLoad, TPSShuntObjectWithOPFReserve)

 public:
  TBusLoad() = default;
  TBusLoad(TBus* bus, const std::string& id, std::uint8_t status, float smw, float smvr, float imw, float imvr,
           float zmw, float zmvr);
  // The Load constructor: the load record at the reader's version; busNum gets the number of
  // the load's bus.
  TBusLoad(TKsRecordReader& r, std::int32_t& busNum);
  ~TBusLoad() override;
  // Equipment transfer: moves the device (or the given percentage of it) to the destination bus.
  void moveTerminal(TKsObject* origin, TKsObject* destination, float percent, bool prompt) override;
  std::string BuildArevaEMSKey(const std::string& delimiter) const override;
  bool isDivisible() const override { return true; }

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

  // ---- Status
  // Keeps the island's count of online loads and the case's topology flags in step.
  void SetStatus(std::uint8_t value);
  // In service at a bus in service.
  bool Online() const;
  bool DeviceIsEnergized() const override { return Online(); }

  // ---- Power (per unit on the system base; positive is drawn from the bus)
  // The voltage-dependent MW and Mvar of the three parts before scaling; with forDCPF the
  // nominal MW and no Mvar.
  double CnstMW(bool forDCPF, bool allowLowVoltageEffects) const;
  double CnstMVR(bool forDCPF, bool allowLowVoltageEffects) const;
  // The sum of the three parts; 0 for an open load or bus unless ignoreStatus.
  float NominalMW(bool ignoreStatus, bool forDCPF) const;
  float NominalMVR(bool ignoreStatus, bool forDCPF) const;
  // Present scaled MW and Mvar; 0 for an open load or bus.
  float MW(bool forDCPF) const;
  float MVR(bool forDCPF) const;
  float getDataModelMW(bool forDCPF) const { return MW(forDCPF); }
  float getDataModelMVAR(bool forDCPF) const { return MVR(forDCPF); }
  // What the load would draw in service.
  float MWIS(bool forDCPF) const;
  float MVRIS(bool forDCPF) const;
  // Own scale times its area's and zone's; with returnDC in DC mode also the bus's DC loss
  // multiplier.
  float MWScaling(bool returnDC) const;
  float MVRScaling() const;
  double DeviceTotalMVACapacityPU(bool includeOutOfService, bool forDCPF) const override;
  // Load current in amps; 0 at a bus without voltage.
  double Amps(bool forDCPF) const;
  float GetParFac(bool forDCPF) const;

  // ---- Distributed generation inside the load (not scaled)
  float DistGenMW(bool forDCPF) const;
  float DistGenMVR(bool forDCPF) const;
  float DistGenMWIS(bool forDCPF) const;
  float DistGenMVRIS(bool forDCPF) const;

  // ---- Changing the power
  void AddLoad(float smw, float smvr, float imw, float imvr, float zmw, float zmvr);
  void ZeroAll();
  // newMW and newMVR in display power units.
  void setMW(float newMW, bool constPF);
  void setMVR(float newMVR, bool constPF);
  void setLoad(float newMW, float newMVR);
  // Scales the loads of a list to wanted totals (inMW) or by factors; with onlyAGCable the
  // AGC-able loads take the whole change.
  static void ScaleLoadsInList(std::vector<TBusLoad*>& loads, double mw, double mvar, bool inMW, bool maintainConstPF,
                               bool includeOutOfService, bool onlyAGCable);
  // Stores the present (or nominal) power factor as the initial one.
  void SetIGInitPF(bool forDCPF, bool doNominal, bool ignoreStatus);
  void OpenOrCloseForCTGAction(bool& pwrFlowNeeded, std::uint8_t lstatus, float& mWChange) override;

  // ---- Jacobian terms
  double Derivative(LoadDerType dertype) const;

  // ---- OPF benefit and reserves
  double HourlyBenefit(bool scaled, double mw) const;
  double OPFSurplus(bool scaled, double mw) const;
  double IncrementalBenefit(bool scaled, double mw, bool goingUp, bool checkStatus) const;
  float GetLPOrgMW(bool valueSet) const;
  float GetLPOrgBenefit(bool valueSet) const;
  float Reserves(int dir, bool forDCPF, bool offlineIsZero) const;
  bool HasReservesInDirectionForCTG(int dir, bool forDCPF, bool ignoreStatus) const;
  float BidCostShift() const override { return fCostShift; }
  float BidCostMultiplier() const override { return fCostMultiplier; }

  // ---- SUBDATA blocks of auxiliary files
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass cls, int indent) const override;
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass cls) override;

  // ---- Fields
  std::string BenefitModelS() const;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  using TPSShuntObjectWithOPFReserve::GetFieldEnabled;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& reason) const override;

  // ---- Operations other parts of the case model call
  // re-attach the device to another bus
  bool ChangeBus(TBus* newBus);
  bool GetIsOPFControl();
  // true when the dynamic load characteristic that applies to the load has a motor model
  bool GetTSApplicableLoadCharacteristicHasMotorModel();
  // Boolean property, true when bit 0 of the load's OPF option byte is set
  bool LoadAGCAble() const;
  void SetTSFeederType(TKsObject* feederType);

 private:
  void LoadItems(TKsRecordReader& r, std::int32_t& busNum);
  void setPower(bool mw, float newValue, bool constPF);
};
