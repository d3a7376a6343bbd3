// Area costs of the last time step and surplus, the OPF's free generator, and the split of
// bus marginal costs into energy, congestion and loss parts against a price reference.
#include <cmath>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "objects/options/SolutionOptions.h"

void TArea::CostOfLastTimeStepComponents(float& genCost, float& transactionCost, float& transmissionChargeCost) {
  genCost = transactionCost = transmissionChargeCost = 0;
  SetBGGens(true, false);
  double gen = 0;
  for (const TGen* g : BGGens) gen += g->ProductionCost(true, g->TermMW(false), false);
  genCost = static_cast<float>(gen);
  const double b = GetSystemMVABase();
  for (const TStudyTrans* t = HdStudyTrans; t != nullptr; t = t->next) {
    float exportPrice = 0, importPrice = 0;
    t->GetTransferPrices(exportPrice, importPrice);
    const double mw = static_cast<double>(t->GetMW()) * b;
    transactionCost = static_cast<float>(transactionCost - mw * (exportPrice + importPrice) / 2);
    transmissionChargeCost = static_cast<float>(transmissionChargeCost - mw * (exportPrice - importPrice) / 2);
  }
}

double TArea::CostOfLastTimeStep() {
  float gen = 0, transactions = 0, charges = 0;
  CostOfLastTimeStepComponents(gen, transactions, charges);
  return static_cast<double>(gen) + transactions;
}

double TArea::Surplus(bool onlyOPFAreas, bool includeReserves, std::uint8_t fromGenAndLoad) {
  if (onlyOPFAreas && !OnAreaOPFControl()) return 0;
  double result = CostOfLastTimeStep();
  if (includeReserves && fromGenAndLoad <= 1)
    result += getBGGenOperationReserveCost(otPresent, true) + getBGGenRegulationReserveUpCost(otPresent, true) +
              getBGGenRegulationReserveDownCost(otPresent, true) + getBGGenSpinningReserveCost(otPresent, true) +
              getBGGenSupplementalReserveCost(otPresent, true);
  if (includeReserves && (fromGenAndLoad == 0 || fromGenAndLoad == 2))
    result += getBGLoadOperationReserveCost(otPresent, true) + getBGLoadRegulationReserveUpCost(otPresent, true) +
              getBGLoadRegulationReserveDownCost(otPresent, true) + getBGLoadSpinningReserveCost(otPresent, true) +
              getBGLoadSupplementalReserveCost(otPresent, true);
  return result;
}

TGen* TArea::LPOPFFreeGen(float& largest) {
  constexpr double kAtBreakPoint = 0.0002;
  largest = static_cast<float>(kAtBreakPoint);
  SetBGGens(true, false);
  TGen* candidate = nullptr;
  double best = kAtBreakPoint;
  for (TGen* g : BGGens) {
    if (g->LPIncludeMW == 0) continue;
    const double mw = g->TermMW(false);
    double nextBP = 0, prevBP = 0;
    if (TGenBid::BidAtBreakPoint(true, g->bids, g->MinMW(), g->MaxMW(), mw, nextBP, prevBP)) continue;
    if (nextBP > best && prevBP > best) {
      best = std::min(nextBP, prevBP);
      candidate = g;
    }
  }
  if (candidate == nullptr) {
    best = kAtBreakPoint;
    for (TGen* g : BGGens) {
      if (g->LPIncludeMW == 0 || g->fCostModel != gcmtLinear) continue;
      const double mw = g->TermMW(false);
      const double up = g->MaxMW() - mw, down = mw - g->MinMW();
      if (up > best && down > best) {
        best = std::min(up, down);
        candidate = g;
      }
    }
  }
  largest = static_cast<float>(best);
  return candidate;
}

void TArea::CalculateEnergyCongestionLossesPrices(bool forDCPF, bool includeLoss, bool includeMvar) {
  std::vector<TBus*> buses;
  BGGetListOfBuses(buses, nullptr, true, false);
  CalculateEnergyCongestionLossesPricesForBuses(forDCPF, includeLoss, includeMvar, buses, ThePS,
                                                fCostOfEnergyAndLossesReferenceType,
                                                fCostOfEnergyAndLossesReferenceString);
}

void TArea::CalculateEnergyCongestionLossesPricesForBuses(bool forDCPF, bool includeLoss, bool includeMvar,
                                                          const std::vector<TBus*>& buses, TPowerSystem* ps,
                                                          std::uint8_t& refType, std::string& refString) {
  std::vector<TBus*> ref;
  std::vector<float> w;
  if (refType == 1) {
    for (TBus* b : buses) {
      ref.push_back(b);
      w.push_back(static_cast<float>(b->BLMW(forDCPF)));
    }
  } else if (refType == 2) {
    TInjectionGroup* group = ps != nullptr ? ps->FindInjectionGroupByName(refString) : nullptr;
    if (group != nullptr) group->PopulateBusVectorAndWeighting(ref, w);
    if (ref.empty()) refType = 0;
  } else if (refType == 3) {
    TBus* bus = ps != nullptr ? ps->FindBusByNumOrName(refString) : nullptr;
    if (bus != nullptr) {
      ref.push_back(bus);
      w.push_back(1);
    } else {
      refType = 0;
    }
  }
  const bool hasRef = (refType >= 1 && refType <= 3) && !ref.empty();
  // A loss sensitivity of exactly 1 would divide by zero: such a bus adds nothing.
  const auto lossDiv = [](float weight, float sens) -> float {
    const float d = 1.0f - sens;
    return d != 0 ? weight / d : 0.0f;
  };
  float energy = 0;
  if (hasRef) {
    float sumD = 0, sumDC = 0, mean = 0;
    for (std::size_t k = 0; k < ref.size(); ++k) {
      const float d = includeLoss ? lossDiv(w[k], ref[k]->fLossSensP) : w[k];
      sumD += d;
      sumDC += d * static_cast<float>(ref[k]->fMWMarginalCost);
      mean += static_cast<float>(ref[k]->fMWMarginalCost);
    }
    energy = sumD > 0 ? sumDC / sumD : mean / static_cast<float>(ref.size());
  }
  float pf = 1, qf = 1;
  if (includeLoss && hasRef) {
    float s = 0;
    for (float x : w) s += x;
    float sp = 0, sq = 0;
    for (std::size_t k = 0; k < ref.size(); ++k) {
      sp += s > 0 ? lossDiv(w[k], ref[k]->fLossSensP) : lossDiv(1, ref[k]->fLossSensP);
      if (includeMvar) sq += s > 0 ? lossDiv(w[k], ref[k]->fLossSensQ) : lossDiv(1, ref[k]->fLossSensQ);
    }
    const float n = s > 0 ? s : static_cast<float>(ref.size());
    pf = sp / n;
    qf = includeMvar ? sq / n : 0.0f;
  }
  for (TBus* b : buses) {
    if (hasRef) b->fMWMarginalCostEnergy = energy;
    float lossP = 0, lossQ = 0;
    if (includeLoss) {
      lossP = -(1 - (1 - b->fLossSensP) * pf) * b->fMWMarginalCostEnergy;
      if (includeMvar) lossQ = -(1 - (1 - b->fLossSensQ) * qf) * b->fMWMarginalCostEnergy;
    }
    b->fMWMarginalCostLosses = lossP;
    b->fMVARMarginalCostLosses = lossQ;
    b->fMWMarginalCostCongestion =
        static_cast<float>(b->fMWMarginalCost - b->fMWMarginalCostEnergy - b->fMWMarginalCostLosses);
    b->fMVARMarginalCostCongestion = includeMvar ? static_cast<float>(b->fMVARMarginalCost - lossQ) : 0.0f;
  }
}
