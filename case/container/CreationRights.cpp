// The object classes a case offers, the authority the case holds in the present application
// mode, and the level at which objects of each class may be created (and deleted).
//
// Levels: 100 only while building the case, 1000 in any mode, -1 never through the
// registry. Classes of analyses not yet part of the case are absent from the list and rate
// -1 until they arrive.
#include <span>

#include "case/base/OwnerObject.h"
#include "case/branches/CaseInformation.h"
#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/Direction.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusPair.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LimitViol.h"
#include "case/groups/LoadModelGroups.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "foundation/fields/globtype.h"

namespace {
constexpr int kBuildOnly = 100;
constexpr int kAnyMode = 1000;
constexpr int kNever = -1;

// One rule of the create levels: the class itself, or with descends every class derived
// from it. The first rule that matches gives the level.
struct TCreateRule {
  TKsObjectClass Class;
  bool Descends;
  int Level;
};

const TCreateRule kCreateRules[] = {
    {&TArea::ClassObject, false, kAnyMode},
    {&TBalancingAuthority::ClassObject, false, kAnyMode},
    {&TBus::ClassObject, false, kBuildOnly},
    {&TBusLoad::ClassObject, false, kBuildOnly},
    {&TGen::ClassObject, false, kBuildOnly},
    {&TSwitchedSHunt::ClassObject, false, kBuildOnly},
    {&TTRLine::ClassObject, false, kBuildOnly},
    {&TLineShunts::ClassObject, false, kBuildOnly},
    {&TXFormer::ClassObject, false, kBuildOnly},
    {&TDCLine::ClassObject, false, kBuildOnly},
    {&TVSCDCLine::ClassObject, false, kBuildOnly},
    {&TIsland::ClassObject, false, kNever},
    {&TSubstation::ClassObject, false, kAnyMode},
    {&TTSClimateLoadModelGroup::ClassObject, false, kAnyMode},
    {&TVoltageControlGroup::ClassObject, false, kAnyMode},
    {&TTSLoadComponent::ClassObject, false, kAnyMode},
    {&TBusPair::ClassObject, false, kAnyMode},
    {&TZone::ClassObject, false, kAnyMode},
    {&TSuperArea::ClassObject, false, kAnyMode},
    {&TTieLine::ClassObject, true, kNever},
    {&TInterface::ClassObject, false, kAnyMode},
    {&TInterfaceElement::ClassObject, true, kAnyMode},
    {&TNomogramInterface::ClassObject, false, kNever},
    {&TNomogram::ClassObject, false, kAnyMode},
    {&TCustomMonitor::ClassObject, false, kAnyMode},
    {&TXFCorrection::ClassObject, false, kAnyMode},
    {&TStudyTrans::ClassObject, false, kAnyMode},
    {&TOwnerObject::ClassObject, false, kAnyMode},
    {&TMSLine::ClassObject, false, kBuildOnly},
    {&TMultiTerminalDC::ClassObject, false, kBuildOnly},
    {&TMTDCBus::ClassObject, false, kBuildOnly},
    {&TMTDCConverter::ClassObject, false, kBuildOnly},
    {&TMTDCLine::ClassObject, false, kBuildOnly},
    {&T3WXFormer::ClassObject, false, kBuildOnly},
    {&TGenVarLim::ClassObject, false, kAnyMode},
    {&TInjectionGroup::ClassObject, false, kAnyMode},
    {&TLimitSet::ClassObject, false, kAnyMode},
    {&TDirection::ClassObject, false, kAnyMode},
    {&TPartPoint::ClassObject, true, kAnyMode},
    {&TGenBid::ClassObject, true, kAnyMode},
};

// The case's own classes in the order it offers them (after the registry's).
const TKsObjectClass kSupportedClasses[] = {
    // Network elements, groups and interfaces.
    &TArea::ClassObject, &TBalancingAuthority::ClassObject, &TBus::ClassObject,
    &TBusLoad::ClassObject, &TGen::ClassObject, &TSwitchedSHunt::ClassObject,
    &TTRLine::ClassObject, &TXFormer::ClassObject, &TDCLine::ClassObject,
    &TVSCDCLine::ClassObject, &TTSClimateLoadModelGroup::ClassObject,
    &TVoltageControlGroup::ClassObject, &TTSLoadComponent::ClassObject, &TBusPair::ClassObject,
    &TSubstation::ClassObject, &TZone::ClassObject, &TSuperArea::ClassObject,
    &TAreaTieLine::ClassObject, &TBalancingAuthorityTieLine::ClassObject,
    &TZoneTieLine::ClassObject, &TInterface::ClassObject, &TInterfaceElement::ClassObject,
    &TInterfaceBranchElement::ClassObject, &TInterfaceBranchOpenElement::ClassObject,
    &TInterfaceBranchCloseElement::ClassObject, &TInterfaceDCLineElement::ClassObject,
    &TInterfaceGenElement::ClassObject, &TInterfaceLoadElement::ClassObject,
    &TInterfaceGenOpenElement::ClassObject, &TInterfaceLoadOpenElement::ClassObject,
    &TInterfaceInjGroupElement::ClassObject, &TInterfaceMSLineElement::ClassObject,
    &TInterfaceInterfaceElement::ClassObject, &TNomogramInterface::ClassObject,
    &TNomogram::ClassObject,
    // Analysis objects kept by the case.
    &TCustomMonitor::ClassObject, &TXFCorrection::ClassObject, &TStudyTrans::ClassObject,
    &TOwnerObject::ClassObject, &TMSLine::ClassObject, &TMultiTerminalDC::ClassObject,
    &TMTDCBus::ClassObject, &TMTDCConverter::ClassObject, &TMTDCLine::ClassObject,
    &T3WXFormer::ClassObject, &TGenVarLim::ClassObject, &TInjectionGroup::ClassObject,
    &TPartPoint::ClassObject, &TGenPartPoint::ClassObject, &TLoadPartPoint::ClassObject,
    &TSShuntPartPoint::ClassObject, &TInjectionGroupPartPoint::ClassObject,
    &TDirection::ClassObject, &TLimitSet::ClassObject,
    // Results.
    &TKsCaseInformation::ClassObject,
    // Bids.
    &TGeneratorBid::ClassObject, &TBusLoadBid::ClassObject, &TStudyTransBid::ClassObject,
    &TAreaRegulatingReserveBid::ClassObject, &TAreaOperatingReserveBid::ClassObject,
    &TAreaContingencyReserveBid::ClassObject, &TSuperAreaRegulatingReserveBid::ClassObject,
    &TSuperAreaOperatingReserveBid::ClassObject, &TSuperAreaContingencyReserveBid::ClassObject,
    &TZoneRegulatingReserveBid::ClassObject, &TZoneOperatingReserveBid::ClassObject,
    &TZoneContingencyReserveBid::ClassObject,
    // Parts of the network the registry lists but never creates.
    &TLineShunts::ClassObject, &TIsland::ClassObject,
};
}  // namespace

int TPowerSystem::CaseClassCreateAuthorityLevel(TKsObjectClass cls) {
  if (!cls) return kNever;
  for (const TCreateRule& rule : kCreateRules)
    if (cls == rule.Class || (rule.Descends && cls->InheritsFrom(rule.Class))) return rule.Level;
  return kNever;
}

int TPowerSystem::TClass::GetAuthorityLevel() const {
  switch (GetAppMode()) {
    case amBuild: return 100;
    case amVaz: return 1000;
    case amRealTime:
    case amStudy: return 10001;
  }
  return 10001;
}

void TPowerSystem::TClass::GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const {
  TKsDataModel::TClass::GetListOfSupportedObjectClasses(list);
  list.insert(list.end(), std::begin(kSupportedClasses), std::end(kSupportedClasses));
}
