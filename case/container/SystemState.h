// A snapshot of a whole case's operating point and control settings: statuses, voltages,
// injections, regulator settings, taps, DC set points, area controls, the rating choices of
// limit sets, the solution options and the study transactions. Studies take one before they
// change the case and restore it afterwards; it can also be written to a state file and read
// back into a case with the same elements.
//
// A snapshot refers to the elements it describes; it fits only the case it was taken from and
// only while those elements exist (the container drops its stored states when an element
// goes). The states are kept in the case's order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"
#include "case/branches/BranchTypes.h"
#include "case/container/CaseSnapshots.h"
#include "case/container/PowerSystem.h"
#include "case/elements/PSShuntObject.h"
#include "foundation/fields/globtype.h"

class TKsRecordReader;
class TKsRecordWriter;
class TGenVarLimList;
class TStream;

struct TBusState {
  TBus* thebus = nullptr;
  std::int32_t IslandNum = 0;  // 0 none, island + 1 viable, -(island + 1) not viable
  std::int16_t cat = 0;
  double Volt = 0, angle = 0;
  float MWMarginalCost = 0;
  std::uint8_t Status = 0;
  float BLMW = 0, BLMVR = 0;  // captured, never restored
  float BCap = 0, G = 0;
  std::uint8_t BooByte = 0;
  bool RegSlave = false;
  float GICDCVolt = 0;
};

struct TSwitchedShuntState {
  TSwitchedSHunt* theShunt = nullptr;
  std::uint8_t ssStatus = 0;
  float ssNomValue = 0, ssNomValueG = 0;
  std::int8_t ssConMode = 0;
  std::uint8_t ssnblocks = 0;
  std::array<float, 11> ssblocks{};          // 1..10
  std::array<std::int16_t, 11> sssteps{};    // 1..10
  float ssVHigh = 0, ssVLow = 0;
  float ssMinContinuousElement = 0, ssMaxContinuousElement = 0;
  float ssVdesired = 0, ssVdesiredHigh = 0;
  bool ssUseContinuousElement = false, ssAllOrNothing = false, ssUseVdesiredHigh = false;
  bool ssContAtHighLim = false, ssContAtLowLim = false;
  std::uint8_t ssAutoControl = 0;
};

struct TLoadState {
  TBusLoad* theload = nullptr;
  std::uint8_t status = 0;
  float smw = 0, smvr = 0, imw = 0, imvr = 0, zmw = 0, zmvr = 0;
  float DistMWInput = 0, DistMvarInput = 0;
  std::uint8_t DistStatus = 0;
  float mwscale = 0, mvrscale = 0;
  bool LoadAGCAble = false;
  float MaxLoadMW = 0, MinLoadMW = 0;
};

struct TLineShuntState {
  TLineShunts* thelineShunt = nullptr;
  float g = 0, b = 0;
  std::uint8_t status = 0;
};

struct TLineState {
  TTRLine* theline = nullptr;
  std::uint8_t Status = 0;
  std::uint8_t LineByPass = 1;
  float SeriesCapX = 0;
  float reghigh = 0, reglow = 0;
  std::uint8_t LocalControlMode = 0;  // TXFormerLocalControlMode
  float taprat = 1, phase = 0;
  double PRIVATE_FromP = 0, PRIVATE_ToP = 0, PRIVATE_FromQ = 0, PRIVATE_ToQ = 0;
  float LineDropCompX = 1e-4f;
  bool UseLineDropComp = false;
  double Sense = 0;
  bool DidCalcSense = false;
  float magnetG = 0, magnetB = 0, magnetGIC_F = 0;
  float GIC_DCAmps_F3 = 0, GIC_DCAmps_T3 = 0, GIC_DCVoltInput = 0;
  std::uint8_t DFACTSOpMode = 0;
  BranchLimitArray lim{};
};

struct TGenState {
  TGenState();
  ~TGenState();
  TGenState(TGenState&&) noexcept;
  TGenState& operator=(TGenState&&) noexcept;
  TGen* thegen = nullptr;
  std::uint8_t status = 0;
  float mw = 0, mvr = 0;
  float maxMW = 0, minMW = 0;
  float VSet = 0;
  bool agcable = false, avrable = false, setoffavr = false;
  TBus* RegBus = nullptr;
  float XLineDropComp = 1e-4f;
  std::uint8_t UseLineDropComp = 0;  // TGenLineDropCompStatus
  float maxvar = 0, minvar = 0;
  bool UseCapCurve = false;
  std::unique_ptr<TGenVarLimList> varlim;  // copy of the curve; none when it had no point
  float parfac = 0;
  float EDLossSensitivity = 0;
};

struct TAreaState {
  TArea* TheArea = nullptr;
  float UnspecifiedMW = 0, MWScale = 0, MVRScale = 0;
  TAreaControl ControlStatus{};
  float LossPercent = 0;
  TBus* Slack = nullptr;
  std::string IGAreaSlackIGName{};
  bool AutoShunt = false, AutoXF = false;
};

struct TSuperAreaState {
  TSuperArea* theSuperArea = nullptr;
  TAreaControl ControlStatus{};
  bool UseAreaPartFactors = false, ForceED = false;
  float MWScale = 0, MVRScale = 0, LossPercent = 0;
};

struct TSubstationState {
  TSubstation* theSubstation = nullptr;
  float fGICDCGroundVolt = 0, fGICDCNeutralVolt = 0, fGICGroundOhms = 0;
};

struct TDCLineState {
  TDCLine* thedcline = nullptr;
  std::uint8_t status = 0, MDC = 0;
  float SetVL = 0, VSCHD = 0, RDC = 0, RComp = 0, RTAP = 0, ITAP = 0;
  double alpha = 0, gamma = 0;
};

struct TVSCDCLineState {
  TVSCDCLine* theVSCDCLine = nullptr;
  std::uint8_t status = 0;
  std::uint8_t fconMDC = 0, tconMDC = 0, fconMACDC = 0, tconMACDC = 0;
  float fACConvSetPoint = 0, tACConvSetPoint = 0, fDCSetPoint = 0, tDCSetPoint = 0;
};

struct TMTDCConverterState {
  TMTDCConverter* theconverter = nullptr;
  float OriginalSetVL = 0, FiringAngle = 0, Tap = 0;
  std::uint8_t ConvStatus = 0;
};

struct TMultiTerminalDCState {
  TMultiTerminalDC* MTDCRec = nullptr;
  std::int32_t OriginalVConv = 0;
  std::uint8_t MTDCMode = 0, MTDCStatus = 0;
  std::vector<TMTDCConverterState> theConvState{};
};

struct TLimitSetState {
  TLimitSet* TheLimitSet = nullptr;
  std::uint8_t LineRateSet = 1, InterfaceRateSet = 1, BusLowRateSet = 1, BusHighRateSet = 1,
               BusPairRateSet = 1, CtgBusLowRateSet = 1, CtgBusHighRateSet = 1;
};

struct TStudyTransState {
  TStudyTrans* TheStudyTrans = nullptr;  // compared by address only, never followed
  float MW = 0;
  bool Enabled = false;
};

// The fifteen counts of a snapshot's element states.
struct TSystemStateCounts {
  std::int32_t Buses = 0, Gens = 0, Lines = 0, Loads = 0, Shunts = 0, LineShunts = 0, Areas = 0,
               DCLines = 0, MultiTerminalDC = 0, LimitSets = 0, SuperAreas = 0, Breakers = 0,
               NonPnodeBuses = 0, Substations = 0, VSCDCLines = 0;
};

// The steps of a restore that belong to the power flow: refilling the Y-bus values in place
// from the restored elements, the zero-impedance groups, and filling and factoring the
// Jacobian (with its structure rebuilt when a generator's regulated bus changed). Until the
// power flow installs its own, the Y-bus and Jacobians are discarded so that the next
// solution rebuilds them.
struct TSystemStateSolutionHooks {
  void (*RefillYBusValues)(TPowerSystem& ps) = nullptr;
  void (*SetZBRS)(TPowerSystem& ps) = nullptr;
  void (*RedoJacobian)(TPowerSystem& ps, bool rebuildStructure) = nullptr;
};
void SetSystemStateSolutionHooks(const TSystemStateSolutionHooks& hooks);

class TSystemState : public ISystemState {
 public:
  // The empty state lists of the case's present elements (values captured by StoreStates).
  TSystemState(TPowerSystem& ps, bool storeMWTransactions);
  ~TSystemState() override;
  TSystemState(const TSystemState&) = delete;
  TSystemState& operator=(const TSystemState&) = delete;

  // Reads a state file into a new snapshot of the case (nothing restored yet); none, with
  // the message shown, when the file is missing, foreign or newer than this program.
  static std::unique_ptr<TSystemState> Load(TPowerSystem& ps, const std::string& fileName);
  // Writes the state file; a name without "." gets ".bin" (fileName receives the result).
  // Raises the file layer's error when the file cannot be written.
  void WriteToStream(std::string& fileName) const;
  // The sections after the file header, at that file version; records whose element is not
  // found are dropped (logged), a stream that ends early keeps the records read before.
  void ReadFromStream(TStream& s, std::int32_t version);

  void StoreStates(bool recalculateLossPercent) override;
  void RestoreStates(bool doRemoveCTGSetIslandsForGenDispatch, bool redoJacobian,
                     bool recalculateLossPercent, bool removeCTGCreatedLoads) override;
  void RestoreStatesOnlyStatuses();
  void RestoreStatesControlOptions();
  void RestoreLineStatuses();
  void StoreSolutionOptionsOnly();
  void StoreLimitSetOptionsOnly();
  void CreateAndStoreJustSubs();
  void DestroyJustSubs() { HdSubstationState.clear(); }
  void StoreStatesJustSubs();
  const TStudyTransState* FindStudyTransState(const TStudyTrans* trans) const;
  void RestoreStudyTrans();
  TSystemStateCounts CountStatesByKind() const;
  std::int32_t TotalNumberOfStates() const;
  bool PresentStateHasAtLeastOneStatusDifferent() const;

  TPowerSystem& ThePS() const { return ps_; }

  float fMinSVolt = 0, fMinIVolt = 0;
  std::vector<TBusState> HdBusState, HdNonpNodeState;
  std::vector<TSwitchedShuntState> HdShuntState;
  std::vector<TLoadState> HdLoadState;
  std::vector<TGenState> HdGenState;
  std::vector<TLineShuntState> HdLineShuntState;
  std::vector<TLineState> HdLineState, HdBreakerState;
  std::vector<TAreaState> HdAreaState;
  std::vector<TDCLineState> HdDCLineState;
  std::vector<TVSCDCLineState> HdVSCDCLineState;
  std::vector<TMultiTerminalDCState> HdMultiTerminalDCState;
  std::vector<TLimitSetState> HDLimitSetState;
  std::vector<TSuperAreaState> HdSuperAreaState;
  std::vector<TSubstationState> HdSubstationState;
  TSGFieldList TavOptFieldList;  // solution options and, at the same index, their texts
  std::vector<std::string> TavOptStringList;
  std::vector<TStudyTransState> HdStudyTransState;
  bool StoreMWTransactions = false;
  bool fGICIncludeInPF = false;
  std::unique_ptr<std::vector<TPowerSystem::TAccumulatedSlackErrorGen>> AccumulatedSlackErrorList;

 private:
  struct TEmpty {};
  TSystemState(TPowerSystem& ps, TEmpty);
  void AddBusAndDevices(TBus* bus, std::vector<TBusState>& list);
  void AddLine(TTRLine* line, std::vector<TLineState>& list);
  void AddStudyTransStates();
  void CaptureStudyTrans();
  void CaptureSolutionOptions();
  TPowerSystem& ps_;
};

// Captures one element's values into its state (shared by the snapshot and the state file,
// which starts each record from the found element's present values).
void CaptureBusState(const TPowerSystem& ps, TBusState& s);
void CaptureShuntState(TSwitchedShuntState& s);
void CaptureLoadState(TLoadState& s);
void CaptureGenState(const TPowerSystem& ps, TGenState& s);
void CaptureLineState(TLineState& s, bool breaker);
void CaptureAreaState(TAreaState& s);
void CaptureSuperAreaState(TSuperAreaState& s);
void CaptureSubstationState(TSubstationState& s);
void CaptureDCLineState(TDCLineState& s);
void CaptureVSCDCLineState(TVSCDCLineState& s);
void CaptureMTDCState(TMultiTerminalDCState& s);
void CaptureLimitSetState(TLimitSetState& s);
void CaptureLineShuntState(TLineShuntState& s);
// The island code of a bus: 0 without an island, island number + 1 when viable, minus that
// when not.
std::int32_t BusIslandCode(const TBus& bus);

// The OPF reserve data of one generator, and of every generator of a case.
class TOPFGenState {
 public:
  TOPFGenState(TGen* gen, bool doStoreStates);
  void StoreStates();
  void RestoreStates() const;
  TGen* TheGen = nullptr;
  float MaxMW = 0, MinMW = 0;
  bool HadOffer = false;
  TOPFReserveMarketBid Offer;
};

class TOPFSystemState {
 public:
  explicit TOPFSystemState(TPowerSystem& ps) : PS(ps) {}
  void Clear() { OPFGenStates.clear(); }
  void StoreStates();
  void RestoreStates() const;
  std::vector<TOPFGenState> OPFGenStates;
  TPowerSystem& PS;
};
