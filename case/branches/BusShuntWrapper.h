// TBusShuntWrapper: a snapshot of a bus's fixed shunt as an object of its own, made on
// demand (an equipment transfer lists it) and owned by whoever made it.
#pragma once

#include <string>

#include "case/base/PSElement.h"

class TBusShuntWrapper : public TPSElement {
  KS_CLASS(TBusShuntWrapper, TPSElement)

 public:
  TBusShuntWrapper() = default;
  TBusShuntWrapper(TBus* bus, float g, float b) : fg(g), fb(b), fbus(bus) {}

  float fg = 0;
  float fb = 0;
  TBus* fbus = nullptr;

  float g() const { return fg; }
  float b() const { return fb; }
  TBus* bus() const { return fbus; }
  // The bus's case; nil without a bus.
  IKsDataModel* getDataModel() const override;
  // 1 conductance only, 2 susceptance only, 0 both or neither.
  int getShuntComponentType() const;
  // "Bus Shunt B and G", "Bus Shunt G" or "Bus Shunt B"; letterCase 1 lower-cases, 2 upper-cases.
  std::string getFullObjectName(int letterCase) const;
  // A blank and the bus's name and number, whatever style is asked; empty without a bus.
  std::string whoAmI(TIDType IDby, int option) const override;
  using TPSElement::whoAmI;
  // Moves the share of the fixed shunt to the destination bus.
  void moveTerminal(TKsObject* origin, TKsObject* destination, float percent, bool prompt) override;
  bool isDivisible() const override { return true; }
};
