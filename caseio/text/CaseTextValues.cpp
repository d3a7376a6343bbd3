#include "caseio/text/CaseTextValues.h"

#include <cmath>

#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"

float FiniteSingle(double value) {
  const float f = static_cast<float>(value);
  return std::isfinite(f) ? f : 0.0f;
}

void SetNewGenDefaults(TGen& gen) {
  gen.fCostModel = gcmtNone;
  gen.iob = 10;
  gen.ioc = 0.01f;
  gen.PRIVATE_fuelcost = 1;
  gen.fAvrable = true;
  gen.SetAVRAble(true);
}

double BusLoadPU(const TBus& bus, bool mvar) {
  if (bus.fstatus == 0) return 0;
  double sum = 0;
  const double v = bus.fvolt;
  for (const TBusLoad* l = bus.BusLoad; l; l = l->next)
    if (l->fstatus == 1)
      sum += mvar ? l->fsmvr + l->fimvr * v + l->fzmvr * v * v : l->fsmw + l->fimw * v + l->fzmw * v * v;
  return sum;
}

double BusShuntPU(const TBus& bus, bool mvar) {
  double sum = mvar ? bus.fbcap : bus.fg;
  for (int i = 0; i < bus.NumSwitchedShunts(); ++i) {
    const TSwitchedSHunt* s = bus.GetSwitchedShuntAtPos(i);
    if (s && s->fstatus == 1) sum += mvar ? s->PRIVATE_NomValue : s->PRIVATE_NomValueG;
  }
  return sum;
}
