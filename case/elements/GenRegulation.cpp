// Generator voltage regulation: AVR and the off-AVR state, the regulated bus and its Mvar
// share, the voltage setpoint, line-drop compensation and the var-limit oscillation guard.
#include <algorithm>
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/VSCDCLine.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {
constexpr std::uint8_t kOscillationLimit = 5;
constexpr float kMinLineDropX = 1e-4f;
constexpr double kOffAVRSnap = 1e-4;
constexpr double kOffAVRVoltBand = 5e-5;

void InvalidateRegulation(TBus* bus) {
  if (bus && bus->RegHead) bus->RegHead->RegBusesAreValid = false;
}

// The bus's list of the devices that regulate it (each once).
void AddRegulator(TBus* bus, TGen* gen) {
  if (!bus) return;
  if (!bus->VoltageControlLoopRegulators) bus->VoltageControlLoopRegulators = std::make_unique<std::vector<TPSElement*>>();
  auto& list = *bus->VoltageControlLoopRegulators;
  if (std::find(list.begin(), list.end(), gen) == list.end()) list.push_back(gen);
  bus->RegBusesAreValid = false;
}
void RemoveRegulator(TBus* bus, TGen* gen) {
  if (!bus) return;
  if (bus->VoltageControlLoopRegulators) std::erase(*bus->VoltageControlLoopRegulators, static_cast<TPSElement*>(gen));
  bus->RegBusesAreValid = false;
}

bool Negligible(float r, float x) { return IsWithinZBRThreshold(r, x); }

template <typename Fn>
void ForEachGenAtBus(TGen& self, Fn fn) {
  if (self.TheBus && self.TheBus->gens) {
    for (TGen* g : *self.TheBus->gens)
      if (g) fn(*g);
    if (std::find(self.TheBus->gens->begin(), self.TheBus->gens->end(), &self) != self.TheBus->gens->end()) return;
  }
  fn(self);
}
}  // namespace

void TGen::SetAVRAble(bool value) {
  if (value != fAvrable && TheBus) {
    if (TheBus->BusPS) TheBus->BusPS->ForceJacobianPut = true;
    InvalidateRegulation(TheBus);
  }
  fAvrable = value;
  if (!value) setoffAVR = false;
}

void TGen::Setagcable(bool value) {
  fAGCable = value;
  if (TheBus && TheBus->BusPS && GetShuntObjectArea()) TheBus->BusPS->SetCheckTopology(true);
}

void TGen::SetRegBusSpecified(TBus* bus) {
  RemoveRegulator(fRegBusSpecified, this);
  fRegBusSpecified = bus;
  AddRegulator(bus, this);
}

TBus* TGen::RegBusUsed() const {
  if (TheBus && GetUseLineDropCompStatus() == gldcsYes && !TheBus->IsSlack() &&
      Negligible(GetRLineDropComp(), GetXLineDropComp()))
    return TheBus;
  return fRegBusSpecified;
}

std::int32_t TGen::RegBusYbsPos() const {
  const TBus* b = RegBusUsed();
  return b ? b->fybspos : 0;
}

TBus* TGen::RegBusUnconsolidated() const {
  const TPowerSystem* ps = TheBus ? TheBus->BusPS : nullptr;
  return ps && ps->ConsolidationStatus == cstConsolidated ? OrigRegBus : fRegBusSpecified;
}

void TGen::SetRegBusUnconsolidated(TBus* bus) {
  const TPowerSystem* ps = TheBus ? TheBus->BusPS : nullptr;
  if (ps && ps->ConsolidationStatus == cstConsolidated) {
    OrigRegBus = bus;
    SetRegBusSpecified(bus && bus->fpNode ? bus->fpNode : bus);
  } else {
    SetRegBusSpecified(bus);
    OrigRegBus = nullptr;
  }
}

float TGen::RMPCT(bool zeroForSlack, float minimumValueAllowed) const {
  if (zeroForSlack && TheBus && TheBus->IsSlack()) return 0;
  return std::max(PRIVATE_RMPCT, minimumValueAllowed);
}

void TGen::ChangeVoltSet(float newVoltSet) {
  if (!(newVoltSet > 0)) return;
  PRIVATE_voltset = newVoltSet;
  if (GenVSCDCLine) GenVSCDCLine->NotifyGenRegVoltChange(this, newVoltSet);
  if (ShuntSVC567) ShuntSVC567->PRIVATE_Vdesired = newVoltSet;
  if (TheBus && TheBus->IsSlack()) {
    TheBus->fvolt = newVoltSet;
    TheBus->ToRectangular();
  }
}

void TGen::InitializeSetOffAVR() {
  if (!fAvrable) return;
  if (Online(false) && (mvr >= PRIVATE_maxvar || mvr <= PRIVATE_minvar) && mvr != 0) {
    setoffAVR = true;
    if (mvr > PRIVATE_maxvar && mvr - PRIVATE_maxvar <= kOffAVRSnap)
      mvr = PRIVATE_maxvar;
    else if (mvr < PRIVATE_minvar && PRIVATE_minvar - mvr <= kOffAVRSnap)
      mvr = PRIVATE_minvar;
  }
  if (mvr == 0) {
    const TBus* reg = RegBusUsed();
    if (reg && PRIVATE_minvar == 0 && PRIVATE_maxvar > 0 && reg->fvolt > PRIVATE_voltset + kOffAVRVoltBand)
      setoffAVR = true;
    if (reg && PRIVATE_maxvar == 0 && PRIVATE_minvar < 0 && reg->fvolt < PRIVATE_voltset - kOffAVRVoltBand)
      setoffAVR = true;
  }
  if (PRIVATE_maxvar == PRIVATE_minvar) setoffAVR = true;
}

bool TGen::ONAVR() const {
  const bool slack = TheBus && TheBus->IsSlack();
  if (!(fAvrable || slack) || setoffAVR || !Online(false)) return false;
  if (TheBus && !slack && !const_cast<TBus*>(TheBus)->IsViableRemoteRegulator() &&
      !GenIsOnLineDropCompVoltageControl())
    return false;
  const TPowerSystem* ps = TheBus ? TheBus->BusPS : nullptr;
  if (ps && ps->POWERSYSTEM_FORCE_ALL_GENS_NO_VAR_CHANGE) return false;
  return slack || (fWindMachineControlMode != wmcmPowerFactorSigned && fWindMachineControlMode != wmcmFollowMinVar);
}

void TGen::FixVarLimOscillations() {
  if (OscCnt < 255) ++OscCnt;
  if (OscCnt < kOscillationLimit || !TTavSolutionOptions::getPreventOscillations()) return;
  const std::string text = GetLOGCaption("Globals", "KsT_Log_VarenforcementatappearstobeoscillatingTheunitwillb:1") +
                           whoAmI(TTavSolutionOptions::GetMessLogIDType(), 1) +
                           GetLOGCaption("Globals", "KsT_Log_VarenforcementatappearstobeoscillatingTheunitwillb:2");
  AddToMessageLogWithColors(text, TTavSolutionOptions::getColorGenMVARMessages(), clWhite, false);
  SetAVRAble(false);
}

void TGen::SetXLineDropComp(float how) {
  if (!std::isfinite(how)) return;
  if (std::fabs(how) <= kMinLineDropX) how = how < 0 ? -kMinLineDropX : kMinLineDropX;
  ForEachGenAtBus(*this, [how](TGen& g) { g.PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp = how; });
}

void TGen::SetRLineDropComp(float how) {
  if (!std::isfinite(how)) return;
  ForEachGenAtBus(*this, [how](TGen& g) { g.PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp = how; });
}

bool TGen::GenIsOnLineDropCompVoltageControl() const {
  return TheBus && !TheBus->IsSlack() && GetUseLineDropCompStatus() == gldcsYes &&
         !Negligible(GetRLineDropComp(), GetXLineDropComp());
}

std::uint8_t TGen::ForceLineDropCompToRegulateToPresentV1() {
  if (!Online(false)) return 0;
  SetAVRAble(true);
  SetUseLineDropComp(gldcsYes);
  if (Negligible(GetRLineDropComp(), GetXLineDropComp())) {
    const float v = TheBus ? static_cast<float>(TheBus->fvolt) : PRIVATE_voltset;
    ForEachGenAtBus(*this, [v](TGen& g) { g.ChangeVoltSet(v); });
    return 2;
  }
  if (TheBus) TheBus->SetLineDropCompVoltSetToPresent();
  return 1;
}
