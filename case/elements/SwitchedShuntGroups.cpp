// Switched shunt control groups: shunts regulating one bus acting as one device, with one
// band and target and one coordinated change; and the list of the shunts of a bus.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
constexpr int kWarnedBit = 7;
constexpr std::uint8_t kOscillationLimit = 3;

bool Warned(const TSwitchedSHunt& s) { return KsBit(s.PRIVATE_BooByte, kWarnedBit); }
void SetWarned(TSwitchedSHunt& s) { s.PRIVATE_BooByte = static_cast<std::uint8_t>(s.PRIVATE_BooByte | KsBitMask(kWarnedBit)); }
std::int32_t BusNum(const TSwitchedSHunt& s) { return s.TheBus ? s.TheBus->fnum : 0; }
bool StepsOnly(const TSwitchedSHunt& s) {
  return s.PRIVATE_ConMode == 1 || (s.PRIVATE_ConMode == 4 && s.fSVCType == tsvsmo2);
}
bool ContinuousMember(const TSwitchedSHunt& s) {
  return (s.PRIVATE_ConMode == 2 || (s.PRIVATE_ConMode == 4 && s.fSVCType != tsvsmo2)) && s.fVarRegulationSharing > 0;
}
void Log(const std::string& text) {
  AddToMessageLogWithColors(text, TTavSolutionOptions::getColorSwitchedShuntMessages(), clWhite, false);
}
std::string Who(const TSwitchedSHunt& s) { return s.whoAmI(TTavSolutionOptions::GetMessLogIDType(), 6); }
}  // namespace

// Member order: control mode ascending, share descending, terminal bus number, then ID.
bool SwitchedShuntGroupOrderBefore(const TSwitchedSHunt& a, const TSwitchedSHunt& b) {
  if (a.PRIVATE_ConMode != b.PRIVATE_ConMode) return a.PRIVATE_ConMode < b.PRIVATE_ConMode;
  if (a.fVarRegulationSharing != b.fVarRegulationSharing) return a.fVarRegulationSharing > b.fVarRegulationSharing;
  if (BusNum(a) != BusNum(b)) return BusNum(a) < BusNum(b);
  return a.fID < b.fID;
}

void TSwitchedShuntControlGroup::AddShuntToGroup(TSwitchedSHunt* shunt, bool setGroupPointer) {
  if (!shunt) return;
  auto it = ShuntList.end();
  while (it != ShuntList.begin() && SwitchedShuntGroupOrderBefore(*shunt, **(it - 1))) --it;
  ShuntList.insert(it, shunt);
  OriginalNominal.push_back(0);
  if (setGroupPointer) shunt->SSControlGroup = this;
  if (!Warned(*shunt)) HasAlreadySentControlConflictWarning = false;
  if (shunt->PRIVATE_ConMode == 2 || shunt->PRIVATE_ConMode == 4 || shunt->GetUseContinuousElement())
    HasContinuousElement = true;
  if (!MasterShunt) {
    MasterShunt = shunt;
    return;
  }
  if (MasterShunt->TheBus == RegulatedBus) return;
  const bool newDirect = shunt->fRegBus == RegulatedBus;
  const bool masterDirect = MasterShunt->fRegBus == RegulatedBus;
  const bool lower = BusNum(*shunt) < BusNum(*MasterShunt);
  if (shunt->TheBus == RegulatedBus || (newDirect && (!masterDirect || lower)) || (!newDirect && !masterDirect && lower))
    MasterShunt = shunt;
}

void TSwitchedShuntControlGroup::DetermineRangeParameters() {
  if (ShuntList.empty()) return;
  UseVDesiredHigh = true;
  ForceSolutionIgnoreMinMax = false;
  float hi = ShuntList.front()->fVHigh, lo = ShuntList.front()->fVLow;
  float dMax = ShuntList.front()->PRIVATE_Vdesired, dMin = dMax;
  float hMax = ShuntList.front()->PRIVATE_VdesiredHigh, hMin = hMax;
  for (const TSwitchedSHunt* s : ShuntList) {
    UseVDesiredHigh = UseVDesiredHigh && KsBit(s->PRIVATE_BooByte, 4);
    ForceSolutionIgnoreMinMax = ForceSolutionIgnoreMinMax || s->fForceSolutionIgnoreMinMax;
    hi = std::min(hi, s->fVHigh);
    lo = std::max(lo, s->fVLow);
    dMax = std::max(dMax, s->PRIVATE_Vdesired);
    dMin = std::min(dMin, s->PRIVATE_Vdesired);
    hMax = std::max(hMax, s->PRIVATE_VdesiredHigh);
    hMin = std::min(hMin, s->PRIVATE_VdesiredHigh);
  }
  if (lo > hi) {
    Enabled = false;
    GroupErrorType = sscgnetBadRange;
    WriteErrorMessage();
    return;
  }
  VHigh = hi;
  VLow = lo;
  VDesired = dMax - dMin <= 0.01f ? dMax : (VHigh + VLow) / 2;
  VDesiredHigh = hMax - hMin <= 0.01f ? hMax : (VHigh + VLow) / 2;
}

bool TSwitchedShuntControlGroup::IShouldBeRetained() const {
  if (ShuntList.size() >= 2) return true;
  return ShuntList.size() == 1 && !ShuntList.front()->Online();
}

bool TSwitchedShuntControlGroup::AllShuntsUsingSameRegulationMethod(TSwitchedShuntRegType& regType) const {
  if (ShuntList.empty()) return true;
  const TSwitchedSHunt* first = ShuntList.front();
  regType = first->fregType;
  for (const TSwitchedSHunt* s : ShuntList) {
    if (s->fregType != regType) return false;
    if (regType == ssrtGenMVAr && KsBit(s->PRIVATE_BooByte, 5) != KsBit(first->PRIVATE_BooByte, 5)) return false;
  }
  return true;
}

void TSwitchedShuntControlGroup::SetAllShuntGroupPointersToNil() {
  for (TSwitchedSHunt* s : ShuntList) s->SSControlGroup = nullptr;
}

void TSwitchedShuntControlGroup::SetForceSolutionIgnoreMinMaxForAll(bool how) {
  for (TSwitchedSHunt* s : ShuntList) s->fForceSolutionIgnoreMinMax = how;
  ForceSolutionIgnoreMinMax = how;
}

double TSwitchedShuntControlGroup::GetTotalNominalMVar() const {
  double sum = 0;
  for (const TSwitchedSHunt* s : ShuntList)
    if (s->Online()) sum += s->PRIVATE_NomValue;
  return sum;
}
double TSwitchedShuntControlGroup::GetTotalMaxMVar() const {
  double sum = 0;
  for (const TSwitchedSHunt* s : ShuntList) sum += s->MaxMVR(false, false);
  return sum;
}
double TSwitchedShuntControlGroup::GetTotalMinMVar() const {
  double sum = 0;
  for (const TSwitchedSHunt* s : ShuntList) sum += s->MinMVR(false, false);
  return sum;
}

void TSwitchedShuntControlGroup::ShuntRange(double& upB, double& downB) const {
  const double total = GetTotalNominalMVar();
  upB = GetTotalMaxMVar() - total;
  downB = total - GetTotalMinMVar();
}

int TSwitchedShuntControlGroup::GetIndexOfShunt(const TSwitchedSHunt* shunt) const {
  const auto it = std::find(ShuntList.begin(), ShuntList.end(), shunt);
  return it == ShuntList.end() ? -1 : static_cast<int>(it - ShuntList.begin());
}

void TSwitchedShuntControlGroup::GetDiscreteShunts(std::vector<TSwitchedSHunt*>& list) const {
  for (TSwitchedSHunt* s : ShuntList)
    if (StepsOnly(*s)) list.push_back(s);
}
void TSwitchedShuntControlGroup::GetContinuousShunts(std::vector<TSwitchedSHunt*>& list) const {
  for (TSwitchedSHunt* s : ShuntList)
    if (ContinuousMember(*s)) list.push_back(s);
}

bool TSwitchedShuntControlGroup::AtLeastOneShuntChangedOutput() const {
  for (std::size_t i = 0; i < ShuntList.size(); ++i)
    if (ShuntList[i]->Online() && std::fabs(ShuntList[i]->PRIVATE_NomValue - OriginalNominal[i]) > 1e-4) return true;
  return false;
}

bool TSwitchedShuntControlGroup::ChangeShunt(double desiredChange, bool ignoreMinimumChange, TYBusStorage& ybus,
                                             double& actualChange, bool useLowHigh, double lowChange,
                                             double highChange, double& nominalValueForVoltageEstimate) {
  actualChange = 0;
  nominalValueForVoltageEstimate = GetTotalNominalMVar();
  const double base = GetSystemMVABase() > 0 ? GetSystemMVABase() : 100.0;
  const double tol = 0.01 / base;
  if (!(std::fabs(desiredChange) > tol)) return false;
  const double n0 = GetTotalNominalMVar();
  double r = n0 + desiredChange, lo = n0 + lowChange, hi = n0 + highChange;
  OriginalNominal.assign(ShuntList.size(), 0.0f);
  for (std::size_t i = 0; i < ShuntList.size(); ++i) {
    if (!ShuntList[i]->Online()) continue;
    OriginalNominal[i] = ShuntList[i]->PRIVATE_NomValue;
    ShuntList[i]->changeNomValue(ybus, 0);
  }
  auto apply = [&](TSwitchedSHunt* s, double wanted) {
    double change = 0, estimate = 0;
    s->ChangeShunt(wanted, ignoreMinimumChange, ybus, change, useLowHigh, lo, hi, false, estimate);
    actualChange += change;
    r -= change;
    lo -= change;
    hi -= change;
  };
  if (std::fabs(r) > 0) {
    const bool up = r > 0;
    std::vector<TSwitchedSHunt*> discrete;
    GetDiscreteShunts(discrete);
    for (TSwitchedSHunt* s : discrete) {
      if (!(std::fabs(r) > tol) || (r > 0) != up) break;
      if (!s->Online() || !(std::fabs(up ? s->MaxMVR(false, false) : s->MinMVR(false, false)) > tol)) continue;
      apply(s, r);
    }
    std::vector<TSwitchedSHunt*> continuous;
    GetContinuousShunts(continuous);
    bool changed = true;
    while (std::fabs(r) > tol && changed && !continuous.empty()) {
      std::vector<double> shares;
      double sum = 0;
      for (TSwitchedSHunt* s : continuous) {
        double upB = 0, downB = 0;
        s->ShuntRange(upB, downB, false);
        const double share = (r > 0 ? upB > 0 : downB > 0) ? s->fVarRegulationSharing : 0.0;
        shares.push_back(share);
        sum += share;
      }
      if (sum > 0)
        for (double& share : shares) share /= sum;
      const double r0 = r, before = actualChange;
      for (std::size_t i = 0; i < continuous.size(); ++i)
        if (shares[i] > 0) apply(continuous[i], shares[i] * r0);
      changed = actualChange != before;
    }
  }
  actualChange -= n0;
  nominalValueForVoltageEstimate = GetTotalNominalMVar();
  const bool any = AtLeastOneShuntChangedOutput();
  if (any) WriteOutLogMessagesWithChanges();
  return any;
}

void TSwitchedShuntControlGroup::FixOscillations(double newDel) {
  if (newDel == 0 || newDel != -prevdel)
    OscCnt = 0;
  else if (OscCnt < 255)
    ++OscCnt;
  prevdel = newDel;
  if (OscCnt < kOscillationLimit) return;
  const std::string bus = RegulatedBus ? RegulatedBus->whoAmI(TTavSolutionOptions::GetMessLogIDType(), 1) : std::string();
  Log(GetLOGCaption("Globals", "KsT_Log_Controlofswitchedshuntgroupappearstobeoscillating:1") + bus +
      GetLOGCaption("Globals", "KsT_Log_Controlofswitchedshuntgroupappearstobeoscillating:2"));
  Enabled = false;
  GroupErrorType = sscgnetOscillating;
}

void TSwitchedShuntControlGroup::WriteErrorMessage() {
  if (TTavSolutionOptions::getSuppressSwitchedShuntMessages() || ShuntList.empty() ||
      HasAlreadySentControlConflictWarning || GroupErrorType == sscgnetNone)
    return;
  HasAlreadySentControlConflictWarning = true;
  const char* reason = nullptr;
  switch (GroupErrorType) {
    case sscgnetBadRange: reason = "Control group has a bad regulation range where VMax < VMin."; break;
    case sscgnetMixedRegType: reason = "Control group contains switched shunts with different regulation types."; break;
    case sscgnetMultipleGroups: reason = "Multiple control groups are contained within the same ZBR grouping."; break;
    case sscgnetOscillating: reason = "Control is oscillating."; break;
    default: return;
  }
  Log(std::string("Control of switched shunt control group containing the following shunts set off control due to: ") +
      reason);
  for (TSwitchedSHunt* s : ShuntList) {
    Log("Switched shunt " + Who(*s));
    SetWarned(*s);
  }
}

void TSwitchedShuntControlGroup::WriteOutLogMessagesWithChanges() const {
  if (TTavSolutionOptions::getSuppressSwitchedShuntMessages()) return;
  const double base = GetSystemMVABase() > 0 ? GetSystemMVABase() : 100.0;
  for (std::size_t i = 0; i < ShuntList.size(); ++i) {
    const TSwitchedSHunt& s = *ShuntList[i];
    if (!s.Online() || !(std::fabs(s.PRIVATE_NomValue - OriginalNominal[i]) > 0.001)) continue;
    Log("Switched shunt " + Who(s) + " moved from " + FloatToStrWidth(OriginalNominal[i] * base, 6, 1) + " to " +
        FloatToStrWidth(s.PRIVATE_NomValue * base, 6, 1) + " Mvars");
  }
}

// ---------------------------------------------------------------------------------------
// The shunts of one bus

int TSwitchedShuntList::AddShunt(TKsOwned<TSwitchedSHunt> shunt) {
  if (!shunt) return -1;
  Add(std::move(shunt));
  return Count() - 1;
}

bool TSwitchedShuntList::Online() const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Online()) return true;
  return false;
}

TSwitchedSHunt* TSwitchedShuntList::GetFirstControllableSS() const {
  for (int i = 0; i < Count(); ++i) {
    const std::uint8_t mode = Item(i)->PRIVATE_ConMode;
    if (mode == 1 || mode == 2 || mode == 4) return Item(i);
  }
  return nullptr;
}

double TSwitchedShuntList::TotalMVACapacityPU(bool includeOutOfService, bool forDCPF) const {
  double sum = 0;
  for (int i = 0; i < Count(); ++i) sum += Item(i)->DeviceTotalMVACapacityPU(includeOutOfService, forDCPF);
  return sum;
}
