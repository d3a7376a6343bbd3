// The bus's stored sensitivities, its voltage sensitivities on the factored Jacobian, the
// driving-point impedance, OPF angle flags, and helpers that fix and restore the automatic
// control of its switched shunts (the QV analysis fixes them while it traces a curve).
#include <cmath>
#include <memory>
#include <vector>

#include "case/base/PowerFlowServices.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "platform/StrUtils.h"

namespace {
constexpr int kSensitivityCount = 13;
constexpr int kShuntMvarField = 18;  // "ShuntMvar" / "ShuntMvarNom"
}  // namespace

float TBus::ExtraSensitivity(int index) const {
  if (!fExtraSensitivities || index < 1 || index > kSensitivityCount) return 0;
  return (*fExtraSensitivities)[static_cast<std::size_t>(index - 1)];
}

void TBus::SetExtraSensitivity(int index, float value) {
  if (index < 1 || index > kSensitivityCount) return;
  if (!fExtraSensitivities) fExtraSensitivities = std::make_unique<std::vector<float>>(kSensitivityCount, 0.0f);
  (*fExtraSensitivities)[static_cast<std::size_t>(index - 1)] = value;
}

double TBus::GetSelfSensVQ() { return ExtraSensitivity(kSelfSensVQ); }
void TBus::SetSelfSensVQ(float value) { SetExtraSensitivity(kSelfSensVQ, value); }
void TBus::SetSensVQ(float value) { SetExtraSensitivity(kSensVQ, value); }

bool TBus::OPFAngleFlag(int bit) const { return bit >= 1 && bit <= 8 && (OPFOptByte >> (bit - 1) & 1) != 0; }
void TBus::SetOPFAngleFlag(int bit, bool value) {
  if (bit < 1 || bit > 8) return;
  const auto mask = static_cast<std::uint8_t>(1u << (bit - 1));
  OPFOptByte = value ? static_cast<std::uint8_t>(OPFOptByte | mask) : static_cast<std::uint8_t>(OPFOptByte & ~mask);
}

float TBus::calculateVQSensitivity(int solutionType) {
  if (fMyCat == 3 || fstatus == 0 || IsPVBus() || !BusPS) return 0;
  double dThetadQ = 0;
  const double v = PFdVdQFFFB(*BusPS, solutionType, this, this, false, dThetadQ);
  return std::isfinite(v) ? static_cast<float>(-v) : 0.0f;
}

// The power flow offers no real-power substitution yet; the slack and dead buses answer 0
// either way.
float TBus::calculateVPSensitivity(int) { return 0; }

float TBus::DriveZMag() const {
  const double r = fDriveZR, x = fDriveZX;
  return static_cast<float>(std::sqrt(r * r + x * x));
}
float TBus::DriveZDeg() const { return std::atan2(fDriveZX, fDriveZR) * 57.29577951308232f; }

void TBus::SetAngleBindingFromString(const std::string& text) {
  const std::string t = UpperCase(text);
  if (t.empty()) return;
  if (t[0] == 'N') fAngleBinding = 0;
  if (t[0] == 'Y') fAngleBinding = 1;
}

void TBus::dFlowdVoltPolarSetBMismatch(int flowType, bool forDCPF, BusComplex& bMismatch) const {
  for (const TConnection* c = conhd; c; c = c->next) {
    const TTRLine* line = c->cat == ac ? c->TheLine() : nullptr;
    if (!line || !line->pfbs || !line->ptbs) continue;
    const auto f = static_cast<std::size_t>(line->pfbs->fybspos), t = static_cast<std::size_t>(line->ptbs->fybspos);
    if (line->pfbs->fybspos < 1 || line->ptbs->fybspos < 1 || f >= bMismatch.size() || t >= bMismatch.size()) continue;
    line->dFlowdVoltPolarSetBMismatch(flowType, true, this, forDCPF, bMismatch[f], bMismatch[t], false, 1.0);
  }
}

bool TBus::hasShunt(float& valShunt) {
  valShunt = 0;
  if (!hasShunt()) return false;
  valShunt = static_cast<float>(TotalSwitchedShuntValue(ptQ, true, false, false));
  return true;
}

TPowerType TBus::getPowerTypeFromFieldName(TSGFieldType field) { return field == kShuntMvarField ? ptQ : ptP; }

std::unique_ptr<std::vector<TShuntControlType>> TBus::getAllShuntAutoControl() const {
  if (NumSwitchedShunts() == 0) return nullptr;
  auto list = std::make_unique<std::vector<TShuntControlType>>();
  for (int i = 0; i < NumSwitchedShunts(); ++i) list->push_back(GetSwitchedShuntAtPos(i)->fAutoControl);
  return list;
}

void TBus::fixAllShunts() {
  for (int i = 0; i < NumSwitchedShunts(); ++i) GetSwitchedShuntAtPos(i)->fAutoControl = sctNo;
}

void TBus::fixAllShunts(std::unique_ptr<std::vector<TShuntControlType>>& originalAutoControl) {
  originalAutoControl = getAllShuntAutoControl();
  fixAllShunts();
}

// A list shorter than the bus's shunts restores as far as it reaches.
void TBus::setAllShuntAutoControl(const std::vector<TShuntControlType>* originalAutoControl) {
  if (!originalAutoControl) return;
  for (int i = 0; i < NumSwitchedShunts() && static_cast<std::size_t>(i) < originalAutoControl->size(); ++i)
    GetSwitchedShuntAtPos(i)->fAutoControl = (*originalAutoControl)[static_cast<std::size_t>(i)];
}
