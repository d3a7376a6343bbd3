#include "case/branches/BranchEquipmentTransfer.h"

#include <string>

#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/EquipmentTransfer.h"

void MoveBranchTerminal(TTRLine& line, TKsObject* origin, TKsObject* destination, bool prompt) {
  auto* to = KsDynCast<TBus>(destination);
  TPowerSystem* ps = line.pfbs ? line.pfbs->BusPS : nullptr;
  if (!ps || !to) return;
  const bool fromEnd = origin == line.pfbs;
  TBus* newFrom = fromEnd ? to : line.pfbs;
  TBus* newTo = fromEnd ? line.ptbs : to;
  std::string circuit = line.circuit;
  if (!line.xf3w && newFrom && newTo) {
    const TTRLine* other = newFrom->FindLine(newTo, circuit);
    if (other && other != &line) circuit = newFrom->FirstUnusedCircuit(newTo);
  }
  int answer = 0;
  ps->MoveLineRecord(&line, newFrom, newTo, circuit, prompt, false, answer);
}

std::uint8_t CheckBranchEquipmentTransfer(const TTRLine& line, const TKsObject* origin, const TKsObject* destination) {
  if (!KsDynCast<TBus>(origin) || !KsDynCast<TBus>(destination)) return etsSuccess;
  const TKsObject* from = line.pfbs;
  const TKsObject* to = line.ptbs;
  bool duplicate = false;
  if (!line.xf3w) {
    duplicate = (origin == from && destination == to) || (origin != from && destination == from);
  } else {
    duplicate = (origin == from && destination == to) || (origin == to && destination == from);
    for (int w = 0; w < 3 && !duplicate; ++w) {
      const TTRLine* other = line.xf3w->Winding(w);
      duplicate = other && other != &line && other->pfbs && destination == other->pfbs;
    }
  }
  return duplicate ? std::uint8_t{etsDuplicateTerminals} : std::uint8_t{etsSuccess};
}
