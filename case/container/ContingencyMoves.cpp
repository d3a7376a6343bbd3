// Moves of load, shunt and generation between buses that contingency actions make (load
// pick-up and throw-over, generation transfer), and a generator's output change. They ask
// nothing; what the bus services create for them is marked as made by the contingency.
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"

namespace {
// The source bus counts as in service while a move takes from it.
class TBusInServiceWhileMoving {
 public:
  explicit TBusInServiceWhileMoving(TBus* bus) : bus_(bus) {
    if (bus_) {
      saved_ = bus_->fstatus;
      bus_->fstatus = 1;
    }
  }
  ~TBusInServiceWhileMoving() {
    if (bus_) bus_->fstatus = saved_;
  }
  TBusInServiceWhileMoving(const TBusInServiceWhileMoving&) = delete;
  TBusInServiceWhileMoving& operator=(const TBusInServiceWhileMoving&) = delete;

 private:
  TBus* bus_;
  std::uint8_t saved_ = 0;
};

float FirstLoadMWScaling(const TBus* bus) { return bus && bus->BusLoad ? bus->BusLoad->MWScaling(false) : 1.0f; }

// Added to the load when it is in service; otherwise the load goes in service with exactly
// these values.
void AddNominalToLoad(TBusLoad& load, float s, float i, float z, float sq, float iq, float zq) {
  if (load.fstatus != 1) {
    load.ZeroAll();
    load.SetStatus(1);
  }
  load.AddLoad(s, sq, i, iq, z, zq);
}

// Puts the shunt in service (from zero when it was out) and changes its nominal Mvar and MW.
void DeltaShuntNominal(TSwitchedSHunt& shunt, TPowerSystem& ps, float deltaMvar, float deltaMW) {
  if (shunt.fstatus != 1) {
    shunt.changeNomValue(ps.YBus, 0);
    shunt.changeNomValueG(ps.YBus, 0);
    shunt.fstatus = 1;
  }
  shunt.changeNomValue(ps.YBus, shunt.PRIVATE_NomValue + deltaMvar);
  shunt.changeNomValueG(ps.YBus, shunt.PRIVATE_NomValueG + deltaMW);
}

std::vector<TGen*> InServiceGens(const TBus* bus) {
  std::vector<TGen*> out;
  if (bus && bus->gens)
    for (TGen* g : *bus->gens)
      if (g && g->fGstatus == 1) out.push_back(g);
  return out;
}

void LowerMW(TGen& g, double delta) {
  g.ChangeMWRef(delta, gmleIgnore, -1, false);
  g.Setagcable(false);
}
void LowerMvar(TGen& g, double delta) {
  g.ChangeMvar(static_cast<float>(delta));
  g.SetAVRAble(false);
}
}  // namespace

void TPowerSystem::CTGMoveLoad(TBus* fromBus, TBus* toBus, float amount, bool inMW, TPowerType porQ, float tsmw,
                               float timw, float tzmw, float tsmvr, float timvr, float tzmvr, bool calledByCTG,
                               TBusLoad* fromLoad) {
  if ((!fromBus && !fromLoad) || !toBus) return;
  TBusInServiceWhileMoving guard(fromBus);
  const float fs = fromLoad ? fromLoad->MWScaling(false) : FirstLoadMWScaling(fromBus);
  const float ft = FirstLoadMWScaling(toBus);
  auto source = [&](float s, float i, float z, float sq, float iq, float zq) {
    if (fromLoad)
      AddNominalToLoad(*fromLoad, s, i, z, sq, iq, zq);
    else
      fromBus->BLAddNominalLoad(s, i, z, sq, iq, zq, false, calledByCTG);
  };
  auto destination = [&](float s, float i, float z, float sq, float iq, float zq) {
    toBus->BLAddNominalLoad(s, i, z, sq, iq, zq, false, calledByCTG);
  };
  const float sumS = tsmw + timw + tzmw;
  const float sumQ = tsmvr + timvr + tzmvr;
  if (!inMW) {
    if (tsmw == 0 && timw == 0 && tzmw == 0 && tsmvr == 0 && timvr == 0 && tzmvr == 0) return;
    const float a = amount;
    source(-a * tsmw, -a * timw, -a * tzmw, -a * tsmvr, -a * timvr, -a * tzmvr);
    destination(a * tsmw * fs / ft, a * timw * fs / ft, a * tzmw * fs / ft, a * tsmvr, a * timvr, a * tzmvr);
    return;
  }
  switch (porQ) {
    case ptP: {
      if (sumS == 0) return;
      const float r = amount / sumS;
      source(-r * tsmw / fs, -r * timw / fs, -r * tzmw / fs, 0, 0, 0);
      destination(r * tsmw / ft, r * timw / ft, r * tzmw / ft, 0, 0, 0);
      return;
    }
    case ptQ: {
      if (sumQ == 0) return;
      const float r = amount / sumQ;
      source(0, 0, 0, -r * tsmvr, -r * timvr, -r * tzmvr);
      destination(0, 0, 0, r * tsmvr, r * timvr, r * tzmvr);
      return;
    }
    case ptS: {
      if (sumS == 0) return;
      const float r = amount / sumS;
      source(-r * tsmw / fs, -r * timw / fs, -r * tzmw / fs, -r * tsmvr / fs, -r * timvr / fs, -r * tzmvr / fs);
      destination(r * tsmw / ft, r * timw / ft, r * tzmw / ft, r * tsmvr / fs, r * timvr / fs, r * tzmvr / fs);
      return;
    }
    default: return;
  }
}

void TPowerSystem::CTGMoveShunt(TBus* fromBus, TBus* toBus, float amount, bool inMW, TPowerType porQ, float tMW,
                                float tMVR, bool calledByCTG, TSwitchedSHunt* fromShunt) {
  if ((!fromBus && !fromShunt) || !toBus) return;
  TBusInServiceWhileMoving guard(fromBus);
  float how = 0, howg = 0;  // Mvar and MW moved
  if (!inMW) {
    if (tMVR == 0 && tMW == 0) return;
    how = amount * tMVR;
    howg = amount * tMW;
  } else if (porQ == ptP) {
    if (tMW == 0) return;
    howg = amount / tMW * tMW;
  } else if (porQ == ptQ || porQ == ptS) {
    if (tMVR == 0) return;
    const float r = amount / tMVR;
    how = r * tMVR;
    if (porQ == ptS) howg = r * tMW;
  } else {
    return;
  }
  if (fromShunt)
    DeltaShuntNominal(*fromShunt, *this, -how, -howg);
  else
    fromBus->CTGDeltaSwitchedShuntNomValue(-how, -howg, calledByCTG);
  toBus->CTGDeltaSwitchedShuntNomValue(how, howg, calledByCTG);
}

void TPowerSystem::CTGMoveGen(TBus* fromBus, TBus* toBus, float amount, bool inMW, TPowerType porQ, float tMW,
                              float tMVR, bool calledByCTG, TGen* fromGen) {
  if ((!fromBus && !fromGen) || !toBus) return;
  TBusInServiceWhileMoving guard(fromBus);
  double pc = 0;
  bool moveMW = true, moveMvar = true;
  if (!inMW) {
    pc = static_cast<double>(amount) * 100;
  } else if (porQ == ptP || porQ == ptS) {
    if (tMW == 0) return;
    pc = static_cast<double>(amount) / tMW * 100;
    moveMvar = porQ == ptS;
  } else if (porQ == ptQ) {
    if (tMVR == 0) return;
    pc = static_cast<double>(amount) / tMVR * 100;
    moveMW = false;
  } else {
    return;
  }
  const double f = pc / 100;
  const double m = moveMW ? f * tMW : 0;
  const double v = moveMvar ? f * tMVR : 0;

  std::vector<TGen*> sources = fromBus ? InServiceGens(fromBus) : std::vector<TGen*>{};
  if (!fromBus && fromGen && fromGen->fGstatus == 1) sources.push_back(fromGen);
  if (sources.empty()) return;
  // The caller's totals are those of the whole bus: the generators share the reduction in
  // proportion to their output (equally when they have none), so the source loses what the
  // destination gains, once.
  double sumMW = 0, sumMvar = 0;
  for (const TGen* g : sources) {
    sumMW += g->MWRef;
    sumMvar += g->mvr;
  }
  const double n = static_cast<double>(sources.size());
  for (TGen* g : sources) {
    if (moveMW) LowerMW(*g, -m * (sumMW != 0 ? g->MWRef / sumMW : 1 / n));
    if (moveMvar) LowerMvar(*g, -v * (sumMvar != 0 ? g->mvr / sumMvar : 1 / n));
  }

  if (!toBus->gens || toBus->gens->empty()) {
    toBus->BLAddNominalLoad(static_cast<float>(-m), 0, 0, static_cast<float>(-v), 0, 0, false, calledByCTG);
    return;
  }
  const std::vector<TGen*> targets = InServiceGens(toBus);
  double toMW = 0, toMvar = 0;
  for (const TGen* g : targets) {
    toMW += g->MWRef;
    toMvar += g->mvr;
  }
  for (TGen* g : targets) {
    if (moveMW && toMW != 0) LowerMW(*g, m * g->MWRef / toMW);
    if (moveMvar && toMvar != 0) LowerMvar(*g, v * g->mvr / toMvar);
  }
}

void TPowerSystem::ChangeGen(TGen* gen, float amount, bool inMW) {
  if (!gen) return;
  if (gen->fGstatus != 1) gen->ChangeStatus(1);
  gen->Setagcable(false);
  gen->MWRef = inMW ? amount : (amount / 100 + 1) * gen->MWRef;
}
