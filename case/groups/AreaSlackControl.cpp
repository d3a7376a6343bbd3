// Injection-group slack control of an area: the generators and loads of a named injection
// group that lie inside the area take up the area's required change. Powers are per unit;
// an injection change is positive when generation rises or load falls.
#include <cmath>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"

namespace {
constexpr std::uint8_t kEnforceAGCBit = 1, kEnforcePosLoadBit = 2, kConstantPFBit = 4, kEnforceMWLimitsBit = 8;
constexpr TPartPointTypeSet kGens = 1u << ppntGen;
constexpr TPartPointTypeSet kGensAndLoads = (1u << ppntGen) | (1u << ppntLoad);

// Limits the group's participants to the area while an operation runs.
class TInAreaOnly {
 public:
  TInAreaOnly(TInjectionGroup* group, TArea* area) : group_(group) {
    if (group_ != nullptr) group_->PointMustBeInThisGroup = area;
  }
  ~TInAreaOnly() {
    if (group_ != nullptr) group_->PointMustBeInThisGroup = nullptr;
  }
  TInAreaOnly(const TInAreaOnly&) = delete;
  TInAreaOnly& operator=(const TInAreaOnly&) = delete;

 private:
  TInjectionGroup* group_;
};

bool GenMoves(const TGen& g, bool enforceAGC) { return g.Online(false) && (!enforceAGC || g.agcable()); }

// The group's participants of the kinds, only those of the area (the group is asked to keep
// to the area as well; a participant elsewhere must never move).
std::vector<TPSElement*> ParticipantsInArea(const TInjectionGroup& group, const TArea& area, TPartPointTypeSet kinds) {
  std::vector<TPSElement*> list;
  group.GetListOfParticipants(list, kinds);
  std::erase_if(list, [&](TPSElement* e) {
    const auto* device = KsDynCast<TPSShuntObject>(e);
    return device == nullptr || !area.OwnsDevice(*device);
  });
  return list;
}
}  // namespace

TInjectionGroup* TArea::GetIGAreaSlackInjectionGroup() const {
  if (fIGAreaSlackIGName.empty() || ThePS == nullptr) return nullptr;
  return ThePS->FindInjectionGroupByName(fIGAreaSlackIGName);
}

namespace {
template <class FromGroup, class FromArea>
auto Option(const TArea& area, FromGroup fromGroup, FromArea fromArea) {
  const TInjectionGroup* group = area.GetIGAreaSlackInjectionGroup();
  return group != nullptr && group->fscaleUseOptions ? fromGroup(*group) : fromArea(area);
}
}  // namespace

bool TArea::IGAreaSlackEnforceAGC() const {
  return Option(*this, [](const TInjectionGroup& g) { return g.fscaleOnlyAGCableGeneration; },
                [](const TArea& a) { return (a.IGAreaSlackOptionsByte & kEnforceAGCBit) != 0; });
}
bool TArea::IGAreaSlackEnforcePosLoad() const {
  return Option(*this, [](const TInjectionGroup& g) { return g.fscaleEnforcePosLoad; },
                [](const TArea& a) { return (a.IGAreaSlackOptionsByte & kEnforcePosLoadBit) != 0; });
}
bool TArea::IGAreaSlackUseConstantPF() const {
  return Option(*this, [](const TInjectionGroup& g) { return g.fscaleVaryLoadConstantPF; },
                [](const TArea& a) { return (a.IGAreaSlackOptionsByte & kConstantPFBit) != 0; });
}
bool TArea::IGAreaSlackEnforceMWLimits() const {
  return Option(*this, [](const TInjectionGroup& g) { return g.fscaleEnforceGenMWLimits; },
                [](const TArea& a) { return (a.IGAreaSlackOptionsByte & kEnforceMWLimitsBit) != 0; });
}
float TArea::IGAreaSlackPowerFactor() const {
  return Option(*this, [](const TInjectionGroup& g) { return g.fscaleLoadPowerFactor; },
                [](const TArea& a) { return a.fIGAreaSlackPowerFactorOpt; });
}
float TArea::IGAreaSlackPFQMultiplier() const {
  return Option(*this, [](const TInjectionGroup& g) { return g.fscalepfQMult; },
                [](const TArea& a) { return a.fIGAreaSlackPFQMultiplierOpt; });
}

float TArea::IGAreaSlack_Move_Generators_Back_To_BaseDispatchMW() {
  TInjectionGroup* group = GetIGAreaSlackInjectionGroup();
  if (group == nullptr) return 0;
  TInAreaOnly inArea(group, this);
  const bool enforceAGC = IGAreaSlackEnforceAGC();
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  float total = 0;
  const std::vector<TPSElement*> participants = ParticipantsInArea(*group, *this, kGensAndLoads);
  for (TPSElement* e : participants) {
    if (auto* g = KsDynCast<TGen>(e)) {
      if (!GenMoves(*g, enforceAGC)) continue;
      total += g->MWRef - g->BaseDispatchMW;
      g->MWRef = g->BaseDispatchMW;
      continue;
    }
    auto* l = KsDynCast<TBusLoad>(e);
    if (l == nullptr || l->fstatus == 0 || l->TheBus == nullptr || l->TheBus->fstatus == 0 ||
        (enforceAGC && !l->LoadAGCAble()))
      continue;
    total += l->fBaseLoadDispatchMW - l->MW(dc);
    const float pf = IGAreaSlackUseConstantPF() ? -1.0f : IGAreaSlackPowerFactor();
    const float mwScale = l->MWScaling(true), mvrScale = l->MVRScaling();
    double sign = 1;
    bool ratioKnown = true;
    if (pf < 0) {
      const double nomMW = l->NominalMW(false, dc) * mwScale;
      const double nomMvar = l->NominalMVR(false, dc) * mvrScale;
      if (nomMW == 0) {
        ratioKnown = false;
      } else {
        if (!l->IGInitPFSet) l->SetIGInitPF(dc, true, false);
        sign = nomMvar / nomMW < 0 ? -1 : 1;
      }
    }
    l->fsmw = l->fBaseLoadDispatchSMW;
    l->fimw = l->fBaseLoadDispatchIMW;
    l->fzmw = l->fBaseLoadDispatchZMW;
    if (pf == 0) continue;
    l->fsmvr = l->fBaseLoadDispatchSMvar;
    l->fimvr = l->fBaseLoadDispatchIMvar;
    l->fzmvr = l->fBaseLoadDispatchZMvar;
    // What the voltage-dependent parts still differ by goes into the constant-power part.
    const double d = l->MW(dc) - l->fBaseLoadDispatchMW;
    double q = 0;
    if (pf < 0) {
      if (l->IGInitPFSet && ratioKnown) q = d * std::tan(std::acos(l->IGInitPF)) * IGAreaSlackPFQMultiplier() * sign;
    } else {
      q = d * std::tan(std::acos(pf));
    }
    if (mwScale != 0) l->fsmw = static_cast<float>(l->fsmw - d / mwScale);
    if (mvrScale != 0 && std::isfinite(q)) l->fsmvr = static_cast<float>(l->fsmvr - q / mvrScale);
  }
  return total;
}

double TArea::IGAreaSlack_SetGeneratorsBackToLimitAndUpdateGeneratorBaseDispatch() {
  TInjectionGroup* group = GetIGAreaSlackInjectionGroup();
  if (group == nullptr) return 0;
  TInAreaOnly inArea(group, this);
  double total = 0;
  const std::vector<TPSElement*> participants = ParticipantsInArea(*group, *this, kGens);
  for (TPSElement* e : participants) {
    auto* g = KsDynCast<TGen>(e);
    if (g == nullptr || !GenMoves(*g, IGAreaSlackEnforceAGC()) || !IGAreaSlackEnforceMWLimits()) continue;
    const double mw = g->GetMWRef();
    double limit = mw;
    if (mw > g->MaxMW()) limit = g->MaxMW();
    else if (mw < g->MinMW()) limit = g->MinMW();
    else continue;
    total += limit - mw;
    g->MWRef = static_cast<float>(limit);
    g->BaseDispatchMW = g->MWRef;
    g->mwsetpoint = g->MWRef;
  }
  return total;
}

bool TArea::IGAreaSlackNeedsToBringGenerationBackToLimit() {
  TInjectionGroup* group = GetIGAreaSlackInjectionGroup();
  if (group == nullptr) return false;
  TInAreaOnly inArea(group, this);
  const std::vector<TPSElement*> participants = ParticipantsInArea(*group, *this, kGens);
  for (TPSElement* e : participants) {
    const auto* g = KsDynCast<TGen>(e);
    if (g == nullptr || !g->Online(false) || (!g->agcable() && IGAreaSlackEnforceAGC()) ||
        !IGAreaSlackEnforceMWLimits())
      continue;
    const float mw = g->GetMWRef();
    if (mw > g->MaxMW() || mw < g->MinMW()) return true;
  }
  return false;
}

bool TArea::IGAreaSlackIsThereAvailParFac(float change) {
  TInjectionGroup* group = GetIGAreaSlackInjectionGroup();
  if (group == nullptr) return false;
  TInAreaOnly inArea(group, this);
  group->SetAvailParFac(change, IGAreaSlackEnforceAGC(), IGAreaSlackEnforceMWLimits(), IGAreaSlackEnforcePosLoad(),
                        kGensAndLoads);
  return group->IsThereAvailParFac(kGensAndLoads);
}

bool TArea::IGAreaSlackControl(float& totalMWChange, bool force, bool changeGens) {
  if (!changeGens) return false;
  if (force) totalMWChange -= static_cast<float>(IGAreaSlack_SetGeneratorsBackToLimitAndUpdateGeneratorBaseDispatch());
  TInjectionGroup* group = GetIGAreaSlackInjectionGroup();
  if (group == nullptr) return false;
  float powerFactor = IGAreaSlackPowerFactor();
  if (IGAreaSlackUseConstantPF()) {
    group->ResetIGInitPF();
    powerFactor = -1;
  }
  totalMWChange += IGAreaSlack_Move_Generators_Back_To_BaseDispatchMW();
  TInAreaOnly inArea(group, this);
  bool maxedOut = false, moved = false;
  for (int pass = 0; pass < 11 && std::abs(totalMWChange) > ftolerance && !maxedOut; ++pass) {
    const float shifted = static_cast<float>(
        group->ShiftPower(totalMWChange, powerFactor, false, maxedOut, IGAreaSlackEnforceAGC(),
                          IGAreaSlackEnforceMWLimits(), IGAreaSlackEnforcePosLoad(), false, igemotNo, false,
                          IGAreaSlackPFQMultiplier()));
    group->SetGenLoadMWSetpointsToPresentValues();
    totalMWChange -= shifted;
    if (std::abs(shifted) > 0) moved = true;
  }
  return moved;
}
