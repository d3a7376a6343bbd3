// Contingency actions on an interface as a whole: opening or closing every element, opening
// elements in merit order or by best fit until the flow has changed by a wanted amount, and
// the participation factors those actions use.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/BusGroup.h"
#include "case/interfaces/Interface.h"

namespace {
constexpr const char* kNoContingentElements = "Interface cannot contain contingent elements.";

bool DCMode(const TInterface& in) { return in.ThePS && in.ThePS->DCPFMode(); }

// The element's MW term of the interface flow (contingent elements excluded).
double Contribution(const TInterface& in, const TInterfaceElement& e) {
  return e.GetFlowElement(false, ptP, DCMode(in), true);
}
bool IsCandidate(double amt, double contribution) {
  return amt > 0 ? contribution < 0 : amt < 0 && contribution > 0;
}

void OpenOne(TInterfaceElement& e, bool useCTGDCCalculation, bool& pwrFlowNeeded, TYBusStorage& ybus) {
  if (useCTGDCCalculation) {
    e.OpenForLinearCTGAction();
    return;
  }
  bool needed = false;
  e.OpenOrCloseForCTGAction(ybus, 0, true, needed);
  pwrFlowNeeded = pwrFlowNeeded || needed;
}
}  // namespace

// ---- Elements

// The contingency tools' factor dictionaries and the evaluation of participation texts join
// with those tools; until then the stored factor stands for every type.
float TInterfaceElement::GetParFac(TCTGEvaluatePartPointsType) const { return ParFac; }

void TInterfaceElement::OpenOrCloseForCTGAction(TYBusStorage& ybus, std::uint8_t lstatus, bool includeGensAndLoads,
                                                bool& pwrFlowNeeded) {
  pwrFlowNeeded = false;
  if (!data_Element) return;
  switch (data_ElementType) {
    case iekBranch:
    case iekBranchOpen:
    case iekBranchClose:
      if (auto* l = dynamic_cast<TTRLine*>(data_Element)) pwrFlowNeeded = l->ChangeStatus(ybus, lstatus);
      break;
    case iekMSLine: {
      TBus* terminal = nullptr;
      if (TTRLine* s = GetMSLineSegment(terminal)) pwrFlowNeeded = s->ChangeStatus(ybus, lstatus);
      break;
    }
    case iekArea:
    case iekZone:
      if (const auto* g = dynamic_cast<const TBusGroup*>(data_Element)) {
        std::vector<TTRLine*> ties;
        g->BGGetListOfACTieLines(ties, dynamic_cast<const TBusGroup*>(data_Element2));
        for (TTRLine* l : ties)
          if (l && l->ChangeStatus(ybus, lstatus)) pwrFlowNeeded = true;
      }
      break;
    case iekGen:
    case iekGenOpen:
    case iekLoad:
    case iekLoadOpen:
      if (includeGensAndLoads)
        if (auto* d = dynamic_cast<TPSShuntObject*>(data_Element)) {
          float change = 0;
          d->OpenOrCloseForCTGAction(pwrFlowNeeded, lstatus, change);
        }
      break;
    case iekInterface:
      if (auto* in = dynamic_cast<TInterface*>(data_Element); in && !(theInterface && theInterface->CircularReferenceFound)) {
        std::string err;
        in->OpenOrCloseForCTGAction(err, pwrFlowNeeded, ybus, lstatus, includeGensAndLoads);
      }
      break;
    default: break;  // injection groups move with the contingency tools' own actions
  }
}

void TInterfaceElement::OpenForLinearCTGAction() {
  if (!data_Element) return;
  switch (data_ElementType) {
    case iekBranch:
    case iekBranchOpen:
    case iekBranchClose:
      if (auto* l = dynamic_cast<TTRLine*>(data_Element)) l->StatusInCTG = 0;
      break;
    case iekMSLine: {
      TBus* terminal = nullptr;
      if (TTRLine* s = GetMSLineSegment(terminal)) s->StatusInCTG = 0;
      break;
    }
    case iekArea:
    case iekZone:
      if (const auto* g = dynamic_cast<const TBusGroup*>(data_Element)) {
        std::vector<TTRLine*> ties;
        g->BGGetListOfACTieLines(ties, dynamic_cast<const TBusGroup*>(data_Element2));
        for (TTRLine* l : ties)
          if (l) l->StatusInCTG = 0;
      }
      break;
    case iekInterface:
      if (auto* in = dynamic_cast<TInterface*>(data_Element); in && !(theInterface && theInterface->CircularReferenceFound))
        in->OpenForLinearCTGAction();
      break;
    default: break;  // devices register with the linear calculation through its own tools
  }
}

// ---- The interface

void TInterface::OpenOrCloseForCTGAction(std::string&, bool& pwrFlowNeeded, TYBusStorage& ybus, std::uint8_t lstatus,
                                         bool includeGensAndLoads) {
  pwrFlowNeeded = false;
  if (NumberOfContingentElements(false, true) > 0) return;
  for (auto& e : ElementList) {
    bool needed = false;
    e->OpenOrCloseForCTGAction(ybus, lstatus, includeGensAndLoads, needed);
    pwrFlowNeeded = pwrFlowNeeded || needed;
  }
}

void TInterface::OpenForLinearCTGAction() {
  for (auto& e : ElementList) e->OpenForLinearCTGAction();
}

float TInterface::OpenInMeritOrder(float amt, TCTGEvaluatePartPointsType evaluateType, bool meritOrderOpenExceed,
                                   bool useCTGDCCalculation, std::string& errMsg, bool& pwrFlowNeeded,
                                   TYBusStorage& ybus) {
  errMsg.clear();
  pwrFlowNeeded = false;
  if (NumberOfContingentElements(false, true) > 0) {
    errMsg = kNoContingentElements;
    return 0;
  }
  std::vector<TInterfaceElementParFacRecord> records;
  for (auto& e : ElementList) records.push_back({e.get(), e->GetParFac(evaluateType)});
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.AvailParFac > b.AvailParFac; });
  double remaining = amt, achieved = 0;
  for (const auto& r : records) {
    if (std::fabs(remaining) <= 0.0001) break;
    const double e = Contribution(*this, *r.theElement);
    if (!IsCandidate(remaining, e)) continue;
    const double change = -e;
    if (std::fabs(change) > std::fabs(remaining) && !meritOrderOpenExceed) continue;
    OpenOne(*r.theElement, useCTGDCCalculation, pwrFlowNeeded, ybus);
    achieved += change;
    const double before = remaining;
    remaining -= change;
    if ((before > 0) != (remaining > 0)) remaining = 0;  // overshoot ends the walk
  }
  return static_cast<float>(achieved);
}

namespace {
// The subset of values whose sum comes closest to target: from below unless overshooting is
// allowed, stopping at the first within the tolerance fraction. Exhaustive for small sets,
// largest-first beyond that. Empty when nothing fits.
std::vector<std::size_t> BestFit(const std::vector<double>& values, double target, double tolerance, bool exceed) {
  std::vector<std::size_t> best;
  double bestError = -1;
  const std::size_t n = values.size();
  const auto consider = [&](const std::vector<std::size_t>& set, double sum) {
    if (set.empty() || (!exceed && sum > target)) return false;
    const double error = std::fabs(target - sum);
    if (bestError < 0 || error < bestError) {
      bestError = error;
      best = set;
    }
    return error <= tolerance * target;
  };
  if (n <= 16) {
    for (std::uint32_t mask = 1; mask < (1u << n); ++mask) {
      std::vector<std::size_t> set;
      double sum = 0;
      for (std::size_t k = 0; k < n; ++k)
        if (mask & (1u << k)) {
          set.push_back(k);
          sum += values[k];
        }
      if (consider(set, sum)) break;
    }
    return best;
  }
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] > values[b]; });
  std::vector<std::size_t> set;
  double sum = 0;
  for (std::size_t k : order) {
    if (sum + values[k] > target && !exceed) continue;
    set.push_back(k);
    sum += values[k];
    if (consider(set, sum) || sum >= target) break;
  }
  return best;
}
}  // namespace

float TInterface::OpenForMWEffectOrBestFit(float amt, bool doMWEffect, TCTGEvaluatePartPointsType evaluateType,
                                           bool meritOrderOpenExceed, bool useCTGDCCalculation, std::string& errMsg,
                                           bool& pwrFlowNeeded, double& achievedAmt, TYBusStorage& ybus) {
  pwrFlowNeeded = false;
  achievedAmt = 0;
  errMsg.clear();
  if (NumberOfContingentElements(false, true) > 0) {
    errMsg = kNoContingentElements;
    return 0;
  }
  std::vector<TInterfaceElement*> nodes;
  std::vector<double> values, contributions;
  for (auto& e : ElementList) {
    const double factor = doMWEffect ? e->GetParFac(evaluateType) : 1.0;
    const double c = Contribution(*this, *e);
    const float v = static_cast<float>(c * factor);
    if (!IsCandidate(amt, v)) continue;
    nodes.push_back(e.get());
    values.push_back(std::fabs(v));
    contributions.push_back(c);
  }
  std::vector<std::size_t> chosen;
  const double target = std::fabs(amt);
  const double total = std::accumulate(values.begin(), values.end(), 0.0);
  if (nodes.size() == 1) {
    chosen = {0};
  } else if (!nodes.empty() && target >= total) {
    chosen.resize(nodes.size());
    std::iota(chosen.begin(), chosen.end(), 0);
  } else if (!nodes.empty()) {
    chosen = BestFit(values, target, 0.05, meritOrderOpenExceed);
  }
  double result = 0;
  for (std::size_t k : chosen) {
    achievedAmt += values[k];
    OpenOne(*nodes[k], useCTGDCCalculation, pwrFlowNeeded, ybus);
    if (!useCTGDCCalculation) result -= contributions[k];
  }
  if (amt < 0) achievedAmt = -achievedAmt;
  return static_cast<float>(result);
}

void TInterface::DoEvaluateParFacsForCTG(std::map<TKsObject*, double>& dictionary,
                                         std::map<TKsObject*, double>& parFacDictionary) {
  // Each interface once, with an explicit stack over nested interfaces.
  std::vector<TInterface*> stack{this};
  while (!stack.empty()) {
    TInterface* in = stack.back();
    stack.pop_back();
    if (!dictionary.emplace(in, 0.0).second) continue;
    for (auto& e : in->ElementList) {
      if (!e->ParFacString.empty()) parFacDictionary.emplace(e.get(), e->GetParFac(cepptNone));
      if (e->data_ElementType == iekInterface)
        if (auto* nested = dynamic_cast<TInterface*>(e->data_Element)) stack.push_back(nested);
    }
  }
}
