// Voltages of radial buses that carry no current after a solution, and the reset of the
// automatic controls' oscillation counters before one.
#include <vector>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "objects/core/KsRecordStream.h"

namespace {
constexpr int kNoMoreSwitchingBit = 3;

void ResetBusAndGens(TBus& bus) {
  bus.fOscHighLow = 0;
  if (bus.gens)
    for (TGen* g : *bus.gens)
      if (g) g->OscCnt = 0;
}
}  // namespace

void TPowerSystem::InitAutomaticControlsGensOnly() {
  for (std::int32_t i = 1; i <= lvbus(); ++i)
    if (TBus* bus = Bus(i)) ResetBusAndGens(*bus);
}

void TPowerSystem::ResetAutomaticControlCounters() {
  for (TTRLine* line = Lines; line; line = line->next)
    if (line->pxf) {
      line->pxf->OscCnt = 0;
      line->pxf->PrevDel = 0;
    }
  for (std::int32_t i = 1; i <= lvbus(); ++i) {
    TBus* bus = Bus(i);
    if (!bus) continue;
    for (int k = 0; k < bus->NumSwitchedShunts(); ++k) {
      TSwitchedSHunt* s = bus->GetSwitchedShuntAtPos(k);
      if (!s) continue;
      s->PRIVATE_BooByte = static_cast<std::uint8_t>(s->PRIVATE_BooByte & ~KsBitMask(kNoMoreSwitchingBit));
      s->fOscCnt = 0;
      s->fprevdel = 0;
    }
    ResetBusAndGens(*bus);
  }
}

void TPowerSystem::CorrectVoltageAtAllRadialBuses() {
  const std::int32_t n = lvbus();
  // Every reference is taken before any voltage changes: a chain of radial buses takes what
  // each neighbour had before the pass.
  std::vector<TBus*> reference(static_cast<std::size_t>(n) + 1, nullptr);
  for (std::int32_t i = 1; i <= n; ++i)
    if (TBus* bus = Bus(i)) reference[static_cast<std::size_t>(i)] = bus->CorrectVoltageAtRadialBus();
  // The AC bus of an in-service converter of a working multi-terminal network is fed by it.
  for (const auto& mtdc : MultiTerminalDCList) {
    if (!mtdc || !mtdc->StatusIsClosedAndModeIsNotBlocked()) continue;
    for (int k = 0; k < mtdc->ConverterList.Count(); ++k) {
      const TMTDCConverter* conv = mtdc->ConverterList.Item(k);
      if (conv && conv->ConvStatus == 1 && conv->ACBus && conv->ACBus->fybspos >= 1 && conv->ACBus->fybspos <= n)
        reference[static_cast<std::size_t>(conv->ACBus->fybspos)] = nullptr;
    }
  }
  std::vector<double> v(static_cast<std::size_t>(n) + 1), a(v.size()), e(v.size()), f(v.size());
  for (std::int32_t i = 1; i <= n; ++i)
    if (const TBus* ref = reference[static_cast<std::size_t>(i)]) {
      const auto k = static_cast<std::size_t>(i);
      v[k] = ref->fvolt;
      a[k] = ref->fangle;
      e[k] = ref->fe;
      f[k] = ref->ff;
    }
  for (std::int32_t i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!reference[k]) continue;
    TBus* bus = Bus(i);
    bus->fvolt = v[k];
    bus->fangle = a[k];
    bus->fe = e[k];
    bus->ff = f[k];
  }
}
