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
  // Stores the device, its terminal buses and its present status.
  explicit TCloseBreakerObject(TPSElement* device = nullptr);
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

  // Branch: from and to bus; DC line: rectifier and inverter bus; one-bus device: its bus;
  // bus: itself.
  void SetTheBusToConnect();
  void SetOriginalDeviceStatus() { OriginalDeviceStatus = GetDeviceStatus(); }
  std::uint8_t GetDeviceStatus() const;
  // Only branches and DC lines energize further devices; only they keep their status.
  bool CanEnergizeOtherDevices() const;
  bool CheckIfTerminalBusDisconnected() const { return !CanEnergizeOtherDevices(); }
  // A branch's or DC line's status field set directly while the breaker search looks.
  void SetStatusOfDeviceWhenCheckingForBreakers(std::uint8_t status);
  // The device's status set with the network updates of its class.
  void ChangeStatusOfDevice(std::uint8_t status, TPowerSystem* ps);
  // Branches (and three-winding transformers) by their derived status, others by their own.
  static bool DeviceIsEnergized(const TKsObject* device);
  // Closes (opens) the planned breakers of each terminal that can be energized; with
  // setIslandPointers, buses that come alive join the energized bus's island (go back to
  // their original island).
  void CloseBreakers(TPowerSystem* ps, bool setIslandPointers);
  void OpenBreakers(TPowerSystem* ps, bool setIslandPointers);
  // False when the energized buses of the first terminal lie in different islands.
  bool CheckIslandsForPrimaryBreakers() const;
};

class TLODFCalcObject : public TKsObject {
  KS_CLASS(TLODFCalcObject, TKsObject)

 public:
  TLODFCalcObject() = default;
  TLODFCalcObject(TTRLine* line, bool useBreakers);
  ~TLODFCalcObject() override;
  TTRLine* TheLine = nullptr;  // not owned; cleared when the branch is freed
  bool UseBreakers = false;
  bool TheLineIsOpen = false;  // kept for the case's readers; IsLineOpen answers from the branch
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
  void InitializeParameters();
  void UpdateWithNewLine(TTRLine* line, bool useBreakers);
  void UpdateImpedance(double r, double x, double phase) {
    R += r;
    X += x;
    Phase += phase;
  }
  void SetSwitchTypes(TBranchDeviceTypeSet types) { AllowedSwitchTypes = types; }
  // Through breakers: the branch is not energized; else it is fully open.
  bool IsLineOpen() const;
  // The flow (per unit) of the equivalent line between the two energized buses.
  double MWIgnoreStatus(bool atToBus, bool dcMode) const;
};
