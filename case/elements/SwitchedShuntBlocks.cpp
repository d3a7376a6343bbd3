// Switched shunts: block order and editing, Mvar capacity, present power, status and
// nominal-value changes that keep a built Y-bus diagonal in step, control mode and rescaling.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "case/base/YBus.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
constexpr int kMaxBlocks = 10;
constexpr std::uint8_t kModeSVC = 4;

// The diagonal entry of the shunt's terminal bus in a built Y-bus, or none.
ybspnt Diagonal(const TSwitchedSHunt& s, TYBusStorage& ybus) {
  if (!ybus.YBusBuilt || !s.TheBus) return nullptr;
  const auto pos = static_cast<std::size_t>(s.TheBus->fybspos);
  return s.TheBus->fybspos > 0 && pos < ybus.YbsDg.size() ? ybus.YbsDg[pos] : nullptr;
}
void InvalidateControlGroups(const TSwitchedSHunt& s) {
  if (s.TheBus && s.TheBus->BusPS) s.TheBus->BusPS->ValidSwitchedShuntControlGroupList = false;
}
int BlockCount(const TSwitchedSHunt& s) { return std::min<int>(s.fnblocks, kMaxBlocks); }
// An SVC other than the stepping kind behaves as one continuous element.
bool ContinuousSVC(const TSwitchedSHunt& s) { return s.PRIVATE_ConMode == kModeSVC && s.fSVCType != tsvsmo2; }
}  // namespace

bool TSwitchedSHunt::StatusIncludingReferenceLineStatusBoolean() const {
  return fstatus == 1 && (!fStatusBranch || fStatusBranch->getStatus() != 0);
}

bool TSwitchedSHunt::Online() const {
  return StatusIncludingReferenceLineStatusBoolean() && TheBus && TheBus->fstatus == 1;
}

std::uint8_t TSwitchedSHunt::ConMode() const { return PRIVATE_ConMode; }

void TSwitchedSHunt::SetConMode(std::uint8_t mode, bool ignoreControlGroups) {
  if (mode != PRIVATE_ConMode && !ignoreControlGroups) InvalidateControlGroups(*this);
  PRIVATE_ConMode = mode;
}

std::string TSwitchedSHunt::ControlStatusS(std::uint8_t mode) {
  static const char* const kNames[] = {"Fixed", "Discrete", "Continuous", "Bus Shunt", "SVC Shunt"};
  return mode <= kModeSVC ? kNames[mode] : std::string();
}

bool TSwitchedSHunt::GetUseContinuousElement() const {
  if (PRIVATE_ConMode == kModeSVC && fSVCType == tsvsmo2) return false;
  return KsBit(PRIVATE_BooByte, 1);
}

float TSwitchedSHunt::GetMinContinuousElement() const { return PRIVATE_MinContinuousElement; }

// ---------------------------------------------------------------------------------------
// Blocks

bool TSwitchedSHunt::ValidateNegativePositiveBlockOrder() {
  const int n = BlockCount(*this);
  bool ordered = true;
  for (int i = 1; i < n && ordered; ++i)
    if (blocks[i] > 0)
      for (int j = i + 1; j <= n; ++j)
        if (blocks[j] < 0) ordered = false;
  if (ordered) return true;
  const std::string text = "Warning: For " + whoAmI(TTavSolutionOptions::GetMessLogIDType(), 1) +
                           ": Mvar blocks re-ordered so negative blocks come before positive blocks.";
  AddToMessageLogWithColors(text, TTavSolutionOptions::getColorSwitchedShuntMessages(), clWhite, false);
  std::vector<std::pair<float, std::int16_t>> negative, rest;
  for (int i = 1; i <= n; ++i) (blocks[i] < 0 ? negative : rest).emplace_back(blocks[i], steps[i]);
  negative.insert(negative.end(), rest.begin(), rest.end());
  for (int i = 1; i <= n; ++i) {
    blocks[i] = negative[static_cast<std::size_t>(i - 1)].first;
    steps[i] = negative[static_cast<std::size_t>(i - 1)].second;
  }
  return false;
}

void TSwitchedSHunt::ClearShuntZeroBlocks() {
  ValidateNegativePositiveBlockOrder();
  for (int i = BlockCount(*this); i >= 1; --i)
    if (blocks[i] == 0) RemoveBlock(i);
}

void TSwitchedSHunt::PackSameMVarBlocks(bool adjacent) {
  if (adjacent) {
    for (int i = BlockCount(*this) - 1; i >= 1; --i)
      if (blocks[i] == blocks[i + 1]) {
        steps[i] = static_cast<std::int16_t>(steps[i] + steps[i + 1]);
        RemoveBlock(i + 1);
      }
    return;
  }
  // Equal blocks anywhere join at the position of the last of them.
  for (int last = BlockCount(*this); last >= 1; --last)
    for (int i = last - 1; i >= 1; --i)
      if (blocks[i] == blocks[last]) {
        steps[last] = static_cast<std::int16_t>(steps[last] + steps[i]);
        RemoveBlock(i);
        --last;
      }
}

// ---------------------------------------------------------------------------------------
// Capacity

int TSwitchedSHunt::TotalSteps() const {
  int total = 0;
  for (int i = 1; i <= BlockCount(*this); ++i) total += steps[i];
  return total;
}

float TSwitchedSHunt::MaxMVR(bool includeContinuousElement, bool includeFixedShunts) const {
  double sum = 0;
  if (!ContinuousSVC(*this))
    for (int i = 1; i <= BlockCount(*this); ++i)
      if (blocks[i] > 0) sum += static_cast<double>(blocks[i]) * steps[i];
  const bool continuous = PRIVATE_ConMode == kModeSVC ? ContinuousSVC(*this)
                                                      : (GetUseContinuousElement() || includeContinuousElement);
  if (continuous) sum += PRIVATE_MaxContinuousElement;
  if (PRIVATE_ConMode == kModeSVC && includeFixedShunts && theSVDFixedShuntsList)
    for (const TSwitchedSHunt* f : *theSVDFixedShuntsList) {
      if (!f || f->SVDSTSV == 0) continue;
      const bool on = f->Online();
      if (on && f->PRIVATE_NomValue < 0) sum += std::fabs(f->PRIVATE_NomValue);
      if (!on && f->PRIVATE_NomValue > 0) sum += f->PRIVATE_NomValue;
    }
  return static_cast<float>(sum);
}

float TSwitchedSHunt::MinMVR(bool includeContinuousElement, bool includeFixedShunts) const {
  double sum = 0;
  if (!ContinuousSVC(*this))
    for (int i = 1; i <= BlockCount(*this); ++i)
      if (blocks[i] < 0) sum += static_cast<double>(blocks[i]) * steps[i];
  const bool continuous = PRIVATE_ConMode == kModeSVC ? ContinuousSVC(*this)
                                                      : (GetUseContinuousElement() || includeContinuousElement);
  if (continuous) sum += PRIVATE_MinContinuousElement;
  if (PRIVATE_ConMode == kModeSVC && includeFixedShunts && theSVDFixedShuntsList)
    for (const TSwitchedSHunt* f : *theSVDFixedShuntsList) {
      if (!f || f->SVDSTSV == 0) continue;
      const bool on = f->Online();
      if (on && f->PRIVATE_NomValue > 0) sum -= f->PRIVATE_NomValue;
      if (!on && f->PRIVATE_NomValue < 0) sum += f->PRIVATE_NomValue;
    }
  return static_cast<float>(sum);
}

double TSwitchedSHunt::DeviceTotalMVACapacityPU(bool includeOutOfService, bool forDCPF) const {
  if (forDCPF || (!includeOutOfService && !StatusIncludingReferenceLineStatusBoolean())) return 0;
  return std::max<double>(MaxMVR(true, true), std::fabs(MinMVR(true, true)));
}

void TSwitchedSHunt::ShuntRange(double& upB, double& downB, bool useGroupIfAvailable) {
  if (useGroupIfAvailable && SSControlGroup) {
    SSControlGroup->ShuntRange(upB, downB);
    return;
  }
  upB = static_cast<double>(MaxMVR(false, false)) - PRIVATE_NomValue;
  downB = static_cast<double>(PRIVATE_NomValue) - MinMVR(false, false);
}

// ---------------------------------------------------------------------------------------
// Present power

float TSwitchedSHunt::MW() const {
  if (!StatusIncludingReferenceLineStatusBoolean()) return 0;
  const double v = TheBus ? TheBus->fvolt : 1.0;
  return static_cast<float>(PRIVATE_NomValueG * v * v);
}

float TSwitchedSHunt::MVR() const {
  if (!StatusIncludingReferenceLineStatusBoolean()) return 0;
  const double v = TheBus ? TheBus->fvolt : 1.0;
  return static_cast<float>(PRIVATE_NomValue * v * v);
}

double TSwitchedSHunt::ShuntValue(TPowerType kind, bool getNominal, bool forDCPF) const {
  switch (kind) {
    case ptS: return getNominal ? std::hypot(PRIVATE_NomValueG, PRIVATE_NomValue) : std::hypot(MW(), MVR());
    case ptQ: return getNominal ? PRIVATE_NomValue : (forDCPF ? 0.0 : MVR());
    default: return getNominal ? PRIVATE_NomValueG : MW();
  }
}

// ---------------------------------------------------------------------------------------
// Status and nominal values with the Y-bus

void TSwitchedSHunt::changeNomValue(TYBusStorage& ybus, float newValue) {
  if (StatusIncludingReferenceLineStatusBoolean())
    if (ybspnt d = Diagonal(*this, ybus)) d->B = d->B - PRIVATE_NomValue + newValue;
  PRIVATE_NomValue = newValue;
}

void TSwitchedSHunt::changeNomValueG(TYBusStorage& ybus, float newValue) {
  if (StatusIncludingReferenceLineStatusBoolean())
    if (ybspnt d = Diagonal(*this, ybus)) d->G = d->G - PRIVATE_NomValueG + newValue;
  PRIVATE_NomValueG = newValue;
}

void TSwitchedSHunt::ChangeStatus(std::uint8_t newStatus, TYBusStorage& ybus) {
  if (newStatus == fstatus) return;
  InvalidateControlGroups(*this);
  fstatus = newStatus;
  if (fStatusBranch && fStatusBranch->getStatus() == 0) return;
  ybspnt d = Diagonal(*this, ybus);
  if (newStatus == 1) {
    if (PRIVATE_NomValue == 0)
      MoveToNextStep(true, ybus);
    else if (d)
      d->B += PRIVATE_NomValue;
    if (d) d->G += PRIVATE_NomValueG;
  } else if (d) {
    d->B -= PRIVATE_NomValue;
    d->G -= PRIVATE_NomValueG;
  }
  if (TheBus && TheBus->BusPS) TheBus->BusPS->UpdateDerivedStatus = true;
}

void TSwitchedSHunt::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  const double a = oldSBase / newSBase;
  if (!std::isfinite(a)) return;
  auto scale = [a](float& v) { v = static_cast<float>(v * a); };
  scale(PRIVATE_MinContinuousElement);
  scale(PRIVATE_MaxContinuousElement);
  scale(PRIVATE_NomValue);
  scale(PRIVATE_NomValueG);
  for (int i = 1; i <= BlockCount(*this); ++i) scale(blocks[i]);
  if (fregType == ssrtGenMVAr) {
    scale(PRIVATE_Vdesired);
    scale(PRIVATE_VdesiredHigh);
    scale(fVHigh);
    scale(fVLow);
  }
}

std::string TSwitchedSHunt::whoAmI(TIDType IDby, int option) const {
  if (IDby == idLabel) {
    const std::string byLabel = WhoAmIByLabel();
    if (!byLabel.empty()) return byLabel;
    IDby = idNum;
  }
  const TPowerSystem* ps = TheBus ? TheBus->BusPS : nullptr;
  const bool consolidated = ps && ps->ConsolidationStatus != cstFullTopology && OrigBus;
  const TBus* bus = consolidated ? OrigBus : TheBus;
  return (bus ? bus->whoAmI(IDby, option) : std::string()) + " #" + Trim(consolidated ? OrigID : fID);
}
