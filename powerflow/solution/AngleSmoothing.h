// Angle smoothing before a solution: the angle step across branches just closed (or
// un-bypassed) is spread over the network so that the Newton iteration starts near a
// consistent state. The pieces gathered by the voltage pre-processing are merged where they
// meet through series buses; each merged piece is smoothed end to end and the buses inside
// it get estimated voltages.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class TPowerSystem;
class TBus;
class TTRLine;

// One branch or series chain to smooth.
struct TSmoothAngleObject {
  TTRLine* theLine = nullptr;  // absent for a chain or a joint inside a group
  TBus* FromBus = nullptr;
  TBus* ToBus = nullptr;
  double Rval = 0;       // per unit, end to end
  double Xval = 0;       // per unit, end to end
  double LineAngle = 0;  // series phase shift from FromBus to ToBus, degrees (without a branch)
  std::vector<TBus*> BusList;  // FromBus .. ToBus in order
};

class TSmoothAngleList {
 public:
  TSmoothAngleObject& Add(TTRLine* line, TBus* from, TBus* to, double r, double x, double angleDeg,
                          const std::vector<TBus*>& buses);
  std::vector<std::unique_ptr<TSmoothAngleObject>> Items;
};

// The next bus of a series chain from bus b away from p: b continues a chain when it has
// exactly one closed branch besides the one to p. R, X and phase (degrees, + when b is the
// branch's from bus) of that branch come with it.
struct TSeriesStep {
  TBus* next = nullptr;
  double r = 0, x = 0, phase = 0;
};
TSeriesStep NextSeriesBus(TBus& b, const TBus* p);

// Joins objects that meet through series buses; an object closing on itself goes away.
void MergeSeriesSmoothAngleObjects(TSmoothAngleList& list, TPowerSystem& ps);

// True when one end of the chain runs out into a dead end; the other end (kept fixed) then
// leaves the list and the stub's buses join it.
bool TrimRadialChain(std::vector<TBus*>& buses);

// Smooths one object with the sensitivities of the network before the switching; true when
// it failed.
using TAngleSmoother = std::function<bool(TPowerSystem&, const TSmoothAngleObject&)>;
// Installs the smoother (empty: none). Without one, only the estimates of the buses inside
// each piece are made.
void SetAngleSmoother(TAngleSmoother smoother);

// More pieces than this after merging turn the smoothing off for the call.
constexpr std::size_t kMostSmoothAngleObjects = 5;

void SmoothAnglesAcrossClosedLines(TSmoothAngleList& list, TPowerSystem& ps,
                                   const std::vector<TTRLine*>& closedBranches,
                                   const std::vector<TTRLine*>& bypassBranches);
