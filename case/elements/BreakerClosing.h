// Objects of breaker searches: what closing breakers would energize a device, and the
// topology of a branch studied for line-outage distribution factors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"
#include "objects/core/KsObject.h"

class TCloseBreakerObject {
 public:
  explicit TCloseBreakerObject(TPSElement* device = nullptr) : TheDevice(device) {}
  TPSElement* TheDevice = nullptr;  // not owned
  bool CanBeEnergized = false;
  bool CanBeEnergized2 = false;
  // Breakers to close for the first and second terminal, and per breaker the energized
  // terminal; absent until a search fills them.
  std::unique_ptr<std::vector<TTRLine*>> BreakersToClose;
  std::unique_ptr<std::vector<TTRLine*>> BreakersToClose2;
  std::unique_ptr<std::vector<TBus*>> EnergizedBusList;
  std::unique_ptr<std::vector<TBus*>> EnergizedBusList2;
  TBus* TheBusToConnect = nullptr;
  TBus* TheBusToConnect2 = nullptr;
  std::uint8_t OriginalDeviceStatus = 0;

  // Closes the breakers of the plan; nothing to close until breaker switching is built.
  void CloseBreakers(TPowerSystem* ps, bool flag);
};

class TLODFCalcObject : public TKsObject {
  KS_CLASS(TLODFCalcObject, TKsObject)

 public:
  TTRLine* TheLine = nullptr;  // not owned; cleared when the branch is freed
  bool UseBreakers = false;
  bool TheLineIsOpen = false;
  double R = 0;
  double X = 0;
  double Phase = 0;  // degrees
  TBus* FromLCDFBus = nullptr;
  TBus* ToLCDFBus = nullptr;
  bool ConnectsDifferentIslands = false;
  std::string errmsg;
  TBranchDeviceTypeSet AllowedSwitchTypes = kSwitchingDeviceTypes;
  double LODFDeltaP = 0;
  bool LODFFlowToFromBus = false;

  void ObjectNotify(TKsObject* sender, TNotificationType notification) override;
  // The pre-outage MW flow of the studied element; 0 until branch flows are built.
  double MWIgnoreStatus(bool atToBus, bool dcMode) const;
};
