// Groups that carry dynamic load models: climate load-model groups (by name, in name order)
// and load components (a dictionary by name), with their case-file records.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case/base/PSElement.h"

class TKsRecordReader;
class TKsRecordWriter;

class TTSClimateLoadModelGroup : public TPSElement {
 public:
  KS_CLASS(TTSClimateLoadModelGroup, TPSElement)
 public:
  TTSClimateLoadModelGroup() = default;
  TTSClimateLoadModelGroup(TPowerSystem* ps, const std::string& name);
  TTSClimateLoadModelGroup(TKsRecordReader& r, TPowerSystem* ps);

  TPowerSystem* fPS = nullptr;
  std::string fName;
  std::string fLongName;
  TKsObject* BCase = nullptr;
  // Dynamic load-model lists; none until dynamic models are built.
  std::unique_ptr<TKsObject> TSLoadCharacteristicModelList;
  std::unique_ptr<TKsObject> TSLoadDistGenModelList;
  float TSFeederMVABase = 0;
  TKsObject* PRIVATE_TSFeederType = nullptr;

  void SetTSFeederType(TKsObject* feederType) { PRIVATE_TSFeederType = feederType; }
  TKsObject* getBCasePointer() const override { return BCase; }
  std::string whoAmI(TIDType, int) const override { return fName; }
  using TPSElement::whoAmI;
  void Store(TKsRecordWriter& w) const override;
};

class TTSClimateLoadModelGroupList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TTSClimateLoadModelGroup* Item(int i) const;
  // The group whose upper-cased trimmed name is that of theName, or none.
  TTSClimateLoadModelGroup* FindByName(const std::string& theName) const;
  // Finds or makes the group of that name, kept in name order.
  TTSClimateLoadModelGroup* AddClimateLoadModelGroupByName(TPowerSystem* ps, const std::string& name);
  // Appends without looking for the name (readers of dynamic data sort afterwards).
  TTSClimateLoadModelGroup* AddClimateLoadModelGroupByNameIgnoreUniqueness(TPowerSystem* ps, const std::string& name);
  void EnsureSort();
  // Sorts and gives names that occur more than once a numbered suffix.
  void EnsureSortAndUniqueness();
  void LoadClimateLoadModelGroups(TKsRecordReader& r, TPowerSystem* ps);
  void StoreClimateLoadModelGroups(TKsRecordWriter& w) const;

 private:
  std::vector<std::unique_ptr<TTSClimateLoadModelGroup>> items_;
};

class TTSLoadComponentList;

class TTSLoadComponent : public TPSElement {
 public:
  KS_CLASS(TTSLoadComponent, TPSElement)
 public:
  TTSLoadComponent() = default;
  TTSLoadComponent(const std::string& name, TTSLoadComponentList* list);
  TTSLoadComponent(TKsRecordReader& r, TTSLoadComponentList* list);

  TTSLoadComponentList* fMyList = nullptr;
  std::string fName;
  std::string fLongName;
  std::int32_t fNumber = 0;
  std::unique_ptr<TKsObject> TSLoadCharacteristicModelList;

  std::string whoAmI(TIDType, int) const override { return fName; }
  using TPSElement::whoAmI;
  void Store(TKsRecordWriter& w) const override;
};

class TTSLoadComponentList {
 public:
  explicit TTSLoadComponentList(TPowerSystem* ps = nullptr) : fMyPS(ps) {}
  TPowerSystem* fMyPS = nullptr;

  int Count() const { return static_cast<int>(items_.size()); }
  TTSLoadComponent* FindLoadComponent(const std::string& theName) const;
  TTSLoadComponent* FindLoadComponentByNumber(std::int32_t theNumber) const;
  // Takes the component; false (component freed) when its name is already there.
  bool Add(std::unique_ptr<TTSLoadComponent> component);
  // Renames unless another component holds the name; false when refused.
  bool Rename(TTSLoadComponent* component, const std::string& newName);
  void Load(TPowerSystem* ps, TKsRecordReader& r);
  void Store(TKsRecordWriter& w) const;

 private:
  std::map<std::string, std::unique_ptr<TTSLoadComponent>> items_;  // by upper-cased name
};
