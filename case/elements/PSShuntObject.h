// The one-bus device base (loads, generators, switched shunts) with the device's own area,
// zone and balancing authority, and the device with an optional OPF reserve offer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "case/base/PSElement.h"

class TPSShuntObject : public TPSElement {
  KS_CLASS(TPSShuntObject, TPSElement)

 public:
  TPSShuntObject() = default;
  explicit TPSShuntObject(TKsRecordReader& r) : TPSElement(r) {}
  // Records that hold the element part only from some version on: without readCommon the
  // device starts as a new one.
  TPSShuntObject(TKsRecordReader& r, bool readCommon) : TPSElement(r, readCommon) {}

  std::int32_t PRIVATE_ShuntObjectAreanum = 0;
  std::int32_t PRIVATE_ShuntObjectBalancingAuthoritynum = 0;
  std::int32_t PRIVATE_ShuntObjectZonenum = 0;
  TArea* PRIVATE_ShuntObjectArea = nullptr;
  TBalancingAuthority* PRIVATE_ShuntObjectBalancingAuthority = nullptr;
  TZone* PRIVATE_ShuntObjectZone = nullptr;
  bool fShown = false;
  std::string fID;  // at most 2 one-byte characters
  std::string fShuntEMSID;
  std::string fShuntEMSType;
  float BreakerDelay = 0;
  TBus* TheBus = nullptr;
  TBus* OrigBus = nullptr;
  TBus* OrigRegBus = nullptr;
  std::string OrigID;
  std::intptr_t tempFieldInt = 0;
  std::int32_t posIn = 0;

  const std::string& ID() const { return fID; }
  // The kind of tie the device forms between two groups.
  virtual Ltype GetShuntObjectLType() const = 0;
  virtual double DeviceTotalMVACapacityPU(bool includeOutOfService, bool forDCPF) const;
  virtual void OpenOrCloseForCTGAction(bool& pwrFlowNeeded, std::uint8_t lstatus, float& mwChange);

  TArea* GetShuntObjectArea() const;
  TZone* GetShuntObjectZone() const;
  TBalancingAuthority* GetShuntObjectBalancingAuthority() const;
  TSubstation* GetShuntObjectSubstation() const;
  void SetShuntObjectArea(TArea* area, bool updateTies);
  void SetShuntObjectZone(TZone* zone, bool updateTies);
  void SetShuntObjectBalancingAuthority(TBalancingAuthority* ba, bool updateTies);
  bool DefaultArea() const;
  bool DefaultZone() const;
  bool DefaultBalancingAuthority() const;
  TBus* GetShuntObjectKeyBus() const;
  const std::string& GetShuntObjectKeyID() const;
  // Order of sorted device lists: bus number, then ID byte by byte.
  static int Compare(const TPSShuntObject* left, const TPSShuntObject* right);
  bool ReportLimits(TKsAppType app) const;
  IKsDataModel* getDataModel() const override;
  void Assign(const TKsObject& source);

  // ---- Operations other parts of the case model call
  // after the move: the flagged groups become the new bus's groups (with their numbers), and a tie is ...
  void FinishBusChange(bool takeArea, bool takeZone, bool takeBalancingAuthority);
  // NewStatus: byte; UpdateAreaCTGLinearInjectionChange: Boolean; in-out theChange: single; ...
  void OpenOrCloseForLinearCTGAction(std::uint8_t newStatus, bool updateAreaCTGLinearInjectionChange, float& change);
  // before a device moves: removes the group ties of each of its groups that differ from its bus's, and ...
  void PrepareBusChange(TBus* newBus, bool& takeArea, bool& takeZone, bool& takeBalancingAuthority);
};

// A reserve offer of a one-bus device to the OPF (per unit; prices per MWh).
class TOPFReserveMarketBid {
 public:
  float OperationMW = 0;
  bool RegulationAvailable = false;
  float RegulationPrice = 5;
  float RegulationMaxUp = 0.1f;
  float RegulationMaxDown = 0.1f;
  float RegulationMWUp = 0;
  float RegulationMWDown = 0;
  bool SpinningAvailable = false;
  float SpinningPrice = 4;
  float SpinningMax = 0.1f;
  float SpinningMW = 0;
  bool SupplementalAvailable = false;
  float SupplementalPrice = 4;
  float SupplementalMax = 0.1f;
  float SupplementalMW = 0;
  float RegulationResourceMax = 0;
  float RegulationResourceMin = 0;

  // ---- Operations other parts of the case model call
  // rescales the reserve offer's per-unit values
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
};

class TPSShuntObjectWithOPFReserve : public TPSShuntObject {
  KS_CLASS(TPSShuntObjectWithOPFReserve, TPSShuntObject)

 public:
  TPSShuntObjectWithOPFReserve() = default;
  // The element record and, from version 184, the optional reserve offer.
  explicit TPSShuntObjectWithOPFReserve(TKsRecordReader& r) : TPSShuntObjectWithOPFReserve(r, true) {}
  // Without readRecord nothing is read (load records older than version 23).
  TPSShuntObjectWithOPFReserve(TKsRecordReader& r, bool readRecord);

  std::unique_ptr<TOPFReserveMarketBid> OPFReserveMarketBid;

  void Store(TKsRecordWriter& w) const override;
  // The reserve offer record alone (the version decides the supplemental part).
  static void StoreOffer(const TOPFReserveMarketBid& offer, TKsRecordWriter& w);
  static std::unique_ptr<TOPFReserveMarketBid> LoadOffer(TKsRecordReader& r);

  // ---- Operations other parts of the case model call
  // the reserve kinds the device offers to the OPF
  bool GetRegulationAvailable();
};
