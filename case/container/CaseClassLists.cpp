// Class lists the case answers for editors, exports, custom monitors, model expressions,
// the dependency explorer and the cyber-physical model, and small registry services.
// Classes of analyses the case does not keep yet (contingencies and their violations) join
// these lists when they arrive.
#include <algorithm>

#include "case/base/OwnerObject.h"
#include "case/branches/CaseInformation.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LimitViol.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "objects/datamodel/KsLabelObjectManager.h"

namespace {
void SortByPrettyName(std::vector<TKsObjectClass>& list) {
  std::sort(list.begin(), list.end(), [](TKsObjectClass a, TKsObjectClass b) {
    return CompareClassesByPrettyName(a, b) < 0;
  });
}

void Append(std::vector<TKsObjectClass>& list, std::initializer_list<TKsObjectClass> classes) {
  list.insert(list.end(), classes.begin(), classes.end());
}
}  // namespace

void TPowerSystem::GetListOfObjectClassesThatCanGetDataFromInternalModel(
    std::vector<TKsObjectClass>& list) {
  Append(list, {&TBus::ClassObject, &TGen::ClassObject, &TBusLoad::ClassObject,
                &TSwitchedSHunt::ClassObject, &TTRLine::ClassObject, &TInterface::ClassObject,
                &TArea::ClassObject, &TZone::ClassObject, &TSubstation::ClassObject});
}

void TPowerSystem::GetListOfDependencyClasses(std::vector<TKsObjectClass>& list) {
  Append(list, {&TInjectionGroup::ClassObject, &TPartPoint::ClassObject, &TInterface::ClassObject,
                &TInterfaceElement::ClassObject, &TCustomMonitor::ClassObject});
}

void TPowerSystem::GetListOfModelExpressionClasses(std::vector<TKsObjectClass>& list) {
  Append(list, {&TArea::ClassObject, &TBalancingAuthority::ClassObject, &TBus::ClassObject,
                &TBusLoad::ClassObject, &TGen::ClassObject, &TSwitchedSHunt::ClassObject,
                &TTRLine::ClassObject, &T3WXFormer::ClassObject, &TMultiTerminalDC::ClassObject,
                &TSubstation::ClassObject, &TSuperArea::ClassObject, &TZone::ClassObject,
                &TDCLine::ClassObject, &TInterface::ClassObject, &TNomogram::ClassObject,
                &TInjectionGroup::ClassObject, &TLimitSet::ClassObject, &TOwnerObject::ClassObject,
                &TKsCaseInformation::ClassObject, &TStudyTrans::ClassObject,
                &TMTDCConverter::ClassObject});
  SortByPrettyName(list);
}

// The model-expression classes that a custom monitor can watch, with multi-section lines.
void TPowerSystem::GetListOfCustomMonitorClasses(std::vector<TKsObjectClass>& list) const {
  GetListOfModelExpressionClasses(list);
  list.push_back(&TMSLine::ClassObject);
  SortByPrettyName(list);
}

void TPowerSystem::GetListOfCyberConnectedClasses(std::vector<TKsObjectClass>& list) {
  Append(list, {&TBus::ClassObject, &TBusLoad::ClassObject, &TGen::ClassObject,
                &TSwitchedSHunt::ClassObject, &TTRLine::ClassObject, &TMultiTerminalDC::ClassObject,
                &TSubstation::ClassObject, &TSuperArea::ClassObject, &TDCLine::ClassObject});
  SortByPrettyName(list);
}

const std::vector<TKsObjectClass>* TPowerSystem::GetListOfBGCalculatedFieldClassesDefault() const {
  static const std::vector<TKsObjectClass> kBusOnly{&TBus::ClassObject};
  return &kBusOnly;
}

bool TPowerSystem::IsBeingPreFiltered() const {
  for (std::int32_t p = 1; p <= lvarea(); ++p)
    if (!Area(p)->fDisplayFilter) return true;
  for (std::int32_t p = 1; p <= lvzone(); ++p)
    if (!Zone(p)->fDisplayFilter) return true;
  if (const TOwnersList* owners = TOwnersList::OfCase(this))
    for (int i = 0; i < owners->Count(); ++i)
      if (!owners->Item(i)->SubSysDisplayFilter()) return true;
  return false;
}

std::unique_ptr<std::vector<TKsObject*>> TPowerSystem::SplitOutObjectsWithLabels(
    std::vector<TKsObject*>* list) {
  if (!list) return nullptr;
  const TKsLabelObjectManager* labels = LabelObjects();
  if (!labels) return nullptr;
  std::unique_ptr<std::vector<TKsObject*>> withLabels;
  for (std::size_t i = list->size(); i-- > 0;) {
    TKsObject* obj = (*list)[i];
    if (!obj || !labels->ObjectHasAtLeastOneLabel(*obj)) continue;
    if (!withLabels) withLabels = std::make_unique<std::vector<TKsObject*>>();
    withLabels->push_back(obj);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
  }
  return withLabels;
}

void TPowerSystem::resetAllSelectionFields(TKsObjectClass cls, bool value) {
  if (cls != &TBus::ClassObject) return;  // contingencies join once the case keeps them
  for (auto& bus : buses_)
    if (bus) bus->setRecordSelected(value);
}
