// Subsystems: TPSSubsystem, the base of every named set of elements (owners, hubs, injection
// groups), with its member lists by element class; TSubsystem, the element subsystem of an
// injection group, made of area, zone and bus entries (TSubsystemElement).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case/base/PSElement.h"

class TKsRecordReader;
class TKsRecordWriter;

class TPSSubsystem : public TPSElement {
 public:
  KS_CLASS(TPSSubsystem, TPSElement)

 public:
  TPSSubsystem() = default;
  TPSSubsystem(TPowerSystem* ps, std::int32_t num, const std::string& name) : fName(name), fNum(num), ThePS(ps) {}
  // The reader of the derived classes; reads the element part only when asked.
  TPSSubsystem(TKsRecordReader& r, TPowerSystem* ps, bool callInherited);

  std::map<TKsObjectClass, std::vector<TPSElement*>> MyObjects;
  std::string fName;
  std::int32_t fNum = 0;
  bool fTimeDomainSelected = false;
  bool fScaleMe = false;
  TPowerSystem* ThePS = nullptr;
  TKsObject* BCase = nullptr;

  virtual bool GetDisplayFilter() const { return true; }
  virtual void SetDisplayFilter(bool) {}
  bool SubSysDisplayFilter() const { return GetDisplayFilter(); }
  virtual bool AllBusDevicesInSubsystem() const { return false; }
  virtual bool OnLine(bool justGens, bool justLoads) const;
  virtual bool otOnLinePieChart(bool justGens, bool justLoads, TOutputType outputType) const;
  virtual void RemoveBusFromSubsystem(TBus* theBus);
  virtual bool HasGenLoad(TOutputType outputType, bool& hasGen, bool& hasLoad, float& genMW, float& loadMW,
                          float& loadDistMW) const;

  std::string DefaultName() const { return std::to_string(fNum); }
  bool HasDefaultName() const;
  std::string whoAmI(TIDType IDby, int option) const override;
  using TPSElement::whoAmI;
  TKsObject* getBCasePointer() const override { return BCase; }

  // ---- Member lists
  const std::vector<TPSElement*>* GetKsVector(TKsObjectClass theClass) const;
  int GetKsVectorCount(TKsObjectClass theClass) const;
  void AddPSElementToSubsystem(TPSElement* element);
  void RemovePSElementFromSubsystem(TPSElement* element);
  // Answers the bus's 1-based position.
  int AddBusToSubsystem(TBus* theBus, bool addSorted);
  int GetBusIndex(std::int32_t busNum) const;
  int GetBusIndexWithInsertPos(std::int32_t busNum, int& insertPosition) const;
  bool BusesAreSorted() const;
  void SortBuses();
  void RemoveAllElements();
  int TotalCount() const;
  double GetNPSElements(TKsObjectClass theClass) const;
  double GetnLinesByType(TBranchDeviceType theType) const;
  double GetDeviceCount() const;
  void PopulateBaseCaseCounts(std::map<TKsObjectClass, float>& popCounts) const;
  std::int32_t MinimumBusNumber() const;
  std::int32_t MaximumBusNumber() const;
  bool InSameIsland(TBus*& groupIslandSlack) const;
  bool HasValidLMPs() const;
  // The share of a member this subsystem holds: an owner's fraction, else the whole member.
  double Share(const TPSElement& member) const;
  // Totals over the member lists, per unit.
  double GetTotalLoad(TPowerType atype) const;
  double GetTotalLoadDistGen(TPowerType atype) const;
  double GetGeneration(TPowerType atype) const;
  double GetGenMWMax() const;
  double GetGenMWMin() const;
  double GetGenMVRMax() const;
  double GetGenMVRMin() const;
  // A count and the member buses' numbers; buses are written once they expose numbers.
  void StoreBusVector(TKsRecordWriter& w) const;
  // Reads the bus numbers into PendingBusNumbers for the case to look up.
  void LoadBusVector(TKsRecordReader& r);
  std::vector<std::int32_t> PendingBusNumbers;
};

// One entry of an element subsystem: an area, zone or bus with a voltage range.
class TSubsystemElement : public TKsObject {
 public:
  KS_CLASS(TSubsystemElement, TKsObject)
 public:
  float fMinKV = 0;
  float fMaxKV = 9999;
  std::string fJoinGroup;
  TPSElement* TheElement = nullptr;
};

// A generator's share of a subsystem's generation; the list owns its entries (0-based).
struct TGeneratorContribution {
  TGen* _gen = nullptr;
  double _share = 0;
};
using TGeneratorContributionList = std::vector<TGeneratorContribution>;
// The first position holding the generator, -1 when none.
int findGeneratorContribution(const TGeneratorContributionList& list, const TGen* gen);
double getGeneratorContributionPercentage(const TGeneratorContributionList& list, const TGen* gen);
int adjustGeneratorContributionPercentage(TGeneratorContributionList& list, const TGen* gen, double share);
void addGeneratorContribution(TGeneratorContributionList& list, TGen* gen, double share);

// The kind of an element-subsystem entry in the case file.
enum TSubsystemEntryKind : std::uint8_t { sekArea, sekZone, sekBus };

class TSubsystem : public TPSElement {
 public:
  KS_CLASS(TSubsystem, TPSElement)

 public:
  TSubsystem() = default;
  TSubsystem(TPowerSystem* ps, std::int32_t num, const std::string& name) : fNum(num), fName(name), ThePS(ps) {}
  // Reads a record; entries come back in PendingEntries for the case to resolve.
  TSubsystem(TKsRecordReader& r, TPowerSystem* ps);

  struct TEntry {
    TSubsystemEntryKind Kind = sekArea;
    std::int32_t Number = 0;
    float MinKV = 0;
    float MaxKV = 0;
  };

  std::int32_t fNum = 0;
  std::string fName;
  TPowerSystem* ThePS = nullptr;
  TPSElement* TheInjectionGroup = nullptr;
  std::vector<std::unique_ptr<TSubsystemElement>> Areas;
  std::vector<std::unique_ptr<TSubsystemElement>> Zones;
  std::vector<std::unique_ptr<TSubsystemElement>> Buses;
  std::vector<TEntry> PendingEntries;
  // Set once entries are linked to elements (the record is then written from them).
  bool EntriesLinked = false;

  // Adds or replaces the entry of the element; kind 3 and unknown elements are dropped.
  void ElementAdd(TSubsystemEntryKind kind, TPSElement* element, const std::string& joinGroup, float minKV,
                  float maxKV);
  // By number: area, zone or bus of the case; a number that finds nothing adds nothing.
  void ElementAdd(TSubsystemEntryKind kind, std::int32_t number, const std::string& joinGroup, float minKV,
                  float maxKV);
  void ElementAddRange(TSubsystemEntryKind kind, std::int32_t startNum, std::int32_t endNum,
                       const std::string& joinGroup, float minKV, float maxKV);
  // Takes the entry out of its list and hands it to the caller; null when no list holds it.
  std::unique_ptr<TSubsystemElement> ElementDelete(const TSubsystemElement* entry);
  static TSubsystemElement* ElementFind(const std::vector<std::unique_ptr<TSubsystemElement>>& list,
                                        const TPSElement* element);
  void SetMonEle(std::int32_t newValue, bool doIncidentLines);
  void AddAllLoadsToInjectionGroup();
  // Narrows the voltage ranges of the entries of the join group (every entry for an empty name).
  void ApplyKVToJoinGroup(const std::string& joinGroup, float newMinKV, float newMaxKV);
  void Store(TKsRecordWriter& w) const override;
};
