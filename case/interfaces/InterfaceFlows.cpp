// Interface flows from their elements, the limit that applies, percent of limit, violations in
// either direction, which analyses monitor an interface, and the OPF state kept on it.
#include <cmath>
#include <limits>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/BusGroup.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Nomogram.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {
constexpr float kNoNegLimit = -1.0e30f;

bool IsOPFApp(TKsAppType app) { return app == ksaLPOPF || app == ksaNOPF; }

// Adds in double precision and rounds back to single, as the sums are kept.
void AddSingle(float& sum, double value) { sum = static_cast<float>(static_cast<double>(sum) + value); }

bool AreaEnforcesInterfaces(const TBus* bus) { return bus && bus->BusArea && bus->BusArea->OPFEnforceInterfaceLim(); }
bool AreaEnforcesBranches(const TBus* bus) {
  return bus && bus->BusArea && bus->BusArea->OnOPFControl() != nullptr && bus->BusArea->fOPFBranchLim;
}
bool GroupsReport(const TBus* bus) {
  return bus && bus->BusArea && bus->BusZone && bus->BusArea->fReportLimits && bus->BusZone->fReportLimits;
}
}  // namespace

// ---- Elements

namespace {
// The from (rectifier) or to (inverter) bus of a two-ended element's object; null otherwise.
TBus* EndBus(const TInterfaceElement& e, bool fromEnd) {
  switch (e.data_ElementType) {
    case iekBranch:
    case iekBranchOpen:
    case iekBranchClose:
      if (const auto* line = dynamic_cast<const TTRLine*>(e.data_Element)) return fromEnd ? line->pfbs : line->ptbs;
      return nullptr;
    case iekDCLine:
      if (const auto* dc = dynamic_cast<const TDCLine*>(e.data_Element)) return fromEnd ? dc->pRBus : dc->pIBus;
      return nullptr;
    case iekMSLine:
      if (const auto* ms = dynamic_cast<const TMSLine*>(e.data_Element)) return fromEnd ? ms->pfbs : ms->ptbs;
      return nullptr;
    default: return nullptr;
  }
}
}  // namespace

TBus* TInterfaceElement::NearBus() const {
  switch (data_ElementType) {
    case iekGen:
    case iekLoad:
    case iekGenOpen:
    case iekLoadOpen:
      if (const auto* device = dynamic_cast<const TPSShuntObject*>(data_Element)) return device->TheBus;
      return nullptr;
    default: return EndBus(*this, data_FromIsFrom);
  }
}

TBus* TInterfaceElement::FarBus() const { return EndBus(*this, !data_FromIsFrom); }

TBus* TInterfaceElement::MeasuredBus() const { return data_MeasureFarEnd ? FarBus() : NearBus(); }

TTRLine* TInterfaceElement::GetMSLineSegment(TBus*& terminal) const {
  terminal = nullptr;
  const auto* ms = data_ElementType == iekMSLine ? dynamic_cast<const TMSLine*>(data_Element) : nullptr;
  if (ms == nullptr) return nullptr;
  terminal = data_FromIsFrom == data_MeasureFarEnd ? ms->ptbs : ms->pfbs;
  return terminal ? ms->GetLineSegment(terminal) : nullptr;
}

float TInterfaceElement::GetFlowElement(bool includeCTGElements, TPowerType type, bool forDCPF,
                                        bool useMultiplier) const {
  if (data_Element == nullptr) return 0;
  if (IsContingent()) return includeCTGElements && type == ptP ? CalculatedPostCTGMW : 0.0f;
  double value = 0;
  // P and Q of a device or group combined into the asked quantity.
  auto pq = [type](double p, double q) {
    return type == ptS ? std::sqrt(p * p + q * q) : type == ptP ? p : type == ptQ ? q : 0.0;
  };
  const double farSign = data_MeasureFarEnd ? -1.0 : 1.0;
  switch (data_ElementType) {
    case iekBranch:
      if (const auto* line = dynamic_cast<const TTRLine*>(data_Element)) {
        const TBus* bus = MeasuredBus();
        double p = 0, q = 0;
        line->PQ(bus, p, q, forDCPF);
        value = farSign * pq(p, q);
      }
      break;
    case iekDCLine:
      if (auto* dc = dynamic_cast<TDCLine*>(data_Element)) {
        const TBus* bus = MeasuredBus();
        value = type == ptP ? dc->MW(bus, forDCPF) : type == ptQ ? dc->MVR(bus, forDCPF) : 0.0;
        value *= farSign;
      }
      break;
    case iekMSLine:
      if (const auto* ms = dynamic_cast<const TMSLine*>(data_Element)) {
        const TBus* bus = MeasuredBus();
        value = type == ptS   ? ms->MVAFlow(bus, forDCPF)
                : type == ptP ? ms->MW(bus, forDCPF)
                : type == ptQ ? ms->MVR(bus, forDCPF)
                              : 0.0;
        value *= farSign;
      }
      break;
    case iekGen:
      if (const auto* gen = dynamic_cast<const TGen*>(data_Element)) value = pq(gen->TermMW(false), gen->TermMvr(false));
      break;
    case iekLoad:
      if (const auto* load = dynamic_cast<const TBusLoad*>(data_Element))
        value = pq(-static_cast<double>(load->MW(forDCPF)), -static_cast<double>(load->MVR(forDCPF)));
      break;
    case iekInjGroup:
      // Injection groups do not sum their participants' net MW and Mvar yet; they add nothing
      // until they do.
      break;
    case iekInterface:
      if (const auto* nested = dynamic_cast<const TInterface*>(data_Element))
        value = nested->GetFlowBase(includeCTGElements, type, forDCPF);
      break;
    case iekArea:
    case iekZone:
      if (const auto* group = dynamic_cast<const TBusGroup*>(data_Element)) {
        const auto* to = dynamic_cast<const TBusGroup*>(data_Element2);
        value = to ? group->GetFlowToBusGroup(to, type, otPresent, forDCPF) : group->GetInt(otPresent, type, forDCPF);
      }
      break;
    default: return 0;
  }
  if (useMultiplier && data_Multiplier != 1.0f) value *= data_Multiplier;
  return static_cast<float>(value);
}

bool TInterfaceElement::IsContingentElement(bool onlyActive) const {
  if (!IsContingent()) return false;
  if (!onlyActive) return true;
  switch (data_ElementType) {
    case iekBranchOpen:
    case iekBranchClose:
      if (const auto* line = dynamic_cast<const TTRLine*>(data_Element))
        return (line->getStatus() == 1) == (data_ElementType == iekBranchOpen);
      return false;
    case iekGenOpen:
      if (const auto* gen = dynamic_cast<const TGen*>(data_Element)) return gen->fGstatus == 1;
      return false;
    case iekLoadOpen:
      if (const auto* load = dynamic_cast<const TBusLoad*>(data_Element)) return load->fstatus == 1;
      return false;
    default: return false;
  }
}

bool TInterfaceElement::IsContingentBranchElement(bool onlyActive) const {
  return (data_ElementType == iekBranchOpen || data_ElementType == iekBranchClose) && IsContingentElement(onlyActive);
}

bool TInterfaceElement::ElementEnergized() const {
  if (data_Element == nullptr) return false;
  switch (data_ElementType) {
    case iekBranch:
    case iekBranchOpen:
    case iekBranchClose:
      if (const auto* line = dynamic_cast<const TTRLine*>(data_Element)) return line->Energized();
      return false;
    case iekArea:
    case iekZone:
      if (const auto* group = dynamic_cast<const TBusGroup*>(data_Element)) {
        bool oneInService = false, allInService = false;
        return group->ShareTieLines(dynamic_cast<const TBusGroup*>(data_Element2), oneInService, allInService) &&
               oneInService;
      }
      return false;
    case iekDCLine:
      if (const auto* dc = dynamic_cast<const TDCLine*>(data_Element)) return dc->Energized();
      return false;
    case iekInjGroup: return true;
    case iekGen:
    case iekLoad:
    case iekMSLine:
    case iekGenOpen:
    case iekLoadOpen:
      if (const auto* device = dynamic_cast<const TPSElement*>(data_Element)) return device->getStatus() == 1;
      return false;
    case iekInterface:
      if (theInterface && theInterface->CircularReferenceFound) return false;
      if (const auto* nested = dynamic_cast<const TInterface*>(data_Element)) return nested->Energized();
      return false;
    default: return false;
  }
}

bool TInterfaceElement::ElementReportLimits(TKsAppType app) const {
  if (data_Element == nullptr) return false;
  const bool opf = IsOPFApp(app);
  switch (data_ElementType) {
    case iekBranch:
    case iekBranchOpen:
    case iekBranchClose: {
      const auto* line = dynamic_cast<const TTRLine*>(data_Element);
      if (line == nullptr) return false;
      if (!opf) return line->ReportLimits(app, false, false, false);
      return line->ReportLimits(ksaPF, false, false, false) &&
             (AreaEnforcesInterfaces(line->pfbs) || AreaEnforcesInterfaces(line->ptbs));
    }
    case iekArea: {
      const auto* from = dynamic_cast<const TArea*>(data_Element);
      const auto* to = dynamic_cast<const TArea*>(data_Element2);
      auto reports = [opf](const TArea* a) {
        return a && a->fReportLimits && (!opf || a->OPFEnforceInterfaceLim());
      };
      return reports(from) || reports(to);
    }
    case iekZone: {
      const auto* from = dynamic_cast<const TBusGroup*>(data_Element);
      const auto* to = dynamic_cast<const TBusGroup*>(data_Element2);
      return (from && from->fReportLimits) || (to && to->fReportLimits);
    }
    case iekDCLine: {
      const auto* dc = dynamic_cast<const TDCLine*>(data_Element);
      if (dc == nullptr || !(GroupsReport(dc->pRBus) || GroupsReport(dc->pIBus))) return false;
      return !opf || AreaEnforcesInterfaces(dc->pRBus) || AreaEnforcesInterfaces(dc->pIBus);
    }
    case iekInjGroup:
      if (const auto* group = dynamic_cast<const TInjectionGroup*>(data_Element)) return group->ReportLimits(nullptr);
      return false;
    case iekGen:
    case iekLoad:
    case iekGenOpen:
    case iekLoadOpen:
      if (const auto* device = dynamic_cast<const TPSShuntObject*>(data_Element)) return device->ReportLimits(app);
      return false;
    case iekMSLine: {
      const auto* ms = dynamic_cast<const TMSLine*>(data_Element);
      if (ms == nullptr) return false;
      bool any = false;
      for (int i = 1; i <= ms->nsections + 1 && !any; ++i) {
        const TTRLine* section = ms->GetTheLines(i);
        any = section && section->ReportLimits(app, false, false, false);
      }
      return any && (!opf || AreaEnforcesBranches(ms->pfbs) || AreaEnforcesBranches(ms->ptbs));
    }
    case iekInterface:
      if (theInterface && theInterface->CircularReferenceFound) return false;
      if (const auto* nested = dynamic_cast<const TInterface*>(data_Element)) return nested->ReportLimits(app);
      return false;
    default: return false;
  }
}

void TInterfaceElement::ReverseFlowMonitoring() {
  switch (data_ElementType) {
    case iekBranch:
    case iekDCLine:
    case iekMSLine:
    case iekInterface:
      data_FromIsFrom = !data_FromIsFrom;
      data_MeasureFarEnd = !data_MeasureFarEnd;
      break;
    case iekArea:
    case iekZone:
      // Without a second group the element is the first group's net interchange: nothing to swap.
      if (data_Element2 == nullptr) break;
      std::swap(data_Element, data_Element2);
      data_MeasureFarEnd = !data_MeasureFarEnd;
      break;
    default: break;
  }
}

// ---- Direction

void TInterface::SetPositiveDirectionFROM_TO(bool how) {
  MonitorDirection = how ? static_cast<std::uint8_t>(MonitorDirection & ~1u) : static_cast<std::uint8_t>(MonitorDirection | 1u);
}
void TInterface::SetMonitoringBothDirections(bool how) {
  MonitorDirection = how ? static_cast<std::uint8_t>(MonitorDirection | 2u) : static_cast<std::uint8_t>(MonitorDirection & ~2u);
}

// ---- Flows

float TInterface::GetFlow(bool includeCTGElements, TPowerType type, bool forDCPF, std::uint8_t flowType) const {
  float sum = 0;
  double mvarSum = 0;
  for (const auto& e : ElementList) {
    if (e->data_ElementType == iekInterface && CircularReferenceFound) continue;
    const bool ctgBranch = e->IsContingentBranchElement(false);
    if ((flowType == 0 && ctgBranch) || (flowType == 1 && !ctgBranch)) continue;
    if (type == ptS) {
      mvarSum += e->GetFlowElement(includeCTGElements, ptQ, forDCPF, true);
      AddSingle(sum, e->GetFlowElement(includeCTGElements, ptP, forDCPF, true));
    } else {
      AddSingle(sum, e->GetFlowElement(includeCTGElements, type, forDCPF, true));
    }
  }
  if (type == ptS) return static_cast<float>(std::sqrt(static_cast<double>(sum) * sum + mvarSum * mvarSum));
  if (type == ptP) AddSingle(sum, MWFlowOffset);
  if (!PositiveDirectionFROM_TO() && (type == ptP || type == ptQ)) sum = -sum;
  return sum;
}
float TInterface::GetFlowBase(bool includeCTGElements, TPowerType type, bool forDCPF) const {
  return GetFlow(includeCTGElements, type, forDCPF, 0);
}
float TInterface::GetFlowCTG(bool includeCTGElements, TPowerType type, bool forDCPF) const {
  return GetFlow(includeCTGElements, type, forDCPF, 1);
}
float TInterface::GetFlowTotal(bool includeCTGElements, TPowerType type, bool forDCPF) const {
  return GetFlow(includeCTGElements, type, forDCPF, 2);
}
float TInterface::GetFlowBase(bool includeCTGElements, bool mw, bool forDCPF) const {
  return GetFlowBase(includeCTGElements, mw ? ptP : ptS, forDCPF);
}
float TInterface::GetFlowTotal(bool includeCTGElements, bool mw, bool forDCPF) const {
  return GetFlowTotal(includeCTGElements, mw ? ptP : ptS, forDCPF);
}

// ---- Limits

void TInterface::SetLim(int rateSet, float value) {
  if (rateSet < 1 || rateSet > kInterfaceLimitCount) return;
  lim[static_cast<std::size_t>(rateSet) - 1] = value;
}

namespace {
const TLimitSet* InterfaceLimitSet(const TInterface& in) {
  if (in.ThePS == nullptr) return nullptr;
  return in.ThePS->LimitSetMonEle(in.MonEle == 0 ? 1 : in.MonEle);
}
}  // namespace

int TInterface::TheRatingSet() const {
  const TLimitSet* set = InterfaceLimitSet(*this);
  return set ? set->InterfaceRateSet : 1;
}

float TInterface::TheInterfaceLimPercent() const {
  const TLimitSet* set = InterfaceLimitSet(*this);
  if (set == nullptr) return 100;
  const bool nomogram = dynamic_cast<const TNomogramInterface*>(this) != nullptr;
  return (nomogram ? set->NomogramInterfacePercent : set->InterfacePercent) * 100.0f;
}

float TInterface::MostRestrictiveLimit() const {
  float best = 0;
  for (float l : lim)
    if (l > 0 && (best == 0 || l < best)) best = l;
  return best;
}

float TInterface::MostRestrictiveLimitNeg() const {
  float best = kNoNegLimit;
  if (!MonitoringBothDirections()) return best;
  for (int i = 1; i <= kInterfaceLimitCount; ++i) {
    const float l = GetLimitNeg(i);
    if (l < 0 && l > best) best = l;
  }
  return best;
}

float TInterface::OPFReverseLimit() const {
  if (!MonitoringBothDirections()) return 1.0e10f;
  const int r = TheRatingSet();
  return (GetLimit(r) - GetLimitNeg(r)) * TheInterfaceLimPercent() / 100.0f;
}

float TInterface::CalculateTotalCapacity(int limSet) const {
  float total = 0;
  for (const auto& e : ElementList) {
    switch (e->data_ElementType) {
      case iekBranch:
        if (const auto* line = dynamic_cast<const TTRLine*>(e->data_Element)) AddSingle(total, line->GetLimSpecified(limSet));
        break;
      case iekArea:
      case iekZone:
        if (const auto* group = dynamic_cast<const TBusGroup*>(e->data_Element)) {
          std::vector<TTRLine*> ties;
          group->BGGetListOfACTieLines(ties, dynamic_cast<const TBusGroup*>(e->data_Element2));
          for (const TTRLine* tie : ties)
            if (tie) AddSingle(total, tie->GetLimSpecified(limSet));
        }
        break;
      case iekMSLine: {
        TBus* terminal = nullptr;
        if (const TTRLine* section = e->GetMSLineSegment(terminal)) AddSingle(total, section->GetLimSpecified(limSet));
        break;
      }
      default: break;
    }
  }
  return total;
}

void TInterface::SetRatingsAsTotalCapacity() {
  for (int i = 1; i <= kInterfaceLimitCount; ++i) SetLim(i, CalculateTotalCapacity(i));
}

// ---- Percent and violations

float TInterface::GetPercent(int limitSet, bool forDCPF, bool& valid) const {
  valid = true;
  const bool withCTG = ThePS && ThePS->ContingentInterfaceReporting(ksaPF);
  const float flow = GetFlowTotal(withCTG, ptP, forDCPF);
  if (flow <= 0 && MonitoringBothDirections()) {
    const float neg = GetLimitNeg(limitSet);
    if (neg < 0) return flow / neg * 100.0f;
  } else {
    const float pos = GetLimit(limitSet);
    if (pos > 0) return flow / pos * 100.0f;
  }
  valid = false;
  return 0;
}

bool TInterface::EvaluateIfLimitsExist(double limit, double limitNeg) const {
  return limit > 0 || (MonitoringBothDirections() && limitNeg < 0);
}

bool TInterface::CheckForViolation(double flow, double limit, double limitNeg) const {
  if (flow > 0 && limit > 0 && flow > limit) return true;
  return flow < 0 && limitNeg <= 0 && MonitoringBothDirections() && flow < limitNeg;
}

bool TInterface::LimitViolReported() const {
  const int r = TheRatingSet();
  const double limit = GetLimit(r), limitNeg = GetLimitNeg(r);
  if (!EvaluateIfLimitsExist(limit, limitNeg)) return false;
  const bool withCTG = ThePS && ThePS->ContingentInterfaceReporting(ksaPF);
  const double flow = GetFlowTotal(withCTG, ptP, ThePS && ThePS->DCPFMode());
  double percent = TheInterfaceLimPercent() - 0.0001;
  if (percent < 0) percent = 0;
  return CheckForViolation(flow, limit * percent / 100, limitNeg * percent / 100);
}

bool TInterface::MonitorActual() const {
  if (MonEle < 1) return false;
  const TLimitSet* set = ThePS ? ThePS->LimitSetMonEle(MonEle) : nullptr;
  if (set && set->Disabled) return false;
  return ReportLimits(ksaPF);
}

bool TInterface::ViolatedNormalInPresentCase() const {
  if (!MonitorActual()) return false;
  const int r = TheRatingSet();
  const double base = GetSystemMVABaseInPowerUnits();
  const double mw = GetFlowTotal(true, ptP, ThePS && ThePS->DCPFMode()) * base;
  const double limit = GetLimit(r) * base, limitNeg = GetLimitNeg(r) * base;
  if (!EvaluateIfLimitsExist(limit, limitNeg)) return false;
  const double percent = TheInterfaceLimPercent();
  return CheckForViolation(mw, limit * percent / 100, limitNeg * percent / 100);
}

bool TInterface::ReportLimits(TKsAppType app) const {
  if (MonitorRegardlessOfAreaAndLimitSet) return true;
  for (const auto& e : ElementList)
    if (e->ElementReportLimits(app)) return true;
  return false;
}

bool TInterface::Energized() const {
  for (const auto& e : ElementList)
    if (e->ElementEnergized()) return true;
  return false;
}

// ---- OPF state

void TInterface::setLPFlag(int bit, bool how) {
  if (bit < 1 || bit > 8) return;
  const auto mask = static_cast<std::uint8_t>(1u << (bit - 1));
  fOPFConstraintByte = how ? static_cast<std::uint8_t>(fOPFConstraintByte | mask)
                           : static_cast<std::uint8_t>(fOPFConstraintByte & ~mask);
}

std::string TInterface::ClassLPConstraintStatusString(bool unenforceableBase, bool unenforceableCTG, bool bindingBase,
                                                      bool bindingCTG) {
  if (unenforceableBase) return "Unenforceable";
  if (unenforceableCTG) return "Unenforceable for contingency";
  if (bindingBase) return "Binding";
  if (bindingCTG) return "Binding for contingency";
  return {};
}
std::string TInterface::LPConstraintStatusString() const {
  return ClassLPConstraintStatusString(LPUnenforceableMWBaseCase(), LPUnenforceableMWCTG(), LPBindingMWBaseCase(),
                                       LPBindingMWCTG());
}

std::uint8_t TInterface::MWBinding() const {
  return Energized() && GetLimit(TheRatingSet()) != 0 && ReportLimits(ksaLPOPF) ? fMWBinding : 0;
}

std::string TInterface::MWBindingString(std::uint8_t binding) {
  switch (binding) {
    case 0: return "No";
    case 1: return "Yes";
    case 2: return "Always";
    default: return {};
  }
}

bool TInterface::SetMWBinding(double flow, double limit, double limitLow, double autoReleasePercent) {
  const std::uint8_t b = MWBinding();
  if (b != 1) return b == 2;
  if (CheckForViolation(flow, limit * autoReleasePercent / 100, limitLow * autoReleasePercent / 100)) return true;
  fMWBinding = 0;
  return false;
}

// ---- Summaries

std::string TInterface::NameAssociatedAreas() const {
  if (ElementList.size() != 1 || ElementList.front()->data_ElementType != iekArea) return "N/A";
  const auto* from = dynamic_cast<const TBusGroup*>(ElementList.front()->data_Element);
  const auto* to = dynamic_cast<const TBusGroup*>(ElementList.front()->data_Element2);
  if (from == nullptr) return "N/A";
  // Without a to area the element is the area's net interchange: the area alone names it.
  if (to == nullptr) return Trim(from->fname);
  return Trim(from->fname) + "-" + to->fname;
}

float TInterface::AssociatedKV() const {
  float kv = -9999.9f;
  if (ElementList.empty() || !JustBranches()) return kv;
  for (const auto& e : ElementList)
    if (const auto* line = dynamic_cast<const TTRLine*>(e->data_Element)) kv = std::max(kv, line->MaxNomVoltage());
  return kv;
}
