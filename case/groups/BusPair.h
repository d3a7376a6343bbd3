// Bus pairs: named pairs of buses whose angle difference is monitored against up to four
// limit angles; the case's list of them by name. Bus data keys: numbered references to
// buses with display values.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case/base/PSElement.h"

class TKsRecordReader;
class TKsRecordWriter;
class TBusPairList;
class TLimitSet;

class TBusPair : public TPSElement {
 public:
  KS_CLASS(TBusPair, TPSElement)

 public:
  TBusPair() = default;
  TBusPair(const std::string& name, TBusPairList* list);
  // Reads a record; the buses and the limit set come back as numbers and name.
  TBusPair(TKsRecordReader& r, TBusPairList* list);
  ~TBusPair() override;

  TBusPairList* fMyList = nullptr;
  std::string fName;
  TBus* fBusFrom = nullptr;
  TBus* fBusTo = nullptr;
  std::string fDescription;
  bool fActive = true;
  TKsObject* fLimitSet = nullptr;
  std::vector<float> fLimitAngles;  // limit A first
  float fInitialCTGValue = 0;
  float fLOAF = 0;
  std::string fEMSType;
  std::unique_ptr<TKsObject> ContingencyViolList;
  TKsObject* BCase = nullptr;
  std::int32_t LOAFIndex = -1;
  // Keys read with the record, for the case to resolve.
  std::int32_t PendingBusFromNumber = 0;
  std::int32_t PendingBusToNumber = 0;
  std::string PendingLimitSetName;

  float GetLimitAngle(int limitNumber) const;
  void SetLimitAngle(int limitNumber, float angle);
  void SetBusFrom(TBus* bus) { fBusFrom = bus; }
  void SetBusTo(TBus* bus) { fBusTo = bus; }
  void SetLimitSet(TKsObject* limitSet);
  static bool FieldHandledByFromAndToBus(TSGFieldType field);
  std::uint8_t TheRatingSet() const;
  std::uint8_t TheCTGRatingSet() const;
  float ActiveLimitAngle() const { return GetLimitAngle(TheRatingSet()); }
  float ActiveCTGLimitAngle() const { return GetLimitAngle(TheCTGRatingSet()); }
  float PresentAngleDiff() const;
  bool PresentlyMonitored() const;
  bool PresentlyViolated() const;
  float MostRestrictiveLimit() const;
  bool ViolatedNormalInPresentCase() const;
  // The pair's limit set, else limit set 1 of the case (a deleted set never stays referenced).
  const TLimitSet* LimitSetInUse() const;
  // The name; with both buses, "[from - to]" after it.
  std::string whoAmI(TIDType IDby, int option) const override;
  // Renames within the list; false when another pair has the name (nothing changes).
  bool Rename(const std::string& newName);
  using TPSElement::whoAmI;
  TKsObject* getBCasePointer() const override { return BCase; }
  void ObjectNotify(TKsObject* notifier, TNotificationType notification) override;
  void Store(TKsRecordWriter& w) const override;
};

class TBusPairList {
 public:
  explicit TBusPairList(TPowerSystem* ps = nullptr) : fMyPS(ps) {}
  TPowerSystem* fMyPS = nullptr;
  int Count() const { return static_cast<int>(items_.size()); }
  TBusPair* FindBusPair(const std::string& name) const;
  // Takes the pair; false (pair freed) when its name is already there.
  bool Add(std::unique_ptr<TBusPair> pair);
  void Load(TKsRecordReader& r);
  void Store(TKsRecordWriter& w) const;
  std::vector<TBusPair*> Items() const;
  // Moves a pair to a new key; false when the key is taken by another pair.
  bool Rekey(TBusPair* pair, const std::string& newName);

 private:
  std::map<std::string, std::unique_ptr<TBusPair>> items_;  // by upper-cased name
};

class TBusDataKeyList;

class TBusDataKey : public TKsObject {
 public:
  KS_CLASS(TBusDataKey, TKsObject)
 public:
  TBusDataKeyList* KeyList = nullptr;
  std::int32_t PosIn = 0;
  std::int32_t BusNum = 0;
  TBus* TheBus = nullptr;
};

class TBusDataKeyList {
 public:
  explicit TBusDataKeyList(TPowerSystem* ps = nullptr) : ThePS(ps) {}
  TPowerSystem* ThePS = nullptr;
  std::vector<double>* DisplayKsDVectorA = nullptr;
  std::vector<double>* DisplayKsDVectorB = nullptr;
  std::vector<std::unique_ptr<TBusDataKey>> Keys;

  TBusDataKey* Add(std::int32_t busNum);
  // The record: a count, then position and bus number of each key.
  void Load(TKsRecordReader& r);
  void Store(TKsRecordWriter& w) const;
};
