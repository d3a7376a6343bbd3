// The switched-shunt control step between power-flow solutions: every shunt whose regulated
// quantity lies outside its band moves by whole blocks toward its target, the bus voltages
// take the linear estimate of each move at once, and the shunt's island is told that it must
// be solved again.
#pragma once

#include <vector>

class TPowerSystem;
class TSwitchedSHunt;

// True when at least one shunt moved.
bool DoCheckSwitchedShunts(TPowerSystem& ps);

// Appends the discrete shunts (in no control group) that may switch as continuous shunts
// inside the inner Newton loop; true when it appended any.
bool GetListOfDiscreteShuntsThatCanSwitchInInnerPFLoop(TPowerSystem& ps, std::vector<TSwitchedSHunt*>& shunts);
// Mode 2 makes the listed shunts continuous for the inner loop; mode 1 makes them discrete
// again, rounded up to their next block step; other modes do nothing.
void ChangeDiscreteShuntsForInnerPFLoop(TPowerSystem& ps, const std::vector<TSwitchedSHunt*>& shunts, int mode);

// Whether some area of the case is on economic dispatch.
bool NeedGenPenaltyFactorUpdate(TPowerSystem& ps);
