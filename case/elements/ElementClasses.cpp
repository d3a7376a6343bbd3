#include "case/elements/ElementClasses.h"

#include "case/elements/BidCurve.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/EquipmentTransfer.h"
#include "case/elements/FactsDevice.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/MonitoredElements.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "case/elements/ElementClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "case/elements/ElementClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TCaseElementClassKind::Count));
}  // namespace

std::span<const TKsObjectClassInfo* const> CaseElementClasses() { return kClasses; }

void RegisterElementsClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
