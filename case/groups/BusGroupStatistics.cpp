// Statistics over the member buses of a group: voltages, angles, nominal kV, bus marginal
// costs and the sensitivities the sensitivity tools leave on each bus. One table names, for
// each group field, the statistic and the bus value it folds.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/BusGroup.h"

namespace {

enum class TStat : std::uint8_t { Min, Max, Ave, SD, AbsMax };
enum class TBusValue : std::uint8_t { MargCost, NomKV, Vpu, Angle, SensP, SensQ };

struct TStatRow {
  TSGFieldType Field;
  TStat Stat;
  TBusValue Value;
  bool Degrees;
};

constexpr std::array kStatRows{
    TStatRow{ksfield::BGLambdaAvg, TStat::Ave, TBusValue::MargCost, false},
    TStatRow{ksfield::BGLambdaSD, TStat::SD, TBusValue::MargCost, false},
    TStatRow{ksfield::BGLambdaMax, TStat::Max, TBusValue::MargCost, false},
    TStatRow{ksfield::BGLambdaMin, TStat::Min, TBusValue::MargCost, false},
    TStatRow{ksfield::BGMinNominalKV, TStat::Min, TBusValue::NomKV, false},
    TStatRow{ksfield::BGMaxNominalKV, TStat::Max, TBusValue::NomKV, false},
    TStatRow{ksfield::BGMinPUVolt, TStat::Min, TBusValue::Vpu, false},
    TStatRow{ksfield::BGMaxPUVolt, TStat::Max, TBusValue::Vpu, false},
    TStatRow{ksfield::BGAVGPUVolt, TStat::Ave, TBusValue::Vpu, false},
    TStatRow{ksfield::BGMinVoltDeg, TStat::Min, TBusValue::Angle, true},
    TStatRow{ksfield::BGMaxVoltDeg, TStat::Max, TBusValue::Angle, true},
    TStatRow{ksfield::BGAvgVoltDeg, TStat::Ave, TBusValue::Angle, true},
    TStatRow{ksfield::BGMinVoltRad, TStat::Min, TBusValue::Angle, false},
    TStatRow{ksfield::BGMaxVoltRad, TStat::Max, TBusValue::Angle, false},
    TStatRow{ksfield::BGMAvgVoltRad, TStat::Ave, TBusValue::Angle, false},
    TStatRow{ksfield::BGMinGenericSensP, TStat::Min, TBusValue::SensP, false},
    TStatRow{ksfield::BGMaxGenericSensP, TStat::Max, TBusValue::SensP, false},
    TStatRow{ksfield::BGAvgGenericSensP, TStat::Ave, TBusValue::SensP, false},
    TStatRow{ksfield::BGMinGenericSensQ, TStat::Min, TBusValue::SensQ, false},
    TStatRow{ksfield::BGMaxGenericSensQ, TStat::Max, TBusValue::SensQ, false},
    TStatRow{ksfield::BGAVGGenericSensQ, TStat::Ave, TBusValue::SensQ, false},
    TStatRow{ksfield::BGMaxMagGenericSensP, TStat::AbsMax, TBusValue::SensP, false},
};

const TStatRow* FindStatRow(TSGFieldType field) {
  for (const TStatRow& row : kStatRows)
    if (row.Field == field) return &row;
  return nullptr;
}

bool IsSensitivity(TBusValue v) { return v == TBusValue::SensP || v == TBusValue::SensQ; }

double PresentValue(const TBus& bus, TBusValue v) {
  switch (v) {
    case TBusValue::MargCost: return bus.fMWMarginalCost;
    case TBusValue::NomKV: return bus.fnomvoltage;
    case TBusValue::Vpu: return bus.fvolt;
    case TBusValue::Angle: return bus.fangle;
    case TBusValue::SensP: return bus.fGenericSensP;
    case TBusValue::SensQ: return bus.fGenericSensQ;
  }
  return 0;
}

// The bus value for the output type: the base-case copy's value for otBase, present minus
// base for otDiff; without a base-case copy the present value.
bool BusValue(const TBus& bus, TBusValue v, TOutputType outputType, double& value) {
  value = PresentValue(bus, v);
  if (outputType != otBase && outputType != otDiff) return std::isfinite(value);
  const auto* base = dynamic_cast<const TBus*>(bus.BCase);
  const double baseValue = base != nullptr ? PresentValue(*base, v) : value;
  value = outputType == otBase ? baseValue : value - baseValue;
  return std::isfinite(value);
}

}  // namespace

bool TBusGroup::BusValuesValidBus(TBus& theBus, TSGFieldType fieldType, int genBusFilter) const {
  const TStatRow* row = FindStatRow(fieldType);
  if (row == nullptr || !IsSensitivity(row->Value) || (genBusFilter != 1 && genBusFilter != 2)) return true;
  if (genBusFilter == 1) return theBus.OnlineGen() != nullptr;
  if (theBus.OnlineGen() != nullptr) return true;
  if (theBus.gens)
    for (const TGen* g : *theBus.gens)
      if (g != nullptr && g->Online(true)) return true;
  return false;
}

double TBusGroup::BusValues(TOutputType outputType, TSGFieldType fieldType, bool& valid, int genBusFilter) const {
  const TStatRow* row = FindStatRow(fieldType);
  if (row == nullptr) return 0;
  const bool takeDead = row->Value == TBusValue::NomKV;
  double result = 0, sum = 0;
  int n = 0;
  auto counts = [&](TBus& bus, double& value) {
    if (!takeDead && bus.IsDead()) return false;
    if (!BusValue(bus, row->Value, outputType, value)) return false;
    return BusValuesValidBus(bus, fieldType, genBusFilter);
  };
  for (const TBusGroupBusNode* node = Buses; node != nullptr; node = node->Next) {
    double value = 0;
    if (node->TheBus == nullptr || !counts(*node->TheBus, value)) continue;
    switch (row->Stat) {
      case TStat::Min: result = n == 0 ? value : std::min(result, value); break;
      case TStat::Max: result = n == 0 ? value : std::max(result, value); break;
      case TStat::AbsMax:
        if (n == 0 || std::abs(value) > std::abs(result)) result = value;
        break;
      case TStat::Ave:
      case TStat::SD: sum += value; break;
    }
    ++n;
  }
  if (n == 0) return 0;
  valid = true;
  if (row->Stat == TStat::Ave) result = sum / n;
  if (row->Stat == TStat::SD) {
    const double mean = sum / n;
    double squares = 0;
    for (const TBusGroupBusNode* node = Buses; node != nullptr; node = node->Next) {
      double value = 0;
      if (node->TheBus != nullptr && counts(*node->TheBus, value)) squares += (value - mean) * (value - mean);
    }
    result = std::sqrt(squares / n);
  }
  return row->Degrees ? result * 180.0 / std::numbers::pi : result;
}

namespace {
float MarginalCostStatistic(const TBusGroup& group, TSGFieldType field, bool& valid) {
  const double v = group.BusValues(otPresent, field, valid, 0);
  return valid ? static_cast<float>(v) : 0.0f;
}
}  // namespace

float TBusGroup::AVGMWMarginalCost(bool& valid) const { return MarginalCostStatistic(*this, ksfield::BGLambdaAvg, valid); }
float TBusGroup::SDMWMarginalCost(bool& valid) const { return MarginalCostStatistic(*this, ksfield::BGLambdaSD, valid); }
float TBusGroup::MaxMWMarginalCost(bool& valid) const { return MarginalCostStatistic(*this, ksfield::BGLambdaMax, valid); }
float TBusGroup::MinMWMarginalCost(bool& valid) const { return MarginalCostStatistic(*this, ksfield::BGLambdaMin, valid); }
