// Flows of the closed switching devices inside a group of buses joined by them. The solution
// gives such devices no flow of their own; each bus's net injection (less what leaves the group
// through other branches) is carried between the buses as if every closed device had the same
// unit conductance. Real and reactive power are treated alike and independently, in the units
// the devices report.
#pragma once

#include <vector>

class TPowerSystem;
class TBus;
class TTRLine;

// One group as the network stands in full topology: members are its buses, devices the branches
// with both ends inside it. superbus tells a group of buses on one pnode from a subnet (in a
// subnet the consolidatable devices leaving a bus are unknowns, not outflows). A closed branch
// other than a switching device bypassed inside one superbus loses its tap and phase shift, with
// a warning.
void CalculateTopoGroupBranchFlows(const std::vector<TBus*>& members, const std::vector<TTRLine*>& devices,
                                   bool superbus, bool useDCPF);

// The same for every subnet of the last pnode pass.
void CalculateSubnetBranchFlows(TPowerSystem& ps, bool useDCPF);

// One superbus while the case is consolidated: every device sits at the pnode and its home bus
// (where it was before consolidation) tells where its power enters; members are the superbus's
// buses, devices its switching devices. The last member is grounded.
void WhileConsolidatedCalculateTopoGroupBranchFlows(TBus& pnode, const std::vector<TBus*>& members,
                                                    const std::vector<TTRLine*>& devices, bool useDCPF);
// Every superbus of the consolidated case (the buses of each subnet grouped by pnode).
void CalculateConsolidatedSuperbusFlows(TPowerSystem& ps, bool useDCPF);
// The buses merged into pnodes take their pnode's voltage and status.
void MapConsolidatedPnodeVoltages(TPowerSystem& ps);
