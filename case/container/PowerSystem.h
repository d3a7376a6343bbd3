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
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/base/CaseTypes.h"
#include "case/base/YBus.h"
#include "case/branches/BranchTypes.h"
#include "objects/datamodel/KsDataModel.h"

class TLimitSet;
class TKsGraphMainObject;
class TKsDVector;
class TTSClimateLoadModelGroupList;
class TSubsystem;
class TACLineVector;
class ISystemState;
class TSystemState;
class TOPFSystemState;
class TOPFSolutionSummary;
class TDirection;
class TSolutionInformation;
class TBusJacobianMatrix;
class TSparMat;
class TCrossCompoundIDList;
class TBusShuntWrapper;
class IKsAuxLineWriter;
class TScheduledOutage;
class TScheduledOutageAction;
class TScheduledOutageStatus;
class TScheduledOutageLists;
class TImportStringFormat;
class TDeviceTypeMap;
class TCSVtoFieldMap;
// The one-line displays' re-linking of a moved device (bus number, identifier) or branch
// (both bus numbers, circuit); installed by the display layer, none until then.
using TLinkedDisplayUpdater = std::function<void(TKsObject*, std::int32_t, const std::string&)>;
using TLinkedBranchDisplayUpdater = std::function<void(TKsObject*, std::int32_t, std::int32_t, const std::string&)>;
void SetLinkedDisplayUpdaters(TLinkedDisplayUpdater device, TLinkedBranchDisplayUpdater branch);

enum TKsCaseStatus : std::uint8_t { csNone, csInitialized, csSolved, csDynamics, csEdit };
enum TKsConsolidationStatusType : std::uint8_t { cstFullTopology, cstConsolidated, cstExpanded };
enum CoorType : std::uint8_t { ctRect, ctPolar, ctNotValid, ctMixed };
enum TGlobalSystemStateTypes : std::uint8_t { gsstNone, gsstAll, gsstATCInitial };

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

// One entry of the case's interface list: the trimmed name the list is sorted by and the
// interface it owns. The name is the entry's own: a rename changes it through
// ReplaceInterfaceSortedListString while the interface still has its old name.
struct TInterfaceListEntry {
  std::string Name;
  TKsOwned<TInterface> Object;
  TInterface* get() const { return Object.get(); }
  TInterface* operator->() const { return Object.get(); }
  TInterface& operator*() const { return *Object; }
  explicit operator bool() const { return Object != nullptr; }
};

class TPowerSystem : public TKsDataModel {
 public:
  struct TClass : TKsDataModel::TClass {
    using TKsDataModel::TClass::TClass;
    // The case's classes, their create levels and the case's level by application mode
    // (SupportedClasses.cpp).
    void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const override;
    int GetAuthorityLevel() const override;
    int GetObjectClassCreateAuthorityLevel(TKsObjectClass cls) const override;
    // Class keywords of older files mapped to today's classes (SimpleStrings.cpp).
    TKsObjectClass findKsObjectClassLegacy(const std::string& name) const override;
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
  // Keeps the buses at those positions and packs them to the front (the others are freed).
  void PackBuses(std::vector<std::int32_t> keep);
  // Splits a branch (not a transformer) at tapPerc percent (strictly between 0 and 100) of
  // its length by newBus; false, with nothing changed, otherwise. shuntModel 1 spreads the
  // charging along the sections, any other lumps it at the two ends as line shunts.
  bool AutoTapTransmissionLine(TTRLine* orig, float tapPerc, bool treatAsMSLine, TBus* newBus,
                               TTRLine*& newLine1, TTRLine*& newLine2, bool destroyOrig,
                               std::uint8_t shuntModel, bool estimateVoltageAtNewBus);
  // False, after a message, when a bus terminates a DC line.
  bool CanMergeBuses(const std::vector<TBus*>& buses) const;
  // The smallest free circuit 1..99 between the two bus numbers; -1 when all are taken.
  std::int32_t NextCircuitID(std::int32_t fromBus, std::int32_t toBus) const;
  // Regulated buses of generators and switched shunts move to their superbus's pnode.
  void SetRegulatedBusesTP();
  // Runs of plain sections (between series capacitors and transformers) of each line become
  // one branch; dummy buses left unconnected leave the case; a line left with one branch is
  // replaced by it, also in interfaces. Callers rebuild the connection lists afterwards.
  void CombineMSLinesInList(const std::vector<TMSLine*>& lines);
  // Parallel branch records with one circuit and different section numbers become
  // multi-section lines through new dummy buses; repeated sections are deleted. combineMode:
  // 0 keep the lines, 1 combine them, 2 ask (No under automation).
  void GEEPC_SetupMultiSectionLines(std::uint8_t combineMode);
  // Whether a bus of a viable island is reached from the bus across closed branches.
  bool FoundEnergizedBus(TBus* bus) const;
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
  mismtch Maxmis;                 // largest mismatches of the last calculation
  double NewMismatchNorm = 0, LastMismatchNorm = 0;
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

  // ---- Power-flow solution state, kept between solutions
  bool NoChange = false;  // the last solution ended after one pass without an inner iteration
  bool IncludeSwitchedShuntsInGenVarRange = false;
  bool ForceInnerLoopDueToMWChange = false;
  bool PFSolutionHasDFACTSinTempMode = false;
  // The case's D-FACTS correction tables (DFACTSCorManagerOf in case/branches/DFactsObject.h).
  TKsOwned<TKsObject> fDFACTSCorManager;
  bool ManageBaseDispatchMWOutsideOfSolution = false;
  bool ForceED = false;
  // Buses the limit check suspects of a low-voltage solution; null while there is none.
  std::unique_ptr<std::vector<TBus*>> lowVoltageSolutionSuspects;

  // ---- Lists the case owns besides the element arrays; created with the case
  std::unique_ptr<TSubstationList> SubStations;
  std::unique_ptr<TBalancingAuthorityList> BalancingAuthorityList;
  std::vector<TKsOwned<TSuperArea>> SuperAreas;        // fPosIn = position
  std::vector<TKsOwned<TInjectionGroup>> PartGroups;   // injection groups
  std::vector<TInterfaceListEntry> InterfacesSortedList;  // by name, see the interface list
  std::unique_ptr<TNomogramList> NomoGramList;
  std::unique_ptr<TBusPairList> BusPairs;
  std::vector<TKsOwned<TVSCDCLine>> VSCDCLines;
  std::vector<TKsOwned<TMultiTerminalDC>> MultiTerminalDCList;
  std::vector<TKsOwned<T3WXFormer>> ThreeWindingXF;
  // Fixed shunts waiting to be linked to their static var compensators; null when none.
  std::unique_ptr<std::vector<TSwitchedShuntLinkerObject>> TheListofShuntsToLink;
  // The line-outage record of the present LODF calculation; made by SetLODFOutagedLine.
  TKsOwned<TLODFCalcObject> LODFCalcObject;
  // The factor's work row of 2-by-2 blocks, one per bus slot: grown and zeroed by each
  // factorization as it needs (a small case never pays for the largest one).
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
  std::unique_ptr<TBusJacobianMatrix> BJacobian;  // the bus Jacobian matrix and its factors
  std::unique_ptr<TSparMat> BPMatrix;              // B' of the DC and decoupled solutions
  std::unique_ptr<TSparMat> BPPMatrix;             // B''
  TKsOwned<TKsObject> SolutionInformationByIsland;
  TKsOwned<TKsObject> SuperBusList;
  TKsOwned<TKsObject> SubnetList;
  TKsOwned<TKsObject> PUBLIC_3WXFormerStarBusSwapList;
  std::vector<TKsOwned<TDirection>> Directions;  // transfer directions, see DirectionList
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
  // Generator output modes of the case: every unit holds its Mvar; the accelerating-power
  // mode (not 0: terminal MW is the mechanical MW less the accelerating MW).
  bool POWERSYSTEM_FORCE_ALL_GENS_NO_VAR_CHANGE = false;
  std::int16_t GenAccelPowerMode = 0;
  std::uint32_t fValidationTickCount = 0;
  std::uint8_t DefaultFaultType = 0;
  std::uint8_t PromptForNewSubstationFromBusObject = 0;
  std::uint8_t PromptForNewSubstationName = 0;
  // Which stored system states may not be destroyed (TGlobalSystemStateTypes).
  std::uint8_t GlobalSystemStatesCannotBeDestroyed = 0;
  // Stored states kept for the undo of a solution and by their users (StoredStates.cpp).
  std::unique_ptr<TSystemState> lastState, LastSolution, OrgSystemState, OrigState, OtherSolution,
      TS_PreTSSystemState;
  std::unique_ptr<TOPFSystemState> OPFSystemState;
  // The transfer-capability scenarios' initial state; none until those scenarios live here.
  std::unique_ptr<ISystemState> ATCInitialState;
  // The outcome of the last LP OPF; made with the case.
  std::unique_ptr<TOPFSolutionSummary> LPOPFSolutionSummary;
  void DestroyGlobalSystemStatesJustSubs();
  void CreateAndStoreGlobalSystemStatesJustSubs();
  void SetOrDestroyLastState(bool doSet);
  void SetLastSolution();
  bool CheckIfLastStateExistsAndRemoveIfNecessary();
  bool CheckIfLastSolutionExistsAndRemoveIfNecessary();
  TStudyTrans* FindStudyTransByNum(std::int32_t area1, std::int32_t area2, const std::string& id) const;
  void StudyTransSortAll();
  void StudyTransRemoveEmpty();
  // Drops the stored states and the contingency working records that refer to an element
  // about to be freed.
  void ForgetRecordsOf(const TKsObject& obj);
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

  // ---- Case queries and utilities (CaseQueries.cpp)
  // The element a fault is applied at; not owned, cleared when that element is freed.
  TKsObject* FaultDevice = nullptr;
  TKsObject* GetFaultDevice() const { return FaultDevice; }
  void clearQVCurves(bool justSelected);
  bool thereAreQVResults() const;
  bool mustSupportCOIPDCISplit() const;
  // Switches branches marked as breakers (first custom string begins with "B") whose status
  // is not tostatus and whose lowest terminal voltage is below lowVoltage (per unit).
  void ChangeBreakerStatus(float lowVoltage, std::uint8_t toStatus);
  void ClearAllBusVoltageSetFlags();
  bool SystemIsCompletelyEmpty() const;
  std::vector<TKsObjectClass> getPSElementClasses() const;
  // Buses in service below the minimum voltage of constant-power or constant-current load
  // that have such load in service; nothing in DC power-flow mode.
  void GetLoadBusesBelowMinVoltages(std::vector<TBus*>& buses, bool& hasILoadBelowMin,
                                    bool& hasSLoadBelowMin) const;
  // Decimal digits of the largest identifying number of the class's objects (at least 1);
  // 0 for a class without numbers.
  std::int32_t MaxDigitsForWhoAmi(TKsObjectClass cls) const;
  void KsGraphMainPopulateBus(TKsGraphMainObject& graph, const TKsObject* filter) const;
  void KsGraphMainPopulateSubstation(TKsGraphMainObject& graph, const TKsObject* filter) const;
  // Control of a running simulation from the power flow: none until the simulation layer
  // keeps its solution object in the case.
  bool TSControlFromPFAllowed() const;
  struct TTSEventRequest {
    TKsObjectClass ObjectClass = nullptr;
    TKsObject* Object = nullptr;
    bool TOIsNear = true;
    std::string Action;
    std::string ActionField;
    std::int32_t ActionBusLoc = 0;
    double Par1 = 0, Par2 = 0, Par3 = 0;
  };
  bool TSEventAddAfterLastProcessed(const TTSEventRequest& event);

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
  // Substation registry (SubstationRegistry.cpp): by name or ID, creating it on demand
  // (number 0: one above the largest).
  TSubstation* AddBusToSubByName(TBus* bus, std::int32_t number, const std::string& name,
                                 const std::string& id, int promptMode);
  TSubstation* AddBusToSubBySubID(TBus* bus, std::int32_t number, const std::string& name,
                                  const std::string& id, int promptMode);
  std::int32_t LargestSubNumber() const;
  // The temporary name index (trimmed, upper-cased names); additions keep it in order and
  // deletions take their substation out of it.
  std::unique_ptr<std::vector<TSubstation*>> PRIVATE_SubListSortedByName;
  const std::vector<TSubstation*>* SubListSortedByName();
  void SetupTemporarySubListSortedByName();
  void ClearTemporarySubListSortedByName() { PRIVATE_SubListSortedByName.reset(); }
  int SearchSubListSortedByName(const std::string& name, int& insertAt) const;
  void DeleteOrphanSubstations();
  void DeleteAutoInsertedSubstations();
  void ClearAllSubsRunModeSafe();
  void SubSetupAllTielines(bool includeDCLines);
  void SortSubstationsByNumber();
  // The count of buses and substations with valid coordinates and their extent.
  std::int32_t SubBusMinMaxLatLong(double& minLat, double& maxLat, double& minLong, double& maxLong) const;
  // Flips positive longitudes when most positions are western and a branch spans both; the
  // number flipped.
  std::int32_t FixBadLongitudes();
  // Puts buses without a substation into substations: option 1 one new each, option 0 the
  // nearest within the tolerance (degrees) or a new one; the number of buses placed.
  std::int32_t SubPutBuses(std::uint8_t option, bool addWithoutLatLong, std::int32_t nxyGrid,
                           std::int32_t& newSubs, double latLongTolerance);
  void SubIndexInsert(TSubstation* sub);
  void SubIndexRemove(const TSubstation* sub);

  // Super areas and injection groups.
  TSuperArea* SuperAreaFind(const std::string& name) const;
  TSuperArea* SuperAreaFind(const std::string& name, std::int32_t& position) const;
  TSuperArea* SuperAreaAdd(TSuperArea* superArea);
  bool SuperAreaDelete(TSuperArea* superArea);
  void SuperAreaDeleteAll();
  void SuperAreaDeleteUnUsed();
  void SuperAreaSetPosIn();
  void SuperAreaSetAreaLists();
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
  // Contingency accounting (CTGAccounting.cpp): the merit-order records made invalid; the
  // generation lost (result), merit-order drops and their overlaps, load lost and load
  // reduced by low voltages, consuming the two generator records.
  void InitializeCTGMeritOrderGenDrop();
  float SumAllGenCTGMWUsed(float& meritOrderDrop, float& overlap, float& loadMWUsed, float& loadMWReduced);
  void CleanUpCTGGenAccountingLists();
  void CleanUpCTGAccountingLists(TKsAppType app);
  // Devices in service before the contingency with their MW; filled by the contingency run.
  std::unique_ptr<std::map<const TPSShuntObject*, float>> CTGShuntObjectOnlineDictionary;
  struct TCTGBusIsland {
    float GenMW = 0, LoadMW = 0;
  };
  std::unique_ptr<std::map<const TBus*, TCTGBusIsland>> CTGBusIslandingDictionary;
  void StoreCTGBusIslanding(const TBus* bus, float genMW, float loadMW);
  void RemoveCTGBusIslanding(const TBus* bus, float& totalGenMW, float& totalLoadMW);
  bool CTGAllowSetLineRatingDict = false;
  std::unique_ptr<std::map<TTRLine*, float>> CTGLineRatingDict;
  void StoreCTGLineRating(TTRLine* line, float rating);
  float GetCTGLineRating(const TTRLine* line) const;
  void CleanUpCTGLineRating();
  void ClearCTGLinearInterfaceObjects();
  // EMS keys to case elements.
  // EMS keys (parts joined by "$$$") to elements, in the caller's dictionary; the first
  // element with a key keeps it (EMSKeys.cpp).
  using TEMSKeyDictionary = std::unordered_map<std::string, TPSElement*>;
  void BuildArevaEMSKeyDictionary(TEMSKeyDictionary* dictionary);
  static TPSElement* FindByArevaEMSKeys(const TEMSKeyDictionary* dictionary, const std::string& emsType,
                                        const std::string& id1, const std::string& id2,
                                        const std::string& id3, const std::string& id4);
  // The last branch passing the filter (standard method, whatever how says) with that EMS ID.
  TTRLine* FindBranchWithEMSID(const std::string& emsID, TAuxDataFilterMethod how, const TKsObject* filter);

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
  // Each bus's driving-point impedance (diagonal of the inverse admittance matrix); false
  // with "Error: Ybus is Singular" and no bus changed when the matrix cannot be factored.
  bool CalculateBusDriveZ(std::string& errorMsg);
  // Column of TheBus in the impedance matrix of a sequence network given by its rows (by
  // Y-bus position): real parts of the voltages in 1..n, imaginary parts in n+1..2n.
  void ComputeZBusVector(std::unique_ptr<TKsDVector>& zVect, const TBus* theBus,
                         const std::vector<ybspnt>& seqYBus, bool isZeroSeq) const;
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
  // The transformer from a star bus and winding branches already in the case (a neighbour of
  // the primary bus with exactly the windings, when no star bus is given), else made with the
  // missing star bus and windings (only when requiredFieldsGiven). Null after a refusal, which
  // showRefusals also shows; nothing is changed then.
  T3WXFormer* Get3WXFFromExistingBranchesOrMakeANewOne(
      TBus* primary, TBus* secondary, TBus* tertiary, TBus* starBus, std::int32_t starBusNumber,
      const std::string& starBusName, const std::string& circuit, bool showRefusals,
      bool requiredFieldsGiven, bool& newOneCreated, bool& newOneCreatedFromExisting2winding);
  TKsObject* TSCreateDynamicModelByModelType(const std::string& modelType, TKsObject* object);
  void TSAddEquivGen(TGen* gen);
  void OnStartChanges(TKsObjectClass cls) override;
  void FinishOffChanges(TKsObjectClass cls, TCircularListBoxGeneric* messages) override;
  void CleanUpObjectReferences(TKsObject& obj) override;
  void RestoreObjectReferences(TKsObject& obj, TKsObjectClass cls) override;
  bool HasUnlinkedElements(TKsObjectClass cls) const override;
  bool FoundReferenceToObjectRelevantForSavingConsolidatedCase(
      const TKsObject& obj) const override;

  // ---- Interface list, deletion protocol, object references and class lists
  // Interfaces sorted by trimmed name, letter case ignored; duplicates are accepted, lookups
  // by name find the first. The list owns the interfaces; PosIn is the 0-based position.
  std::int32_t InterfaceCount() const { return static_cast<std::int32_t>(InterfacesSortedList.size()); }
  TInterface* InterfaceAtIndex0Fast(std::int32_t index) const {
    return InterfacesSortedList[static_cast<std::size_t>(index)].get();
  }
  void DestroyInterfaces();
  TInterface* FindInterface(const std::string& name) const;
  // The first nomogram interface of that nomogram name and segment.
  TInterface* FindInterface(const std::string& nomogramName, std::int16_t segment) const;
  TInterface* FindInterfaceByNum(std::int32_t number) const;
  std::int32_t FindInterfacePos(const std::string& name) const;
  TInterface* FindInterfaceWithPos(std::int32_t pos) const;
  TInterface* FindInterfaceWithBusGroups(const TKsObject* group1, const TKsObject* group2) const;
  // The entry position holding this very interface; -1 when the list does not hold it.
  std::int32_t FindInterfaceIndexInSortedListByNameAndPointer(const TInterface* iface) const;
  // Re-sorts the list for a new name; the caller renames the interface itself afterwards.
  void ReplaceInterfaceSortedListString(const TInterface* iface, const std::string& newName);
  // Frees the interface and clears the caller's pointer; answers the neighbour a list view
  // shows next, or none. Nothing happens (none) when the list does not hold the interface.
  TInterface* DeleteInterface(TInterface*& iface, bool addToLog);
  void DeleteInterfacesWithNoElements(bool addToLog);
  // Takes the interface; one of the same name already listed takes over its data instead
  // (the new one is freed) and is answered.
  TInterface* InsertInterface(TInterface* iface);
  std::int32_t NumberOfInterfaces(int code) const;
  void InterfacesResetCTGMatrices();
  bool InterfacesHasCTGFlows(bool reset);
  void InterfacesDetermineCTGFlows(bool forceReset);
  void InterfacePerformCircularReferenceCheck();

  // Injection groups, sorted by trimmed name with ASCII letters upper-cased (ordinal).
  static int CompareInjectionGroupsByName(const std::string& a, const std::string& b);
  // The group of that name or none; index is its position, or the insertion position.
  TInjectionGroup* FindInjectionGroupByNameWithIndex(const std::string& name,
                                                     std::int32_t& index) const;
  TInjectionGroup* FindInjectionGroupByName(const std::string& name) const;
  // Takes the group into the list at its place by name (also when the name is taken).
  TInjectionGroup* AddInjectionGroup(TInjectionGroup* group);
  // Frees the group; false and delIndex -1 when the list does not hold it.
  bool DeleteInjectionGroup(TInjectionGroup* group, std::int32_t& delIndex);
  // Renames the group and moves it to its place by the new name; false (nothing changes)
  // when a group of that name, letter case ignored, is listed, the group itself included.
  bool RenameInjectionGroup(TInjectionGroup* group, const std::string& newName);
  void InjectionGroupDeleteALl();
  TSubsystem* SubsystemFindByName(const std::string& name) const;
  void GetListOfInjectionGroupsContainingAnotherGroup(const TInjectionGroup* another,
                                                      std::vector<TInjectionGroup*>* list) const;
  void InjectionGroupPerformCircularReferenceCheck();
  std::int32_t InjectionGroupReturnNumberofInjectionGroupsToScale() const;
  void InjectionGroupOnlyAllowFirstSelectedInjectionGroupToScale();
  void InjectionGroupInfoForScale(std::uint8_t scaleStartingPoint, bool doEconomicMeritOrder,
                                  std::int32_t& numberToScale, std::int32_t& numberToScaleFromZero,
                                  bool& hasNoLoadNoShunt) const;
  bool InjectionGroupScaleWithNewValue(std::uint8_t scaleStartingPoint, bool doEconomicMeritOrder,
                                       float origMW, float origMvar) const;
  // True when power may be shifted between groups: no area on control, or the user agreed
  // to take them all off (under automation: yes).
  bool SetAllAreasOffControl();
  float InjectionGroupShift(TInjectionGroup* source, TInjectionGroup* sink, double sourceLoss);

  // Display and report strings, bookkeeping around a case's records.
  // Short-circuit output choice: 0 normal, 1 all phases, 2 to 4 phase A, B, C.
  std::uint8_t ShortCircuitOutput = 0;
  // The difference-case display shows present and base values side by side.
  bool DifferenceCaseShowsPresentAndBase = false;
  std::string OutputTypeString() const;
  std::string ShortCircuitOutputString() const;
  // False until the fault analysis keeps its model in the case.
  bool ShortCircuitResultsAvailable() const;
  static std::string MonSym(const std::string& prefix, const std::string& suffix);
  // The title lines of a text report: the program, the date and time and the case's file
  // name, then the case header; a failing write raises the writer's input/output error.
  void WriteCaseTitles(IKsAuxLineWriter& out, const std::string& caseFileName) const;
  // Copies the bus numbers two-terminal DC lines keep beside their bus references.
  void RefreshBusNumbers();
  void OrderCaseRecords();
  // Time of the last modification (days since 1899-12-30).
  double TimeModified = 0;
  void SetTimeModified();
  bool DoDisplayOnly() const;
  struct TWebDocs {
    std::string LocalPath, WebAddress;
    std::uint8_t DataType = 0;  // 0 text, 1 binary
    std::string Upload;         // "Y": upload
  };
  std::vector<TWebDocs> WebDocs;
  // The web-document file: one line per document; raise the file layer's error on failure.
  void SaveWebDocs(const std::string& fileName);
  void LoadWebDocs(const std::string& fileName);
  // Owners leave through the owners list (always true).
  bool DeleteOwner(TOwnerObject* owner);
  // Contingency results: numbering before a write, links after a read, order of the lists
  // of violated objects. Nothing to do while the case keeps no contingency set.
  void CTGSetLimitViolAndCTGPosIn();
  void CTGRelinkPointersOnKsBLoad();
  void ContingencyObjectViolListSort();

  // The case's limit violations of the last scan: a chain through next, owned by the case.
  TLimitViol* LimitViolHD = nullptr;
  TLimitViol* LimitViolTL = nullptr;
  // Frees every record of a chain (any chain, not only the case's); head and tail become
  // none and the time stamp 0.
  static void DestroyLimitViol(TLimitViol*& head, TLimitViol*& tail, double& timeStamp);
  // The first record of the chain about the object; none without one.
  static TLimitViol* LimitViolFind(const TKsObject* object, TLimitViol* head);
  void RemoveLimitViolsOfObject(const TKsObject& obj);

  // ---- Operations around a solution: the violation scan, contingency moves, LP OPF
  // queries, cost-curve repair, participation factors and radial voltages
  // Rebuilds the case's violation chain from the present solution; ksaCTG and ksaCTGPrimary
  // judge in contingency context (initial values, change rules, disconnected buses).
  void CheckLimitViol(TKsAppType theApp, bool useMW, bool doNotAllowEquivAmps, bool includeExtraMonitors,
                      bool setExtraMonitorPointers, const std::vector<TKsObject*>* specialMonitorList,
                      std::uint8_t useOfSpecialMonitoring, const std::string& theCtgName);
  // A bus that reports limits lies below its limit group's low-voltage-solution flag.
  bool checkIfConvergedLow(TKsAppType theApp);
  // Contingency moves: from a bus (all its devices of the kind) or one device, a fraction
  // (inMW false) or an amount in MW/Mvar of the source's totals given by the caller.
  void CTGMoveLoad(TBus* fromBus, TBus* toBus, float amount, bool inMW, TPowerType porQ, float tsmw, float timw,
                   float tzmw, float tsmvr, float timvr, float tzmvr, bool calledByCTG, TBusLoad* fromLoad);
  void CTGMoveShunt(TBus* fromBus, TBus* toBus, float amount, bool inMW, TPowerType porQ, float tMW, float tMVR,
                    bool calledByCTG, TSwitchedSHunt* fromShunt);
  void CTGMoveGen(TBus* fromBus, TBus* toBus, float amount, bool inMW, TPowerType porQ, float tMW, float tMVR,
                  bool calledByCTG, TGen* fromGen);
  // In service, off AGC, MWRef := amount (inMW) or changed by amount percent.
  void ChangeGen(TGen* gen, float amount, bool inMW);
  // LP OPF constraint queries: true when violated; values in the units the OPF uses.
  bool LPOPFBranchViol(TTRLine* line, bool useMW, double& tvalue, double& tlim, const TBus*& theEnd);
  bool LPOPFXFRegViol(TTRLine* xf, double& tValue, double& tMinLim, double& tMaxLim);
  bool LPOPFXinjLimViol(TTRLine* line, double& tValue, double& tMinLim, double& tMaxLim);
  bool LPOPFInterfaceViol(TInterface* theInterface, double& tvalue, double& tHighLim, double& tLowLim);
  bool LPOPFBusAngleViol(TBus* bus, double& tValue, double& tLim);
  bool LPOPFMaxDFACTSViol(double& tValue, double& tLim);
  bool LPOPFGenMaxViol(TGen* gen, double& tValue, double& tMinLim, double& tMaxLim);
  bool LPOPFGenMinViol(TGen* gen, bool singleControl, double& tValue, double& tMinLim, double& tMaxLim);
  bool LPOPFLoadMaxViol(TBusLoad* load, double& tValue, double& tMinLim, double& tMaxLim);
  bool LPOPFLoadMinViol(TBusLoad* load, double& tValue, double& tMinLim, double& tMaxLim);
  bool LPOPFAreaSpinPercentViol(TArea* area, double& tValue, double& tMinLim, double& tMaxLim);
  bool LPOPFZoneSpinPercentViol(TZone* zone, double& tValue, double& tMinLim, double& tMaxLim);
  bool SaveSCOPFMustInclude = false;
  std::int32_t SCOPFOuterLoopItr = 0;
  bool UseSCOPFLastMustInclude() const;
  // Fixed-point money text padded on the left to digits1 characters.
  static std::string StrMoney(double money, int digits1, int digits2);
  // Cost-curve repair of the AGC-able generators; negDCutoff and maxChange have no effect.
  void FixCostCurves(int& numGood, int& numFixed, int& numStillBroke, double negDCutoff, double maxChange,
                     bool shiftCC);
  void pjmFixCostCurves(int& numGood, int& numFixed, int& numStillBroke, bool applyFilter, TKsObject* filter);
  // Each generator heading a pair of the cross-compound list takes its partner at the bus in.
  void CombineCrossCompoundGens(const TCrossCompoundIDList* pairs);
  void CombineCrossCompoundGens();  // with the application's pairs
  // Participation factors by rule (method 0 max MW, 1 max MW minus output, 2 constant) for
  // the generators of an area or zone (bgType 1, 2 at position bgNum) or all / filtered.
  void GenSetParFac(bool useDisplayFilters, TKsObject* theFilter, std::uint8_t method, float constantPF,
                    std::int32_t bgNum, std::uint8_t bgType);
  // Reads "bus,ID,factor" lines after a NAMES or NUMBERS header; false when the reading
  // stopped on an error (shown as a message).
  bool ReadParFacFromFile(const std::string& fileName, bool setControl);
  // Oscillation counters of buses and generators, then also of transformers and switched
  // shunts (with their switching allowed again).
  void InitAutomaticControlsGensOnly();
  void ResetAutomaticControlCounters();
  // Cuts the buses marked Equiv out of the case with everything touching them; the number of
  // buses removed (merged buses of a consolidated case not counted).
  std::int32_t RemoveSubSystem();
  // Generators, switched shunts (the first of a bus) and transformers of the kept system
  // regulating a removed bus: with retainRegBuses the bus stays, else they regulate locally.
  // The count of generators and transformers found.
  std::int32_t CheckRemoteRegulationInEquivSystem(bool retainRegBuses);
  void RemoveBranchesOfChain(TTRLine*& head, bool (*removed)(const TTRLine&));
  // Scheduled outages, their actions, statuses and import maps (a TScheduledOutageLists, made
  // on first use).
  TKsOwned<TKsObject> ScheduledOutageData;
  TScheduledOutageLists* GetScheduledOutageLists(bool create);
  // Outages by name (ASCII letters without regard to case); index the position or insertion
  // position.
  TScheduledOutage* FindScheduledOutageByNameBinary(const std::string& name, std::int32_t& index);
  TScheduledOutage* FindScheduledOutageByName(const std::string& name);
  TScheduledOutage* AddScheduledOutage(TKsOwned<TScheduledOutage> outage);
  TScheduledOutageStatus* FindScheduledOutageStatusByName(const std::string& name);
  TScheduledOutageAction* FindScheduledOutageActionBinary(const TScheduledOutageAction& key, std::int32_t& index);
  // Inserts in the action order; an equal stored action is kept (and answered) instead.
  TScheduledOutageAction* AddScheduledOutageAction(TKsOwned<TScheduledOutageAction> action);
  TScheduledOutageAction* FindScheduledOutageActionByKeysBinary(const std::string& outage, const std::string& dev,
                                                               const std::string& actionType,
                                                               const std::string& field, std::int32_t& index);
  TScheduledOutageAction* FindScheduledOutageActionByKeys(const std::string& outage, const std::string& dev,
                                                         const std::string& actionType, const std::string& field);
  // The object a key text names: a simple object string, else a label of a generator, load,
  // branch, switched shunt or interface, else an interface's name.
  TKsObject* FindScheduledOutageDeviceByKeys(const std::string& dev);
  // The last action on dev whose outage holds time (date-time); schedStart and schedEnd are
  // written only when one is found.
  TScheduledOutageAction* FindScheduledOutageForObject(const TKsObject* dev, double time, std::string& schedName,
                                                       double& schedStart, double& schedEnd);
  TScheduledOutageAction* FindScheduledOutageForObjectWithBuffers(const TKsObject* dev, double time,
                                                                  std::string& schedName, double& schedStart,
                                                                  double& schedEnd, double bufferBefore,
                                                                  double bufferAfter);
  TImportStringFormat* FindImportStringFormatByName(const std::string& name);
  TDeviceTypeMap* FindDeviceTypeMapByKeys(const std::string& header, const std::string& value);
  TCSVtoFieldMap* FindCSVtoFieldMapByKeys(const std::string& header);
  // Applies the outages in force today (start on or before today, end after it).
  void CheckScheduledActions();
  void CheckScheduledActionsOn(double today);
  // The actions on dev (meeting the filter when given) in list order; actions none and false
  // when there is none.
  bool FindScheduledActionsByObject(const TKsObject* dev, const TKsObject* theFilter,
                                    std::unique_ptr<std::vector<TScheduledOutageAction*>>& actions);
  // Radial buses carrying no current take the voltage of the bus they hang from (one pass).
  void CorrectVoltageAtAllRadialBuses();
  // Editing moves between buses. Questions (Yes, No and No to All when asked; Yes under
  // automation or without a prompt) answer into returnButton (6 Yes, 7 No, 9 No to All).
  bool MoveGenRecord(TBus* toBus, TGen* gen, bool promptUser, bool includeNeverButton, int& returnButton);
  bool MoveLoadRecord(TBus* toBus, TBusLoad* load, bool promptUser, bool includeNeverButton, int& returnButton);
  bool MoveSShuntRecord(TBus* toBus, TSwitchedSHunt* shunt, bool promptUser, bool includeNeverButton,
                        int& returnButton);
  // Percentage forms (percent): a new generator or shunt at toBus takes the share; a load
  // move takes the percentage of every load of the source bus.
  void moveGenRecord(TBus* toBus, TGen* gen, double percentage, bool promptUser, bool includeNeverButton,
                     int& returnButton);
  void moveLoadRecord(TBus* toBus, TBusLoad* load, double percentage, bool promptUser, bool includeNeverButton,
                      int& returnButton);
  bool moveSShuntRecord(TBus* toBus, TSwitchedSHunt* shunt, double percentage, bool promptUser,
                        std::string& failReason, bool includeNeverButton, int& returnButton);
  bool moveBusShunt(TBus* toBus, TBusShuntWrapper* bsw, double percentage, bool promptUser);
  bool moveBusShuntElements(TBus* fromBus, TBus* toBus, double percentage, bool promptUser);
  // Moves the branch's terminals (a terminal that stays keeps its end); newCircuit becomes the
  // circuit actually used.
  bool MoveLineRecord(TTRLine* line, TBus* newFBus, TBus* newTBus, std::string& newCircuit, bool promptUser,
                      bool includeNeverButton, int& returnButton);
  int LineChangeVerify(const std::string& beginString, TTRLine* line, TBus* oldNearBus, TBus* newNearBus,
                       TBus* newFarBus, const std::string& newCircuit, bool includeNeverButton);
  int MSLineChangeVerify(const std::string& beginString, TMSLine* line, TBus* oldNearBus, TBus* newNearBus,
                         TBus* newFarBus, const std::string& newCircuit, bool includeNeverButton);
  int DCLineChangeVerify(const std::string& beginString, TDCLine* dcline, TBus* newRect, TBus* newInv, char newID);
  int InterfaceChangeVerify(const std::string& beginString, TKsObject* oldInterface, TKsObject* newInterface,
                            bool includeNeverButton);
  // Tells the open one-line displays (through the installed updaters) where a device went.
  static void updateLinkedDisplayObjects(TKsObject* dataObj, std::int32_t newDevNum, const std::string& newID);
  static void updateLinkedDisplayObjects(TKsObject* dataObj, std::int32_t newFBusNum, std::int32_t newTBusNum,
                                         const std::string& newID);

  // System totals (MW, Mvar): load convention for load, loss and shunts, generator
  // convention for generation.
  void TotalLoad(double& mw, double& mvar);
  void TotalLoadDistGen(double& mw, double& mvar);
  void TotalGen(double& mw, double& mvar);
  void TotalLoss(double& mw, double& mvar);
  void TotalShunt(double& mw, double& mvar);
  // The stored base case's totals for the base and difference forms of the getters; all 0
  // until the difference-case feature stores one.
  struct TBaseCaseTotals {
    double LoadMW = 0, LoadMvar = 0, DistMW = 0, DistMvar = 0, GenMW = 0, GenMvar = 0;
    double ShuntMW = 0, ShuntMvar = 0, LossMW = 0, LossMvar = 0, LastHourCost = 0;
  };
  TBaseCaseTotals BaseCaseTotals;
  double GetTotalLoad(TOutputType how, TPowerType kind);
  double GetTotalLoadDistGen(TOutputType how, TPowerType kind);
  double GetTotalGen(TOutputType how, TPowerType kind);
  double GetTotalShunt(TOutputType how, TPowerType kind);
  double GetTotalLoss(TOutputType how, TPowerType kind);
  void InitBMismatchToZero();
  void InitTempBCPtrToZero();
  // The OPF maximum-DFACTS flags, bits 1 to 5 of one byte.
  std::uint8_t fOPFConstraintByte = 0;
  bool OPFConstraintFlag(int k) const { return (fOPFConstraintByte >> (k - 1)) & 1u; }
  void SetOPFConstraintFlag(int k, bool value);
  void ResetBindingAndUnenforceableOutputFlags();
  // The angle terms of the Y-bus entries and their sums on the diagonals.
  void SetYBusFields();
  // The case's brand: changes when a bus, load, generator, switched shunt or branch is
  // added, deleted, re-created or moved to another bus.
  double GetBusCode() const;
  double GetLoadCode() const;
  double GetGenCode() const;
  double GetSSCode() const;
  double GetLineCode(bool includePosition, bool onlyInService) const;
  double GetPSBrand() const;

  // Whole-case snapshots (see CaseSnapshots.h): the contingency reference, the primary
  // contingency reference, the automation server's and the scheduled-outage study's.
  std::unique_ptr<ISystemState> BaseCaseState, CTGPrimaryBaseState, TavAutoSystemState,
      OutageSystemState;
  // The window told (message 1130) that the case state changed after a restore; 0 none.
  std::uintptr_t CaseStateChangeTarget = 0;
  void CTGStoreBaseCase();
  bool CTGRestoreBaseCase(std::string& errMsg);
  void CTGStorePrimaryBaseState();
  bool CTGRestorePrimaryBaseState(std::string& errMsg);
  void TavAutoStoreCase();
  bool TavAutoStateHasBeenStored() const { return TavAutoSystemState != nullptr; }
  bool TavAutoRestoreCase(std::string& errMsg);
  void OutageStoreCase();
  void OutageRestoreCase();

  // Transfer directions: at most one per pair of terminals (either orientation).
  void DirectionDeleteAll();
  // The first direction of that name (trimmed, ASCII letters upper-cased); pos is its
  // position, or the count when there is none.
  TDirection* DirectionFind(const std::string& name, std::int32_t& pos) const;
  TDirection* DirectionFindByTerminals(const TKsObject* source, const TKsObject* sink) const;
  // Takes the direction, replacing one between the same two terminals.
  TDirection* DirectionAdd(TDirection* direction);
  std::int32_t DirectionNumIncluded() const;
  std::int32_t DirectionMaxNumber() const;
  static int CompareDirectionsByNumberAndName(const TDirection& a, const TDirection& b);
  // The base flows of branches and interfaces before a transfer-capability study.
  void StoreInitialATCValues();

  // Element arrays: counters and walkers.
  std::int32_t NumberOfXFs(bool useFilter, const TKsObject* filter, bool justLTC,
                           bool justPS) const;
  void MSLineSetTempfieldIntToNil();
  std::int32_t NumberOfStudyTransactions(int eCode, const TArea* singleArea) const;

  // Deletion: PreProcessDeleteObjectsList once (it may delete objects itself and take them
  // out of the list), DeleteObject for each one left, PostProcessDeleteObject once.
  bool DeleteObjectAndContents(TKsObject& obj) override;
  void PreProcessDeleteObjectsList(std::vector<TKsObject*>& list) override;
  void PostProcessDeleteObject(TKsObjectClass cls) override;
  void RemoveModelExpressionReferences(TKsObject& obj);

  // Class lists and registry services of the case (class-level lists are static).
  static void GetListOfObjectClassesThatCanGetDataFromInternalModel(
      std::vector<TKsObjectClass>& list);
  static void GetListOfDependencyClasses(std::vector<TKsObjectClass>& list);
  static void GetListOfModelExpressionClasses(std::vector<TKsObjectClass>& list);
  static void GetListOfCyberConnectedClasses(std::vector<TKsObjectClass>& list);
  bool IsBeingPreFiltered() const override;
  const std::vector<TKsObjectClass>* GetListOfBGCalculatedFieldClassesDefault() const override;
  // Takes the objects that have labels out of the list, last first; null when none has one.
  std::unique_ptr<std::vector<TKsObject*>> SplitOutObjectsWithLabels(
      std::vector<TKsObject*>* list);
  void resetAllSelectionFields(TKsObjectClass cls, bool value);
  // Cleans up the references to an object that will not reach its case on its own as it is
  // freed; the element arrays call it for everything a deletion frees.
  void ForgetObjectBeforeFree(TKsObject& obj);
  void RemoveInterfaceElementsWithObject(const TKsObject& obj);
  void RemovePartPointsOfParticipant(const TKsObject& obj);
  void ClearDirectionEndsOfObject(const TKsObject& obj);

  // ---- Registry and lookups: class lists, change brackets, simple strings, area and zone
  // registries, tie lines, line and DC line lookups (ClassLists.cpp, ChangeTracking.cpp,
  // SimpleStrings.cpp, AreaRegistry.cpp, TieLines.cpp, LineLookup.cpp)
  // While true the lists of buses and branches leave out what consolidation set apart.
  bool PreventSpecialHandlingInGetListOfForConsolidationStatus = false;
  std::unique_ptr<std::vector<TKsObject*>> GetListOfNoSpecialConsolidationStatus(
      TKsObjectClass cls, TAuxDataFilterMethod how, const TKsObject* filter);
  // Objects a DATA section treats specially on first touch (made and freed by the brackets).
  std::unique_ptr<std::map<const TKsObject*, std::uint8_t>> SpecialAUXReadDict;
  bool PRIVATE_AllowCreationOfSubListSortedByNameOnTheFly = false;
  bool GIC_FinishOffChanges = false;
  void OnStartChangesForEntireModel() override;
  void FinishOffChangesForEntireModel() override;
  TKsObject* AlternateFindObjectFromSimpleString(TKsObjectClass cls,
                                                 const std::vector<std::string>& tokens,
                                                 TSGFieldType& field, std::int32_t& location,
                                                 int& digits, int& decimals) override;
  // The case information object; made by the first record that names it.
  TKsOwned<TKsObject> KsCaseInformation;
  // Areas and zones by name; -1 (areas) or 0 (zones) when none.
  std::int32_t FindAreaNumByName(const std::string& name) const;
  std::int32_t FindZoneNumByName(const std::string& name) const;
  // Puts the arrays back in number order; true when they were out of order.
  bool SortAreasByNumber();
  bool SortZonesByNumber();
  void SetPosInZone();
  bool DeleteOrphanAreas();
  bool DeleteOrphanZones();
  // Relinks buses and devices to their groups by number, creating missing ones when asked.
  void SetShuntObjectAreaPointers(bool addNonexistentAreas);
  void SetShuntObjectZonePointers(bool addNonexistentZones);
  void AddBusToZoneByPointer(TBus* bus, TZone* zone, bool changeShuntObjects);
  // The zone of that number; an existing one takes the name when allowModifyExisting.
  TZone* Addzone(std::int32_t number, const std::string& name, bool allowModifyExisting);
  // Temporary name indexes of areas and zones for bulk lookups by name: present only between
  // setup and clear; additions and deletions keep them current meanwhile.
  std::unique_ptr<std::vector<TArea*>> PRIVATE_AreaListSortedByName;
  std::unique_ptr<std::vector<TZone*>> PRIVATE_ZoneListSortedByName;
  void SetupTemporaryAreaListSortedByName();
  void ClearTemporaryAreaListSortedByName() { PRIVATE_AreaListSortedByName.reset(); }
  void SetupTemporaryZoneListSortedByName();
  void ClearTemporaryZoneListSortedByName() { PRIVATE_ZoneListSortedByName.reset(); }
  // Index in the name index of the group of that name, or -1 with the insertion index.
  int SearchAreaListSortedByName(const std::string& name, int& insertAt) const;
  int SearchZoneListSortedByName(const std::string& name, int& insertAt) const;
  // Rebuilds the bus lists of areas, balancing authorities and zones from the buses.
  void AreaZoneSetBuses();
  void SetupTieLineDataForDCLines(bool forAreas, bool forZones, bool forBalancingAuthorities);
  // Branch chains in bus order (from each branch's lower-numbered end); always true.
  bool OrderLines(bool resetBreakersConsBranches, bool consolidateOpenBreakers);
  TTRLine* FindLineWithoutCircuit(std::int32_t bus1, std::int32_t bus2) const {
    return FindLineFast(bus1, bus2, std::string());
  }
  TTRLine* FindGELine(std::int32_t bus1, std::int32_t bus2, const std::string& circuit,
                      std::uint8_t section) const;
  TTRLine* FindLineAtPos(std::int32_t pos) const;
  void FindLinesInsideSubstation(std::vector<TTRLine*>& list, const TSubstation* sub,
                                 bool includeLinesToIsolate) const;
  TLineShunts* FindLineShuntByLineBusNumIDandLSID(std::int32_t bus1, std::int32_t bus2,
                                                  const std::string& circuit,
                                                  const std::string& shuntID,
                                                  bool atFromBus) const;
  std::int32_t NumberOfBreakers() const;
  // Branches of the chain that meet the special filter of that kind.
  std::int32_t NumberOfLines(int checkParticularType) const;
  void CalculatePQAtFromToForAllLinesIfValueHaveNotBeenRead(bool forDCPF);
  // Opens every branch whose two end buses are disconnected; with a list, the branches that
  // were in service and their former statuses are appended.
  void OpenDeadBranches(std::vector<TTRLine*>* modified, std::vector<std::uint8_t>* formerStatus);
  std::int32_t NumberOfConsBranches() const;
  // The DC line between the two bus numbers (either way round) with that ID (blank: any).
  TDCLine* FindDCLine(std::int32_t rectBus, std::int32_t invBus, const std::string& id) const;
  TDCLine* FindDCLineByDCLineName(const std::string& name) const;
  // Appends the line and connects it to its buses (and tie lines); the new count, 0 when the
  // array is full.
  std::int32_t AddDCLine(TDCLine* line, bool doTieLines);
  TMultiTerminalDC* FindMultiTerminalDCByRecordNum(std::int32_t number) const;
  // The identifier the transformer takes when its winding line moves to newFromBus.
  std::string FindNext3WXFID(const T3WXFormer* xf, const TTRLine* line, const TBus* newFromBus,
                             const std::string& id) const;
  // Generation control (AreaControl.cpp): set by a step when a group lies just outside its
  // tolerance; every island dispatched even inside tolerance; DC solutions dispatch by ED.
  // (ForceInnerLoopDueToMWChange and ForceED are with the solution state above.)
  bool ForceIslandEstimateGen = false;
  bool AllowSetLoadsForIslandBasedAGCWithIG = true;
  // Replaces every area's transactions by one per pair of areas with the flow between them.
  void DoAutoInsertTransactions();
  // Gives neighbouring duplicates of the sorted three-winding list their own identifiers.
  void ForceUniqueCircuitIDsFor3WXFAssumingSortedList();
  // Correction tables (CorrectionTables.cpp): by name (case ignored, blanks kept), the
  // transformers using one, the smallest free number, relinking transformers by number, and
  // the temporary renumbering to at most 127 that older file versions need.
  TXFCorrection* FindXFCorByName(const std::string& name) const;
  std::int32_t XFCorrectionNumberUsing(const TXFCorrection* table) const;
  std::int32_t FindNextAvailXFCorNum() const;
  void RelinkAllXFCorrectionTables();
  void RenumberInvalidXFCors(std::vector<TXFCorrection*>& tables, std::vector<std::int32_t>& oldNumbers);
  static void ResetAllXFCorNumbersToOldTableNumbers(const std::vector<TXFCorrection*>& tables,
                                                    const std::vector<std::int32_t>& oldNumbers);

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
