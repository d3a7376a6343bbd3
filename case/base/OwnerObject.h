// TOwnerObject: an organisation owning parts of the network, identified by a 16-bit owner
// number and a name. It keeps, per element class, the buses, loads, generators and branches
// it owns (its subsystem member lists, rebuilt by the owners list). TOwnersList holds the
// owners of one case in number order and answers the lookups on them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "case/elements/TSModelLists.h"
#include "case/groups/Subsystem.h"

class TOwnerObject : public TPSSubsystem {
 public:
  struct TClass : TPSSubsystem::TClass {
    using TPSSubsystem::TClass::TClass;
    void SGRegisterVariableNames() const override;
    int ClassLevelForSecondaryFilterClasses() const override { return 500; }
    bool HasSomeSecondaryFilterClasses() const override { return true; }
    bool PromptRegardingRequiredFieldsThatAreNotKeysWhenWriting() const override { return true; }
    bool PutDataAllowBlanksClass(TSGFieldType field) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
  };
  KS_CLASS(TOwnerObject, TPSSubsystem)

 public:
  TOwnerObject();
  // A blank name (after trimming) becomes the number in decimal; any other is kept as given.
  TOwnerObject(TPowerSystem* ps, std::uint16_t number, const std::string& name);
  // Reads an owner record; the caller runs finishStreamLoad on the owner it keeps.
  TOwnerObject(TKsRecordReader& r, TPowerSystem* ps);
  ~TOwnerObject() override;

  TKsOwned<TKsObject> theGEOwnerData;  // owner record of a foreign case; never read here
  bool fDisplayFilter = true;
  std::int32_t fPosIn = 0;
  std::unique_ptr<std::vector<TKsObject*>> TemporaryObjectList;
  std::unique_ptr<TTSLoadCharacteristicModelList> TSLoadCharacteristicModelList;
  std::unique_ptr<TTSLoadRelayModelList> TSLoadRelayModelList;
  std::unique_ptr<TTSLoadDistGenModelList> TSLoadDistGenModelList;
  float TSFeederMVABase = 0;
  TKsObject* PRIVATE_TSFeederType = nullptr;

  bool GetDisplayFilter() const override { return fDisplayFilter; }
  void SetDisplayFilter(bool value) override { fDisplayFilter = value; }
  // The feeder type of the distribution equivalent; subscribed while set.
  void SetTSFeederType(TKsObject* feederType);
  void ObjectNotify(TKsObject* sender, TNotificationType notification) override;

  // Moves the bus (and the loads that follow its owner) to this owner.
  void AddBus(TBus* bus);
  void AddLoad(TBusLoad* load);

  void Store(TKsRecordWriter& w) const override;


 private:
  void CreateModelLists();
};

// Owners of a case, by number; owns them.
class TOwnersList {
 public:
  explicit TOwnersList(TPowerSystem* ps);
  ~TOwnersList();
  TOwnersList(const TOwnersList&) = delete;
  TOwnersList& operator=(const TOwnersList&) = delete;

  // The owners list of a case; null when the case has none.
  static TOwnersList* OfCase(const TPowerSystem* ps);

  bool Sorted = false;
  TPowerSystem* ThePS = nullptr;
  bool OutOfDate = false;

  int Count() const { return static_cast<int>(items_.size()); }
  TOwnerObject* Item(int index) const;
  // Inserts before the first owner whose number is not smaller; the list owns it.
  TOwnerObject* AddSorted(TKsOwned<TOwnerObject> owner);
  TOwnerObject* CheckAdd(std::uint16_t number, const std::string& name, bool alwaysReplaceName);
  TOwnerObject* FindOwner(std::uint16_t number) const;
  TOwnerObject* FindOwnerByName(const std::string& name) const;
  std::string FindOwnerName(std::uint16_t number) const;
  int FindOwnerIndex(std::uint16_t number) const;
  int FindOwnerIndexByName(const std::string& name) const;
  // The next number to hand out; 0 when no number is left below 65536.
  std::uint16_t FirstUnusedNumber() const;
  void RemoveAllElements();
  // Rebuilds every owner's member lists from the owner numbers of the case's buses (with
  // their loads), generators and branches, through the case's element lister.
  void Rebuild(bool removeEmptyOwners);
  // The same over given elements, in the case's array orders.
  void RebuildFrom(bool removeEmptyOwners, const std::vector<TBus*>& buses, const std::vector<TPSElement*>& gens,
                   const std::vector<TPSElement*>& branches);
  void RemoveEmptyOwners(TOwnerObject* owner);
  bool RemoveOwnerFromList(TOwnerObject* owner);
  bool ChangeOwnerNumber(TOwnerObject* oldOwner, std::int32_t newNumber);
  // Sorts by owner number (as 16-bit values) and marks the list sorted.
  void SortByNumber();
  // Reads the owner section (a count and that many records) and rebuilds without removing
  // empty owners.
  void LoadSection(TKsRecordReader& r);
  void StoreSection(TKsRecordWriter& w) const;

 private:
  std::vector<TKsOwned<TOwnerObject>> items_;
};

// Lists a case's buses, generators and branches in their array orders. The container
// installs it; until then a case lists nothing.
using TCaseElementLister = void (*)(TPowerSystem* ps, std::vector<TBus*>& buses, std::vector<TPSElement*>& gens,
                                    std::vector<TPSElement*>& branches);
void SetCaseElementLister(TCaseElementLister lister);

// The element classes whose objects may have several owners.
const std::vector<TKsObjectClass>& ClassesThatSupportOwners();
void BuildClassesThatSupportOwners(std::span<const TKsObjectClassInfo* const> caseClasses);
void CleanupClassesThatSupportOwners();
