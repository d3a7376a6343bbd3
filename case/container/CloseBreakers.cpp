// The close-breakers rows, the energizing test and closing the marked breakers.
#include "case/container/CloseBreakers.h"

#include <deque>
#include <unordered_set>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"

namespace {
void MakeRows(const std::vector<TTRLine*>& breakers, const std::vector<TBus*>* energized,
              std::vector<TCloseBreakerUserRow>& rows) {
  for (std::size_t i = 0; i < breakers.size(); ++i) {
    TCloseBreakerUserRow row;
    row.TheBreaker = breakers[i];
    row.EnergizedBus = (energized && i < energized->size()) ? (*energized)[i] : nullptr;
    // A lone proposal is always marked; of several, those not normally open.
    row.CloseMe = breakers.size() == 1 || (breakers[i] && !breakers[i]->NormallyOpen());
    rows.push_back(row);
  }
}

void SetMarkedStatus(const std::vector<TCloseBreakerUserRow>& rows, std::uint8_t status) {
  for (const TCloseBreakerUserRow& r : rows)
    if (r.CloseMe && r.TheBreaker) r.TheBreaker->SetStatus(status);
}
}  // namespace

void TCloseBreakerUserRow::PutCloseText(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= ' ') continue;
    const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    CloseMe = u == '1' || u == 'C' || u == 'T' || u == 'Y';
    return;
  }
  CloseMe = false;
}

// Whether a bus of a viable island is reached from the bus across closed branches.
bool TPowerSystem::FoundEnergizedBus(TBus* start) const {
  if (!start) return false;
  std::unordered_set<const TBus*> seen{start};
  std::deque<TBus*> queue{start};
  while (!queue.empty()) {
    TBus* bus = queue.front();
    queue.pop_front();
    if (bus != start && bus->fstatus != 0 && bus->pIsland && bus->pIsland->fViable) return true;
    for (const TConnection* c = bus->conhd; c; c = c->next) {
      const TTRLine* line = c->TheLine();
      if (!line || line->getStatus() == 0) continue;
      TBus* other = line->pfbs == bus ? line->ptbs : line->pfbs;
      if (other && seen.insert(other).second) queue.push_back(other);
    }
  }
  return false;
}

TCloseBreakersPresenter::TCloseBreakersPresenter(TPowerSystem& ps, std::unique_ptr<TCloseBreakerObject> plan)
    : ps_(ps), plan_(std::move(plan)) {
  if (!plan_) return;
  if (plan_->BreakersToClose) {
    hasFrom_ = true;
    MakeRows(*plan_->BreakersToClose, plan_->EnergizedBusList.get(), FromRows);
  }
  if (plan_->BreakersToClose2) {
    hasTo_ = true;
    MakeRows(*plan_->BreakersToClose2, plan_->EnergizedBusList2.get(), ToRows);
  }
}

TCloseBreakersPresenter::~TCloseBreakersPresenter() = default;

std::string TCloseBreakersPresenter::FromTabCaption() const {
  return hasFrom_ && hasTo_ ? "Breakers for From Terminal Bus" : "Breakers for Terminal Bus";
}

std::string TCloseBreakersPresenter::DeviceText() const {
  return plan_ && plan_->TheDevice ? plan_->TheDevice->WhoAmIByKeyFieldStatus(adktPrimary) : std::string();
}

std::string TCloseBreakersPresenter::DeviceStatusText() const {
  return plan_ && plan_->GetDeviceStatus() != 0 ? "Closed" : "Open";
}

bool TCloseBreakersPresenter::CanBeEnergized() {
  if (!plan_) return false;
  bool result = false;
  SetMarkedStatus(FromRows, 1);
  result = ps_.FoundEnergizedBus(plan_->TheBusToConnect);
  SetMarkedStatus(FromRows, 0);
  SetMarkedStatus(ToRows, 1);
  result = ps_.FoundEnergizedBus(plan_->TheBusToConnect2) || result;
  SetMarkedStatus(ToRows, 0);
  return result;
}

void TCloseBreakersPresenter::CloseBreakers() {
  for (const auto* rows : {&FromRows, &ToRows})
    for (const TCloseBreakerUserRow& r : *rows)
      if (r.CloseMe && r.TheBreaker) r.TheBreaker->ChangeStatus(ps_.YBus, 1);
  if (plan_ && plan_->GetDeviceStatus() == 0) plan_->ChangeStatusOfDevice(1, &ps_);
  ps_.NotifyMainFormCaseChanged();
}
