// Editing primitives of the bus-level topology: tapping a branch by a bus part of the way
// along it, checking that buses may be merged, free circuit identifiers, regulated buses
// after topology processing and packing the bus array to a set of kept buses.
#include <algorithm>

#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/UiServices.h"

namespace {
std::string Num(std::int32_t n) { return IntToStrWidth(n, -1); }
}  // namespace

bool TPowerSystem::AutoTapTransmissionLine(TTRLine* orig, float tapPerc, bool treatAsMSLine, TBus* newBus,
                                           TTRLine*& newLine1, TTRLine*& newLine2, bool destroyOrig,
                                           std::uint8_t shuntModel, bool estimateVoltageAtNewBus) {
  if (!(tapPerc > 0 && tapPerc < 100) || !orig || orig->GetIsXF() || !newBus || !orig->pfbs || !orig->ptbs)
    return false;
  const double f = tapPerc / 100.0;
  BranchLimitArray limits{};
  orig->GetLimits(limits);
  const bool head = Lines == orig;
  TTRLine* standalone = nullptr;
  auto* l1 = new TTRLine(orig->pfbs, newBus, orig->circuit, orig->btype, orig->pfbs->fnum, newBus->fnum,
                         orig->PRIVATE_r * f, orig->PRIVATE_x * f, 0, orig->PRIVATE_TapRat, orig->phase, limits,
                         orig->getStatus(), standalone, head);
  standalone = nullptr;
  auto* l2 = new TTRLine(newBus, orig->ptbs, orig->circuit, orig->btype, newBus->fnum, orig->ptbs->fnum,
                         orig->PRIVATE_r * (1 - f), orig->PRIVATE_x * (1 - f), 0, 1.0, 0.0, limits, orig->getStatus(),
                         standalone, false);
  l1->length = static_cast<float>(orig->length * f);
  l2->length = static_cast<float>(orig->length * (1 - f));
  l1->IsSeriesCap = l2->IsSeriesCap = orig->IsSeriesCap;
  if (shuntModel != 1) {
    // The charging lumped at the two ends of the tapped line.
    l1->CloneLineShunts(*orig, true, false);
    l1->SetLineShunts(orig->PRIVATE_g / 2, orig->PRIVATE_c / 2, "", true, 1, false);
    l2->CloneLineShunts(*orig, false, true);
    l2->SetLineShunts(orig->PRIVATE_g / 2, orig->PRIVATE_c / 2, "", false, 1, false);
  } else {
    l1->PRIVATE_c = static_cast<float>(orig->PRIVATE_c * f);
    l1->PRIVATE_g = static_cast<float>(orig->PRIVATE_g * f);
    l2->PRIVATE_c = static_cast<float>(orig->PRIVATE_c * (1 - f));
    l2->PRIVATE_g = static_cast<float>(orig->PRIVATE_g * (1 - f));
    l1->CloneLineShunts(*orig, true, false);
    l2->CloneLineShunts(*orig, false, true);
  }
  newLine1 = InsertLineIntoLines(l1, true);
  newLine2 = InsertLineIntoLines(l2, true);
  if (shuntModel == 1) orig->GetImpedancesForTap(*newLine1, *newLine2, tapPerc, estimateVoltageAtNewBus);

  if (orig->TheMSLine) {
    orig->TheMSLine->ProcessTappedSegment(orig, newLine1, newLine2);
  } else if (treatAsMSLine) {
    const std::string name = "t" + Num(orig->pfbs->fnum) + "-" + Num(orig->ptbs->fnum);
    auto* ms = new TMSLine(this, name, newLine1->circuit, nullptr);
    ms->pfbs = newLine1->pfbs;
    ms->ptbs = newLine2->ptbs;
    ms->nsections = 1;
    ms->vTheLines = {newLine1, newLine2};
    ms->vCKT = {newLine1->circuit, newLine2->circuit};
    ms->vDumBus = {newBus};
    newLine1->TheMSLine = newLine2->TheMSLine = ms;
    if (!MSLineInsert(ms)) {
      newLine1->TheMSLine = newLine2->TheMSLine = nullptr;
      TKsObject::Free(ms);
    }
  }
  if (destroyOrig) DeleteLine(orig);
  return true;
}

bool TPowerSystem::CanMergeBuses(const std::vector<TBus*>& buses) const {
  for (const TBus* bus : buses) {
    if (!bus) continue;
    for (const TConnection* c = bus->conhd; c; c = c->next) {
      const char* first = nullptr;
      const char* second = nullptr;
      if (c->cat == ltdcline || c->cat == ltVSCDCLine) {
        first = "KsT_Msg_BusisaterminalbusofaDClineBusesarenotmergedBusisat:1";
        second = "KsT_Msg_BusisaterminalbusofaDClineBusesarenotmergedBusisat:2";
      } else if (c->cat == mtdcl) {
        first = "KsT_Msg_BusisaterminalbusofaDClineBusesarenotmergedBusisat:3";
        second = "KsT_Msg_BusisaterminalbusofaDClineBusesarenotmergedBusisat:4";
      } else {
        continue;
      }
      ShowMessageDialog(GetMSGCaption("PwrSys", first) + Num(bus->fnum) + GetMSGCaption("PwrSys", second),
                        mtInformation, mbOK, 0, mrOk, true);
      return false;
    }
  }
  return true;
}

std::int32_t TPowerSystem::NextCircuitID(std::int32_t fromBus, std::int32_t toBus) const {
  for (std::int32_t n = 1; n <= 99; ++n)
    if (!FindLineFast(fromBus, toBus, Num(n))) return n;
  return -1;
}

void TPowerSystem::SetRegulatedBusesTP() {
  auto pnodeOf = [](TBus* bus) { return (bus && bus->fpNode) ? bus->fpNode : bus; };
  for (std::int32_t p = 1; p <= lvgen(); ++p)
    if (TGen* g = Gen(p); g && g->RegBusSpecified()) g->SetRegBusSpecified(pnodeOf(g->RegBusSpecified()));
  for (std::int32_t p = 1; p <= lvbus(); ++p) {
    TBus* bus = Bus(p);
    if (!bus || !bus->ShuntList) continue;
    for (int i = bus->ShuntList->Count() - 1; i >= 0; --i)
      if (TSwitchedSHunt* s = bus->ShuntList->Item(i); s && s->fRegBus) s->SetRegBus(pnodeOf(s->fRegBus));
  }
}

// Deleting a bus without packing leaves its slot; the packing that follows gives every kept
// bus its new position (the Y-bus and Jacobian index by it).
void TPowerSystem::PackBuses(std::vector<std::int32_t> keep) {
  std::sort(keep.begin(), keep.end());
  for (std::int32_t p = lvbus(); p >= 1; --p)
    if (!std::binary_search(keep.begin(), keep.end(), p)) DeleteBusAtPos(p, false);
  PackBuses();
}
