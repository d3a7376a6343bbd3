// TPSElement: the base of every network element of the case (buses, devices, branches,
// groups ...). It adds to the data object what every element shares: its scheduled-outage
// state, its device owners, the participation points that refer to it, its modification and
// breaker-derived status, its transient-result choices and the common first part of its
// record in the binary case file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case/base/CaseTypes.h"
#include "objects/core/KsDataObject.h"

class TKsRecordReader;
class TKsRecordWriter;

// History entries of an element; absent until something records one.
class THistory {
 public:
  std::vector<std::string> Entries;
};

// Removes a participation point from its injection group when the element it refers to is
// destroyed. The injection groups install it; until then the element only forgets its points.
using TPartPointRemover = void (*)(TPartPoint* point);
void SetPartPointRemover(TPartPointRemover remover);

// C++ reaches no override from a base destructor, so an element class that keeps owners
// withdraws from them in its own destructor (WithdrawFromOwners) before its data goes.
class TPSElement : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    using TKsDataObject::TClass::TClass;
    // The most owners an element of the class can have; -1 or 0: the class has no owners,
    // no owner fields and writes no owner entries.
    virtual int SupportsMultipleOwners() const { return -1; }
    bool HasOwners() const { return SupportsMultipleOwners() > 0; }
    // The class of transient-result-input object of the element class; none until the
    // transient-stability result choices are built.
    virtual TKsObjectClass GetTransientResultInputClass() const { return nullptr; }
    // Whether that class declares the field as a save field / a value field / a value field
    // whose location grows (false while there is no such class).
    virtual bool TSRI_HasSaveField(TSGFieldType field) const;
    virtual bool TSRI_HasValueField(TSGFieldType field) const;
    virtual bool TSRI_ValueFieldIsDynamic(TSGFieldType field) const;

    void SGRegisterVariableNames() const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    std::int32_t sgGetFieldDescriptionMaxBusLoc(TSGFieldType field) const override;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
    TDataMaintainerSupport DataMaintainerSupport() const override;
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
    bool HasSomeGraphFieldAvail() const override { return GetTransientResultInputClass() != nullptr; }
  };
  KS_CLASS(TPSElement, TKsDataObject)

 public:
  TPSElement();
  // The Load constructor: the common record part at the reader's version.
  explicit TPSElement(TKsRecordReader& r);
  ~TPSElement() override;

  // ---- Data
  std::uint8_t fInOutage = 0;  // 0 none, 1 restored, 2 inactive, 3 active, 4 applied
  // The injection-group participation points that refer to the element (the groups own
  // them); absent until something adds one.
  std::unique_ptr<std::vector<TPartPoint*>> AssocPartPoints;
  bool prevOnline = false;
  TModStatusType ModificationStatus = msNone;
  std::uint8_t PROTECTED_DerivedStatus = kDerivedStatusNotDerived;
  std::unique_ptr<THistory> History;
  // Which transient-stability results to save; created on demand by the class's
  // transient-result-input class.
  TKsOwned<TKsObject> PRIVATE_TransientResultInput;

  const TClass& ElementClass() const { return static_cast<const TClass&>(KsClass()); }
  TKsObject* GetTransientResultInput() const { return PRIVATE_TransientResultInput.get(); }
  // Frees the present object, then keeps the new one.
  void SetTransientResultInput(TKsOwned<TKsObject> input) { PRIVATE_TransientResultInput = std::move(input); }
  bool TSRI_HasSomeDataSaved() const { return false; }  // no result inputs record anything yet

  // ---- Scheduled outages
  std::uint8_t InOutage() const { return fInOutage; }
  // Stores 0 to 4; any other value is ignored.
  void SetInOutage(std::uint8_t value);

  // ---- Operations every element answers (the base answers are the neutral ones)
  virtual float BidCostShift() const { return 0.0f; }
  virtual float BidCostMultiplier() const { return 1.0f; }
  virtual int sgGetObjectType() const { return 0; }
  virtual std::string BuildArevaEMSKey(const std::string& delimiter) const;
  virtual bool hasSecondaryIDField() const { return false; }
  virtual bool inService() const { return getStatus() != 0; }
  virtual std::uint8_t getStatus() const { return 1; }
  virtual void initializePVMonitoring() {}
  virtual std::string BuildWECCDYDLabel() const { return {}; }
  // The element's object in the running dynamics engine; none for the base.
  virtual TKsObject* GetTXObject() const { return nullptr; }
  // The dynamic model a field refers to; none for the base.
  virtual TKsObject* GetTSGenericObjectByFieldState(TSGFieldType /*field*/) const { return nullptr; }

  // ---- Owners
  // False for an element without owners; classes with owners give their list (may be
  // absent) and the bus whose owner is the default owner.
  virtual bool GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const;
  // Takes the list as the element's own (null: no list). Nothing for the base.
  virtual void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list);
  // The element's own list, handed back to the caller (null when it has none). Classes that
  // keep a list release it here; the base has none.
  virtual std::unique_ptr<TDeviceOwnerList> ReleaseDeviceOwnerList();
  virtual bool GetDefaultOwner() const;
  virtual void SetDefaultOwner(bool value);
  virtual bool OwnerDisplayFilter() const;
  virtual void OwnerSetDisplayFilter();
  virtual void UpdateOwnersList(bool add);
  virtual void RemoveOwner(TOwnerObject* owner);
  virtual void UpdateDeviceOwnerPointers();
  // Owner position (from 1) of the element: number, name and percent (0, empty and 100 by
  // default); answers the entry or null.
  TDeviceOwner* GetOwnerInfo(IKsDataModel* dataModel, int ownerPos, std::int32_t& ownerNumber,
                             std::string& ownerName, float& ownerPercent) const;
  std::int32_t OwnerNumber(int ownerPos) const;
  float OwnerPercent(int ownerPos) const;
  int OwnerCount() const;
  float FractionOwner(const TOwnerObject* owner) const;
  TOwnerObject* TheOwnerByIndex(int ownerPos) const;
  void SetOwnerNumber(IKsDataModel* dataModel, int ownerPos, std::int32_t ownerNumber);
  void AddOwner(IKsDataModel* dataModel, std::int32_t ownerNumber, float ownerPercent);
  void SetOwnerName(int ownerPos, const std::string& ownerName);
  void SetOwnerPercent(int ownerPos, float ownerPercent);
  void ScaleOwnership();
  void OwnerRemoveDuplicates(bool doScaling);
  void CheckDefaultOwner();
  void RemoveAllOwners();

  // ---- Lifecycle
  // Leaves the owners' member lists and drops the owner list (the first step of destroying
  // an element with owners).
  void WithdrawFromOwners();
  void Assign(const TKsObject& source);
  void CopyToAnotherSystem(const TKsObject& source) override;
  void ClearHistory();
  // Adds value at position index of the mismatch vector when given, and lists index once in
  // the bus list when given; both vectors are indexed directly by index (0 unused).
  static void UpdatePMismatchForLinearCTGAction(int index, double value, std::vector<double>* mismatch,
                                                std::vector<bool>* busEntered, std::vector<int>* busList);
  // Sets a boolean transient-result save field directly; false while the class has no
  // transient-result-input class.
  bool SpecialDirectBooleanPutData(TSGFieldType field, bool value);
  // Participation points that refer to the element.
  void AddAssocPartPoint(TPartPoint* point);
  void RemoveAssocPartPoint(TPartPoint* point);
  // The case of the element's owners (its default-owner bus's case); null without one.
  TPowerSystem* OwnersCase() const;

  // ---- Records
  // The common record part: the data-object part, the old memo block, the names of the
  // dynamic formats the element subscribes to, its owners and a reserved block.
  void Store(TKsRecordWriter& w) const override;

  // ---- Fields (answered by the rows) and filters
  // Filters written for interfaces, injection groups and owners reach the element through
  // the objects that contain or own it (case/base/ElementFilters.cpp).
  bool MeetsFilter(const TKsObject* filter) const override;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;

 protected:
  // A Load constructor for records that hold the common part only from some version on:
  // without readCommon nothing is read and the element starts as a new one.
  TPSElement(TKsRecordReader& r, bool readCommon);
  // The common record part; the Load constructor runs it.
  void LoadCommon(TKsRecordReader& r);
  // The owner entries the Load constructor read, cut to the class's maximum. A base
  // constructor cannot reach the derived class, so a class with owners takes them at the end
  // of its own Load constructor; for other classes they are dropped.
  std::unique_ptr<TDeviceOwnerList> TakeLoadedOwnerList();

 private:
  void InitCommon();
  std::unique_ptr<TDeviceOwnerList> PRIVATE_LoadedOwners;
};

// The texts of the modification status, for the classes that show it.
inline constexpr std::string_view kModificationStatusNames[] = {"None", "Created", "Modified"};
