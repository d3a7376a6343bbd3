#include "case/elements/FactsDevice.h"

#include <algorithm>

KS_CLASS_IMPL(TFactsDevice, .Name = "FACTSDevice")
KS_CLASS_IMPL(TConnStatus, .Name = "ConnStatus")

TFactsDevice::TFactsDevice(std::int32_t number) : Num(number), Name("FACTS" + std::to_string(number)) {}

TConnStatus* TConnStatusList::FindbyNum(std::int32_t n) const {
  auto it = std::lower_bound(Items.begin(), Items.end(), n,
                             [](const TKsOwned<TConnStatus>& c, std::int32_t key) { return c->Num < key; });
  return (it != Items.end() && (*it)->Num == n) ? it->get() : nullptr;
}
