// OPF reserves of a bus group: the reserves its generators and loads offer or hold, their
// cost, the benefit of an enforced requirement's demand curve and the distance from each
// requirement. MW are per unit; money per hour.
#include <cmath>

#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/BusGroup.h"
#include "objects/options/SolutionOptions.h"

namespace {
enum TReserveKind { rkRegUp, rkRegDown, rkSpin, rkSupp };
constexpr int kScheduled = 0, kAvailable = 1;

// A device's reserve of one kind (scheduled or offered), and its price; nothing when the
// device does not offer that kind.
bool Offer(const TPSShuntObjectWithOPFReserve& d, TReserveKind kind, int valueType, double& mw, double& price) {
  const TOPFReserveMarketBid* o = d.OPFReserveMarketBid.get();
  if (o == nullptr) return false;
  switch (kind) {
    case rkRegUp:
      if (!o->RegulationAvailable) return false;
      mw = valueType == kScheduled ? o->RegulationMWUp : o->RegulationMaxUp;
      price = o->RegulationPrice;
      return true;
    case rkRegDown:
      if (!o->RegulationAvailable) return false;
      mw = valueType == kScheduled ? o->RegulationMWDown : o->RegulationMaxDown;
      price = o->RegulationPrice;
      return true;
    case rkSpin:
      if (!o->SpinningAvailable) return false;
      mw = valueType == kScheduled ? o->SpinningMW : o->SpinningMax;
      price = o->SpinningPrice;
      return true;
    case rkSupp:
      if (!o->SupplementalAvailable) return false;
      mw = valueType == kScheduled ? o->SupplementalMW : o->SupplementalMax;
      price = o->SupplementalPrice;
      return true;
  }
  return false;
}

template <class List>
double SumMW(const List& devices, TReserveKind kind, int valueType) {
  if (valueType != kScheduled && valueType != kAvailable) return 0;
  double sum = 0;
  for (const auto* d : devices) {
    double mw = 0, price = 0;
    if (d != nullptr && Offer(*d, kind, valueType, mw, price)) sum += mw;
  }
  return sum;
}
template <class List>
double SumCost(const List& devices, TReserveKind kind) {
  double sum = 0;
  for (const auto* d : devices) {
    double mw = 0, price = 0;
    if (d != nullptr && Offer(*d, kind, kScheduled, mw, price)) sum += mw * GetSystemMVABase() * price;
  }
  return sum;
}

// The integral of a step demand curve from 0 to mw (per unit), in money per hour.
double Integrate(const TReserveBidCurve& curve, double mw) {
  double total = 0;
  for (std::size_t k = 0; k < curve.size(); ++k) {
    const double from = curve[k].MW;
    const double to = k + 1 < curve.size() ? curve[k + 1].MW : mw;
    const double a = std::max(0.0, from), b = std::min(mw, to);
    if (b > a) total += (b - a) * curve[k].CostMWh;
  }
  return total * GetSystemMVABase();
}
}  // namespace

#define KS_GROUP_RESERVE(Name, Kind)                                                              \
  double TBusGroup::getBGGen##Name##MW(int valueType, bool doSet) {                               \
    if (doSet) SetBGGens(false, true);                                                            \
    return SumMW(BGGens, Kind, valueType);                                                        \
  }                                                                                               \
  double TBusGroup::getBGLoad##Name##MW(int valueType, bool doSet) {                              \
    if (doSet) SetBGLoads();                                                                      \
    return SumMW(BGLoads, Kind, valueType);                                                       \
  }                                                                                               \
  double TBusGroup::getBGGen##Name##Cost(TOutputType, bool doSet) {                               \
    if (doSet) SetBGGens(false, true);                                                            \
    return SumCost(BGGens, Kind);                                                                 \
  }                                                                                               \
  double TBusGroup::getBGLoad##Name##Cost(TOutputType, bool doSet) {                              \
    if (doSet) SetBGLoads();                                                                      \
    return SumCost(BGLoads, Kind);                                                                \
  }
KS_GROUP_RESERVE(RegulationReserveUp, rkRegUp)
KS_GROUP_RESERVE(RegulationReserveDown, rkRegDown)
KS_GROUP_RESERVE(SpinningReserve, rkSpin)
KS_GROUP_RESERVE(SupplementalReserve, rkSupp)
#undef KS_GROUP_RESERVE

double TBusGroup::getBGGenOperationReserveMW(int valueType, bool doSet) {
  return getBGGenRegulationReserveUpMW(valueType, doSet) + getBGGenSpinningReserveMW(valueType, false) +
         getBGGenSupplementalReserveMW(valueType, false);
}
double TBusGroup::getBGLoadOperationReserveMW(int valueType, bool doSet) {
  return getBGLoadRegulationReserveUpMW(valueType, doSet) + getBGLoadSpinningReserveMW(valueType, false) +
         getBGLoadSupplementalReserveMW(valueType, false);
}
double TBusGroup::getBGGenContingencyReserveMW(int valueType, bool doSet) {
  return getBGGenSpinningReserveMW(valueType, doSet) + getBGGenSupplementalReserveMW(valueType, false);
}
double TBusGroup::getBGLoadContingencyReserveMW(int valueType, bool doSet) {
  return getBGLoadSpinningReserveMW(valueType, doSet) + getBGLoadSupplementalReserveMW(valueType, false);
}
double TBusGroup::getBGGenOperationReserveCost(TOutputType o, bool doSet) {
  return getBGGenRegulationReserveUpCost(o, doSet) + getBGGenSpinningReserveCost(o, false) +
         getBGGenSupplementalReserveCost(o, false);
}
double TBusGroup::getBGLoadOperationReserveCost(TOutputType o, bool doSet) {
  return getBGLoadRegulationReserveUpCost(o, doSet) + getBGLoadSpinningReserveCost(o, false) +
         getBGLoadSupplementalReserveCost(o, false);
}

namespace {
double Both(TBusGroup& g, double (TBusGroup::*gen)(int, bool), double (TBusGroup::*load)(int, bool)) {
  return (g.*gen)(kScheduled, true) + (g.*load)(kScheduled, true);
}
}  // namespace

double TBusGroup::getBGOperationReserveBenefit() {
  const TOPFReserveMarketConstraint* c = OPFReserveConstraint.get();
  if (c == nullptr || !c->OPFOReserveRequirementEnforce || c->OPFOReserveRequirementBids.empty()) return 0;
  return Integrate(c->OPFOReserveRequirementBids,
                   Both(*this, &TBusGroup::getBGGenOperationReserveMW, &TBusGroup::getBGLoadOperationReserveMW));
}
double TBusGroup::getBGRegulationReserveUpBenefit() {
  const TOPFReserveMarketConstraint* c = OPFReserveConstraint.get();
  if (c == nullptr || !c->OPFRReserveRequirementEnforce || c->OPFRReserveRequirementBids.empty()) return 0;
  return Integrate(c->OPFRReserveRequirementBids, Both(*this, &TBusGroup::getBGGenRegulationReserveUpMW,
                                                       &TBusGroup::getBGLoadRegulationReserveUpMW));
}
double TBusGroup::getBGRegulationReserveDownBenefit() {
  const TOPFReserveMarketConstraint* c = OPFReserveConstraint.get();
  if (c == nullptr || !c->OPFRReserveRequirementEnforce || c->OPFRReserveRequirementBids.empty()) return 0;
  return Integrate(c->OPFRReserveRequirementBids, Both(*this, &TBusGroup::getBGGenRegulationReserveDownMW,
                                                       &TBusGroup::getBGLoadRegulationReserveDownMW));
}
double TBusGroup::getBGContingencyReserveBenefit() {
  const TOPFReserveMarketConstraint* c = OPFReserveConstraint.get();
  if (c == nullptr || !c->OPFCReserveRequirementEnforce || c->OPFCReserveRequirementBids.empty()) return 0;
  return Integrate(c->OPFCReserveRequirementBids,
                   Both(*this, &TBusGroup::getBGGenContingencyReserveMW, &TBusGroup::getBGLoadContingencyReserveMW));
}

double TBusGroup::getBGOperationReserveMWError() {
  const double need = OPFReserveConstraint ? OPFReserveConstraint->ScheduledOPFOReserveMW : 0.0;
  return Both(*this, &TBusGroup::getBGGenOperationReserveMW, &TBusGroup::getBGLoadOperationReserveMW) - need;
}
double TBusGroup::getBGRegulationReserveUpMWError() {
  const double need = OPFReserveConstraint ? OPFReserveConstraint->ScheduledOPFRReserveUpMW : 0.0;
  return Both(*this, &TBusGroup::getBGGenRegulationReserveUpMW, &TBusGroup::getBGLoadRegulationReserveUpMW) - need;
}
double TBusGroup::getBGRegulationReserveDownMWError() {
  const double need = OPFReserveConstraint ? OPFReserveConstraint->ScheduledOPFRReserveDownMW : 0.0;
  return Both(*this, &TBusGroup::getBGGenRegulationReserveDownMW, &TBusGroup::getBGLoadRegulationReserveDownMW) -
         need;
}
double TBusGroup::getBGContingencyReserveMWError() {
  const double need = OPFReserveConstraint ? OPFReserveConstraint->ScheduledOPFCReserveMW : 0.0;
  return Both(*this, &TBusGroup::getBGGenContingencyReserveMW, &TBusGroup::getBGLoadContingencyReserveMW) - need;
}
double TBusGroup::getBGSpinPercentReserveMWError() {
  const auto spin = static_cast<float>(Both(*this, &TBusGroup::getBGGenSpinningReserveMW, &TBusGroup::getBGLoadSpinningReserveMW));
  const auto supp =
      static_cast<float>(Both(*this, &TBusGroup::getBGGenSupplementalReserveMW, &TBusGroup::getBGLoadSupplementalReserveMW));
  const double s = OPFReserveConstraint ? OPFReserveConstraint->OPFSpinPercentValue : 0.4;
  const double e = s * supp - (1 - s) * spin;
  return e < 0 ? 0.0 : e;
}
