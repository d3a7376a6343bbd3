// TSubstation: a site of the network, a bus group with a position, GIC data and a second
// identifier; TSubstationList: the case's substations in order of number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/groups/BusGroup.h"

// The bus arrangement of a site.
enum TSubTopologyType : std::uint8_t {
  sttUndefined, sttDoubleBusDoubleBreaker, sttMainTransfer, sttRingBus, sttBreakerAndAHalf, sttSingleBus,
  sttSectionalizedBus,
};

class TSubstation : public TBusGroup {
 public:
  struct TClass : TBusGroup::TClass {
    using TBusGroup::TClass::TClass;
    // Number, name and ID, the position (width 9, 6 decimals), its texts and the datum.
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    // The element's priority fields and the position texts.
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
  };
  KS_CLASS(TSubstation, TBusGroup)

 public:
  TSubstation() = default;
  // The ID defaults to the name when none is given.
  TSubstation(std::int32_t number, const std::string& name, const std::string& id, TPowerSystem* ps);
  // Reads a substation record; member buses come back as numbers in PendingBusNumbers for
  // the case reader to look up.
  TSubstation(TKsRecordReader& r, TPowerSystem* ps);
  ~TSubstation() override;

  // ---- Data
  std::string fSubID;
  double flatitude = 100;
  double flongitude = 200;
  std::string fdatum;
  bool fAutoInserted = false;
  TSubTopologyType fTopologyType = sttUndefined;
  bool fDataMaintainerInheritBlock = false;
  std::vector<TKsObject*>* TemporaryObjectList = nullptr;
  float fGICDCGroundVolt = 0;
  float fGICDCNeutralVolt = 0;
  float fGIC90DCNeutralVolt = 0;
  float fGICDCNeutralAmps = 0;
  float fGICQLosses = 0;
  float fGICElectricField = 0;
  float fGICElectricFieldDeg = 0;
  float fGICGroundOhms = 0;
  float fGICUsedGroundOhms = 0;
  float fGICGeographicScalar = 1;
  float fGICGeographicScalarCustom = -1;
  std::string fGICGeographicRegionName;
  std::unique_ptr<TKsObject> fKsTxSubstation;
  std::vector<std::int32_t> PendingBusNumbers;

  // ---- Operations
  double GICUsedGroundConductance() const { return fGICUsedGroundOhms == 0 ? 0.0 : 1.0 / fGICUsedGroundOhms; }
  float GetGICDCNeutralVolt() const { return fGICDCNeutralVolt; }
  float GetGIC90DCNeutralVolt() const { return fGIC90DCNeutralVolt; }
  void SetGICDCNeutralVolt(float value) { fGICDCNeutralVolt = value; }
  void SetGICDCGroundVolt(float value) { fGICDCGroundVolt = value; }
  static std::string DefaultName(std::int32_t number) { return "Sub" + std::to_string(number); }
  bool IsDefaultName() const;
  bool LatLongIsValid(bool alsoCheckBuses = false) const;
  bool InBusGroupfor3WXfer(const TBus* theBus) const { return TBusGroup::InBusGroup(theBus); }
  std::vector<TTRLine*> ConnectionsOfType(const TBus* theBus, TBranchDeviceType type) const;
  void SubSetupTieLineData(bool includeDCLines);
  void FindLinesInsideSubstation(std::vector<TKsObject*>& theList, bool includeDCLines, bool includeTieLines) const;
  TArea* MostCommonArea() const;
  TZone* MostCommonZone() const;
  std::string BuildArevaEMSKey(const std::string& delimiter) const override { return "ST" + delimiter + fname; }
  bool gdvGetXYCenter(double& x, double& y, int& objectsLookedAt, int& coordinatesFound) const override;
  bool gdvGetLatLongCenter(double& latitude, double& longitude, int& objectsLookedAt,
                           int& coordinatesFound) const override;

  TKsObjectClass TieLineClassToCreate() const override;
  void ChangeBusGroupReferenceForAllObjects(std::int32_t newNumber) override;
  bool InBusGroup(const TBus* theBus) const override;
  TBusGroup* OtherBusGroup(const TTieLine* aTieLine) const override;
  float GetThroughFlow(TPowerType aType, bool forDCPF) const override;
  void Store(TKsRecordWriter& w) const override;
};

class TSubstationList {
 public:
  TSubstationList() = default;
  ~TSubstationList() { ClearAll(); }
  TSubstationList(const TSubstationList&) = delete;
  TSubstationList& operator=(const TSubstationList&) = delete;

  bool fSorted = true;
  std::uint32_t ListTimeStamp = 0;

  int Count() const { return static_cast<int>(items_.size()); }
  TSubstation* Item(int i) const;
  // The index of the substation of that number or -1; insertPoint gets where it belongs.
  int FindIndex(std::int32_t theNum, int& insertPoint) const;
  TSubstation* FindbyNum(std::int32_t subNum, int& theIndex) const;
  TSubstation* NextSub(int theIndex) const;
  TSubstation* PrevSub(int theIndex) const;
  TSubstation* FindByName(const std::string& theSubName) const;
  TSubstation* FindBySubID(const std::string& theSubID) const;
  void FindBusInSubstations(const TBus* theBus, std::vector<TSubstation*>& theSubList) const;
  // Takes the substation unless its number is present (then answers none and frees nothing:
  // the caller keeps it).
  TSubstation* AddSorted(std::unique_ptr<TSubstation>& newSub);
  bool IsSorted() const;
  void SortByNum();
  std::int32_t MaxSubNum() const;
  void MoveInvalidSubNums();
  void SetPosInField();
  void Correct3WStarBuses();
  void ClearAll();
  // Takes the substation at index out of the list.
  std::unique_ptr<TSubstation> Extract(int index);

 private:
  std::vector<std::unique_ptr<TSubstation>> items_;
};
