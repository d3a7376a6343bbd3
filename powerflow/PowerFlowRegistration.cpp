#include "powerflow/PowerFlowRegistration.h"

#include "case/base/PowerFlowServices.h"
#include "case/container/PowerSystem.h"
#include "powerflow/Jacobian.h"
#include "powerflow/Mismatch.h"

namespace {
void Mismatch(int method, std::int32_t firstPos, std::int32_t lastPos, TPowerSystem& ps, bool includeSlack) {
  CalcMismatchForBusRange(static_cast<TSolutionType>(method), firstPos, lastPos, ps, includeSlack);
}

bool FindJacobianElement(TPowerSystem& ps, std::int32_t rowPos, std::int32_t colPos, TJacobianElement& element) {
  const BJacPnt p = JacobianFindElement(ps, rowPos, colPos);
  element = p ? TJacobianElement{p->b.ul, p->b.ur, p->b.ll, p->b.lr} : TJacobianElement{};
  return p != nullptr;
}
}  // namespace

void RegisterPowerFlow() {
  TPowerFlowServices services;
  services.CalcMismatchForBusRange = &Mismatch;
  services.JacobianFindElement = &FindJacobianElement;
  SetPowerFlowServices(services);
}
