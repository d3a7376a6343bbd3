// TPowerSystem: the case container. It owns every network element of one open case and keeps
// them where the lookups and the power flow find them: buses in an array sorted by number
// (a bus's position is its Y-bus row), areas and zones in arrays, AC branches and
// multi-section lines in chains, islands in a chain; loads, switched shunts and a bus's
// generators hang off their bus. It is also the case's data model: the key-field lookup,
// the lists of objects and the change brackets start here.
//
// Positions are 1-based everywhere; a lookup that finds nothing answers 0 or null and never
// raises. Fixed capacities (buses, areas, zones, generators, DC lines, correction tables) are
// refusals: the insertion answers 0 or null and LastRefusal() holds the message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/base/CaseTypes.h"
#include "case/base/YBus.h"
#include "objects/datamodel/KsDataModel.h"

enum TKsCaseStatus : std::uint8_t { csNone, csInitialized, csSolved, csDynamics, csEdit };
enum TKsConsolidationStatusType : std::uint8_t { cstFullTopology, cstConsolidated, cstExpanded };
enum CoorType : std::uint8_t { ctRect, ctPolar, ctNotValid, ctMixed };

// Capacities of the container's fixed arrays.
constexpr std::int32_t kMaxBuses = 250000;
constexpr std::int32_t kMaxGens = 100000;
constexpr std::int32_t kMaxAreas = 1500;
constexpr std::int32_t kMaxZones = 5000;
constexpr std::int32_t kMaxDCLines = 256;
constexpr std::int32_t kMaxXFCorrections = 1000;

// Refusal texts of the capacities.
inline constexpr const char* kMsgTooManyBuses = "Maximum Number of Buses Reached for this Version";
inline constexpr const char* kMsgTooManyGens =
    "Maximum Number of Generators Reached for this Version";
inline constexpr const char* kMsgTooManyAreas =
    "Too many areas in data file.  Increase size of MXarea in Global.";
inline constexpr const char* kMsgTooManyZones =
    "Too many zones in data file.  Increase size of MXZone in Global.";
inline constexpr const char* kMsgConsolidatedNoCreate =
    "New objects cannot be created while case is consolidated.";

class TPowerSystem : public TKsDataModel {
 public:
  struct TClass : TKsDataModel::TClass {
    using TKsDataModel::TClass::TClass;
    // Classes with a key-field rule of the case are created in edit mode (level 1000).
    int GetObjectClassCreateAuthorityLevel(TKsObjectClass cls) const override;
  };
  KS_DATA_MODEL_CLASS(TPowerSystem, TKsDataModel)

 public:
  explicit TPowerSystem(const std::string& name = std::string());
  ~TPowerSystem() override;

  // ---- Buses: sorted by number, fybspos = position. A bus's number changes through
  // UpdateBusArrayForRenumbering, or in place followed by OrderBuses (the search reads a
  // copy of the numbers kept beside the array).
  std::int32_t lvbus() const { return static_cast<std::int32_t>(buses_.size()); }
  // The bus at a position from 1; null outside 1..lvbus.
  TBus* Bus(std::int32_t pos) const {
    return (pos >= 1 && pos <= lvbus()) ? buses_[static_cast<std::size_t>(pos - 1)].get() : nullptr;
  }
  // Position of the bus with that number; when absent 0, or with returnInsertPosition the
  // position at which it would be inserted.
  std::int32_t PSFindBusPos(std::int32_t number, bool returnInsertPosition = false) const;
  TBus* PSFindBus(std::int32_t number) const { return Bus(PSFindBusPos(number, false)); }
  // Sorts the bus array by number when it is out of order; true when it had to.
  bool OrderBuses();
  // A permutation of positions 1..lvbus (index 0 unused) in name order.
  void PermuteBusesByName(std::vector<std::int32_t>& nameIndex) const;
  TBus* BusFastFindByName(const std::string& name, int checkDigits,
                          const std::vector<std::int32_t>& nameIndex, std::int32_t& firstBusPos,
                          std::int32_t& lastBusPos, bool exhaustive) const;
  std::int32_t FindBusPosByName(const std::string& name);
  TBus* FindBusByName(const std::string& name) { return Bus(FindBusPosByName(name)); }
  void FindAllBusesByName(const std::string& name, std::vector<TBus*>& list);
  TBus* FindBusByNameandBaseKV(const std::string& name, float kv, bool checkLowerUpperCase);
  void FindAllBusesByNameAndBaseKV(const std::string& name, float kv, std::vector<TBus*>& list);
  TBus* FindBusByName_KV(const std::string& text);
  void FindAllBusesByName_KV(const std::string& text, std::vector<TBus*>& list);
  std::int32_t FindBusNumByName_KV(const std::string& text);
  TBus* FindBusByAUXStringID(const std::string& text);
  TBus* FindBusByNumOrName(const std::string& text);
  void FindAllBusesMatchingNameAndKV(const std::string& name, float kv, float tolerance,
                                     std::vector<TBus*>& list);
  void findAllBusesMatchingNameAndKVAndArea(const std::string& name, const std::string& kvText,
                                            const std::string& areaName, float tolerance,
                                            std::vector<TBus*>& list);
  TBus* FindBusByNameKVAreaName(const std::string& name, float kv, const std::string& areaName);
  std::int32_t FindBusPosByNameKVAreaName(const std::string& name, float kv,
                                          const std::string& areaName);
  int DigitsInMaxBusNumber() const;
  // Numbers the buses 1, 2, 3 ... in order of name, then nominal voltage.
  void ReDoBusNumbersInSequencyByNameKV();

  // The temporary list of buses sorted by name key; present only between setup and clear
  // (or built on demand while PRIVATE_AllowCreationOfBusListSortedByNameOnTheFly).
  void SetupTemporaryBusListSortedByName();
  void ClearTemporaryBusListSortedByName() { busesByName_.reset(); }
  const std::vector<TBus*>* GetBusListSortedByName();
  // 0-based index of an entry with that name key, or -1 with the insertion index.
  int FindInBusListSortedByName(const std::string& name, int& insertIndex);
  void AddJustCreatedBusToTemporaryBusListSortedByName(TBus* bus);
  void RemoveBusFromBusListSortedByName(TBus* bus);
  bool PRIVATE_AllowCreationOfBusListSortedByNameOnTheFly = false;

  // ---- Element arrays: buses
  // Inserts a bus (owned from now on) at its place by number; the position, or 0 when the
  // array is full (the bus then stays the caller's).
  std::int32_t InsertTheBusIntoBusArray(TBus* bus, bool addToAreaAndZone,
                                        bool addToBalancingAuthority);
  void UpdateBusListForRenaming(TBus* bus, const std::string& newName);
  void UpdateBusArrayForRenumbering(TBus* bus, std::int32_t newNumber, const std::string& newName);
  bool CanDeleteBusFromBusArray(const TBus* bus) const;
  void DeleteBusFromBusArray(TBus* bus);
  // Frees the bus at pos with everything attached; without pack the slot stays empty until
  // PackBuses.
  void DeleteBusAtPos(std::int32_t pos, bool pack);
  void PackBuses();
  void DeleteBusConnectedDevices(TBus* bus);

  // ---- Loads and switched shunts (walked bus by bus)
  TBusLoad* FindLoadByBusNum(std::int32_t busNum, const std::string& id) const;
  TBusLoad* NextBusLoad(const TBusLoad* load) const;
  TBusLoad* PrevBusLoad(const TBusLoad* load) const;
  std::int32_t NumberOfLoads() const;
  void DeleteLoads(TBusLoad* load);

  // ---- Generators: ascending by (bus number, key); hidden generators stand for other
  // devices and are found only by the ...IncludingFakeGens lookups
  std::int32_t lvgen() const { return static_cast<std::int32_t>(gens_.size()); }
  TGen* Gen(std::int32_t pos) const {
    return (pos >= 1 && pos <= lvgen()) ? gens_[static_cast<std::size_t>(pos - 1)] : nullptr;
  }
  bool OrderGens();
  std::int32_t FindGenPos(std::int32_t busNum, const std::string& id,
                          bool returnInsertPosition = false) const;
  std::int32_t FindGenPosIncludingFakeGens(std::int32_t busNum, const std::string& id,
                                           bool returnInsertPosition = false) const;
  std::int32_t FindGenPosByGen(const TGen* gen) const;
  TGen* FindGen(std::int32_t busNum, const std::string& id) const {
    return Gen(FindGenPos(busNum, id));
  }
  TGen* FindGenIncludingFakeGens(std::int32_t busNum, const std::string& id) const {
    return Gen(FindGenPosIncludingFakeGens(busNum, id));
  }
  std::int32_t FindGenPosByName(const std::string& busName, const std::string& id) const;
  // Inserts (owns) the generator at its place and adds it to its bus; 0 and LastRefusal set
  // when the array is full (the generator then stays the caller's).
  std::int32_t InsertGenIntoGenArray(TGen* gen);
  // Whole-case generator operations.
  static bool GensHaveMemos(const std::vector<TKsObject*>& list);
  void SetGenAGCAbleByFuelType(std::int32_t areaNum, std::uint8_t fuelType, bool agcAble);
  void GenSetOrgininalMWLimits(std::uint8_t app);
  void GenResetOriginalMWLimits();
  bool GenHasSomeOriginalMWLimits() const;
  // The Y-bus susceptance magnitude at the bus's regulated bus, within 1.0 .. 20.0.
  double VoltageConstraintScaler(TBus* bus) const;
  // Appends; the reader orders the array afterwards (OrderGens).
  std::int32_t InsertGenIntoGenArrayAtEnd(TGen* gen);
  void DeleteGenAtPos(std::int32_t pos, bool updateDisplays);
  void DeleteGenFromBusGenArrays(TGen* gen, bool updateDisplays);
  void DeleteSpecialIDGenFromBusGenArrays(const std::string& id, bool updateDisplays);

  // ---- Switched shunts (held by their buses)
  std::int32_t NumberOfSwitchedShunts() const;
  // Appends the GE-format fixed shunts to their compensators' lists.
  void UpdateListofSVCControllingShunt();
  TSwitchedSHunt* findSwitchedShunt(std::int32_t busNum, const std::string& id,
                                    bool idMustMatch) const;
  // Steps through every switched shunt in bus order, then list order; pos and id stay when
  // there is no next (previous) one.
  void NextSwitchedShuntBusPos(std::int32_t& pos, std::string& id) const;
  void PrevSwitchedShuntBusPos(std::int32_t& pos, std::string& id) const;
  // Resolves the pending compensator references of fixed shunts read from a file.
  void AddSVCControllingShunttoFixedShunts();
  void DeleteShunts(TSwitchedSHunt* shunt);

  // ---- Areas and zones: arrays in number order, fPosIn = position
  std::int32_t lvarea() const { return static_cast<std::int32_t>(areas_.size()); }
  std::int32_t lvzone() const { return static_cast<std::int32_t>(zones_.size()); }
  TArea* Area(std::int32_t pos) const;
  TZone* Zone(std::int32_t pos) const;
  std::int32_t FindAreaPos(std::int32_t number, bool returnInsertPosition = false) const;
  std::int32_t FindZonePos(std::int32_t number, bool returnInsertPosition = false) const;
  TArea* FindArea(std::int32_t number) const { return Area(FindAreaPos(number)); }
  TZone* FindZone(std::int32_t number) const { return Zone(FindZonePos(number)); }
  // Inserts (owns) at its place by number; null and LastRefusal set when full, or when the
  // number is taken (the existing one is answered then and the new one stays the caller's).
  TArea* InsertArea(TArea* area);
  TZone* InsertZone(TZone* zone);
  // The area or zone of that number, created and named by its number when missing; null when
  // the number is below 1 or the array is full.
  TArea* AreaOfNumber(std::int32_t number);
  TZone* ZoneOfNumber(std::int32_t number);
  void AddBusToArea(TBus* bus, std::int32_t number);
  void AddBusToZone(TBus* bus, std::int32_t number);

  // ---- Branches: a chain through next and prev, head Lines
  TTRLine* Lines = nullptr;
  // Links the branch (owned from now on) into the chain; with maintainSort before the first
  // branch of a larger end-number pair, else at the head.
  TTRLine* InsertLineIntoLines(TTRLine* branch, bool maintainSort);
  bool DeleteLineFromLines(TTRLine* branch);
  bool DeleteLine(TTRLine* branch);
  std::int32_t LinesSetPosIn();
  std::int32_t NumberOfLines() const;

  // ---- Multi-section lines: a chain through next, ascending from-bus number
  TMSLine* MSLines = nullptr;
  bool MSLineInsert(TMSLine* line);
  bool MSLineDelete(TMSLine* line);
  void MSLineDeleteAll();
  TMSLine* MSLineLast() const;
  std::int32_t NumberOfMSLines(bool onlyOld) const;
  TMSLine* MSLineFind(std::int32_t a, std::int32_t b, const std::string& id) const;

  // ---- Islands of the last topology pass
  std::int32_t TheNumberOfIslands = 0;
  TIsland* Islands = nullptr;
  void DestroyIslands();

  // ---- Power-flow working data
  TYBusStorage YBus;
  BusComplex BMismatch;
  BusComplex TempBCPtr;
  bool JFactored = false;
  CoorType JacobianType = ctNotValid;
  // Discards the Y-bus and the Jacobians so the next solution rebuilds them.
  void DestroyYBusAndJacobians(bool keepRowArrays = false, bool clearVectors = false);

  // ---- Status
  TKsCaseStatus CaseStatus = csNone;
  TKsConsolidationStatusType ConsolidationStatus = cstFullTopology;
  std::int16_t ConsolidationLevel = 0;
  bool POWERSYSTEM_OPENINGCASE = false;
  bool POWERSYSTEM_ALLOW_INSERTLINEINTOLINES_TO_MODIFY_BUS_VOLTAGES = true;
  bool RebuildOrgSystemState = false;
  bool OwnersOutOfDate = false;
  std::vector<TBus*> OrgSlackBusList;
  // The message of the last refused insertion.
  const std::string& LastRefusal() const { return lastRefusal_; }

  // ---- Services the element classes call
  // Topology and derived status (the consolidation layer fills these in).
  bool fCheckTopology = false;
  bool fCheckPreProcessVoltages = false;
  bool UpdateDerivedStatus = false;
  bool BreakersNeedValidationForDerivedStatus = true;
  void SetCheckTopology(bool value);
  bool BusTopologyError() const;
  void SetBusTopology(int a = 1, int b = 1, int c = 0, int d = 0, int e = 0, int f = 0);
  void ClearDerivedStatus();
  bool ValidateBreakersForDerivedStatus(bool& breakersExist);
  bool GetNoRadialOptionConsideringITP() const;
  bool DCPFMode() const;
  void BuildConnect();
  void DestroyConnect();
  // Switched-shunt control groups.
  bool ValidSwitchedShuntControlGroupList = false;
  bool UseSwitchedShuntControlGroupIfAvailable = false;
  void DestroySwitchedShuntControlGroups();
  void BuildSwitchedShuntControlGroups(TBus* studyBus, TSwitchedSHunt* shuntToFind);
  // Shunts whose status follows a status branch.
  void AddShuntToStatusBranch(TTRLine* branch, TSwitchedSHunt* shunt);
  void RemoveShuntFromStatusBranch(TTRLine* branch, TSwitchedSHunt* shunt);
  void RemoveStatusBranchFromStatusBranchDictionary(TTRLine* branch);
  const std::vector<TSwitchedSHunt*>* ShuntsOfStatusBranch(const TTRLine* branch) const;
  // Drops a shunt that goes from every status branch's list.
  void ForgetStatusBranchShunt(const TSwitchedSHunt* shunt);
  // Groups by name and creation.
  TArea* FindAreaByName(const std::string& name) const;
  std::int32_t FindAreaPosByName(const std::string& name) const;
  TZone* FindZoneByName(const std::string& name) const;
  // A new area (or the existing one of that number); null when refused.
  TArea* AddArea(std::int32_t number, const std::string& name, TAreaControl control, TBus* slackBus,
                 float baseMW, float tolerance);
  TZone* Addzone(std::int32_t number, const std::string& name);
  void AddTieline(TBusGroup* group, Ltype tieType, TPSElement* device, TBus* bus);
  void DeleteTieLine(TBusGroup* group, TPSElement* device);
  // The branch between two bus numbers (either direction) with that circuit, or null.
  TTRLine* FindLineFast(std::int32_t fromNum, std::int32_t toNum, const std::string& circuit) const;
  // Remembered answers of the device-area and device-zone prompts (6: ask again).
  std::uint16_t MoveBusShuntObjectToOtherArea = 6;
  std::uint16_t MoveBusShuntObjectToOtherZone = 6;
  bool AllowClearShuntZeroBlocks = true;
  bool AllowFixedShuntLinkforSVCImmediately = true;
  bool DontCheckLineDropCompBecauseThereAreNone = false;
  bool TTRLineFromToPQAreValid = true;
  bool VerifyTieLineExistanceDuringAddTieLine = true;
  bool NeedToSetSingleSuperAreaForAllIslands = false;
  bool IncludeShuntsInLineLosses = false;
  std::uint8_t ThreeWXF_UpdateYBusFlag = 0;
  std::int32_t OrigLvbus = 0;
  std::int32_t error = 0;
  std::int32_t nitr = 0;
  std::int32_t ValidationErrors = 0;
  std::int32_t ValidationWarnings = 0;

  // ---- Data model
  bool MakeANewOne(const TAuxKeyPositions& keys, const std::vector<std::string>& values,
                   int keyCount, TKsObjectClass cls, const std::vector<int>& extraKeys,
                   const std::vector<int>& requiredFields, int& createMode,
                   std::string& message) override;
  TKsObject* findObjectFromKeyFields(const TAuxKeyPositions& keys,
                                     const std::vector<std::string>& values, int keyCount,
                                     TAuxDataKeyTypes keyType, TKsObjectClass cls,
                                     const std::vector<int>& extraKeys,
                                     const std::vector<int>& requiredFields, int& createMode,
                                     bool& created, std::string& message) override;
  using TKsGenericDataModel::findObjectFromKeyFields;
  std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                     const TKsObject* filter) override;
  using TKsGenericDataModel::GetListOf;
  // Network elements leave through the element arrays (a bus with everything attached to
  // it); false when the object is not one of this case's.
  bool DeleteObject(TKsObject& obj) override;

 private:
  void Refuse(const char* message);
  bool InChainOfLines(const TTRLine* line) const;
  void RenumberBusPositions(std::int32_t from);

  std::int32_t InsertGenAt(std::int32_t pos, TGen* gen);
  void RemoveGenAt(std::int32_t pos, bool updateDisplays);

  void SyncBusNumbers();

  std::vector<TKsOwned<TBus>> buses_;
  std::vector<std::int32_t>
      busNums_;              // busNums_[i] = number of buses_[i]: the search stays in one block
  std::vector<TGen*> gens_;  // owned; freed by deletion and destruction
  std::vector<TKsOwned<TArea>> areas_;
  std::vector<TKsOwned<TZone>> zones_;
  std::unique_ptr<std::vector<TBus*>> busesByName_;
  std::string lastRefusal_;
  std::vector<std::pair<TTRLine*, std::vector<TSwitchedSHunt*>>> statusBranchShunts_;
};

// The name key of buses: trimmed, a to z upper-cased.
std::string BusNameKey(const std::string& name);
// Whether a bus of nominal voltage a matches a searched b: 0.1 % of a (absolute 1e-6 when a
// is about zero).
bool NomkVTreatSame(float a, float b);
