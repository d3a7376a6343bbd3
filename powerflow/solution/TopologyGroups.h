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

class TTopologyGroup : public TKsDataObject {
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

// Grows the group from a member bus across switching devices (closed and consolidatable ones
// when considerStatus; not those a contingency acts on when forCTG).
void SetTopologyGroup(TBus* start, TTopologyGroup& group, bool considerStatus, bool forCTG);

// Whether bus1 outranks bus2 as a pnode: user priority (a slack wins when they differ), then
// hard-coded priority, then the lower number.
bool CompareBusZBRNodePriority(const TBus& bus1, const TBus& bus2);
// Nothing attached, and its only connection a fully open AC branch.
bool BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt(const TBus& bus);
