#include "case/elements/TieLine.h"

#include <algorithm>

#include "case/base/PSElement.h"

KS_CLASS_IMPL(TTieLine, .Name = "TieLine")
KS_CLASS_IMPL(TAreaTieLine, .Name = "AreaTieLine")
KS_CLASS_IMPL(TZoneTieLine, .Name = "ZoneTieLine")
KS_CLASS_IMPL(TSubstationTieLine, .Name = "SubstationTieLine")
KS_CLASS_IMPL(TBalancingAuthorityTieLine, .Name = "BalancingAuthorityTieLine")

// Element flows arrive with the element classes; until then a tie carries nothing.
double TTieLine::Flow(TPowerType, bool) const { return 0; }
// Terminal groups arrive with the element classes; until then nothing is tied.
bool TTieLine::TiedToBusGroup(TBusGroup*) const { return false; }
bool TTieLine::Energized() const { return TheTieLine != nullptr && TheTieLine->inService(); }
// Branches arrive with their own classes; until then no tie answers as one.
TTRLine* TTieLine::ACTieLine() const { return nullptr; }
TBus* TTieLine::Meter() const { return nullptr; }
bool TTieLine::TheBuses(TBus*& first, TBus*& second) const {
  first = nullptr;
  second = nullptr;
  return false;
}

// The tie order (kind, terminals, circuit) arrives with the terminals; until then records
// are found by a walk and kept in insertion order.
bool TTieLineList::FindPosByElement(const TPSElement* element, int& position) const {
  for (int i = 0; i < Count(); ++i)
    if (Items[static_cast<std::size_t>(i)]->TheTieLine == element) {
      position = i;
      return true;
    }
  position = Count();
  return false;
}
void TTieLineList::DoSort() {}
