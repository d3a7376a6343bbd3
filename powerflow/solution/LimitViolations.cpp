#include "powerflow/solution/LimitViolations.h"

#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "case/groups/LimitViol.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/core/KsRecordStream.h"

#include <string_view>

namespace {
// The fewest bytes one stored violation takes: flags, flag byte, value, limit, direction,
// category, two identifiers and the shortest text count.
constexpr std::int64_t kMinViolationBytes = 1 + 1 + 4 + 4 + 1 + 1 + 4 + 4 + 2;

bool IslandSolved(const TBus* bus) {
  return bus && bus->pIsland && bus->pIsland->fSolutionInformation->IslandSolved;
}
}  // namespace

void clearLowVoltageSolutionSuspects(TPowerSystem& ps) { ps.lowVoltageSolutionSuspects.reset(); }

void addLowVoltageSolutionSuspect(TPowerSystem& ps, TBus* bus) {
  if (!ps.lowVoltageSolutionSuspects) ps.lowVoltageSolutionSuspects = std::make_unique<std::vector<TBus*>>();
  ps.lowVoltageSolutionSuspects->push_back(bus);
}

std::int32_t countLowVoltageSolutionSuspects(const TPowerSystem& ps) {
  return ps.lowVoltageSolutionSuspects ? static_cast<std::int32_t>(ps.lowVoltageSolutionSuspects->size()) : 0;
}

std::unique_ptr<std::vector<std::string>> listLowVoltageSolutionSuspects(const TPowerSystem& ps) {
  if (countLowVoltageSolutionSuspects(ps) == 0) return nullptr;
  auto list = std::make_unique<std::vector<std::string>>();
  for (const TBus* bus : *ps.lowVoltageSolutionSuspects) list->push_back(bus ? bus->whoAmI(idNameNum, 0) : std::string());
  return list;
}

TLimitViolChain::TLimitViolChain() = default;
TLimitViolChain::~TLimitViolChain() = default;
TLimitViolChain::TLimitViolChain(TLimitViolChain&&) noexcept = default;
TLimitViolChain& TLimitViolChain::operator=(TLimitViolChain&&) noexcept = default;
TLimitViol* TLimitViolChain::Head() const { return items_.empty() ? nullptr : items_.front().get(); }
void TLimitViolChain::Append(std::unique_ptr<TLimitViol> viol) {
  if (!items_.empty()) items_.back()->next = viol.get();
  items_.push_back(std::move(viol));
}

TLimitViolChain LimitViolLoad(TKsRecordReader& r, TPowerSystem* ps) {
  TLimitViolChain chain;
  const std::int32_t count = r.ReadCount32(kMinViolationBytes);
  TLimitViol* prev = nullptr;
  for (std::int32_t k = 0; k < count; ++k) chain.Append(TLimitViol::Load(r, ps, prev));
  return chain;
}

bool LimitViolStorableAtVersion(TypeOfLimitViol cat, std::int32_t v) {
  switch (cat) {
    case lmDisconnectedBus:
    case lmDisconnectedBus_NA:
      return v > 163;
    case lmCustom:
      return v > 304;
    case lmTransientModel:
      return v > 338;
    case lmUnsolved:
      return v > 434;
    case lmIslandSolved:
    case lmIslandUnsolved:
    case lmIslandReserveLimits:
      return v > 449;
    case lmBusPairAngle:
      return v > 450;
    default:
      return true;
  }
}

void LimitViolStore(TKsRecordWriter& w, const TLimitViol* head) {
  auto written = [&w](const TLimitViol* viol) {
    return (viol->therec || viol->therec2 || viol->cat == lmUnsolved) &&
           LimitViolStorableAtVersion(viol->cat, w.Version());
  };
  std::int32_t count = 0;
  for (const TLimitViol* viol = head; viol; viol = viol->next) count += written(viol) ? 1 : 0;
  w.WriteInteger(count);
  for (const TLimitViol* viol = head; viol; viol = viol->next)
    if (written(viol)) viol->Store(w);
}

void LimitViolSetPosIn(TLimitViol* head) {
  std::int32_t pos = 0;
  for (TLimitViol* viol = head; viol; viol = viol->next) viol->PosIn = ++pos;
}

bool BusInActiveIsland(const TBus* bus) {
  return bus && bus->pIsland && !bus->pIsland->fSolutionInformation->GivenUpSolving;
}

bool BranchInSolvedIsland(const TTRLine& branch) {
  return IslandSolved(branch.pfbs) && (branch.getStatus() == 1 || IslandSolved(branch.ptbs));
}

bool ObjectInSolvedIsland(const TKsObject* object, const TKsObject* filter) {
  if (!object) return false;
  if (const auto* bus = dynamic_cast<const TBus*>(object)) return IslandSolved(bus);
  if (const auto* branch = dynamic_cast<const TTRLine*>(object)) return BranchInSolvedIsland(*branch);
  if (const auto* shunt = dynamic_cast<const TPSShuntObject*>(object)) return IslandSolved(shunt->TheBus);
  if (const auto* dc = dynamic_cast<const TDCLine*>(object)) return IslandSolved(dc->pRBus) && IslandSolved(dc->pIBus);
  if (const auto* vsc = dynamic_cast<const TVSCDCLine*>(object)) {
    if (vsc->FromConvBus() && !IslandSolved(vsc->FromConvBus())) return false;
    return !vsc->ToConvBus() || IslandSolved(vsc->ToConvBus());
  }
  if (const auto* lineShunt = dynamic_cast<const TLineShunts*>(object)) return IslandSolved(lineShunt->TheBus());
  if (std::string_view(object->ClassType()->ClassName()) == "TCtgRec") return true;
  return filter == nullptr || !object->MeetsFilter(filter);
}
