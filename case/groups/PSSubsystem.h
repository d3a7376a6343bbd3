// TPSSubsystem: the base of the case's named groupings that are not bus groups (injection
// groups, owners, bus hubs). It keeps its members in one list per exact element class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/base/PSElement.h"

class TPSSubsystem : public TPSElement {
  KS_CLASS(TPSSubsystem, TPSElement)

 public:
  using TMemberList = std::vector<TPSElement*>;

  TPSSubsystem() = default;
  TPSSubsystem(TPowerSystem* ps, std::int32_t num, const std::string& name);
  // Reads the common element record when callInherited; name, number and members belong to
  // the derived class's record.
  TPSSubsystem(TKsRecordReader& r, TPowerSystem* ps, bool callInherited = true);

  std::string fName;
  std::int32_t fNum = 0;
  bool fTimeDomainSelected = false;
  bool fScaleMe = false;
  TPowerSystem* ThePS = nullptr;
  void* BCase = nullptr;

  const std::string& Name() const { return fName; }
  void SetName(const std::string& name) { fName = name; }
  std::int32_t Num() const { return fNum; }
  void SetNum(std::int32_t num) { fNum = num; }

  virtual bool GetDisplayFilter() const { return true; }
  virtual void SetDisplayFilter(bool /*value*/) {}
  bool SubSysDisplayFilter() const { return GetDisplayFilter(); }
  void SetSubSysDisplayFilter(bool value) { SetDisplayFilter(value); }

  std::string DefaultName() const;
  bool HasDefaultName() const;

  // ---- Member lists (one per exact element class; they never own the elements)
  TMemberList* GetKsVector(TKsObjectClass cls) const;
  int GetKsVectorCount(TKsObjectClass cls) const;
  void AddPSElementToSubsystem(TPSElement* element);
  void RemovePSElementFromSubsystem(TPSElement* element);
  virtual void RemoveBusFromSubsystem(TBus* bus);
  // Adds the bus to the bus list and answers its position from 1 (appended when not sorted).
  int AddBusToSubsystem(TBus* bus, bool addSorted);
  void RemoveAllElements();
  int TotalCount() const;

 private:
  TMemberList& EnsureList(TKsObjectClass cls);
  std::vector<std::pair<TKsObjectClass, std::unique_ptr<TMemberList>>> MyObjects;
};
