// TBusShuntWrapper: a snapshot of a bus's fixed shunt as an object of its own, made on
// demand (an equipment transfer lists it) and owned by whoever made it.
#pragma once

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
  IKsDataModel* getDataModel() const override;
};
