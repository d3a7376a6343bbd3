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
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/base/CaseTypes.h"
#include "case/base/YBus.h"
#include "objects/datamodel/KsDataModel.h"

class TLimitSet;
class TTSClimateLoadModelGroupList;
class TSubsystem;
class TACLineVector;
class TSolutionInformation;

enum TKsCaseStatus : std::uint8_t { csNone, csInitialized, csSolved, csDynamics, csEdit };
enum TKsConsolidationStatusType : std::uint8_t { cstFullTopology, cstConsolidated, cstExpanded };
enum CoorType : std::uint8_t { ctRect, ctPolar, ctNotValid, ctMixed };

// One 2-by-2 block of the factored Jacobian.
struct SWRJacBlock {
  double ul = 0, ur = 0, ll = 0, lr = 0;
};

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
  void DeleteFakeGenforSVCsvsmo2FromBusGenArrays(bool updateDisplays);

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

  // ---- Connectivity, topology and consolidation
  // Islands: the first island of that number, or null; whether the island is in the chain.
  TIsland* FindIsland(std::int32_t islandNumber) const;
  bool FindIslandByPointer(const TIsland* island) const;
  // The whole topology pass: bus statuses, islands with their slacks (chosen by class and
  // output with autoIslandSlack), the areas' viable islands, island groups across DC ties,
  // radial phase shifters and derived statuses. Tolerance in per unit.
  void SetBusTopology(bool setBusStatus = true, bool autoIslandSlack = true, bool makingEquivalent = false,
                      bool allow1BusIsland = false, bool preventWithoutControllableGen = false,
                      float tolerance = 0);
  // Islands and bus statuses only (a bus is connected exactly when its island is viable).
  void SetBusTopologyJustStatus(bool setBusStatus, bool autoIslandSlack, bool usePnodes,
                                bool createAtLeastOneIsland);
  // True when the stored topology no longer fits the statuses (mends slack categories on the
  // way); run SetBusTopology then.
  bool BusTopologyError();
  bool ChooseIslandSlackBus(TIsland& island, bool autoIslandSlack, bool makingEquivalent, bool allow1BusIsland,
                            bool preventWithoutControllableGen, double tolerance);
  bool IslandLacksControllableGeneration(TIsland& island, double tolerance, double& shortfall) const;
  bool IslandHasClosedDCTie(const TIsland* island) const;
  void CheckAreaViableIslandsAndSetOffControlIfNecessary();
  void CheckAllViableIslandsAndSetOffControlIfNecessary();
  // Finds the buses that opening the branches would cut off (added to isolatedBuses when
  // given); with doSetBusStatus their status (or StatusInCTG) goes to 0. True when a cut-off
  // bus has load, shunt or generation above 0.01 MW.
  bool SetBusStatusBasedOnSpecifiedLineOpens(const std::vector<TTRLine*>& lineOpens,
                                             std::vector<TBus*>* isolatedBuses, bool useStatusInCTG,
                                             bool doSetBusStatus);
  void SetRadialPhaseShifterFlags();
  // Dummy devices: chains of zero-impedance branches behind each branch with impedance.
  std::int32_t DummyLineCount = 0;
  void SetDummyDevices(double threshold);
  void ClearDummyDevices();
  bool ValidateDummyBuses(double /*threshold*/) const { return true; }
  void SetDCPFMode(bool mode, bool sendRefresh);
  void SetAllBranchDeviceType();
  // The solution of another container of the same case (element for element in the same
  // order): voltages, generator outputs and, with setStatus, branch statuses; taps of branches
  // not fully open.
  void CopyFields(TPowerSystem& dest, bool setStatus) const;
  // A slack bus, preferring the largest island; else null. ...OrFirst: else the first bus.
  TBus* FindSlackBusorFirst() const;
  std::int32_t NumberOfEQUIVBuses() const;
  // Remembers the online state of every bus, generator, load, switched shunt and branch.
  void InitPrevOnline();
  // A contingency copy of a case (contingent interface elements are not reported there).
  bool IsContingentPS = false;
  // Tells the main window that the case may have changed.
  void NotifyMainFormCaseChanged() const;
  // Buses whose generator var-limit check is relaxed (fRelaxLimits), from the shunts that
  // regulate generator Mvar; a bus may be listed more than once.
  mutable std::vector<TBus*> RelaxedLimitList;
  mutable bool RelaxedLimitListExists = false;
  void ResetBusDisableGenMVRCheck();
  // Slack generators' MW left between their reference and setpoint, moved back into the
  // slack of an island later; present only between create and destroy.
  struct TAccumulatedSlackErrorGen {
    TGen* SlackGen = nullptr;
    float AccumulatedError = 0;
  };
  std::unique_ptr<std::vector<TAccumulatedSlackErrorGen>> PRIVATE_AccumulatedSlackErrorList;
  void AccumulatedSlackError_Create();
  void AccumulatedSlackError_Destroy();
  void AccumulatedSlackError_Populate();
  void AccumulatedSlackError_CopyToAnotherList(std::unique_ptr<std::vector<TAccumulatedSlackErrorGen>>& list) const;
  void AccumulatedSlackError_CopyFromAnotherList(const std::vector<TAccumulatedSlackErrorGen>* list);

  // Breaker consolidation. A branch may vanish inside a superbus when it is a switching device
  // or a zero-impedance branch whose own flag allows it.
  static bool BranchCanConsolidate(const TTRLine& line);
  void ConsolidateSystem(bool preserveCTGCB);
  void DeconsolidateSystem(bool doSetPnodePointers, bool makingEquivalent);
  void SetPnodePointersConsolidatingEverything(bool setBranchConsolidationStatus);
  void ResetPnodePointers();
  void InitializeOrigData();
  void MoveAllGensToPnodes();
  void MoveAllGensToOrigBuses();
  void MoveAllShuntsToPnodes();
  void MoveAllShuntsToOrigBuses();
  void MoveAllFixedShuntsToPnodes();
  void MoveAllFixedShuntsToOrigBuses(const std::vector<TBus*>& buses);
  void MoveAllLoadsToPnodes();
  void MoveAllLoadsToOrigBuses();
  void MoveAllLinesToPnodes();
  void MoveAllLinesToOrigBuses();
  void MoveAllDCLinesToPnodes();
  void MoveAllDCLinesToOrigBuses();
  void SplitLineBreakerConsBranchLists();
  void JoinLineBreakerConsBranchLists();
  // The bus array keeps only the pnodes (the others wait in NonPnodeList, position -1), and back.
  void SplitPNodeAndNonPnodeLists(bool setOrigData);
  void JoinPnodeAndNonPNodeLists();
  void RebuildSubstationBusLists();
  void CTGIdentifyBreakersThatAreNotConsolidatedAndAttachedToGenerators();
  void InitBreakerStatus();
  // Node priority of every bus from what it holds (slack 19 down to its branch kinds).
  void SetHardCodedBusZBRNodePriority();
  // Energizing breakers.
  void FindClosestBreakersToABus(TBus* bus, std::vector<TTRLine*>& list, TBranchDeviceTypeSet types);
  // Groups of more than one bus made by the last pnode pass.
  std::int32_t SuperBusCount = 0;
  // Subnets of the last pnode pass: buses joined by switching devices of any status, with
  // those devices; incremental processing expands and consolidates them one by one.
  struct TSubnet {
    std::vector<TBus*> Buses;
    std::vector<TTRLine*> Breakers;
    TKsConsolidationStatusType ConsolidationStatus = cstFullTopology;
    bool UpdatedByIncTP = false;
  };
  std::vector<TSubnet> Subnets;
  // The counts of subnets expanded / consolidated again.
  int IncrementallyExpandSystem(bool doTheLog);
  int IncrementallyConsolidateSystem(bool doTheLog, bool setOrigData, bool setUpdatedByIncTP);
  void IncrementallyExpandAndConsolidateSystem(bool setOrigData, bool setUpdatedByIncTP);
  // Which of two buses of a superbus is its pnode: a slack, then the higher user and
  // hard-coded node priorities, then the lower number.
  static bool BetterPnode(const TBus* x, const TBus* y);
  // Consolidation preparation.
  void ClearInContingencyFlags(std::uint8_t mode);
  void FlagElementsInContingencies(std::uint8_t mode, std::string& errors);
  // The surviving element reached from one end of a vanishing branch; endFlag tells at which
  // of its ends.
  TKsObject* FindConsolidationReplacementFromBus(TBus* bus, TBus* cameFrom, bool& endFlag) const;
  // The better of both ends' replacements (side 0 from, 1 to, -1 none).
  TKsObject* FindConsolidationReplacement(TTRLine& branch, int& side, bool& endFlag) const;
  void ModifyElementsWhichReferToBranchesWhichCanConsolidate();
  void MarkBranchesPreventedFromConsolidating();
  // Saving a merged case: the switched shunts of a bus become one shunt with blocks for one
  // save, and come back afterwards; shunts kept dead only by breakers join their superbus.
  void ConvertShuntsToBlocksWithoutCopyingPowerSystem(std::int32_t& count, bool& atLeastOneShuntCanBeMerged);
  void RestoreOriginalShuntsAfterConverting();
  void MoveShuntsToSuperbusIfTheyAreEnergizedByBreakerClosing();
  void RestoreChangesForSavingMergedCase();
  // The permanent form; a shunt whose blocks would exceed ten stays separate (errmsg says so).
  void ConvertShuntsToBlocks(std::int32_t& count, std::string& errmsg);
  // Former statuses ("0"/"1" for a branch, "STATUS,n" and "NUM,n" for a shunt) of a merged save.
  std::unique_ptr<std::map<TKsObject*, std::vector<std::string>>> TempConsolidationChangeList;
  // The main window's handle, registered by the window; 0 while there is none.
  static std::uintptr_t MainFormWindow;

 private:
  void BuildSuperBuses(bool setBranchConsolidationStatus, bool preserveBreakers, bool everything);
  void BuildSubnets();
  void MoveDeviceToBus(TGen* gen, TBus* to, const std::string& id);
  void MoveDeviceToBus(TSwitchedSHunt* shunt, TBus* to, const std::string& id);
  void MoveDeviceToBus(TBusLoad* load, TBus* to, const std::string& id);
  void AppendKeptBranchLists();
  void RefreshTopologyIfNeeded();
  void ReleaseConsolidatedLists();
  void ReleaseEnergizingPlans();
  void ClosePlannedBreakers(const TCloseBreakerObject& plan);
  void OpenPlannedBreakers(const TCloseBreakerObject& plan);
  TInjectionGroup* SinkInjectionGroup() const;
  std::vector<TKsOwned<TBus>> setAsideBuses_;  // owns the buses of NonPnodeList
  struct TShuntBlockSave;
  static void FreeShuntBlockSave(TShuntBlockSave* save);
  std::unique_ptr<TShuntBlockSave, void (*)(TShuntBlockSave*)> shuntBlockSave_{nullptr, &FreeShuntBlockSave};
  void PropagateIslandNumbers(const std::vector<TBus*>& candidates);
  void BuildIslandsFromNumbers(const std::vector<TBus*>& candidates, bool createAtLeastOne, bool usePnodes);
  // Solution information of islands kept across a topology pass by their slack buses.
  struct TKeptIslandInformation;
  void StoreIslandSolutionInformation(TKeptIslandInformation& kept);
  void RestoreIslandSolutionInformation(TKeptIslandInformation& kept);
  void SetIslandAreaRecords();
  void SetIslandGroupNumbers();

 public:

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

  // ---- Lists the case owns besides the element arrays; created with the case
  std::unique_ptr<TSubstationList> SubStations;
  std::unique_ptr<TBalancingAuthorityList> BalancingAuthorityList;
  std::vector<TKsOwned<TSuperArea>> SuperAreas;        // fPosIn = position
  std::vector<TKsOwned<TInjectionGroup>> PartGroups;   // injection groups
  std::vector<TKsOwned<TInterface>> InterfacesSortedList;  // by name
  std::unique_ptr<TNomogramList> NomoGramList;
  std::unique_ptr<TBusPairList> BusPairs;
  std::vector<TKsOwned<TVSCDCLine>> VSCDCLines;
  std::vector<TKsOwned<TMultiTerminalDC>> MultiTerminalDCList;
  std::vector<TKsOwned<T3WXFormer>> ThreeWindingXF;
  // Fixed shunts waiting to be linked to their static var compensators; null when none.
  std::unique_ptr<std::vector<TSwitchedShuntLinkerObject>> TheListofShuntsToLink;
  // The line-outage record of the present LODF calculation; made by SetLODFOutagedLine.
  TKsOwned<TLODFCalcObject> LODFCalcObject;
  // The factored Jacobian's 2-by-2 blocks, one per bus slot, made zero with the case.
  std::vector<SWRJacBlock> BFacSwr;
  // Outage statuses of scheduled outages in the order made, with their active flag.
  std::vector<std::pair<std::string, bool>> ScheduledOutageStatuses;

  std::unique_ptr<TFactsDeviceList> FactsDeviceList;
  std::unique_ptr<TConnStatusList> ConnStatusList;
  std::unique_ptr<TVoltageControlGroupList> VoltageControlGroupList;
  std::unique_ptr<TTSClimateLoadModelGroupList> TSClimateLoadModelGroupList;
  // Objects of analyses and subsystems not built yet: null until their owners create them.
  TKsOwned<TKsObject> SCPowerSystem;        // fault analysis
  TKsOwned<TKsObject> GICSolution;          // geomagnetic analysis
  TKsOwned<TKsObject> FastMonitoring;       // fast limit monitoring
  TKsOwned<TKsObject> TDF;                  // transfer distribution factors
  TKsOwned<TKsObject> TransientStabilitySolution;
  TKsOwned<TKsObject> CTGs;                 // contingency list
  TKsOwned<TKsObject> CTGOverloadEleList;   // metered elements of multiple-meter sensitivities
  TKsOwned<TKsObject> violationCTGNoteList;
  TKsOwned<TKsObject> LPOPFTableau;
  TKsOwned<TKsObject> LPOPFCTGBusSenseKey;
  TKsOwned<TKsObject> TSFeederTypeList;
  TKsOwned<TKsObject> SwitchedShuntControlGroupList;
  TKsOwned<TKsObject> ScheduledOutages;
  TKsOwned<TKsObject> ScheduledOutageActions;
  TKsOwned<TKsObject> BJacobian;            // the bus Jacobian matrix and its factors
  TKsOwned<TKsObject> BPMatrix;             // B' of the DC and decoupled solutions
  TKsOwned<TKsObject> BPPMatrix;            // B''
  TKsOwned<TKsObject> SolutionInformationByIsland;
  TKsOwned<TKsObject> SuperBusList;
  TKsOwned<TKsObject> SubnetList;
  TKsOwned<TKsObject> PUBLIC_3WXFormerStarBusSwapList;
  std::vector<TKsOwned<TKsObject>> Directions;  // transfer directions
  // Options objects the case reads; null until the option sets are reachable from the case.
  TKsObject* vazSolutionOpt = nullptr;
  TKsObject* CTGOpt = nullptr;
  TKsObject* OPFOpt = nullptr;
  // Power-flow working vectors (auto-sizing).
  std::vector<double> PMismatch, QMismatch, DeltaVolt, DeltaVolt2;
  std::vector<std::int32_t> RegBusPos, DeltaBusPos;
  std::vector<std::uint8_t> SSInpath;
  std::vector<TIsland*> OriginalIslandPointers;  // by bus position, before breakers close
  std::vector<double> fLineCorrectGenChangeVector;
  std::vector<TBus*> NonPnodeList;
  TTRLine* Breakers = nullptr;      // branch lists consolidation keeps apart from Lines
  TTRLine* ConsBranches = nullptr;
  double TimeCalMismatch = 0;
  bool ForceJacobianPut = false;
  bool BPMatrixHasPhaseShifters = false, BPMatrixHasDFACTS = false, BPMatrixFrozenGens = false;
  bool AllowCheckViableIslandsInPutData = true;
  bool CTGMakeUpPowerAtLimits = false;
  float CTGMakeUpPowerAmountOverLimit = 0;
  bool CTGIncreaseImpedanceOnNotConsolidatedBreakersAttachedToGenerators = false;
  bool SwitchedShuntForceCoordinateWithWind = false;
  std::uint32_t fValidationTickCount = 0;
  std::uint8_t DefaultFaultType = 0;
  std::uint8_t PromptForNewSubstationFromBusObject = 0;
  std::uint8_t PromptForNewSubstationName = 0;
  // Which stored system states may not be destroyed (0 none, 2 all).
  std::uint8_t GlobalSystemStatesCannotBeDestroyed = 0;
  bool CheckTopology() const { return fCheckTopology; }
  bool getUseConsolidation() const { return false; }
  void SortAllSwitchedShuntControlGroups() {}
  void InterfacesSetPosIn();
  void RemoveBusFromTemporaryBusListSortedByName(TBus* bus) { RemoveBusFromBusListSortedByName(bus); }
  // Dynamic models and monitors, answered empty until the transient-stability layer exists.
  void GetListOfCustomMonitorClasses(std::vector<TKsObjectClass>& list) const;
  void GetListOfTSModelsOfType(TKsObjectClass cls, std::vector<TKsObject*>& list,
                               const TKsObject* filter) const;
  TKsObject* GetTSGenericObjectListFromTSClassAndObject(TKsObjectClass modelClass,
                                                         TKsObject* device) const;
  TKsObject* findContingencyFromWhoAmI(const std::string& text) const;
  void SetFaultDevice(TKsObject* element);

  // Two-terminal DC lines in file order (capacity 256).
  std::int32_t lvdc() const { return static_cast<std::int32_t>(dcLines_.size()); }
  TDCLine* DC(std::int32_t pos) const;
  std::int32_t FindDCLinePos(const TDCLine* line) const;
  // Appends (owns) the line; 0 and LastRefusal set when the array is full.
  std::int32_t InsertDCLine(TDCLine* line);
  bool DeleteDCLine(TDCLine* line);
  bool DeleteDCLine(std::int32_t pos);
  bool DeleteVSCDCLine(TVSCDCLine* line);
  bool DeleteMTDCLine(TMultiTerminalDC* network);
  // Transformer impedance correction tables (capacity 1,000), in number order.
  std::int32_t lvXFCor() const { return static_cast<std::int32_t>(xfCor_.size()); }
  TXFCorrection* XFCor(std::int32_t pos) const;
  // Inserts (owns) the table at its place by number; false (the table stays the caller's)
  // when the number is taken or the array is full.
  bool InsertXFCorrection(TXFCorrection* table);
  TXFCorrection* AddXFCorrection(std::int32_t number, const std::string& name);
  TXFCorrection* FindXFCorrection(std::int32_t tableNumber) const;
  std::int32_t XFCorrectionFindPosinXFCor(const TXFCorrection* table) const;
  bool DeleteXFCorrection(std::int32_t pos, bool updateTransformers);
  void XFCorrectionUsed(std::int32_t eCode);

  // Substations (by number in SubStations).
  TSubstation* FindSub(std::int32_t number) const;
  TSubstation* FindSubByName(const std::string& name) const;
  TSubstation* FindSubBySubID(const std::string& id) const;
  // The substation of that number: the existing one, else the given one (taken) or a new
  // one made with number, name and ID.
  TSubstation* AddSub(TSubstation* given, std::int32_t number, const std::string& name,
                      const std::string& id);
  // Prompt mode: 0 keep an emptied substation, 1 delete it, 2 ask (answered Yes under
  // automation).
  void AddBusToSub(TBus* bus, TSubstation* sub, int promptMode);
  TSubstation* AddBusToSubbyNum(TBus* bus, std::int32_t number, const std::string& name,
                                const std::string& id, int promptMode, bool useBusName);
  void RemoveBusFromItsSub(TBus* bus, int promptMode);
  void UpdateStarBusestoPrimarySub(TBus* bus, TSubstation* oldSub, TSubstation* newSub);
  bool DeleteSub(TSubstation* sub);
  // 0 ask, 1 Yes to All, 2 No to All.
  std::uint8_t PromptForDeleteEmptySubstations = 0;

  // Super areas and injection groups.
  TSuperArea* SuperAreaFind(const std::string& name) const;
  TSuperArea* SuperAreaFind(const std::string& name, std::int32_t& position) const;
  TSuperArea* SuperAreaAdd(TSuperArea* superArea);
  bool SuperAreaDelete(TSuperArea* superArea);
  void SuperAreaDeleteAll();
  void SuperAreaDeleteUnUsed();
  void SuperAreaSetPosIn();
  void SuperAreaSetAreaLists();
  TInjectionGroup* FindInjectionGroupByName(const std::string& name) const;
  TInjectionGroup* AddInjectionGroup(TInjectionGroup* group);
  // Interfaces by name; InsertInterface keeps the list sorted (false and the interface stays
  // the caller's when its name is taken).
  TInterface* FindInterface(const std::string& name) const;
  bool InsertInterface(TInterface* iface);
  TNomogram* FindNomogram(const std::string& name) const;
  // The three-winding transformer at those terminal numbers (any order; tertiary 0 for
  // any) with that ID (blank for any), or none.
  // Takes the transformer out of the list and frees it (also when it is not listed).
  void Delete3WXF(T3WXFormer* xf);
  T3WXFormer* Find3WXF(std::int32_t primary, std::int32_t secondary, std::int32_t tertiary,
                       const std::string& id) const;
  // Resolves what group, interface and HVDC records keep by key after a read (member buses,
  // areas, points, elements, terminal buses) through the case's lookups.
  void ResolveReadReferences();
  // The same for subsystems, which the case does not list: member buses and entries.
  void ResolveSubsystemReferences(TPSSubsystem& subsystem);
  void ResolveSubsystemReferences(TSubsystem& subsystem);

  // ---- Limit sets: the first, "Default", is made with the case and cannot be deleted.
  // Elements refer to a set by MonEle: |MonEle| is its 1-based position, negative when the
  // element is not monitored, 0 none.
  std::vector<TKsOwned<TLimitSet>> LimitSets;
  // The set at 0-based |index|; null beyond the list.
  TLimitSet* LimitSetByIndex(std::int32_t index) const;
  TLimitSet* LimitSetMonEle(std::int32_t monEle) const;
  void LimitSetClear();
  // 0-based position of the last set whose trimmed name equals the trimmed text (case
  // ignored); -1 when none.
  std::int32_t LimitSetFindPos(const std::string& name) const;
  TLimitSet* LimitSetFind(const std::string& name) const;
  std::string LimitSetName(std::int32_t monEle) const;
  std::int32_t LimitSetNum(const std::string& name, std::int32_t defaultMonEle) const;
  static std::int32_t LimitSetToggle(std::int32_t monEle) { return monEle == 0 ? 1 : -monEle; }
  std::int32_t LimitSetNext(std::int32_t monEle) const;
  TLimitSet* LimitSetAdd(const std::string& name);
  TLimitSet* LimitSetAddWithValues(const std::string& name, float puLow, float puHigh,
                                   float ctgPULow, float ctgPUHigh, float lowVoltCutoff,
                                   float linePercent, float interfacePercent,
                                   float nomogramInterfacePercent, std::uint8_t lineRateSet,
                                   std::uint8_t interfaceRateSet, std::uint8_t postCTGLineRateSet,
                                   std::uint8_t postCTGInterfaceRateSet,
                                   std::uint8_t busLowRateSet, std::uint8_t busHighRateSet,
                                   std::uint8_t ctgBusLowRateSet, std::uint8_t ctgBusHighRateSet);
  // False for the first set and for a set not in the list; otherwise elements on the set go
  // to -1, those on later sets one step towards 0, and the set is freed.
  bool LimitSetDelete(TLimitSet* limitSet);
  void LimitSetSetToCARateSets();
  // Buses, branches and interfaces whose |MonEle| is |monEle|.
  void LimitSetCount(std::int32_t monEle, std::int32_t& nBuses, std::int32_t& nLines,
                     std::int32_t& nInterfaces) const;

  // ---- Services of the solution, consolidation and analyses. Until those layers are built
  // these answer the neutral value: nothing changed, none found, no breakers, AC solution.
  TOutputType fOutputType = otPresent;
  TOutputType OutputType() const override { return fOutputType; }
  void SetOutputType(TOutputType how, bool refreshForms) override;
  bool LPOPFRestoreAble = false;
  bool AllowCleanUpInterfaces = true;
  bool AllowInterfacesSetPosIn = true;
  bool AtLeastOneBreakerClosedForIGGenerators = false;
  bool AtLeastOneBreakerClosedForSwitchedShunts = false;
  bool Call_CalculatePTITapSenseIfNeeded_AfterSolution = true;
  bool DeleteFakeGensAssociatedwithSVSMO2 = false;
  bool POWERSYSTEM_ChangingForEntireModel = false;
  bool TS_HasTSModel = false;
  bool AreaZoneTieLinesAreUpToDate = false;
  std::uint8_t GenPromptForFuelCostChange = 0;  // 0 ask, 1 always rescale bids, 2 never
  double LimitViolTimeStamp = 0;
  // Participation factors of points in the contingency reference state and in the
  // contingency state; null until the contingency analysis fills them.
  std::unique_ptr<std::map<const TKsObject*, double>> CTGParFacDictRef;
  std::unique_ptr<std::map<const TKsObject*, double>> CTGParFacDict;
  std::unique_ptr<std::vector<TKsObject*>> CTGLinearInterfaceDict;
  void AddCTGLinearInterfaceObject(TKsObject* object);
  // Merit-order generator drops of the contingency analysis.
  double GetCTGGenDropDueToMeritOrder(const TGen* gen, bool& genFound);
  void StoreCTGMeritOrderGenDrop(const TGen* gen, float amount);
  // EMS keys to case elements.
  std::map<std::string, TKsObject*>& BuildArevaEMSKeyDictionary();

  // LODF outaged-line record: nil, 0 or false without one.
  void SetLODFOutagedLine(TTRLine* line);
  TTRLine* GetLODFOutagedLine() const;
  double GetLODFDeltaP() const;
  bool GetLODFFlowToFromBus() const;
  bool LODFOutagedLineIsOpen() const;
  bool CalculateMWIgnoreStatusFromImpedancesForLODF() const;
  bool LODFOutagedLineConnectsDifferentIslands() const;
  bool AllowedToSaveLODFOutagedLineToBinary() const;
  void SetLODFOutagedLineToUseBreakers();
  void LODFOutagedLineSetSwitchTypes(TBranchDeviceTypeSet types);
  void SetLODFDeltaP(double value);
  void SetLODFFlowToFromBus(bool value);

  // Switched shunts linked to static var compensators.
  bool FindFixedShuntsToSVCs(const TSwitchedSHunt* shunt, const std::string& text) const;
  void LinkFixedShuntsToSVCs(bool isFromGEfile);
  TSwitchedSHunt* findSwitchedShuntbyObjectID(const std::string& text) const;
  void ClearAllShuntZeroBlocks();

  // Topology, consolidation and breakers.
  bool ConsolidateSystemIfNecessary(bool preserveCTGCB, bool actuallyDoConsolidate);
  bool DeconsolidateSystemIfNecessary();
  bool DoSomeBreakersExist(TBranchDeviceTypeSet types) const;
  void DoConditionVoltagePockets();
  void PreProcessZeroVoltagesAndRadialBreakers();
  void DetermineValidEnergizingBreakersForSwitchedShuntsAndGenerators();
  void SetPnodePointers(bool setBranchConsolidationStatus, bool preserveBreakers);
  void LinesSetPrevField(TTRLine* head);
  void RebuildACLineVector(bool forceRebuild);
  // The AC branches by position from 1 (the vector is made on first use).
  std::int32_t lvACLines() const;
  TTRLine* ACLine(std::int32_t index);
  std::unique_ptr<TACLineVector> fACLineVector;
  void DestroyYBus();
  TBus* FindSlackBus() const;
  bool OpenAllSwitchedShuntsThatAreNotNeeded();
  bool OpenAllGeneratorsInSinkIGThatAreNotNeeded();
  bool ShouldCloseGeneratorsInSinkIGForPV(bool& enforceAGC);
  bool ShouldCloseGeneratorsInSinkIGForATC(bool& enforceAGC);
  void CloseAllSwitchedShuntsThatCanBeEnergizedAndSetOriginalIslandPointers();
  void SetOriginalIslandPointers();
  void CloseGeneratorsInSinkIGForPVorATC(bool enforceAGC);
  TTRLine* CheckAddADummyLine(double threshold, TTRLine* masterLine, TTRLine* currentLine,
                              TBus*& bus, std::vector<TTRLine*>& dummyLines);

  // Tie lines of areas, zones and balancing authorities.
  void DeleteTieLines(bool areas, bool zones, bool balancingAuthorities);
  void SetupTieLineData(bool forAreas, bool forZones, bool forBalancingAuthorities,
                        bool includeDCLines);
  void InvalidateAreaZoneTieLinesAreUpToDate() { AreaZoneTieLinesAreUpToDate = false; }
  void UpdateAreaZoneTielinesIfNeeded();

  // Areas, zones and islands.
  void AddBusToAreaByPointer(TBus* bus, TArea* area, bool mergeTransactions, bool moveShunts);
  bool DeleteArea(TArea* area);
  bool DeleteZone(TZone* zone);
  bool AreaEstimateGen(double timeStep, bool doEvenForDCOPFGens);
  bool IslandEstimateGen(double timeStep, int analysisKind);
  void AreaSetLossPercent();
  void SetPosInArea();
  void SetSingleSuperAreaForAllIslands();
  void CheckSuperAreaViableIslandsAndSetOffControlIfNecessary();
  void AccumulatedSlackError_ApplyToSlackFirst(TIsland* island, double& change);
  double GetIslandAGCTolerance() const;
  double IslandBasedAGCTolerance = 0;
  double ConvergenceTol = 0.1;
  bool AreaONAGC(const TArea* area) const;
  TStudyTrans* FindStudyTrans(const TArea* exporting, const TArea* other,
                              const std::string& id) const;
  std::int32_t NumberOfStudyTransactions() const;
  void ConvertLoadVariationAssignmentToScheduleSubscription(std::int32_t index, TArea* area);
  // The OPF keeps copies of the areas' AGC statuses while it runs.
  void OPFStoreTemporaryAGCStatus();
  void OPFRestoreTemporaryAGCStatus();
  void SetGeneratorsBaseDispatchMWToPresentOutput();
  void SetLoadsForIslandBasedAGCWithIG(TInjectionGroup* source, TInjectionGroup* sink);

  // Power-flow support.
  void CalculatePQAtFromToForAllLines(bool flag);
  void CalculateBusDriveZ();
  void InitializeForPF();
  static double TapMinSense(std::int32_t numberOfOutOfRangeXFs);
  bool SetupBusDisableGenMVRCheck() const;
  void ToggleBusDisableGenMVRCheck();
  void ResetAllBusesDisableGenMVRCheck();
  bool ScriptAbort(int subMode) const;
  bool ContingentInterfaceReporting(int analysisKind) const;
  bool GIC_ShowInPout() const { return false; }
  void DestroyGlobalSystemStates();
  void ChangeSBaseForAllObjects(double oldBase, double newBase);

  // Branches and their parts.
  std::int32_t NumberOfXFs() const;
  bool DeleteLineShunt(TLineShunts* shunt);
  bool MSLineDeleteAndContents(TMSLine* line);
  void ThreeWXFCreateTempVectorUnModeled();

  // DC lines.
  void DCLineSetControlXFPointers(TDCLine* line);
  void DCLineSetOtherBusPointers(TDCLine* line);
  bool moveDCLineRecord(TDCLine* line, TBus* newRectifier, TBus* newInverter,
                        const std::string& circuit, bool prompt, bool flag);

  // Object registry services.
  TKsObject* getApplication(int kind) const;
  TConnStatus* FindConnStatus(std::int32_t number) const;
  TTRLine* FindBranchInManyWays(const std::string& id1, const std::string& id2,
                                const std::string& id3, const std::string& id4,
                                TKsObject* hint, TBus*& nearBus);
  T3WXFormer* Get3WXFFromExistingBranchesOrMakeANewOne(
      TBus* primary, TBus* secondary, TBus* tertiary, TBus* starBus, std::int32_t starBusNumber,
      const std::string& starBusName, const std::string& circuit, bool createIfNotFound,
      bool requiredFieldsNotKeys, bool& newOneCreated, bool& newOneCreatedFromExisting2winding);
  TKsObject* TSCreateDynamicModelByModelType(const std::string& modelType, TKsObject* object);
  void TSAddEquivGen(TGen* gen);
  void OnStartChanges(TKsObjectClass cls) override;
  void FinishOffChanges(TKsObjectClass cls, TCircularListBoxGeneric* messages) override;
  void CleanUpObjectReferences(TKsObject& obj) override;
  void RestoreObjectReferences(TKsObject& obj, TKsObjectClass cls) override;
  bool HasUnlinkedElements(TKsObjectClass cls) const override;
  bool FoundReferenceToObjectRelevantForSavingConsolidatedCase(
      const TKsObject& obj) const override;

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
  // Removes every connection entry of the element from every bus.
  void RemoveConnectionsTo(const TPSElement* element);

  std::vector<TKsOwned<TBus>> buses_;
  std::vector<std::int32_t>
      busNums_;              // busNums_[i] = number of buses_[i]: the search stays in one block
  std::vector<TGen*> gens_;  // owned; freed by deletion and destruction
  std::vector<TKsOwned<TArea>> areas_;
  std::vector<TKsOwned<TZone>> zones_;
  std::vector<TKsOwned<TDCLine>> dcLines_;
  struct TMeritOrderDrop {
    float amount = 0;
    std::int32_t count = 0;
    bool valid = false;
  };
  std::unique_ptr<std::map<const TGen*, TMeritOrderDrop>> meritOrderDrops_;  // made on first use
  std::map<std::string, TKsObject*> emsKeys_;
  std::vector<std::pair<TArea*, TAreaControl>> opfAGCStatus_;
  std::vector<TKsOwned<TXFCorrection>> xfCor_;
  std::unique_ptr<std::vector<TBus*>> busesByName_;
  std::string lastRefusal_;
  std::vector<std::pair<TTRLine*, std::vector<TSwitchedSHunt*>>> statusBranchShunts_;
};

// The name key of buses: trimmed, a to z upper-cased.
std::string BusNameKey(const std::string& name);
// Whether a bus of nominal voltage a matches a searched b: 0.1 % of a (absolute 1e-6 when a
// is about zero).
bool NomkVTreatSame(float a, float b);
