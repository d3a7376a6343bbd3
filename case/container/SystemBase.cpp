// Changing the system MVA base: every per-unit quantity of the case moves to the new base,
// and every stored state (taken on the old base) goes.
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/container/SystemState.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {
// Loads keep their components in per unit of the system base.
void ScaleLoad(TBusLoad& l, double down) {
  for (float* f : {&l.fsmw, &l.fsmvr, &l.fimw, &l.fimvr, &l.fzmw, &l.fzmvr, &l.fDistMWInput, &l.fDistMvarInput,
                   &l.fMaxLoadMW, &l.fMinLoadMW, &l.fMWLoadSetPoint})
    *f = static_cast<float>(*f * down);
}
}  // namespace

// oldBase is the base the case's values are stored on (the present option value). A new base
// the solution options refuse (not above 0) converts nothing.
void TPowerSystem::ChangeSBaseForAllObjects(double oldBase, double newBase) {
  std::string message;
  if (!(oldBase > 0) || !TTavSolutionOptions::setPerUnitBase(newBase, message)) {
    if (!message.empty()) AddToMessageLogWithColors(message, clRed, clWhite, false);
    return;
  }
  const double down = oldBase / newBase;
  for (std::int32_t p = 1; p <= lvbus(); ++p) {
    TBus* bus = Bus(p);
    if (!bus) continue;
    bus->SetG(static_cast<float>(bus->G() * down), false);
    bus->SetBCap(static_cast<float>(bus->BCap() * down), false);
    bus->OrigG = static_cast<float>(bus->OrigG * down);
    bus->OrigBCap = static_cast<float>(bus->OrigBCap * down);
    for (TBusLoad* l = bus->BusLoad; l; l = l->next) ScaleLoad(*l, down);
    if (bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i)
        if (TSwitchedSHunt* s = bus->ShuntList->Item(i)) s->ChangePUValuesForNewSBase(oldBase, newBase);
  }
  for (std::int32_t p = 1; p <= lvgen(); ++p)
    if (TGen* g = Gen(p)) g->ChangePUValuesForNewSBase(oldBase, newBase);
  for (TTRLine* l = Lines; l; l = l->next) l->ChangePUValuesForNewSBase(oldBase, newBase);
  // Branches that consolidation keeps apart are the case's branches too.
  for (TTRLine* l = Breakers; l; l = l->next) l->ChangePUValuesForNewSBase(oldBase, newBase);
  for (const auto& xf : ThreeWindingXF) xf->ChangePUValuesForNewSBase(oldBase, newBase);
  for (std::int32_t p = 1; p <= lvarea(); ++p)
    if (TArea* a = Area(p)) a->ChangePUValuesForNewSBase(oldBase, newBase);
  for (const auto& sa : SuperAreas) sa->ChangePUValuesForNewSBase(oldBase, newBase);
  for (const auto& entry : InterfacesSortedList) entry->ChangePUValuesForNewSBase(oldBase, newBase);
  if (NomoGramList)
    for (int i = 0; i < NomoGramList->Count(); ++i)
      if (TNomogram* n = NomoGramList->Item(i)) n->ChangePUValuesForNewSBase(oldBase, newBase);
  // Two-terminal DC lines keep their end flows in per unit as well.
  for (std::int32_t p = 1; p <= lvdc(); ++p)
    if (TDCLine* d = DC(p)) d->ChangePUValuesForNewSBase(oldBase, newBase);
  for (const auto& m : MultiTerminalDCList) m->ChangePUValuesForNewSBase(oldBase, newBase);
  TTavSolutionOptions::ChangePUValuesForNewSBase(oldBase, newBase);

  LastSolution.reset();
  lastState.reset();
  OrgSystemState.reset();
  TavAutoSystemState.reset();
  OPFSystemState.reset();
  BaseCaseState.reset();
  CTGPrimaryBaseState.reset();
  ATCInitialState.reset();
  OutageSystemState.reset();
  DestroyYBusAndJacobians(true, true);
  SetBusTopology(true, true);
}
