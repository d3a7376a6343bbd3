// The bus's voltage limits (its limit group's or its own per rating set), whether they are
// reported, its net injection and branch flow, its position and the few quantities the GIC
// study and the dynamics setup read of it.
#include <cmath>

#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusInternal.h"
#include "case/base/OwnerObject.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "objects/options/SimulationOptions.h"

namespace {
constexpr float kDefaultLow = 0.9f;
constexpr float kDefaultHigh = 1.1f;
constexpr std::size_t kRatingSets = 4;

void MakeLimits(std::unique_ptr<std::vector<float>>& limits, float value) {
  if (!limits) limits = std::make_unique<std::vector<float>>();
  if (limits->size() < kRatingSets) limits->resize(kRatingSets, value);
}
float SpecifiedAt(const std::vector<float>* limits, int rateSet) {
  const std::size_t k = (rateSet >= 1 && rateSet <= 4) ? static_cast<std::size_t>(rateSet) : 1;
  return limits && k <= limits->size() ? (*limits)[k - 1] : -1.0f;
}
bool SetSpecifiedAt(std::unique_ptr<std::vector<float>>& limits, float defaults, int rateSet, float value) {
  MakeLimits(limits, defaults);
  if (rateSet < 1 || rateSet > 4) return false;
  (*limits)[static_cast<std::size_t>(rateSet - 1)] = value;
  return true;
}
std::int32_t GroupNumber(const TBus& b) { return b.fMonEle == 0 ? 1 : b.fMonEle; }
TLimitSet* LimitGroup(const TBus& b) { return b.BusPS ? b.BusPS->LimitSetMonEle(GroupNumber(b)) : nullptr; }
int ValidRateSet(std::uint8_t set) { return set >= 1 && set <= 4 ? set : -1; }

// The limit that applies: the bus's own for the group's rating set, else the group's.
float LimitThatApplies(const TBus& b, bool low, bool ctg) {
  const TLimitSet* g = LimitGroup(b);
  if (b.GetUseDeviceVoltageLimits()) {
    std::uint8_t set = 1;
    if (g) set = low ? (ctg ? g->CtgBusLowRateSet : g->BusLowRateSet) : (ctg ? g->CtgBusHighRateSet : g->BusHighRateSet);
    const int k = ValidRateSet(set) < 0 ? 1 : set;
    return SpecifiedAt(low ? b.DeviceVoltLowLimits.get() : b.DeviceVoltHighLimits.get(), k);
  }
  if (!g) return low ? kDefaultLow : kDefaultHigh;
  return low ? (ctg ? g->CtgPULow : g->PULow) : (ctg ? g->CtgPUHigh : g->PUHigh);
}
}  // namespace

void TBus::SetUseDeviceVoltageLimits(bool value) {
  BooByteC = ks_bus::SetBit8(BooByteC, 1, value);
  if (!value) return;
  if (!DeviceVoltLowLimits || DeviceVoltLowLimits->empty()) MakeLimits(DeviceVoltLowLimits, kDefaultLow);
  if (!DeviceVoltHighLimits || DeviceVoltHighLimits->empty()) MakeLimits(DeviceVoltHighLimits, kDefaultHigh);
}

float TBus::GetVoltLowLimSpecified(int rateSet) const { return SpecifiedAt(DeviceVoltLowLimits.get(), rateSet); }
float TBus::GetVoltHighLimSpecified(int rateSet) const { return SpecifiedAt(DeviceVoltHighLimits.get(), rateSet); }
bool TBus::SetVoltLowLimSpecified(int rateSet, float value) {
  return SetSpecifiedAt(DeviceVoltLowLimits, kDefaultLow, rateSet, value);
}
bool TBus::SetVoltHighLimSpecified(int rateSet, float value) {
  return SetSpecifiedAt(DeviceVoltHighLimits, kDefaultHigh, rateSet, value);
}

float TBus::VoltLowLim() { return LimitThatApplies(*this, true, false); }
float TBus::VoltHighLim() { return LimitThatApplies(*this, false, false); }
float TBus::CtgVoltLowLim() const { return LimitThatApplies(*this, true, true); }
float TBus::CtgVoltHighLim() const { return LimitThatApplies(*this, false, true); }

int TBus::TheRatingSet(bool low, bool ctg) const {
  const TLimitSet* g = LimitGroup(*this);
  if (!GetUseDeviceVoltageLimits() || !g) return -1;
  return ValidRateSet(low ? (ctg ? g->CtgBusLowRateSet : g->BusLowRateSet)
                          : (ctg ? g->CtgBusHighRateSet : g->BusHighRateSet));
}

bool TBus::WithinBusGroupKVLims() {
  auto within = [this](const TBusGroup* g) {
    return g && fnomvoltage >= g->fReportLimMinKV && fnomvoltage <= g->fReportLimMaxKV;
  };
  return within(BusArea) && within(BusZone);
}

bool TBus::ReportLimits(TKsAppType app, bool ignoreRadials, bool angleConstraint) {
  if (IsDead() || !BusArea || !BusZone) return false;
  if (!BusArea->fReportLimits || !BusZone->fReportLimits || !WithinBusGroupKVLims()) return false;
  if (ignoreRadials && IsRadial(true, 0)) return false;
  if (app != ksaLPOPF && app != ksaNOPF) return true;
  if (angleConstraint) return fOPFAngleTolerance * 180.0 / 3.14159265358979323846 > 0.00101 && BusArea->OPFEnforceBusAngle();
  return BusArea->OPFEnforceBusVoltLim();
}

bool TBus::MonitorActual() {
  if (fMonEle <= 0 || !BusPS) return false;
  const TLimitSet* g = BusPS->LimitSetMonEle(fMonEle);
  return g && !g->Disabled && ReportLimits(ksaNone, BusPS->GetNoRadialOptionConsideringITP(), false);
}

bool TBus::ViolatedNormalInPresentCase() {
  if (!MonitorActual() || (pIsland && !IslandSolved())) return false;
  return fvolt < VoltLowLim() || fvolt > VoltHighLim();
}

// The island's own solved mark joins once islands report it.
bool TBus::IslandSolved() const { return true; }

bool TBus::InBusGroup(TKsObject* group) {
  if (!group) return false;
  return group == BusArea || group == BusZone || group == GetSubstation() || group == TheOwner || group == BusHub ||
         (BusArea && group == BusArea->SuperArea);
}

bool TBus::IncludedInLPOPF() {
  if (fstatus == 0 || !BusArea) return false;
  const TAreaControl super = BusArea->SAControlStatus();
  return super == acOPF || (super == acNoControl && BusArea->ControlStatus == acOPF);
}

TSubstation* TBus::GetSubstation() { return fSubstation; }

double TBus::GetBusNetInjection(TPowerType kind, bool forDCPF) {
  const double p = SumGenMW(false) - BLMW(forDCPF) + BLDistMW(forDCPF) - BusShunt(ptP, false) -
                   TotalSwitchedShuntValue(ptP, false, false, false);
  const double q = SumGenMVR(true, false) - BLMvr(forDCPF) + BLDistMvr(forDCPF) + BusShunt(ptQ, false) +
                   TotalSwitchedShuntValue(ptQ, false, false, false);
  switch (kind) {
    case ptP: return static_cast<float>(p);
    case ptQ: return static_cast<float>(q);
    case ptS: return static_cast<float>(std::hypot(p, q));
    default: return 0;
  }
}

double TBus::GetLossSens(TPowerType kind) const { return kind == ptP ? fLossSensP : fLossSensQ; }

double TBus::GetTotalLineMWFlow(bool forDCPF) {
  double sum = 0;
  for (const TConnection* c = conhd; c; c = c->next) {
    if (const TTRLine* line = c->TheLine())
      sum += line->MW(this, forDCPF);
    else if (auto* dc = KsDynCast<TDCLine>(c->TheBranch); dc && c->cat == ltdcline)
      sum += dc->MW(this, forDCPF);
  }
  return sum;
}

bool TBus::SubLatLongIsValid() const {
  return fSubstation && std::abs(fSubstation->flatitude) <= 90 && std::abs(fSubstation->flongitude) <= 180;
}

double TBus::LatitudeBySubIfNecessary(bool& valid) {
  valid = true;
  if (LatitudeIsValid()) return flatitude;
  if (SubLatLongIsValid()) return fSubstation->flatitude;
  valid = false;
  return 0;
}

double TBus::LongitudeBySubIfNecessary(bool& valid) {
  valid = true;
  if (LongitudeIsValid()) return flongitude;
  if (SubLatLongIsValid()) return fSubstation->flongitude;
  valid = false;
  return 0;
}

float TBus::GetGICDCVolt() { return fGICDCVolt; }

double TBus::GIC_BusToNeutralDCVolt() { return fSubstation ? fGICDCVolt - fSubstation->GetGICDCNeutralVolt() : 0; }

double TBus::getFrequency() { return static_cast<float>(getSysNominalFrequency() + fDeltaFrequency); }

bool TBus::PermitDataMaintainerInheritanceFromBus() { return !GetDataMaintainerInheritBlock(); }
