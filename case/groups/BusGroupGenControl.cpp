// Generation ranges of a group and the steps that act on each of its generators for
// automatic generation control and economic dispatch. MW values are per unit on the system
// MVA base unless said otherwise.
#include <algorithm>
#include <cmath>

#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/BusGroup.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/captions/UnitTexts.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {
bool AtConnectedBus(const TGen& g) { return g.TheBus != nullptr; }
}  // namespace

void TBusGroup::GenSetMWSetPoint() {
  SetBGGens(true, false);
  for (TGen* g : BGGens)
    if (g->agcable()) g->mwsetpoint = g->GetMWRef();
}

float TBusGroup::GenGetAvailPF(float mwChange) {
  SetBGGens(true, false);
  float sum = 0;
  for (const TGen* g : BGGens)
    if (g->Online(false) && g->agcable()) sum += g->GetParFac(mwChange);
  return sum;
}

void TBusGroup::GenMWAGCRange(float& maxUp, float& maxDown, bool& noAGCGens, bool doSetBGGens) {
  maxUp = maxDown = 0;
  noAGCGens = true;
  if (doSetBGGens) SetBGGens(true, false);
  const auto* area = KsDynCast<TArea>(this);
  const bool ed = area != nullptr && area->ControlStatus == acED;
  for (TGen* g : BGGens) {
    // The incremental-cost test comes first under economic dispatch (it may mark the unit).
    if (ed) g->CheckIncCostOK();
    if (!g->Online(false) || !g->agcable() || (ed && !g->CostModelValidForED())) continue;
    noAGCGens = false;
    if (g->parfac == 0 && !ed) continue;
    const float mw = g->TermMW(false);
    maxUp += g->MaxMW() - mw;
    maxDown += mw - g->MinMW();
  }
}

void TBusGroup::GenMWAGCRangeWithLimitsOrNot(float& maxUp, float& maxDown, bool& noAGCGens, bool& canEnforceLimits,
                                             bool doSetBGGens) {
  maxUp = maxDown = 0;
  noAGCGens = true;
  canEnforceLimits = false;
  if (doSetBGGens) SetBGGens(true, false);
  for (const TGen* g : BGGens) {
    if (!g->Online(false) || !g->agcable()) continue;
    noAGCGens = false;
    if (g->GetShouldEnforceMWLimits()) canEnforceLimits = true;
    if (g->parfac == 0) continue;
    const float mw = g->TermMW(false);
    maxUp += g->MaxMW() - mw;
    maxDown += mw - g->MinMW();
  }
}

void TBusGroup::GenMVRRange(float& maxUp, float& maxDown) {
  maxUp = maxDown = 0;
  SetBGGens(true, false);
  for (const TGen* g : BGGens) {
    if (!g->Online(false) || !g->AVRAble()) continue;
    maxUp += g->MaxVar() - g->mvr;
    maxDown += g->mvr - g->MinVar();
  }
}

float TBusGroup::GetMaxMinGen(bool getMax, bool onlyOnAGC, bool justOnline, bool alsoIncludeFastStart) {
  SetBGGens(justOnline, getMax && alsoIncludeFastStart);
  float sum = 0;
  for (const TGen* g : BGGens) {
    if (onlyOnAGC || justOnline) {
      const bool on = (justOnline && g->Online(false)) || (alsoIncludeFastStart && g->OPFFastStart());
      if (!on || (onlyOnAGC && !g->agcable())) continue;
    }
    if (getMax) sum += g->MaxMW();
    else if (!(alsoIncludeFastStart && g->Online(false) && g->MinMW() > 0)) sum += g->MinMW();
  }
  return sum;
}

float TBusGroup::GetSpinningReserve(int direction) {
  SetBGGens(true, false);
  double sum = 0;
  for (const TGen* g : BGGens) sum += direction != 0 ? g->MaxMW() - g->TermMW(false) : g->TermMW(false) - g->MinMW();
  if (direction == 0) sum = std::abs(sum);
  return static_cast<float>(sum * GetSystemMVABaseInPowerUnits());
}

float TBusGroup::GetTotalGenPF(bool checkAGCable, TGenLimitType genLimType, const TIsland* inThisIsland) {
  SetBGGens(true, false);
  float sum = 0;
  for (const TGen* g : BGGens)
    if (inThisIsland == nullptr || (g->TheBus != nullptr && g->TheBus->pIsland == inThisIsland))
      sum += g->TotalParFac(checkAGCable, genLimType);
  return sum;
}

double TBusGroup::MoveGensToMWSetPoints(double deltaMinutes, bool putInLog, float& maxGenMWChange,
                                        float& maxSlackMWChange, TGenMWLimitEnforcementType limitEnforcementType,
                                        bool& someLimitEnforced) {
  someLimitEnforced = false;
  maxGenMWChange = maxSlackMWChange = 0;
  double total = 0;
  const bool log = putInLog && !TTavSolutionOptions::getSuppressAGCMessages();
  const std::string who = log ? whoAmI(idName, true) : std::string();
  const double base = GetSystemMVABaseInPowerUnits();
  SetBGGens(true, false);
  for (TGen* g : BGGens) {
    if (!g->agcable() || !AtConnectedBus(*g)) continue;
    bool limited = false;
    const double change = g->ChangeMWRefWithSlackLimitEnforced(g->mwsetpoint - g->GetMWRef(), limitEnforcementType,
                                                               deltaMinutes, true, limited);
    if (limited) someLimitEnforced = true;
    const bool slack = g->TheBus->IsSlack();
    float& largest = slack ? maxSlackMWChange : maxGenMWChange;
    if (std::abs(change) > largest) largest = static_cast<float>(std::abs(change));
    if (log && std::abs(change) > 0.005 && !slack)
      AddToMessageLogWithColors("AGC in " + who + " changed gen " + g->fID + " at bus " +
                                    g->TheBus->whoAmI(TTavSolutionOptions::GetMessLogIDType(), 5) + " by " +
                                    FloatToStrWidth(change * base, 7, 2) + " " + GetPowerUnitText() + " to " +
                                    FloatToStrWidth(g->GetMWRef() * base, 7, 1),
                                TTavSolutionOptions::getColorAGCMessages(), clWhite, false);
    total += change;
  }
  return total;
}

void TBusGroup::InterpolateEDMWSetPoints(double fraction) {
  SetBGGens(true, false);
  for (TGen* g : BGGens) {
    if (!g->agcable() || !g->CostModelValidForED()) continue;
    double mw = g->mwsetpoint + (g->EDMWSetPointHigh - g->mwsetpoint) * fraction;
    if (g->GetShouldEnforceMWLimits()) mw = std::max<double>(std::min<double>(mw, g->MaxMW()), g->MinMW());
    g->mwsetpoint = static_cast<float>(mw);
  }
}
