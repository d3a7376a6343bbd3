// TLineShunts: a shunt at one end of a branch (a reactor or capacitor switched with the
// line). The branch owns its line shunts in insertion order, both ends mixed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "case/base/PSElement.h"
#include "case/base/YBus.h"

class TTSLineShuntsModelList;

class TLineShunts : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    int SupportsMultipleOwners() const override { return 4; }
  };
  KS_CLASS(TLineShunts, TPSElement)

 public:
  TLineShunts();
  // An empty id takes the branch's next free numeric id at that end.
  TLineShunts(TTRLine* line, float g, float b, bool atFromBus, std::uint8_t status, const std::string& id);
  // The Load constructor: a line-shunt record inside its branch's record; toBusNum is the
  // number of the branch's to bus, which tells the end of the shunt.
  TLineShunts(TKsRecordReader& r, TTRLine* line, std::int32_t toBusNum);
  ~TLineShunts() override;
  void Store(TKsRecordWriter& w) const override;

  float g = 0;
  float b = 0;
  std::uint8_t status = 1;
  std::string id;
  bool PRIVATE_ShuntAtFromBus = true;
  TKsObject* fKsTxLineShunt = nullptr;
  float fGIC_G3 = 0;
  TKsObject* BCase = nullptr;
  std::unique_ptr<TTSLineShuntsModelList> TSLineShuntsModelList;
  TKsOwned<TKsObject> theGEBranchShuntData;
  TTRLine* theLine = nullptr;
  std::string TempID;
  float BreakerDelay = 0;
  std::unique_ptr<TDeviceOwnerList> fDevLineShuntOwner;

  void SetValues(float g, float b, const std::string& id, bool atFromBus, std::uint8_t status);
  float getG() const { return g; }
  float getB() const { return b; }
  const std::string& getID() const { return id; }
  std::uint8_t getStatus() const override { return status; }
  void SetStatus(std::uint8_t how) { status = how; }
  bool ShuntAtFromBus() const { return PRIVATE_ShuntAtFromBus; }
  void setShuntAtFromBus(bool how) { PRIVATE_ShuntAtFromBus = how; }
  // GIC resistance kept as a conductance: R = 3 / G3 (0 when G3 is 0).
  float GIC_R1() const;
  void SetGIC_R1(float r);
  void GIC_ClearInput() { fGIC_G3 = 0; }
  float GIC_DCAmpFlowToNeutral() const;

  void ChangeStatus(std::uint8_t newStatus, TYBusStorage& ybus);
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  bool DeviceIsEnergized() const override;
  TBus* TheBus() const;
  TBus* GetMSLineBusLocation() const;
  std::string whoAmI(TIDType IDby, int option) const override;

  bool GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const override;
  void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) override;
  std::unique_ptr<TDeviceOwnerList> ReleaseDeviceOwnerList() override;
  IKsDataModel* getDataModel() const override;
  TKsObject* getBCasePointer() const override { return BCase; }
};
