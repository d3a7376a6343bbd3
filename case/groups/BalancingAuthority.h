// TBalancingAuthority: the bus group of a balancing authority with its own slack and
// schedule; TBalancingAuthorityList: the case's authorities, kept in number order with a
// companion list in name order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/groups/BusGroup.h"

class TBalancingAuthority : public TBusGroup {
 public:
  KS_CLASS(TBalancingAuthority, TBusGroup)

 public:
  bool OwnsDevice(const TPSShuntObject& device) const override;
  TBalancingAuthority() { InitAuthorityFields(); }
  TBalancingAuthority(std::int32_t number, const std::string& name, TAreaControl control, TBus* slack, float baseMW,
                      float tolerance, TPowerSystem* ps);
  // Reads a record; the slack bus comes back as its number.
  TBalancingAuthority(TKsRecordReader& r, std::int32_t& slackNum, TPowerSystem* ps);

  bool fViableIslandsAreValid = false;
  float ftolerance = 0.05f;
  float fUnSpecifiedStudyMW = 0;
  TAreaControl ControlStatus = acNoControl;
  float LossPercent = -1;
  TBus* Slack = nullptr;

  // File code: no control 0, participation 1, slack 2, others -1.
  static std::int32_t DecodeControlStatus(TAreaControl status);
  static TAreaControl EncodeControlStatus(std::int32_t code);
  static std::string ClassControlStatusS(TAreaControl status);
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  float ACE(const TIsland* theIsland, bool forDCPF) const;
  float ACECalculatingLossesDirectly(const TIsland* theIsland, bool forDCPF) const;
  void UpdateLossPercent(bool forDCPF);

  TKsObjectClass TieLineClassToCreate() const override;
  void ChangeBusGroupReferenceForAllObjects(std::int32_t newNumber) override;
  void InitFields() override;
  bool RemoveBus(TBus* theBus) override;
  bool InBusGroup(const TBus* theBus) const override;
  void Store(TKsRecordWriter& w) const override;

 private:
  void InitAuthorityFields();
};

class TBalancingAuthorityList {
 public:
  explicit TBalancingAuthorityList(TPowerSystem* ps = nullptr) : fMyPS(ps) {}
  TBalancingAuthorityList(const TBalancingAuthorityList&) = delete;
  TBalancingAuthorityList& operator=(const TBalancingAuthorityList&) = delete;

  TPowerSystem* fMyPS = nullptr;
  bool ListSortMayBeOutOfDate = true;

  int Count() const { return static_cast<int>(items_.size()); }
  TBalancingAuthority* Item(int i) const;
  void SetListSortMayBeOutOfDate() { ListSortMayBeOutOfDate = true; }
  TBalancingAuthority* SearchForName(const std::string& theName, int& index);
  TBalancingAuthority* SearchForNumber(std::int32_t theNum, int& index);
  TBalancingAuthority* FindBalancingAuthority(std::int32_t number);
  TBalancingAuthority* FindBalancingAuthorityByName(const std::string& name);
  // The authority of that number: the existing one, else the given one (taken) or a new one.
  TBalancingAuthority* AddBalancingAuthority(std::unique_ptr<TBalancingAuthority> given, std::int32_t number,
                                             const std::string& name, TAreaControl control, TBus* slack,
                                             float baseMW, float tolerance, bool setPosIn);
  // Refused (false) while the authority has buses.
  bool DeleteBalancingAuthority(TBalancingAuthority* ba);
  void DeleteOrphanBalancingAuthoritys();
  void AddBusToBalancingAuthorityByPointer(TBus* theBus, TBalancingAuthority* setTo, bool changeShuntObjects,
                                           bool actuallyRemoveFromOld);
  TBalancingAuthority* AddBusToBalancingAuthority(TBus* theBus, std::int32_t number, const std::string& name,
                                                  bool changeShuntObjects);
  void SetPosInBalancingAuthority();
  void SetShuntObjectBalancingAuthorityPointers(bool addNonexistent);

 private:
  void SortIfNeeded();
  std::vector<std::unique_ptr<TBalancingAuthority>> items_;  // by number
  std::vector<TBalancingAuthority*> byName_;                 // by upper-cased trimmed name
};
