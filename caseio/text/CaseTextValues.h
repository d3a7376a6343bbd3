// Values the text case readers and writers share: what a generator made by a reader starts
// with, and bus totals in per unit.
#pragma once

class TBus;
class TGen;

// A value for a single-precision field: what does not fit (or is not finite) becomes 0, so
// that no infinity reaches the case.
float FiniteSingle(double value);
// A new generator's cost and control defaults: no cost model, the default cubic terms, fuel
// cost 1, AVR on.
void SetNewGenDefaults(TGen& gen);
// The bus's load MW (or Mvar) at its present voltage over its closed loads, per unit; 0 for a
// disconnected bus.
double BusLoadPU(const TBus& bus, bool mvar);
// The bus's own shunt plus its closed switched shunts' nominal values, per unit.
double BusShuntPU(const TBus& bus, bool mvar);
