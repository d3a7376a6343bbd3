// Moving a bus's devices to another bus in an equipment transfer: whole devices by the case's
// record moves, shares of them by its dividing moves.
#include <memory>
#include <string>

#include "case/branches/BusShuntWrapper.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/EquipmentTransfer.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"

namespace {
constexpr float kWhole = 100.0f;

// The device's case and the destination bus, or false when the move cannot be made.
bool Targets(const TBus* at, TKsObject* destination, TPowerSystem*& ps, TBus*& to) {
  ps = at ? at->BusPS : nullptr;
  to = KsDynCast<TBus>(destination);
  return ps != nullptr && to != nullptr;
}
}  // namespace

std::unique_ptr<TBusShuntWrapper> TBus::getBusShuntWrapper() {
  if (fg == 0 && fbcap == 0) return nullptr;
  return std::make_unique<TBusShuntWrapper>(this, fg, fbcap);
}

std::unique_ptr<TKsEquipmentTransferList> TBus::getEquipmentTransferList(TKsObject* dest, bool prompt) {
  return std::make_unique<TKsEquipmentTransferList>(this, dest, prompt);
}

void TBusLoad::moveTerminal(TKsObject*, TKsObject* destination, float percent, bool prompt) {
  TPowerSystem* ps = nullptr;
  TBus* to = nullptr;
  if (!Targets(TheBus, destination, ps, to)) return;
  int answer = 0;
  if (percent == kWhole)
    ps->MoveLoadRecord(to, this, prompt, false, answer);
  else
    ps->moveLoadRecord(to, this, percent, prompt, false, answer);
}

void TGen::moveTerminal(TKsObject*, TKsObject* destination, float percent, bool prompt) {
  TPowerSystem* ps = nullptr;
  TBus* to = nullptr;
  if (!Targets(TheBus, destination, ps, to)) return;
  int answer = 0;
  if (percent == kWhole)
    ps->MoveGenRecord(to, this, prompt, false, answer);
  else
    ps->moveGenRecord(to, this, percent, prompt, false, answer);
}

void TSwitchedSHunt::moveTerminal(TKsObject*, TKsObject* destination, float percent, bool prompt) {
  TPowerSystem* ps = nullptr;
  TBus* to = nullptr;
  if (!Targets(TheBus, destination, ps, to)) return;
  int answer = 0;
  std::string failReason;
  if (percent == kWhole)
    ps->MoveSShuntRecord(to, this, prompt, false, answer);
  else
    ps->moveSShuntRecord(to, this, percent, prompt, failReason, false, answer);
}
