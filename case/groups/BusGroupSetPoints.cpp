// Moving the real generation of a group: to a target total, or by a change spread over its
// generators in proportion to their headroom or one at a time by bus sensitivity. With a
// vector of pending changes (one entry per generator, at the generator's 1-based index) the
// change is made on paper instead.
#include <algorithm>
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/BusGroup.h"

namespace {

bool Eligible(const TGen& g, bool onlyAGCAble, bool alsoIncludeFastStart) {
  return g.Online(false) || (alsoIncludeFastStart && g.OPFFastStart() && (!onlyAGCAble || g.agcable()));
}

// The generator's entry of the vector, none when it does not take part on paper.
float* Pending(const TGen& g, std::vector<float>* vec) {
  if (vec == nullptr || g.tempFieldInt < 1 || g.tempFieldInt > static_cast<std::intptr_t>(vec->size())) return nullptr;
  return &(*vec)[static_cast<std::size_t>(g.tempFieldInt - 1)];
}
double PendingValue(const TGen& g, std::vector<float>* vec) {
  const float* p = Pending(g, vec);
  return p != nullptr ? *p : 0.0;
}

}  // namespace

double TBusGroup::GenSetMWRef(double newValue, bool onlyAGCAble, bool alsoIncludeFastStart,
                              bool changeBasedOnSensitivity, std::vector<float>* aGenVector) {
  const double present = Generation(ptP, true);
  if (present == newValue) return 0;
  return GenSetMWRefDelta(newValue - present, onlyAGCAble, alsoIncludeFastStart, changeBasedOnSensitivity, aGenVector);
}

TGen* TBusGroup::GenMostSensitiveGen(double deltaValue, bool onlyAGCAble, bool alsoIncludeFastStart,
                                     std::vector<float>* aGenVector) {
  if (deltaValue == 0) return nullptr;
  TGen* best = nullptr;
  for (TGen* g : BGGens) {
    if (!Eligible(*g, onlyAGCAble, alsoIncludeFastStart)) continue;
    const double mw = g->TermMW(false) + PendingValue(*g, aGenVector);
    const double room = deltaValue > 0 ? g->MaxMW() - mw : mw - g->MinMW();
    if (room <= 0.0001) continue;
    const float sens = g->TheBus != nullptr ? g->TheBus->fGenericSensP : 0.0f;
    const float bestSens = best != nullptr && best->TheBus != nullptr ? best->TheBus->fGenericSensP : 0.0f;
    if (best == nullptr || (deltaValue > 0 ? sens < bestSens : sens > bestSens)) best = g;
  }
  return best;
}

double TBusGroup::GenSetMWRefDelta(double deltaValue, bool onlyAGCAble, bool alsoIncludeFastStart,
                                   bool changeBasedOnSensitivity, std::vector<float>* aGenVector) {
  if (deltaValue == 0 || !std::isfinite(deltaValue)) return 0;
  const bool raise = deltaValue > 0;
  double total = Generation(ptP, true);
  if (aGenVector != nullptr) {
    SetBGGens(true, raise && alsoIncludeFastStart);
    for (const TGen* g : BGGens)
      if (g->tempFieldInt > 0) total += PendingValue(*g, aGenVector);
  }
  const double headroom = raise ? GetMaxMinGen(true, onlyAGCAble, true, alsoIncludeFastStart) - total
                                 : total - GetMaxMinGen(false, onlyAGCAble, true, false);
  if (!(headroom > 0)) return 0;
  const double amount = raise ? std::min(deltaValue, headroom) : (headroom > -deltaValue ? deltaValue : -headroom);
  if (!changeBasedOnSensitivity) {
    for (TGen* g : BGGens) {
      if (!Eligible(*g, onlyAGCAble, alsoIncludeFastStart)) continue;
      if (!g->Online(false) && g->OPFFastStart() && aGenVector == nullptr) g->ChangeStatus(1);
      const double mw = g->TermMW(false) + PendingValue(*g, aGenVector);
      const double share = (raise ? g->MaxMW() - mw : mw - g->MinMW()) / headroom * amount;
      if (share == 0) continue;
      if (float* p = Pending(*g, aGenVector)) {
        *p += static_cast<float>(share);
      } else {
        g->Setagcable(false);
        g->SetMWRef(g->TermMW(false) + share);
      }
    }
    return amount;
  }
  double rest = amount;
  while (std::abs(rest) >= 0.0001) {
    TGen* g = GenMostSensitiveGen(rest, onlyAGCAble, alsoIncludeFastStart, aGenVector);
    if (g == nullptr) break;  // no unit has room left: what remains is not placed
    if (aGenVector == nullptr) {
      if (!g->Online(false) && g->OPFFastStart()) {
        g->ChangeStatus(1);
        g->SetMWRef(0);
      }
      const double moved = g->ChangeMWRef(rest, gmleCheck, -1, false);
      if (moved == 0) break;  // a unit that cannot move would be chosen again for ever
      rest -= moved;
    } else {
      const double mw = g->TermMW(false) + PendingValue(*g, aGenVector);
      double step = 0;
      if (amount > 0) {
        step = std::min(g->MaxMW() - mw, rest);
      } else {
        step = g->MinMW() - mw;
        if (std::abs(step) > std::abs(rest)) step = rest;
      }
      rest -= step;
      if (float* p = Pending(*g, aGenVector)) *p += static_cast<float>(step);
      else break;  // a unit off the vector cannot take its step on paper
    }
  }
  return amount;
}
