// Whole-case answers: the slack bus of the largest island, equivalent-bus counts, whether
// contingent interface elements are reported, the solution copied between two containers of
// one case, and the remembered online states.
#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/options/SolutionOptions.h"

TBus* TPowerSystem::FindSlackBus() const {
  TBus* found = nullptr;
  std::int32_t best = 0;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (!bus->IsSlack()) continue;
    if (!bus->pIsland) {
      found = bus;
    } else if (bus->pIsland->Islandnbuses() > best) {
      best = bus->pIsland->Islandnbuses();
      found = bus;
    }
  }
  return found;
}

TBus* TPowerSystem::FindSlackBusorFirst() const {
  TBus* slack = FindSlackBus();
  return slack ? slack : Bus(1);
}

std::int32_t TPowerSystem::NumberOfEQUIVBuses() const {
  std::int32_t n = 0;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    if (Bus(pos)->Equiv() || Bus(pos)->TempEquiv()) ++n;
  return n;
}

bool TPowerSystem::ContingentInterfaceReporting(int application) const {
  constexpr int kContingencyApplication = 4;
  switch (TTavSolutionOptions::GetContingentInterfaceInclusion()) {
    case 1: return application != kContingencyApplication && !IsContingentPS;
    case 2: return true;
    default: return false;
  }
}

void TPowerSystem::CopyFields(TPowerSystem& dest, bool setStatus) const {
  // Element for element: a container of another shape is copied as far as both reach.
  for (std::int32_t pos = 1; pos <= std::min(lvbus(), dest.lvbus()); ++pos) {
    const TBus* from = Bus(pos);
    TBus* to = dest.Bus(pos);
    to->fvolt = from->fvolt;
    to->fangle = from->fangle;
    to->fe = from->fe;
    to->ff = from->ff;
  }
  for (std::int32_t k = 1; k <= std::min(lvgen(), dest.lvgen()); ++k) {
    dest.Gen(k)->setoffAVR = Gen(k)->setoffAVR;
    dest.Gen(k)->MWRef = Gen(k)->MWRef;
    dest.Gen(k)->mvr = Gen(k)->mvr;
  }
  TTRLine* to = dest.Lines;
  for (const TTRLine* from = Lines; from && to; from = from->next, to = to->next) {
    if (setStatus && from->getStatus() != to->getStatus()) to->ChangeStatus(dest.YBus, from->getStatus());
    if (!from->FullyOpen() && !to->FullyOpen() && (from->taprat() != to->taprat() || from->phase != to->phase)) {
      to->ChangeTapRatAndUpdateYBus(from->taprat(), &dest.YBus);
      to->ChangePhaseAndUpdateYBus(from->phase, &dest.YBus);
    }
  }
}

void TPowerSystem::InitPrevOnline() {
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    bus->prevOnline = bus->fstatus == 1;
    if (bus->gens)
      for (TGen* g : *bus->gens) g->prevOnline = g->Online(false);
    for (TBusLoad* load = bus->BusLoad; load; load = load->next) load->prevOnline = load->Online();
    if (bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i) {
        TSwitchedSHunt* s = bus->ShuntList->Item(i);
        s->prevOnline = s->Online();
      }
  }
  for (TTRLine* line = Lines; line; line = line->next) line->prevOnline = line->Online();
}
