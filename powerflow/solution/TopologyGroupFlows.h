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
