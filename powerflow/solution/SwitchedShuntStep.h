// The switched-shunt control step between power-flow solutions: every shunt whose regulated
// quantity lies outside its band moves by whole blocks toward its target, the bus voltages
// take the linear estimate of each move at once, and the shunt's island is told that it must
// be solved again.
#pragma once

class TPowerSystem;

// True when at least one shunt moved.
bool DoCheckSwitchedShunts(TPowerSystem& ps);

// Whether some area of the case is on economic dispatch.
bool NeedGenPenaltyFactorUpdate(TPowerSystem& ps);
