#include "case/elements/ElementHelpers.h"

#include <cmath>

#include "case/base/CaseErrors.h"
#include "case/base/PowerFlowServices.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "foundation/captions/CaptionLookup.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

void ResetDerivedStatus(bool someBreakersExist, std::uint8_t& status) {
  status = someBreakersExist ? kDerivedStatusNotDerived : kDerivedStatusNoBreakers;
}

namespace {
// Whether a closed breaker reaches the bus, searched in the case or in the running linear
// contingency.
bool ClosedBreakerReaches(TPowerSystem& ps, TBus* bus, TPSElement* device, bool inLinearCTG, TTRLine* ignore) {
  return PFFoundAClosedBreaker(ps, bus, false, KsDynCast<TSwitchedSHunt>(device) != nullptr, inLinearCTG, ignore);
}

// 1 both ends reached, 3 the from end only, 2 the to end only, 0 neither. The branch is
// opened while its own breakers are searched, then put back.
std::uint8_t BranchEndsReached(TPowerSystem& ps, TTRLine& line, TBus* bus, TBus* bus2, bool inLinearCTG) {
  if (line.IsSwitchingDevice()) return kDerivedStatusClosed;
  const std::uint8_t saved = line.getStatus();
  line.SetStatus(0);
  const bool from = ClosedBreakerReaches(ps, bus, &line, inLinearCTG, &line);
  const bool to = ClosedBreakerReaches(ps, bus2, &line, inLinearCTG, &line);
  line.SetStatus(saved);
  if (from && to) return kDerivedStatusClosed;
  if (from) return kDerivedStatusFromOnly;
  return to ? kDerivedStatusToOnly : kDerivedStatusOpen;
}

std::uint8_t SearchedStatus(TPowerSystem* ps, TBus* bus, TBus* bus2, TPSElement* device, bool inLinearCTG) {
  if (!ps || !bus) return kDerivedStatusClosed;
  if (auto* line = KsDynCast<TTRLine>(device); line && bus2) return BranchEndsReached(*ps, *line, bus, bus2, inLinearCTG);
  return ClosedBreakerReaches(*ps, bus, device, inLinearCTG, nullptr) ? kDerivedStatusClosed : kDerivedStatusOpen;
}
}  // namespace

std::uint8_t ComputeDerivedStatus(bool ownStatus, TBus* bus, TBus* bus2, std::uint8_t& status, TPSElement* device) {
  TPowerSystem* ps = bus ? bus->BusPS : nullptr;
  if (ps && ps->fCheckTopology) {
    if (ps->BusTopologyError()) ps->SetBusTopology(1, 1, 0, 0, 0, 0);
    ps->fCheckTopology = false;
  }
  if (ps && ps->UpdateDerivedStatus) ps->ClearDerivedStatus();
  const bool needsValidation = ps && ps->BreakersNeedValidationForDerivedStatus;
  if (status < kDerivedStatusNoBreakers && !needsValidation) {
    if (status != kDerivedStatusReevaluate) return status;
    // A branch to be evaluated again clears every derived status of the case first.
    if (ps && KsDynCast<TTRLine>(device)) {
      ps->ClearDerivedStatus();
    } else {
      status = ownStatus ? kDerivedStatusClosed : kDerivedStatusOpen;
      return status;
    }
  }
  bool search = status == kDerivedStatusNotDerived;
  bool changed = false;
  if (status == kDerivedStatusClosed && needsValidation) changed = ps->ValidateBreakersForDerivedStatus(search);
  if (status == kDerivedStatusNoBreakers && ps) ps->BreakersNeedValidationForDerivedStatus = false;
  if (status >= kDerivedStatusNoBreakers || changed) {
    status = ownStatus ? kDerivedStatusClosed : kDerivedStatusOpen;
    if (search && status == kDerivedStatusClosed) status = SearchedStatus(ps, bus, bus2, device, false);
  }
  return status;
}

std::uint8_t ComputeLinearCTGDerivedStatus(std::uint8_t ownStatus, TBus* bus, TBus* bus2, TPSElement* device) {
  if (ownStatus != 1) return ownStatus;
  return SearchedStatus(bus ? bus->BusPS : nullptr, bus, bus2, device, true);
}

TBus* BusOfObject(TKsObject* object) {
  if (auto* bus = KsDynCast<TBus>(object)) return bus;
  if (auto* device = KsDynCast<TPSShuntObject>(object)) return device->TheBus;
  if (auto* line = KsDynCast<TTRLine>(object)) return line->pfbs;
  if (auto* dc = KsDynCast<TDCLine>(object)) return dc->pRBus;
  if (auto* vsc = KsDynCast<TVSCDCLine>(object)) return vsc->GetFromConvBus();
  if (KsDynCast<TArea>(object) || KsDynCast<TZone>(object)) return static_cast<TBusGroup*>(object)->GetFirstBus();
  return nullptr;
}

int CompareSwitchedShuntsInControlGroup(TSwitchedSHunt* a, TSwitchedSHunt* b) {
  if (a->ConMode() != b->ConMode()) return a->ConMode() < b->ConMode() ? -1 : 1;
  if (std::abs(a->fVarRegulationSharing - b->fVarRegulationSharing) > 1e-4f)
    return a->fVarRegulationSharing > b->fVarRegulationSharing ? -1 : 1;
  const std::int32_t na = a->TheBus ? a->TheBus->fnum : 0, nb = b->TheBus ? b->TheBus->fnum : 0;
  if (na != nb) return na < nb ? -1 : 1;
  const std::string ia = UpperCase(Trim(a->fID)), ib = UpperCase(Trim(b->fID));
  if (ia == ib) return 0;
  return ia < ib ? -1 : 1;
}

bool IsEquivalentCircuitID(const std::string& circuitID, const std::string& extraID) {
  if (circuitID == "99" || circuitID == "98" || circuitID == "97" || circuitID == extraID) return true;
  return UpperCase(circuitID) == "EQ";
}

void ShowErrorAndOptionallyHalt(const std::string& text, const std::string& caption, bool /*beep*/, bool halt,
                                int level) {
  if (level >= 0 || halt)
    ShowMessageDialog(caption.empty() ? text : caption + ": " + text, mtError, mbOK, 0, mrOk, true);
  if (halt) RaiseCaseHalt(text);
}

void CloseOutputFilesAndHalt(bool halt) {
  const std::string line = GetLOGCaption("Globals", halt ? "KsT_Log_ClosingoutputfileshaltrequestedClosingoutputfilesn:1"
                                                               : "KsT_Log_ClosingoutputfileshaltrequestedClosingoutputfilesn:2");
  AddToMessageLogWithColors(line, clBlack, clWhite, true);
  if (halt) RaiseCaseHalt(line);
}

int CompareBusesByNumber(const TBus* a, const TBus* b) {
  if (!a || !b || a->fnum == b->fnum) return 0;
  return a->fnum < b->fnum ? -1 : 1;
}
