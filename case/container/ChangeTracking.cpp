// Change brackets around bulk edits (a DATA section, a grid paste, a whole auxiliary file):
// while a class's bracket is open the case relaxes the bookkeeping that class's edits would
// disturb; when it closes, the sorted orders, cross references and derived data are rebuilt
// once for the whole batch.
#include "case/branches/Island.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "foundation/fields/globtype.h"

namespace {
bool Is(TKsObjectClass cls, const TKsClassInfo& of) { return cls == &of; }

// Branch sections: while the case is consolidated its chains belong to consolidation.
void RebuildBranchOrder(TPowerSystem& ps) {
  ps.BuildConnect();
  ps.OrderLines(true, true);
}
}  // namespace

void TPowerSystem::OnStartChangesForEntireModel() {
  TKsDataModel::OnStartChangesForEntireModel();
  for (std::int32_t i = 1; i <= lvbus(); ++i) Bus(i)->BusVoltagePhasorUpdatedOnReadAuxSet(false);
  if (lvbus() == 0) POWERSYSTEM_ALLOW_INSERTLINEINTOLINES_TO_MODIFY_BUS_VOLTAGES = false;
}

void TPowerSystem::OnStartChanges(TKsObjectClass cls) {
  PRIVATE_AllowCreationOfBusListSortedByNameOnTheFly = true;
  PRIVATE_AllowCreationOfSubListSortedByNameOnTheFly = true;
  if (Is(cls, TBus::ClassObject)) return;
  if (Is(cls, TSwitchedSHunt::ClassObject)) {
    AllowClearShuntZeroBlocks = false;
    AllowFixedShuntLinkforSVCImmediately = false;
    SpecialAUXReadDict = std::make_unique<std::map<const TKsObject*, std::uint8_t>>();
  } else if (Is(cls, TArea::ClassObject) || Is(cls, TBalancingAuthority::ClassObject) ||
             Is(cls, TSuperArea::ClassObject)) {
    AllowCheckViableIslandsInPutData = false;
  } else if (Is(cls, TInterface::ClassObject) || Is(cls, TNomogram::ClassObject)) {
    AllowInterfacesSetPosIn = false;
  } else if (Is(cls, T3WXFormer::ClassObject)) {
    ThreeWXF_UpdateYBusFlag = 2;
  } else if (Is(cls, TGenVarLim::ClassObject)) {
    // The first point read for a generator that has a curve replaces that curve.
    SpecialAUXReadDict.reset();
    if (lvgen() > 0) {
      SpecialAUXReadDict = std::make_unique<std::map<const TKsObject*, std::uint8_t>>();
      for (std::int32_t i = 1; i <= lvgen(); ++i)
        if (TGen* gen = Gen(i); gen->VarLim && gen->VarLim->Count() > 0)
          (*SpecialAUXReadDict)[gen] = 1;
    }
  } else if (!Is(cls, TMSLine::ClassObject)) {
    TKsDataModel::OnStartChanges(cls);
  }
}

void TPowerSystem::FinishOffChanges(TKsObjectClass cls, TCircularListBoxGeneric* messages) {
  ClearTemporaryBusListSortedByName();
  PRIVATE_AllowCreationOfBusListSortedByNameOnTheFly = false;
  PRIVATE_AllowCreationOfSubListSortedByNameOnTheFly = false;
  if (Is(cls, TBus::ClassObject)) {
    OrderBuses();
    OrderGens();
  } else if (Is(cls, TGen::ClassObject)) {
    OrderGens();
  } else if (Is(cls, TTRLine::ClassObject) || Is(cls, TXFormer::ClassObject)) {
    if (ConsolidationStatus == cstFullTopology) RebuildBranchOrder(*this);
  } else if (Is(cls, T3WXFormer::ClassObject)) {
    RebuildBranchOrder(*this);
    for (const auto& xf : ThreeWindingXF) xf->UpdateYBusRXandTapRatiosAfterChanges();
    ThreeWXF_UpdateYBusFlag = 0;
  } else if (Is(cls, TMSLine::ClassObject)) {
    // Star-bus renumberings are collected only by the renumbering tools.
  } else if (Is(cls, TSwitchedSHunt::ClassObject)) {
    if (SpecialAUXReadDict) {
      for (const auto& [obj, flag] : *SpecialAUXReadDict)
        if (const auto* shunt = dynamic_cast<const TSwitchedSHunt*>(obj); shunt && shunt->TheBus) {
          bool message = false;
          shunt->TheBus->SSCheckContinuousLimitFields(true, message);
        }
      SpecialAUXReadDict.reset();
    }
    ClearAllShuntZeroBlocks();
    AllowClearShuntZeroBlocks = true;
    AllowFixedShuntLinkforSVCImmediately = true;
  } else if (Is(cls, TZone::ClassObject)) {
    SortZonesByNumber();
  } else if (Is(cls, TArea::ClassObject)) {
    SortAreasByNumber();
    AllowCheckViableIslandsInPutData = true;
  } else if (Is(cls, TBalancingAuthority::ClassObject)) {
    AllowCheckViableIslandsInPutData = true;
  } else if (Is(cls, TSuperArea::ClassObject)) {
    AllowCheckViableIslandsInPutData = true;
    if (GetAppMode() != amBuild) CheckSuperAreaViableIslandsAndSetOffControlIfNecessary();
  } else if (Is(cls, TDCLine::ClassObject)) {
    for (std::int32_t i = 1; i <= lvdc(); ++i) {
      DC(i)->SetPQ(false);
      DCLineSetOtherBusPointers(DC(i));
      DCLineSetControlXFPointers(DC(i));
    }
  } else if (Is(cls, TVSCDCLine::ClassObject)) {
    for (const auto& line : VSCDCLines) line->SolveVSCDC(false, true);
  } else if (Is(cls, TInterface::ClassObject) || Is(cls, TNomogram::ClassObject)) {
    AllowInterfacesSetPosIn = true;
    InterfacesSetPosIn();
  } else if (Is(cls, TXFCorrection::ClassObject)) {
    RelinkAllXFCorrectionTables();
  } else if (Is(cls, TGenVarLim::ClassObject)) {
    SpecialAUXReadDict.reset();
  } else {
    TKsDataModel::FinishOffChanges(cls, messages);
  }
}

void TPowerSystem::FinishOffChangesForEntireModel() {
  TKsDataModel::FinishOffChangesForEntireModel();
  if (ConsolidationStatus == cstFullTopology)
    for (TTRLine* line = Lines; line; line = line->next)
      if (line->StatusJustChanged()) {
        SetPnodePointers(false, false);
        break;
      }
  // A voltage read from a file makes the loss percentages of the bus's groups unknown.
  for (std::int32_t i = 1; i <= lvbus(); ++i) {
    TBus* bus = Bus(i);
    if (!bus->BusVoltagePhasorUpdatedOnReadAux()) continue;
    if (bus->BusArea) {
      bus->BusArea->LossPercent = -1;
      if (bus->BusArea->SuperArea) bus->BusArea->SuperArea->LossPercent = -1;
    }
    if (bus->BusBalancingAuthority) bus->BusBalancingAuthority->LossPercent = -1;
    if (bus->pIsland) bus->pIsland->fIslandLossPercent = -1;
    bus->BusVoltagePhasorUpdatedOnReadAuxSet(false);
  }
  POWERSYSTEM_ALLOW_INSERTLINEINTOLINES_TO_MODIFY_BUS_VOLTAGES = true;
  if (TheListofShuntsToLink) LinkFixedShuntsToSVCs(false);
  GIC_FinishOffChanges = true;
}
