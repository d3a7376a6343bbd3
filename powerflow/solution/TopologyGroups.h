// Topology groups of a node-breaker case: a subnet holds the buses joined by switching devices
// of any status, a superbus those joined by closed switching devices that may consolidate (every
// superbus lies inside one subnet). Each group has a primary bus, its pnode; the lists are built
// from the case's connectivity and owned by the case (SubnetList, SuperBusList).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"
#include "case/container/PowerSystem.h"  // TKsConsolidationStatusType
#include "objects/core/KsDataObject.h"

class TPowerSystem;
class TBus;
class TTRLine;

enum TopologyStatusType : std::uint8_t {
  tstNotProcessed, tstTEDNotPassed, tstTEDPassed, tstConsolidated, tstCBStatusChanged, tstMeasChanged,
};
// "Not Processed", "TED Failed", ...
std::string TopologyStatusText(TopologyStatusType status);

class IKsStringGridCustStore;

class TTopologyGroup : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    using TKsDataObject::TClass::TClass;
    // The most-common fields say which kind of group they describe.
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    // Filters of buses, their devices, substations, areas and zones reach a group through its
    // member buses.
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
    bool HasSomeSecondaryFilterClasses() const override { return true; }
  };
  KS_CLASS(TTopologyGroup, TKsDataObject)

 public:
  TTopologyGroup() = default;

  TBus* pnode = nullptr;
  std::vector<TBus*> TopoGroupBuses;          // not owned
  std::vector<TTRLine*> TopoGroupBreakers;     // both terminals inside; not owned
  std::vector<TTRLine*> TopoGroupNonBreakers;  // one terminal inside; not owned
  TKsConsolidationStatusType ConsolidationStatus = cstFullTopology;
  TopologyStatusType TopologyStatus = tstNotProcessed;

  // The first bus joins and becomes the pnode.
  void Start(TBus* firstBus);
  virtual void AddBus(TBus* bus) { TopoGroupBuses.push_back(bus); }
  virtual bool AllowRadialWithOpenBranchBusToBeHighestPriority() const { return true; }

  TBus* findbus(std::int32_t number) const;
  // Circuits compare trimmed.
  TTRLine* findbreaker(std::int32_t fromNumber, std::int32_t toNumber, const std::string& circuit) const;
  void DoSortByBusNum();
  // The pnode and every member's pnode pointer; null makes every member its own pnode.
  void SetBusPnodes(TBus* thePnode);
  TBus* HighestPriorityBus() const;
  TKsObject* Subnet() const;
  // Member numbers with runs joined by "-" (1-3,5,7-8); the distinct pnode numbers of the
  // members in order of first appearance; their count.
  std::string BusesBeforeConsolidation() const;
  std::string SuperBusesBeforeConsolidation() const;
  int CountSuperBusesBeforeConsolidation() const;
  // A group is named by its pnode.
  using TKsDataObject::whoAmI;
  std::string whoAmI(TIDType idBy, int option) const override;
  // Every member takes the pnode's voltage and status.
  void MapPNodeVoltage();
  bool ABreakerHasChangedStatus() const;
  bool ABreakerHasIncrementalTopologyProcessingPreventingConsolidation() const;
  void ResetBreakerStatusJustChanged();
  void ResetBreakerStatusAndBypassJustChanged();
  // Exactly one fully closed branch leaves the group (only level 0 is asked for).
  bool IsRadial(bool ignoreStatus, int upperLevel) const;
  bool HasSomeShuntObjects() const;
  // The pnode, the member with the highest low-voltage limit or the one with the lowest
  // high-voltage limit (ties keep the earlier candidate, starting from the pnode).
  bool BusIsPnodeOrVoltLimExtreme(const TBus* bus) const;

  // Every member that is not its own pnode hands its devices to the pnode (and leaves the Y-bus
  // when setYbspos); answers how many members moved.
  int MoveDevicesToPNode(bool setOrigData, bool setYbspos);
  // Each member that is its own pnode returns what it gathered; then every member is its own
  // pnode again, unexamined and unconsolidated. Answers how many pnodes returned devices.
  int MoveDevicesToOrigBuses();

  // A filter of a member class is met when some member bus meets it.
  bool MeetsFilter(const TKsObject* filter) const override;
  using TKsDataObject::MeetsFilter;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;
};

class TSubnet : public TTopologyGroup {
  KS_CLASS(TSubnet, TTopologyGroup)
 public:
  bool UpdatedByIncTP = false;
};

class TSuperbus : public TTopologyGroup {
  KS_CLASS(TSuperbus, TTopologyGroup)
 public:
  bool VoltageSet = false;
  bool ValidBreakersForDerivedStatus = false;  // holds a breaker valid for derived status

  bool AllowRadialWithOpenBranchBusToBeHighestPriority() const override { return false; }
  void AddBreaker(TTRLine* breaker);
  // Write the voltage magnitude (per unit) or angle (degrees) of every connected member through
  // its fields.
  void setpuvolt(double puVolt);
  void setangledeg(double angleDeg);
  bool energized() const;
  // True with other set when the superbus has nothing attached, no shunt admittance, no DC
  // converter, and its only connections are open consolidatable switching devices to one other
  // superbus: it can be dissolved into that one.
  bool SuperBusHasNoShuntObjectsOrMTDCConnectedAndOnlyConnectsToOneOtherSuperBus(bool forCTG,
                                                                                 TSuperbus*& other) const;
};

class TTopologyGroupList : public TKsObject {
  KS_CLASS(TTopologyGroupList, TKsObject)
 public:
  std::vector<TKsOwned<TTopologyGroup>> Items;
  bool Sorted = false;
  int Count() const { return static_cast<int>(Items.size()); }
  TTopologyGroup* Item(int i) const;
  void SortBypNodeNum();
  void MapAllPnodeVoltages();
  void ResetBreakerStatusJustChanged();
  void ResetBreakerStatusAndBypassJustChanged();
  // The flows of the closed switching devices inside every group, in full topology.
  void CalculateTopoGroupBranchFlowsUsingIncidenceMatrix(bool useDCPF);
};

class TSubnetList : public TTopologyGroupList {
  KS_CLASS(TSubnetList, TTopologyGroupList)
 public:
  // Subnets from the case's connectivity; fullTP starts afresh, else only buses not yet
  // examined get new subnets.
  void Populate(TPowerSystem& ps, bool preserveBreakers, bool fullTP);
};

class TSuperbusList : public TTopologyGroupList {
  KS_CLASS(TSuperbusList, TTopologyGroupList)
 public:
  void PopulateFromSubnet(TTopologyGroup& subnet, bool preserveBreakers, bool fullTP,
                          bool setBranchConsolidationStatus);
  void Populate(TPowerSystem& ps, const TSubnetList& subnets, bool preserveBreakers,
                bool setBranchConsolidationStatus);
};

// The case's lists (created on first use, owned by the case).
TSubnetList& CaseSubnets(TPowerSystem& ps);
TSuperbusList& CaseSuperbuses(TPowerSystem& ps);

// How a bus hands its generators, shunts, loads, bus shunt and branch ends to its pnode; the
// group operation uses it. Until buses provide the move themselves the hook is empty and only
// the count and Y-bus positions change.
using TBusMoveDevicesToPnode = void (*)(TBus& bus, bool setOrigData);
void SetBusMoveDevicesToPnode(TBusMoveDevicesToPnode move);

// With voltage or angle propagation on in the topology options, the first bus (in bus order)
// with a set voltage speaks for its superbus: members without a set voltage take it.
void PropagateSetVoltagesInSuperbuses(TPowerSystem& ps, const class TKsTPOptions& options);

// The case-information layouts of superbuses and subnets, registered at program start.
inline constexpr int kGridKindTopologyGroup = 365;
inline constexpr int kGridKindSubnet = 366;
void AddTopologyGroupGridLayouts(IKsStringGridCustStore& store);

// Grows the group from a member bus across switching devices (closed and consolidatable ones
// when considerStatus; not those a contingency acts on when forCTG).
void SetTopologyGroup(TBus* start, TTopologyGroup& group, bool considerStatus, bool forCTG);

// Whether bus1 outranks bus2 as a pnode: user priority (a slack wins when they differ), then
// hard-coded priority, then the lower number.
bool CompareBusZBRNodePriority(const TBus& bus1, const TBus& bus2);
// Nothing attached, and its only connection a fully open AC branch.
bool BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt(const TBus& bus);
