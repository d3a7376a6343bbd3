// TZone: a bus group that the case uses for reporting, scaling and dynamic load models.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "case/groups/BusGroup.h"

class TZone : public TBusGroup {
 public:
  struct TClass : TBusGroup::TClass {
    using TBusGroup::TClass::TClass;
    int ClassLevelForSecondaryFilterClasses() const override { return 600; }
    void sgFieldChangeVariableForOldFileSupport(TSGFieldType& field, std::int32_t& location) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
  };
  KS_CLASS(TZone, TBusGroup)

 public:
  bool OwnsDevice(const TPSShuntObject& device) const override;
  TZone() = default;
  TZone(std::int32_t number, const std::string& name, TPowerSystem* ps) : TBusGroup(number, name, ps) {}
  // Reads a zone record at the reader's version.
  TZone(TKsRecordReader& r, TPowerSystem* ps);
  ~TZone() override;

  // ---- Data
  std::vector<TKsObject*>* TemporaryObjectList = nullptr;
  float ftolerance = 0;
  // The dynamics engine's object for the zone; none until the engine makes one.
  std::unique_ptr<TKsObject> fKsTxZone;
  // Dynamic load-model lists of the zone; none until dynamic models are built.
  std::unique_ptr<TKsObject> TSLoadCharacteristicModelList;
  std::unique_ptr<TKsObject> TSLoadRelayModelList;
  std::unique_ptr<TKsObject> TSLoadDistGenModelList;
  float TSFeederMVABase = 0;
  TKsObject* PRIVATE_TSFeederType = nullptr;

  // ---- Operations
  TKsObjectClass TieLineClassToCreate() const override;
  void ChangeBusGroupReferenceForAllObjects(std::int32_t newNumber) override;
  bool InBusGroup(const TBus* theBus) const override;
  TBusGroup* OtherBusGroup(const TTieLine* aTieLine) const override;
  void SetTSFeederType(TKsObject* feederType);
  TKsObject* GetTXObject() const override { return fKsTxZone.get(); }
  void TSUpdateModelSummary();
  std::vector<TKsObject*>* CreateTemporaryObjectList(std::vector<TKsObject*>*& AnotherList) override;
  void DestroyTemporaryObjectList() override;
  std::vector<TKsObject*>* GetTemporaryObjectList(std::vector<TKsObject*>*& AnotherList) const override;
  void ObjectNotify(TKsObject* notifier, TNotificationType notification) override;

  void Store(TKsRecordWriter& w) const override;

 private:
  std::unique_ptr<std::vector<TKsObject*>> ownTemporaryList_;
};
