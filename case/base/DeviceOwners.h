// The owners of one device with their percentages. A device without explicit owners
// belongs wholly to the owner of its bus (its default owner). The class-level operations
// take the device's list and bus so that every element class shares one implementation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"

class TKsObjectClassInfo;
class IKsDataModel;

class TDeviceOwner {
 public:
  TDeviceOwner() = default;
  TDeviceOwner(std::int32_t ownNum, float percent) : fPercent(percent), fOwnNum(ownNum) {}
  float fPercent = 0;
  std::int32_t fOwnNum = 0;            // 1 to 65535; 0 marks an entry to be removed
  TOwnerObject* fTheOwner = nullptr;  // resolved from the number when first needed
  float Fraction() const { return fPercent / 100.0f; }
  void SetFraction(float value) { fPercent = value * 100.0f; }
};

class TDeviceOwnerList {
 public:
  TDeviceOwnerList() = default;
  TDeviceOwnerList(const TDeviceOwnerList&) = delete;
  TDeviceOwnerList& operator=(const TDeviceOwnerList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // The entry at a 0-based index; null outside the list.
  TDeviceOwner* Item(int index) const;
  void Add(std::unique_ptr<TDeviceOwner> entry) { items_.push_back(std::move(entry)); }
  void ClearAll() { items_.clear(); }
  void FreeAndDeleteItem(int index);
  bool Renumber(TOwnerObject* owner, std::int32_t newNumber);
  // Appends a copy (number and percent) of each entry of the other list.
  void CopySelf(const TDeviceOwnerList& other);
  float GetFrac(const TOwnerObject* subsystem) const;
  void SetOwnerIndex(TOwnerObject* theOwner, int index, std::int32_t num, float percent, bool removeDup);
  void RemoveDuplicates(bool doScaling);
  void ScaleOwnership();

  // ---- Class-level operations over a device's list (may be null) and bus (may be null)
  static bool ClassGetDefaultDevOwner(const TDeviceOwnerList* list, const TBus* bus);
  static void ClassSetDefaultDevOwner(TDeviceOwnerList* list);
  static int ClassOwnerCount(const TDeviceOwnerList* list, const TBus* bus);
  static float ClassFractionOwner(const TDeviceOwnerList* list, const TBus* bus, const TOwnerObject* owner);
  static TDeviceOwner* ClassGetOwnerInfo(const TDeviceOwnerList* list, const TBus* bus, TPowerSystem* ps,
                                         int ownerPos, std::int32_t& ownerNumber, std::string& ownerName,
                                         float& ownerPercent);
  static TDeviceOwner* ClassDeviceOwner(const TDeviceOwnerList* list, const TBus* bus, int ownerPos);
  static std::int32_t ClassOwnerNumber(const TDeviceOwnerList* list, const TBus* bus, int ownerPos);
  static float ClassOwnerPercent(const TDeviceOwnerList* list, const TBus* bus, int ownerPos);
  static TOwnerObject* ClassTheOwnerByIndex(const TDeviceOwnerList* list, const TBus* bus, int ownerPos,
                                            TPowerSystem* ps);
  static void ClassSetOwnerNumber(std::unique_ptr<TDeviceOwnerList>& list, const TBus* bus, TPowerSystem* ps,
                                  int ownerPos, std::int32_t ownerNumber);
  static void ClassAddOwner(std::unique_ptr<TDeviceOwnerList>& list, const TBus* bus, TPowerSystem* ps,
                            std::int32_t ownerNumber, float ownerPercent);
  static void ClassSetOwnerName(const TDeviceOwnerList* list, int ownerPos, const std::string& ownerName);
  static void ClassSetOwnerPercent(TDeviceOwnerList* list, const TBus* bus, int ownerPos, float ownerPercent,
                                   TPSElement* element);
  static void ClassScaleOwnership(TDeviceOwnerList* list, const TBus* bus);
  static void ClassOwnerRemoveDuplicates(TDeviceOwnerList* list, bool doScaling);
  static void ClassCheckDefaultOwner(TDeviceOwnerList* list, const TBus* bus);
  static void ClassRemoveAllOwners(std::unique_ptr<TDeviceOwnerList>& list);
  static void ClassRemoveOwner(TDeviceOwnerList* list, const TBus* bus, const TOwnerObject* ownerToRemove);
  static void ClassUpdateOwnersList(const TDeviceOwnerList* list, const TBus* bus, bool addToOwners,
                                    TPSElement* element);
  static void ClassUpdateDeviceOwnerPointers(TDeviceOwnerList* list, const TBus* bus, TPSElement* element);
  static bool ClassOwnerDisplayFilter(const TDeviceOwnerList* list, const TBus* bus, TPowerSystem* ps);
  static void ClassOwnerSetDisplayFilter(const TDeviceOwnerList* list, const TBus* bus, TPowerSystem* ps);
  // The owner position location+1 right-justified in two columns, empty outside
  // 0..SupportsMultipleOwners-1; maxBusLoc gets that upper bound.
  static std::string ClassBusLocToID(const TKsObjectClassInfo* cls, std::int32_t location, std::int32_t& maxBusLoc);

 private:
  std::vector<std::unique_ptr<TDeviceOwner>> items_;
};
