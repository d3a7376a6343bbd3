// The switched-shunt control step between power-flow solutions: every shunt whose regulated
// quantity lies outside its band moves by whole blocks toward its target, the bus voltages
// take the linear estimate of each move at once, and the shunt's island is told that it must
// be solved again.
#pragma once

#include <functional>
#include <vector>

class TPowerSystem;
class TSwitchedSHunt;

// True when at least one shunt moved.
bool DoCheckSwitchedShunts(TPowerSystem& ps);

// When a wind generator's reactive limits just changed, the shunts coordinated with it (signed)
// move at once toward their targets; the next mismatch calculation sees them.
void DoCheckSwitchedShuntForceCoordinateWithWind(TPowerSystem& ps);

// What a static var system moved like a switched shunt adds to the move: its line-drop
// compensated target, and its fixed shunts, which may take part of the wanted susceptance
// change (reduced accordingly) before the system itself moves.
struct TStaticVarMove {
  std::function<void(TSwitchedSHunt&, double& wanted)> beforeMove;
};
// Moves one shunt (a static var system when svs is given) by whole steps toward its target,
// with the voltage estimate of the move; true when it moved. lines counts the log lines of
// the call.
bool MoveShuntTowardTarget(TPowerSystem& ps, TSwitchedSHunt& s, int& lines, const TStaticVarMove* svs);

// Appends the discrete shunts (in no control group) that may switch as continuous shunts
// inside the inner Newton loop; true when it appended any.
bool GetListOfDiscreteShuntsThatCanSwitchInInnerPFLoop(TPowerSystem& ps, std::vector<TSwitchedSHunt*>& shunts);
// Mode 2 makes the listed shunts continuous for the inner loop; mode 1 makes them discrete
// again, rounded up to their next block step; other modes do nothing.
void ChangeDiscreteShuntsForInnerPFLoop(TPowerSystem& ps, const std::vector<TSwitchedSHunt*>& shunts, int mode);

// Whether some area of the case is on economic dispatch.
bool NeedGenPenaltyFactorUpdate(TPowerSystem& ps);
