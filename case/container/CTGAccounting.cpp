// Working records of one contingency kept on the case: merit-order generator drops and the
// devices online before it, generation and load lost to islanding per bus, special branch
// ratings and the interfaces of the linear calculation.
#include <algorithm>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "objects/options/SolutionOptions.h"

void TPowerSystem::InitializeCTGMeritOrderGenDrop() {
  if (!meritOrderDrops_) return;
  for (auto& [gen, drop] : *meritOrderDrops_) drop = TMeritOrderDrop{};
}

float TPowerSystem::SumAllGenCTGMWUsed(float& meritOrderDrop, float& overlap, float& loadMWUsed,
                                       float& loadMWReduced) {
  meritOrderDrop = overlap = loadMWUsed = 0;
  if (meritOrderDrops_) {
    for (const auto& [gen, drop] : *meritOrderDrops_) {
      meritOrderDrop += drop.amount;
      if (drop.count > 1) overlap += drop.amount;
    }
    meritOrderDrops_.reset();
  }
  float genMWUsed = 0;
  if (CTGShuntObjectOnlineDictionary) {
    for (const auto& [device, mw] : *CTGShuntObjectOnlineDictionary) {
      if (device->DeviceIsEnergized()) continue;
      if (KsDynCast<const TGen>(device)) genMWUsed += mw;
      else if (KsDynCast<const TBusLoad>(device)) loadMWUsed += mw;
    }
    CTGShuntObjectOnlineDictionary.reset();
  }
  loadMWReduced = 0;
  if (!DCPFMode()) {
    const double minS = TTavSolutionOptions::getMinVoltSLoad();
    const double minI = TTavSolutionOptions::getMinVoltILoad();
    for (std::int32_t p = 1; p <= lvbus(); ++p) {
      const TBus* bus = Bus(p);
      if (!bus || bus->fstatus == 0 || !(bus->fvolt < minS || bus->fvolt < minI)) continue;
      for (const TBusLoad* l = bus->BusLoad; l; l = l->next)
        if (l->fstatus != 0)
          loadMWReduced += static_cast<float>((l->CnstMW(false, false) - l->CnstMW(false, true)) * l->MWScaling(true));
    }
  }
  return genMWUsed;
}

void TPowerSystem::CleanUpCTGGenAccountingLists() {
  meritOrderDrops_.reset();
  CTGShuntObjectOnlineDictionary.reset();
}

void TPowerSystem::CleanUpCTGAccountingLists(TKsAppType app) {
  CTGBusIslandingDictionary.reset();
  if (app == ksaPVC || app == ksaQVC || app == ksaATC || app == ksaCTGPVC || app == ksaCTGATC)
    CleanUpCTGGenAccountingLists();
}

void TPowerSystem::StoreCTGBusIslanding(const TBus* bus, float genMW, float loadMW) {
  if (!CTGBusIslandingDictionary) CTGBusIslandingDictionary = std::make_unique<std::map<const TBus*, TCTGBusIsland>>();
  CTGBusIslandingDictionary->emplace(bus, TCTGBusIsland{genMW, loadMW});  // the first record stays
}

void TPowerSystem::RemoveCTGBusIslanding(const TBus* bus, float& totalGenMW, float& totalLoadMW) {
  if (!CTGBusIslandingDictionary) return;
  const auto it = CTGBusIslandingDictionary->find(bus);
  if (it == CTGBusIslandingDictionary->end()) return;
  totalGenMW -= it->second.GenMW;
  totalLoadMW -= it->second.LoadMW;
  CTGBusIslandingDictionary->erase(it);
}

void TPowerSystem::StoreCTGLineRating(TTRLine* line, float rating) {
  if (!CTGAllowSetLineRatingDict || !line) return;
  if (!CTGLineRatingDict) CTGLineRatingDict = std::make_unique<std::map<TTRLine*, float>>();
  (*CTGLineRatingDict)[line] = rating;
  line->CTGHasSpecialLineRating = true;
}

float TPowerSystem::GetCTGLineRating(const TTRLine* line) const {
  if (!CTGLineRatingDict) return 0;
  const auto it = CTGLineRatingDict->find(const_cast<TTRLine*>(line));
  return it == CTGLineRatingDict->end() ? 0.0f : it->second;
}

void TPowerSystem::CleanUpCTGLineRating() {
  if (!CTGLineRatingDict) return;
  for (auto& [line, rating] : *CTGLineRatingDict) line->CTGHasSpecialLineRating = false;
  CTGLineRatingDict.reset();
}

void TPowerSystem::ClearCTGLinearInterfaceObjects() {
  if (CTGLinearInterfaceDict) CTGLinearInterfaceDict->clear();
}
