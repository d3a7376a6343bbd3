// Unit-commitment data of a generator (made when first needed), its OPF flag bits and the
// start-up cost, eligibility, state counts and profit that unit commitment asks of it.
#include <algorithm>
#include <cmath>

#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"

namespace {
bool WordBit(std::int16_t word, int n) { return (static_cast<std::uint16_t>(word) >> (n - 1)) & 1u; }
std::int16_t SetWordBit(std::int16_t word, int n, bool on) {
  const auto mask = static_cast<std::uint16_t>(1u << (n - 1));
  const auto w = static_cast<std::uint16_t>(word);
  return static_cast<std::int16_t>(on ? (w | mask) : (w & ~mask));
}
}  // namespace

bool TGen::OPFFlag(int bit) const { return KsBit(fOPFBooByte, bit); }
void TGen::SetOPFFlag(int bit, bool value) {
  fOPFBooByte = value ? static_cast<std::uint8_t>(fOPFBooByte | KsBitMask(bit))
                      : static_cast<std::uint8_t>(fOPFBooByte & ~KsBitMask(bit));
}

float TGen::UCValue(float TGenUC::*member) const { return fTheUCData ? (*fTheUCData).*member : 0.0f; }

void TGen::SetUCValue(float TGenUC::*member, float value) {
  if (!fTheUCData && value != 0) fTheUCData = std::make_unique<TGenUC>();
  if (fTheUCData) (*fTheUCData).*member = value;
}

bool TGen::UCOption(int bit) const { return fTheUCData && WordBit(fTheUCData->fOptionSmallInt, bit); }

void TGen::SetUCOption(int bit, bool value) {
  if (!fTheUCData && value) fTheUCData = std::make_unique<TGenUC>();
  if (fTheUCData) fTheUCData->fOptionSmallInt = SetWordBit(fTheUCData->fOptionSmallInt, bit, value);
}

bool TGen::HasUCData() const { return fTheUCData && !fTheUCData->IsDefault(); }

float TGen::StartUpCost(float timeDown) const {
  const float warm = UCValue(&TGenUC::fStartUpCostWarm);
  const float cold = UCValue(&TGenUC::fStartUpCostCold);
  const float minDown = UCValue(&TGenUC::fMinDownTime);
  const float coldStart = UCValue(&TGenUC::fColdStartTime);
  if (warm == cold) return warm;
  if (!(coldStart > minDown) || !(timeDown > minDown)) return warm;
  if (timeDown >= coldStart) return cold;
  return static_cast<float>(warm + (timeDown - minDown) / (coldStart - minDown) * (cold - warm));
}

bool TGen::UCParentInclude() const {
  const TArea* area = GetShuntObjectArea();
  return area && area->GetUCIncludeAreaSA();
}

bool TGen::UCEligible(bool includeFixedStatus) const {
  const TArea* area = GetShuntObjectArea();
  const bool eligible = UCOption(kUCIncludeBit) && UCParentInclude() && TheBus && TheBus->fstatus == 1 && area &&
                        area->OnAreaOrSAControl();
  if (!eligible) return false;
  return includeFixedStatus || !(UCOption(kMustRunBit) || UCOption(kNeverRunBit));
}

void TGen::UCGetNumberOfStates(float timeStep, int maxStates, int& coldDownStates, int& warmDownStates,
                               int& upStates) const {
  if (timeStep <= 0) {
    coldDownStates = warmDownStates = upStates = 1;
    return;
  }
  auto states = [&](float t) {
    const double n = std::trunc((t + 0.01) / timeStep) + 1;
    return static_cast<int>(std::min<double>(n, maxStates));
  };
  upStates = states(UCValue(&TGenUC::fMinUpTime));
  warmDownStates = states(UCValue(&TGenUC::fMinDownTime));
  coldDownStates = states(UCValue(&TGenUC::fColdStartTime));
}

double TGen::UCProfit(bool useScaledCostFunction, double theActualLMP, double& theLowMW, double& theHighMW) {
  bool allHigh = true, allLow = true, dual = false;
  MWLambda(useScaledCostFunction, theActualLMP * GetSystemMVABase(), false, true, theLowMW, theHighMW, allHigh, allLow,
           dual, false);
  return OPFProfit((theLowMW + theHighMW) / 2, theActualLMP, useScaledCostFunction, true);
}

std::string TGen::OPFFastStartStatusString() const {
  const bool i = OPFFlag(kFastStartInitBit);
  const bool f = OPFFlag(kFastStartFinalBit);
  const bool r = OPFFlag(kFastStartRoundBit);
  if (r) {
    if (f) return i ? "Rounded up to min MW by OPF" : "Set on and rounded up to min MW by OPF";
    return "Rounded off by OPF";
  }
  if (i != f) return f ? "Set on by OPF" : "Set off by OPF";
  return {};
}
