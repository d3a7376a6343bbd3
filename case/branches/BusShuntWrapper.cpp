#include "case/branches/BusShuntWrapper.h"

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TBusShuntWrapper, .Name = "BusShunt", .PrettyName = "Bus Shunt", .Path = "Network")

IKsDataModel* TBusShuntWrapper::getDataModel() const { return fbus ? fbus->getDataModel() : nullptr; }

int TBusShuntWrapper::getShuntComponentType() const {
  if (fg != 0 && fb == 0) return 1;
  if (fb != 0 && fg == 0) return 2;
  return 0;
}

std::string TBusShuntWrapper::getFullObjectName(int letterCase) const {
  static constexpr const char* kNames[] = {"Bus Shunt B and G", "Bus Shunt G", "Bus Shunt B"};
  const std::string name = kNames[getShuntComponentType()];
  if (letterCase == 1) return LowerCase(name);
  if (letterCase == 2) return UpperCase(name);
  return name;
}

std::string TBusShuntWrapper::whoAmI(TIDType, int) const { return fbus ? " " + fbus->whoAmI(idNameNum, 0) : ""; }

void TBusShuntWrapper::moveTerminal(TKsObject*, TKsObject* destination, float percent, bool prompt) {
  auto* to = KsDynCast<TBus>(destination);
  TPowerSystem* ps = fbus ? fbus->BusPS : nullptr;
  if (ps && to) ps->moveBusShunt(to, this, percent, prompt);
}
